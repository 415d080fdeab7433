// Two meta porters on 127.0.0.1 talking link-local with hand-made
// contacts: messages, IQs, the loopback porter to oneself, and refusals of
// forged senders.
#include "connection-pair.h"
#include "ll-contact.h"
#include "loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Peer {
  std::string jid;
  MuvexContactFactory *factory = muvex_contact_factory_new ();
  MuvexPorter *porter = nullptr;
  std::vector<std::string> got; // "from-contact body"

  explicit Peer (const std::string &j) : jid (j)
  {
    porter = muvex_meta_porter_new (jid.c_str (), factory);
    muvex_porter_start (porter);
    muvex_porter_register_handler_from_anyone (
        porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL,
        +[] (MuvexPorter *p, MuvexStanza *s, gpointer d) -> gboolean {
          Peer *self = static_cast<Peer *> (d);
          EXPECT_EQ (self->porter, p);
          MuvexContact *c = muvex_stanza_get_from_contact (s);
          gchar *jid = c != nullptr ? muvex_contact_dup_jid (c) : nullptr;
          const gchar *body = muvex_node_get_content_from_child (muvex_stanza_get_top_node (s), "body");
          self->got.push_back (std::string (jid ? jid : "?") + " " + (body ? body : ""));
          g_free (jid);
          return TRUE;
        },
        this, 0);
  }

  guint16
  port ()
  {
    return muvex_meta_porter_get_port (MUVEX_META_PORTER (porter));
  }

  /* Makes @other known to this peer at @ip and @other's port. */
  MuvexLLContact *
  know (Peer &other, const char *ip = "127.0.0.1")
  {
    MuvexLLContact *c = contact_at (other.jid.c_str (), ip, { other.port () });
    muvex_contact_factory_add_ll_contact (factory, c);
    return c;
  }

  void
  send (MuvexLLContact *to, const char *body, const char *from = nullptr)
  {
    MuvexStanza *s = muvex_stanza_build_to_contact (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT,
        from, MUVEX_CONTACT (to), '(', "body", '$', body, ')', 0);
    muvex_porter_send (porter, s);
    g_object_unref (s);
  }

  ~Peer ()
  {
    Pending p;
    muvex_porter_force_close_async (porter, nullptr, on_done, &p);
    p.wait ();
    g_object_unref (porter);
    g_object_unref (factory);
    test_support::drain ();
  }
};

TEST (MetaPorter, TwoPeersOnLoopback)
{
  Peer alice ("alice@host"), bob ("bob@host");
  ASSERT_NE (0, alice.port ());
  ASSERT_NE (0, bob.port ());
  ASSERT_NE (alice.port (), bob.port ());
  MuvexLLContact *to_bob = alice.know (bob);
  MuvexLLContact *to_alice = bob.know (alice);

  /* A message opens a connection on demand and arrives from the contact. */
  alice.send (to_bob, "hello");
  ASSERT_TRUE (poll_until ([&] { return !bob.got.empty (); }));
  EXPECT_EQ ("alice@host hello", bob.got[0]);
  EXPECT_NE (nullptr, muvex_meta_porter_borrow_connection (MUVEX_META_PORTER (alice.porter), to_bob));

  /* Bob answers over the connection alice made. */
  bob.send (to_alice, "hi");
  ASSERT_TRUE (poll_until ([&] { return !alice.got.empty (); }));
  EXPECT_EQ ("bob@host hi", alice.got[0]);

  /* A stanza that claims another sender on alice's connection is dropped. */
  alice.send (to_bob, "forged", "carol@host");
  alice.send (to_bob, "after");
  ASSERT_TRUE (poll_until ([&] { return bob.got.size () >= 2; }));
  test_support::drain ();
  EXPECT_EQ (std::vector<std::string> ({ "alice@host hello", "alice@host after" }), bob.got);

  /* IQs: bob answers, alice gets the reply from bob's contact. */
  muvex_porter_register_handler_from_anyone (
      bob.porter, MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL,
      +[] (MuvexPorter *p, MuvexStanza *s, gpointer) -> gboolean {
        MuvexStanza *reply = muvex_stanza_build_iq_result (s, '(', "pong", ')', 0);
        muvex_stanza_set_to_contact (reply, muvex_stanza_get_from_contact (s));
        muvex_porter_send (p, reply);
        g_object_unref (reply);
        return TRUE;
      },
      nullptr, 0);
  MuvexStanza *iq = muvex_stanza_build_to_contact (
      MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr, MUVEX_CONTACT (to_bob), '(', "ping", ')', 0);
  Pending answered;
  muvex_porter_send_iq_async (alice.porter, iq, nullptr, on_done, &answered);
  g_object_unref (iq);
  ASSERT_TRUE (answered.wait ());
  GError *error = nullptr;
  MuvexStanza *reply = muvex_porter_send_iq_finish (alice.porter, answered.res, &error);
  ASSERT_NE (nullptr, reply) << error->message;
  EXPECT_EQ (MUVEX_CONTACT (to_bob), muvex_stanza_get_from_contact (reply));
  g_object_unref (reply);

  /* A stanza to oneself goes through the loopback porter. */
  MuvexLLContact *me = muvex_contact_factory_ensure_ll_contact (alice.factory, "alice@host");
  alice.send (me, "note to self");
  ASSERT_TRUE (poll_until ([&] { return alice.got.size () >= 2; }));
  EXPECT_EQ ("alice@host note to self", alice.got[1]);
  g_object_unref (me);

  g_object_unref (to_bob);
  g_object_unref (to_alice);
}

