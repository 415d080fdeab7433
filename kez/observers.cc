/* Observers.

   Each subject is a list of observers, newest first.  An observer holds
   the client's callback and the subject's notify adaptor, which unpacks
   the subject's argument record and calls the callback with the
   arguments.  */
#include "observers.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "cli/cli-decode.h"

#include <tuple>

// Keeps one linked list per subject and generates that subject's attach, detach and notify
// functions by macro from observer-subjects.def. The list code is shared and untyped: callbacks
// are stored as observer_generic_ftype and arguments travel as a const void pointer. A notify
// function packs its arguments into a tuple on its own stack, and the list walk passes that tuple
// to each adaptor, which casts callback and record back to the subject's types. Attach returns the
// handle that the same subject's detach needs to find and free the entry.
typedef void observer_generic_ftype (void);
typedef void observer_notify_adaptor_ftype (observer_generic_ftype *callback,
					    const void *args);

struct observer
{
  observer_notify_adaptor_ftype *notify;
  observer_generic_ftype *callback;
};

struct observer_list_entry
{
  struct observer_list_entry *next;
  struct observer *observer;
};

unsigned int observer_trace_level;

// Attaching one callback twice makes two separate observers, so it runs twice per notification and
// each handle has to be detached on its own.
static struct observer *
observer_list_attach (struct observer_list_entry **subject,
		      observer_notify_adaptor_ftype *notify,
		      observer_generic_ftype *callback)
{
  struct observer_list_entry *entry
    = (struct observer_list_entry *) mem_alloc_checked (
      sizeof (struct observer_list_entry));
  struct observer *observer
    = (struct observer *) mem_alloc_checked (sizeof (struct observer));
  observer->notify = notify;
  observer->callback = callback;
  entry->observer = observer;
  entry->next = *subject;
  *subject = entry;
  return observer;
}

static void
observer_list_detach (struct observer_list_entry **subject,
		      struct observer *observer)
{
  // p points at the link that leads to the entry, first the subject itself and then a next field,
  // so removing the newest entry needs no special case. With A, B, C on the list, detaching B
  // stores C in A's next field.
  for (struct observer_list_entry **p = subject; *p != nullptr;
       p = &(*p)->next)
    if ((*p)->observer == observer)
      {
	struct observer_list_entry *entry = *p;
	*p = entry->next;
	// Both allocations made by observer_list_attach end here, so the caller's handle is dead once
	// detach returns.
	mem_free (entry->observer);
	mem_free (entry);
	return;
      }
  // Reached when the handle is not on this subject's list, for example one returned by another
  // subject; the list is left as it was.
  emit_warning ("Failed to detach observer");
}

static void
observer_list_notify (struct observer_list_entry *first, const void *args)
{
  for (struct observer_list_entry *e = first; e != nullptr;)
    {
      e->observer->notify (e->observer->callback, args);
      /* Read the link only once the callback has returned: a callback may
	 attach new observers in front of the list.  */
      e = e->next;
    }
}

/* The argument record of a subject: its arguments in order, by value.  */
template <typename Signature> struct observer_record;
template <typename... Args> struct observer_record<void (Args...)>
{
  // Taking the element types from the callback's own function type keeps record and callback in
  // step: void (int) gives a tuple of one int.
  typedef std::tuple<Args...> type;
};

// The adaptor's cast restores the type the callback had when it was attached; calling it through a
// different function type would be undefined. params and args bring their own parentheses, so args
// directly forms the argument list of std::make_tuple. The trace line is printed before the walk,
// even when the subject has no observers.
#define KEZ_OBSERVER(name, params, args)                                      \
  static struct observer_list_entry *name##_subject;                          \
  typedef observer_record<observer_##name##_ftype>::type name##_args_record;  \
                                                                              \
  static void name##_notify_adaptor (observer_generic_ftype *callback,        \
				     const void *record)                      \
  {                                                                           \
    std::apply ((observer_##name##_ftype *) callback,                         \
		*(const name##_args_record *) record);                        \
  }                                                                           \
                                                                              \
  struct observer *observer_attach_##name (observer_##name##_ftype *f)        \
  {                                                                           \
    return observer_list_attach (&name##_subject, name##_notify_adaptor,      \
				 (observer_generic_ftype *) f);               \
  }                                                                           \
                                                                              \
  void observer_detach_##name (struct observer *observer)                     \
  {                                                                           \
    observer_list_detach (&name##_subject, observer);                         \
  }                                                                           \
                                                                              \
  void observer_notify_##name params                                          \
  {                                                                           \
    name##_args_record record = std::make_tuple args;                         \
    if (observer_trace_level)                                                 \
      stream_printf (stdlog_stream, "observer_notify_" #name "() called\n");  \
    observer_list_notify (name##_subject, &record);                           \
  }
#include "observer-subjects.def"
#undef KEZ_OBSERVER

// The test callbacks only add to these counters, so a test that needs a known start has to set
// them itself.
int observer_test_first_observer;
int observer_test_second_observer;

void
observer_test_first_notification_function (int)
{
  observer_test_first_observer++;
}

void
observer_test_second_notification_function (int)
{
  observer_test_second_observer++;
}

static void
show_observer_debug (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf_paged (file, "Observer debugging is %s.\n", value);
}

void
_initialize_observer (void)
{
  install_setshow_zuinteger_cmd (
    "observer", COMMAND_MAINTENANCE, &observer_trace_level,
    "Set observer debugging.", "Show observer debugging.",
    "When non-zero, observer debugging is enabled.", nullptr,
    show_observer_debug, &set_debug_commands, &show_debug_commands);
}
