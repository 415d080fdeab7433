/*
 * Models the MongoDB legacy wire messages as GObject classes that can be parsed from bytes and
 * serialised back. The abstract base holds the request id, the response id and an optional reply;
 * its load and save entry points check their arguments and dispatch through function pointers that
 * the subclasses fill in at class init. Loading walks the body with a Reader and stores what it
 * finds in the instance, while saving gives a Writer the two ids, the class's operation code and
 * then the body fields in the same order. The parsers see the body alone, so the ids have to be
 * set separately. Strings are copied, but BSON documents are shared by reference count, and the
 * small helpers at the top settle who owns which reference.
 */
#include "xedalun/mongo-message.h"

#include <string.h>

#include "mongo-wire.h"

/* Flags read from the wire: the bits the protocol reserves are dropped, as
   the flag types have no value for them.  */
template <typename Flags>
static Flags
wire_flags (gint32 raw, guint32 known)
{
  // Masking comes before the cast, so the enum receives no bit outside known. The step through
  // unsigned keeps negative input well defined: with known 0x3, a raw value of 7 gives 3, and so
  // does -1.
  return static_cast<Flags> (static_cast<guint32> (raw) & known);
}

// The static-strings flag makes GObject keep the name, nick and blurb pointers instead of copying
// the text, so whatever is passed along with these flags must stay alive as long as the type does,
// as string literals do.
#define STATIC_RW (static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS))
#define STATIC_RO (static_cast<GParamFlags> (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS))

using xedalun::Reader;
using xedalun::Writer;

namespace {

// Stores value with a reference of the slot's own, so the caller keeps the one it had. A NULL
// value just empties the slot.
void
replace_bson (MongoBson **slot, MongoBson *value)
{
  // The new reference is taken before the old one is dropped. If value is the document already in
  // the slot and the slot holds its last reference, clearing first would free it and store a
  // dangling pointer.
  if (value)
    mongo_bson_ref (value);
  mongo_clear_bson (slot);
  *slot = value;
}

// Stores value without adding a reference: the caller's reference passes to the slot, and the
// caller must not release it afterwards. This suits documents fresh from the Reader and setters
// that have already added a reference.
void
take_bson (MongoBson **slot, MongoBson *value)
{
  mongo_clear_bson (slot);
  *slot = value;
}

// Drops one reference per document, frees the nodes and resets the list to NULL, so the owner is
// left with a valid empty list. An empty list on entry is fine, since GLib represents it as NULL.
void
free_documents (GList **list)
{
  g_list_free_full (*list, reinterpret_cast<GDestroyNotify> (mongo_bson_unref));
  *list = NULL;
}

// Builds a new list whose nodes belong to the caller and whose documents are shared through an
// extra reference. Nodes without data are skipped, so A, NULL, B becomes A, B. That keeps NULL
// entries out of the stored lists, whose elements the save loops pass straight to the Writer.
GList *
copy_documents (GList *documents)
{
  GList *out = NULL;
  for (GList *l = documents; l; l = l->next)
    if (l->data)
      out = g_list_prepend (out, mongo_bson_ref (static_cast<MongoBson *> (l->data)));
  // Prepending takes the same time however long the list is, whereas appending would walk it for
  // each document; this one reversal restores the input order.
  return g_list_reverse (out);
}

void
replace_text (gchar **slot, const gchar *value)
{
  // The copy is made before the old string is freed, so a caller may pass back the very pointer it
  // got from the matching getter. A NULL value yields a NULL copy and so clears the slot.
  gchar *copy = g_strdup (value);
  g_free (*slot);
  *slot = copy;
}

} // namespace

/* Base class.  */

typedef struct {
  gint32 request_id;
  // Request id of the message this one answers. mongo_message_set_reply writes it on the reply it
  // is given.
  gint32 response_to;
  // Owned reference, or NULL while no reply is attached.
  MongoMessage *reply;
  // Reached through the two underscore-prefixed accessors. It is not a property, so a change sends
  // no notification, and loading and saving ignore it.
  gboolean paused;
} MongoMessagePrivate;

// Deriving from GInitiallyUnowned gives a new message a floating reference, which the first
// g_object_ref_sink claims. The type is abstract, so instances come from its subclasses.
G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (MongoMessage, mongo_message, G_TYPE_INITIALLY_UNOWNED)

enum {
  // GObject reserves property id 0, so the first enumerator is a placeholder and real ids start at
  // 1. The ids also index message_props, whose slot 0 stays NULL as
  // g_object_class_install_properties expects. The subclasses' enums and arrays follow the same
  // layout.
  PROP_MESSAGE_0,
  PROP_REQUEST_ID,
  PROP_RESPONSE_TO,
  N_MESSAGE_PROPS
};

// Kept after class init so that the setters can notify by spec, which spares a lookup of the
// property by name.
static GParamSpec *message_props[N_MESSAGE_PROPS];

// The reply is a reference to another object, and dispose is the stage where GObject expects such
// links to be cut. Dispose can run more than once; g_clear_object leaves NULL behind, so a second
// run finds nothing to release.
static void
mongo_message_dispose (GObject *object)
{
  MongoMessagePrivate *priv
      = static_cast<MongoMessagePrivate *> (mongo_message_get_instance_private (MONGO_MESSAGE (object)));
  g_clear_object (&priv->reply);
  G_OBJECT_CLASS (mongo_message_parent_class)->dispose (object);
}

static void
mongo_message_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoMessage *message = MONGO_MESSAGE (object);
  switch (id)
    {
    case PROP_REQUEST_ID:
      g_value_set_int (value, mongo_message_get_request_id (message));
      break;
    case PROP_RESPONSE_TO:
      g_value_set_int (value, mongo_message_get_response_to (message));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Goes through the public setters so that g_object_set and a direct call share one path. The
// setters notify on their own; GObject queues notifications while g_object_set runs and merges
// those for the same property, so listeners do not hear of one change twice.
static void
mongo_message_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoMessage *message = MONGO_MESSAGE (object);
  switch (id)
    {
    case PROP_REQUEST_ID:
      mongo_message_set_request_id (message, g_value_get_int (value));
      break;
    case PROP_RESPONSE_TO:
      mongo_message_set_response_to (message, g_value_get_int (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_class_init (MongoMessageClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = mongo_message_dispose;
  object_class->get_property = mongo_message_get_property;
  object_class->set_property = mongo_message_set_property;
  message_props[PROP_REQUEST_ID] = g_param_spec_int ("request-id", "Request Id",
      "The client generated request id of the message.", G_MININT32, G_MAXINT32, 0, STATIC_RW);
  message_props[PROP_RESPONSE_TO] = g_param_spec_int ("response-to", "Response To",
      "The request id the message is in response to.", G_MININT32, G_MAXINT32, 0, STATIC_RW);
  // Has to follow the creation of the specs, because it registers whatever the array holds from
  // slot 1 up to the given count.
  g_object_class_install_properties (object_class, N_MESSAGE_PROPS, message_props);
}

// Nothing to do here: GObject hands out zero-filled instance memory, so both ids start at 0, the
// reply at NULL and paused at FALSE. The empty init functions of the subclasses rely on the same
// thing.
static void
mongo_message_init (MongoMessage *)
{
}

static MongoMessagePrivate *
message_priv (MongoMessage *message)
{
  return static_cast<MongoMessagePrivate *> (mongo_message_get_instance_private (message));
}

gint32
mongo_message_get_request_id (MongoMessage *message)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE (message), 0);
  return message_priv (message)->request_id;
}

// A reply that is already attached does not follow a later change of this id, because its response
// id was copied when it was attached. Set the request id first.
void
mongo_message_set_request_id (MongoMessage *message, gint32 request_id)
{
  g_return_if_fail (MONGO_IS_MESSAGE (message));
  message_priv (message)->request_id = request_id;
  g_object_notify_by_pspec (G_OBJECT (message), message_props[PROP_REQUEST_ID]);
}

gint32
mongo_message_get_response_to (MongoMessage *message)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE (message), 0);
  return message_priv (message)->response_to;
}

void
mongo_message_set_response_to (MongoMessage *message, gint32 response_to)
{
  g_return_if_fail (MONGO_IS_MESSAGE (message));
  message_priv (message)->response_to = response_to;
  g_object_notify_by_pspec (G_OBJECT (message), message_props[PROP_RESPONSE_TO]);
}

