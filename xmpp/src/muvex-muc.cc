// MuvexMuc: joining a multi-user chat room and following its occupants,
// the user's own presence and the room's messages.
#include "muvex/muvex-muc.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"
#include "muvex-signals-marshal.h"

#include <cstdlib>
#include <cstring>

// Keeps a local picture of one room in step with the stanzas a porter delivers, and turns each
// relevant stanza into GObject signals. A feature query may come first; joining registers a
// presence and a message handler on the bare room JID and then sends the presence that enters the
// room. Presences fill a table of other occupants keyed by full room JID, while the user's own
// presence updates the room's private fields and drives the state from initiated to joined to
// ended. Messages look up their sender in that same table, so attribution depends on presences
// seen earlier. Dispose unregisters the handlers before it drops the porter and the table, because
// the handlers receive the room as a bare pointer.
#define NS_MUC "http://jabber.org/protocol/muc"
#define NS_MUC_USER NS_MUC "#user"
#define NS_DISCO_INFO "http://jabber.org/protocol/disco#info"
#define NS_CHATSTATES "http://jabber.org/protocol/chatstates"
#define NS_X_DELAY "jabber:x:delay"
#define NS_DELAY "urn:xmpp:delay"

// State of one room object. GObject hands it over zeroed, so fields not set in the init function
// start as NULL, 0 or FALSE, and the setters and join rely on that when they test for an earlier
// value.
struct _MuvexMucPrivate {
  MuvexPorter *porter;
  gchar *user;
  // Full address in the form room@service/nick; presences are sent to it and incoming senders are
  // compared with it. It is rebuilt when the room reports a different nickname, so it must stay in
  // agreement with the room, service and nick fields.
  gchar *jid;
  gchar *service;
  gchar *room;
  gchar *nick;
  // Bare room@service form without the nickname, built by set_jid. It is NULL when the JID does
  // not decode, and serves as the target of the feature query and the sender filter for both
  // handlers.
  gchar *rjid;
  gchar *reserved_nick;
  gchar *category;
  gchar *type;
  gchar *name;
  gchar *desc;
  gchar *pass;
  gchar *status;
  // ORed feature bits. A feature query resets and refills them, and configuration codes in the
  // user's own presence later adjust the anonymity bits.
  gulong flags;
  gboolean disposed;
  // Other occupants, keyed by the full room JID their presences come from. The user is not
  // inserted here by the branch that handles own presences, which is why message handling has a
  // separate case for the user's own messages.
  GHashTable *members;
  MuvexMucState state;
  MuvexMucRole role;
  MuvexMucAffiliation affiliation;
  // Handler ids from the porter, with 0 meaning not registered. Join tests for 0 before
  // registering and dispose tests for it before unregistering.
  guint pres_handler;
  guint mesg_handler;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexMuc, muvex_muc, G_TYPE_OBJECT)

enum {
  // Starts at 1 because GObject reserves property id 0.
  PROP_JID = 1,
  PROP_USER,
  PROP_PORTER,
  PROP_SERVICE,
  PROP_ROOM,
  PROP_DESC,
  PROP_NICK,
  PROP_RNICK,
  PROP_PASS,
  PROP_STATUS,
  PROP_FLAGS,
  PROP_CATEGORY,
  PROP_TYPE,
  PROP_NAME,
  PROP_ROLE,
  PROP_AFFILIATION,
};

// Indexes into the signals array, not GObject signal ids; N_SIGNALS stays last so that it gives
// the array its size.
enum {
  SIG_NICK_CHANGE,
  SIG_PRESENCE,
  SIG_OWN_PRESENCE,
  SIG_JOINED,
  SIG_ERROR,
  SIG_PERM_CHANGE,
  SIG_PARTED,
  SIG_LEFT,
  SIG_MESSAGE,
  SIG_MESSAGE_ERROR,
  SIG_FILL_PRESENCE,
  N_SIGNALS
};
// Filled once in class initialisation and shared by every room object; emitting through an entry
// before that would use id 0, which is no valid signal.
static guint signals[N_SIGNALS];

/* Status codes of the muc#user element and their bits. */
static const struct {
  // The number as sent in the code attribute. One number may map to several bits: 201 yields both
  // the new-room and the own-presence bit, so a presence carrying just 201 is still recognised as
  // the user's own.
  guint code;
  guint bits;
} status_codes[] = {
  { 100, MUVEX_MUC_CODE_ONYMOUS },
  { 101, MUVEX_MUC_CODE_AF_CHANGE_OOB },
  { 102, MUVEX_MUC_CODE_CFG_SHOW_UNAVAILABLE },
  { 103, MUVEX_MUC_CODE_CFG_HIDE_UNAVAILABLE },
  { 104, MUVEX_MUC_CODE_CFG_NONPRIVACY },
  { 110, MUVEX_MUC_CODE_OWN_PRESENCE },
  { 170, MUVEX_MUC_CODE_CFG_LOGGING_ENABLED },
  { 171, MUVEX_MUC_CODE_CFG_LOGGING_DISABLED },
  { 172, MUVEX_MUC_CODE_CFG_ONYMOUS },
  { 173, MUVEX_MUC_CODE_CFG_SEMIONYMOUS },
  { 174, MUVEX_MUC_CODE_CFG_ANONYMOUS },
  { 201, MUVEX_MUC_CODE_NEW_ROOM | MUVEX_MUC_CODE_OWN_PRESENCE },
  { 210, MUVEX_MUC_CODE_NICK_CHANGE_FORCED | MUVEX_MUC_CODE_OWN_PRESENCE },
  { 301, MUVEX_MUC_CODE_BANNED },
  { 303, MUVEX_MUC_CODE_NICK_CHANGE_USER },
  { 307, MUVEX_MUC_CODE_KICKED },
  { 321, MUVEX_MUC_CODE_KICKED_AFFILIATION },
  { 322, MUVEX_MUC_CODE_KICKED_ROOM_PRIVATISED },
  { 332, MUVEX_MUC_CODE_KICKED_SHUTDOWN },
};

