# Rock bolts of the disk DDA solver: preparation of the segments and bolt segmentation.
target_sources(vorex_diskdda PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoltPreparation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoltSegmentation.cpp)

vorex_add_gtest(test_diskdda_bolts
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BoltSegmentation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BoltPreparation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BoltRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CalculationTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TaskTestWriter.cpp
  LIBS vorex_diskdda)