TEST (MetaPorter, ClaimedSenderMustComeFromItsAddresses)
{
  Peer bob ("bob@host"), mallory ("carol@host");
  ASSERT_NE (0, bob.port ());
  /* Bob knows carol at another loopback address than mallory's. */
  MuvexLLContact *carol = bob.know (mallory, "127.0.0.2");
  MuvexLLContact *to_bob = mallory.know (bob);
  mallory.send (to_bob, "i am carol");
  /* The stream is refused: nothing arrives, and no porter for carol. */
  poll_until ([&] { return !bob.got.empty (); }, 1500);
  EXPECT_TRUE (bob.got.empty ());
  EXPECT_EQ (nullptr, muvex_meta_porter_borrow_connection (MUVEX_META_PORTER (bob.porter), carol));
  g_object_unref (carol);
  g_object_unref (to_bob);
}

TEST (MetaPorter, HeldConnectionsStayAndIdleOnesClose)
{
  Peer alice ("alice@host"), bob ("bob@host");
  MuvexLLContact *to_bob = alice.know (bob);
  MuvexLLContact *to_alice = bob.know (alice);
  MuvexMetaPorter *meta = MUVEX_META_PORTER (alice.porter);
  /* Either end closes an idle connection: bob holds alice too. */
  muvex_meta_porter_hold (MUVEX_META_PORTER (bob.porter), MUVEX_CONTACT (to_alice));
  Pending opened;
  muvex_meta_porter_open_async (meta, to_bob, nullptr, on_done, &opened);
  ASSERT_TRUE (opened.wait ());
  ASSERT_TRUE (muvex_meta_porter_open_finish (meta, opened.res, nullptr));

  /* Held past the idle delay: still connected. */
  poll_until ([] { return false; }, 6500);
  EXPECT_NE (nullptr, muvex_meta_porter_borrow_connection (meta, to_bob));

  /* Let go: closed after the idle delay. */
  muvex_meta_porter_unhold (meta, MUVEX_CONTACT (to_bob));
  muvex_meta_porter_unhold (MUVEX_META_PORTER (bob.porter), MUVEX_CONTACT (to_alice));
  EXPECT_TRUE (
      poll_until ([&] { return muvex_meta_porter_borrow_connection (meta, to_bob) == nullptr; }, 9000));

  /* The next send connects again. */
  alice.send (to_bob, "again");
  ASSERT_TRUE (poll_until ([&] { return !bob.got.empty (); }));
  EXPECT_EQ ("alice@host again", bob.got.back ());
  g_object_unref (to_bob);
  g_object_unref (to_alice);
}

