// Jingle tests: clients behind a small in-test router that stamps "from"
// as a server would, and peers played by the test itself.
#pragma once

#include "connection-pair.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

// A library-built stanza from XML text of a client stream.
inline MuvexStanza *
parse_stanza (const std::string &xml)
{
  // A reader without a stream header takes a lone stanza. The result belongs to the caller and is
  // nullptr when the text holds no complete stanza.
  MuvexXmppReader *reader = muvex_xmpp_reader_new_no_stream ();
  muvex_xmpp_reader_push (reader, reinterpret_cast<const guint8 *> (xml.data ()), xml.size ());
  MuvexStanza *s = muvex_xmpp_reader_pop_stanza (reader);
  g_object_unref (reader);
  return s;
}

// Each client has a socket pair: the library runs on one end and the router reads the other
// through server_conn. stanza_cb stamps, logs and forwards one stanza and asks for the next; a
// stanza for a JID without a client waits in outside until a test takes it.
class JingleRouter {
public:
  struct Client {
    std::string jid;
    GIOStream *client_stream = nullptr;
    GIOStream *server_stream = nullptr;
    MuvexXmppConnection *client_conn = nullptr;
    MuvexXmppConnection *server_conn = nullptr;
    MuvexSession *session = nullptr;
    MuvexJingleFactory *factory = nullptr;
    // The receive callback gets just the Client, and reaches the router through this.
    JingleRouter *router = nullptr;
    bool reading = false;
  };

  // Works in two passes. All factories are stopped and all porters closed first, then the main
  // loop is drained, so a receive callback still pending runs while its Client and connections
  // exist. The second pass drops the references.
  ~JingleRouter ()
  {
    for (auto &[jid, c] : clients)
      {
        if (c->factory != nullptr)
          {
            muvex_jingle_factory_stop (c->factory);
            g_object_unref (c->factory);
          }
        Pending p;
        muvex_porter_force_close_async (muvex_session_get_porter (c->session), nullptr, on_done, &p);
        p.wait ();
      }
    test_support::drain ();
    for (auto &[jid, c] : clients)
      {
        g_object_unref (c->session);
        g_object_unref (c->client_conn);
        g_object_unref (c->server_conn);
        g_object_unref (c->client_stream);
        g_object_unref (c->server_stream);
      }
    for (auto *s : outside)
      g_object_unref (s);
  }

  // A signed-in client with a Jingle factory on its session.
  Client &
  add (const std::string &jid)
  {
    auto c = std::make_unique<Client> ();
    c->jid = jid;
    c->router = this;
    int fds[2];
    EXPECT_EQ (0, socketpair (AF_UNIX, SOCK_STREAM, 0, fds));
    c->client_stream = socket_stream (fds[0]);
    c->server_stream = socket_stream (fds[1]);
    c->client_conn = muvex_xmpp_connection_new (c->client_stream);
    c->server_conn = muvex_xmpp_connection_new (c->server_stream);
    // The stream is opened in both directions before the session takes the connection over.
    open (c->client_conn, c->server_conn);
    open (c->server_conn, c->client_conn);
    c->session = muvex_session_new_with_connection (c->client_conn, jid.c_str ());
    c->factory = muvex_jingle_factory_new (c->session);
    muvex_session_start (c->session);
    // The reference is taken before the pointer moves into the map. It stays valid because the
    // Client is on the heap and the move doesn't relocate it.
    Client &ref = *c;
    clients[jid] = std::move (c);
    read_next (&ref);
    return ref;
  }

  // Delivers @xml to the client @to as if the server routed it.
  void
  deliver (const std::string &to, const std::string &xml)
  {
    // The text goes straight to the socket, past server_conn, so a test can send XML as it wrote
    // it. An unknown recipient fails the test.
    auto it = clients.find (to);
    ASSERT_NE (clients.end (), it) << to;
    ASSERT_TRUE (g_output_stream_write_all (g_io_stream_get_output_stream (it->second->server_stream),
        xml.data (), xml.size (), nullptr, nullptr, nullptr));
  }

  // Waits for a stanza that a client sent to a JID nobody here holds, and
  // takes it (unref it); nullptr when none came.
  MuvexStanza *
  next_outside (int timeout_ms = 5000)
  {
    if (!poll_until ([this] { return !outside.empty (); }, timeout_ms))
      return nullptr;
    MuvexStanza *s = outside.front ();
    outside.pop_front ();
    return s;
  }

