/* Prologue values and the stack area.  */

#include "defs.h"
#include "prologue-value.h"
#include "regcache.h"
#include "utils.h"

#include <libiberty.h>

pv_t
pv_make_unknown (void)
{
  pv_t v = { pvk_unknown, -1, 0 };
  return v;
}

pv_t
pv_make_constant (CORE_ADDR k)
{
  pv_t v = { pvk_constant, -1, k };
  return v;
}

pv_t
pv_make_register (int reg, CORE_ADDR k)
{
  pv_t v = { pvk_register, reg, k };
  return v;
}

/* Put a constant operand second.  */
static void
constant_last (pv_t *a, pv_t *b)
{
  if (a->kind == pvk_constant && b->kind != pvk_constant)
    {
      pv_t temp = *a;
      *a = *b;
      *b = temp;
    }
}

pv_t
pv_sum (pv_t a, pv_t b)
{
  constant_last (&a, &b);
  if (a.kind == pvk_register && b.kind == pvk_constant)
    return pv_make_register (a.reg, a.k + b.k);
  if (a.kind == pvk_constant && b.kind == pvk_constant)
    return pv_make_constant (a.k + b.k);
  return pv_make_unknown ();
}

pv_t
pv_sum_constant (pv_t v, CORE_ADDR k)
{
  return pv_sum (v, pv_make_constant (k));
}

pv_t
pv_difference (pv_t a, pv_t b)
{
  if (a.kind == pvk_constant && b.kind == pvk_constant)
    return pv_make_constant (a.k - b.k);
  if (a.kind == pvk_register && b.kind == pvk_constant)
    return pv_make_register (a.reg, a.k - b.k);
  if (a.kind == pvk_register && b.kind == pvk_register && a.reg == b.reg)
    return pv_make_constant (a.k - b.k);
  return pv_make_unknown ();
}

pv_t
pv_bit_and (pv_t a, pv_t b)
{
  constant_last (&a, &b);
  if (a.kind == pvk_constant && b.kind == pvk_constant)
    return pv_make_constant (a.k & b.k);
  if (b.kind == pvk_constant)
    {
      if (b.k == 0)
	return pv_make_constant (0);
      if (b.k == ~(CORE_ADDR) 0)
	return a;
    }
  if (a.kind == pvk_register && pv_is_identical (a, b))
    return a;
  return pv_make_unknown ();
}

int
pv_is_identical (pv_t a, pv_t b)
{
  if (a.kind != b.kind)
    return 0;
  switch (a.kind)
    {
    case pvk_unknown:
      return 1;
    case pvk_constant:
      return a.k == b.k;
    case pvk_register:
      return a.reg == b.reg && a.k == b.k;
    default:
      raise_internal_error (__FILE__, __LINE__, "%s: %s", "pv_is_identical",
			    "unexpected prologue value kind");
    }
}

int
pv_is_const (pv_t a)
{
  return a.kind == pvk_constant;
}

int
pv_is_reg (pv_t a, int r)
{
  return a.kind == pvk_register && a.reg == r;
}

int
pv_is_reg_offset (pv_t a, int r, CORE_ADDR k)
{
  return a.kind == pvk_register && a.reg == r && a.k == k;
}

int
pv_array_index_test (pv_t addr, CORE_ADDR size, pv_t array_addr,
		     CORE_ADDR array_len, CORE_ADDR elt_size, int *i)
{
  pv_t offset = pv_difference (addr, array_addr);
  if (offset.kind != pvk_constant)
    return 0;
  /* Unsigned arithmetic: the two conditions describe one range around
     the circle of addresses.  */
  if (offset.k <= -size && offset.k >= array_len * elt_size)
    return 2;
  if (offset.k % elt_size != 0 || size != elt_size)
    return 0;
  *i = offset.k / elt_size;
  return 1;
}

/* ------------------------------------------------------------------ */
/* The area.  */

struct area_entry
{
  struct area_entry *prev, *next;
  CORE_ADDR offset;
  CORE_ADDR size;
  pv_t value;
};

struct pv_area
{
  int base_reg;
  CORE_ADDR addr_mask;
  struct area_entry *entry;
};

struct pv_area *
pv_area_new (int base_reg, int addr_bit)
{
  struct pv_area *a = XNEW (struct pv_area);
  memset (a, 0, sizeof (*a));
  a->base_reg = base_reg;
  a->entry = nullptr;
  /* Computed so that a 64-bit width does not shift out of range.  */
  a->addr_mask = ((((CORE_ADDR) 1 << (addr_bit - 1)) - 1) << 1) | 1;
  return a;
}

