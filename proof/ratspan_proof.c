/* The C that the proof reads: the record, the table and the functions that
   proof/extract.py derives from the sources, under the contracts of
   proof/contracts.h. proof/run hands this file to Frama-C's WP plug-in twice,
   with PROOF_CHAR_SIGNED defined as 1 and as 0, as C++ leaves the
   signedness of char to the platform. */
#include <stdint.h>

#if PROOF_CHAR_SIGNED == 1
typedef signed char proof_char;
#elif PROOF_CHAR_SIGNED == 0
typedef unsigned char proof_char;
#else
#error "PROOF_CHAR_SIGNED is 1 or 0"
#endif

#include "record.h"
#include "tables.h"
#include "contracts.h"
#include "code.c"
