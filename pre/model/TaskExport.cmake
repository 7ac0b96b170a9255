# The solver-task export, the initial contact detection and the model-file import, with their
# tests, the import's fuzz target and the contact-detection benchmark.
target_sources(vorex_premodel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CPreContactDetection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreTaskBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreTaskExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreModelFileImport.cpp)

vorex_add_gtest(test_pretaskexport
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ContactDetection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_TaskExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_TaskBuildStages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_TaskRecordMap.cpp
  LIBS vorex_premodel)

if(VOREX_BUILD_BENCHMARKS)
  add_executable(bench_precontacts ${CMAKE_CURRENT_LIST_DIR}/bench/bench_ContactDetection.cpp)
  target_link_libraries(bench_precontacts PRIVATE vorex_premodel benchmark::benchmark)
endif()

vorex_add_fuzzer(fuzz_modelfileimport
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_ModelFileImport.cpp
  LIBS vorex_premodel)
