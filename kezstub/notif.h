/* Stop replies and the queue of stop notifications.  */
#ifndef KEZSTUB_NOTIF_H
#define KEZSTUB_NOTIF_H

#include "common-types.h"
#include "queue.h"
#include "wait-status-text.h"

#include <string>

struct thread_info;

struct stop_event
{
  ptid id;
  target_waitstatus status;
};

struct notif_kind
{
  const char *ack_name;	  /* "vStopped" */
  const char *notif_name; /* "Stop" */
  event_queue<stop_event> *queue;
};

extern notif_kind notif_stop;

void initialize_notif ();

/* Formats a stop reply; an unknown kind raises an error.  */
std::string write_stop_reply (ptid id, const target_waitstatus &status);
void enqueue_stop_reply (ptid id, const target_waitstatus &status);
void push_stop_notification (stop_event *event);
/* Handles "vStopped"; returns whether PACKET was that.  */
bool answer_notification_ack (char *packet, int length);
std::string write_first_pending ();
void discard_stop_replies (int pid);
void queue_stop_reply_callback (thread_info *thread);
int serve_target_event (int error, void *data);

#endif
