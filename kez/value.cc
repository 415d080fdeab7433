/* Value objects: the record, its locations, the chain of values, lazy
   contents read from the program's memory and availability; values at
   addresses and dereferenced pointers; conversions between contents and
   host numbers and truth; member values and bit-fields.  */

#include "defs.h"
#include "value.h"

#include "dfp.h"
#include "doublest.h"
#include "extension.h"
#include "findvar.h"
#include "kezarch.h"
#include "language-code.h"
#include "keztypes.h"
#include "quit.h"
#include "current-target.h"
#include "ui-file.h"
#include "utils.h"
#include "byte-order.h"
#include "print-options.h"

#include <floatformat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

/* One unavailable range, in bits of the whole contents.  */
/* Bit ranges: a value may hold up to INT_MAX bytes, more bits than an
   int counts.  */
struct range_s
{
  // Counted from the start of the whole contents, not from the embedded object. In a value's list
  // the ranges are kept sorted by offset, apart from each other and merged where they touch, see
  // insert_into_bit_range_vector.
  LONGEST offset;
  LONGEST length;
};

// A value moves from lazy, where it has a location but no fetched bytes, to fetched, where
// CONTENTS holds the enclosing object. TYPE may describe just a part of that object, which starts
// EMBEDDED_OFFSET bytes in. The lifetime is a reference count, and a new value's first reference
// belongs to the chain until the value is released from it.
struct value
{
  enum lval_type lval;
  unsigned int modifiable : 1;
  // Set while the contents have not been read. It is cleared after a successful fetch, so a fetch
  // that raises an error leaves the value lazy and the next access tries again.
  unsigned int lazy : 1;
  // Set when the value is made by value_new_optimized_out, or found out during a fetch. Code that
  // needs the final answer therefore has to go through value_optimized_out, which fetches first.
  unsigned int optimized_out : 1;
  unsigned int initialized : 1;
  // Makes value_fetch_lazy read the bytes as stack memory instead of ordinary memory.
  unsigned int stack : 1;
  // Set once the value has left the chain. value_release_or_add_ref uses it to tell whether the
  // chain's reference can still be taken over.
  unsigned int released : 1;
  short regnum;
  // LVAL selects the member in use: the computed pair for lval_computed, the worker for
  // lval_xcallable, the internal variable for lval_internalvar and its components. Reading another
  // member gives meaningless bits, hence the tests and assertions in the accessors.
  union
  {
    CORE_ADDR address;
    struct internalvar *internalvar;
    void *xm_worker;
    struct
    {
      const struct computed_location_ops *funcs;
      void *closure;
    } computed;
  } location;
  // Bytes from the location to the start of the contents. For a value with a parent it counts from
  // the start of the parent's contents instead.
  int offset;
  // Nonzero marks a bit-field, which value_fetch_lazy takes out of the parent's contents rather
  // than from the value's own location.
  int bitsize;
  int bitpos;
  // Starts at 1. value_free destroys the value when this drops to 0.
  int reference_count;
  // The value holding the bytes of a bit-field. The reference counted here keeps it alive as long
  // as this value.
  struct value *parent;
  struct frame_id frame_ident;
  struct type *type;
  // The type of the whole object in CONTENTS. Its length, not that of TYPE, gives the size of the
  // buffer.
  struct type *enclosing_type;
  // Where the object of type TYPE starts within CONTENTS, for instance a base class part inside a
  // full object.
  int embedded_offset;
  // For a pointer or reference, the position of its target within the larger object it belongs to.
  // It becomes the embedded offset of the value obtained by following the pointer.
  int pointed_to_offset;
  // The next older value on the chain, or the next element of a list handed out by
  // values_release_after_mark.
  struct value *next;
  // Null until value_allocate_contents runs, and owned by the value.
  kez_byte *contents;
  // Null when no part was ever marked unavailable. Owned by the value.
  std::vector<range_s> *unavailable;
};

// The newest value. New values are put in front, so everything made after a mark lies between the
// head and that mark.
static struct value *value_chain_head;

/* ------------------------------------------------------------------ */
/* Construction.  */

static struct value *
value_alloc_record (struct type *type)
{
  // The parentheses zero the members not set below, so a new record has no contents, no parent, no
  // unavailable ranges and a bit size of 0.
  struct value *val = new struct value ();
  check_typedef (type);
  val->lval = not_lval;
  val->modifiable = 1;
  val->lazy = 1;
  val->initialized = 1;
  val->regnum = -1;
  val->frame_ident = null_frame_id;
  val->type = type;
  val->enclosing_type = type;
  // This one reference is the chain's. A caller that wants to keep the value past a freeing of the
  // chain must release it or add a reference.
  val->reference_count = 1;
  val->next = value_chain_head;
  value_chain_head = val;
  return val;
}

// The result has no location yet: LVAL is not_lval. Fetching it in that state ends in an internal
// error, so the caller must first give it a location, mark it optimized out, or supply contents
// and clear the lazy flag.
struct value *
value_new_lazy (struct type *type)
{
  return value_alloc_record (type);
}

/* Type lengths come from debug information: contents that cannot be
   addressed with the value's 32-bit offsets, or that the host cannot
   provide, are an ordinary error rather than an internal one.  */
void
value_allocate_contents (struct value *val)
{
  // Does nothing when the buffer exists, so callers may ask for it repeatedly without losing the
  // bytes.
  if (val->contents == nullptr)
    {
      size_t len = check_typedef (val->enclosing_type)->length;
      if (len > (size_t) INT_MAX)
	raise_error ("Value of %s bytes is too large.", pulongest (len));
      // A type of length 0 still gets one byte, so that a null CONTENTS means "not allocated" and
      // nothing else. The zero fill is relied on too: value_new hands out the buffer as the
      // value's contents.
      void *contents = calloc (len == 0 ? 1 : len, 1);
      if (contents == nullptr)
	raise_error ("Cannot allocate %s bytes for a value.", pulongest (len));
      val->contents = (kez_byte *) contents;
    }
}

// A value with zeroed contents that counts as fetched, ready to be filled through
// value_contents_raw_ptr.
struct value *
value_new (struct type *type)
{
  struct value *val = value_new_lazy (type);
  value_allocate_contents (val);
  val->lazy = 0;
  return val;
}

// The value takes over CLOSURE, which value_free gives back through the free_closure hook if FUNCS
// has one. FUNCS must not be null, as value_fetch_lazy and the validity checks read its members
// directly.
struct value *
value_new_computed (struct type *type,
		    const struct computed_location_ops *funcs, void *closure)
{
  struct value *v = value_new_lazy (type);
  v->lval = lval_computed;
  v->location.computed.funcs = funcs;
  v->location.computed.closure = closure;
  return v;
}

// Stays lazy with no bytes behind it. value_fetch_lazy accepts it and merely gives it a zeroed
// buffer, while value_contents_fetched raises the error.
struct value *
value_new_optimized_out (struct type *type)
{
  struct value *v = value_new_lazy (type);
  v->optimized_out = 1;
  return v;
}

// A computed location needs a table of functions, and there is none to give here, so lval_computed
// is turned into not_lval.
struct value *
value_zero_of_type (struct type *type, enum lval_type lv)
{
  struct value *val = value_new (type);
  *value_lval_ref (val) = lv == lval_computed ? not_lval : lv;
  return val;
}

// The array starts at the lower bound the current language uses: with a lower bound of 1 and a
// COUNT of 3 its indexes run from 1 to 3.
struct value *
value_new_repeated (struct type *type, int count)
{
  int low = current_language_string_lower_bound ();
  struct type *array = array_type_for_range (type, low, low + count - 1);
  return value_new (array);
}

// The copy is a new value on the chain with its own buffer, its own list of unavailable ranges and
// a reference of its own on the parent. A lazy value gives a lazy copy, so copying reads nothing
// from the program.
struct value *
value_duplicate (const struct value *value)
{
  // Built from the enclosing type, so the buffer holds the whole object. The narrower type is put
  // in afterwards.
  struct value *val = value->lazy ? value_new_lazy (value->enclosing_type)
				  : value_new (value->enclosing_type);
  val->type = value->type;
  val->lval = value->lval;
  val->location = value->location;
  val->offset = value->offset;
  val->bitpos = value->bitpos;
  val->bitsize = value->bitsize;
  val->frame_ident = value->frame_ident;
  val->regnum = value->regnum;
  val->lazy = value->lazy;
  val->optimized_out = value->optimized_out;
  val->modifiable = value->modifiable;
  val->embedded_offset = value->embedded_offset;
  val->pointed_to_offset = value->pointed_to_offset;
  if (!value->lazy && value->contents != nullptr)
    memcpy (val->contents, value->contents,
	    check_typedef (value->enclosing_type)->length);
  if (value->unavailable != nullptr)
    val->unavailable = new std::vector<range_s> (*value->unavailable);
  val->parent = value->parent;
  if (val->parent != nullptr)
    value_add_ref (val->parent);
  // LOCATION was copied above, so the hook finds the source's closure in VAL and its result
  // replaces it. Without a separate closure, freeing both values would run free_closure twice on
  // the same one.
  if (val->lval == lval_computed && val->location.computed.funcs != nullptr
      && val->location.computed.funcs->copy_closure != nullptr)
    val->location.computed.closure
      = val->location.computed.funcs->copy_closure (val);
  return val;
}

