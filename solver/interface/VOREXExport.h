// Marks the classes and functions that the solver program exports to its window and tools.
#pragma once

#if defined(_WIN32)
#define VOREX_EXPORT __declspec(dllexport)
#else
#define VOREX_EXPORT
#endif
