/* The event loop: file handlers, asynchronous signal and event handlers,
   timers and the queue of events that one step serves.  */
#ifndef KEZ_EVENT_LOOP_H
#define KEZ_EVENT_LOOP_H

#include "defs.h"

typedef void handler_func (int error, void *client_data);
typedef void sig_handler_func (void *client_data);
typedef void async_event_handler_func (void *client_data);
typedef void timer_handler_func (void *client_data);

struct async_signal_handler;
struct async_event_handler;

/* Interest and ready mask bits of a file handler.  */
enum
{
  KEZ_READABLE = 2,
  KEZ_WRITABLE = 4,
  KEZ_EXCEPTION = 8,
};

/* At most this many descriptors are waited on in each set.  */
#define KEZ_FD_SETSIZE 64

/* Run one step of the loop.  Returns 1 when something ran, -1 when there
   is nothing left to wait for.  */
int event_loop_step (void);
/* Run the loop until no descriptor is left; errors of one step are
   reported and the loop goes on.  */
void event_loop_run (void);
void event_queue_init (void);

void file_handler_add (int fd, handler_func *proc, void *client_data);
void file_handler_delete (int fd);

struct async_signal_handler *async_signal_handler_new (sig_handler_func *proc,
						       void *client_data);
/* Mark HANDLER ready; the only operation safe inside a signal handler.  */
void async_signal_handler_mark (struct async_signal_handler *handler);
void async_signal_handler_call (struct async_signal_handler *handler);
void delete_async_signal_handler (struct async_signal_handler **handler);

struct async_event_handler *
async_event_handler_new (async_event_handler_func *proc, void *client_data);
void async_event_handler_mark (struct async_event_handler *handler);
void delete_async_event_handler (struct async_event_handler *handler);

/* Call PROC (CLIENT_DATA) once, MILLISECONDS from now; returns the timer's
   number.  */
int event_timer_create (int milliseconds, timer_handler_func *proc,
			void *client_data);
void event_timer_delete (int number);

/* Wait MICROSECONDS through the host wait; 0, or -1 when interrupted.  */
int usleep_via_select (int microseconds);

/* Called after each character the line editor processes, once.  */
extern void (*after_char_processing_hook) (void);

/* Let console input arrive again: after an execution command ran in
   the foreground, the terminal is the debugger's again.  */
void stdin_async_enable (void);

#endif
