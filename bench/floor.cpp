// The least program with ratspan's input and output: it binds the same files
// in the same modes, reads the first line into the same buffer and writes one
// number with the same pattern, checking the same results, and does nothing
// else. A run of ratspan can cost no less than a run of this.
//
// Built a second time with RATSPAN_FLOOR_GUARDED, it also guards its input as
// ratspan does, by the standard library's test that ratspan.out is not
// ratspan.in; against that build the benchmark shows what ratspan's own
// decoding, checking and counting cost.
#include <cstdio>
#include <cstdlib>
#ifdef RATSPAN_FLOOR_GUARDED
#include <filesystem>
#include <system_error>
#endif

int main() {
    if (std::freopen("ratspan.in", "rt", stdin) == nullptr) {
        std::abort();
    }
#ifdef RATSPAN_FLOOR_GUARDED
    std::error_code not_examined;
    if (std::filesystem::equivalent("ratspan.in", "ratspan.out", not_examined)) {
        std::abort();
    }
#endif
    if (std::freopen("ratspan.out", "wt", stdout) == nullptr) {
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
