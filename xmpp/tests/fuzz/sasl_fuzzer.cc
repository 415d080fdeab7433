// libFuzzer harness of what the authentication code reads from a server.
//
// The first byte chooses the scenario and the account; the rest is a
// sequence of server messages separated by the byte 0x1e, each starting
// with a letter that says what the server does with it:
//
//   direct scenarios (a mechanism driven through its handler interface):
//     'c' text   a challenge carrying the text
//     'n'        a challenge without data
//     's'        success
//   exchange scenarios (a SASL or legacy login over an XML stream whose
//   server side is the input):
//     'c' text   <challenge> with the text in base64
//     's' text   <success> with the text in base64 (none when empty)
//     'f' name   <failure> with a child element of that name
//     'r' xml    the text as it is, raw XML (or raw base64 content)
//     'F' xml    first message only: the server's features, as raw XML,
//                read from the stream in place of the offers the first
//                byte chooses
//
// Every step must end in an answer or an ordinary error of the
// authentication domain; a critical warning is fatal.
#include <muvex/muvex.h>

#include "muvex-internal.h"
#include "fuzz-wait.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char *const SASL_NS = "urn:ietf:params:xml:ns:xmpp-sasl";
/* The client nonce of the published SCRAM exchange, so that seeds built
 * from it reach the server's final message. */
const char *const NONCE = "fyko+d2lbbFgONRv9qkxdawL";

std::vector<std::string>
split (const uint8_t *data, size_t size)
{
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < size; i++)
    {
      if (data[i] == 0x1e)
        {
          out.push_back (cur);
          cur.clear ();
        }
      else
        cur += static_cast<char> (data[i]);
    }
  out.push_back (cur);
  return out;
}

struct Account {
  const char *server;
  const char *username;
  const char *password;
};

const Account accounts[] = {
  { "example.com", "user", "pencil" },
  { "elwood.innosoft.com", "chris", "secret" },
  { "s", "a,b=c", "p\xc3\xa9" },
  { nullptr, "user", nullptr },
};

void
check_error (GError *error)
{
  if (error == nullptr || error->domain != MUVEX_AUTH_ERROR || error->message == nullptr)
    __builtin_trap ();
  g_error_free (error);
}

/* A mechanism driven directly with the decoded messages. */
void
run_direct (MuvexAuthHandler *handler, const std::vector<std::string> &msgs)
{
  GString *initial = nullptr;
  GError *error = nullptr;
  if (!muvex_auth_handler_get_initial_response (handler, &initial, &error))
    {
      check_error (error);
      return;
    }
  muvex_g_string_free (initial);
  for (const std::string &m : msgs)
    {
      if (m.empty ())
        continue;
      GString *response = nullptr;
      error = nullptr;
      gboolean ok = TRUE;
      if (m[0] == 's')
        ok = muvex_auth_handler_handle_success (handler, &error);
      else
        {
          GString *data = m[0] == 'n' ? nullptr : g_string_new_len (m.data () + 1, m.size () - 1);
          ok = muvex_auth_handler_handle_auth_data (handler, data, &response, &error);
          if (data != nullptr)
            g_string_free (data, TRUE);
        }
      if (!ok)
        check_error (error);
      else if (error != nullptr)
        __builtin_trap ();
      muvex_g_string_free (response);
    }
}

std::string
base64 (const std::string &text)
{
  if (text.empty ())
    return "";
  gchar *b = g_base64_encode (reinterpret_cast<const guchar *> (text.data ()), text.size ());
  std::string out (b);
  g_free (b);
  return out;
}

/* The server's side of the stream: its header and one stanza per message. */
std::string
server_stream (const std::vector<std::string> &msgs)
{
  std::string out = "<?xml version='1.0'?><stream:stream xmlns='jabber:client'"
                    " xmlns:stream='http://etherx.jabber.org/streams' id='3EE948B0'"
                    " from='example.com' version='1.0'>";
  for (const std::string &m : msgs)
    {
      if (m.empty ())
        continue;
      std::string rest = m.substr (1);
      switch (m[0])
        {
        case 'c':
          out += std::string ("<challenge xmlns='") + SASL_NS + "'>" + base64 (rest) + "</challenge>";
          break;
        case 's':
          out += std::string ("<success xmlns='") + SASL_NS + "'>" + base64 (rest) + "</success>";
          break;
        case 'f':
          out += std::string ("<failure xmlns='") + SASL_NS + "'>" + (rest.empty () ? "" : "<" + rest + "/>")
                 + "</failure>";
          break;
        default:
          out += rest;
          break;
        }
    }
  return out;
}

/* Turns of the main loop an exchange step may take. */
const gint step_turns = 100000;

