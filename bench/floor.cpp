// The least program with ratspan's input and output: it binds the same files
// in the same modes, reads the first line into the same buffer and writes one
// number with the same pattern, checking the same results, and does nothing
// else. A run of ratspan can cost no less than a run of this, and its
// executable is the least that links the same parts of the C library.
#include <cstdio>
#include <cstdlib>

int main() {
    if (std::freopen("ratspan.in", "rt", stdin) == nullptr) {
        std::abort();
    }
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
