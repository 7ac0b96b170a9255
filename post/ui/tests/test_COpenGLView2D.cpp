// Post-processor OpenGL view (placeholder, filled below).
#include <gtest/gtest.h>
