// The shared assignment table, its lookup, and the program's pickers of the disk free group panel.
#include "FreeGroupAssignments.h"

#include "CDialogRunner.h"
#include "MGAddBCDialog.h"
#include "MGAddLineDialog.h"
#include "tree/MGTreeItemBase.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <algorithm>

// --- AssignmentLookup ---

void AssignmentLookup::Clear()
{
    // The three maps are filled together by Add and must be emptied together, or an id could still
    // lead to a name that is gone.
    idOfName.clear();
    nameOfId.clear();
    textOfName.clear();
}

void AssignmentLookup::Add(const QString& name, int id, const QString& text)
{
    // insert() replaces an existing entry, so when a name is added twice the later id and text
    // hold for it.
    idOfName.insert(name, id);
    nameOfId.insert(id, name);
    textOfName.insert(name, text);
}

QStringList AssignmentLookup::Names() const { return idOfName.keys(); }

QStringList AssignmentLookup::NameTextPairs() const
{
    QStringList pairs;
    pairs.reserve(textOfName.size() * 2);
    // Add stores a text for each name, even an empty one, so no name is missing here and the list
    // has an even length, as PairsToRows expects.
    for (auto it = textOfName.constBegin(); it != textOfName.constEnd(); ++it)
        pairs << it.key() << it.value();
    return pairs;
}

AssignmentLookup AssignmentLookup::FromChildren(const MGTreeItemBase* node, const QString& idKey,
                                                const std::function<QString(const QVariantMap&)>& text)
{
    AssignmentLookup lookup;
    if (node == nullptr)
        return lookup;
    for (int i = 0; i < node->childCount(); ++i)
    {
        // Children that are not of the item class are passed over, as they have no property map to
        // read.
        const auto* child = dynamic_cast<const MGTreeItemBase*>(node->child(i));
        if (child == nullptr)
            continue;
        const QVariantMap& map = child->GetProperties();
        // The name is the child's text in column 0. A map without the key gives id 0, because
        // toInt() of an invalid variant is 0.
        lookup.Add(child->text(0), map.value(idKey).toInt(), text ? text(map) : QString());
    }
    return lookup;
}

// --- AssignmentTable ---

