// End to end: the built tool run in a fresh folder for every case, judged by
// its exit, its standard error and the files it leaves behind. A refusal's
// report must quote the failed condition whole, since one condition's words
// can stand inside another's ("ratspan.in is not empty"), and only the
// system's reason for an unusable file may come before it. Cost: a process
// start a case, under a second in all natively, a few seconds under wine.
//
// Compiles and runs on POSIX and on Windows, and knows where their C runtimes
// differ: the line end of the count ("\n" or "\r\n"), the layout of the
// assertion report, and how an abort ends (SIGABRT, or exit status 3). Under
// a cross build the tool is started through the emulator given as
// RATSPAN_EMULATOR, never by the kernel. Cases that a platform cannot set up
// are skipped with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;

// The conditions of the tool's assertions, whole, as its reports quote them.
const char* const same_file_check =
    R"(!output_is_input && "ratspan.out is not the same file as ratspan.in")";
const char* const input_check = R"(input_open && "ratspan.in opens for reading")";
const char* const output_check = R"(output_open && "ratspan.out opens for writing")";
const char* const read_check = R"(!read_failed && "ratspan.in can be read")";
const char* const no_line_check = R"(line_read && "ratspan.in is not empty")";
const char* const empty_line_check =
    R"(fault != empty_line && "the first line of ratspan.in is not empty")";
const char* const utf16_check =
    R"x(fault != utf16_text && "ratspan.in is not UTF-16: save it as plain text (in PowerShell, write it with Set-Content, not >)")x";
const char* const utf8_mark_check =
    R"(fault != utf8_mark && "ratspan.in starts with no UTF-8 byte-order mark: save it as plain text, or as UTF-8 without a mark")";
const char* const nul_check =
    R"(fault != nul_byte && "no NUL byte comes before the closing ')' or ']': a file saved as UTF-16 without a byte-order mark, or one that is not text, holds them; save it as plain text")";
const char* const non_ascii_check =
    R"(fault != non_ascii && "the line is plain ASCII: a typographic minus, a no-break space, a full-width digit, comma or bracket, copied from a typeset statement, is not; type the plain ASCII character")";
const char* const opening_check =
    R"(fault != text_before_opening && "nothing, not even a blank, comes before the opening '(' or '['")";
const char* const no_opening_check =
    R"(fault != no_opening && "the line starts with an opening '(' or '['")";
const char* const closing_check =
    R"(fault != no_closing && "a ')' or ']' closes the line within its first 199 characters")";
const char* const early_closing_check =
    R"(fault != closing_before_comma && "the ')' or ']' closes the line after its right end, not before the ','")";
const char* const second_comma_check =
    R"(fault != second_comma && "one ',' stands between the two ends, not two")";
const char* const left_slash_check =
    R"(fault != second_slash_left && "the left end has at most one '/'")";
const char* const right_slash_check =
    R"(fault != second_slash_right && "the right end has at most one '/'")";
const char* const comma_check = R"(fault != no_comma && "a ',' stands between the two ends")";
const char* const decimal_point_check =
    R"(fault != decimal_point && "numbers are integers or fractions, with no decimal point: write 5/2 for 2.5")";
const char* const left_numerator_check =
    R"(fault != bad_left_numerator && "the left end starts with a number (white space, a sign, digits), followed directly by '/' or ','")";
const char* const left_denominator_check =
    R"(fault != bad_left_denominator && "the left end's '/' is followed by a number, followed directly by ','")";
const char* const right_numerator_check =
    R"(fault != bad_right_numerator && "the right end starts with a number (white space, a sign, digits), followed directly by '/' if it has one")";
const char* const right_denominator_check =
    R"(fault != bad_right_denominator && "the right end's '/' is followed by a number")";
const char* const trailing_text_check =
    R"(fault != text_before_closing && "only white space comes between the last number and ')' or ']'")";
const char* const range_check =
    "1 <= b && b <= inf && 1 <= d && d <= inf && -inf <= a && a <= inf && -inf <= c && c <= inf";
const char* const order_check = "static_cast<long long>(a)*d <= static_cast<long long>(c)*b";
const char* const bracket_check =
    "( open == '(' || open == '[' ) && ( close == ')' || close == ']' )";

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
    int open_files = 0;               // the most descriptors it may hold; 0: as it is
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

