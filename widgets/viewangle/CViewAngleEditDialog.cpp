// CViewAngleEditDialog and its two forms.
#include "CViewAngleEditDialog.h"
#include "SaveFileNames.h"

#include "DeleteButtonDelegate.h"
#include "DialogStyleSheet.h"
#include "NamedWidget.h"
#include "NumberFieldValidators.h"
#include "QTViewAngleDataDelegate.h"
#include "ViewAngleDataModel.h"
#include "ViewAnglesFile.h"

#include "FileBytes.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyleFactory>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Lets the user edit a list of named view angles in a table, with a row of fields for adding one
// and a delete column for removing one. The table model is the working copy: FillRows turns the
// caller's map into rows, the edits change only the model, and GetViewAngles builds a new map from
// it for the caller to collect. A constructor flag decides whether the form also has buttons to
// load and save the rows as JSON. MGEditViewAngleDialog sets the flag and connects those buttons,
// while COpenGLView2DEditViewAngleDialog does without them. File choices and messages go through
// Prompt().
const char* const kJsonFilter = "JSON文件 (*.json)";
} // namespace

// The flag has to be stored before BuildForm runs, since BuildForm reads it to decide on the file
// buttons. Derived constructors run after this one and can rely on finished widgets.
CViewAngleEditDialog::CViewAngleEditDialog(bool withViewsFile, QWidget* parent)
    : QDialog(parent), m_withViewsFile(withViewsFile)
{
    BuildForm();
}

// Nothing to free by hand: the widgets, model and delegates have parents under this dialog, and Qt
// deletes them with it.
CViewAngleEditDialog::~CViewAngleEditDialog() = default;

