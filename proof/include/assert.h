// The proof's stand-in for the C library's <assert.h>: the same as its
// <cassert> beside it, which says what the stand-in means. No include guard,
// as the standard header has none: each inclusion looks at NDEBUG anew.
#include "cassert"
