// ProjectFileContent: staging reader and writer of the project file's wrapper.
#include "ProjectFileContent.h"

#include "CDataStream.h"
#include "CPreModel.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVector3D>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

// QDataStream finds a non-built-in value type by its name when it loads a QVariant, so these names
// must be registered before a map is decoded. DecodePropertyMap calls this every time, and the
// once flag makes repeated and concurrent calls harmless.
void RegisterProjectMapTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<QList<int>>("QList<int>");
        qRegisterMetaType<QList<float>>("QList<float>");
        qRegisterMetaType<QList<double>>("QList<double>");
        qRegisterMetaType<QStringList>("QStringList");
        qRegisterMetaType<QList<QStringList>>("QList<QStringList>");
        qRegisterMetaType<QVector3D>("QVector3D");
    });
}

namespace
{
// --- the walk over QDataStream bytes (big-endian, stream version Qt_6_0) -----------------------
//
// Only the value kinds a property map can hold are accepted; each is walked with the exact size
// Qt writes for it (floats are written as doubles at this version). Counts are checked against
// the bytes left before anything is read, so Qt never reserves for elements that are not there.
constexpr std::uint32_t kNullLength = 0xFFFFFFFFu;
// The top map is walked at depth 0 and its values at depth 1, so values down to depth 16 are
// accepted and depth 17 is refused. This bounds the recursion between Variant and Map, and with it
// the stack a nested file can use.
constexpr int kMaxDepth = 16;

// Steps over an encoded map without building any value. It borrows the bytes, which must outlive
// it. Each step returns false on failure, the callers pass that straight up, and the first reason
// is kept. A successful Map does not mean that all bytes were used, so the caller must ask AtEnd
// too.
class CMapWalk
{
public:
    CMapWalk(const char* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Map(int depth)
    {
        std::uint32_t n = 0;
        // A key is at least 4 bytes, a value at least 5.
        if (!Count(n, 9))
            return false;
        for (std::uint32_t i = 0; i < n; ++i)
            if (!String() || !Variant(depth + 1))
                return false;
        return true;
    }
    bool AtEnd() const { return m_pos == m_size; }
    const std::string& Error() const { return m_error; }

private:
    // Every advance of m_pos is checked against this value first, so m_pos never passes m_size and
    // the subtraction cannot wrap.
    std::size_t Left() const { return m_size - m_pos; }
    // Returns false so that a caller can report and leave in one statement. Only the first reason
    // is stored, so an outer step that fails as a consequence does not hide the cause.
    bool Fail(const char* why)
    {
        if (m_error.empty())
            m_error = why;
        return false;
    }
    bool Skip(std::size_t bytes)
    {
        // The size is compared with what is left instead of being added to m_pos, since such a sum
        // could overflow.
        if (bytes > Left())
            return Fail("属性数据不完整");
        m_pos += bytes;
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        if (Left() < 4)
            return Fail("属性数据不完整");
        const auto* p = reinterpret_cast<const unsigned char*>(m_data + m_pos);
        // The most significant byte comes first: 00 00 01 02 gives 258. The bytes are read as
        // unsigned so that values from 0x80 up are not sign-extended, and widened before the shift
        // so that the top byte does not reach an int's sign bit.
        v = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        m_pos += 4;
        return true;
    }
    // A count whose elements (each at least minBytes) must fit the bytes left.
    bool Count(std::uint32_t& n, std::size_t minBytes)
    {
        if (!U32(n))
            return false;
        // The product is formed in 64 bits, because a count near the 32-bit limit times 9 would
        // wrap and seem to fit. With 100 bytes left and 9 per entry, 11 entries pass and 12 are
        // refused.
        if (static_cast<std::uint64_t>(n) * minBytes > Left())
            return Fail("属性数据的数量超出剩余字节");
        return true;
    }
    // QString and QByteArray: a length (0xFFFFFFFF = null), then the bytes.
    bool Bytes(bool evenOnly)
    {
        std::uint32_t length = 0;
        if (!U32(length))
            return false;
        // The null mark has to be tested before the even-length rule: 0xFFFFFFFF is odd, and a
        // null string would otherwise be refused.
        if (length == kNullLength)
            return true;
        if (evenOnly && (length % 2) != 0)
            return Fail("属性文本长度无效");
        return Skip(length);
    }
    bool String() { return Bytes(true); }
    bool StringList()
    {
        std::uint32_t n = 0;
        if (!Count(n, 4))
            return false;
        for (std::uint32_t i = 0; i < n; ++i)
            if (!String())
                return false;
        return true;
    }
    bool FixedList(std::size_t elementBytes)
    {
        std::uint32_t n = 0;
        // Count has already shown that the product fits the bytes left, so the multiplication for
        // Skip cannot wrap.
        return Count(n, elementBytes) && Skip(static_cast<std::size_t>(n) * elementBytes);
    }
    bool Variant(int depth)
    {
        if (depth > kMaxDepth)
            return Fail("属性数据嵌套过深");
        std::uint32_t type = 0;
        // The null flag is stepped over without being looked at: the value's bytes follow it
        // either way.
        if (!U32(type) || !Skip(1)) // the type id, then the null flag
            return false;
        switch (type)
        {
        case QMetaType::UnknownType: return true;
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar: return Skip(1);
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::QChar: return Skip(2);
        case QMetaType::Int:
        case QMetaType::UInt: return Skip(4);
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: return Skip(8);
        case QMetaType::QString: return String();
        case QMetaType::QByteArray: return Bytes(false);
        case QMetaType::QStringList: return StringList();
        // The depth is passed on unchanged because Map adds one for its values itself. The list
        // below has no such helper and adds the one in its own loop.
        case QMetaType::QVariantMap: return Map(depth);
        case QMetaType::QVariantList: {
            std::uint32_t n = 0;
            if (!Count(n, 5))
                return false;
            for (std::uint32_t i = 0; i < n; ++i)
                if (!Variant(depth + 1))
                    return false;
            return true;
        }
        // Three coordinates written as doubles, 8 bytes each. The colour below is one byte for its
        // kind and five 16-bit components, 11 in all.
        case QMetaType::QVector3D: return Skip(24);
        case QMetaType::QColor: return Skip(11);
        case QMetaType::User: return UserType();
        // The size of an unlisted type is not known, so the walk could not find the next entry and
        // has to stop.
        default: return Fail("属性数据含有未知的值类型");
        }
    }
    bool UserType()
    {
        // The type's name as written for a char*: a length counting the closing NUL, then the bytes.
        std::uint32_t length = 0;
        // A length of 0 is refused before length - 1 is used, which would wrap. "QList<int>" has
        // 10 characters and is stored with length 11.
        if (!U32(length) || length == 0 || length > 64 || length > Left())
            return Fail("属性数据的类型名无效");
        const std::string name(m_data + m_pos, length - 1);
        if (m_data[m_pos + length - 1] != '\0')
            return Fail("属性数据的类型名无效");
        m_pos += length;
        if (name == "QList<int>")
            return FixedList(4);
        if (name == "QList<float>" || name == "QList<double>")
            return FixedList(8);
        // In Qt 6 QStringList is another name for QList<QString>, so the same type can appear in a
        // file under either spelling.
        if (name == "QList<QStringList>" || name == "QList<QList<QString>>")
        {
            std::uint32_t n = 0;
            if (!Count(n, 4))
                return false;
            for (std::uint32_t i = 0; i < n; ++i)
                if (!StringList())
                    return false;
            return true;
        }
        // The joined text is a temporary, which is fine because Fail copies it into m_error before
        // the statement ends.
        return Fail(("属性数据含有未知的值类型 " + name).c_str());
    }

    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::string m_error;
};

// Smallest record: STRING (tag and count) and an empty byte vector (tag, tag and count).
constexpr std::size_t kMinRecordBytes = 5 + 6;

// Reads a count and then that many pairs of text and encoded map. On failure the records read so
// far stay in the vector, so callers pass one they can throw away, as ReadProjectWrapper does.
bool ReadRecords(CDataStream& stream, std::vector<CProjectItemRecord>& records, const char* section, std::string& error)
{
    const auto at = [](std::uint64_t position) { return "（字节位置 " + std::to_string(position) + "）"; };
    std::int32_t n = 0;
    const std::uint64_t countAt = stream.Position();
    if (!stream.ReadInt32(n))
    {
        error = std::string(section) + "：数量缺失" + at(countAt);
        return false;
    }
    // The sign is tested first, since a negative count would turn into a huge unsigned one. With
    // 110 bytes remaining at most 10 records are possible, and a larger count fails here, before
    // reserve is called.
    if (n < 0 || static_cast<std::uint64_t>(n) * kMinRecordBytes > stream.Remaining())
    {
        error = std::string(section) + "：数量 " + std::to_string(n) + " 超出文件剩余数据" + at(countAt);
        return false;
    }
    records.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
    {
        std::string text;
        std::vector<char> bytes;
        CProjectItemRecord record;
        std::string why;
        // Taken before the record is read, so both error messages below point to where the record
        // starts and not to where reading stopped.
        const std::uint64_t recordAt = stream.Position();
        if (!stream.ReadString(text) || !stream.Read(bytes))
        {
            error = std::string(section) + " 第 " + std::to_string(i + 1) + " 条：数据不完整" + at(recordAt);
            return false;
        }
        if (!DecodePropertyMap(bytes, record.map, why))
        {
            error = std::string(section) + " 第 " + std::to_string(i + 1) + " 条：" + why + at(recordAt);
            return false;
        }
        record.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        records.push_back(std::move(record));
    }
    return true;
}

// Writes exactly what ReadRecords expects: the count, then text and map for each record. The two
// have to be changed together.
void WriteRecords(CDataStream& stream, const std::vector<CProjectItemRecord>& records)
{
    stream.WriteInt32(static_cast<std::int32_t>(records.size()));
    for (const CProjectItemRecord& record : records)
    {
        // The UTF-8 bytes need a named variable, because the string_view passed on only points
        // into them.
        const QByteArray text = record.text.toUtf8();
        stream.WriteString(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        stream << EncodePropertyMap(record.map);
    }
}
} // namespace

// An empty map becomes zero bytes instead of an encoded count of 0, and DecodePropertyMap turns
// zero bytes back into an empty map.
std::vector<char> EncodePropertyMap(const QVariantMap& map)
{
    if (map.isEmpty())
        return {};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The version is fixed and must equal the one set for decoding. The sizes in CMapWalk hold
        // for this version, so a change here has to be made in all three places.
        out.setVersion(QDataStream::Qt_6_0);
        out << map;
    }
    return std::vector<char>(bytes.constBegin(), bytes.constEnd());
}

// Checks the bytes with CMapWalk first and only then lets Qt decode them. The map is cleared at
// the start and assigned at the very end, so after a failure it is empty, never half filled.
bool DecodePropertyMap(const std::vector<char>& bytes, QVariantMap& map, std::string& error)
{
    map.clear();
    if (bytes.empty())
        return true;
    RegisterProjectMapTypes();
    CMapWalk walk(bytes.data(), bytes.size());
    if (!walk.Map(0))
    {
        error = walk.Error();
        return false;
    }
    if (!walk.AtEnd())
    {
        error = "属性数据之后有多余字节";
        return false;
    }
    // fromRawData does not copy, so raw is valid only as long as bytes is left alone; both last to
    // the end of this function.
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QDataStream in(raw);
    in.setVersion(QDataStream::Qt_6_0);
    QVariantMap decoded;
    in >> decoded;
    // The walk has checked the structure, but Qt has the last word: its status must be good and it
    // must have used every byte, or the two disagree about the format.
    if (in.status() != QDataStream::Ok || !in.atEnd())
    {
        error = "属性数据无法解码";
        return false;
    }
    map = std::move(decoded);
    return true;
}

// The order is geometry items, solver items, settings. Nothing in the stream names the parts, so
// ReadProjectWrapper must read them in the same order.
void WriteProjectWrapper(CDataStream& stream, const CProjectWrapper& wrapper)
{
    WriteRecords(stream, wrapper.geometryItems);
    WriteRecords(stream, wrapper.solverItems);
    stream << EncodePropertyMap(wrapper.settings);
}

bool ReadProjectWrapper(CDataStream& stream, CProjectWrapper& wrapper, std::string& error)
{
    // Everything is read into a local wrapper and moved out at the end, so the caller's wrapper is
    // unchanged when any part fails.
    CProjectWrapper read;
    std::vector<char> settings;
    std::string why;
    // The solver records start where the geometry records end. The || stops at the first failure,
    // so error keeps the message for the section that failed.
    if (!ReadRecords(stream, read.geometryItems, "几何项", error) ||
        !ReadRecords(stream, read.solverItems, "求解器项", error))
        return false;
    const std::uint64_t settingsAt = stream.Position();
    if (!stream.Read(settings))
    {
        error = "全局设置：数据缺失（字节位置 " + std::to_string(settingsAt) + "）";
        return false;
    }
    if (!DecodePropertyMap(settings, read.settings, why))
    {
        error = "全局设置：" + why + "（字节位置 " + std::to_string(settingsAt) + "）";
        return false;
    }
    wrapper = std::move(read);
    return true;
}

// Loads the whole file without touching the caller's data: first the model part into a scratch
// model, then the wrapper, then a test that nothing follows. wrapper and modelPartEnd are set only
// when all three succeed; on failure only error is written.
bool StageProjectFile(const char* data, std::size_t size, CProjectWrapper& wrapper, std::size_t& modelPartEnd,
                      std::string& error)
{
    CDataStream stream;
    stream.Assign(data, size);
    // The scratch model has no observers: its refusals go nowhere, and it is dropped at the end.
    auto scratch = std::make_unique<CPreModel>();
    std::string reason;
    if (!scratch->Load(stream, reason))
    {
        error = "模型数据无法读取：" + reason;
        return false;
    }
    // The stream stands just behind the model part once Load has succeeded, so this offset is the
    // length of the model data and the place where the wrapper begins.
    const std::size_t end = static_cast<std::size_t>(stream.Position());
    // Only the end position was needed from the scratch model. Releasing it now keeps a full model
    // from staying in memory while the wrapper is read.
    scratch.reset();
    CProjectWrapper read;
    if (!ReadProjectWrapper(stream, read, error))
        return false;
    if (!stream.AtEnd())
    {
        error = "全局设置之后有多余数据（字节位置 " + std::to_string(stream.Position()) + "）";
        return false;
    }
    wrapper = std::move(read);
    modelPartEnd = end;
    return true;
}
