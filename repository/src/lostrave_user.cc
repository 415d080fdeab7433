// Users: the lostrave_user table's records, their look-up, and logging
// them in and out on a connection.
#include <xevostra/lostrave_user.h>

#include <xevostra/lostrave_query_select.h>

#include "lostrave_core_query.h"
#include "lostrave_private.h"

#include <string.h>
#include <sys/random.h>

// Maps records of the lostrave_user table to GObjects and keeps track of who is logged in on a
// connection. Public functions check their arguments and mostly call through class slots, which
// user_class_init fills with the __lostrave_user functions; these go to the query layer and leave
// their outcome in the connection's error state. Passwords are left out of SQL conditions: rows
// are chosen by the other parameters and then checked against the stored digest. Login and logout
// share the connection's user pointer and users list, which hold separate references. Class init
// also describes the table and its columns for the query layer.
struct _LostraveUserPrivate {
  // Owned reference, NULL until set_person stores one or get_person loads it by person_guid.
  GObject *person;
  gchar *person_guid;
  // Property writes accept 0 to 2; 1 makes is_user true, 2 makes is_admin true, and 0, the initial
  // state, makes neither true.
  guint usertype;
  gchar *login;
  // Holds the text as it was set until create or update replaces it with its digest. After loading
  // from a row it holds the column's text.
  gchar *password;
  gboolean active;
  // Derived from auth_type by check_auth_type, or read from the row; it has no property setter.
  guint auth_type_id;
  gchar *auth_type;
  // Written by login and logout. Which user is current is decided by the connection's user
  // pointer, not by this flag.
  gboolean logged_in;
};

