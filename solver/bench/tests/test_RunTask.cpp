// The task runner and the settling-task generator run as a user runs them: bad command lines are
// refused with the usage text, runs end after exactly the steps asked for, and no run destroys a
// file it was not asked to write.
#include "CModelFileWriter.h"
#include "CTaskStreamReader.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct CRun
{
    int ExitCode = -1;
    std::string Output; // standard output and standard error
    std::string Stdout, Stderr;
};

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

fs::path Scratch()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::temp_directory_path() / "vorex_bench_tools" / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program with its outputs in dir; in the folder workingDir when one is given.
CRun RunProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
                const fs::path& workingDir = {})
{
    std::string command;
    if (!workingDir.empty())
        command.append("cd ").append(Quoted(workingDir.string())).append(" && ");
    command += Quoted(program);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    const fs::path output = dir / "output.txt", errors = dir / "errors.txt";
    command += " >" + Quoted(output.string()) + " 2>" + Quoted(errors.string());
    const int status = std::system(command.c_str());
    CRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    run.Stdout = ReadAll(output);
    run.Stderr = ReadAll(errors);
    run.Output = run.Stdout + run.Stderr;
    return run;
}

// The names of a folder's entries, sorted.
std::vector<std::string> Entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

CRun Runner(const std::vector<std::string>& args, const fs::path& dir) { return RunProgram(VOREX_RUN_TASK, args, dir); }

// A small settling task (16 disks) beside the scratch folder's other files.
fs::path SmallTask(const fs::path& dir, const std::string& name = "pile.Sol2")
{
    const fs::path task = dir / name;
    const CRun made = RunProgram(VOREX_MAKE_SETTLING_TASK, {task.string(), "16", "--end-time", "0.05"}, dir);
    EXPECT_EQ(made.ExitCode, 0) << made.Output;
    return task;
}

// A task or final model file as the solver reads it (an empty model when it cannot).
DiskDDASolver::CTaskModel ReadModel(const fs::path& file, DiskDDASolver::ETaskLayout layout)
{
    std::vector<char> bytes;
    std::string error;
    DiskDDASolver::CTaskModel model;
    EXPECT_TRUE(ReadFileBytes(file, bytes, error)) << error;
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    EXPECT_EQ(DiskDDASolver::ReadTaskStream(stream, layout, "KELMORATH.2D-Solver V1.1", model), "Success") << file;
    return model;
}

// The value after "final model file: " in the runner's summary.
std::string FinalModelOf(const std::string& output)
{
    const std::string mark = "final model file: ";
    const std::size_t at = output.rfind(mark);
    if (at == std::string::npos)
        return {};
    return output.substr(at + mark.size(), output.find('\n', at) - at - mark.size());
}

} // namespace

