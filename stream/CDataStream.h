// CDataStream: the tagged binary stream that every file of the system is built from.
//
// Every value is one tag byte followed by its payload. A reader checks the tag before it
// takes a value; on any failure it leaves the target and the read position unchanged and
// reports false, so a field that a file lacks keeps its default. No reader reads outside
// the buffer, and no reader allocates for elements whose bytes are not there.
//
// Byte order: with flag 1 (the default) multi-byte payloads are stored as they lie in memory
// (little-endian on the supported processors); with flag 0 they are byte-reversed. BOOL, CHAR
// and raw bytes are never reversed.
//
// A stream holds at most 2,147,483,647 bytes; a write past that throws std::length_error.
// A broken CUSTOM block makes ReadCustom throw std::runtime_error with one of the two texts
// below, which the readers show the user as they are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The texts of a broken CUSTOM block: no block where one belongs, or a length the bytes left cannot
// hold. The readers name the block before them, so the texts speak of it as the user's data, not
// of the stream's nesting.
inline constexpr const char* kCustomMissingText = "数据缺失或类型不符";
inline constexpr const char* kCustomLengthText = "长度无效或超出文件剩余数据";

class CDataStream
{
public:
    enum Type : unsigned char
    {
        BOOL = 0,
        CHAR = 1,
        INT32 = 2,
        INT64 = 3,
        DOUBLE = 5,
        STRING = 6,
        VECTOR = 7,
        MAP = 9,
        SET = 10,
        CUSTOM = 11, // the value of the CHAR that opens a nested stream, not a tag byte
        UINT64 = 12,
    };

    static constexpr std::size_t kMaxBytes = 2147483647u;

    CDataStream() = default;

    // --- buffer -------------------------------------------------------------------------
    const char* Data() const { return m_buffer.data(); }
    std::size_t Size() const { return m_buffer.size(); }
    std::size_t Capacity() const { return m_buffer.capacity(); }
    std::uint64_t Position() const { return m_position; }
    void SetPosition(std::uint64_t position) { m_position = position; }
    std::size_t Remaining() const { return m_position < m_buffer.size() ? m_buffer.size() - m_position : 0; }
    bool AtEnd() const { return m_position >= m_buffer.size(); }
    int ByteOrderFlag() const { return m_byteOrderFlag; }
    void SetByteOrderFlag(int flag) { m_byteOrderFlag = flag; }
    // Replaces the buffer by a copy of the bytes; position 0, flag unchanged.
    void Assign(const void* data, std::size_t size);
    void Assign(std::vector<char>&& bytes);
    void Clear();

    // --- writers --------------------------------------------------------------------------
    void WriteRaw(const void* data, std::size_t size);
    void WriteBool(bool value);
    void WriteChar(char value);
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteUInt64(std::uint64_t value);
    void WriteDouble(double value);
    // Writes the bytes before the text's first NUL byte.
    void WriteString(std::string_view text);
    void WriteDoubleVector(const std::vector<double>& values);

    CDataStream& operator<<(int value)
    {
        WriteInt32(value);
        return *this;
    }
    CDataStream& operator<<(double value)
    {
        WriteDouble(value);
        return *this;
    }
    CDataStream& operator<<(bool value)
    {
        WriteBool(value);
        return *this;
    }
    CDataStream& operator<<(const std::vector<int>& values);
    CDataStream& operator<<(const std::vector<double>& values);
    // The byte vector: tag 7, the count, then each byte as a tagged CHAR.
    CDataStream& operator<<(const std::vector<char>& values)
    {
        WriteValue(values);
        return *this;
    }
    CDataStream& operator<<(const std::set<int>& values);
    CDataStream& operator<<(const std::set<std::uint64_t>& values);
    CDataStream& operator<<(const std::set<std::string>& values);
    CDataStream& operator<<(const std::map<int, int>& values);
    CDataStream& operator<<(const std::map<int, std::string>& values);
    CDataStream& operator<<(const std::map<int, std::set<int>>& values);
    CDataStream& operator<<(const std::map<int, std::set<std::uint64_t>>& values);
    CDataStream& operator<<(const std::map<int, std::vector<int>>& values);
    CDataStream& operator<<(const std::map<std::string, int>& values);
    CDataStream& operator<<(const std::map<std::string, double>& values);
    CDataStream& operator<<(const std::map<std::string, std::vector<double>>& values);
    // Appends the other stream's whole buffer as a CUSTOM block; writing a stream into itself does nothing.
    CDataStream& operator<<(const CDataStream& nested);

