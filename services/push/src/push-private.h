// Helpers shared by the push clients, and the settings the tests reach
// (not part of the installed interface and not exported).
#ifndef XETAVIN_PUSH_PRIVATE_H
#define XETAVIN_PUSH_PRIVATE_H

#include <xetavin/push-aps.h>
#include <xetavin/push-c2dm.h>
#include <xetavin/push-gcm.h>

G_BEGIN_DECLS

// Completes TASK from an idle callback of its main context: with ERROR
// (taken) when given, else with TRUE.  Takes the reference to TASK.
G_GNUC_INTERNAL void push_task_return_in_idle (GTask *task, GError *error);

// Where the clients send their requests instead of the services' hosts.
G_GNUC_INTERNAL void push_c2dm_client_set_send_uri (PushC2dmClient *client, const gchar *uri);
G_GNUC_INTERNAL void push_gcm_client_set_send_uri (PushGcmClient *client, const gchar *uri);

// The gateway and feedback peers ("host:port"), the authorities their
// certificates are checked against (none: the system's), and the feedback
// period in milliseconds (0: the feedback interval).
G_GNUC_INTERNAL void push_aps_client_set_peers (PushApsClient *client, const gchar *gateway,
    const gchar *feedback, GTlsDatabase *database, guint feedback_period_ms);

G_END_DECLS

#endif
