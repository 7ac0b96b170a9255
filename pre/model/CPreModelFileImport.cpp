// The model-file import: a ".VXF2" written by the solver (or the post-processor) replaces the
// model. The file is read completely into plain records and checked, then applied to a separate
// model and, only when that worked, to this one.
#include "CDataStream.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "CPreTaskExport.h"
#include "FileBytes.h"

#include <map>
#include <stdexcept>

namespace
{

constexpr const char* kOpenMessage = "无法打开文件:";
constexpr const char* kVersionMessage = "无法识别版本信息:";
constexpr const char* kDamagedMessage = "模型文件数据错误，无法读取，模型未改变！";
constexpr const char* kDefaultGroup = "默认分组";

struct CReadFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Strict reads: a missing value or one of another kind ends the import.
class CStrictReader
{
public:
    explicit CStrictReader(CDataStream& stream) : m_s(stream) {}
    int Int()
    {
        std::int32_t v = 0;
        if (!m_s.ReadInt32(v))
            Fail("INT32");
        return v;
    }
    double Dbl()
    {
        double v = 0;
        if (!m_s.ReadDouble(v))
            Fail("DOUBLE");
        return v;
    }
    bool Bool()
    {
        bool v = false;
        if (!m_s.ReadBool(v))
            Fail("BOOL");
        return v;
    }
    std::string Str()
    {
        std::string v;
        if (!m_s.ReadString(v))
            Fail("STRING");
        return v;
    }
    // A count of records each at least minBytes long.
    int Count(std::size_t minBytes)
    {
        const int n = Int();
        if (n < 0 || static_cast<std::uint64_t>(n) > m_s.Remaining() / minBytes)
            Fail("count");
        return n;
    }
    std::vector<double> Extra()
    {
        std::vector<double> v(static_cast<std::size_t>(Count(9)));
        for (double& x : v)
            x = Dbl();
        return v;
    }
    template <class T> void Read(T& target)
    {
        if (!m_s.Read(target))
            Fail("container");
    }
    CDataStream& Stream() { return m_s; }
    [[noreturn]] void Fail(const char* what) const
    {
        throw CReadFailure(std::string("missing ") + what + " at byte " + std::to_string(m_s.Position()));
    }

private:
    CDataStream& m_s;
};

struct CReadDisk
{
    std::unique_ptr<CPreDisk> disk;
    std::vector<CPreDiskDiskContact> contacts;
    std::vector<CPreDiskFixedLineContact> fixedContacts;
    std::vector<CPreDiskMovableLineContact> movableContacts;
    std::vector<CPreBond> bonds;
    std::vector<CPreCrack> cracks;
};

struct CReadGroup
{
    std::string name;
    int material = -1;
    std::vector<int> members;
};

void ReadLineValues(CStrictReader& r, CPreLineSegment& l, std::array<double, 6>& parameters)
{
    l.GroupId = r.Int();
    l.Selected = r.Int() != 0 ? 1 : 0;
    for (double* v : {&l.X1, &l.Y1, &l.X2, &l.Y2, &l.NormalX, &l.NormalY, &l.Offset, &l.Length})
        *v = r.Dbl();
    for (double& v : parameters)
        v = r.Dbl();
}

bool VersionAccepted(const std::string& text)
{
    const std::size_t v = text.rfind('V');
    std::string number = v == std::string::npos ? text : text.substr(v + 1);
    const char* blanks = " \t\r\n";
    const std::size_t first = number.find_first_not_of(blanks);
    if (first == std::string::npos)
        return false;
    number = number.substr(first, number.find_last_not_of(blanks) - first + 1);
    return number == "1.1";
}

} // namespace

