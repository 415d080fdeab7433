/* Number texts.  */
#include "print-utils.h"

#include <cinttypes>
#include <cstdio>

#define NUMCELLS 16
#define CELLSIZE 50

static char *
get_print_cell (void)
{
  static char buf[NUMCELLS][CELLSIZE];
  static int cell;
  if (++cell >= NUMCELLS)
    cell = 0;
  return buf[cell];
}

const char *
plongest (int64_t value)
{
  char *cell = get_print_cell ();
  snprintf (cell, CELLSIZE, "%" PRId64, value);
  return cell;
}

const char *
pulongest (uint64_t value)
{
  char *cell = get_print_cell ();
  snprintf (cell, CELLSIZE, "%" PRIu64, value);
  return cell;
}

const char *
phex_nz (uint64_t value, int size)
{
  char *cell = get_print_cell ();
  if (size > 0 && size < 8)
    value &= (UINT64_C (1) << (size * 8)) - 1;
  snprintf (cell, CELLSIZE, "%" PRIx64, value);
  return cell;
}

const char *
hex_string (int64_t value)
{
  char *cell = get_print_cell ();
  snprintf (cell, CELLSIZE, "0x%" PRIx64, (uint64_t) value);
  return cell;
}
