# The disk and bond stores, added to the model library, with their tests and benchmark.
target_sources(vorex_premodel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CPreBondGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreBondStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreBondStoreGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreBondStoreImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreDiskGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreDiskStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreDiskStoreImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPreDiskStoreSelection.cpp)

vorex_add_gtest(test_prediskstores
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_DiskStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BondStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_BondGrid.cpp
  LIBS vorex_premodel vorex_parallel)
if(TARGET test_prediskstores)
  target_include_directories(test_prediskstores PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endif()

if(VOREX_BUILD_BENCHMARKS)
  add_executable(bench_prediskstores ${CMAKE_CURRENT_LIST_DIR}/bench/bench_DiskStores.cpp)
  target_link_libraries(bench_prediskstores PRIVATE vorex_premodel vorex_parallel benchmark::benchmark)
endif()
