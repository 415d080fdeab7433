/* The vector kinds of common element types and the string-vector
   helpers.  */
#ifndef KEZ_COMMON_KEZ_VECS_H
#define KEZ_COMMON_KEZ_VECS_H

#include "vec.h"

typedef char *char_ptr;
typedef const char *const_char_ptr;

DEF_VEC_P (char_ptr);
DEF_VEC_P (const_char_ptr);
DEF_VEC_I (int);

/* A new vector of new strings: TEXT cut at every DELIMITER (empty pieces
   included).  */
VEC (char_ptr) * string_split_by_char (const char *text, char delimiter);
/* A directory list cut at ';'.  */
VEC (char_ptr) * path_list_split (const char *text);
void path_list_split_append (VEC (char_ptr) * *vecp, const char *text);
/* Free the strings and the vector.  */
void char_ptr_vector_free (VEC (char_ptr) * vec);

#endif
