// CustomParameterBlock: the custom-parameter section and its check.
#include "CustomParameterBlock.h"

#include "DrawerWidget.h"
#include "IPrompt.h"
#include "PreKeys.h"
#include "StringCellDelegate.h"
#include "StringCellTableModel.h"
#include "StringCellTableOps.h"
#include "tree/MGTreeItemBase.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

// Shows name/value pairs in a table under a checkable box and carries them between the widgets and
// a property map. SetItem loads the item's map; later changes by the user go straight to the item
// through WriteCells and WriteUseFlag where the WriteBack settings say so, or into a map passed to
// WriteInto. While Load runs, m_loading holds those direct writes back. The check of the cells is
// a separate function that the block does not call itself, so a caller has to run it before
// accepting the values.
bool CheckCustomParameters(IPrompt* prompt, const StringCellTableModel& model)
{
    const QStringList& cells = model.Cells();
    const int count = model.rowCount() * 2;
    QSet<QString> names;
    // Returns false so that a failed check can report and leave in one statement; without a prompt
    // it still fails, just silently.
    auto fail = [prompt](const QString& text) {
        if (prompt != nullptr)
            prompt->Critical("错误", text.toStdString());
        return false;
    };
    for (int i = 0; i < count; ++i)
    {
        const QString trimmed = cells.at(i).trimmed();
        // The flat index becomes a position counted from 1: i = 5 is row 5 / 2 + 1 = 3, column 5 %
        // 2 + 1 = 2.
        if (trimmed.isEmpty())
            return fail(QStringLiteral("自定义参数第") + QString::number(i / 2 + 1) + QStringLiteral("行") +
                        QString::number(i % 2 + 1) + QStringLiteral("列值为空"));
        // Even indexes are names; values may repeat. Names are compared trimmed and with case, so
        // "a " equals "a" but not "A".
        if (i % 2 == 0)
        {
            if (names.contains(trimmed))
                return fail(QStringLiteral("存在相同的自定义参数:") + cells.at(i));
            names.insert(trimmed);
        }
    }
    return true;
}

CustomParameterBlock::CustomParameterBlock(QWidget* parent, const QString& title, WriteBack writeBack)
    : QObject(parent), m_writeBack(writeBack)
{
    m_section = new DrawerWidget(parent);
    m_section->setObjectName(QStringLiteral("DrawerWidgetCustom"));
    m_groupBox = new QGroupBox(QStringLiteral("启用自定义参数"));
    m_groupBox->setObjectName(QStringLiteral("groupBox"));
    m_groupBox->setCheckable(true);
    m_groupBox->setChecked(false);
    auto* layout = new QVBoxLayout(m_groupBox);
    m_view = new QTableView(m_groupBox);
    m_view->setObjectName(QStringLiteral("tableView"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_view);
    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("添加"), m_groupBox);
    m_add->setObjectName(QStringLiteral("pushButtonAdd"));
    m_remove = new QPushButton(QStringLiteral("删除"), m_groupBox);
    m_remove->setObjectName(QStringLiteral("pushButtonRemove"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_section->SetContentWidget(m_groupBox, title);
    m_section->Unfold();

    // The model belongs to the block (so to the panel), the delegate and the key filter to the view.
    m_model = new TableViewVariableModel(this);
    m_view->setItemDelegate(new TableViewVariablDelegate(m_view));
    m_view->setModel(m_model);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    new StringCellKeyFilter(m_view, m_model);

    // Cell changes are heard from the model, while added and removed rows are written by the
    // button handlers below, after the table has changed; each has its own setting.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        if (m_writeBack.cellsAtOnce)
            WriteCells();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        AddTableRow(m_model);
        if (m_writeBack.rowsAtOnce)
            WriteCells();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        RemoveTableRow(m_view, m_model);
        if (m_writeBack.rowsAtOnce)
            WriteCells();
    });
    // clicked comes from the user, not from setChecked, so loading the box does not pass through
    // here.
    connect(m_groupBox, &QGroupBox::clicked, this, [this] {
        if (m_writeBack.useFlagAtOnce)
            WriteUseFlag();
    });
}

CustomParameterBlock::~CustomParameterBlock() = default;

// With null the old values stay on show, but later changes are no longer written. The item is held
// in a QPointer, which turns null by itself when the item is destroyed.
void CustomParameterBlock::SetItem(MGTreeItemBase* item)
{
    m_item = item;
    if (m_item != nullptr)
        Load(m_item->GetProperties());
}

void CustomParameterBlock::Load(const QVariantMap& map)
{
    m_loading = true;
    m_groupBox->setChecked(map.value(PreKeys::Material::UseCustomVariable).toBool());
    const QVariant stored = map.value(PreKeys::Material::CustomVariable);
    // A missing key or a value that is no string list empties the table, so nothing of the
    // previous item remains.
    m_model->ResetCells(stored.canConvert<QStringList>() ? stored.toStringList() : QStringList());
    m_loading = false;
}

// Writes whatever the widgets hold, without a look at m_item or at the validity of the cells.
void CustomParameterBlock::WriteInto(QVariantMap& map) const
{
    map.insert(PreKeys::Material::CustomVariable, m_model->Cells());
    map.insert(PreKeys::Material::UseCustomVariable, m_groupBox->isChecked());
}

void CustomParameterBlock::WriteCells()
{
    if (m_item != nullptr && !m_loading)
        m_item->GetProperties().insert(PreKeys::Material::CustomVariable, m_model->Cells());
}

void CustomParameterBlock::WriteUseFlag()
{
    if (m_item != nullptr && !m_loading)
        m_item->GetProperties().insert(PreKeys::Material::UseCustomVariable, m_groupBox->isChecked());
}
