// Test and benchmark fixtures: kernel states holding random symmetric positive-definite block systems.
#pragma once

#include "KernelArrays.h"

#include <cstdint>
#include <vector>

namespace DiskDDASolver::Testing
{

// Kernel sizes for n disks on a square area with the given slot capacity; all other counts 0.
CKernelSizes MakeSizes(int32_t diskCount, int32_t contactCapacity, double timeStep = 1e-3);

// The same system as a dense 3N x 3N matrix (row-major) and right side.
struct CDenseSystem
{
    int64_t Size = 0;
    std::vector<double> Matrix;
    std::vector<double> Rhs;
    double At(int64_t r, int64_t c) const { return Matrix[r * Size + c]; }
};

struct CRandomSystemOptions
{
    int32_t DiskCount = 40;
    int32_t CouplingsPerDisk = 3; // partners with a higher index, chosen at random (lattice: 2)
    bool Lattice = false;         // partners i + 1 and i + side of a square lattice instead
    double InactiveShare = 0.2;   // couplings left empty (flag 1), like open contacts
    uint64_t Seed = 1;
    bool Shuffled = false; // lattice: its sites numbered at random, each disk at its site (otherwise
                           // every disk lies at the origin)
};

// Allocates the state and assembles a random SPD block system the way the term phase does:
// each coupling (i, j), i < j, contributes G^T G for a random 3x6 matrix G = [Gi | Gj], with the
// row disk's diagonal written directly, the column disk's diagonal and load written into the
// mirror entry's partial layout, and the coupling Gi^T Gj into the pair entry. Base blocks are
// random SPD; loads are base loads plus inertia terms of random velocities. The gather then runs.
// When dense is given it receives the same system assembled densely.
void BuildRandomBlockSystem(CKernelArrays& state, const CRandomSystemOptions& options, CDenseSystem* dense);

// Solves a dense system by Gaussian elimination with partial pivoting.
std::vector<double> DenseSolve(const CDenseSystem& system);

} // namespace DiskDDASolver::Testing
