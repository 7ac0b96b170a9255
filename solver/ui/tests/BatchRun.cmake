# Runs the solver program in batch mode (cmake -P): PROGRAM, MAKE_TASK, MAKE_ENLARGEMENT_TASK, WORK.
# Headless: the offscreen platform and no X display (the live view is created and hidden at once,
# never drawn).
set(platform offscreen)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_program out_rc out_err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY QT_QPA_PLATFORM=${platform} OMP_NUM_THREADS=2
                          "${PROGRAM}" ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 120)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_err} "${err}" PARENT_SCOPE)
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# A small settling task runs to its end; the program quits by itself with exit code 0.
execute_process(COMMAND "${MAKE_TASK}" "${WORK}/settle.Sol2" 20 60 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing the task failed: ${rc}")
endif()
run_program(rc err "${WORK}/settle.Sol2" --FinishExit)
if(NOT "${rc}" STREQUAL "0")
  message(FATAL_ERROR "batch run ended with '${rc}':\n${err}")
endif()
file(GLOB process_files "${WORK}/settle (*).VXFP2")
file(GLOB model_files "${WORK}/*Autosave_*.VXF2")
if(NOT process_files OR NOT model_files)
  file(GLOB all "${WORK}/*")
  message(FATAL_ERROR "missing output files; the folder holds: ${all}")
endif()
message(STATUS "process file: ${process_files}")
message(STATUS "model file: ${model_files}")
# The run names its final model file on standard output.
if(NOT run_output MATCHES "最终模型文件: [^\n]*Autosave_[^\n]*\\.VXF2")
  message(FATAL_ERROR "the batch run did not name its final model file:\n${run_output}")
endif()

# A small enlargement task runs to its end and leaves its final disk file.
execute_process(COMMAND "${MAKE_ENLARGEMENT_TASK}" "${WORK}/grow.RUD2" 40 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing the enlargement task failed: ${rc}")
endif()
run_program(rc err "${WORK}/grow.RUD2" --FinishExit)
if(NOT "${rc}" STREQUAL "0")
  message(FATAL_ERROR "enlargement batch run ended with '${rc}':\n${err}")
endif()
file(GLOB disk_files "${WORK}/grow*.DiskC2")
if(NOT disk_files)
  file(GLOB all "${WORK}/*")
  message(FATAL_ERROR "missing final disk file; the folder holds: ${all}")
endif()
message(STATUS "final disk file: ${disk_files}")
# The enlargement run names its final disk file and its statistics on standard output.
if(NOT run_output MATCHES "最终圆盘文件: [^\n]*Autosave_[^\n]*\\.DiskC2" OR NOT run_output MATCHES "计算统计: ")
  message(FATAL_ERROR "the enlargement batch run did not name its final disk file:\n${run_output}")
endif()

# A missing task: nonzero at once, the reason on standard error.
run_program(rc err "${WORK}/missing.Sol2" --FinishExit)
if("${rc}" STREQUAL "0" OR "${rc}" MATCHES "timeout" OR NOT err MATCHES "非法路径: ")
  message(FATAL_ERROR "missing task: '${rc}' '${err}'")
endif()

# A damaged task: refused by the solver, nonzero at once.
file(WRITE "${WORK}/damaged.Sol2" "this is not a task")
run_program(rc err "${WORK}/damaged.Sol2" --FinishExit)
if("${rc}" STREQUAL "0" OR "${rc}" MATCHES "timeout" OR NOT err MATCHES "无法创建任务: ")
  message(FATAL_ERROR "damaged task: '${rc}' '${err}'")
endif()
