// Fuzz target for the reader and the count: any bytes, cut as the tool's
// 200-byte line read cuts them and put into a buffer as main's read leaves
// it, go to the reader. Sanitizers catch any read past the buffer or
// undefined behaviour. The reader must report the fault that
// notation::fault_of finds, and accept exactly the lines that the grammar's
// regular expression recognises; a refused line must leave the Interval as
// it was, and where the reader accepts a line that the reference finds
// countable, the count must equal the reference count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "interval.h"
#include "notation.hpp"
#include "reference.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Up to and including the first line end, at most 199 bytes, NULs and
    // all, as fgets reads them. The buffer holds exactly the 200 bytes of
    // main's, so that a read past it is a read out of bounds.
    std::size_t length = 0;
    while (length < size && length < notation::kBufferSize - 1) {
        if (data[length++] == '\n') {
            break;
        }
    }
    const std::string line(reinterpret_cast<const char*>(data), length);
    const std::unique_ptr<char[]> buffer(new char[notation::kBufferSize]);
    notation::put_line(buffer.get(), line);

    const Interval before = {11, 12, 13, 14, '?', '!'};
    Interval interval = before;
    const Fault fault = read_interval(buffer.get(), &interval);
    if (fault != notation::fault_of(line) || (fault == no_fault) != notation::recognised(line)) {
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
