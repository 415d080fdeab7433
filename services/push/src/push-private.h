// Helpers shared by the push clients, and the settings the tests reach
// (not part of the installed interface and not exported).
#ifndef XETAVIN_PUSH_PRIVATE_H
#define XETAVIN_PUSH_PRIVATE_H

#include <xetavin/push-aps.h>
#include <xetavin/push-c2dm.h>
#include <xetavin/push-gcm.h>

G_BEGIN_DECLS

/**
 * push_task_return_in_idle:
 * @task: (transfer full): the task to complete; the call takes the caller's reference
 * @error: (transfer full) (nullable): the error to complete @task with, taken; NULL completes it
 *   with TRUE
 *
 * Completes @task from an idle callback of its main context: with @error when given, else with
 * TRUE.
 */
G_GNUC_INTERNAL void push_task_return_in_idle (GTask *task, GError *error);

/**
 * push_c2dm_client_set_send_uri:
 * @client: a #PushC2dmClient
 * @uri: the URI the client posts its deliveries to instead of the service's, copied
 *
 * Where the client sends its requests instead of the service's host.
 */
G_GNUC_INTERNAL void push_c2dm_client_set_send_uri (PushC2dmClient *client, const gchar *uri);
/**
 * push_gcm_client_set_send_uri:
 * @client: a #PushGcmClient
 * @uri: the URI the client posts its deliveries to instead of the service's, copied
 *
 * Where the client sends its requests instead of the service's host.
 */
G_GNUC_INTERNAL void push_gcm_client_set_send_uri (PushGcmClient *client, const gchar *uri);

/**
 * push_aps_client_set_peers:
 * @client: a #PushApsClient
 * @gateway: the gateway peer, "host:port", copied
 * @feedback: the feedback service peer, "host:port", copied
 * @database: (nullable): the authorities the peers' certificates are checked against, referenced;
 *   NULL for the system's
 * @feedback_period_ms: the milliseconds between two feedback connections; 0 for the client's
 *   feedback interval
 *
 * Sets the peers the client talks to instead of the services' hosts.
 */
G_GNUC_INTERNAL void push_aps_client_set_peers (PushApsClient *client, const gchar *gateway,
    const gchar *feedback, GTlsDatabase *database, guint feedback_period_ms);

G_END_DECLS

#endif
