/* Growable vectors: one heap block holding the element count, the
   allocated count and the elements.  A vector is a pointer that may be
   null (empty, nothing allocated).

   DEF_VEC_P (T) defines a vector kind of pointers T, DEF_VEC_I (T) and
   DEF_VEC_O (T) one of integers or records T.  Each kind has the
   operations VEC_T_length, _empty, _last, _index, _iterate, _address,
   _reserve, _quick_push, _safe_push, _pop, _truncate, _free,
   _ordered_remove and _unordered_remove; the VEC_* macros below pick the
   kind's operation.  Misuse is an internal error that names the kind's
   operation, for example "VEC_char_ptr_pop: Assertion `pop' failed.".  */
#ifndef KEZ_COMMON_VEC_H
#define KEZ_COMMON_VEC_H

#include "common-utils.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

/* Generates typed vector operations over an untyped block: this header, then the elements.
   DEF_VEC_KIND stamps out a struct and inline functions for one element type, and the VEC_* macros
   paste the type name to reach them. Only reserving and the safe push can grow a vector; they go
   through vec_reserve_space in vec.cc, which may move the block, so they take the address of the
   caller's pointer. Elements are moved as raw bytes and released without destructors, so an
   element type must be plain data. */
struct vec_prefix
{
  /* Elements in use; never above alloc. The slots from num up to alloc hold no meaningful value. */
  uint32_t num;
  /* Elements the block has room for, not bytes. */
  uint32_t alloc;
};

/* The size of the two 32-bit counts. Elements start at this offset, and the allocation is sized
   with it, so it must change together with vec_prefix. */
#define VEC_HEADER_SIZE ((size_t) 8)

/* Make room for RESERVE more elements (exactly -RESERVE more when it is
   negative) in VEC, whose elements are ELEMENT_SIZE bytes after a header
   of HEADER_SIZE bytes; returns the vector, possibly moved.  */
void *vec_reserve_space (void *vec, int reserve, size_t header_size,
			 size_t element_size);
/* The same growth rule with the standard header and pointer-sized elements. */
void *vec_reserve_pointers (void *vec, int reserve);

/* The failure text is the operation's name, not the condition. Both removals pass "remove", so the
   message does not tell which of them failed. */
