// The geometry kernel's diagnostics sink.
#include "GeometryDiagnostics.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Geometry2D
{

namespace
{
// Routes each message to the innermost live capture or else to the console, under one process-wide
// mutex. Captures form a stack linked through m_previous: the constructor pushes and the
// destructor pops, so they must be destroyed in reverse order of creation. The mutex and the stack
// top are function-local statics, created on first use.
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}
DiagnosticsCapture*& ActiveCapture()
{
    static DiagnosticsCapture* capture = nullptr;
    return capture;
}
} // namespace

void WriteDiagnostic(DiagnosticStream stream, std::string_view text)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (DiagnosticsCapture* capture = ActiveCapture())
    {
        (stream == DiagnosticStream::Out ? capture->m_out : capture->m_err).append(text);
        return;
    }
    std::FILE* file = stream == DiagnosticStream::Out ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushed while the lock is held, so this text leaves the stdio buffer before a later message
    // goes to either stream.
    std::fflush(file);
}

DiagnosticsCapture::DiagnosticsCapture()
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    m_previous = ActiveCapture();
    ActiveCapture() = this;
}

DiagnosticsCapture::~DiagnosticsCapture()
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    ActiveCapture() = m_previous;
}

std::string DiagnosticsCapture::Out() const
{
    // The copy is made under the lock, since another thread may be appending.
    std::lock_guard<std::mutex> lock(SinkMutex());
    return m_out;
}

std::string DiagnosticsCapture::Err() const
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    return m_err;
}

void DiagnosticsCapture::Clear()
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    m_out.clear();
    m_err.clear();
}

// Only reports: control returns to the caller afterwards.
void WriteAssertion(std::string_view condition, int line, std::string_view file)
{
    std::string text = "ERROR!! Assert ";
    text.append(condition);
    text += " failed\n";
    WriteDiagnosticOut(text);
    WriteDiagnosticOut(" on line " + std::to_string(line) + "\n");
    std::string where = " in file ";
    where.append(file);
    where += "\n";
    WriteDiagnosticOut(where);
}

} // namespace Geometry2D
