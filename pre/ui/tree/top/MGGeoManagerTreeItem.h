// MGGeoManagerTreeItem: the node "几何管理", parent of every geometry item. It creates new items,
// imports geometry files (DXF, GeoLine, GeoPolygon), shows, hides or deletes all geometry, and
// rebuilds saved items when a project is opened (CreateGeoItem). Its eleven actions are in its
// context menu and, by their texts, on the ribbon's page "几何管理".
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <memory>

class CustomIconStyle;
namespace PreFormats
{
struct DxfImportReport;
}
class QMenu;

// The first free child name of the node: the text itself, else text2, text3, ...
QString MakeUniqueChildName(MGTreeItemBase* node, const QString& text);

class MGGeoManagerTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    explicit MGGeoManagerTreeItem(MGTreeItemBase* root);
    ~MGGeoManagerTreeItem() override;

    void ShowContextMenu(const QPoint& globalPos) override;
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    QMenu& ContextMenu() { return *m_menu; }

    // Rebuilds a saved item under the parent by its "GeoType" (an integer 0 to 5, which must be
    // present); anything else creates nothing.
    static void CreateGeoItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved);

public slots:
    void ImportPolygons();
    void ImportSegments();
    void CreateSegments();
    void CreateRectangle();
    void CreateCircle();
    void CreateRing();
    void CreatePolygon();
    void CreateMeshLines();
    void DeleteAllGeometry();

    // The imports of one file each; a file that cannot be read creates nothing.
    void ImportDXFSegments(const QString& path);
    void ImportGeoLineSegments(const QString& path);
    void ImportGeoPolygons(const QString& path);
    void ImportDXFPolygons(const QString& path);

private:
    template <class Item> void CreateItem(const char* baseName);
    void ImportFiles(const char* filter, void (MGGeoManagerTreeItem::*dxf)(const QString&), const char* otherSuffix,
                     void (MGGeoManagerTreeItem::*other)(const QString&));
    // The file's bytes, or false (a file that cannot be opened is named in the debug log).
    bool ReadFile(const QString& path, std::string& text, const char* cannotOpen);
    void ReportUnreadable(const QString& path, std::size_t line, const std::string& reason);
    // What a DXF import passed over: in brackets after a warning, or as a log line after an import.
    static std::string BracketedReport(const PreFormats::DxfImportReport& report);
    void LogDxfReport(const QString& path, const PreFormats::DxfImportReport& report);

    std::unique_ptr<CustomIconStyle> m_menuStyle; // outlives the menu
    std::unique_ptr<QMenu> m_menu;
    QMap<QString, QAction*> m_actionMap;
};