// Lends the reply without adding a reference. It may be freed once this message drops or replaces
// it, so a caller that needs it longer must take a reference.
MongoMessage *
mongo_message_get_reply (MongoMessage *message)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE (message), NULL);
  return message_priv (message)->reply;
}

// Attaches a reply and stamps it with this message's request id, which is how the two are matched:
// for request id 7, the reply's response id becomes 7. A floating reply becomes owned by the
// message, an already owned one gains a reference, and NULL removes the current reply.
void
mongo_message_set_reply (MongoMessage *message, MongoMessage *reply)
{
  g_return_if_fail (MONGO_IS_MESSAGE (message));
  g_return_if_fail (reply == NULL || MONGO_IS_MESSAGE (reply));
  MongoMessagePrivate *priv = message_priv (message);
  if (reply)
    {
      // This has to come first. It keeps the reply alive through the notification sent by the next
      // call, and if the same reply is already attached, it stops the clear below from dropping
      // the last reference.
      g_object_ref_sink (reply);
      mongo_message_set_response_to (reply, priv->request_id);
    }
  g_clear_object (&priv->reply);
  priv->reply = reply;
}

// Builds a reply around at most one document and attaches it, replacing an earlier reply. With a
// NULL bson the reply carries flags and a document count of 0.
void
mongo_message_set_reply_bson (MongoMessage *message, MongoReplyFlags flags, MongoBson *bson)
{
  g_return_if_fail (MONGO_IS_MESSAGE (message));
  // The new reply has a floating reference that is not released in this function, because
  // mongo_message_set_reply sinks it and so becomes the owner.
  MongoMessage *reply = MONGO_MESSAGE (g_object_new (MONGO_TYPE_MESSAGE_REPLY, "request-id", -1,
      "response-to", mongo_message_get_request_id (message), NULL));
  MongoMessageReply *r = MONGO_MESSAGE_REPLY (reply);
  mongo_message_reply_set_flags (r, flags);
  // A single node on the stack is enough: mongo_message_reply_set_documents copies the nodes and
  // takes its own reference to the document, so nothing points at this node after the call.
  GList one = { bson, NULL, NULL };
  mongo_message_reply_set_documents (r, bson ? &one : NULL);
  mongo_message_set_reply (message, reply);
}

gboolean
_mongo_message_get_paused (MongoMessage *message)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE (message), FALSE);
  return message_priv (message)->paused;
}

void
_mongo_message_set_paused (MongoMessage *message, gboolean paused)
{
  g_return_if_fail (MONGO_IS_MESSAGE (message));
  message_priv (message)->paused = paused;
}

// Parses a message body into an existing instance. The data must start after the message header,
// as the parsers begin at their first body field and set neither id. FALSE means a bad argument, a
// class without a parser or bytes that the parser rejects. Several parsers store fields while they
// read, so after FALSE the message may hold a mix of old and new values.
gboolean
mongo_message_load_from_data (MongoMessage *message, const guint8 *data, gsize length)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE (message), FALSE);
  g_return_val_if_fail (data != NULL || length == 0, FALSE);
  MongoMessageClass *klass = MONGO_MESSAGE_GET_CLASS (message);
  if (!klass->load_from_data)
    return FALSE;
  // An empty body may arrive with a NULL pointer. The parsers then get a real address with length
  // 0 and need no NULL check of their own.
  static const guint8 nothing[1] = { 0 };
  return klass->load_from_data (message, data ? data : nothing, length);
}

// Serialises the message through its class. The subclasses hand both ids and the operation code to
// the Writer ahead of the body, so the output is not in the form that mongo_message_load_from_data
// takes, which is the body alone.
guint8 *
mongo_message_save_to_data (MongoMessage *message, gsize *length)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE (message), NULL);
  g_return_val_if_fail (length != NULL, NULL);
  *length = 0;
  // The length is already zeroed at this point, so a class without a save function, or one that
  // declines to save, leaves the caller with NULL and 0 and not with a stale length.
  MongoMessageClass *klass = MONGO_MESSAGE_GET_CLASS (message);
  if (!klass->save_to_data)
    return NULL;
  return klass->save_to_data (message, length);
}

/* Shorthands for the subclasses' property tables.  */

static GParamSpec *
text_prop (const char *name, const char *nick, const char *blurb)
{
  return g_param_spec_string (name, nick, blurb, NULL, STATIC_RW);
}

static GParamSpec *
bson_prop (const char *name, const char *nick, const char *blurb)
{
  // Filling a GValue from a boxed property runs the boxed type's copy function, so whoever reads
  // the property owns the result. The plain getters below lend their documents instead.
  return g_param_spec_boxed (name, nick, blurb, MONGO_TYPE_BSON, STATIC_RW);
}

static GParamSpec *
flags_prop (GType type, const char *blurb)
{
  // The property name is fixed, so a class can use this helper once. The type must be a registered
  // flags type, since GObject takes the set of accepted bits from it.
  return g_param_spec_flags ("flags", "Flags", blurb, type, 0, STATIC_RW);
}

static GParamSpec *
uint_prop (const char *name, const char *nick, const char *blurb)
{
  // The range covers the full 32 bits because the fields behind these properties hold signed wire
  // values reinterpreted as unsigned, which can land anywhere in it.
  return g_param_spec_uint (name, nick, blurb, 0, G_MAXUINT32, 0, STATIC_RW);
}

static GParamSpec *
cursor_prop (const char *blurb)
{
  return g_param_spec_uint64 ("cursor-id", "Cursor Id", blurb, 0, G_MAXUINT64, 0, STATIC_RW);
}

#define COLLECTION_BLURB "The db.collection name."

/* Reply.  */

struct _MongoMessageReply {
  // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
  // parent, at the same address. This holds for the other message structs too.
  MongoMessage parent_instance;
  guint64 cursor_id = 0;
  // Owned list in wire order, with one owned reference per document. NULL means that there are no
  // documents.
  GList *documents;
  MongoReplyFlags flags;
  // Position of this batch in the result set.
  guint offset;
};

G_DEFINE_TYPE (MongoMessageReply, mongo_message_reply, MONGO_TYPE_MESSAGE)

enum {
  PROP_REPLY_0,
  // Derived from the list length and read-only, which is why set_property has no case for it.
  PROP_REPLY_COUNT,
  PROP_REPLY_CURSOR_ID,
  PROP_REPLY_FLAGS,
  PROP_REPLY_OFFSET,
  N_REPLY_PROPS
};
static GParamSpec *reply_props[N_REPLY_PROPS];

// Reads flags, cursor id, offset and count, then that many documents. The instance is not touched
// until the complete list has been parsed, so a rejected body leaves the reply as it was. The
// fields are then written directly, without property notifications.
static gboolean
reply_load (MongoMessage *message, const guint8 *body, gsize length)
{
  MongoMessageReply *reply = MONGO_MESSAGE_REPLY (message);
  // The fixed part is 4 bytes of flags, 8 of cursor id, 4 of offset and 4 of count, 20 in all.
  // With that established the four reads below cannot run short, so their results are not tested.
  if (length < 20)
    return FALSE;
  Reader r{ body, length };
  gint32 flags = 0, offset = 0, count = 0;
  guint64 cursor_id = 0;
  r.i32 (&flags);
  r.u64 (&cursor_id);
  r.i32 (&offset);
  r.i32 (&count);
  /* Each document costs far more held than its five bytes on the wire: a
   * reply of more than this many is refused, not held. */
  if (count < 0 || count > MONGO_MESSAGE_REPLY_MAX_DOCUMENTS)
    return FALSE;
  GList *documents = NULL;
  for (gint32 i = 0; i < count; i++)
    {
      MongoBson *b = r.doc ();
      if (!b)
        {
          // The documents parsed so far belong to this local list alone and would leak if the
          // function simply returned.
          free_documents (&documents);
          return FALSE;
        }
      documents = g_list_prepend (documents, b);
    }
  documents = g_list_reverse (documents);
  free_documents (&reply->documents);
  reply->documents = documents;
  reply->cursor_id = cursor_id;
  // Keeps the low four bits: a wire value of 0x18 is stored as 0x8.
  reply->flags = wire_flags<MongoReplyFlags> (flags, 0xf);
  reply->offset = static_cast<guint> (offset);
  return TRUE;
}

