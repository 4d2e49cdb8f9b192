// The least program with ratspan's input and output that also guards its
// input as ratspan does: bench/floor.cpp plus the same test, by the standard
// library, that ratspan.out is not ratspan.in. Against this one the benchmark
// shows what ratspan's own decoding, checking and counting cost; against
// bench/floor.cpp, what the guard costs as well.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

int main() {
    if (std::freopen("ratspan.in", "rt", stdin) == nullptr) {
        std::abort();
    }
    std::error_code not_examined;
    if (std::filesystem::equivalent("ratspan.in", "ratspan.out", not_examined) ||
        std::freopen("ratspan.out", "wt", stdout) == nullptr) {
        std::abort();
    }
    char line[200];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        std::abort();
    }
    const bool written =
        std::printf("%d\n", line[0]) > 0 && std::ferror(stdout) == 0 && std::fclose(stdout) == 0;
    return written ? 0 : EXIT_FAILURE;
}
