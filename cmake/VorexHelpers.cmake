# Small helpers shared by every folder's CMakeLists.txt.

# vorex_add_gtest(<name> [X11] [CLIPBOARD] SOURCES ... LIBS ...): one GoogleTest executable registered
# with CTest.
# X11 marks tests that show OpenGL widgets: they run on the X server of the test script (a shown
# QOpenGLWidget cannot draw on the offscreen platform), and AddressSanitizer's strict string checks
# are turned off for them because the X keyboard library reads keymap names with strndup from
# buffers that are not NUL-terminated. CLIPBOARD marks tests that write and read the clipboard: on
# the test script's X server every test process shares one clipboard, so they take a lock and never
# run beside each other.
function(vorex_add_gtest name)
  if(NOT VOREX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "X11;CLIPBOARD" "" "SOURCES;LIBS" ${ARGN})
  set(lock)
  if(ARG_CLIPBOARD)
    set(lock RESOURCE_LOCK x11_clipboard)
  endif()
  # The shared GUI test application switches to xcb whenever a display is set, so its tests take
  # the X11 settings whether or not they were marked.
  foreach(source IN LISTS ARG_SOURCES)
    if(source MATCHES "GuiTestApp\\.cpp$")
      set(ARG_X11 TRUE)
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(VOREX_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/LsanSuppressions.cpp)
  endif()
  if(ARG_X11)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::strict_string_checks=0" ${lock})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock})
  endif()
endfunction()

# vorex_add_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer target, built only with VOREX_FUZZ.
function(vorex_add_fuzzer name)
  if(NOT VOREX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# vorex_no_restrict_warning(<file>...): GCC 12 at -O2 and above reports a false overlap inside
# std::string (-Wrestrict: "accessing 9223372036854775810 or more bytes ... may overlap") where a
# string literal is joined to a temporary string with operator+ ("g" + std::to_string(g)): it
# follows a path of basic_string's replace that the two strings' sizes rule out. The files named
# take that one warning off for themselves.
function(vorex_no_restrict_warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()
