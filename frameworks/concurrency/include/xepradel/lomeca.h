/* Message-passing concurrency: messages, tracing, queues and stacks. */
#ifndef LOMECA_H
#define LOMECA_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* ---- Library and tracing ----------------------------------------------- */

#define LOMECA_DEBUG_MESSAGE 0x2
#define LOMECA_DEBUG_PORT 0x4
#define LOMECA_DEBUG_RECEIVER 0x8
#define LOMECA_DEBUG_ARBITER 0x10
#define LOMECA_DEBUG_SCHEDULER 0x20
#define LOMECA_DEBUG_THREAD 0x40
#define LOMECA_DEBUG_TASK 0x80
#define LOMECA_DEBUG_QUEUE 0x100
#define LOMECA_DEBUG_STACK 0x200
#define LOMECA_DEBUG_RROBIN 0x400

void lomeca_init (void);
void lomeca_debug_init (void);
void lomeca_debug_init_thread (void);
guint lomeca_debug_get_mask (void);
void lomeca_debug (
    guint category, const char *file, int line, const char *function);
void lomeca_debug_message (guint category, const char *file, int line,
    const char *function, const char *format, ...) G_GNUC_PRINTF (5, 6);

/* ---- Messages ---------------------------------------------------------- */

typedef struct _LomecaMessage LomecaMessage;
struct _LomecaMessage {
  guint32 what;
  GValue data;
  volatile gint ref_count;
  GHashTable *items;
};

#define LOMECA_TYPE_MESSAGE (lomeca_message_get_type ())
GType lomeca_message_get_type (void);
LomecaMessage *lomeca_message_new (guint32 what);
LomecaMessage *lomeca_message_new_data (guint32 what, GType type, ...);
LomecaMessage *lomeca_message_new_full (
    guint32 what, const char *first_name, ...) G_GNUC_NULL_TERMINATED;
LomecaMessage *lomeca_message_ref (LomecaMessage *message);
void lomeca_message_unref (LomecaMessage *message);
LomecaMessage *lomeca_message_copy (const LomecaMessage *message);
GValue *lomeca_message_get_data (LomecaMessage *message);
void lomeca_message_set_data (LomecaMessage *message, const GValue *value);
guint lomeca_message_count_names (const LomecaMessage *message);
gboolean lomeca_message_contains (
    const LomecaMessage *message, const char *name);
gboolean lomeca_message_is_empty (const LomecaMessage *message);
void lomeca_message_get_value (
    const LomecaMessage *message, const char *name, GValue *value);
void lomeca_message_set_value (
    LomecaMessage *message, const char *name, const GValue *value);

#define LOMECA_MESSAGE_ACCESSORS(name, ctype)                                 \
  ctype lomeca_message_get_##name (                                           \
      const LomecaMessage *message, const char *key);                         \
  void lomeca_message_set_##name (                                            \
      LomecaMessage *message, const char *key, ctype value);
LOMECA_MESSAGE_ACCESSORS (string, const char *)
LOMECA_MESSAGE_ACCESSORS (int, gint)
LOMECA_MESSAGE_ACCESSORS (int64, gint64)
LOMECA_MESSAGE_ACCESSORS (float, gfloat)
LOMECA_MESSAGE_ACCESSORS (double, gdouble)
LOMECA_MESSAGE_ACCESSORS (long, glong)
LOMECA_MESSAGE_ACCESSORS (ulong, gulong)
LOMECA_MESSAGE_ACCESSORS (char, gchar)
LOMECA_MESSAGE_ACCESSORS (uchar, guchar)
LOMECA_MESSAGE_ACCESSORS (boolean, gboolean)
LOMECA_MESSAGE_ACCESSORS (pointer, gpointer)
LOMECA_MESSAGE_ACCESSORS (object, gpointer)
#undef LOMECA_MESSAGE_ACCESSORS

/* ---- Atomic counter and free list -------------------------------------- */

gint lomeca_atomics_fetch_and_add (volatile gint *counter, gint n);

typedef struct _LomecaFreeList LomecaFreeList;
LomecaFreeList *lomeca_free_list_new (void);
void lomeca_free_list_free (LomecaFreeList *list);
/* A tagged link: a node address with a 2-bit counter in its low bits. */
guintptr lomeca_free_list_get (LomecaFreeList *list);
void lomeca_free_list_put (LomecaFreeList *list, guintptr link);

/* ---- Queues ------------------------------------------------------------ */

/* An absolute wall-clock time, seconds and microseconds since the epoch. */
typedef struct {
  gint64 tv_sec;
  gint64 tv_usec;
} LomecaTimeVal;

