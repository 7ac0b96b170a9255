// The start-up choice of OpenMP waiting: what it sets in the environment, with and without a
// policy or tunables the user chose; and the start again that puts it in force, on a small program
// that starts as the three programs do (its starts counted, its name, arguments, policy and the
// path it was started by read once it runs on), also when the link it was started by is pointed at
// another program just before it starts again.
#include "PassiveOpenMPWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <elf.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
const char* const kNames[] = {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT", "GLIBC_TUNABLES"};

std::optional<std::string> Get(const char* name)
{
    const char* v = std::getenv(name);
    return v == nullptr ? std::nullopt : std::optional<std::string>(v);
}

void Put(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

struct Environment
{
    std::optional<std::string> policy, spin, tunables;
};

struct Case
{
    const char* what;
    Environment user;
    Environment after;
    bool changed;
};

// The test process's own variables are put back whatever a case leaves.
class PassiveOpenMPWait : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int k = 0; k < 3; ++k)
            m_saved[k] = Get(kNames[k]);
    }
    void TearDown() override
    {
        for (int k = 0; k < 3; ++k)
            Put(kNames[k], m_saved[k]);
    }

private:
    std::optional<std::string> m_saved[3];
};
} // namespace

TEST_F(PassiveOpenMPWait, SetsPassiveWaitAndHugePagesOnlyWhereTheUserChoseNothing)
{
    const std::string huge = "glibc.malloc.hugetlb=1";
    const Case cases[] = {
        {"nothing chosen", {}, {"passive", "10000", huge}, true},
        {"policy chosen", {"active", {}, {}}, {"active", {}, huge}, true},
        {"spin count chosen", {{}, "500", {}}, {"passive", "500", huge}, true},
        {"other tunables kept",
         {{}, {}, "glibc.malloc.arena_max=2"},
         {"passive", "10000", "glibc.malloc.arena_max=2:" + huge},
         true},
        {"everything chosen",
         {"passive", "0", "glibc.malloc.hugetlb=0"},
         {"passive", "0", "glibc.malloc.hugetlb=0"},
         false},
        {"already started again", {"passive", "10000", huge}, {"passive", "10000", huge}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Put("OMP_WAIT_POLICY", c.user.policy);
        Put("GOMP_SPINCOUNT", c.user.spin);
        Put("GLIBC_TUNABLES", c.user.tunables);
        EXPECT_EQ(ChoosePassiveOpenMPWait(), c.changed);
        EXPECT_EQ(Get("OMP_WAIT_POLICY"), c.after.policy);
        EXPECT_EQ(Get("GOMP_SPINCOUNT"), c.after.spin);
        EXPECT_EQ(Get("GLIBC_TUNABLES"), c.after.tunables);
    }
}

namespace
{
// What the probe wrote, a line each, and how it ended.
struct ProbeRun
{
    std::vector<std::string> lines;
    int status = -1;

    long Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
    std::vector<std::string> Arguments() const
    {
        std::vector<std::string> arguments;
        for (const std::string& line : lines)
            if (line.rfind("arg ", 0) == 0)
                arguments.push_back(line.substr(4));
        return arguments;
    }
    std::vector<std::string> Values(const std::string& key) const
    {
        std::vector<std::string> values;
        for (const std::string& line : lines)
            if (line.rfind(key + " ", 0) == 0)
                values.push_back(line.substr(key.size() + 1));
        return values;
    }
    std::string Value(const std::string& key) const
    {
        const std::vector<std::string> values = Values(key);
        return values.empty() ? "(not written)" : values.front();
    }
};

std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// Runs `command` with this process's environment less what the start chooses and the probe reads,
// with `added` in place of the same variables of this process; waits for it to end.
ProbeRun RunProbe(const std::vector<std::string>& command, const std::vector<std::string>& added)
{
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry = *e;
        const std::string name = NameOf(entry);
        const bool replaced =
            std::any_of(added.begin(), added.end(), [&](const std::string& a) { return NameOf(a) == name; });
        if (!replaced && name != "OMP_WAIT_POLICY" && name != "GOMP_SPINCOUNT" && name != "GLIBC_TUNABLES" &&
            name.rfind("RESTART_PROBE_", 0) != 0 && name.rfind("VOREX_", 0) != 0)
            entries.push_back(entry);
    }
    entries.insert(entries.end(), added.begin(), added.end());
    std::vector<char*> envp, argv;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = command;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    ProbeRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0)
        return run;
    waitpid(pid, &run.status, 0);
    for (std::size_t begin = 0; begin < text.size();)
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        run.lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return run;
}

