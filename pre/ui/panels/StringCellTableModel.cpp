// StringCellTableModel: texts in a row-major list, parameterised by a StringCellModelSpec.
#include "StringCellTableModel.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

std::optional<double> CellNumber(const QString& text)
{
    // The cells of a pasted 10^5-row table are read several times: short ASCII texts are read
    // with std::from_chars, everything else the way QString::toDouble reads it. Both take an
    // optional sign, digits with an optional point and an optional exponent, blanks around.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace())
        ++begin;
    while (end > begin && text.at(end - 1).isSpace())
        --end;
    const qsizetype length = end - begin;
    char buffer[64];
    bool ascii = length > 0 && length < qsizetype(sizeof buffer);
    for (qsizetype i = 0; ascii && i < length; ++i)
    {
        const char16_t c = text.at(begin + i).unicode();
        ascii = c < 128;
        buffer[i] = static_cast<char>(c);
    }
    double value = 0.0;
    if (ascii)
    {
        const char* first = buffer;
        const char* last = buffer + length;
        if (*first == '+')
        {
            ++first;
            if (first == last || *first == '+' || *first == '-')
                return std::nullopt;
        }
        const auto [ptr, error] = std::from_chars(first, last, value);
        if (error != std::errc() || ptr != last)
            return std::nullopt;
    }
    else
    {
        bool ok = false;
        value = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace
{
// A text that reads as a number, but not one a cell can hold: "inf", "nan", "1e999".
bool ReadsAsNonFinite(const QString& text)
{
    static const QRegularExpression special(QStringLiteral(R"(^\s*[+-]?(inf|infinity|nan)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (CellNumber(text).has_value())
        return false; // the common case, without a pattern match
    if (special.match(text).hasMatch())
        return true;
    return number.match(text).hasMatch() && !CellNumber(text).has_value();
}
} // namespace

StringCellTableModel::StringCellTableModel(StringCellModelSpec spec, QObject* parent)
    : QAbstractTableModel(parent), m_spec(std::move(spec))
{
}

int StringCellTableModel::rowCount(const QModelIndex& parent) const
{
    // A table: cells have no children (item views and the model tester rely on it).
    if (parent.isValid())
        return 0;
    const int columns = ColumnCount();
    return columns > 0 ? static_cast<int>(m_cells.size()) / columns : 0;
}

int StringCellTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QVariant StringCellTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_cells.at(index.row() * ColumnCount() + index.column());
    if (role == Qt::TextAlignmentRole && m_spec.centred)
        return int(Qt::AlignCenter);
    return {};
}

bool StringCellTableModel::Accepts(int column, const QString& text) const
{
    const CellRule rule = column < m_spec.accepts.size() ? m_spec.accepts.at(column) : CellRule::AnyText;
    switch (rule)
    {
    case CellRule::AnyText: return true;
    case CellRule::NotInfinite: return !ReadsAsNonFinite(text);
    case CellRule::Number: return CellNumber(text).has_value();
    case CellRule::PositiveNumber: {
        const std::optional<double> value = CellNumber(text);
        return value.has_value() && *value > 0.0;
    }
    }
    return false;
}

bool StringCellTableModel::PasteNeedsNumber(int column) const
{
    return column < m_spec.pasteNumbersOnly.size() ? m_spec.pasteNumbersOnly.at(column) : true;
}

bool StringCellTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount())
        return false;
    const QString text = value.toString();
    if (!Accepts(index.column(), text))
        return false;
    m_cells[index.row() * ColumnCount() + index.column()] = text;
    emit dataChanged(index, index, {});
    return true;
}

Qt::ItemFlags StringCellTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant StringCellTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount())
        return m_spec.headers.at(section);
    if (!m_spec.numberedRows)
        return {};
    return QAbstractTableModel::headerData(section, orientation, role);
}

void StringCellTableModel::AppendEmptyRow()
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    for (int c = 0; c < ColumnCount(); ++c)
        m_cells.append(QString());
    endInsertRows();
}

void StringCellTableModel::RemoveRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_cells.remove(static_cast<qsizetype>(row) * ColumnCount(), ColumnCount());
    endRemoveRows();
}

void StringCellTableModel::ResetCells(const QStringList& cells)
{
    beginResetModel();
    m_cells = cells;
    const int columns = ColumnCount();
    if (columns > 0)
        m_cells.resize(m_cells.size() - m_cells.size() % columns);
    else
        m_cells.clear();
    endResetModel();
}

namespace StringCellSpecs
{
namespace
{
StringCellModelSpec Numeric(QStringList headers)
{
    StringCellModelSpec spec;
    const auto columns = headers.size();
    spec.headers = std::move(headers);
    spec.accepts = QList<CellRule>(columns, CellRule::NotInfinite);
    spec.pasteNumbersOnly = QList<bool>(columns, true);
    return spec;
}
} // namespace

StringCellModelSpec TimeLoad() { return Numeric({QStringLiteral("时间(s)"), QStringLiteral("荷载(N)")}); }

StringCellModelSpec TimeVelocity() { return Numeric({QStringLiteral("时间(s)"), QStringLiteral("速度(m/s)")}); }

StringCellModelSpec CustomR()
{
    StringCellModelSpec spec = Numeric({QStringLiteral("RMin"), QStringLiteral("RMax"), QStringLiteral("Weight(%)")});
    spec.centred = false;
    spec.numberedRows = false;
    spec.accepts = QList<CellRule>(3, CellRule::PositiveNumber);
    return spec;
}

StringCellModelSpec CustomVariable()
{
    StringCellModelSpec spec;
    spec.headers = {QStringLiteral("参数名"), QStringLiteral("初始值")};
    spec.accepts = {CellRule::AnyText, CellRule::Number};
    spec.pasteNumbersOnly = {false, true};
    return spec;
}

StringCellModelSpec PolygonVert() { return Numeric({QStringLiteral("X(m)"), QStringLiteral("Y(m)")}); }

StringCellModelSpec SegmentVert()
{
    return Numeric(
        {QStringLiteral("X1(m)"), QStringLiteral("Y1(m)"), QStringLiteral("X2(m)"), QStringLiteral("Y2(m)")});
}
} // namespace StringCellSpecs
