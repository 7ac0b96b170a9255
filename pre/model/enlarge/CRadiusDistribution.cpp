// The radius distribution of the enlargement disk generation.
#include "CRadiusDistribution.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Standard normal distribution function, accurate in both tails.
double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// Mass of N(mean, sd) in [lo, hi]; a zero deviation puts all the mass at the mean.
double NormalMass(double mean, double sd, double lo, double hi)
{
    // Without this branch a mean lying exactly on a bound would give 0/0, and the mass would be
    // NaN.
    if (sd == 0.0)
        return (mean >= lo && mean <= hi) ? 1.0 : 0.0;
    // For mean 0.5, deviation 0.1 and bounds 0.1 to 1.0 this is the mass between z = -4 and z = 5,
    // about 0.99997.
    return NormalCdf((hi - mean) / sd) - NormalCdf((lo - mean) / sd);
}

// These two types take their bounds from the bins; the range set by SetRange serves them only
// while the bin list is empty.
bool IsTableType(int type)
{
    return type == static_cast<int>(RadiusDistributionType::WeightedBins) ||
           type == static_cast<int>(RadiusDistributionType::CustomTable);
}

// Leaves 1, 2, 3 and 5. Type 0 and values outside 0..6 fall through to the constant radius.
bool IsRangeType(int type) { return type >= 1 && type <= 6 && !IsTableType(type); }

} // namespace

std::string CRadiusDistribution::SetWeightedBins(const std::vector<RadiusBin>& bins)
{
    // Stored before any check, so that CheckParameters can run the same checks again on a refused
    // table.
    m_bins = bins;
    m_cumulative.clear();
    // Stays true through every early return and is cleared only once the weights are normalised.
    m_binsRefused = true;
    if (bins.empty())
        return kTotalWeightNotPositive;
    double total = 0.0;
    for (const RadiusBin& b : bins)
    {
        if (!(std::isfinite(b.lower) && std::isfinite(b.upper) && std::isfinite(b.weight)) || b.lower < 0 ||
            b.lower >= b.upper || b.weight < 0)
            return kInvalidBinParameters;
        total += b.weight;
    }
    // Finite weights can still add up to infinity, and dividing by that would turn every weight
    // into 0.
    if (!(total > 0) || !std::isfinite(total))
        return kTotalWeightNotPositive;
    double running = 0.0;
    // Weights 1 and 3 become 0.25 and 0.75, with running sums 0.25 and 1.0.
    for (RadiusBin& b : m_bins)
    {
        b.weight /= total;
        running += b.weight;
        m_cumulative.push_back(running);
    }
    m_binsRefused = false;
    return {};
}

double CRadiusDistribution::GetMinRadius() const
{
    if (IsTableType(m_type))
    {
        if (m_bins.empty())
            return m_rmin;
        double r = m_bins.front().lower;
        // Bins may come in any order, so all of them are scanned.
        for (const RadiusBin& b : m_bins)
            r = std::min(r, b.lower);
        return r;
    }
    return IsRangeType(m_type) ? m_rmin : m_constant;
}

double CRadiusDistribution::GetMaxRadius() const
{
    if (IsTableType(m_type))
    {
        if (m_bins.empty())
            return m_rmax;
        double r = m_bins.front().upper;
        for (const RadiusBin& b : m_bins)
            r = std::max(r, b.upper);
        return r;
    }
    return IsRangeType(m_type) ? m_rmax : m_constant;
}

std::string CRadiusDistribution::CheckParameters() const
{
    if (IsTableType(m_type) && m_binsRefused)
    {
        // The table's own refusal text, found again from the stored bins.
        CRadiusDistribution probe;
        // Refused bins keep their undivided weights, so the probe meets the same refusal as the
        // first call.
        const std::string text = probe.SetWeightedBins(m_bins);
        return text.empty() ? kInvalidBinParameters : text;
    }
    const double rmin = GetMinRadius(), rmax = GetMaxRadius();
    // Must come before the log and pow calls below, which need a positive radius.
    if (!(std::isfinite(rmin) && rmin > 0))
        return kRadiusNotPositiveText;
    if (!std::isfinite(rmax) || rmax < rmin)
        return kRadiusRangeText;
    const auto type = static_cast<RadiusDistributionType>(m_type);
    if (type == RadiusDistributionType::Normal || type == RadiusDistributionType::LogNormal)
    {
        const bool logNormal = type == RadiusDistributionType::LogNormal;
        // The log-normal mean and deviation describe ln r, so the bounds are moved to the log
        // scale too.
        const double mean = logNormal ? m_logMean : m_mean, sd = logNormal ? m_logSd : m_sd;
        if (!(std::isfinite(sd) && sd >= 0))
            return kStandardDeviationText;
        if (!std::isfinite(mean))
            return kNormalMassText;
        const double lo = logNormal ? std::log(rmin) : rmin, hi = logNormal ? std::log(rmax) : rmax;
        // Written as a negated comparison so that a NaN mass is refused as well. At a mass of 0.01
        // the chance that every allowed draw misses is about 0.99^10001, or 2e-44.
        if (!(NormalMass(mean, sd, lo, hi) >= kMinTruncatedMass))
            return kNormalMassText;
    }
    if (type == RadiusDistributionType::PowerLaw)
    {
        const double q = 1.0 - m_exponent;
        // A finite exponent can still overflow: exponent 400 with rmin 0.1 gives 0.1^-399, which
        // is infinite.
        if (!std::isfinite(q) || !std::isfinite(std::pow(rmin, q)) || !std::isfinite(std::pow(rmax, q)))
            return kExponentText;
    }
    return {};
}

