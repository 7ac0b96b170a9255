// The visitors that walk the process file's tables (ProcessFileLayout.h): a writer into a
// CDataStream, a writer into raw bytes sized beforehand, and the bounded reader.
#pragma once

#include "ProcessFileLayout.h"
#include "ProcessFileWalk.h"

#include "CDataStream.h"
#include "CStreamCursor.h"

#include <array>
#include <bit>
#include <cstring>

namespace ProcessFile
{

// Writes each value with its type byte into a CDataStream.
class CStreamWriter : public CStreamRecordWriter
{
public:
    using CStreamRecordWriter::CStreamRecordWriter;
    void Int64(std::int64_t value) { Stream().WriteInt64(value); }
    void Ref(int value, ERef) { Int(value); }
    template <class Layout, class R> void Write(const R& record) { Layout::Visit(*this, record); }
};

static_assert(std::endian::native == std::endian::little, "raw records are encoded in memory order (flag 1)");

// Writes the bytes a CDataStream with byte-order flag 1 would hold for the same values, at a
// position the caller has sized from EncodedBytes; no growth checks, so records can be written in
// parallel at their own offsets.
class CByteWriter
{
public:
    explicit CByteWriter(char* at) : m_at(at) {}
    char* Position() const { return m_at; }
    void Int(std::int32_t v) { Put(CDataStream::INT32, v); }
    void Int64(std::int64_t v) { Put(CDataStream::INT64, v); }
    void Double(double v) { Put(CDataStream::DOUBLE, v); }
    void Bool(bool v) { Put(CDataStream::BOOL, static_cast<char>(v ? 1 : 0)); }
    void Ref(int v, ERef) { Int(v); }
    template <class Layout, class R> void Write(const R& record) { Layout::Visit(*this, record); }

private:
    template <class T> void Put(int type, T v)
    {
        *m_at = static_cast<char>(type);
        std::memcpy(m_at + 1, &v, sizeof v);
        m_at += 1 + sizeof v;
    }
    char* m_at;
};

// Reads each value through a bounded cursor, checking every reference against the header's
// count of its kind; failures stay in the cursor, named by the record being read.
class CFieldReader
{
public:
    CFieldReader(CStreamCursor& cursor, int disks, int fixedLines, int movableLines)
        : m_cursor(cursor), m_limits{disks, fixedLines, movableLines}
    {
    }
    CStreamCursor& Cursor() const { return m_cursor; }
    void SetRecord(const char* name) { m_record = name; }
    void Int(std::int32_t& v) { m_cursor.Take(v, m_record); }
    void Int64(std::int64_t& v) { m_cursor.Take(v, m_record); }
    void Double(double& v) { m_cursor.Take(v, m_record); }
    void Bool(bool& v) { m_cursor.Take(v, m_record); }
    void Ref(std::int32_t& v, ERef kind)
    {
        if (m_cursor.Ok())
            v = m_cursor.Index(m_limits[static_cast<int>(kind)], m_record);
    }
    void Extra(std::vector<double>& values)
    {
        values.resize(static_cast<std::size_t>(m_cursor.Count(kDoubleBytes, m_record)));
        for (double& x : values)
            Double(x);
    }
    template <class Layout, class R> void Read(R& record) { Layout::Visit(*this, record); }
    // A record count that the bytes left must hold.
    template <class Layout> int Count(const char* name)
    {
        m_record = name;
        return m_cursor.Count(EncodedBytes<Layout>(), name);
    }
    // Records counted elsewhere that the bytes left must hold.
    template <class Layout> void Expect(std::int64_t count, const char* name)
    {
        m_record = name;
        m_cursor.Expect(count, EncodedBytes<Layout>(), name);
    }

private:
    CStreamCursor& m_cursor;
    std::array<int, 3> m_limits;
    const char* m_record = "";
};

} // namespace ProcessFile
