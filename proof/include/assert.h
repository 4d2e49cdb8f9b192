// The proof's stand-in for the C library's <assert.h>, the same as its <cassert>: first on the include
// path only while proof/extract.py preprocesses the sources. An assertion
// becomes a marker that the extraction reads as "evaluate the condition, and
// end the run without returning when it is false", which is what the C
// standard says of assert and what proof/assert_noreturn.cpp checks of the
// real header. Where NDEBUG is defined the marker says so, and the
// extraction refuses it: the checks would be compiled out.
//
// No include guard, as the standard header has none: each inclusion looks at
// NDEBUG anew.
#undef assert
#ifdef NDEBUG
#define assert(condition) __ratspan_proof_assertion_compiled_out__
#else
#define assert(condition) __ratspan_proof_assert__(condition)
#endif
