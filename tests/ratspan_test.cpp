// End to end: the built tool run in a fresh folder for every case, judged by
// its exit, its standard error and the files it leaves behind.
//
// Compiles and runs on POSIX and on Windows, and knows where their C runtimes
// differ: the line end of the count ("\n" or "\r\n"), the layout of the
// assertion report, and how an abort ends (SIGABRT, or exit status 3). Under
// a cross build the tool is started through the emulator given as
// RATSPAN_EMULATOR, never by the kernel. Cases that a platform cannot set up
// are skipped with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;

// The condition texts of the tool's assertions.
const char* const range_check =
    "1 <= b && b <= inf && 1 <= d && d <= inf && -inf <= a && a <= inf && -inf <= c && c <= inf";
const char* const order_check = "static_cast<long long>(a)*d <= static_cast<long long>(c)*b";
const char* const bracket_check =
    "( open == '(' || open == '[' ) && ( close == ')' || close == ']' )";
const char* const notation_check = "the first line of ratspan.in is in the interval notation";
const char* const input_check = "ratspan.in opens for reading";
const char* const line_check = "ratspan.in has a readable first line";
const char* const output_check = "ratspan.out opens for writing";
const char* const same_file_check = "ratspan.out is not the same file as ratspan.in";

#ifdef _WIN32
const char* const line_end = "\r\n";  // text mode writes the platform's line end
#else
const char* const line_end = "\n";
#endif

// What ratspan.out holds after a count.
std::string counted(const std::string& digits) { return digits + line_end; }