TEST(RunTask, BadCommandLinesAreRefusedWithTheUsageAndExitCode2)
{
    const fs::path dir = Scratch();
    const fs::path task = SmallTask(dir);
    const std::vector<std::vector<std::string>> cases = {
        {"--threads", "-3"},        {"--threads", "abc"},     {"--threads", "0"},
        {"--threads", "2x"},        {"--steps", "-1"},        {"--steps", "abc"},
        {"--steps", "0"},           {"--steps", ""},          {"--threads"},
        {"--bogus", "1"},           {"--process", ""},        {"--rest-energy", "0"},
        {"--rest-energy", "-1e-5"}, {"--rest-energy", "nan"}, {"--rest-energy", "1e-5x"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args{task.string()};
        args.insert(args.end(), c.begin(), c.end());
        const CRun run = Runner(args, dir);
        EXPECT_EQ(run.ExitCode, 2) << c.front() << " " << (c.size() > 1 ? c[1] : "") << "\n" << run.Output;
        EXPECT_NE(run.Output.find("usage: vorex_run_task"), std::string::npos) << run.Output;
    }
    EXPECT_FALSE(fs::exists(dir / "pile.VXFP2")) << "no run started";
}

TEST(RunTask, TheTaskIsNeverTheProcessFile)
{
    const fs::path dir = Scratch();
    const fs::path task = SmallTask(dir);
    const std::string before = ReadAll(task);
    for (const std::string& process : {task.string(), (dir / "." / "pile.Sol2").string()})
    {
        const CRun run = Runner({task.string(), "--process", process}, dir);
        EXPECT_EQ(run.ExitCode, 2) << run.Output;
        EXPECT_NE(run.Output.find("must not be the task file"), std::string::npos) << run.Output;
    }
    EXPECT_EQ(ReadAll(task), before);
    // A task named like a process file would be its own default process file.
    const fs::path odd = dir / "odd.VXFP2";
    fs::copy_file(task, odd);
    EXPECT_EQ(Runner({odd.string()}, dir).ExitCode, 2);
    EXPECT_EQ(ReadAll(odd), before);
}

TEST(RunTask, RunsEndAfterExactlyTheStepsAskedForAtAnyThreadCount)
{
    const fs::path dir = Scratch();
    const fs::path task = SmallTask(dir);
    std::string firstModel;
    for (const char* threads : {"1", "2", "1000"})
    {
        const CRun run = Runner({task.string(), "--steps", "7", "--threads", threads}, dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_NE(run.Output.find("in 7 steps"), std::string::npos) << threads << "\n" << run.Output;
        if (std::string(threads) == "1000")
        {
            EXPECT_NE(run.Output.find("capped at the processor count"), std::string::npos) << run.Output;
        }
        // Equal arguments give equal files, whatever the thread count.
        const std::string model = FinalModelOf(run.Output);
        ASSERT_TRUE(fs::is_regular_file(model)) << run.Output;
        if (firstModel.empty())
            firstModel = ReadAll(model);
        else
            EXPECT_TRUE(ReadAll(model) == firstModel) << threads;
    }
}

// The rest bound is checked every tenth step: a bound above any energy the pile has ends the run at
// the first check, one below any ends it only by the step limit.
TEST(RunTask, ARunAtRestByItsKineticEnergyEndsThere)
{
    const fs::path dir = Scratch();
    const fs::path task = SmallTask(dir);
    const CRun high = Runner({task.string(), "--steps", "25", "--rest-energy", "1e9"}, dir);
    ASSERT_EQ(high.ExitCode, 0) << high.Output;
    EXPECT_NE(high.Output.find("at rest: kinetic energy"), std::string::npos) << high.Output;
    EXPECT_NE(high.Output.find("at step 10 "), std::string::npos) << high.Output;
    const CRun low = Runner({task.string(), "--steps", "25", "--rest-energy", "1e-30"}, dir);
    ASSERT_EQ(low.ExitCode, 0) << low.Output;
    EXPECT_NE(low.Output.find("in 25 steps"), std::string::npos) << low.Output;
    EXPECT_NE(low.Output.find("at rest: not reached"), std::string::npos) << low.Output;
}

TEST(RunTask, EachRunNamesAndKeepsItsOwnFinalModelFile)
{
    const fs::path dir = Scratch();
    const fs::path task = SmallTask(dir);
    const fs::path other = dir / "elsewhere";
    fs::create_directories(other);
    std::vector<std::string> models;
    for (int k = 0; k < 3; ++k)
    {
        // Runs in quick succession, mostly within one second: none may replace another's model.
        const CRun run = Runner({task.string(), "--steps", "2", "--process", (other / "run.VXFP2").string()}, dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        const std::string model = FinalModelOf(run.Output);
        ASSERT_TRUE(fs::is_regular_file(model)) << run.Output;
        EXPECT_EQ(fs::path(model).parent_path(), other) << "the model lies beside the process file";
        EXPECT_NE(run.Output.find("process file: " + (other / "run.VXFP2").string()), std::string::npos) << run.Output;
        models.push_back(model);
    }
    EXPECT_NE(models[0], models[1]);
    EXPECT_NE(models[1], models[2]);
    for (const std::string& model : models)
        EXPECT_TRUE(fs::is_regular_file(model)) << model;
    EXPECT_FALSE(fs::exists(other / "run.VXFP2.part"));
}

// Both tools take files under names outside ASCII, in a folder of such a name, in the "C" locale of
// a machine without LANG: the generator writes the task, the runner reads it and writes the process
// file and the final model file under the names given.
TEST(RunTask, FilesUnderNamesOutsideAsciiInTheCLocale)
{
    const fs::path dir = Scratch() / "计算 任务";
    fs::create_directories(dir);
    const auto inCLocale = [&](const char* program, std::vector<std::string> args) {
        args.insert(args.begin(), {"-u", "LANG", "-u", "LANGUAGE", "LC_ALL=C", program});
        return RunProgram("env", args, dir);
    };
    for (const std::string name : {"沉积 1", "Осадка β-2"})
    {
        SCOPED_TRACE(name);
        const fs::path task = dir / (name + ".Sol2");
        const CRun made = inCLocale(VOREX_MAKE_SETTLING_TASK, {task.string(), "16", "--end-time", "0.05"});
        ASSERT_EQ(made.ExitCode, 0) << made.Output;
        ASSERT_TRUE(fs::is_regular_file(task)) << made.Output;
        const fs::path process = dir / (name + " 过程.VXFP2");
        const CRun run = inCLocale(VOREX_RUN_TASK, {task.string(), "--steps", "3", "--process", process.string()});
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_GT(fs::file_size(process), 0u) << run.Output;
        const fs::path model = FinalModelOf(run.Output);
        EXPECT_TRUE(fs::is_regular_file(model)) << run.Output;
        EXPECT_EQ(model.parent_path(), dir);
        EXPECT_EQ(model.filename().string().rfind(name + " 过程 (Autosave_", 0), 0u) << model;
        // Without --process the process file takes the task's name.
        const CRun named = inCLocale(VOREX_RUN_TASK, {task.string(), "--steps", "1"});
        ASSERT_EQ(named.ExitCode, 0) << named.Output;
        EXPECT_TRUE(fs::is_regular_file(dir / (name + ".VXFP2"))) << named.Output;
    }
}

TEST(RunTask, ADeviceAsProcessFileNeverNamesAModelFile)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const fs::path dir = Scratch();
    const fs::path task = SmallTask(dir);
    const CRun run = Runner({task.string(), "--steps", "2", "--process", "/dev/full"}, dir);
    EXPECT_EQ(run.ExitCode, 1) << "the process file could not be written\n" << run.Output;
    EXPECT_NE(run.Output.find("final model file: not written"), std::string::npos) << run.Output;
    for (const auto& entry : fs::directory_iterator("/dev"))
        EXPECT_NE(entry.path().filename().string().rfind("full (Autosave_", 0), 0u) << entry.path();
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(RunTask, TheGeneratorReportsAFileItCannotWrite)
{
    const fs::path dir = Scratch();
    const CRun run = RunProgram(VOREX_MAKE_SETTLING_TASK, {(dir / "missing folder" / "t.Sol2").string(), "10"}, dir);
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("cannot write"), std::string::npos) << run.Output;
    const CRun bad = RunProgram(VOREX_MAKE_SETTLING_TASK, {(dir / "t.Sol2").string(), "-5"}, dir);
    EXPECT_EQ(bad.ExitCode, 2) << bad.Output;
    EXPECT_NE(bad.Output.find("usage:"), std::string::npos) << bad.Output;
}

TEST(RunTask, TheGeneratedPileStartsWithoutOverlapsOrDisksInTheWalls)
{
    const fs::path dir = Scratch();
    const fs::path task = dir / "pile.Sol2";
    for (const char* seed : {"1", "2", "3"})
    {
        // Widest jitter: radii close to half the spacing.
        const CRun made = RunProgram(VOREX_MAKE_SETTLING_TASK,
                                     {task.string(), "400", "--radius", "0.02", "0.0324", "--seed", seed}, dir);
        ASSERT_EQ(made.ExitCode, 0) << made.Output;
        const CRun run = Runner({task.string(), "--steps", "1", "--process", (dir / "p.VXFP2").string()}, dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_NE(run.Output.find("largest overlap 0 m"), std::string::npos) << seed << "\n" << run.Output;
        // No disk touches the floor, and the pile's top is above it.
        EXPECT_NE(run.Output.find("floor overlap largest 0 m, sum 0 m"), std::string::npos) << run.Output;
        const std::size_t at = run.Output.find("pile: height ");
        ASSERT_NE(at, std::string::npos) << run.Output;
        EXPECT_GT(std::atof(run.Output.c_str() + at + 13), 0.05) << run.Output;
    }
}

// Each tool prints its usage on standard output when asked (--help or -h, anywhere on the line),
// and refuses an option it does not know with the usage on standard error; neither writes a file.
TEST(RunTask, EveryToolPrintsItsUsageWhenAskedAndRefusesUnknownOptionsWritingNothing)
{
    const fs::path dir = Scratch();
    const fs::path work = dir / "work";
    fs::create_directories(work);
    fs::copy_file(SmallTask(dir), work / "pile.Sol2");
    const std::string task = ReadAll(work / "pile.Sol2");
    struct CTool
    {
        const char* Program;
        const char* Name;
        std::vector<std::string> First; // the arguments a sound command line starts with
    };
    const std::vector<CTool> tools = {
        {VOREX_RUN_TASK, "vorex_run_task", {"pile.Sol2"}},
        {VOREX_MAKE_SETTLING_TASK, "vorex_make_settling_task", {"out.Sol2", "50"}},
        {VOREX_MAKE_ENLARGEMENT_TASK, "vorex_make_enlargement_task", {"out.RUD2", "50"}},
        {VOREX_TIME_TASK_START, "vorex_time_task_start", {"pile.Sol2"}},
    };
    for (const CTool& tool : tools)
    {
        const std::string usage = std::string("usage: ") + tool.Name;
        // Alone, and after the arguments a sound command line starts with.
        std::vector<std::vector<std::string>> asks = {{"--help"}, tool.First}, unknown = {{"-x"}, tool.First};
        asks.back().push_back("-h");
        unknown.back().push_back("--bogus");
        for (const auto& args : asks)
        {
            const CRun run = RunProgram(tool.Program, args, dir, work);
            EXPECT_EQ(run.ExitCode, 0) << tool.Name << " " << args.back() << "\n" << run.Output;
            EXPECT_EQ(run.Stdout.find(usage), 0u) << tool.Name << " " << args.back() << "\n" << run.Output;
            EXPECT_EQ(run.Stderr, "") << tool.Name << " " << args.back();
            EXPECT_EQ(Entries(work), std::vector<std::string>{"pile.Sol2"}) << tool.Name << " " << args.back();
        }
        for (const auto& args : unknown)
        {
            const CRun run = RunProgram(tool.Program, args, dir, work);
            EXPECT_EQ(run.ExitCode, 2) << tool.Name << " " << args.back() << "\n" << run.Output;
            EXPECT_NE(run.Stderr.find(usage), std::string::npos) << tool.Name << " " << args.back() << "\n"
                                                                 << run.Output;
            EXPECT_EQ(run.Stdout, "") << tool.Name << " " << args.back();
            EXPECT_EQ(Entries(work), std::vector<std::string>{"pile.Sol2"}) << tool.Name << " " << args.back();
        }
        for (const std::string& name : Entries(work))
            if (name != "pile.Sol2")
                fs::remove_all(work / name);
    }
    EXPECT_EQ(ReadAll(work / "pile.Sol2"), task);
}

// --plates puts two plates in place of the box, just below and above the grid, each moving
// towards the other: they close on the disks and carry them, and none passes through a plate.
TEST(RunTask, ThePlateTaskSqueezesItsDisksBetweenTwoClosingPlates)
{
    using DiskDDASolver::ETaskLayout;
    const fs::path dir = Scratch();
    const fs::path task = dir / "plates.Sol2";
    // 4 x 4 disks of 1 cm on a 2.01 cm grid; the plates 8.04 cm apart close at 0.2 m/s each.
    const CRun made = RunProgram(VOREX_MAKE_SETTLING_TASK,
                                 {task.string(), "16", "--plates", "0.2", "--radius", "0.01", "0.01", "--spacing",
                                  "0.0201", "--time-step", "1e-4", "--end-time", "1"},
                                 dir);
    ASSERT_EQ(made.ExitCode, 0) << made.Output;
    const DiskDDASolver::CTaskModel start = ReadModel(task, ETaskLayout::SolverTask);
    EXPECT_TRUE(start.TaskFixedLines.empty());
    ASSERT_EQ(start.TaskMovableLines.size(), 2u);
    ASSERT_EQ(start.TaskDisks.size(), 16u);
    const double height = 4 * 0.0201;
    for (const auto& [plate, y, speed] : {std::tuple{0, 0.0, 0.2}, std::tuple{1, height, -0.2}})
    {
        const DiskDDASolver::CTaskMovableLine& line = start.TaskMovableLines[static_cast<std::size_t>(plate)];
        EXPECT_EQ(line.MoveMode, 1) << plate;
        EXPECT_NEAR(line.Y1, y, 1e-12) << plate;
        EXPECT_NEAR(line.Y2, y, 1e-12) << plate;
        EXPECT_DOUBLE_EQ(line.ModeParameter[0] * line.ModeParameter[2], speed) << plate;
        EXPECT_DOUBLE_EQ(line.End1VelocityY, speed) << plate;
        // The plate spans the grid with room to spare on both sides.
        EXPECT_LT(std::min(line.X1, line.X2), -0.02) << plate;
        EXPECT_GT(std::max(line.X1, line.X2), 4 * 0.0201 + 0.02) << plate;
    }
    for (const DiskDDASolver::CTaskDisk& d : start.TaskDisks)
        EXPECT_TRUE(d.Y - d.Radius > 0.0 && d.Y + d.Radius < height) << d.X << " " << d.Y;

    // 200 steps: each plate moves 4 mm, the gap closes by a tenth.
    const CRun run = Runner({task.string(), "--steps", "200", "--threads", "2"}, dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("outside the calculation area"), std::string::npos) << run.Output;
    const std::size_t at = run.Output.find("largest speed ");
    ASSERT_NE(at, std::string::npos) << run.Output;
    EXPECT_GT(std::atof(run.Output.c_str() + at + 14), 0.2) << "the plates carry the disks\n" << run.Output;
    const DiskDDASolver::CTaskModel end = ReadModel(FinalModelOf(run.Output), ETaskLayout::ModelFile);
    ASSERT_EQ(end.TaskMovableLines.size(), 2u);
    ASSERT_EQ(end.TaskDisks.size(), 16u);
    const double bottom = end.TaskMovableLines[0].Y1, top = end.TaskMovableLines[1].Y1;
    EXPECT_NEAR(bottom, 0.004, 1e-9);
    EXPECT_NEAR(top, height - 0.004, 1e-9);
    for (const DiskDDASolver::CTaskDisk& d : end.TaskDisks)
        EXPECT_TRUE(d.Y > bottom && d.Y < top) << "a disk passed a plate: " << d.X << " " << d.Y;
}

namespace
{

// The number before `label` in the runner's output (-1 when it is not there).
long long NumberBefore(const std::string& output, const std::string& label)
{
    const std::size_t at = output.find(label);
    if (at == std::string::npos)
        return -1;
    std::size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(output[start - 1])))
        --start;
    return start < at ? std::atoll(output.c_str() + start) : -1;
}

// The number after `label` in the runner's output (NaN when it is not there).
double NumberAfter(const std::string& output, const std::string& label)
{
    const std::size_t at = output.find(label);
    return at == std::string::npos ? std::nan("") : std::atof(output.c_str() + at + label.size());
}

} // namespace

// Cohesive piles whose held pairs' secants the open-close passes take again: at rock stiffness and
// a long step, and of two sizes 10:1 with rolling resistance. Taken again on every pass until they
// agreed with the solution, they kept steps going to the 1000-pass cap (the first of them at step
// 80 and step 562); the secants now stand after sixteen passes in a row that changed nothing else,
// and the passes of every (sub-)step end far below the cap (86 and 30 at most).
TEST(RunTask, CohesivePilesEndEveryStepsPassesFarBelowTheCap)
{
    struct CCase
    {
        std::vector<std::string> Pile;
        std::string Steps;
    };
    const std::vector<CCase> cases = {
        {{"60", "150", "--stiffness", "1e13", "--friction", "0", "--cohesion", "1e9", "--time-step", "1e-2", "--seed",
          "4"},
         "80"},
        {{"60",         "1000",        "--two-sizes", "--radius",    "0.005",  "0.05",       "--spacing",
          "0.105",      "--stiffness", "1e12",        "--time-step", "5e-4",   "--cohesion", "1e7",
          "--friction", "0",           "--rolling",   "0.5",         "--seed", "5"},
         "562"},
    };
    const fs::path dir = Scratch();
    for (const CCase& c : cases)
    {
        const fs::path task = dir / "pile.Sol2";
        std::vector<std::string> make{task.string()};
        make.insert(make.end(), c.Pile.begin(), c.Pile.end());
        const CRun made = RunProgram(VOREX_MAKE_SETTLING_TASK, make, dir);
        ASSERT_EQ(made.ExitCode, 0) << made.Output;
        const CRun run = Runner({task.string(), "--threads", "1", "--timing", "--steps", c.Steps}, dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        SCOPED_TRACE(c.Pile[1] + " steps of the pile with " + c.Pile[3]);
        EXPECT_EQ(NumberBefore(run.Stderr, " steps at the open-close cap"), 0) << run.Stderr;
        const long long most = NumberBefore(run.Stderr, " open-close passes in the (sub-)step that took the most");
        EXPECT_GT(most, 0) << run.Stderr;
        EXPECT_LT(most, 200) << run.Stderr;
    }
}

// Stiff frictionless piles whose contacts hand their changes on to one another from pass to pass:
// one closes from its gap and stretches its neighbour, which opens and lets the first overlap, each
// within its own cap of changes, and every change started the held pairs' sixteen quiet passes
// again. Cohesive disks at 1.2e12 N/m falling onto a plate at Δt 5.3 ms took 80 passes in a
// (sub-)step, a rolling cohesive pile at 1e13 N/m and Δt 10 ms 78; the passes now hold every
// contact at its cap after the 24th and end within a few dozen (31 and 43), without energy made.
TEST(RunTask, StiffPilesEndEveryStepsPassesWithinTheirBound)
{
    const std::vector<std::vector<std::string>> piles = {
        {"200", "30", "--time-step", "0.00531048", "--radius", "0.0246259", "0.0246259", "--spacing", "0.0683976",
         "--stiffness", "1.20978e+12", "--friction", "0", "--solver-error", "3.65463e-10", "--seed", "101",
         "--cohesion", "139.711", "--plates", "0.0173716"},
        {"100", "30", "--two-sizes", "--friction", "0", "--cohesion", "1e7", "--stiffness", "1e13", "--time-step",
         "1e-2", "--rolling", "0.5", "--seed", "8"},
    };
    const fs::path dir = Scratch();
    for (const std::vector<std::string>& pile : piles)
    {
        const fs::path task = dir / "pile.Sol2";
        std::vector<std::string> make{task.string()};
        make.insert(make.end(), pile.begin(), pile.end());
        const CRun made = RunProgram(VOREX_MAKE_SETTLING_TASK, make, dir);
        ASSERT_EQ(made.ExitCode, 0) << made.Output;
        const CRun run = Runner({task.string(), "--threads", "1", "--timing", "--energy"}, dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        SCOPED_TRACE("the pile of " + pile[0] + " disks at " + pile[pile.size() - 2] + " " + pile.back());
        const long long most = NumberBefore(run.Stderr, " open-close passes in the (sub-)step that took the most");
        EXPECT_GT(most, 16) << "the passes met contacts they could not settle\n" << run.Stderr;
        EXPECT_LE(most, 60) << run.Stderr;
        EXPECT_EQ(NumberBefore(run.Stderr, " steps at the open-close cap"), 0) << run.Stderr;
        const double rise = NumberAfter(run.Stdout, "contact spring and bond energy in a step ");
        EXPECT_LT(rise, 1e-8) << run.Stdout;
    }
}

// The energy audit of a compression between two plates closing at 1 and 5 m/s: the plates' springs
// do work on the disks, which the audit counts as released; it showed as a rise of 0.67 J and
// 3.3 J in a step. A cohesive column of 84 disks at 5.5e9 N/m between plates closing at 3.9 m/s
// at a long step, every step of which is made of two sub-steps: the plates work in each, and with
// only the last one's motion counted it showed as a rise of 43 J in a step (the step makes none:
// audited sub-step by sub-step, every sub-step of such a pile loses energy). Plates with the
// velocity reduction index 1 raise their springs' stiffness on the disks' own motion, which only
// takes energy out and is no work of the plates (counted as theirs, it showed as a rise of 10.7 J).
// A stiff frictionless pile whose steps run past the 24th open-close pass: a plate contact closed
// from its gap and held there without its closing load keeps only a spring anchored where its disk
// started the step, no force of the plate's; counted as the plate's work it cancelled the plate's
// real work on the disks it drove, which showed as a rise of 3.35e4 J in step 35.
// Energy made anywhere else still shows (test_EnergyAudit).
TEST(RunTask, TheEnergyAuditOfClosingPlatesShowsNoRise)
{
    const fs::path dir = Scratch();
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"plates closing at 1 m/s",
         {"36", "2000", "--time-step", "1e-6", "--plates", "1", "--radius", "0.01", "0.01", "--spacing", "0.0201"}},
        {"plates closing at 5 m/s",
         {"36", "500", "--time-step", "1e-6", "--plates", "5", "--radius", "0.01", "0.01", "--spacing", "0.0201"}},
        {"a cohesive column between plates, in sub-steps",
         {"84",        "68",         "--time-step", "0.00143397",  "--radius",    "0.0154198",
          "0.0154198", "--spacing",  "0.0381631",   "--stiffness", "5.46751e+09", "--friction",
          "0",         "--seed",     "103",         "--columns",   "2",           "--solver-error",
          "1e-8",      "--cohesion", "2.46279e+07", "--plates",    "3.94326"}},
        {"plates with the velocity reduction index 1",
         {"200", "60", "--time-step", "1e-4", "--stiffness", "1e10", "--plates", "4", "--line-velocity-reduction", "1",
          "--velocity-reduction", "0", "--friction", "0.5", "--seed", "102"}},
        {"a stiff pile between plates whose passes are held",
         {"200", "36", "--friction", "0", "--plates", "0.2", "--seed", "14", "--line-rolling", "0.5", "--stiffness",
          "1e12", "--time-step", "5e-3"}},
    };
    for (const auto& [name, pile] : cases)
    {
        SCOPED_TRACE(name);
        const fs::path task = dir / "plates.Sol2";
        std::vector<std::string> make{task.string()};
        make.insert(make.end(), pile.begin(), pile.end());
        const CRun made = RunProgram(VOREX_MAKE_SETTLING_TASK, make, dir);
        ASSERT_EQ(made.ExitCode, 0) << made.Output;
        const CRun run = Runner({task.string(), "--threads", "1", "--energy", "--timing"}, dir);
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        const double work = NumberAfter(run.Stdout, "work of the movable lines on the disks ");
        EXPECT_GT(work, 100.0) << "the plates compress the disks\n" << run.Stdout;
        const double rise = NumberAfter(run.Stdout, "contact spring and bond energy in a step ");
        EXPECT_LT(rise, 1e-9) << run.Stdout;
        const double excess = NumberAfter(run.Stdout, "and the potential energy released ");
        EXPECT_LT(excess, 1e-9) << run.Stdout;
        if (name.find("held") != std::string::npos)
        {
            const long long most = NumberBefore(run.Stderr, " open-close passes in the (sub-)step that took the most");
            EXPECT_GT(most, 24) << "the passes reach their hold\n" << run.Stderr;
        }
    }
}

// A task written from a run's final model file, unchanged, starts where that run ended: its disks
// falling, some of them on the floor. The kinetic energy they start with is the run's own, so the
// audit shows no excess of the kinetic energy (it showed 169 J, the energy the run started with).
TEST(RunTask, TheAuditOfARunFromAFinalModelFileShowsNoExcess)
{
    using DiskDDASolver::ETaskLayout;
    const fs::path dir = Scratch();
    const fs::path task = dir / "pile.Sol2";
    const CRun made = RunProgram(VOREX_MAKE_SETTLING_TASK, {task.string(), "100", "400"}, dir);
    ASSERT_EQ(made.ExitCode, 0) << made.Output;
    const CRun first = Runner({task.string(), "--threads", "1", "--steps", "250"}, dir);
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    const DiskDDASolver::CTaskModel end = ReadModel(FinalModelOf(first.Output), ETaskLayout::ModelFile);
    CDataStream bytes;
    DiskDDASolver::WriteTaskModel(end, ETaskLayout::SolverTask, "KELMORATH.2D-Solver V1.1", end.TaskOldBolts, bytes);
    const fs::path next = dir / "next.Sol2";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(next, bytes.Data(), bytes.Size(), error)) << error;
    const CRun run = Runner({next.string(), "--threads", "1", "--energy", "--steps", "100"}, dir);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    double fastest = 0;
    for (const DiskDDASolver::CTaskDisk& d : end.TaskDisks)
        fastest = std::max(fastest, std::hypot(d.InitVelocityX, d.InitVelocityY));
    EXPECT_GT(fastest, 0.5) << "the disks start moving";
    const double excess = NumberAfter(run.Stdout, "and the potential energy released ");
    EXPECT_LT(excess, 1e-9) << run.Stdout;
}