  // Lets the main loop run until the clients have nothing more to say.
  void
  settle (int ms = 200)
  {
    // The condition never holds, so the wait runs for the whole of ms.
    poll_until ([] { return false; }, ms);
  }

  std::map<std::string, std::unique_ptr<Client>> clients;
  // Holds a reference to each stanza; next_outside passes it to the caller, and the destructor
  // drops those left over.
  std::deque<MuvexStanza *> outside;
  // Every stanza routed, as text, in order.
  std::vector<std::string> log;

private:
  static void
  open (MuvexXmppConnection *from, MuvexXmppConnection *to)
  {
    // Both halves are started before either is waited for, since the receive can finish only once
    // the header sent here has arrived.
    Pending s;
    muvex_xmpp_connection_send_open_async (
        from, "xmpp.test", nullptr, "1.0", "en", "sid", nullptr, on_done, &s);
    Pending r;
    muvex_xmpp_connection_recv_open_async (to, nullptr, on_done, &r);
    ASSERT_TRUE (s.wait ());
    ASSERT_TRUE (r.wait ());
    ASSERT_TRUE (muvex_xmpp_connection_send_open_finish (from, s.res, nullptr));
    ASSERT_TRUE (muvex_xmpp_connection_recv_open_finish (
        to, r.res, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  }

  void
  read_next (Client *c)
  {
    muvex_xmpp_connection_recv_stanza_async (c->server_conn, nullptr, stanza_cb, c);
  }

  static void
  stanza_cb (GObject *source, GAsyncResult *res, gpointer data)
  {
    Client *c = static_cast<Client *> (data);
    MuvexStanza *s = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, nullptr);
    // A null stanza means the stream ended or failed. Returning without another read_next stops
    // the loop for this client.
    if (s == nullptr)
      return;
    MuvexNode *top = muvex_stanza_get_top_node (s);
    // Replaces whatever the client wrote there. It precedes node_xml so that the log and the
    // forwarded text both carry the stamped value.
    muvex_node_set_attribute (top, "from", c->jid.c_str ());
    const gchar *to = muvex_node_get_attribute (top, "to");
    std::string xml = node_xml (top);
    c->router->log.push_back (xml);
    auto it = to != nullptr ? c->router->clients.find (to) : c->router->clients.end ();
    if (it != c->router->clients.end ())
      {
        // The string to points into the stanza, so the delivery comes before the unref.
        c->router->deliver (to, xml);
        g_object_unref (s);
      }
    else
      c->router->outside.push_back (s);
    c->router->read_next (c);
  }
};

// The text of a stanza, for matching.
inline std::string
stanza_xml (MuvexStanza *s)
{
  return node_xml (muvex_stanza_get_top_node (s));
}

inline bool
contains (const std::string &hay, const std::string &needle)
{
  return hay.find (needle) != std::string::npos;
}

// Audio payload types PCMU and speex as a local description.
inline MuvexJingleMediaDescription *
audio_description (guint pcmu_rate = 8000)
{
  // A rate other than 8000 lets a test try to change the clock rate of codec 0, which the library
  // refuses.
  MuvexJingleMediaDescription *md = muvex_jingle_media_description_new ();
  md->codecs = g_list_append (md->codecs, jingle_media_rtp_codec_new (0, "PCMU", pcmu_rate, 1, nullptr));
  md->codecs = g_list_append (md->codecs, jingle_media_rtp_codec_new (97, "speex", 16000, 1, nullptr));
  return md;
}

// @n host candidates for components 1, 2, 1, ... with @ufrag and "pw".
inline GList *
host_candidates (const char *ufrag, int n, int first_port = 4000)
{
  GList *l = nullptr;
  for (int i = 0; i < n; i++)
    {
      gchar *id = g_strdup_printf ("f%d", i);
      // Worked through for i = 0 and 1: id f0, component 1, port 4000 and preference 65536, then
      // f1, component 2, port 4001 and 131072. Later candidates thus have a higher preference.
      l = g_list_append (l,
          muvex_jingle_candidate_new (MUVEX_JINGLE_TRANSPORT_PROTOCOL_UDP, MUVEX_JINGLE_CANDIDATE_TYPE_LOCAL,
              id, i % 2 + 1, "127.0.0.1", first_port + i, 0, 65536 * (i + 1), ufrag, "pw", 0));
      g_free (id);
    }
  return l;
}

// Records what a factory and its sessions announce.
struct JingleEvents {
  // Each entry of sessions carries a reference taken in watch_session, while contents and rejected
  // hold plain pointers that don't keep an object alive.
  std::vector<MuvexJingleSession *> sessions;
  std::vector<MuvexJingleContent *> contents;
  int terminated = 0;
  gboolean terminated_locally = FALSE;
  guint terminated_reason = 999;
  std::string terminated_text;
  int remote_state_changed = 0;
  std::vector<std::pair<MuvexJingleContent *, guint>> rejected;
  std::vector<std::string> caps_asked;
  std::vector<std::string> quirks; // answered TRUE

