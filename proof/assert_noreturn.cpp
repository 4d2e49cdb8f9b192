// proof/checks.py reads each assertion of the sources as the C library's
// assert expands it, and a failed one as a call of the library's report,
// declared noreturn, that ends the run. This holds the real <cassert>, as
// g++ compiles it, to that: proof/run compiles it with the build's flags and
// -Werror, and g++ reports a [[noreturn]] function that can return. NDEBUG
// is undefined here as ratspan_qx.cpp undefines it; proof/checks.py refuses
// a source that leaves it defined.
#undef NDEBUG
#include <cassert>

[[noreturn]] void failed_assertion() { assert(false); }
