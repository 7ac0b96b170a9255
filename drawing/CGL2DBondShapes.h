// CGL2DBondShapes: the drawing of a set of bonds as contact quads, gap bars (scaled rectangles)
// or centre lines, quads filled or as outlines, outlines and lines as bands of a fixed width in
// pixels, coloured through the colour-map programs; shared by the bond classes of the model
// views and the pre-processor.
//
// A bond class is a configuration of it: its record (floats a bond), its vertex (floats a
// vertex, each its own attribute from 0), its fill and line program sets and its colour-bar
// state, and the builder of its shapes (handed to Rebuild). The shapes are built on the CPU once
// a load or a change of shape, or handed over built and sent to the GPU in pieces.
#pragma once

#include "GL2DColorMap.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace VOREX2DView
{

class CGL2DShaderProgram;

enum class CGL2DBondShapeKind
{
    ContactQuads = 0,
    ScaledRectangles = 1,
    CentreLines = 2
};

// Shape, fill or outline and visibility chosen by a display mode.
struct CGL2DBondShow
{
    CGL2DBondShapeKind geometry = CGL2DBondShapeKind::ContactQuads;
    float lengthScale = 1.0f;
    float widthScale = 1.0f;
    bool outline = false;
    bool geoShow = true;

    // Mode 0 filled contact quads, 1 outlined contact quads, 2 filled scaled rectangles,
    // 3 outlined scaled rectangles, 4 centre lines, anything else hides. Returns whether
    // the geometry must be rebuilt (another geometry, or a scale factor of modes 2 and 3
    // changed by 1e-6 or more).
    bool SetShowBond(int mode, float lengthScale, float widthScale);
};

// Created, fed, drawn and destroyed with the view's context current; the destructor deletes the
// vertex arrays, buffers and programs. Not copyable. No call throws.
class CGL2DBondShapes
{
public:
    using Programs = std::vector<std::unique_ptr<CGL2DShaderProgram>>;

    CGL2DBondShapes(const char* name, int recordFloats, int vertexFloats, Programs fillPrograms,
                    Programs linePrograms, const CGL2DColorBarState& colorBar);
    ~CGL2DBondShapes();
    CGL2DBondShapes(const CGL2DBondShapes&) = delete;
    CGL2DBondShapes& operator=(const CGL2DBondShapes&) = delete;

    // Keeps a copy of the floatCount / recordFloats whole records of `data` (read only during
    // the call; none empties). Without the memory for it (said on standard output) no record is
    // kept and false is returned. Call Rebuild afterwards.
    bool KeepRecords(int floatCount, const float* data);
    const float* Records() const;
    size_t RecordCount() const;

    // Builds the current shape from the kept records with `build(records, count, show)`, which
    // returns arrays with the members vertices, fillIndices and outlineIndices (indices empty for
    // centre lines), and uploads them. Without the memory for them (said on standard output)
    // nothing is drawn until the next rebuild.
    template <class Build> void Rebuild(Build build)
    {
        ClearBuilt();
        const size_t count = RecordCount();
        if (count == 0)
            return;
        try
        {
            const auto arrays = build(Records(), count, Show());
            BeginUpload(count, nullptr, arrays.vertices.data(), arrays.vertices.size(), arrays.fillIndices.data(),
                        arrays.fillIndices.size(), arrays.outlineIndices.data(), arrays.outlineIndices.size());
            UploadPiece(SIZE_MAX);
        }
        catch (const std::bad_alloc&)
        {
            ReportNoMemory(count);
        }
    }

    // A load whose records and shape were made elsewhere (on any thread, for the current shape):
    // TakeRecords takes the records over, TakeBuilt the arrays built from them (as a builder of
    // Rebuild returns them), and UploadPiece then sizes and fills the buffers at most `maxBytes`
    // a call, true once all is sent. The bonds are drawn from then on, not before; a new load
    // (KeepRecords, TakeRecords) or rebuild drops what was still to send.
    void TakeRecords(std::vector<float>&& records);
    template <class Arrays> void TakeBuilt(Arrays&& arrays)
    {
        ClearBuilt();
        const size_t count = RecordCount();
        if (count == 0)
            return;
        try
        {
            auto held = std::make_shared<std::decay_t<Arrays>>(std::move(arrays));
            const auto& a = *held;
            BeginUpload(count, std::move(held), a.vertices.data(), a.vertices.size(), a.fillIndices.data(),
                        a.fillIndices.size(), a.outlineIndices.data(), a.outlineIndices.size());
        }
        catch (const std::bad_alloc&)
        {
            ReportNoMemory(count);
        }
    }
    bool UploadPiece(size_t maxBytes);
    // Says on standard output that there was no memory for `bondCount` bonds; none is drawn until
    // the next rebuild or load.
    void ReportNoMemory(size_t bondCount);

    void Render(const glm::mat4& projection, const glm::mat4& model);

    CGL2DBondShow& Show();
    const CGL2DBondShow& Show() const;
    CGL2DColorBarState& ColorBar();
    const CGL2DColorBarState& ColorBar() const;
    void SetLineWidth(float pixels);
    float LineWidth() const;
    void SetViewPortSize(const glm::vec2& size);

private:
    void ClearBuilt();
    // Lists the buffers of the current shape to send from the arrays, which `keep` (when not
    // null) holds until they are sent; UploadPiece sends them.
    void BeginUpload(size_t bondCount, std::shared_ptr<const void> keep, const float* vertices, size_t vertexFloatCount,
                     const uint32_t* fillIndices, size_t fillCount, const uint32_t* outlineIndices,
                     size_t outlineCount);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
