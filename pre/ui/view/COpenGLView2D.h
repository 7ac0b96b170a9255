// COpenGLView2D (pre-processor): the 2D view of the model tree's drawables.
//
// Stands on the shared view (CView2DBase: GL lifecycle, camera with fit factor 1.5, input,
// background, axes, selection frame and colour bar; key presses stop here) and declares eleven
// stores of drawables keyed by their RenderObjectId and three fixed micro-crack layers, their
// paint order and what a fit takes. MGGraphicsWidget fills and empties the stores; the view never
// reads the model. Work on GL objects outside the paint functions goes through RunWithContext,
// which brackets it with makeCurrent/doneCurrent on every path, or keeps it until initializeGL
// when the GL objects do not exist yet. GUI thread only.
#pragma once

#include "CView2DBase.h"

#include <QVector3D>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace VOREX2DView
{
class GL2DSimpleBond;
class GL2DSimpleDisk;
class GL2DSimpleFixedLine;
class GL2DSimpleMesh;
class GL2DSimplePolygon;
class GL2DSimpleSegment;
} // namespace VOREX2DView

// The drawables of the model tree, one store per kind, each keyed by RenderObjectId.
struct PreViewStores
{
    template <class T> using Store = std::map<int, std::unique_ptr<T>>;
    Store<VOREX2DView::GL2DSimplePolygon> polygons;          // kind 0
    Store<VOREX2DView::GL2DSimpleSegment> segmentSets;       // kind 1
    Store<VOREX2DView::GL2DSimpleMesh> meshes;               // kind 2
    Store<VOREX2DView::GL2DSimpleDisk> diskMaterialGroups;   // kind 6
    Store<VOREX2DView::GL2DSimpleDisk> diskFreeGroups;       // kind 7
    Store<VOREX2DView::GL2DSimpleBond> bondGroups;           // kind 8
    Store<VOREX2DView::GL2DSimpleFixedLine> fixedLines;      // kind 3
    Store<VOREX2DView::GL2DSimpleFixedLine> movableLines;    // kind 4
    Store<VOREX2DView::GL2DSimpleFixedLine> rockBolts;       // kind 5
    Store<VOREX2DView::GL2DSimpleSegment> solverOutlines;    // kind 11
    Store<VOREX2DView::GL2DSimpleDisk> enlargedInitialDisks; // kind 10

    PreViewStores();
    ~PreViewStores();
    void Clear();
    // Whether an id is in any store (for bookkeeping checks).
    int CountStoresHolding(int id) const;
};

class COpenGLView2D : public CView2DBase
{
    Q_OBJECT

public:
    static constexpr float kFitFactor = 1.5f;
    enum MicroCrackLayer
    {
        PrimaryCracks,
        ShearCracks,
        TensileCracks
    };

    explicit COpenGLView2D(QWidget* parent = nullptr);
    ~COpenGLView2D() override;

    const QVariantMap& AxesSettings() const { return m_settings; }
    PreViewStores& Stores() { return m_stores; }
    const PreViewStores& Stores() const { return m_stores; }
    VOREX2DView::GL2DSimpleSegment* MicroCracks(MicroCrackLayer layer) const { return m_microCracks[layer].get(); }

    // Runs work with the context current (released on every path), or keeps it for
    // initializeGL when there are no GL objects yet. Work runs in the order it was given.
    void RunWithContext(std::function<void()> work);
    // Runs work with the context current when the GL objects exist, and nothing is kept for
    // later; false (nothing run) otherwise.
    bool RunNowWithContext(const std::function<void()>& work) { return WithContext(work); }

    bool HasRenderData() const;

public slots:
    void SetBackground(QVector3D TopColor, QVector3D BottomColor);
    void FitModelToView();

protected:
    void CreateLayerObjects() override;
    void ReleaseLayerObjects() override;
    void FinishInitialization() override;
    void PaintLayers(glm::mat4& projection, glm::mat4& model, const glm::vec2& viewportSize) override;

private:
    glm::vec3 m_backgroundTop{0.529f, 0.8078f, 0.92157f};
    glm::vec3 m_backgroundBottom{1.0f, 1.0f, 1.0f};
    std::array<std::unique_ptr<VOREX2DView::GL2DSimpleSegment>, 3> m_microCracks;
    PreViewStores m_stores;
    std::vector<std::function<void()>> m_pendingWork;
};
