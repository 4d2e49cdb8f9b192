// The same-file guard's comparison of two file records, on made-up records:
// two devices that share an inode number, which the end-to-end tests cannot
// set up, and numbers that differ only in their highest bit, which a
// comparison through a narrower type would miss. Skipped where the tool
// compares names instead, as on Windows.
#include "same_file.hpp"

#include <gtest/gtest.h>

#if defined(__unix__) || defined(__APPLE__)
#include <limits>
#endif

namespace {

#if defined(__unix__) || defined(__APPLE__)

template <typename Number>
constexpr Number highest_bit() {
    return static_cast<Number>(Number{1} << (std::numeric_limits<Number>::digits - 1));
}

struct stat record(dev_t device, ino_t inode) {
    struct stat made {};
    made.st_dev = device;
    made.st_ino = inode;
    return made;
}

TEST(SameFile, NeedsTheSameInodeOnTheSameDevice) {
    struct Compared {
        dev_t device;
        ino_t inode;
        bool same;
    };
    constexpr dev_t device = 2049;
    constexpr ino_t inode = 131074;
    // clang-format off
    const Compared cases[] = {
        {device,                              inode,                              true},
        {device + 1,                          inode,                              false},
        {device,                              inode + 1,                          false},
        {device | highest_bit<dev_t>(),       inode,                              false},
        {device,                              inode | highest_bit<ino_t>(),       false},
    };
    // clang-format on
    const struct stat input = record(device, inode);
    for (const auto& [other_device, other_inode, same] : cases) {
        struct stat output = record(other_device, other_inode);
        // What else the records hold may differ between two looks at one file.
        output.st_size = input.st_size + 1;
        output.st_nlink = input.st_nlink + 1;
        EXPECT_EQ(same_file(input, output), same) << other_device << ' ' << other_inode;
        EXPECT_EQ(same_file(output, input), same) << other_device << ' ' << other_inode;
    }
}

#else

TEST(SameFile, NeedsTheSameInodeOnTheSameDevice) {
    GTEST_SKIP() << "no POSIX file records here: the guard compares the two names with "
                    "std::filesystem::equivalent, which the end-to-end tests run";
}

#endif

}  // namespace
