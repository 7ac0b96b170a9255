// CSolverFactory: extension lookup, creation and loading of a solver.
#include "CSolverFactory.h"

#include "CSolverPlatform.h"
#include "CVOREXSolverBase.h"

#include <memory>

CSolverFactory& CSolverFactory::Instance()
{
    // Created on the first call, so registrations made while other static objects are being
    // initialised find a ready factory.
    static CSolverFactory instance;
    return instance;
}

void CSolverFactory::RegisterProduct(const std::string& extension, CRegistrarBase* registrar)
{
    // Each call takes ownership, so the same registrar must not be passed twice, not even for two
    // extensions. A null one is stored in the map only, and CreateProduct then treats the
    // extension as unsupported.
    if (registrar != nullptr)
        m_ownedRegistrars.emplace_back(registrar);
    m_registrars[extension] = registrar;
}

std::string TaskFileExtension(const std::filesystem::path& taskPath)
{
    std::filesystem::path name = taskPath.filename();
#if defined(_WIN32)
    const std::wstring text = name.native();
    // For "a.DiskC2:mark" only "a.DiskC2" is kept, so the extension is ".DiskC2".
    const auto colon = text.find(L':');
    if (colon != std::wstring::npos)
        name = std::filesystem::path(text.substr(0, colon));
#endif
    return SolverPlatform().PathToNarrow(name.extension());
}

VOREXInterface::CVOREXSolverBase* CSolverFactory::CreateProduct(const std::filesystem::path& taskPath,
                                                                std::string& message)
{
    const std::string extension = TaskFileExtension(taskPath);
    const auto it = m_registrars.find(extension);
    if (it == m_registrars.end() || it->second == nullptr)
    {
        message = "尚未支持" + extension + "格式文件";
        return nullptr;
    }
    // Held by a unique_ptr so that a failed or throwing load destroys the solver; release() hands
    // it to the caller only after "Success".
    std::unique_ptr<VOREXInterface::CVOREXSolverBase> solver(it->second->CreateProduct());
    message = solver->LoadTaskFile(taskPath);
    if (message != "Success")
        return nullptr;
    return solver.release();
}

std::vector<std::string> CSolverFactory::GetSupportedExtensions() const
{
    std::vector<std::string> extensions;
    extensions.reserve(m_registrars.size());
    for (const auto& entry : m_registrars)
        extensions.push_back(entry.first);
    return extensions;
}

std::string CSolverFactory::GetFirstProductVersion() const
{
    if (m_registrars.empty() || m_registrars.begin()->second == nullptr)
        return {};
    // A temporary solver is created just to ask for its version and is destroyed on return. No
    // task is loaded.
    std::unique_ptr<VOREXInterface::CVOREXSolverBase> solver(m_registrars.begin()->second->CreateProduct());
    return solver->GetVersion();
}
