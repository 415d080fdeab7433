/* Address maps.  A map is a set of transitions: a transition at A with
   value V means V applies from A up to the next transition.  Mutable maps
   keep their transitions in a splay tree on an obstack; fixed maps are a
   sorted array searched by bisection.  */

#include "defs.h"
#include "init.h"
#include "addrmap.h"
#include "utils.h"

#include <libiberty.h>
#include <obstack.h>
#include <splay-tree.h>

#include <algorithm>
#include <queue>
#include <vector>

// The operations of one kind of map. Both kinds fill in all five entries, but an operation that a
// kind does not support raises an internal error when called.
struct addrmap_funcs
{
  void (*set_empty) (struct addrmap *self, CORE_ADDR start,
		     CORE_ADDR end_inclusive, void *obj);
  void *(*find) (struct addrmap *self, CORE_ADDR addr);
  struct addrmap *(*create_fixed) (struct addrmap *self,
				   struct obstack *obstack);
  void (*relocate) (struct addrmap *self, CORE_ADDR offset);
  int (*foreach) (struct addrmap *self, addrmap_foreach_fn *fn, void *data);
};

// The common head of both kinds of map. Callers hold a pointer to this part only, and the
// operations cast it back to the full structure.
struct addrmap
{
  const struct addrmap_funcs *funcs;
};

// Gives OBJ to those parts of the range that have no value yet; parts already mapped keep theirs.
// Only mutable maps accept this. The end is inclusive so that a range can reach the highest
// address.
void
addrmap_map_range (struct addrmap *map, CORE_ADDR start,
		   CORE_ADDR end_inclusive, void *obj)
{
  map->funcs->set_empty (map, start, end_inclusive, obj);
}

// Works on fixed maps only; a mutable map has to be converted with addrmap_create_fixed first.
void *
addrmap_find (struct addrmap *map, CORE_ADDR addr)
{
  return map->funcs->find (map, addr);
}

struct addrmap *
addrmap_create_fixed (struct addrmap *original, struct obstack *obstack)
{
  return original->funcs->create_fixed (original, obstack);
}

void
addrmap_relocate (struct addrmap *map, CORE_ADDR offset)
{
  map->funcs->relocate (map, offset);
}

// FN sees the transitions in ascending address order. A nonzero result from it stops the walk and
// is returned; otherwise the result is 0.
int
addrmap_for_each_transition (struct addrmap *map, addrmap_foreach_fn *fn,
			     void *data)
{
  return map->funcs->foreach (map, fn, data);
}

/* ------------------------------------------------------------------ */
/* Fixed maps.  */

struct addrmap_transition
{
  CORE_ADDR addr;
  void *value;
};

struct addrmap_fixed
{
  // Has to stay the first member, because the operations cast a struct addrmap pointer directly to
  // this type.
  struct addrmap addrmap;
  size_t num_transitions;
  // The array runs on past the end of the structure: creators allocate room for num_transitions
  // entries, one of which is already inside sizeof. There is at least one entry, and the first has
  // a null value to cover addresses below all ranges.
  struct addrmap_transition transitions[1];
};

static void
addrmap_fixed_set_empty (struct addrmap *, CORE_ADDR, CORE_ADDR, void *)
{
  raise_internal_error (__FILE__, __LINE__,
			"addrmap_fixed_set_empty: "
			"fixed addrmaps can't be changed\n");
}

// Finds the last transition at or below ADDR. With transitions at 0, 0x10 and 0x20, looking up
// 0x18 first moves bottom to 0x10, then top down to 0x10, and returns the value set there.
static void *
addrmap_fixed_find (struct addrmap *self, CORE_ADDR addr)
{
  struct addrmap_fixed *map = (struct addrmap_fixed *) self;
  struct addrmap_transition *bottom = &map->transitions[0];
  struct addrmap_transition *top = &map->transitions[map->num_transitions - 1];

  // The answer stays between bottom and top. Entry 0 is never compared, so an address below all
  // the others ends up with its null value, even after the map was relocated.
  while (bottom < top)
    {
      /* Round towards TOP so that MID is always above BOTTOM.  */
      struct addrmap_transition *mid = top - (top - bottom) / 2;

      if (mid->addr == addr)
	{
	  bottom = mid;
	  break;
	}
      else if (mid->addr < addr)
	bottom = mid;
      else
	top = mid - 1;
    }
  return bottom->value;
}

