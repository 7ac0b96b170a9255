// CMainWindow: the operation tree in the left dock and the advanced functions.
#include "CMainWindow.h"

#include "CModelData.h"
#include "CModelDataAdvancedFunctionDlg.h"
#include "CModelDataController.h"

#include <QTreeWidget>

namespace
{
using ModelOperation = void (CModelData::*)();
using DialogOperation = void (CModelDataController::*)();

// An operation of the model itself, or one that asks first (through the window's controller).
struct Operation
{
    // Leaves both pointers null. The {} entries of top-level and group rows use this, so Run does
    // nothing for them.
    Operation() = default;
    // This constructor and the next stay implicit because the tables below list bare member
    // pointers. The pointer's class picks the overload: &CModelData::SelectAllDisks lands in
    // model, &CModelDataController::ImportSelectionLines in dialog. Marking them explicit would
    // stop both tables compiling.
    Operation(ModelOperation m) : model(m) {}
    Operation(DialogOperation d) : dialog(d) {}
    // Binds the stored member pointer to the object passed in, which lets the tables be constants
    // that know no window. At most one call is made, and with both pointers null none is.
    void Run(CModelData& m, CModelDataController& c) const
    {
        if (model != nullptr)
            (m.*model)();
        else if (dialog != nullptr)
            (c.*dialog)();
    }

    ModelOperation model = nullptr;
    DialogOperation dialog = nullptr;
};

// A row's position is its identity: the same index finds its item in m_treeItems, and parent
// refers to it. Inserting a row shifts the parent numbers below it, and kTreeItemCount must
// follow. Too few rows still compile, the missing ones getting null text and parent 0.
struct TreeRow
{
    const char* text;
    // For example, "从.SL文件导入" has parent 5, "选择线", whose own parent is 0, "选择圆盘".
    int parent;       // row index of the parent, -1 at the top level
    const char* icon; // file name in ":/images"; null for top-level and group nodes
    Operation run;    // empty for top-level and group nodes
};

// The tree, top to bottom; parents always come before their children.
const TreeRow kTreeRows[CMainWindow::kTreeItemCount] = {
    {"选择圆盘", -1, nullptr, {}},
    {"全选", 0, "Tree_1_2_1.png", &CModelData::SelectAllDisks},
    {"全部未选", 0, "Tree_1_2_2.png", &CModelData::DeselectAllDisks},
    {"交换已选和未选", 0, "Tree_1_2_3.png", &CModelData::InvertDiskSelection},
    {"按坐标范围", 0, "Tree_1_2_4.png", &CModelDataController::SelectDisksByCoordinateSpan},
    {"选择线", 0, nullptr, {}},
    {"从.SL文件导入", 5, "Tree_1_2_5_1.png", &CModelDataController::ImportSelectionLines},
    {"选择线选择", 5, "Tree_1_2_5_2.png", &CModelDataController::SelectDisksBySelectionLines},
    {"删除", 5, "Tree_1_2_5_3.png", &CModelDataController::DeleteAllSelectionLines},
    {"选择框", 0, nullptr, {}},
    {"从.SS文件导入", 9, "Tree_1_2_6_1.png", &CModelDataController::ImportSelectionSquares},
    {"选择框选择", 9, "Tree_1_2_6_2.png", &CModelData::SelectDisksBySelectionSquares},
    {"删除", 9, "Tree_1_2_6_3.png", &CModelDataController::DeleteAllSelectionSquares},
    {"其他选择方式", 0, "Tree_1_2_7.png", &CModelDataController::SelectDisksByOtherMode},
    {"选择其他单元", -1, nullptr, {}},
    {"固定线", 14, "Tree_2_1.png", &CModelDataController::SelectFixedLinesByDialog},
    {"可动线", 14, "Tree_2_2.png", &CModelDataController::SelectMovableLinesByDialog},
    {"杆单元", 14, "Tree_2_3.png", &CModelDataController::SelectBoltsByDialog},
    {"切割线", -1, nullptr, {}},
    {"从.CutL2文件导入", 18, "Tree_3_1.png", &CModelDataController::ImportCuttingLines},
    {"删除", 18, "Tree_3_2.png", &CModelDataController::DeleteAllCuttingLines},
    {"导出当前数据", -1, nullptr, {}},
    {"圆盘数据", 21, "Tree_4_1.png", &CModelDataController::ExportSelectedDiskCurrentData},
    {"固定线受力数据", 21, "Tree_4_2.png", &CModelDataController::ExportFixedLineCurrentForceData},
    {"可动线受力数据", 21, "Tree_4_3.png", &CModelDataController::ExportMovableLineCurrentForceData},
    {"杆单元数据", 21, "Tree_4_4.png", &CModelDataController::ExportSelectedBoltCurrentData},
    {"切割线受力数据", 21, "Tree_4_5.png", &CModelDataController::ExportCuttingLineCurrentForceData},
    {"其他数据", 21, "Tree_4_6.png", &CModelDataController::ExportOtherCurrentData},
    {"导出全程数据", -1, nullptr, {}},
    {"圆盘数据", 28, "Tree_5_1.png", &CModelDataController::ExportSelectedDiskHistoryData},
    {"固定线受力数据", 28, "Tree_5_2.png", &CModelDataController::ExportFixedLineHistoryForceData},
    {"可动线受力数据", 28, "Tree_5_3.png", &CModelDataController::ExportMovableLineHistoryForceData},
    {"杆单元数据", 28, "Tree_5_4.png", &CModelDataController::ExportSelectedBoltHistoryData},
    {"切割线受力数据", 28, "Tree_5_5.png", &CModelDataController::ExportCuttingLineHistoryForceData},
    {"其他数据", 28, "Tree_5_6.png", &CModelDataController::ExportOtherHistoryData},
};

// The advanced-function dialog's operation types 0 to 5; type 6 ("待新增功能") runs nothing.
const Operation kAdvancedFunctions[] = {
    &CModelDataController::SetSelectedDiskGroup,           &CModelData::ShowModelInformation,
    &CModelDataController::ExportSelectedDiskHistoryTable, &CModelDataController::ExportCurrentModelFile,
    &CModelDataController::ExportXStrainHistory,           &CModelDataController::ExportYStrainHistory,
};
} // namespace

