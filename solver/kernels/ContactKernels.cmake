# Disk-disk contacts and bonds of the equation kernels: detection, lists, terms, open-close, update.
target_sources(vorex_kernels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CellLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactDetection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JointContactRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactReach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondTerms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactTerms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactOpenClose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContactWork.cpp)

vorex_add_gtest(test_contact_kernels
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/ContactTestScenes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ContactDetection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BondTerms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ContactTerms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ContactOpenClose.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ContactUpdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_PassingPairs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_PileSettling.cpp
  LIBS vorex_kernels vorex_parallel)

if(VOREX_BUILD_BENCHMARKS)
  add_executable(bench_contact_settling
    ${CMAKE_CURRENT_LIST_DIR}/bench/bench_ContactSettling.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ContactTestScenes.cpp)
  target_include_directories(bench_contact_settling PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
  target_link_libraries(bench_contact_settling PRIVATE vorex_kernels benchmark::benchmark)
endif()
