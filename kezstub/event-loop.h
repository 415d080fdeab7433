/* The stub's single-threaded event loop: sockets watched with select,
   queued socket events and zero-delay callbacks.  */
#ifndef KEZSTUB_EVENT_LOOP_H
#define KEZSTUB_EVENT_LOOP_H

/* Called with an error flag (an exception condition was seen) and the
   client data; a negative result ends the loop.  */
typedef int (*socket_handler_func) (int error, void *data);
/* A zero-delay callback; a nonzero result ends the loop.  */
typedef int (*callback_func) (void *data);

enum
{
  STUB_READABLE = 2,
  STUB_WRITABLE = 4,
  STUB_EXCEPTION = 8
};

void initialize_event_loop ();
void watch_socket (int fd, socket_handler_func handler, void *data);
void unwatch_socket (int fd);
int queue_callback (callback_func proc, void *data);
void cancel_callback (int id);
/* While set, PROC runs with DATA whenever INTERVAL_MS pass with no socket
   ready (a nonzero result ends the loop); a null PROC takes it off.  */
void set_idle_callback (callback_func proc, void *data, int interval_ms);
void run_event_loop ();

#endif