void CMainWindow::CreateCommandTree()
{
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setBackgroundRole(QPalette::Dark);
    for (int i = 0; i < kTreeItemCount; ++i)
    {
        const TreeRow& row = kTreeRows[i];
        // Looking up the parent works because its row was handled in an earlier pass: row 6 reads
        // m_treeItems[5]. A row listed before its parent would read null and end up in no tree.
        // The constructor appends the item to its parent, which then owns it, so m_treeItems holds
        // borrowed pointers.
        QTreeWidgetItem* item = row.parent < 0 ? new QTreeWidgetItem(m_tree)
                                               : new QTreeWidgetItem(m_treeItems[static_cast<std::size_t>(row.parent)]);
        item->setText(0, tr(row.text));
        if (row.icon != nullptr)
            item->setIcon(0, QIcon(QStringLiteral(":/images/") + QString::fromLatin1(row.icon)));
        m_treeItems[static_cast<std::size_t>(i)] = item;
    }
    // Must follow the loop, since it expands the items that exist at the time of the call.
    m_tree->expandAll();
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { HandleTreeWidgetItemDoubleClicked(item); });
}

// Finds the row by comparing item pointers, so equal captions stay distinct: the "删除" items at 8,
// 12 and 20 each reach their own operation. An item not in m_treeItems runs nothing.
void CMainWindow::HandleTreeWidgetItemDoubleClicked(QTreeWidgetItem* pItem)
{
    for (int i = 0; i < kTreeItemCount; ++i)
    {
        if (m_treeItems[static_cast<std::size_t>(i)] != pItem)
            continue;
        // Double-clicking a group node gets here too, with an empty Operation. The model and the
        // controller must both exist by then, as they are dereferenced unchecked.
        kTreeRows[i].run.Run(*m_model, *m_controller);
        return;
    }
}

void CMainWindow::AdvancedFunctions()
{
    CModelDataAdvancedFunctionDlg dialog;
    // Set before exec, which blocks until the dialog is closed.
    dialog.SetPrompt(&m_prompt.Get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int type = dialog.m_operationIndex;
    // The table has six entries, so 0 to 5 run and 6 or a negative index falls through. Entries
    // are matched by position: type 1 calls ShowModelInformation on the model, type 2 the history
    // table export on the controller. A new function must sit at the index the dialog returns for
    // it.
    if (type >= 0 && type < static_cast<int>(std::size(kAdvancedFunctions)))
        kAdvancedFunctions[type].Run(*m_model, *m_controller);
}
