// A run's model file as the solver writes it, for the pre-processor's window tests: the worked
// model through the real task export and the solver's reader, then the solver's own model-file
// writer, with two carried-over bolts, the second broken in two.
// The solver's headers come before Qt's, whose "slots" keyword macro they would meet otherwise:
// include this header first.
#pragma once

#include "CDiskDDA.h"
#include "CModelFileWriter.h"

#include "TaskModelFixture.h"

#include "CDataStream.h"
#include "CPreModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// `change` edits the solver's task before it is written, e.g. to make a file the import refuses.
inline CDataStream ModelFileWithOldBolts(const std::function<void(DiskDDASolver::CTaskModel&)>& change = {})
{
    CPreModel scratch;
    const WorkedModel worked(scratch);
    CDataStream task;
    std::string error;
    EXPECT_TRUE(scratch.BuildSolverTask(CPreDiskDDASolverSettings{}, task, error)) << error;
    DiskDDASolver::CDiskDDA solver;
    EXPECT_EQ(solver.ParseTaskFile(task), "Success");
    DiskDDASolver::CTaskOldBolt whole;
    whole.GroupId = 7;
    whole.Selected = 1;
    whole.BoltType = 1;
    whole.BoltCode = 3;
    for (int i = 0; i < 19; ++i)
        whole.SegmentValues[static_cast<std::size_t>(i)] = 100 + i;
    DiskDDASolver::CTaskOldBolt broken = whole;
    broken.Selected = 0;
    broken.BoltCode = ~3;
    DiskDDASolver::CTaskModel model = solver.Task();
    if (change)
        change(model);
    CDataStream file;
    DiskDDASolver::WriteTaskModel(model, DiskDDASolver::ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1",
                                  {whole, broken}, file);
    return file;
}
