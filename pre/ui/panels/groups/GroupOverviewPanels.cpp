// The group-manager overviews: one fill over the manager's children.
#include "GroupOverviewPanels.h"

#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "PanelParts.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <vector>

#include "PreUiMetaTypes.h"

namespace
{
// Shows a group manager's children as one table row each, with totals above them, for six kinds of
// manager. An OverviewKind holds all that differs between them; the constructor uses it to decide
// which fields and columns exist, and Fill reads it again to fill exactly those, so the two must
// agree. SetTreeItem starts the fill, which collects material names, picks the children that count
// as groups, and then writes the rows while adding up counts, areas and extents. The result is a
// snapshot of the properties at that moment.
OverviewKind DiskKind(const char* countLabel, const char* countKey)
{
    OverviewKind k;
    k.infoTitle = QStringLiteral("颗粒组信息");
    k.rangeTitle = QStringLiteral("颗粒组范围");
    k.countLabel = QString::fromUtf8(countLabel);
    k.countKey = QString::fromLatin1(countKey);
    k.diskStatistics = true;
    return k;
}

// Makes all texts from one word: "固定线" gives "固定线信息", "固定线范围" and "固定线总数：". The disk statistics
// stay off and the columns stay at Material unless the caller changes them.
OverviewKind LineKind(const char* word, const char* countKey, MaterialSource material)
{
    OverviewKind k;
    const QString w = QString::fromUtf8(word);
    k.infoTitle = w + QStringLiteral("信息");
    k.rangeTitle = w + QStringLiteral("范围");
    k.countLabel = w + QStringLiteral("总数：");
    k.countKey = QString::fromLatin1(countKey);
    k.material = material;
    return k;
}

PanelFrameSettings OverviewSettings()
{
    PanelFrameSettings settings;
    settings.editable = false;
    settings.styleSheet = PanelParts::StyleSheet::Overview;
    settings.marking = PanelFrameSettings::Marking::None;
    return settings;
}

// Fields start disabled because they just show results; the constructor may enable the area field
// again.
QLineEdit* Field(QWidget* parent, const char* object)
{
    auto* edit = NewNamed<QLineEdit>(object, parent);
    edit->setEnabled(false);
    return edit;
}

// Declared ahead because IdCount falls back on it.
QList<int> IdList(const QVariant& value);

// The number of ids in an id list stored as std::vector<int>, QList<int> or a variant list; any
// other value counts as empty.
qsizetype IdCount(const QVariant& value)
{
    // Has to be tested before the fallback, since IdList does not know std::vector<int> and would
    // report 0 ids for it.
    if (value.metaType() == QMetaType::fromType<std::vector<int>>())
        return static_cast<qsizetype>(value.value<std::vector<int>>().size());
    return IdList(value).size();
}

QList<int> IdList(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<int>>())
        return value.value<QList<int>>();
    QList<int> ids;
    // Entries are converted but not checked: a string list {"3", "x"} gives 3 and 0 and still
    // counts as two ids.
    if (value.metaType() == QMetaType::fromType<QVariantList>() ||
        value.metaType() == QMetaType::fromType<QStringList>())
        for (const QVariant& v : value.toList())
            ids.push_back(v.toInt());
    return ids;
}
} // namespace

// The kind is built on the first call and lives until the program ends, so the reference stays
// valid; the other kind functions follow the same pattern. This one leaves out the crack node and
// takes its names from the bond materials.
const OverviewKind& BondOverviewKind()
{
    static const OverviewKind kind = [] {
        OverviewKind k = DiskKind("粘结数量：", PreKeys::Group::BondNum);
        k.skipCrackNode = true;
        k.material = MaterialSource::Bond;
        k.areaFieldEnabled = true;
        return k;
    }();
    return kind;
}

