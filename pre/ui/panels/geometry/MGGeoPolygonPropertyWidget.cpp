// MGGeoPolygonPropertyWidget: form, ring tabs, row buttons, clipboard keys, checks and save.
#include "MGGeoPolygonPropertyWidget.h"

#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "PolygonRingChecks.h"
#include "PolygonVertTable.h"
#include "PreKeys.h"
#include "StringCellTableOps.h"
#include "tree/MGTreeItemBase.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

using namespace GeometryPanel;

namespace
{
// Turns the stored vertex rings of a polygon into one editable table per ring, and the tables back
// into stored rings. FillOwnFields drops the old tabs and rebuilds them through AddRingTab; from
// then on the edits live in the models, until CheckPolygon has judged them and WriteOwnFields puts
// them into the property map. One index addresses a tab, its table in m_tables and its model in
// m_models, so code that adds or removes a ring has to change the three together. The area is not
// computed here: ShowArea reads it from the item when the item's history moves.
const QString kRingsKey = PreKeys::Geo::TempVertData;

// The stored rings, also when they were stored as a list of lists of another form.
QList<QStringList> StoredRings(const QVariant& value)
{
    // The metatype has to be equal, not just convertible; a value that could merely be converted
    // goes through the ring-by-ring loop below.
    if (value.canConvert<QList<QStringList>>() && value.metaType() == QMetaType::fromType<QList<QStringList>>())
        return value.value<QList<QStringList>>();
    QList<QStringList> rings;
    // An invalid variant gives an empty list here, so an item without stored rings ends up with no
    // tabs at all.
    for (const QVariant& ring : value.toList())
        rings.append(ring.toStringList());
    return rings;
}

// Rows a paste of `text` needs from `startRow` on (lines without any value take no row).
qsizetype PastedRowEnd(const QString& text, qsizetype startRow)
{
    // A run of separators counts as one, so "1, 2" and "1,,2" both split into two values. The
    // expression is static so that it is compiled once, not on each paste.
    static const QRegularExpression separators(QStringLiteral("[,\t ]+"));
    QString cleaned = text;
    // Clipboard text may end its lines with CR LF. A blank line would then still hold a CR, which
    // is no separator, and would be counted as a row.
    cleaned.remove(QLatin1Char('\r'));
    qsizetype lines = 0;
    for (const QString& line : cleaned.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.split(separators, Qt::SkipEmptyParts).isEmpty())
            ++lines;
    // The result is the row count after the paste, not the last row index. With startRow 5 and the
    // text "1,2", an empty line and "3,4", two lines count and the result is 7.
    return startRow + lines;
}
} // namespace