#define LOMECA_TYPE_QUEUE (lomeca_queue_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaQueue, lomeca_queue, LOMECA, QUEUE, GObject)
struct _LomecaQueueClass {
  GObjectClass parent_class;
  void (*push) (LomecaQueue *queue, gpointer item);
  gpointer (*pop) (LomecaQueue *queue);
  gpointer (*try_pop) (LomecaQueue *queue);
  gpointer (*timed_pop) (LomecaQueue *queue, LomecaTimeVal *deadline);
  gint (*length) (LomecaQueue *queue);
};

LomecaQueue *lomeca_queue_new (void);
void lomeca_queue_push (LomecaQueue *queue, gpointer item);
gpointer lomeca_queue_pop (LomecaQueue *queue);
gpointer lomeca_queue_try_pop (LomecaQueue *queue);
gpointer lomeca_queue_timed_pop (LomecaQueue *queue, LomecaTimeVal *deadline);
gint lomeca_queue_length (LomecaQueue *queue);

#define LOMECA_TYPE_LFQUEUE (lomeca_lfqueue_get_type ())
G_DECLARE_FINAL_TYPE (
    LomecaLFQueue, lomeca_lfqueue, LOMECA, LFQUEUE, LomecaQueue)
LomecaQueue *lomeca_lfqueue_new (void);

typedef struct _LomecaRRobin LomecaRRobin;

#define LOMECA_TYPE_WSQUEUE (lomeca_wsqueue_get_type ())
G_DECLARE_FINAL_TYPE (
    LomecaWSQueue, lomeca_wsqueue, LOMECA, WSQUEUE, LomecaQueue)
LomecaQueue *lomeca_wsqueue_new (LomecaQueue *global, LomecaRRobin *peers);
void lomeca_wsqueue_local_push (LomecaWSQueue *queue, gpointer item);
gpointer lomeca_wsqueue_local_pop (LomecaWSQueue *queue);
gpointer lomeca_wsqueue_try_steal (LomecaWSQueue *queue, guint timeout);

/* ---- Stack ------------------------------------------------------------- */

typedef struct _LomecaStack LomecaStack;
#define LOMECA_TYPE_STACK (lomeca_stack_get_type ())
GType lomeca_stack_get_type (void);
LomecaStack *lomeca_stack_new (void);
LomecaStack *lomeca_stack_ref (LomecaStack *stack);
void lomeca_stack_unref (LomecaStack *stack);
void lomeca_stack_push (LomecaStack *stack, gpointer item);
gpointer lomeca_stack_pop (LomecaStack *stack);

/* ---- Round-robin table ------------------------------------------------- */

#define LOMECA_TYPE_RROBIN (lomeca_rrobin_get_type ())
GType lomeca_rrobin_get_type (void);
typedef void (*LomecaRRobinFunc) (gpointer item, gpointer user_data);
typedef gboolean (*LomecaRRobinForeachFunc) (
    LomecaRRobin *rrobin, gpointer item, gpointer user_data);
LomecaRRobin *lomeca_rrobin_new (gint size);
LomecaRRobin *lomeca_rrobin_ref (LomecaRRobin *rrobin);
void lomeca_rrobin_unref (LomecaRRobin *rrobin);
gboolean lomeca_rrobin_append (LomecaRRobin *rrobin, gpointer item);
void lomeca_rrobin_remove (LomecaRRobin *rrobin, gpointer item);
gboolean lomeca_rrobin_apply (
    LomecaRRobin *rrobin, LomecaRRobinFunc callback, gpointer user_data);
void lomeca_rrobin_foreach (LomecaRRobin *rrobin,
    LomecaRRobinForeachFunc callback, gpointer user_data);

/* ---- Threads and work items ------------------------------------------- */

typedef struct _LomecaThreadWork LomecaThreadWork;
struct _LomecaThreadWork {
  void (*callback) (gpointer data);
  gpointer data;
  GDestroyNotify notify;
  gint taken;
};

typedef struct _LomecaThread LomecaThread;
typedef struct _LomecaScheduler LomecaScheduler;

#define LOMECA_THREAD_MANAGE 1
#define LOMECA_THREAD_SHUTDOWN 2

#define LOMECA_TYPE_THREAD (lomeca_thread_get_type ())
GType lomeca_thread_get_type (void);
LomecaThread *lomeca_thread_new (gboolean exclusive);
LomecaThread *lomeca_thread_get (void);
void lomeca_thread_manage (
    LomecaThread *thread, LomecaQueue *queue, gboolean leader);
