// libFuzzer harness of the Jingle code: what peers send to a client's
// calls.
//
// The first byte sets the scene:
//   bits 0-1: the dialect of the client's own call to peer@example.com/r
//     (standard, draft, Google p2p, Google legacy), offered with one audio
//     content before the input arrives;
//   bit 2: the transport of that call in the XEP dialects (ICE-UDP or raw
//     UDP);
//   bits 3-5: what the peer's client is said to have: the webmail quirk,
//     the quirk of omitted content creators, RTCP feedback and header
//     extensions;
//   bit 6: calls the peer offers are answered (media ready, transport
//     connected, candidates given, accepted) as soon as they arrive.
// The rest is stanzas of the server's XML stream (the harness writes the
// stream header before them), which reach a signed-in session with a
// Jingle factory over a socket pair.  "$S" in them stands for the session
// id of the client's call and "$N" for the id of the client's N-th IQ.
// A critical warning is fatal; every error must be an ordinary GError.
// Run it with G_SLICE=always-malloc.
#include <muvex/muvex.h>

#include "fuzz-wait.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const gint call_turns = 1000000;

void
drain (void)
{
  for (gint i = 0; g_main_context_iteration (nullptr, FALSE); i++)
    if (i > 1000000)
      __builtin_trap ();
}

std::string
take_output (int fd)
{
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read (fd, buf, sizeof buf)) > 0)
    out.append (buf, n);
  return out;
}

std::vector<std::string>
iq_ids (const std::string &out)
{
  std::vector<std::string> ids;
  for (size_t at = out.find ("<iq "); at != std::string::npos; at = out.find ("<iq ", at + 1))
    {
      size_t close = out.find ('>', at);
      size_t id = out.find (" id=\"", at);
      if (id == std::string::npos || id > close)
        continue;
      size_t end = out.find ('"', id + 5);
      ids.push_back (out.substr (id + 5, end - id - 5));
    }
  return ids;
}

MuvexJingleMediaDescription *
description (void)
{
  MuvexJingleMediaDescription *md = muvex_jingle_media_description_new ();
  JingleMediaRtpCodec *c = jingle_media_rtp_codec_new (0, "PCMU", 8000, 1, nullptr);
  c->feedback_msgs = g_list_append (nullptr, muvex_jingle_feedback_message_new ("nack", "pli"));
  md->codecs = g_list_append (md->codecs, c);
  md->codecs = g_list_append (md->codecs, jingle_media_rtp_codec_new (97, "speex", 16000, 1, nullptr));
  md->hdrexts = g_list_append (
      nullptr, muvex_jingle_rtp_header_extension_new (1, MUVEX_JINGLE_CONTENT_SENDERS_BOTH, "urn:x"));
  return md;
}

GList *
candidates (void)
{
  GList *l = nullptr;
  for (int i = 0; i < 3; i++)
    l = g_list_append (l, muvex_jingle_candidate_new (i == 2 ? MUVEX_JINGLE_TRANSPORT_PROTOCOL_TCP
                                                             : MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP,
                              MuvexJingleCandidateType (i), "f", i % 2 + 1, "10.0.0.1", 443 + i, 0, 65536,
                              i == 1 ? "u2" : "u1", "pw", 0));
  return l;
}

void
make_ready (MuvexJingleContent *c)
{
  if (!MUVEX_IS_JINGLE_MEDIA_RTP (c))
    return;
  GError *error = nullptr;
  if (!jingle_media_rtp_set_local_media_description (
          MUVEX_JINGLE_MEDIA_RTP (c), description (), TRUE, &error))
    g_clear_error (&error);
  muvex_jingle_content_add_candidates (c, candidates ());
  muvex_jingle_content_set_transport_state (c, MUVEX_JINGLE_TRANSPORT_STATE_CONNECTED);
}

struct Scene {
  guint8 setup;
  std::vector<MuvexJingleSession *> sessions;
};

