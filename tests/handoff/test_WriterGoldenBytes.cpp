// Golden bytes of every pre-processor writer and of the solver's model file, on the worked models:
// the project file's model part, the solver task (".Sol2"), the model file written from that task
// and, after importing it, the model part and the task written again. A change of any byte in any
// of them fails here; a deliberate change of a layout updates the figures with the reason.
#include "GoldenFiles.h"
#include "ProjectModelFixture.h"
#include "TaskModelFixture.h"

#include "CDiskDDA.h"
#include "CModelFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// FNV-1a over the bytes, with their count: a short, exact fingerprint of a whole file.
struct CFingerprint
{
    std::size_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const CFingerprint&) const = default;
};

CFingerprint FingerprintOf(const CDataStream& s)
{
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < s.Size(); ++i)
    {
        h ^= static_cast<unsigned char>(s.Data()[i]);
        h *= 1099511628211ull;
    }
    return {s.Size(), h};
}

std::string Text(const CFingerprint& f)
{
    char text[64];
    std::snprintf(text, sizeof text, "{%zu, 0x%016llxull}", f.size, static_cast<unsigned long long>(f.hash));
    return text;
}

CDataStream SavedPart(const CPreModel& model)
{
    CDataStream s;
    model.Save(s);
    return s;
}

CDataStream ExportedTask(CPreModel& model)
{
    CDataStream s;
    std::string error;
    EXPECT_TRUE(model.BuildSolverTask(CPreDiskDDASolverSettings{}, s, error)) << error;
    return s;
}

CDataStream ModelFileOf(const CDataStream& task)
{
    CDataStream in;
    in.Assign(task.Data(), task.Size());
    DiskDDASolver::CDiskDDA solver;
    EXPECT_EQ(solver.ParseTaskFile(in), "Success");
    const DiskDDASolver::CTaskModel& t = solver.Task();
    CDataStream out;
    DiskDDASolver::WriteTaskModel(t, DiskDDASolver::ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1", t.TaskOldBolts,
                                  out);
    return out;
}

void ExpectBytes(const CDataStream& s, CFingerprint expected, const char* what)
{
    const CFingerprint actual = FingerprintOf(s);
    EXPECT_EQ(actual, expected) << what << ": now " << Text(actual);
}

TEST(WriterGoldenBytes, ProjectFileModelPart)
{
    for (const auto& [seed, expected] : std::vector<std::pair<int, CFingerprint>>{
             {1, {5588, 0x4743773c8453d7eeull}},
             {4, {5588, 0x9b0a1b2cff3cf60full}},
         })
    {
        CPreModel model;
        PopulateModel(model, seed);
        ExpectBytes(SavedPart(model), expected, ("project model part, seed " + std::to_string(seed)).c_str());
    }
}

TEST(WriterGoldenBytes, SolverTaskAndModelFileOfTheWorkedModel)
{
    CPreModel model;
    const WorkedModel worked(model);
    const CDataStream task = ExportedTask(model);
    ExpectBytes(task, {6401, 0x44849478a864b2c2ull}, "solver task");
    // Exporting changes the working values only; a second export writes the same bytes.
    ExpectBytes(ExportedTask(model), FingerprintOf(task), "second export");
    ExpectBytes(SavedPart(model), {6059, 0xe3ea41a793b73910ull}, "project model part after the export");
    ExpectBytes(ModelFileOf(task), {6178, 0x88f36656f07a0985ull}, "model file");
}

TEST(WriterGoldenBytes, ModelFileImportWrittenAgain)
{
    CPreModel source;
    const WorkedModel worked(source);
    const CDataStream file = ModelFileOf(ExportedTask(source));
    CPreModel model;
    ASSERT_TRUE(model.ImportModelFileBytes(file.Data(), file.Size(), "worked.VXF2"));
    ExpectBytes(SavedPart(model), {5997, 0x8a6e7dd94a0a1422ull}, "project model part of the imported model");
    const CDataStream task = ExportedTask(model);
    ExpectBytes(task, {5423, 0xaf497a0f2c9fae23ull}, "solver task of the imported model");
    ExpectBytes(ModelFileOf(task), {5418, 0x9b64c33a67835c05ull}, "model file of the imported model");
}

// The same files byte for byte against the golden files: a changed byte shows where it stands.
TEST(WriterGoldenFiles, PreTaskExportAndSolverModelFile)
{
    CPreModel model;
    const WorkedModel worked(model);
    const CDataStream task = ExportedTask(model);
    ExpectGolden(BytesOf(task), "pre_task_worked.Sol2");
    const CDataStream file = ModelFileOf(task);
    ExpectGolden(BytesOf(file), "solver_model_worked.VXF2");

    // The same through an import of that model file: lists, old bolts and extras read back.
    CPreModel imported;
    ASSERT_TRUE(imported.ImportModelFileBytes(file.Data(), file.Size(), "worked.VXF2"));
    const CDataStream again = ExportedTask(imported);
    ExpectGolden(BytesOf(again), "pre_task_imported.Sol2");
    ExpectGolden(BytesOf(ModelFileOf(again)), "solver_model_imported.VXF2");
}

} // namespace
