/* The short-message manager of a modem.  */
#ifndef XEFROND_SMS_SERVICE_H
#define XEFROND_SMS_SERVICE_H

#include <time.h>
#include <xefrond/oface.h>

G_BEGIN_DECLS

/* The message manager object of one modem: an interface object that
 * adds nothing public to its instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _ModemSMSService {
  ModemOface parent;
  ModemSMSServicePrivate *priv;
};
struct _ModemSMSServiceClass {
  ModemOfaceClass parent_class;
};
GType modem_sms_service_get_type (void);

#define MODEM_TYPE_SMS_SERVICE (modem_sms_service_get_type ())
#define MODEM_SMS_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_SMS_SERVICE, ModemSMSService))
#define MODEM_IS_SMS_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_SMS_SERVICE))

/* Replies and message handlers run in the default main context.  @error
 * (transfer none) is NULL on success and comes as the service sent it. */
typedef void (*ModemSMSServiceReply) (
    ModemSMSService *service, ModemRequest *request, GError const *error, gpointer user_data);
/* The message path belongs to the callback.  */
typedef void (*ModemSMSServiceSendReply) (ModemSMSService *service, ModemRequest *request, char *message_path,
    GError const *error, gpointer user_data);
/* A received message: its @message text and @info (name to GValue: the
 * sender, times, ...), both transfer none. */
typedef void (*ModemSMSMessageHandler) (
    ModemSMSService *service, char const *message, GHashTable *info, gpointer user_data);

/**
 * modem_sms_request_send:
 * @self: a #ModemSMSService
 * @destination: the recipient's number (see modem_sms_is_valid_address())
 * @text: the message's text, in UTF-8
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Sends @text to @destination (SendMessage).  Without @callback the call
 * goes out without waiting and NULL is returned; otherwise the pending
 * request (transfer none, see ModemRequest), whose callback gets the new
 * message's object path (NULL on failure).  NULL when there is no proxy.
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_sms_request_send (ModemSMSService *self, char const *destination, char const *text,
    ModemSMSServiceSendReply callback, gpointer user_data);
/**
 * modem_sms_set_sc_address:
 * @self: a #ModemSMSService
 * @address: the service centre's number
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Set the service centre address and whether delivery reports are asked
 * for (SetProperty); returns as modem_oface_set_property_req().
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_sms_set_sc_address (
    ModemSMSService *self, char const *address, ModemSMSServiceReply callback, gpointer user_data);
/**
 * modem_sms_set_srr:
 * @self: a #ModemSMSService
 * @enabled: TRUE to ask for a delivery report of each message sent
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_sms_set_srr (
    ModemSMSService *self, gboolean enabled, ModemSMSServiceReply callback, gpointer user_data);
/**
 * modem_sms_connect_to_incoming_message:
 * @self: a #ModemSMSService
 * @handler: (scope notified): called with each message
 * @user_data: (closure): the data handed to the callback
 *
 * Connects @handler to "incoming-message" (class 1 messages) or
 * "immediate-message" (class 0, to be shown at once); returns the handler
 * id for g_signal_handler_disconnect().  Messages are only relayed once
 * the service is connected.
 */
gulong modem_sms_connect_to_incoming_message (
    ModemSMSService *self, ModemSMSMessageHandler handler, gpointer user_data);
/**
 * modem_sms_connect_to_immediate_message:
 * @self: a #ModemSMSService
 * @handler: (scope notified): called with each message
 * @user_data: (closure): the data handed to the callback
 */
gulong modem_sms_connect_to_immediate_message (
    ModemSMSService *self, ModemSMSMessageHandler handler, gpointer user_data);
/**
 * modem_sms_service_time_connected:
 * @service: (nullable): the service, or NULL
 *
 * When the service became connected, 0 before (or for a non-service).
 */
time_t modem_sms_service_time_connected (ModemSMSService const *service);
/**
 * modem_sms_service_is_error_serious:
 * @error: (nullable): the error, or NULL
 *
 * Whether a send error is serious: every error is.
 */
gboolean modem_sms_service_is_error_serious (GError const *error);
/**
 * modem_sms_is_valid_address:
 * @address: (nullable): the address, or NULL
 *
 * Whether @address is an optional "+" and 1 to 20 digits.  validate
 * returns FALSE with @error set (MODEM_SMS_ERROR_INVALID_PARAMETER).
 */
gboolean modem_sms_is_valid_address (char const *address);
/**
 * modem_sms_validate_address:
 * @address: (nullable): the address, or NULL
 * @error: where the error is put, or NULL
 */
gboolean modem_sms_validate_address (char const *address, GError **error);
/**
 * modem_sms_parse_time:
 * @text: the time stamp
 *
 * The time of a message's ISO 8601 time stamp ("2010-01-31T12:00:00+0200")
 * read as local time; what cannot be read is left 0.
 */
time_t modem_sms_parse_time (char const *text);

G_END_DECLS

#endif