static struct addrmap *
addrmap_fixed_create_fixed (struct addrmap *, struct obstack *)
{
  raise_internal_error (__FILE__, __LINE__,
			"addrmap_create_fixed is not implemented yet "
			"for fixed addrmaps");
}

// All entries move by the same amount, so they stay sorted as the search requires, provided no
// address wraps around.
static void
addrmap_fixed_relocate (struct addrmap *self, CORE_ADDR offset)
{
  struct addrmap_fixed *map = (struct addrmap_fixed *) self;
  for (size_t i = 0; i < map->num_transitions; i++)
    map->transitions[i].addr += offset;
}

static int
addrmap_fixed_foreach (struct addrmap *self, addrmap_foreach_fn *fn,
		       void *data)
{
  struct addrmap_fixed *map = (struct addrmap_fixed *) self;
  for (size_t i = 0; i < map->num_transitions; i++)
    {
      int res = fn (data, map->transitions[i].addr, map->transitions[i].value);
      if (res != 0)
	return res;
    }
  return 0;
}

static const struct addrmap_funcs addrmap_fixed_funcs = {
  addrmap_fixed_set_empty, addrmap_fixed_find,	  addrmap_fixed_create_fixed,
  addrmap_fixed_relocate,  addrmap_fixed_foreach,
};

// Where ranges overlap, the one listed first wins, as if they were entered one by one with
// addrmap_map_range. Example: 10 .. 19 with A, then 15 .. 29 with B, gives null at 0, A at 10, B
// at 20 and null at 30.
struct addrmap *
addrmap_create_fixed_from_ranges (const struct addrmap_range *ranges,
				  size_t count, struct obstack *obstack)
{
  /* A sweep over the bounds of the ranges in address order: at each bound
     the value is that of the first range (lowest index) still open.  */
  std::vector<size_t> by_start;
  std::vector<CORE_ADDR> bounds;
  by_start.reserve (count);
  bounds.reserve (2 * count);
  for (size_t i = 0; i < count; i++)
    {
      // A range whose start lies above its end is empty and is left out.
      if (ranges[i].start > ranges[i].end_inclusive)
	continue;
      by_start.push_back (i);
      bounds.push_back (ranges[i].start);
      // For a range that reaches the highest address, adding one would wrap to 0. It gets no
      // closing bound and stays open to the end of the sweep.
      if (ranges[i].end_inclusive < (CORE_ADDR) -1)
	bounds.push_back (ranges[i].end_inclusive + 1);
    }
  std::stable_sort (
    by_start.begin (), by_start.end (),
    [&] (size_t a, size_t b) { return ranges[a].start < ranges[b].start; });
  std::sort (bounds.begin (), bounds.end ());
  bounds.erase (std::unique (bounds.begin (), bounds.end ()), bounds.end ());

  std::vector<struct addrmap_transition> transitions;
  // The leading null entry is added even if a range starts at 0. There are then two entries at
  // address 0, and addrmap_fixed_find settles on the second because it never compares the first.
  transitions.push_back ({ 0, nullptr });
  // std::greater turns the queue into a min-heap, so top is the lowest index among the open
  // ranges, the one that takes precedence.
  std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> open;
  size_t next = 0;
  void *last = nullptr;
  for (CORE_ADDR at : bounds)
    {
      for (; next < by_start.size () && ranges[by_start[next]].start <= at;
	   next++)
	open.push (by_start[next]);
      /* A range that ended is dropped once it would decide the value.  */
      while (!open.empty ()
	     && ranges[open.top ()].end_inclusive < (CORE_ADDR) -1
	     && ranges[open.top ()].end_inclusive < at)
	open.pop ();
      void *value = open.empty () ? nullptr : ranges[open.top ()].obj;
      // Bounds that do not change the value add nothing, so adjoining ranges with the same object
      // become one.
      if (value != last)
	transitions.push_back ({ at, value });
      last = value;
    }

  size_t size
    = (sizeof (struct addrmap_fixed)
       + (transitions.size () - 1) * sizeof (struct addrmap_transition));
  struct addrmap_fixed *fixed
    = (struct addrmap_fixed *) obstack_alloc (obstack, size);
  fixed->addrmap.funcs = &addrmap_fixed_funcs;
  fixed->num_transitions = transitions.size ();
  std::copy (transitions.begin (), transitions.end (), fixed->transitions);
  return &fixed->addrmap;
}