AssignmentTable::AssignmentTable(QTableWidget* table, const QString& firstHeader, const QString& secondHeader,
                                 QStringList kindTexts)
    : m_table(table), m_kindTexts(std::move(kindTexts))
{
    // The columns must exist first, since setHorizontalHeaderLabels only labels columns that are
    // there.
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({firstHeader, secondHeader});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Takes out the rows but keeps the columns and header labels, which QTableWidget::clear() would
// remove too.
void AssignmentTable::Clear() { m_table->setRowCount(0); }

void AssignmentTable::AppendRow(const QString& name, const QString& second)
{
    // Read before the insert, so it is the index of the new last row.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    int column = 0;
    for (const QString& text : {name, second})
    {
        auto* cell = new QTableWidgetItem(text);
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        // The table takes ownership of the cell.
        m_table->setItem(row, column++, cell);
    }
}

void AssignmentTable::AppendIds(const std::vector<int>& ids, const AssignmentLookup& lookup, const QString& second)
{
    for (const int id : ids)
    {
        const auto found = lookup.nameOfId.constFind(id);
        if (found == lookup.nameOfId.constEnd())
            continue; // an object no longer in the tree is not shown; the next Save drops it
        // The lookup's own text wins over the argument. For lines this text is also what KindOf
        // reads later, so it decides the kind of the row.
        const QString text = lookup.textOfName.value(*found);
        AppendRow(*found, text.isEmpty() ? second : text);
    }
}

int AssignmentTable::KindOf(int row) const
{
    // Without kind texts the second column plays no part, and a row counts as soon as it has a
    // name cell.
    if (m_kindTexts.isEmpty())
        return m_table->item(row, 0) != nullptr ? 0 : -1;
    const QTableWidgetItem* second = m_table->item(row, 1);
    if (second == nullptr)
        return -1;
    const qsizetype kind = m_kindTexts.indexOf(second->text());
    // With "固定线" and "可动线" as kind texts, "固定线" gives 0, "可动线" gives 1, and any other text gives 1
    // as well, because indexOf returns -1 and the last kind takes it.
    return kind >= 0 ? static_cast<int>(kind) : static_cast<int>(m_kindTexts.size()) - 1;
}

// A set, so a name that fills several rows of the kind appears once.
QSet<QString> AssignmentTable::ListedNames(int kind) const
{
    QSet<QString> names;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (KindOf(row) == kind)
            if (const QTableWidgetItem* name = m_table->item(row, 0))
                names.insert(name->text());
    return names;
}

int AssignmentTable::AppendUnlisted(const QList<Row>& picked, int kind)
{
    // The names listed before the call: a name picked twice is appended twice, as picked.
    const QSet<QString> listed = ListedNames(kind);
    int appended = 0;
    for (const Row& row : picked)
    {
        // `kind` only chooses the rows to compare with; the kind of the new row follows from its
        // own second text. With A listed and A, B, B picked, the A is skipped, both Bs are added
        // and 2 is returned.
        if (listed.contains(row.first))
            continue;
        AppendRow(row.first, row.second);
        ++appended;
    }
    return appended;
}

void AssignmentTable::RemoveSelectedRows()
{
    // The row numbers are gathered before anything is removed, because each removal changes the
    // selection and the numbering.
    std::vector<int> rows;
    for (const QTableWidgetSelectionRange& range : m_table->selectedRanges())
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows.push_back(row);
    // Highest first: of rows 1 and 3, taking out 3 leaves row 1 where it was, while the other
    // order would move row 3 to 2.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // Two selected cells of one row can lie in separate ranges and list that row twice. The second
    // removal would then take the row that moved up into its place. unique() only drops
    // neighbours, so it needs the sort above.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        m_table->removeRow(row);
}

std::vector<int> AssignmentTable::Ids(const AssignmentLookup& lookup, int kind) const
{
    std::vector<int> ids;
    for (int row = 0; row < m_table->rowCount(); ++row)
    {
        if (KindOf(row) != kind)
            continue;
        const QTableWidgetItem* name = m_table->item(row, 0);
        if (name == nullptr)
            continue;
        // The way back from AppendIds: the name in the cell leads to the id the lookup holds now.
        // Rows repeating a name yield its id once per row.
        const auto found = lookup.idOfName.constFind(name->text());
        if (found != lookup.idOfName.constEnd())
            ids.push_back(*found);
    }
    return ids;
}

// Takes in rows of every kind, and missing cells too, so position i in the result is table row i.
QList<AssignmentTable::Row> AssignmentTable::Rows() const
{
    QList<Row> rows;
    for (int row = 0; row < m_table->rowCount(); ++row)
    {
        const QTableWidgetItem* first = m_table->item(row, 0);
        const QTableWidgetItem* second = m_table->item(row, 1);
        rows.append({first != nullptr ? first->text() : QString(), second != nullptr ? second->text() : QString()});
    }
    return rows;
}

QList<AssignmentTable::Row> AssignmentTable::PairsToRows(const QStringList& flat)
{
    QList<Row> rows;
    // Testing i + 1 keeps the partner inside the list: a, b, c gives the single row (a, b), and an
    // empty list gives none.
    for (qsizetype i = 0; i + 1 < flat.size(); i += 2)
        rows.append({flat[i], flat[i + 1]});
    return rows;
}

QList<AssignmentTable::Row> AssignmentTable::NamesToRows(const QStringList& names, const QString& second)
{
    QList<Row> rows;
    for (const QString& name : names)
        rows.append({name, second});
    return rows;
}

// --- the program's pickers ---

CDialogFreeGroupPickers::CDialogFreeGroupPickers(std::function<IDialogRunner*()> runner,
                                                 std::function<IPrompt*()> prompt)
    : m_runner(std::move(runner)), m_prompt(std::move(prompt))
{
}

int CDialogFreeGroupPickers::Run(QDialog& dialog)
{
    // The function is called on each run, so the runner in force when the dialog opens is the one
    // used.
    IDialogRunner* runner = m_runner ? m_runner() : nullptr;
    if (runner != nullptr)
        return runner->Run(dialog);
    // Reached when no function was given or when it returned null.
    CQtDialogRunner own;
    return own.Run(dialog);
}

std::optional<QStringList> CDialogFreeGroupPickers::PickPairs(const PairRequest& request)
{
    MGAddBCDialog dialog;
    // Set before the dialog runs, so that messages raised while it is open go through this prompt.
    if (m_prompt)
        dialog.SetPrompt(m_prompt());
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    // One header is enough to replace both labels, so a caller giving only one passes an empty
    // text for the other.
    if (!request.firstHeader.isEmpty() || !request.secondHeader.isEmpty())
        dialog.SetHeaderLabels(request.firstHeader, request.secondHeader);
    dialog.SetBoundaryConditions(request.pairs);
    // Only Rejected counts as cancelled. Accepting with nothing ticked returns an empty list,
    // which callers can tell apart from nullopt.
    if (Run(dialog) == QDialog::Rejected)
        return std::nullopt;
    return dialog.GetCheckedBoundaryConditions();
}

std::optional<IFreeGroupPickers::LineChoice> CDialogFreeGroupPickers::PickLines(const QStringList& fixed,
                                                                                const QStringList& movable)
{
    MGAddLineDialog dialog;
    if (m_prompt)
        dialog.SetPrompt(m_prompt());
    // Both lists are filled before the dialog runs, as the choice is made while Run is active.
    dialog.SetFixedLines(fixed);
    dialog.SetMovableLines(movable);
    if (Run(dialog) == QDialog::Rejected)
        return std::nullopt;
    // The dialog is a local object, so its ticks are copied into the result before it is
    // destroyed. Either list may be empty if nothing was ticked on that side.
    return LineChoice{dialog.GetCheckedFixedLines(), dialog.GetCheckedMovableLines()};
}
