// CPreDiskDDASolverSettings: the parameters of one disk DDA solver run, as the task export writes them.
//
// A handle owning one settings record. Copying a handle copies the record (Clone does the same);
// a moved-from handle holds no record, answers the defaults and gets a fresh record on its next
// set. Times are in seconds, lengths in metres.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CPreDiskDDASolverSettings
{
public:
    // The fixed output-quantity list; an output id is an index into it.
    static constexpr int kFieldOutputCount = 14;
    static const std::array<const char*, kFieldOutputCount>& FieldOutputNames();
    // The name every output set holds besides the chosen quantities.
    static constexpr const char* kBasicData = "BasicData";

    CPreDiskDDASolverSettings();
    CPreDiskDDASolverSettings(const CPreDiskDDASolverSettings& other);
    CPreDiskDDASolverSettings(CPreDiskDDASolverSettings&& other) noexcept;
    CPreDiskDDASolverSettings& operator=(const CPreDiskDDASolverSettings& other);
    CPreDiskDDASolverSettings& operator=(CPreDiskDDASolverSettings&& other) noexcept;
    ~CPreDiskDDASolverSettings();

    CPreDiskDDASolverSettings Clone() const { return *this; }

    int GetCalculationDynamicGrade() const;
    void SetCalculationDynamicGrade(int grade);
    int GetCalSpanContMode() const;
    void SetCalSpanContMode(int mode);
    double GetConvergenceValue() const;
    void SetConvergenceValue(double value);
    int GetConvergenceMonitoringStep() const;
    // A value of 0 or less is ignored.
    void SetConvergenceMonitoringStep(int steps);
    double GetTimeStep() const;
    void SetTimeStep(double seconds);
    int GetUVI() const;
    void SetUVI(int value);
    // The calculation area: (CAX1, CAY1) lower left, (CAX2, CAY2) upper right.
    double GetCAX1() const;
    void SetCAX1(double x);
    double GetCAY1() const;
    void SetCAY1(double y);
    double GetCAX2() const;
    void SetCAX2(double x);
    double GetCAY2() const;
    void SetCAY2(double y);
    double GetSolverError() const;
    void SetSolverError(double tolerance);
    int GetFileOutput() const;
    // Only 0 to 5 are stored; anything else is ignored.
    void SetFileOutput(int mode);
    // The save interval is kept as a time.
    double GetSaveIntervalTime() const;
    void SetSaveIntervalTime(double seconds);
    // The save interval in whole steps, ceil(interval / TimeStep), where a quotient within a
    // relative 1e-9 of a whole number counts as that number (so steps -> time -> steps gives the
    // steps back). Clamped to 0 .. INT32_MAX; 0 when the time step is not positive or a value is
    // not a number, since no count is meaningful then.
    int GetSaveIntervalSteps() const;
    double GetCPLIT() const;
    void SetCPLIT(double value);
    int GetSpecialSetting() const;
    void SetSpecialSetting(int value);
    std::map<std::string, double> GetCustomVariables() const;
    void SetCustomVariables(const std::map<std::string, double>& variables);
    const std::filesystem::path& GetTaskFilePath() const;
    void SetTaskFilePath(const std::filesystem::path& path);

    // The output quantities by index. Indices 0 to 9 except 2 are accepted; if at least one is,
    // the output names become "BasicData" plus the accepted names, otherwise they stay as they were.
    void SetFieldOutputIds(const std::vector<int>& ids);
    // The indices of the stored output names, ascending, each once ("BasicData" has none).
    std::vector<int> GetFieldOutputIds() const;
    // The output names as the task carries them (OutputQuantitySet).
    const std::set<std::string>& GetOutputQuantitySet() const;
    // Replaces the output names; each is trimmed of spaces and dropped if nothing is left.
    void SetOutputQuantitySet(const std::set<std::string>& names);

private:
    struct Record;
    const Record& Read() const;
    Record& Write();

    std::unique_ptr<Record> m_record;
};