/* CONVERTED, ORIGINAL converted to RTYPE, the type that the typedef TYPE
   names, with TYPE as its type, as a cast to a typedef keeps the name as
   written (as "whatis" shows it): a copy where CONVERTED is ORIGINAL
   itself, TYPE its enclosing type too where that was RTYPE.  A value of
   another type than RTYPE is returned as it is.  */
struct value *
value_named_by_typedef (struct value *converted, const struct value *original,
			struct type *type, struct type *rtype)
{
  if (value_type (converted) != rtype)
    return converted;
  // Changing the type in place would change it for the holders of ORIGINAL too, so a copy is
  // renamed instead.
  if (converted == original)
    converted = value_duplicate (converted);
  value_set_type (converted, type);
  if (value_enclosing_type_of (converted) == rtype)
    value_set_enclosing_type (converted, type);
  return converted;
}

// A value without a location is returned itself, not copied. Otherwise the bytes are fetched,
// which raises an error when they are optimized out or unavailable, and the copy keeps the types
// and offsets but not the address, register, frame or bit-field position.
struct value *
value_to_non_lvalue (struct value *value)
{
  if (value->lval == not_lval)
    return value;
  struct value *val = value_new (value->enclosing_type);
  memcpy (val->contents, value_contents_fetched (value),
	  check_typedef (value->enclosing_type)->length);
  val->type = value->type;
  val->embedded_offset = value->embedded_offset;
  val->pointed_to_offset = value->pointed_to_offset;
  return val;
}

// The value is made once and remembered in the worker, so later calls return the same one. It owns
// the worker: value_free releases the worker together with the value.
struct value *
value_of_xmethod_worker (struct xmethod_worker *worker)
{
  if (worker->value == nullptr)
    {
      struct value *v
	= value_new (builtin_type (target_kezarch ())->xmethod_type);
      v->lval = lval_xcallable;
      v->location.xm_worker = worker;
      v->modifiable = 0;
      worker->value = v;
    }
  return worker->value;
}

// ARGV[0] is the object the method is called on, which is why ARGC must be at least 1. The real
// arguments follow it.
struct value *
call_xmethod (struct value *method, int argc, struct value **argv)
{
  kez_assert (TYPE_CODE (check_typedef (value_type (method)))
		== TYPE_CODE_XMETHOD
	      && method->lval == lval_xcallable && argc > 0);
  return invoke_xmethod ((struct xmethod_worker *) method->location.xm_worker,
			 argv[0], argv + 1, argc - 1);
}

/* ------------------------------------------------------------------ */
/* Accessors.  */

struct type *
value_type (const struct value *value)
{
  return value->type;
}

// Changes just the view: contents, enclosing type and embedded offset stay as they are, so TYPE
// must fit in the buffer from the embedded offset on.
void
value_set_type (struct value *value, struct type *type)
{
  value->type = type;
}

struct type *
value_enclosing_type_of (const struct value *value)
{
  return value->enclosing_type;
}

// Keeps the buffer at least as long as the enclosing type. Going from 8 to 24 bytes enlarges it
// and zeroes the 16 new ones, while a shorter type leaves the buffer alone. A value with no buffer
// needs nothing, since allocation will use the new type.
void
value_set_enclosing_type (struct value *val, struct type *new_type)
{
  if (val->contents != nullptr
      && check_typedef (new_type)->length
	   > check_typedef (val->enclosing_type)->length)
    {
      size_t old_len = check_typedef (val->enclosing_type)->length;
      size_t new_len = check_typedef (new_type)->length;
      // The same limit as in value_allocate_contents. It is checked before the value is changed.
      if (new_len > (size_t) INT_MAX)
	raise_error ("Value of %s bytes is too large.", pulongest (new_len));
      val->contents
	= (kez_byte *) mem_realloc_checked (val->contents, new_len);
      memset (val->contents + old_len, 0, new_len - old_len);
    }
  val->enclosing_type = new_type;
}

int
value_offset (const struct value *value)
{
  return value->offset;
}

void
value_set_offset (struct value *value, int offset)
{
  value->offset = offset;
}

int
value_bitpos_of (const struct value *value)
{
  return value->bitpos;
}

void
value_set_bitpos (struct value *value, int bit)
{
  value->bitpos = bit;
}

int
value_bitsize_of (const struct value *value)
{
  return value->bitsize;
}

void
value_set_bitsize (struct value *value, int bit)
{
  value->bitsize = bit;
}

int
value_embedded_offset_of (const struct value *value)
{
  return value->embedded_offset;
}

void
value_set_embedded_offset (struct value *value, int offset)
{
  value->embedded_offset = offset;
}

int
value_pointed_to_offset_of (const struct value *value)
{
  return value->pointed_to_offset;
}

void
value_set_pointed_to_offset (struct value *value, int offset)
{
  value->pointed_to_offset = offset;
}

struct value *
value_parent_of (const struct value *value)
{
  return value->parent;
}

// The new parent gains its reference before the old one loses its own. In the other order, setting
// the same parent again could free it in between.
void
value_set_parent (struct value *value, struct value *parent)
{
  struct value *old = value->parent;
  value->parent = parent;
  if (parent != nullptr)
    value_add_ref (parent);
  value_free (old);
}

enum lval_type
value_lval_const (const struct value *value)
{
  return value->lval;
}

// Gives write access to the field without adjusting the location, so the caller must keep the two
// in step.
enum lval_type *
value_lval_ref (struct value *value)
{
  return &value->lval;
}

short *
value_regnum_ref (struct value *value)
{
  return &value->regnum;
}

struct frame_id *
value_frame_id_ref (struct value *value)
{
  return &value->frame_ident;
}

// Meaningful for internal variables and their components. For other values the same storage holds
// something else.
struct internalvar **
value_internalvar_ref (struct value *value)
{
  return &value->location.internalvar;
}

int
value_lazy (const struct value *value)
{
  return value->lazy;
}

void
value_set_lazy (struct value *value, int val)
{
  value->lazy = val != 0;
}

int
value_stack_flag (const struct value *value)
{
  return value->stack;
}

void
value_set_stack (struct value *value, int val)
{
  value->stack = val != 0;
}

int
value_is_initialized (const struct value *value)
{
  return value->initialized;
}

void
value_set_initialized (struct value *value, int status)
{
  value->initialized = status != 0;
}

int
value_is_modifiable (const struct value *value)
{
  return value->modifiable;
}

void
value_set_modifiable (struct value *value, int val)
{
  value->modifiable = val != 0;
}

int
value_optimized_out_flag (const struct value *value)
{
  return value->optimized_out;
}

void
value_set_optimized_out (struct value *value, int val)
{
  value->optimized_out = val != 0;
}

struct value *
value_next_of (const struct value *value)
{
  return value->next;
}

// The assertion guards the union, whose computed member is valid for lval_computed alone.
const struct computed_location_ops *
value_computed_funcs (const struct value *v)
{
  kez_assert (v->lval == lval_computed);
  return v->location.computed.funcs;
}

void *
value_computed_closure (const struct value *v)
{
  kez_assert (v->lval == lval_computed);
  return v->location.computed.closure;
}

/* ------------------------------------------------------------------ */
/* Location.  */

CORE_ADDR
value_location_address (const struct value *value)
{
  // These kinds keep a pointer in the union, not an address, so 0 is returned instead of the
  // pointer's bits.
  if (value->lval == lval_internalvar
      || value->lval == lval_internalvar_component
      || value->lval == lval_xcallable)
    return 0;
  // A parent's address already includes the parent's own offset. With a parent at 1000 and an
  // offset of 4, the result is 1004. The embedded offset is not added here; callers that want the
  // inner object add it themselves.
  if (value->parent != nullptr)
    return value_location_address (value->parent) + value->offset;
  return value->location.address + value->offset;
}

// The stored address alone, without the offset and without looking at the parent, unlike
// value_location_address.
CORE_ADDR
value_raw_location (const struct value *value)
{
  if (value->lval == lval_internalvar
      || value->lval == lval_internalvar_component
      || value->lval == lval_xcallable)
    return 0;
  return value->location.address;
}

// Refused for the kinds whose union member is a pointer, as the address would overwrite it.
void
set_value_address (struct value *value, CORE_ADDR addr)
{
  kez_assert (value->lval != lval_internalvar
	      && value->lval != lval_internalvar_component
	      && value->lval != lval_xcallable);
  value->location.address = addr;
}

// Gives a part the location of its whole. The part's offset is not touched, so the caller has to
// set it.
void
set_value_component_location (struct value *component,
			      const struct value *whole)
{
  kez_assert (whole->lval != lval_xcallable);
  // A part of an internal variable gets its own kind, so that it is not taken for the whole
  // variable. A part of such a part keeps lval_internalvar_component through the other branch.
  if (whole->lval == lval_internalvar)
    component->lval = lval_internalvar_component;
  else
    component->lval = whole->lval;
  component->location = whole->location;
  if (whole->lval == lval_computed)
    {
      const struct computed_location_ops *funcs
	= whole->location.computed.funcs;
      // As in value_duplicate, both values will be freed separately, so the part needs a closure
      // of its own.
      if (funcs != nullptr && funcs->copy_closure != nullptr)
	component->location.computed.closure = funcs->copy_closure (whole);
    }
}

