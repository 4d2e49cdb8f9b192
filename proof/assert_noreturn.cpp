// The proof reads each assertion of the sources as "end the run, without
// returning, when the condition is false". This holds the real <cassert> to
// that: proof/run compiles it with the build's flags and -Werror, and g++
// reports a [[noreturn]] function that can return. NDEBUG is undefined here
// as ratspan_qx.cpp undefines it; proof/checks.py refuses a source that
// leaves it defined.
#undef NDEBUG
#include <cassert>

[[noreturn]] void failed_assertion() { assert(false); }