static guint8 *
reply_save (MongoMessage *message, gsize *length)
{
  MongoMessageReply *reply = MONGO_MESSAGE_REPLY (message);
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  w.i32 (reply->flags);
  w.u64 (reply->cursor_id);
  w.i32 (static_cast<gint32> (reply->offset));
  // The count comes from the list itself, so it cannot disagree with the number of documents
  // written by the loop below.
  w.i32 (static_cast<gint32> (g_list_length (reply->documents)));
  for (GList *l = reply->documents; l; l = l->next)
    w.doc (static_cast<MongoBson *> (l->data));
  return w.finish (length);
}

// Releases what this class owns and then calls the parent's finalize, so teardown runs from the
// derived class to the base. The attached reply has already gone in dispose.
static void
mongo_message_reply_finalize (GObject *object)
{
  free_documents (&MONGO_MESSAGE_REPLY (object)->documents);
  G_OBJECT_CLASS (mongo_message_reply_parent_class)->finalize (object);
}

static void
mongo_message_reply_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoMessageReply *reply = MONGO_MESSAGE_REPLY (object);
  switch (id)
    {
    case PROP_REPLY_COUNT:
      g_value_set_uint (value, mongo_message_reply_get_count (reply));
      break;
    case PROP_REPLY_CURSOR_ID:
      g_value_set_uint64 (value, reply->cursor_id);
      break;
    case PROP_REPLY_FLAGS:
      g_value_set_flags (value, reply->flags);
      break;
    case PROP_REPLY_OFFSET:
      g_value_set_uint (value, reply->offset);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_reply_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoMessageReply *reply = MONGO_MESSAGE_REPLY (object);
  switch (id)
    {
    case PROP_REPLY_CURSOR_ID:
      mongo_message_reply_set_cursor_id (reply, g_value_get_uint64 (value));
      break;
    case PROP_REPLY_FLAGS:
      mongo_message_reply_set_flags (reply, static_cast<MongoReplyFlags> (g_value_get_flags (value)));
      break;
    case PROP_REPLY_OFFSET:
      mongo_message_reply_set_offset (reply, g_value_get_uint (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_reply_class_init (MongoMessageReplyClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  object_class->finalize = mongo_message_reply_finalize;
  object_class->get_property = mongo_message_reply_get_property;
  object_class->set_property = mongo_message_reply_set_property;
  // The operation code belongs to the class, not the instance: the save function reads it back
  // through MONGO_MESSAGE_GET_CLASS. The two pointers set after it are the ones the base entry
  // points call, and leaving one unset would make the matching entry point fail.
  message_class->operation = MONGO_OPERATION_REPLY;
  message_class->load_from_data = reply_load;
  message_class->save_to_data = reply_save;
  // Built by hand because uint_prop makes properties writable, and this one has no setter.
  reply_props[PROP_REPLY_COUNT]
      = g_param_spec_uint ("count", "Count", "The number of documents.", 0, G_MAXUINT32, 0, STATIC_RO);
  reply_props[PROP_REPLY_CURSOR_ID] = cursor_prop ("The cursor identifier.");
  reply_props[PROP_REPLY_FLAGS] = flags_prop (mongo_reply_flags_get_type (), "The reply flags.");
  reply_props[PROP_REPLY_OFFSET]
      = uint_prop ("offset", "Offset", "The offset of the documents in the result set.");
  g_object_class_install_properties (object_class, N_REPLY_PROPS, reply_props);
}

static void
mongo_message_reply_init (MongoMessageReply *)
{
}

// Walks the whole list at each call, so the cost grows with the number of documents.
guint
mongo_message_reply_get_count (MongoMessageReply *reply)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_REPLY (reply), 0);
  return g_list_length (reply->documents);
}

guint64
mongo_message_reply_get_cursor_id (MongoMessageReply *reply)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_REPLY (reply), 0);
  return reply->cursor_id;
}

void
mongo_message_reply_set_cursor_id (MongoMessageReply *reply, guint64 cursor_id)
{
  g_return_if_fail (MONGO_IS_MESSAGE_REPLY (reply));
  reply->cursor_id = cursor_id;
  g_object_notify_by_pspec (G_OBJECT (reply), reply_props[PROP_REPLY_CURSOR_ID]);
}

// Returns the reply's own list, with no copy and no added references. The caller must not free or
// alter it, and the nodes are gone once documents are set or loaded again.
GList *
mongo_message_reply_get_documents (MongoMessageReply *reply)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_REPLY (reply), NULL);
  return reply->documents;
}

// Copies the nodes and adds a reference to each document, so the caller still owns the list it
// passed in. NULL empties the reply.
void
mongo_message_reply_set_documents (MongoMessageReply *reply, GList *documents)
{
  g_return_if_fail (MONGO_IS_MESSAGE_REPLY (reply));
  // Copying before freeing allows a caller to pass in the list it got from
  // mongo_message_reply_get_documents.
  GList *copy = copy_documents (documents);
  free_documents (&reply->documents);
  reply->documents = copy;
  // The list itself is not a property, so the change is announced through the count derived from
  // it, even if the number of documents stays the same.
  g_object_notify_by_pspec (G_OBJECT (reply), reply_props[PROP_REPLY_COUNT]);
}

MongoReplyFlags
mongo_message_reply_get_flags (MongoMessageReply *reply)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_REPLY (reply), MONGO_REPLY_NONE);
  return reply->flags;
}

void
mongo_message_reply_set_flags (MongoMessageReply *reply, MongoReplyFlags flags)
{
  g_return_if_fail (MONGO_IS_MESSAGE_REPLY (reply));
  reply->flags = flags;
  g_object_notify_by_pspec (G_OBJECT (reply), reply_props[PROP_REPLY_FLAGS]);
}

guint
mongo_message_reply_get_offset (MongoMessageReply *reply)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_REPLY (reply), 0);
  return reply->offset;
}

void
mongo_message_reply_set_offset (MongoMessageReply *reply, guint offset)
{
  g_return_if_fail (MONGO_IS_MESSAGE_REPLY (reply));
  reply->offset = offset;
  g_object_notify_by_pspec (G_OBJECT (reply), reply_props[PROP_REPLY_OFFSET]);
}

/* Msg.  */

struct _MongoMessageMsg {
  MongoMessage parent_instance;
  // Owned copy, or NULL until a text is set or loaded.
  gchar *message;
};

G_DEFINE_TYPE (MongoMessageMsg, mongo_message_msg, MONGO_TYPE_MESSAGE)

enum {
  PROP_MSG_0,
  PROP_MSG_MESSAGE,
  N_MSG_PROPS
};
static GParamSpec *msg_props[N_MSG_PROPS];

static gboolean
msg_load (MongoMessage *message, const guint8 *body, gsize length)
{
  Reader r{ body, length };
  const gchar *text;
  gsize len;
  if (!r.text (&text, &len, true))
    return FALSE;
  // The setter makes its own copy, so the message does not depend on the parsed bytes once loading
  // has finished. The collection names in the other parsers are handled the same way.
  mongo_message_msg_set_message (MONGO_MESSAGE_MSG (message), text);
  return TRUE;
}

static guint8 *
msg_save (MongoMessage *message, gsize *length)
{
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  w.text (MONGO_MESSAGE_MSG (message)->message);
  return w.finish (length);
}

static void
mongo_message_msg_finalize (GObject *object)
{
  g_free (MONGO_MESSAGE_MSG (object)->message);
  G_OBJECT_CLASS (mongo_message_msg_parent_class)->finalize (object);
}

static void
mongo_message_msg_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == PROP_MSG_MESSAGE)
    g_value_set_string (value, MONGO_MESSAGE_MSG (object)->message);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
mongo_message_msg_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  if (id == PROP_MSG_MESSAGE)
    mongo_message_msg_set_message (MONGO_MESSAGE_MSG (object), g_value_get_string (value));
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
mongo_message_msg_class_init (MongoMessageMsgClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  object_class->finalize = mongo_message_msg_finalize;
  object_class->get_property = mongo_message_msg_get_property;
  object_class->set_property = mongo_message_msg_set_property;
  message_class->operation = MONGO_OPERATION_MSG;
  message_class->load_from_data = msg_load;
  message_class->save_to_data = msg_save;
  msg_props[PROP_MSG_MESSAGE] = text_prop ("message", "Message", "The message string.");
  g_object_class_install_properties (object_class, N_MSG_PROPS, msg_props);
}