/* ------------------------------------------------------------------ */
/* Chain and lifetime.  */

struct value *
value_chain_mark (void)
{
  // The current head serves as the mark. No reference is taken, so the marked value may be gone by
  // the time the mark is used, and the functions that accept a mark check for that.
  return value_chain_head;
}

void
value_add_ref (struct value *value)
{
  value->reference_count++;
}

// Drops one reference and destroys the value with the last one. It does not unlink the value from
// the chain, so the chain's own reference must be given up through the functions that unlink
// first. Null is accepted, which lets value_set_parent and the destruction below pass a missing
// parent.
void
value_free (struct value *val)
{
  if (val == nullptr)
    return;
  kez_assert (val->reference_count > 0);
  if (--val->reference_count > 0)
    return;
  // Gives back the reference taken by value_set_parent or value_duplicate. This may destroy the
  // parent in turn.
  value_free (val->parent);
  if (val->lval == lval_computed && val->location.computed.funcs != nullptr
      && val->location.computed.funcs->free_closure != nullptr)
    val->location.computed.funcs->free_closure (val);
  else if (val->lval == lval_xcallable)
    free_xmethod_worker ((struct xmethod_worker *) val->location.xm_worker);
  mem_free (val->contents);
  delete val->unavailable;
  delete val;
}

static void
do_value_free_to_mark (void *arg)
{
  value_free_to_mark ((struct value *) arg);
}

struct cleanup *
cleanup_push_value_free_to_mark (struct value *mark)
{
  return cleanup_push (do_value_free_to_mark, mark);
}

static void
do_value_free (void *arg)
{
  value_free ((struct value *) arg);
}

// When the cleanup runs it gives up one reference, so the caller must own one by then.
struct cleanup *
cleanup_push_value_free (struct value *val)
{
  return cleanup_push (do_value_free, val);
}

/* Whether MARK is on the chain.  */
static bool
mark_on_chain (struct value *mark)
{
  // Compares addresses without looking into MARK, which may already have been freed.
  for (struct value *v = value_chain_head; v != nullptr; v = v->next)
    if (v == mark)
      return true;
  return false;
}

// Takes the values newer than MARK off the chain and drops the chain's reference on them. A value
// that someone else also holds survives, unlinked and flagged as released.
void
value_free_back_to_mark (struct value *mark)
{
  // A mark that has left the chain can no longer stop the loop, so it is treated as null and the
  // whole chain is emptied.
  if (mark != nullptr && !mark_on_chain (mark))
    mark = nullptr;
  struct value *next;
  for (struct value *val = value_chain_head; val != nullptr && val != mark;
       val = next)
    {
      // The link is read and the head moved on before value_free, because VAL may not exist
      // afterwards and the chain must not point at it.
      next = val->next;
      val->next = nullptr;
      val->released = 1;
      value_chain_head = next;
      value_free (val);
    }
  value_chain_head = mark;
}

// Takes the values newer than MARK off the chain without dropping references. The result is a list
// from newest to oldest, linked through NEXT, and the caller now owns the reference the chain held
// on its elements. Null means there was nothing newer.
struct value *
values_release_after_mark (struct value *mark)
{
  if (mark == value_chain_head)
    return nullptr;
  // As in value_free_back_to_mark, a mark that is gone stands for the start of the chain, so
  // everything is released.
  if (mark != nullptr && !mark_on_chain (mark))
    mark = nullptr;
  /* A mark that is not on an empty chain: nothing to release.  */
  if (value_chain_head == mark)
    return nullptr;
  struct value *list = value_chain_head;
  struct value *last = nullptr;
  for (struct value *v = list; v != mark; v = v->next)
    {
      v->released = 1;
      last = v;
    }
  // LAST is set here, since the tests above ensured that at least one value precedes MARK. Cutting
  // its link separates the list from the part that stays.
  last->next = nullptr;
  value_chain_head = mark;
  return list;
}

// Hands the chain's reference to the caller; the count does not change. The walk goes over the
// links themselves, so the head needs no special case. A value that is not on the chain is left as
// it is.
void
value_detach_from_chain (struct value *val)
{
  for (struct value **p = &value_chain_head; *p != nullptr; p = &(*p)->next)
    if (*p == val)
      {
	*p = val->next;
	val->next = nullptr;
	val->released = 1;
	return;
      }
}

// Either way the caller ends up owning one reference: the chain's if the value is still on it, or
// else a new one. It is to be given back with value_free.
void
value_release_or_add_ref (struct value *val)
{
  if (val->released)
    value_add_ref (val);
  else
    value_detach_from_chain (val);
}

/* ------------------------------------------------------------------ */
/* Availability.  */

static bool
ranges_overlap (LONGEST s1, LONGEST l1, LONGEST s2, LONGEST l2)
{
  // The ranges are half open, so neighbours do not overlap: for 0 with length 8 and 8 with length
  // 8 both bounds become 8 and the result is false. A range of length 0 overlaps nothing.
  LONGEST h = std::max (s1, s2);
  LONGEST l = std::min (s1 + l1, s2 + l2);
  return h < l;
}

/* The index of the first range whose offset is not less than OFFSET.  */
static size_t
ranges_lower_bound (const std::vector<range_s> &v, LONGEST offset)
{
  // A binary search, which is valid because the list is kept sorted by offset.
  return std::lower_bound (
	   v.begin (), v.end (), offset,
	   [] (const range_s &r, LONGEST o) { return r.offset < o; })
	 - v.begin ();
}

// Tells whether some bit of the range is listed, not whether the whole range is. An empty range is
// not contained, so zero-length requests count as available.
static bool
ranges_contain (const std::vector<range_s> *v, LONGEST offset, LONGEST length)
{
  if (v == nullptr || v->empty () || length == 0)
    return false;
  // Two neighbours are enough to look at. The ranges are sorted and apart, so of those starting
  // before OFFSET the last one reaches furthest, and of the others the first one starts nearest.
  size_t i = ranges_lower_bound (*v, offset);
  if (i > 0
      && ranges_overlap ((*v)[i - 1].offset, (*v)[i - 1].length, offset,
			 length))
    return true;
  if (i < v->size ()
      && ranges_overlap ((*v)[i].offset, (*v)[i].length, offset, length))
    return true;
  return false;
}

// True when no bit of the range is marked. OFFSET counts from the start of the contents, so
// callers add the embedded offset themselves. The value must have been fetched, as the marks are
// made during the fetch.
int
value_bits_available (const struct value *value, LONGEST offset,
		      LONGEST length)
{
  kez_assert (!value->lazy);
  return !ranges_contain (value->unavailable, offset, length);
}

int
value_bytes_available (const struct value *value, LONGEST offset,
		       LONGEST length)
{
  return value_bits_available (value, offset * 8, length * 8);
}

/* Record bits OFFSET .. OFFSET + LENGTH of VECTORP as unavailable.  */
static void
insert_into_bit_range_vector (std::vector<range_s> *&vectorp, LONGEST offset,
			      LONGEST length)
{
  if (vectorp == nullptr)
    vectorp = new std::vector<range_s> ();
  std::vector<range_s> &v = *vectorp;
  range_s newr = { offset, length };
  size_t i = ranges_lower_bound (v, offset);

  if (i > 0
      && ranges_overlap (v[i - 1].offset, v[i - 1].length, offset, length))
    {
      range_s &bef = v[i - 1];
      LONGEST l = std::min<LONGEST> (bef.offset, offset);
      LONGEST h = std::max<LONGEST> (bef.offset + bef.length, offset + length);
      bef.offset = l;
      bef.length = h - l;
      i--;
    }
  else if (i > 0 && offset == v[i - 1].offset + v[i - 1].length)
    {
      // The new range begins exactly where the one before ends. Joining them keeps the list
      // minimal, which value_wholly_unavailable depends on.
      v[i - 1].length += length;
      i--;
    }
  else
    v.insert (v.begin () + i, newr);

  // The range just placed may now reach the ones after it. With 0..8 and 16..24 listed, adding
  // 8..16 first gives 0..16, and this loop then swallows 16..24 and leaves the single range 0..24.
  range_s &r = v[i];
  size_t removed = 0;
  for (size_t j = i + 1; j < v.size (); j++)
    {
      // A range starting exactly at the end does not stop the loop, so ranges that merely touch
      // are merged as well.
      if (v[j].offset > r.offset + r.length)
	break;
      LONGEST h
	= std::max<LONGEST> (r.offset + r.length, v[j].offset + v[j].length);
      r.length = h - r.offset;
      removed++;
    }
  // The swallowed ranges lie directly behind I, so one erase removes them together.
  if (removed > 0)
    v.erase (v.begin () + i + 1, v.begin () + i + 1 + removed);
}

void
value_mark_bits_unavailable (struct value *value, LONGEST offset,
			     LONGEST length)
{
  insert_into_bit_range_vector (value->unavailable, offset, length);
}

void
value_mark_bytes_unavailable (struct value *value, LONGEST offset,
			      LONGEST length)
{
  value_mark_bits_unavailable (value, offset * 8, length * 8);
}

