// CPreDiskDDASolverSettings: defaults, checked setters, the save-interval step count and the output ids.
#include "CPreDiskDDASolverSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Keeps the solver settings in one heap record that starts out with usable defaults. Getters go
// through Read and setters through Write, and these two also cover an object whose record has been
// moved away: Read then shows shared defaults and Write creates a new record. Some setters ignore
// values outside their range and keep the old one. The save interval is stored in seconds and
// turned into a step count on request. Output quantities are stored as trimmed names, and their
// numeric ids are positions in a fixed name table.
struct CPreDiskDDASolverSettings::Record
{
    int calculationDynamicGrade = 2;
    int calSpanContMode = 0;
    double convergenceValue = 180.0;
    int convergenceMonitoringStep = 100;
    double timeStep = 1e-5;
    int uvi = 100;
    double cax1 = -2.0;
    double cay1 = -2.0;
    double cax2 = 2.0;
    double cay2 = 2.0;
    double solverError = 1e-8;
    int fileOutput = 1;
    double saveIntervalTime = 1.0;
    double cplit = 0.0;
    int specialSetting = 0;
    std::map<std::string, double> customVariables;
    std::filesystem::path taskFilePath;
    std::set<std::string> outputQuantitySet;
};

namespace
{
// Inserts the text without leading and trailing spaces (code 32 only), if anything is left.
void InsertTrimmedName(std::set<std::string>& names, const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return;
    const std::size_t last = text.find_last_not_of(' ');
    // For two spaces, ParticleVelocity and one space, first is 2 and last is 17, so 16 characters
    // are kept. Tabs and line ends count as text and stay.
    names.insert(text.substr(first, last - first + 1));
}
} // namespace

const std::array<const char*, CPreDiskDDASolverSettings::kFieldOutputCount>& CPreDiskDDASolverSettings::
    FieldOutputNames()
{
    // A name's position is its output id, so the order must not change: moving an entry renumbers
    // the ids and upsets the filter in SetFieldOutputIds. Raising kFieldOutputCount without adding
    // a name would leave a null pointer at the end.
    static const std::array<const char*, kFieldOutputCount> kNames = {
        "ParticleDisplacementIncrement",
        "ParticleVelocity",
        "ParticleTemperature",
        "ParticleMicroCrack",
        "ParticleBondPosition",
        "ParticleBondForce",
        "MovableLineVelocity",
        "ParticleParticleContactForce",
        "ParticleFixedLineContactForce",
        "ParticleMovableLineContactForce",
        "ParticleUserProperty",
        "BondUserProperty",
        "LineUserProperty",
        "SolverUserProperty",
    };
    return kNames;
}

CPreDiskDDASolverSettings::CPreDiskDDASolverSettings() : m_record(std::make_unique<Record>()) {}

// Copies the record itself, so the two objects share nothing afterwards. Going through Read lets a
// moved-from source be copied; the copy then gets the defaults.
CPreDiskDDASolverSettings::CPreDiskDDASolverSettings(const CPreDiskDDASolverSettings& other)
    : m_record(std::make_unique<Record>(other.Read()))
{
}

// Leaves the source without a record, the state that Read and Write allow for.
CPreDiskDDASolverSettings::CPreDiskDDASolverSettings(CPreDiskDDASolverSettings&& other) noexcept = default;

CPreDiskDDASolverSettings& CPreDiskDDASolverSettings::operator=(const CPreDiskDDASolverSettings& other)
{
    if (this != &other)
        Write() = other.Read();
    return *this;
}

// Replaces the whole record, so references obtained earlier from GetTaskFilePath or
// GetOutputQuantitySet on this object are no longer valid. Copy assignment writes into the
// existing record instead.
CPreDiskDDASolverSettings& CPreDiskDDASolverSettings::operator=(CPreDiskDDASolverSettings&& other) noexcept = default;

CPreDiskDDASolverSettings::~CPreDiskDDASolverSettings() = default;

const CPreDiskDDASolverSettings::Record& CPreDiskDDASolverSettings::Read() const
{
    // One constant record serves all moved-from objects, so a getter needs no allocation and
    // changes nothing.
    static const Record kDefaults;
    return m_record ? *m_record : kDefaults;
}

