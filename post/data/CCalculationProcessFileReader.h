// CCalculationProcessFileReader: random access to the blocks of a calculation-process file.
//
// The file is a sequence of [8-byte little-endian length][CDataStream bytes] records: the
// header first, then one record per saved frame. Open walks only the 8-byte lengths (one seek
// and one small read per frame), so opening a file of many gigabytes reads no frame data.
// Only complete blocks are indexed: a last block cut short by a crashed run is left out with a
// warning. The reader keeps the file open until Reset; reads must not overlap (one thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class CDataStream;

class CCalculationProcessFileReader
{
public:
    CCalculationProcessFileReader() = default;
    ~CCalculationProcessFileReader() = default;
    CCalculationProcessFileReader(const CCalculationProcessFileReader&) = delete;
    CCalculationProcessFileReader& operator=(const CCalculationProcessFileReader&) = delete;
    // An open reads into a reader apart, which the model's takes once the file proved sound.
    CCalculationProcessFileReader(CCalculationProcessFileReader&&) = default;
    CCalculationProcessFileReader& operator=(CCalculationProcessFileReader&&) = default;

    // Opens the file and indexes its complete frame blocks. True also when no frame is indexed.
    // A failure leaves the reader empty, with the reason in GetError(); HeaderLengthInvalid()
    // then tells a file that opened but cannot hold the header its first 8 bytes announce (cut
    // inside its header, or a length below 1) from a file that could not be opened at all.
    bool Open(const std::filesystem::path& path);
    bool HeaderLengthInvalid() const { return m_headerLengthInvalid; }
    // Closes the file and empties the index; the error and warning texts are kept.
    void Reset();

    std::int64_t GetFrameCount() const { return static_cast<std::int64_t>(m_vFrameOffsets.size()); }
    std::int64_t GetHeaderLength() const { return m_lHeaderLength; }
    bool IsOpen() const { return m_pStream != nullptr; }

    // Each read replaces out's buffer with the block's bytes (position 0, flag unchanged) and
    // leaves out untouched on failure.
    // `bytesRead` (when given) follows the header's bytes read so far, for a progress bar.
    bool ReadHeaderBlock(CDataStream& out, std::atomic<std::uint64_t>* bytesRead = nullptr);
    bool ReadFrameBlock(std::int64_t FrameIndex, CDataStream& out);
    bool ReadLastFrameBlock(CDataStream& out);
    // Reads frame block FrameIndex into the reader's own buffer, which is reused from frame to
    // frame (no allocation once it is large enough); data stays valid until the next read.
    bool ReadFrameBytes(std::int64_t FrameIndex, const char*& data, std::size_t& size);

    const std::string& GetError() const { return m_strError; }
    // The warning of the last Open about a damaged last block; empty when there was none.
    const std::string& GetWarning() const { return m_strWarning; }

    // Byte offset of the header's data (just past its length).
    static constexpr std::int64_t GetHeaderOffset() { return 8; }
    // Byte offset of frame i's data (just past its length).
    std::int64_t GetFrameOffset(std::int64_t i) const { return m_vFrameOffsets.at(static_cast<std::size_t>(i)); }

private:
    bool ReadBlock(std::int64_t offset, std::int64_t size, std::atomic<std::uint64_t>* bytesRead = nullptr);
    bool FrameExtent(std::int64_t FrameIndex, std::int64_t& offset, std::int64_t& size);
    bool ReadLength(std::int64_t offset, std::int64_t& length);

    // A window of the file kept while Open walks the lengths, so that a file of many small
    // frames is indexed with one read per window rather than one per frame.
    std::vector<char> m_window;
    std::int64_t m_windowStart = 0;

    std::unique_ptr<std::ifstream> m_pStream;
    std::int64_t m_lHeaderLength = 0;
    std::int64_t m_lDataEnd = 0;               // just past the last complete frame block
    std::vector<std::int64_t> m_vFrameOffsets; // FrameOffsetTable: data offset of each frame
    std::unique_ptr<char[]> m_pBlock;          // the last block read
    std::size_t m_blockCapacity = 0;
    std::size_t m_blockSize = 0;
    std::string m_strError;
    std::string m_strWarning;
    bool m_headerLengthInvalid = false; // the last Open failed on the header length
};