MGGeoPolygonPropertyWidget::MGGeoPolygonPropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(
          [] {
              PanelFrameSettings s = GeometryPanel::Settings(true);
              s.logAfterRecord = true; // apply, record (the area follows the stack), then log
              return s;
          }(),
          parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(562, 824);

    auto* location = new QWidget(this);
    location->setObjectName(QStringLiteral("widgetLocation"));
    auto* locationColumn = new QVBoxLayout(location);
    m_tabs = new QTabWidget(location);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    // Tabs can be closed but are not made movable: dragging one would reorder the pages without
    // reordering m_models and m_tables, and an index would then reach the wrong ring.
    m_tabs->setTabsClosable(true);
    m_tabs->setMinimumHeight(300);
    locationColumn->addWidget(m_tabs);
    m_area = NewNamed<QLineEdit>("lineEditArea", location);
    m_area->setEnabled(false);
    Row(locationColumn, QStringLiteral("多边形面积:"), m_area, QStringLiteral("m<sup>2</sup>"));
    auto* buttons = new QHBoxLayout;
    m_addPoint = new QPushButton(QStringLiteral("添加顶点"), location);
    m_addPoint->setObjectName(QStringLiteral("pushButtonAddPoint"));
    m_deletePoint = new QPushButton(QStringLiteral("删除顶点"), location);
    m_deletePoint->setObjectName(QStringLiteral("pushButtonDeletePoint"));
    m_addHole = new QPushButton(QStringLiteral("添加孔洞"), location);
    m_addHole->setObjectName(QStringLiteral("pushButtonAddHole"));
    buttons->addWidget(m_addPoint);
    buttons->addWidget(m_deletePoint);
    buttons->addWidget(m_addHole);
    locationColumn->addLayout(buttons);

    auto* translation = new QWidget(this);
    translation->setObjectName(QStringLiteral("widgetTranslation"));
    auto* translationColumn = new QVBoxLayout(translation);
    m_translationX = NewNamed<QLineEdit>("lineEditTranslationX", translation);
    Row(translationColumn, QStringLiteral("平移x:"), m_translationX, QStringLiteral("m"));
    m_translationY = NewNamed<QLineEdit>("lineEditTranslationY", translation);
    Row(translationColumn, QStringLiteral("平移y:"), m_translationY, QStringLiteral("m"));

    auto* rotation = new QWidget(this);
    rotation->setObjectName(QStringLiteral("widgetRotation"));
    auto* rotationColumn = new QVBoxLayout(rotation);
    m_centreX = NewNamed<QLineEdit>("lineEditRotationCenterX", rotation);
    Row(rotationColumn, QStringLiteral("旋转中心x:"), m_centreX, QStringLiteral("m"));
    m_centreY = NewNamed<QLineEdit>("lineEditRotationCenterY", rotation);
    Row(rotationColumn, QStringLiteral("旋转中心y:"), m_centreY, QStringLiteral("m"));
    m_angle = AngleSpin(rotation, "doubleSpinBoxRotationAngle");
    Row(rotationColumn, QStringLiteral("旋转角度:  "), m_angle, QStringLiteral("度"), 55);

    m_colours = ClosedOutlineColours(this);

    AddSection(QStringLiteral("多边形顶点"), location)->setObjectName(QStringLiteral("DrawerWidgetLocation"));
    AddSection(QStringLiteral("平移"), translation)->setObjectName(QStringLiteral("DrawerWidgetTranslation"));
    AddSection(QStringLiteral("旋转"), rotation)->setObjectName(QStringLiteral("DrawerWidgetRotation"));
    AddSection(QStringLiteral("颜色"), m_colours.content)->setObjectName(QStringLiteral("DrawerWidgetColor"));
    FinishForm();

    SetValidators(this, {m_translationX, m_translationY, m_centreX, m_centreY}, {});

    AddBinding(MarkedText(m_translationX, PreKeys::Geo::TranslationX));
    AddBinding(MarkedText(m_translationY, PreKeys::Geo::TranslationY));
    AddBinding(MarkedText(m_centreX, PreKeys::Geo::RotationCenterX));
    AddBinding(MarkedText(m_centreY, PreKeys::Geo::RotationCenterY));
    AddBinding(PanelField::Spin(m_angle, PreKeys::Geo::RotationAngle));
    // The binding is held in a variable first because its form has to be changed before AddBinding
    // takes it over.
    PanelFieldBinding area = PanelField::Text(m_area, PreKeys::Geo::Area);
    area.form = StoredForm::DisplayOnly; // written by the item
    AddBinding(std::move(area));
    AddColourRows(m_colours, [this](PanelFieldBinding row) { AddBinding(std::move(row)); });

    connect(m_addPoint, &QPushButton::clicked, this, &MGGeoPolygonPropertyWidget::AddVertexRow);
    connect(m_deletePoint, &QPushButton::clicked, this, &MGGeoPolygonPropertyWidget::RemoveVertexRow);
    connect(m_addHole, &QPushButton::clicked, this, &MGGeoPolygonPropertyWidget::AddRingTab);
    // The signal passes the tab index, which RemoveRingTab can use directly as the index into both
    // ring lists.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &MGGeoPolygonPropertyWidget::RemoveRingTab);
}

// The models are created without a parent, so nothing else deletes them. The tables are child
// widgets and go later, in the base destructor; a Qt view lets go of its model when that model is
// destroyed.
MGGeoPolygonPropertyWidget::~MGGeoPolygonPropertyWidget() { qDeleteAll(m_models); }

void MGGeoPolygonPropertyWidget::SetTreeItem(MGTreeItemBase* item)
{
    // The frame gets the item before its history is followed, because ShowArea asks GetTreeItem()
    // for the item to read.
    MGPropertyPanelFrame::SetTreeItem(item);
    FollowItemHistory(this, item, m_followsStack, [this] { ShowArea(); });
}

