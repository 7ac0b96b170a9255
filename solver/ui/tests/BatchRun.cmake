# Runs the solver program in batch mode (cmake -P): PROGRAM, MAKE_TASK, MAKE_ENLARGEMENT_TASK, WORK.
# Headless: no X or Wayland display; the platform is Qt's offscreen one, named (platform) or, as on
# a server reached over ssh, not named at all (platform "none": the program chooses it for a batch
# run and refuses any other start). There the program shows no window and makes no OpenGL view.
set(platform offscreen)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The locale of the run: the environment's own, or "C" as on a server or CI machine without LANG.
set(locale_setting)

function(run_program out_rc out_err)
  if(platform STREQUAL "none")
    set(platform_setting --unset=QT_QPA_PLATFORM)
  else()
    set(platform_setting QT_QPA_PLATFORM=${platform})
  endif()
  # No desktop session either, so no XDG_RUNTIME_DIR.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XDG_RUNTIME_DIR
                          ${platform_setting} ${locale_setting}
                          OMP_NUM_THREADS=2 "${PROGRAM}" ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 120)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_err} "${err}" PARENT_SCOPE)
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# Standard error of a batch run without a display carries the program's own rows only: none of Qt's
# platform warnings about a view it cannot draw ("QOpenGLWidget is not supported on this platform",
# "QOpenGLWidget: Failed to create context"), windows it cannot size ("This plugin does not support
# propagateSizeHints()") or a missing desktop session ("XDG_RUNTIME_DIR not set").
function(expect_own_rows_only what err)
  if(err MATCHES "QOpenGL|propagateSizeHints|XDG_RUNTIME_DIR|QStandardPaths")
    message(FATAL_ERROR "${what}: Qt's platform warnings on standard error:\n${err}")
  endif()
endfunction()

# A small settling task runs to its end; the program quits by itself with exit code 0, leaves the
# process file and the final model file beside the task, named after it, and names the model file
# on standard output. So too under names outside ASCII, in a folder of such a name as on a Chinese
# desktop, and in the "C" locale of a server or CI machine without LANG: the task tool writes the
# task there and the program loads and runs it.
file(MAKE_DIRECTORY "${WORK}/计算 任务")
foreach(task IN ITEMS "计算 任务/沉积 1" "计算 任务/Осадка β-2" "settle")
  if(task STREQUAL "settle")
    set(locale_setting)
  else()
    set(locale_setting --unset=LANG --unset=LANGUAGE LC_ALL=C)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${locale_setting} "${MAKE_TASK}" "${WORK}/${task}.Sol2" 20 60
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/${task}.Sol2")
    message(FATAL_ERROR "writing the task '${task}' failed: ${rc}")
  endif()
  run_program(rc err "${WORK}/${task}.Sol2" --FinishExit)
  if(NOT "${rc}" STREQUAL "0")
    message(FATAL_ERROR "batch run of '${task}' ended with '${rc}':\n${err}")
  endif()
  expect_own_rows_only("offscreen batch run of '${task}'" "${err}")
  file(GLOB process_files "${WORK}/${task} (*).VXFP2")
  file(GLOB model_files "${WORK}/${task} *(Autosave_*).VXF2")
  list(LENGTH process_files process_count)
  list(LENGTH model_files model_count)
  if(NOT process_count EQUAL 1 OR NOT model_count EQUAL 1)
    file(GLOB all "${WORK}/*" "${WORK}/计算 任务/*")
    message(FATAL_ERROR "batch run of '${task}': missing output files; the folders hold: ${all}")
  endif()
  message(STATUS "process file: ${process_files}")
  message(STATUS "model file: ${model_files}")
  if(NOT run_output MATCHES "最终模型文件: [^\n]*${task} +\\(Autosave_[0-9]+\\)\\.VXF2")
    message(FATAL_ERROR "the batch run of '${task}' did not name its final model file:\n${run_output}")
  endif()
endforeach()
set(locale_setting)

# Without any display variable the same batch run gives the same exit code, files and rows.
file(MAKE_DIRECTORY "${WORK}/server")
file(COPY "${WORK}/settle.Sol2" DESTINATION "${WORK}/server")
set(offscreen_output "${run_output}")
set(platform none)
run_program(rc err "${WORK}/server/settle.Sol2" --FinishExit)
if(NOT "${rc}" STREQUAL "0")
  message(FATAL_ERROR "batch run without a display ended with '${rc}':\n${err}")
