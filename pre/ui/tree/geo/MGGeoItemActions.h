// MGGeoItemActions: the context menu of a geometry item and the operations behind its entries.
// The entries turn the item's outline ("VertData") into model objects (line groups through the
// root's managers, disks through the disk set) or into new geometry items (a polygon, a segment
// set), and rename, export, delete, show and hide the item.
#pragma once

#include <QList>

class MGTreeItemBase;
class QMenu;

namespace GeoItemActions
{
// Fills the item's menu for its "GeoType" (0 rectangle, 1 circle, 2 ring, 3 polygon, 4 segment
// set, 5 partition mesh); every entry is an action owned by the menu.
void BuildMenu(MGTreeItemBase& item, QMenu& menu, int geoType);

// A polygon of the outline's vertices: each segment's first end point; the rectangle takes its
// first four segments, the circle all of them. Named "多边形" made unique under the manager.
void GeneratePolygon(MGTreeItemBase& item, bool rectangle);
// A segment set holding the outline as drawn, named "线段" made unique.
void GenerateSegments(MGTreeItemBase& item);
void GenerateFixedLines(MGTreeItemBase& item);
void GenerateMovableLines(MGTreeItemBase& item);
void GenerateBolts(MGTreeItemBase& item);
void GenerateJoints(MGTreeItemBase& item);
// Asks for the packing (dialog), packs disks into the outline and adds them as one material group.
void GeneratePackedDisks(MGTreeItemBase& item);
// The packing step alone: refuses a radius that is not above 0 (box "错误"); false when no disk
// group was added.
bool PackDisks(MGTreeItemBase& item, int mode, double radius);
} // namespace GeoItemActions