void lomeca_thread_shutdown (LomecaThread *thread);
void lomeca_thread_print_stat (LomecaThread *thread);
gboolean lomeca_thread_is_working (LomecaThread *thread);
LomecaQueue *lomeca_thread_get_work_queue (LomecaThread *thread);
void lomeca_thread_set_work_queue (LomecaThread *thread, LomecaQueue *queue);
gboolean lomeca_thread_is_exclusive (LomecaThread *thread);

LomecaThreadWork *lomeca_thread_work_new (
    void (*callback) (gpointer data), gpointer data);
void lomeca_thread_work_run (LomecaThreadWork *work);
void lomeca_thread_work_free (LomecaThreadWork *work);

/* ---- Schedulers -------------------------------------------------------- */

#define LOMECA_TYPE_SCHEDULER (lomeca_scheduler_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LomecaScheduler, lomeca_scheduler, LOMECA, SCHEDULER, GObject)
struct _LomecaSchedulerClass {
  GObjectClass parent_class;
  gint (*get_max_threads) (LomecaScheduler *scheduler);
  gint (*get_min_threads) (LomecaScheduler *scheduler);
  void (*queue) (LomecaScheduler *scheduler, void (*callback) (gpointer data),
      gpointer data, GDestroyNotify notify);
  void (*add_thread) (LomecaScheduler *scheduler, LomecaThread *thread);
  void (*remove_thread) (LomecaScheduler *scheduler, LomecaThread *thread);
};

LomecaScheduler *lomeca_scheduler_new (void);
LomecaScheduler *lomeca_scheduler_new_full (
    gint min_threads, gint max_threads);
LomecaScheduler *lomeca_scheduler_default (void);
void lomeca_scheduler_set_default (LomecaScheduler *scheduler);
void lomeca_scheduler_queue (LomecaScheduler *scheduler,
    void (*callback) (gpointer data), gpointer data, GDestroyNotify notify);
gint lomeca_scheduler_get_max_threads (LomecaScheduler *scheduler);
gint lomeca_scheduler_get_min_threads (LomecaScheduler *scheduler);
void lomeca_scheduler_add_thread (
    LomecaScheduler *scheduler, LomecaThread *thread);
void lomeca_scheduler_remove_thread (
    LomecaScheduler *scheduler, LomecaThread *thread);

#define LOMECA_TYPE_LFSCHEDULER (lomeca_lfscheduler_get_type ())
GType lomeca_lfscheduler_get_type (void);
LomecaScheduler *lomeca_lfscheduler_new (void);
LomecaScheduler *lomeca_lfscheduler_new_full (
    gint min_threads, gint max_threads);

#define LOMECA_TYPE_WSSCHEDULER (lomeca_wsscheduler_get_type ())
GType lomeca_wsscheduler_get_type (void);
LomecaScheduler *lomeca_wsscheduler_new (void);
LomecaScheduler *lomeca_wsscheduler_new_full (
    gint min_threads, gint max_threads);

#define LOMECA_TYPE_GMAINSCHEDULER (lomeca_gmainscheduler_get_type ())
GType lomeca_gmainscheduler_get_type (void);
LomecaScheduler *lomeca_gmainscheduler_new (GMainContext *context);
GMainContext *lomeca_gmainscheduler_get_context (
    LomecaScheduler *gmain_scheduler);
guint lomeca_gsource_new (LomecaQueue *queue, GMainContext *context,
    GSourceFunc callback, gpointer user_data);

void lomeca_scheduler_manager_prepare (LomecaScheduler *scheduler);
void lomeca_scheduler_manager_unprepare (LomecaScheduler *scheduler);
void lomeca_scheduler_manager_request (
    LomecaScheduler *scheduler, guint per_quantum, guint total);
void lomeca_scheduler_manager_yield (LomecaThread *thread);
void lomeca_scheduler_manager_destroy (LomecaThread *thread);
void lomeca_scheduler_manager_print_stat (void);

/* ---- Ports, receivers and arbiters ------------------------------------ */

typedef enum {
  LOMECA_RECEIVE_NEVER = 0,
  LOMECA_RECEIVE_NOW = 1,
  LOMECA_RECEIVE_LATER = 2
} LomecaReceiveDecision;

typedef enum {
  LOMECA_DELIVERY_ACCEPTED = 1,
  LOMECA_DELIVERY_ACCEPTED_PAUSE = 2,
  LOMECA_DELIVERY_ACCEPTED_REMOVE = 3,
  LOMECA_DELIVERY_PAUSE = 4,
  LOMECA_DELIVERY_REMOVE = 5
} LomecaDeliveryStatus;

