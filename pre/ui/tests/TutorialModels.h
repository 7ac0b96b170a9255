// The tutorial's models, built in the pre-processor's window through its ribbon, its right-click
// menus, its dialogs and its panels, step by step as docs/TUTORIAL.md tells a user to. The jointed
// slope: a base and a block of disks packed in two rectangles, bonded, the bonds cut along a joint
// between them, fixed walls, materials, tilted gravity, one free group carrying the gravity and the
// joint, and a DDA solver item that exports the task. The compression test: a bonded specimen
// between two plates (movable lines) closing on it. The wedge: a bonded rectangle cut by two
// crossing joints, the wedge between them sliding down one of them. The window test walks each and
// checks it; the program that makes the documents' pictures walks them too and takes a picture
// where a step asks for one.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class PreShellTestDriver;
class MGTreeItemBase;

namespace TutorialModels
{
// The model's numbers, as the tutorial gives them (SI units).
inline constexpr double kRadius = 0.01;    // disk radius (m), square packing
inline constexpr double kBaseLength = 1.0; // base rectangle 1.0 × 0.1 m at (0, 0)
inline constexpr double kLayer = 0.1;      // height of the base and of the block (m)
inline constexpr double kBlockX = 0.06;    // block rectangle 0.3 × 0.1 m at (0.06, 0.1)
inline constexpr double kBlockLength = 0.3;
inline constexpr double kSlopeDegrees = 30.0; // gravity 9.8 m/s² tilted by this angle
inline constexpr double kJointFriction = 0.3;
inline constexpr int kBaseDisks = 250;   // 50 × 5
inline constexpr int kBlockDisks = 75;   // 15 × 5
inline constexpr int kBlockColumns = 15; // the block's disks on the base, each on one base disk
inline constexpr const char* kSquarePacking = "规则堆积\u2014方形堆积";
// The compression test: a bonded specimen kSpecimenWidth × kSpecimenHeight m at (0, 0) between two
// plates closing on it, each at kPlateSpeed, run with the DDA solver's settings below.
inline constexpr double kSpecimenWidth = 0.2;
inline constexpr double kSpecimenHeight = 0.4;
// The packed disks' top: rhombic rows 1.414 radii apart leave the last row below the rectangle's
// top; the disk group's panel shows it ("颗粒范围" Y), and the top plate lies there.
inline constexpr double kSpecimenTop = 0.387696;
inline constexpr double kSpecimenModulus = 1e10; // the disks' 杨氏模量 (Pa)
inline constexpr const char* kSpecimenPacking = "规则堆积\u2014菱形堆积";
inline constexpr double kBondStrength = 1e6;         // the bonds' 抗拉强度 and 凝聚力 (Pa)
inline constexpr double kPlateSpeed = 0.01;          // each plate's speed towards the other (m/s)
inline constexpr double kCompressionTimeStep = 1e-5; // s
inline constexpr double kCompressionEndTime = 0.03;  // s
inline constexpr int kCompressionSaveInterval = 60;  // steps between frames
// The wedge: a bonded kWedgeBoxWidth × kWedgeBoxHeight m rectangle of 1 cm disks at (0, 0) cut by a
// joint at 30° and one at −60° crossing at its centre (the joint panel's defaults: width 0, friction
// kJointFriction, E 1e9), the rock held by a point constraint, gravity 9.8 m/s² downwards; the wedge
// above the 30° joint and left of the −60° one slides down the 30° joint. kWedgeOutline: the polygon
// round the wedge (its vertices, one x, y a pair), both in the pre-processor and in the replay.
inline constexpr double kWedgeBoxWidth = 0.6;
inline constexpr double kWedgeBoxHeight = 0.3;
inline constexpr int kWedgeBoxDisks = 450; // 30 × 15
inline constexpr double kGentleJoint[4] = {-0.05, -0.05207, 0.65, 0.35207}; // 30° through (0.3, 0.15)
inline constexpr double kSteepJoint[4] = {0.41547, -0.05, 0.18453, 0.35};   // −60° through (0.3, 0.15)
inline constexpr double kWedgeOutline[8] = {-0.05, -0.05207, 0.3, 0.15, 0.18453, 0.35, -0.05, 0.35};
inline constexpr double kWedgeTimeStep = 1e-4; // s
inline constexpr double kWedgeEndTime = 0.1;   // s
inline constexpr int kWedgeSaveInterval = 100; // steps between frames

// One step of the tutorial: what it says (its menu or field), and what it does in the window.
// A step returns an empty text when it did what it names, else what went wrong.
struct CStep
{
    QString name;    // the tutorial's words for the step
    QString picture; // the picture's file name (without folder) to take after it, or empty
    std::function<QString(PreShellTestDriver&)> run;
};

// The steps of each model in the tutorial's order; the last exports the task to `taskFile`. Each
// starts from an empty model.
std::vector<CStep> SlopeSteps(const QString& taskFile);
std::vector<CStep> CompressionSteps(const QString& taskFile);
std::vector<CStep> WedgeSteps(const QString& taskFile);

// The item of the model tree whose text is `text`, anywhere below the root; null when none.
MGTreeItemBase* FindItem(PreShellTestDriver& driver, const QString& text);
} // namespace TutorialModels
