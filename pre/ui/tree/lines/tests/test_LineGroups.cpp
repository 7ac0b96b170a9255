#include <gtest/gtest.h>
TEST(LineGroups, Builds) {}
