// The exported solver functions: thin forwards to the factory.
#include "VOREXSolverFunctions.h"

#include "CSolverFactory.h"

namespace VOREXInterface
{

CVOREXSolverBase* CreatVOREXSolver(const std::filesystem::path& taskFile, std::string& message)
{
    return CSolverFactory::Instance().CreateProduct(taskFile, message);
}

std::vector<std::string> GetSupportedFileFormatForVOREXSolver()
{
    return CSolverFactory::Instance().GetSupportedExtensions();
}

std::string GetSingleVOREXSolverVersion() { return CSolverFactory::Instance().GetFirstProductVersion(); }

} // namespace VOREXInterface
