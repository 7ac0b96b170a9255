// CPreBolt and CPreOldBolt: a rock bolt of the model, and a bolt carried over from a finished run.
#pragma once

#include "CPreLineSegment.h"

#include <array>
#include <vector>

struct CPreBolt : CPreLineSegment
{
    // 0 end-anchored, 1 fully grouted.
    int BoltType = 1;
    double Diameter = 0.018;
    double YoungModulus = 1e9;
    double PoissonRatio = 0.23;
    double YieldStrength = 9e9;
    double TensileStrength = 1e10;
    double UltimateElongation = 0.3;
    double Prestress = 0.0;
    double VelocityReductionIndex = 0.0;
    // Handed to the solver task unchanged.
    std::array<double, 6> ExtraParameters{0.01, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Filled by the task export from the bolt material's custom variables.
    std::vector<double> CustomValues;
    int Id = 0;
    // Bolt material id, -1 for none.
    int MaterialId = -1;
};

// A bolt read from a model file and kept unchanged for the next task. It belongs to no group.
struct CPreOldBolt
{
    // The second value is the selection flag of the drawing data.
    std::array<int, 3> IntegerValues{0, 0, 0};
    // Diameter to ExtraParameters, in the order of CPreBolt.
    std::array<double, 14> Parameters{0.018, 1e9, 0.23, 9e9, 1e10, 0.3, 0.0, 0.0, 0.01, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Negative: the bolt is drawn as two pieces.
    int PieceMarker = 0;
    // Entries 3 to 6 are the drawn end points (x1, y1, x2, y2); for a bolt in two pieces entries
    // 7, 8 are the inner end of the first piece and 9, 10 that of the second.
    std::array<double, 19> StateValues{};
};
