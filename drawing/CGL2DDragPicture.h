// CGL2DDragPicture: keeps the last full picture of a view and draws it shifted while the view
// is dragged, so that a pan follows the pointer even when a full redraw of a large model takes
// longer than the pointer takes to move.
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

// Created, used and destroyed with the view's context current. A view keeps each finished full
// picture (Keep, at the end of its paint); while a pan is dragged it paints DrawShifted instead
// of the model, and paints the model again in full when the drag ends or new data arrives
// (Forget; the full paint keeps the new picture for the rest of the drag). The kept picture only
// stands for the current view when the camera differs from the kept one by a shift: another
// zoom, turn or viewport size refuses (DrawShifted returns false and the view draws in full).
class CGL2DDragPicture
{
public:
    CGL2DDragPicture();
    ~CGL2DDragPicture();
    CGL2DDragPicture(const CGL2DDragPicture&) = delete;
    CGL2DDragPicture& operator=(const CGL2DDragPicture&) = delete;

    // Copies the colour of `framebuffer` (width × height device pixels, multisampled or not),
    // drawn with the matrix clipFromModel (projection · model), and binds `framebuffer` again.
    void Keep(unsigned int framebuffer, int width, int height, const glm::mat4& clipFromModel);
    // Whether a kept picture stands for a view of this size and matrix (a shift of it).
    bool CanDrawShifted(int width, int height, const glm::mat4& clipFromModel) const;
    // Draws the kept picture where clipFromModel puts the model (over what the frame holds,
    // typically the background); false, drawing nothing, when CanDrawShifted is false.
    bool DrawShifted(int width, int height, const glm::mat4& clipFromModel);
    // Drops the kept picture.
    void Forget();
    bool HasPicture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