// Compares two bit ranges, with bits counted from the most significant end of a byte. Both must
// start at the same position within a byte, so that the middle can be compared bytewise. The tail
// is compared before the middle, so a nonzero result says that the ranges differ but not which
// differing bit comes first; the callers here test for 0.
int
memcmp_with_bit_offsets (const kez_byte *ptr1, size_t offset1_bits,
			 const kez_byte *ptr2, size_t offset2_bits,
			 size_t length_bits)
{
  kez_assert (offset1_bits % 8 == offset2_bits % 8);
  // The partial first byte. A start at bit 3 leaves 5 bits and a mask of 0x1f. If just 2 bits are
  // wanted, the mask is 3 shifted left by 8 - 3 - 2 = 3, that is 0x18.
  if (offset1_bits % 8 != 0)
    {
      size_t bits = 8 - offset1_bits % 8;
      if (bits > length_bits)
	bits = length_bits;
      kez_byte mask
	= (kez_byte) (((1 << bits) - 1) << (8 - offset1_bits % 8 - bits));
      kez_byte b1 = ptr1[offset1_bits / 8] & mask;
      kez_byte b2 = ptr2[offset2_bits / 8] & mask;
      if (b1 != b2)
	return b1 < b2 ? -1 : 1;
      offset1_bits += bits;
      offset2_bits += bits;
      length_bits -= bits;
    }
  // The partial last byte, whose wanted bits are the high ones: 3 left-over bits give the mask 7
  // << 5 = 0xe0. Taking them off leaves whole bytes for memcmp.
  if (length_bits % 8 != 0)
    {
      size_t bits = length_bits % 8;
      size_t o1 = offset1_bits + length_bits - bits;
      size_t o2 = offset2_bits + length_bits - bits;
      kez_byte mask = (kez_byte) (((1 << bits) - 1) << (8 - bits));
      kez_byte b1 = ptr1[o1 / 8] & mask;
      kez_byte b2 = ptr2[o2 / 8] & mask;
      if (b1 != b2)
	return b1 < b2 ? -1 : 1;
      length_bits -= bits;
    }
  // Returning here also avoids handing memcmp a pointer when nothing is left to compare.
  if (length_bits == 0)
    return 0;
  return memcmp (ptr1 + offset1_bits / 8, ptr2 + offset2_bits / 8,
		 length_bits / 8);
}

/* The first range from *POS on that overlaps OFFSET .. + LENGTH, or
   -1.  */
static LONGEST
find_first_range_overlap (const std::vector<range_s> *v, size_t pos,
			  LONGEST offset, LONGEST length)
{
  if (v == nullptr)
    return -1;
  for (size_t i = pos; i < v->size (); i++)
    if (ranges_overlap ((*v)[i].offset, (*v)[i].length, offset, length))
      return (LONGEST) i;
  return -1;
}

// Equal means that the unavailable parts lie at the same places relative to the two offsets and
// that the bits between them are the same. What the buffers hold inside unavailable parts is not
// compared. Both values must have been fetched.
int
value_available_contents_bits_eq (const struct value *val1, LONGEST offset1,
				  const struct value *val2, LONGEST offset2,
				  LONGEST length)
{
  kez_assert (!val1->lazy && !val2->lazy);
  size_t idx1 = 0, idx2 = 0;
  while (length > 0)
    {
      LONGEST i1
	= find_first_range_overlap (val1->unavailable, idx1, offset1, length);
      LONGEST i2
	= find_first_range_overlap (val2->unavailable, idx2, offset2, length);
      // No unavailable part is left in either value, so the rest is decided by the contents alone.
      if (i1 == -1 && i2 == -1)
	return memcmp_with_bit_offsets (val1->contents, offset1,
					val2->contents, offset2, length)
	       == 0;
      if (i1 == -1 || i2 == -1)
	return 0;
      // The index found is kept rather than the one after it. Once the offsets have passed the
      // range it no longer overlaps, and the next search skips it.
      idx1 = i1;
      idx2 = i2;
      const range_s &r1 = (*val1->unavailable)[i1];
      const range_s &r2 = (*val2->unavailable)[i2];
      // L1 and H1 are the bounds of the unavailable part, clipped to the compared stretch and
      // relative to its start. Comparing at offset 16 a range listed as 8..32 gives 0 and 16.
      LONGEST l1 = std::max<LONGEST> (offset1, r1.offset) - offset1;
      LONGEST h1 = std::min<LONGEST> (offset1 + length, r1.offset + r1.length)
		   - offset1;
      LONGEST l2 = std::max<LONGEST> (offset2, r2.offset) - offset2;
      LONGEST h2 = std::min<LONGEST> (offset2 + length, r2.offset + r2.length)
		   - offset2;
      if (l1 != l2 || h1 != h2)
	return 0;
      if (memcmp_with_bit_offsets (val1->contents, offset1, val2->contents,
				   offset2, l1)
	  != 0)
	return 0;
      // Continues behind the unavailable part. The two overlap the stretch, so H1 is above 0 and
      // the loop makes progress.
      offset1 += h1;
      offset2 += h1;
      length -= h1;
    }
  return 1;
}

int
value_available_bytes_eq (const struct value *val1, LONGEST offset1,
			  const struct value *val2, LONGEST offset2,
			  LONGEST length)
{
  return value_available_contents_bits_eq (val1, offset1 * 8, val2,
					   offset2 * 8, length * 8);
}

// Fetches a lazy value first, so this can read the program's memory and raise its errors.
int
value_fully_available (struct value *value)
{
  if (value->lazy)
    value_fetch_lazy (value);
  return value->unavailable == nullptr || value->unavailable->empty ();
}

int
value_wholly_unavailable (struct value *value)
{
  if (value->lazy)
    value_fetch_lazy (value);
  // Touching ranges are merged when they are added, so a wholly unavailable value has exactly one
  // range, from 0 to the end of the enclosing type.
  if (value->unavailable == nullptr || value->unavailable->size () != 1)
    return 0;
  const range_s &r = (*value->unavailable)[0];
  return r.offset == 0
	 && (LONGEST) r.length
	      == 8 * (LONGEST) check_typedef (value->enclosing_type)->length;
}

// A lazy value has to be fetched for a definite answer, as the fetch itself may set the flag. When
// the flag is already set the fetch is skipped.
int
value_optimized_out (struct value *value)
{
  if (value->lazy && !value->optimized_out)
    value_fetch_lazy (value);
  return value->optimized_out;
}

// Does not fetch, so for a lazy value it goes by the flag as it stands. A computed value may have
// lost just some of its pieces, and its check_any_valid hook tells whether one is left.
int
value_wholly_optimized_out (struct value *value)
{
  if (!value->optimized_out)
    return 0;
  if (value->lval == lval_computed
      && value->location.computed.funcs->check_any_valid != nullptr)
    return !value->location.computed.funcs->check_any_valid (value);
  return 1;
}

// The flag covers the value as a whole. A computed value made of pieces can answer for the
// requested bits through check_validity, while other optimized out values have no valid bits.
int
value_bits_are_valid (const struct value *value, LONGEST offset,
		      LONGEST length)
{
  if (!value->optimized_out)
    return 1;
  if (value->lval == lval_computed
      && value->location.computed.funcs->check_validity != nullptr)
    return value->location.computed.funcs->check_validity (value, offset,
							   length);
  return 0;
}

int
value_bits_are_synthetic_pointer (const struct value *value, LONGEST offset,
				  LONGEST length)
{
  if (value->lval == lval_computed
      && value->location.computed.funcs->check_synthetic_pointer != nullptr)
    return value->location.computed.funcs->check_synthetic_pointer (
      value, offset, length);
  return 0;
}

void
raise_value_optimized_out (void)
{
  error_throw (ERR_OPTIMIZED_OUT, "value has been optimized out");
}

// Looks at the flag without fetching. A register gets its own message, which says that the frame
// did not save it.
void
value_require_not_optimized_out (const struct value *value)
{
  if (value->optimized_out)
    {
      if (value->lval == lval_register)
	raise_error ("register has not been saved in frame");
      raise_value_optimized_out ();
    }
}

static void
require_available (const struct value *value)
{
  if (value->unavailable != nullptr && !value->unavailable->empty ())
    error_throw (ERR_NOT_AVAILABLE, "value is not available");
}