static void
mongo_message_msg_init (MongoMessageMsg *)
{
}

// The string belongs to the message and is freed when another one is set, so copy it to keep it
// longer. The collection getters of the other classes work alike.
const gchar *
mongo_message_msg_get_message (MongoMessageMsg *msg)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_MSG (msg), NULL);
  return msg->message;
}

void
mongo_message_msg_set_message (MongoMessageMsg *msg, const gchar *message)
{
  g_return_if_fail (MONGO_IS_MESSAGE_MSG (msg));
  replace_text (&msg->message, message);
  g_object_notify_by_pspec (G_OBJECT (msg), msg_props[PROP_MSG_MESSAGE]);
}

/* Update.  */

struct _MongoMessageUpdate {
  MongoMessage parent_instance;
  gchar *collection;
  MongoUpdateFlags flags;
  // Selects what to update. An owned reference, or NULL until set or loaded.
  MongoBson *query;
  // Describes the change to make, and follows the query on the wire. Owned like the query.
  MongoBson *update;
};

G_DEFINE_TYPE (MongoMessageUpdate, mongo_message_update, MONGO_TYPE_MESSAGE)

enum {
  PROP_UPDATE_0,
  PROP_UPDATE_COLLECTION,
  PROP_UPDATE_FLAGS,
  PROP_UPDATE_QUERY,
  PROP_UPDATE_UPDATE,
  N_UPDATE_PROPS
};
static GParamSpec *update_props[N_UPDATE_PROPS];

// Reads the collection, the flags, the query and the update document, in that order. Each value is
// stored as soon as it is read, so a failure part of the way through leaves the earlier ones
// replaced.
static gboolean
update_load (MongoMessage *message, const guint8 *body, gsize length)
{
  MongoMessageUpdate *update = MONGO_MESSAGE_UPDATE (message);
  if (length < 5)
    return FALSE;
  // Reading starts at offset 4, past a leading integer that update_save writes as 0 and that
  // nothing here interprets.
  Reader r{ body, length, 4 };
  const gchar *text;
  gsize len;
  gint32 flags;
  if (!r.text (&text, &len, false))
    return FALSE;
  mongo_message_update_set_collection (update, text);
  if (!r.i32 (&flags))
    return FALSE;
  mongo_message_update_set_flags (update, wire_flags<MongoUpdateFlags> (flags, 0x3));
  MongoBson *query = r.doc ();
  if (!query)
    return FALSE;
  // The Reader hands over a reference along with the document, so it is taken here. Going through
  // replace_bson would add a second reference that nobody releases.
  take_bson (&update->query, query);
  MongoBson *doc = r.doc ();
  if (!doc)
    return FALSE;
  take_bson (&update->update, doc);
  // Bytes left over after the second document make the load fail, although the fields have been
  // filled in by then.
  return r.remaining () == 0;
}

static guint8 *
update_save (MongoMessage *message, gsize *length)
{
  MongoMessageUpdate *update = MONGO_MESSAGE_UPDATE (message);
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  // Fills the place of the integer that update_load skips. Without it, a reader would skip the
  // first four bytes of the collection name instead.
  w.i32 (0);
  w.text (update->collection);
  w.i32 (update->flags);
  w.doc (update->query);
  w.doc (update->update);
  return w.finish (length);
}

static void
mongo_message_update_finalize (GObject *object)
{
  MongoMessageUpdate *update = MONGO_MESSAGE_UPDATE (object);
  g_free (update->collection);
  mongo_clear_bson (&update->query);
  mongo_clear_bson (&update->update);
  G_OBJECT_CLASS (mongo_message_update_parent_class)->finalize (object);
}

static void
mongo_message_update_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoMessageUpdate *update = MONGO_MESSAGE_UPDATE (object);
  switch (id)
    {
    case PROP_UPDATE_COLLECTION:
      g_value_set_string (value, update->collection);
      break;
    case PROP_UPDATE_FLAGS:
      g_value_set_flags (value, update->flags);
      break;
    case PROP_UPDATE_QUERY:
      g_value_set_boxed (value, update->query);
      break;
    case PROP_UPDATE_UPDATE:
      g_value_set_boxed (value, update->update);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_update_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoMessageUpdate *update = MONGO_MESSAGE_UPDATE (object);
  switch (id)
    {
    case PROP_UPDATE_COLLECTION:
      mongo_message_update_set_collection (update, g_value_get_string (value));
      break;
    case PROP_UPDATE_FLAGS:
      mongo_message_update_set_flags (update, static_cast<MongoUpdateFlags> (g_value_get_flags (value)));
      break;
    case PROP_UPDATE_QUERY:
      // g_value_get_boxed merely lends the document. The setter adds its own reference, so the
      // GValue can be unset afterwards without affecting the message.
      mongo_message_update_set_query (update, static_cast<MongoBson *> (g_value_get_boxed (value)));
      break;
    case PROP_UPDATE_UPDATE:
      mongo_message_update_set_update (update, static_cast<MongoBson *> (g_value_get_boxed (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_update_class_init (MongoMessageUpdateClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  object_class->finalize = mongo_message_update_finalize;
  object_class->get_property = mongo_message_update_get_property;
  object_class->set_property = mongo_message_update_set_property;
  message_class->operation = MONGO_OPERATION_UPDATE;
  message_class->load_from_data = update_load;
  message_class->save_to_data = update_save;
  update_props[PROP_UPDATE_COLLECTION] = text_prop ("collection", "Collection", COLLECTION_BLURB);
  update_props[PROP_UPDATE_FLAGS] = flags_prop (mongo_update_flags_get_type (), "The update flags.");
  update_props[PROP_UPDATE_QUERY] = bson_prop ("query", "Query", "The query to select the document.");
  update_props[PROP_UPDATE_UPDATE]
      = bson_prop ("update", "Update", "The description of the update to perform.");
  g_object_class_install_properties (object_class, N_UPDATE_PROPS, update_props);
}

static void
mongo_message_update_init (MongoMessageUpdate *)
{
}

const gchar *
mongo_message_update_get_collection (MongoMessageUpdate *update)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_UPDATE (update), NULL);
  return update->collection;
}

void
mongo_message_update_set_collection (MongoMessageUpdate *update, const gchar *collection)
{
  g_return_if_fail (MONGO_IS_MESSAGE_UPDATE (update));
  replace_text (&update->collection, collection);
  g_object_notify_by_pspec (G_OBJECT (update), update_props[PROP_UPDATE_COLLECTION]);
}

MongoUpdateFlags
mongo_message_update_get_flags (MongoMessageUpdate *update)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_UPDATE (update), MONGO_UPDATE_NONE);
  return update->flags;
}

void
mongo_message_update_set_flags (MongoMessageUpdate *update, MongoUpdateFlags flags)
{
  g_return_if_fail (MONGO_IS_MESSAGE_UPDATE (update));
  update->flags = flags;
  g_object_notify_by_pspec (G_OBJECT (update), update_props[PROP_UPDATE_FLAGS]);
}

// Lends the document without adding a reference; it may be freed when the query is replaced or the
// message goes away. NULL means that no query has been set.
const MongoBson *
mongo_message_update_get_query (MongoMessageUpdate *update)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_UPDATE (update), NULL);
  return update->query;
}

void
mongo_message_update_set_query (MongoMessageUpdate *update, MongoBson *query)
{
  g_return_if_fail (MONGO_IS_MESSAGE_UPDATE (update));
  replace_bson (&update->query, query);
  g_object_notify_by_pspec (G_OBJECT (update), update_props[PROP_UPDATE_QUERY]);
}

const MongoBson *
mongo_message_update_get_update (MongoMessageUpdate *update)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_UPDATE (update), NULL);
  return update->update;
}

// The trailing underscore sets the document apart from the message parameter, which already has
// the name update. The message adds its own reference to the document, and NULL clears the field.
void
mongo_message_update_set_update (MongoMessageUpdate *update, MongoBson *update_)
{
  g_return_if_fail (MONGO_IS_MESSAGE_UPDATE (update));
  replace_bson (&update->update, update_);
  g_object_notify_by_pspec (G_OBJECT (update), update_props[PROP_UPDATE_UPDATE]);
}

/* Insert.  */

