// Solution of the block equation system: host terms, preconditioned conjugate gradients.
#pragma once

#include "KernelArrays.h"

#include <vector>

namespace DiskDDASolver {

// Adds the host step terms (d_StepDiag…, d_StepLoad…) into the assembled diagonal blocks and loads.
void AddDiskEquationData(CKernelArrays& state);

// Adds the disk-line contact stiffness terms into the diagonal blocks of their disks and the
// closing loads into their loads.
void AddLineContactTermsToDisks(CKernelArrays& state);

// Solves K x = F by conjugate gradients starting from the current solution (d_DiskDisplacementX/Y,
// d_DiskRotation). The preconditioner M is a symmetric block Gauss-Seidel sweep over each domain of
// consecutive disks (the couplings inside the domain; its diagonal blocks inverted), streamed from
// compact rows of the used entries that the solve builds first (CKernelArrays::m_SolveEntries).
// With g = Kx - F and z = M g, the iteration runs while rho = g·z is above
// max(d_SolveTolerance·max(first rho, d_SolveStepReference),
//     d_SolveRelativeTolerance·max(F·D^-1·F, first rho)): the allowed error is relative to the
// system's own scale, so whether a disk moves never depends on its mass or on the time step. It
// runs for at most d_SolveIterationLimit iterations (0: max(1000, 3N)). A non-finite rho or step
// length, p·Kp <= 0, or a clearly negative rho (an indefinite diagonal block) stops it with an
// error status; the caller must then end the step instead of using x.
// Every reduction is summed over fixed blocks and the preconditioner works per domain, so x is the
// same at any thread count. The solve runs in one parallel region with a team of SolveTeamSize
// threads.
CSolveReport SolveKernelSystem(CKernelArrays& state);

// The preconditioner works on domains of consecutive reduction blocks: the larger a domain, the
// more couplings its sweeps take in and the fewer iterations a solve needs, but a domain is one
// thread's work. A domain holds blocks / kPreconditionerDomainsPerTeam blocks (so a team of that
// many threads has a domain each), at least 1 and at most kPreconditionerDomainMaximumBlocks. It
// depends on the disk count alone, so the solution is the same at any thread count.
inline constexpr int64_t kPreconditionerDomainsPerTeam = 4;
inline constexpr int64_t kPreconditionerDomainMaximumBlocks = 16;
int64_t PreconditionerDomainBlocks(int64_t blocks);

// Reduction blocks below which a solve runs on the calling thread alone: with three team-wide
// waits an iteration, a smaller system is solved faster by one thread than by a team.
inline constexpr int64_t kParallelSolveMinimumBlocks = 8;

// The team of a solve of diskCount disks: 1 below kParallelSolveMinimumBlocks blocks, else the
// OpenMP thread count but no more threads than blocks.
int SolveTeamSize(int64_t diskCount);

// out = K·in over the used entries (flag <= 0), each vector given as its U, V, R arrays;
// returns in·out. The product the solver's iterations use, exposed for tests and benchmarks.
double MultiplyKernelMatrix(CKernelArrays& state, const double* inU, const double* inV, const double* inR,
                            double* outU, double* outV, double* outR);

}  // namespace DiskDDASolver
