// MGGeoPolygonPropertyWidget: the panel of a polygon item ("多边形"): the rings as vertex tables in
// tabs ("外环", "孔洞1", ...), the area, translation, rotation and display colours.
//
// The ring models and the ring tables are two parallel lists in tab order; every change of the
// rings (add, close, load, undo, redo) keeps them and the tabs in step. Edits of the tables stay
// in the panel until a Save that passes the ring checks.
#pragma once

#include "GeometryPanelParts.h"

#include <QList>
#include <QStringList>

class PolygonVertModel;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class MGGeoPolygonPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGGeoPolygonPropertyWidget(QWidget* parent = nullptr);
    ~MGGeoPolygonPropertyWidget() override;

    void SetTreeItem(MGTreeItemBase* item) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void UpdateColorWidgets();
    // A new ring: the outer ring when there is none, else a hole without rows; made current.
    void AddRingTab();
    void AddVertexRow();
    // Removes the first wholly selected row of the current ring, else its last; refused at 3 rows.
    void RemoveVertexRow();
    void RemoveRingTab(int index);
    void CopyTableSelection(int ring);
    // Pastes the clipboard text into the ring; refused when the ring would exceed
    // kMaxPolygonRingRows rows.
    void PasteTable(int ring);
    // The ring checks over the tables; the first failure shown in one box.
    bool CheckPolygon();

    const QList<PolygonVertModel*>& RingModels() const { return m_models; }
    const QList<QTableView*>& RingTables() const { return m_tables; }
    QTabWidget* TabWidget() const { return m_tabs; }
    // The cell texts of every ring, in tab order.
    QList<QStringList> Rings() const;

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;
    void WriteOwnFields(QVariantMap& map) override;

private:
    void ShowArea();
    void RemoveAllRings();
    void TitleTabs();

    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_area = nullptr;
    QPushButton* m_addPoint = nullptr;
    QPushButton* m_deletePoint = nullptr;
    QPushButton* m_addHole = nullptr;
    QLineEdit* m_translationX = nullptr;
    QLineEdit* m_translationY = nullptr;
    QLineEdit* m_centreX = nullptr;
    QLineEdit* m_centreY = nullptr;
    QDoubleSpinBox* m_angle = nullptr;
    GeometryPanel::ColourSection m_colours;
    QList<PolygonVertModel*> m_models; // owned
    QList<QTableView*> m_tables;       // children of the panel, pages of m_tabs
    bool m_followsStack = false;
};