struct _MongoMessageInsert {
  MongoMessage parent_instance;
  MongoInsertFlags flags;
  gchar *collection;
  // Owned list in wire order. While it is NULL the message cannot be saved.
  GList *documents;
};

G_DEFINE_TYPE (MongoMessageInsert, mongo_message_insert, MONGO_TYPE_MESSAGE)

enum {
  PROP_INSERT_0,
  PROP_INSERT_FLAGS,
  PROP_INSERT_COLLECTION,
  N_INSERT_PROPS
};
static GParamSpec *insert_props[N_INSERT_PROPS];

// The body carries no document count, so documents are read until the data runs out. Flags and
// collection are stored as they are read, but the list replaces the old one in a single step at
// the end.
static gboolean
insert_load (MongoMessage *message, const guint8 *body, gsize length)
{
  MongoMessageInsert *insert = MONGO_MESSAGE_INSERT (message);
  if (length < 4)
    return FALSE;
  Reader r{ body, length };
  gint32 flags;
  // The length check above covers these four bytes, so the result needs no test.
  r.i32 (&flags);
  mongo_message_insert_set_flags (insert, wire_flags<MongoInsertFlags> (flags, 0x1));
  const gchar *text;
  gsize len;
  if (!r.text (&text, &len, false))
    return FALSE;
  mongo_message_insert_set_collection (insert, text);
  GList *documents = NULL;
  // A BSON document opens with a four-byte length, so a shorter tail cannot start one: 1 to 3
  // trailing bytes end the loop and are ignored. A body without documents is accepted and leaves
  // the list empty.
  while (r.remaining () >= 4)
    {
      MongoBson *b = r.doc ();
      if (!b)
        {
          // Frees the documents gathered in this call; the message still holds its previous list.
          free_documents (&documents);
          return FALSE;
        }
      documents = g_list_prepend (documents, b);
    }
  free_documents (&insert->documents);
  insert->documents = g_list_reverse (documents);
  return TRUE;
}

static guint8 *
insert_save (MongoMessage *message, gsize *length)
{
  MongoMessageInsert *insert = MONGO_MESSAGE_INSERT (message);
  // An insert without documents is not serialised. The NULL returned here means that there is
  // nothing to send, not that an empty buffer was built.
  if (!insert->documents)
    return NULL;
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  w.i32 (insert->flags);
  w.text (insert->collection);
  // No count goes out with the documents, since a reader finds the end from the length of the
  // message.
  for (GList *l = insert->documents; l; l = l->next)
    w.doc (static_cast<MongoBson *> (l->data));
  return w.finish (length);
}

static void
mongo_message_insert_finalize (GObject *object)
{
  MongoMessageInsert *insert = MONGO_MESSAGE_INSERT (object);
  g_free (insert->collection);
  free_documents (&insert->documents);
  G_OBJECT_CLASS (mongo_message_insert_parent_class)->finalize (object);
}

static void
mongo_message_insert_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoMessageInsert *insert = MONGO_MESSAGE_INSERT (object);
  switch (id)
    {
    case PROP_INSERT_FLAGS:
      g_value_set_flags (value, insert->flags);
      break;
    case PROP_INSERT_COLLECTION:
      g_value_set_string (value, insert->collection);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_insert_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoMessageInsert *insert = MONGO_MESSAGE_INSERT (object);
  switch (id)
    {
    case PROP_INSERT_FLAGS:
      mongo_message_insert_set_flags (insert, static_cast<MongoInsertFlags> (g_value_get_flags (value)));
      break;
    case PROP_INSERT_COLLECTION:
      mongo_message_insert_set_collection (insert, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_insert_class_init (MongoMessageInsertClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  object_class->finalize = mongo_message_insert_finalize;
  object_class->get_property = mongo_message_insert_get_property;
  object_class->set_property = mongo_message_insert_set_property;
  message_class->operation = MONGO_OPERATION_INSERT;
  message_class->load_from_data = insert_load;
  message_class->save_to_data = insert_save;
  insert_props[PROP_INSERT_FLAGS] = flags_prop (mongo_insert_flags_get_type (), "The insertion flags.");
  insert_props[PROP_INSERT_COLLECTION] = text_prop ("collection", "Collection", COLLECTION_BLURB);
  g_object_class_install_properties (object_class, N_INSERT_PROPS, insert_props);
}

static void
mongo_message_insert_init (MongoMessageInsert *)
{
}

const gchar *
mongo_message_insert_get_collection (MongoMessageInsert *insert)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_INSERT (insert), NULL);
  return insert->collection;
}

void
mongo_message_insert_set_collection (MongoMessageInsert *insert, const gchar *collection)
{
  g_return_if_fail (MONGO_IS_MESSAGE_INSERT (insert));
  replace_text (&insert->collection, collection);
  g_object_notify_by_pspec (G_OBJECT (insert), insert_props[PROP_INSERT_COLLECTION]);
}

// Lends the internal list on the same terms as mongo_message_reply_get_documents: it is not the
// caller's to free, and it lasts until the next set or load.
GList *
mongo_message_insert_get_documents (MongoMessageInsert *insert)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_INSERT (insert), NULL);
  return insert->documents;
}

// Copies the nodes first and frees the old list second, so the message's own list may be passed
// back in. This class has no property for its documents, and so no notification is sent.
void
mongo_message_insert_set_documents (MongoMessageInsert *insert, GList *documents)
{
  g_return_if_fail (MONGO_IS_MESSAGE_INSERT (insert));
  GList *copy = copy_documents (documents);
  free_documents (&insert->documents);
  insert->documents = copy;
}

MongoInsertFlags
mongo_message_insert_get_flags (MongoMessageInsert *insert)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_INSERT (insert), MONGO_INSERT_NONE);
  return insert->flags;
}

void
mongo_message_insert_set_flags (MongoMessageInsert *insert, MongoInsertFlags flags)
{
  g_return_if_fail (MONGO_IS_MESSAGE_INSERT (insert));
  insert->flags = flags;
  g_object_notify_by_pspec (G_OBJECT (insert), insert_props[PROP_INSERT_FLAGS]);
}

/* Query.  */

struct _MongoMessageQuery {
  MongoMessage parent_instance;
  gchar *collection;
  MongoQueryFlags flags;
  // Signed on the wire and held here as the same 32 bits read as unsigned. The same goes for skip.
  guint limit;
  MongoBson *query;
  // Optional selection of the fields to return. NULL leaves it out of the saved message.
  MongoBson *fields;
  guint skip;
};

G_DEFINE_TYPE (MongoMessageQuery, mongo_message_query, MONGO_TYPE_MESSAGE)

enum {
  PROP_QUERY_0,
  PROP_QUERY_COLLECTION,
  PROP_QUERY_FIELDS,
  PROP_QUERY_FLAGS,
  PROP_QUERY_LIMIT,
  PROP_QUERY_QUERY,
  PROP_QUERY_SKIP,
  N_QUERY_PROPS
};
static GParamSpec *query_props[N_QUERY_PROPS];

// Reads flags, collection, skip, limit, the query document and, if there are bytes left for it,
// the fields document. Values are stored along the way, so a failure keeps those already read.
static gboolean
query_load (MongoMessage *message, const guint8 *body, gsize length)
{
  MongoMessageQuery *query = MONGO_MESSAGE_QUERY (message);
  if (length <= 4)
    return FALSE;
  Reader r{ body, length };
  gint32 flags, skip, limit;
  r.i32 (&flags);
  // The mask drops bit 0 and keeps bits 1 to 7: 0x05 on the wire is stored as 0x04.
  mongo_message_query_set_flags (query, wire_flags<MongoQueryFlags> (flags, 0xfe));
  const gchar *text;
  gsize len;
  if (!r.text (&text, &len, false))
    return FALSE;
  mongo_message_query_set_collection (query, text);
  // Exactly four bytes would be enough for skip but would leave nothing for the limit and the
  // query that must follow, so such a body is rejected before skip is stored. The test before the
  // limit works the same way.
  if (r.remaining () <= 4 || !r.i32 (&skip))
    return FALSE;
  // A wire value of -1 becomes 4294967295 in the unsigned field. query_save casts it back, so -1
  // goes out again unchanged.
  mongo_message_query_set_skip (query, static_cast<guint> (skip));
  if (r.remaining () <= 4 || !r.i32 (&limit))
    return FALSE;
  mongo_message_query_set_limit (query, static_cast<guint> (limit));
  // The smallest BSON document takes five bytes, a four-byte length and a closing zero, so four or
  // fewer cannot hold the query.
  if (r.remaining () <= 4)
    return FALSE;
  MongoBson *doc = r.doc ();
  if (!doc)
    return FALSE;
  mongo_message_query_take_query (query, doc);
  // Whether the optional document is present is judged by the bytes left. With 0 left the load
  // succeeds without it; with 1 to 4 left nothing more is read and the final check fails.
  if (r.remaining () > 4)
    {
      MongoBson *fields = r.doc ();
      if (!fields)
        return FALSE;
      mongo_message_query_take_fields (query, fields);
    }
  return r.remaining () == 0;
}