/* Peers that all connect at once each reach the porter: every one's
   opening of a stream is taken in and acknowledged, and none had to be
   sent again, as when the queue of connections waiting to be accepted
   overflows. */
TEST (MetaPorter, BurstsOfPeersConnectWithoutRetries)
{
  const int count = 600;
  rlimit files{};
  ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &files), 0);
  if (files.rlim_cur < 4 * count && files.rlim_cur < files.rlim_max)
    {
      files.rlim_cur = MIN (files.rlim_max, static_cast<rlim_t> (4 * count));
      ASSERT_EQ (setrlimit (RLIMIT_NOFILE, &files), 0);
    }
  ASSERT_GE (files.rlim_cur, static_cast<rlim_t> (2 * count + 64));
  Peer alice ("alice@host");
  const guint16 port = alice.port ();
  ASSERT_NE (port, 0);
  const std::string opening = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                              "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
  struct Outcome {
    int acknowledged = 0;
    int retried = 0;
    int failed = 0;
  } outcome;
  std::atomic<bool> over{ false };
  std::thread burst ([&] {
    sockaddr_in addr = test_support::loopback_address (port);
    std::vector<int> fds;
    for (int i = 0; i < count; i++)
      {
        int fd = socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd >= 0
            && (connect (fd, reinterpret_cast<sockaddr *> (&addr), sizeof addr) == 0 || errno == EINPROGRESS))
          fds.push_back (fd);
        else
          {
            outcome.failed++;
            if (fd >= 0)
              close (fd);
          }
      }
    std::vector<size_t> sent (fds.size (), 0);
    std::vector<bool> done (fds.size (), false);
    int left = static_cast<int> (fds.size ());
    const gint64 deadline = g_get_monotonic_time () + 30 * G_USEC_PER_SEC;
    while (left > 0 && g_get_monotonic_time () < deadline)
      {
        std::vector<pollfd> polled;
        for (size_t i = 0; i < fds.size (); i++)
          if (!done[i] && sent[i] < opening.size ())
            polled.push_back (pollfd{ fds[i], POLLOUT, 0 });
        if (!polled.empty ())
          poll (polled.data (), polled.size (), 20);
        else
          g_usleep (2000);
        for (size_t i = 0; i < fds.size (); i++)
          {
            if (done[i])
              continue;
            if (sent[i] < opening.size ())
              {
                ssize_t n = send (fds[i], opening.data () + sent[i], opening.size () - sent[i], MSG_NOSIGNAL);
                if (n > 0)
                  sent[i] += n;
                else if (n < 0 && errno != EAGAIN && errno != EINPROGRESS)
                  {
                    outcome.failed++;
                    done[i] = true;
                    left--;
                  }
                continue;
              }
            /* Done once the porter's side has acknowledged all of it. */
            tcp_info info{};
            socklen_t length = sizeof info;
            if (getsockopt (fds[i], IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
              continue;
            if (info.tcpi_unacked == 0)
              {
                outcome.acknowledged++;
                if (info.tcpi_total_retrans > 0)
                  outcome.retried++;
                done[i] = true;
                left--;
              }
          }
      }
    for (int fd : fds)
      close (fd);
    over = true;
  });
  poll_until ([&] { return over.load (); }, 60000);
  burst.join ();
  EXPECT_EQ (outcome.failed, 0);
  EXPECT_EQ (outcome.acknowledged, count);
  EXPECT_EQ (outcome.retried, 0) << "connections sent again";
}

/* The link-local library's meta porter in a process of its own, listening
   with a lowered descriptor limit (see ll_listener.cc). */
struct Listener {
  GSubprocess *process = nullptr;
  guint16 port = 0;

