// Registers every solver of the program with the solver factory.
#pragma once

void RegisterSolvers();