void MGGeoPolygonPropertyWidget::ShowArea()
{
    // Without an item the old text stays; an item without the area property gives an empty text.
    if (MGTreeItemBase* item = GetTreeItem())
        m_area->setText(item->GetProperties().value(PreKeys::Geo::Area).toString());
}

void MGGeoPolygonPropertyWidget::UpdateColorWidgets() { UpdateClosedColourInputs(m_colours); }

QList<QStringList> MGGeoPolygonPropertyWidget::Rings() const
{
    // Collected from the models, so edits not yet saved are included. Index 0 is the outer ring
    // and the rest are holes, the order in which FillOwnFields expects to read them back.
    QList<QStringList> rings;
    rings.reserve(m_models.size());
    for (const PolygonVertModel* model : m_models)
        rings.append(model->Cells());
    return rings;
}

// --- rings ---

void MGGeoPolygonPropertyWidget::TitleTabs()
{
    // Holes are numbered by position, not by identity: after closing "孔洞1" of three, the former
    // second and third holes become 1 and 2. This is why each add and each removal ends up here.
    for (int i = 1; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, QStringLiteral("孔洞%1").arg(i));
    if (m_tabs->count() > 0)
    {
        m_tabs->setTabText(0, QStringLiteral("外环"));
        // The style decides on which side the close button sits, so both sides are tried.
        for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
            if (QWidget* button = m_tabs->tabBar()->tabButton(0, side))
            {
                // Replacing the button with null takes it off the tab but does not delete it,
                // hence the deleteLater(). On later calls tabButton() finds nothing and the step
                // does nothing.
                m_tabs->tabBar()->setTabButton(0, side, nullptr);
                button->deleteLater();
            }
    }
}

void MGGeoPolygonPropertyWidget::AddRingTab()
{
    auto* model = new PolygonVertModel;
    auto* table = new QTableView(this);
    // The view does not take ownership of a delegate, so the table is made its parent and it dies
    // with the table.
    table->setItemDelegate(new QDoubleDelegate(table));
    table->setModel(model);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Lets eventFilter see the copy and paste keys before the table handles them itself.
    table->installEventFilter(this);
    m_models.append(model);
    m_tables.append(table);
    // addTab appends just as the two lists do, so the returned index is also the ring's place in
    // them. The text given here is replaced at once by TitleTabs, which also makes the first ring
    // the outer one.
    const int index = m_tabs->addTab(table, QStringLiteral("洞"));
    TitleTabs();
    m_tabs->setCurrentIndex(index);
}

void MGGeoPolygonPropertyWidget::RemoveRingTab(int index)
{
    if (index <= 0 || index >= m_tables.size())
        return; // the outer ring stays
    // The ring leaves both lists and the tabs before anything is deleted, so no list keeps a
    // dangling pointer. removeTab does not delete the page, so the table is deleted by hand, ahead
    // of the model it displays.
    QTableView* table = m_tables.takeAt(index);
    PolygonVertModel* model = m_models.takeAt(index);
    m_tabs->removeTab(index);
    delete table;
    delete model;
    TitleTabs();
}

void MGGeoPolygonPropertyWidget::RemoveAllRings()
{
    // Runs from the back because each removal shifts the later tabs down; counting upwards would
    // skip every second one. The pages survive removeTab and are deleted below through m_tables.
    for (int i = m_tabs->count() - 1; i >= 0; --i)
        m_tabs->removeTab(i);
    qDeleteAll(m_tables);
    qDeleteAll(m_models);
    m_tables.clear();
    m_models.clear();
}

void MGGeoPolygonPropertyWidget::AddVertexRow()
{
    // currentIndex() is -1 when there are no tabs, for instance for an item without stored rings.
    const int i = m_tabs->currentIndex();
    if (i < 0 || i >= m_models.size())
        return;
    // A ring may hold exactly kMaxPolygonRingRows rows; the one after that is refused.
    if (m_models[i]->rowCount() >= kMaxPolygonRingRows)
    {
        ShowError(QStringLiteral("顶点数超过上限%1").arg(kMaxPolygonRingRows), QStringLiteral("提示"));
        return;
    }
    AddTableRow(m_models[i]);
}

