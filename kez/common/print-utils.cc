/* Number texts.  */
#include "print-utils.h"
#include "common-utils.h"

#include <cstdio>

// Formats integers as decimal, octal or hexadecimal text in a ring of static cells, so callers
// free nothing. Functions that build on another text function take a cell for each level, which
// uses up the ring faster than one cell per call. Decimal and octal values with a width are split
// into digit groups that fit a 32-bit unsigned long, and then printed from the highest group down.
#define NUMCELLS 16
#define CELLSIZE 50

char *
number_cell_next (void)
{
  static char buf[NUMCELLS][CELLSIZE];
  static int cell;
  if (++cell >= NUMCELLS)
    cell = 0;
  return buf[cell];
}

const char *
unsigned_text (uint64_t value)
{
  char *cell = number_cell_next ();
  snprintf (cell, CELLSIZE, "%llu", (unsigned long long) value);
  return cell;
}

// The magnitude is computed by unsigned subtraction because negating the smallest int64_t would
// overflow; that value correctly prints as -9223372036854775808.
const char *
signed_text (int64_t value)
{
  char *cell = number_cell_next ();
  if (value < 0)
    snprintf (cell, CELLSIZE, "-%llu",
	      (unsigned long long) ((uint64_t) 0 - (uint64_t) value));
  else
    snprintf (cell, CELLSIZE, "%llu", (unsigned long long) value);
  return cell;
}

const char *
hex_padded_text (uint64_t value, int size)
{
  char *cell = number_cell_next ();
  switch (size)
    {
    case 2:
      snprintf (cell, CELLSIZE, "%04x", (unsigned) (value & 0xffff));
      break;
    case 4:
      snprintf (cell, CELLSIZE, "%08lx", (unsigned long) (value & 0xffffffff));
      break;
    default:
      snprintf (cell, CELLSIZE, "%08lx%08lx", (unsigned long) (value >> 32),
		(unsigned long) (value & 0xffffffff));
      break;
    }
  return cell;
}

// When the value needs more than 32 bits, only the upper half drops its leading zeros. The lower
// half must keep eight digits: 0x100000002 prints as "100000002".
const char *
hex_digits_text (uint64_t value, int size)
{
  char *cell = number_cell_next ();
  if (size == 2)
    snprintf (cell, CELLSIZE, "%x", (unsigned) (value & 0xffff));
  else if (size == 4 || value <= 0xffffffff)
    snprintf (cell, CELLSIZE, "%lx", (unsigned long) (value & 0xffffffff));
  else
    snprintf (cell, CELLSIZE, "%lx%08lx", (unsigned long) (value >> 32),
	      (unsigned long) (value & 0xffffffff));
  return cell;
}

// Takes two cells, one for the digits and one for the result, so the source and target of snprintf
// never overlap.
const char *
hex_text (uint64_t value)
{
  char *cell = number_cell_next ();
  snprintf (cell, CELLSIZE, "0x%s", hex_digits_text (value, 8));
  return cell;
}

const char *
hex_string_custom (uint64_t value, int width)
{
  char *cell = number_cell_next ();
  const char *digits = hex_digits_text (value, 8);
  int len = 0;
  while (digits[len] != '\0')
    len++;
  if (len > width)
    width = len;
  // The prefix, 47 digits and the NUL fill a cell exactly. WIDTH has already been raised to the
  // digit count, so digits are never cut off.
  if (width + 2 >= CELLSIZE)
    common_internal_error (__FILE__, __LINE__,
			   "hex_string_custom: "
			   "insufficient space to store result");
  int pad = width - len;
  cell[0] = '0';
  cell[1] = 'x';
  for (int i = 0; i < pad; i++)
    cell[2 + i] = '0';
  snprintf (cell + 2 + pad, CELLSIZE - 2 - pad, "%s", digits);
  return cell;
}

const char *
address_hex_text (uint64_t value)
{
  char *cell = number_cell_next ();
  snprintf (cell, CELLSIZE, "0x%s", hex_padded_text (value, 8));
  return cell;
}

