/* Cleanup chains.  */
#include "cleanups.h"
#include "utils.h"
#include "ui-file.h"
#include "common/kez_vecs.h"

#include <obstack.h>
#include <dyn-string.h>
#include <hashtab.h>

#include <regex.h>
#include <unistd.h>
#include <libiberty.h>

/* Both chains start at, and always end in, the sentinel, which is never
   run, freed or discarded.  */
static struct cleanup sentinel_cleanup;
static struct cleanup *cleanup_chain = &sentinel_cleanup;
static struct cleanup *final_cleanup_chain = &sentinel_cleanup;

struct cleanup *
cleanup_sentinel (void)
{
  return &sentinel_cleanup;
}

static struct cleanup *
make_my_cleanup2 (struct cleanup **pmy_chain, cleanup_fn *function, void *arg,
		  cleanup_dtor_fn *free_arg)
{
  struct cleanup *old_chain = *pmy_chain;
  kez_assert (old_chain != NULL);
  struct cleanup *entry
    = (struct cleanup *) mem_alloc_checked (sizeof (struct cleanup));
  entry->next = old_chain;
  entry->function = function;
  entry->free_arg = free_arg;
  entry->arg = arg;
  *pmy_chain = entry;
  return old_chain;
}

struct cleanup *
cleanup_push (cleanup_fn *function, void *arg)
{
  return make_my_cleanup2 (&cleanup_chain, function, arg, nullptr);
}

struct cleanup *
cleanup_push_with_dtor (cleanup_fn *function, void *arg,
			cleanup_dtor_fn *free_arg)
{
  return make_my_cleanup2 (&cleanup_chain, function, arg, free_arg);
}

void
cleanup_push_final (cleanup_fn *function, void *arg)
{
  make_my_cleanup2 (&final_cleanup_chain, function, arg, nullptr);
}

static void
do_my_cleanups (struct cleanup **pmy_chain, struct cleanup *mark, bool run)
{
  struct cleanup *entry;
  while ((entry = *pmy_chain) != mark && entry != &sentinel_cleanup)
    {
      /* Advance first, so an action that pushes, runs or throws never
	 sees itself again.  */
      *pmy_chain = entry->next;
      if (run)
	entry->function (entry->arg);
      if (entry->free_arg != nullptr)
	entry->free_arg (entry->arg);
      mem_free (entry);
    }
}

void
cleanup_run_to (struct cleanup *mark)
{
  do_my_cleanups (&cleanup_chain, mark, true);
}

void
final_cleanup_run_to (struct cleanup *mark)
{
  do_my_cleanups (&final_cleanup_chain, mark, true);
}

void
cleanup_discard_to (struct cleanup *mark)
{
  do_my_cleanups (&cleanup_chain, mark, false);
}

struct cleanup *
cleanup_chain_save (void)
{
  struct cleanup *old = cleanup_chain;
  cleanup_chain = &sentinel_cleanup;
  return old;
}

void
cleanup_chain_restore (struct cleanup *chain)
{
  if (cleanup_chain != &sentinel_cleanup)
    {
      emit_internal_warning (__FILE__, __LINE__, "%s",
			     "restore_my_cleanups has found a stale cleanup");
      /* The stale entries are dropped without being run.  */
      cleanup_discard_to (&sentinel_cleanup);
    }
  cleanup_chain = chain;
}

void
cleanup_null (void *)
{
}

/* The typed helpers.  */

static void
do_argv_free (void *arg)
{
  freeargv ((char **) arg);
}

struct cleanup *
cleanup_push_argv_free (char **argv)
{
  return cleanup_push (do_argv_free, argv);
}

static void
do_fd_close (void *arg)
{
  close (*(int *) arg);
}

struct cleanup *
cleanup_push_fd_close (int fd)
{
  int *copy = (int *) mem_alloc_checked (sizeof (int));
  *copy = fd;
  return cleanup_push_with_dtor (do_fd_close, copy, mem_free);
}

static void
do_file_close (void *arg)
{
  fclose ((FILE *) arg);
}

struct cleanup *
cleanup_push_file_close (FILE *file)
{
  return cleanup_push (do_file_close, file);
}

static void
do_stream_delete (void *arg)
{
  stream_delete ((struct ui_file *) arg);
}

struct cleanup *
cleanup_push_stream_delete (struct ui_file *stream)
{
  return cleanup_push (do_stream_delete, stream);
}

namespace
{
template <typename T> struct restore_state
{
  T *variable;
  T value;
};

template <typename T>
void
do_restore (void *arg)
{
  auto *state = (restore_state<T> *) arg;
  *state->variable = state->value;
}

template <typename T>
struct cleanup *
push_restore (T *variable)
{
  auto *state
    = (restore_state<T> *) mem_alloc_checked (sizeof (restore_state<T>));
  state->variable = variable;
  state->value = *variable;
  return cleanup_push_with_dtor (do_restore<T>, state, mem_free);
}
}

struct cleanup *
cleanup_push_restore_int (int *variable)
{
  return push_restore (variable);
}

struct cleanup *
cleanup_push_restore_uint (unsigned int *variable)
{
  return push_restore (variable);
}

struct cleanup *
cleanup_push_restore_stream (struct ui_file **variable)
{
  return push_restore (variable);
}

static void
do_zero_pointer (void *arg)
{
  *(void **) arg = nullptr;
}

struct cleanup *
cleanup_push_zero_pointer (void *pointer_variable)
{
  return cleanup_push (do_zero_pointer, pointer_variable);
}

void
free_and_clear (void *pointer_variable)
{
  void **p = (void **) pointer_variable;
  if (*p != nullptr)
    {
      mem_free (*p);
      *p = nullptr;
    }
}

static void
do_regex_free (void *arg)
{
  regfree ((regex_t *) arg);
}

struct cleanup *
cleanup_push_regex_free (void *compiled_regex)
{
  return cleanup_push (do_regex_free, compiled_regex);
}

struct cleanup *
cleanup_push_xfree (void *block)
{
  return cleanup_push (mem_free, block);
}

static void
do_string_vector_free (void *arg)
{
  char_ptr_vector_free ((VEC (char_ptr) *) arg);
}

struct cleanup *
cleanup_push_string_vector_free (void *string_vector)
{
  return cleanup_push (do_string_vector_free, string_vector);
}

static void
do_dyn_string_free (void *arg)
{
  dyn_string_delete ((dyn_string_t) arg);
}

struct cleanup *
cleanup_push_dyn_string_free (void *dyn_string)
{
  return cleanup_push (do_dyn_string_free, dyn_string);
}

static void
do_obstack_release (void *arg)
{
  obstack_free ((struct obstack *) arg, nullptr);
}

struct cleanup *
cleanup_push_obstack_release (struct obstack *ob)
{
  return cleanup_push (do_obstack_release, ob);
}

static void
do_hash_table_delete (void *arg)
{
  htab_delete ((htab_t) arg);
}

struct cleanup *
cleanup_push_hash_table_delete (void *htab)
{
  return cleanup_push (do_hash_table_delete, htab);
}

static void
do_dynlib_close (void *arg)
{
  dynlib_close (arg);
}

struct cleanup *
cleanup_push_dynlib_close (void *handle)
{
  return cleanup_push (do_dynlib_close, handle);
}