void CViewAngleEditDialog::BuildForm()
{
    setObjectName(QStringLiteral("MGEditViewAngleDialog"));
    resize(716, 548);
    setMaximumHeight(600);
    setWindowTitle(tr("编辑视角"));
    ApplyFusionStyle(this);
    setStyleSheet(QString::fromUtf8(kStandardDialogStyleSheet));

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_model = new ViewAngleDataModel(this);
    m_form.tableView = new QTableView(this);
    m_form.tableView->setObjectName(QStringLiteral("tableView"));
    m_form.tableView->setModel(m_model);
    m_form.tableView->setItemDelegate(new QTViewAngleDataDelegate(m_form.tableView));
    m_deleteDelegate = new DeleteButtonDelegate(this);
    // A column delegate takes precedence over the table's general one. A view does not take
    // ownership of its delegates, so both are given a parent when created.
    m_form.tableView->setItemDelegateForColumn(ViewAngleDataModel::DeleteColumn, m_deleteDelegate);
    m_form.tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_form.tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* header = m_form.tableView->horizontalHeader();
    for (int column = 0; column < ViewAngleDataModel::ColumnCount; ++column)
    {
        // The first and the delete column stay 40 pixels wide; the others share the remaining
        // width.
        const bool fixed = column == 0 || column == ViewAngleDataModel::DeleteColumn;
        header->setSectionResizeMode(column, fixed ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (fixed)
            header->resizeSection(column, 40);
    }
    verticalLayout->addWidget(m_form.tableView);

    auto* editRow = new QHBoxLayout;
    editRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    editRow->setSpacing(0);
    auto addLabel = [&](const char* objectName, const QString& text) {
        editRow->addWidget(NewNamed<QLabel>(objectName, text, this));
    };
    auto addLineEdit = [&](const char* objectName) {
        auto* edit = NewNamed<QLineEdit>(objectName, this);
        editRow->addWidget(edit);
        return edit;
    };
    addLabel("label", tr("视角名称："));
    m_form.lineEditName = addLineEdit("lineEditName");
    addLabel("label_2", tr("   moveX："));
    m_form.lineEditmoveX = addLineEdit("lineEditmoveX");
    addLabel("label_3", tr("  moveY："));
    m_form.lineEditmoveY = addLineEdit("lineEditmoveY");
    addLabel("label_4", tr("  zoom："));
    m_form.doubleSpinBox = new QDoubleSpinBox(this);
    m_form.doubleSpinBox->setObjectName(QStringLiteral("doubleSpinBox"));
    m_form.doubleSpinBox->setRange(0.0, 1e9);
    // The spin box rounds to six decimals and clamps to its range, so a zoom of 0.0000001 set from
    // code becomes 0 and a negative one becomes 0 as well.
    m_form.doubleSpinBox->setDecimals(6);
    m_form.doubleSpinBox->setSingleStep(1.0);
    editRow->addWidget(m_form.doubleSpinBox);
    m_form.pushButtonAdd = new QPushButton(tr("添加视角"), this);
    m_form.pushButtonAdd->setObjectName(QStringLiteral("pushButtonAdd"));
    editRow->addWidget(m_form.pushButtonAdd);
    verticalLayout->addLayout(editRow);
    verticalLayout->addItem(new QSpacerItem(20, 21, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // A validator limits what the user types, not what setText() puts in, so the values filled in
    // by SetViewAngles do not pass through it.
    m_numberValidator = MakeSignedNumberValidator(this);
    m_form.lineEditmoveX->setValidator(m_numberValidator);
    m_form.lineEditmoveY->setValidator(m_numberValidator);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_9"));
    // Without the flag these two pointers are not assigned here, so only a class that passes true
    // may use them.
    if (m_withViewsFile)
    {
        m_form.pushButtonLoad = new QPushButton(tr("加载设置"), this);
        m_form.pushButtonLoad->setObjectName(QStringLiteral("pushButtonLoad"));
        m_form.pushButtonSave = new QPushButton(tr("保存设置"), this);
        m_form.pushButtonSave->setObjectName(QStringLiteral("pushButtonSave"));
        buttonRow->addWidget(m_form.pushButtonLoad);
        buttonRow->addWidget(m_form.pushButtonSave);
    }
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_form.PushButtonOK = new QPushButton(tr("确定"), this);
    m_form.PushButtonOK->setObjectName(QStringLiteral("PushButtonOK"));
    m_form.PushButtonCancel = new QPushButton(tr("取消"), this);
    m_form.PushButtonCancel->setObjectName(QStringLiteral("PushButtonCancel"));
    buttonRow->addWidget(m_form.PushButtonOK);
    buttonRow->addWidget(m_form.PushButtonCancel);
    verticalLayout->addLayout(buttonRow);

    connect(m_form.tableView, &QTableView::clicked, this, &CViewAngleEditDialog::DeleteViewAngle);
    connect(m_form.pushButtonAdd, &QPushButton::clicked, this, &CViewAngleEditDialog::AddViewAngle);
    // Accepting only closes the dialog; the caller then fetches the rows with GetViewAngles.
    // Cancelling does not undo edits in the model, so the caller has to check the dialog's result
    // first.
    connect(m_form.PushButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_form.PushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CViewAngleEditDialog::SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

IPrompt& CViewAngleEditDialog::Prompt() { return m_prompt.Get(); }

// Appends without clearing the model, so rows already there stay.
void CViewAngleEditDialog::FillRows(const ViewAngleMap& views)
{
    QList<ViewAngleData> rows;
    for (auto it = views.begin(); it != views.end(); ++it)
        rows.append(ViewAngleData{false, it.key(), it.value().MoveX, it.value().MoveY, it.value().Zoom});
    m_model->AppendRows(rows);
}

// Rows hold doubles and the map holds floats, so large or fine values are rounded: 16777217 comes
// back as 16777216.
ViewAngleMap CViewAngleEditDialog::GetViewAngles() const
{
    ViewAngleMap views;
    for (const ViewAngleData& row : m_model->Rows())
        views.insert(row.name, ViewAngle{static_cast<float>(row.moveX), static_cast<float>(row.moveY),
                                         static_cast<float>(row.zoom)});
    return views;
}

int CViewAngleEditDialog::GetSelectedRow() const { return m_model->MarkedRow(); }

// With no marked row this returns a default ViewAngle, which looks like any other value; use
// GetSelectedRow, negative in that case, to tell them apart.
ViewAngle CViewAngleEditDialog::GetSelectedViewAngle() const
{
    const int row = m_model->MarkedRow();
    if (row < 0)
        return {};
    const ViewAngleData& data = m_model->Rows()[row];
    return {static_cast<float>(data.moveX), static_cast<float>(data.moveY), static_cast<float>(data.zoom)};
}

// Numbering starts at the row count and climbs until a name is free. With three rows 视角0, 视角1 and
// 视角3 it tries 视角3, finds it taken and returns 视角4; the gap at 2 is not filled.
QString CViewAngleEditDialog::MakeDefaultViewName() const
{
    qsizetype n = m_model->Rows().size();
    QString candidate = tr("视角") + QString::number(n);
    while (m_model->HasName(candidate))
        candidate = tr("视角") + QString::number(++n);
    return candidate;
}

// Returns without a message if the name or an offset is blank or the name is taken. Names are
// trimmed before the comparison, so " A " collides with "A".
void CViewAngleEditDialog::AddViewAngle()
{
    const QString name = m_form.lineEditName->text().trimmed();
    const QString moveX = m_form.lineEditmoveX->text().trimmed();
    const QString moveY = m_form.lineEditmoveY->text().trimmed();
    if (name.isEmpty() || moveX.isEmpty() || moveY.isEmpty() || m_model->HasName(name))
        return;
    m_model->AppendViewAngle(name, moveX.toDouble(), moveY.toDouble(), m_form.doubleSpinBox->value());
    // Must follow the append, because the suggested name depends on the new row count. In the form
    // without file buttons the name stays as typed, so another click adds nothing until it is
    // changed.
    if (m_withViewsFile)
        m_form.lineEditName->setText(MakeDefaultViewName());
}

// The table reports clicks on every cell, so other columns are filtered out here. Removal is
// immediate, with no confirmation.
void CViewAngleEditDialog::DeleteViewAngle(const QModelIndex& index)
{
    if (index.isValid() && index.column() == ViewAngleDataModel::DeleteColumn)
        m_model->RemoveRow(index.row());
}

// The model is touched only after the file has been read and parsed, so a cancel or an error
// leaves the rows as they were. Loaded rows are added to the existing ones and do not replace
// them.
void CViewAngleEditDialog::LoadViewAnglesFromFile()
{
    const std::string path = Prompt().GetOpenFileName(tr("加载视角设置").toStdString(), std::string(), kJsonFilter);
    if (path.empty())
        return;
    // A views file holds a few hundred bytes per view; anything beyond the bound is not one.
    constexpr std::size_t kMaximumViewsFileBytes = 64u << 20;
    std::vector<char> bytes;
    std::string error;
    // The bound is 64 * 1048576 = 67108864 bytes. The user sees one general message; the detail in
    // error is not displayed.
    if (!ReadFileBytes(std::filesystem::path(path), bytes, error, kMaximumViewsFileBytes))
    {
        Prompt().Critical(tr("错误").toStdString(), tr("无法打开文件，请检查路径或权限。").toStdString());
        return;
    }
    const ViewAnglesFileContent content =
        ParseViewAnglesFile(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    switch (content.status)
    {
    case ViewAnglesFileContent::Status::NotArray:
        Prompt().Warning(tr("格式错误").toStdString(), tr("JSON 文件格式错误，未能解析为数组。").toStdString());
        return;
    case ViewAnglesFileContent::Status::Empty:
        Prompt().Warning(tr("空内容").toStdString(), tr("文件中未包含任何视角设置。").toStdString());
        return;
    case ViewAnglesFileContent::Status::Ok: break;
    }
    m_model->AppendRows(content.rows);
    QString text = tr("成功加载 %1 个视角设置。").arg(content.rows.size());
    // The second sentence appears only when entries were dropped: three good entries and one bad
    // one report 3 loaded and 1 skipped.
    if (content.skipped > 0)
        text += tr("已跳过 %1 个无效视角设置（缺少名称或缩放不是正数）。").arg(content.skipped);
    Prompt().Information(tr("成功").toStdString(), text.toStdString());
}

void CViewAngleEditDialog::SaveViewAnglesToFile()
{
    // Checked before asking for a name, so the user is not sent through a file chooser with
    // nothing to write.
    if (m_model->Rows().isEmpty())
    {
        Prompt().Warning(tr("警告").toStdString(), tr("没有可保存的视角设置。").toStdString());
        return;
    }
    const std::string path = AskSaveFileName(Prompt(), tr("保存视角设置").toStdString(), "views.json", kJsonFilter);
    if (path.empty())
        return;
    const QByteArray bytes = BuildViewAnglesFile(m_model->Rows());
    std::string error;
    if (WriteFileAtomically(std::filesystem::path(path), bytes.constData(), static_cast<std::size_t>(bytes.size()),
                            error))
        Prompt().Information(tr("成功").toStdString(), tr("视角设置已成功保存到文件。").toStdString());
    else
        Prompt().Critical(tr("错误").toStdString(), tr("无法保存文件，请检查路径或权限。").toStdString());
}

// The base constructor, called with true, has already created both file buttons, so they can be
// connected here.
MGEditViewAngleDialog::MGEditViewAngleDialog(QWidget* parent) : CViewAngleEditDialog(true, parent)
{
    connect(m_form.pushButtonLoad, &QPushButton::clicked, this, &MGEditViewAngleDialog::LoadViewAngles);
    connect(m_form.pushButtonSave, &QPushButton::clicked, this, &MGEditViewAngleDialog::SaveViewAngles);
}

void MGEditViewAngleDialog::SetViewAngles(const ViewAngleMap& views, const ViewAngle& current)
{
    // Rows go in first, since the suggested name is derived from their count: two views give 视角2
    // unless that name exists.
    FillRows(views);
    m_form.lineEditName->setText(MakeDefaultViewName());
    // Six significant digits are shown, and AddViewAngle reads the text back, so an offset of
    // 1234567 left unedited is added as 1234570.
    m_form.lineEditmoveX->setText(QString::number(current.MoveX, 'g', 6));
    m_form.lineEditmoveY->setText(QString::number(current.MoveY, 'g', 6));
    m_form.doubleSpinBox->setValue(current.Zoom);
}

void MGEditViewAngleDialog::LoadViewAngles() { LoadViewAnglesFromFile(); }

void MGEditViewAngleDialog::SaveViewAngles() { SaveViewAnglesToFile(); }

COpenGLView2DEditViewAngleDialog::COpenGLView2DEditViewAngleDialog(QWidget* parent)
    : CViewAngleEditDialog(false, parent)
{
}

// Fills the table only. The name and offset fields stay blank, so AddViewAngle does nothing until
// the user has filled in all three.
void COpenGLView2DEditViewAngleDialog::SetViewAngles(const ViewAngleMap& views) { FillRows(views); }
