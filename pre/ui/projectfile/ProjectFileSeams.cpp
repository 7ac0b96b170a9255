// ProjectFileSeams: the stand-ins used until the solver items, line-group managers and disk
// groups exist in this tree.
#include "ProjectFileSeams.h"

#include "tree/MGTreeItemBase.h"
#include "tree/top/MGSolverManagerTreeItem.h"

namespace
{
// A saved solver item kept as it was read, so that opening and saving again loses nothing.
class CKeptSolverItem : public MGTreeItemBase
{
public:
    CKeptSolverItem(MGTreeItemBase* parent, const QString& text, const QVariantMap& map) : MGTreeItemBase(parent)
    {
        setText(0, text);
        GetProperties() = map;
    }
    QString GetTypeName() const override { return QStringLiteral("求解器"); }
};
} // namespace

CTreeSeams DefaultTreeSeams()
{
    CTreeSeams seams;
    seams.createSolverItem = [](MGSolverManagerTreeItem* manager, const QString& text, const QVariantMap& map) {
        if (manager != nullptr)
            new CKeptSolverItem(manager, text, map);
    };
    seams.createLineGroup = [](MGModelTreeItem*, ELineGroupKind, const QList<float>&) { return false; };
    seams.addDisksAsMaterialGroup = [](MGModelTreeItem*, const std::vector<double>&) { return false; };
    return seams;
}

CTreeSeams& TreeSeams()
{
    static CTreeSeams seams = DefaultTreeSeams();
    return seams;
}