// The referenced object as the computed location itself supplies it, or null when the value is no
// reference, is not computed or has no such hook. value_deref_reference then reads the address in
// the usual way.
struct value *
computed_reference_target (const struct value *value)
{
  if (TYPE_CODE (check_typedef (value->type)) == TYPE_CODE_REF
      && value->lval == lval_computed
      && value->location.computed.funcs->coerce_ref != nullptr)
    return value->location.computed.funcs->coerce_ref (value);
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Contents.  */

kez_byte *
value_contents_raw_ptr (struct value *value)
{
  // Returns the place to write the object of type TYPE, allocating but not fetching. For a lazy
  // value the bytes are not the program's, and a later fetch may overwrite what is written here.
  value_allocate_contents (value);
  return value->contents + value->embedded_offset;
}

// As value_contents_raw_ptr, but from the start of the enclosing object, without the embedded
// offset.
kez_byte *
value_contents_all_raw_ptr (struct value *value)
{
  value_allocate_contents (value);
  return value->contents;
}

// Fetches but does not object to optimized out or unavailable contents, so the caller has to
// consult the flag and the ranges before using the bytes. The pointer is to the start of the
// enclosing object.
const kez_byte *
value_contents_for_display (struct value *value)
{
  if (value->lazy)
    value_fetch_lazy (value);
  return value->contents;
}

// For callers holding a const value, which cannot be fetched here and so must have been fetched
// before.
const kez_byte *
value_contents_for_printing_const (const struct value *value)
{
  kez_assert (!value->lazy);
  return value->contents;
}

const kez_byte *
value_contents_fetched (struct value *value)
{
  // The fetch comes before the two checks because it is what sets the flag and the ranges they
  // look at.
  const kez_byte *result = value_contents_for_display (value);
  value_require_not_optimized_out (value);
  require_available (value);
  return result;
}

// The pointer includes the embedded offset, and nothing is raised for optimized out or unavailable
// contents.
kez_byte *
value_contents_all (struct value *value)
{
  if (value->lazy)
    value_fetch_lazy (value);
  return value->contents + value->embedded_offset;
}

// The checked way to the bytes of TYPE itself. An unavailable bit anywhere in the enclosing object
// raises the error, even when it lies outside TYPE.
const kez_byte *
value_contents_available (struct value *value)
{
  const kez_byte *result = value_contents_fetched (value);
  return result + value->embedded_offset;
}

void
value_contents_copy_raw (struct value *dst, int dst_offset, struct value *src,
			 int src_offset, int length)
{
  // The target bytes must not be marked, since marks are added but not removed here: a leftover
  // one would hide the bytes just copied.
  kez_assert (!dst->lazy && !src->lazy);
  kez_assert (value_bytes_available (dst, dst_offset, length));
  memcpy (value_contents_all_raw_ptr (dst) + dst_offset,
	  value_contents_all_raw_ptr (src) + src_offset, length);

  if (src->unavailable == nullptr)
    return;
  LONGEST src_bit = (LONGEST) src_offset * 8;
  LONGEST bit_len = (LONGEST) length * 8;
  // A copy of the list is walked, because marking DST would change the list during the loop if DST
  // and SRC were the same value.
  std::vector<range_s> copy = *src->unavailable;
  for (const range_s &r : copy)
    {
      // Clips the range to the copied stretch and moves it to DST. Copying 4 bytes from offset 4
      // to offset 0, source bits 48..64 become 16..32 in DST: 48 - 32 = 16, with a length of 16.
      LONGEST l = std::max<LONGEST> (r.offset, src_bit);
      LONGEST h = std::min<LONGEST> (r.offset + r.length, src_bit + bit_len);
      if (l < h)
	value_mark_bits_unavailable (
	  dst, (LONGEST) dst_offset * 8 + (l - src_bit), h - l);
    }
}

void
value_contents_copy_fetched (struct value *dst, int dst_offset,
			     struct value *src, int src_offset, int length)
{
  value_require_not_optimized_out (src);
  if (src->lazy)
    value_fetch_lazy (src);
  value_contents_copy_raw (dst, dst_offset, src, src_offset, length);
}

// Compares type code, length and then the bytes, so two different types of the same kind and size
// can count as the same. Raises an error when either value cannot be read completely.
int
value_contents_same (struct value *val1, struct value *val2)
{
  struct type *t1 = check_typedef (val1->type);
  struct type *t2 = check_typedef (val2->type);
  if (TYPE_CODE (t1) != TYPE_CODE (t2) || t1->length != t2->length)
    return 0;
  return memcmp (value_contents_available (val1),
		 value_contents_available (val2), t1->length)
	 == 0;
}

/* ------------------------------------------------------------------ */
/* Lazy fetching.  */

/* Read LENGTH bytes from the program's memory (its stack memory when
   STACK) at MEMADDR into BUFFER, the contents of VAL from EMBEDDED_OFFSET
   on: bytes the target reports unavailable are marked so in VAL; any other
   failure, or a transfer that makes no progress, raises the memory error
   at the address reached.  A quit request between transfers is honoured.  */
void
value_read_memory (struct value *val, int embedded_offset, int stack,
		   CORE_ADDR memaddr, kez_byte *buffer, size_t length)
{
  size_t done = 0;
  enum target_object object
    = stack ? TARGET_OBJECT_STACK_MEMORY : TARGET_OBJECT_MEMORY;
  // A length of 0 does no transfer at all. The target may deliver less than asked for, and the
  // loop continues from the byte reached.
  while (done < length)
    {
      ULONGEST xfered = 0;
      enum target_xfer_status status = target_stack_ops->xfer_partial (
	target_current_object, object, nullptr, buffer + done, nullptr,
	memaddr + done, length - done, &xfered);
      if (status == TARGET_XFER_OK)
	;
      else if (status == TARGET_XFER_UNAVAILABLE)
	value_mark_bytes_unavailable (val, embedded_offset + (int) done,
				      (int) xfered);
      else if (status == TARGET_XFER_EOF)
	raise_memory_error (TARGET_XFER_E_IO, memaddr + done);
      else
	raise_memory_error (status, memaddr + done);
      // Applies to the successful and unavailable results too. Without it a target that reports no
      // progress would keep the loop running forever.
      if (xfered == 0)
	raise_memory_error (TARGET_XFER_E_IO, memaddr + done);
      // Unavailable bytes count as progress just like bytes that were read, so reading goes on
      // after a gap.
      done += xfered;
      if (quit_requested ())
	raise_quit ();
    }
}

// Fills the contents from wherever the value lives: the parent for a bit-field, then memory, a
// register or the computed location's read hook. The value must still be lazy, and the flag is
// cleared last, so an error on the way leaves it lazy.
void
value_fetch_lazy (struct value *val)
{
  kez_assert (val->lazy);
  value_allocate_contents (val);

  if (val->bitsize != 0)
    {
      struct type *type = check_typedef (val->type);
      struct value *parent = val->parent;
      kez_assert (parent != nullptr);
      // The bits are taken out of the parent's buffer, so the parent has to be fetched first, even
      // if it is large.
      if (parent->lazy)
	value_fetch_lazy (parent);
      if (value_bits_are_valid (
	    parent, (LONGEST) val->offset * 8 + val->bitpos, val->bitsize))
	{
	  LONGEST num;
	  // The extracted number is stored at the full width of the field's type, so that afterwards
	  // the value reads like an ordinary integer. Unavailable bits do not raise an error but mark
	  // the value.
	  if (unpack_value_bits_as_long (val->type, parent->contents,
					 val->offset, val->bitpos,
					 val->bitsize, parent, &num))
	    signed_to_bytes (val->contents + val->embedded_offset,
			     type->length, type_byte_order (type), num);
	  else
	    value_mark_bytes_unavailable (val, val->embedded_offset,
					  type->length);
	}
      else
	val->optimized_out = 1;
    }
  else if (val->lval == lval_memory)
    {
      CORE_ADDR addr = value_location_address (val);
      struct type *type = check_typedef (val->enclosing_type);
      if (type->length != 0)
	value_read_memory (val, 0, val->stack, addr, val->contents,
			   type->length);
    }
  else if (val->lval == lval_register)
    {
      // A register is fetched as a whole. value_field_extract therefore fetches a lazy register
      // before it makes a part with an offset.
      kez_assert (val->offset == 0);
      frame_register_value_fetch (val);
    }
  else if (val->lval == lval_computed
	   && val->location.computed.funcs->read != nullptr)
    {
      val->location.computed.funcs->read (val);
      val->lazy = 0;
      return;
    }
  else if (val->optimized_out)
    ;
  else
    raise_internal_error (__FILE__, __LINE__, "Unexpected lazy value type.");

  val->lazy = 0;
}

/* ------------------------------------------------------------------ */
/* Conversions between target bytes and host numbers.  */

/* The double D truncated toward zero; NaN and doubles outside the 64-bit
   range give the most negative 64-bit integer (the value the x86 and
   x86-64 conversion instructions produce), instead of the undefined
   behaviour of a plain conversion.  */
LONGEST
double_to_longest (double d)
{
  // The upper bound is 2 to the 63rd, one more than the largest 64-bit integer, which a double
  // cannot represent, hence >=. The lower bound is itself a valid result, hence <.
  if (std::isnan (d) || d >= 9223372036854775808.0
      || d < -9223372036854775808.0)
    return INT64_MIN;
  return (LONGEST) d;
}

static bool
integer_like (enum type_code code)
{
  switch (code)
    {
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_MEMBERPTR:
      return true;
    default:
      return false;
    }
}

// Unsigned 64-bit values come back with the same bits in a signed number, so 8 bytes of 0xff give
// -1. Callers that need the magnitude cast to ULONGEST, as typed_bytes_as_double does. Floating
// types are truncated, pointers give their address, and types with no number, such as structures,
// raise an error.
LONGEST
typed_bytes_to_long (struct type *type, const kez_byte *bytes)
{
  for (;;)
    {
      enum type_code code = TYPE_CODE (type);
      if (code == TYPE_CODE_TYPEDEF)
	{
	  type = check_typedef (type);
	  continue;
	}
      enum bfd_endian order = type_byte_order (type);
      if (integer_like (code))
	{
	  if (TYPE_UNSIGNED (type))
	    return (LONGEST) bytes_to_unsigned (bytes, type->length, order);
	  return bytes_to_signed (bytes, type->length, order);
	}
      if (code == TYPE_CODE_FLT)
	return double_to_longest (typed_bytes_to_double (bytes, type));
      if (code == TYPE_CODE_DECFLOAT)
	return double_to_longest (
	  decimal_to_double (bytes, type->length, order));
      if (code == TYPE_CODE_PTR || code == TYPE_CODE_REF)
	return (LONGEST) extract_typed_address (bytes, type);
      raise_error ("Value can't be converted to integer.");
    }
}

CORE_ADDR
typed_bytes_to_address (struct type *type, const kez_byte *bytes)
{
  return (CORE_ADDR) typed_bytes_to_long (type, bytes);
}

double
typed_bytes_as_double (struct type *type, const kez_byte *bytes, int *invalid)
{
  *invalid = 0;
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_FLT)
    {
      const struct floatformat *fmt = floatformat_from_type (type);
      // Bytes that are no valid number of the format are reported through INVALID rather than by
      // an error, so the caller chooses what to do; value_to_double raises one.
      if (fmt != nullptr && !floatformat_is_valid (fmt, bytes))
	{
	  *invalid = 1;
	  return 0.0;
	}
      return typed_bytes_to_double (bytes, type);
    }
  if (TYPE_CODE (type) == TYPE_CODE_DECFLOAT)
    return decimal_to_double (bytes, type->length, type_byte_order (type));
  LONGEST l = typed_bytes_to_long (type, bytes);
  // Undoes the signed result of typed_bytes_to_long. For 8 bytes of 0xff in an unsigned type this
  // gives about 1.8e19 instead of -1.
  if (TYPE_UNSIGNED (type))
    return (double) (ULONGEST) l;
  return (double) l;
}

