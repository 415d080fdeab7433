/* Cleanup chains: stacks of (function, argument) actions pushed while a
   command runs, run back to a mark when it completes or when an error
   unwinds it.  */
#ifndef KEZ_CLEANUPS_H
#define KEZ_CLEANUPS_H

#include "defs.h"

typedef void cleanup_fn (void *);
typedef void cleanup_dtor_fn (void *);

struct cleanup
{
  struct cleanup *next;
  cleanup_fn *function;
  cleanup_dtor_fn *free_arg;
  void *arg;
};

/* The mark that stands for the whole chain.  */
struct cleanup *cleanup_sentinel (void);

struct cleanup *cleanup_push (cleanup_fn *function, void *arg);
struct cleanup *cleanup_push_with_dtor (cleanup_fn *function, void *arg,
					cleanup_dtor_fn *free_arg);
void cleanup_push_final (cleanup_fn *function, void *arg);

void cleanup_run_to (struct cleanup *mark);
void final_cleanup_run_to (struct cleanup *mark);
void cleanup_discard_to (struct cleanup *mark);

/* Used by the catchers: save the main chain (leaving it empty) and put a
   saved chain back.  */
struct cleanup *cleanup_chain_save (void);
void cleanup_chain_restore (struct cleanup *chain);

/* An action that does nothing, pushed to obtain a mark.  */
void cleanup_null (void *arg);

/* Typed helpers; each pushes one action on the main chain and returns the
   mark.  */
struct cleanup *cleanup_push_argv_free (char **argv);
struct cleanup *cleanup_push_fd_close (int fd);
struct cleanup *cleanup_push_file_close (FILE *file);
struct cleanup *cleanup_push_stream_delete (struct ui_file *stream);
struct cleanup *cleanup_push_restore_int (int *variable);
struct cleanup *cleanup_push_restore_uint (unsigned int *variable);
struct cleanup *cleanup_push_restore_stream (struct ui_file **variable);
struct cleanup *cleanup_push_zero_pointer (void *pointer_variable);
struct cleanup *cleanup_push_regex_free (void *compiled_regex);
struct cleanup *cleanup_push_xfree (void *block);
void free_and_clear (void *pointer_variable);

/* Helpers for libiberty's types, dynamic libraries and string vectors.  */
struct cleanup *cleanup_push_obstack_release (struct obstack *ob);
struct cleanup *cleanup_push_dynlib_close (void *handle);
struct cleanup *cleanup_push_hash_table_delete (void *htab);
struct cleanup *cleanup_push_dyn_string_free (void *dyn_string);
/* A vector of strings (VEC (char_ptr)): frees the strings and the
   vector.  */
struct cleanup *cleanup_push_string_vector_free (void *string_vector);

#endif
