// CCalculationProcessFileReader: indexing the length-prefixed blocks and reading them back.
#include "CCalculationProcessFileReader.h"

#include "CDataStream.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace
{
// Width of the length before each block, so it is also the gap between one block's end and the
// next block's data.
constexpr std::int64_t kLengthBytes = 8;
// One fill of this window serves many small frames: with records of 100 bytes, prefix included, it
// yields 656 lengths.
constexpr std::size_t kWindowBytes = 64 * 1024;

std::int64_t DecodeLittleEndian(const unsigned char (&bytes)[8])
{
    // Shifting from the last byte down gives the same value on any host byte order: bytes 01 02
    // followed by zeros give 513. A set top bit survives the copy as a negative number, which Open
    // rejects as below 1.
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    std::int64_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}
} // namespace

bool CCalculationProcessFileReader::Open(const std::filesystem::path& path)
{
    // Drops the previous file's window too, which would otherwise answer ReadLength with the old
    // file's bytes.
    Reset();
    m_strWarning.clear();
    m_headerLengthInvalid = false;
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!stream->is_open())
    {
        m_strError = "文件无法打开";
        return false;
    }
    m_pStream = std::move(stream);

    m_pStream->seekg(0, std::ios::end);
    const std::int64_t fileSize = static_cast<std::int64_t>(m_pStream->tellg());
    // The size test comes first, so a failed tellg (-1) or a file under 8 bytes stops here. A
    // 20-byte file accepts header lengths 1 to 12.
    if (fileSize < kLengthBytes || !ReadLength(0, m_lHeaderLength) || m_lHeaderLength < 1 ||
        m_lHeaderLength > fileSize - kLengthBytes ||
        static_cast<std::uint64_t>(m_lHeaderLength) > CDataStream::kMaxBytes)
    {
        Reset();
        m_headerLengthInvalid = true;
        m_strError = "文件头长度无效（字节位置 0）";
        return false;
    }

    std::int64_t pos = kLengthBytes + m_lHeaderLength;
    m_lDataEnd = pos;
    for (;;)
    {
        if (fileSize - pos < kLengthBytes)
            break;
        std::int64_t length = 0;
        if (!ReadLength(pos, length) || length < 1)
            break; // a zero or negative length ends the file's usable part
        // Subtracting from the file size avoids the overflow that pos + length could reach with a
        // huge length. The frames indexed so far stay usable, and Open still succeeds.
        if (length > fileSize - pos - kLengthBytes)
        {
            m_strWarning = "警告: 最后一个数据块大小异常，文件可能损坏！";
            std::cerr << m_strWarning << std::endl;
            break;
        }
        // The index holds data offsets, past the prefix: a 10-byte header puts pos at 18 and the
        // first frame's data at 26.
        m_vFrameOffsets.push_back(pos + kLengthBytes);
        pos += kLengthBytes + length;
        m_lDataEnd = pos;
    }
    // Filling a window near the file's end leaves the end and fail bits set.
    m_pStream->clear();
    std::vector<char>().swap(m_window); // only the walk uses it
    return true;
}

void CCalculationProcessFileReader::Reset()
{
    if (m_pStream)
        m_pStream->close();
    m_pStream.reset();
    m_lHeaderLength = 0;
    m_lDataEnd = 0;
    // Swapping with an empty vector releases the memory, which clear() need not do.
    std::vector<std::int64_t>().swap(m_vFrameOffsets);
    std::vector<char>().swap(m_window);
    m_pBlock.reset();
    m_blockCapacity = 0;
    m_blockSize = 0;
}

bool CCalculationProcessFileReader::ReadHeaderBlock(CDataStream& out, std::atomic<std::uint64_t>* bytesRead)
{
    if (!m_pStream)
    {
        m_strError = "没有打开的文件";
        return false;
    }
    if (!ReadBlock(GetHeaderOffset(), m_lHeaderLength, bytesRead))
        return false;
    out.Assign(m_pBlock.get(), m_blockSize);
    return true;
}

bool CCalculationProcessFileReader::FrameExtent(std::int64_t FrameIndex, std::int64_t& offset, std::int64_t& size)
{
    const std::int64_t count = GetFrameCount();
    if (FrameIndex < 0 || FrameIndex >= count)
    {
        m_strError = "帧序号超出范围";
        return false;
    }
    const std::size_t i = static_cast<std::size_t>(FrameIndex);
    offset = m_vFrameOffsets[i];
    // Sizes are not stored but come from the neighbours: data offsets 26 and 54 give 54 - 8 - 26 =
    // 20 bytes. The last frame ends at m_lDataEnd, not at the file's end, so a cut tail is left
    // out.
    size = (FrameIndex == count - 1 ? m_lDataEnd : m_vFrameOffsets[i + 1] - kLengthBytes) - offset;
    return true;
}