/* Room features announced through disco#info; the first match wins. */
static const struct {
  // Compared with the var attribute by exact, case-sensitive match; a feature that is not listed
  // here leaves the flags untouched.
  const gchar *var;
  gulong flag;
} features[] = {
  { NS_MUC, MUVEX_MUC_MODERN },
  { NS_MUC "#register", MUVEX_MUC_FORM_REGISTER },
  { NS_MUC "#roomconfig", MUVEX_MUC_FORM_ROOMCONFIG },
  { NS_MUC "#roominfo", MUVEX_MUC_FORM_ROOMINFO },
  { "muc_hidden", MUVEX_MUC_HIDDEN },
  { "muc_membersonly", MUVEX_MUC_MEMBERSONLY },
  { "muc_moderated", MUVEX_MUC_MODERATED },
  { "muc_nonanonymous", MUVEX_MUC_NONANONYMOUS },
  { "muc_open", MUVEX_MUC_OPEN },
  { "muc_passwordprotected", MUVEX_MUC_PASSWORDPROTECTED },
  { "muc_persistent", MUVEX_MUC_PERSISTENT },
  { "muc_public", MUVEX_MUC_PUBLIC },
  { "muc_rooms", MUVEX_MUC_ROOMS },
  { "muc_semianonymous", MUVEX_MUC_SEMIANONYMOUS },
  { "muc_temporary", MUVEX_MUC_TEMPORARY },
  { "muc_unmoderated", MUVEX_MUC_UNMODERATED },
  { "muc_unsecured", MUVEX_MUC_UNSECURED },
  { "gc-1.0", MUVEX_MUC_OBSOLETE },
};

// Zeroed slice memory gives NULL strings and no stanza, which replace_string and member_free both
// depend on. Release with member_free, not g_free, since the memory comes from the slice
// allocator.
static MuvexMucMember *
member_new (void)
{
  return g_slice_new0 (MuvexMucMember);
}

// Serves as the value destructor of the occupant table and is also called directly for the
// temporary senders made in handle_message. There the pointer is NULL when the sender was found in
// the table, hence the early return.
static void
member_free (gpointer data)
{
  MuvexMucMember *m = static_cast<MuvexMucMember *> (data);
  if (m == NULL)
    return;
  g_free (m->from);
  g_free (m->jid);
  g_free (m->nick);
  g_free (m->status);
  if (m->presence_stanza != NULL)
    g_object_unref (m->presence_stanza);
  g_slice_free (MuvexMucMember, m);
}

/* Replaces *@slot by a copy of @value when they differ; TRUE if changed. */
static gboolean
replace_string (gchar **slot, const gchar *value)
{
  // Besides detecting a change, this early return covers a value that is the very string held in
  // the slot. A value pointing into the middle of that string would be read after being freed, so
  // callers must pass unrelated storage.
  if (!muvex_strdiff (*slot, value))
    return FALSE;
  g_free (*slot);
  *slot = g_strdup (value);
  return TRUE;
}

// Runs before any property is set, so the table and the initial state already exist when
// construct-only properties arrive. The table owns both sides: keys are duplicated strings freed
// with g_free, values go through member_free.
static void
muvex_muc_init (MuvexMuc *self)
{
  self->priv = static_cast<MuvexMucPrivate *> (muvex_muc_get_instance_private (self));
  self->priv->members = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, member_free);
  self->priv->state = MUVEX_MUC_CREATED;
}

// Replaces the address and all parts derived from it together, so they cannot come from different
// rooms. For room@service/ann the parts are room, service and ann, and rjid becomes room@service.
// The old strings are freed before the new one is copied, so the argument must not point at the
// stored jid. Passing NULL just clears everything, which is how finalize uses it.
static void
set_jid (MuvexMucPrivate *priv, const gchar *jid)
{
  g_free (priv->jid);
  g_free (priv->room);
  g_free (priv->service);
  g_free (priv->nick);
  g_free (priv->rjid);
  priv->jid = g_strdup (jid);
  // Cleared before decoding so that a failed decode leaves no dangling pointers to the strings
  // just freed.
  priv->room = priv->service = priv->nick = priv->rjid = NULL;
  if (jid != NULL && muvex_decode_jid (jid, &priv->room, &priv->service, &priv->nick))
    priv->rjid = g_strdup_printf ("%s@%s", priv->room, priv->service);
}

