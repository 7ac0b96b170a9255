// CGL2DDragPicture read back: the kept picture drawn shifted, and refused for another zoom,
// turn or size.
#include "CGL2DDisk.h"
#include "CGL2DDragPicture.h"
#include "DiskTestData.h"
#include "GLTestContext.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

using VOREX2DView::CGL2DDisk;
using VOREX2DView::CGL2DDragPicture;
using namespace VOREXTest;

namespace
{

// Renders one disk, keeps the frame as a picture, and checks that the picture can be drawn again
// at a shifted place. Keep stores the view matrix along with the picture, and later calls pass the
// new matrix to be compared with it. A pure shift at the same size is accepted, while a zoom, a
// turn or another size is refused. Forget ends the picture's use.
const glm::vec3 kClearColor(0.3f, 0.7f, 0.2f);
const glm::vec3 kBlue(0, 0, 1);

class DragPictureGL : public GLDrawingTest
{
protected:
    // The test context draws into its own framebuffer object, not framebuffer 0, so the name has
    // to be asked from GL before Keep can be given it.
    static GLuint BoundFramebuffer()
    {
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        return static_cast<GLuint>(framebuffer);
    }
};

TEST_F(DragPictureGL, KeptPictureFollowsAShiftAndRefusesOtherViews)
{
    CGL2DDisk disk;
    const std::vector<float> layer = DiskLayer({{32, 64, 10}});
    disk.LoadViewData(static_cast<int>(layer.size()), layer.data());
    const glm::mat4 projection = WidgetPixelProjection(kWidth, kHeight);
    // RenderDisk gets this copy, so the const projection remains the base for all the matrices
    // below.
    glm::mat4 p = projection;
    glm::mat4 model(1.0f);
    ClearTo(kClearColor);
    disk.RenderDisk(p, model);

    CGL2DDragPicture picture;
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_FALSE(picture.DrawShifted(kWidth, kHeight, projection));
    const GLuint framebuffer = BoundFramebuffer();
    picture.Keep(framebuffer, kWidth, kHeight, projection * model);
    EXPECT_TRUE(picture.HasPicture());
    // Keep has to leave the binding as it was, or the clear and the draws that follow would go to
    // another framebuffer.
    EXPECT_EQ(BoundFramebuffer(), framebuffer);

    // The model moved 50 pixels right and 20 down: the disk's picture moves with it.
    const glm::mat4 moved = projection * glm::translate(glm::mat4(1.0f), glm::vec3(50, 20, 0));
    // With the old frame wiped, blue pixels can only come from the kept picture.
    ClearTo(kClearColor);
    ASSERT_TRUE(picture.DrawShifted(kWidth, kHeight, moved));
    EXPECT_TRUE(PixelNear(Context().Pixel(32 + 50, 64 + 20), kBlue));
    // Eight pixels right of the new centre (82, 84) is still inside the radius of 10, so the disk
    // has kept its size as well as moved.
    EXPECT_TRUE(PixelNear(Context().Pixel(32 + 50 + 8, 64 + 20), kBlue));
    EXPECT_TRUE(PixelNear(Context().Pixel(32, 64), kClearColor));
    // What the shift uncovers keeps what the frame held (here the clear colour).
    EXPECT_TRUE(PixelNear(Context().Pixel(10, 5), kClearColor));

    const glm::mat4 zoomed = projection * glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 1));
    const glm::mat4 turned = projection * glm::rotate(glm::mat4(1.0f), 0.1f, glm::vec3(0, 0, 1));
    EXPECT_FALSE(picture.CanDrawShifted(kWidth, kHeight, zoomed));
    EXPECT_FALSE(picture.CanDrawShifted(kWidth, kHeight, turned));
    EXPECT_FALSE(picture.CanDrawShifted(kWidth / 2, kHeight, moved));
    // The same shift is accepted again, so the refusals above have not dropped the picture; after
    // Forget the same arguments must fail.
    EXPECT_TRUE(picture.CanDrawShifted(kWidth, kHeight, moved));
    picture.Forget();
    EXPECT_FALSE(picture.CanDrawShifted(kWidth, kHeight, moved));
}

} // namespace