bool CPreModel::ReadTaskData(CDataStream& stream, std::string& error)
{
    CStrictReader r(stream);
    try
    {
        std::set<std::string> outputNames;
        r.Read(outputNames);

        // Disks with their five lists.
        std::vector<CReadDisk> disks(static_cast<std::size_t>(r.Count(40)));
        for (std::size_t i = 0; i < disks.size(); ++i)
        {
            CReadDisk& rd = disks[i];
            rd.disk = std::make_unique<CPreDisk>();
            CPreDiskData& d = rd.disk->Current;
            d.MaterialGroupId = r.Int();
            r.Int(); // the selected flag: imported disks start unselected
            for (double* v : {&d.X, &d.Y, &d.Radius, &d.Density, &d.YoungModulus, &d.FrictionalCoefficient,
                              &d.VelocityReductionIndex, &d.AntiRollingCoefficient, &d.Cohesion, &d.InitVelocityX,
                              &d.InitVelocityY, &d.InitRotationalVelocity, &d.GravityX, &d.GravityY,
                              &d.InitDisplacementX, &d.InitDisplacementY, &d.InitPointLoadX, &d.InitPointLoadY,
                              &d.ConstraintDirectionX, &d.ConstraintDirectionY, &d.ConstraintDisplacement,
                              &d.ConstraintStiffness, &d.PointConstraintX, &d.PointConstraintY,
                              &d.PointConstraintStiffness, &d.WaveVelocityX, &d.WaveVelocityY, &d.ConstantLoadX,
                              &d.ConstantLoadY})
                *v = r.Dbl();
            d.JointSideCode = r.Int();
            for (double* v : {&d.JointNormalX, &d.JointNormalY, &d.JointOffset, &d.JointFrictionFactor, &d.JointYoungModulus})
                *v = r.Dbl();
            d.CustomValues = r.Extra();
            rd.disk->Id = static_cast<int>(i);
            d.Selected = 0;
            PreTaskExport::StoreWorkingValues(*rd.disk);

            rd.contacts.resize(static_cast<std::size_t>(r.Count(30)));
            for (CPreDiskDiskContact& c : rd.contacts)
            {
                c.SecondDiskId = r.Int(), c.StateCode = r.Int(), c.JointFlag = r.Int();
                c.Distance = r.Dbl(), c.StateValue1 = r.Dbl(), c.StateValue2 = r.Dbl(), c.StateValue3 = r.Dbl();
                c.StateInt = r.Int();
                c.StateValue4 = r.Dbl(), c.StateValue5 = r.Dbl();
                c.ExtraValues = r.Extra();
            }
            rd.fixedContacts.resize(static_cast<std::size_t>(r.Count(30)));
            for (CPreDiskFixedLineContact& c : rd.fixedContacts)
            {
                c.LineId = r.Int(), c.StateCode = r.Int();
                c.Distance = r.Dbl(), c.StateValue1 = r.Dbl(), c.StateValue2 = r.Dbl(), c.StateValue3 = r.Dbl();
                c.StateInt = r.Int();
                c.StateValue4 = r.Dbl();
                c.ExtraValues = r.Extra();
            }
            rd.movableContacts.resize(static_cast<std::size_t>(r.Count(14)));
            for (CPreDiskMovableLineContact& c : rd.movableContacts)
            {
                c.LineId = r.Int();
                c.Distance = r.Dbl();
                c.ExtraValues = r.Extra();
            }
            rd.bonds.resize(static_cast<std::size_t>(r.Count(40)));
            for (CPreBond& b : rd.bonds)
            {
                b.SecondDiskId = r.Int(), b.BondType = r.Int();
                b.Length = r.Dbl(), b.NormalStiffness = r.Dbl(), b.ShearStiffness = r.Dbl();
                b.BondCBB = r.Int();
                for (double* v : {&b.TensileStrength, &b.InternalFrictionAngle, &b.Cohesion, &b.VelocityReductionIndex,
                                  &b.ExtraValue1, &b.ExtraValue2, &b.ExtraValue3})
                    *v = r.Dbl();
                b.CustomValues = r.Extra();
                b.FirstDiskId = static_cast<int>(i);
            }
            rd.cracks.resize(static_cast<std::size_t>(r.Count(20)));
            for (CPreCrack& c : rd.cracks)
            {
                c.Type = r.Int();
                c.X1 = r.Dbl(), c.Y1 = r.Dbl(), c.X2 = r.Dbl(), c.Y2 = r.Dbl();
                c.ElementKey = static_cast<int>(i);
                if (c.Type < CPreCrack::kPrimary || c.Type > CPreCrack::kTensile)
                    throw CReadFailure("unknown micro-crack kind");
            }
        }
        std::vector<CPreFixedLine> fixedLines(static_cast<std::size_t>(r.Count(40)));
        for (CPreFixedLine& l : fixedLines)
        {
            ReadLineValues(r, l, l.LineParameters);
            l.CustomValues = r.Extra();
        }
        std::vector<CPreMovableLine> movableLines(static_cast<std::size_t>(r.Count(40)));
        for (CPreMovableLine& l : movableLines)
        {
            ReadLineValues(r, l, l.LineParameters);
            l.MoveMode = r.Int();
            l.ModeParameter[0] = r.Dbl(), l.ModeParameter[1] = r.Dbl(), l.ModeParameter[2] = r.Dbl();
            l.ModeFlag = r.Bool();
            l.ModeParameter[3] = r.Dbl(), l.ModeParameter[4] = r.Dbl(), l.ModeParameter[5] = r.Dbl();
            l.UseModeLoad = r.Int();
            for (double* v : {&l.ModeLoadVx, &l.ModeLoadVy, &l.EndVelocity1X, &l.EndVelocity1Y, &l.EndVelocity2X,
                              &l.EndVelocity2Y, &l.StartTime, &l.EndTime})
                *v = r.Dbl();
            l.CustomValues = r.Extra();
        }
        std::vector<CPreOldBolt> oldBolts(static_cast<std::size_t>(r.Count(200)));
        for (CPreOldBolt& o : oldBolts)
        {
            for (int& v : o.IntegerValues)
                v = r.Int();
            for (double& v : o.Parameters)
                v = r.Dbl();
            o.PieceMarker = r.Int();
            for (double& v : o.StateValues)
                v = r.Dbl();
        }
        const double cplit = r.Dbl();
        for (int list = 0; list < 2; ++list)
            for (int n = r.Count(20); n > 0; --n)
            {
                for (int k = r.Count(5); k > 0; --k)
                    r.Int();
                r.Dbl(), r.Dbl();
                for (int k = 2 * r.Count(18); k > 0; --k)
                    r.Dbl();
            }
        CPreDiskDDASolverSettings settings;
        settings.SetCalculationDynamicGrade(r.Int());
        settings.SetCalSpanContMode(r.Int());
        settings.SetConvergenceValue(r.Dbl());
        settings.SetConvergenceMonitoringStep(r.Int());
        settings.SetTimeStep(r.Dbl());
        settings.SetSaveIntervalTime(r.Dbl());
        settings.SetUVI(r.Int());
        settings.SetCAX1(r.Dbl());
        settings.SetCAY1(r.Dbl());
        settings.SetCAX2(r.Dbl());
        settings.SetCAY2(r.Dbl());
        settings.SetSolverError(r.Dbl());
        settings.SetFileOutput(r.Int());
        settings.SetSpecialSetting(r.Int());
        r.Extra();
        settings.SetCPLIT(cplit);
        settings.SetOutputQuantitySet(outputNames);

        // The nested block: materials, conditions, groups.
        CDataStream nestedStream = stream.ReadCustom();
        CStrictReader n(nestedStream);
        std::vector<CPreDiskMaterial> diskMaterials(static_cast<std::size_t>(n.Count(MinMaterialRecordBytes<CPreDiskMaterial>())));
        for (auto& m : diskMaterials)
            if (!LoadMaterialRecord(nestedStream, m))
                n.Fail("disk material");
        std::vector<CPreLineMaterial> lineMaterials(static_cast<std::size_t>(n.Count(MinMaterialRecordBytes<CPreLineMaterial>())));
        for (auto& m : lineMaterials)
            if (!LoadMaterialRecord(nestedStream, m))
                n.Fail("line material");
        std::vector<CPreBondMaterial> bondMaterials(static_cast<std::size_t>(n.Count(MinMaterialRecordBytes<CPreBondMaterial>())));
        for (auto& m : bondMaterials)
            if (!LoadMaterialRecord(nestedStream, m))
                n.Fail("bond material");
        std::vector<CPreBoltMaterial> boltMaterials(static_cast<std::size_t>(n.Count(MinMaterialRecordBytes<CPreBoltMaterial>())));
        for (auto& m : boltMaterials)
            if (!LoadMaterialRecord(nestedStream, m))
                n.Fail("bolt material");
        std::vector<std::unique_ptr<CBoundaryConditionBase>> conditions(static_cast<std::size_t>(n.Count(8)));
        for (auto& c : conditions)
        {
            c = CreateBoundaryCondition(n.Int());
            if (!c || !c->Load(nestedStream))
                n.Fail("condition");
        }
        auto readGroups = [&](bool withMaterial, std::size_t memberCount, std::size_t materialCount, bool pairs) {
            std::vector<CReadGroup> groups(static_cast<std::size_t>(n.Count(8)));
            for (CReadGroup& g : groups)
            {
                g.name = n.Str();
                if (withMaterial)
                {
                    g.material = n.Int();
                    if (g.material < -1 || g.material >= static_cast<int>(materialCount))
                        throw CReadFailure("material index of group " + g.name);
                }
                g.members.resize(static_cast<std::size_t>(n.Count(5)));
                for (int& m : g.members)
                {
                    m = n.Int();
                    if (m < 0 || static_cast<std::size_t>(m) >= memberCount)
                        throw CReadFailure("member index of group " + g.name);
                }
                if (pairs && g.members.size() % 2 != 0)
                    throw CReadFailure("odd pair list of group " + g.name);
            }
            return groups;
        };
        const auto materialGroups = readGroups(true, disks.size(), diskMaterials.size(), false);
        const auto freeGroups = readGroups(false, disks.size(), 0, false);
        const auto bondGroups = readGroups(true, disks.size(), bondMaterials.size(), true);
        const auto fixedGroups = readGroups(true, fixedLines.size(), lineMaterials.size(), false);
        const auto movableGroups = readGroups(true, movableLines.size(), lineMaterials.size(), false);

        // Cross-checks of the indexes read.
        std::vector<int> materialGroupOf(disks.size(), -1);
        for (std::size_t g = 0; g < materialGroups.size(); ++g)
            for (int m : materialGroups[g].members)
            {
                if (materialGroupOf[static_cast<std::size_t>(m)] >= 0)
                    throw CReadFailure("disk " + std::to_string(m) + " in two material groups");
                materialGroupOf[static_cast<std::size_t>(m)] = static_cast<int>(g);
            }
        for (std::size_t i = 0; i < disks.size(); ++i)
        {
            if (materialGroupOf[i] < 0)
                throw CReadFailure("disk " + std::to_string(i) + " in no material group");
            const int count = static_cast<int>(disks.size());
            for (const auto& c : disks[i].contacts)
                if (c.SecondDiskId < 0 || c.SecondDiskId >= count || c.SecondDiskId == static_cast<int>(i))
                    throw CReadFailure("contact of disk " + std::to_string(i));
            for (const auto& b : disks[i].bonds)
                if (b.SecondDiskId < 0 || b.SecondDiskId >= count || b.SecondDiskId == static_cast<int>(i))
                    throw CReadFailure("bond of disk " + std::to_string(i));
            for (const auto& c : disks[i].fixedContacts)
                if (c.LineId < 0 || static_cast<std::size_t>(c.LineId) >= fixedLines.size())
                    throw CReadFailure("fixed-line contact of disk " + std::to_string(i));
            for (const auto& c : disks[i].movableContacts)
                if (c.LineId < 0 || static_cast<std::size_t>(c.LineId) >= movableLines.size())
                    throw CReadFailure("movable-line contact of disk " + std::to_string(i));
        }

        // --- into the stores ------------------------------------------------------------------
        for (std::size_t i = 0; i < diskMaterials.size(); ++i)
            m_diskMaterials.GetImpl()->Insert(static_cast<int>(i), std::move(diskMaterials[i]));
        for (std::size_t i = 0; i < lineMaterials.size(); ++i)
            m_lineMaterials.GetImpl()->Insert(static_cast<int>(i), std::move(lineMaterials[i]));
        for (std::size_t i = 0; i < bondMaterials.size(); ++i)
            m_bondMaterials.GetImpl()->Insert(static_cast<int>(i), std::move(bondMaterials[i]));
        for (std::size_t i = 0; i < boltMaterials.size(); ++i)
            m_boltMaterials.GetImpl()->Insert(static_cast<int>(i), std::move(boltMaterials[i]));
        for (auto& c : conditions)
            m_boundaryConditions.GetImpl()->Add(std::move(c));
        m_boundaryConditions.GetImpl()->EnsureReservedConditions();

        CPreDiskStoreImpl& diskStore = *m_disks.GetImpl();
        std::vector<int> materialGroupIds;
        for (const CReadGroup& g : materialGroups)
        {
            const int id = diskStore.AddMaterialGroup(g.name);
            if (id < 0)
                throw CReadFailure("material group " + g.name);
            diskStore.SetMaterialGroupMaterial(id, g.material);
            materialGroupIds.push_back(id);
        }
        std::vector<int> freeGroupIds;
        for (const CReadGroup& g : freeGroups)
        {
            const int id = diskStore.AddFreeGroup(g.name);
            if (id < 0)
                throw CReadFailure("free group " + g.name);
            freeGroupIds.push_back(id);
        }
        for (std::size_t g = 0; g < freeGroups.size(); ++g)
            for (int m : freeGroups[g].members)
                disks[static_cast<std::size_t>(m)].disk->FreeGroups.insert(freeGroupIds[g]);
        for (std::size_t i = 0; i < disks.size(); ++i)
        {
            CPreDisk& disk = *disks[i].disk;
            disk.Current.MaterialGroupId = materialGroupIds[static_cast<std::size_t>(materialGroupOf[i])];
            if (!diskStore.InsertDisk(std::move(disks[i].disk)))
                throw CReadFailure("disk " + std::to_string(i) + " has no valid geometry");
        }

        CPreBondStoreImpl& bondStore = *m_bonds.GetImpl();
        std::map<std::uint64_t, int> bondGroupOfKey;
        for (const CReadGroup& g : bondGroups)
        {
            const int id = bondStore.AddGroup(g.name);
            if (id < 0)
                throw CReadFailure("bond group " + g.name);
            bondStore.SetGroupMaterial(id, g.material);
            for (std::size_t k = 0; k + 1 < g.members.size(); k += 2)
                bondGroupOfKey[MakeBondKey(g.members[k], g.members[k + 1])] = id;
        }
        int defaultBondGroup = -1;
        CPreCrackStoreImpl& cracks = *m_cracks.GetImpl();
        for (std::size_t i = 0; i < disks.size(); ++i)
        {
            for (const CPreBond& read : disks[i].bonds)
            {
                const std::uint64_t key = MakeBondKey(static_cast<int>(i), read.SecondDiskId);
                int group = -1;
                if (const auto it = bondGroupOfKey.find(key); it != bondGroupOfKey.end())
                    group = it->second;
                else
                {
                    if (defaultBondGroup < 0)
                        defaultBondGroup = bondStore.AddGroup(kDefaultGroup);
                    group = defaultBondGroup;
                }
                if (bondStore.FindBond(key) || bondStore.AddBond(static_cast<int>(i), read.SecondDiskId, group) != key)
                    continue; // a repeated pair or coincident disks
                CPreBond& bond = *bondStore.FindBond(key);
                bond.BondType = read.BondType;
                bond.Length = read.Length;
                bond.NormalStiffness = read.NormalStiffness;
                bond.ShearStiffness = read.ShearStiffness;
                bond.BondCBB = read.BondCBB;
                bond.TensileStrength = read.TensileStrength;
                bond.InternalFrictionAngle = read.InternalFrictionAngle;
                bond.Cohesion = read.Cohesion;
                bond.VelocityReductionIndex = read.VelocityReductionIndex;
                bond.ExtraValue1 = read.ExtraValue1;
                bond.ExtraValue2 = read.ExtraValue2;
                bond.ExtraValue3 = read.ExtraValue3;
                bond.CustomValues = read.CustomValues;
            }
            for (const CPreCrack& c : disks[i].cracks)
                cracks.Append(c);
        }

        auto addLines = [&](auto& store, auto& lines, const std::vector<CReadGroup>& groups) {
            std::vector<int> groupOf(lines.size(), -1);
            for (const CReadGroup& g : groups)
            {
                const int id = store.GetOrAddGroup(g.name);
                if (id < 0)
                    throw CReadFailure("line group " + g.name);
                for (int m : g.members)
                    groupOf[static_cast<std::size_t>(m)] = id;
            }
            for (std::size_t i = 0; i < lines.size(); ++i)
            {
                auto& read = lines[i];
                int group = groupOf[i];
                if (group < 0)
                    group = store.GetOrAddGroup(kDefaultGroup);
                const int id = store.AddToGroup(read.X1, read.Y1, read.X2, read.Y2, group);
                if (id != static_cast<int>(i))
                    throw CReadFailure("line " + std::to_string(i) + " has no valid segment");
                auto* line = store.FindElement(id);
                const int materialId = line->MaterialId;
                read.GroupId = group;
                read.Id = id;
                read.MaterialId = materialId;
                // The end points give the line equation, as for every other segment.
                read.NormalX = line->NormalX, read.NormalY = line->NormalY;
                read.Offset = line->Offset, read.Length = line->Length;
                *line = read;
            }
            for (std::size_t g = 0; g < groups.size(); ++g)
                store.SetGroupMaterial(store.GetGroupId(groups[g].name), groups[g].material);
        };
        addLines(*m_fixedLines.GetImpl(), fixedLines, fixedGroups);
        addLines(*m_movableLines.GetImpl(), movableLines, movableGroups);

        // Contacts, now that every element is in.
        CPreContactStore& contacts = GetContactStore();
        for (std::size_t i = 0; i < disks.size(); ++i)
        {
            CPreDisk* disk = diskStore.FindDisk(static_cast<int>(i));
            for (const CPreDiskDiskContact& read : disks[i].contacts)
            {
                auto c = std::make_unique<CPreDiskDiskContact>(read);
                c->FirstDiskId = static_cast<int>(i);
                c->FirstDisk = disk;
                c->SecondDisk = diskStore.FindDisk(read.SecondDiskId);
                contacts.AddDiskDiskContact(std::move(c));
            }
            for (const CPreDiskFixedLineContact& read : disks[i].fixedContacts)
            {
                auto c = std::make_unique<CPreDiskFixedLineContact>(read);
                c->DiskId = static_cast<int>(i);
                c->Disk = disk;
                c->Line = m_fixedLines.GetImpl()->FindElement(read.LineId);
                contacts.AddDiskFixedLineContact(std::move(c));
            }
            for (const CPreDiskMovableLineContact& read : disks[i].movableContacts)
            {
                auto c = std::make_unique<CPreDiskMovableLineContact>(read);
                c->DiskId = static_cast<int>(i);
                c->Disk = disk;
                c->Line = m_movableLines.GetImpl()->FindElement(read.LineId);
                contacts.AddDiskMovableLineContact(std::move(c));
            }
        }
        for (const CPreOldBolt& o : oldBolts)
            m_bolts.GetImpl()->AppendOldBolt(o);
        m_solverSettings = {std::move(settings)};
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}

bool CPreModel::ImportModelFile(const std::filesystem::path& path)
{
    std::vector<char> bytes;
    std::string error;
    if (!ReadFileBytes(path, bytes, error))
    {
        ReportError(kOpenMessage + path.string());
        return false;
    }
    return ImportModelFileBytes(bytes.data(), bytes.size(), path.string());
}

bool CPreModel::ImportModelFileBytes(const void* data, std::size_t size, const std::string& source)
{
    CDataStream stream;
    stream.Assign(data, size);
    std::string version, preVersion;
    if (!stream.ReadString(version) || !VersionAccepted(version))
    {
        ReportError(kVersionMessage + source);
        return false;
    }
    if (!stream.ReadString(preVersion))
    {
        ReportError(std::string(kDamagedMessage) + "\nmissing the pre-processor's version");
        return false;
    }
    const std::uint64_t start = stream.Position();
    // First pass into a separate model: a damaged file never touches this one.
    std::string error;
    bool valid = false;
    try
    {
        CPreModel staging;
        valid = staging.ReadTaskData(stream, error);
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    if (!valid)
    {
        ReportError(std::string(kDamagedMessage) + "\n" + error);
        return false;
    }
    // Second pass: the same bytes refill this model in place, with the stores held so that
    // nothing reaches the tree before the model is whole.
    stream.SetPosition(start);
    const std::vector<CPreStoreImplBase*> stores = ReloadOrder();
    for (CPreStoreImplBase* store : stores)
        store->Hold();
    bool applied = false;
    try
    {
        ClearStores();
        m_solverSettings.clear();
        applied = ReadTaskData(stream, error);
    }
    catch (const std::exception&)
    {
        applied = false;
    }
    if (!applied)
    {
        // Only running out of memory gets here: an empty model rather than a partial one.
        ClearStores();
        m_boundaryConditions.EnsureReservedConditions();
    }
    for (CPreStoreImplBase* store : stores)
        store->Release();
    NotifyModelObserversReloaded();
    NotifyStoresReloaded();
    if (!applied)
        ReportError(kDamagedMessage);
    return applied;
}
