// MaterialPanelTables: what the material panels show, as data: the field rows of the disk, line
// and bar-element panels, the help boxes, and the fitted conversions between the bond's input
// and output elastic values (plain functions, no widgets).
#pragma once

#include <QString>

#include <optional>
#include <span>

// The validator a material field takes while the user types.
enum class EMaterialValidator
{
    Unsigned,      // the unsigned-number pattern
    Signed,        // the signed-number pattern
    UnitInterval,  // decimal 0..1, 6 decimals
    BoltPoisson,   // decimal -1..0.5, 6 decimals
    OutputPoisson, // decimal -0.5..0.5, 6 decimals
};

// The information box of a "?" button: title and two lines.
struct MaterialHelp
{
    const char* title;
    const char* first;
    const char* second;
};

enum class EMaterialHelp
{
    None = -1,
    DiskAntiRolling,
    DiskVelocityReduction,
    LineAntiRolling,
    LineVelocityReduction,
    BondVelocityReduction,
};
const MaterialHelp& MaterialHelpText(EMaterialHelp help);
// The box's text: the two lines joined by a line break.
QString MaterialHelpMessage(EMaterialHelp help);

// One line-edit row of a material grid.
struct MaterialFieldRow
{
    const char* label;
    const char* labelName; // object name of the label
    const char* edit;      // object name of the line edit
    const char* key;
    EMaterialValidator validator;
    const char* unit;         // unit text (rich text allowed), or null
    EMaterialHelp help;       // a "?" button in place of the unit
    const char* emptyMessage; // null: Save does not test the field
    int checkRank;            // position among the Save checks (1 = first); 0: not tested
    bool positive;            // Save refuses 0 or less
    int onlyInMode = -1;      // tested only while the panel's mode (the bond type) is this; -1 always
};

std::span<const MaterialFieldRow> DiskMaterialRows();
std::span<const MaterialFieldRow> LineMaterialRows();
// The bar-element panel's line edits (its type combo and diameter spin box are built apart).
std::span<const MaterialFieldRow> BoltMaterialRows();
// The bond panel's grids, top to bottom; the check ranks run across them (mode 0 brittle,
// 1 flexible). E_out and ν_out have no key: they are shown, never stored.
std::span<const MaterialFieldRow> BondElasticRows();
std::span<const MaterialFieldRow> BondFactorRows();
std::span<const MaterialFieldRow> BondTensileRows();
std::span<const MaterialFieldRow> BondStrengthRows();
std::span<const MaterialFieldRow> BondVelocityRows();

// The message of a value that must be greater than 0: the empty message with "输入为空" turned
// into "应大于0".
QString PositiveMessage(const QString& emptyMessage);

// The bond's fitted elastic conversions. Each answers nothing when the result is not a finite
// number (a negative base under a fractional power, an overflow).
namespace BondElastic
{
// k(ν) = 0.61651 + 0.4776 / (1 + (ν / 2.08612)^0.93869)
double Factor(double poisson);
std::optional<double> OutputModulus(double inputModulus, double inputPoisson);
std::optional<double> OutputPoisson(double inputPoisson);
// From the output values: the input modulus with ν* estimated from ν_out by its own fit.
std::optional<double> InputModulusFromOutput(double outputModulus, double outputPoisson);
std::optional<double> InputPoisson(double outputPoisson);
// E_in = E_out / k(ν_in).
std::optional<double> InputModulus(double outputModulus, double inputPoisson);
} // namespace BondElastic
