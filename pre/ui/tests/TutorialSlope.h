// The tutorial's jointed slope, built in the pre-processor's window through its ribbon, its
// right-click menus and its dialogs, step by step as the tutorial tells a user to: a base and a
// block of disks packed in two rectangles, bonded, the bonds cut along a joint between them, fixed
// walls, materials, tilted gravity, one free group carrying the gravity and the joint, and a DDA
// solver item that exports the task. The window test walks it and checks each step; the program
// that makes the documents' pictures walks it too and takes a picture where a step asks for one.
#pragma once

#include <QString>

#include <functional>

class PreShellTestDriver;
class MGTreeItemBase;

namespace TutorialSlope
{
// The model's numbers, as the tutorial gives them (SI units).
inline constexpr double kRadius = 0.01;       // disk radius (m), square packing
inline constexpr double kBaseLength = 1.0;    // base rectangle 1.0 × 0.1 m at (0, 0)
inline constexpr double kLayer = 0.1;         // height of the base and of the block (m)
inline constexpr double kBlockX = 0.06;       // block rectangle 0.3 × 0.1 m at (0.06, 0.1)
inline constexpr double kBlockLength = 0.3;
inline constexpr double kSlopeDegrees = 30.0; // gravity 9.8 m/s² tilted by this angle
inline constexpr double kJointFriction = 0.3;
inline constexpr int kBaseDisks = 250;        // 50 × 5
inline constexpr int kBlockDisks = 75;        // 15 × 5
inline constexpr int kBlockColumns = 15;      // the block's disks on the base, each on one base disk

// One step of the tutorial: what it says (its menu or field), and what it does in the window.
// A step returns an empty text when it did what it names, else what went wrong.
struct CStep
{
    QString name;    // the tutorial's words for the step
    QString picture; // the picture's file name (without folder) to take after it, or empty
    std::function<QString(PreShellTestDriver&)> run;
};

// The steps in the tutorial's order; the last exports the task to `taskFile`.
std::vector<CStep> Steps(const QString& taskFile);

// The item of the model tree whose text is `text`, anywhere below the root; null when none.
MGTreeItemBase* FindItem(PreShellTestDriver& driver, const QString& text);
} // namespace TutorialSlope
