// The geometry kernel's one diagnostics sink: every console text of the kernel goes through here.
#pragma once

#include <string>
#include <string_view>

namespace Geometry2D
{

enum class DiagnosticStream
{
    Out,
    Err
};

// Writes a kernel message to standard output or standard error, or into the active capture.
// Thread-safe: messages from parallel loops are serialised, never interleaved mid-text.
void WriteDiagnostic(DiagnosticStream stream, std::string_view text);
inline void WriteDiagnosticOut(std::string_view text) { WriteDiagnostic(DiagnosticStream::Out, text); }
inline void WriteDiagnosticErr(std::string_view text) { WriteDiagnostic(DiagnosticStream::Err, text); }

// While alive, takes every kernel message instead of the console (tests, callers that show or
// count the kernel's texts). Captures nest: the innermost one receives the texts.
class DiagnosticsCapture
{
public:
    DiagnosticsCapture();
    ~DiagnosticsCapture();
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    std::string Out() const;
    std::string Err() const;
    void Clear();

private:
    friend void WriteDiagnostic(DiagnosticStream, std::string_view);
    DiagnosticsCapture* m_previous = nullptr;
    std::string m_out;
    std::string m_err;
};

// The assertion message of a violated precondition: "ERROR!! Assert <condition> failed\n",
// " on line <line>\n", " in file <file>\n".
void WriteAssertion(std::string_view condition, int line, std::string_view file);

} // namespace Geometry2D