/* ------------------------------------------------------------------ */
/* Mutable maps.  */

struct addrmap_mutable
{
  // Must come first, for the same cast as in the fixed map.
  struct addrmap addrmap;
  // Supplies the tree record, its nodes and the keys, so all of them live as long as the obstack.
  struct obstack *obstack;
  // The keys are pointers to addresses, not the addresses themselves, so an address may be wider
  // than a tree key. The values are the mapped objects, with null for an unmapped stretch.
  splay_tree tree;
  /* Released tree nodes, chained through their right-child field.  */
  splay_tree_node free_nodes;
};

static CORE_ADDR
addrmap_node_key (splay_tree_node node)
{
  return *(CORE_ADDR *) node->key;
}

static void *
addrmap_node_value (splay_tree_node node)
{
  return (void *) node->value;
}

static splay_tree_key
allocate_key (struct addrmap_mutable *map, CORE_ADDR addr)
{
  // The tree keeps the pointer, so an inserted key needs storage that outlasts the call. Keys are
  // not recycled: the key of a removed node stays on the obstack.
  CORE_ADDR *key = XOBNEW (map->obstack, CORE_ADDR);
  *key = addr;
  return (splay_tree_key) key;
}

static splay_tree_node
addrmap_splay_tree_lookup (struct addrmap_mutable *map, CORE_ADDR addr)
{
  // The address of a parameter is enough for a search, because the key is read only during
  // comparisons and is not kept. The same holds for the three helpers below.
  return splay_tree_lookup (map->tree, (splay_tree_key) &addr);
}

static splay_tree_node
addrmap_splay_tree_predecessor (struct addrmap_mutable *map, CORE_ADDR addr)
{
  // Looks strictly below ADDR, and gives null when there is no such transition.
  return splay_tree_predecessor (map->tree, (splay_tree_key) &addr);
}

static splay_tree_node
addrmap_splay_tree_successor (struct addrmap_mutable *map, CORE_ADDR addr)
{
  return splay_tree_successor (map->tree, (splay_tree_key) &addr);
}

static void
addrmap_splay_tree_remove (struct addrmap_mutable *map, CORE_ADDR addr)
{
  splay_tree_remove (map->tree, (splay_tree_key) &addr);
}

/* Make sure there is a transition at ADDR, keeping the value that
   applied there before.  */
static void
force_transition (struct addrmap_mutable *map, CORE_ADDR addr)
{
  if (addrmap_splay_tree_lookup (map, addr) != nullptr)
    return;
  // Copying the value in force just before ADDR splits a stretch in two without changing what any
  // address maps to. Before the first transition that value is null.
  splay_tree_node n = addrmap_splay_tree_predecessor (map, addr);
  void *value = n != nullptr ? addrmap_node_value (n) : nullptr;
  splay_tree_insert (map->tree, allocate_key (map, addr),
		     (splay_tree_value) value);
}

