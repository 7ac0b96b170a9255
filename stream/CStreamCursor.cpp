// CStreamCursor: counts, indexes, CUSTOM blocks and the failure texts.
#include "CStreamCursor.h"

#include <stdexcept>

namespace
{
// Implements the cursor's checked reads and turns the first failure into a message for the user. A
// read that goes wrong calls SetFailure, which stores the kind, value, place and byte position;
// from then on the reads return defaults without touching the stream. Message later joins
// FailurePlace, the reason text and the position. Failure is final for a cursor, as nothing here
// resets it.
std::string ReasonOf(CStreamCursor::EFailure failure, std::int64_t value)
{
    switch (failure)
    {
    case CStreamCursor::EFailure::MissingValue: return "数据缺失或类型不符";
    case CStreamCursor::EFailure::NegativeCount: return "数量 " + std::to_string(value) + " 为负数";
    case CStreamCursor::EFailure::CountBeyondData:
        return "数量 " + std::to_string(value) + " 超出文件剩余数据";
    case CStreamCursor::EFailure::Incomplete: return "应有 " + std::to_string(value) + " 条，文件剩余数据不足";
    case CStreamCursor::EFailure::IndexOutOfRange: return "序号 " + std::to_string(value) + " 超出范围";
    case CStreamCursor::EFailure::TrailingData: return "数据块末尾有多余数据";
    // Refused has no fixed text; Message takes m_reason for it instead.
    case CStreamCursor::EFailure::None:
    case CStreamCursor::EFailure::Refused: break;
    }
    return "";
}
} // namespace

// With section "A", list "B", record index 2 and field "B", the result is "A，B 第 3 条": the index
// is shown from 1 and the field is dropped because it repeats the list. A list equal to the
// section is dropped in the same way.
std::string CStreamCursor::FailurePlace() const
{
    std::string place;
    const auto add = [&place](const std::string& part) {
        if (!part.empty())
            place += (place.empty() ? "" : "，") + part;
    };
    add(m_failureSection);
    if (m_failureRecord >= 0)
        add((m_failureRecordList == m_failureSection ? std::string() : m_failureRecordList + " ") + "第 " +
            std::to_string(m_failureRecord + 1) + " 条");
    if (m_failureField != m_failureRecordList && m_failureField != m_failureSection)
        add(m_failureField);
    return place;
}

std::string CStreamCursor::Message() const
{
    if (Ok())
        return {};
    const std::string place = FailurePlace();
    const std::string reason = m_failure == EFailure::Refused ? m_reason : ReasonOf(m_failure, m_failureValue);
    return (place.empty() ? "" : place + "：") + reason + "（字节位置 " + std::to_string(m_failurePosition) + "）";
}

void CStreamCursor::SetFailure(EFailure failure, const char* field, std::uint64_t at, std::int64_t value)
{
    if (Failed())
        return;
    m_failure = failure;
    m_failureField = field ? field : "";
    // `at` counts from the start of this stream; with a file offset of 1000, byte 20 is reported
    // as 1020.
    m_failurePosition = m_fileOffset + at;
    m_failureValue = value;
    // The place is copied now because the reader moves on: Records, for one, clears the current
    // record after its loop.
    m_failureRecord = m_record;
    m_failureRecordList = m_recordList ? m_recordList : "";
    m_failureSection = m_section ? m_section : "";
}

void CStreamCursor::Fail(const char* field, const std::string& reason)
{
    // SetFailure has the same guard, but without this one a second Fail would still replace
    // m_reason.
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
        // ReadCustom restored the position before throwing, so Fail records the start of the
        // block.
        Fail(field, error.what());
        return {};
    }
}

std::int32_t CStreamCursor::Count(std::size_t minElementBytes, const char* field)
{
    if (Failed())
        return 0;
    // Saved first because a successful ReadInt32 moves on, while the failure should point at the
    // count itself.
    const std::uint64_t at = Position();
    std::int32_t n = 0;
    if (!m_stream.ReadInt32(n))
        SetFailure(EFailure::MissingValue, field, at, 0);
    else if (n < 0)
        SetFailure(EFailure::NegativeCount, field, at, n);
    else if (static_cast<std::uint64_t>(n) * minElementBytes > Remaining())
        SetFailure(EFailure::CountBeyondData, field, at, n);
    // A refused count comes back as 0, so the caller's loops and allocations do nothing. For
    // example, 10 records of at least 9 bytes are refused when 80 bytes are left.
    return Ok() ? n : 0;
}

void CStreamCursor::Expect(std::int64_t count, std::size_t minElementBytes, const char* field)
{
    // Consumes nothing; the position reported is where the records would begin.
    if (Ok() && (count < 0 || static_cast<std::uint64_t>(count) * minElementBytes > Remaining()))
        SetFailure(EFailure::Incomplete, field, Position(), count);
}

std::int32_t CStreamCursor::Index(std::int32_t limit, const char* field)
{
    if (Failed())
        return 0;
    const std::uint64_t at = Position();
    const std::int32_t i = Int32(field);
    // A limit of 0 refuses every index. A missing value was already recorded by Int32.
    if (Ok() && (i < 0 || i >= limit))
        SetFailure(EFailure::IndexOutOfRange, field, at, i);
    return Ok() ? i : 0;
}

void CStreamCursor::ExpectEnd()
{
    if (Ok() && !AtEnd())
        SetFailure(EFailure::TrailingData, "", Position(), 0);
}

void CStreamCursor::Extra(std::vector<double>& values)
{
    values.clear();
    // Sized only after Count has checked the bytes left. If an element then has the wrong tag, it
    // and those after it stay 0.
    values.resize(static_cast<std::size_t>(Count(kDoubleBytes)));
    for (double& v : values)
        Double(v);
}