// Where standard error holds the report of the failed `condition`: the start
// of a line that quotes the condition whole, not a longer one that holds it,
// and names the tool's source file, relative to the top of the tree, and a
// line, in the C runtime's own layout. npos where there is none.
std::size_t report_of(const std::string& error, const std::string& condition) {
#ifdef _WIN32
    const std::string before = "Assertion failed: ";
    const std::regex after(", file src/ratspan_qx\\.cpp, line [0-9]+\r?");
#else
    const std::regex before("(.*[ :])?src/ratspan_qx\\.cpp:[0-9]+: .*Assertion `");
    const std::string after = "' failed.";
#endif
    for (std::size_t start = 0; start < error.size();) {
        const std::size_t end = std::min(error.find('\n', start), error.size());
        const std::string line = error.substr(start, end - start);
#ifdef _WIN32
        const bool framed = line.size() >= before.size() + condition.size() &&
                            line.compare(0, before.size(), before) == 0 &&
                            line.compare(before.size(), condition.size(), condition) == 0 &&
                            std::regex_match(line.substr(before.size() + condition.size()), after);
#else
        const std::string quoted = condition + after;
        const bool framed = line.size() >= quoted.size() &&
                            line.compare(line.size() - quoted.size(), quoted.size(), quoted) == 0 &&
                            std::regex_match(line.substr(0, line.size() - quoted.size()), before);
#endif
        if (framed) {
            return start;
        }
        start = end + 1;
    }
    return std::string::npos;
}

// The C runtime's text for `error`, which the tool's reports carry; on Linux
// it must be glibc's, as users there see it.
std::string reason(int error, const char* glibc_text) {
    std::string text = std::strerror(error);
#ifdef __GLIBC__
    EXPECT_EQ(text, glibc_text);
#else
    static_cast<void>(glibc_text);
#endif
    return text;
}

// The line that the tool writes before refusing a file it cannot use.
std::string cannot(const std::string& what, int error, const char* glibc_text) {
    return "ratspan: cannot " + what + ": " + reason(error, glibc_text) + line_end;
}

#ifdef _WIN32

std::string quoted(const std::string& word) { return '"' + word + '"'; }

