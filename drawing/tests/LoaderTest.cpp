// Library start-up without a usable context must report failure, not pretend success.
#include "GL2DLoader.h"

#include <gtest/gtest.h>

namespace
{

TEST(GL2DInitialization, FailsAndSaysWhyWithoutCurrentContext)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(GL2DInitialization(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GL2DInitialization: no OpenGL context is current\n");
}

} // namespace