GType lomeca_receive_decision_get_type (void);
GType lomeca_delivery_status_get_type (void);

typedef struct _LomecaReceiver LomecaReceiver;
typedef void (*LomecaReceiverFunc) (
    LomecaMessage *message, gpointer user_data);

#define LOMECA_TYPE_PORT (lomeca_port_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaPort, lomeca_port, LOMECA, PORT, GObject)
struct _LomecaPortClass {
  GObjectClass parent_class;
  void (*set_receiver) (LomecaPort *port, LomecaReceiver *receiver);
};

LomecaPort *lomeca_port_new (void);
void lomeca_port_post (LomecaPort *port, LomecaMessage *message);
void lomeca_port_repost (LomecaPort *port, LomecaMessage *message);
void lomeca_port_set_receiver (LomecaPort *port, LomecaReceiver *receiver);
LomecaReceiver *lomeca_port_get_receiver (LomecaPort *port);
gboolean lomeca_port_has_receiver (LomecaPort *port);
gint lomeca_port_get_queue_count (LomecaPort *port);
void lomeca_port_flush (LomecaPort *port);
gboolean lomeca_port_is_paused (LomecaPort *port);

#define LOMECA_TYPE_RECEIVER (lomeca_receiver_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LomecaReceiver, lomeca_receiver, LOMECA, RECEIVER, GObject)
struct _LomecaReceiverClass {
  GObjectClass parent_class;
  LomecaDeliveryStatus (*deliver) (
      LomecaReceiver *receiver, LomecaMessage *message);
};

LomecaDeliveryStatus lomeca_receiver_deliver (
    LomecaReceiver *receiver, LomecaMessage *message);
gboolean lomeca_receiver_has_arbiter (LomecaReceiver *receiver);
gboolean lomeca_receiver_has_scheduler (LomecaReceiver *receiver);
LomecaScheduler *lomeca_receiver_get_scheduler (LomecaReceiver *receiver);
void lomeca_receiver_set_scheduler (
    LomecaReceiver *receiver, LomecaScheduler *scheduler);
void lomeca_receiver_resume (LomecaReceiver *receiver);
/* Work items of the receiver that are queued or running. */
gint lomeca_receiver_get_active (LomecaReceiver *receiver);

#define LOMECA_TYPE_ARBITER (lomeca_arbiter_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LomecaArbiter, lomeca_arbiter, LOMECA, ARBITER, GObject)
struct _LomecaArbiterClass {
  GObjectClass parent_class;
  LomecaReceiveDecision (*can_receive) (
      LomecaArbiter *arbiter, LomecaReceiver *receiver);
  void (*receive_completed) (LomecaArbiter *arbiter, LomecaReceiver *receiver);
};

LomecaReceiveDecision lomeca_arbiter_can_receive (
    LomecaArbiter *arbiter, LomecaReceiver *receiver);
void lomeca_arbiter_receive_completed (
    LomecaArbiter *arbiter, LomecaReceiver *receiver);
LomecaReceiver *lomeca_arbiter_receive (LomecaScheduler *scheduler,
    LomecaPort *port, LomecaReceiverFunc callback, gpointer user_data,
    GDestroyNotify notify);
LomecaArbiter *lomeca_arbiter_coordinate (LomecaReceiver *exclusive,
    LomecaReceiver *concurrent, LomecaReceiver *teardown);

#define LOMECA_TYPE_COORDINATION_ARBITER                                      \
  (lomeca_coordination_arbiter_get_type ())
GType lomeca_coordination_arbiter_get_type (void);

/* ---- Tasks ------------------------------------------------------------- */

#define LOMECA_TASK_FLAG_EXECUTING 0x1
#define LOMECA_TASK_FLAG_CANCELED 0x2
#define LOMECA_TASK_FLAG_FINISHED 0x4
#define LOMECA_TASK_FLAG_ASYNC 0x8
#define LOMECA_TASK_FLAG_CALLBACKS 0x10
#define LOMECA_TASK_FLAG_NEED_EXECUTE 0x20

#define LOMECA_TYPE_TASK (lomeca_task_get_type ())
G_DECLARE_DERIVABLE_TYPE (LomecaTask, lomeca_task, LOMECA, TASK, GObject)
struct _LomecaTaskClass {
  GObjectClass parent_class;
  void (*handle_message) (LomecaTask *task, LomecaMessage *message);
  void (*execute) (LomecaTask *task);
  gboolean (*ignore_cancel) (LomecaTask *task);
  void (*dependency_canceled) (LomecaTask *task, LomecaTask *dependency);
  void (*dependency_finished) (LomecaTask *task, LomecaTask *dependency);
};