const char *
address_hex_text_full (uint64_t value)
{
  return hex_text (value);
}

const char *
hex_pointer_text (const void *pointer)
{
  char *cell = number_cell_next ();
  snprintf (
    cell, CELLSIZE, "0x%s",
    hex_digits_text ((uint64_t) (uintptr_t) pointer, (int) sizeof (pointer)));
  return cell;
}

// Splits VALUE into groups of nine digits, lowest first; three groups cover the 20 digits of the
// largest value. After the loop WIDTH is what remains for the top group: 1234567890 with width 12
// leaves 3, giving "001" and "234567890". SIGN is not counted in WIDTH.
static const char *
decimal_text (const char *sign, uint64_t value, int width)
{
  unsigned long groups[3];
  int n = 0;
  do
    {
      groups[n] = value % 1000000000;
      value /= 1000000000;
      n++;
      width -= 9;
    }
  while (value != 0 && n < 3);
  width += 9;
  // A negative width would make printf left-justify, so it becomes 0. The upper limit leaves room
  // for the sign, 30 digits, two lower groups of nine and the NUL, exactly 50 characters.
  if (width < 0 || width > 30)
    width = width < 0 ? 0 : 30;

  char *cell = number_cell_next ();
  switch (n)
    {
    case 1:
      snprintf (cell, CELLSIZE, "%s%0*lu", sign, width, groups[0]);
      break;
    case 2:
      snprintf (cell, CELLSIZE, "%s%0*lu%09lu", sign, width, groups[1],
		groups[0]);
      break;
    default:
      snprintf (cell, CELLSIZE, "%s%0*lu%09lu%09lu", sign, width, groups[2],
		groups[1], groups[0]);
      break;
    }
  return cell;
}

static const char *
octal_text (uint64_t value, int width)
{
  // One group is ten octal digits, so 64 bits need at most three groups.
  const unsigned long group = 010000000000; /* 2^30 */
  unsigned long groups[3];
  int n = 0;
  do
    {
      groups[n] = value % group;
      value /= group;
      n++;
      width -= 10;
    }
  while (value != 0 && n < 3);
  width += 10;
  /* The cell holds at most this much padding.  */
  if (width < 0 || width > 28)
    width = width < 0 ? 0 : 28;

  char *cell = number_cell_next ();
  switch (n)
    {
    case 1:
      // Zero gets no "0" prefix of its own, so integer_text_in_radix must not skip a first
      // character for it.
      if (groups[0] == 0)
	snprintf (cell, CELLSIZE, "%*o", width, 0);
      else
	snprintf (cell, CELLSIZE, "0%0*lo", width, groups[0]);
      break;
    case 2:
      snprintf (cell, CELLSIZE, "0%0*lo%010lo", width, groups[1], groups[0]);
      break;
    default:
      snprintf (cell, CELLSIZE, "0%0*lo%010lo%010lo", width, groups[2],
		groups[1], groups[0]);
      break;
    }
  return cell;
}

// IS_SIGNED matters only for radix 10; in the other radices a negative VALUE shows its 64-bit
// two's complement pattern. Without C_FORMAT the result may point inside a cell, past the prefix.
const char *
integer_text_in_radix (int64_t value, int radix, int is_signed, int width,
		       int c_format)
{
  uint64_t v = (uint64_t) value;
  switch (radix)
    {
    case 16:
      {
	const char *text
	  = width == 0 ? hex_text (v) : hex_string_custom (v, width);
	return c_format ? text : text + 2;
      }
    case 10:
      if (is_signed && value < 0)
	return decimal_text ("-", (uint64_t) 0 - v, width);
      return decimal_text ("", v, width);
    case 8:
      {
	const char *text = octal_text (v, width);
	if (c_format || v == 0)
	  return text;
	return text + 1;
      }
    default:
      common_internal_error (__FILE__, __LINE__,
			     "failed internal consistency check");
    }
}
