# The calculation of the disk DDA solver: solver arrays, host equation terms, velocity histories,
# the time-step sequence (the step function), the run outputs and the calculation thread (its
# thread tuning is the kernels' CThreadTuning).
target_sources(vorex_diskdda PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CalculationTaskCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSolverArrays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiskEquationTerms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VelocityHistories.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTimeStepSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDiskCalculation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CRunOutputs.cpp)
target_link_libraries(vorex_diskdda PUBLIC vorex_kernels)

vorex_add_gtest(test_diskdda_calculation
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/CalculationTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_SolverArrays.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_DiskEquationTerms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_CDiskCalculation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TaskTestWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_CDiskDDARun.cpp
  LIBS vorex_diskdda)

# A run must complete whatever the OpenMP runtime allows: one and two threads at most.
if(VOREX_BUILD_TESTS)
  foreach(threads 1 2)
    add_test(NAME CDiskCalculation.RunsWithOmpThreadLimit${threads}
      COMMAND test_diskdda_calculation
        --gtest_filter=CDiskCalculation.FreeFall*:CDiskCalculation.Constraint*:CDiskCalculation.PauseContinue*)
    set_tests_properties(CDiskCalculation.RunsWithOmpThreadLimit${threads} PROPERTIES
      ENVIRONMENT "OMP_NUM_THREADS=${threads};OMP_THREAD_LIMIT=${threads}")
  endforeach()
endif()
