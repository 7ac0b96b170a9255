// Reading an enlargement task (".RUD2") from a CDataStream, with every value checked.
#pragma once

#include "CDataStream.h"
#include "SmoothTask.h"

#include <string>

namespace SmoothDiskDDASolver
{

inline const std::string kSmoothVersionText = "RUD2D V1.1";
inline const std::string kSmoothSuccess = "Success";
inline const std::string kVersionMismatch = "文件读取失败：版本号不一致。";
inline const std::string kDataIncomplete = "文件读取失败：数据不完整。";

// Reads the task fields in file order into out (a fresh task: the caller swaps it in on success).
// The version text after its last 'V' must equal "1.1". The disk and line counts, every disk and
// every line must be present (a count larger than the bytes left is refused before anything is
// allocated); the settings after the lines keep their defaults when they are missing. Refused:
// negative counts, non-finite values, radius <= 0, zero-length lines, area <= 0, factor <= 0, time
// step <= 0 and disk centres outside the extent. Returns "Success" or the error text.
std::string ReadSmoothTask(CDataStream& stream, CSmoothTask& out);

} // namespace SmoothDiskDDASolver