    // --- readers: true on success; on failure target and position are unchanged ----------
    bool ReadBool(bool& value)
    {
        unsigned char byte = 0;
        if (!ReadPayload(BOOL, &byte, 1))
            return false;
        value = byte != 0;
        return true;
    }
    bool ReadChar(char& value) { return ReadPayload(CHAR, &value, 1); }
    bool ReadInt32(std::int32_t& value) { return ReadScalar(INT32, value); }
    bool ReadInt64(std::int64_t& value) { return ReadScalar(INT64, value); }
    bool ReadUInt64(std::uint64_t& value) { return ReadScalar(UINT64, value); }
    bool ReadDouble(double& value) { return ReadScalar(DOUBLE, value); }
    // On success the target is replaced by the text's bytes (NUL bytes included).
    bool ReadString(std::string& text);
    // Appends to the vector.
    bool ReadDoubleVector(std::vector<double>& values);

    CDataStream& operator>>(int& value)
    {
        ReadInt32(value);
        return *this;
    }
    CDataStream& operator>>(double& value)
    {
        ReadDouble(value);
        return *this;
    }
    CDataStream& operator>>(bool& value)
    {
        ReadBool(value);
        return *this;
    }
    CDataStream& operator>>(std::vector<int>& values)
    {
        Read(values);
        return *this;
    }
    CDataStream& operator>>(std::vector<double>& values)
    {
        Read(values);
        return *this;
    }
    CDataStream& operator>>(std::vector<char>& values)
    {
        Read(values);
        return *this;
    }

    // Container readers add to what the container holds (vectors append, sets insert, maps
    // overwrite equal keys). A missing count tag, a count that the remaining bytes cannot
    // hold, or an element of the wrong kind fails the read and changes nothing.
    bool Read(std::vector<int>& values);
    bool Read(std::vector<double>& values);
    bool Read(std::vector<char>& values);
    bool Read(std::set<int>& values);
    bool Read(std::set<std::uint64_t>& values);
    bool Read(std::set<std::string>& values);
    bool Read(std::map<int, int>& values);
    bool Read(std::map<int, std::string>& values);
    bool Read(std::map<int, std::set<int>>& values);
    bool Read(std::map<int, std::set<std::uint64_t>>& values);
    bool Read(std::map<int, std::vector<int>>& values);
    bool Read(std::map<std::string, int>& values);
    bool Read(std::map<std::string, double>& values);
    bool Read(std::map<std::string, std::vector<double>>& values);

    // Reads a CUSTOM block into a new stream (position 0, flag 1). Throws std::runtime_error
    // on a broken block; the position is then unchanged.
    CDataStream ReadCustom();

    // Element codecs used by the container templates; public so that record readers of other
    // formats can use the same rules for CHAR vectors and the like.
    bool ReadValue(bool& v) { return ReadBool(v); }
    bool ReadValue(char& v) { return ReadChar(v); }
    bool ReadValue(std::int32_t& v) { return ReadInt32(v); }
    bool ReadValue(std::int64_t& v) { return ReadInt64(v); }
    bool ReadValue(std::uint64_t& v) { return ReadUInt64(v); }
    bool ReadValue(double& v) { return ReadDouble(v); }
    bool ReadValue(std::string& v) { return ReadString(v); }
    template <class T> bool ReadValue(std::vector<T>& v) { return ReadSequence(VECTOR, v); }
    template <class T> bool ReadValue(std::set<T>& v) { return ReadSequence(SET, v); }
    template <class K, class V> bool ReadValue(std::map<K, V>& v) { return ReadMap(v); }

