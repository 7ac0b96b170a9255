// CDataStream: appending, tagged scalars, strings, containers and CUSTOM blocks.
#include "CDataStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>


// Encodes values into one growing byte buffer and decodes them again from m_position. Writers put
// a tag through WriteTag and then pass the payload to Append, where the size limit is enforced;
// containers recurse through WriteValue, so nested maps, sets and vectors need no code of their
// own. Readers check the tag, then the length against the bytes left, and put m_position back when
// a later step fails. Values carry no names, so they must be read in the order they were written.
void CDataStream::Assign(const void* data, std::size_t size)
{
    if (size > kMaxBytes)
        throw std::length_error("CDataStream: stream would exceed 2147483647 bytes");
    const char* bytes = static_cast<const char*>(data);
    m_buffer.assign(bytes, bytes + size);
    m_position = 0;
}

void CDataStream::Assign(std::vector<char>&& bytes)
{
    // Checked before the move, so a refused vector is still intact in the caller's hands.
    if (bytes.size() > kMaxBytes)
        throw std::length_error("CDataStream: stream would exceed 2147483647 bytes");
    m_buffer = std::move(bytes);
    m_position = 0;
}

void CDataStream::Clear()
{
    // The vector keeps its capacity, so refilling the stream up to the old size needs no new
    // allocation. The byte order flag also stays.
    m_buffer.clear();
    m_position = 0;
}

// Capacity doubles from the current one (1 when empty) until it holds the new size, so
// appends are amortised constant time and a stream that starts empty has power-of-two capacities.
void CDataStream::Append(const void* data, std::size_t size)
{
    // An empty string_view may carry a null pointer, which must not reach memcpy.
    if (size == 0)
        return;
    const std::size_t oldSize = m_buffer.size();
    // The limit is tested by subtraction because oldSize + size could wrap. The subtraction itself
    // cannot, since Assign and Append keep the buffer at or below kMaxBytes.
    if (size > kMaxBytes - oldSize)
        throw std::length_error("CDataStream: stream would exceed 2147483647 bytes");
    const std::size_t needed = oldSize + size;
    if (needed > m_buffer.capacity())
    {
        std::size_t capacity = m_buffer.capacity() == 0 ? 1 : m_buffer.capacity();
        // With capacity 4 and 13 bytes needed, this goes 4, 8, 16.
        while (capacity < needed)
            capacity *= 2;
        m_buffer.reserve(capacity);
    }
    m_buffer.resize(needed);
    std::memcpy(m_buffer.data() + oldSize, data, size);
}

// Adds neither tag nor length, so whoever reads the bytes back must know how many there are.
void CDataStream::WriteRaw(const void* data, std::size_t size) { Append(data, size); }

// Handles the multi-byte scalars, whose callers pass 4 or 8 bytes; the local copy holds no more
// than 8. With flag 0 on a little-endian machine, the INT32 value 1 is stored as 00 00 00 01
// instead of 01 00 00 00. ReadPayload undoes this, so the flag must be the same when reading as it
// was when writing.
void CDataStream::WritePayload(const void* data, std::size_t size)
{
    if (m_byteOrderFlag == 0 && size > 1)
    {
        unsigned char copy[8];
        std::memcpy(copy, data, size);
        std::reverse(copy, copy + size);
        Append(copy, size);
        return;
    }
    Append(data, size);
}

void CDataStream::WriteBool(bool value)
{
    // Stored as exactly 1 or 0, although ReadBool accepts any non-zero byte as true.
    const unsigned char byte = value ? 1 : 0;
    WriteTag(BOOL);
    Append(&byte, 1);
}

void CDataStream::WriteChar(char value)
{
    WriteTag(CHAR);
    Append(&value, 1);
}

void CDataStream::WriteInt32(std::int32_t value)
{
    WriteTag(INT32);
    WritePayload(&value, sizeof value);
}

void CDataStream::WriteInt64(std::int64_t value)
{
    WriteTag(INT64);
    WritePayload(&value, sizeof value);
}

void CDataStream::WriteUInt64(std::uint64_t value)
{
    WriteTag(UINT64);
    WritePayload(&value, sizeof value);
}

void CDataStream::WriteDouble(double value)
{
    WriteTag(DOUBLE);
    WritePayload(&value, sizeof value);
}

// Element counts and string lengths are written as a full INT32 value with its own tag, so they
// take 5 bytes and follow the byte order flag. The check keeps the cast from turning a large size
// negative.
void CDataStream::WriteCount(std::size_t count)
{
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("CDataStream: more than 2147483647 elements");
    WriteInt32(static_cast<std::int32_t>(count));
}

void CDataStream::WriteString(std::string_view text)
{
    // "ab", NUL, "c" is cut to "ab" and takes 8 bytes: the STRING tag, 5 for the length 2, and the
    // two characters.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    WriteTag(STRING);
    WriteCount(text.size());
    Append(text.data(), text.size());
}

// Each element carries its own tag, so two doubles take 1 + 5 + 2 * 9 = 24 bytes.
void CDataStream::WriteDoubleVector(const std::vector<double>& values) { WriteSequence(VECTOR, values); }

