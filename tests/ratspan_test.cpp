// End to end: the built tool run in a fresh folder for every case, judged by
// its exit, its standard error and the ratspan.out it leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

class Folder {
   public:
    Folder() {
        std::string name = (fs::temp_directory_path() / "ratspan-test-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a folder for the run";
        }
        path_ = name;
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

   private:
    fs::path path_;
};

struct Outcome {
    bool exited = false;  // ended through exit, with `status`
    int status = -1;      // the exit status, or the signal that ended it
    std::string error;    // what it wrote on standard error
};

Outcome run_in(const Folder& folder, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> words = {RATSPAN_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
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
        // An abort is expected here; it must not leave a core file behind.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        dup2(error_pipe[1], STDERR_FILENO);
        close(error_pipe[0]);
        close(error_pipe[1]);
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
    return result;
}

Outcome run_on(const Folder& folder, const std::string& input) {
    folder.write("ratspan.in", input);
    return run_in(folder);
}

// A check's failure: the report names the condition, this tool's source file
// and a line, the run ends abnormally, and ratspan.out is there and empty.
void expect_turned_away(const Folder& folder, const Outcome& run, const std::string& condition) {
    EXPECT_FALSE(run.exited) << "status " << run.status;
    EXPECT_EQ(run.status, SIGABRT);
    EXPECT_NE(run.error.find(condition), std::string::npos) << run.error;
    EXPECT_TRUE(std::regex_search(run.error, std::regex(R"(ratspan_qx\.cpp:[0-9]+)"))) << run.error;
    EXPECT_EQ(folder.read("ratspan.out"), std::optional<std::string>("")) << run.error;
}

std::string line_of(std::size_t length, const std::string& head, const std::string& tail) {
    return head + std::string(length - head.size() - tail.size(), '0') + tail;
}

TEST(Tool, WritesTheCount) {
    struct Counted {
        std::string input;
        const char* output;
    };
    // clang-format off
    const Counted cases[] = {
        {"(-7/2,3]\n",                          "7\n"},
        {"[-3,5]\n",                            "9\n"},
        {"(3,3)\n",                             "0\n"},
        {"[5/2,5/2]\n",                         "0\n"},
        {"[-1000000000,1000000000]\n",          "2000000001\n"},
        {"[-1000000000/1,1000000000/1000000000]\n", "1000000002\n"},
        {"(1000000000/1000000000,1000000000]\n", "999999999\n"},
        {"[-1000000000/999999999,1000000000/999999999]\n", "3\n"},
        {"[1,2]",                               "2\n"},
        {"[1,2]\r\n",                           "2\n"},
        {"[1,2]\n[1,100]\n(x\n",                "2\n"},
        {"[1,2]\n\xff\xfe garbage",             "2\n"},
        {"[1,2 ] ignored\n",                    "2\n"},
        // the 199 characters that are read, the line end beyond them
        {line_of(199, "[1,", "2]") + "\n",     "2\n"},
        {line_of(199, "[1,", "2)") + "\n",     "1\n"},
    };
    // clang-format on
    for (const auto& [input, output] : cases) {
        Folder folder;
        const Outcome run = run_on(folder, input);
        EXPECT_TRUE(run.exited && run.status == 0) << input << run.error;
        EXPECT_EQ(run.error, "") << input;
        EXPECT_EQ(folder.read("ratspan.out"), std::optional<std::string>(output)) << input;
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
        {"[2,1]\n",                    order_check},
        {"(1/2,1/3)\n",                order_check},
        {"[-999999999/1000000000,-1]\n", order_check},
        {"{1,2]\n",                    bracket_check},
        {"]1,2]\n",                    bracket_check},
        {"11,2]\n",                    bracket_check},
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
        {std::string("[1,\0 2]\n", 8), notation_check},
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
    const Outcome run = run_in(folder, {"other.in", "--help", "-o", "other.out"});
    EXPECT_TRUE(run.exited && run.status == 0) << run.error;
    EXPECT_EQ(folder.read("ratspan.out"), std::optional<std::string>("3\n"));
    EXPECT_EQ(folder.read("other.out"), std::nullopt);
}

TEST(Tool, ReplacesAnOldOutput) {
    Folder folder;
    folder.write("ratspan.out", "123456789\nleft over from an earlier run\n");
    run_on(folder, "[1,2]\n");
    EXPECT_EQ(folder.read("ratspan.out"), std::optional<std::string>("2\n"));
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

    Folder directory;
    fs::create_directory(directory.path() / "ratspan.in");
    expect_turned_away(directory, run_in(directory), line_check);
}

TEST(Tool, NeedsAnOutputItCanCreate) {
    Folder folder;
    fs::create_directory(folder.path() / "ratspan.out");
    const Outcome run = run_on(folder, "[1,2]\n");
    EXPECT_FALSE(run.exited);
    EXPECT_EQ(run.status, SIGABRT);
    EXPECT_NE(run.error.find(output_check), std::string::npos) << run.error;
}

TEST(Tool, FailsWhenTheCountCannotBeWritten) {
    if (!fs::exists("/dev/full")) {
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