// The third column counts conditions, so no material source is set and Fill leaves the row before
// its material lookup.
const OverviewKind& DiskFreeOverviewKind()
{
    static const OverviewKind kind = [] {
        OverviewKind k = DiskKind("颗粒数量：", PreKeys::Group::DiskNum);
        k.columns = OverviewColumns::ConditionCount;
        return k;
    }();
    return kind;
}

// Turns on the extra name for the custom material id, which Fill enters before the names from the
// tree.
const OverviewKind& DiskMaterialOverviewKind()
{
    static const OverviewKind kind = [] {
        OverviewKind k = DiskKind("颗粒数量：", PreKeys::Group::DiskNum);
        k.material = MaterialSource::Disk;
        k.customDiskMaterial = true;
        return k;
    }();
    return kind;
}

const OverviewKind& FixedLineOverviewKind()
{
    static const OverviewKind kind = LineKind("固定线", PreKeys::Group::FixedLineNum, MaterialSource::Line);
    return kind;
}

// The only kind with four columns: Fill adds the motion name after the material.
const OverviewKind& MovableLineOverviewKind()
{
    static const OverviewKind kind = [] {
        OverviewKind k = LineKind("可动线", PreKeys::Group::MovableLineNum, MaterialSource::Line);
        k.columns = OverviewColumns::MaterialAndMotion;
        return k;
    }();
    return kind;
}

// Bolts are counted under FixedLineNum, the same key as fixed lines; the texts and the material
// source set the two kinds apart.
const OverviewKind& RockBoltOverviewKind()
{
    static const OverviewKind kind = LineKind("杆", PreKeys::Group::FixedLineNum, MaterialSource::Bolt);
    return kind;
}

// Mode 2 gives "往复运动", while 0, 6 and -1 all give "未知". A group without the key reads as 0 and so
// is unknown too. The bound 5 is the last index of the array, so a new name needs both changed.
QString MoveModeName(int mode)
{
    static const char* const kNames[] = {"未知", "直线运动", "往复运动", "绕动点旋转", "起点到终点", "自适应速度平移"};
    return QString::fromUtf8(mode >= 0 && mode <= 5 ? kNames[mode] : kNames[0]);
}