namespace {
const gchar *const TABLE = "lostrave_user";

// Passwords are kept as salted PBKDF2-HMAC-SHA256 digests, never as given.
const gchar *const HASH_PREFIX = "pbkdf2-sha256$";
// Used for new digests only. The count is stored inside the text, so changing it here leaves
// existing digests verifiable.
const guint HASH_ITERATIONS = 100000;
const gsize HASH_SALT = 16;
// Equals the SHA-256 output size, which is why pbkdf2 needs to compute just one block.
const gsize HASH_LENGTH = 32;

// Derives HASH_LENGTH bytes into out, which must have that much room. The password must not be
// NULL, as strlen is called on it; both callers see to that.
void
pbkdf2 (const gchar *password, const guint8 *salt, gsize salt_len, guint iterations, guint8 *out)
{
  // The keyed state is prepared once and copied for each round, because a GHmac cannot be updated
  // again after its digest is read. Copying also avoids processing the password anew each time.
  GHmac *keyed = g_hmac_new (G_CHECKSUM_SHA256, (const guchar *) password, strlen (password));
  guint8 block[HASH_LENGTH], u[HASH_LENGTH];
  gsize len = HASH_LENGTH;
  GHmac *h = g_hmac_copy (keyed);
  g_hmac_update (h, salt, salt_len);
  // PBKDF2 appends the block number, counted from 1, as four big-endian bytes to the salt.
  const guint8 index[4] = { 0, 0, 0, 1 };
  g_hmac_update (h, index, sizeof index);
  g_hmac_get_digest (h, u, &len);
  g_hmac_unref (h);
  memcpy (block, u, HASH_LENGTH);
  // Starts at 1 because the digest above was the first round: 100000 iterations mean 99999 passes
  // here. Each pass hashes the previous result and folds it into block by XOR.
  for (guint i = 1; i < iterations; i++)
    {
      h = g_hmac_copy (keyed);
      g_hmac_update (h, u, HASH_LENGTH);
      // g_hmac_get_digest overwrites len with the size it wrote, so the buffer size is set again
      // before each call.
      len = HASH_LENGTH;
      g_hmac_get_digest (h, u, &len);
      g_hmac_unref (h);
      for (gsize j = 0; j < HASH_LENGTH; j++)
        block[j] ^= u[j];
    }
  g_hmac_unref (keyed);
  memcpy (out, block, HASH_LENGTH);
}

gboolean
is_password_hash (const gchar *text)
{
  return text != NULL && g_str_has_prefix (text, HASH_PREFIX);
}

// Returns a new string for the caller to free. NULL is hashed like the empty password.
gchar *
hash_password (const gchar *password)
{
  guint8 salt[HASH_SALT], digest[HASH_LENGTH];
  if (getrandom (salt, sizeof salt, 0) != (gssize) sizeof salt)
    for (gsize i = 0; i < sizeof salt; i++)
      salt[i] = (guint8) g_random_int ();
  pbkdf2 (password != NULL ? password : "", salt, sizeof salt, HASH_ITERATIONS, digest);
  gchar *s = g_base64_encode (salt, sizeof salt), *d = g_base64_encode (digest, sizeof digest);
  // The text is prefix, count, salt and digest, with '$' between them, a character base64 does not
  // use. Here that is 14 + 6 + 1 + 24 + 1 + 44 = 90 characters, which the password column has to
  // hold in full.
  gchar *text = g_strdup_printf ("%s%u$%s$%s", HASH_PREFIX, HASH_ITERATIONS, s, d);
  g_free (s);
  g_free (d);
  return text;
}

// Whether PASSWORD is the one STORED stands for.
gboolean
password_matches (const gchar *stored, const gchar *password)
{
  if (stored == NULL || password == NULL)
    return FALSE;
  // A stored text without the prefix matches no password, not even an equal one.
  if (!is_password_hash (stored))
    return FALSE;
  // Past the prefix exactly three parts are expected: count, salt and digest. Any other number
  // leaves ok at FALSE.
  gchar **parts = g_strsplit (stored + strlen (HASH_PREFIX), "$", -1);
  gboolean ok = FALSE;
  if (g_strv_length (parts) == 3)
    {
      guint64 iterations = g_ascii_strtoull (parts[0], NULL, 10);
      gsize salt_len = 0, digest_len = 0;
      guchar *salt = g_base64_decode (parts[1], &salt_len);
      guchar *digest = g_base64_decode (parts[2], &digest_len);
      // The count must be at least 1 and fit the guint that pbkdf2 takes; text without a leading
      // number parses as 0 and is refused. The digest length is checked because the loop below
      // reads HASH_LENGTH bytes from it.
      if (iterations > 0 && iterations <= G_MAXUINT && digest_len == HASH_LENGTH)
        {
          guint8 computed[HASH_LENGTH];
          pbkdf2 (password, salt, salt_len, (guint) iterations, computed);
          guint8 diff = 0;
          // Collects the differences over the whole digest and does not stop at the first one, so
          // the time taken does not tell how many leading bytes agreed.
          for (gsize i = 0; i < HASH_LENGTH; i++)
            diff |= computed[i] ^ digest[i];
          ok = diff == 0;
        }
      g_free (salt);
      g_free (digest);
    }
  g_strfreev (parts);
  return ok;
}

// The password column is written as a digest: one already hashed is kept.
void
hash_user_password (LostraveUserPrivate *p)
{
  // Create and update call this before writing, and the digest stays in the object. Without this
  // check a second update would hash the digest itself and the password would no longer match.
  if (is_password_hash (p->password))
    return;
  gchar *hash = hash_password (p->password);
  g_free (p->password);
  p->password = hash;
}

enum {
  PROP_0,
  PROP_GUID,
  PROP_LOGIN,
  PROP_PASSWORD,
  PROP_ACTIVE,
  PROP_AUTHTYPE,
  PROP_AUTHTYPEID,
  PROP_USERTYPE,
  PROP_PERSON
};

gpointer parent_class = NULL;

// Borrowed pointer owned by the base object. It can be NULL, which callers test before use.
LostraveConnection *
connection_of (LostraveUser *self)
{
  return LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
}

// The boolean of a value as the "active" property takes it; FALSE when
// it cannot be converted (the flag is then left alone).
gboolean
to_boolean (const GValue *value, gboolean *flag)
{
  if (value == NULL || !G_IS_VALUE (value))
    {
      g_warning ("Invalid value (NULL). Converting to default FALSE boolean value");
      *flag = FALSE;
      return TRUE;
    }
  gint64 n = 0;
  const gchar *failure = NULL;
  if (G_VALUE_HOLDS_BOOLEAN (value))
    {
      *flag = g_value_get_boolean (value);
      return TRUE;
    }
  // The numeric branches only note the number and the warning text; the range check further down
  // is shared by them.
  if (G_VALUE_HOLDS_UINT (value))
    n = g_value_get_uint (value), failure = "Lostrave failed to convert guint to gboolean";
  else if (G_VALUE_HOLDS_INT (value))
    n = g_value_get_int (value), failure = "Lostrave failed to convert gint to gboolean";
  else if (G_VALUE_HOLDS_CHAR (value))
    n = g_value_get_schar (value), failure = "Lostrave failed to convert gchar to gboolean";
  else if (G_VALUE_HOLDS_STRING (value))
    {
      // Text is true when it starts with a nonzero number, such as "1"; NULL and "0" give FALSE.
      const gchar *text = g_value_get_string (value);
      *flag = text != NULL && g_ascii_strtoll (text, NULL, 10) != 0;
      return TRUE;
    }
  else
    {
      g_warning ("Can not convert %s to boolean", G_VALUE_TYPE_NAME (value));
      return FALSE;
    }
  // Numbers other than 0 and 1 are refused: 2 gives a warning and leaves the caller's flag as it
  // was.
  if (n != 0 && n != 1)
    {
      g_warning ("%s", failure);
      return FALSE;
    }
  *flag = n == 1;
  return TRUE;
}

// A missing column and a value of any type other than these three, a database NULL included, give
// 0.
guint
to_uint (const GValue *value)
{
  if (value == NULL || !G_IS_VALUE (value))
    return 0;
  if (G_VALUE_HOLDS_UINT (value))
    return g_value_get_uint (value);
  if (G_VALUE_HOLDS_INT (value))
    return (guint) g_value_get_int (value);
  if (G_VALUE_HOLDS_CHAR (value))
    return (guint) g_value_get_schar (value);
  return 0;
}

// Stores "" for NULL, so fields set through here are not NULL. The old string is freed before the
// copy is made, so text must not point into it.
void
replace_text (gchar **field, const gchar *text)
{
  g_free (*field);
  *field = g_strdup (text != NULL ? text : "");
}

// The guid, person and authtypeid properties are installed as readable only and have no case here.
// Changes stay in memory until create or update writes them.
void
user_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveUserPrivate *p = LOSTRAVE_USER (object)->priv;
  switch (id)
    {
    case PROP_LOGIN:
      replace_text (&p->login, g_value_get_string (value));
      break;
    case PROP_PASSWORD:
      replace_text (&p->password, g_value_get_string (value));
      break;
    case PROP_AUTHTYPE:
      replace_text (&p->auth_type, g_value_get_string (value));
      break;
    case PROP_ACTIVE:
      to_boolean (value, &p->active);
      break;
      case PROP_USERTYPE: {
        guint type = g_value_get_uint (value);
        // The property's own range goes up to G_MAXUINT32, so the limit is enforced here; a larger
        // type is dropped with a warning and the old one stays.
        if (type > 2)
          g_warning ("Invalid user type (%d).", type);
        else
          p->usertype = type;
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

void
user_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveUser *self = LOSTRAVE_USER (object);
  LostraveUserPrivate *p = self->priv;
  switch (id)
    {
    case PROP_GUID:
      g_value_set_string (value, LOSTRAVE_DBOBJECT (self)->dbpriv->guid);
      break;
    case PROP_LOGIN:
      g_value_set_string (value, p->login);
      break;
    case PROP_PASSWORD:
      g_value_set_string (value, p->password);
      break;
    case PROP_PERSON:
      g_value_set_string (value, p->person_guid);
      break;
    case PROP_ACTIVE:
      g_value_set_boolean (value, p->active);
      break;
    case PROP_AUTHTYPE:
      g_value_set_string (value, p->auth_type);
      break;
    case PROP_AUTHTYPEID:
      g_value_set_uint (value, p->auth_type_id);
      break;
    case PROP_USERTYPE:
      g_value_set_uint (value, p->usertype);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

void
user_dispose (GObject *object)
{
  // The person is released in dispose so that a reference cycle can be broken; clearing the field
  // lets dispose run again.
  g_clear_object (&LOSTRAVE_USER (object)->priv->person);
  G_OBJECT_CLASS (parent_class)->dispose (object);
}

void
user_finalize (GObject *object)
{
  LostraveUserPrivate *p = LOSTRAVE_USER (object)->priv;
  g_free (p->person_guid);
  g_free (p->login);
  g_free (p->password);
  g_free (p->auth_type);
  g_free (p);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

// Fills the class's delete_storage slot with a refusal, so the users table is not dropped through
// this class.
gboolean
user_delete_storage (LostraveConnection *, gpointer)
{
  g_warning ("lostrave_user storage can not be deleted");
  return FALSE;
}

// The value belongs to the model and is valid only while the model is. NULL means that the column
// does not exist or the value could not be read.
const GValue *
column_value (GdaDataModel *model, const gchar *name, gint row)
{
  gint col = gda_data_model_get_column_index (model, name);
  return col < 0 ? NULL : gda_data_model_get_value_at (model, col, row, NULL);
}

// Gives NULL for a missing value, a database NULL or another type. Types derived from string, such
// as LostraveGuid, count as strings.
const gchar *
text_of (const GValue *v)
{
  return v != NULL && G_VALUE_HOLDS_STRING (v) ? g_value_get_string (v) : NULL;
}

// Fills a user from ROW of a model whose columns are named after the
// user's properties (the class's full select list).
void
user_set_from_row (GObject *object, GdaDataModel *model, gint row)
{
  LostraveUser *self = LOSTRAVE_USER (object);
  LostraveUserPrivate *p = self->priv;
  // A guid, login or authentication type that is missing or not text leaves the field as it was,
  // without a warning.
  const GValue *guid = column_value (model, "guid", row);
  if (text_of (guid) != NULL)
    replace_text (&LOSTRAVE_DBOBJECT (self)->dbpriv->guid, text_of (guid));
  if (text_of (column_value (model, "login", row)) != NULL)
    replace_text (&p->login, text_of (column_value (model, "login", row)));
  struct {
    const gchar *column;
    gchar **field;
    const gchar *message;
  } checked[] = { { "password", &p->password,
                      "Invalid value type for user's password. Expected string, got %s" },
    { "person", &p->person_guid, "Invalid value type for user's person guid. Expected string, got %s" } };
  // These two columns are checked aloud: text is taken over, a database NULL keeps the old field
  // silently, and a missing column or another type gives a warning.
  for (auto &c : checked)
    {
      const GValue *v = column_value (model, c.column, row);
      if (v != NULL && G_VALUE_HOLDS_STRING (v))
        replace_text (c.field, g_value_get_string (v));
      else if (v == NULL || G_VALUE_TYPE (v) != GDA_TYPE_NULL)
        g_warning (c.message, v != NULL ? G_VALUE_TYPE_NAME (v) : "NULL");
    }
  const GValue *active = column_value (model, "active", row);
  if (active != NULL && G_VALUE_TYPE (active) != GDA_TYPE_NULL)
    to_boolean (active, &p->active);
  if (text_of (column_value (model, "authtype", row)) != NULL)
    replace_text (&p->auth_type, text_of (column_value (model, "authtype", row)));
  p->auth_type_id = to_uint (column_value (model, "authtypeid", row));
  p->usertype = to_uint (column_value (model, "usertype", row));
  // Marks the object as backed by a record, as a successful create does.
  LOSTRAVE_DBOBJECT (self)->dbpriv->is_in_storage = TRUE;
}

// The value of the parameter NAME as text, or NULL.
const gchar *
param_text (guint n_params, const LostraveUserParameter *parameters, const gchar *name)
{
  // Entries with the right name but no string value are passed over. The text returned still
  // belongs to the parameters array.
  for (guint i = 0; i < n_params; i++)
    if (g_strcmp0 (parameters[i].name, name) == 0 && G_VALUE_HOLDS_STRING (&parameters[i].value))
      return g_value_get_string (&parameters[i].value);
  return NULL;
}

} // namespace

// Finds one user by the given properties and returns a new reference, or NULL with the reason in
// the connection's error code.
LostraveUser *
__lostrave_user_get (LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters)
{
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  guint keys = 0;
  for (guint i = 0; i < n_params; i++)
    if (g_strcmp0 (parameters[i].name, "login") == 0 || g_strcmp0 (parameters[i].name, "authtype") == 0
        || g_strcmp0 (parameters[i].name, "guid") == 0)
      keys++;
  // At least two of the parameters must be login, authtype or guid. Login with authtype passes;
  // login with password counts one and is refused.
  if (keys < 2)
    {
      lostrave_connection_set_error (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE);
      return NULL;
    }
  gpointer klass = g_type_class_ref (LOSTRAVE_TYPE_USER);
  // One zeroed slot per parameter is enough, as a password takes none. n counts just the slots
  // that are filled.
  auto *conditions = g_new0 (LostraveCoreQueryCondition, n_params);
  guint n = 0;
  gboolean ok = TRUE;
  // A password is checked against the stored digest, not in SQL.
  gboolean has_password = FALSE;
  for (guint i = 0; i < n_params && ok; i++)
    {
      const LostraveUserParameter &param = parameters[i];
      LostraveCoreQueryCondition &c = conditions[n];
      if (g_strcmp0 (param.name, "password") == 0)
        {
          has_password = TRUE;
          continue;
        }
      if (g_strcmp0 (param.name, "authtype") == 0)
        {
          gint id = lostrave_core_auth_type_id_from_name (
              lorq, G_VALUE_HOLDS_STRING (&param.value) ? g_value_get_string (&param.value) : NULL);
          if (id == 0)
            {
              lostrave_set_error (
                  lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "Unknown authentication type");
              lostrave_core_connection_emit_error (lorq);
              ok = FALSE;
              break;
            }
          // Callers name the authentication type by text, but the condition is put on the numeric
          // id column.
          c.column = "auth_type_id";
          g_value_init (&c.value, G_TYPE_UINT);
          g_value_set_uint (&c.value, (guint) id);
        }
      else
        {
          // A name that is no property of the class is refused up front.
          c.column = param.name != NULL ? lostrave_core_class_get_property_colname (klass, param.name) : NULL;
          if (c.column == NULL || !G_IS_VALUE (&param.value))
            {
              lostrave_connection_set_error (lorq, LORQ_ERR_INVALID_PROPERTY);
              ok = FALSE;
              break;
            }
          g_value_init (&c.value, G_VALUE_TYPE (&param.value));
          g_value_copy (&param.value, &c.value);
        }
      // Reached only after the slot's value is initialised. A break above leaves n unchanged, so
      // the clean-up loop unsets exactly the initialised values.
      n++;
    }
  // The conditions and the class reference are still needed by this call and are released right
  // after it, on failure as well.
  GdaDataModel *model = ok ? lostrave_core_query_get_dbobject_model (lorq, klass, n, conditions) : NULL;
  for (guint i = 0; i < n; i++)
    g_value_unset (&conditions[i].value);
  g_free (conditions);
  g_type_class_unref (klass);
  if (!ok)
    return NULL;
  gint rows = model != NULL ? gda_data_model_get_n_rows (model) : 0;
  // NULL when the password parameter holds no string. has_password is kept apart for that case:
  // the check still takes place and no row matches.
  const gchar *password = param_text (n_params, parameters, "password");
  gint first = -1, matching = 0;
  for (gint row = 0; row < rows; row++)
    if (!has_password || password_matches (text_of (column_value (model, "password", row)), password))
      {
        if (first < 0)
          first = row;
        matching++;
      }
  // A wrong password, an unknown login and a query that gave no model all end in the same
  // NOT_EXISTS code.
  if (matching == 0)
    {
      g_clear_object (&model);
      lostrave_connection_set_error (lorq, LORQ_ERR_NOT_EXISTS);
      return NULL;
    }
  // Several matches are not fatal: the first row is still returned, but with LORQ_ERR_INTERNAL
  // set, so a caller can get a user and an error code together.
  if (matching > 1)
    {
      g_warning ("lostrave_user storage inconsistency. Found %d records. Expected one.", matching);
      lostrave_connection_set_error (lorq, LORQ_ERR_INTERNAL);
    }
  LostraveUser *user = LOSTRAVE_USER (g_object_new (LOSTRAVE_TYPE_USER, "connection", lorq, NULL));
  user_set_from_row (G_OBJECT (user), model, first);
  // The model can go now, because user_set_from_row copied the texts it took.
  g_object_unref (model);
  return user;
}

namespace {

void
user_set_from_data_model (LostraveDBObject *self, GdaDataModel *model, gint row, guint)
{
  user_set_from_row (G_OBJECT (self), model, row);
}

// Records the error, emits it on the connection and returns FALSE, so a failing operation can end
// with a single return statement.
gboolean
report (LostraveConnection *lorq, gint code, const gchar *text)
{
  // A message is passed through "%s" so that percent signs in database text are not read as
  // formats; NULL is passed on as a missing format.
  if (text != NULL)
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, "%s", text);
  else
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, NULL);
  lostrave_core_connection_emit_error (lorq);
  return FALSE;
}

// The authentication type checks of create and update; the id is stored.
gboolean
check_auth_type (LostraveUser *self, LostraveConnection *lorq)
{
  LostraveUserPrivate *p = self->priv;
  // An empty type sets an error without a text, while a name that is not known is reported with
  // one.
  if (p->auth_type == NULL || *p->auth_type == '\0')
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, NULL);
  gint id = lostrave_core_auth_type_id_from_name (lorq, p->auth_type);
  if (id == 0)
    return report (lorq, LORQ_ERR_INTERNAL, "Unknown authentication type");
  p->auth_type_id = (guint) id;
  return TRUE;
}

// The stored user with this user's login and authentication type.
LostraveUser *
same_login (LostraveUser *self, LostraveConnection *lorq)
{
  // Returns a new reference for the caller to drop, or NULL. No password is passed, so the match
  // rests on login and authentication type alone.
  LostraveUserParameter params[2] = { { "login", G_VALUE_INIT }, { "authtype", G_VALUE_INIT } };
  g_value_init (&params[0].value, G_TYPE_STRING);
  g_value_set_string (&params[0].value, self->priv->login);
  g_value_init (&params[1].value, G_TYPE_STRING);
  g_value_set_string (&params[1].value, self->priv->auth_type);
  LostraveUser *found = __lostrave_user_get (lorq, 2, params);
  g_value_unset (&params[0].value);
  g_value_unset (&params[1].value);
  // Finding nothing is the normal case for create, yet the look-up leaves NOT_EXISTS behind; the
  // code is reset so that it does not look like a failure of the caller.
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  return found;
}

// Update and delete select their record by GUID, so they stop here when the object has none or a
// malformed one.
gboolean
valid_guid (LostraveUser *self, LostraveConnection *lorq)
{
  const gchar *guid = LOSTRAVE_DBOBJECT (self)->dbpriv->guid;
  if (guid != NULL && lostrave_is_guid (guid))
    return TRUE;
  return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, "Invalid guid value");
}

} // namespace

