// Authentication: mechanism choice, the SASL mechanisms against published
// exchanges, and the SASL and legacy exchanges against a scripted server.
#include "connection-pair.h"
#include "muvex-internal.h"
#include "wiped-secrets.h"

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

#define SASL_NS "urn:ietf:params:xml:ns:xmpp-sasl"

/* Fixes the nonces for the lifetime of the object. */
struct FixedNonce {
  explicit FixedNonce (const gchar *nonce)
  {
    _muvex_sasl_set_fixed_nonce (nonce);
  }
  ~FixedNonce ()
  {
    _muvex_sasl_set_fixed_nonce (nullptr);
  }
};

GSList *
mech_list (const std::vector<const char *> &names)
{
  GSList *l = nullptr;
  for (const char *n : names)
    l = g_slist_append (l, const_cast<char *> (n));
  return l;
}

std::string
gstr (const GString *s)
{
  return s == nullptr ? std::string ("<null>") : std::string (s->str, s->len);
}

GString *
text (const std::string &s)
{
  return g_string_new_len (s.data (), s.size ());
}

/* Runs the registry's start and returns the chosen mechanism, or the error
 * code as "error:N". */
std::string
start_registry (MuvexAuthRegistry *registry, const std::vector<const char *> &offered, gboolean allow_plain,
    GString **initial = nullptr)
{
  GSList *mechs = mech_list (offered);
  Pending p;
  muvex_auth_registry_start_auth_async (
      registry, mechs, allow_plain, FALSE, "user", "pencil", "example.com", "sid", on_done, &p);
  g_slist_free (mechs);
  EXPECT_FALSE (p.done) << "the start completes from an idle callback";
  EXPECT_TRUE (p.wait ());
  MuvexAuthRegistryStartData *data = nullptr;
  GError *error = nullptr;
  std::string out;
  if (!muvex_auth_registry_start_auth_finish (registry, p.res, &data, &error))
    {
      out = "error:" + std::to_string (error->code);
      g_error_free (error);
      return out;
    }
  out = data->mechanism;
  if (initial != nullptr)
    *initial = muvex_g_string_dup (data->initial_response);
  muvex_auth_registry_start_data_free (data);
  return out;
}

struct SelectionCase {
  std::vector<const char *> offered;
  gboolean allow_plain;
  const char *expected;
};

TEST (AuthRegistry, ChoosesByFixedPreference)
{
  const SelectionCase cases[] = {
    { { "PLAIN", "DIGEST-MD5" }, FALSE, "DIGEST-MD5" },
    { { "PLAIN" }, FALSE, "error:2" },
    { { "PLAIN" }, TRUE, "PLAIN" },
    { { "DIGEST-MD5", "SCRAM-SHA-1" }, FALSE, "SCRAM-SHA-1" },
    { { "PLAIN", "SCRAM-SHA-1" }, TRUE, "SCRAM-SHA-1" },
    { { "X-MUVEX-JABBER-PASSWORD", "X-MUVEX-JABBER-DIGEST" }, TRUE, "X-MUVEX-JABBER-DIGEST" },
    { { "X-MUVEX-JABBER-PASSWORD" }, FALSE, "error:2" },
    { { "X-MUVEX-JABBER-PASSWORD" }, TRUE, "X-MUVEX-JABBER-PASSWORD" },
    { { "scram-sha-1", "GSSAPI" }, TRUE, "error:2" },
    { {}, TRUE, "error:2" },
  };
  for (const auto &c : cases)
    {
      MuvexAuthRegistry *registry = muvex_auth_registry_new ();
      GSList *mechs = mech_list (c.offered);
      EXPECT_EQ (strncmp (c.expected, "error", 5) != 0,
          !!muvex_auth_registry_supports_one_of (registry, mechs, c.allow_plain))
          << c.expected;
      g_slist_free (mechs);
      EXPECT_EQ (c.expected, start_registry (registry, c.offered, c.allow_plain));
      g_object_unref (registry);
    }
}

/* A handler of the test's own, for any mechanism name. */
struct TestHandler {
  GObject parent;
};
typedef GObjectClass TestHandlerClass;
const char *test_mechanism;
gboolean test_plain;

gboolean
test_initial (MuvexAuthHandler *, GString **initial, GError **)
{
  *initial = g_string_new ("custom");
  return TRUE;
}

