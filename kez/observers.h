/* Observers: one module learns of events in another through a fixed set of
   subjects.  Each subject has attach, detach and notify operations;
   observers run newest first, with the subject's arguments only.  */
#ifndef KEZ_OBSERVERS_H
#define KEZ_OBSERVERS_H

#include "defs.h"
#include <sys/types.h>

struct observer;
struct trace_state_variable;

#define KEZ_OBSERVER(name, params, args)                                      \
  typedef void observer_##name##_ftype params;                                \
  struct observer *observer_attach_##name (observer_##name##_ftype *f);       \
  void observer_detach_##name (struct observer *observer);                    \
  void observer_notify_##name params;
#include "observer-subjects.def"
#undef KEZ_OBSERVER

/* Notification tracing: non-zero prints a line per notification.  */
extern unsigned int observer_trace_level;

/* Counters of the three built-in test callbacks.  */
extern int observer_test_first_observer;
extern int observer_test_second_observer;
void observer_test_first_notification_function (int arg);
void observer_test_second_notification_function (int arg);

#endif
