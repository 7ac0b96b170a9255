// Leak-check settings compiled into every sanitized test, so that a plain `ctest` and the test
// script behave the same.

// Leaks inside system libraries that the tests do not own (fonts, X, Mesa).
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

// The leak check at exit runs in a thread of its own that stops the process and walks, among the
// roots, the dynamic thread-local blocks the sanitizer recorded from __tls_get_addr. In processes
// that load many libraries with thread-local storage (Mesa's software renderer with LLVM) one of
// the recorded vectors can be stale by then, and the walk dies on it ("Tracer caught signal 11 ...
// LeakSanitizer has encountered a fatal error") after every test has passed. Without the
// recording, the dynamic thread-local blocks are still roots, as allocations of the dynamic
// linker; an object can only become less reachable, never more, so no leak is hidden by this.
// A value given in ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
