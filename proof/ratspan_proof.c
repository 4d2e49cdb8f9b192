/* The C that the proof reads: the record and the functions that
   proof/extract.py derives from the sources, under the contracts of
   proof/contracts.h. proof/run hands this file to Frama-C's WP plug-in. */
#include <stdint.h>

#include "record.h"
#include "contracts.h"
#include "code.c"