// Splits the map at both ends of the range, fills the empty pieces, then merges what became
// redundant. With 10 .. 19 mapped to A, adding 15 .. 29 with B leaves A at 10, B at 20 and null at
// 30; the transition forced at 15 is removed again.
static void
addrmap_mutable_set_empty (struct addrmap *self, CORE_ADDR start,
			   CORE_ADDR end_inclusive, void *obj)
{
  struct addrmap_mutable *map = (struct addrmap_mutable *) self;
  splay_tree_node n, next;
  void *prior_value;

  // Null marks an empty stretch, so it cannot be stored as an object.
  kez_assert (obj);

  // Both ends must be in place before anything is filled. Without the one after the range, the new
  // object would also apply to the addresses beyond it.
  force_transition (map, start);
  // A range ending at the highest address has nothing after it, and adding one would wrap to 0.
  if (end_inclusive < (CORE_ADDR) -1)
    force_transition (map, end_inclusive + 1);

  /* Fill every still-empty piece of the range.  */
  for (n = addrmap_splay_tree_lookup (map, start);
       n != nullptr && addrmap_node_key (n) <= end_inclusive;
       n = addrmap_splay_tree_successor (map, addrmap_node_key (n)))
    {
      if (addrmap_node_value (n) == nullptr)
	n->value = (splay_tree_value) obj;
    }

  /* Remove transitions that no longer change the value.  */
  n = addrmap_splay_tree_predecessor (map, start);
  prior_value = n != nullptr ? addrmap_node_value (n) : nullptr;
  n = addrmap_splay_tree_lookup (map, start);
  kez_assert (n);
  for (; n != nullptr; n = next)
    {
      CORE_ADDR key = addrmap_node_key (n);
      // The transition just after the range is examined too: if the stretch that follows already
      // has the same object, that transition is now redundant.
      if (end_inclusive < (CORE_ADDR) -1 && key > end_inclusive + 1)
	break;
      // The successor is found before the removal, which puts the node on the free list and
      // overwrites its right link.
      next = addrmap_splay_tree_successor (map, key);
      if (addrmap_node_value (n) == prior_value)
	addrmap_splay_tree_remove (map, key);
      else
	prior_value = addrmap_node_value (n);
    }
}

static void *
addrmap_mutable_find (struct addrmap *, CORE_ADDR)
{
  raise_internal_error (__FILE__, __LINE__,
			"addrmap_find is not implemented yet "
			"for mutable addrmaps");
}

struct copy_closure
{
  struct addrmap_fixed *fixed;
  // Index of the next slot to fill in the fixed array.
  size_t count;
};

static int
splay_foreach_count (splay_tree_node, void *data)
{
  // A nonzero result would end the tree walk early, so the callbacks that must see all nodes
  // return 0.
  ++*(size_t *) data;
  return 0;
}

static int
splay_foreach_copy (splay_tree_node n, void *data)
{
  struct copy_closure *c = (struct copy_closure *) data;
  struct addrmap_transition *t = &c->fixed->transitions[c->count++];
  t->addr = addrmap_node_key (n);
  t->value = addrmap_node_value (n);
  c->fixed->num_transitions++;
  return 0;
}

// Walks the tree twice, once to size the array and once to fill it. The walk goes in key order, so
// the array comes out sorted as the bisection needs. The mutable map is left unchanged.
static struct addrmap *
addrmap_mutable_create_fixed (struct addrmap *self, struct obstack *obstack)
{
  struct addrmap_mutable *mutable_map = (struct addrmap_mutable *) self;
  size_t num_transitions = 0;

  splay_tree_foreach (mutable_map->tree, splay_foreach_count,
		      &num_transitions);
  /* One more for the leading transition at address zero.  */
  num_transitions++;

  size_t size = (sizeof (struct addrmap_fixed)
		 + (num_transitions - 1) * sizeof (struct addrmap_transition));
  struct addrmap_fixed *fixed
    = (struct addrmap_fixed *) obstack_alloc (obstack, size);
  fixed->addrmap.funcs = &addrmap_fixed_funcs;
  // Starts with the leading entry only; the copy callback adds one per node, and the assertion
  // below checks that both walks agree.
  fixed->num_transitions = 1;
  fixed->transitions[0].addr = 0;
  fixed->transitions[0].value = nullptr;

  // Copying begins at slot 1, after the leading entry.
  struct copy_closure closure = { fixed, 1 };
  splay_tree_foreach (mutable_map->tree, splay_foreach_copy, &closure);
  kez_assert (fixed->num_transitions == num_transitions);

  return &fixed->addrmap;
}

