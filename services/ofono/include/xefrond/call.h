/* Voice calls.  */
#ifndef XEFROND_CALL_H
#define XEFROND_CALL_H

#include <xefrond/oface.h>

G_BEGIN_DECLS

/* The states of a call as the telephony service names them ("dialing",
 * "alerting", ...); INVALID for a state name it does not know or a call
 * whose state is not known yet. */
typedef enum {
  MODEM_CALL_STATE_INVALID = 0,
  MODEM_CALL_STATE_DIALING,
  MODEM_CALL_STATE_ALERTING,
  MODEM_CALL_STATE_INCOMING,
  MODEM_CALL_STATE_WAITING,
  MODEM_CALL_STATE_ACTIVE,
  MODEM_CALL_STATE_HELD,
  MODEM_CALL_STATE_DISCONNECTED,
} ModemCallState;

/* One voice call: an interface object that adds nothing public to its
 * instance or class.
 * Like every object of this library it is used from the thread that
 * iterates the default main context, where its D-Bus replies and signals
 * arrive. */
struct _ModemCall {
  ModemOface parent;
  ModemCallPrivate *priv;
};
struct _ModemCallClass {
  ModemOfaceClass parent_class;
};
GType modem_call_get_type (void);

#define MODEM_TYPE_CALL (modem_call_get_type ())
#define MODEM_CALL(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_CALL, ModemCall))
#define MODEM_IS_CALL(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_CALL))

/* Reply of a call request; runs in the default main context.  @error
 * (transfer none) is NULL on success, otherwise translated with
 * modem_error_fix(). */
typedef void (*ModemCallReply) (
    ModemCall *call, ModemRequest *request, GError const *error, gpointer user_data);

/**
 * modem_call_get_name:
 * @call: (nullable): the call, or NULL
 *
 * The last part of the call's object path (transfer none): "<nil>" for
 * NULL, "<invalid>" for a path without "/".
 *
 * Returns: (transfer none): the last part of the object path
 */
char const *modem_call_get_name (ModemCall const *call);
/**
 * modem_call_get_path:
 * @call: (nullable): the call, or NULL
 *
 * The call's object path (transfer none), NULL for a non-call; and
 * whether it equals @path.
 *
 * Returns: (transfer none) (nullable): the path
 */
char const *modem_call_get_path (ModemCall const *call);
/**
 * modem_call_has_path:
 * @call: (nullable): the call, or NULL
 * @path: (nullable): the path, or NULL
 */
gboolean modem_call_has_path (ModemCall const *call, char const *path);
/**
 * modem_call_get_state:
 * @call: (nullable): the call, or NULL
 *
 * The call's state, MODEM_CALL_STATE_INVALID for a non-call.
 */
ModemCallState modem_call_get_state (ModemCall const *call);
/**
 * modem_call_get_state_name:
 * @state: a #ModemCallState
 *
 * A static name of @state, "UNKNOWN" out of range.
 *
 * Returns: (transfer none): the state name
 */
char const *modem_call_get_state_name (int state);
/**
 * modem_call_state_from_ofono_state:
 * @text: (nullable): the state name, or NULL
 *
 * The state of a service state string ("dialing", "active", ...);
 * MODEM_CALL_STATE_INVALID for NULL or an unknown one.
 */
ModemCallState modem_call_state_from_ofono_state (char const *text);
/**
 * modem_call_is_member:
 * @call: (nullable): the call, or NULL
 *
 * Whether the call is part of a conference, was dialled here, was
 * received, is active, is held, and can join a conference (active or
 * held).  All FALSE for a non-call.
 */
gboolean modem_call_is_member (ModemCall const *call);
/**
 * modem_call_is_originating:
 * @call: (nullable): the call, or NULL
 */
gboolean modem_call_is_originating (ModemCall const *call);
/**
 * modem_call_is_terminating:
 * @call: (nullable): the call, or NULL
 */
gboolean modem_call_is_terminating (ModemCall const *call);
/**
 * modem_call_is_active:
 * @call: (nullable): the call, or NULL
 */
gboolean modem_call_is_active (ModemCall const *call);
/**
 * modem_call_is_held:
 * @call: (nullable): the call, or NULL
 */
gboolean modem_call_is_held (ModemCall const *call);
/**
 * modem_call_can_join:
 * @call: (nullable): the call, or NULL
 */
gboolean modem_call_can_join (ModemCall const *call);
/**
 * modem_call_try_set_handler:
 * @call: (nullable): the call, or NULL
 * @handler: (nullable): the handler, or NULL to clear it
 *
 * The call's handler, an opaque pointer its user owns.  try_set stores
 * @handler (NULL clears it) and returns TRUE, or FALSE for a non-call or
 * when a different handler is already set; set_handler is the same where
 * failing is a programming error (assertion); get_handler returns it.
 */