class Folder {
   public:
    Folder() {
        std::random_device seed;
        std::mt19937_64 random_names(seed());
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("ratspan-test-" + std::to_string(random_names()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            ADD_FAILURE() << "cannot make a folder for the run";
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream file(path_ / name, std::ios::binary);
        file << text;
        ASSERT_TRUE(file.flush()) << name;
    }

    std::optional<std::string> read(const std::string& name) const {
        std::ifstream file(path_ / name, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path_)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

   private:
    fs::path path_;
};

struct Launch {
    std::vector<std::string> arguments;
    bool core_files_allowed = false;  // the limit raised as far as it goes
    bool unprivileged = false;        // as a user without root's rights
};

struct Outcome {
    bool started = false;  // the tool ran at all
    bool exited = false;   // ended through exit, with `status`
    int status = -1;       // the exit status, or the signal that ended it
    std::string error;     // what it wrote on standard error
};

// How the C runtime ends a failed assertion.
bool aborted(const Outcome& run) {
#ifdef _WIN32
    return run.exited && run.status == 3;
#else
    return !run.exited && run.status == SIGABRT;
#endif
}

// The report names the condition and the relative file name with its line, in
// the C runtime's own layout.
bool reports(const Outcome& run, const std::string& condition) {
#ifdef _WIN32
    const std::string layout = "Assertion failed: .*, file src/ratspan_qx\\.cpp, line [0-9]+";
#else
    const std::string layout = "(^|[ :])src/ratspan_qx\\.cpp:[0-9]+: ";
#endif
    return run.error.find(condition) != std::string::npos &&
           std::regex_search(run.error, std::regex(layout));
}

#ifdef _WIN32

std::string quoted(const std::string& word) { return '"' + word + '"'; }

Outcome run_in(const Folder& folder, const Launch& launch = {}) {
    if (launch.core_files_allowed || launch.unprivileged) {
        ADD_FAILURE() << "not available on Windows";
        return {};
    }
    std::string command = quoted(RATSPAN_EXE);
    for (const auto& argument : launch.arguments) {
        command += ' ' + quoted(argument);
    }
    // Standard error goes to a file beside the folder, not in it.
    const std::string error_file = folder.path().string() + ".stderr";
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE error = CreateFileA(error_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE nothing = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, 0, &inherited, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (error == INVALID_HANDLE_VALUE || nothing == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot open the files for the run's standard streams";
        return {};
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = nothing;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    const std::string folder_name = folder.path().string();
    Outcome result;
    result.started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    folder_name.c_str(), &startup, &process) != 0;
    CloseHandle(error);
    CloseHandle(nothing);
    if (!result.started) {
        ADD_FAILURE() << "cannot run " << RATSPAN_EXE << ": error " << GetLastError();
        return result;
    }
    DWORD status = 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    result.exited = true;
    result.status = static_cast<int>(status);
    std::ifstream text(error_file, std::ios::binary);
    std::ostringstream error_text;
    error_text << text.rdbuf();
    result.error = error_text.str();
    text.close();
    std::remove(error_file.c_str());
    return result;
}

#else

// The user that an unprivileged run takes when the tests run as root.
struct User {
    uid_t uid;
    gid_t gid;
};

std::optional<User> unprivileged_user() {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        return std::nullopt;
    }
    return User{nobody->pw_uid, nobody->pw_gid};
}

// The folders on the way to the build may be closed to other users (a checkout
// in root's mode-700 home), so a run as another user starts a copy of the tool
// from a folder that anyone can enter.
std::optional<fs::path> reachable_copy(const Folder& folder) {
    const fs::perms enter_and_read = fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec;
    const fs::path copy = folder.path() / fs::path(RATSPAN_EXE).filename();
    std::error_code error;
    fs::permissions(folder.path(), enter_and_read, error);
    if (!error) {
        fs::copy_file(RATSPAN_EXE, copy, error);
    }
    if (!error) {
        fs::permissions(copy, enter_and_read, error);
    }
    if (error) {
        ADD_FAILURE() << "cannot copy " << RATSPAN_EXE
                      << " where anyone can run it: " << error.message();
        return std::nullopt;
    }
    return copy;
}

// In a child before it starts: the core-file limit raised as far as it goes,
// or none at all.
void set_core_limit(bool core_files_allowed) {
    rlimit core{0, 0};
    if (core_files_allowed && getrlimit(RLIMIT_CORE, &core) == 0) {
        core.rlim_cur = core.rlim_max;
    }
    setrlimit(RLIMIT_CORE, &core);
}

Outcome run_in(const Folder& folder, const Launch& launch = {}) {
    const bool switch_user = launch.unprivileged && geteuid() == 0;
    const std::optional<User> user = switch_user ? unprivileged_user() : std::nullopt;
    if (switch_user && !user) {
        ADD_FAILURE() << "no unprivileged user to run as";
        return {};
    }
    std::optional<Folder> tool_folder;
    std::string tool = RATSPAN_EXE;
    if (user) {
        const std::optional<fs::path> copy = reachable_copy(tool_folder.emplace());
        if (!copy) {
            return {};
        }
        tool = copy->string();
    }

    std::vector<std::string> words;
#ifdef RATSPAN_EMULATOR
    const char* const emulator[] = {RATSPAN_EMULATOR};
    words.assign(std::begin(emulator), std::end(emulator));
#endif
    words.push_back(tool);
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int error_pipe[2];
    if (pipe(error_pipe) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        // The tool lowers its own limit; this shows that it does.
        set_core_limit(launch.core_files_allowed);
        dup2(error_pipe[1], STDERR_FILENO);
        close(error_pipe[0]);
        close(error_pipe[1]);
        if (user &&
            (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)) {
            _exit(126);
        }
        if (chdir(folder.path().c_str()) == 0) {
            execv(argv[0], argv.data());
        }
        _exit(127);
    }
    close(error_pipe[1]);
    Outcome result;
    char chunk[4096];
    for (ssize_t got; (got = read(error_pipe[0], chunk, sizeof chunk)) > 0;) {
        result.error.append(chunk, static_cast<std::size_t>(got));
    }
    close(error_pipe[0]);
    int wait_status = 0;
    if (child < 0 || waitpid(child, &wait_status, 0) != child) {
        ADD_FAILURE() << "cannot run " << RATSPAN_EXE;
        return result;
    }
    result.exited = WIFEXITED(wait_status);
    result.status = result.exited ? WEXITSTATUS(wait_status) : WTERMSIG(wait_status);
    result.started = !(result.exited && (result.status == 126 || result.status == 127));
    EXPECT_TRUE(result.started) << "cannot start " << RATSPAN_EXE << " (status " << result.status
                                << ")";
    return result;
}

#endif

Outcome run_on(const Folder& folder, const std::string& input) {
    folder.write("ratspan.in", input);
    return run_in(folder);
}

// A refusal: the report names the condition, the tool's source file and a
// line, the run ends abnormally, and ratspan.out is there and empty.
void expect_turned_away(const Folder& folder, const Outcome& run, const std::string& condition) {
    EXPECT_TRUE(aborted(run)) << "exited " << run.exited << ", status " << run.status;
    EXPECT_TRUE(reports(run, condition)) << run.error;
    EXPECT_EQ(folder.read("ratspan.out"), std::optional<std::string>("")) << run.error;
}

void expect_count(const Folder& folder, const Outcome& run, const std::string& digits) {
    EXPECT_TRUE(run.exited && run.status == 0) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(folder.read("ratspan.out"), std::optional<std::string>(counted(digits)));
}

std::string line_of(std::size_t length, const std::string& head, const std::string& tail) {
    return head + std::string(length - head.size() - tail.size(), '0') + tail;
}

TEST(Tool, WritesTheCount) {
    struct Counted {
        std::string input;
        const char* count;
    };
    // clang-format off
    const Counted cases[] = {
        {"(-7/2,3]\n",                          "7"},
        {"[-3,5]\n",                            "9"},
        {"(3,3)\n",                             "0"},
        {"[5/2,5/2]\n",                         "0"},
        {"[-1000000000,1000000000]\n",          "2000000001"},
        {"[-1000000000/1,1000000000/1000000000]\n", "1000000002"},
        {"(1000000000/1000000000,1000000000]\n", "999999999"},
        {"[-1000000000/999999999,1000000000/999999999]\n", "3"},
        {"[-1000000000,-1000000000]\n",         "1"},
        {"(-1000000000,-1000000000/1]\n",       "0"},
        {"[1,2]",                               "2"},
        {"[1,2]\r\n",                           "2"},
        {"[1,2]\n[1,100]\n(x\n",                "2"},
        {"[1,2]\n\xff\xfe garbage",             "2"},
        // white space before the closing character, anything after it
        {"[1,2 ]\n",                            "2"},
        {"[1,2/1\t)\n",                         "1"},
        {"[1,2 \r]\n",                          "2"},
        {"[1,2]xyz\n",                          "2"},
        {"[1,2 ] ignored\n",                    "2"},
        // the 199 characters that are read, the line end beyond them
        {line_of(199, "[1,", "2]") + "\n",     "2"},
        {line_of(199, "[1,", "2)") + "\n",     "1"},
    };
    // clang-format on
    for (const auto& [input, count] : cases) {
        SCOPED_TRACE(input);
        Folder folder;
        expect_count(folder, run_on(folder, input), count);
    }
}

TEST(Tool, TurnsBadLinesAway) {
    struct Refused {
        std::string input;
        const char* condition;
    };
    // clang-format off
    const Refused cases[] = {
        {"[1/0,2]\n",                  range_check},
        {"[1/-2,2]\n",                 range_check},
        {"[0/1000000001,2]\n",         range_check},
        {"[0,2/1000000001]\n",         range_check},
        {"[0,2/0]\n",                  range_check},
        {"[-1000000001,2]\n",          range_check},
        {"[1000000001,1000000002]\n",  range_check},
        {"[0,1000000001]\n",           range_check},
        {"[-1000000002,-1000000001]\n", range_check},
        {"[-2147483648,0]\n",          range_check},
        {"[0,-2147483648/1]\n",        range_check},
        {"[4294967297,5]\n",           range_check},
        {"[-4294967296,5]\n",          range_check},
        {"[1/4294967297,5]\n",         range_check},
        {"[1,2000000000]\n",           range_check},
        {"[2,1]\n",                    order_check},
        {"(1/2,1/3)\n",                order_check},
        {"[-999999999/1000000000,-1]\n", order_check},
        {"{1,2]\n",                    bracket_check},
        {"]1,2]\n",                    bracket_check},
        {"11,2]\n",                    bracket_check},
        // opening characters below '(', and bytes from 0x80 up, which are
        // negative where char is signed
        {" 1,2]\n",                    bracket_check},
        {"!1,2]\n",                    bracket_check},
        {"'1,2]\n",                    bracket_check},
        {"\xe9" "1,2]\n",             bracket_check},
        {"\xff" "1,2]\n",             bracket_check},
        // the checks' order: range, then order, then brackets
        {"{2,1]\n",                    order_check},
        {"[1/0,0]\n",                  range_check},
        {"{1/0,0]\n",                  range_check},
        // lines outside the notation, turned away before any check
        {"[1,2\n",                     notation_check},
        {"\n",                         notation_check},
        {"[1,2,3]\n",                  notation_check},
        {"[1/0,2,3]\n",                notation_check},
        {"[1/2/3,4]\n",                notation_check},
        {"[1 ,2]\n",                   notation_check},
        {"[1,]\n",                     notation_check},
        {"[a,b]\n",                    notation_check},
        {"\n[1,2]\n",                  notation_check},
        // text before the opening character: a blank, a byte-order mark
        {" [1,2]\n",                   notation_check},
        {"\xef\xbb\xbf[1,2]\n",         notation_check},
        {std::string("[1,\0 2]\n", 8), notation_check},
        // anything but white space between the last number and the closing
        // character, which "%d" would leave unread and the count would drop
        {"[1,2.5)\n",                  notation_check},
        {"[0,-0.5]\n",                 notation_check},
        {"[1,2e9]\n",                  notation_check},
        {"[1,2^9]\n",                  notation_check},
        {"[1,2x]\n",                   notation_check},
        {"(1/2,7/3.5)\n",              notation_check},
        {"[1,2 3]\n",                  notation_check},
        {"[1,1 000]\n",                notation_check},
        {"[1,2-5]\n",                  notation_check},
        {"[1,2+]\n",                   notation_check},
        // the closing bracket as the 200th character is never read
        {line_of(200, "[1,", "2]") + "\n", notation_check},
    };
    // clang-format on
    for (const auto& [input, condition] : cases) {
        SCOPED_TRACE(input);
        Folder folder;
        expect_turned_away(folder, run_on(folder, input), condition);
    }
}

TEST(Tool, IgnoresItsArguments) {
    Folder folder;
    folder.write("ratspan.in", "(1/2,3]\n");
    folder.write("other.in", "[1,100]\n");
    const Outcome run = run_in(folder, {{"other.in", "--help", "-o", "other.out"}});
    expect_count(folder, run, "3");
    EXPECT_EQ(folder.read("other.out"), std::nullopt);
}

TEST(Tool, ReplacesAnOldOutput) {
    Folder folder;
    folder.write("ratspan.out", "123456789\nleft over from an earlier run\n");
    expect_count(folder, run_on(folder, "[1,2]\n"), "2");
}

TEST(Tool, EmptiesAnOldOutputWhenTheInputIsBad) {
    Folder folder;
    folder.write("ratspan.out", "7\n");
    expect_turned_away(folder, run_on(folder, "[2,1]\n"), order_check);
}

TEST(Tool, NeedsAnInputFile) {
    Folder missing;
    missing.write("ratspan.out", "7\n");
    expect_turned_away(missing, run_in(missing), input_check);

    Folder empty;
    expect_turned_away(empty, run_on(empty, ""), line_check);

    // Windows refuses to open a directory as a file; POSIX opens it and
    // refuses to read it.
    Folder directory;
    fs::create_directory(directory.path() / "ratspan.in");
#ifdef _WIN32
    expect_turned_away(directory, run_in(directory), input_check);
#else
    expect_turned_away(directory, run_in(directory), line_check);
#endif
}

TEST(Tool, NeedsAnOutputItCanCreate) {
    Folder folder;
    fs::create_directory(folder.path() / "ratspan.out");
    const Outcome run = run_on(folder, "[1,2]\n");
    EXPECT_TRUE(aborted(run)) << "exited " << run.exited << ", status " << run.status;
    EXPECT_TRUE(reports(run, output_check)) << run.error;
}

// Read as a user whom the permissions bind: root reads and writes anything.
TEST(Tool, RespectsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "no file mode here that makes a file unreadable, and under wine run as "
                    "root a read-only file is written all the same";
#else
    if (geteuid() == 0 && !unprivileged_user()) {
        GTEST_SKIP() << "running as root with no user 'nobody' to run as";
    }
    const auto open_to_all = [](const Folder& folder) {
        fs::permissions(folder.path(), fs::perms::all);
    };
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

    Folder unreadable;
    open_to_all(unreadable);
    unreadable.write("ratspan.in", "[1,2]\n");
    fs::permissions(unreadable.path() / "ratspan.in", fs::perms::none);
    const Outcome refused_input = run_in(unreadable, {{}, false, true});
    EXPECT_TRUE(aborted(refused_input)) << refused_input.status;
    EXPECT_TRUE(reports(refused_input, input_check)) << refused_input.error;
    EXPECT_EQ(unreadable.read("ratspan.out"), std::optional<std::string>(""));

    Folder read_only;
    open_to_all(read_only);
    read_only.write("ratspan.in", "[1,2]\n");
    read_only.write("ratspan.out", "7\n");
    fs::permissions(read_only.path() / "ratspan.in", readable);
    fs::permissions(read_only.path() / "ratspan.out", readable);
    const Outcome refused_output = run_in(read_only, {{}, false, true});
    EXPECT_TRUE(aborted(refused_output)) << refused_output.status;
    EXPECT_TRUE(reports(refused_output, output_check)) << refused_output.error;
    EXPECT_EQ(read_only.read("ratspan.out"), std::optional<std::string>("7\n"));
#endif
}

// A ratspan.out that is ratspan.in under another name must not be emptied.
// `link` makes ratspan.out from ratspan.in, or says why it cannot.
template <typename Link>
void expect_input_kept(Link link) {
    const std::string input = "[1,2]\nthe rest of a test file\n";
    Folder folder;
    folder.write("ratspan.in", input);
    std::error_code error;
    link(folder.path() / "ratspan.in", folder.path() / "ratspan.out", error);
    if (error) {
        GTEST_SKIP() << "cannot make the link here: " << error.message();
    }
    const Outcome run = run_in(folder);
    EXPECT_TRUE(aborted(run)) << "exited " << run.exited << ", status " << run.status;
    EXPECT_TRUE(reports(run, same_file_check)) << run.error;
    EXPECT_EQ(folder.read("ratspan.in"), std::optional<std::string>(input));
}

TEST(Tool, RefusesAnOutputHardLinkedToTheInput) {
    expect_input_kept([](const fs::path& input, const fs::path& output, std::error_code& error) {
        fs::create_hard_link(input, output, error);
    });
}

TEST(Tool, RefusesAnOutputSymbolicallyLinkedToTheInput) {
    expect_input_kept([](const fs::path& input, const fs::path& output, std::error_code& error) {
        fs::create_symlink(input.filename(), output, error);
    });
}

#ifndef _WIN32
// Whether an abort with the core-file limit raised leaves a core file in the
// folder: not where the kernel hands cores to a program (systemd-coredump,
// apport) or writes them to another folder. The control is this test program
// itself, forked, without the tool's own lowering of the limit; what it
// leaves is removed again.
bool core_files_land_in(const Folder& folder) {
    const pid_t child = fork();
    if (child == 0) {
        set_core_limit(true);
        if (std::signal(SIGABRT, SIG_DFL) != SIG_ERR && chdir(folder.path().c_str()) == 0) {
            std::abort();
        }
        _exit(127);
    }
    int wait_status = 0;
    const bool aborted_there = child > 0 && waitpid(child, &wait_status, 0) == child &&
                               WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGABRT;
    EXPECT_TRUE(aborted_there) << "the control run did not abort";
    const bool left_a_core_file = !folder.names().empty();
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        fs::remove(entry.path());
    }
    return aborted_there && left_a_core_file;
}
#endif

TEST(Tool, LeavesNoCoreFileWhenItRefuses) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows writes no core files";
#else
    rlimit core{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    if (core.rlim_max == 0) {
        GTEST_SKIP() << "core files are not allowed here at all";
    }
    Folder folder;
    if (!core_files_land_in(folder)) {
        GTEST_SKIP() << "core files go elsewhere on this system, so none could appear here";
    }
    folder.write("ratspan.in", "[2,1]\n");
    const Outcome run = run_in(folder, {{}, true, false});
    EXPECT_TRUE(aborted(run)) << "exited " << run.exited << ", status " << run.status;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"ratspan.in", "ratspan.out"}));
#endif
}

TEST(Tool, FailsWhenTheCountCannotBeWritten) {
    std::error_code error;
    if (!fs::exists("/dev/full", error)) {
        GTEST_SKIP() << "no /dev/full on this platform";
    }
    Folder folder;
    fs::create_symlink("/dev/full", folder.path() / "ratspan.out");
    const Outcome run = run_on(folder, "[1,2]\n");
    EXPECT_TRUE(run.exited);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find("ratspan.out"), std::string::npos) << run.error;
}

}  // namespace
