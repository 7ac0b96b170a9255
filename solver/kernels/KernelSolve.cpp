// Block-Jacobi preconditioned conjugate gradients on the disk block system.
#include "KernelSolve.h"

#include "KernelParallel.h"
#include "KernelTiming.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver {
namespace {

struct CVec3 {
    double U, V, R;
};

// Row i of K times the vector (u, v, r): diagonal block plus every used pair and mirror entry.
inline CVec3 RowProduct(const CKernelArrays& s, int64_t i, const double* u, const double* v, const double* r) {
    const double ui = u[i], vi = v[i], ri = r[i];
    double au = s.d_DiagUU[i] * ui + s.d_DiagUV[i] * vi + s.d_DiagUR[i] * ri;
    double av = s.d_DiagUV[i] * ui + s.d_DiagVV[i] * vi + s.d_DiagVR[i] * ri;
    double ar = s.d_DiagUR[i] * ui + s.d_DiagVR[i] * vi + s.d_DiagRR[i] * ri;

    const int32_t pairEnd = s.d_DiskPairStart[i] + s.d_DiskPairCount[i];
    for (int32_t p = s.d_DiskPairStart[i]; p < pairEnd; ++p) {
        if (s.d_PairFlag[p] > 0) continue;
        const int32_t j = s.d_PairColumnDisk[p];
        const double uj = u[j], vj = v[j], rj = r[j];
        au += s.d_PairBlockUU[p] * uj + s.d_PairBlockUV[p] * vj + s.d_PairBlockUR[p] * rj;
        av += s.d_PairBlockVU[p] * uj + s.d_PairBlockVV[p] * vj + s.d_PairBlockVR[p] * rj;
        ar += s.d_PairBlockRU[p] * uj + s.d_PairBlockRV[p] * vj + s.d_PairBlockRR[p] * rj;
    }
    const int32_t mirrorEnd = s.d_DiskMirrorStart[i] + s.d_DiskMirrorCount[i];
    for (int32_t q = s.d_DiskMirrorStart[i]; q < mirrorEnd; ++q) {
        if (s.d_MirrorFlag[q] > 0) continue;
        const int32_t j = s.d_MirrorColumnDisk[q];
        const double uj = u[j], vj = v[j], rj = r[j];
        au += s.d_MirrorBlockUU[q] * uj + s.d_MirrorBlockUV[q] * vj + s.d_MirrorBlockUR[q] * rj;
        av += s.d_MirrorBlockVU[q] * uj + s.d_MirrorBlockVV[q] * vj + s.d_MirrorBlockVR[q] * rj;
        ar += s.d_MirrorBlockRU[q] * uj + s.d_MirrorBlockRV[q] * vj + s.d_MirrorBlockRR[q] * rj;
    }
    return {au, av, ar};
}

// Preconditioner M (symmetric, six entries) times g.
inline CVec3 ApplyPreconditioner(const CKernelArrays& s, int64_t i, double gu, double gv, double gr) {
    return {s.d_PreconditionerUU[i] * gu + s.d_PreconditionerUV[i] * gv + s.d_PreconditionerUR[i] * gr,
            s.d_PreconditionerUV[i] * gu + s.d_PreconditionerVV[i] * gv + s.d_PreconditionerVR[i] * gr,
            s.d_PreconditionerUR[i] * gu + s.d_PreconditionerVR[i] * gv + s.d_PreconditionerRR[i] * gr};
}

// Inverse of the symmetric diagonal block by cofactors (non-finite entries for a singular block).
inline void InvertDiagonalBlock(CKernelArrays& s, int64_t i) {
    const double k00 = s.d_DiagUU[i], k01 = s.d_DiagUV[i], k02 = s.d_DiagUR[i];
    const double k11 = s.d_DiagVV[i], k12 = s.d_DiagVR[i], k22 = s.d_DiagRR[i];
    const double det = 2.0 * k01 * k12 * k02 + k00 * k11 * k22 - k11 * k02 * k02 - k01 * k01 * k22 -
                       k12 * k12 * k00;
    s.d_PreconditionerUU[i] = (k11 * k22 - k12 * k12) / det;
    s.d_PreconditionerUV[i] = (k12 * k02 - k22 * k01) / det;
    s.d_PreconditionerUR[i] = (k12 * k01 - k11 * k02) / det;
    s.d_PreconditionerVV[i] = (k22 * k00 - k02 * k02) / det;
    s.d_PreconditionerVR[i] = (k02 * k01 - k12 * k00) / det;
    s.d_PreconditionerRR[i] = (k11 * k00 - k01 * k01) / det;
}

// g = Kx - F, M = inverse diagonal blocks, z = M g, p = -z. Returns (g·z, F·M·F).
CSumPair InitializeSolveKernel(CKernelArrays& s) {
    CScopedPhase phase(s, kTimerSolveInitial);
    const double* xu = s.d_DiskDisplacementX.data();
    const double* xv = s.d_DiskDisplacementY.data();
    const double* xr = s.d_DiskRotation.data();
    return BlockSum2(s.d_DiskCount, s.m_RowChunk, s.m_ReductionScratch, [&](int64_t i) {
        const CVec3 kx = RowProduct(s, i, xu, xv, xr);
        const double gu = kx.U - s.d_LoadU[i], gv = kx.V - s.d_LoadV[i], gr = kx.R - s.d_LoadR[i];
        s.d_SolveResidualU[i] = gu;
        s.d_SolveResidualV[i] = gv;
        s.d_SolveResidualR[i] = gr;
        InvertDiagonalBlock(s, i);
        const CVec3 z = ApplyPreconditioner(s, i, gu, gv, gr);
        s.d_SolveDirectionU[i] = -z.U;
        s.d_SolveDirectionV[i] = -z.V;
        s.d_SolveDirectionR[i] = -z.R;
        const CVec3 mf = ApplyPreconditioner(s, i, s.d_LoadU[i], s.d_LoadV[i], s.d_LoadR[i]);
        return CSumPair{gu * z.U + gv * z.V + gr * z.R,
                        s.d_LoadU[i] * mf.U + s.d_LoadV[i] * mf.V + s.d_LoadR[i] * mf.R};
    });
}

// q = K p; returns p·q.
double MultiplyMatrixKernel(CKernelArrays& s) {
    CScopedPhase phase(s, kTimerSolveMatrixProduct);
    return MultiplyKernelMatrix(s, s.d_SolveDirectionU.data(), s.d_SolveDirectionV.data(),
                                s.d_SolveDirectionR.data(), s.d_SolveProductU.data(), s.d_SolveProductV.data(),
                                s.d_SolveProductR.data());
}

// x += alpha p, g += alpha q, z = M g; returns g·z.
double UpdateSolutionKernel(CKernelArrays& s, double alpha) {
    CScopedPhase phase(s, kTimerSolveUpdateSolution);
    return BlockSum(s.d_DiskCount, s.m_StreamChunk, s.m_ReductionScratch, [&](int64_t i) {
        s.d_DiskDisplacementX[i] += alpha * s.d_SolveDirectionU[i];
        s.d_DiskDisplacementY[i] += alpha * s.d_SolveDirectionV[i];
        s.d_DiskRotation[i] += alpha * s.d_SolveDirectionR[i];
        const double gu = s.d_SolveResidualU[i] += alpha * s.d_SolveProductU[i];
        const double gv = s.d_SolveResidualV[i] += alpha * s.d_SolveProductV[i];
        const double gr = s.d_SolveResidualR[i] += alpha * s.d_SolveProductR[i];
        const CVec3 z = ApplyPreconditioner(s, i, gu, gv, gr);
        s.d_SolvePreconditionedU[i] = z.U;
        s.d_SolvePreconditionedV[i] = z.V;
        s.d_SolvePreconditionedR[i] = z.R;
        return gu * z.U + gv * z.V + gr * z.R;
    });
}

// p = beta p - z.
void UpdateDirectionKernel(CKernelArrays& s, double beta) {
    CScopedPhase phase(s, kTimerSolveUpdateDirection);
    ParallelForBlocks(s.d_DiskCount, s.m_StreamChunk, [&](int64_t i) {
        s.d_SolveDirectionU[i] = beta * s.d_SolveDirectionU[i] - s.d_SolvePreconditionedU[i];
        s.d_SolveDirectionV[i] = beta * s.d_SolveDirectionV[i] - s.d_SolvePreconditionedV[i];
        s.d_SolveDirectionR[i] = beta * s.d_SolveDirectionR[i] - s.d_SolvePreconditionedR[i];
    });
}

}  // namespace

