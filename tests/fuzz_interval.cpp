// Fuzz target for the reader and the count: any bytes, cut and terminated as
// the tool's 200-byte line read leaves them, go to the reader. Sanitizers
// catch any read past the line or undefined behaviour. The reader must report
// the fault that notation::fault_of finds, and accept exactly the lines that
// the grammar's regular expression recognises; a refused line must leave the
// Interval as it was, and where the reader accepts a line that the reference
// finds countable, the count must equal the reference count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "interval.hpp"
#include "notation.hpp"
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
    const std::string as_read = line.get();  // up to the first zero byte

    const Interval before = {11, 12, 13, 14, '?', '!'};
    Interval interval = before;
    const Fault fault = read_interval(line.get(), &interval);
    if (fault != notation::fault_of(as_read) ||
        (fault == no_fault) != notation::recognised(as_read)) {
        std::abort();
    }
    if (fault != no_fault) {
        if (interval.a != before.a || interval.b != before.b || interval.c != before.c ||
            interval.d != before.d || interval.open != before.open ||
            interval.close != before.close) {
            std::abort();
        }
        return 0;
    }
    if (interval.close != ')' && interval.close != ']') {
        std::abort();
    }
    if (reference::countable(interval) && count_integers(&interval) != reference::count(interval)) {
        std::abort();
    }
    return 0;
}
