// The post-processor's view at 10^3 disks with every layer kind, pixel for pixel as its goldens.
#include "COpenGLView2D.h"
#include "MGGraphSettingDialog.h"
#include "ModelViewPictures.h"
#include "Ui_MGGraphSettingDialog.h"

struct PostViewPictureTraits
{
    using View = COpenGLView2D;
    using GraphDialog = MGGraphSettingDialog;
    static constexpr const char* kName = "post";

    // Selection lines, the selection square and cutting lines.
    static void LoadOwnLayers(View& view)
    {
        using namespace ViewPictures;
        const std::vector<float> lines = Segments({{2, 12, 18, 22, 1}, {18, 22, 30, 2, 0}});
        const std::vector<float> square = Segments({{22, 6, 34, 6, 1}, {34, 6, 34, 18, 1}, {34, 18, 22, 18, 1}, {22, 18, 22, 6, 1}});
        const std::vector<float> cuts = Segments({{-2, 13.5f, 41, 10.5f, 0}});
        view.LoadSelectLine(static_cast<int>(lines.size()), lines.data());
        view.LoadSelectRect(static_cast<int>(square.size()), square.data());
        view.LoadCutLine(static_cast<int>(cuts.size()), cuts.data());
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(PostView, ModelViewPictures, PostViewPictureTraits);