// Inserts the user as a new record. The authentication type is checked before the duplicate
// look-up, which searches by it, and the GUID is assigned only once both checks have passed.
gboolean
__lostrave_user_create (LostraveUser *self)
{
  LostraveConnection *lorq = connection_of (self);
  g_return_val_if_fail (lorq != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  // A GUID means the object already stands for a record; update is the call for that.
  if (db->guid != NULL && *db->guid != '\0')
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, NULL);
  if (!check_auth_type (self, lorq))
    return FALSE;
  LostraveUser *found = same_login (self, lorq);
  if (found != NULL)
    {
      g_object_unref (found);
      return report (lorq, LORQ_ERR_DUPLICATE, NULL);
    }
  g_free (db->guid);
  db->guid = lostrave_guid_new (lorq);
  hash_user_password (self->priv);
  if (!lostrave_core_query_create_dbobject_record (LOSTRAVE_DBOBJECT (self)))
    {
      // Without this a retry would be refused by the GUID check at the top. The password stays
      // hashed, which a retry accepts as it is.
      g_clear_pointer (&db->guid, g_free);
      return report (lorq, LORQ_ERR_INTERNAL, NULL);
    }
  db->is_in_storage = TRUE;
  return TRUE;
}

// Writes the object's current state to the record with its GUID. Returns FALSE when a check fails
// or no updated row is reported.
gboolean
__lostrave_user_update (LostraveUser *self)
{
  LostraveConnection *lorq = connection_of (self);
  g_return_val_if_fail (lorq != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  if (!valid_guid (self, lorq) || !check_auth_type (self, lorq))
    return FALSE;
  LostraveUser *found = same_login (self, lorq);
  if (found != NULL)
    {
      // Normally the look-up finds this very record. Only a different GUID means that the login
      // and authentication type are taken by someone else.
      gboolean other
          = g_strcmp0 (LOSTRAVE_DBOBJECT (found)->dbpriv->guid, LOSTRAVE_DBOBJECT (self)->dbpriv->guid) != 0;
      g_object_unref (found);
      if (other)
        return report (lorq, LORQ_ERR_DUPLICATE, NULL);
    }
  hash_user_password (self->priv);
  GError *error = NULL;
  gint rows = lostrave_core_query_update_dbobject_record (LOSTRAVE_DBOBJECT (self), &error);
  if (rows <= 0)
    {
      // The message belongs to error, so it is reported before the error is cleared.
      report (lorq, LORQ_ERR_INTERNAL, error != NULL ? error->message : NULL);
      g_clear_error (&error);
      return FALSE;
    }
  return TRUE;
}

// Removes the record but not the object, whose other fields stay filled.
gboolean
__lostrave_user_delete (LostraveUser *self)
{
  LostraveConnection *lorq = connection_of (self);
  g_return_val_if_fail (lorq != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  if (!valid_guid (self, lorq))
    return FALSE;
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  // The GUID is bound as a parameter, never spliced into the statement.
  if (lostrave_core_query_execute_statement (
          lorq, "DELETE FROM lostrave_user WHERE guid=##guid::string", TRUE, "guid", db->guid, NULL)
      < 0)
    return FALSE;
  // With the GUID gone the object counts as new: create accepts it again and assigns another GUID.
  g_clear_pointer (&db->guid, g_free);
  db->is_in_storage = FALSE;
  return TRUE;
}

// Returns a NULL-terminated array of new references, or NULL when nothing matches or the query
// fails; the error code tells the two apart. n_objects must not be NULL, which the public wrapper
// ensures by passing a local variable.
LostraveUser **
__lostrave_user_query (
    LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters, guint *n_objects)
{
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  *n_objects = 0;
  if (n_params == 0)
    {
      report (lorq, LORQ_ERR_INTERNAL, "Expected one parameter (at least) to get user object");
      return NULL;
    }
  LostraveQueryStorage *storage = lostrave_query_storage_new ("LostraveUser");
  // The array owns the constraints and drops them through its free function, so they live until
  // the select has run.
  GPtrArray *constraints = g_ptr_array_new_with_free_func (g_object_unref);
  const gchar *password = NULL;
  gboolean has_password = FALSE;
  for (guint i = 0; i < n_params; i++)
    {
      if (g_strcmp0 (parameters[i].name, "password") == 0)
        {
          // Checked against the stored digest below.
          has_password = TRUE;
          password = G_VALUE_HOLDS_STRING (&parameters[i].value) ? g_value_get_string (&parameters[i].value)
                                                                 : NULL;
          continue;
        }
      // Each remaining parameter becomes an equality test on the property of that name.
      LostraveQueryProperty *prop = lostrave_query_property_new (parameters[i].name, storage);
      LostraveQueryValue *value = lostrave_query_value_create_with_value (&parameters[i].value);
      LostraveQueryConstraint *c
          = lostrave_query_constraint_new (prop, "=", LOSTRAVE_QUERY_HOLDER (value), storage);
      g_object_unref (prop);
      g_object_unref (value);
      if (c != NULL)
        g_ptr_array_add (constraints, c);
    }
  LostraveQuerySelect *select = lostrave_query_select_new (lorq, storage);
  // One constraint is set directly and several are joined by AND. When password is the only
  // parameter there is none, so the select runs unrestricted and the digest check alone picks the
  // users.
  if (constraints->len == 1)
    lostrave_query_executor_set_constraint (
        LOSTRAVE_QUERY_EXECUTOR (select), LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (constraints->pdata[0]));
  else if (constraints->len > 1)
    {
      LostraveQueryConstraintGroup *group = lostrave_query_constraint_group_new_with_constraints (
          "AND", (LostraveQueryConstraintSimple **) constraints->pdata, constraints->len);
      lostrave_query_executor_set_constraint (
          LOSTRAVE_QUERY_EXECUTOR (select), LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (group));
      g_object_unref (group);
    }
  lostrave_query_select_toggle_read_only (select, FALSE);
  GError *error = NULL;
  LostraveUser **users = NULL;
  if (!lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
    {
      gchar *text = g_strdup_printf ("Failed to query user. %s",
          error != NULL && error->message != NULL ? error->message : "Unknown reason");
      report (lorq, LORQ_ERR_INTERNAL, text);
      g_free (text);
      g_clear_error (&error);
    }
  else
    {
      guint n = 0;
      auto **objects = (LostraveUser **) lostrave_query_select_list_objects (select, &n);
      guint kept = 0;
      // Matching users are moved to the front of the same array and the others released. If the
      // second of three fails, the third moves to index 1 and kept ends at 2.
      for (guint i = 0; i < n; i++)
        if (!has_password || password_matches (objects[i]->priv->password, password))
          objects[kept++] = objects[i];
        else
          g_object_unref (objects[i]);
      // Ends the shortened list. When nothing was dropped this is the slot after the last user, so
      // the array has to have n + 1 slots.
      if (objects != NULL)
        objects[kept] = NULL;
      // No match is reported as NULL, not as an empty array the caller would have to free.
      if (kept == 0)
        g_clear_pointer (&objects, g_free);
      users = objects;
      *n_objects = kept;
    }
  g_object_unref (select);
  g_ptr_array_free (constraints, TRUE);
  g_object_unref (storage);
  return users;
}

// Makes the user current on its connection without checking a password; that is done by the
// look-up that produced the object.
gboolean
__lostrave_user_login (LostraveUser *self)
{
  LostraveConnection *lorq = connection_of (self);
  g_return_val_if_fail (lorq != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  // Logging in the current user again succeeds without a second list entry or signal.
  if (lorq->priv->user == G_OBJECT (self))
    return TRUE;
  const gchar *guid = LOSTRAVE_DBOBJECT (self)->dbpriv->guid;
  if (guid == NULL || *guid == '\0' || !lostrave_is_guid (guid))
    {
      lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INVALID_PROPERTY_VALUE,
          "'guid' property doesn't hold guid value");
      lostrave_core_connection_emit_error (lorq);
      return FALSE;
    }
  g_clear_object (&lorq->priv->user);
  // The user pointer and the list each take a reference of their own, which logout drops one by
  // one. The list keeps earlier logins, so that logout can go back to one of them.
  lorq->priv->user = G_OBJECT (g_object_ref (self));
  lorq->priv->users = g_slist_append (lorq->priv->users, g_object_ref (self));
  self->priv->logged_in = TRUE;
  g_signal_emit_by_name (lorq, "auth-changed");
  return TRUE;
}

// Only the current user can be logged out. Another user, or an empty list, gives FALSE and
// LORQ_ERR_INTERNAL.
gboolean
__lostrave_user_logout (LostraveUser *self)
{
  LostraveConnection *lorq = connection_of (self);
  g_return_val_if_fail (lorq != NULL, FALSE);
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  LostraveConnectionPrivate *cp = lorq->priv;
  if (cp->users == NULL)
    {
      lostrave_connection_set_error (lorq, LORQ_ERR_INTERNAL);
      return FALSE;
    }
  if (cp->user != G_OBJECT (self))
    {
      g_warning ("Can not log out user who is not currently logged in");
      lostrave_connection_set_error (lorq, LORQ_ERR_INTERNAL);
      return FALSE;
    }
  GSList *link = g_slist_find (cp->users, self);
  if (link != NULL)
    {
      cp->users = g_slist_delete_link (cp->users, link);
      // Drops the list's reference. The one in cp->user is still held, so self can be written to
      // below.
      g_object_unref (self);
    }
  self->priv->logged_in = FALSE;
  GObject *current = cp->user;
  // The head of the list, the earliest login left, becomes current. With A, B and C logged in and
  // C current, logging out C makes A current. The pointer takes its own reference beside the
  // list's.
  cp->user = cp->users != NULL ? G_OBJECT (g_object_ref (cp->users->data)) : NULL;
  // Released after cp->user has moved on, so the connection does not point to a user that may be
  // finalized here.
  g_object_unref (current);
  g_signal_emit_by_name (lorq, "auth-changed");
  return TRUE;
}

GObject *
__lostrave_user_get_person (LostraveUser *self)
{
  LostraveUserPrivate *p = self->priv;
  LostraveConnection *lorq = connection_of (self);
  // Loaded on first use and then kept. A failed look-up leaves the field NULL, so the next call
  // tries again.
  if (p->person == NULL && p->person_guid != NULL && *p->person_guid != '\0' && lorq != NULL)
    {
      GValue guid = G_VALUE_INIT;
      g_value_init (&guid, G_TYPE_STRING);
      g_value_set_string (&guid, p->person_guid);
      LostraveDBObject *person = NULL;
      GError *error = NULL;
      if (lostrave_core_query_get_object (
              lorq, "lostrave_person", &person, FALSE, &error, "guid", &guid, NULL))
        p->person = G_OBJECT (person);
      g_clear_error (&error);
      g_value_unset (&guid);
    }
  // The person stays owned by the user; the caller takes a reference to keep it longer.
  return p->person;
}

gboolean
__lostrave_user_is_user (LostraveUser *self)
{
  return self->priv->usertype == 1;
}

gboolean
__lostrave_user_is_admin (LostraveUser *self)
{
  return self->priv->usertype == 2;
}

namespace {

// Fills the method slots and then builds the description of the table from which the query layer
// works.
void
user_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = user_set_property;
  oc->get_property = user_get_property;
  oc->dispose = user_dispose;
  oc->finalize = user_finalize;
  auto *uc = (LostraveUserClass *) klass;
  uc->get_person = __lostrave_user_get_person;
  uc->login = __lostrave_user_login;
  uc->logout = __lostrave_user_logout;
  uc->get = __lostrave_user_get;
  uc->query = __lostrave_user_query;
  uc->create = __lostrave_user_create;
  uc->update = __lostrave_user_update;
  uc->remove = __lostrave_user_delete;
  uc->is_user = __lostrave_user_is_user;
  uc->is_admin = __lostrave_user_is_admin;

  LostraveCoreSchemaTypeAttr *attr = lostrave_core_schema_type_attr_new ();
  attr->name = g_strdup ("LostraveUser");
  lostrave_core_schema_type_set_table (attr, TABLE);
  // GObject initialises a parent class before its children, so the base record exists by now. Its
  // field handling and its insert and update statements are reused below; storage and row loading
  // are set for this class.
  LostraveCoreDBObjectPrivate *base = ((LostraveDBObjectClass *) parent_class)->dbpriv;
  LostraveCoreDBObjectPrivate *rec = lostrave_core_dbobject_private_new ();
  rec->storage_data = attr;
  rec->has_metadata = FALSE;
  rec->uses_workspace = FALSE;
  rec->create_storage = lostrave_core_query_create_class_storage;
  rec->update_storage = lostrave_core_query_update_class_storage;
  rec->storage_exists = lostrave_core_query_class_storage_exists;
  rec->delete_storage = user_delete_storage;
  rec->set_from_row = user_set_from_row;
  rec->set_from_data_model = user_set_from_data_model;
  rec->get_property = base->get_property;
  rec->set_property = base->set_property;
  rec->add_fields_to_select_statement = base->add_fields_to_select_statement;
  rec->get_statement_insert = base->get_statement_insert;
  rec->get_statement_insert_params = base->get_statement_insert_params;
  rec->get_statement_update = base->get_statement_update;
  rec->get_statement_update_params = base->get_statement_update_params;
  ((LostraveDBObjectClass *) klass)->dbpriv = rec;

  const GParamFlags r = G_PARAM_READABLE, rw = G_PARAM_READWRITE;
  // One table drives the installed properties, the column mapping and the select list, so a new
  // property needs an entry here, an id in the enum and its cases in the accessors.
  struct {
    guint id;
    GParamSpec *spec;
    const char *column;
    GType type;
  } props[] = {
    { PROP_GUID, g_param_spec_string ("guid", "", "", "", r), "guid", LOSTRAVE_TYPE_GUID },
    { PROP_LOGIN, g_param_spec_string ("login", "", "", "", rw), "login", G_TYPE_STRING },
    { PROP_PASSWORD, g_param_spec_string ("password", "", "", "", rw), "password", G_TYPE_STRING },
    { PROP_PERSON, g_param_spec_string ("person", "", "", "", r), "person_guid", LOSTRAVE_TYPE_GUID },
    { PROP_ACTIVE, g_param_spec_boolean ("active", "", "", FALSE, rw), "active", G_TYPE_BOOLEAN },
    { PROP_AUTHTYPE, g_param_spec_string ("authtype", "", "", "", rw), "auth_type", G_TYPE_STRING },
    { PROP_AUTHTYPEID, g_param_spec_uint ("authtypeid", "", "", 0, G_MAXUINT32, 0, r), "auth_type_id",
        G_TYPE_UINT },
    { PROP_USERTYPE, g_param_spec_uint ("usertype", "", "", 0, G_MAXUINT32, 0, rw), "user_type",
        G_TYPE_UINT },
  };
  GSList *names = NULL;
  GString *select = g_string_new (NULL);
  for (auto &p : props)
    {
      g_object_class_install_property (oc, p.id, p.spec);
      auto *prop = lostrave_core_schema_type_property_attr_new ();
      prop->name = g_strdup (p.spec->name);
      prop->gtype = p.type;
      g_free (prop->type);
      prop->type = g_strdup (g_type_name (p.spec->value_type));
      if (g_str_equal (p.spec->name, "person"))
        {
          // Tells the query layer that this column refers to the guid of a lostrave_person record.
          prop->is_link = TRUE;
          prop->link = g_strdup ("lostrave_person");
          prop->link_target = g_strdup ("guid");
        }
      lostrave_core_schema_type_property_set_tablefield (prop, TABLE, p.column);
      gchar *key = g_strdup (p.spec->name);
      // The same key string goes into the hash table and the name list, so it must not be freed
      // through both.
      g_hash_table_insert (attr->prophash, key, prop);
      names = g_slist_prepend (names, key);
      // Columns are renamed to their properties, as in "guid AS guid, login AS login" and
      // "person_guid AS person". user_set_from_row looks them up by those names, so both have to
      // change together.
      g_string_append_printf (select, "%s%s AS %s", select->len > 0 ? ", " : "", p.column, p.spec->name);
    }
  // The names were prepended, so reversing the list restores the order of the table above.
  attr->_properties_list = g_slist_reverse (names);
  attr->sql_select_full = g_string_free (select, FALSE);
}

// Text fields start as "", so create can test them for emptiness; the numbers, flags and person
// start at zero from g_new0.
void
user_instance_init (GTypeInstance *instance, gpointer)
{
  LostraveUserPrivate *p = g_new0 (LostraveUserPrivate, 1);
  p->person_guid = g_strdup ("");
  p->login = g_strdup ("");
  p->password = g_strdup ("");
  p->auth_type = g_strdup ("");
  LOSTRAVE_USER (instance)->priv = p;
}
} // namespace

GType
lostrave_user_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveUserClass), NULL, NULL, user_class_init, NULL, NULL,
        sizeof (LostraveUser), 0, user_instance_init, NULL };
      GType t = g_type_register_static (LOSTRAVE_TYPE_DBOBJECT, "LostraveUser", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// With parameters this is a look-up that can return NULL; without them it gives a blank user to
// fill in and pass to lostrave_user_create.
LostraveUser *
lostrave_user_new (LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  if (n_params > 0 && parameters != NULL)
    return lostrave_user_get (lorq, n_params, parameters);
  return LOSTRAVE_USER (g_object_new (LOSTRAVE_TYPE_USER, "connection", lorq, NULL));
}

LostraveUser *
lostrave_user_get (LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (parameters != NULL || n_params == 0, NULL);
  // Taking a class reference runs class init if no user has been made yet; before that the get
  // slot would not be filled.
  auto *klass = (LostraveUserClass *) g_type_class_ref (LOSTRAVE_TYPE_USER);
  LostraveUser *user = klass->get (lorq, n_params, parameters);
  g_type_class_unref (klass);
  return user;
}

// Looks up a user by login and password under the "Plaintext" authentication type and logs it in.
// The caller owns the returned reference, apart from those the connection holds.
LostraveUser *
lostrave_user_quick_login (LostraveConnection *lorq, const gchar *login, const gchar *password)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (login != NULL, NULL);
  g_return_val_if_fail (password != NULL, NULL);
  LostraveUserParameter params[3]
      = { { "login", G_VALUE_INIT }, { "password", G_VALUE_INIT }, { "authtype", G_VALUE_INIT } };
  // The order has to match the names in params above. The authtype entry also supplies the second
  // key that the look-up demands.
  const gchar *texts[3] = { login, password, "Plaintext" };
  for (guint i = 0; i < 3; i++)
    {
      g_value_init (&params[i].value, G_TYPE_STRING);
      g_value_set_string (&params[i].value, texts[i]);
    }
  LostraveUser *user = lostrave_user_new (lorq, 3, params);
  for (auto &p : params)
    g_value_unset (&p.value);
  // If the login fails, the user found is released and the caller gets NULL, as for a wrong
  // password.
  if (user != NULL && !lostrave_user_log_in (user))
    g_clear_object (&user);
  return user;
}