void
run_exchange (guint8 setup, const Account &account, const std::vector<std::string> &msgs)
{
  std::string bytes = server_stream (msgs);
  GInputStream *in
      = g_memory_input_stream_new_from_data (g_memdup2 (bytes.data (), bytes.size ()), bytes.size (), g_free);
  GOutputStream *out = g_memory_output_stream_new_resizable ();
  GIOStream *stream = g_simple_io_stream_new (in, out);
  g_object_unref (in);
  g_object_unref (out);

  FuzzWait x;
  MuvexXmppConnection *connection = muvex_xmpp_connection_new (stream);
  muvex_xmpp_connection_send_open_async (
      connection, "example.com", nullptr, "1.0", nullptr, nullptr, nullptr, fuzz_wait_done, &x);
  fuzz_wait (&x, step_turns);
  gboolean ok = muvex_xmpp_connection_send_open_finish (connection, x.result, nullptr);
  g_clear_object (&x.result);
  if (ok)
    {
      muvex_xmpp_connection_recv_open_async (connection, nullptr, fuzz_wait_done, &x);
      fuzz_wait (&x, step_turns);
      gchar *id = nullptr;
      ok = muvex_xmpp_connection_recv_open_finish (
          connection, x.result, nullptr, nullptr, nullptr, nullptr, &id, nullptr);
      g_clear_object (&x.result);
      g_free (id);
    }

  gboolean allow_plain = (setup & 0x40) != 0;
  MuvexStanza *features = nullptr;
  if (ok && !msgs.empty () && !msgs[0].empty () && msgs[0][0] == 'F')
    {
      muvex_xmpp_connection_recv_stanza_async (connection, nullptr, fuzz_wait_done, &x);
      fuzz_wait (&x, step_turns);
      features = muvex_xmpp_connection_recv_stanza_finish (connection, x.result, nullptr);
      g_clear_object (&x.result);
      ok = features != nullptr;
    }
  if (ok && (setup & 0x80) == 0)
    {
      static const char *const offers[][4] = {
        { "SCRAM-SHA-1", nullptr },
        { "DIGEST-MD5", nullptr },
        { "PLAIN", nullptr },
        { "X-UNKNOWN", "PLAIN", "DIGEST-MD5", "SCRAM-SHA-1" },
      };
      if (features == nullptr)
        {
          features = muvex_stanza_new ("features", "http://etherx.jabber.org/streams");
          MuvexNode *list
              = muvex_node_add_child_ns (muvex_stanza_get_top_node (features), "mechanisms", SASL_NS);
          for (const char *name : offers[(setup >> 4) & 3])
            if (name != nullptr)
              muvex_node_add_child_with_content (list, "mechanism", name);
        }
      MuvexSaslAuth *sasl
          = muvex_sasl_auth_new (account.server, account.username, account.password, connection, nullptr);
      muvex_sasl_auth_authenticate_async (sasl, features, allow_plain, TRUE, nullptr, fuzz_wait_done, &x);
      fuzz_wait (&x, step_turns);
      GError *error = nullptr;
      if (!muvex_sasl_auth_authenticate_finish (sasl, x.result, &error))
        check_error (error);
      g_clear_object (&x.result);
      g_object_unref (sasl);
    }
  else if (ok)
    {
      MuvexJabberAuth *legacy = muvex_jabber_auth_new (
          "3EE948B0", account.username, "globe", account.password, connection, nullptr);
      muvex_jabber_auth_authenticate_async (legacy, allow_plain, FALSE, nullptr, fuzz_wait_done, &x);
      fuzz_wait (&x, step_turns);
      GError *error = nullptr;
      if (!muvex_jabber_auth_authenticate_finish (legacy, x.result, &error))
        check_error (error);
      g_clear_object (&x.result);
      g_object_unref (legacy);
    }

  g_clear_object (&features);
  /* Whatever the exchange left queued (its last send) runs out here. */
  while (g_main_context_iteration (nullptr, FALSE))
    ;
  g_object_unref (connection);
  g_object_unref (stream);
  while (g_main_context_iteration (nullptr, FALSE))
    ;
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
  muvex_init ();
  _muvex_sasl_set_fixed_nonce (NONCE);
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  guint8 setup = data[0];
  std::vector<std::string> msgs = split (data + 1, size - 1);
  const Account &account = accounts[(setup >> 2) & 3];

  if ((setup & 3) != 3)
    {
      /* 0: SCRAM-SHA-1, 1: DIGEST-MD5, 2: PLAIN, or (with bit 7) the
       * legacy digest handler in place of PLAIN. */
      gpointer handler;
      switch (setup & 3)
        {
        case 0:
          handler = muvex_sasl_scram_new (account.server, account.username, account.password);
          break;
        case 1:
          handler = muvex_sasl_digest_md5_new (account.server, account.username, account.password);
          break;
        default:
          handler = (setup & 0x80)
                        ? static_cast<gpointer> (muvex_jabber_auth_digest_new ("3EE948B0", account.password))
                        : static_cast<gpointer> (muvex_sasl_plain_new (account.username, account.password));
          break;
        }
      run_direct (MUVEX_AUTH_HANDLER (handler), msgs);
      g_object_unref (handler);
    }
  else
    run_exchange (setup, account, msgs);
  return 0;
}
