// Leaks inside system libraries that the tests do not own (fonts, X, Mesa), compiled into every
// sanitized test so that a plain `ctest` and the test script see the same list.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglib\n"
           "leak:libdbus-1\n";
}
