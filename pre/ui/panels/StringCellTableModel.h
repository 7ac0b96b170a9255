// StringCellTableModel: the one model of every editable table of the property panels.
//
// The cells are texts in one row-major list (row r, column c at r × C + c), always whole rows.
// A StringCellModelSpec says what varies: the column headers (and so C), whether cells are
// centred, whether the vertical header numbers the rows, and what each column accepts from
// setData and from a paste. The named models (TimeLoadModel, ...) are configurations of it.
// Structural changes go through AppendEmptyRow, RemoveRowAt and ResetCells, each inside the
// model's own begin/end notifications.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class CellRule
{
    AnyText,        // any text (names)
    NotInfinite,    // any text except one that reads as a number the machine cannot hold
    Number,         // a finite number (QString::toDouble, blanks around allowed)
    PositiveNumber, // a finite number greater than 0
};

struct StringCellModelSpec
{
    QStringList headers;          // horizontal header texts; their count is the column count
    bool centred = true;          // TextAlignmentRole answers Qt::AlignCenter (132)
    bool numberedRows = true;     // the vertical header shows 1, 2, ...; false: no header text at all
    QList<CellRule> accepts;      // per column, for setData (missing: AnyText)
    QList<bool> pasteNumbersOnly; // per column: a pasted piece is written only when it is a number
};

// A finite number read from a cell text, as QString::toDouble reads it; nothing otherwise.
std::optional<double> CellNumber(const QString& text);

class StringCellTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StringCellTableModel(StringCellModelSpec spec, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const StringCellModelSpec& Spec() const { return m_spec; }
    int ColumnCount() const { return static_cast<int>(m_spec.headers.size()); }
    // Whether setData would take the text in the column.
    bool Accepts(int column, const QString& text) const;
    bool PasteNeedsNumber(int column) const;

    const QStringList& Cells() const { return m_cells; }
    void AppendEmptyRow();
    // Removes row r; a row outside the table does nothing.
    void RemoveRowAt(int row);
    // Replaces every cell; a trailing part row is cut off.
    void ResetCells(const QStringList& cells);

private:
    StringCellModelSpec m_spec;
    QStringList m_cells;
};

// The configurations of the panels' tables.
namespace StringCellSpecs
{
StringCellModelSpec TimeLoad();     // "时间(s)", "荷载(N)"
StringCellModelSpec TimeVelocity(); // "时间(s)", "速度(m/s)"
StringCellModelSpec CustomR();      // "RMin", "RMax", "Weight(%)": positive numbers, no row numbers, default alignment
StringCellModelSpec CustomVariable(); // "参数名", "初始值": a number in column 1
StringCellModelSpec PolygonVert();    // "X(m)", "Y(m)"
StringCellModelSpec SegmentVert();    // "X1(m)", "Y1(m)", "X2(m)", "Y2(m)"
} // namespace StringCellSpecs

class TimeLoadModel : public StringCellTableModel
{
    Q_OBJECT
public:
    explicit TimeLoadModel(QObject* parent = nullptr) : StringCellTableModel(StringCellSpecs::TimeLoad(), parent) {}
};

class TimeVelocityModel : public StringCellTableModel
{
    Q_OBJECT
public:
    explicit TimeVelocityModel(QObject* parent = nullptr)
        : StringCellTableModel(StringCellSpecs::TimeVelocity(), parent)
    {
    }
};

// The grading table: particle-size classes of the custom grading.
class CustomRModel : public StringCellTableModel
{
    Q_OBJECT
public:
    explicit CustomRModel(QObject* parent = nullptr) : StringCellTableModel(StringCellSpecs::CustomR(), parent) {}
};

// The custom-parameter table: name, initial value.
class TableViewVariableModel : public StringCellTableModel
{
    Q_OBJECT
public:
    explicit TableViewVariableModel(QObject* parent = nullptr)
        : StringCellTableModel(StringCellSpecs::CustomVariable(), parent)
    {
    }
};