static void
clear_entries (struct pv_area *area)
{
  struct area_entry *e = area->entry;
  if (e != nullptr)
    {
      do
	{
	  struct area_entry *next = e->next;
	  free (e);
	  e = next;
	}
      while (e != area->entry);
      area->entry = nullptr;
    }
}

void
pv_area_release (struct pv_area *area)
{
  clear_entries (area);
  free (area);
}

static void
do_pv_area_release (void *arg)
{
  pv_area_release ((struct pv_area *) arg);
}

struct cleanup *
cleanup_push_pv_area_release (struct pv_area *area)
{
  return cleanup_push (do_pv_area_release, area);
}

int
pv_area_untrackable (struct pv_area *area, pv_t addr)
{
  return (addr.kind == pvk_unknown || addr.kind == pvk_constant
	  || (addr.kind == pvk_register && addr.reg != area->base_reg));
}

/* The entry nearest at or after OFFSET (wrapping), leaving the area's
   pointer there.  */
static struct area_entry *
find_entry (struct pv_area *area, CORE_ADDR offset)
{
  struct area_entry *e = area->entry;
  if (e == nullptr)
    return nullptr;
  while (((e->next->offset - offset) & area->addr_mask)
	 < ((e->offset - offset) & area->addr_mask))
    e = e->next;
  while (((e->prev->offset - offset) & area->addr_mask)
	 < ((e->offset - offset) & area->addr_mask))
    e = e->prev;
  area->entry = e;
  return e;
}

static int
overlaps (struct pv_area *area, struct area_entry *entry, CORE_ADDR offset,
	  CORE_ADDR size)
{
  return (((entry->offset - offset) & area->addr_mask) < size
	  || ((offset - entry->offset) & area->addr_mask) < entry->size);
}

void
pv_area_put (struct pv_area *area, pv_t addr, CORE_ADDR size, pv_t value)
{
  if (pv_area_untrackable (area, addr))
    {
      /* A store anywhere may have overwritten anything.  */
      clear_entries (area);
      return;
    }

  CORE_ADDR offset = addr.k;
  struct area_entry *e = find_entry (area, offset);
  /* The entry found is the nearest at or after OFFSET; the one before it
     may reach into the stored range as well.  */
  if (e != nullptr && e->prev != e && overlaps (area, e->prev, offset, size))
    e = e->prev;
  while (e != nullptr && overlaps (area, e, offset, size))
    {
      struct area_entry *next = e->next == e ? nullptr : e->next;
      e->prev->next = e->next;
      e->next->prev = e->prev;
      free (e);
      e = next;
    }
  area->entry = e;

  if (value.kind == pvk_unknown)
    return;

  e = XNEW (struct area_entry);
  e->offset = offset;
  e->size = size;
  e->value = value;
  if (area->entry != nullptr)
    {
      e->prev = area->entry->prev;
      e->next = area->entry;
      e->prev->next = e;
      e->next->prev = e;
    }
  else
    {
      e->prev = e->next = e;
      area->entry = e;
    }
}

pv_t
pv_area_get (struct pv_area *area, pv_t addr, CORE_ADDR size)
{
  if (area->entry == nullptr || pv_area_untrackable (area, addr))
    return pv_make_unknown ();
  CORE_ADDR offset = addr.k;
  struct area_entry *e = find_entry (area, offset);
  if (e->offset == offset && e->size == size)
    return e->value;
  return pv_make_unknown ();
}

int
pv_area_reg_slot (struct pv_area *area, struct kezarch *arch, int reg,
		  CORE_ADDR *offset_p)
{
  struct area_entry *e = area->entry;
  if (e == nullptr)
    return 0;
  do
    {
      if (e->value.kind == pvk_register && e->value.reg == reg
	  && e->value.k == 0
	  && e->size == (CORE_ADDR) register_size (arch, reg))
	{
	  if (offset_p != nullptr)
	    *offset_p = e->offset;
	  return 1;
	}
      e = e->next;
    }
  while (e != area->entry);
  return 0;
}

void
pv_area_each (struct pv_area *area, pv_area_each_ftype *func, void *closure)
{
  struct area_entry *e = area->entry;
  if (e == nullptr)
    return;
  do
    {
      func (closure, pv_make_register (area->base_reg, e->offset), e->size,
	    e->value);
      e = e->next;
    }
  while (e != area->entry);
}