void
long_to_typed_bytes (kez_byte *bytes, struct type *type, LONGEST num)
{
  type = check_typedef (type);
  enum type_code code = TYPE_CODE (type);
  if (integer_like (code))
    signed_to_bytes (bytes, type->length, type_byte_order (type), num);
  else if (code == TYPE_CODE_PTR || code == TYPE_CODE_REF)
    store_typed_address (bytes, type, (CORE_ADDR) num);
  else
    raise_error ("Unexpected type (%d) encountered for integer constant.",
		 (int) code);
}

// Both limits are accepted: 2147483647 passes, while 2147483648 raises the error instead of
// wrapping to a negative number.
int
long_to_int_checked (LONGEST num)
{
  if (num < INT_MIN || num > INT_MAX)
    raise_error ("Value out of range.");
  return (int) num;
}

// The unsigned twin of long_to_typed_bytes, which differs in how integers are written. Pointers
// are stored the same way in both.
static void
unsigned_to_typed_bytes (kez_byte *buf, struct type *type, ULONGEST num)
{
  type = check_typedef (type);
  enum type_code code = TYPE_CODE (type);
  if (integer_like (code))
    unsigned_to_bytes (buf, type->length, type_byte_order (type), num);
  else if (code == TYPE_CODE_PTR || code == TYPE_CODE_REF)
    store_typed_address (buf, type, (CORE_ADDR) num);
  else
    raise_error ("Unexpected type (%d) encountered for unsigned integer "
		 "constant.",
		 (int) code);
}

struct value *
value_from_integer (struct type *type, LONGEST num)
{
  struct value *val = value_new (type);
  long_to_typed_bytes (value_contents_raw_ptr (val), type, num);
  return val;
}

struct value *
value_from_unsigned (struct type *type, ULONGEST num)
{
  struct value *val = value_new (type);
  unsigned_to_typed_bytes (value_contents_raw_ptr (val), type, num);
  return val;
}

// The type is resolved for this address first, so the value may get another type than the one
// passed in, and its size and contents follow the resolved type.
struct value *
value_from_pointer (struct type *type, CORE_ADDR addr)
{
  struct type *resolved = type_resolve_dynamic (type, addr);
  struct value *val = value_new (resolved);
  store_typed_address (value_contents_raw_ptr (val), check_typedef (resolved),
		       addr);
  return val;
}

struct value *
value_from_float (struct type *type, double num)
{
  struct value *val = value_new (type);
  struct type *base = check_typedef (type);
  if (TYPE_CODE (base) != TYPE_CODE_FLT)
    raise_error ("Unexpected type encountered for floating constant.");
  double_to_typed_bytes (value_contents_raw_ptr (val), base, num);
  return val;
}

struct value *
value_from_bytes (struct type *type, const kez_byte *bytes)
{
  struct value *val = value_new (type);
  memcpy (value_contents_raw_ptr (val), bytes, check_typedef (type)->length);
  return val;
}

struct value *
value_from_decimal_bytes (struct type *type, const kez_byte *bytes)
{
  return value_from_bytes (type, bytes);
}

// With CONTENTS the bytes are taken as already read, and without them the value stays lazy and is
// read from ADDR on first use. In both cases it is located in memory at ADDR.
struct value *
value_memory_from_contents (struct type *type, const kez_byte *contents,
			    CORE_ADDR addr)
{
  struct value *v = contents != nullptr ? value_from_bytes (type, contents)
					: value_new_lazy (type);
  set_value_address (v, addr);
  v->lval = lval_memory;
  return v;
}

struct value *
value_at_with_contents (struct type *type, const kez_byte *contents,
			CORE_ADDR addr)
{
  type = type_resolve_dynamic (type, addr);
  return value_memory_from_contents (type, contents, addr);
}

// Reads none of the object's bytes yet. Void is refused since it describes no object to read.
struct value *
value_at_address_lazy (struct type *type, CORE_ADDR addr)
{
  if (TYPE_CODE (check_typedef (type)) == TYPE_CODE_VOID)
    raise_error ("Attempt to dereference a generic pointer.");
  return value_at_with_contents (type, nullptr, addr);
}

// The same as value_at_address_lazy, with the read done now, so memory errors appear here and not
// at some later use.
struct value *
value_at_address (struct type *type, CORE_ADDR addr)
{
  struct value *val = value_at_address_lazy (type, addr);
  value_fetch_lazy (val);
  return val;
}

LONGEST
value_to_long (struct value *val)
{
  val = value_coerce_array_or_function (val);
  return typed_bytes_to_long (value_type (val),
			      value_contents_available (val));
}

// Functions and methods give their own address, with no contents read. For a type that is neither
// pointer nor reference the architecture may supply its own conversion; otherwise the number
// itself is the address.
CORE_ADDR
value_to_address (struct value *val)
{
  enum type_code code = TYPE_CODE (value_type (val));
  if (code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD)
    return value_location_address (val);
  val = value_coerce_array_or_function (val);
  struct type *type = value_type (val);
  if (TYPE_CODE (type) != TYPE_CODE_PTR && TYPE_CODE (type) != TYPE_CODE_REF)
    {
      struct kezarch *arch = type_owner_arch (type);
      if (kezarch_integer_to_address_p (arch))
	return kezarch_integer_to_address (arch, type,
					   value_contents_available (val));
    }
  return (CORE_ADDR) typed_bytes_to_long (type,
					  value_contents_available (val));
}

double
value_to_double (struct value *val)
{
  int inv;
  double d = typed_bytes_as_double (value_type (val),
				    value_contents_available (val), &inv);
  if (inv)
    raise_error ("Invalid floating value found in program.");
  return d;
}

// Zero is decided by value for floating types and by bytes for the rest. Negative zero has a
// nonzero sign bit but equals 0, so a test of the bytes would call it true; decimal zeros likewise
// have several encodings. References are followed, and C-style arrays are judged by their address.
int
value_is_false (struct value *value)
{
  value = value_coerce_array_or_function (value);
  struct type *type1 = check_typedef (value_type (value));
  if (TYPE_CODE (type1) == TYPE_CODE_FLT)
    return value_to_double (value) == 0;
  if (TYPE_CODE (type1) == TYPE_CODE_DECFLOAT)
    return decimal_is_zero_value (value_contents_available (value),
				  type1->length, type_byte_order (type1));
  // Other types are false exactly when their bytes are zero, which needs no conversion and works
  // for any length, including structures.
  int len = type1->length;
  const kez_byte *p = value_contents_available (value);
  for (int i = 0; i < len; i++)
    if (p[i] != 0)
      return 0;
  return 1;
}

int
value_is_true (struct value *value)
{
  return !value_is_false (value);
}

/* ------------------------------------------------------------------ */
/* Coercions.  */

struct value *
value_readjust_referenced_type (struct value *value, struct type *enc_type,
				struct type *original_type,
				struct value *original_value)
{
  // The object was read at the address of its enclosing type. The type is now set back to the one
  // the pointer or reference names, and the embedded offset to where that part lies.
  // value_full_object_of then gets the value prepared this way.
  value->type = TYPE_TARGET_TYPE (original_type);
  value_set_enclosing_type (value, enc_type);
  value->embedded_offset = original_value->pointed_to_offset;
  return value_full_object_of (value, nullptr, 0, 0, 0);
}