    void WriteValue(bool v) { WriteBool(v); }
    void WriteValue(char v) { WriteChar(v); }
    void WriteValue(std::int32_t v) { WriteInt32(v); }
    void WriteValue(std::int64_t v) { WriteInt64(v); }
    void WriteValue(std::uint64_t v) { WriteUInt64(v); }
    void WriteValue(double v) { WriteDouble(v); }
    void WriteValue(const std::string& v) { WriteString(v); }
    template <class T> void WriteValue(const std::vector<T>& v) { WriteSequence(VECTOR, v); }
    template <class T> void WriteValue(const std::set<T>& v) { WriteSequence(SET, v); }
    template <class K, class V> void WriteValue(const std::map<K, V>& v);

private:
    // Smallest encoded size of one element of a kind, used to bound counts by the bytes left.
    static constexpr std::size_t kMinElementBytes = 2;

    void Append(const void* data, std::size_t size);
    void WriteTag(Type tag)
    {
        const unsigned char t = tag;
        Append(&t, 1);
    }
    void WritePayload(const void* data, std::size_t size);
    void WriteCount(std::size_t count);
    bool PeekTag(Type tag) const
    {
        return m_position < m_buffer.size() && static_cast<unsigned char>(m_buffer[m_position]) == tag;
    }
    // A scalar whose payload would run past the end reads as a wrong kind. Inline, with the
    // scalar readers, so that bulk records are read without a call per value.
    bool ReadPayload(Type tag, void* out, std::size_t size)
    {
        if (!PeekTag(tag) || Remaining() - 1 < size)
            return false;
        std::memcpy(out, m_buffer.data() + m_position + 1, size);
        if (m_byteOrderFlag == 0 && size > 1)
            std::reverse(static_cast<unsigned char*>(out), static_cast<unsigned char*>(out) + size);
        m_position += 1 + size;
        return true;
    }
    template <class T> bool ReadScalar(Type tag, T& value)
    {
        T v;
        if (!ReadPayload(tag, &v, sizeof v))
            return false;
        value = v;
        return true;
    }
    bool ReadContainerHeader(Type tag, std::int32_t& count);

    template <class Container> void WriteSequence(Type tag, const Container& values);
    template <class Container> bool ReadSequence(Type tag, Container& values);
    template <class Map> bool ReadMap(Map& values);

    std::vector<char> m_buffer;
    std::uint64_t m_position = 0;
    int m_byteOrderFlag = 1;
};

template <class Container> void CDataStream::WriteSequence(Type tag, const Container& values)
{
    WriteTag(tag);
    WriteCount(values.size());
    for (const auto& v : values)
        WriteValue(v);
}

template <class K, class V> void CDataStream::WriteValue(const std::map<K, V>& values)
{
    WriteTag(MAP);
    WriteCount(values.size());
    for (const auto& [key, value] : values)
    {
        WriteValue(key);
        WriteValue(value);
    }
}

// Reads into a scratch container and merges only when every element read, so a failed read
// leaves the target as it was.
template <class Container> bool CDataStream::ReadSequence(Type tag, Container& values)
{
    const std::uint64_t start = m_position;
    std::int32_t count = 0;
    if (!ReadContainerHeader(tag, count))
        return false;
    Container scratch;
    for (std::int32_t i = 0; i < count; ++i)
    {
        typename Container::value_type v{};
        if (!ReadValue(v))
        {
            m_position = start;
            return false;
        }
        if constexpr (requires { scratch.push_back(std::move(v)); })
            scratch.push_back(std::move(v));
        else
            scratch.insert(std::move(v));
    }
    if constexpr (requires { values.push_back(scratch.front()); })
        values.insert(values.end(), std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()));
    else
        values.merge(scratch);
    return true;
}

template <class Map> bool CDataStream::ReadMap(Map& values)
{
    const std::uint64_t start = m_position;
    std::int32_t count = 0;
    if (!ReadContainerHeader(MAP, count))
        return false;
    std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> scratch;
    for (std::int32_t i = 0; i < count; ++i)
    {
        typename Map::key_type key{};
        typename Map::mapped_type value{};
        if (!ReadValue(key) || !ReadValue(value))
        {
            m_position = start;
            return false;
        }
        scratch.emplace_back(std::move(key), std::move(value));
    }
    for (auto& [key, value] : scratch)
        values[std::move(key)] = std::move(value);
    return true;
}