// Defines a public function that checks its argument and calls the class slot, so a subclass can
// replace the operation. The two names can differ: lostrave_user_delete calls the remove slot.
#define USER_OPERATION(name, slot)                         \
  gboolean name (LostraveUser *self)                       \
  {                                                        \
    g_return_val_if_fail (self != NULL, FALSE);            \
    g_return_val_if_fail (LOSTRAVE_IS_USER (self), FALSE); \
    return LOSTRAVE_USER_GET_CLASS (self)->slot (self);    \
  }

USER_OPERATION (lostrave_user_log_in, login)
USER_OPERATION (lostrave_user_create, create)
USER_OPERATION (lostrave_user_update, update)
USER_OPERATION (lostrave_user_delete, remove)
USER_OPERATION (lostrave_user_log_out, logout)
USER_OPERATION (lostrave_user_is_user, is_user)
USER_OPERATION (lostrave_user_is_admin, is_admin)

GObject *
lostrave_user_get_person (LostraveUser *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (LOSTRAVE_IS_USER (self), NULL);
  return LOSTRAVE_USER_GET_CLASS (self)->get_person (self);
}

// Returns the current user without a new reference, or NULL when nobody is logged in or the stored
// object is not a LostraveUser.
LostraveUser *
lostrave_connection_get_user (LostraveConnection *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  GObject *user = self->priv->user;
  return user != NULL && LOSTRAVE_IS_USER (user) ? LOSTRAVE_USER (user) : NULL;
}