void
test_handler_iface_init (gpointer g_iface, gpointer)
{
  auto *iface = static_cast<MuvexAuthHandlerIface *> (g_iface);
  iface->mechanism = test_mechanism;
  iface->plain = test_plain;
  iface->initial_response_func = test_initial;
}

GType
make_handler_type (const char *type_name, const char *mechanism, gboolean plain)
{
  test_mechanism = mechanism;
  test_plain = plain;
  GTypeInfo info = {};
  info.class_size = sizeof (TestHandlerClass);
  info.instance_size = sizeof (TestHandler);
  GType t = g_type_register_static (G_TYPE_OBJECT, type_name, &info, GTypeFlags (0));
  GInterfaceInfo iface = { test_handler_iface_init, nullptr, nullptr };
  g_type_add_interface_static (t, MUVEX_TYPE_AUTH_HANDLER, &iface);
  /* The interface is initialised when the class is first used. */
  g_type_class_unref (g_type_class_ref (t));
  return t;
}

TEST (AuthRegistry, CustomHandlersComeFirstUnlessPlainIsRefused)
{
  static GType plain_type = make_handler_type ("TestPlainHandler", "PLAIN", TRUE);
  static GType digest_type = make_handler_type ("TestDigestHandler", "DIGEST-MD5", FALSE);

  MuvexAuthRegistry *registry = muvex_auth_registry_new ();
  GObject *plain = G_OBJECT (g_object_new (plain_type, nullptr));
  muvex_auth_registry_add_handler (registry, MUVEX_AUTH_HANDLER (plain));
  GString *initial = nullptr;
  EXPECT_EQ ("DIGEST-MD5", start_registry (registry, { "PLAIN", "DIGEST-MD5" }, FALSE, &initial));
  EXPECT_EQ ("<null>", gstr (initial));
  g_object_unref (registry);

  registry = muvex_auth_registry_new ();
  GObject *digest = G_OBJECT (g_object_new (digest_type, nullptr));
  muvex_auth_registry_add_handler (registry, MUVEX_AUTH_HANDLER (digest));
  EXPECT_EQ ("DIGEST-MD5", start_registry (registry, { "SCRAM-SHA-1", "DIGEST-MD5" }, FALSE, &initial));
  EXPECT_EQ ("custom", gstr (initial));
  muvex_g_string_free (initial);
  g_object_unref (registry);
  g_object_unref (plain);
  g_object_unref (digest);
}

