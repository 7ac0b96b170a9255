// The project file's wrapper: byte layout, map encoding of every value type a saved map holds,
// and the staging reader against damaged and hostile bytes.
#include "ProjectFileContent.h"

#include "CDataStream.h"
#include "CPreModel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QStringList>
#include <QVector3D>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Copies the stream's bytes from offset `from` to its end as unsigned values, so that they compare
// directly with lists of plain numbers. `from` must not lie past s.Size(), or the range would run
// backwards.
std::vector<unsigned char> Bytes(const CDataStream& s, std::size_t from = 0)
{
    return std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(s.Data()) + from,
                                      reinterpret_cast<const unsigned char*>(s.Data()) + s.Size());
}

// Besides the round trip below, this map is the first geometry item of SampleProject, so a value
// type added here also goes through the staging, cut and flipped-byte tests.
QVariantMap EveryKindOfValue()
{
    QVariantMap m;
    m.insert("Text", QStringLiteral("矩形 1"));
    m.insert("Int", 7);
    m.insert("Double", 2.5);
    m.insert("Bool", true);
    m.insert("Ints", QVariant::fromValue(QList<int>{1, -2, 3}));
    m.insert("Floats", QVariant::fromValue(QList<float>{0.5f, 1.25f}));
    m.insert("Doubles", QVariant::fromValue(QList<double>{0.1, 1e300}));
    m.insert("Strings", QStringList{"a", "", "中"});
    m.insert("Rings", QVariant::fromValue(QList<QStringList>{{"-5.0", "0.0"}, {}}));
    m.insert("Colour", QVector3D(1, 0.5f, 0));
    m.insert("Nested", QVariantMap{{"k", 1}});
    m.insert("List", QVariantList{1, QStringLiteral("x")});
    return m;
}

// A project with a model part holding some content, two geometry items, a solver item and settings.
std::vector<char> SampleProject(std::size_t* modelEnd = nullptr)
{
    // The model part goes first and the wrapper is appended to the same stream, so the stream's
    // size between the two writes is the offset at which the wrapper starts. The staging tests aim
    // their damage with it.
    CPreModel model;
    const int group = model.GetDiskStore().AddMaterialGroup("g");
    model.GetDiskStore().AddDisk(0, 0, 1, group);
    model.GetDiskStore().AddDisk(2, 0, 1, group);
    CDataStream s;
    model.Save(s);
    if (modelEnd != nullptr)
        *modelEnd = s.Size();
    CProjectWrapper w;
    w.geometryItems.push_back({QStringLiteral("矩形"), EveryKindOfValue()});
    w.geometryItems.push_back({QStringLiteral("多边形"), QVariantMap{{"GeoType", 3}}});
    w.solverItems.push_back({QStringLiteral("DDA求解器"), QVariantMap{{"TimeStep", QStringLiteral("0.001")}}});
    w.settings = QVariantMap{{"ModelInfo", QStringLiteral("info")}, {"ModelCreatTime", QStringLiteral("t")}};
    WriteProjectWrapper(s, w);
    return std::vector<char>(s.Data(), s.Data() + s.Size());
}

bool Stage(const std::vector<char>& bytes, CProjectWrapper& w)
{
    std::size_t end = 0;
    std::string error;
    return StageProjectFile(bytes.data(), bytes.size(), w, end, error);
}
} // namespace