double MultiplyKernelMatrix(CKernelArrays& s, const double* inU, const double* inV, const double* inR,
                            double* outU, double* outV, double* outR) {
    return BlockSum(s.d_DiskCount, s.m_RowChunk, s.m_ReductionScratch, [&](int64_t i) {
        const CVec3 q = RowProduct(s, i, inU, inV, inR);
        outU[i] = q.U;
        outV[i] = q.V;
        outR[i] = q.R;
        return inU[i] * q.U + inV[i] * q.V + inR[i] * q.R;
    });
}

void AddDiskEquationData(CKernelArrays& s) {
    CScopedPhase phase(s, kTimerAddDiskEquationData);
    ParallelForBlocks(s.d_DiskCount, s.m_StreamChunk, [&](int64_t i) {
        s.d_DiagUU[i] += s.d_StepDiagUU[i];
        s.d_DiagUV[i] += s.d_StepDiagUV[i];
        s.d_DiagUR[i] += s.d_StepDiagUR[i];
        s.d_DiagVV[i] += s.d_StepDiagVV[i];
        s.d_DiagVR[i] += s.d_StepDiagVR[i];
        s.d_DiagRR[i] += s.d_StepDiagRR[i];
        s.d_LoadU[i] += s.d_StepLoadU[i];
        s.d_LoadV[i] += s.d_StepLoadV[i];
        s.d_LoadR[i] += s.d_StepLoadR[i];
    });
}

