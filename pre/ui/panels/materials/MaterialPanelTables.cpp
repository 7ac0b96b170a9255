/*
 * Holds the material panels' rows and help texts as constant tables and the bond's elastic fits as
 * plain functions. The panels receive spans over the tables; a row's place gives its position in
 * the grid, while its check rank gives its turn at Save, so the two orders may differ. The bond
 * panel is split over five tables whose ranks form a single sequence from 1 to 9. The conversions
 * do their arithmetic in double and pass the result through one finiteness filter, so bad input
 * comes back as an empty optional, not as NaN or infinity.
 */
#include "MaterialPanelTables.h"

#include "PreKeys.h"

#include <cmath>

namespace
{
namespace Keys = PreKeys::Material;

// Indexed by the value of EMaterialHelp, so entries must stay in enumerator order: DiskAntiRolling
// is 0 and BondVelocityReduction is 4. A new enumerator needs its entry at the same position.
constexpr MaterialHelp kHelp[] = {
    {"颗粒抗滚系数",
     "取值范围为[0.0, "
     "1.0]，一般取0~0.2，小颗粒取大值，大颗粒取小值，可大致取为材料滚动摩阻系数(长度单位)与颗粒半径的比值。",
     "抗滚系数的物理意义类似于滚动摩阻系数，用于表征颗粒发生滚动的难易程度；抗滚系数越大，颗粒越难以发生滚动。"},
    {"颗粒消速指数", "消速指数表示颗粒与颗粒或线接触时相对速度被消除的快慢程度。",
     "消速指数越大，相对速度被消除得越快。消速指数可以为0，此时碰撞耗能最小。大时步下取小值，小时步下取大值。"},
    {"线段抗滚系数", "取值范围为[0.0, 1.0]，一般取0~0.2，线段弹模小时取大值，线段弹模大时取小值。",
     "抗滚系数的物理意义类似于滚动摩阻系数，用于表征颗粒在线段上发生滚动的难易程度。抗滚系数越大，颗粒越难以发生滚动"
     "。"},
    {"线段消速指数", "消速指数表示颗粒-线单元接触时相对速度被消除的快慢程度.",
     "消速指数越大，相对速度被消除得越快。消速指数可以为0，此时碰撞耗能最小。大时步下取小值，小时步下取大值"},
    {"粘结消速指数", "消速指数表示粘结单元两端颗粒相对速度被消除的快慢程度，表现为振动能量在介质中传播时的衰减速率；",
     "消速指数越大，振动能量衰减越快，介质中某一处振动所能传播的距离越短。常见固体材料的消速指数为0~"
     "10000。大时步下取小值，小时步下取大值。"},
};

using V = EMaterialValidator;
using H = EMaterialHelp;
constexpr const char* kPa = "Pa";
constexpr const char* kDensityUnit =
    "<html><head/><body><p>Kg/m<span style=\" vertical-align:super;\">2</span></p></body></html>";

// Cohesion is shown third but has rank 6, so Save tests it last. Only density and Young's modulus
// must be greater than 0; the other rows accept 0.
constexpr MaterialFieldRow kDiskRows[] = {
    {"颗粒密度:", "labelE", "lineEditDensity", Keys::Density, V::Unsigned, kDensityUnit, H::None, "密度输入为空", 1,
     true},
    {"杨氏模量:", "label_3", "lineEditElasticModulus", Keys::YoungModulus, V::Unsigned, kPa, H::None, "杨氏输入为空", 2,
     true},
    {"黏聚力:", "label_4", "lineEditAdhesion", Keys::Cohesion, V::Unsigned, kPa, H::None, "凝聚力输入为空", 6, false},
    {"摩擦系数:", "labelFC", "lineEditFrictionCoefficient", Keys::FrictionalCoefficient, V::Unsigned, nullptr, H::None,
     "摩擦角输入为空", 3, false},
    {"抗滚系数:", "labelAntiRollingCoefficient", "lineEditAntiRollingCoefficient", Keys::AntiRollingCoefficient,
     V::UnitInterval, nullptr, H::DiskAntiRolling, "抗滚系数输入为空", 4, false},
    {"消速指数:", "labelContactStabilityIndex", "lineEditContactStabilityIndex", Keys::VelocityReductionIndex,
     V::Unsigned, nullptr, H::DiskVelocityReduction, "消速指数输入为空", 5, false},
};

// Line edits reuse object names from the disk table, so a lookup by name has to start from the
// right panel.
constexpr MaterialFieldRow kLineRows[] = {
    {"杨氏模量:", "labelE", "lineEditElasticModulus", Keys::YoungModulus, V::Unsigned, kPa, H::None, "杨氏输入为空", 1,
     true},
    {"摩擦系数:", "labelFC", "lineEditFrictionCoefficient", Keys::FrictionalCoefficient, V::Unsigned, nullptr, H::None,
     "摩擦角输入为空", 2, false},
    {"抗滚系数:", "labelAntiRollingCoefficient", "lineEditAntiRollingCoefficient", Keys::AntiRollingCoefficient,
     V::UnitInterval, nullptr, H::LineAntiRolling, "抗滚系数输入为空", 3, false},
    {"消速指数:", "labelContactStabilityIndex", "lineEditContactStabilityIndex", Keys::VelocityReductionIndex,
     V::Unsigned, nullptr, H::LineVelocityReduction, "消速指数输入为空", 4, false},
};

// The strength rule (yield not above tensile) runs right after the tensile strength's check.
constexpr MaterialFieldRow kBoltRows[] = {
    {"杨氏模量:", "label_3", "lineEditElasticModulus", Keys::YoungModulus, V::Unsigned, kPa, H::None, "杨氏输入为空", 1,
     false},
    {"泊松比:", "label_4", "lineEditV", Keys::PoissonRatio, V::BoltPoisson, nullptr, H::None, "泊松比输入为空", 2,
     false},
    {"屈服强度:", "label_5", "lineEditYieldStrength", Keys::YieldStrength, V::Unsigned, kPa, H::None,
     "屈服强度输入为空", 3, false},
    {"抗拉强度:", "label_6", "lineEditTensileStrength", Keys::TensileStrength, V::Unsigned, kPa, H::None,
     "抗拉强度输入为空", 4, false},
    {"极限伸长率:", "label_7", "lineEditUltimateElongation", Keys::UltimateElongation, V::Unsigned, nullptr, H::None,
     "极限伸长率输入为空", 5, false},
    {"预应力:", "label_8", "lineEditPrestress", Keys::Prestress, V::Signed, kPa, H::None, "预应力输入为空", 6, false},
    {"消速指数", "label_9", "lineEditVelocityReductionIndex", Keys::VelocityReductionIndex, V::Signed, nullptr, H::None,
     "消速指数输入为空", 7, false},
};

// All four rows are tested only in mode 0. The empty keys mark results that are recomputed from
// the stored pair instead of being saved.
constexpr MaterialFieldRow kBondElasticRows[] = {
    {"<i>E</i><sub>in </sub>:", "labelEin", "lineEditEin", Keys::YoungModulus, V::Unsigned, kPa, H::None, "Ein输入为空",
     1, true, 0},
    {"<i>ν</i><sub>in </sub>:", "labelVin", "lineEditVin", Keys::PoissonRatio, V::Signed, nullptr, H::None,
     "Vin输入为空", 2, false, 0},
    {"<i>E</i><sub>out </sub>:", "labelEout", "lineEditEout", "", V::Unsigned, kPa, H::None, "Eout为空", 3, false, 0},
    {"<i>ν</i><sub>out </sub>:", "labelVout", "lineEditVout", "", V::OutputPoisson, nullptr, H::None, "Vout为空", 4,
     false, 0},
};
// The signed pattern lets a minus be typed; the positive flag makes Save refuse it. Rank 7 follows
// the mode 0 ranks 1 to 6.
constexpr MaterialFieldRow kBondFactorRows[] = {
    {"弹性系数:", "label_16", "lineEditElasticFactor", Keys::ElasticFactor, V::Signed, kPa, H::None, "弹性系数输入为空",
     7, true, 1},
};
// No mode is given, so this is tested for both bond types, after the friction angle and cohesion
// (ranks 5 and 6) although its grid stands above theirs.
constexpr MaterialFieldRow kBondTensileRows[] = {
    {"抗拉强度:", "label_10", "lineEditTensileStrength", Keys::TensileStrength, V::Unsigned, kPa, H::None,
     "抗拉强度输入为空", 8, false},
};
constexpr MaterialFieldRow kBondStrengthRows[] = {
    {"内摩擦角:", "label_12", "lineEditInternalFrictionAngle", Keys::InternalFrictionAngle, V::Unsigned, "度", H::None,
     "内摩擦角输入为空", 5, false, 0},
    {"凝聚力:", "label_14", "lineEditCohesion", Keys::Cohesion, V::Unsigned, kPa, H::None, "凝聚力输入为空", 6, false,
     0},
};
constexpr MaterialFieldRow kBondVelocityRows[] = {
    {"消速指数:", "label_8", "lineEditECI", Keys::VelocityReductionIndex, V::Unsigned, nullptr,
     H::BondVelocityReduction, "能耗指数输入为空", 9, false},
};

// Turns NaN and both infinities into an empty optional.
std::optional<double> Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

// An index outside the table, None (-1) included, falls back to entry 0, so the returned reference
// is valid for any argument.
const MaterialHelp& MaterialHelpText(EMaterialHelp help)
{
    const int index = static_cast<int>(help);
    return kHelp[index >= 0 && index < static_cast<int>(std::size(kHelp)) ? index : 0];
}

QString MaterialHelpMessage(EMaterialHelp help)
{
    const MaterialHelp& text = MaterialHelpText(help);
    return QString::fromUtf8(text.first) + QLatin1Char('\n') + QString::fromUtf8(text.second);
}

// This and the following accessors return views of constants with static storage, so a caller may
// keep the span.
std::span<const MaterialFieldRow> DiskMaterialRows() { return kDiskRows; }

std::span<const MaterialFieldRow> LineMaterialRows() { return kLineRows; }

std::span<const MaterialFieldRow> BoltMaterialRows() { return kBoltRows; }

std::span<const MaterialFieldRow> BondElasticRows() { return kBondElasticRows; }

std::span<const MaterialFieldRow> BondFactorRows() { return kBondFactorRows; }

std::span<const MaterialFieldRow> BondTensileRows() { return kBondTensileRows; }

std::span<const MaterialFieldRow> BondStrengthRows() { return kBondStrengthRows; }

std::span<const MaterialFieldRow> BondVelocityRows() { return kBondVelocityRows; }

// "密度输入为空" becomes "密度应大于0". A text without the phrase, such as "Eout为空", comes back unchanged, so
// a row marked positive needs the phrase in its message.
QString PositiveMessage(const QString& emptyMessage)
{
    QString message = emptyMessage;
    message.replace(QStringLiteral("输入为空"), QStringLiteral("应大于0"));
    return message;
}

namespace BondElastic
{
// At ν = 0 the power is 0 and k = 0.61651 + 0.4776 = 1.09411. A negative ν makes std::pow return
// NaN, which is passed on here; the callers filter it.
double Factor(double poisson) { return 0.61651 + 0.4776 / (1.0 + std::pow(poisson / 2.08612, 0.93869)); }

std::optional<double> OutputModulus(double inputModulus, double inputPoisson)
{
    return Finite(inputModulus * Factor(inputPoisson));
}

std::optional<double> OutputPoisson(double inputPoisson)
{
    return Finite(0.50344 - 0.34707 / (1.0 + std::pow(inputPoisson / 2.31456, 0.89601)));
}

// Estimates ν_in first, then divides by its k. ν_out = 0 gives an estimate of 636.681 - 636.831 =
// -0.15, whose k is NaN, so there is no result even though ν_out itself is not negative.
std::optional<double> InputModulusFromOutput(double outputModulus, double outputPoisson)
{
    const double estimate = 636.681 - 636.831 / (1.0 + std::pow(outputPoisson / 1.57954, 3.55224));
    return Finite(outputModulus / Factor(estimate));
}

// A finite answer can still be negative: ν_out = 0 gives 206.14885 - 206.372155 = -0.223305, and
// Factor has no finite value for that.
std::optional<double> InputPoisson(double outputPoisson)
{
    return Finite(206.14885 - 206.372155 / (1.0 + std::pow(outputPoisson / 1.3532, 3.14826)));
}

// Inverts OutputModulus for a ν_in that is already known, so no estimate is needed.
std::optional<double> InputModulus(double outputModulus, double inputPoisson)
{
    return Finite(outputModulus / Factor(inputPoisson));
}
} // namespace BondElastic