LostraveUser **
lostrave_user_query (
    LostraveConnection *lorq, guint n_params, const LostraveUserParameter *parameters, guint *n_objects)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (parameters != NULL || n_params == 0, NULL);
  // The class method writes its count unconditionally, so a local receives it and the caller may
  // pass NULL for n_objects.
  guint n = 0;
  auto *klass = (LostraveUserClass *) g_type_class_ref (LOSTRAVE_TYPE_USER);
  LostraveUser **users = klass->query (lorq, n_params, parameters, &n);
  g_type_class_unref (klass);
  if (n_objects != NULL)
    *n_objects = n;
  return users;
}

// Writes the active column by itself, so other unsaved changes of the object are not stored along
// with it.
gboolean
lostrave_user_set_active (LostraveUser *self, gboolean active)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveConnection *lorq = connection_of (self);
  if (lorq == NULL)
    {
      g_warning ("Can not set activity for user without connection");
      return FALSE;
    }
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  LostraveUser *current = lostrave_connection_get_user (lorq);
  // Somebody has to be logged in, and a current user of type 1 is refused. The test looks at the
  // connection's current user, not at the one being changed.
  if (current == NULL || current->priv->usertype == 1)
    return report (lorq, LORQ_ERR_ACCESS_DENIED, NULL);
  gboolean flag = active ? TRUE : FALSE;
  const gchar *guid = LOSTRAVE_DBOBJECT (self)->dbpriv->guid;
  gint rows = lostrave_core_query_execute_statement (lorq,
      "UPDATE lostrave_user SET active=##active::gboolean WHERE guid=##guid::string", FALSE, "active",
      flag ? "TRUE" : "FALSE", "guid", guid != NULL ? guid : "", NULL);
  // -1 is a failure and leaves the object's flag unchanged. Another negative result means the row
  // count is unknown, which is warned about but counts as success.
  if (rows == -1)
    return FALSE;
  self->priv->active = flag;
  if (rows < 0)
    g_warning ("Provider didn't return number of updated rows. User record might be not updated");
  return TRUE;
}

