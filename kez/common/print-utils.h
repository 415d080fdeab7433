/* Number texts.  The results live in a small ring of static cells: a
   caller that keeps one copies it.  */
#ifndef KEZ_COMMON_PRINT_UTILS_H
#define KEZ_COMMON_PRINT_UTILS_H

#include <cstdint>

const char *plongest (int64_t value);
const char *pulongest (uint64_t value);
const char *phex_nz (uint64_t value, int size);
const char *hex_string (int64_t value);

#endif