endif()
expect_own_rows_only("batch run without a display" "${err}")
file(GLOB server_process_files "${WORK}/server/settle (*).VXFP2")
file(GLOB server_model_files "${WORK}/server/*Autosave_*.VXF2")
list(LENGTH process_files process_count)
list(LENGTH server_process_files server_process_count)
list(LENGTH model_files model_count)
list(LENGTH server_model_files server_model_count)
if(NOT process_count EQUAL server_process_count OR NOT model_count EQUAL server_model_count)
  message(FATAL_ERROR "without a display: ${server_process_files} ${server_model_files}")
endif()
foreach(output IN ITEMS offscreen_output run_output)
  string(REGEX MATCHALL "(^|\n)[^\n:]+: " keys "${${output}}")
  set(${output}_keys "${keys}")
endforeach()
if(NOT offscreen_output_keys STREQUAL run_output_keys)
  message(FATAL_ERROR "rows differ without a display:\n${offscreen_output}\n---\n${run_output}")
endif()

# Without a display any start other than a batch run ends at once with exit code 1 and the reason
# in Chinese on standard error, before a window or a file is made: also a task only loaded, whose
# start nobody could press, though the program would quit after it.
foreach(arguments IN ITEMS "" "settle.Sol2" "settle.Sol2;--LoadDataOnly" "settle.Sol2;--LoadDataOnly;--FinishExit")
  set(start_arguments)
  foreach(argument IN LISTS arguments)
    if(argument MATCHES "Sol2$")
      list(APPEND start_arguments "${WORK}/server/${argument}")
    else()
      list(APPEND start_arguments "${argument}")
    endif()
  endforeach()
  file(GLOB before "${WORK}/server/*")
  run_program(rc err ${start_arguments})
  file(GLOB after "${WORK}/server/*")
  if(NOT "${rc}" STREQUAL "1" OR NOT err MATCHES "没有可用的显示" OR NOT before STREQUAL after)
    message(FATAL_ERROR "start '${arguments}' without a display: '${rc}' '${err}'")
  endif()
endforeach()
set(platform offscreen)

# A small enlargement task runs to its end and leaves its final disk file.
execute_process(COMMAND "${MAKE_ENLARGEMENT_TASK}" "${WORK}/grow.RUD2" 40 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "writing the enlargement task failed: ${rc}")
endif()
run_program(rc err "${WORK}/grow.RUD2" --FinishExit)
if(NOT "${rc}" STREQUAL "0")
  message(FATAL_ERROR "enlargement batch run ended with '${rc}':\n${err}")
endif()
expect_own_rows_only("enlargement batch run" "${err}")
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

# A task in a folder named by the bytes FF FE, which are not UTF-8, beside a folder of the name the
# program's text makes of them (two U+FFFD characters) that holds a good task: the program refuses
# the name as an illegal path, shown with its bytes, ends nonzero at once, and neither reads nor
# writes the other folder's files.
string(ASCII 255 254 lost)
string(ASCII 239 191 189 239 191 189 replaced)
foreach(folder IN ITEMS "${lost}" "${replaced}")
  file(MAKE_DIRECTORY "${WORK}/${folder}")
  execute_process(COMMAND "${MAKE_TASK}" "${WORK}/${folder}/t.Sol2" 20 60 RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "writing the task beside a name outside UTF-8 failed: ${rc}")
  endif()
endforeach()
run_program(rc err "${WORK}/${lost}/t.Sol2" --FinishExit)
string(FIND "${err}" "非法路径: ${WORK}/\\xFF\\xFE/t.Sol2\n" at)
if("${rc}" STREQUAL "0" OR "${rc}" MATCHES "timeout" OR at EQUAL -1)
  message(FATAL_ERROR "a name outside UTF-8: '${rc}' '${err}'")
endif()
foreach(folder IN ITEMS "${lost}" "${replaced}")
  file(GLOB left RELATIVE "${WORK}/${folder}" "${WORK}/${folder}/*")
  if(NOT left STREQUAL "t.Sol2")
    message(FATAL_ERROR "a name outside UTF-8: files were written beside a task: ${left}")
  endif()
endforeach()
