# Writes a C++ header that holds each shader file as a string constant.
# Called at build time: cmake -DOUTPUT=<header> -DINPUTS=<file|file|...> -P EmbedShaders.cmake
# A file "disk.vert" becomes VOREX2DView::ShaderText::disk_vert.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(text "// Generated from the files in drawing/shaders; edit those, not this file.\n#pragma once\n\nnamespace VOREX2DView::ShaderText {\n")
foreach(input IN LISTS inputs)
  get_filename_component(name "${input}" NAME)
  string(MAKE_C_IDENTIFIER "${name}" ident)
  file(READ "${input}" body)
  string(FIND "${body}" ")vorexglsl\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${input} contains the raw-string delimiter")
  endif()
  string(APPEND text "inline constexpr const char ${ident}[] = R\"vorexglsl(${body})vorexglsl\";\n")
endforeach()
string(APPEND text "} // namespace VOREX2DView::ShaderText\n")
file(WRITE "${OUTPUT}.tmp" "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE "${OUTPUT}.tmp")
