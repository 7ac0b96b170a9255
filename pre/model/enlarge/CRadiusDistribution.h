// The radius distribution of the enlargement disk generation: constant, uniform, truncated normal,
// truncated log-normal, weighted bins, power law and custom grading table, drawn from one
// caller-seeded engine. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class RadiusDistributionType : int
{
    Constant = 0,
    Uniform = 1,
    Normal = 2,
    LogNormal = 3,
    WeightedBins = 4,
    PowerLaw = 5,
    CustomTable = 6,
};

struct RadiusBin
{
    double lower = 0.0;
    double upper = 0.0;
    double weight = 0.0;
};

// Texts of the grading-table refusals.
inline constexpr const char* kInvalidBinParameters = "Invalid bin parameters";
inline constexpr const char* kTotalWeightNotPositive = "Total weight must be positive";

class CRadiusDistribution
{
public:
    // A normal or log-normal radius outside [Rmin, Rmax] is drawn again at most this many times;
    // then Sample gives NaN and the generation stops with kRedrawLimitText.
    static constexpr int kMaxRedraws = 10000;
    // A normal or log-normal distribution with less mass than this in [Rmin, Rmax] is refused by
    // CheckParameters, so the capped redraw is never the normal way out.
    static constexpr double kMinTruncatedMass = 0.01;

    CRadiusDistribution() = default;
    explicit CRadiusDistribution(std::uint32_t seed) : m_engine(seed) {}

    std::mt19937& Engine() { return m_engine; }

    // Any int is accepted; values outside 0..6 draw the constant radius.
    void SetType(int type) { m_type = type; }
    int Type() const { return m_type; }
    void SetConstantRadius(double r) { m_constant = r; }
    void SetRange(double rmin, double rmax)
    {
        m_rmin = rmin;
        m_rmax = rmax;
    }
    void SetNormal(double mean, double standardDeviation)
    {
        m_mean = mean;
        m_sd = standardDeviation;
    }
    void SetLogNormal(double mean, double standardDeviation)
    {
        m_logMean = mean;
        m_logSd = standardDeviation;
    }
    void SetPowerExponent(double exponent) { m_exponent = exponent; }

    // Checks and stores the bins with their weights divided by the total and the running sums of
    // the divided weights. Returns "" or the refusal text: kTotalWeightNotPositive for an empty list
    // or a total not above 0, kInvalidBinParameters for the first bin whose lower radius is
    // negative, not below its upper radius, whose weight is negative, or any value not finite. On
    // a refusal the stored bins are the given ones and no cumulative weight is kept.
    std::string SetWeightedBins(const std::vector<RadiusBin>& bins);
    const std::vector<RadiusBin>& Bins() const { return m_bins; }
    const std::vector<double>& CumulativeWeights() const { return m_cumulative; }

    // The smallest and largest radius the distribution can give.
    double GetMinRadius() const;
    double GetMaxRadius() const;

    // "" when every draw ends and gives a finite radius above 0; otherwise the refusal text
    // (smallest radius not a positive finite number, bounds reversed, a normal distribution with
    // (practically) no mass between the bounds, a non-finite exponent, a refused grading table).
    std::string CheckParameters() const;

    // One radius; NaN when a normal or log-normal redraw passed kMaxRedraws.
    double Sample();

private:
    double Uniform01();
    double TruncatedNormal(double mean, double sd, double lo, double hi, bool exponential);

    int m_type = 0;
    std::mt19937 m_engine;
    std::uniform_real_distribution<double> m_unit{0.0, 1.0};
    double m_constant = 1.0;
    double m_rmin = 0.1;
    double m_rmax = 1.0;
    double m_mean = 0.5;
    double m_sd = 0.1;
    double m_logMean = -0.5;
    double m_logSd = 0.25;
    double m_exponent = 2.5;
    std::vector<RadiusBin> m_bins;
    std::vector<double> m_cumulative;
    bool m_binsRefused = false;
};

// Refusal texts of CheckParameters and of the capped redraw.
inline constexpr const char* kRadiusNotPositiveText = "最小颗粒半径必须为大于0的有限数值";
inline constexpr const char* kRadiusRangeText = "最小颗粒半径大于最大颗粒半径";
inline constexpr const char* kNormalMassText = "正态分布在最小与最大半径之间的概率过小";
inline constexpr const char* kStandardDeviationText = "标准差必须为不小于0的有限数值";
inline constexpr const char* kExponentText = "幂律指数无效";
inline constexpr const char* kRedrawLimitText = "颗粒半径重复抽样次数超过上限";