#define LOMECA_TYPE_ANY_TASK (lomeca_any_task_get_type ())
GType lomeca_any_task_get_type (void);

typedef void (*LomecaTaskFunc) (gpointer user_data);

LomecaTask *lomeca_task_new (void);
LomecaTask *lomeca_task_new_with_closure (GClosure *closure);
LomecaTask *lomeca_task_new_with_func (
    LomecaTaskFunc func, gpointer user_data, GDestroyNotify notify);
LomecaTask *lomeca_task_new_full (LomecaTaskFunc func, gpointer user_data,
    GDestroyNotify notify, gboolean async, LomecaScheduler *scheduler,
    GMainContext *context);
LomecaTask *lomeca_task_all_of (GList *tasks);
LomecaTask *lomeca_task_vall_of (
    LomecaTask *first, ...) G_GNUC_NULL_TERMINATED;
LomecaTask *lomeca_task_any_of (GList *tasks);
LomecaTask *lomeca_task_vany_of (
    LomecaTask *first, ...) G_GNUC_NULL_TERMINATED;

void lomeca_task_run (LomecaTask *task);
void lomeca_task_run_async (
    LomecaTask *task, GAsyncReadyCallback callback, gpointer user_data);
void lomeca_task_cancel (LomecaTask *task);
void lomeca_task_complete (LomecaTask *task);
void lomeca_task_add_callback_closure (LomecaTask *task, GClosure *closure);
void lomeca_task_add_errback_closure (LomecaTask *task, GClosure *closure);
void lomeca_task_add_both_closure (
    LomecaTask *task, GClosure *callback, GClosure *errback);
void lomeca_task_add_callback (LomecaTask *task, LomecaTaskFunc func,
    gpointer user_data, GDestroyNotify notify);
void lomeca_task_add_errback (LomecaTask *task, LomecaTaskFunc func,
    gpointer user_data, GDestroyNotify notify);
void lomeca_task_add_both (LomecaTask *task, LomecaTaskFunc callback,
    LomecaTaskFunc errback, gpointer user_data, GDestroyNotify notify);
void lomeca_task_add_dependency (LomecaTask *task, LomecaTask *dependency);
void lomeca_task_remove_dependency (LomecaTask *task, LomecaTask *dependency);
void lomeca_task_remove_dependency_sync (
    LomecaTask *task, LomecaTask *dependency);
void lomeca_task_set_main_context (LomecaTask *task, GMainContext *context);
GMainContext *lomeca_task_get_main_context (LomecaTask *task);
void lomeca_task_set_scheduler (LomecaTask *task, LomecaScheduler *scheduler);

gboolean lomeca_task_is_executing (LomecaTask *task);
gboolean lomeca_task_is_canceled (LomecaTask *task);
gboolean lomeca_task_is_finished (LomecaTask *task);
gboolean lomeca_task_is_async (LomecaTask *task);
gboolean lomeca_task_has_error (LomecaTask *task);
gboolean lomeca_task_get_error (LomecaTask *task, GError **error);
void lomeca_task_set_error (LomecaTask *task, const GError *error);
void lomeca_task_take_error (LomecaTask *task, GError *error);
void lomeca_task_get_result (LomecaTask *task, GValue *value);
void lomeca_task_set_result (LomecaTask *task, const GValue *value);
void lomeca_task_set_result_gtype (LomecaTask *task, GType type, ...);

/* ---- Services ---------------------------------------------------------- */

#define LOMECA_TYPE_SERVICE (lomeca_service_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LomecaService, lomeca_service, LOMECA, SERVICE, GObject)
struct _LomecaServiceClass {
  GObjectClass parent_class;
  void (*handle_start) (LomecaService *service);
  void (*handle_stop) (LomecaService *service);
  LomecaMessage *(*handle_stat) (LomecaService *service);
  void (*handle_exclusive) (LomecaService *service, LomecaMessage *message);
  void (*handle_concurrent) (LomecaService *service, LomecaMessage *message);
};

gboolean lomeca_service_is_started (LomecaService *service);
void lomeca_service_start (LomecaService *service);
void lomeca_service_stop (LomecaService *service);
void lomeca_service_send_exclusive (
    LomecaService *service, LomecaMessage *message);
void lomeca_service_send_concurrent (
    LomecaService *service, LomecaMessage *message);

G_END_DECLS

#endif
