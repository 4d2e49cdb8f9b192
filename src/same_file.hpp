// Whether two POSIX file records name one file: the same inode on the same
// device, since inode numbers are unique only within a device. Apart from
// ratspan_qx.cpp so that a unit test can hand it made-up records, as two
// devices that share an inode number are hard to set up on a test machine.
// Cost: two comparisons. Checked by tests/same_file_test.cpp.
#pragma once

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>

inline bool same_file(const struct stat& first, const struct stat& second) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
#endif