gboolean
query_cap (MuvexJingleFactory *, MuvexContact *, const gchar *cap, Scene *scene)
{
  guint8 s = scene->setup;
  if (!strcmp (cap, "\agoogle-webmail-client"))
    return (s & 8) != 0;
  if (!strcmp (cap, "\aomits-content-creators"))
    return (s & 16) != 0;
  return (s & 32) != 0;
}

void
new_session (MuvexJingleFactory *, MuvexJingleSession *sess, gboolean local, Scene *scene)
{
  scene->sessions.push_back (MUVEX_JINGLE_SESSION (g_object_ref (sess)));
  if (local || !(scene->setup & 64))
    return;
  GList *contents = muvex_jingle_session_get_contents (sess);
  for (GList *l = contents; l != nullptr; l = l->next)
    make_ready (MUVEX_JINGLE_CONTENT (l->data));
  g_list_free (contents);
  muvex_jingle_session_accept (sess);
  /* What the application reads back. */
  muvex_jingle_session_get_content_type (sess);
  muvex_jingle_session_can_modify_contents (sess);
}

void
run (guint8 setup, const uint8_t *data, size_t size)
{
  int fds[2];
  if (socketpair (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0)
    __builtin_trap ();
  GSocket *socket = g_socket_new_from_fd (fds[0], nullptr);
  GIOStream *stream = G_IO_STREAM (g_socket_connection_factory_create_connection (socket));
  g_object_unref (socket);
  int server = fds[1];
  static const char header[] = "<?xml version='1.0'?><stream:stream"
                               " xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'"
                               " id='s1' from='example.com' version='1.0'>";
  if (write (server, header, sizeof header - 1) != sizeof header - 1)
    __builtin_trap ();
  MuvexXmppConnection *connection = muvex_xmpp_connection_new (stream);
  FuzzWait opened;
  muvex_xmpp_connection_send_open_async (
      connection, "example.com", nullptr, "1.0", nullptr, nullptr, nullptr, fuzz_wait_done, &opened);
  fuzz_wait (&opened, call_turns);
  if (!muvex_xmpp_connection_send_open_finish (connection, opened.result, nullptr))
    __builtin_trap ();
  g_object_unref (opened.result);
  FuzzWait header_read;
  muvex_xmpp_connection_recv_open_async (connection, nullptr, fuzz_wait_done, &header_read);
  fuzz_wait (&header_read, call_turns);
  if (!muvex_xmpp_connection_recv_open_finish (
          connection, header_read.result, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    __builtin_trap ();
  g_object_unref (header_read.result);

  MuvexSession *session = muvex_session_new_with_connection (connection, "me@example.com/desk");
  MuvexPorter *porter = muvex_session_get_porter (session);
  MuvexJingleFactory *factory = muvex_jingle_factory_new (session);
  Scene scene;
  scene.setup = setup;
  g_signal_connect (factory, "query-cap", G_CALLBACK (query_cap), &scene);
  g_signal_connect (factory, "new-session", G_CALLBACK (new_session), &scene);
  FuzzWait closed;
  g_signal_connect (
      porter, "remote-closed", G_CALLBACK (+[] (MuvexPorter *, FuzzWait *w) { w->done = TRUE; }), &closed);
  g_signal_connect (porter, "remote-error",
      G_CALLBACK (+[] (MuvexPorter *, GQuark, gint, const gchar *, FuzzWait *w) { w->done = TRUE; }),
      &closed);
  muvex_session_start (session);

  static const MuvexJingleDialect dialects[] = { MUVEX_JINGLE_DIALECT_STANDARD, MUVEX_JINGLE_DIALECT_DRAFT,
    MUVEX_JINGLE_DIALECT_GTALK_P2P, MUVEX_JINGLE_DIALECT_GTALK_LEGACY };
  MuvexJingleDialect dialect = dialects[setup & 3];
  const gchar *content_ns = MUVEX_NS_JINGLE_RTP;
  const gchar *transport_ns
      = (setup & 4) ? MUVEX_NS_JINGLE_TRANSPORT_RAWUDP : MUVEX_NS_JINGLE_TRANSPORT_ICEUDP;
  if (dialect == MUVEX_JINGLE_DIALECT_DRAFT)
    content_ns = MUVEX_NS_JINGLE_DRAFT_AUDIO;
  else if (MUVEX_JINGLE_DIALECT_IS_GOOGLE (dialect))
    {
      content_ns = MUVEX_NS_GOOGLE_SESSION_PHONE;
      transport_ns = dialect == MUVEX_JINGLE_DIALECT_GTALK_P2P ? MUVEX_NS_GOOGLE_TRANSPORT_P2P : "";
    }
  MuvexJingleSession *call
      = muvex_jingle_factory_create_session (factory, "peer@example.com/r", dialect, FALSE);
  MuvexJingleContent *voice = muvex_jingle_session_add_content (call, MUVEX_JINGLE_MEDIA_TYPE_AUDIO,
      MUVEX_JINGLE_CONTENT_SENDERS_BOTH, nullptr, content_ns, transport_ns);
  make_ready (voice);
  muvex_jingle_session_accept (call);
  std::string sid = muvex_jingle_session_get_sid (call);
  drain ();

  std::vector<std::string> ids = iq_ids (take_output (server));
  std::string in (reinterpret_cast<const char *> (data), size);
  std::string text;
  for (size_t i = 0; i < in.size (); i++)
    {
      if (in[i] == '$' && i + 1 < in.size () && in[i + 1] == 'S')
        {
          text += sid;
          i++;
        }
      else if (in[i] == '$' && i + 1 < in.size () && g_ascii_isdigit (in[i + 1])
               && size_t (in[i + 1] - '0') < ids.size ())
        {
          text += ids[in[i + 1] - '0'];
          i++;
        }
      else
        text += in[i];
    }
  size_t sent = 0;
  for (gint i = 0; sent < text.size (); i++)
    {
      if (i > 1000000)
        __builtin_trap ();
      ssize_t n = write (server, text.data () + sent, text.size () - sent);
      if (n > 0)
        sent += n;
      g_main_context_iteration (nullptr, FALSE);
      take_output (server);
    }
  shutdown (server, SHUT_WR);
  for (gint i = 0; !closed.done; i++)
    {
      if (i > 1000000)
        __builtin_trap ();
      g_main_context_iteration (nullptr, FALSE);
      take_output (server);
    }

  /* The application reads what the calls hold, then ends them. */
  for (auto *s : scene.sessions)
    {
      GList *contents = muvex_jingle_session_get_contents (s);
      for (GList *l = contents; l != nullptr; l = l->next)
        {
          MuvexJingleContent *c = MUVEX_JINGLE_CONTENT (l->data);
          muvex_jingle_content_get_remote_candidates (c);
          muvex_jingle_content_sending (c);
          muvex_jingle_content_receiving (c);
          if (MUVEX_IS_JINGLE_MEDIA_RTP (c))
            muvex_jingle_media_rtp_get_remote_media_description (MUVEX_JINGLE_MEDIA_RTP (c));
        }
      g_list_free (contents);
      muvex_jingle_session_terminate (s, MUVEX_JINGLE_REASON_UNKNOWN, nullptr, nullptr);
    }
  FuzzWait forced;
  muvex_porter_force_close_async (porter, nullptr, fuzz_wait_done, &forced);
  fuzz_wait (&forced, call_turns);
  muvex_porter_force_close_finish (porter, forced.result, nullptr);
  g_object_unref (forced.result);
  drain ();
  take_output (server);

  for (auto *s : scene.sessions)
    g_object_unref (s);
  muvex_jingle_factory_stop (factory);
  g_object_unref (factory);
  g_object_unref (session);
  g_object_unref (connection);
  g_object_unref (stream);
  drain ();
  close (server);
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
  /* Reported as a crash with its input, which a breakpoint trap is not. */
  g_log_set_writer_func (
      +[] (GLogLevelFlags level, const GLogField *fields, gsize n_fields, gpointer) -> GLogWriterOutput {
        GLogWriterOutput out = g_log_writer_standard_streams (level, fields, n_fields, nullptr);
        if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL))
          abort ();
        return out;
      },
      nullptr, nullptr);
  muvex_init ();
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  run (data[0], data + 1, size - 1);
  return 0;
}
