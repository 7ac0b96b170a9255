// The window's open and save of large models, one operation a process, so that /usr/bin/time -v
// gives its wall time and peak memory and perf its profile (Release, under a virtual X server):
//   bench_preui_projectwindow make <disks> <file.VXF2>  a run's model file: disks on a square grid
//                                                      (radius 0.5, spacing 1), each bonded to its
//                                                      right neighbour, through the pre-processor's
//                                                      task export, the solver's reader and its
//                                                      model-file writer
//   bench_preui_projectwindow open <file>              "打开文件" on a .VXF2 or .VX2D
//   bench_preui_projectwindow save <file> <out.VX2D>   opens the file, then "另存文件"
// Each prints the seconds of the operation, from the command to its last message box. The open
// also prints when its progress bar was last seen and the longest time the GUI thread processed
// no events (a timer ticks every 5 ms; the progress bar processes events as the real one does):
// the interval in which the window is frozen.
// The solver's headers come before Qt's.
#include "CDiskDDA.h"
#include "CModelFileWriter.h"

#include "PreShellTestDriver.h"

#include "CDataStream.h"
#include "CPreModel.h"
#include "FileBytes.h"
#include "MGProjectWidget.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
int Make(int count, const std::string& path)
{
    CDataStream file;
    {
        CPreModel model;
        const int rock = model.GetDiskMaterialStore().GetImpl()->AddMaterial("rock");
        model.GetDiskMaterialStore().GetImpl()->Find(rock)->Density = 2500;
        const int cement = model.GetBondMaterialStore().GetImpl()->AddMaterial("cement");
        CPreDiskStore& disks = model.GetDiskStore();
        const int group = disks.AddMaterialGroup("rock");
        disks.SetMaterialGroupMaterial(group, rock);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i)
            disks.AddDisk(i % side, i / side, 0.5, group);
        CPreBondStore& bonds = model.GetBondStore();
        const int bondGroup = bonds.AddGroup("bonds");
        bonds.SetGroupMaterial(bondGroup, cement);
        for (int i = 0; i + 1 < count; ++i)
            if ((i + 1) % side != 0)
                bonds.AddBond(i, i + 1, bondGroup);
        CDataStream task;
        std::string error;
        if (!model.BuildSolverTask(CPreDiskDDASolverSettings{}, task, error))
        {
            std::fprintf(stderr, "task: %s\n", error.c_str());
            return 1;
        }
        DiskDDASolver::CDiskDDA solver;
        const std::string parsed = solver.ParseTaskFile(task);
        if (parsed != "Success")
        {
            std::fprintf(stderr, "solver: %s\n", parsed.c_str());
            return 1;
        }
        DiskDDASolver::WriteTaskModel(solver.Task(), DiskDDASolver::ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1",
                                      {}, file);
    }
    std::string error;
    if (!WriteFileAtomically(path, file.Data(), file.Size(), error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%zu bytes\n", file.Size());
    return 0;
}

// The scripted prompt whose progress bar processes events while it is moved, as QProgressDialog does.
class CEventLoopPrompt : public CScriptedPrompt
{
public:
    bool SetProgress(std::int64_t value) override
    {
        QCoreApplication::processEvents();
        return CScriptedPrompt::SetProgress(value);
    }
};

bool Open(PreShellTestDriver& driver, const std::string& path)
{
    CEventLoopPrompt prompt;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    project.SetPrompt(&prompt);
    prompt.QueueFileName(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    QElapsedTimer clock;
    clock.start();
    // The GUI thread's heartbeat: the longest gap between two ticks, and the last tick with the bar shown.
    qint64 last = 0, longest = 0, longestEnd = 0, barSeen = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (now - last > longest)
        {
            longest = now - last;
            longestEnd = now;
        }
        last = now;
        if (prompt.ProgressShown())
            barSeen = now;
    });
    heartbeat.start();
    const bool opened = project.OpenProject();
    const qint64 total = clock.nsecsElapsed();
    if (total - last > longest)
    {
        longest = total - last;
        longestEnd = total;
    }
    heartbeat.stop();
    project.SetPrompt(nullptr);
    std::printf("open %s: %.3f s\n", opened ? "ok" : "refused", total * 1e-9);
    std::printf("progress bar last seen at %.3f s; longest frozen interval %.3f s, from %.3f s to %.3f s\n",
                barSeen * 1e-9, longest * 1e-9, (longestEnd - longest) * 1e-9, longestEnd * 1e-9);
    for (const auto& r : prompt.Records())
        if (r.kind == CScriptedPrompt::Kind::Critical)
            std::printf("%s\n", r.text.c_str());
    return opened;
}

bool OpenScripted(PreShellTestDriver& driver, const std::string& path)
{
    driver.Prompt().QueueFileName(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    QElapsedTimer clock;
    clock.start();
    const bool opened = driver.Window().GetProjectWidget()->OpenProject();
    std::printf("open %s: %.3f s\n", opened ? "ok" : "refused", clock.nsecsElapsed() * 1e-9);
    for (const auto& r : driver.Prompt().Records())
        if (r.kind == CScriptedPrompt::Kind::Critical)
            std::printf("%s\n", r.text.c_str());
    return opened;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 4)
        return Make(std::atoi(argv[2]), argv[3]);
    if ((mode == "open" && argc == 3) || (mode == "save" && argc == 4))
    {
        PreShellApp();
        PreShellTestDriver driver;
        driver.Window().show();
        if (mode == "open")
            return Open(driver, argv[2]) ? 0 : 1;
        if (!OpenScripted(driver, argv[2]))
            return 1;
        const QString out = QFileInfo(QString::fromUtf8(argv[3])).absoluteFilePath();
        driver.Prompt().QueueFileName(out.toStdString());
        QElapsedTimer clock;
        clock.start();
        const bool saved = driver.Window().GetProjectWidget()->SaveProjectAs();
        std::printf("save %s: %.3f s, %lld bytes\n", saved ? "ok" : "failed", clock.nsecsElapsed() * 1e-9,
                    static_cast<long long>(QFileInfo(out).size()));
        return saved ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s make <disks> <file.VXF2> | open <file> | save <file> <out.VX2D>\n", argv[0]);
    return 2;
}