// String values are copied into the GValue, so a caller's result survives later changes to the
// room. The value setters must match the types of the installed specs: role is a plain uint while
// affiliation is an enum.
static void
get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexMucPrivate *priv = MUVEX_MUC (object)->priv;
  switch (id)
    {
    case PROP_JID:
      g_value_set_string (value, priv->jid);
      break;
    case PROP_USER:
      g_value_set_string (value, priv->user);
      break;
    case PROP_PORTER:
      g_value_set_object (value, priv->porter);
      break;
    case PROP_SERVICE:
      g_value_set_string (value, priv->service);
      break;
    case PROP_ROOM:
      g_value_set_string (value, priv->room);
      break;
    case PROP_DESC:
      g_value_set_string (value, priv->desc);
      break;
    case PROP_NICK:
      g_value_set_string (value, priv->nick);
      break;
    case PROP_RNICK:
      g_value_set_string (value, priv->reserved_nick);
      break;
    case PROP_PASS:
      g_value_set_string (value, priv->pass);
      break;
    case PROP_STATUS:
      g_value_set_string (value, priv->status);
      break;
    case PROP_FLAGS:
      g_value_set_ulong (value, priv->flags);
      break;
    case PROP_CATEGORY:
      g_value_set_string (value, priv->category);
      break;
    case PROP_TYPE:
      g_value_set_string (value, priv->type);
      break;
    case PROP_NAME:
      g_value_set_string (value, priv->name);
      break;
    case PROP_ROLE:
      g_value_set_uint (value, priv->role);
      break;
    case PROP_AFFILIATION:
      g_value_set_enum (value, priv->affiliation);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Handles just the writable properties. User and porter are construct-only, whereas the JID and
// the password may be set again during the object's life.
static void
set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexMucPrivate *priv = MUVEX_MUC (object)->priv;
  switch (id)
    {
    case PROP_JID:
      set_jid (priv, g_value_get_string (value));
      break;
    case PROP_USER:
      g_free (priv->user);
      priv->user = g_value_dup_string (value);
      break;
    case PROP_PORTER:
      if (priv->porter != NULL)
        g_object_unref (priv->porter);
      // Duplicating the object takes a reference of the room's own, which dispose gives back.
      priv->porter = MUVEX_PORTER (g_value_dup_object (value));
      break;
    case PROP_PASS:
      // The password goes through muvex_free_secret both here and in finalize instead of plain
      // g_free; keep any new code that replaces it on the same route.
      muvex_free_secret (priv->pass);
      priv->pass = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// GObject may run dispose more than once, so the flag makes the teardown happen a single time
// while the parent is still chained on each call. Plain strings are left for finalize, which keeps
// the string accessors usable in between.
static void
dispose (GObject *object)
{
  MuvexMucPrivate *priv = MUVEX_MUC (object)->priv;
  if (!priv->disposed)
    {
      priv->disposed = TRUE;
      if (priv->porter != NULL)
        {
          // Unregistering needs the porter, so it has to precede the release of the reference
          // below. Without it the porter could call a handler with a pointer to a room that is
          // gone.
          if (priv->pres_handler != 0)
            muvex_porter_unregister_handler (priv->porter, priv->pres_handler);
          if (priv->mesg_handler != 0)
            muvex_porter_unregister_handler (priv->porter, priv->mesg_handler);
          g_clear_object (&priv->porter);
        }
      priv->pres_handler = priv->mesg_handler = 0;
      if (priv->members != NULL)
        {
          g_hash_table_unref (priv->members);
          // Set to NULL because muvex_muc_members can still be called between dispose and
          // finalize, and checks for it. Someone holding their own reference to the table keeps it
          // alive beyond this point.
          priv->members = NULL;
        }
    }
  G_OBJECT_CLASS (muvex_muc_parent_class)->dispose (object);
}

// Frees what has no links to other objects. Calling set_jid with NULL releases the address and its
// four derived strings in one step.
static void
finalize (GObject *object)
{
  MuvexMucPrivate *priv = MUVEX_MUC (object)->priv;
  set_jid (priv, NULL);
  g_free (priv->user);
  g_free (priv->reserved_nick);
  g_free (priv->category);
  g_free (priv->type);
  g_free (priv->name);
  g_free (priv->desc);
  muvex_free_secret (priv->pass);
  g_free (priv->status);
  G_OBJECT_CLASS (muvex_muc_parent_class)->finalize (object);
}

// Installs the virtual functions, the properties and the signals before the first instance is
// made. The argument types declared for a signal have to agree in number and order with its
// g_signal_emit calls further down, because those are variadic and the compiler does not check
// them.
static void
muvex_muc_class_init (MuvexMucClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = get_property;
  oc->set_property = set_property;
  oc->dispose = dispose;
  oc->finalize = finalize;

  // The static-strings flag lets GObject keep the pointers to names and descriptions instead of
  // copying them, which is valid here because they are literals.
  const GParamFlags rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  const GParamFlags rwc = GParamFlags (rw | G_PARAM_CONSTRUCT_ONLY);
  const GParamFlags ro = GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (oc, PROP_JID,
      g_param_spec_string ("jid", "jid", "Full room@service/nick JID of the MUC room", NULL, rw));
  g_object_class_install_property (oc, PROP_USER,
      g_param_spec_string (
          "user", "user", "Full JID of the user (node@domain/resource) who is connecting", NULL, rwc));
  g_object_class_install_property (oc, PROP_PORTER,
      g_param_spec_object ("porter", "porter",
          "The MuvexPorter instance doing all the actual XMPP interaction", MUVEX_TYPE_PORTER, rwc));
  g_object_class_install_property (oc, PROP_SERVICE,
      g_param_spec_string ("service", "service", "The service (domain) part of the MUC JID", NULL, ro));
  g_object_class_install_property (
      oc, PROP_ROOM, g_param_spec_string ("room", "room", "The node part of the MUC room JID", NULL, ro));
  g_object_class_install_property (oc, PROP_DESC,
      g_param_spec_string ("description", "desc", "The long description oof the room", NULL, ro));
  g_object_class_install_property (
      oc, PROP_NICK, g_param_spec_string ("nickname", "nick", "The user's in-room nickname", NULL, ro));
  g_object_class_install_property (oc, PROP_RNICK,
      g_param_spec_string (
          "reserved-nick", "reserved-nick", "The user's reserved in-room nickname, if any", NULL, ro));
  g_object_class_install_property (
      oc, PROP_PASS, g_param_spec_string ("password", "password", "User's MUC room password", NULL, rw));
  g_object_class_install_property (oc, PROP_STATUS,
      g_param_spec_string ("status-message", "status", "User's MUC status message", NULL, ro));
  g_object_class_install_property (oc, PROP_FLAGS,
      g_param_spec_ulong (
          "muc-flags", "muc-flags", "ORed set of MuvexMucFeature MUC property flags", 0, G_MAXULONG, 0, ro));
  g_object_class_install_property (oc, PROP_CATEGORY,
      g_param_spec_string ("category", "category", "Category of the MUC, usually \"conference\"", NULL, ro));
  g_object_class_install_property (
      oc, PROP_TYPE, g_param_spec_string ("type", "type", "Type of the MUC, eg \"text\"", NULL, ro));
  g_object_class_install_property (oc, PROP_NAME,
      g_param_spec_string (
          "name", "name", "The human-readable name of the room (usually a short label)", NULL, ro));
  g_object_class_install_property (oc, PROP_ROLE,
      g_param_spec_uint ("role", "role", "The role (MuvexMucRole) of the user in the MUC room", 0,
          MUVEX_MUC_ROLE_MODERATOR, 0, ro));
  g_object_class_install_property (oc, PROP_AFFILIATION,
      g_param_spec_enum ("affiliation", "affiliation", "The affiliation of the user with the MUC room",
          MUVEX_TYPE_MUC_AFFILIATION, MUVEX_MUC_AFFILIATION_NONE, ro));

  // Signals have a class offset of 0, meaning no default handler in the class structure, so an
  // emission reaches connected callbacks only. Occupants travel as untyped pointers: neither
  // copied nor referenced, they must not be kept by a callback after it returns.
  GType t = G_TYPE_FROM_CLASS (klass);
  const GSignalFlags last = G_SIGNAL_RUN_LAST;
  signals[SIG_NICK_CHANGE] = g_signal_new ("nick-change", t, last, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__POINTER_UINT, G_TYPE_NONE, 2, MUVEX_TYPE_STANZA, G_TYPE_UINT);
  signals[SIG_PRESENCE]
      = g_signal_new ("presence", t, last, 0, NULL, NULL, _muvex_signals_marshal_VOID__OBJECT_UINT_POINTER,
          G_TYPE_NONE, 3, MUVEX_TYPE_STANZA, G_TYPE_UINT, G_TYPE_POINTER);
  signals[SIG_OWN_PRESENCE] = g_signal_new ("own-presence", t, last, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_UINT, G_TYPE_NONE, 2, MUVEX_TYPE_STANZA, G_TYPE_UINT);
  signals[SIG_JOINED] = g_signal_new ("joined", t, last, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__POINTER_UINT, G_TYPE_NONE, 2, MUVEX_TYPE_STANZA, G_TYPE_UINT);
  signals[SIG_ERROR]
      = g_signal_new ("error", t, last, 0, NULL, NULL, _muvex_signals_marshal_VOID__OBJECT_ENUM_BOXED,
          G_TYPE_NONE, 3, MUVEX_TYPE_STANZA, MUVEX_TYPE_XMPP_ERROR_TYPE, G_TYPE_ERROR);
  // The two strings are the actor's JID and the reason, in that order; either may be NULL when the
  // room does not give it.
  signals[SIG_PERM_CHANGE] = g_signal_new ("permissions", t, last, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__POINTER_UINT_POINTER_POINTER, G_TYPE_NONE, 4, MUVEX_TYPE_STANZA,
      G_TYPE_UINT, G_TYPE_STRING, G_TYPE_STRING);
  // The three strings are actor, reason and the status text of the presence. The signal for other
  // occupants below has the same tail but puts the member pointer before it.
  signals[SIG_PARTED] = g_signal_new ("parted", t, last, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_UINT_STRING_STRING_STRING, G_TYPE_NONE, 5, MUVEX_TYPE_STANZA,
      G_TYPE_UINT, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  signals[SIG_LEFT] = g_signal_new ("left", t, last, 0, NULL, NULL,
      _muvex_signals_marshal_VOID__OBJECT_UINT_POINTER_STRING_STRING_STRING, G_TYPE_NONE, 6,
      MUVEX_TYPE_STANZA, G_TYPE_UINT, G_TYPE_POINTER, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  /* The stamp travels as a boxed date-time, so these two use the generic
   * marshaller rather than one that reads it as a number. */
  signals[SIG_MESSAGE] = g_signal_new ("message", t, last, 0, NULL, NULL, NULL, G_TYPE_NONE, 8,
      MUVEX_TYPE_STANZA, MUVEX_TYPE_MUC_MSG_TYPE, G_TYPE_STRING, G_TYPE_DATE_TIME, G_TYPE_POINTER,
      G_TYPE_STRING, G_TYPE_STRING, MUVEX_TYPE_MUC_MSG_STATE);
  signals[SIG_MESSAGE_ERROR] = g_signal_new ("message-error", t, last, 0, NULL, NULL, NULL, G_TYPE_NONE, 8,
      MUVEX_TYPE_STANZA, MUVEX_TYPE_MUC_MSG_TYPE, G_TYPE_STRING, G_TYPE_DATE_TIME, G_TYPE_POINTER,
      G_TYPE_STRING, MUVEX_TYPE_XMPP_ERROR_TYPE, G_TYPE_ERROR);
  signals[SIG_FILL_PRESENCE] = g_signal_new ("fill-presence", t, last, 0, NULL, NULL,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, MUVEX_TYPE_STANZA);
}

/* ---- service discovery ---- */

static void
disco_reply_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  // This callback takes over the task reference created by the async function and drops it at the
  // end. The task in turn holds a reference to the room, so the room stays alive until the reply
  // has been handled.
  GTask *task = G_TASK (data);
  MuvexMuc *self = MUVEX_MUC (g_task_get_source_object (task));
  MuvexMucPrivate *priv = self->priv;
  GError *error = NULL;
  MuvexStanza *reply = muvex_porter_send_iq_finish (MUVEX_PORTER (source), res, &error);

  // Earlier results are dropped before the reply is examined, so after a failed query the flags
  // are 0 and category, type and name are NULL rather than left over from a previous answer.
  priv->flags = 0;
  g_clear_pointer (&priv->category, g_free);
  g_clear_pointer (&priv->type, g_free);
  g_clear_pointer (&priv->name, g_free);

  if (error == NULL && reply != NULL)
    {
      MuvexStanzaType type;
      MuvexStanzaSubType sub;
      muvex_stanza_get_type_info (reply, &type, &sub);
      if (type != MUVEX_STANZA_TYPE_IQ)
        {
          error = g_error_new (
              MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "Bizarre response: Not an IQ");
        }
      else if (sub == MUVEX_STANZA_SUB_TYPE_RESULT)
        {
          MuvexNode *query
              = muvex_node_get_child_ns (muvex_stanza_get_top_node (reply), "query", NS_DISCO_INFO);
          MuvexNode *identity = query != NULL ? muvex_node_get_child (query, "identity") : NULL;
          if (query == NULL)
            error
                = g_error_new (MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "Malformed IQ reply");
          else if (identity == NULL)
            error = g_error_new (
                MUVEX_XMPP_ERROR, MUVEX_XMPP_ERROR_UNDEFINED_CONDITION, "Malformed IQ reply: No Identity");
          else
            {
              priv->category = g_strdup (muvex_node_get_attribute (identity, "category"));
              priv->name = g_strdup (muvex_node_get_attribute (identity, "name"));
              priv->type = g_strdup (muvex_node_get_attribute (identity, "type"));
              MuvexNodeIter i;
              MuvexNode *child;
              muvex_node_iter_init (&i, query, NULL, NULL);
              // One pass serves both kinds of child: features set bits, and data forms are
              // searched for the room description. Other children, the identity among them, are
              // passed over.
              while (muvex_node_iter_next (&i, &child))
                {
                  const gchar *name = child->name;
                  if (!strcmp (name, "feature"))
                    {
                      const gchar *var = muvex_node_get_attribute (child, "var");
                      // A feature without a var attribute has to be skipped, since strcmp cannot
                      // take NULL.
                      if (var == NULL)
                        continue;
                      for (const auto &f : features)
                        if (!strcmp (f.var, var))
                          {
                            priv->flags |= f.flag;
                            break;
                          }
                    }
                  else if (!strcmp (name, "x"))
                    {
                      MuvexNodeIter j;
                      MuvexNode *field;
                      muvex_node_iter_init (&j, child, "field", NULL);
                      while (muvex_node_iter_next (&j, &field))
                        {
                          if (muvex_strdiff (
                                  muvex_node_get_attribute (field, "var"), "muc#roominfo_description"))
                            continue;
                          replace_string (&priv->desc, muvex_node_get_content_from_child (field, "value"));
                        }
                    }
                }
              // Moves forward from the created state only. A reply that arrives after the room was
              // joined must not set the state back, or the next own presence would be announced as
              // a fresh join.
              if (priv->state == MUVEX_MUC_CREATED)
                priv->state = MUVEX_MUC_INITIATED;
            }
        }
      else if (sub == MUVEX_STANZA_SUB_TYPE_ERROR)
        {
          muvex_stanza_extract_errors (reply, NULL, &error, NULL, NULL);
        }
    }

  // Returning the error hands its ownership to the task, so it is not freed here.
  if (error != NULL)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  if (reply != NULL)
    g_object_unref (reply);
  g_object_unref (task);
}

// Asks the room for its identity and features. The porter and a decodable JID must be set
// beforehand. The result arrives through the callback, which should call the finish function; the
// flags and names are then read as properties.
void
muvex_muc_disco_info_async (MuvexMuc *muc, GAsyncReadyCallback callback, GCancellable *cancel, gpointer data)
{
  g_return_if_fail (MUVEX_IS_MUC (muc));
  MuvexMucPrivate *priv = muc->priv;
  GTask *task = g_task_new (muc, cancel, callback, data);
  g_task_set_source_tag (task, (gpointer) muvex_muc_disco_info_async);
  /* The room answers for itself at its bare JID; the JID with our
   * nickname would ask our own occupant instead. */
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, priv->user,
      priv->rjid, '(', "query", ':', NS_DISCO_INFO, ')', 0);
  muvex_porter_send_iq_async (priv->porter, iq, cancel, disco_reply_cb, task);
  g_object_unref (iq);
}

// Gives TRUE on success; on failure gives FALSE and passes the error to the caller. The check
// rejects a result that belongs to another room object.
gboolean
muvex_muc_disco_info_finish (MuvexMuc *muc, GAsyncResult *res, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (res, muc), FALSE);
  return g_task_propagate_boolean (G_TASK (res), error);
}

/* ---- presences ---- */

MuvexStanza *
muvex_muc_create_presence (MuvexMuc *muc, MuvexStanzaSubType type, const gchar *status)
{
  g_return_val_if_fail (MUVEX_IS_MUC (muc), NULL);
  g_return_val_if_fail (status == NULL || type == MUVEX_STANZA_SUB_TYPE_UNAVAILABLE, NULL);
  MuvexStanza *stanza
      = muvex_stanza_build (MUVEX_STANZA_TYPE_PRESENCE, type, muc->priv->user, muc->priv->jid, 0);
  if (status != NULL)
    muvex_node_add_child_with_content (muvex_stanza_get_top_node (stanza), "status", status);
  else
    g_signal_emit (muc, signals[SIG_FILL_PRESENCE], 0, stanza);
  return stanza;
}

static gboolean handle_presence (MuvexPorter *porter, MuvexStanza *stanza, gpointer data);
static gboolean handle_message (MuvexPorter *porter, MuvexStanza *stanza, gpointer data);

// Can be called again after the user has left: the handlers from the first join are reused and the
// state returns to initiated, so the next own presence is again announced as joined. Listeners to
// fill-presence see the stanza before the x element and the password are added to it.
void
muvex_muc_join (MuvexMuc *muc)
{
  g_return_if_fail (MUVEX_IS_MUC (muc));
  MuvexMucPrivate *priv = muc->priv;
  MuvexStanza *join = muvex_muc_create_presence (muc, MUVEX_STANZA_SUB_TYPE_NONE, NULL);
  MuvexNode *x = muvex_node_add_child_ns (muvex_stanza_get_top_node (join), "x", NS_MUC);
  if (priv->pass != NULL)
    muvex_node_add_child_with_content (x, "password", priv->pass);

  /* Registered on the first join whatever the state, so that a room that
   * was asked for its features first still follows its occupants. */
  if (priv->pres_handler == 0)
    priv->pres_handler = muvex_porter_register_handler_from (priv->porter, MUVEX_STANZA_TYPE_PRESENCE,
        MUVEX_STANZA_SUB_TYPE_NONE, priv->rjid, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL, handle_presence, muc,
        0);
  if (priv->mesg_handler == 0)
    priv->mesg_handler = muvex_porter_register_handler_from (priv->porter, MUVEX_STANZA_TYPE_MESSAGE,
        MUVEX_STANZA_SUB_TYPE_NONE, priv->rjid, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL, handle_message, muc, 0);
  // State and handlers are in place before the presence is sent, so that the room's answer finds
  // them ready.
  priv->state = MUVEX_MUC_INITIATED;
  muvex_porter_send (priv->porter, join);
  g_object_unref (join);
}

// Exact match on the role names; a missing attribute or an unknown word counts as no role, so
// unexpected input does not grant one.
static MuvexMucRole
role_from_text (const gchar *text)
{
  if (text == NULL)
    return MUVEX_MUC_ROLE_NONE;
  if (!strcmp (text, "visitor"))
    return MUVEX_MUC_ROLE_VISITOR;
  if (!strcmp (text, "participant"))
    return MUVEX_MUC_ROLE_PARTICIPANT;
  if (!strcmp (text, "moderator"))
    return MUVEX_MUC_ROLE_MODERATOR;
  return MUVEX_MUC_ROLE_NONE;
}

// Works like role_from_text: absent or unknown text falls back to no affiliation.
static MuvexMucAffiliation
affiliation_from_text (const gchar *text)
{
  if (text == NULL)
    return MUVEX_MUC_AFFILIATION_NONE;
  if (!strcmp (text, "outcast"))
    return MUVEX_MUC_AFFILIATION_OUTCAST;
  if (!strcmp (text, "member"))
    return MUVEX_MUC_AFFILIATION_MEMBER;
  if (!strcmp (text, "admin"))
    return MUVEX_MUC_AFFILIATION_ADMIN;
  if (!strcmp (text, "owner"))
    return MUVEX_MUC_AFFILIATION_OWNER;
  return MUVEX_MUC_AFFILIATION_NONE;
}

// Accepts a decimal number only when it fills the rest of the text: 110 gives the own-presence
// bit, while an empty text or 110x gives 0. Numbers not in the table also give 0, so the caller
// can OR the result in without checking.
static guint
status_code_bits (const gchar *text)
{
  if (text == NULL)
    return 0;
  gchar *end = NULL;
  // Kept in 64 bits so that an oversized number is not cut down to something that matches a known
  // code.
  guint64 code = g_ascii_strtoull (text, &end, 10);
  if (end == text || *end != '\0')
    return 0;
  for (const auto &c : status_codes)
    if (c.code == code)
      return c.bits;
  return 0;
}

// Reports a refused join or another presence error to listeners. The error type starts as cancel
// as a default before extraction. The state is left as it was, and FALSE leaves the stanza
// available to other handlers.
static gboolean
handle_error_presence (MuvexMuc *self, MuvexStanza *stanza)
{
  MuvexXmppErrorType etype = MUVEX_XMPP_ERROR_TYPE_CANCEL;
  GError *error = NULL;
  muvex_stanza_extract_errors (stanza, &etype, &error, NULL, NULL);
  g_signal_emit (self, signals[SIG_ERROR], 0, stanza, etype, error);
  g_clear_error (&error);
  return FALSE;
}

// Handles presences from the room in three stages: gather the fields, decide whether the presence
// is the user's own, then update state and emit signals. Returning FALSE leaves the stanza for
// other handlers, TRUE claims it. The text pointers taken from the stanza are borrowed, and nick
// is the one string freed here.
static gboolean
handle_presence (MuvexPorter *porter, MuvexStanza *stanza, gpointer data)
{
  (void) porter;
  MuvexMuc *self = MUVEX_MUC (data);
  MuvexMucPrivate *priv = self->priv;
  MuvexStanzaSubType sub;
  muvex_stanza_get_type_info (stanza, NULL, &sub);

  if (sub == MUVEX_STANZA_SUB_TYPE_ERROR)
    return handle_error_presence (self, stanza);
  if (sub != MUVEX_STANZA_SUB_TYPE_NONE && sub != MUVEX_STANZA_SUB_TYPE_UNAVAILABLE)
    return FALSE;

  const gchar *from = muvex_stanza_get_from (stanza);
  gchar *nick = NULL;
  if (from == NULL || !muvex_decode_jid (from, NULL, NULL, &nick))
    return TRUE;

  MuvexNode *top = muvex_stanza_get_top_node (stanza);
  MuvexNode *x = muvex_node_get_child_ns (top, "x", NS_MUC_USER);
  // A presence without the muc#user element carries no occupant data, so it is left to other
  // handlers.
  if (x == NULL)
    {
      g_free (nick);
      return FALSE;
    }
  const gchar *pstatus = muvex_node_get_content_from_child (top, "status");

  // These defaults hold when the item element is missing: no role, no affiliation and no real JID.
  const gchar *jid = NULL, *actor = NULL, *reason = NULL;
  MuvexMucRole role = MUVEX_MUC_ROLE_NONE;
  MuvexMucAffiliation aff = MUVEX_MUC_AFFILIATION_NONE;
  MuvexNode *item = muvex_node_get_child (x, "item");
  if (item != NULL)
    {
      jid = muvex_node_get_attribute (item, "jid");
      role = role_from_text (muvex_node_get_attribute (item, "role"));
      aff = affiliation_from_text (muvex_node_get_attribute (item, "affiliation"));
      const gchar *item_nick = muvex_node_get_attribute (item, "nick");
      MuvexNode *a = muvex_node_get_child (item, "actor");
      if (a != NULL)
        actor = muvex_node_get_attribute (a, "jid");
      reason = muvex_node_get_content_from_child (item, "reason");
      // A nickname named in the item takes precedence over the one in the sender address, so the
      // copy from the address is released first.
      if (item_nick != NULL)
        {
          g_free (nick);
          nick = g_strdup (item_nick);
        }
    }

  // A presence can carry several status elements, so their bits are accumulated. Codes 110 and
  // 210, for instance, give own presence plus forced nickname change.
  guint codes = 0;
  MuvexNodeIter i;
  MuvexNode *st;
  muvex_node_iter_init (&i, x, "status", NULL);
  while (muvex_node_iter_next (&i, &st))
    codes |= status_code_bits (muvex_node_get_attribute (st, "code"));

  gboolean own = (codes & MUVEX_MUC_CODE_OWN_PRESENCE) != 0;
  // Recognises the user when the room sends no own-presence code: either the sender is the user's
  // room JID, or the disclosed real JID is the user's. The bit is added to codes so that listeners
  // see the same value in both cases.
  if (!own && (!muvex_strdiff (from, priv->jid) || (jid != NULL && !muvex_strdiff (jid, priv->user))))
    {
      own = TRUE;
      codes |= MUVEX_MUC_CODE_OWN_PRESENCE;
    }

  gboolean handled;
  if (sub == MUVEX_STANZA_SUB_TYPE_UNAVAILABLE)
    {
      if (own)
        {
          // State and role are updated before the signal, so a callback that queries the room
          // already sees it as ended. The affiliation keeps its last value.
          priv->state = MUVEX_MUC_ENDED;
          priv->role = MUVEX_MUC_ROLE_NONE;
          g_signal_emit (self, signals[SIG_PARTED], 0, stanza, codes, actor, reason, pstatus);
          handled = TRUE;
        }
      else
        {
          MuvexMucMember *m = static_cast<MuvexMucMember *> (g_hash_table_lookup (priv->members, from));
          if (m != NULL)
            {
              // The signal must come before the removal, because removing the entry frees the
              // member that callbacks receive. Departures of occupants who were never recorded are
              // not announced.
              g_signal_emit (self, signals[SIG_LEFT], 0, stanza, codes, m, actor, reason, pstatus);
              g_hash_table_remove (priv->members, from);
              handled = TRUE;
            }
          else
            handled = FALSE;
        }
    }
  else if (own)
    {
      // Compares the nickname the room assigned with the one on record. They differ when the room
      // altered the requested name as well as after a later change.
      gboolean nick_changed = replace_string (&priv->nick, nick);
      replace_string (&priv->status, pstatus);
      // Has to be computed before the new role and affiliation are stored, since afterwards there
      // would be nothing left to compare.
      gboolean perms = role != priv->role || aff != priv->affiliation;
      priv->role = role;
      priv->affiliation = aff;
      // A configuration change reported here keeps the flags current without a new feature query.
      // The two anonymity bits exclude each other, so setting one clears the other, and a fully
      // anonymous room clears both.
      if (codes & MUVEX_MUC_CODE_CFG_ONYMOUS)
        {
          priv->flags |= MUVEX_MUC_NONANONYMOUS;
          priv->flags &= ~gulong (MUVEX_MUC_SEMIANONYMOUS);
        }
      else if (codes & MUVEX_MUC_CODE_CFG_SEMIONYMOUS)
        {
          priv->flags |= MUVEX_MUC_SEMIANONYMOUS;
          priv->flags &= ~gulong (MUVEX_MUC_NONANONYMOUS);
        }
      else if (codes & MUVEX_MUC_CODE_CFG_ANONYMOUS)
        priv->flags &= ~gulong (MUVEX_MUC_SEMIANONYMOUS | MUVEX_MUC_NONANONYMOUS);
      if (nick_changed)
        {
          g_free (priv->jid);
          // Future presences and sender comparisons use this address, so it is rebuilt before
          // listeners are told. If ann was requested and the room assigned ann2, it becomes
          // room@service/ann2.
          priv->jid = g_strdup_printf ("%s@%s/%s", priv->room, priv->service, priv->nick);
          g_signal_emit (self, signals[SIG_NICK_CHANGE], 0, stanza, codes);
        }
      if (perms)
        g_signal_emit (self, signals[SIG_PERM_CHANGE], 0, stanza, codes, actor, reason);
      // The first own presence after a join completes it and emits joined; later ones emit
      // own-presence instead. Nickname and permission signals come earlier, so during a join they
      // can fire while the state is still initiated.
      if (priv->state == MUVEX_MUC_JOINED || priv->state == MUVEX_MUC_ENDED)
        g_signal_emit (self, signals[SIG_OWN_PRESENCE], 0, stanza, codes);
      else
        {
          priv->state = MUVEX_MUC_JOINED;
          g_signal_emit (self, signals[SIG_JOINED], 0, stanza, codes);
        }
      /* Others may want to see the user's own presence too. */
      handled = FALSE;
    }
  else if (nick != NULL)
    {
      MuvexMucMember *m = static_cast<MuvexMucMember *> (g_hash_table_lookup (priv->members, from));
      // An existing entry is updated in place, so an occupant keeps the same member pointer from
      // arrival to departure. A presence without any nickname does not get this far, because it
      // names no occupant.
      if (m == NULL)
        {
          m = member_new ();
          g_hash_table_insert (priv->members, g_strdup (from), m);
        }
      replace_string (&m->from, from);
      replace_string (&m->jid, jid);
      replace_string (&m->nick, nick);
      replace_string (&m->status, pstatus);
      m->role = role;
      m->affiliation = aff;
      if (m->presence_stanza != NULL)
        g_object_unref (m->presence_stanza);
      // The member holds a reference to its latest presence, released when a newer one replaces it
      // or the member is freed.
      m->presence_stanza = MUVEX_STANZA (g_object_ref (stanza));
      // A room sends the occupants already present before the user's own presence. Those are
      // stored silently, and a listener can read the whole table once joined is emitted. The
      // comparison relies on the states being declared in order of progress.
      if (priv->state >= MUVEX_MUC_JOINED)
        g_signal_emit (self, signals[SIG_PRESENCE], 0, stanza, codes, m);
      handled = TRUE;
    }
  else
    handled = FALSE;

  g_free (nick);
  return handled;
}

/* ---- messages ---- */

static GDateTime *
parse_delay (MuvexNode *top)
{
  MuvexNode *x = muvex_node_get_child_ns (top, "x", NS_X_DELAY);
  const gchar *stamp = x != NULL ? muvex_node_get_attribute (x, "stamp") : NULL;
  GDateTime *parsed = NULL;
  if (stamp != NULL)
    {
      /* The legacy stamp is UTC without saying so. */
      gchar *utc = g_strdup_printf ("%sZ", stamp);
      parsed = g_date_time_new_from_iso8601 (utc, NULL);
      g_free (utc);
    }
  else
    {
      /* Current servers date room history only with the delay element,
       * whose stamp carries its own time zone. */
      MuvexNode *delay = muvex_node_get_child_ns (top, "delay", NS_DELAY);
      stamp = delay != NULL ? muvex_node_get_attribute (delay, "stamp") : NULL;
      if (stamp != NULL)
        parsed = g_date_time_new_from_iso8601 (stamp, NULL);
    }
  if (parsed == NULL)
    return NULL;
  GDateTime *local = g_date_time_to_local (parsed);
  g_date_time_unref (parsed);
  return local;
}

// Classifies a message, finds its sender and emits one signal for it. The stamp and a temporary
// sender belong to this function and must be released on each way out, while id, body and subject
// point into the stanza.
static gboolean
handle_message (MuvexPorter *porter, MuvexStanza *stanza, gpointer data)
{
  (void) porter;
  MuvexMuc *self = MUVEX_MUC (data);
  MuvexMucPrivate *priv = self->priv;
  MuvexNode *top = muvex_stanza_get_top_node (stanza);
  MuvexStanzaSubType sub;
  muvex_stanza_get_type_info (stanza, NULL, &sub);

  const gchar *id = muvex_node_get_attribute (top, "id");
  const gchar *from = muvex_node_get_attribute (top, "from");
  const gchar *body = muvex_node_get_content_from_child (top, "body");
  const gchar *subject = muvex_node_get_content_from_child (top, "subject");
  GDateTime *stamp = parse_delay (top);

  // who is what listeners receive; temp is set only when the member was created here and so must
  // be freed here. For a message from the bare room JID, meaning from the room itself, both stay
  // NULL.
  MuvexMucMember *who = NULL;
  MuvexMucMember *temp = NULL;
  if (from != NULL && strchr (from, '/') != NULL)
    {
      who = static_cast<MuvexMucMember *> (g_hash_table_lookup (priv->members, from));
      if (who == NULL)
        {
          who = temp = member_new ();
          temp->from = muvex_normalise_jid (from);
          if (!muvex_strdiff (temp->from, priv->jid))
            {
              temp->jid = g_strdup (priv->user);
              temp->nick = g_strdup (priv->nick);
              temp->role = priv->role;
              temp->affiliation = priv->affiliation;
            }
        }
      if (sub != MUVEX_STANZA_SUB_TYPE_GROUPCHAT)
        {
          member_free (temp);
          if (stamp != NULL)
            g_date_time_unref (stamp);
          return FALSE;
        }
    }

  MuvexMucMsgType type;
  // A message without a body, for instance one that only sets the subject or a chat state, counts
  // as a notice. This test also protects the string comparisons that follow from NULL.
  if (body == NULL)
    type = MUVEX_MUC_MSG_NOTICE;
  else if (g_str_has_prefix (body, "/me "))
    {
      type = MUVEX_MUC_MSG_ACTION;
      // Moves the pointer past the four characters of the prefix without altering the stanza: "/me
      // waves" is delivered as an action with body "waves". A bare "/me" has no trailing space and
      // needs the next branch, while "/men" matches neither and stays ordinary text.
      body += 4;
    }
  else if (!strcmp (body, "/me"))
    {
      type = MUVEX_MUC_MSG_ACTION;
      body = "";
    }
  else if (sub == MUVEX_STANZA_SUB_TYPE_CHAT || sub == MUVEX_STANZA_SUB_TYPE_GROUPCHAT)
    type = MUVEX_MUC_MSG_NORMAL;
  else
    type = MUVEX_MUC_MSG_NOTICE;

  // Occupants' error messages have already returned above, so this branch sees errors from the
  // bare room JID or without a sender. The type worked out from the body is passed along with the
  // error.
  if (sub == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      MuvexXmppErrorType etype = MUVEX_XMPP_ERROR_TYPE_CANCEL;
      GError *error = NULL;
      muvex_stanza_extract_errors (stanza, &etype, &error, NULL, NULL);
      g_signal_emit (self, signals[SIG_MESSAGE_ERROR], 0, stanza, type, id, stamp, who, body, etype, error);
      g_clear_error (&error);
    }
  else
    {
      gint state = MUVEX_MUC_MSG_STATE_ACTIVE;
      MuvexNode *cs = muvex_node_get_first_child_ns (top, NS_CHATSTATES);
      // Active is the fallback both when there is no chat state element and when its name is not a
      // known state; it is assigned again so that the outcome does not depend on what a failed
      // lookup left in the variable.
      if (cs == NULL || !muvex_enum_from_nick (MUVEX_TYPE_MUC_MSG_STATE, cs->name, &state))
        state = MUVEX_MUC_MSG_STATE_ACTIVE;
      g_signal_emit (self, signals[SIG_MESSAGE], 0, stanza, type, id, stamp, who, body, subject, state);
    }

  // Released only after the emission, because listeners received this member as a plain pointer. A
  // callback that wants to keep sender details has to copy them.
  member_free (temp);
  if (stamp != NULL)
    g_date_time_unref (stamp);
  return TRUE;
}

/* ---- accessors ---- */

const gchar *
muvex_muc_jid (MuvexMuc *muc)
{
  g_return_val_if_fail (MUVEX_IS_MUC (muc), NULL);
  return muc->priv->jid;
}

// Owned by the room; as the user is construct-only, the pointer stays valid for the life of the
// object.
const gchar *
muvex_muc_user (MuvexMuc *muc)
{
  g_return_val_if_fail (MUVEX_IS_MUC (muc), NULL);
  return muc->priv->user;
}

// The role from the user's latest own presence; none before joining and again after leaving.
MuvexMucRole
muvex_muc_role (MuvexMuc *muc)
{
  g_return_val_if_fail (MUVEX_IS_MUC (muc), MUVEX_MUC_ROLE_NONE);
  return muc->priv->role;
}

// Follows the user's own available presences and, unlike the role, is not reset on leaving.
MuvexMucAffiliation
muvex_muc_affiliation (MuvexMuc *muc)
{
  g_return_val_if_fail (MUVEX_IS_MUC (muc), MUVEX_MUC_AFFILIATION_NONE);
  return muc->priv->affiliation;
}

// An argument that is not a room yields the created state, the same value a new room has.
MuvexMucState
muvex_muc_get_state (MuvexMuc *muc)
{
  g_return_val_if_fail (MUVEX_IS_MUC (muc), MUVEX_MUC_CREATED);
  return muc->priv->state;
}

// Returns a new reference, to be released with g_hash_table_unref, or NULL once the room has been
// disposed. It is the live table rather than a snapshot: later presences change it, so callers
// should not modify it or keep member pointers across stanzas. The user is not listed among the
// occupants.
GHashTable *
muvex_muc_members (MuvexMuc *muc)
{
  g_return_val_if_fail (MUVEX_IS_MUC (muc), NULL);
  if (muc->priv->members == NULL)
    return NULL;
  return g_hash_table_ref (muc->priv->members);
}
