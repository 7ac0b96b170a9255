// One enlargement step's equations: assembly, the preconditioned conjugate-gradient solve, the
// motion of the disks and the growth of the radii.
//
// For every disk i with increment Δu_i (metres):
//   (m_i·I + Σ_c k·n_c·n_cᵀ + K^L_i)·Δu_i − Σ_c k·n_c·n_cᵀ·Δu_j(c) = −Σ_c k·g_c·n_c + F^L_i
// where c runs over the listed disk contacts of i, n_c is the unit normal from i to its partner,
// g_c the overlap (>= 0), k = 1e5 N/m, K^L and F^L the line terms, m_i = 2·ρ·π·r_i²/dt² with
// ρ = 1000. The system is symmetric positive definite for radii > 0; it is never stored as a
// matrix: each disk keeps its 2×2 diagonal block and gathers its partners' terms.
#pragma once

#include "SmoothKernelArrays.h"

namespace SmoothDiskDDASolver
{

struct CSmoothSolveReport
{
    ESmoothSolveStatus Status = ESmoothSolveStatus::Converged;
    int64_t Iterations = 0;
    double FinalProduct = 0.0; // r·z when the solve stopped
    int Team = 1;              // threads the solve's parallel region ran on
};

// Contact search and line detection when the re-detection flag is set (returns whether it ran),
// otherwise the listed contacts are brought up to date; then the line terms.
bool UpdateSmoothContacts(CSmoothKernelArrays& state);

// Diagonal blocks and right-hand side from the listed contacts and the line terms.
void AssembleSmoothSystem(CSmoothKernelArrays& state);

// out = A·in; returns in·out (summed over fixed blocks: the same bits at any thread count).
double MultiplySmoothSystem(CSmoothKernelArrays& state, const double* inU, const double* inV, double* outU,
                            double* outV);

// Solves A·x = F from the previous step's x while r·z > solve error, for at most
// state.IterationCap iterations. On NotFinite or Breakdown x must not be used.
CSmoothSolveReport SolveSmoothSystemPCG(CSmoothKernelArrays& state);

// Centres += x, accumulated movement += x; sets the re-detection flag when some disk has moved
// more than Rmin since the last search. Returns the largest |x_i| (0 without disks).
double MoveSmoothDisks(CSmoothKernelArrays& state);

// Every radius += k × its unit, masses updated; solid fraction = Σ π r² / area.
void GrowAllRadii(CSmoothKernelArrays& state, int64_t k);

// Disks with a mark below 3 grow by pass × their unit (only a positive unit: a task with f <= 1
// shrinks nothing here); the solid fraction grows by the added area.
void GrowFloatingRadii(CSmoothKernelArrays& state, int64_t pass);

} // namespace SmoothDiskDDASolver