Outcome run_in(const Folder& folder, const Launch& launch = {}) {
    if (launch.core_files_allowed || launch.unprivileged || launch.open_files != 0) {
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
        // The tool finds all three standard descriptors open, as a shell
        // leaves them and as the Windows runs do: a closed one would be free
        // for the files it opens, and a limit on descriptors would not bite.
        const int nothing = open("/dev/null", O_RDWR);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(nothing, STDOUT_FILENO) < 0 ||
            dup2(error_pipe[1], STDERR_FILENO) < 0) {
            _exit(126);
        }
        if (nothing > STDERR_FILENO) {
            close(nothing);
        }
        close(error_pipe[0]);
        close(error_pipe[1]);
        if (user &&
            (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)) {
            _exit(126);
        }
        const auto open_files = static_cast<rlim_t>(launch.open_files);
        const rlimit files{open_files, open_files};
        if (launch.open_files != 0 && setrlimit(RLIMIT_NOFILE, &files) != 0) {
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

// A refusal: the run ends abnormally, with the report of `condition` and,
// before it on standard error, `said` and nothing else.
void expect_refused(const Outcome& run, const std::string& condition, const std::string& said) {
    EXPECT_TRUE(aborted(run)) << "exited " << run.exited << ", status " << run.status;
    const std::size_t report = report_of(run.error, condition);
    EXPECT_NE(report, std::string::npos) << condition << "\n" << run.error;
    if (report != std::string::npos) {
        EXPECT_EQ(run.error.substr(0, report), said);
    }
}

// A refusal that leaves ratspan.out there and empty.
void expect_turned_away(const Folder& folder, const Outcome& run, const std::string& condition,
                        const std::string& said = "") {
    expect_refused(run, condition, said);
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

// `text` in UTF-16, each character in two bytes, the low one first (LE) or
// last (BE): after its mark, as PowerShell 5 writes a file with `>`, or
// without one, as some editors and converters save "UTF-16 LE".
std::string utf16_le(const std::string& text, const char* mark = "\xff\xfe") {
    std::string bytes = mark;
    for (const char character : text) {
        bytes += character;
        bytes += '\0';
    }
    return bytes;
}

std::string utf16_be(const std::string& text, const char* mark = "\xfe\xff") {
    std::string bytes = mark;
    for (const char character : text) {
        bytes += '\0';
        bytes += character;
    }
    return bytes;
}

// A line's bytes with NULs and other control bytes made visible, for the
// trace of a failed case: a NUL would otherwise cut the line short, or show
// as nothing at all.
std::string shown(const std::string& bytes) {
    const char* const hex = "0123456789abcdef";
    std::string text;
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text += character;
        } else {
            text += "\\x";
            text += hex[byte / 16];
            text += hex[byte % 16];
        }
    }
    return text;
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
        // a NUL after the closing character is ignored with the rest
        {std::string("(1,2]\0\n", 7),            "1"},
        {std::string("[1,2] \0\0x\n", 10),       "2"},
        {std::string("[1,2]\0", 6),              "2"},
        // the 199 characters that are read, the line end beyond them
        {line_of(199, "[1,", "2]") + "\n",     "2"},
        {line_of(199, "[1,", "2)") + "\n",     "1"},
    };
    // clang-format on
    for (const auto& [input, count] : cases) {
        SCOPED_TRACE(shown(input));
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
        // lines outside the notation, turned away before any check, each
        // for its first fault from the left: the marks at its start,
        {"\n",                         empty_line_check},
        {"\r\n",                       empty_line_check},
        {"\r",                         empty_line_check},
        {"\n[1,2]\n",                  empty_line_check},
        {"\r\n[1,2]\n",                empty_line_check},
        {"\r\r\n",                     empty_line_check},
        {utf16_le("[1,2]\r\n"),        utf16_check},
        {utf16_be("[1,2]\r\n"),        utf16_check},
        {utf16_le(" [1,2]\r\n"),       utf16_check},
        {"\xef\xbb\xbf[1,2]\n",         utf8_mark_check},
        {"\xef\xbb\xbf\n",              utf8_mark_check},
        // a NUL: first, inside the line, in UTF-16 without a mark, either
        // byte order, and one in a file that holds nothing else
        {std::string("\0(1,2]\n", 7),  nul_check},
        {std::string("\0", 1),          nul_check},
        {std::string("\0\n", 2),        nul_check},
        {std::string("(1,2\0]\n", 7),  nul_check},
        {std::string("(\0-1,2]\n", 8), nul_check},
        {std::string("[1,\0 2]\n", 8), nul_check},
        {std::string("[1/2,3 \0]\n", 10), nul_check},
        {utf16_le("(1,2]\r\n", ""),    nul_check},
        {utf16_be("(1,2]\r\n", ""),    nul_check},
        // but not where a fault stands before it
        {std::string("(1.5\0,2]\n", 9), decimal_point_check},
        {std::string("(1 .5\0,2]\n", 10), left_numerator_check},
        {std::string("x(\0\n", 4),      opening_check},
        // a first character that is not '(' or '[', where one comes later,
        {" [1,2]\n",                   opening_check},
        {"  (1,2]\n",                  opening_check},
        {"x(1,2)\n",                   opening_check},
        {"x[1,2]\n",                   opening_check},
        {"\t[1,2]\n",                  opening_check},
        {"interval: [1,2]\n",          opening_check},
        {"\x7f(1,2]\n",                opening_check},
        {".(1,2]\n",                   opening_check},
        // or none does,
        {"1,2]\n",                     no_opening_check},
        {"<1,2>\n",                    no_opening_check},
        {"{1,2}\n",                    no_opening_check},
        {"{1,2,3]\n",                  no_opening_check},
        {"]1,2\n",                     no_opening_check},
        {" \n",                        no_opening_check},
        {"   ",                        no_opening_check},
        // a byte outside ASCII first, in a line the rest does not make one of
        // the notation: the end of a UTF-8 mark, a no-break space or a
        // full-width bracket before or in place of the opening,
        {"\xbb\xbf(1,2]\n",            non_ascii_check},
        {"\xc2\xa0(1,2]\n",            non_ascii_check},
        {"\xef\xbc\x88" "1,2]\n",       non_ascii_check},
        // the end of the line, or of its first 199 characters, before the
        // closing character, alike at the end of the file and at a line end,
        // LF, CR LF or CRs and LF, which Windows' text mode reads as LF and
        // CR LF: the closing bracket as the 200th character is never read,
        {"[1,2\n",                     closing_check},
        {"(1,2",                       closing_check},
        {"[1/2,",                      closing_check},
        {"(1",                         closing_check},
        {"(1\n",                       closing_check},
        {"(1\r\n",                     closing_check},
        {"(1\r\r\n",                   closing_check},
        {"[ 12\n",                     closing_check},
        {"(-\n",                       closing_check},
        {"(1/2\n",                     closing_check},
        {"(1/2\r\n",                   closing_check},
        {"(1,-\n",                     closing_check},
        {"(1,-\r\n",                   closing_check},
        {"(1,2/-\n",                   closing_check},
        {"(1,2/-\r\n",                 closing_check},
        {line_of(199, "[1,", "2") + "\n", closing_check},
        {line_of(200, "[1,", "2]") + "\n", closing_check},
        // the read of 199 characters stopping inside a CR LF, whose '\n'
        // Windows reads at the 199th: the '\r's that end the read are its
        // line end, whatever follows them,
        {line_of(199, "(", "\r") + "\n",    closing_check},
        {line_of(199, "(", "\r\r") + "\n",  closing_check},
        {line_of(199, "(", "\r") + "x\n",   closing_check},
        // but a '\r' that ends a shorter line, the file's last, is a blank,
        {line_of(198, "(", "\r"),          left_numerator_check},
        // a closing character in the left end,
        {"(1)2,3]\n",                  early_closing_check},
        {"[1/2],3]\n",                 early_closing_check},
        {"[1]\n",                      comma_check},
        {"(12)\n",                     comma_check},
        {"()\n",                       comma_check},
        {"[1/2]\n",                    comma_check},
        {"(1/2]\n",                    comma_check},
        // a second ',' or '/', where it comes,
        {"[1,2,3]\n",                  second_comma_check},
        {"(1,,2)\n",                   second_comma_check},
        {"[1,2,3\n",                   second_comma_check},
        {"[1/0,2,3]\n",                second_comma_check},
        {"[1,2,3/4/5]\n",              second_comma_check},
        {"[1/2/3,4]\n",                left_slash_check},
        {"[1//2,3]\n",                 left_slash_check},
        {"[1/2/3,4,5]\n",              left_slash_check},
        {"[1,2/3/4]\n",                right_slash_check},
        {"(1,2//3)\n",                 right_slash_check},
        {"[1/2,3/4/5]\n",              right_slash_check},
        {"[1,2/3/4,5]\n",              right_slash_check},
        // and anything else out of place in a number,
        {"[1 ,2]\n",                   left_numerator_check},
        {"[a,b]\n",                    left_numerator_check},
        {"[,2]\n",                     left_numerator_check},
        {"(,1,2)\n",                   left_numerator_check},
        {"[/2,3]\n",                   left_numerator_check},
        {"(/1/2,3)\n",                 left_numerator_check},
        {"[+-1,2]\n",                  left_numerator_check},
        {"[1 /2,3]\n",                 left_numerator_check},
        // a CR elsewhere is a blank, on every system: here after digits,
        {"(1\r",                       left_numerator_check},
        {"(1 \r\n",                    left_numerator_check},
        {"(1/2\r",                     left_denominator_check},
        {"(1,-\r",                     right_numerator_check},
        {"(1;2)\n",                    left_numerator_check},
        {"(1 2)\n",                    left_numerator_check},
        {"[[1,2]\n",                   left_numerator_check},
        {"((1,2]\n",                   left_numerator_check},
        {"[1/,2]\n",                   left_denominator_check},
        {"[1/x,2]\n",                  left_denominator_check},
        {"[1/2 ,3]\n",                 left_denominator_check},
        {"(1/ 2 ,3)\n",                left_denominator_check},
        {"[1,]\n",                     right_numerator_check},
        {"[1,x]\n",                    right_numerator_check},
        {"[1,/2]\n",                   right_numerator_check},
        {"[1,2 /3]\n",                 right_numerator_check},
        {"[1,- 2]\n",                  right_numerator_check},
        {"[1,2/]\n",                   right_denominator_check},
        {"[1,2/x]\n",                  right_denominator_check},
        {"[1,2/ ]\n",                  right_denominator_check},
        // a '.' where the line stops, in a number or after one,
        {"[1,2.5)\n",                  decimal_point_check},
        {"[0,-0.5]\n",                 decimal_point_check},
        {"(0.5,1]\n",                  decimal_point_check},
        {"(.5,1]\n",                   decimal_point_check},
        {"(1.5,2)\n",                  decimal_point_check},
        {"(1.5,2,3)\n",                decimal_point_check},
        {"(1/2.5,3)\n",                decimal_point_check},
        {"(1/2,7/3.5)\n",              decimal_point_check},
        {"[1,2 .]\n",                  decimal_point_check},
        // a byte outside ASCII where the line stops: a U+2212 minus, a
        // no-break space, a full-width digit, comma or closing bracket,
        {"(\xe2\x88\x92" "1,2]\n",      non_ascii_check},
        {"(1,\xc2\xa0" "2]\n",          non_ascii_check},
        {"(\xef\xbc\x91,2]\n",          non_ascii_check},
        {"(1\xef\xbc\x8c" "2]\n",       non_ascii_check},
        {"(1,2\xef\xbc\x89\n",          non_ascii_check},
        {"[1/2,3 \xa0]\n",             non_ascii_check},
        // or between the last number and the closing character, which "%d"
        // would leave unread and the count would drop
        {"[1,2e9]\n",                  trailing_text_check},
        {"[1,2^9]\n",                  trailing_text_check},
        {"[1,2x]\n",                   trailing_text_check},
        {"[1,2 3]\n",                  trailing_text_check},
        {"[1,1 000]\n",                trailing_text_check},
        {"[1,2-5]\n",                  trailing_text_check},
        {"[1,2+]\n",                   trailing_text_check},
        {"[1,2>\n",                    trailing_text_check},
        {"(1,2}\n",                    trailing_text_check},
        {"[1,2/3 x]\n",                trailing_text_check},
    };
    // clang-format on
    for (const auto& [input, condition] : cases) {
        SCOPED_TRACE(shown(input));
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
    expect_turned_away(missing, run_in(missing), input_check,
                       cannot("open ratspan.in", ENOENT, "No such file or directory"));

    // Not a line end, not even a line: nothing for the reader to look at.
    Folder empty;
    expect_turned_away(empty, run_on(empty, ""), no_line_check);

    // Windows refuses to open a directory as a file; POSIX opens it and
    // refuses to read it.
    Folder directory;
    fs::create_directory(directory.path() / "ratspan.in");
#ifdef _WIN32
    expect_turned_away(directory, run_in(directory), input_check,
                       cannot("open ratspan.in", EACCES, "Permission denied"));
#else
    expect_turned_away(directory, run_in(directory), read_check,
                       cannot("read ratspan.in", EISDIR, "Is a directory"));
#endif
}

TEST(Tool, NeedsAnOutputItCanCreate) {
    Folder folder;
    fs::create_directory(folder.path() / "ratspan.out");
    const Outcome run = run_on(folder, "[1,2]\n");
#ifdef _WIN32
    const std::string said = cannot("open ratspan.out", EACCES, "Permission denied");
#else
    const std::string said = cannot("open ratspan.out", EISDIR, "Is a directory");
#endif
    expect_refused(run, output_check, said);
    EXPECT_TRUE(fs::is_empty(folder.path() / "ratspan.out"));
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
    expect_turned_away(unreadable, run_in(unreadable, {{}, false, true}), input_check,
                       cannot("open ratspan.in", EACCES, "Permission denied"));

    Folder read_only;
    open_to_all(read_only);
    read_only.write("ratspan.in", "[1,2]\n");
    read_only.write("ratspan.out", "7\n");
    fs::permissions(read_only.path() / "ratspan.in", readable);
    fs::permissions(read_only.path() / "ratspan.out", readable);
    expect_refused(run_in(read_only, {{}, false, true}), output_check,
                   cannot("open ratspan.out", EACCES, "Permission denied"));
    EXPECT_EQ(read_only.read("ratspan.out"), std::optional<std::string>("7\n"));
#endif
}

// With only the three standard descriptors open and no room for a fourth,
// ratspan.in cannot be opened; its failed reopen frees standard input's
// descriptor, which ratspan.out then takes, so an old output is emptied.
TEST(Tool, NeedsADescriptorForItsInput) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows sets no limit on a process's open files";
#elif defined(RATSPAN_EMULATOR)
    GTEST_SKIP()
        << "the emulator opens files of its own, which three descriptors leave no room for";
#elif !defined(RATSPAN_TOOL_STATIC)
    GTEST_SKIP() << "the tool is linked dynamically, and the loader that starts it (and any "
                    "sanitizer runtime) needs descriptors of its own";
#else
    Folder folder;
    folder.write("ratspan.in", "[1,2]\n");
    folder.write("ratspan.out", "7\n");
    Launch three_descriptors;
    three_descriptors.open_files = 3;
    expect_turned_away(folder, run_in(folder, three_descriptors), input_check,
                       cannot("open ratspan.in", EMFILE, "Too many open files"));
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
    expect_refused(run_in(folder), same_file_check, "");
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
