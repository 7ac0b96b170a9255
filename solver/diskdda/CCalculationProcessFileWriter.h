// CCalculationProcessFileWriter: the calculation-process file of one run, as the calculation
// thread writes it: a header record with the output selection, then one frame per save point.
//
// Nothing is written, and no file made, when the task's output names lack "BasicData".
// WriteHeader makes the file, writes the header and the frame of the initial state. The records
// go to a working file beside the target (its name plus ".part"), readable up to its last
// complete record while the run goes on; Finish renames it over the target when the run ended
// well, so a failed or killed run never replaces an earlier good file. A target that exists and
// is not a regular file (a device, a pipe) is written directly. After a failure (the file cannot
// be made, a record cannot be built or written) the file ends with the last complete record, no
// later frame is appended, and Error() holds the text to report; the calculation itself goes on.
// Runs on the calculation thread only.
#pragma once

#include "COutputSelection.h"
#include "CProcessFrameEncoder.h"
#include "CProcessHeaderBuilder.h"
#include "CProcessRecordFile.h"
#include "ProcessOutputSource.h"

#include "CDataStream.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace DiskDDASolver
{

class CCalculationProcessFileWriter
{
public:
    // True when the header and the first frame were written, or when no file is wanted.
    bool WriteHeader(const std::filesystem::path& path, const CProcessOutputSource& source);
    // Appends one frame. True when written or when no file is wanted; false after a failure.
    bool WriteFrame(const CProcessOutputSource& source);
    // Closes the file; the selection and the counts stay for queries.
    void Close() { m_file.Close(); }
    // Closes the file and, when keep is true and nothing failed, renames the working file over the
    // target. False (with Error() set) when the rename fails.
    bool Finish(bool keep);
    // The working file of a target.
    static std::filesystem::path WorkingPath(const std::filesystem::path& target);

    bool Enabled() const { return m_enabled; } // the task asked for the file
    bool Failed() const { return m_failed; }
    const std::string& Error() const { return m_error; }
    std::int64_t FrameCount() const { return m_file.RecordCount() > 0 ? m_file.RecordCount() - 1 : 0; }
    std::uint64_t FileBytes() const { return m_file.CompleteBytes(); }
    // Body bytes of the last record built (header or frame).
    std::size_t LastRecordBytes() const { return m_lastRecordBytes; }
    const COutputSelection& Selection() const { return m_selection; }

private:
    bool Append(const char* data, std::size_t size);
    static std::array<std::size_t, 4> ShapeOf(const CProcessOutputSource& source);
    void Fail(const std::string& error);

    COutputSelection m_selection;
    CProcessHeaderBuilder m_header;
    CProcessFrameEncoder m_encoder;
    CProcessRecordFile m_file;
    CRecordBytes m_frame; // reused from frame to frame
    std::size_t m_lastRecordBytes = 0;
    std::array<std::size_t, 4> m_shape{};
    std::filesystem::path m_target;
    bool m_renameAtEnd = false;
    bool m_enabled = false;
    bool m_failed = false;
    std::string m_error;
};

} // namespace DiskDDASolver
