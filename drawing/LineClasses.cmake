# Line-based drawing classes of the drawing library: segments and movable lines, bonds,
# micro-cracks and polygons, with the thick-line geometry stage they share.

set(VOREX_LINE_SHADERS
  thickline_band.glsl thickline_color_io.glsl thickline_main.glsl thickline_color.frag
  thickline_square.glsl segment.vert segment_main.glsl selectline.vert selectline_main.glsl
  bond.vert bond_fill.frag
  microcrack.vert microcrack_main.glsl
  polygon.vert polygon.frag)
list(TRANSFORM VOREX_LINE_SHADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/shaders/)

set(line_shader_header ${CMAKE_CURRENT_BINARY_DIR}/generated-lines/GL2DLineShaderSources.h)
string(REPLACE ";" "|" line_shader_list "${VOREX_LINE_SHADERS}")
add_custom_command(
  OUTPUT ${line_shader_header}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${line_shader_header} -DINPUTS=${line_shader_list}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/EmbedShaders.cmake
  DEPENDS ${VOREX_LINE_SHADERS} ${CMAKE_CURRENT_SOURCE_DIR}/EmbedShaders.cmake
  COMMENT "Embedding the line-drawing shaders"
  VERBATIM)

target_sources(vorex_drawing PRIVATE
  CGL2DSegmentThickLine.cpp
  CGL2DSegmentLayout.cpp
  CGL2DSegmentBand.cpp
  CGL2DSegment.cpp
  CGL2DMovableLine.cpp
  CGL2DBondGeometry.cpp
  CGL2DBondShapes.cpp
  CGL2DBond.cpp
  CGL2DMicroCrackLayout.cpp
  CGL2DMicroCrack.cpp
  GL2DPolygonOutline.cpp
  GL2DPolygon.cpp
  GL2DShaderTexts.cpp
  ${line_shader_header})
target_include_directories(vorex_drawing PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated-lines)
target_link_libraries(vorex_drawing PRIVATE OpenMP::OpenMP_CXX)

if(TARGET vorex_gltest)
  vorex_add_gtest(vorex_line_drawing_tests
    SOURCES tests/test_CGL2DSegment.cpp tests/test_CGL2DBond.cpp tests/test_CGL2DMicroCrack.cpp
            tests/test_GL2DPolygon.cpp
    LIBS vorex_gltest)
endif()