double CRadiusDistribution::Uniform01() { return m_unit(m_engine); }

// With exponential set, mean and sd are on the log scale while lo and hi remain radii, so each
// draw is exponentiated before the comparison.
double CRadiusDistribution::TruncatedNormal(double mean, double sd, double lo, double hi, bool exponential)
{
    // std::normal_distribution requires a deviation above 0, so this case is answered without
    // touching the engine.
    if (sd == 0.0)
    {
        const double r = exponential ? std::exp(mean) : mean;
        return (r >= lo && r <= hi) ? r : std::numeric_limits<double>::quiet_NaN();
    }
    // The first draw plus kMaxRedraws repeats, 10001 draws at most.
    for (int attempt = 0; attempt <= kMaxRedraws; ++attempt)
    {
        // A fresh distribution per draw: no value is carried from one call to the next.
        std::normal_distribution<double> normal(mean, sd);
        double r = normal(m_engine);
        if (exponential)
            r = std::exp(r);
        // A NaN draw passes this test and is returned at once instead of using up the redraws.
        if (!(r < lo) && !(r > hi))
            return r;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The disk generation takes its seed points from the same engine, so changing the number or order
// of draws here changes the whole result for a given seed.
double CRadiusDistribution::Sample()
{
    switch (static_cast<RadiusDistributionType>(m_type))
    {
    case RadiusDistributionType::Uniform: return m_rmin + (m_rmax - m_rmin) * Uniform01();
    case RadiusDistributionType::Normal: return TruncatedNormal(m_mean, m_sd, m_rmin, m_rmax, false);
    case RadiusDistributionType::LogNormal: return TruncatedNormal(m_logMean, m_logSd, m_rmin, m_rmax, true);
    case RadiusDistributionType::WeightedBins: {
        if (m_bins.empty())
            return m_rmin;
        // One draw picks the bin and a second the place inside it. With weights 0.25 and 0.75, u =
        // 0.6 passes the first sum and stops at the second bin.
        const double u = Uniform01();
        double sum = 0.0;
        for (const RadiusBin& b : m_bins)
        {
            sum += b.weight;
            if (!(u > sum))
                return b.lower + (b.upper - b.lower) * Uniform01();
        }
        // Reached only when rounding leaves the sum of the weights just below u.
        return m_bins.back().upper;
    }
    case RadiusDistributionType::PowerLaw: {
        // Inverse of the distribution function of p(r) ~ r^-exponent on [Rmin, Rmax]; exponent 1
        // is the log-uniform law.
        const double u = Uniform01();
        const double q = 1.0 - m_exponent;
        double r;
        // Near q = 0 the general formula would divide by almost nothing. Bounds 0.1 and 1 with u =
        // 0.5 give 0.1 * 10^0.5, about 0.316.
        if (std::fabs(q) < 1e-12)
            r = m_rmin * std::pow(m_rmax / m_rmin, u);
        else
        {
            const double a = std::pow(m_rmin, q), b = std::pow(m_rmax, q);
            // Exponent 2 on 0.1 to 1 gives q = -1, a = 10 and b = 1; u = 0.5 then yields 1 / 5.5,
            // about 0.182.
            r = std::pow(a + (b - a) * u, 1.0 / q);
        }
        // Rounding must not carry a radius past the bounds.
        return std::clamp(r, std::min(m_rmin, m_rmax), std::max(m_rmin, m_rmax));
    }
    case RadiusDistributionType::CustomTable: {
        if (m_bins.empty())
            return m_rmin;
        const double u = Uniform01();
        // A binary search for the first running sum not below u, the same choice as the walk over
        // the weighted bins.
        size_t i =
            static_cast<size_t>(std::lower_bound(m_cumulative.begin(), m_cumulative.end(), u) - m_cumulative.begin());
        // If rounding leaves the last sum below u, the search ends one past the table; this brings
        // it back to the last bin.
        i = std::min(i, m_bins.size() - 1);
        return m_bins[i].lower + (m_bins[i].upper - m_bins[i].lower) * Uniform01();
    }
    case RadiusDistributionType::Constant:
    default: return m_constant;
    }
}
