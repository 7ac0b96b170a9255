// The solver's view at 10^3 disks with every layer kind, pixel for pixel as its goldens.
#include "COpenGLView2D.h"
#include "MGGraphSettingDialog.h"
#include "ModelViewPictures.h"
#include "Ui_MGGraphSettingDialog.h"

struct SolverViewPictureTraits
{
    using View = COpenGLView2D;
    using GraphDialog = MGGraphSettingDialog;
    static constexpr const char* kName = "solver";

    static void LoadOwnLayers(View&) {}
};

INSTANTIATE_TYPED_TEST_SUITE_P(SolverView, ModelViewPictures, SolverViewPictureTraits);