CPreDiskDDASolverSettings::Record& CPreDiskDDASolverSettings::Write()
{
    if (!m_record)
        m_record = std::make_unique<Record>();
    return *m_record;
}

int CPreDiskDDASolverSettings::GetCalculationDynamicGrade() const { return Read().calculationDynamicGrade; }
void CPreDiskDDASolverSettings::SetCalculationDynamicGrade(int grade) { Write().calculationDynamicGrade = grade; }
int CPreDiskDDASolverSettings::GetCalSpanContMode() const { return Read().calSpanContMode; }
void CPreDiskDDASolverSettings::SetCalSpanContMode(int mode) { Write().calSpanContMode = mode; }
double CPreDiskDDASolverSettings::GetConvergenceValue() const { return Read().convergenceValue; }
void CPreDiskDDASolverSettings::SetConvergenceValue(double value) { Write().convergenceValue = value; }
int CPreDiskDDASolverSettings::GetConvergenceMonitoringStep() const { return Read().convergenceMonitoringStep; }

void CPreDiskDDASolverSettings::SetConvergenceMonitoringStep(int steps)
{
    // Zero and negative counts are ignored without notice and the previous value stays.
    if (steps > 0)
        Write().convergenceMonitoringStep = steps;
}

double CPreDiskDDASolverSettings::GetTimeStep() const { return Read().timeStep; }
void CPreDiskDDASolverSettings::SetTimeStep(double seconds) { Write().timeStep = seconds; }
int CPreDiskDDASolverSettings::GetUVI() const { return Read().uvi; }
void CPreDiskDDASolverSettings::SetUVI(int value) { Write().uvi = value; }
double CPreDiskDDASolverSettings::GetCAX1() const { return Read().cax1; }
void CPreDiskDDASolverSettings::SetCAX1(double x) { Write().cax1 = x; }
double CPreDiskDDASolverSettings::GetCAY1() const { return Read().cay1; }
void CPreDiskDDASolverSettings::SetCAY1(double y) { Write().cay1 = y; }
double CPreDiskDDASolverSettings::GetCAX2() const { return Read().cax2; }
void CPreDiskDDASolverSettings::SetCAX2(double x) { Write().cax2 = x; }
double CPreDiskDDASolverSettings::GetCAY2() const { return Read().cay2; }
void CPreDiskDDASolverSettings::SetCAY2(double y) { Write().cay2 = y; }
double CPreDiskDDASolverSettings::GetSolverError() const { return Read().solverError; }
void CPreDiskDDASolverSettings::SetSolverError(double tolerance) { Write().solverError = tolerance; }
int CPreDiskDDASolverSettings::GetFileOutput() const { return Read().fileOutput; }

void CPreDiskDDASolverSettings::SetFileOutput(int mode)
{
    // Accepts 0 to 5. A mode of 6, for example, leaves the previous one in force.
    if (mode >= 0 && mode <= 5)
        Write().fileOutput = mode;
}

double CPreDiskDDASolverSettings::GetSaveIntervalTime() const { return Read().saveIntervalTime; }
void CPreDiskDDASolverSettings::SetSaveIntervalTime(double seconds) { Write().saveIntervalTime = seconds; }

int CPreDiskDDASolverSettings::GetSaveIntervalSteps() const
{
    constexpr double kMaxSteps = std::numeric_limits<std::int32_t>::max();
    const double interval = Read().saveIntervalTime;
    const double timeStep = Read().timeStep;
    // Written as a negation so that a NaN time step is refused too, along with zero and negative
    // ones; a plain test for <= 0 would let NaN through.
    if (!(timeStep > 0.0) || std::isnan(interval))
        return 0;
    const double steps = interval / timeStep; // +inf for a huge interval: clamped below
    // Zero or negative intervals give 0 steps, and so does the NaN that results when interval and
    // time step are both infinite.
    if (!(steps > 0.0))
        return 0;
    // Must come before the conversion, because casting a double beyond the int range is undefined
    // behaviour. Larger quotients become 2147483647.
    if (steps >= kMaxSteps)
        return static_cast<int>(kMaxSteps);
    // The interval usually comes from a step count times the time step; the quotient is then a
    // whole number up to rounding, which ceil alone would push to the next step.
    const double nearest = std::round(steps);
    // The tolerance is relative: at 100000 steps a deviation up to 0.0001 counts as rounding. An
    // interval of 0.0025 with a time step of 0.001 gives 2.5, which is rounded up to 3. A quotient
    // of 0.3 gives 1, so a positive quotient never ends as 0.
    const double rounded = std::fabs(steps - nearest) <= 1e-9 * steps ? nearest : std::ceil(steps);
    return static_cast<int>(std::min(rounded, kMaxSteps));
}

