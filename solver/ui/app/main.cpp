// VOREXSolver2D_CPU: the solver program.
//
//   VOREXSolver2D_CPU [task.Sol2 [--FinishExit] [--LoadDataOnly]]
//
// With no screen to reach only a batch run goes on, on the offscreen platform (PrepareSolverDisplay).
#include "PassiveOpenMPWait.h"
#include "RegisterSolvers.h"
#include "SolverProgram.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    RestartWithPassiveOpenMPWaitUnlessChosen(argv);
    if (!PrepareSolverDisplay(argc, argv))
        return 1;
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/VOREXSolver.svg")));
    RegisterSolvers();
    return RunSolverProgram(QCoreApplication::arguments(), [] { return ProbeLinuxHardware(); });
}