// Returns ARG itself when it is no reference, so callers may apply it to any value. A computed
// reference may refer to an object without an address, so its hook is asked first. Otherwise the
// address is read from the contents and a lazy value is made there.
struct value *
value_deref_reference (struct value *arg)
{
  struct value *target = computed_reference_target (arg);
  if (target != nullptr)
    return target;
  struct type *value_type_arg_tmp = check_typedef (value_type (arg));
  if (TYPE_CODE (value_type_arg_tmp) != TYPE_CODE_REF)
    return arg;
  struct type *enc_type = check_typedef (value_enclosing_type_of (arg));
  enc_type = TYPE_TARGET_TYPE (enc_type);
  CORE_ADDR addr = typed_bytes_to_address (value_type_arg_tmp,
					   value_contents_available (arg));
  struct value *val = value_at_address_lazy (enc_type, addr);
  return value_readjust_referenced_type (val, enc_type, value_type_arg_tmp,
					 arg);
}

// References go first, so that a reference to an array or function is converted like the object
// itself. Vectors stay as they are, and so do arrays in languages without C-style arrays.
struct value *
value_coerce_array_or_function (struct value *arg)
{
  arg = value_deref_reference (arg);
  struct type *type = check_typedef (value_type (arg));
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      if (!TYPE_VECTOR (type) && current_language_c_style_arrays ())
	arg = value_array_to_pointer (arg);
      break;
    case TYPE_CODE_FUNC:
      arg = value_function_to_pointer (arg);
      break;
    default:
      break;
    }
  return arg;
}

struct value *
value_function_to_pointer (struct value *arg1)
{
  // The pointer needs an address to hold, and just lval_memory values have one in the sense used
  // here.
  if (value_lval_const (arg1) != lval_memory)
    raise_error ("Attempt to take address of value not located in memory.");
  return value_from_pointer (pointer_type_to (value_type (arg1)),
			     value_location_address (arg1));
}

/* The object the pointer ARG1 points to (an array or function first turned
   into a pointer), as a lazy value of its enclosing type, readjusted to
   the pointed-to type; a computed location's own indirection is used when
   it has one.  A value that is no pointer raises "Attempt to take contents
   of a non-pointer value.".  */
struct value *
value_dereference (struct value *arg1)
{
  arg1 = value_coerce_array_or_function (arg1);
  if (value_lval_const (arg1) == lval_computed)
    {
      // The hook comes first because the target of such a pointer may not be in memory. A null
      // result means that the hook has no answer, and the pointer is then followed as usual.
      const struct computed_location_ops *funcs = value_computed_funcs (arg1);
      if (funcs != nullptr && funcs->indirect != nullptr)
	{
	  struct value *result = funcs->indirect (arg1);
	  if (result != nullptr)
	    return result;
	}
    }
  struct type *base_type = check_typedef (value_type (arg1));
  if (TYPE_CODE (base_type) != TYPE_CODE_PTR)
    raise_error ("Attempt to take contents of a non-pointer value.");

  struct type *enc_type = check_typedef (value_enclosing_type_of (arg1));
  enc_type = TYPE_TARGET_TYPE (enc_type);
  CORE_ADDR base_addr;
  struct type *rt = check_typedef (enc_type);
  // The start of a function is looked up through infcall_function_address rather than taken from
  // the pointer's number. For data the offset is subtracted to reach the start of the enclosing
  // object: a pointer of 1016 with an offset of 16 reads from 1000, and the readjustment points
  // back at byte 16.
  if (TYPE_CODE (rt) == TYPE_CODE_FUNC || TYPE_CODE (rt) == TYPE_CODE_METHOD)
    base_addr = infcall_function_address (arg1, nullptr);
  else
    base_addr = value_to_address (arg1) - value_pointed_to_offset_of (arg1);
  struct value *arg2 = value_at_address_lazy (enc_type, base_addr);
  return value_readjust_referenced_type (arg2, enc_type, base_type, arg1);
}

/* ------------------------------------------------------------------ */
/* Members and bit-fields.  */

int
unpack_value_bits_as_long (struct type *field_type, const kez_byte *valaddr,
			   int embedded_offset, int bitpos, int bitsize,
			   const struct value *val, LONGEST *result)
{
  // VAL supplies the availability marks for VALADDR, which is the start of its contents. The
  // result is 0, with *RESULT untouched, when a needed bit is unavailable. A BITSIZE of 0 means an
  // ordinary field as wide as its type.
  kez_assert (val != NULL);
  enum bfd_endian order = type_byte_order (field_type);
  field_type = check_typedef (field_type);
  // The whole bytes the field touches. A field of 7 bits at bit 3 needs (3 + 7 + 7) / 8 = 2 bytes.
  int bytes_read
    = bitsize != 0 ? (bitpos % 8 + bitsize + 7) / 8 : (int) field_type->length;
  if (!value_bits_available (val, (LONGEST) 8 * embedded_offset + bitpos,
			     bitsize != 0 ? bitsize : 8 * bytes_read))
    return 0;
  // The bytes are gathered in a 64-bit integer. The limit concerns bytes touched, so a field of 60
  // bits starting at bit 7 needs 9 and is refused.
  if (bytes_read > 8)
    raise_error ("That operation is not available on integers of more than "
		 "%d bytes.",
		 8);
  ULONGEST v = bytes_to_unsigned (valaddr + embedded_offset + bitpos / 8,
				  bytes_read, order);
  /* A field that is no bit-field is as wide as its type; narrower than
     the result, a signed one is sign-extended like a bit-field.  */
  int width = bitsize != 0 ? bitsize : 8 * bytes_read;
  int lsbcount;
  // The number of bits below the field. For 7 bits at bit 3 of 2 bytes this is 3 when bits are
  // counted from the low end, and 16 - 3 - 7 = 6 when they are counted from the high end.
  if (kezarch_bits_big_endian (type_owner_arch (field_type)))
    lsbcount = bytes_read * 8 - bitpos % 8 - width;
  else
    lsbcount = bitpos % 8;
  if (lsbcount > 0 && lsbcount < 64)
    v >>= lsbcount;
  // A width of 64 is left out because shifting by 64 is undefined, and nothing would need masking
  // anyway.
  if (width > 0 && width < 64)
    {
      ULONGEST mask = ((ULONGEST) 1 << width) - 1;
      v &= mask;
      // MASK ^ (MASK >> 1) is the field's sign bit. For width 3 the mask is 7 and the sign bit 4,
      // so the bits 101 become 5 | ~7 = -3 in a signed type and stay 5 in an unsigned one.
      if (!TYPE_UNSIGNED (field_type) && (v & (mask ^ (mask >> 1))))
	v |= ~mask;
    }
  *result = (LONGEST) v;
  return 1;
}

/* Bit extraction without an availability check.  */
static LONGEST
unpack_bits_unchecked (struct type *field_type, const kez_byte *valaddr,
		       int bitpos, int bitsize)
{
  // The same computation as in unpack_value_bits_as_long, for callers that have bytes but no value
  // to ask about availability. A change to the bit numbering or sign handling has to be made in
  // both. The caller must see to it that the field touches no more than 8 bytes.
  enum bfd_endian order = type_byte_order (field_type);
  field_type = check_typedef (field_type);
  int bytes_read
    = bitsize != 0 ? (bitpos % 8 + bitsize + 7) / 8 : (int) field_type->length;
  ULONGEST v = bytes_to_unsigned (valaddr + bitpos / 8, bytes_read, order);
  /* A field that is no bit-field is as wide as its type; narrower than
     the result, a signed one is sign-extended like a bit-field.  */
  int width = bitsize != 0 ? bitsize : 8 * bytes_read;
  int lsbcount;
  if (kezarch_bits_big_endian (type_owner_arch (field_type)))
    lsbcount = bytes_read * 8 - bitpos % 8 - width;
  else
    lsbcount = bitpos % 8;
  if (lsbcount > 0 && lsbcount < 64)
    v >>= lsbcount;
  if (width > 0 && width < 64)
    {
      ULONGEST mask = ((ULONGEST) 1 << width) - 1;
      v &= mask;
      if (!TYPE_UNSIGNED (field_type) && (v & (mask ^ (mask >> 1))))
	v |= ~mask;
    }
  return (LONGEST) v;
}

int
unpack_value_field_as_long (struct type *type, const kez_byte *valaddr,
			    int embedded_offset, int fieldno,
			    const struct value *val, LONGEST *result)
{
  kez_assert (val != NULL);
  return unpack_value_bits_as_long (
    TYPE_FIELD_TYPE (type, fieldno), valaddr, embedded_offset,
    TYPE_FIELD_BITPOS (type, fieldno), TYPE_FIELD_BITSIZE (type, fieldno), val,
    result);
}

LONGEST
field_bits_to_long (struct type *type, const kez_byte *valaddr, int fieldno)
{
  return unpack_bits_unchecked (TYPE_FIELD_TYPE (type, fieldno), valaddr,
				TYPE_FIELD_BITPOS (type, fieldno),
				TYPE_FIELD_BITSIZE (type, fieldno));
}