void MGGeoPolygonPropertyWidget::RemoveVertexRow()
{
    const int i = m_tabs->currentIndex();
    if (i < 0 || i >= m_models.size())
        return;
    // Four rows can shrink to three, but no further. The test holds for holes too, so a new hole
    // without rows also gets the message instead of a removal.
    if (m_models[i]->rowCount() <= 3)
    {
        ShowError(QStringLiteral("最少需保留三个点"), QStringLiteral("提示"));
        return;
    }
    RemoveTableRow(m_tables[i], m_models[i]);
}

// --- clipboard ---

void MGGeoPolygonPropertyWidget::CopyTableSelection(int ring)
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes a ring index and not a table.
    if (ring >= 0 && ring < m_tables.size())
        ::CopyTableSelection(m_tables[ring]);
}

void MGGeoPolygonPropertyWidget::PasteTable(int ring)
{
    if (ring < 0 || ring >= m_tables.size())
        return;
    QTableView* table = m_tables[ring];
    PolygonVertModel* model = m_models[ring];
    const QString text = QApplication::clipboard()->text();
    // With nothing selected, the size check counts the pasted rows as appended after the last row.
    qsizetype start = model->rowCount();
    if (table->selectionModel() != nullptr)
    {
        const QModelIndexList selected = table->selectionModel()->selectedIndexes();
        // selectedIndexes() promises no order, so the smallest row is searched for: cells selected
        // in rows 4, 2 and 3 give a start of 2.
        for (qsizetype k = 0; k < selected.size(); ++k)
            start = k == 0 ? selected[k].row() : std::min<qsizetype>(start, selected[k].row());
    }
    // Checked before the model is touched, so a text that is too long is refused whole rather than
    // cut off. Rows already present from the start row on are not added on top: in a ring of 10
    // rows, 3 lines from row 2 on give an end of 5.
    if (PastedRowEnd(text, start) > kMaxPolygonRingRows)
    {
        ShowError(QStringLiteral("粘贴的顶点数超过上限%1，未粘贴").arg(kMaxPolygonRingRows), QStringLiteral("提示"));
        return;
    }
    ::PasteText(table, model, text);
}

bool MGGeoPolygonPropertyWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Stays -1 when the watched object is not one of the ring tables; such events are passed on
    // untouched.
    qsizetype ring = -1;
    for (qsizetype i = 0; i < m_tables.size() && ring < 0; ++i)
        if (m_tables[i] == watched)
            ring = i;
    if (ring >= 0 && event->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy))
        {
            CopyTableSelection(static_cast<int>(ring));
            // Returning true consumes the key press, so the table does not act on the same keys a
            // second time.
            return true;
        }
        if (key->matches(QKeySequence::Paste))
        {
            PasteTable(static_cast<int>(ring));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- load, check, save ---

void MGGeoPolygonPropertyWidget::FillOwnFields(const QVariantMap& map)
{
    UpdateColorWidgets();
    // AddRingTab can only append, so without this the rings of the previous load would stay in
    // front of the new ones.
    RemoveAllRings();
    for (const QStringList& ring : StoredRings(map.value(kRingsKey)))
    {
        // Each new ring is the last model, so it is filled straight away, before the next one is
        // added. After the loop the last ring is the current tab.
        AddRingTab();
        m_models.last()->ResetCells(ring);
    }
}

bool MGGeoPolygonPropertyWidget::CheckPolygon()
{
    // Judges the cell texts as they stand in the tables, not the rings stored in the item.
    const PolygonCheckResult result = ::CheckPolygon(Rings());
    if (!result.ok)
        ShowError(result.text, result.title);
    return result.ok;
}

bool MGGeoPolygonPropertyWidget::CheckOwnFields()
{
    // The rings are checked after the text fields, and && skips them when a field has failed, so
    // one attempt does not report both kinds of error.
    return RunChecks(*this,
                     {
                         Filled(m_translationX, QStringLiteral("位置X输入为空")),
                         Filled(m_translationY, QStringLiteral("位置Y输入为空")),
                         Filled(m_centreX, QStringLiteral("旋转中心X输入为空")),
                         Filled(m_centreY, QStringLiteral("旋转中心Y输入为空")),
                     }) &&
           CheckPolygon();
}

void MGGeoPolygonPropertyWidget::WriteOwnFields(QVariantMap& map)
{
    // Stored as exactly QList<QStringList>, the type the first branch of StoredRings tests for, so
    // the next load takes the direct path.
    map.insert(kRingsKey, QVariant::fromValue(Rings()));
}