bool CCalculationProcessFileReader::ReadFrameBytes(std::int64_t FrameIndex, const char*& data, std::size_t& size)
{
    std::int64_t offset = 0, length = 0;
    if (!FrameExtent(FrameIndex, offset, length) || !ReadBlock(offset, length))
        return false;
    // Points into the shared block buffer, which the next read overwrites or replaces and Reset
    // frees.
    data = m_pBlock.get();
    size = m_blockSize;
    return true;
}

bool CCalculationProcessFileReader::ReadFrameBlock(std::int64_t FrameIndex, CDataStream& out)
{
    const char* data = nullptr;
    std::size_t size = 0;
    if (!ReadFrameBytes(FrameIndex, data, size))
        return false;
    out.Assign(data, size);
    return true;
}

bool CCalculationProcessFileReader::ReadLastFrameBlock(CDataStream& out)
{
    // Without frames the index is -1, which FrameExtent refuses with its range error.
    return ReadFrameBlock(GetFrameCount() - 1, out);
}

// Reads into the reader's block buffer, grown only when a block is larger than any before; with
// a counter, in pieces, counting the bytes read.
bool CCalculationProcessFileReader::ReadBlock(std::int64_t offset, std::int64_t size,
                                              std::atomic<std::uint64_t>* bytesRead)
{
    if (offset < 0 || size < 1)
    {
        m_strError = "数据块的位置或长度无效（字节位置 " + std::to_string(offset) + "）";
        return false;
    }
    // Open does not hold frame lengths to this limit, so an oversized frame is indexed and fails
    // only when read.
    if (static_cast<std::uint64_t>(size) > CDataStream::kMaxBytes)
    {
        m_strError = "数据块超过 2147483647 字节（字节位置 " + std::to_string(offset) + "）";
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(size);
    if (bytes > m_blockCapacity)
    {
        // The old bytes need no copying. Capacity is updated after the allocation, so a throwing
        // new leaves buffer and capacity matching.
        m_pBlock.reset(new char[bytes]);
        m_blockCapacity = bytes;
    }
    // Stays 0 until the whole block has arrived, so a failed read leaves no size for partial
    // bytes.
    m_blockSize = 0;
    m_pStream->clear();
    m_pStream->seekg(offset);
    constexpr std::int64_t kPiece = std::int64_t(8) << 20;
    std::int64_t done = 0;
    while (done < size && *m_pStream)
    {
        // With a counter, 20 MiB arrives as 8, 8 and 4 MiB; without one, a single read takes the
        // whole block.
        const std::int64_t n = bytesRead != nullptr ? std::min(kPiece, size - done) : size;
        m_pStream->read(m_pBlock.get() + done, n);
        if (m_pStream->gcount() != n)
            break;
        done += n;
        if (bytesRead != nullptr)
            bytesRead->store(static_cast<std::uint64_t>(done), std::memory_order_relaxed);
    }
    if (!*m_pStream || done != size)
    {
        m_pStream->clear();
        m_strError = "数据块读取失败（字节位置 " + std::to_string(offset) + "）";
        return false;
    }
    m_blockSize = bytes;
    return true;
}

bool CCalculationProcessFileReader::ReadLength(std::int64_t offset, std::int64_t& length)
{
    const std::int64_t windowEnd = m_windowStart + static_cast<std::int64_t>(m_window.size());
    // An emptied window misses for any offset, whatever m_windowStart still holds, so Reset need
    // not clear that.
    if (offset < m_windowStart || offset + kLengthBytes > windowEnd)
    {
        m_window.resize(kWindowBytes);
        m_pStream->clear();
        m_pStream->seekg(offset);
        m_pStream->read(m_window.data(), static_cast<std::streamsize>(m_window.size()));
        // Cut to the bytes really read, so the window never claims bytes past the file's end.
        m_window.resize(static_cast<std::size_t>(m_pStream->gcount()));
        m_windowStart = offset;
        if (m_window.size() < static_cast<std::size_t>(kLengthBytes))
            return false;
    }
    unsigned char bytes[8];
    std::memcpy(bytes, m_window.data() + (offset - m_windowStart), sizeof bytes);
    length = DecodeLittleEndian(bytes);
    return true;
}