// Unavailable bits give a value of the field's type that is marked unavailable as a whole, instead
// of an error, so that the rest of a structure can still be used.
struct value *
value_from_bitfield (struct type *type, int fieldno, const kez_byte *valaddr,
		     int embedded_offset, const struct value *val)
{
  LONGEST l;
  struct type *field_type = TYPE_FIELD_TYPE (type, fieldno);
  if (unpack_value_field_as_long (type, valaddr, embedded_offset, fieldno, val,
				  &l))
    return value_from_integer (field_type, l);
  struct value *result = value_new (field_type);
  value_mark_bytes_unavailable (result, 0, check_typedef (field_type)->length);
  return result;
}

// Replaces BITSIZE bits at BITPOS from ADDR and keeps the neighbouring ones, which is why the
// bytes are read, changed and written back. BITSIZE must be from 1 to 64, since the mask is made
// by shifting right by 64 - BITSIZE.
void
bitfield_store (struct type *type, kez_byte *addr, LONGEST fieldval,
		int bitpos, int bitsize)
{
  ULONGEST mask = ~(ULONGEST) 0 >> (64 - bitsize);
  ULONGEST w = (ULONGEST) fieldval;
  // Accepts negative numbers that fit when sign-extended. For 3 bits, -2 has ~w = 1, which lies
  // within mask >> 1 = 3, so it becomes 6 without a warning. For -5, ~w is 4, so it falls through
  // to the warning and is cut to 3.
  if ((~w & ~(mask >> 1)) == 0)
    w &= mask;
  if ((w & ~mask) != 0)
    {
      emit_warning ("Value does not fit in %d bits.", bitsize);
      w &= mask;
    }
  addr += bitpos / 8;
  bitpos %= 8;
  enum bfd_endian order = type_byte_order (type);
  int bytesize = (bitpos + bitsize + 7) / 8;
  ULONGEST oword = bytes_to_unsigned (addr, bytesize, order);
  // Turns the position into a shift from the low end. 3 bits at bit 6 take 2 bytes and are shifted
  // by 16 - 6 - 3 = 7.
  if (kezarch_bits_big_endian (type_owner_arch (type)))
    bitpos = bytesize * 8 - bitpos - bitsize;
  oword &= ~(mask << bitpos);
  oword |= w << bitpos;
  unsigned_to_bytes (addr, bytesize, order, oword);
}

// Makes the value of field FIELDNO of ARG_TYPE, which lies OFFSET bytes into VALUE's embedded
// object. There are three cases: a bit-field refers to VALUE as its parent, a base class keeps the
// whole enclosing object, and an ordinary member gets just its own bytes. A lazy whole gives a
// lazy part where possible, so a large structure need not be read for one member.
struct value *
value_field_extract (struct value *value, int offset, int fieldno,
		     struct type *arg_type)
{
  struct value *v;
  arg_type = check_typedef (arg_type);
  struct type *type = TYPE_FIELD_TYPE (arg_type, fieldno);
  struct type *rtype = check_typedef (type);

  if (TYPE_FIELD_BITSIZE (arg_type, fieldno) != 0)
    {
      LONGEST bitpos = TYPE_FIELD_BITPOS (arg_type, fieldno);
      LONGEST container_bitsize = (LONGEST) rtype->length * 8;
      if (value->optimized_out)
	v = value_new_optimized_out (type);
      else
	{
	  v = value_new_lazy (type);
	  v->bitsize = TYPE_FIELD_BITSIZE (arg_type, fieldno);
	  // Prefers a position within a unit as large as the field's type. With a 4-byte type, 5 bits
	  // at bit 37 become bit 5 at byte 4. If the field would cross such a unit, the position is
	  // taken within a byte: 5 bits at bit 30 become bit 6 at byte 3.
	  if (container_bitsize > 0
	      && (bitpos % container_bitsize) + v->bitsize <= container_bitsize
	      && rtype->length <= (int) sizeof (LONGEST))
	    v->bitpos = (int) (bitpos % container_bitsize);
	  else
	    v->bitpos = (int) (bitpos % 8);
	  v->offset = (int) (value->embedded_offset + offset
			     + (bitpos - v->bitpos) / 8);
	  value_set_parent (v, value);
	  // If the whole was already fetched its bytes are at hand, so the field is taken now and
	  // reflects the contents as they are at this moment.
	  if (!value->lazy)
	    value_fetch_lazy (v);
	}
    }
  else if (fieldno < TYPE_N_BASECLASSES (arg_type))
    {
      // Registers can be fetched just from offset 0, so a part cannot be fetched later on its own.
      if (value->lazy && value->lval == lval_register)
	value_fetch_lazy (value);
      if (value->optimized_out)
	v = value_new_optimized_out (type);
      else
	{
	  int boffset;
	  // The place of a virtual base depends on the object, so the lookup needs its contents and
	  // address. An ordinary base has a fixed position in the type.
	  if (TYPE_FIELD_VIRTUAL (arg_type, fieldno))
	    boffset = value_program->baseclass_offset (
	      arg_type, fieldno,
	      value_contents_available (value) - value->embedded_offset,
	      value->embedded_offset, value_location_address (value), value);
	  else
	    boffset = TYPE_FIELD_BITPOS (arg_type, fieldno) / 8;
	  // Tested after the lookup above, which fetches the contents for a virtual base and so can
	  // turn a lazy value into a fetched one.
	  if (value->lazy)
	    v = value_new_lazy (value->enclosing_type);
	  else
	    {
	      v = value_new (value->enclosing_type);
	      value_contents_copy_raw (
		v, 0, value, 0, check_typedef (value->enclosing_type)->length);
	    }
	  v->type = type;
	  v->offset = value->offset;
	  // The base is a view into the same enclosing object, so the embedded offset moves while the
	  // offset stays. A later conversion back to the full object still has the bytes around the
	  // base.
	  v->embedded_offset = offset + value->embedded_offset + boffset;
	}
    }
  else
    {
      offset += TYPE_FIELD_BITPOS (arg_type, fieldno) / 8;
      if (value->lazy && value->lval == lval_register)
	value_fetch_lazy (value);
      if (value->optimized_out)
	v = value_new_optimized_out (type);
      else if (value->lazy)
	v = value_new_lazy (type);
      else
	{
	  v = value_new (type);
	  value_contents_copy_raw (v, v->embedded_offset, value,
				   value->embedded_offset + offset,
				   rtype->length);
	}
      // A member starts a buffer of its own, so the embedded offset of the whole moves into its
      // offset. With a whole at offset 8, an embedded offset of 4 and a member at byte 8, the
      // result is 20.
      v->offset = value->offset + offset + value->embedded_offset;
    }
  // Done after the cases above because it needs V to exist; the offset set there is then relative
  // to the location copied here.
  set_value_component_location (v, value);
  v->regnum = value->regnum;
  v->frame_ident = value->frame_ident;
  return v;
}

struct value *
value_field_at (struct value *value, int fieldno)
{
  return value_field_extract (value, 0, fieldno, value_type (value));
}

/* ------------------------------------------------------------------ */
/* Return values.  */

int
return_value_convention (struct kezarch *arch, struct value *function,
			 struct type *value_type)
{
  // An erroneous type says nothing about how a value would be returned, so it is refused before
  // the architecture is asked.
  if (TYPE_CODE (value_type) == TYPE_CODE_ERROR)
    raise_error ("Function return type unknown.");
  return kezarch_return_value (arch, function, value_type, nullptr, nullptr,
			       nullptr);
}

int
returns_struct_in_memory (struct kezarch *arch, struct value *function,
			  struct type *value_type)
{
  // Void is answered here, without asking the architecture, as there is no value to return. A
  // convention other than registers counts as memory.
  if (TYPE_CODE (value_type) == TYPE_CODE_VOID)
    return 0;
  return return_value_convention (arch, function, value_type)
	 != RETURN_VALUE_REGISTER_CONVENTION;
}

// Passed on through VALUE_PROGRAM, which has to be set before this is called.
struct value *
call_function_by_hand (struct value *function, int nargs, struct value **args)
{
  return value_program->call_function_by_hand (function, nargs, args);
}

CORE_ADDR
infcall_function_address (struct value *function, struct type **retval_type)
{
  return value_program->infcall_function_address (function, retval_type);
}

/* ------------------------------------------------------------------ */
/* Method pointer types, whose size the C++ ABI gives.  */

void
type_set_method_pointer (struct type *type, struct type *method_type)
{
  // TYPE is rewritten in place, so those already holding a pointer to it see a method pointer from
  // now on. The class the method belongs to is taken from METHOD_TYPE, which must have it set.
  type_smash (type);
  type->main->target_type = method_type;
  type->main->vptr_basetype = TYPE_DOMAIN_TYPE (method_type);
  type->length = value_program->method_pointer_size (method_type);
  type->main->code = TYPE_CODE_METHODPTR;
}

// Makes a new type on each call, with the same owner as TO_TYPE. Two calls for one method type
// give two distinct objects, so the results should not be compared by address.
struct type *
method_pointer_type_to (struct type *to_type)
{
  struct type *mtype = type_alloc_same_owner (to_type);
  type_set_method_pointer (mtype, to_type);
  return mtype;
}

// Null at start. The functions above call through it without a test, so it has to be set before
// virtual bases, calls into the program, function pointers or method pointer types are handled.
const struct value_program_ops *value_program;
