/* Number texts.  The results live in a ring of 16 static cells of 50
   characters: a result stays valid until 16 further results have been
   produced, so a caller that keeps one copies it.  */
#ifndef KEZ_COMMON_PRINT_UTILS_H
#define KEZ_COMMON_PRINT_UTILS_H

#include <cstdint>

struct kezarch;

/* The next cell of the ring.  */
char *number_cell_next (void);

const char *unsigned_text (uint64_t value);
const char *signed_text (int64_t value);
/* Zero-padded lower-case hex: 4 digits for SIZE 2, 8 for 4, else 16.  */
const char *hex_padded_text (uint64_t value, int size);
/* Lower-case hex without leading zeros (16 bits for SIZE 2, 32 bits for
   SIZE 4).  */
const char *hex_digits_text (uint64_t value, int size);
/* "0x" and the digits.  */
const char *hex_text (uint64_t value);
/* "0x" and the digits zero-padded to WIDTH (below 48).  */
const char *hex_string_custom (uint64_t value, int width);
/* "0x" and 16 digits.  */
const char *address_hex_text (uint64_t value);
/* "0x" and the digits without leading zeros.  */
const char *address_hex_text_full (uint64_t value);
const char *hex_pointer_text (const void *pointer);
/* VALUE in RADIX 8, 10 or 16, zero-padded to WIDTH; C_FORMAT keeps the
   "0x" or "0" prefix.  */
const char *integer_text_in_radix (int64_t value, int radix, int is_signed,
				   int width, int c_format);

/* Older names of the same texts.  */
static inline const char *
plongest (int64_t value)
{
  return signed_text (value);
}
static inline const char *
pulongest (uint64_t value)
{
  return unsigned_text (value);
}
static inline const char *
phex_nz (uint64_t value, int size)
{
  return hex_digits_text (value, size);
}
static inline const char *
hex_string (int64_t value)
{
  return hex_text ((uint64_t) value);
}

#endif
