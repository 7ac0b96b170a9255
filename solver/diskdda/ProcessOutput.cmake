# Run output of the disk DDA solver: the calculation-process file, the view layers, the
# end-of-run task update and the autosave model-file name. Included by this folder's
# CMakeLists.txt; adds to the solver library and builds its own tests.
target_sources(vorex_diskdda PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutosaveModelPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCalculationProcessFileWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/COutputSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessHeaderBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessFrameEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CProcessRecordFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessOutputSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CViewDataExporter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewLayerPacking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TaskModelUpdate.cpp)

vorex_add_gtest(test_diskdda_output
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/ProcessSourceFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ProcessFileDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_CalculationProcessFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ProcessFileFailure.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_AutosaveModelPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_ViewDataExport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_TaskModelUpdate.cpp
  LIBS vorex_diskdda)

# The post-processor's reader opens what the writer wrote. Its folder is configured after this
# one, so the test is added once the whole project has been read.
function(vorex_diskdda_add_roundtrip_test)
  get_property(dir GLOBAL PROPERTY VOREX_DISKDDA_SOURCE_DIR)
  if(TARGET vorex_postdata AND TARGET test_diskdda_output)
    vorex_add_gtest(test_diskdda_process_roundtrip
      SOURCES
        ${dir}/tests/ProcessSourceFixture.cpp
        ${dir}/tests/test_ProcessFileRoundTrip.cpp
      LIBS vorex_diskdda vorex_postdata)
  endif()
endfunction()
set_property(GLOBAL PROPERTY VOREX_DISKDDA_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vorex_diskdda_add_roundtrip_test)

# Frame-saving cost (not run by ctest): bench_diskdda_output
if(VOREX_BUILD_BENCHMARKS)
  add_executable(bench_diskdda_output
    ${CMAKE_CURRENT_LIST_DIR}/bench/bench_ProcessFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ProcessSourceFixture.cpp)
  target_include_directories(bench_diskdda_output PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
  target_link_libraries(bench_diskdda_output PRIVATE vorex_diskdda benchmark::benchmark)
endif()

# A small task run through the calculation with the output pieces attached.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/CDiskCalculation.h AND TARGET vorex_kernels)
  vorex_add_gtest(test_diskdda_output_run
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/ProcessSourceFixture.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/ProcessFileDecoder.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/test_ProcessOutputRun.cpp
    LIBS vorex_diskdda vorex_kernels)
endif()
