// The three programs wait for OpenMP work alike: started without a wait policy each starts again
// with passive waiting after a short spin; a policy the user chose stays as it is; and each keeps
// its own process name, which ps, top and pgrep show. Each program is started (on the test's X
// server when there is one, else on Qt's offscreen platform) and its environment
// (/proc/<pid>/environ) and name (/proc/<pid>/comm) read back once it has started again, which its
// malloc tunables show, then it is ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
using Variables = std::map<std::string, std::string>;

Variables EnvironmentOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Variables variables;
    std::size_t begin = 0;
    while (begin < bytes.size())
    {
        std::size_t end = bytes.find('\0', begin);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string entry = bytes.substr(begin, end - begin);
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos)
            variables[entry.substr(0, equals)] = entry.substr(equals + 1);
        begin = end + 1;
    }
    return variables;
}

std::optional<std::string> Value(const Variables& variables, const std::string& name)
{
    const auto it = variables.find(name);
    return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// This process's environment without the variables the start-up chooses, plus `added`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added)
{
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "OMP_WAIT_POLICY" && name != "GOMP_SPINCOUNT" && name != "GLIBC_TUNABLES" &&
            name != "QT_QPA_PLATFORM")
            entries.push_back(entry);
    }
    // The offscreen platform cannot show the programs' OpenGL views and ends them after a while.
    entries.push_back(std::getenv("DISPLAY") != nullptr ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen");
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
}

struct Started
{
    Variables environment;
    std::string name; // its /proc/<pid>/comm, without the line feed
};

// Starts the program and returns its environment and name once it has started again (its malloc
// tunables set) and named itself, or nothing when it never started again within a minute or ended
// first. The program is ended.
std::optional<Started> StartedAgain(const std::string& path, const std::vector<std::string>& added)
{
    std::vector<std::string> entries = ChildEnvironment(added);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return std::nullopt;
    std::optional<Started> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return seen; // ended by itself
        const Variables variables = EnvironmentOf(pid);
        if (Value(variables, "GLIBC_TUNABLES").value_or("").find("glibc.malloc.hugetlb") != std::string::npos)
        {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            std::getline(comm, name);
            seen = Started{variables, name};
            // Started again by its image, the program is named "exe" until its main names it back.
            if (name != "exe")
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return seen;
}

struct Case
{
    const char* what;
    std::vector<std::string> user;
    std::optional<std::string> policy, spin;
};
} // namespace

TEST(ProgramStart, EachProgramWaitsPassivelyUnlessTheUserChoseAPolicy)
{
    const std::pair<const char*, std::string> programs[] = {
        {"pre-processor", VOREX_PRE_PROGRAM},
        {"solver", VOREX_SOLVER_PROGRAM},
        {"post-processor", VOREX_POST_PROGRAM},
    };
    const Case cases[] = {
        {"no policy", {}, "passive", "10000"},
        {"user's policy", {"OMP_WAIT_POLICY=active"}, "active", std::nullopt},
        {"user's spin count", {"GOMP_SPINCOUNT=500"}, "passive", "500"},
        {"user chose everything (not started again)",
         {"OMP_WAIT_POLICY=passive", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"},
         "passive",
         std::nullopt},
    };
    for (const auto& [name, path] : programs)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            const std::optional<Started> after = StartedAgain(path, c.user);
            ASSERT_TRUE(after.has_value()) << "the program never ran with its malloc tunables";
            EXPECT_EQ(Value(after->environment, "OMP_WAIT_POLICY"), c.policy);
            EXPECT_EQ(Value(after->environment, "GOMP_SPINCOUNT"), c.spin);
            // The kernel names a process by the last part of the path it was started by, cut to
            // 15 bytes ("VOREXSolver2D_C").
            EXPECT_EQ(after->name, std::filesystem::path(path).filename().string().substr(0, 15));
        }
}