CDataStream& CDataStream::operator<<(const std::vector<int>& values)
{
    WriteSequence(VECTOR, values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::vector<double>& values)
{
    WriteSequence(VECTOR, values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::set<int>& values)
{
    WriteSequence(SET, values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::set<std::uint64_t>& values)
{
    WriteSequence(SET, values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::set<std::string>& values)
{
    WriteSequence(SET, values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<int, int>& values)
{
    // Picks the map overload of WriteValue, which writes the MAP tag, the number of pairs, then
    // each key followed by its value. std::map iterates in key order, so equal maps give equal
    // bytes under the same flag.
    WriteValue(values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<int, std::string>& values)
{
    WriteValue(values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<int, std::set<int>>& values)
{
    WriteValue(values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<int, std::set<std::uint64_t>>& values)
{
    WriteValue(values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<int, std::vector<int>>& values)
{
    WriteValue(values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<std::string, int>& values)
{
    WriteValue(values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<std::string, double>& values)
{
    WriteValue(values);
    return *this;
}
CDataStream& CDataStream::operator<<(const std::map<std::string, std::vector<double>>& values)
{
    WriteValue(values);
    return *this;
}

CDataStream& CDataStream::operator<<(const CDataStream& nested)
{
    // Appending the stream's own buffer would make Append read from memory that its reserve may
    // have just freed.
    if (&nested == this)
        return *this;
    // The 11 bytes are the block's header: 2 for the marker CHAR and 9 for the INT64 length.
    // std::min keeps the unsigned subtraction from wrapping when this stream is nearly full. A
    // 100-byte stream adds 111 bytes.
    if (nested.Size() > kMaxBytes - std::min(kMaxBytes, Size() + 11))
        throw std::length_error("CDataStream: stream would exceed 2147483647 bytes");
    WriteChar(static_cast<char>(CUSTOM));
    WriteInt64(static_cast<std::int64_t>(nested.Size()));
    Append(nested.Data(), nested.Size());
    return *this;
}

// ---------------------------------------------------------------------------------------

bool CDataStream::ReadString(std::string& text)
{
    if (!PeekTag(STRING))
        return false;
    const std::uint64_t start = m_position;
    ++m_position;
    std::int32_t length = 0;
    // ReadInt32 has already moved past the length, so Remaining counts just the bytes after it. A
    // length of 5 with 3 bytes left is refused, and the position returns to the STRING tag.
    if (!ReadInt32(length) || length < 0 || static_cast<std::size_t>(length) > Remaining())
    {
        m_position = start;
        return false;
    }
    text.assign(m_buffer.data() + m_position, static_cast<std::size_t>(length));
    m_position += static_cast<std::size_t>(length);
    return true;
}

bool CDataStream::ReadDoubleVector(std::vector<double>& values) { return ReadSequence(VECTOR, values); }

// Steps over the container tag and its count. A missing count tag, a negative count or one
// that the remaining bytes cannot hold fails with the position restored.
bool CDataStream::ReadContainerHeader(Type tag, std::int32_t& count)
{
    if (!PeekTag(tag))
        return false;
    const std::uint64_t start = m_position;
    ++m_position;
    std::int32_t n = 0;
    // Dividing the remaining bytes avoids a multiplication that could overflow. The smallest
    // element is a tag plus one byte, so 10 bytes left allow a count of at most 5. This is only an
    // upper bound; larger elements are still checked one by one as they are read.
    if (!ReadInt32(n) || n < 0 || static_cast<std::size_t>(n) > Remaining() / kMinElementBytes)
    {
        m_position = start;
        return false;
    }
    count = n;
    return true;
}

bool CDataStream::Read(std::vector<int>& values) { return ReadSequence(VECTOR, values); }
bool CDataStream::Read(std::vector<double>& values) { return ReadSequence(VECTOR, values); }
// Each byte was written as a tagged CHAR, so three of them occupy 1 + 5 + 3 * 2 = 12 bytes.
bool CDataStream::Read(std::vector<char>& values) { return ReadSequence(VECTOR, values); }
bool CDataStream::Read(std::set<int>& values) { return ReadSequence(SET, values); }
bool CDataStream::Read(std::set<std::uint64_t>& values) { return ReadSequence(SET, values); }
bool CDataStream::Read(std::set<std::string>& values) { return ReadSequence(SET, values); }
// ReadMap collects all pairs before it touches the target. If a key occurs twice in the stream,
// the later pair wins.
bool CDataStream::Read(std::map<int, int>& values) { return ReadMap(values); }
bool CDataStream::Read(std::map<int, std::string>& values) { return ReadMap(values); }
bool CDataStream::Read(std::map<int, std::set<int>>& values) { return ReadMap(values); }
bool CDataStream::Read(std::map<int, std::set<std::uint64_t>>& values) { return ReadMap(values); }
bool CDataStream::Read(std::map<int, std::vector<int>>& values) { return ReadMap(values); }
bool CDataStream::Read(std::map<std::string, int>& values) { return ReadMap(values); }
bool CDataStream::Read(std::map<std::string, double>& values) { return ReadMap(values); }
bool CDataStream::Read(std::map<std::string, std::vector<double>>& values) { return ReadMap(values); }

CDataStream CDataStream::ReadCustom()
{
    const std::uint64_t start = m_position;
    char marker = 0;
    // A CHAR of another value is read successfully and moves the position, so it has to be put
    // back before the throw.
    if (!ReadChar(marker) || marker != static_cast<char>(CUSTOM))
    {
        m_position = start;
        throw std::runtime_error(kCustomMissingText);
    }
    std::int64_t length = -1;
    if (!ReadInt64(length) || length < 0 || static_cast<std::uint64_t>(length) > Remaining())
    {
        m_position = start;
        throw std::runtime_error(kCustomLengthText);
    }
    CDataStream nested;
    // The nested stream gets its own copy and stays valid after this one changes. It starts with
    // flag 1 whatever this stream's flag is, so a block written with flag 0 needs SetByteOrderFlag
    // before its values are read.
    nested.Assign(m_buffer.data() + m_position, static_cast<std::size_t>(length));
    m_position += static_cast<std::uint64_t>(length);
    return nested;
}