static guint8 *
query_save (MongoMessage *message, gsize *length)
{
  MongoMessageQuery *query = MONGO_MESSAGE_QUERY (message);
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  w.i32 (query->flags);
  w.text (query->collection);
  w.i32 (static_cast<gint32> (query->skip));
  w.i32 (static_cast<gint32> (query->limit));
  w.doc (query->query);
  // The document is left out altogether when unset, because a reader recognises its absence by the
  // message ending after the query.
  if (query->fields)
    w.doc (query->fields);
  return w.finish (length);
}

static void
mongo_message_query_finalize (GObject *object)
{
  MongoMessageQuery *query = MONGO_MESSAGE_QUERY (object);
  g_free (query->collection);
  mongo_clear_bson (&query->query);
  mongo_clear_bson (&query->fields);
  G_OBJECT_CLASS (mongo_message_query_parent_class)->finalize (object);
}

static void
mongo_message_query_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoMessageQuery *query = MONGO_MESSAGE_QUERY (object);
  switch (id)
    {
    case PROP_QUERY_COLLECTION:
      g_value_set_string (value, query->collection);
      break;
    case PROP_QUERY_FIELDS:
      g_value_set_boxed (value, query->fields);
      break;
    case PROP_QUERY_FLAGS:
      g_value_set_flags (value, query->flags);
      break;
    case PROP_QUERY_LIMIT:
      g_value_set_uint (value, query->limit);
      break;
    case PROP_QUERY_QUERY:
      g_value_set_boxed (value, query->query);
      break;
    case PROP_QUERY_SKIP:
      g_value_set_uint (value, query->skip);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_query_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoMessageQuery *query = MONGO_MESSAGE_QUERY (object);
  switch (id)
    {
    case PROP_QUERY_COLLECTION:
      mongo_message_query_set_collection (query, g_value_get_string (value));
      break;
    case PROP_QUERY_FIELDS:
      mongo_message_query_set_fields (query, static_cast<MongoBson *> (g_value_get_boxed (value)));
      break;
    case PROP_QUERY_FLAGS:
      mongo_message_query_set_flags (query, static_cast<MongoQueryFlags> (g_value_get_flags (value)));
      break;
    case PROP_QUERY_LIMIT:
      mongo_message_query_set_limit (query, g_value_get_uint (value));
      break;
    case PROP_QUERY_QUERY:
      mongo_message_query_set_query (query, static_cast<MongoBson *> (g_value_get_boxed (value)));
      break;
    case PROP_QUERY_SKIP:
      mongo_message_query_set_skip (query, g_value_get_uint (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_query_class_init (MongoMessageQueryClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  object_class->finalize = mongo_message_query_finalize;
  object_class->get_property = mongo_message_query_get_property;
  object_class->set_property = mongo_message_query_set_property;
  message_class->operation = MONGO_OPERATION_QUERY;
  message_class->load_from_data = query_load;
  message_class->save_to_data = query_save;
  query_props[PROP_QUERY_COLLECTION]
      = text_prop ("collection", "Collection", "The db.collection name to query.");
  query_props[PROP_QUERY_FIELDS] = bson_prop ("fields", "Fields", "A bson containing the fields to return.");
  query_props[PROP_QUERY_FLAGS] = flags_prop (mongo_query_flags_get_type (), "The query flags.");
  query_props[PROP_QUERY_LIMIT] = uint_prop ("limit", "Limit", "The maximum number of returned documents.");
  query_props[PROP_QUERY_QUERY]
      = bson_prop ("query", "MessageQuery", "A bson containing the query to perform.");
  query_props[PROP_QUERY_SKIP] = uint_prop ("skip", "Skip", "The number of matching documents to skip.");
  g_object_class_install_properties (object_class, N_QUERY_PROPS, query_props);
}

static void
mongo_message_query_init (MongoMessageQuery *)
{
}

const gchar *
mongo_message_query_get_collection (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), NULL);
  return query->collection;
}

void
mongo_message_query_set_collection (MongoMessageQuery *query, const gchar *collection)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  replace_text (&query->collection, collection);
  g_object_notify_by_pspec (G_OBJECT (query), query_props[PROP_QUERY_COLLECTION]);
}

const MongoBson *
mongo_message_query_get_fields (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), NULL);
  return query->fields;
}

// Adds a reference and passes it to the take variant, which stores and notifies. The reference is
// added before the old document is released, so setting the current document again keeps it alive.
void
mongo_message_query_set_fields (MongoMessageQuery *query, MongoBson *fields)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  mongo_message_query_take_fields (query, fields ? mongo_bson_ref (fields) : NULL);
}

// Takes over the caller's reference. query_load uses it for documents it has just been given by
// the Reader, which would leak through the set variant. NULL clears the field.
void
mongo_message_query_take_fields (MongoMessageQuery *query, MongoBson *fields)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  take_bson (&query->fields, fields);
  g_object_notify_by_pspec (G_OBJECT (query), query_props[PROP_QUERY_FIELDS]);
}

MongoQueryFlags
mongo_message_query_get_flags (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), MONGO_QUERY_NONE);
  return query->flags;
}

void
mongo_message_query_set_flags (MongoMessageQuery *query, MongoQueryFlags flags)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  query->flags = flags;
  g_object_notify_by_pspec (G_OBJECT (query), query_props[PROP_QUERY_FLAGS]);
}

guint
mongo_message_query_get_limit (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), 0);
  return query->limit;
}

void
mongo_message_query_set_limit (MongoMessageQuery *query, guint limit)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  query->limit = limit;
  g_object_notify_by_pspec (G_OBJECT (query), query_props[PROP_QUERY_LIMIT]);
}

const MongoBson *
mongo_message_query_get_query (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), NULL);
  return query->query;
}

// The caller keeps its own reference; the one added here is what the take variant stores.
void
mongo_message_query_set_query (MongoMessageQuery *query, MongoBson *bson)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  mongo_message_query_take_query (query, bson ? mongo_bson_ref (bson) : NULL);
}

// The caller's reference passes to the message, so the caller must not release bson afterwards.
void
mongo_message_query_take_query (MongoMessageQuery *query, MongoBson *bson)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  take_bson (&query->query, bson);
  g_object_notify_by_pspec (G_OBJECT (query), query_props[PROP_QUERY_QUERY]);
}

guint
mongo_message_query_get_skip (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), 0);
  return query->skip;
}

void
mongo_message_query_set_skip (MongoMessageQuery *query, guint skip)
{
  g_return_if_fail (MONGO_IS_MESSAGE_QUERY (query));
  query->skip = skip;
  g_object_notify_by_pspec (G_OBJECT (query), query_props[PROP_QUERY_SKIP]);
}

// The legacy protocol sends a command as a query on a database's $cmd pseudo collection, so the
// end of the name decides: "test.$cmd" is a command and "test.users" is not. The dot is part of
// the suffix, so a bare "$cmd" does not count, and neither does an unset collection.
gboolean
mongo_message_query_is_command (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), FALSE);
  return query->collection && g_str_has_suffix (query->collection, ".$cmd");
}

// The name of a command is the key of the first element in its query document: { ping: 1 } gives
// "ping". Key order in that document therefore matters. Returns NULL if the message is not a
// command, has no query or has an empty one.
const gchar *
mongo_message_query_get_command_name (MongoMessageQuery *query)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_QUERY (query), NULL);
  if (!mongo_message_query_is_command (query) || !query->query)
    return NULL;
  MongoBsonIter iter;
  mongo_bson_iter_init (&iter, query->query);
  // A fresh iterator stands before the first element, so it has to be advanced once before a key
  // can be read. On an empty document that step fails.
  if (!mongo_bson_iter_next (&iter))
    return NULL;
  return mongo_bson_iter_get_key (&iter);
}

