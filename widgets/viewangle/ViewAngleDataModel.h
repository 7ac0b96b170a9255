// ViewAngleDataModel: the table of saved views (mark, name, moveX, moveY, zoom, delete).
//
// Read-only except the mark of column 0, which is exclusive: checking a row unmarks every
// other row, so at most one row is marked.
#pragma once

#include "ViewAngle.h"

#include <QAbstractTableModel>
#include <QList>

class ViewAngleDataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 6;
    static constexpr int DeleteColumn = 5;

    explicit ViewAngleDataModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void AppendViewAngle(const QString& name, double moveX, double moveY, double zoom);
    void AppendRows(const QList<ViewAngleData>& rows);
    bool RemoveRow(int row);
    bool HasName(const QString& name) const;
    const QList<ViewAngleData>& Rows() const { return m_rows; }
    // First marked row, -1 when none.
    int MarkedRow() const;

private:
    QList<ViewAngleData> m_rows;
};
