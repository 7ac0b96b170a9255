// What the disk free group panel's three assignment tables (line contacts removed, no-interlock
// joints, applied conditions) share, and the seam through which the panel reaches its pickers.
//
// An assignment is kept in the item's map as a list of ids and shown as a row (name, second
// text). AssignmentLookup is one kind of assignable object read from a tree node's children
// (name <-> id, and the second text per name); AssignmentTable is the one body of the tables:
// rows from ids, the names already listed, appending picked rows without repeating a listed
// name, removing the selected rows and turning the rows back into ids.
//
// A table may hold several kinds of row, told apart by the second column (the line table holds
// "固定线" and "可动线" rows): with kind texts k0, k1, ..., a row whose second text is k0 is of
// kind 0, ..., and every other row that has a second cell is of the last kind. A table without
// kind texts has one kind: every row that has a name cell.
#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class IDialogRunner;
class IPrompt;
class MGTreeItemBase;
class QDialog;
class QTableWidget;

struct AssignmentLookup
{
    QMap<QString, int> idOfName; // ordered by name (UTF-16 code units)
    QMap<int, QString> nameOfId;
    QMap<QString, QString> textOfName; // the second column per name (kind text, aperture); may be empty

    void Clear();
    void Add(const QString& name, int id, const QString& text = {});
    bool IsEmpty() const { return idOfName.isEmpty(); }
    // The names in name order.
    QStringList Names() const;
    // Name, text, name, text, ... in name order (the two-column picker's list).
    QStringList NameTextPairs() const;
    // Every child of the node: its "GroupId" (or the key given) and its name; `text` makes the
    // second text from the child's map (null: none). A null node gives an empty lookup.
    static AssignmentLookup FromChildren(const MGTreeItemBase* node, const QString& idKey,
                                         const std::function<QString(const QVariantMap&)>& text = {});
};

class AssignmentTable
{
public:
    using Row = std::pair<QString, QString>;

    // Sets the table up: two columns with the headers, stretched header sections, multi-selection
    // (a click toggles one cell), cells not editable.
    AssignmentTable(QTableWidget* table, const QString& firstHeader, const QString& secondHeader,
                    QStringList kindTexts = {});

    QTableWidget* Table() const { return m_table; }
    void Clear();
    // One row, both cells centred and not editable.
    void AppendRow(const QString& name, const QString& second);
    // A row per id that the lookup holds, in list order: (name, the lookup's text of the name,
    // or `second` when it has none). Ids the lookup does not hold are skipped.
    void AppendIds(const std::vector<int>& ids, const AssignmentLookup& lookup, const QString& second = {});
    // The row's kind (see above), or -1 for a row the kind rule passes over.
    int KindOf(int row) const;
    // The names of the rows of the kind.
    QSet<QString> ListedNames(int kind = 0) const;
    // Appends the picked rows whose name is not among the names listed before the call, in the
    // given order; returns how many were appended.
    int AppendUnlisted(const QList<Row>& picked, int kind = 0);
    // Removes every row that holds a selected cell (highest first); nothing without a selection.
    void RemoveSelectedRows();
    // The ids of the rows of the kind, in row order, through the lookup; a name it does not hold
    // is skipped.
    std::vector<int> Ids(const AssignmentLookup& lookup, int kind = 0) const;
    // Column texts of every row ("" for a missing cell), for checks and tests.
    QList<Row> Rows() const;

    // Flat name/text pairs as rows; a trailing name without its partner is dropped.
    static QList<Row> PairsToRows(const QStringList& flat);
    // Names with one second text.
    static QList<Row> NamesToRows(const QStringList& names, const QString& second);

private:
    QTableWidget* m_table = nullptr;
    QStringList m_kindTexts;
};

// The two pickers of the panel. The program shows MGAddBCDialog and MGAddLineDialog; tests put
// recorded answers in their place.
class IFreeGroupPickers
{
public:
    struct PairRequest
    {
        QString title;       // empty: the dialog's own title
        QString firstHeader; // both empty: the dialog's own column titles
        QString secondHeader;
        QStringList pairs; // name, text, name, text, ...
    };
    struct LineChoice
    {
        QStringList fixed;
        QStringList movable;
    };

    virtual ~IFreeGroupPickers() = default;
    // The ticked pairs (flat, in the dialog's order), or nothing when the dialog was cancelled.
    virtual std::optional<QStringList> PickPairs(const PairRequest& request) = 0;
    // The ticked fixed-line and movable-line names, or nothing when cancelled.
    virtual std::optional<LineChoice> PickLines(const QStringList& fixed, const QStringList& movable) = 0;
};

// The program's pickers: the dialogs built without parent and run through the runner the
// function gives (null: QDialog::exec), their messages through the prompt it gives (null: the
// dialogs' own).
class CDialogFreeGroupPickers : public IFreeGroupPickers
{
public:
    CDialogFreeGroupPickers(std::function<IDialogRunner*()> runner, std::function<IPrompt*()> prompt);

    std::optional<QStringList> PickPairs(const PairRequest& request) override;
    std::optional<LineChoice> PickLines(const QStringList& fixed, const QStringList& movable) override;

private:
    int Run(QDialog& dialog);

    std::function<IDialogRunner*()> m_runner;
    std::function<IPrompt*()> m_prompt;
};
