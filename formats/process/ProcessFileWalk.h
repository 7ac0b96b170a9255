// The order of the blocks of the calculation-process file's header and frame records, declared
// once: the solver's writer, the post-processor's reader and its subset export all walk them.
//
// A block is a tag type naming its record table (`Layout`), whether an INT32 count opens it
// (`Counted`) and the name a reader's error gives it. A walk calls w(tag) once per block in file
// order; a participant overloads operator() for every tag, so a new block fails to compile
// until each participant handles it. The walk is inlined: no virtual call, no allocation.
#pragma once

#include "ProcessFileLayout.h"
#include "ProcessFileNames.h"

namespace ProcessFile
{

namespace HeaderBlock
{
struct Version // STRING, the file's version text (Names::kPostVersion)
{
};
struct Quantities // SET, the output-quantity names
{
    static constexpr const char* Name = "输出量名称";
};
struct RunSettings
{
    using Layout = Settings;
    static constexpr const char* Name = "计算设置";
};
struct FixedLines
{
    using Layout = HeaderFixedLine;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "固定线";
};
struct MovableLines
{
    using Layout = HeaderMovableLine;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "可动线";
};
struct Disks
{
    using Layout = HeaderDisk;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "颗粒";
};
struct Bonds // only with "ParticleBondPosition"
{
    using Layout = HeaderBond;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "粘结";
};
struct Bolts // one entry per segment of every bolt
{
    using Layout = HeaderBolt;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "锚杆";
};
struct Task // CUSTOM, the task's own block
{
    static constexpr const char* Name = "任务数据块";
};
} // namespace HeaderBlock

// The header's blocks in file order. w.Content() is asked once, after the quantity names, for
// the blocks they switch on (a reader knows them only then).
template <class W> void WalkHeader(W&& w)
{
    w(HeaderBlock::Version{});
    w(HeaderBlock::Quantities{});
    const CFrameContent content = w.Content();
    w(HeaderBlock::RunSettings{});
    w(HeaderBlock::FixedLines{});
    w(HeaderBlock::MovableLines{});
    w(HeaderBlock::Disks{});
    if (content.Bonds)
        w(HeaderBlock::Bonds{});
    w(HeaderBlock::Bolts{});
    w(HeaderBlock::Task{});
}

namespace FrameBlock
{
struct Time
{
    using Layout = FrameTime;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "步数与时间";
};
// One entry per header disk.
struct DiskPositions
{
    using Layout = FrameDiskPosition;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "颗粒位置";
};
struct DiskVelocities
{
    using Layout = FrameDiskVelocity;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "颗粒速度";
};
struct DiskIncrements
{
    using Layout = FrameDiskIncrement;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "颗粒位移增量";
};
struct BondPairs
{
    using Layout = FrameBondPair;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "粘结";
};
// One entry per entry of the bond-pair block just before it.
struct BondForces
{
    using Layout = FrameBondForce;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "粘结力";
};
struct ParticleContacts
{
    using Layout = FrameParticleContact;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "颗粒接触";
};
struct FixedLineContacts
{
    using Layout = FrameFixedLineContact;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "固定线接触";
};
struct MovableLineContacts
{
    using Layout = FrameMovableLineContact;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "可动线接触";
};
struct MicroCracks
{
    using Layout = FrameMicroCrack;
    static constexpr bool Counted = true;
    static constexpr const char* Name = "微裂纹";
};
// One entry per header movable line.
struct MovableLineStates
{
    using Layout = FrameMovableLineState;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "可动线状态";
};
struct MovableLineVelocities
{
    using Layout = FrameMovableLineVelocity;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "可动线速度";
};
// One entry per header bolt entry.
struct Bolts
{
    using Layout = FrameBolt;
    static constexpr bool Counted = false;
    static constexpr const char* Name = "锚杆";
};
} // namespace FrameBlock

// The frame's blocks in file order for the blocks the quantity set switches on.
template <class W> void WalkFrame(const CFrameContent& f, W&& w)
{
    w(FrameBlock::Time{});
    w(FrameBlock::DiskPositions{});
    if (f.Velocity)
        w(FrameBlock::DiskVelocities{});
    if (f.Increment)
        w(FrameBlock::DiskIncrements{});
    if (f.Bonds)
    {
        w(FrameBlock::BondPairs{});
        if (f.BondForces)
            w(FrameBlock::BondForces{});
    }
    if (f.ParticleContacts)
        w(FrameBlock::ParticleContacts{});
    if (f.FixedLineContacts)
        w(FrameBlock::FixedLineContacts{});
    if (f.MovableLineContacts)
        w(FrameBlock::MovableLineContacts{});
    if (f.MicroCracks)
        w(FrameBlock::MicroCracks{});
    w(FrameBlock::MovableLineStates{});
    if (f.LineVelocities)
        w(FrameBlock::MovableLineVelocities{});
    w(FrameBlock::Bolts{});
}

// The encoded size of a frame block of `entries` entries, with its count when it has one.
template <class Block> constexpr std::size_t BlockBytes(std::size_t entries)
{
    return (Block::Counted ? kInt32Bytes : 0) + entries * EncodedBytes<typename Block::Layout>();
}

} // namespace ProcessFile
