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
// (a disk's 3x3 diagonal block, or a cluster's, inverted) in a coloured order: the disks fall into domains of
// kSolveDomainDisks consecutive disks, neighbouring domains take different colours, and the sweep
// runs colour by colour, each domain's disks in order; a domain's forward sweep waits only for its
// neighbours of lower colours, its backward sweep for those of higher colours. A coupling between
// two domains of one colour (only where the colours ran out) or between domains that did not note
// each other as neighbours is left out of M. A later pass that keeps the layout (d_SolveReuseRows)
// holds the couplings its closed contacts add in the same way: their two domains note each other,
// and where they share a colour one of them takes a colour none of its neighbours has (its rows and
// its neighbours' are built again); only where a list is full or every colour is taken does such a
// coupling stay out. M is symmetric positive definite whenever the diagonal blocks are, whatever it
// leaves out. With d_SolveClusterDisks above 1 the diagonal blocks D are those of clusters of up to
// that many strongly coupled disks (SolveDetail::FormDomainClusters), each inside one domain at
// consecutive positions, its (3c x 3c) block inverted and taken whole by the sweeps; the couplings
// inside a cluster are in D, not in L or U. A new layout forms them again; a later pass that closed
// a contact they would take lays out anew. The solve streams compact rows of the used entries
// that it builds first (CKernelArrays::m_SolveEntries).
// The iteration runs on the system split by M, (D + L)^-1 K (D + U)^-1 (Eisenstat's form), with the
// same residual products as on K preconditioned by M: an iteration is one backward and one forward
// sweep, which read every entry once, and a pass over the disks' vectors.
// With g = Kx - F and z = M^-1 g, the iteration runs while rho = g·z is above
// max(d_SolveTolerance·max(first rho, d_SolveStepReference),
//     d_SolveRelativeTolerance·max(F·D^-1·F, first rho)): the allowed error is relative to the
// system's own scale, so whether a disk moves never depends on its mass or on the time step (a pass
// the caller will solve again may stop at d_SolvePassTolerance in place of d_SolveTolerance). Above
// that round-off floor it also runs while the work of the residual force over the solution, x·g,
// exceeds kSolveErrorWorkFraction of the step's motion (d_SolveStepEnergyReference): the energy the
// step's velocity update would make of the error (its budget never below the round-off floor of
// x·g, kSolveWorkRoundOff). It runs for at most d_SolveIterationLimit iterations (0: max(1000,
// 3N)). A non-finite rho or step length, p·Kp <= 0, or a clearly negative rho (an indefinite
// diagonal block) stops it with an error status. Every exit of a dynamic step's solve that the
// caller may keep (not a loose stop it goes on from) has its work taken on the residual: one above
// its budget, and every breakdown after the first iteration whose solution is finite, has its
// solution scaled by x·F/x·Kx, after which the residual force does no work over it
// (CSolveReport::WorkRuleUnmet, Recovered). Only an error status without Recovered obliges the
// caller to end the step instead of using x.
// A later pass the caller asks to solve near its changes (d_SolveLocal, with d_SolveLocalPasses on,
// the layout kept and no solve to go on from) first solves there: the rows the open-close kernels
// marked in m_SolveRowChanged, grown kSolveLocalLayers layers along the couplings, are solved with
// the rest of x held (their couplings to it in the right-hand side), by the same conjugate
// gradients on their own rows, preconditioned by the sweep over them alone, until their own g·z is
// within kSolveLocalStopShare of the bound; domains without such a row only mark their sweeps done.
// The solve then starts over the whole system from that x, and its stop (g·z and the work rule) is
// checked there as for any solve: where it is not met, the iterations go on over the whole system,
// so the pass ends on the same bound. A pass whose changed rows grow to more than
// kSolveLocalMostShare of the disks, and every pass of fewer than kSolveLocalFewestDisks disks, is
// solved over the whole system at once.
// Every reduction is summed per domain and added in domain order, and the domains and colours
// depend on the system alone, so x is the same at any thread count. The solve runs in one parallel
// region with a team of SolveTeamSize threads.
CSolveReport SolveKernelSystem(CKernelArrays& state);

// The layers of couplings by which a later pass's changed rows grow into the rows it solves first
// (d_SolveLocal): a change moves the solution mostly within a few disks of it.
inline constexpr int32_t kSolveLocalLayers = 6;
// The share of the solve's stopping bound the rows solved first are taken to, so that with the
// residual the rest kept from the pass before the whole system meets its bound without iterating on.
inline constexpr double kSolveLocalStopShare = 0.25;
// The share of the disks above which a pass's changed rows and their layers are solved as the whole
// system at once: the start over the whole system after them would cost about what they save (the
// rock piles' passes reach 39 rows of 10^4 and 68 of 10^5 on average; small models, most of whose
// disks the layers reach, are solved whole as before).
inline constexpr double kSolveLocalMostShare = 0.25;
// The fewest disks whose later passes are solved near their changes: a smaller model's passes are
// solved whole, as its iterations over all its disks cost little (its results stay as they were);
// eight domains of kSolveDomainDisks.
inline constexpr int64_t kSolveLocalFewestDisks = 2048;