gboolean
lostrave_user_set_person (LostraveUser *self, GObject *person)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (person != NULL, FALSE);
  // Gives 0 while the person class has not been registered yet, and the check below then refuses
  // the call.
  GType person_type = g_type_from_name ("lostrave_person");
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (person), FALSE);
  // Compares the exact type, so an instance of a class derived from lostrave_person is refused
  // too.
  g_return_val_if_fail (person_type != 0 && G_OBJECT_TYPE (person) == person_type, FALSE);
  const gchar *guid = LOSTRAVE_DBOBJECT (person)->dbpriv->guid;
  g_return_val_if_fail (guid != NULL && *guid != '\0', FALSE);
  LostraveUserPrivate *p = self->priv;
  // Referenced before the old one is released, since both may be the same object and this could be
  // its last reference.
  g_object_ref (person);
  g_clear_object (&p->person);
  p->person = person;
  replace_text (&p->person_guid, guid);
  // Stores the whole user, not just the link, so the GUID, authentication type and duplicate
  // checks of update apply here as well.
  return lostrave_user_update (self);
}

// Gives other code the same digest text as create and update store; the caller frees it. The salt
// is drawn anew, so two results for one password differ and cannot be compared as strings.
gchar *
lostrave_core_user_hash_password (const gchar *password)
{
  return hash_password (password);
}
