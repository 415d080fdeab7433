/* Overload ranking: the rank of converting an argument to a parameter,
   the badness vectors of candidates and the class relations they use.  */
#ifndef KEZ_OVERLOAD_RANKING_H
#define KEZ_OVERLOAD_RANKING_H

#include "defs.h"

/* Declares the ranks, the per-candidate vectors built from them and the type relations behind
   them; a caller builds a vector for each candidate, compares them in pairs with badness_compare
   and then frees them. */
struct type;
struct value;

/* Ordered by rank, then by subrank, lower being better. Compare with rank_compare, since a
   difference in subrank alone still decides. */
struct rank
{
  int16_t rank;
  int16_t subrank;
};
struct badness_vector
{
  /* Number of slots in rank: one for the argument count plus one for each argument. */
  int32_t length;
  /* A separate allocation owned by the vector and released with it, so a plain struct copy would
     share it. */
  struct rank *rank;
};
/* In C++ a namespace-scope const has internal linkage by default; these extern declarations, seen
   before the definitions, let other sources link to the constants. */
extern const struct rank RANK_EXACT;
extern const struct rank RANK_INTEGER_PROMOTION;
extern const struct rank RANK_FLOAT_PROMOTION;
extern const struct rank RANK_BASE_POINTER_CONVERSION;
extern const struct rank RANK_INTEGER_CONVERSION;
extern const struct rank RANK_FLOAT_CONVERSION;
extern const struct rank RANK_INT_FLOAT_CONVERSION;
extern const struct rank RANK_VOID_POINTER_CONVERSION;
extern const struct rank RANK_BASE_CONVERSION;
extern const struct rank RANK_NULL_POINTER_CONVERSION;
extern const struct rank RANK_REFERENCE_CONVERSION;
extern const struct rank RANK_BOOL_CONVERSION;
extern const struct rank RANK_INTEGER_POINTER_CONVERSION;
extern const struct rank RANK_NON_STANDARD_POINTER_CONVERSION;
extern const struct rank RANK_INCOMPATIBLE;
extern const struct rank RANK_LENGTH_MISMATCH;
extern const struct rank RANK_TOO_FEW_PARAMETERS;
struct rank rank_sum (struct rank a, struct rank b);
int rank_compare (struct rank a, struct rank b);
/* 0 for a tie, 1 for no preference, 2 if A is better, 3 if B is. */
int badness_compare (const struct badness_vector *a,
		     const struct badness_vector *b);
/* A new vector; free it with badness_vector_free.  */
struct badness_vector *candidate_badness_vector (struct type **parms,
						 int nparms,
						 struct value **args,
						 int nargs);
void badness_vector_free (struct badness_vector *v);
struct rank type_conversion_rank (struct type *parm, struct type *arg,
				  struct value *value);
int integer_type_names_match (const char *first, const char *second);
/* Whether two types are the same for overloading.  */
int types_match (struct type *a, struct type *b);
int class_types_same (struct type *a, struct type *b);
int ancestor_distance (struct type *base, struct type *derived,
		       int public_only);
int is_ancestor_class (struct type *base, struct type *derived);
int is_public_ancestor_class (struct type *base, struct type *derived);
int is_unique_ancestor_class (struct type *base, struct value *val);

#endif