  ~JingleEvents ()
  {
    for (auto *s : sessions)
      g_object_unref (s);
  }

  void
  watch_factory (MuvexJingleFactory *f)
  {
    // The unary plus turns the lambda into a plain function pointer, which the cast in G_CALLBACK
    // needs; so the lambdas can't capture, and this comes in as user data.
    g_signal_connect (f, "new-session",
        G_CALLBACK (+[] (MuvexJingleFactory *, MuvexJingleSession *s, gboolean, gpointer d) {
          static_cast<JingleEvents *> (d)->watch_session (s);
        }),
        this);
    g_signal_connect (f, "query-cap",
        G_CALLBACK (+[] (MuvexJingleFactory *, MuvexContact *, const gchar *cap, gpointer d) -> gboolean {
          auto *self = static_cast<JingleEvents *> (d);
          // Each capability asked for is recorded, also one answered with FALSE.
          self->caps_asked.emplace_back (cap);
          for (auto &q : self->quirks)
            if (q == cap)
              return TRUE;
          return FALSE;
        }),
        this);
  }

  void
  watch_session (MuvexJingleSession *s)
  {
    sessions.push_back (MUVEX_JINGLE_SESSION (g_object_ref (s)));
    /* A peer's offer brings its contents before the session is announced. */
    GList *known = muvex_jingle_session_get_contents (s);
    for (GList *l = known; l != nullptr; l = l->next)
      contents.push_back (MUVEX_JINGLE_CONTENT (l->data));
    g_list_free (known);
    g_signal_connect (s, "new-content", G_CALLBACK (+[] (MuvexJingleSession *, GObject *c, gpointer d) {
      static_cast<JingleEvents *> (d)->contents.push_back (MUVEX_JINGLE_CONTENT (c));
    }),
        this);
    g_signal_connect (s, "terminated",
        G_CALLBACK (+[] (MuvexJingleSession *, gboolean local, guint reason, const gchar *text, gpointer d) {
          auto *self = static_cast<JingleEvents *> (d);
          self->terminated++;
          self->terminated_locally = local;
          self->terminated_reason = reason;
          self->terminated_text = text != nullptr ? text : "";
        }),
        this);
    g_signal_connect (s, "remote-state-changed", G_CALLBACK (+[] (MuvexJingleSession *, gpointer d) {
      static_cast<JingleEvents *> (d)->remote_state_changed++;
    }),
        this);
    g_signal_connect (s, "content-rejected",
        G_CALLBACK (+[] (MuvexJingleSession *, GObject *c, guint reason, const gchar *, gpointer d) {
          static_cast<JingleEvents *> (d)->rejected.emplace_back (MUVEX_JINGLE_CONTENT (c), reason);
        }),
        this);
  }
};

inline guint
session_state (MuvexJingleSession *s)
{
  guint state;
  g_object_get (s, "state", &state, NULL);
  return state;
}

inline guint
content_state (MuvexJingleContent *c)
{
  guint state;
  g_object_get (c, "state", &state, NULL);
  return state;
}

// The error condition and text of an error reply, "" when it is none.
inline std::string
reply_error (MuvexStanza *reply)
{
  // Gives the nick, then /domain:code when there is a more specific condition, then a colon and
  // the text. A null reply also gives an empty string, so an empty result alone doesn't prove that
  // an answer came.
  GError *core = nullptr, *specialized = nullptr;
  if (reply == nullptr || !muvex_stanza_extract_errors (reply, nullptr, &core, &specialized, nullptr))
    return "";
  std::string out = muvex_enum_to_nick (MUVEX_TYPE_XMPP_ERROR, core->code);
  if (specialized != nullptr)
    {
      out += std::string ("/") + g_quark_to_string (specialized->domain) + ":"
             + std::to_string (specialized->code);
      g_error_free (specialized);
    }
  out += std::string (": ") + (core->message != nullptr ? core->message : "");
  g_error_free (core);
  return out;
}