double CPreDiskDDASolverSettings::GetCPLIT() const { return Read().cplit; }
void CPreDiskDDASolverSettings::SetCPLIT(double value) { Write().cplit = value; }
int CPreDiskDDASolverSettings::GetSpecialSetting() const { return Read().specialSetting; }
void CPreDiskDDASolverSettings::SetSpecialSetting(int value) { Write().specialSetting = value; }
// Returned by value, so changes to the map take effect only through SetCustomVariables.
std::map<std::string, double> CPreDiskDDASolverSettings::GetCustomVariables() const { return Read().customVariables; }

void CPreDiskDDASolverSettings::SetCustomVariables(const std::map<std::string, double>& variables)
{
    Write().customVariables = variables;
}

// The reference points into the record, or into the shared defaults after a move, so copy the path
// if it must outlive this object.
const std::filesystem::path& CPreDiskDDASolverSettings::GetTaskFilePath() const { return Read().taskFilePath; }
void CPreDiskDDASolverSettings::SetTaskFilePath(const std::filesystem::path& path) { Write().taskFilePath = path; }

// Ids {1, 2, 12} store kBasicData and ParticleVelocity. With {2, 12} or an empty list no id is
// accepted, and the previous selection stays.
void CPreDiskDDASolverSettings::SetFieldOutputIds(const std::vector<int>& ids)
{
    std::set<std::string> names;
    InsertTrimmedName(names, kBasicData);
    // A separate flag is needed because the set already holds the basic-data name and so cannot
    // show whether an id was accepted.
    bool accepted = false;
    for (int id : ids)
    {
        // Temperature (2) and the user properties (10 to 13) are not written by the solver.
        if (id < 0 || id > 9 || id == 2)
            continue;
        InsertTrimmedName(names, FieldOutputNames()[static_cast<std::size_t>(id)]);
        accepted = true;
    }
    if (accepted)
        Write().outputQuantitySet = std::move(names);
}

std::vector<int> CPreDiskDDASolverSettings::GetFieldOutputIds() const
{
    // Inverts the name table so that each stored name can be looked up directly.
    std::map<std::string, int> indexOf;
    for (int i = 0; i < kFieldOutputCount; ++i)
        indexOf[FieldOutputNames()[static_cast<std::size_t>(i)]] = i;
    // The stored names are in alphabetical order; this set puts the ids in ascending order.
    // ParticleBondForce (5) sorts before ParticleVelocity (1) by name, yet the result is 1, 5.
    std::set<int> ids;
    for (const std::string& name : Read().outputQuantitySet)
    {
        // SetOutputQuantitySet accepts any name, so those not in the table are skipped here, as
        // they have no id.
        const auto it = indexOf.find(name);
        if (it != indexOf.end())
            ids.insert(it->second);
    }
    return std::vector<int>(ids.begin(), ids.end());
}

const std::set<std::string>& CPreDiskDDASolverSettings::GetOutputQuantitySet() const
{
    return Read().outputQuantitySet;
}

void CPreDiskDDASolverSettings::SetOutputQuantitySet(const std::set<std::string>& names)
{
    std::set<std::string> trimmed;
    for (const std::string& name : names)
        InsertTrimmedName(trimmed, name);
    // Replaces the selection even when nothing is left after trimming, so an empty set clears it,
    // in contrast to SetFieldOutputIds. Neither the table nor the basic-data name is consulted
    // here.
    Write().outputQuantitySet = std::move(trimmed);
}
