// The property panels of the eleven boundary-condition kinds, as one table: for each panel its
// class name, the item type name that selects it, its form (grid or sections, fields in the order
// Save checks them, check box, note, time table), its semantic checks and its frame settings.
// MGBCPropertyPanel builds, fills, checks and writes any row of this table.
#pragma once

#include "PanelParts.h"

#include <QString>

#include <vector>

// A line edit of a panel: label, field, unit and the key it edits.
struct BCPanelField
{
    int section;              // index into BCPanelKind::sections; 0 for grid forms
    int gridRow;              // row in the section's (or the form's) grid
    const char* label;        // may be rich text
    const char* name;         // object name of the line edit
    const char* unit;         // unit label text; null: no unit label
    const char* key;          // property-map key (the trimmed text is stored)
    const char* emptyMessage; // Save's message for an empty field
};

// A collapsible section: the drawer's and its content widget's object names and the title.
struct BCPanelSection
{
    const char* drawer;
    const char* content;
    const char* title;
};

// A semantic check after the field checks: the two fields' values a and b fail when
// the measure is below `minimum` (a measure equal to the minimum passes).
enum class EBCPanelMeasure
{
    None,
    Length, // sqrt(a² + b²)
    AbsSum, // |a| + |b|
};

struct BCPanelCheck
{
    EBCPanelMeasure measure = EBCPanelMeasure::None;
    double minimum = 0.0;
    const char* message = nullptr;
    int first = 0; // field indices
    int second = 1;
};

// The time table of the time-dependent panels: the map key of the (time, value, ...) vector and
// which table model shows it; it sits in the section `section` below the direction rows.
struct BCPanelTable
{
    const char* key = nullptr; // null: the panel has no table
    bool velocity = false;     // TimeVelocityModel instead of TimeLoadModel
    int section = 1;
};

struct BCPanelCheckBox
{
    const char* name = nullptr; // null: no check box
    const char* text = nullptr;
    const char* key = nullptr;
};

struct BCPanelKind
{
    const char* className = nullptr;
    const char* typeName = nullptr; // the item's type name (the factory's key)
    int width = 0;
    int height = 0;
    const char* windowTitle = "Form"; // the form's own title unless the kind sets one
    PanelParts::StyleSheet styleSheet = PanelParts::StyleSheet::Panel;
    bool strongFocus = true;
    std::vector<BCPanelSection> sections = {}; // empty: one grid "gridLayout" without sections
    std::vector<BCPanelField> fields = {};     // in the order Save checks them
    BCPanelCheckBox checkBox = {};
    const char* note = nullptr;
    std::vector<BCPanelCheck> checks = {}; // after the field checks, in this order
    BCPanelTable table = {};
    int labelMaxWidth = 0; // 0: no maximum (units then have none either)
    int unitMaxWidth = 0;
    const char* emptyWidgetAbove = nullptr; // an empty child widget above the tool row
};

// The eleven panels, in type-id order of their conditions (4 to 14).
const std::vector<BCPanelKind>& BCPanelKinds();
// The panel of an item type name; null when no condition panel has it.
const BCPanelKind* FindBCPanelKind(const QString& typeName);