// Disks per preconditioner domain. A domain is one thread's share of a sweep; the couplings between
// domains stay in the preconditioner through the colour order, so small domains cost few
// iterations and give a team of eight work to share at 10^4 disks. Not fewer: with domains of 128
// disks the rock pile of 10^4 disks took 447,593 iterations in its first 8,000 steps, against
// 361,052 with 256 (its domains of 128 disks used all kSolveMaximumColours colours).
inline constexpr int64_t kSolveDomainDisks = 256;
// At most this many colours: each lengthens the chain of waits a sweep. Disks numbered without regard
// to where they lie can need more; a domain that finds every colour taken by a neighbour takes
// colour (domain mod kSolveMaximumColours) and its couplings to that colour's domains are left out.
inline constexpr int32_t kSolveMaximumColours = 4;
// The other domains a domain notes for the colouring and the waits of its sweeps (more are possible
// only in disordered numberings and cost only left-out couplings).
inline constexpr int32_t kSolveDomainNeighbourSlots = 16;

// The layouts one order of the disks serves before it is made again from where they lie (see
// CKernelArrays::m_SolveOrder): disks move little in that many steps, and ordering 10^5 disks takes a
// few milliseconds, against a tenth of a second for one step's solves.
inline constexpr int64_t kSolveOrderLayouts = 64;
// The share of the couplings inside their domains at which the disks' own order is kept. A model
// numbered row by row keeps about two fifths inside its domains where a row holds 100 disks (a
// domain spans two and a half rows), and solves there in fewer iterations than in the curve's
// compact patches (the 10^4 rock pile's first 8,000 steps: 361,052 against 380,924); where a row
// holds 1,000 disks a domain is a strip of one row that keeps an eighth, and the patches take a
// quarter fewer iterations (a pile of 1,000 x 20 disks: 253,851 against 345,020).
inline constexpr double kSolveOwnOrderShare = 0.25;

inline int64_t SolveDomainCount(int64_t diskCount) { return (diskCount + kSolveDomainDisks - 1) / kSolveDomainDisks; }

// Reduction blocks below which a solve runs on the calling thread alone: with two team-wide
// waits an iteration, a smaller system is solved faster by one thread than by a team.
inline constexpr int64_t kParallelSolveMinimumBlocks = 8;

// The largest work of the residual force over the step's solution, x·g, a solve keeps, as a
// fraction of the step's motion, x0·K_m·x0 of its first start (four times the kinetic energy the
// step starts with): 8e-6 J a step in a 1000-disk pile at 1e11 N/m moving with 2 kJ. Piles of 300
// to 1000 disks at 1e8 to 1e11 N/m with every setting rose by no more than 1e-10 J in any step
// (round-off aside). At 1e-8 a frictionless pile held by 100 MPa of cohesion rose by 0.15 J in one
// step, its open-close passes deciding on the rougher solutions; 1e-10 would cost 4 % more
// iterations in a pile at 1e8 N/m.
inline constexpr double kSolveErrorWorkFraction = 1e-9;

// The floor of that budget: x·g is the difference of x·Kx and x·F, sums of the step's displacements
// times forces of the pile's own size, and double precision carries such a sum of N rows to about
// √N·1e-16 of Σ|x|·(|Kx| + |F|). A budget below kSolveWorkRoundOff of that scale asks for digits x·g
// does not have: near rest, where the motion falls as v² and the scale only as v, solves then ran
// to the round-off floor of g·z or to their cap without meeting it.
inline constexpr double kSolveWorkRoundOff = 1e-12;

// Where g·z allows a stop and the work taken on the residual is above its budget by no more than
// this factor, the solve meets the budget by scaling its solution by s = x·F/x·Kx instead of
// iterating on: s·x is the multiple of x nearest x* in the energy norm (the error's energy never
// grows), the residual force does no work over it (s·x·(s·Kx - F) = 0), and it is taken only where
// the change of the residual, (x·g/x·Kx)·Kx, at most (x·g)²/x·Kx in the preconditioner's norm,
// keeps g·z within the task's bound. At this reach the work left to scale away is at most 1e-4 of
// the step's motion. Measured against iterating on (reach 1): the E 1e8 pile of 1000 disks at
// Δt 2e-3 s takes 72,076 PCG iterations at reach 1e3 and 68,839 at 1e5; the 300-disk pile at
// E 1e11 and solver error 1e-4 363,842 and 320,741; every step's energy as before.
inline constexpr double kSolveWorkScaleReach = 1e5;

// The team of a solve of diskCount disks: 1 below kParallelSolveMinimumBlocks blocks, else the
// OpenMP thread count but no more threads than blocks.
int SolveTeamSize(int64_t diskCount);

// out = K·in over the used entries (flag <= 0), each vector given as its U, V, R arrays;
// returns in·out. The product the solver's iterations use, exposed for tests and benchmarks.
double MultiplyKernelMatrix(CKernelArrays& state, const double* inU, const double* inV, const double* inR, double* outU,
                            double* outV, double* outR);

} // namespace DiskDDASolver
