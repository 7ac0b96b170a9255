// Parsers of the selection-line and cutting-line files (.SL, .CutL2: one format) and of the
// selection-square file (.SS), on the file's text. Free of Qt widgets and of the model, so the
// fuzz target and the tests call them directly.
//
// Line preparation: each line (split at "\n") is stripped of surrounding white space, cut at
// its first "#", and skipped when then empty. Numbers are decimal floating-point numbers: a
// run of "-", "." and digits, optionally followed by an exponent ("e" or "E", a sign, digits);
// every other character separates numbers. A run that is no valid number ("-", ".", "1.2.3")
// reads as 0; a number beyond the range of a double marks its polyline (or the square file)
// as faulty.
#pragma once

#include "PostRecords.h"

#include <string>
#include <string_view>
#include <vector>

// The segment from (x1, y1) to (x2, y2) with its unit normal, offset and length.
CPostSelectionLine MakeSelectionLine(double x1, double y1, double x2, double y2);

struct SelectionLineFileContent
{
    std::vector<CPostSelectionLine> Lines; // in file order
    std::vector<std::string> Warnings;     // one per faulty polyline, in file order
};

// Polylines are separated by lines starting with ";"; the lines of one polyline are joined
// with a separator, so numbers of two lines never merge. A polyline with fewer than 4
// numbers, an odd count, or a number out of range adds nothing; a segment shorter than
// PostTolerance::kZeroLength ends its polyline (the segments before it stay).
SelectionLineFileContent ParseSelectionLineText(std::string_view text);

struct SelectionSquareFileContent
{
    std::vector<CPostSelectionSquare> Squares; // empty when the file is rejected
    std::string Warning;                       // the reason when nothing is added
};

// One square per prepared line: centre x, centre y, side (missing y reads 0, missing side 1;
// further numbers ignored). A side below PostTolerance::kZeroLength or a value out of range
// rejects the whole file.
SelectionSquareFileContent ParseSelectionSquareText(std::string_view text);

// The numbers of one piece of text; outOfRange is set when one lies beyond a double's range.
std::vector<double> ExtractSelectionFileNumbers(std::string_view text, bool& outOfRange);

namespace SelectionFileText
{
inline constexpr const char* kTooFewNumbers = "数据有误：部分数据段不足以构成一条线段。该部分数据被忽略。";
inline constexpr const char* kIncompleteCoordinates = "数据有误：坐标不完整。部分数据被忽略。";
inline constexpr const char* kZeroLength = "数据有误：2点之间长度为0。部分数据被忽略。";
inline constexpr const char* kNegativeSide = "选择框边长为负数，文件数据无效。";
inline constexpr const char* kNoSquareAdded = "选择框数目未增加，数据文件无效。";
} // namespace SelectionFileText
