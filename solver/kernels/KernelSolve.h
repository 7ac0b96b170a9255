// Solution of the block equation system: host terms, preconditioned conjugate gradients.
#pragma once

#include "KernelArrays.h"

#include <vector>

namespace DiskDDASolver
{

// Adds the host step terms (d_StepDiag…, d_StepLoad…) into the assembled diagonal blocks and loads.
void AddDiskEquationData(CKernelArrays& state);

// Adds the disk-line contact stiffness terms into the diagonal blocks of their disks and the
// closing loads into their loads.
void AddLineContactTermsToDisks(CKernelArrays& state);

// Solves K x = F by conjugate gradients starting from the current solution (d_DiskDisplacementX/Y,
// d_DiskRotation). The preconditioner M is a symmetric block Gauss-Seidel sweep (D + L) D^-1 (D + U)
// (3x3 diagonal blocks inverted) in a coloured order: the disks fall into domains of
// kSolveDomainDisks consecutive disks, neighbouring domains take different colours, and the sweep
// runs colour by colour, each domain's disks in order; a domain's forward sweep waits only for its
// neighbours of lower colours, its backward sweep for those of higher colours. A coupling between
// two domains of one colour (only where the colours ran out) or between domains that did not note
// each other as neighbours is left out of M. M is symmetric positive definite whenever the
// diagonal blocks are, whatever it leaves out. The solve streams compact rows of the used entries
// that it builds first (CKernelArrays::m_SolveEntries).
// The iteration runs on the system split by M, (D + L)^-1 K (D + U)^-1 (Eisenstat's form), with the
// same residual products as on K preconditioned by M: an iteration is one backward and one forward
// sweep, which read every entry once, and a pass over the disks' vectors.
// With g = Kx - F and z = M^-1 g, the iteration runs while rho = g·z is above
// max(d_SolveTolerance·max(first rho, d_SolveStepReference),
//     d_SolveRelativeTolerance·max(F·D^-1·F, first rho)): the allowed error is relative to the
// system's own scale, so whether a disk moves never depends on its mass or on the time step (a pass
// the caller will solve again may stop at d_SolvePassTolerance in place of d_SolveTolerance; where
// the disks' stiffness far exceeds their inertia over the step, d_SolveTolerance counts as no looser
// than kCheckedSolveTolerance and the energy-norm error is bounded too). It runs for at most
// d_SolveIterationLimit iterations (0: max(1000, 3N)). A non-finite rho or step length, p·Kp <= 0,
// or a clearly negative rho (an indefinite diagonal block) stops it with an error status; the
// caller must then end the step instead of using x.
// Every reduction is summed per domain and added in domain order, and the domains and colours
// depend on the system alone, so x is the same at any thread count. The solve runs in one parallel
// region with a team of SolveTeamSize threads.
CSolveReport SolveKernelSystem(CKernelArrays& state);

// Disks per preconditioner domain. A domain is one thread's share of a sweep; the couplings between
// domains stay in the preconditioner through the colour order, so small domains cost few
// iterations and give a team of eight work to share at 10^4 disks.
inline constexpr int64_t kSolveDomainDisks = 256;
// At most this many colours: each lengthens the chain of waits a sweep. Disks numbered without regard
// to where they lie can need more; a domain that finds every colour taken by a neighbour takes
// colour (domain mod kSolveMaximumColours) and its couplings to that colour's domains are left out.
inline constexpr int32_t kSolveMaximumColours = 4;
// The other domains a domain notes for the colouring and the waits of its sweeps (more are possible
// only in disordered numberings and cost only left-out couplings).
inline constexpr int32_t kSolveDomainNeighbourSlots = 16;

inline int64_t SolveDomainCount(int64_t diskCount) { return (diskCount + kSolveDomainDisks - 1) / kSolveDomainDisks; }

// Reduction blocks below which a solve runs on the calling thread alone: with two team-wide
// waits an iteration, a smaller system is solved faster by one thread than by a team.
inline constexpr int64_t kParallelSolveMinimumBlocks = 8;

// The ratio of a disk's diagonal block to its inertia over the step (2m/Δt²) above which a solve
// also bounds its error in the energy norm (CSolveEnergyDrops): a pile at 1e8 N/m and Δt 5e-4 s has
// 10 to 100, one at 1e9 N/m and Δt 2e-3 s about 5e3, one at 1e11 N/m more than 1e5.
inline constexpr double kEnergyCheckStiffnessRatio = 1e3;
// Below kEnergyCheckStiffnessRatio the g·z bound holds the energy-norm error to the tolerance times
// the ratio; where that product exceeds this (as it does at a loose tolerance), or where the energy
// check runs, the solve works to kCheckedSolveTolerance, so at the tolerance 1e-8 the tolerance
// alone decides.
inline constexpr double kEnergyCheckErrorBound = 1e-5;
// The loosest g·z bound (a fraction of the step's first g·z), and the loosest fraction of the drops
// the last drop may be where the energy check runs, wherever kEnergyCheckErrorBound or the check
// applies: the default solver error, so that there a loose tolerance decides as the default does.
// Bounds of 1e-6 and 1e-7 let single steps throw light disks (a 1000-disk pile at kn 1e11 N/m and
// Δt 2e-3 s rose by 11 J in one step at the tolerance 1e-5, by 1.3 J at 1e-7, by 7e-11 J at 1e-8)
// and saved no time: fewer iterations a solve came with more open-close passes and sub-steps.
inline constexpr double kCheckedSolveTolerance = 1e-8;

// The largest raise of a contact spring's stiffness by its rate factor (the velocity reduction
// index) that the solve's bounds take as they are. Above it a solve works to its fraction divided by
// 1 + raise³ − kRateRaiseWithinBounds³ (1 at this raise, the cube of the raise far above it): the
// raised springs enlarge the step's first g·z (the scale the bounds are fractions of) and hide errors
// in the motion of the disks they hold from g·z, while the forces and the energy the springs store
// keep the static stiffness; the velocity update turns what the solution left unsolved into kinetic
// energy no force did. A 1000-disk pile at kn 1e10 N/m and Δt 5e-4 s rose by up to 1.7 J in a step
// at the index 10 (raise 62) and by 188 J at 152 (raise 700); with the square of the raise still
// 7e-4 J at 152. At the index 1 (raise up to 7.3) a pass that closed contacts met its bound with an
// energy-norm error of 0.017 J left, and the step rose by 0.02 J; solved three times tighter it made
// none. The same pile at the indexes 0.5 on disks and 1 on walls (raise 4.1) makes no energy with the
// bounds as they are, and keeps its solves.
inline constexpr double kRateRaiseWithinBounds = 4.5;

// The team of a solve of diskCount disks: 1 below kParallelSolveMinimumBlocks blocks, else the
// OpenMP thread count but no more threads than blocks.
int SolveTeamSize(int64_t diskCount);

// out = K·in over the used entries (flag <= 0), each vector given as its U, V, R arrays;
// returns in·out. The product the solver's iterations use, exposed for tests and benchmarks.
double MultiplyKernelMatrix(CKernelArrays& state, const double* inU, const double* inV, const double* inR, double* outU,
                            double* outV, double* outR);

} // namespace DiskDDASolver
