# Bolt segment kernels: pair entries, spring terms, end motion, tension law and breaking.
target_sources(vorex_kernels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoltKernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StepStages.cpp)

vorex_add_gtest(test_boltkernels
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/ContactTestScenes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BoltKernels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BoltStages.cpp
  LIBS vorex_kernels)
