// MGPropertyWidgetFactory: the one table that picks a property panel by an item's type name.
#pragma once

#include <QString>

#include <functional>

class MGTreeItemPropertyWidget;

using PropertyWidgetMaker = std::function<MGTreeItemPropertyWidget*()>;

// A new panel for the type name (compared exactly); the bare base panel for a name without a
// row. Never null; the caller owns the panel, which has no parent.
MGTreeItemPropertyWidget* MakePropertyWidget(const QString& typeName);

// Adds or replaces a row at run time (tests; the built-in rows live in the table itself).
void SetPropertyWidgetRow(const QString& typeName, PropertyWidgetMaker maker);
// Removes a row added by SetPropertyWidgetRow.
void RemovePropertyWidgetRow(const QString& typeName);
