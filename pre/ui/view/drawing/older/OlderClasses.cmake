# The pre-processor's older bond, disk and segment drawing classes, in the namespace
# VOREX2DView::Older and a target of their own: no program links them, so they never meet
# the drawing library's classes of the same names. Their files carry names of their own
# (OlderCGL2D*.h, included as "older/...") so that no include can find an older header in place
# of the library's, whatever the order of the include path.

set(VOREX_OLDER_SHADERS older_ramp.glsl older_bond.vert older_bond_fill.frag older_disk.vert older_disk.frag)
list(TRANSFORM VOREX_OLDER_SHADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/older/shaders/)

set(older_shader_header ${CMAKE_CURRENT_BINARY_DIR}/generated-older/OlderShaderSources.h)
string(REPLACE ";" "|" older_shader_list "${VOREX_OLDER_SHADERS}")
add_custom_command(
  OUTPUT ${older_shader_header}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${older_shader_header} -DINPUTS=${older_shader_list}
          -P ${PROJECT_SOURCE_DIR}/drawing/EmbedShaders.cmake
  DEPENDS ${VOREX_OLDER_SHADERS} ${PROJECT_SOURCE_DIR}/drawing/EmbedShaders.cmake
  COMMENT "Embedding the older drawing shaders"
  VERBATIM)

add_library(vorex_predrawing_older STATIC
  older/OlderBondData.cpp
  older/OlderCGL2DBond.cpp
  older/OlderCGL2DDisk.cpp
  older/OlderCGL2DSegment.cpp
  ${older_shader_header})
target_include_directories(vorex_predrawing_older
  PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
  PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated-older)
target_link_libraries(vorex_predrawing_older PUBLIC vorex_drawing PRIVATE PkgConfig::EPOXY)

if(TARGET vorex_gltest)
  vorex_add_gtest(vorex_predrawing_older_tests
    SOURCES older/tests/OlderClassesGLTest.cpp tests/SimpleGLTestMain.cpp
    LIBS vorex_predrawing_older vorex_gltest)
  target_include_directories(vorex_predrawing_older_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  # The older folder first: the test's includes of the library's headers prove no name is shared.
  target_include_directories(vorex_predrawing_older_tests BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/older)
endif()