// --joint-angle turns the joint given before it about its point halfway across the box. Every
// disk whose centre lies within its radius, the largest radius and the joint's width of the
// turned line is marked for it as the export marks a joint group (side code ±11 for the first
// joint, +12 for the second, + below; the face normal towards the joint, the distance to its face),
// no other disk is, and a disk beside both joints of an X carries -1. A horizontal joint given an
// angle of 0 writes the very file it writes without one; an angle without a joint before it, or a
// joint that does not cross the box from side to side, is refused.
TEST(RunTask, AJointTurnedByItsAngleMarksTheDisksBesideTheTurnedLine)
{
    using DiskDDASolver::ETaskLayout;
    const fs::path dir = Scratch();
    const std::vector<std::string> pile = {"200", "--radius", "0.008", "0.012", "--spacing", "0.026"};
    const auto make = [&](const std::string& name, const std::vector<std::string>& joints) {
        std::vector<std::string> args{(dir / name).string()};
        args.insert(args.end(), pile.begin(), pile.end());
        args.insert(args.end(), joints.begin(), joints.end());
        return RunProgram(VOREX_MAKE_SETTLING_TASK, args, dir);
    };
    const std::vector<std::string> joint = {"--joint", "0.1", "0.002", "0.5", "1e9"};
    ASSERT_EQ(make("plain.Sol2", joint).ExitCode, 0);
    std::vector<std::string> zero = joint;
    zero.insert(zero.end(), {"--joint-angle", "0"});
    ASSERT_EQ(make("zero.Sol2", zero).ExitCode, 0);
    EXPECT_EQ(ReadAll(dir / "zero.Sol2"), ReadAll(dir / "plain.Sol2")) << "an angle of 0 changes nothing";

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--joint-angle", "30"},
                                                {"--joint", "0.1", "0", "0.5", "1e9", "--joint-angle", "90"},
                                                {"--joint", "0.1", "0", "0.5", "1e9", "--joint-angle", "-95"}})
    {
        const CRun run = make("bad.Sol2", bad);
        EXPECT_EQ(run.ExitCode, 2) << bad.back() << "\n" << run.Output;
        EXPECT_FALSE(fs::exists(dir / "bad.Sol2"));
    }

    // An X of two joints at ±30° through (width / 2, 0.18), the middle of the grid (15 columns on
    // the 2.6 cm grid).
    const CRun made = make("x.Sol2", {"--joint", "0.18", "0.002", "0.5", "1e9", "--joint-angle", "30", "--joint",
                                      "0.18", "0.002", "0.5", "1e9", "--joint-angle", "-30"});
    ASSERT_EQ(made.ExitCode, 0) << made.Output;
    const DiskDDASolver::CTaskModel task = ReadModel(dir / "x.Sol2", ETaskLayout::SolverTask);
    const double width = 15 * 0.026, pi = std::acos(-1.0);
    double rmax = 0;
    for (const DiskDDASolver::CTaskDisk& d : task.TaskDisks)
        rmax = std::max(rmax, d.Radius);
    int undecided = 0, marked[2] = {0, 0};
    for (const DiskDDASolver::CTaskDisk& d : task.TaskDisks)
    {
        int near = 0;
        for (const auto& [code, angle] : {std::pair{11, 30.0}, std::pair{12, -30.0}})
        {
            const double c = std::cos(angle * pi / 180), sn = std::sin(angle * pi / 180);
            const double s = (0.18 - d.Y) * c + (d.X - 0.5 * width) * sn; // positive below the line
            if (std::fabs(s) > d.Radius + rmax + 0.002 ||
                std::fabs((d.X - 0.5 * width) * c + (d.Y - 0.18) * sn) * c > 0.5 * width)
                continue;
            ++near;
            ++marked[code - 11];
            if (d.JointSide == -1)
                continue;
            EXPECT_EQ(d.JointSide, s > 0 ? code : -code) << d.X << " " << d.Y;
            EXPECT_NEAR(d.JointNormalX, s > 0 ? -sn : sn, 1e-12) << d.X << " " << d.Y;
            EXPECT_NEAR(d.JointNormalY, s > 0 ? c : -c, 1e-12) << d.X << " " << d.Y;
            EXPECT_NEAR(d.JointWidth, std::fabs(s) - 0.001, 1e-12) << d.X << " " << d.Y;
            EXPECT_DOUBLE_EQ(d.JointFrictionFactor, 0.5);
        }
        EXPECT_EQ(d.JointSide == -1, near == 2) << d.X << " " << d.Y;
        EXPECT_TRUE(near > 0 || d.JointSide == 0) << "marked beyond the band: " << d.X << " " << d.Y;
        undecided += d.JointSide == -1;
    }
    EXPECT_GT(undecided, 0);
    EXPECT_GT(marked[0], 30);
    EXPECT_GT(marked[1], 30);
}
