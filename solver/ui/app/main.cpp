// VOREXSolver2D_CPU: the solver program.
//
//   VOREXSolver2D_CPU [task.Sol2 [--FinishExit] [--LoadDataOnly]]
#include "PassiveOpenMPWait.h"
#include "RegisterSolvers.h"
#include "SolverProgram.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    RestartWithPassiveOpenMPWaitUnlessChosen(argv);
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/VOREXSolver.svg")));
    RegisterSolvers();
    return RunSolverProgram(QCoreApplication::arguments(), [] { return ProbeLinuxHardware(); });
}
