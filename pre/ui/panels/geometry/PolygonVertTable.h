// PolygonVertTable: the ring table of the polygon panel — the string-cell model with the columns
// "X(m)", "Y(m)", and the delegate whose cell editors take doubles (a default QDoubleValidator in
// the C locale) and which frames empty cells in red.
#pragma once

#include "StringCellDelegate.h"
#include "StringCellTableModel.h"

class PolygonVertModel : public StringCellTableModel
{
    Q_OBJECT
public:
    explicit PolygonVertModel(QObject* parent = nullptr) : StringCellTableModel(StringCellSpecs::PolygonVert(), parent)
    {
    }
};

// One numeric editor for every column; also the delegate of the segment tables.
class QDoubleDelegate : public StringCellDelegate
{
    Q_OBJECT
public:
    explicit QDoubleDelegate(QObject* parent = nullptr)
        : StringCellDelegate(QList<CellEditorRule>(4, CellEditorRule{true, -1, std::nullopt, std::nullopt}), parent)
    {
    }
};
