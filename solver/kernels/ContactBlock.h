// The terms one closed disk-disk contact adds to the step's system and the geometry they are built
// on: shared by the contact terms (ContactTerms.cpp) and the joint contact rules that write a
// contact's terms (JointContactRules.h).
#pragma once

#include "KernelArrays.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace DiskDDASolver
{

// Positions of the column disk's loads in the nine mirror values M (see CKernelArrays::MirrorLoadU).
inline constexpr size_t kMirrorLoadU = 3, kMirrorLoadV = 6, kMirrorLoadR = 7;

// The terms one closed contact adds in a step: disk i's block over its increments (u, v, θ) in
// N/m, N and N·m (UU UV UR VV VR RR) and its loads in N and N·m (U V R), the pair block P
// (row-major, row disk i against column disk k) and the mirror values M (column disk layout, its
// loads at kMirrorLoadU/V/R).
struct CContactBlock
{
    double UU = 0, UV = 0, UR = 0, VV = 0, VR = 0, RR = 0;
    double LoadU = 0, LoadV = 0, LoadR = 0;
    std::array<double, 9> P{}, M{};
};

// Geometry of the contact in the step: unit normal n from i to k, the centre offset (dx, dy) and
// distance L, the levers di and dk of the two disks to the contact point (m).
struct CContactGeometry
{
    double Nx = 0, Ny = 1, Dx = 0, Dy = 0, L = 0, Di = 0, Dk = 0, R = 0;
};

// The contact points of contact c on disks i and k where the step starts: each disk's lever along
// the normal from its centre.
inline void WriteContactPoints(CKernelArrays& s, int32_t i, int32_t k, int32_t c, const CContactGeometry& g)
{
    s.d_ContactPointIX[c] = s.d_DiskX[i] + g.Di * g.Nx;
    s.d_ContactPointIY[c] = s.d_DiskY[i] + g.Di * g.Ny;
    s.d_ContactPointJX[c] = s.d_DiskX[k] - g.Dk * g.Nx;
    s.d_ContactPointJY[c] = s.d_DiskY[k] - g.Dk * g.Ny;
}

// The stretch δ = n·(xk − xi) − d0 (m) of a contact's normal spring on the normal of its
// geometry, against the reference distance d0 at which its force kn·δ (tension positive) vanishes.
inline double NormalSpringStretch(const CContactGeometry& g, double d0) { return g.Nx * g.Dx + g.Ny * g.Dy - d0; }

// The sliding contact's friction force Ff = f·Fn (N, negative in compression) along the stored
// slide direction (sx, sy), first turned onto the current tangent keeping its sense.
void AddFrictionTerms(const CKernelArrays& s, int32_t c, const CContactGeometry& g, double Fn, double& sx, double& sy,
                      CContactBlock& b);

// Writes a closed contact's pair block and mirror entry, and adds its terms to disk i.
void WriteContactBlock(CKernelArrays& s, int32_t i, int32_t p, int32_t q, CContactBlock& b);

} // namespace DiskDDASolver
