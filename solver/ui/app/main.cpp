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
    // The application object has taken its own options out of argc and argv, as out of its arguments.
    return RunSolverProgram(QCoreApplication::arguments(), CommandLineBytes(argc, argv),
                            [] { return ProbeLinuxHardware(); });
}
