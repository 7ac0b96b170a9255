// CProcessBlockCursor: a bounded reader of one calculation-process block with a sticky failure.
//
// It decodes the tagged values of a CDataStream block written with byte-order flag 1 (one tag
// byte, then the payload in little-endian order) straight from the bytes, so a frame of 10^5
// disks is parsed without a call per value. Every value must be present with its tag: the first
// missing or mistyped value marks the cursor failed, records the field and the byte position,
// and every later read returns 0. Counts are checked against the bytes left before anyone
// allocates for them, and indices against the element counts they refer to.
#pragma once

#include "CDataStream.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

static_assert(std::endian::native == std::endian::little, "process files are read on little-endian hosts");

class CProcessBlockCursor
{
public:
    CProcessBlockCursor(const char* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool Ok() const { return m_ok; }
    const std::string& Error() const { return m_error; }
    std::size_t Position() const { return m_position; }
    std::size_t Remaining() const { return m_size - m_position; }
    bool AtEnd() const { return m_position == m_size; }

    std::int32_t Int32(const char* field) { return Value<std::int32_t>(CDataStream::INT32, field); }
    std::int64_t Int64(const char* field) { return Value<std::int64_t>(CDataStream::INT64, field); }
    double Double(const char* field) { return Value<double>(CDataStream::DOUBLE, field); }
    bool Bool(const char* field) { return Value<std::uint8_t>(CDataStream::BOOL, field) != 0; }

    // A STRING: tag, INT32 byte length, bytes.
    std::string String(const char* field)
    {
        const std::int32_t n = Count(field, 1);
        if (!m_ok)
            return {};
        std::string text(m_data + m_position, static_cast<std::size_t>(n));
        m_position += static_cast<std::size_t>(n);
        return text;
    }

    // A STRING preceded by its tag.
    std::string TaggedString(const char* field)
    {
        return Tag(CDataStream::STRING, field) ? String(field) : std::string();
    }

    // A SET of STRINGs: tag, INT32 count, tagged strings.
    std::set<std::string> StringSet(const char* field)
    {
        std::set<std::string> names;
        if (!Tag(CDataStream::SET, field))
            return names;
        const std::int32_t n = Count(field, 6); // a tagged empty string takes 6 bytes
        for (std::int32_t i = 0; i < n && m_ok; ++i)
            names.insert(TaggedString(field));
        return names;
    }

    // A CUSTOM block: CHAR 11, INT64 byte length, that many raw bytes, returned as a stream.
    CDataStream Custom(const char* field)
    {
        CDataStream block;
        if (!m_ok)
            return block;
        if (Value<char>(CDataStream::CHAR, field) != static_cast<char>(CDataStream::CUSTOM) && m_ok)
            Fail(field, "CDataStream: type mismatch (not CUSTOM)");
        const std::int64_t n = Int64(field);
        if (m_ok && (n < 0 || static_cast<std::uint64_t>(n) > Remaining()))
            Fail(field, "CDataStream: invalid length");
        if (!m_ok)
            return block;
        block.Assign(m_data + m_position, static_cast<std::size_t>(n));
        m_position += static_cast<std::size_t>(n);
        return block;
    }

    // A record count: non-negative, and the remaining bytes must hold count records of at
    // least minRecordBytes each (type bytes included).
    std::int32_t Count(const char* field, std::size_t minRecordBytes)
    {
        const std::int32_t n = Int32(field);
        if (!m_ok)
            return 0;
        if (n < 0)
        {
            Fail(field, "数量为负");
            return 0;
        }
        if (static_cast<std::uint64_t>(n) * minRecordBytes > Remaining())
        {
            Fail(field, "数量超出数据块");
            return 0;
        }
        return n;
    }

    // Checks that the remaining bytes can hold count records of minRecordBytes each, for
    // lists whose count was given elsewhere.
    void Expect(const char* field, std::int64_t count, std::size_t minRecordBytes)
    {
        if (m_ok && static_cast<std::uint64_t>(count) * minRecordBytes > Remaining())
            Fail(field, "数据不完整");
    }

    // An element index read from the block must lie in [0, limit).
    std::int32_t Index(const char* field, std::int32_t limit)
    {
        const std::int32_t i = Int32(field);
        if (m_ok && (i < 0 || i >= limit))
            Fail(field, "序号超出范围");
        return m_ok ? i : 0;
    }

    void ExpectEnd()
    {
        if (m_ok && !AtEnd())
            Fail("block end", "数据块末尾有多余数据");
    }

    void Fail(const char* field, const char* reason)
    {
        if (!m_ok)
            return;
        m_ok = false;
        m_error = std::string(reason) + " (" + field + ", 位置 " + std::to_string(m_position) + ")";
    }

private:
    bool Tag(unsigned char tag, const char* field)
    {
        if (!m_ok)
            return false;
        if (m_position >= m_size || static_cast<unsigned char>(m_data[m_position]) != tag)
        {
            Fail(field, "缺少数据");
            return false;
        }
        ++m_position;
        return true;
    }

    template <class T>
    T Value(unsigned char tag, const char* field)
    {
        T v{};
        if (!m_ok)
            return v;
        if (m_size - m_position < 1 + sizeof(T) || static_cast<unsigned char>(m_data[m_position]) != tag)
        {
            Fail(field, "缺少数据");
            return v;
        }
        std::memcpy(&v, m_data + m_position + 1, sizeof(T));
        m_position += 1 + sizeof(T);
        return v;
    }

    const char* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
    bool m_ok = true;
    std::string m_error;
};
