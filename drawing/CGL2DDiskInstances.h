// CGL2DDiskInstances: the drawing of a set of disks as one instanced draw of the unit square,
// cut to a circle per fragment and coloured through the colour-map programs, shared by the
// disk classes of the three programs.
//
// A disk class is a configuration of it: its record (the floats a disk; the first two are the
// centre, each further float is its own vertex attribute, 2 onwards), its nine colour-map
// programs and its colour-bar state. Disks narrower than a pixel are drawn one pixel wide (the
// programs read PixelHalfWidth).
#pragma once

#include "GL2DColorMap.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace VOREX2DView
{

class CGL2DShaderProgram;

// Created, fed, drawn and destroyed with the view's context current; the destructor deletes the
// vertex array, buffers and programs. Not copyable. No call throws.
class CGL2DDiskInstances
{
public:
    using Programs = std::vector<std::unique_ptr<CGL2DShaderProgram>>;

    // `hollowUniform`: the programs read EnableDiskHollow (see SetHollow).
    CGL2DDiskInstances(int recordFloats, bool hollowUniform, Programs programs, const CGL2DColorBarState& colorBar);
    ~CGL2DDiskInstances();
    CGL2DDiskInstances(const CGL2DDiskInstances&) = delete;
    CGL2DDiskInstances& operator=(const CGL2DDiskInstances&) = delete;

    // Uploads the `diskCount` whole records of `data` (read only during the call); 0 empties.
    void Load(size_t diskCount, const float* data);
    // Draws the disks with the colour bar's program (an index outside the set takes its nearest).
    void Render(const glm::mat4& projection, const glm::mat4& model);

    CGL2DColorBarState& ColorBar();
    const CGL2DColorBarState& ColorBar() const;
    int DiskCount() const;
    // A hidden set draws nothing.
    void SetVisible(bool visible);
    bool Visible() const;
    void SetHollow(bool hollow);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
