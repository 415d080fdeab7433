/* Growable vectors.  */
#include "vec.h"

/* The new allocation for VEC when RESERVE more elements are asked for.  */
static unsigned
calculate_allocation (const struct vec_prefix *pfx, int reserve)
{
  unsigned alloc = pfx != nullptr ? pfx->alloc : 0;
  unsigned num = pfx != nullptr ? pfx->num : 0;
  unsigned want = (unsigned) (reserve < 0 ? -reserve : reserve);

  if (reserve == 0 && pfx == nullptr)
    return 0;
  // Growth is asked for only when the free slots do not suffice; this also rejects a reserve of 0
  // on an existing vector.
  common_assert_named (alloc - num < want, "calculate_allocation",
		       "alloc - num < (unsigned)(reserve < 0 ? -reserve "
		       ": reserve)");
  if (reserve < 0)
    return num + want;
  // Capacity goes 4, 8, 16, 24, 36, which keeps repeated single pushes cheap. A larger request
  // wins: 10 elements on a null vector give 10, not 4.
  if (alloc == 0)
    alloc = 4;
  else if (alloc < 16)
    alloc = alloc * 2;
  else
    alloc = alloc * 3 / 2;
  if (alloc < num + want)
    alloc = num + want;
  return alloc;
}

void *
vec_reserve_space (void *vec, int reserve, size_t header_size,
		   size_t element_size)
{
  struct vec_prefix *pfx = (struct vec_prefix *) vec;
  unsigned alloc = calculate_allocation (pfx, reserve);
  if (alloc == 0)
    {
      free (vec);
      return nullptr;
    }
  pfx = (struct vec_prefix *) common_xrealloc (vec, header_size
						      + element_size * alloc);
  pfx->alloc = alloc;
  // A reallocated block keeps its old count; a fresh one has none yet.
  if (vec == nullptr)
    pfx->num = 0;
  return pfx;
}

void *
vec_reserve_pointers (void *vec, int reserve)
{
  return vec_reserve_space (vec, reserve, VEC_HEADER_SIZE, sizeof (void *));
}
