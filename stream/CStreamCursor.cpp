// CStreamCursor: counts, indexes, CUSTOM blocks and the failure texts.
#include "CStreamCursor.h"

#include <stdexcept>

namespace
{
const char* ReasonOf(CStreamCursor::EFailure failure)
{
    switch (failure)
    {
    case CStreamCursor::EFailure::MissingValue: return "缺少数据";
    case CStreamCursor::EFailure::NegativeCount: return "数量为负";
    case CStreamCursor::EFailure::CountBeyondData: return "数量超出数据块";
    case CStreamCursor::EFailure::Incomplete: return "数据不完整";
    case CStreamCursor::EFailure::IndexOutOfRange: return "序号超出范围";
    case CStreamCursor::EFailure::TrailingData: return "数据块末尾有多余数据";
    case CStreamCursor::EFailure::None:
    case CStreamCursor::EFailure::Refused: break;
    }
    return "";
}
} // namespace

std::string CStreamCursor::Message() const
{
    if (Ok())
        return {};
    const std::string reason = m_failure == EFailure::Refused ? m_reason : ReasonOf(m_failure);
    return reason + " (" + m_failureField + ", 位置 " + std::to_string(m_failurePosition) + ")";
}

void CStreamCursor::SetFailure(EFailure failure, const char* field, std::uint64_t at, std::int64_t value)
{
    if (Failed())
        return;
    m_failure = failure;
    m_failureField = field ? field : "";
    m_failurePosition = at;
    m_failureValue = value;
}

void CStreamCursor::Fail(const char* field, const std::string& reason)
{
    if (Failed())
        return;
    SetFailure(EFailure::Refused, field, Position(), 0);
    m_reason = reason;
}

CDataStream CStreamCursor::Custom(const char* field)
{
    if (Failed())
        return {};
    try
    {
        return m_stream.ReadCustom();
    }
    catch (const std::runtime_error& error)
    {
        Fail(field, error.what());
        return {};
    }
}

std::int32_t CStreamCursor::Count(std::size_t minElementBytes, const char* field)
{
    if (Failed())
        return 0;
    const std::uint64_t at = Position();
    std::int32_t n = 0;
    if (!m_stream.ReadInt32(n))
        SetFailure(EFailure::MissingValue, field, at, 0);
    else if (n < 0)
        SetFailure(EFailure::NegativeCount, field, at, n);
    else if (static_cast<std::uint64_t>(n) * minElementBytes > Remaining())
        SetFailure(EFailure::CountBeyondData, field, at, n);
    return Ok() ? n : 0;
}

void CStreamCursor::Expect(std::int64_t count, std::size_t minElementBytes, const char* field)
{
    if (Ok() && (count < 0 || static_cast<std::uint64_t>(count) * minElementBytes > Remaining()))
        SetFailure(EFailure::Incomplete, field, Position(), count);
}

std::int32_t CStreamCursor::Index(std::int32_t limit, const char* field)
{
    if (Failed())
        return 0;
    const std::uint64_t at = Position();
    const std::int32_t i = Int32(field);
    if (Ok() && (i < 0 || i >= limit))
        SetFailure(EFailure::IndexOutOfRange, field, at, i);
    return Ok() ? i : 0;
}

void CStreamCursor::ExpectEnd()
{
    if (Ok() && !AtEnd())
        SetFailure(EFailure::TrailingData, "block end", Position(), 0);
}

void CStreamCursor::Extra(std::vector<double>& values)
{
    values.clear();
    values.resize(static_cast<std::size_t>(Count(kDoubleBytes)));
    for (double& v : values)
        Double(v);
}
