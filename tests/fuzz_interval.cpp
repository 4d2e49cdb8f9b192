// Fuzz target for the reader and the count: any bytes, cut and terminated as
// the tool's 200-byte line read leaves them, go to the reader. Sanitizers
// catch any read past the line or undefined behaviour; where the reader
// accepts the line and the reference finds it countable, the count must equal
// the reference count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "interval.hpp"
#include "reference.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Up to and including the first line end, at most 199 bytes. The line is
    // held in a buffer of exactly its own size, so that a read past its
    // terminator is a read out of bounds.
    std::size_t length = 0;
    while (length < size && length < 199) {
        if (data[length++] == '\n') {
            break;
        }
    }
    const std::unique_ptr<char[]> line(new char[length + 1]);
    std::memcpy(line.get(), data, length);
    line[length] = '\0';

    Interval interval{};
    if (!read_interval(line.get(), interval)) {
        return 0;
    }
    if (interval.close != ')' && interval.close != ']') {
        std::abort();
    }
    if (reference::countable(interval) && count_integers(interval) != reference::count(interval)) {
        std::abort();
    }
    return 0;
}