gboolean modem_call_try_set_handler (ModemCall *call, gpointer handler);
/**
 * modem_call_set_handler:
 * @call: the call; a non-call fails the assertion
 * @handler: (nullable): the handler, or NULL to clear it
 */
void modem_call_set_handler (ModemCall *call, gpointer handler);
/**
 * modem_call_get_handler:
 * @call: (nullable): the call, or NULL
 *
 * Returns: (transfer none) (nullable): the handler
 */
gpointer modem_call_get_handler (ModemCall const *call);
/**
 * modem_call_property_mapper:
 * @name: (nullable): the D-Bus property name, or NULL
 *
 * The GObject property that mirrors a service property of a call
 * ("LineIdentification" is "remote", "Multiparty", "State" and "StartTime"
 * likewise), static; NULL for others.
 *
 * Returns: (transfer none) (nullable): the GObject property name
 */
char const *modem_call_property_mapper (char const *name);

/**
 * modem_call_request_answer:
 * @self: a connected #ModemCall
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Requests on a connected call (it is a precondition: NULL otherwise).
 * Each returns the pending request (transfer none, see ModemRequest), or
 * NULL when nothing was sent or, without @callback, when it was sent
 * without waiting for a reply.
 *
 * answer: Answer, or HoldAndAnswer on the call manager for a waiting call.
 * release: Hangup.  split: PrivateChat, taking the call out of its
 * conference.  hold: SwapCalls when @hold asks for holding an active call
 * or for resuming a held one; NULL (nothing sent) in any other state.
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_request_answer (ModemCall *self, ModemCallReply callback, gpointer user_data);
/**
 * modem_call_request_release:
 * @self: a connected #ModemCall
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_request_release (ModemCall *self, ModemCallReply callback, gpointer user_data);
/**
 * modem_call_request_split:
 * @self: a connected #ModemCall, a member of a conference
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_request_split (ModemCall *self, ModemCallReply callback, gpointer user_data);
/**
 * modem_call_request_hold:
 * @self: a connected #ModemCall
 * @hold: non-zero to hold an active call, 0 to resume a held one
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_request_hold (
    ModemCall *self, int hold, ModemCallReply callback, gpointer user_data);
/**
 * modem_call_send_dtmf:
 * @self: a connected #ModemCall
 * @dialstring: the tones to send
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * DTMF through SendTones of the call manager.  send_dtmf sends
 * @dialstring made of 0-9 * # A-D (lowered) p and w; NULL, nothing sent,
 * for any other character or more than 255 of them.  start_dtmf sends the
 * single @tone, stop_dtmf calls StopTones.
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_send_dtmf (
    ModemCall *self, char const *dialstring, ModemCallReply callback, gpointer user_data);
/**
 * modem_call_start_dtmf:
 * @self: a connected #ModemCall
 * @tone: the tone's character (0-9, *, #, A-D)
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_start_dtmf (ModemCall *self, char tone, ModemCallReply callback, gpointer user_data);
/**
 * modem_call_stop_dtmf:
 * @self: a connected #ModemCall
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_call_stop_dtmf (ModemCall *self, ModemCallReply callback, gpointer user_data);

/**
 * modem_call_new_error:
 * @causetype: the kind of @cause: 1 for a network cause, 2 or 3 for a call cause
 * @cause: the cause code the service reported, 0 for none
 * @prefix: (nullable): the start of the message, or NULL
 *
 * A new error (transfer full: free with g_error_free()) for a call ended
 * with @cause of @causetype (1: network, MODEM_CALL_NET_ERRORS; 2 or 3:
 * the call, MODEM_CALL_ERRORS); cause 0 is MODEM_CALL_ERROR_NO_ERROR.  The
 * message is the cause's text, after "@prefix: " when @prefix is given.
 *
 * Returns: (transfer full): a new GError
 */
GError *modem_call_new_error (guint causetype, guint cause, char const *prefix);
/**
 * modem_call_event_tone:
 * @state: the call's #ModemCallState
 * @causetype: the kind of @cause, as for modem_call_new_error()
 * @cause: the cause code the call ended with, 0 for none
 *
 * The event tone number to play for a call in @state ended with @cause of
 * @causetype (see modem_call_new_error()).  Negative values are no tone:
 * handed to modem_tones_start() they stop the current tone and start none.
 *
 * Returns: the event tone number, or a negative value for none
 */
int modem_call_event_tone (guint state, guint causetype, guint cause);
/**
 * modem_call_error_tone:
 * @error: (nullable): the error, or NULL
 *
 * The event tone number to play for an error of a call request, as
 * modem_call_event_tone() gives it; -1 (no tone) for NULL.
 *
 * Returns: the event tone number, or a negative value for none
 */
int modem_call_error_tone (GError const *error);

G_END_DECLS

#endif
