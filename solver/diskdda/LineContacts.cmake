# Disk-line contacts and movable lines of the disk DDA solver: grid cells and cell links, contact
# detection and lists, contact terms with the open-close check, the end-of-step update, movable-line
# motion, the load-time boundary checks and the preparation of a run's line contacts.
target_sources(vorex_diskdda PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoundaryTaskCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineContactPreparation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiskLineContactTerms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineContactGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineContactLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineContactOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineContactReach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineContactStepUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovableLineContactDetection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovableLineMotion.cpp)
target_link_libraries(vorex_diskdda PUBLIC vorex_kernels)

vorex_add_gtest(test_diskdda_linecontacts
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineContactTerms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineContactStepUpdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineContactDetection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_MovableLineMotion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BoundaryTaskCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineContactPhysics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_SolveAccuracy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_IterationCaps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LaterPasses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineContactSettlingBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_FrictionWork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_MovableLineClosing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ContactReach.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_MovableLineReach.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_LineStrike.cpp
  LIBS vorex_diskdda vorex_parallel)
vorex_no_restrict_warning(${CMAKE_CURRENT_LIST_DIR}/tests/test_MovableLineReach.cpp)

if(VOREX_BUILD_BENCHMARKS)
  add_executable(bench_linecontacts ${CMAKE_CURRENT_LIST_DIR}/bench/bench_LineContactSettling.cpp)
  target_include_directories(bench_linecontacts PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
  target_link_libraries(bench_linecontacts PRIVATE vorex_diskdda benchmark::benchmark)
endif()
