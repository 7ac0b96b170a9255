// The factory: extension routing, error texts, ownership of failed solvers and the version query.
#include "CSolverFactory.h"
#include "CVOREXSolverBase.h"
#include "VOREXSolverFunctions.h"

#include <gtest/gtest.h>

namespace
{

// Drives the solver factory through the exported functions with fake solvers in place of real
// ones. Each fake counts itself in g_liveSolvers while it exists and answers a load with
// g_loadAnswer, so a test can choose the load's outcome and then see whether the factory left a
// solver behind. The fixture registers two fakes and resets both globals before each test.
int g_liveSolvers = 0;
std::string g_loadAnswer = "Success";

// Kind makes two distinct classes from one body, so dynamic_cast can tell which registrar built a
// solver.
template <int Kind> class CFakeSolver : public VOREXInterface::CVOREXSolverBase
{
public:
    CFakeSolver() { ++g_liveSolvers; }
    ~CFakeSolver() override { --g_liveSolvers; }
    std::string GetVersion() override { return Kind == 0 ? "RUD2D V1.1" : "KELMORATH.2D-Solver V1.1"; }
    std::string LoadTaskFile(const std::filesystem::path& path) override
    {
        // Kept so that a test can check that the full path arrives, not just the file name.
        loadedPath = path;
        return g_loadAnswer;
    }
    std::vector<std::string> GetTaskInformation() override { return {}; }
    std::vector<std::string> GetCalculationStateInformation() override { return {}; }
    std::string GetConvergenceCriteriaText() override { return {}; }
    double GetConvergenceCriteriaValue() override { return 0; }
    int GetUpdateViewInterval() override { return 0; }
    int GetCalculationState() override { return 0; }
    bool TryLockViewData() override { return true; }
    std::filesystem::path loadedPath;
};

using CFakeEnlargement = CFakeSolver<0>;
using CFakeDisk = CFakeSolver<1>;

class CSolverFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered in the opposite of map order to show that the map sorts them.
        CSolverFactory::Instance().RegisterProduct(".Sol2", new TProductRegistrar<CFakeDisk>());
        // The factory is one object for the whole process, so registering both again also undoes a
        // replacement made by an earlier test.
        CSolverFactory::Instance().RegisterProduct(".RUD2", new TProductRegistrar<CFakeEnlargement>());
        g_loadAnswer = "Success";
        g_liveSolvers = 0;
    }
};

TEST_F(CSolverFactoryTest, SupportedFormatsInMapOrderAndFirstVersion)
{
    using namespace VOREXInterface;
    // '.' is equal in both and 'R' sorts before 'S', so .RUD2 comes first and its solver also
    // answers the version query.
    EXPECT_EQ(GetSupportedFileFormatForVOREXSolver(), (std::vector<std::string>{".RUD2", ".Sol2"}));
    EXPECT_EQ(GetSingleVOREXSolverVersion(), "RUD2D V1.1");
    // A solver built just to ask its version must be gone again by now.
    EXPECT_EQ(g_liveSolvers, 0);
}

TEST_F(CSolverFactoryTest, RoutesByExactExtension)
{
    std::string message;
    std::unique_ptr<VOREXInterface::CVOREXSolverBase> disk(
        VOREXInterface::CreatVOREXSolver("dir/a.task.Sol2", message));
    // Stops the test on null, since the lines below dereference the solver.
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(message, "Success");
    // Only the text from the last dot counts: "a.task.Sol2" is routed by ".Sol2".
    EXPECT_NE(dynamic_cast<CFakeDisk*>(disk.get()), nullptr);
    EXPECT_EQ(static_cast<CFakeDisk*>(disk.get())->loadedPath, std::filesystem::path("dir/a.task.Sol2"));

    std::unique_ptr<VOREXInterface::CVOREXSolverBase> rud(VOREXInterface::CreatVOREXSolver("b.RUD2", message));
    EXPECT_NE(dynamic_cast<CFakeEnlargement*>(rud.get()), nullptr);
}

TEST_F(CSolverFactoryTest, UnsupportedExtensionsNameTheExtension)
{
    struct CCase
    {
        const char* path;
        const char* message;
    };
    // The lookup is case-sensitive, so ".sol2" is unknown. A dot in a directory name is not an
    // extension, and std::filesystem gives none for ".Sol2" (a leading dot only) or for "..", so
    // those messages carry an empty extension.
    const CCase cases[] = {
        {"task.sol2", "尚未支持.sol2格式文件"},   {"task", "尚未支持格式文件"},
        {"results.old/task", "尚未支持格式文件"}, {".Sol2", "尚未支持格式文件"},
        {"dir/..", "尚未支持格式文件"},           {"task.Sol2.bak", "尚未支持.bak格式文件"},
        {"任务.结果", "尚未支持.结果格式文件"},
    };
    for (const CCase& c : cases)
    {
        // Starts with a stale text to show that a failure overwrites it.
        std::string message = "old";
        // Building the path from char8_t makes the bytes count as UTF-8 on every system, which the
        // Chinese names need.
        EXPECT_EQ(VOREXInterface::CreatVOREXSolver(
                      std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(c.path))), message),
                  nullptr);
        EXPECT_EQ(message, c.message) << c.path;
    }
    EXPECT_EQ(g_liveSolvers, 0);
}

TEST_F(CSolverFactoryTest, FailedLoadDestroysTheSolverAndKeepsTheText)
{
    g_loadAnswer = "文件读取失败：版本号不一致。";
    std::string message;
    EXPECT_EQ(VOREXInterface::CreatVOREXSolver("a.Sol2", message), nullptr);
    // The loader's own text reaches the caller unchanged.
    EXPECT_EQ(message, g_loadAnswer);
    g_loadAnswer = "success"; // only the exact text counts
    EXPECT_EQ(VOREXInterface::CreatVOREXSolver("a.Sol2", message), nullptr);
    EXPECT_EQ(message, "success");
    // Both refused solvers were destroyed by the factory, as the caller got only null.
    EXPECT_EQ(g_liveSolvers, 0);
}

TEST_F(CSolverFactoryTest, ReRegistrationReplacesTheRegistrar)
{
    CSolverFactory::Instance().RegisterProduct(".Sol2", new TProductRegistrar<CFakeEnlargement>());
    std::string message;
    std::unique_ptr<VOREXInterface::CVOREXSolverBase> solver(VOREXInterface::CreatVOREXSolver("a.Sol2", message));
    EXPECT_NE(dynamic_cast<CFakeEnlargement*>(solver.get()), nullptr);
    // The second registration took over the existing key, so there are still two formats and not
    // three.
    EXPECT_EQ(VOREXInterface::GetSupportedFileFormatForVOREXSolver().size(), 2u);
}

} // namespace
