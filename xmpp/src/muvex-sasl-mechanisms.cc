// The built-in SASL mechanisms: SCRAM-SHA-1, DIGEST-MD5 and PLAIN.
#include "muvex/muvex-sasl-mechanisms.h"
#include "muvex/muvex-enums.h"
#include "muvex-internal.h"

#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>

#include <cstdlib>
#include <cstring>
#include <string>

/* A server may ask for any number of SCRAM iterations; beyond this one a
 * login would keep the main loop busy for minutes, so it is refused. */
#define SCRAM_MAX_ITERATIONS 1000000

namespace {

// Holds a nonce that replaces the random one for the whole process while it is not NULL.
// _muvex_sasl_set_fixed_nonce owns and replaces the string, and sasl_generate_base64_nonce hands
// out copies of it, so the SCRAM client nonce and the DIGEST-MD5 cnonce both follow it.
gchar *fixed_nonce = NULL;

// Always returns FALSE, so a caller can set the error and leave in one statement. Callers that
// still have buffers to release ignore the result and go on to their cleanup.
gboolean
fail (GError **error, MuvexAuthError code, const gchar *message)
{
  g_set_error_literal (error, MUVEX_AUTH_ERROR, code, message);
  return FALSE;
}

/* The shared property table of the three mechanisms. */
enum {
  PROP_SERVER = 1,
  PROP_USERNAME,
  PROP_PASSWORD,
};

// Embedded by value in each of the three handler structs. GObject zero-fills new instances, so
// every string starts as NULL, and each non-NULL one is a copy owned by the handler.
struct Credentials {
  gchar *server;
  gchar *username;
  gchar *password;
};

// Replaces one string with a copy of the value, releasing the old one first. The password takes
// its own branch because it has to go through muvex_free_secret and not plain g_free. Any id other
// than the server's and the password's lands in the username slot, so a new property needs its own
// case here and in credentials_get.
void
credentials_set (Credentials *c, guint property_id, const GValue *value)
{
  if (property_id == PROP_PASSWORD)
    {
      muvex_free_secret (c->password);
      c->password = g_value_dup_string (value);
      return;
    }
  gchar **slot = property_id == PROP_SERVER ? &c->server : &c->username;
  g_free (*slot);
  *slot = g_value_dup_string (value);
}

void
credentials_get (Credentials *c, guint property_id, GValue *value)
{
  g_value_set_string (value, property_id == PROP_SERVER     ? c->server
                             : property_id == PROP_USERNAME ? c->username
                                                            : c->password);
}

// Called from the finalizers only: the pointers are not reset to NULL, so a second call on the
// same struct would free them twice. For PLAIN the server string is still NULL here, which g_free
// accepts.
void
credentials_clear (Credentials *c)
{
  g_free (c->server);
  g_free (c->username);
  muvex_free_secret (c->password);
}

// Registers the same ids for each class, which is what lets credentials_set and credentials_get
// serve all three. G_PARAM_CONSTRUCT makes GObject set every property during construction, with
// the NULL default for those the caller leaves out, so the handlers must check for missing
// credentials when they come to use them.
void
install_credentials (GObjectClass *klass, gboolean with_server)
{
  if (with_server)
    g_object_class_install_property (klass, PROP_SERVER,
        g_param_spec_string ("server", "server", "The name of the server we're authenticating to", NULL,
            static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (klass, PROP_USERNAME,
      g_param_spec_string ("username", "username", "The username to authenticate with", NULL,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (klass, PROP_PASSWORD,
      g_param_spec_string ("password", "password", "The password to authenticate with", NULL,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
}

// Gives 32 lower-case hex digits in a new string that the caller frees. DIGEST-MD5 hashes this
// text again in later steps, so the letter case is part of the result.
gchar *
hex_md5 (const guint8 *data, gsize len)
{
  return g_compute_checksum_for_data (G_CHECKSUM_MD5, data, len);
}

// Hashes by size and not up to the first NUL, because the A1 string built for DIGEST-MD5 begins
// with raw digest bytes that may include zeros.
gchar *
hex_md5_str (const std::string &s)
{
  return hex_md5 (reinterpret_cast<const guint8 *> (s.data ()), s.size ());
}

} // namespace

// Passing NULL brings the random nonces back, since g_strdup returns NULL for NULL. Handlers that
// have already made their nonce keep it.
void
_muvex_sasl_set_fixed_nonce (const gchar *nonce)
{
  g_free (fixed_nonce);
  fixed_nonce = g_strdup (nonce);
}

// Returns a new string that the caller frees. Eight 32-bit numbers make 32 bytes, which base64
// turns into 44 characters. The base64 alphabet has no comma, so the nonce can stand in a SCRAM
// attribute without escaping; its trailing "=" does no harm because attribute values end only at a
// comma.
gchar *
sasl_generate_base64_nonce (void)
{
  if (fixed_nonce != NULL)
    return g_strdup (fixed_nonce);
  guint32 n[8];
  for (guint i = 0; i < G_N_ELEMENTS (n); i++)
    n[i] = g_random_int ();
  return g_base64_encode (reinterpret_cast<const guchar *> (n), sizeof n);
}

// Returns a new 20-byte array that the caller must unref. Key and message are taken with explicit
// lengths because SCRAM keys are raw bytes that may contain zeros.
GByteArray *
sasl_calculate_hmac_sha1 (const guint8 *key, gsize key_len, const guint8 *message, gsize message_len)
{
  GHmac *hmac = g_hmac_new (G_CHECKSUM_SHA1, key, key_len);
  g_hmac_update (hmac, message, message_len);
  guint8 digest[20];
  // Goes in as the room in the buffer and comes back as the number of bytes written, which is 20
  // for SHA-1.
  gsize len = sizeof digest;
  g_hmac_get_digest (hmac, digest, &len);
  g_hmac_unref (hmac);
  GByteArray *out = g_byte_array_sized_new (20);
  g_byte_array_append (out, digest, len);
  return out;
}

// Overwrites the first array with the result, so the caller loses its old contents. Arrays of
// different length are refused with a logged warning and left unchanged.
void
scram_xor_array (GByteArray *result, const GByteArray *in)
{
  g_return_if_fail (result->len == in->len);
  for (guint i = 0; i < result->len; i++)
    result->data[i] ^= in->data[i];
}

/* SCRAM-SHA-1 */

struct _MuvexSaslScram {
  GObject parent;
  Credentials cred;
  // Tracks how far the exchange has come: 0 before the first message, 1 once it is built, 2 once
  // the proof is built, 3 once the server's signature has matched. A failed step leaves it where
  // it was, and only 3 lets scram_handle_success pass.
  guint state;
  gchar *client_nonce;
  // The complete nonce from the server's first reply, which begins with client_nonce. It is this
  // longer one that goes back in the final message.
  gchar *server_nonce;
  // Still in the base64 form the server sent; it is decoded just before the key is derived.
  gchar *salt;
  gchar *client_first_message;
  gchar *server_first_message;
  // The text both sides sign. It is kept after the proof is made because checking the server's
  // signature needs exactly the same bytes.
  gchar *auth_message;
  guint64 iterations;
  // Derived once from the password in the server-first step and used again in the server-final
  // step, so the slow derivation runs once per exchange. NULL until then.
  GByteArray *salted_password;
};

// The class adds no methods of its own, so GObjectClass itself serves as the class struct and
// class_init can fill in its slots directly.
typedef GObjectClass MuvexSaslScramClass;

static void muvex_sasl_scram_iface_init (gpointer g_iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE (MuvexSaslScram, muvex_sasl_scram, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (MUVEX_TYPE_AUTH_HANDLER, muvex_sasl_scram_iface_init))

static void
muvex_sasl_scram_init (MuvexSaslScram *self)
{
  (void) self;
}

static void
scram_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  (void) pspec;
  credentials_set (&reinterpret_cast<MuvexSaslScram *> (object)->cred, property_id, value);
}

static void
scram_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  (void) pspec;
  credentials_get (&reinterpret_cast<MuvexSaslScram *> (object)->cred, property_id, value);
}

static void
scram_finalize (GObject *object)
{
  MuvexSaslScram *self = reinterpret_cast<MuvexSaslScram *> (object);
  credentials_clear (&self->cred);
  g_free (self->client_nonce);
  g_free (self->server_nonce);
  g_free (self->salt);
  g_free (self->client_first_message);
  g_free (self->server_first_message);
  g_free (self->auth_message);
  if (self->salted_password != NULL)
    {
      // Overwrites the derived key before the memory is given back, since it can stand in for the
      // password in this mechanism.
      memset (self->salted_password->data, 0, self->salted_password->len);
      g_byte_array_unref (self->salted_password);
    }
  G_OBJECT_CLASS (muvex_sasl_scram_parent_class)->finalize (object);
}

static void
muvex_sasl_scram_class_init (MuvexSaslScramClass *klass)
{
  klass->set_property = scram_set_property;
  klass->get_property = scram_get_property;
  klass->finalize = scram_finalize;
  install_credentials (klass, TRUE);
}

/* A user name inside a SCRAM message has "," and "=" escaped. */
static std::string
scram_escape_name (const gchar *name)
{
  // The escapes keep a name from ending its attribute early: "a=b,c" becomes "a=3Db=2Cc". Each
  // input character is handled once, so the "=" that an escape brings in is not escaped again.
  std::string out;
  for (const gchar *p = name; *p != '\0'; p++)
    {
      if (*p == ',')
        out += "=2C";
      else if (*p == '=')
        out += "=3D";
      else
        out += *p;
    }
  return out;
}

// Opens the exchange with "n,,n=<name>,r=<nonce>". The leading "n,," is the header saying that no
// channel binding is used and no other identity is asked for. The message is also stored, because
// the signed text is later built from it.
static gboolean
scram_initial_response (MuvexAuthHandler *handler, GString **initial_data, GError **error)
{
  MuvexSaslScram *self = reinterpret_cast<MuvexSaslScram *> (handler);
  if (self->cred.username == NULL || self->cred.password == NULL)
    return fail (error, MUVEX_AUTH_ERROR_NO_CREDENTIALS, "No username or password");
  // A handler serves one exchange. A second call stops here without filling in error, so another
  // login needs a new object.
  g_return_val_if_fail (self->client_nonce == NULL, FALSE);

  self->client_nonce = sasl_generate_base64_nonce ();
  self->client_first_message = g_strdup_printf (
      "n,,n=%s,r=%s", scram_escape_name (self->cred.username).c_str (), self->client_nonce);
  *initial_data = g_string_new (self->client_first_message);
  self->state = 1;
  return TRUE;
}

/* Reads one "x=value" attribute at *pos, cutting the value off in place. */
static gboolean
scram_get_next_attr_value (gchar **pos, gchar *attr, gchar **value)
{
  // For "r=abc,s=QQ==,i=4096" the first call gives 'r' and "abc" and leaves pos at "s=". Only a
  // comma ends a value, so the padding in "QQ==" survives. After the last attribute pos rests on
  // the closing NUL, which makes the next call return FALSE. An empty value such as "r=," is
  // refused too.
  gchar *p = *pos;
  if (p == NULL || p[0] == '\0' || p[1] != '=' || p[2] == '\0' || p[2] == ',')
    return FALSE;
  *attr = p[0];
  *value = p + 2;
  gchar *end = strchr (*value, ',');
  if (end != NULL)
    {
      *end = '\0';
      *pos = end + 1;
    }
  else
    {
      *pos = *value + strlen (*value);
    }
  return TRUE;
}

/* The salted password: Hi() of the password is PBKDF2 with HMAC-SHA-1 and
 * one block of output.  It runs in the TLS library, whose HMAC keeps its
 * keyed state between iterations; redoing the whole HMAC per iteration made
 * the largest count a server may ask for cost seconds.  NULL when the TLS
 * library refuses the parameters. */
static GByteArray *
scram_hi (const gchar *password, const GByteArray *salt, guint64 iterations)
{
  // The password cannot be NULL on the normal path, because state 1 is reached only after
  // scram_initial_response has checked it. The const is cast away only to fit the gnutls_datum_t
  // field type.
  gnutls_datum_t key = { reinterpret_cast<unsigned char *> (const_cast<gchar *> (password)),
    static_cast<unsigned int> (strlen (password)) };
  gnutls_datum_t salt_datum = { salt->data, salt->len };
  guint8 out[20];
  // Narrowing the count to unsigned loses nothing, as the caller has already refused 0 and
  // everything above SCRAM_MAX_ITERATIONS.
  if (gnutls_pbkdf2 (GNUTLS_MAC_SHA1, &key, &salt_datum, static_cast<unsigned> (iterations), out, sizeof out)
      < 0)
    return NULL;
  GByteArray *result = g_byte_array_sized_new (sizeof out);
  g_byte_array_append (result, out, sizeof out);
  memset (out, 0, sizeof out);
  return result;
}

static GByteArray *
hmac_text (const GByteArray *key, const gchar *text)
{
  return sasl_calculate_hmac_sha1 (
      key->data, key->len, reinterpret_cast<const guint8 *> (text), strlen (text));
}

// Checks the server's challenge, derives the keys and builds the client's final message. The
// attributes must come in the order r, s, i; whatever follows i is not looked at. On failure the
// response is left unset and the state stays at 1.
static gboolean
scram_handle_server_first (MuvexSaslScram *self, const GString *data, GString **response, GError **error)
{
  const gchar *invalid = "Server sent an invalid first reply";
  g_free (self->server_first_message);
  // Kept exactly as received because it becomes part of the signed text. Parsing works on a second
  // copy, since scram_get_next_attr_value writes NULs over the commas.
  self->server_first_message = g_strndup (data->str, data->len);

  gchar *copy = g_strndup (data->str, data->len);
  gchar *pos = copy;
  gchar attr;
  gchar *value;
  gboolean ok = FALSE;

  if (!scram_get_next_attr_value (&pos, &attr, &value))
    fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, invalid);
  else if (attr == 'm')
    fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an unknown mandatory extension");
  else if (attr != 'r')
    fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, invalid);
  else if (strncmp (value, self->client_nonce, strlen (self->client_nonce)))
    fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an invalid invalid nonce value");
  else
    {
      g_free (self->server_nonce);
      self->server_nonce = g_strdup (value);
      if (!scram_get_next_attr_value (&pos, &attr, &value) || attr != 's')
        fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, invalid);
      else
        {
          g_free (self->salt);
          self->salt = g_strdup (value);
          if (!scram_get_next_attr_value (&pos, &attr, &value) || attr != 'i')
            fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, invalid);
          else
            {
              // Text without leading digits gives 0 and is refused just below. A number too large
              // for 64 bits gives the largest guint64, which the upper limit then catches.
              self->iterations = g_ascii_strtoull (value, NULL, 10);
              if (self->iterations == 0)
                fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an invalid interation count");
              else if (self->iterations > SCRAM_MAX_ITERATIONS)
                fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server asked for too many iterations");
              else
                ok = TRUE;
            }
        }
    }
  // The attribute values point into this buffer, so the nonce and the salt had to be duplicated
  // above before it goes.
  g_free (copy);
  if (!ok)
    return FALSE;

  // Used twice, as the last part of the signed text and as the start of the response. The two must
  // match byte for byte, or the server computes a different signature.
  gchar *final_without_proof = g_strdup_printf ("c=biws,r=%s", self->server_nonce);
  g_free (self->auth_message);
  // The + 3 skips "n,,", so the signed text starts at "n=". The three parts are joined by commas:
  // first client message, first server message, final message without its proof.
  self->auth_message = g_strdup_printf (
      "%s,%s,%s", self->client_first_message + 3, self->server_first_message, final_without_proof);

  gsize salt_len;
  guchar *salt = g_base64_decode (self->salt, &salt_len);
  GByteArray *salt_bytes = g_byte_array_new_take (salt, salt_len);
  if (self->salted_password != NULL)
    g_byte_array_unref (self->salted_password);
  self->salted_password = scram_hi (self->cred.password, salt_bytes, self->iterations);
  g_byte_array_unref (salt_bytes);
  if (self->salted_password == NULL)
    {
      g_free (final_without_proof);
      return fail (
          error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent a salt or iteration count that cannot be used");
    }

  // The proof is the client key XORed with an HMAC over the signed text, keyed by the SHA-1 of
  // that client key. A server that stores only the hash can compute the same HMAC, undo the XOR
  // and hash the result to compare, so the password itself is never sent.
  GByteArray *client_key = hmac_text (self->salted_password, "Client Key");
  guint8 stored[20];
  gsize stored_len = sizeof stored;
  GChecksum *sha1 = g_checksum_new (G_CHECKSUM_SHA1);
  g_checksum_update (sha1, client_key->data, client_key->len);
  g_checksum_get_digest (sha1, stored, &stored_len);
  g_checksum_free (sha1);
  GByteArray *stored_key = g_byte_array_new ();
  g_byte_array_append (stored_key, stored, stored_len);
  GByteArray *signature = hmac_text (stored_key, self->auth_message);
  // From here on client_key holds the proof, 20 bytes that become 28 base64 characters.
  scram_xor_array (client_key, signature);
  gchar *proof = g_base64_encode (client_key->data, client_key->len);

  *response = g_string_new (final_without_proof);
  g_string_append_printf (*response, ",p=%s", proof);
  // Set only after the response exists, so the next data from the server is read as its final
  // message.
  self->state = 2;

  g_free (proof);
  g_byte_array_unref (signature);
  g_byte_array_unref (stored_key);
  memset (client_key->data, 0, client_key->len);
  g_byte_array_unref (client_key);
  g_free (final_without_proof);
  return TRUE;
}

// Checks that the server knows the keys too: it must return the HMAC of the same signed text under
// a key derived from the salted password. Any attribute other than v, an error report included,
// counts as an invalid reply. No response is produced.
static gboolean
scram_handle_server_final (MuvexSaslScram *self, const GString *data, GError **error)
{
  gchar *copy = g_strndup (data->str, data->len);
  gchar *pos = copy;
  gchar attr;
  gchar *value;
  gboolean ok = FALSE;

  if (!scram_get_next_attr_value (&pos, &attr, &value) || attr != 'v')
    {
      fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an invalid final reply");
    }
  else
    {
      GByteArray *server_key = hmac_text (self->salted_password, "Server Key");
      GByteArray *signature = hmac_text (server_key, self->auth_message);
      gchar *expected = g_base64_encode (signature->data, signature->len);
      if (strcmp (expected, value))
        fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an incorrect final reply");
      else
        ok = TRUE;
      g_free (expected);
      g_byte_array_unref (signature);
      g_byte_array_unref (server_key);
    }
  g_free (copy);
  if (ok)
    self->state = 3;
  return ok;
}

// Picks the step by state. Data arriving before the first message was built, or after the server's
// signature was accepted, is refused.
static gboolean
scram_handle_auth_data (MuvexAuthHandler *handler, const GString *data, GString **response, GError **error)
{
  MuvexSaslScram *self = reinterpret_cast<MuvexSaslScram *> (handler);
  // Stands in for missing data so that both steps can read a GString. Empty text then fails in the
  // attribute parser and is reported as an invalid reply. The literal behind it is only read.
  GString empty = { const_cast<gchar *> (""), 0, 0 };
  if (data == NULL)
    data = &empty;
  switch (self->state)
    {
    case 1:
      return scram_handle_server_first (self, data, response, error);
    case 2:
      return scram_handle_server_final (self, data, error);
    default:
      return fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an unexpected reply");
    }
}

static gboolean
scram_handle_success (MuvexAuthHandler *handler, GError **error)
{
  MuvexSaslScram *self = reinterpret_cast<MuvexSaslScram *> (handler);
  // A server that reports success without having sent a matching signature is turned down here,
  // which is what makes the authentication mutual.
  if (self->state != 3)
    return fail (
        error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent success before finishing authentication");
  return TRUE;
}

static void
muvex_sasl_scram_iface_init (gpointer g_iface, gpointer data)
{
  (void) data;
  MuvexAuthHandlerIface *iface = static_cast<MuvexAuthHandlerIface *> (g_iface);
  iface->mechanism = "SCRAM-SHA-1";
  iface->plain = FALSE;
  iface->initial_response_func = scram_initial_response;
  iface->auth_data_func = scram_handle_auth_data;
  iface->success_func = scram_handle_success;
}

MuvexSaslScram *
muvex_sasl_scram_new (const gchar *server, const gchar *username, const gchar *password)
{
  return static_cast<MuvexSaslScram *> (g_object_new (
      MUVEX_TYPE_SASL_SCRAM, "server", server, "username", username, "password", password, NULL));
}

/* DIGEST-MD5 */

struct _MuvexSaslDigestMd5 {
  GObject parent;
  Credentials cred;
  // 0 while waiting for the challenge, 1 once the response is built, 2 once the server's rspauth
  // has matched. Only 2 lets digest_md5_handle_success pass.
  guint state;
  // Computed together with the response, while the nonces are still at hand, and compared when the
  // server sends its second message.
  gchar *expected_rspauth;
};

typedef GObjectClass MuvexSaslDigestMd5Class;

static void muvex_sasl_digest_md5_iface_init (gpointer g_iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE (MuvexSaslDigestMd5, muvex_sasl_digest_md5, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (MUVEX_TYPE_AUTH_HANDLER, muvex_sasl_digest_md5_iface_init))

static void
muvex_sasl_digest_md5_init (MuvexSaslDigestMd5 *self)
{
  (void) self;
}

static void
digest_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  (void) pspec;
  credentials_set (&reinterpret_cast<MuvexSaslDigestMd5 *> (object)->cred, property_id, value);
}

static void
digest_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  (void) pspec;
  credentials_get (&reinterpret_cast<MuvexSaslDigestMd5 *> (object)->cred, property_id, value);
}

static void
digest_finalize (GObject *object)
{
  MuvexSaslDigestMd5 *self = reinterpret_cast<MuvexSaslDigestMd5 *> (object);
  credentials_clear (&self->cred);
  g_free (self->expected_rspauth);
  G_OBJECT_CLASS (muvex_sasl_digest_md5_parent_class)->finalize (object);
}

static void
muvex_sasl_digest_md5_class_init (MuvexSaslDigestMd5Class *klass)
{
  klass->set_property = digest_set_property;
  klass->get_property = digest_get_property;
  klass->finalize = digest_finalize;
  install_credentials (klass, TRUE);
}

/* Parses key=value pairs; NULL when the text is not a valid challenge. */
static GHashTable *
digest_md5_parse (const GString *data)
{
  // The table owns its keys and values. From nonce="a\"b",qop=auth it gets nonce as a"b and qop as
  // auth. When a key comes twice the later value replaces the earlier one. Empty or blank text
  // gives an empty table and not NULL, so the caller then fails on the attribute it misses.
  GHashTable *table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  const gchar *p = data->str;
  const gchar *end = data->str + data->len;

  while (p < end)
    {
      while (p < end && g_ascii_isspace (*p))
        p++;
      if (p == end)
        break;
      const gchar *eq = static_cast<const gchar *> (memchr (p, '=', end - p));
      const gchar *comma = static_cast<const gchar *> (memchr (p, ',', end - p));
      // Each pair needs its "=" before the next comma, so "a,b=c" is refused. A comma inside a
      // quoted value does no harm, as it comes after the "=".
      if (eq == NULL || (comma != NULL && comma < eq))
        goto invalid;
      {
        gchar *key = g_strstrip (g_strndup (p, eq - p));
        if (*key == '\0')
          {
            g_free (key);
            goto invalid;
          }
        p = eq + 1;
        while (p < end && g_ascii_isspace (*p))
          p++;
        std::string value;
        if (p < end && *p == '"')
          {
            p++;
            gboolean closed = FALSE;
            while (p < end)
              {
                // A backslash takes the next character literally, so an escaped quote does not end
                // the value. The length test keeps p[1] inside the data.
                if (*p == '\\' && p + 1 < end)
                  {
                    value += p[1];
                    p += 2;
                  }
                else if (*p == '"')
                  {
                    closed = TRUE;
                    p++;
                    break;
                  }
                else
                  {
                    value += *p++;
                  }
              }
            if (!closed)
              {
                g_free (key);
                goto invalid;
              }
          }
        else
          {
            while (p < end && *p != ',')
              value += *p++;
          }
        if (value.empty ())
          {
            g_free (key);
            goto invalid;
          }
        // The table takes over key here. On the error paths above it still belongs to this
        // function, which is why they free it first.
        g_hash_table_insert (table, key, g_strdup (value.c_str ()));
      }
      while (p < end && g_ascii_isspace (*p))
        p++;
      if (p < end && *p == ',')
        p++;
    }
  return table;

invalid:
  g_hash_table_unref (table);
  return NULL;
}

/* A value between double quotes, with quotes and backslashes escaped. */
static void
append_quoted (GString *out, const gchar *value)
{
  g_string_append_c (out, '"');
  for (const gchar *p = value; *p != '\0'; p++)
    {
      if (*p == '"' || *p == '\\')
        g_string_append_c (out, '\\');
      g_string_append_c (out, *p);
    }
  g_string_append_c (out, '"');
}

// Answers the challenge and, from the same inputs, works out what the server must send back. Fails
// when the credentials or the server's nonce are missing, leaving the state at 0.
static gboolean
digest_md5_make_initial_response (
    MuvexSaslDigestMd5 *self, GHashTable *challenge, GString **response, GError **error)
{
  if (self->cred.username == NULL || self->cred.password == NULL)
    return fail (error, MUVEX_AUTH_ERROR_NO_CREDENTIALS, "No username or password provided");
  const gchar *nonce = static_cast<const gchar *> (g_hash_table_lookup (challenge, "nonce"));
  if (nonce == NULL)
    return fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server didn't provide a nonce in the challenge");
  const gchar *realm = static_cast<const gchar *> (g_hash_table_lookup (challenge, "realm"));
  const gchar *server = self->cred.server != NULL ? self->cred.server : "";
  // A challenge without a realm falls back to the server name. The same realm must go into the
  // hash and into the response, so both use this variable.
  if (realm == NULL)
    realm = server;
  gchar *cnonce = sasl_generate_base64_nonce ();

  gchar *secret = g_strconcat (self->cred.username, ":", realm, ":", self->cred.password, NULL);
  guint8 digest[16];
  gsize digest_len = sizeof digest;
  GChecksum *md5 = g_checksum_new (G_CHECKSUM_MD5);
  g_checksum_update (md5, reinterpret_cast<const guchar *> (secret), strlen (secret));
  g_checksum_get_digest (md5, digest, &digest_len);
  g_checksum_free (md5);
  muvex_free_secret (secret);

  // The first part is the 16 raw digest bytes and not their hex form, so it is built with an
  // explicit length; a zero byte would otherwise cut it short.
  std::string a1 (reinterpret_cast<const char *> (digest), digest_len);
  a1 += std::string (":") + nonce + ":" + cnonce;
  gchar *ha1 = hex_md5_str (a1);
  gchar *ha2 = hex_md5_str (std::string ("AUTHENTICATE:xmpp/") + server);
  // The server's proof uses the same formula as the client's response but without the word
  // AUTHENTICATE, so the one cannot simply be echoed as the other.
  gchar *ha2_rsp = hex_md5_str (std::string (":xmpp/") + server);
  // The count 00000001 and the value auth are hashed here and also sent below as nc and qop. A
  // change in one place has to be made in the other.
  std::string middle = std::string (":") + nonce + ":00000001:" + cnonce + ":auth:";
  gchar *digest_response = hex_md5_str (ha1 + middle + ha2);
  g_free (self->expected_rspauth);
  self->expected_rspauth = hex_md5_str (ha1 + middle + ha2_rsp);

  GString *out = g_string_new ("username=");
  append_quoted (out, self->cred.username);
  g_string_append (out, ",realm=");
  append_quoted (out, realm);
  g_string_append (out, ",digest-uri=");
  gchar *uri = g_strconcat ("xmpp/", server, NULL);
  append_quoted (out, uri);
  g_string_append (out, ",nonce=");
  append_quoted (out, nonce);
  g_string_append (out, ",nc=00000001,cnonce=");
  append_quoted (out, cnonce);
  g_string_append (out, ",qop=auth,charset=utf-8,response=");
  g_string_append (out, digest_response);
  *response = out;
  self->state = 1;

  g_free (uri);
  g_free (digest_response);
  g_free (ha2_rsp);
  g_free (ha2);
  g_free (ha1);
  g_free (cnonce);
  return TRUE;
}

// Handles both server messages: the challenge in state 0 and the rspauth confirmation in state 1.
// The second step sets no response. Both are parsed the same way, and the table is released on
// every path after parsing.
static gboolean
digest_md5_handle_auth_data (
    MuvexAuthHandler *handler, const GString *data, GString **response, GError **error)
{
  MuvexSaslDigestMd5 *self = reinterpret_cast<MuvexSaslDigestMd5 *> (handler);
  if (data == NULL)
    return fail (
        error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Expected auth data from the server, but didn't get any");
  GHashTable *challenge = digest_md5_parse (data);
  if (challenge == NULL)
    return fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent invalid auth data");

  gboolean ok = FALSE;
  switch (self->state)
    {
    case 0:
      ok = digest_md5_make_initial_response (self, challenge, response, error);
      break;
      case 1: {
        const gchar *rspauth = static_cast<const gchar *> (g_hash_table_lookup (challenge, "rspauth"));
        if (rspauth == NULL)
          fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an invalid reply (no rspauth)");
        else if (strcmp (rspauth, self->expected_rspauth))
          fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent an invalid reply (rspauth not matching)");
        else
          {
            self->state = 2;
            ok = TRUE;
          }
      }
      break;
    default:
      fail (error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent unexpected auth data");
      break;
    }
  g_hash_table_unref (challenge);
  return ok;
}

static gboolean
digest_md5_handle_success (MuvexAuthHandler *handler, GError **error)
{
  if (reinterpret_cast<MuvexSaslDigestMd5 *> (handler)->state != 2)
    return fail (
        error, MUVEX_AUTH_ERROR_INVALID_REPLY, "Server sent success before finishing authentication");
  return TRUE;
}

static void
muvex_sasl_digest_md5_iface_init (gpointer g_iface, gpointer data)
{
  (void) data;
  MuvexAuthHandlerIface *iface = static_cast<MuvexAuthHandlerIface *> (g_iface);
  iface->mechanism = "DIGEST-MD5";
  iface->plain = FALSE;
  // The server speaks first in this mechanism, so there is no opening message to offer.
  iface->initial_response_func = NULL;
  iface->auth_data_func = digest_md5_handle_auth_data;
  iface->success_func = digest_md5_handle_success;
}

MuvexSaslDigestMd5 *
muvex_sasl_digest_md5_new (const gchar *server, const gchar *username, const gchar *password)
{
  return static_cast<MuvexSaslDigestMd5 *> (g_object_new (
      MUVEX_TYPE_SASL_DIGEST_MD5, "server", server, "username", username, "password", password, NULL));
}

/* PLAIN */

struct _MuvexSaslPlain {
  GObject parent;
  Credentials cred;
};

typedef GObjectClass MuvexSaslPlainClass;

static void muvex_sasl_plain_iface_init (gpointer g_iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE (MuvexSaslPlain, muvex_sasl_plain, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (MUVEX_TYPE_AUTH_HANDLER, muvex_sasl_plain_iface_init))

static void
muvex_sasl_plain_init (MuvexSaslPlain *self)
{
  (void) self;
}

static void
plain_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  (void) pspec;
  credentials_set (&reinterpret_cast<MuvexSaslPlain *> (object)->cred, property_id, value);
}

static void
plain_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  (void) pspec;
  credentials_get (&reinterpret_cast<MuvexSaslPlain *> (object)->cred, property_id, value);
}

static void
plain_finalize (GObject *object)
{
  credentials_clear (&reinterpret_cast<MuvexSaslPlain *> (object)->cred);
  G_OBJECT_CLASS (muvex_sasl_plain_parent_class)->finalize (object);
}

static void
muvex_sasl_plain_class_init (MuvexSaslPlainClass *klass)
{
  klass->set_property = plain_set_property;
  klass->get_property = plain_get_property;
  klass->finalize = plain_finalize;
  install_credentials (klass, FALSE);
}

// Builds NUL, username, NUL, password, where the empty part before the first NUL is the unused
// authorization identity. For "tim" and "pw" that is 1 + 3 + 1 + 2 = 7 bytes. The text starts with
// a NUL, so it must be read by its len and not as a C string.
static gboolean
plain_initial_response (MuvexAuthHandler *handler, GString **initial_data, GError **error)
{
  MuvexSaslPlain *self = reinterpret_cast<MuvexSaslPlain *> (handler);
  if (self->cred.username == NULL || self->cred.password == NULL)
    return fail (error, MUVEX_AUTH_ERROR_NO_CREDENTIALS, "No username or password provided");
  GString *out = g_string_new (NULL);
  g_string_append_c (out, '\0');
  g_string_append (out, self->cred.username);
  g_string_append_c (out, '\0');
  g_string_append (out, self->cred.password);
  *initial_data = out;
  return TRUE;
}

static void
muvex_sasl_plain_iface_init (gpointer g_iface, gpointer data)
{
  (void) data;
  MuvexAuthHandlerIface *iface = static_cast<MuvexAuthHandlerIface *> (g_iface);
  iface->mechanism = "PLAIN";
  // TRUE for this mechanism alone, as its message carries the password itself and not a hash made
  // from it.
  iface->plain = TRUE;
  iface->initial_response_func = plain_initial_response;
  // The single opening message is the whole exchange, so there is no later data to handle and no
  // server proof to check on success.
  iface->auth_data_func = NULL;
  iface->success_func = NULL;
}

MuvexSaslPlain *
muvex_sasl_plain_new (const gchar *username, const gchar *password)
{
  return static_cast<MuvexSaslPlain *> (
      g_object_new (MUVEX_TYPE_SASL_PLAIN, "username", username, "password", password, NULL));
}