static void
addrmap_mutable_relocate (struct addrmap *, CORE_ADDR)
{
  raise_internal_error (__FILE__, __LINE__,
			"addrmap_relocate is not implemented yet "
			"for mutable addrmaps");
}

struct foreach_closure
{
  addrmap_foreach_fn *fn;
  void *data;
};

static int
splay_foreach_transition (splay_tree_node n, void *data)
{
  struct foreach_closure *c = (struct foreach_closure *) data;
  // A nonzero result from the caller's function ends the tree walk and is passed back through it.
  return c->fn (c->data, addrmap_node_key (n), addrmap_node_value (n));
}

static int
addrmap_mutable_foreach (struct addrmap *self, addrmap_foreach_fn *fn,
			 void *data)
{
  // Unlike a fixed map, this reports no leading null transition at address 0 unless the tree
  // itself holds one.
  struct addrmap_mutable *map = (struct addrmap_mutable *) self;
  struct foreach_closure c = { fn, data };
  return splay_tree_foreach (map->tree, splay_foreach_transition, &c);
}

static const struct addrmap_funcs addrmap_mutable_funcs = {
  addrmap_mutable_set_empty,	addrmap_mutable_find,
  addrmap_mutable_create_fixed, addrmap_mutable_relocate,
  addrmap_mutable_foreach,
};

/* The tree's allocator: nodes come from the free list or the obstack.  */
static void *
splay_obstack_alloc (int size, void *closure)
{
  struct addrmap_mutable *map = (struct addrmap_mutable *) closure;
  splay_tree_node n;

  /* The tree allocates nodes and its own record; only nodes are
     recycled.  */
  kez_assert_as (size >= (int) sizeof (*n), __func__, "size >= sizeof (*n)");

  // The size must match exactly, because a recycled node cannot stand in for the larger or smaller
  // block of another kind of request.
  if (map->free_nodes != nullptr && size == (int) sizeof (*n))
    {
      n = map->free_nodes;
      map->free_nodes = n->right;
      return n;
    }
  return obstack_alloc (map->obstack, size);
}

static void
splay_obstack_free (void *obj, void *closure)
{
  struct addrmap_mutable *map = (struct addrmap_mutable *) closure;
  splay_tree_node n = (splay_tree_node) obj;

  /* The tree record itself is never freed: it dies with the obstack.  */
  if (n != nullptr && (void *) n != (void *) map->tree)
    {
      // An obstack cannot release single blocks out of order, so removed nodes are kept here for
      // the next insertion.
      n->right = map->free_nodes;
      map->free_nodes = n;
    }
}

static int
splay_compare_addrs (splay_tree_key ak, splay_tree_key bk)
{
  CORE_ADDR a = *(CORE_ADDR *) ak;
  CORE_ADDR b = *(CORE_ADDR *) bk;
  // Compared instead of subtracted, since the difference of two addresses might not fit in an int.
  if (a < b)
    return -1;
  if (a == b)
    return 0;
  return 1;
}

struct addrmap *
addrmap_new_mutable (struct obstack *obstack)
{
  struct addrmap_mutable *map = XOBNEW (obstack, struct addrmap_mutable);
  map->addrmap.funcs = &addrmap_mutable_funcs;
  map->obstack = obstack;
  // The obstack and the free list must be set before the tree is created, because creating it
  // already calls splay_obstack_alloc with this map.
  map->free_nodes = nullptr;
  // The two null arguments mean that no function is called to release keys or values: the mapped
  // objects remain the caller's.
  map->tree = splay_tree_new_with_allocator (splay_compare_addrs, nullptr,
					     nullptr, splay_obstack_alloc,
					     splay_obstack_free, map);
  return &map->addrmap;
}

void
_initialize_addrmap (void)
{
}
