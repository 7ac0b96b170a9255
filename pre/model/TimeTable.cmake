# The time-table file of time-dependent loads and velocities, added to the model library, with its
# tests, the reader's fuzz target and the import benchmark.
target_sources(vorex_premodel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TimeTableFile.cpp)
target_link_libraries(vorex_premodel PUBLIC vorex_geometry)

vorex_add_gtest(test_timetablefile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/test_TimeTableFile.cpp
  LIBS vorex_premodel)

if(VOREX_BUILD_BENCHMARKS)
  add_executable(bench_timetable ${CMAKE_CURRENT_LIST_DIR}/bench/bench_TimeTableRead.cpp)
  target_link_libraries(bench_timetable PRIVATE vorex_premodel benchmark::benchmark)
endif()

vorex_add_fuzzer(fuzz_timetableread
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_TimeTableRead.cpp
  LIBS vorex_premodel)