void AddLineContactTermsToDisks(CKernelArrays& s) {
    CScopedPhase phase(s, kTimerAddLineContactTerms);
    // Sequential in entry order: few entries, and a disk listed twice must not race.
    for (int32_t e = 0; e < s.d_LineContactCount; ++e) {
        const int32_t d = s.d_LineContactDisk[e];
        s.d_DiagUU[d] += s.d_LineContactStiffnessUU[e];
        s.d_DiagUV[d] += s.d_LineContactStiffnessUV[e];
        s.d_DiagVV[d] += s.d_LineContactStiffnessVV[e];
        s.d_LoadU[d] += s.d_LineContactLoadU[e];
        s.d_LoadV[d] += s.d_LineContactLoadV[e];
    }
}

CSolveReport SolveKernelSystem(CKernelArrays& s) {
    CSolveReport report;
    const int64_t limit =
        s.d_SolveIterationLimit > 0 ? s.d_SolveIterationLimit : std::max<int64_t>(1000, 3 * int64_t{s.d_DiskCount});

    const CSumPair first = InitializeSolveKernel(s);
    double rho = first.First;
    s.d_SolveDotProduct = rho;
    report.InitialProduct = rho;
    report.FinalProduct = rho;
    // The residual product is measured against the system's own scale. The allowed error is the
    // fraction of the first g·z still left, so a light disk and a heavy one, a long step and a short
    // one are solved to the same accuracy (the start is the last solution, so the first g·z is the
    // part of the step the start does not already hold, such as gravity on a thrown disk). Below
    // d_SolveRelativeTolerance·max(F·M·F, first g·z) round-off decides, and the solve ends there.
    const double scale = std::max(std::abs(first.Second), std::abs(rho));
    const double bound = std::max(s.d_SolveTolerance * std::abs(rho), s.d_SolveRelativeTolerance * scale);
    // g·z below zero beyond round-off means a diagonal block is not positive definite.
    auto indefinite = [&](double value) { return value < 0.0 && -value > bound; };

    auto finish = [&](ESolveStatus status) {
        report.Status = status;
        report.FinalProduct = rho;
        s.d_SolveDotProduct = rho;
        s.d_LastSolve = report;
        return report;
    };
    if (!std::isfinite(rho) || !std::isfinite(first.Second)) return finish(ESolveStatus::NotFinite);
    if (indefinite(rho)) return finish(ESolveStatus::Breakdown);

    while (rho > bound) {
        if (report.Iterations >= limit) return finish(ESolveStatus::IterationLimit);
        const double pq = MultiplyMatrixKernel(s);
        s.d_SolveDotProduct = pq;
        if (!std::isfinite(pq)) return finish(ESolveStatus::NotFinite);
        if (pq <= 0.0) return finish(ESolveStatus::Breakdown);
        const double alpha = rho / pq;
        if (!std::isfinite(alpha)) return finish(ESolveStatus::NotFinite);
        const double rhoNext = UpdateSolutionKernel(s, alpha);
        s.d_SolveDotProduct = rhoNext;
        ++report.Iterations;
        if (!std::isfinite(rhoNext)) {
            rho = rhoNext;
            return finish(ESolveStatus::NotFinite);
        }
        if (indefinite(rhoNext)) {
            rho = rhoNext;
            return finish(ESolveStatus::Breakdown);
        }
        const double beta = rhoNext / rho;
        UpdateDirectionKernel(s, beta);
        rho = rhoNext;
    }
    return finish(ESolveStatus::Converged);
}

}  // namespace DiskDDASolver
