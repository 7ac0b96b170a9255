// Every pre-processor drawing class releases the OpenGL objects it created, draws without
// OpenGL errors, and cannot be copied.
#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"
#include "SimpleDrawingTestData.h"

#include <epoxy/gl.h>

#include <type_traits>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

// The fold requires both copy construction and copy assignment to be absent for each listed type.
// A copied drawing object would hold the same OpenGL names as the first, and both destructors
// would delete them.
template <typename... T>
constexpr bool kNoneCopyable = ((!std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>)&&...);
static_assert(kNoneCopyable<GL2DSimpleDisk, GL2DSimpleBond, GL2DSimpleFixedLine, GL2DSimpleSegment, GL2DSimplePolygon,
                            GL2DSimpleMesh>);

// Live objects are found by asking OpenGL about each name from 1 to 511, so the counts hold as
// long as the driver hands out small names. An object with a higher name would be missed.
struct LiveObjects
{
    int buffers = 0, vertexArrays = 0, programs = 0;
};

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

using SimpleLifetimeGL = SimpleDrawingGL;

TEST_F(SimpleLifetimeGL, ClassesReleaseWhatTheyCreate)
{
    // Later counts are compared with this one, so objects that the fixture's context already owns
    // do not matter.
    const LiveObjects before = CountLiveObjects();
    {
        // The objects live in an inner block so that their destructors have run, with the context
        // still there, before the final count.
        GL2DSimpleDisk disk;
        GL2DSimpleBond bond;
        GL2DSimpleFixedLine line;
        GL2DSimpleSegment segment;
        GL2DSimplePolygon polygon;
        GL2DSimpleMesh mesh;
        disk.LoadTestData();
        bond.LoadTestData();
        line.LoadTestData();
        segment.LoadTestData();
        polygon.LoadTestData();
        mesh.LoadTestData();
        // Five rounds take the bonds through modes 0 to 4, while mode % 3 and mode % 2 vary the
        // value type and the gradient flag. Resources made on first use therefore exist before the
        // count below.
        for (int mode = 0; mode <= 4; ++mode)
        {
            bond.SetShowBond(mode, 1, 1);
            bond.SetColorBarMode(mode + 1, mode % 3, 10, mode % 2);
            disk.SetColorBarMode(mode + 1, mode % 3, 10, mode % 2);
            Frame([&] {
                disk.RenderDisk(projection, model);
                bond.RenderBond(projection, model);
                line.RenderFixedLine(projection, model);
                segment.RenderSegment(projection, model);
                polygon.RenderPolygon(projection, model);
                mesh.RenderMesh(projection, model);
            });
        }
        // OpenGL keeps an error flag until it is read, so one query here covers the loads and all
        // five frames.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const LiveObjects during = CountLiveObjects();
        // disk 9 programs, bond 18, fixed line 1, segment 1, polygon 2, mesh 2. A name
        // counts once it has been bound: the polygon's test data has no fill, so its fill
        // vertex array and buffer are never bound.
        EXPECT_EQ(during.programs - before.programs, 9 + 18 + 1 + 1 + 2 + 2);
        EXPECT_EQ(during.vertexArrays - before.vertexArrays, 1 + 2 + 1 + 1 + 1 + 2);
        EXPECT_EQ(during.buffers - before.buffers, 2 + 4 + 1 + 1 + 1 + 2);
    }
    // OpenGL only marks a program for deletion while it is the current one, and glIsProgram stays
    // true for it. Unbinding it first lets the deletion finish before the count.
    glUseProgram(0);
    const LiveObjects after = CountLiveObjects();
    EXPECT_EQ(after.programs, before.programs);
    EXPECT_EQ(after.vertexArrays, before.vertexArrays);
    EXPECT_EQ(after.buffers, before.buffers);
}

} // namespace