TEST (AuthRegistry, PlainAnswersAChallengeWithAnError)
{
  MuvexAuthRegistry *registry = muvex_auth_registry_new ();
  GString *initial = nullptr;
  ASSERT_EQ ("PLAIN", start_registry (registry, { "PLAIN" }, TRUE, &initial));
  EXPECT_EQ (std::string ("\0user\0pencil", 12), gstr (initial));
  muvex_g_string_free (initial);

  GString *challenge = text ("x");
  Pending p;
  muvex_auth_registry_challenge_async (registry, challenge, on_done, &p);
  ASSERT_TRUE (p.wait ());
  GError *error = nullptr;
  EXPECT_FALSE (muvex_auth_registry_challenge_finish (registry, p.res, nullptr, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_EQ (MUVEX_AUTH_ERROR_INVALID_REPLY, error->code);
  EXPECT_STREQ ("Server send a challenge, but the mechanism didn't expect any", error->message);
  g_error_free (error);
  g_string_free (challenge, TRUE);

  /* A second login through the same registry starts afresh. */
  EXPECT_EQ ("SCRAM-SHA-1", start_registry (registry, { "SCRAM-SHA-1" }, FALSE));
  g_object_unref (registry);
}

/* Calls a handler's challenge step; returns the response or "error: msg". */
std::string
challenge (gpointer handler, const std::string &data)
{
  GString *in = text (data);
  GString *out = nullptr;
  GError *error = nullptr;
  std::string result;
  if (muvex_auth_handler_handle_auth_data (MUVEX_AUTH_HANDLER (handler), in, &out, &error))
    result = gstr (out);
  else
    {
      EXPECT_EQ (MUVEX_AUTH_ERROR, error->domain);
      result = std::string ("error: ") + error->message;
      g_error_free (error);
    }
  muvex_g_string_free (out);
  g_string_free (in, TRUE);
  return result;
}

std::string
initial_response (gpointer handler)
{
  GString *out = nullptr;
  GError *error = nullptr;
  std::string result;
  if (muvex_auth_handler_get_initial_response (MUVEX_AUTH_HANDLER (handler), &out, &error))
    result = gstr (out);
  else
    {
      result = std::string ("error: ") + error->message;
      g_error_free (error);
    }
  muvex_g_string_free (out);
  return result;
}

std::string
success (gpointer handler)
{
  GError *error = nullptr;
  if (muvex_auth_handler_handle_success (MUVEX_AUTH_HANDLER (handler), &error))
    return "ok";
  std::string result = std::string ("error: ") + error->message;
  g_error_free (error);
  return result;
}

const char *const scram_nonce = "fyko+d2lbbFgONRv9qkxdawL";
const char *const scram_server_first
    = "r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,s=QSXCR+Q6sek8bf92,i=4096";

TEST (SaslScram, PublishedExchange)
{
  FixedNonce nonce (scram_nonce);
  MuvexSaslScram *scram = muvex_sasl_scram_new ("example.com", "user", "pencil");
  EXPECT_EQ ("error: Server sent success before finishing authentication", success (scram));
  EXPECT_EQ ("n,,n=user,r=fyko+d2lbbFgONRv9qkxdawL", initial_response (scram));
  EXPECT_EQ ("c=biws,r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,"
             "p=v0X8v3Bz2T0CJGbJQyF0X+HI4Ts=",
      challenge (scram, scram_server_first));
  EXPECT_EQ ("error: Server sent success before finishing authentication", success (scram));
  EXPECT_EQ ("<null>", challenge (scram, "v=rmF9pqV8S7suAoZWja4dJRkFsKQ="));
  EXPECT_EQ ("ok", success (scram));
  EXPECT_EQ ("error: Server sent an unexpected reply", challenge (scram, "v=x"));
  g_object_unref (scram);
}

TEST (SaslScram, BadServerMessages)
{
  FixedNonce nonce (scram_nonce);
  struct {
    const char *first;
    const char *final;
    const char *expected;
  } cases[] = {
    { "r=someoneelse,s=QSXCR+Q6sek8bf92,i=4096", nullptr,
        "error: Server sent an invalid invalid nonce value" },
    { "m=ext,r=fyko+d2lbbFgONRv9qkxdawLx,s=QSXCR+Q6sek8bf92,i=1", nullptr,
        "error: Server sent an unknown mandatory extension" },
    { "r=fyko+d2lbbFgONRv9qkxdawLx,s=QSXCR+Q6sek8bf92,i=0", nullptr,
        "error: Server sent an invalid interation count" },
    { "r=fyko+d2lbbFgONRv9qkxdawLx,s=QSXCR+Q6sek8bf92,i=many", nullptr,
        "error: Server sent an invalid interation count" },
    { "r=fyko+d2lbbFgONRv9qkxdawLx,s=QSXCR+Q6sek8bf92,i=1000000000", nullptr,
        "error: Server asked for too many iterations" },
    { "r=fyko+d2lbbFgONRv9qkxdawLx,i=1,s=QSXCR+Q6sek8bf92", nullptr,
        "error: Server sent an invalid first reply" },
    { "", nullptr, "error: Server sent an invalid first reply" },
    { "r=", nullptr, "error: Server sent an invalid first reply" },
    { scram_server_first, "e=invalid-proof", "error: Server sent an invalid final reply" },
    { scram_server_first, "v=rmF9pqV8S7suAoZWja4dJRkFsKR=", "error: Server sent an incorrect final reply" },
  };
  for (const auto &c : cases)
    {
      MuvexSaslScram *scram = muvex_sasl_scram_new ("example.com", "user", "pencil");
      initial_response (scram);
      std::string got = challenge (scram, c.first);
      if (c.final != nullptr)
        {
          EXPECT_EQ ("c=", got.substr (0, 2));
          got = challenge (scram, c.final);
        }
      EXPECT_EQ (c.expected, got) << c.first;
      g_object_unref (scram);
    }
}

/* The largest iteration count a server may ask for is still derived
 * exactly. */
TEST (SaslScram, LargestIterationCount)
{
  FixedNonce nonce ("abc");
  MuvexSaslScram *scram = muvex_sasl_scram_new ("x", "user", "pencil");
  initial_response (scram);
  EXPECT_EQ ("c=biws,r=abcdef,p=95Hp/LVwGVA/NQA1lLvU+iMUr3U=",
      challenge (scram, "r=abcdef,s=QSXCR+Q6sek8bf92,i=1000000"));
  g_object_unref (scram);
}

TEST (SaslScram, NameEscapingAndMissingCredentials)
{
  FixedNonce nonce ("abc");
  MuvexSaslScram *scram = muvex_sasl_scram_new ("s", "a,b=c", "p");
  EXPECT_EQ ("n,,n=a=2Cb=3Dc,r=abc", initial_response (scram));
  g_object_unref (scram);
  scram = muvex_sasl_scram_new ("s", "user", nullptr);
  EXPECT_EQ ("error: No username or password", initial_response (scram));
  g_object_unref (scram);
}

TEST (SaslDigestMd5, PublishedExchangeOverXmpp)
{
  FixedNonce nonce ("OA6MHXh6VqTrRk");
  MuvexSaslDigestMd5 *md5 = muvex_sasl_digest_md5_new ("elwood.innosoft.com", "chris", "secret");
  EXPECT_EQ ("<null>", initial_response (md5));
  EXPECT_EQ ("username=\"chris\",realm=\"elwood.innosoft.com\","
             "digest-uri=\"xmpp/elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\","
             "nc=00000001,cnonce=\"OA6MHXh6VqTrRk\",qop=auth,charset=utf-8,"
             "response=bd65b7e1e271da8472d909dbb269654f",
      challenge (md5, "realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\","
                      "qop=\"auth\",algorithm=md5-sess,charset=utf-8"));
  EXPECT_EQ ("error: Server sent success before finishing authentication", success (md5));
  EXPECT_EQ ("<null>", challenge (md5, "rspauth=663cd8e18c313aa9d485b90114f4ffae"));
  EXPECT_EQ ("ok", success (md5));
  EXPECT_EQ (
      "error: Server sent unexpected auth data", challenge (md5, "rspauth=663cd8e18c313aa9d485b90114f4ffae"));
  g_object_unref (md5);
}

TEST (SaslDigestMd5, ChallengeParsing)
{
  FixedNonce nonce ("cn");
  struct {
    const char *challenge;
    const char *expected_start;
  } cases[] = {
    { "nonce=\"a\\\"b\"", "username=\"u\",realm=\"srv\",digest-uri=\"xmpp/srv\","
                          "nonce=\"a\\\"b\"" },
    { " nonce = n1 , realm=\"r\\\\x\",", "username=\"u\",realm=\"r\\\\x\"" },
    { "nonce=\"\"", "error: Server sent invalid auth data" },
    { "nonce=", "error: Server sent invalid auth data" },
    { "nonce=\"open", "error: Server sent invalid auth data" },
    { "nonce", "error: Server sent invalid auth data" },
    { "=x,nonce=a", "error: Server sent invalid auth data" },
    { "", "error: Server didn't provide a nonce in the challenge" },
    { "realm=r", "error: Server didn't provide a nonce in the challenge" },
  };
  for (const auto &c : cases)
    {
      MuvexSaslDigestMd5 *md5 = muvex_sasl_digest_md5_new ("srv", "u", "p");
      std::string got = challenge (md5, c.challenge);
      EXPECT_EQ (c.expected_start, got.substr (0, strlen (c.expected_start))) << c.challenge;
      g_object_unref (md5);
    }

  MuvexSaslDigestMd5 *md5 = muvex_sasl_digest_md5_new ("srv", "u", "p");
  challenge (md5, "nonce=n");
  EXPECT_EQ ("error: Server sent an invalid reply (no rspauth)", challenge (md5, "qop=auth"));
  EXPECT_EQ ("error: Server sent an invalid reply (rspauth not matching)", challenge (md5, "rspauth=00"));
  g_object_unref (md5);

  md5 = muvex_sasl_digest_md5_new ("srv", nullptr, "p");
  EXPECT_EQ ("error: No username or password provided", challenge (md5, "nonce=n"));
  GError *error = nullptr;
  GString *out = nullptr;
  EXPECT_FALSE (muvex_auth_handler_handle_auth_data (MUVEX_AUTH_HANDLER (md5), nullptr, &out, &error));
  EXPECT_STREQ ("Expected auth data from the server, but didn't get any", error->message);
  g_error_free (error);
  g_object_unref (md5);
}

TEST (SaslPlain, CredentialsAndTheLegacyForms)
{
  MuvexSaslPlain *plain = muvex_sasl_plain_new ("a", "b");
  EXPECT_EQ (std::string ("\0a\0b", 4), initial_response (plain));
  EXPECT_EQ ("ok", success (plain));
  g_object_unref (plain);
  plain = muvex_sasl_plain_new ("a", nullptr);
  EXPECT_EQ ("error: No username or password provided", initial_response (plain));
  g_object_unref (plain);

  MuvexJabberAuthDigest *digest = muvex_jabber_auth_digest_new ("3EE948B0", "Calli0pe");
  EXPECT_EQ ("48fc78be9ec8f86d8ce1c39c320c97c21d62334d", initial_response (digest));
  g_object_unref (digest);
  digest = muvex_jabber_auth_digest_new (nullptr, "x");
  EXPECT_EQ ("error: No session-id or password provided", initial_response (digest));
  g_object_unref (digest);
  MuvexJabberAuthPassword *password = muvex_jabber_auth_password_new ("pw");
  EXPECT_EQ ("pw", initial_response (password));
  g_object_unref (password);
}

/* Every object that keeps a password overwrites it when it is replaced and
 * when the object goes; DIGEST-MD5 overwrites the text it hashes. */
TEST (Secrets, KeptPasswordsAreOverwrittenWhenReplacedOrDropped)
{
  const std::vector<std::function<GObject *()>> keepers = {
    [] { return G_OBJECT (muvex_sasl_auth_new ("example.com", "user", "first", nullptr, nullptr)); },
    [] { return G_OBJECT (muvex_sasl_plain_new ("user", "first")); },
    [] { return G_OBJECT (muvex_sasl_scram_new ("example.com", "user", "first")); },
    [] { return G_OBJECT (muvex_sasl_digest_md5_new ("example.com", "user", "first")); },
    [] { return G_OBJECT (muvex_jabber_auth_password_new ("first")); },
    [] { return G_OBJECT (muvex_jabber_auth_digest_new ("sid", "first")); },
    [] { return G_OBJECT (muvex_connector_new ("user@example.com", "first", "res", nullptr, nullptr)); },
  };
  for (const auto &make : keepers)
    {
      WipedSecrets wiped;
      GObject *keeper = make ();
      SCOPED_TRACE (G_OBJECT_TYPE_NAME (keeper));
      EXPECT_FALSE (wiped.saw ("first"));
      g_object_set (keeper, "password", "second", NULL);
      EXPECT_TRUE (wiped.saw ("first"));
      EXPECT_FALSE (wiped.saw ("second"));
      g_object_unref (keeper);
      EXPECT_TRUE (wiped.saw ("second"));
    }

  FixedNonce nonce ("OA6MHXh6VqTrRk");
  WipedSecrets wiped;
  MuvexSaslDigestMd5 *md5 = muvex_sasl_digest_md5_new ("elwood.innosoft.com", "chris", "secret");
  challenge (md5, "realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\","
                  "qop=\"auth\",algorithm=md5-sess,charset=utf-8");
  EXPECT_TRUE (wiped.saw ("chris:elwood.innosoft.com:secret"));
  g_object_unref (md5);
}

TEST (SaslHelpers, NonceAndHmac)
{
  gchar *nonce = sasl_generate_base64_nonce ();
  EXPECT_EQ (44u, strlen (nonce));
  EXPECT_EQ ('=', nonce[43]);
  g_free (nonce);
  /* RFC 2202 test case 2. */
  const char *key = "Jefe";
  const char *msg = "what do ya want for nothing?";
  GByteArray *mac = sasl_calculate_hmac_sha1 (
      reinterpret_cast<const guint8 *> (key), 4, reinterpret_cast<const guint8 *> (msg), strlen (msg));
  gchar *hex = g_strdup ("");
  for (guint i = 0; i < mac->len; i++)
    {
      gchar *next = g_strdup_printf ("%s%02x", hex, mac->data[i]);
      g_free (hex);
      hex = next;
    }
  EXPECT_STREQ ("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79", hex);
  g_free (hex);
  g_byte_array_unref (mac);
}

/* The client runs an exchange on a; the test plays the server on b. */
class AuthExchange : public ConnectionPair {
protected:
  void
  SetUp () override
  {
    ConnectionPair::SetUp ();
    open_both ();
  }

  MuvexStanza *
  features (const std::vector<const char *> &mechs)
  {
    MuvexStanza *f = muvex_stanza_new ("features", "http://etherx.jabber.org/streams");
    MuvexNode *list = muvex_node_add_child_ns (muvex_stanza_get_top_node (f), "mechanisms", SASL_NS);
    for (const char *m : mechs)
      muvex_node_add_child_with_content (list, "mechanism", m);
    return f;
  }

  void
  start_sasl (const std::vector<const char *> &mechs, gboolean allow_plain = TRUE)
  {
    sasl = muvex_sasl_auth_new ("example.com", "user", "pencil", a, nullptr);
    MuvexStanza *f = features (mechs);
    muvex_sasl_auth_authenticate_async (sasl, f, allow_plain, TRUE, nullptr, on_done, &result);
    g_object_unref (f);
  }

  /* Reads the client's next SASL element: "name:decoded text". */
  std::string
  server_read ()
  {
    MuvexStanza *s = recv (b);
    if (s == nullptr)
      return "<none>";
    MuvexNode *top = muvex_stanza_get_top_node (s);
    std::string out = top->name;
    if (top->content != nullptr && top->content[0] != '\0')
      {
        gsize len;
        guchar *d = g_base64_decode (top->content, &len);
        out += ":" + std::string (reinterpret_cast<char *> (d), len);
        g_free (d);
      }
    const gchar *mech = muvex_node_get_attribute (top, "mechanism");
    if (mech != nullptr)
      out = std::string (mech) + " " + out;
    g_object_unref (s);
    return out;
  }

  void
  server_send (
      const char *name, const std::string &data = "", const char *ns = SASL_NS, const char *child = nullptr)
  {
    MuvexStanza *s = muvex_stanza_new (name, ns);
    MuvexNode *top = muvex_stanza_get_top_node (s);
    if (!data.empty ())
      {
        gchar *b64 = g_base64_encode (reinterpret_cast<const guchar *> (data.data ()), data.size ());
        muvex_node_set_content (top, b64);
        g_free (b64);
      }
    if (child != nullptr)
      muvex_node_add_child (top, child);
    send (b, s);
    g_object_unref (s);
  }

  /* "ok" or "code: message" once the exchange has ended. */
  std::string
  outcome ()
  {
    if (!result.wait ())
      return "<pending>";
    GError *error = nullptr;
    if (muvex_sasl_auth_authenticate_finish (sasl, result.res, &error))
      return "ok";
    std::string out = std::to_string (error->code) + ": " + error->message;
    g_error_free (error);
    return out;
  }

  void
  TearDown () override
  {
    if (sasl != nullptr)
      {
        result.wait ();
        g_object_unref (sasl);
      }
    ConnectionPair::TearDown ();
  }

  MuvexSaslAuth *sasl = nullptr;
  Pending result;
};

TEST_F (AuthExchange, PlainSucceeds)
{
  start_sasl ({ "PLAIN" });
  EXPECT_EQ (std::string ("PLAIN auth:\0user\0pencil", 23), server_read ());
  server_send ("success");
  EXPECT_EQ ("ok", outcome ());
}

TEST_F (AuthExchange, ScramWithFinalDataInSuccess)
{
  FixedNonce nonce (scram_nonce);
  start_sasl ({ "PLAIN", "SCRAM-SHA-1" });
  EXPECT_EQ ("SCRAM-SHA-1 auth:n,,n=user,r=fyko+d2lbbFgONRv9qkxdawL", server_read ());
  server_send ("challenge", scram_server_first);
  EXPECT_EQ ("response:c=biws,r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,"
             "p=v0X8v3Bz2T0CJGbJQyF0X+HI4Ts=",
      server_read ());
  server_send ("success", "v=rmF9pqV8S7suAoZWja4dJRkFsKQ=");
  EXPECT_EQ ("ok", outcome ());
}

TEST_F (AuthExchange, ScramWithAWrongServerSignature)
{
  FixedNonce nonce (scram_nonce);
  start_sasl ({ "SCRAM-SHA-1" });
  server_read ();
  server_send ("challenge", scram_server_first);
  server_read ();
  server_send ("success", "v=AAAApqV8S7suAoZWja4dJRkFsKQ=");
  EXPECT_EQ ("4: Server sent an incorrect final reply", outcome ());
}

TEST_F (AuthExchange, DigestMd5WithAnEmptyResponse)
{
  FixedNonce nonce ("OA6MHXh6VqTrRk");
  sasl = muvex_sasl_auth_new ("elwood.innosoft.com", "chris", "secret", a, nullptr);
  MuvexStanza *f = features ({ "DIGEST-MD5", "PLAIN" });
  muvex_sasl_auth_authenticate_async (sasl, f, FALSE, FALSE, nullptr, on_done, &result);
  g_object_unref (f);
  EXPECT_EQ ("DIGEST-MD5 auth", server_read ());
  server_send ("challenge", "realm=\"elwood.innosoft.com\","
                            "nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\",algorithm=md5-sess");
  std::string response = server_read ();
  EXPECT_NE (std::string::npos, response.find ("response=bd65b7e1e271da8472d909dbb269654f"));
  server_send ("challenge", "rspauth=663cd8e18c313aa9d485b90114f4ffae");
  EXPECT_EQ ("response", server_read ());
  server_send ("success");
  EXPECT_EQ ("ok", outcome ());
}

TEST_F (AuthExchange, ServerRefusals)
{
  struct {
    const char *name;
    const char *ns;
    const char *child;
    const char *expected;
  } cases[] = {
    { "failure", SASL_NS, "not-authorized", "6: Authentication failed: not-authorized" },
    { "failure", SASL_NS, nullptr, "6: Authentication failed: Unknown reason" },
    { "proceed", "urn:ietf:params:xml:ns:xmpp-tls", nullptr,
        "4: Server sent a reply not in the urn:ietf:params:xml:ns:xmpp-sasl "
        "namespace" },
    { "abort", SASL_NS, nullptr, "4: Server sent an invalid reply (abort)" },
  };
  for (const auto &c : cases)
    {
      TearDown ();
      SetUp ();
      result.done = false;
      g_clear_object (&result.res);
      start_sasl ({ "PLAIN" });
      server_read ();
      server_send (c.name, "", c.ns, c.child);
      EXPECT_EQ (c.expected, outcome ());
    }
}

TEST_F (AuthExchange, NoMechanismsAndEarlyClose)
{
  start_sasl ({});
  EXPECT_FALSE (result.done) << "reported from an idle callback";
  EXPECT_EQ ("1: Server doesn't have any sasl mechanisms", outcome ());
  g_clear_object (&sasl);

  result.done = false;
  g_clear_object (&result.res);
  start_sasl ({ "PLAIN" });
  server_read ();
  g_io_stream_close (stream_b, nullptr, nullptr);
  EXPECT_EQ ("7: Disconnected", outcome ());
}

/* A server may offer very many mechanisms: the usable one among them is
 * still found. */
TEST_F (AuthExchange, VeryManyOffers)
{
  std::string xml = "<?xml version='1.0'?><stream:features xmlns:stream="
                    "'http://etherx.jabber.org/streams'><mechanisms xmlns='" SASL_NS "'>";
  for (int i = 0; i < 200000; i++)
    xml += "<mechanism>X-" + std::to_string (i) + "</mechanism>";
  xml += "<mechanism>PLAIN</mechanism></mechanisms></stream:features>";
  MuvexXmppReader *reader = muvex_xmpp_reader_new_no_stream ();
  muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (xml.data ()), xml.size ());
  MuvexStanza *f = muvex_xmpp_reader_pop_stanza (reader);
  g_object_unref (reader);
  ASSERT_NE (nullptr, f);

  sasl = muvex_sasl_auth_new ("example.com", "user", "pencil", a, nullptr);
  muvex_sasl_auth_authenticate_async (sasl, f, TRUE, TRUE, nullptr, on_done, &result);
  g_object_unref (f);
  EXPECT_EQ (std::string ("PLAIN auth:\0user\0pencil", 23), server_read ());
  server_send ("success");
  EXPECT_EQ ("ok", outcome ());
}

TEST_F (AuthExchange, NoUsableMechanism)
{
  start_sasl ({ "PLAIN" }, FALSE);
  EXPECT_EQ ("2: No supported mechanisms found", outcome ());
}

/* The legacy login, with the test as the server. */
class LegacyAuth : public AuthExchange {
protected:
  void
  start_legacy (gboolean allow_plain)
  {
    legacy = muvex_jabber_auth_new ("3EE948B0", "bill", "globe", "Calli0pe", a, nullptr);
    muvex_jabber_auth_authenticate_async (legacy, allow_plain, FALSE, nullptr, on_done, &result);
  }

  /* Reads an IQ of the client and answers it with a result or an error. */
  std::string
  answer (const char *fields, const char *error_condition)
  {
    MuvexStanza *iq = recv (b);
    if (iq == nullptr)
      return "<none>";
    std::string seen = node_xml (muvex_stanza_get_top_node (iq));
    MuvexStanza *reply;
    if (error_condition != nullptr)
      {
        reply = muvex_stanza_build_iq_error (iq, 0);
        MuvexNode *error = muvex_node_add_child (muvex_stanza_get_top_node (reply), "error");
        muvex_node_set_attribute (error, "type", "cancel");
        muvex_node_add_child_ns (error, error_condition, "urn:ietf:params:xml:ns:xmpp-stanzas");
      }
    else
      {
        reply = muvex_stanza_build_iq_result (iq, 0);
        if (fields != nullptr)
          {
            MuvexNode *q
                = muvex_node_add_child_ns (muvex_stanza_get_top_node (reply), "query", "jabber:iq:auth");
            for (const gchar *f = fields; *f; f++)
              muvex_node_add_child (q, *f == 'u'   ? "username"
                                       : *f == 'r' ? "resource"
                                       : *f == 'p' ? "password"
                                                   : "digest");
          }
      }
    send (b, reply);
    g_object_unref (reply);
    g_object_unref (iq);
    return seen;
  }

  std::string
  legacy_outcome ()
  {
    if (!result.wait ())
      return "<pending>";
    GError *error = nullptr;
    if (muvex_jabber_auth_authenticate_finish (legacy, result.res, &error))
      return "ok";
    std::string out = std::to_string (error->code) + ": " + error->message;
    g_error_free (error);
    return out;
  }

  void
  TearDown () override
  {
    if (legacy != nullptr)
      {
        result.wait ();
        g_clear_object (&legacy);
      }
    AuthExchange::TearDown ();
  }

  MuvexJabberAuth *legacy = nullptr;
};

TEST_F (LegacyAuth, DigestPreferredOverPassword)
{
  start_legacy (TRUE);
  std::string first = answer ("urpd", nullptr);
  EXPECT_NE (std::string::npos, first.find ("<username>bill</username>"));
  EXPECT_NE (std::string::npos, first.find ("type=\"get\""));
  std::string second = answer (nullptr, nullptr);
  EXPECT_NE (std::string::npos, second.find ("<username>bill</username>"
                                             "<digest>48fc78be9ec8f86d8ce1c39c320c97c21d62334d</digest>"
                                             "<resource>globe</resource>"))
      << second;
  EXPECT_EQ (std::string::npos, second.find ("Calli0pe"));
  EXPECT_EQ ("ok", legacy_outcome ());
}

TEST_F (LegacyAuth, Outcomes)
{
  struct {
    gboolean allow_plain;
    const char *fields;
    const char *fields_error;
    const char *final_error;
    const char *expected;
  } cases[] = {
    { FALSE, "urp", nullptr, nullptr, "2: No supported mechanisms found" },
    { TRUE, "urp", nullptr, nullptr, "ok" },
    { TRUE, nullptr, "service-unavailable", nullptr, "1: Jabber Auth: service-unavailable " },
    { TRUE, "ur", nullptr, nullptr, "2: No supported mechanisms found" },
    { TRUE, "u", nullptr, nullptr, "1: Jabber Auth: the server offers no login fields" },
    { TRUE, "urd", nullptr, "conflict", "9: Authentication failed: " },
    { TRUE, "urd", nullptr, "not-acceptable", "5: Authentication failed: " },
    { TRUE, "urd", nullptr, "not-authorized", "10: Authentication failed: " },
    { TRUE, "urd", nullptr, "forbidden", "6: Authentication failed: " },
  };
  for (const auto &c : cases)
    {
      TearDown ();
      SetUp ();
      result.done = false;
      g_clear_object (&result.res);
      start_legacy (c.allow_plain);
      std::string first = answer (c.fields, c.fields_error);
      if (c.fields_error == nullptr && strlen (c.fields) >= 3 && strncmp (c.expected, "2:", 2))
        {
          std::string second = answer (nullptr, c.final_error);
          if (!strcmp (c.fields, "urp"))
            {
              EXPECT_NE (std::string::npos, second.find ("<password>Calli0pe</password>"));
            }
        }
      std::string got = legacy_outcome ();
      EXPECT_EQ (c.expected, got.substr (0, strlen (c.expected)))
          << (c.fields ? c.fields : "-") << " " << got;
    }
}

} // namespace