  Listener (const char *jid, Peer &peer, int files, int spare, int header_timeout = 1)
  {
    const std::string peer_port = std::to_string (peer.port ()), limit = std::to_string (files),
                      free = std::to_string (spare), timeout = std::to_string (header_timeout);
    GError *error = nullptr;
    process
        = g_subprocess_new (GSubprocessFlags (G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE
                                              | G_SUBPROCESS_FLAGS_STDERR_PIPE),
            &error, MUVEX_LL_LISTENER, jid, peer.jid.c_str (), peer_port.c_str (), limit.c_str (),
            timeout.c_str (), free.c_str (), NULL);
    EXPECT_NE (process, nullptr) << error->message;
    if (process == nullptr)
      return;
    GDataInputStream *out = g_data_input_stream_new (g_subprocess_get_stdout_pipe (process));
    g_filter_input_stream_set_close_base_stream (G_FILTER_INPUT_STREAM (out), FALSE);
    gchar *line = g_data_input_stream_read_line (out, nullptr, nullptr, nullptr);
    if (line != nullptr && g_str_has_prefix (line, "port "))
      port = guint16 (atoi (line + 5));
    g_free (line);
    g_object_unref (out);
  }

  /* Ends the process; what it logged. */
  std::string
  finish ()
  {
    gchar *err = nullptr;
    GError *error = nullptr;
    EXPECT_TRUE (g_subprocess_communicate_utf8 (process, nullptr, nullptr, nullptr, &err, &error))
        << error->message;
    g_clear_error (&error);
    std::string logged = err != nullptr ? err : "";
    g_free (err);
    return logged;
  }

  ~Listener ()
  {
    if (process != nullptr)
      {
        g_subprocess_force_exit (process);
        g_object_unref (process);
      }
  }
};

/* Connections that never send anything, each from a socket of its own;
   the listener closing one ends it. */
struct IdleClients {
  std::vector<int> fds;

  IdleClients (guint16 port, int count)
  {
    sockaddr_in addr = test_support::loopback_address (port);
    for (int i = 0; i < count; i++)
      {
        int fd = socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ (connect (fd, reinterpret_cast<sockaddr *> (&addr), sizeof addr), 0) << g_strerror (errno);
        fds.push_back (fd);
      }
  }

