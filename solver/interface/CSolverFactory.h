// CSolverFactory: the process-wide map from task-file extension to the solver that reads it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VOREXInterface
{
class CVOREXSolverBase;
}

class CRegistrarBase
{
public:
    virtual VOREXInterface::CVOREXSolverBase* CreateProduct() = 0;
    virtual ~CRegistrarBase() = default;
};

// Creates a T with its default constructor; the caller owns the result.
template <class T> class TProductRegistrar : public CRegistrarBase
{
public:
    VOREXInterface::CVOREXSolverBase* CreateProduct() override { return new T(); }
};

// Registration happens at program start before any other thread exists; afterwards the map is
// only read, from any thread. The factory owns every registrar it was given (allocated with new),
// a replaced one included, so each lives until the process ends.
class CSolverFactory
{
public:
    static CSolverFactory& Instance();

    // Replaces the registrar of an extension that is already registered (the old one stays alive).
    void RegisterProduct(const std::string& extension, CRegistrarBase* registrar);
    // Creates the solver for the task's extension and loads the task. Returns it only when the
    // load answered "Success"; otherwise null, with the reason in message.
    VOREXInterface::CVOREXSolverBase* CreateProduct(const std::filesystem::path& taskPath, std::string& message);
    std::vector<std::string> GetSupportedExtensions() const;
    // Version text of the solver registered under the first extension in map order.
    std::string GetFirstProductVersion() const;

private:
    CSolverFactory() = default;
    std::map<std::string, CRegistrarBase*> m_registrars;
    std::vector<std::unique_ptr<CRegistrarBase>> m_ownedRegistrars;
};

// Extension of a task file name, leading dot included, case kept ("" when there is none).
// On Windows an alternate-stream suffix (":name") is not part of it.
std::string TaskFileExtension(const std::filesystem::path& taskPath);