/* Getmore.  */

struct _MongoMessageGetmore {
  MongoMessage parent_instance;
  gchar *collection;
  // Names the server-side cursor to continue, as given to the client in the cursor id of an
  // earlier reply.
  guint64 cursor_id = 0;
  guint limit;
};

G_DEFINE_TYPE (MongoMessageGetmore, mongo_message_getmore, MONGO_TYPE_MESSAGE)

enum {
  PROP_GETMORE_0,
  PROP_GETMORE_COLLECTION,
  PROP_GETMORE_CURSOR_ID,
  PROP_GETMORE_LIMIT,
  N_GETMORE_PROPS
};
static GParamSpec *getmore_props[N_GETMORE_PROPS];

// Reads the collection, the limit and the cursor id, after skipping the leading integer. The
// collection is stored before the size of the rest is checked, while limit and cursor id are
// stored after it.
static gboolean
getmore_load (MongoMessage *message, const guint8 *body, gsize length)
{
  MongoMessageGetmore *getmore = MONGO_MESSAGE_GETMORE (message);
  if (length < 4)
    return FALSE;
  Reader r{ body, length, 4 };
  const gchar *text;
  gsize len;
  if (!r.text (&text, &len, false))
    return FALSE;
  mongo_message_getmore_set_collection (getmore, text);
  // What remains must be a 4-byte limit and an 8-byte cursor id. Testing for exactly 12 bytes
  // covers the two unchecked reads below and also rejects trailing data.
  if (r.remaining () != 12)
    return FALSE;
  gint32 limit = 0;
  guint64 cursor_id = 0;
  r.i32 (&limit);
  r.u64 (&cursor_id);
  mongo_message_getmore_set_limit (getmore, static_cast<guint> (limit));
  mongo_message_getmore_set_cursor_id (getmore, cursor_id);
  return TRUE;
}

static guint8 *
getmore_save (MongoMessage *message, gsize *length)
{
  MongoMessageGetmore *getmore = MONGO_MESSAGE_GETMORE (message);
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  w.i32 (0);
  w.text (getmore->collection);
  // The limit goes before the cursor id, as getmore_load expects. Swapping them would still
  // produce 12 bytes, so the length test on reading would not notice.
  w.i32 (static_cast<gint32> (getmore->limit));
  w.u64 (getmore->cursor_id);
  return w.finish (length);
}

static void
mongo_message_getmore_finalize (GObject *object)
{
  g_free (MONGO_MESSAGE_GETMORE (object)->collection);
  G_OBJECT_CLASS (mongo_message_getmore_parent_class)->finalize (object);
}

static void
mongo_message_getmore_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoMessageGetmore *getmore = MONGO_MESSAGE_GETMORE (object);
  switch (id)
    {
    case PROP_GETMORE_COLLECTION:
      g_value_set_string (value, getmore->collection);
      break;
    case PROP_GETMORE_CURSOR_ID:
      g_value_set_uint64 (value, getmore->cursor_id);
      break;
    case PROP_GETMORE_LIMIT:
      g_value_set_uint (value, getmore->limit);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_getmore_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoMessageGetmore *getmore = MONGO_MESSAGE_GETMORE (object);
  switch (id)
    {
    case PROP_GETMORE_COLLECTION:
      mongo_message_getmore_set_collection (getmore, g_value_get_string (value));
      break;
    case PROP_GETMORE_CURSOR_ID:
      mongo_message_getmore_set_cursor_id (getmore, g_value_get_uint64 (value));
      break;
    case PROP_GETMORE_LIMIT:
      mongo_message_getmore_set_limit (getmore, g_value_get_uint (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_getmore_class_init (MongoMessageGetmoreClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  object_class->finalize = mongo_message_getmore_finalize;
  object_class->get_property = mongo_message_getmore_get_property;
  object_class->set_property = mongo_message_getmore_set_property;
  message_class->operation = MONGO_OPERATION_GETMORE;
  message_class->load_from_data = getmore_load;
  message_class->save_to_data = getmore_save;
  getmore_props[PROP_GETMORE_COLLECTION] = text_prop ("collection", "Collection", COLLECTION_BLURB);
  getmore_props[PROP_GETMORE_CURSOR_ID] = cursor_prop ("The server side cursor identifier.");
  getmore_props[PROP_GETMORE_LIMIT]
      = uint_prop ("limit", "Limit", "The maximum number of documents to return.");
  g_object_class_install_properties (object_class, N_GETMORE_PROPS, getmore_props);
}

static void
mongo_message_getmore_init (MongoMessageGetmore *)
{
}

const gchar *
mongo_message_getmore_get_collection (MongoMessageGetmore *getmore)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_GETMORE (getmore), NULL);
  return getmore->collection;
}

void
mongo_message_getmore_set_collection (MongoMessageGetmore *getmore, const gchar *collection)
{
  g_return_if_fail (MONGO_IS_MESSAGE_GETMORE (getmore));
  replace_text (&getmore->collection, collection);
  g_object_notify_by_pspec (G_OBJECT (getmore), getmore_props[PROP_GETMORE_COLLECTION]);
}

guint64
mongo_message_getmore_get_cursor_id (MongoMessageGetmore *getmore)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_GETMORE (getmore), 0);
  return getmore->cursor_id;
}

void
mongo_message_getmore_set_cursor_id (MongoMessageGetmore *getmore, guint64 cursor_id)
{
  g_return_if_fail (MONGO_IS_MESSAGE_GETMORE (getmore));
  getmore->cursor_id = cursor_id;
  g_object_notify_by_pspec (G_OBJECT (getmore), getmore_props[PROP_GETMORE_CURSOR_ID]);
}

guint
mongo_message_getmore_get_limit (MongoMessageGetmore *getmore)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_GETMORE (getmore), 0);
  return getmore->limit;
}

void
mongo_message_getmore_set_limit (MongoMessageGetmore *getmore, guint limit)
{
  g_return_if_fail (MONGO_IS_MESSAGE_GETMORE (getmore));
  getmore->limit = limit;
  g_object_notify_by_pspec (G_OBJECT (getmore), getmore_props[PROP_GETMORE_LIMIT]);
}

/* Delete.  */

struct _MongoMessageDelete {
  MongoMessage parent_instance;
  gchar *collection;
  MongoDeleteFlags flags;
  // Owned reference to the document that selects what to delete, or NULL until set or loaded.
  MongoBson *query;
};

G_DEFINE_TYPE (MongoMessageDelete, mongo_message_delete, MONGO_TYPE_MESSAGE)

enum {
  PROP_DELETE_0,
  PROP_DELETE_COLLECTION,
  PROP_DELETE_FLAGS,
  PROP_DELETE_QUERY,
  N_DELETE_PROPS
};
static GParamSpec *delete_props[N_DELETE_PROPS];

// Reads the collection, the flags and one selector document, after skipping the leading integer.
// Collection and flags are stored on the way, but the selector is stored last, so a body with
// trailing bytes is refused with the old selector still in place.
static gboolean
delete_load (MongoMessage *message, const guint8 *body, gsize length)
{
  MongoMessageDelete *del = MONGO_MESSAGE_DELETE (message);
  if (length < 6)
    return FALSE;
  Reader r{ body, length, 4 };
  const gchar *text;
  gsize len;
  if (!r.text (&text, &len, true))
    return FALSE;
  mongo_message_delete_set_collection (del, text);
  gint32 flags;
  if (!r.i32 (&flags))
    return FALSE;
  // Bit 0 is the one flag bit kept, so 0x3 on the wire is stored as 0x1.
  mongo_message_delete_set_flags (del, wire_flags<MongoDeleteFlags> (flags, 0x1));
  MongoBson *query = r.doc ();
  if (!query)
    return FALSE;
  if (r.remaining () != 0)
    {
      // The document has not been stored yet, so the reference received from the Reader is still
      // held here and would leak without this call.
      mongo_bson_unref (query);
      return FALSE;
    }
  take_bson (&del->query, query);
  // take_bson just swaps the pointer, so the notification that mongo_message_delete_set_query
  // would send is sent here instead.
  g_object_notify_by_pspec (G_OBJECT (del), delete_props[PROP_DELETE_QUERY]);
  return TRUE;
}

