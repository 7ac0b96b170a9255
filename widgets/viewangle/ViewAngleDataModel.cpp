// ViewAngleDataModel: the table model of saved views.
#include "ViewAngleDataModel.h"

// Keeps the saved views as a flat list of rows and serves them to a table view. Rows enter through
// AppendRows and leave through RemoveRow, both wrapped in the begin and end calls that keep
// attached views in step. The mark is changed by setData alone, which is what keeps it exclusive,
// and MarkedRow reads it back.
ViewAngleDataModel::ViewAngleDataModel(QObject* parent) : QAbstractTableModel(parent) {}

int ViewAngleDataModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: items have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ViewAngleDataModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ViewAngleDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size() || index.column() < 0 ||
        index.column() >= ColumnCount)
        return {};
    const ViewAngleData& row = m_rows[index.row()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role == Qt::CheckStateRole && index.column() == 0)
        return QVariant::fromValue(row.marked ? Qt::Checked : Qt::Unchecked);
    // The edit role gets nothing, since the text columns are for display only.
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column())
    {
    case 1: return row.name;
    case 2: return row.moveX;
    case 3: return row.moveY;
    case 4: return row.zoom;
    case 5: return tr("删除");
    default: return {};
    }
}

// The passed value is ignored: a check request on any row marks that row, so clicking a marked row
// again leaves it marked rather than clearing it.
bool ViewAngleDataModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || index.row() >= m_rows.size())
        return false;
    for (int r = 0; r < m_rows.size(); ++r)
    {
        const bool marked = (r == index.row());
        // Rows whose mark stays the same send no signal; moving the mark from row 1 to row 4 emits
        // dataChanged for these two cells only.
        if (m_rows[r].marked == marked)
            continue;
        m_rows[r].marked = marked;
        const QModelIndex cell = this->index(r, 0);
        emit dataChanged(cell, cell, {Qt::CheckStateRole});
    }
    return true;
}

QVariant ViewAngleDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section)
    {
    case 1: return tr("视角名称");
    case 2: return QStringLiteral("moveX");
    case 3: return QStringLiteral("moveY");
    case 4: return QStringLiteral("zoom");
    default: return {};
    }
}

Qt::ItemFlags ViewAngleDataModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ViewAngleDataModel::AppendViewAngle(const QString& name, double moveX, double moveY, double zoom)
{
    AppendRows({ViewAngleData{false, name, moveX, moveY, zoom}});
}

void ViewAngleDataModel::AppendRows(const QList<ViewAngleData>& rows)
{
    // An empty list would give a last row below the first, which beginInsertRows does not allow.
    if (rows.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    // The last row is inclusive: with 3 rows present and 2 added, the range is 3 to 4.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    for (ViewAngleData row : rows)
    {
        // Appended rows arrive unmarked even if the caller's copy was marked, otherwise two rows
        // could carry the mark.
        row.marked = false;
        m_rows.append(row);
    }
    endInsertRows();
}

bool ViewAngleDataModel::RemoveRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    // Must precede the removal, so that views and persistent indexes can adjust. Removing the
    // marked row leaves no mark, as it does not pass to a neighbour.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

// Compares the stored text exactly, without trimming or case folding. Names are not forced to be
// unique here, so callers that need that ask first.
bool ViewAngleDataModel::HasName(const QString& name) const
{
    for (const ViewAngleData& row : m_rows)
        if (row.name == name)
            return true;
    return false;
}

int ViewAngleDataModel::MarkedRow() const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].marked)
            return r;
    return -1;
}