TEST(ProjectFileBytes, ByteVectorAndEmptyWrapperLayout)
{
    CDataStream s;
    s << std::vector<char>{0x41, 0x42};
    // Tag 7 opens the vector, tag 2 the 32-bit count, whose value 2 follows low byte first, and
    // every char then has its own tag 1. A vector of n chars thus takes 6 + 2n bytes, here 10.
    EXPECT_EQ(Bytes(s), (std::vector<unsigned char>{7, 2, 2, 0, 0, 0, 1, 0x41, 1, 0x42}));
    std::vector<char> back;
    s >> back;
    EXPECT_EQ(back, (std::vector<char>{0x41, 0x42}));

    // No items: two zero counts, then the settings' byte vector.
    CDataStream w;
    CProjectWrapper empty;
    empty.settings.insert("ModelInfo", QString());
    WriteProjectWrapper(w, empty);
    const std::vector<unsigned char> all = Bytes(w);
    // Two counts of 5 bytes and a vector header of 6 make 16, the least that the checks below may
    // index.
    ASSERT_GE(all.size(), 16u);
    EXPECT_EQ(std::vector<unsigned char>(all.begin(), all.begin() + 10),
              (std::vector<unsigned char>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(all[10], 7);
    CProjectWrapper read;
    std::string error;
    w.SetPosition(0);
    ASSERT_TRUE(ReadProjectWrapper(w, read, error)) << error;
    EXPECT_TRUE(read.geometryItems.empty());
    EXPECT_TRUE(read.solverItems.empty());
    EXPECT_EQ(read.settings, empty.settings);

    // A byte vector of count 0 is an empty map.
    const char zero[] = {0, 0, 0, 0, 0, 0, 7, 2, 0, 0, 0, 0};
    CDataStream z;
    z.WriteInt32(0);
    z.WriteInt32(0);
    // Skips the array's six leading zeros and writes just the vector's header: tag 7, tag 2 and a
    // count of 0.
    z.WriteRaw(zero + 6, 6);
    z.SetPosition(0);
    // An entry left from before shows that reading replaces the settings instead of adding to
    // them.
    read.settings.insert("x", 1);
    ASSERT_TRUE(ReadProjectWrapper(z, read, error)) << error;
    EXPECT_TRUE(read.settings.isEmpty());
}

TEST(ProjectFileBytes, EveryValueTypeOfASavedMapDecodes)
{
    const QVariantMap m = EveryKindOfValue();
    QVariantMap back;
    std::string error;
    ASSERT_TRUE(DecodePropertyMap(EncodePropertyMap(m), back, error)) << error;
    EXPECT_EQ(back, m);
    EXPECT_EQ(back.value("Rings").value<QList<QStringList>>(), (QList<QStringList>{{"-5.0", "0.0"}, {}}));
    EXPECT_EQ(back.value("Floats").value<QList<float>>(), (QList<float>{0.5f, 1.25f}));
    EXPECT_EQ(back.value("Colour").value<QVector3D>(), QVector3D(1, 0.5f, 0));
}

TEST(ProjectFileBytes, HostileMapsAreRefusedBeforeQtReads)
{
    const auto encode = [](const QVariantMap& m) { return EncodePropertyMap(m); };
    struct Case
    {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<Case> cases;
    // A float list whose count says 2^31 - 1.
    {
        std::vector<char> b = encode(QVariantMap{{"VertData", QVariant::fromValue(QList<float>{1, 2})}});
        const char* name = "QList<float>";
        auto at = std::search(b.begin(), b.end(), name, name + std::strlen(name));
        ASSERT_NE(at, b.end());
        // QDataStream writes a type name with its terminating NUL, so the list's count starts 12 +
        // 1 bytes after the name's first letter. It is stored high byte first, hence 7F FF FF FF.
        const std::size_t count = static_cast<std::size_t>(at - b.begin()) + std::strlen(name) + 1;
        b[count] = 0x7F, b[count + 1] = b[count + 2] = b[count + 3] = char(0xFF);
        cases.push_back({"huge list count", b});
    }
    {
        std::vector<char> b = encode(QVariantMap{{"a", 1}});
        // The count is stored high byte first, so one entry, 00 00 00 01, turns into 7F 00 00 01,
        // which is 2130706433 entries.
        b[0] = 0x7F; // entry count
        cases.push_back({"huge entry count", b});
    }
    {
        std::vector<char> b = encode(QVariantMap{{"a", QVariant::fromValue(QList<int>{1})}});
        const char* name = "QList<int>";
        auto at = std::search(b.begin(), b.end(), name, name + std::strlen(name));
        // Both names have 10 characters, so the stored name length still fits and the lookup of
        // the type is what has to fail.
        std::memcpy(&*at, "QList<abc>", 10);
        cases.push_back({"unregistered type name", b});
    }
    {
        std::vector<char> b = encode(QVariantMap{{"a", 1}});
        b.push_back(0);
        cases.push_back({"trailing byte", b});
    }
    {
        std::vector<char> b = encode(QVariantMap{{"a", QStringLiteral("text")}});
        // The text is stored as UTF-16, 8 bytes for four letters; 7 are left for a length that
        // still says 8.
        b.pop_back();
        cases.push_back({"cut text", b});
    }
    for (const Case& c : cases)
    {
        QVariantMap out{{"kept", 1}};
        std::string error;
        EXPECT_FALSE(DecodePropertyMap(c.bytes, out, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ProjectFileStaging, ReadsAWholeProjectAndRefusesEveryCut)
{
    std::size_t modelEnd = 0;
    const std::vector<char> bytes = SampleProject(&modelEnd);
    CProjectWrapper w;
    std::size_t end = 0;
    std::string error;
    ASSERT_TRUE(StageProjectFile(bytes.data(), bytes.size(), w, end, error)) << error;
    EXPECT_EQ(end, modelEnd);
    ASSERT_EQ(w.geometryItems.size(), 2u);
    EXPECT_EQ(w.geometryItems[0].text, QStringLiteral("矩形"));
    EXPECT_EQ(w.geometryItems[0].map, EveryKindOfValue());
    EXPECT_EQ(w.geometryItems[1].text, QStringLiteral("多边形"));
    ASSERT_EQ(w.solverItems.size(), 1u);
    EXPECT_EQ(w.solverItems[0].map.value("TimeStep").toString(), QStringLiteral("0.001"));
    EXPECT_EQ(w.settings.value("ModelInfo").toString(), QStringLiteral("info"));

    // Every cut inside the wrapper, and a stride of cuts through the model part, fails.
    for (std::size_t cut = 0; cut < bytes.size(); cut += (cut < modelEnd ? 7 : 1))
    {
        CProjectWrapper part;
        EXPECT_FALSE(Stage(std::vector<char>(bytes.begin(), bytes.begin() + cut), part)) << cut;
        // The wrapper is new for every cut, so its being empty shows that a failed staging hands
        // out no half-read items.
        EXPECT_TRUE(part.geometryItems.empty() && part.settings.isEmpty()) << cut;
    }
}

TEST(ProjectFileStaging, FlippedBytesAndHugeCountsNeverReadOutside)
{
    std::size_t modelEnd = 0;
    const std::vector<char> bytes = SampleProject(&modelEnd);
    for (std::size_t i = modelEnd; i < bytes.size(); ++i)
        for (unsigned char mask : {0x01, 0x80, 0xFF})
        {
            std::vector<char> damaged = bytes;
            // The masks flip the lowest bit, the highest bit and the whole byte: a count byte of 2
            // becomes 3, 130 or 253.
            damaged[i] = static_cast<char>(damaged[i] ^ mask);
            CProjectWrapper w;
            Stage(damaged, w); // either outcome; ASan and UBSan watch the reads
        }
    // Record counts beyond the bytes left.
    for (std::int32_t count : {-1, 3, 1 << 20, 0x7FFFFFFF})
    {
        std::vector<char> damaged = bytes;
        // The + 1 steps over the tag of the geometry items' count. The true count is 2, so 3 is
        // the smallest lie: the third record would have to start in the solver items' count.
        std::memcpy(damaged.data() + modelEnd + 1, &count, 4);
        CProjectWrapper w;
        EXPECT_FALSE(Stage(damaged, w)) << count;
    }
}

TEST(ProjectFileStaging, AWrongModelPartFailsWithoutReadingTheWrapper)
{
    std::vector<char> bytes = SampleProject();
    const char* version = "V1.1";
    auto at = std::search(bytes.begin(), bytes.end(), version, version + 4);
    ASSERT_NE(at, bytes.end());
    // V1.1 becomes V1.2 with the text's length unchanged, so the stream still parses and the
    // version itself is what gets refused.
    at[3] = '2';
    CProjectWrapper w;
    EXPECT_FALSE(Stage(bytes, w));
    EXPECT_TRUE(w.geometryItems.empty());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