  /* Whether the listener has closed the one opened @i-th. */
  bool
  closed (size_t i) const
  {
    pollfd p{ fds[i], POLLIN, 0 };
    char c;
    return poll (&p, 1, 0) == 1 && recv (fds[i], &c, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
  }

  /* How many the listener has closed so far. */
  int
  closed () const
  {
    int n = 0;
    for (size_t i = 0; i < fds.size (); i++)
      n += closed (i);
    return n;
  }

  ~IdleClients ()
  {
    for (int fd : fds)
      close (fd);
  }
};

/* Alice asks @bob for a ping; true when the answer came (bob has no
   handler for it and says so), which needs both streams opened. */
bool
pinged (Peer &alice, MuvexLLContact *bob)
{
  MuvexStanza *iq = muvex_stanza_build_to_contact (
      MUVEX_STANZA_TYPE_IQ, MUVEX_STANZA_SUB_TYPE_GET, nullptr, MUVEX_CONTACT (bob), '(', "ping", ')', 0);
  Pending answered;
  muvex_porter_send_iq_async (alice.porter, iq, nullptr, on_done, &answered);
  g_object_unref (iq);
  if (!answered.wait (90000))
    return false;
  GError *error = nullptr;
  MuvexStanza *reply = muvex_porter_send_iq_finish (alice.porter, answered.res, &error);
  EXPECT_NE (reply, nullptr) << error->message;
  if (reply == nullptr)
    return false;
  EXPECT_STREQ (muvex_node_get_attribute (muvex_stanza_get_top_node (reply), "type"), "error");
  g_object_unref (reply);
  return true;
}

/* Peers that connect and never open their stream are closed after the
   header timeout, and at most half the descriptors go to them: with more
   of them than the listener's descriptor limit, a real peer queued behind
   them is still served, and no accept ran out of descriptors.  When the
   rest of the program holds the descriptors, a failing accept waits
   instead of trying again at once, and says so once. */
TEST (MetaPorter, IdlePeersCannotExhaustTheListener)
{
  struct Case {
    const char *what;
    int spare;    /* descriptors the listener's process leaves free, or -1 */
    int warnings; /* "Error accepting connection" lines logged */
  };
  const Case cases[] = {
    { "idle peers alone", -1, 0 },
    { "descriptors used elsewhere", 12, 1 },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      Peer alice ("alice@host");
      Listener bob ("bob@host", alice, 64, c.spare);
      ASSERT_NE (bob.port, 0);
      MuvexLLContact *to_bob = contact_with_ports ("bob@host", { bob.port });
      muvex_contact_factory_add_ll_contact (alice.factory, to_bob);

      IdleClients idle (bob.port, 100);
      /* Alice queues up behind them. */
      ASSERT_TRUE (pinged (alice, to_bob));

      ASSERT_TRUE (poll_until ([&] { return idle.closed () == 100; }, 90000)) << idle.closed () << " closed";
      std::string logged = bob.finish ();
      int warnings = 0;
      for (size_t at = 0; (at = logged.find ("Error accepting connection", at)) != std::string::npos; at++)
        warnings++;
      EXPECT_EQ (warnings, c.warnings) << logged.substr (0, 2000);
      if (c.warnings > 0)
        {
          EXPECT_NE (logged.find ("Too many open files"), std::string::npos) << logged.substr (0, 2000);
        }
      g_object_unref (to_bob);
    }
}

/* When the connections still opening their stream are at their bound, a
   new peer takes the place of the oldest one that has sent nothing: under
   a flood of silent connections that no header timeout ends, each later
   one closes the oldest, and a real peer that comes after them all is
   served.  The bound is half the listener's descriptors, or what the rest
   of the program leaves free of them. */
TEST (MetaPorter, NewPeersTakeThePlaceOfTheOldestSilentOnes)
{
  struct Case {
    const char *what;
    int spare; /* descriptors the listener's process leaves free, or -1 */
  };
  const Case cases[] = {
    { "opening connections at their bound", -1 },
    { "descriptors used elsewhere", 12 },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      Peer alice ("alice@host");
      Listener bob ("bob@host", alice, 64, c.spare, 3600);
      ASSERT_NE (bob.port, 0);
      MuvexLLContact *to_bob = contact_with_ports ("bob@host", { bob.port });
      muvex_contact_factory_add_ll_contact (alice.factory, to_bob);

      IdleClients idle (bob.port, 100);
      ASSERT_TRUE (poll_until ([&] { return idle.closed (0); }, 30000)) << "the oldest silent peer is open";
      EXPECT_TRUE (pinged (alice, to_bob));
      /* The ones closed are the oldest. */
      size_t first_open = 0;
      while (first_open < idle.fds.size () && idle.closed (first_open))
        first_open++;
      EXPECT_GT (first_open, 0u);
      EXPECT_LT (first_open, idle.fds.size ());
      for (size_t i = first_open; i < idle.fds.size (); i++)
        EXPECT_FALSE (idle.closed (i)) << "silent peer " << i << ", after the first open one " << first_open;
      g_object_unref (to_bob);
    }
}

TEST (MetaPorter, OpenFailsWithoutAddresses)
{
  Peer alice ("alice@host");
  MuvexLLContact *nowhere = contact_with_ports ("nowhere@host", {});
  muvex_contact_factory_add_ll_contact (alice.factory, nowhere);
  Pending p;
  muvex_meta_porter_open_async (MUVEX_META_PORTER (alice.porter), nowhere, nullptr, on_done, &p);
  ASSERT_TRUE (p.wait ());
  GError *error = nullptr;
  EXPECT_FALSE (muvex_meta_porter_open_finish (MUVEX_META_PORTER (alice.porter), p.res, &error));
  ASSERT_NE (nullptr, error);
  EXPECT_TRUE (g_error_matches (
      error, MUVEX_LL_CONNECTION_FACTORY_ERROR, MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESSES));
  g_error_free (error);
  g_object_unref (nowhere);
}

} // namespace