// The dynamic loader a program names (its PT_INTERP), or nothing for a static one.
std::optional<std::string> LoaderOf(const std::string& program)
{
    std::ifstream in(program, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header{};
    if (bytes.size() < sizeof header || bytes.compare(0, SELFMAG, ELFMAG) != 0 || bytes[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    std::copy_n(bytes.data(), sizeof header, reinterpret_cast<char*>(&header));
    for (int k = 0; k < header.e_phnum; ++k)
    {
        Elf64_Phdr segment{};
        const std::size_t at = header.e_phoff + static_cast<std::size_t>(k) * header.e_phentsize;
        if (at + sizeof segment > bytes.size())
            return std::nullopt;
        std::copy_n(bytes.data() + at, sizeof segment, reinterpret_cast<char*>(&segment));
        if (segment.p_type == PT_INTERP && segment.p_offset + segment.p_filesz <= bytes.size())
            return std::string(bytes.c_str() + segment.p_offset);
    }
    return std::nullopt;
}

// The process name the kernel gives a program started by `path`: its last part, cut to 15 bytes.
std::string NameFor(const std::string& path)
{
    return std::filesystem::path(path).filename().string().substr(0, 15);
}

// The file a case starts the probe by, in a folder of its own removed with it by the destructor
// (none for the probe's own file): a copy, which the case may remove; as another user, that copy
// set-user-ID and owned by nobody, so that started by root it runs in secure execution, where the
// loader drops the malloc tunables; through a link, a link to the probe (or to the copy) beside
// another program, which the probe can point the link at (the folder is open to every user for
// that). Its path is empty when this process cannot make it so.
class ProbeFile
{
public:
    ProbeFile(bool copy, bool asAnotherUser, bool throughLink)
    {
        if (!copy && !throughLink)
        {
            m_path = VOREX_RESTART_PROBE;
            return;
        }
        if (asAnotherUser && geteuid() != 0)
            return;
        char folder[] = "/tmp/vorex_probe_XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        m_folder = folder;
        const std::string path = m_folder + "/RestartProbe";
        std::string image = VOREX_RESTART_PROBE;
        if (copy)
        {
            image = throughLink ? m_folder + "/image" : path;
            std::error_code error;
            std::filesystem::copy_file(VOREX_RESTART_PROBE, image, error);
            if (error || (asAnotherUser && (chown(image.c_str(), 65534, 65534) != 0 || chmod(image.c_str(), 04755) != 0)))
                return;
        }
        if (chmod(folder, throughLink ? 0777 : 0755) != 0)
            return;
        if (throughLink)
        {
            m_other = m_folder + "/OtherProgram";
            std::ofstream(m_other) << "#!/bin/sh\necho other program\n";
            if (chmod(m_other.c_str(), 0755) != 0 || symlink(image.c_str(), path.c_str()) != 0)
                return;
        }
        m_path = path;
    }
    ~ProbeFile()
    {
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    ProbeFile(const ProbeFile&) = delete;
    ProbeFile& operator=(const ProbeFile&) = delete;
    const std::string& Path() const { return m_path; }
    const std::string& Other() const { return m_other; }

private:
    std::string m_folder, m_path, m_other;
};

struct StartCase
{
    const char* what;
    std::vector<std::string> added = {};
    bool throughLoader = false;
    bool asAnotherUser = false;
    bool fromACopy = false; // a copy the case may remove
    bool throughLink = false;
    bool boundToPlaces = false; // OpenMP binds threads to places of one processor each
    long starts = 2;
    const char* policy = "passive";
};

// Starts the probe as the case says with `arguments`; empty, with the reason written, when it
// cannot here.
std::optional<ProbeRun> StartProbe(const StartCase& c, const std::vector<std::string>& arguments,
                                   std::vector<std::string>& command)
{
    const std::optional<std::string> loader = LoaderOf(VOREX_RESTART_PROBE);
    if (c.throughLoader && (!loader || access(loader->c_str(), X_OK) != 0))
    {
        std::printf("skipped %s: no dynamic loader\n", c.what);
        return std::nullopt;
    }
    const ProbeFile file(c.fromACopy || c.asAnotherUser, c.asAnotherUser, c.throughLink);
    if (file.Path().empty())
    {
        std::printf("skipped %s: cannot make the probe's file as this user\n", c.what);
        return std::nullopt;
    }
    command = {file.Path()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (c.throughLoader)
        command.insert(command.begin(), *loader);
    std::vector<std::string> added = c.added;
    if (c.throughLink)
    {
        added.push_back("RESTART_PROBE_SWAPS_LINK=" + file.Path());
        added.push_back("RESTART_PROBE_OTHER_PROGRAM=" + file.Other());
    }
    ProbeRun run = RunProbe(command, added);
    if (c.asAnotherUser && run.Value("secure") == "0")
    {
        std::printf("skipped %s: set-user-ID has no effect here\n", c.what);
        return std::nullopt;
    }
    return run;
}
} // namespace

// Each way of starting the probe: it starts again at most once, by the image it runs, under the
// name and with the arguments of its first start, also when the link it was started by names
// another program by then.
TEST(ProgramRestart, StartsAgainOnceUnderItsOwnNameWithItsOwnArguments)
{
    const std::vector<std::string> arguments = {"first", "", "with blank", "--FinishExit"};
    const StartCase cases[] = {
        {.what = "plain start"},
        {.what = "user chose everything",
         .added = {"OMP_WAIT_POLICY=active", "GLIBC_TUNABLES=glibc.malloc.hugetlb=0"},
         .starts = 1,
         .policy = "active"},
        {.what = "loader drops the tunables", .added = {"RESTART_PROBE_DROPS_TUNABLES=1"}},
        // The runtime binds the main thread to the first place as the program loads; the program
        // started again must still find every place (not just that one).
        {.what = "threads bound to places",
         .added = {"OMP_PROC_BIND=close", "OMP_PLACES=threads"},
         .boundToPlaces = true},
        {.what = "through the dynamic loader", .throughLoader = true},
        {.what = "as another user (secure execution)", .asAnotherUser = true},
        {.what = "program file removed while it starts",
         .added = {"RESTART_PROBE_REMOVES_ITSELF=1"},
         .fromACopy = true},
        // Started by a link that the probe points at another program just before it starts again.
        {.what = "link swapped", .throughLink = true},
        {.what = "link to a copy of another user swapped (secure execution)",
         .asAnotherUser = true,
         .throughLink = true},
    };
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> command;
        const std::optional<ProbeRun> run = StartProbe(c, arguments, command);
        if (!run)
            continue;
        EXPECT_EQ(run->Count("link swapped"), c.throughLink ? 1 : 0) << "the start again did not go through execv";
        for (const std::string& line : run->lines)
            EXPECT_EQ(line.rfind("other program", 0), std::string::npos) << line;
        EXPECT_TRUE(WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0) << "status " << run->status;
        EXPECT_EQ(run->Count("start"), c.starts);
        // Every start finds the places of the first (one start: no start to compare).
        const std::vector<std::string> places = run->Values("places");
        EXPECT_EQ(static_cast<long>(places.size()), c.starts);
        if (!places.empty())
        {
            EXPECT_EQ(places.back(), places.front()) << "places at the first start and at the start again";
        }
        // Bound to places of one processor each, the program may use as many cores as it has places
        // (not the one of the place its main thread is bound to).
        if (c.boundToPlaces && !places.empty())
        {
            EXPECT_EQ(run->Value("allowed"), places.back());
        }
        EXPECT_EQ(run->Count("ran"), 1);
        // The name the kernel gave the first start: the loader's when started through it.
        EXPECT_EQ(run->Value("comm"), NameFor(command.front()));
        // Started again by the image the process runs, which no one can swap for another file; the
        // loader, started by hand, opens the program by the path it is given and says so.
        const std::string program = command[command.size() - arguments.size() - 1];
        EXPECT_EQ(run->Value("started by"), c.starts == 2 && !c.throughLoader ? "/proc/self/exe" : program);
        std::vector<std::string> expected = {program};
        expected.insert(expected.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(run->Arguments(), expected);
        EXPECT_EQ(run->Value("policy"), c.policy);
    }
}
