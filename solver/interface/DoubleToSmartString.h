// DoubleToSmartString: short display texts for numbers, at most seven characters wherever the
// precision can be lowered far enough.
#pragma once

#include "VOREXExport.h"

#include <string>

namespace VOREXInterface
{

// Tries precisions 6 down to 0 (scientific below 0.001, fixed otherwise), drops trailing zeros
// of the mantissa and returns the first text of at most seven characters. A fixed-notation
// number too wide even without decimals is shown in scientific notation instead, so its
// magnitude is never lost ("1.2e+07" for 12345678.9).
VOREX_EXPORT std::string DoubleToSmartString(double value);

// Tries precisions digitCount + 2 down to 0 and returns the first text whose mantissa has at
// most digitCount characters (sign included, point excluded, trailing zeros kept) or whose
// whole text has at most seven characters. Empty when digitCount + 2 is negative. The same
// scientific fallback as above applies to numbers too wide for fixed notation.
VOREX_EXPORT std::string DoubleToSmartString(double value, int digitCount);

} // namespace VOREXInterface