static guint8 *
delete_save (MongoMessage *message, gsize *length)
{
  MongoMessageDelete *del = MONGO_MESSAGE_DELETE (message);
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  w.i32 (0);
  w.text (del->collection);
  w.i32 (del->flags);
  w.doc (del->query);
  return w.finish (length);
}

static void
mongo_message_delete_finalize (GObject *object)
{
  MongoMessageDelete *del = MONGO_MESSAGE_DELETE (object);
  g_free (del->collection);
  mongo_clear_bson (&del->query);
  G_OBJECT_CLASS (mongo_message_delete_parent_class)->finalize (object);
}

static void
mongo_message_delete_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoMessageDelete *del = MONGO_MESSAGE_DELETE (object);
  switch (id)
    {
    case PROP_DELETE_COLLECTION:
      g_value_set_string (value, del->collection);
      break;
    case PROP_DELETE_FLAGS:
      g_value_set_flags (value, del->flags);
      break;
    case PROP_DELETE_QUERY:
      g_value_set_boxed (value, del->query);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_delete_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoMessageDelete *del = MONGO_MESSAGE_DELETE (object);
  switch (id)
    {
    case PROP_DELETE_COLLECTION:
      mongo_message_delete_set_collection (del, g_value_get_string (value));
      break;
    case PROP_DELETE_FLAGS:
      mongo_message_delete_set_flags (del, static_cast<MongoDeleteFlags> (g_value_get_flags (value)));
      break;
    case PROP_DELETE_QUERY:
      mongo_message_delete_set_query (del, static_cast<MongoBson *> (g_value_get_boxed (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_message_delete_class_init (MongoMessageDeleteClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  object_class->finalize = mongo_message_delete_finalize;
  object_class->get_property = mongo_message_delete_get_property;
  object_class->set_property = mongo_message_delete_set_property;
  message_class->operation = MONGO_OPERATION_DELETE;
  message_class->load_from_data = delete_load;
  message_class->save_to_data = delete_save;
  delete_props[PROP_DELETE_COLLECTION] = text_prop ("collection", "Collection", COLLECTION_BLURB);
  delete_props[PROP_DELETE_FLAGS]
      = flags_prop (mongo_delete_flags_get_type (), "The delete flags for the opreation.");
  delete_props[PROP_DELETE_QUERY] = bson_prop ("query", "Query", "The query to select the document(s).");
  g_object_class_install_properties (object_class, N_DELETE_PROPS, delete_props);
}

static void
mongo_message_delete_init (MongoMessageDelete *)
{
}

// The parameter ends in an underscore because delete is a reserved word in C++.
const gchar *
mongo_message_delete_get_collection (MongoMessageDelete *delete_)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_DELETE (delete_), NULL);
  return delete_->collection;
}

void
mongo_message_delete_set_collection (MongoMessageDelete *delete_, const gchar *collection)
{
  g_return_if_fail (MONGO_IS_MESSAGE_DELETE (delete_));
  replace_text (&delete_->collection, collection);
  g_object_notify_by_pspec (G_OBJECT (delete_), delete_props[PROP_DELETE_COLLECTION]);
}

MongoDeleteFlags
mongo_message_delete_get_flags (MongoMessageDelete *delete_)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_DELETE (delete_), MONGO_DELETE_NONE);
  return delete_->flags;
}

void
mongo_message_delete_set_flags (MongoMessageDelete *delete_, MongoDeleteFlags flags)
{
  g_return_if_fail (MONGO_IS_MESSAGE_DELETE (delete_));
  delete_->flags = flags;
  g_object_notify_by_pspec (G_OBJECT (delete_), delete_props[PROP_DELETE_FLAGS]);
}

const MongoBson *
mongo_message_delete_get_query (MongoMessageDelete *delete_)
{
  g_return_val_if_fail (MONGO_IS_MESSAGE_DELETE (delete_), NULL);
  return delete_->query;
}

// The message adds its own reference and the caller keeps the one it had. NULL clears the
// selector.
void
mongo_message_delete_set_query (MongoMessageDelete *delete_, MongoBson *query)
{
  g_return_if_fail (MONGO_IS_MESSAGE_DELETE (delete_));
  replace_bson (&delete_->query, query);
  g_object_notify_by_pspec (G_OBJECT (delete_), delete_props[PROP_DELETE_QUERY]);
}

/* Kill cursors.  */

struct _MongoMessageKillCursors {
  MongoMessage parent_instance;
  // Heap array owned by the message, or NULL when there are no ids.
  guint64 *cursors;
  // Number of elements in cursors. The two change together, since kill_cursors_save trusts this
  // count when it reads the array.
  gsize n_cursors;
};

G_DEFINE_TYPE (MongoMessageKillCursors, mongo_message_kill_cursors, MONGO_TYPE_MESSAGE)

static gboolean
kill_cursors_load (MongoMessage *message, const guint8 *body, gsize length)
{
  MongoMessageKillCursors *kill = MONGO_MESSAGE_KILL_CURSORS (message);
  // The smallest body is the skipped integer plus the cursor count, 8 bytes, so the read of the
  // count below cannot run short.
  if (length < 8)
    return FALSE;
  Reader r{ body, length, 4 };
  gint32 count = 0;
  r.i32 (&count);
  if (count < 0)
    return FALSE;
  // An empty list is valid. It is handled apart so that an array from an earlier load is released
  // and the count reset without allocating anything.
  if (count == 0 && length == 8)
    {
      g_clear_pointer (&kill->cursors, g_free);
      kill->n_cursors = 0;
      return TRUE;
    }
  // Widening to 64 bits keeps the size computed below from overflowing: the largest count,
  // 2147483647, needs 8 + 8 * 2147483647 = 17179869184 bytes, which does not fit in 32 bits.
  guint64 n = static_cast<guint64> (count);
  // The length has to match the count exactly, so 2 cursors need 8 + 8 * 2 = 24 bytes. Because
  // this precedes the allocation, a large count in a short body allocates nothing. A count of 0
  // with extra bytes is refused here as well.
  if (count == 0 || length != 8 + 8 * n)
    return FALSE;
  guint64 *ids = g_new (guint64, n);
  for (guint64 i = 0; i < n; i++)
    r.u64 (&ids[i]);
  // The old array is freed after the new one has been filled, and no step from here on can fail,
  // so a rejected body leaves the previous ids intact.
  g_free (kill->cursors);
  kill->cursors = ids;
  kill->n_cursors = static_cast<gsize> (n);
  return TRUE;
}

static guint8 *
kill_cursors_save (MongoMessage *message, gsize *length)
{
  MongoMessageKillCursors *kill = MONGO_MESSAGE_KILL_CURSORS (message);
  Writer w (mongo_message_get_request_id (message), mongo_message_get_response_to (message),
      MONGO_MESSAGE_GET_CLASS (message)->operation);
  w.i32 (0);
  // A reader checks this count against the body length, so it must equal the number of ids written
  // by the loop below.
  w.i32 (static_cast<gint32> (kill->n_cursors));
  for (gsize i = 0; i < kill->n_cursors; i++)
    w.u64 (kill->cursors[i]);
  return w.finish (length);
}

// g_free accepts NULL, so a message that holds no ids needs no special case.
static void
mongo_message_kill_cursors_finalize (GObject *object)
{
  g_free (MONGO_MESSAGE_KILL_CURSORS (object)->cursors);
  G_OBJECT_CLASS (mongo_message_kill_cursors_parent_class)->finalize (object);
}

// Unlike the other message classes, this one installs no properties; its ids come in through the
// load function and go out through the save function.
static void
mongo_message_kill_cursors_class_init (MongoMessageKillCursorsClass *klass)
{
  MongoMessageClass *message_class = MONGO_MESSAGE_CLASS (klass);
  G_OBJECT_CLASS (klass)->finalize = mongo_message_kill_cursors_finalize;
  message_class->operation = MONGO_OPERATION_KILL_CURSORS;
  message_class->load_from_data = kill_cursors_load;
  message_class->save_to_data = kill_cursors_save;
}

// Zero-filled memory already stands for a NULL array and a count of 0, which kill_cursors_save
// writes as an empty list.
static void
mongo_message_kill_cursors_init (MongoMessageKillCursors *)
{
}