// The kind is copied into m_kind, so the panel does not depend on the lifetime of the argument.
// Line kinds leave m_area, m_rmin and m_rmax null, and Fill touches them only under the same
// diskStatistics flag.
MGGroupOverviewPanel::MGGroupOverviewPanel(const OverviewKind& kind, QWidget* parent)
    : MGPropertyPanelFrame(OverviewSettings(), parent), m_kind(kind)
{
    auto* info = new QWidget(this);
    auto* form = new QFormLayout(info);
    m_count = Field(info, m_kind.diskStatistics ? "lineEditDiskNums" : "lineEditLineNums");
    form->addRow(new QLabel(m_kind.countLabel, info), m_count);
    if (m_kind.diskStatistics)
    {
        auto* area = new QWidget(info);
        auto* areaLayout = new QHBoxLayout(area);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        m_area = Field(area, "lineEditToatlArea");
        // Overrides the disabled state that Field has just set, for kinds that ask for it.
        m_area->setEnabled(m_kind.areaFieldEnabled);
        auto* unit = new QLabel(QStringLiteral("m<sup>2</sup>"), area);
        unit->setTextFormat(Qt::RichText);
        areaLayout->addWidget(m_area);
        areaLayout->addWidget(unit);
        form->addRow(new QLabel(QStringLiteral("总面积："), info), area);
        auto* radius = new QWidget(info);
        auto* radiusLayout = new QHBoxLayout(radius);
        radiusLayout->setContentsMargins(0, 0, 0, 0);
        m_rmin = Field(radius, "lineEditRmin");
        m_rmax = Field(radius, "lineEditRmax");
        radiusLayout->addWidget(m_rmin);
        radiusLayout->addWidget(new QLabel(QStringLiteral("~"), radius));
        radiusLayout->addWidget(m_rmax);
        radiusLayout->addWidget(new QLabel(QStringLiteral("m"), radius));
        form->addRow(new QLabel(QStringLiteral("颗粒半径："), info), radius);
    }
    AddSection(m_kind.infoTitle, info)->setObjectName(QStringLiteral("DrawerWidgetGroupInfo"));

    auto* range = new QWidget(this);
    auto* grid = new QGridLayout(range);
    grid->setContentsMargins(6, 6, 6, 6);
    const char* const names[4] = {"lineEditXmin", "lineEditYmin", "lineEditXmax", "lineEditYmax"};
    // Each pass builds one axis and stores its low field at r and its high field at r + 2: r = 0
    // fills entries 0 and 2 (Xmin, Xmax), r = 1 fills 1 and 3 (Ymin, Ymax). Fill relies on this
    // order.
    for (int r = 0; r < 2; ++r)
    {
        grid->addWidget(new QLabel(r == 0 ? QStringLiteral("X:") : QStringLiteral("Y:"), range), r, 0);
        m_range[r] = Field(range, names[r]);
        m_range[r + 2] = Field(range, names[r + 2]);
        grid->addWidget(m_range[r], r, 1);
        auto* tilde = new QLabel(QStringLiteral("~"), range);
        tilde->setAlignment(Qt::AlignCenter);
        grid->addWidget(tilde, r, 2);
        grid->addWidget(m_range[r + 2], r, 3);
        grid->addWidget(new QLabel(QStringLiteral("m"), range), r, 4);
    }
    AddSection(m_kind.rangeTitle, range)->setObjectName(QStringLiteral("DrawerWidgetGroupRange"));

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    QStringList headers = {QStringLiteral("组名"), QStringLiteral("数量")};
    // These headers fix the column count at three, or four with motion, and Fill writes cells by
    // the same numbers. A new enumerator needs a case here and a matching branch there.
    switch (m_kind.columns)
    {
    case OverviewColumns::Material: headers << QStringLiteral("材料"); break;
    case OverviewColumns::ConditionCount: headers << QStringLiteral("边界条件数量"); break;
    case OverviewColumns::MaterialAndMotion: headers << QStringLiteral("材料") << QStringLiteral("移动模式"); break;
    }
    // Must come before the labels, which are applied only to columns that exist.
    m_table->setColumnCount(static_cast<int>(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(true);
    m_table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddSection(QStringLiteral("分组总览"), m_table)->setObjectName(QStringLiteral("DrawerWidgetGroup"));
    FinishForm();
}

// The base class takes the item first. Fill reads the manager at once without a null check, so a
// null item must not get that far.
void MGGroupOverviewPanel::SetTreeItem(MGTreeItemBase* item)
{
    MGPropertyPanelFrame::SetTreeItem(item);
    if (item != nullptr)
        Fill(item);
}

void MGGroupOverviewPanel::Fill(const MGTreeItemBase* manager)
{
    // The material names: a later material of one id wins, also over the custom entry.
    QHash<int, QString> names;
    if (m_kind.customDiskMaterial)
        names.insert(kCustomDiskMaterialId, QStringLiteral("自定义材料"));
    // Without a material manager the map holds at most the custom entry, and other ids show as "无"
    // below.
    if (const MGTreeItemBase* materials = FindMaterialManager(manager, m_kind.material))
        for (int i = 0; i < materials->childCount(); ++i)
            if (const auto* child = dynamic_cast<const MGTreeItemBase*>(materials->child(i)))
                names.insert(child->GetProperties().value(PreKeys::Group::MatId).toInt(), child->text(0));

    // Rows are gathered first so that the table can be sized once and numbered without gaps where
    // a child is skipped. With children A, crack node, B the rows are A = 0 and B = 1.
    std::vector<const MGTreeItemBase*> rows;
    rows.reserve(static_cast<std::size_t>(manager->childCount()));
    for (int i = 0; i < manager->childCount(); ++i)
    {
        const auto* child = dynamic_cast<const MGTreeItemBase*>(manager->child(i));
        if (child == nullptr || (m_kind.skipCrackNode && child->GetTypeName() == QStringLiteral("原生裂隙")))
            continue;
        rows.push_back(child);
    }

    // Wider than the int counts it adds up: two groups of 1,500,000,000 make 3,000,000,000, which
    // an int cannot hold.
    long long count = 0;
    double area = 0.0;
    // Start values far outside real extents, so the first group replaces them. With no rows they
    // remain, and the zero-count rule at the end keeps them off the screen.
    double lo[3] = {1e30, 1e30, 1e30}; // X, Y, radius
    double hi[3] = {-1e30, -1e30, -1e30};
    m_table->clearContents();
    // The rows must exist before the cells are set, because the table takes no item outside its
    // grid.
    m_table->setRowCount(static_cast<int>(rows.size()));
    // The table takes ownership of each item, so nothing here deletes them.
    const auto cell = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, column, item);
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    {
        const QVariantMap& map = rows[static_cast<std::size_t>(r)]->GetProperties();
        const int groupCount = map.value(m_kind.countKey).toInt();
        count += groupCount;
        // Every group takes part in the extents, an empty one included.
        const char* const lowKeys[3] = {PreKeys::Group::RangeXmin, PreKeys::Group::RangeYmin, PreKeys::Group::Rmin};
        const char* const highKeys[3] = {PreKeys::Group::RangeXmax, PreKeys::Group::RangeYmax, PreKeys::Group::Rmax};
        // Low and high keys are paired by index with lo and hi. A group from 2 to 5 and an empty
        // one stored as 0 to 0 give 0 to 5. A missing key reads as 0 and acts the same way.
        for (int k = 0; k < 3; ++k)
        {
            lo[k] = std::min(lo[k], map.value(QLatin1String(lowKeys[k])).toDouble());
            hi[k] = std::max(hi[k], map.value(QLatin1String(highKeys[k])).toDouble());
        }
        // Summed for every kind but shown just for those with disk statistics.
        area += map.value(PreKeys::Group::ToatlArea).toDouble();
        cell(r, 0, rows[static_cast<std::size_t>(r)]->text(0));
        cell(r, 1, QString::number(groupCount));
        if (m_kind.columns == OverviewColumns::ConditionCount)
        {
            cell(r, 2, QString::number(IdCount(map.value(PreKeys::Group::BCIdVec))));
            // Column 2 is already taken by the condition count; going on would overwrite it with a
            // material name.
            continue;
        }
        // A missing MatId reads as 0 and is looked up as that id; "无" appears when no material has
        // the id.
        cell(r, 2, names.value(map.value(PreKeys::Group::MatId).toInt(), QStringLiteral("无")));
        if (m_kind.columns == OverviewColumns::MaterialAndMotion)
            cell(r, 3, MoveModeName(map.value(PreKeys::Group::MoveMode).toInt()));
    }
    m_count->setText(PanelParts::FormatCount(count));
    // With a total of 0 the extents mean nothing: they are the ±1e30 start values or the stored
    // numbers of empty groups. The fields then show a plain "0".
    const bool any = count != 0;
    const auto show = [any](QLineEdit* edit, double value) {
        if (edit != nullptr)
            edit->setText(any ? PanelParts::FormatNumber(value) : QStringLiteral("0"));
    };
    // lo and hi are ordered X, Y, radius, while m_range holds both lows and then both highs, so
    // hi[0] goes to entry 2 and hi[1] to entry 3.
    show(m_range[0], lo[0]);
    show(m_range[1], lo[1]);
    show(m_range[2], hi[0]);
    show(m_range[3], hi[1]);
    if (m_kind.diskStatistics)
    {
        // The area does not go through show: it is a sum that starts at 0, so it has a proper
        // value even when there are no rows.
        m_area->setText(PanelParts::FormatNumber(area));
        show(m_rmin, lo[2]);
        show(m_rmax, hi[2]);
    }
}
