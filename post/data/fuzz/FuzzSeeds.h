// Seed inputs for the process-file fuzz target, built with the test writer.
#pragma once

#include "CDataStream.h"

#include <cstdint>
#include <vector>

namespace FuzzSeeds
{
// The sample header block after its version text.
CDataStream SampleHeaderBody();
// Sound inputs in the fuzz target's layout, one per seed.
std::vector<std::vector<std::uint8_t>> MakeSeeds();
} // namespace FuzzSeeds
