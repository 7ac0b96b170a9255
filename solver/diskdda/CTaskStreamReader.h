// Reading a task or model file stream into a CTaskModel.
#pragma once

#include "CTaskModel.h"

#include <string>

namespace DiskDDASolver
{

// Reads the whole layout from the stream's position. Every value must be present with its
// expected type (the optional output-name set excepted), every count must fit in the bytes that
// remain, and the first text must carry the solver's version. Returns "Success" or the error
// text; on failure the model holds whatever was read and must be discarded.
std::string ReadTaskStream(CDataStream& stream, ETaskLayout layout, const std::string& solverVersion,
                           CTaskModel& model);

// Where a solver's task load stands when it has read the file, and when ReadTaskStream has read
// the disk records (thousandths of VOREXInterface::TaskLoadProgress): the disks are most of a
// big task's bytes and of its reading time; the checks that follow take the rest.
inline constexpr int kTaskLoadReadEnd = 200;
inline constexpr int kTaskLoadDisksEnd = 800;

// Text after the last 'V' (the whole text when there is none).
std::string VersionNumber(const std::string& versionText);

} // namespace DiskDDASolver
