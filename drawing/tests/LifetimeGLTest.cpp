// Every drawing class releases the OpenGL objects it created, and a frame drawn with all
// of them raises no OpenGL error. Views recreate their objects whenever the widget's
// context is recreated, so a leak grows with every re-parenting.
#include "CGL2DBackground.h"
#include "CGL2DCoordinateAxes.h"
#include "CGL2DDisk.h"
#include "CGL2DSelectFrame.h"
#include "DiskTestData.h"
#include "GLTestContext.h"

#include <epoxy/gl.h>

#include <filesystem>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

struct LiveObjects
{
    int buffers = 0, vertexArrays = 0, programs = 0;
};

// Object names are handed out as small integers in a fresh context.
LiveObjects CountLiveObjects()
{
    LiveObjects live;
    for (GLuint name = 1; name < 512; ++name)
    {
        live.buffers += glIsBuffer(name) ? 1 : 0;
        live.vertexArrays += glIsVertexArray(name) ? 1 : 0;
        live.programs += glIsProgram(name) ? 1 : 0;
    }
    return live;
}

using LifetimeGL = GLDrawingTest;

TEST_F(LifetimeGL, DrawingObjectsReleaseWhatTheyCreate)
{
    const LiveObjects before = CountLiveObjects();
    {
        CGL2DBackground background;
        CGL2DDisk disk;
        CGL2DSelectFrame frame;
        CGL2DCoordinateAxes axes;
        const std::vector<float> layer = DiskLayer({{64, 64, 20}});
        disk.LoadViewData(static_cast<int>(layer.size()), layer.data());
        frame.LoadFrist({10, 10});
        frame.AddPoint({50, 50});

        glm::mat4 projection = WidgetPixelProjection(kWidth, kHeight);
        glm::mat4 model(1.0f);
        background.RenderBackground();
        disk.RenderDisk(projection, model);
        for (int map = 0; map <= 7; ++map)
        { // every colour-map program draws
            disk.SetColorBarMode(map, map == 0 ? 1 : 2, 10, 0);
            disk.RenderDisk(projection, model);
        }
        axes.RenderAxes(projection, model);
        frame.RenderSelectFrame(kWidth, kHeight);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        const LiveObjects during = CountLiveObjects();
        EXPECT_EQ(during.programs - before.programs, 1 + 9 + 1 + 3);
        EXPECT_EQ(during.vertexArrays - before.vertexArrays, 1 + 1 + 1 + 3);
        EXPECT_EQ(during.buffers - before.buffers, 2 + 2 + 1 + 3);
    }
    glUseProgram(0);
    const LiveObjects after = CountLiveObjects();
    EXPECT_EQ(after.programs, before.programs);
    EXPECT_EQ(after.vertexArrays, before.vertexArrays);
    EXPECT_EQ(after.buffers, before.buffers);
}

} // namespace

namespace
{

int ThreadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

} // namespace

// The software renderer draws on the calling thread and keeps no worker threads of its own, so a
// test process stays one thread however many processors the machine has.
TEST_F(LifetimeGL, TheSoftwareRendererKeepsNoThreadsOfItsOwn)
{
    CGL2DDisk disk;
    const std::vector<float> layer = DiskLayer({{64, 64, 20}});
    disk.LoadViewData(static_cast<int>(layer.size()), layer.data());
    ClearTo({0.1f, 0.2f, 0.3f});
    glm::mat4 projection = WidgetPixelProjection(kWidth, kHeight);
    glm::mat4 model(1.0f);
    disk.RenderDisk(projection, model);
    (void)Context().ReadPixels();
    EXPECT_EQ(ThreadCount(), 1);
}
