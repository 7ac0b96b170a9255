# The enlargement disk generation: radius distribution and the generator over plain data
# (vorex_enlargegen, no Qt), the thin QtCore step over the solver item's property map
# (vorex_enlargegen_qt), their tests and benchmark. Needs the geometry kernel.
if(TARGET vorex_geometry)
  add_library(vorex_enlargegen STATIC
    ${CMAKE_CURRENT_LIST_DIR}/enlarge/CRadiusDistribution.cpp
    ${CMAKE_CURRENT_LIST_DIR}/enlarge/EnlargeDiskGeneration.cpp)
  target_include_directories(vorex_enlargegen PUBLIC ${CMAKE_CURRENT_LIST_DIR}/enlarge)
  target_link_libraries(vorex_enlargegen PUBLIC vorex_geometry OpenMP::OpenMP_CXX)

  add_library(vorex_enlargegen_qt STATIC ${CMAKE_CURRENT_LIST_DIR}/enlarge/qt/EnlargeItemMap.cpp)
  target_include_directories(vorex_enlargegen_qt PUBLIC ${CMAKE_CURRENT_LIST_DIR}/enlarge/qt)
  target_link_libraries(vorex_enlargegen_qt PUBLIC vorex_enlargegen vorex_prekeys Qt6::Core)

  vorex_add_gtest(test_enlargegen
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/enlarge/tests/test_RadiusDistribution.cpp
      ${CMAKE_CURRENT_LIST_DIR}/enlarge/tests/test_EnlargeDiskGeneration.cpp
    LIBS vorex_enlargegen vorex_parallel)
  vorex_add_gtest(test_enlargegen_qt
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/enlarge/tests/test_EnlargeItemMap.cpp
    LIBS vorex_enlargegen_qt)

  if(VOREX_BUILD_BENCHMARKS)
    add_executable(bench_enlargegen ${CMAKE_CURRENT_LIST_DIR}/enlarge/bench/bench_EnlargeDiskGeneration.cpp)
    target_link_libraries(bench_enlargegen PRIVATE vorex_enlargegen benchmark::benchmark)
  endif()
endif()