#define VEC_ASSERT(expr, kind, op)                                            \
  common_assert_named (expr, "VEC_" #kind "_" #op, #op)

/* The struct's name, used as VEC (T) *. T is pasted into it, so it must be a single identifier: a
   pointer type needs a typedef such as char_ptr. */
#define VEC(T) VEC_##T

/* The operations of one element type; a file uses only some of them.  */
#define VEC_OP static inline __attribute__ ((unused))

/* Everything one element type needs. Elements are reached by adding VEC_HEADER_SIZE to the block's
   address, the same offset used when it was allocated; the one-element array only gives the struct
   its shape. The _space helper compares free slots with the request, and a null vector has room
   for zero elements only, so a first push always allocates. The checked operations test for null
   before reading the prefix. Use it once per type in a translation unit, since a second use would
   redefine the struct. */
#define DEF_VEC_KIND(T)                                                       \
  struct VEC_##T                                                              \
  {                                                                           \
    struct vec_prefix prefix;                                                 \
    T vec[1];                                                                 \
  };                                                                          \
                                                                              \
  VEC_OP T *VEC_##T##_elements (const struct VEC_##T *v)                      \
  {                                                                           \
    return (T *) ((char *) v + VEC_HEADER_SIZE);                              \
  }                                                                           \
                                                                              \
  VEC_OP unsigned VEC_##T##_length (const struct VEC_##T *v)                  \
  {                                                                           \
    return v != nullptr ? v->prefix.num : 0;                                  \
  }                                                                           \
                                                                              \
  VEC_OP int VEC_##T##_empty (const struct VEC_##T *v)                        \
  {                                                                           \
    return VEC_##T##_length (v) == 0;                                         \
  }                                                                           \
                                                                              \
  VEC_OP T *VEC_##T##_address (struct VEC_##T *v)                             \
  {                                                                           \
    return v != nullptr ? VEC_##T##_elements (v) : nullptr;                   \
  }                                                                           \
                                                                              \
  VEC_OP T VEC_##T##_last (const struct VEC_##T *v)                           \
  {                                                                           \
    VEC_ASSERT (v != nullptr && v->prefix.num != 0, T, last);                 \
    return VEC_##T##_elements (v)[v->prefix.num - 1];                         \
  }                                                                           \
                                                                              \
  VEC_OP T VEC_##T##_index (const struct VEC_##T *v, unsigned ix)             \
  {                                                                           \
    VEC_ASSERT (v != nullptr && ix < v->prefix.num, T, index);                \
    return VEC_##T##_elements (v)[ix];                                        \
  }                                                                           \
                                                                              \
  VEC_OP int VEC_##T##_iterate (const struct VEC_##T *v, unsigned ix, T *out) \
  {                                                                           \
    if (v != nullptr && ix < v->prefix.num)                                   \
      {                                                                       \
	*out = VEC_##T##_elements (v)[ix];                                    \
	return 1;                                                             \
      }                                                                       \
    return 0;                                                                 \
  }                                                                           \
                                                                              \
  VEC_OP int VEC_##T##_space (const struct VEC_##T *v, int n)                 \
  {                                                                           \
    return v != nullptr ? v->prefix.alloc - v->prefix.num >= (unsigned) n     \
			: n == 0;                                             \
  }                                                                           \
                                                                              \
  VEC_OP int VEC_##T##_reserve (struct VEC_##T **vp, int n)                   \
  {                                                                           \
    int extend = !VEC_##T##_space (*vp, n < 0 ? -n : n);                      \
    if (extend)                                                               \
      *vp = (struct VEC_##T *) vec_reserve_space (*vp, n, VEC_HEADER_SIZE,    \
						  sizeof (T));                \
    return extend;                                                            \
  }                                                                           \
                                                                              \
  VEC_OP T *VEC_##T##_quick_push (struct VEC_##T *v, T obj)                   \
  {                                                                           \
    VEC_ASSERT (v != nullptr && v->prefix.num < v->prefix.alloc, T,           \
		quick_push);                                                  \
    T *slot = &VEC_##T##_elements (v)[v->prefix.num++];                       \
    *slot = obj;                                                              \
    return slot;                                                              \
  }                                                                           \
                                                                              \
  VEC_OP T *VEC_##T##_safe_push (struct VEC_##T **vp, T obj)                  \
  {                                                                           \
    VEC_##T##_reserve (vp, 1);                                                \
    return VEC_##T##_quick_push (*vp, obj);                                   \
  }                                                                           \
                                                                              \
  VEC_OP T VEC_##T##_pop (struct VEC_##T *v)                                  \
  {                                                                           \
    VEC_ASSERT (v != nullptr && v->prefix.num != 0, T, pop);                  \
    return VEC_##T##_elements (v)[--v->prefix.num];                           \
  }                                                                           \
                                                                              \
  VEC_OP void VEC_##T##_truncate (struct VEC_##T *v, unsigned n)              \
  {                                                                           \
    VEC_ASSERT (v != nullptr ? v->prefix.num >= n : n == 0, T, truncate);     \
    if (v != nullptr)                                                         \
      v->prefix.num = n;                                                      \
  }                                                                           \
                                                                              \
  VEC_OP void VEC_##T##_free (struct VEC_##T **vp)                            \
  {                                                                           \
    free (*vp);                                                               \
    *vp = nullptr;                                                            \
  }                                                                           \
                                                                              \
  VEC_OP T VEC_##T##_ordered_remove (struct VEC_##T *v, unsigned ix)          \
  {                                                                           \
    VEC_ASSERT (v != nullptr && ix < v->prefix.num, T, remove);               \
    T *e = VEC_##T##_elements (v);                                            \
    T obj = e[ix];                                                            \
    memmove (&e[ix], &e[ix + 1], (v->prefix.num - ix - 1) * sizeof (T));      \
    v->prefix.num--;                                                          \
    return obj;                                                               \
  }                                                                           \
                                                                              \
  VEC_OP T VEC_##T##_unordered_remove (struct VEC_##T *v, unsigned ix)        \
  {                                                                           \
    VEC_ASSERT (v != nullptr && ix < v->prefix.num, T, remove);               \
    T *e = VEC_##T##_elements (v);                                            \
    T obj = e[ix];                                                            \
    e[ix] = e[--v->prefix.num];                                               \
    return obj;                                                               \
  }

/* The three kinds expand to the same code, so the letter only tells the reader what the elements
   are. Records too are passed and returned by value. */
#define DEF_VEC_P(T) DEF_VEC_KIND (T)
#define DEF_VEC_I(T) DEF_VEC_KIND (T)
#define DEF_VEC_O(T) DEF_VEC_KIND (T)

/* A null vector has length 0, so callers need no null test of their own. */
#define VEC_length(T, V) (VEC_##T##_length (V))
/* True both for a null vector and for an allocated one whose elements were all removed. */
#define VEC_empty(T, V) (VEC_##T##_empty (V))
/* Null only for a null vector; an allocated but empty one still gives an address. The pointer is
   good until the vector grows or is freed. */
#define VEC_address(T, V) (VEC_##T##_address (V))
/* Returns a copy, so changing it leaves the vector as it was. A null or empty vector is an
   internal error. */
#define VEC_last(T, V) (VEC_##T##_last (V))
/* The index is unsigned, so -1 turns into a huge number and fails the bounds check instead of
   reading before the block. */
#define VEC_index(T, V, I) (VEC_##T##_index (V, I))
#define VEC_iterate(T, V, I, P) (VEC_##T##_iterate (V, I, &(P)))
/* V must be an lvalue because the block may move. Returns 1 if it had to grow, else 0. With 4 of 4
   slots used, R = 1 grows to 8 slots and R = -1 to exactly 5. R = 0 never grows, so it is harmless
   even on a null vector. */
#define VEC_reserve(T, V, R) (VEC_##T##_reserve (&(V), R))
/* Never allocates: a free slot must exist, usually from an earlier VEC_reserve, or it is an
   internal error. As the block stays put, pointers into it remain good. Returns the new element's
   address. */
#define VEC_quick_push(T, V, O) (VEC_##T##_quick_push (V, O))
/* May move the block, so pointers from VEC_address or earlier pushes must be fetched again
   afterwards. O is copied before the growth, so it may be an element of the same vector. The first
   push on a null vector allocates 4 slots, and the next three use them up. */
#define VEC_safe_push(T, V, O) (VEC_##T##_safe_push (&(V), O))
/* Returns the removed element and keeps the allocation, so the next push reuses the slot. Popping
   an empty vector is an internal error. */
#define VEC_pop(T, V) (VEC_##T##_pop (V))
#define VEC_truncate(T, V, I) (VEC_##T##_truncate (V, I))
/* Resets V to null, so it is again a valid empty vector and freeing it twice does no harm. What
   pointer elements point to is not freed. */
#define VEC_free(T, V) (VEC_##T##_free (&(V)))
/* Closes the gap by moving the later elements down: removing index 1 of 4 moves 4 - 1 - 1 = 2
   elements. A loop that removes must not advance its index afterwards, or it skips the element
   that moved in. */
#define VEC_ordered_remove(T, V, I) (VEC_##T##_ordered_remove (V, I))
/* Fills the gap with the last element, at a cost that does not depend on the length: removing
   index 1 of a, b, c, d leaves a, d, c. Use it only where order does not matter. */
#define VEC_unordered_remove(T, V, I) (VEC_##T##_unordered_remove (V, I))

#endif
