// Ports, receivers and the coordination arbiter.  Handlers run on a
// main-loop scheduler, so each test decides when they run.
#include <xepradel/lomeca.h>

#include <gtest/gtest.h>

#include "main-loop.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The vector has no lock, so a Log suits only handlers that run on the test's own thread, inside
// run (). The test with worker threads uses the atomics in Serial instead.
struct Log {
  std::vector<guint32> seen;
};

void
handler (LomecaMessage *message, gpointer data)
{
  static_cast<Log *> (data)->seen.push_back (message->what);
}

// The caller's reference is dropped right after posting, so a message that waits in a port or in
// the scheduler is kept alive by a reference taken there.
void
post (LomecaPort *port, guint32 what)
{
  LomecaMessage *m = lomeca_message_new (what);
  lomeca_port_post (port, m);
  lomeca_message_unref (m);
}

// Each test gets its own main context, and handlers wait in it until run () drains it. A post can
// therefore be granted and counted as active while its handler has not started yet, which the
// tests use to set up a busy group without threads.
class PortTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    context = g_main_context_new ();
    scheduler = lomeca_gmainscheduler_new (context);
  }
  void
  TearDown () override
  {
    // Drains leftovers while the scheduler and context still exist. The test body's Log is already
    // gone by now, so a test must call run () for its own posts before it returns.
    run ();
    g_object_unref (scheduler);
    g_main_context_unref (context);
  }
  void
  run ()
  {
    test_support::drain (context);
  }
  GMainContext *context = nullptr;
  LomecaScheduler *scheduler = nullptr;
};

TEST_F (PortTest, HeldMessagesGoOutWhenAReceiverIsAttached)
{
  LomecaPort *port = lomeca_port_new ();
  for (guint32 i = 1; i <= 3; i++)
    post (port, i);
  EXPECT_EQ (lomeca_port_get_queue_count (port), 3);
  Log log;
  LomecaReceiver *r = lomeca_arbiter_receive (scheduler, port, handler, &log, nullptr);
  EXPECT_TRUE (lomeca_port_has_receiver (port));
  // Attaching the receiver empties the port at once, while the handlers still wait for run (): the
  // messages have moved on to the scheduler.
  EXPECT_EQ (lomeca_port_get_queue_count (port), 0);
  run ();
  // The held messages were posted as 1, 2, 3 but are expected as 1, 3, 2. The exact order is
  // compared, so a change in how held messages are released or scheduled fails here even when none
  // is lost.
  EXPECT_EQ (log.seen, (std::vector<guint32>{ 1, 3, 2 }));
  post (port, 4);
  run ();
  EXPECT_EQ (log.seen.back (), 4u);
  lomeca_port_set_receiver (port, nullptr);
  g_object_unref (r);
  g_object_unref (port);
}

TEST_F (PortTest, ExclusiveReceiverTakesOneMessageAtATime)
{
  LomecaPort *port = lomeca_port_new ();
  Log log;
  LomecaReceiver *e = lomeca_arbiter_receive (scheduler, port, handler, &log, nullptr);
  // The three receiver arguments are the exclusive, concurrent and teardown members, in that
  // order; null leaves a slot empty.
  LomecaArbiter *arbiter = lomeca_arbiter_coordinate (e, nullptr, nullptr);
  ASSERT_NE (arbiter, nullptr);
  EXPECT_TRUE (lomeca_receiver_has_arbiter (e));
  post (port, 1);
  // The count goes up when the message is granted, not when its handler starts: nothing has been
  // drained yet.
  EXPECT_EQ (lomeca_receiver_get_active (e), 1);
  post (port, 2); // deferred: the port pauses
  EXPECT_TRUE (lomeca_port_is_paused (port));
  post (port, 3);
  post (port, 4);
  // Of the four messages, 1 is with the scheduler and 2 is the deferred one, which this count
  // leaves out; only 3 and 4 are held in the paused port.
  EXPECT_EQ (lomeca_port_get_queue_count (port), 2);
  EXPECT_EQ (lomeca_receiver_get_active (e), 1);
  run ();
  // One drain handles all four, because each completed handler lets the next message in while the
  // context is still being drained.
  EXPECT_EQ (log.seen, (std::vector<guint32>{ 1, 2, 3, 4 }));
  EXPECT_EQ (lomeca_port_get_queue_count (port), 0);
  // An unref disposes an object only when the last reference goes; this call makes the arbiter let
  // go of what it holds now, whoever else still refers to it.
  g_object_run_dispose (G_OBJECT (arbiter));
  g_object_unref (arbiter);
  lomeca_port_set_receiver (port, nullptr);
  g_object_unref (e);
  g_object_unref (port);
}

TEST_F (PortTest, TeardownEndsTheGroup)
{
  LomecaPort *work = lomeca_port_new ();
  LomecaPort *stop = lomeca_port_new ();
  Log log;
  LomecaReceiver *c = lomeca_arbiter_receive (scheduler, work, handler, &log, nullptr);
  LomecaReceiver *t = lomeca_arbiter_receive (scheduler, stop, handler, &log, nullptr);
  LomecaArbiter *arbiter = lomeca_arbiter_coordinate (nullptr, c, t);
  // The arbiter is asked directly, with no message posted. Each LOMECA_RECEIVE_NOW counts as a
  // running handler until a matching receive_completed, so the three grants need three completions
  // or the teardown below would be kept waiting.
  for (int i = 0; i < 3; i++)
    EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, c), LOMECA_RECEIVE_NOW);
  for (int i = 0; i < 3; i++)
    lomeca_arbiter_receive_completed (arbiter, c);
  post (stop, 9);
  run ();
  EXPECT_EQ (log.seen, std::vector<guint32>{ 9 });
  post (work, 1);
  // The teardown took the receiver off the other member's port, so message 1 has nowhere to go and
  // stays queued.
  EXPECT_FALSE (lomeca_port_has_receiver (work));
  EXPECT_EQ (lomeca_port_get_queue_count (work), 1);
  // The teardown member is refused as well once it has had its turn.
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, t), LOMECA_RECEIVE_NEVER);
  g_object_run_dispose (G_OBJECT (arbiter));
  g_object_unref (arbiter);
  lomeca_port_set_receiver (stop, nullptr);
  g_object_unref (c);
  g_object_unref (t);
  g_object_unref (work);
  g_object_unref (stop);
}

TEST_F (PortTest, ExclusiveWaitsForConcurrentHandlers)
{
  LomecaPort *ep = lomeca_port_new ();
  LomecaPort *cp = lomeca_port_new ();
  Log log;
  LomecaReceiver *e = lomeca_arbiter_receive (scheduler, ep, handler, &log, nullptr);
  LomecaReceiver *c = lomeca_arbiter_receive (scheduler, cp, handler, &log, nullptr);
  LomecaArbiter *arbiter = lomeca_arbiter_coordinate (e, c, nullptr);
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, c), LOMECA_RECEIVE_NOW);
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, c), LOMECA_RECEIVE_NOW);
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, e), LOMECA_RECEIVE_LATER);
  // Concurrent handlers are still running, yet another one is put off because the exclusive member
  // is waiting. Otherwise a steady flow of concurrent messages could keep it out for good.
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, c), LOMECA_RECEIVE_LATER);
  lomeca_arbiter_receive_completed (arbiter, c);
  // Two concurrent grants are open, so the first completion leaves one running and only this
  // second one lets the exclusive member in.
  lomeca_arbiter_receive_completed (arbiter, c);
  // E was resumed and may now run alone.
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, e), LOMECA_RECEIVE_NOW);
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, c), LOMECA_RECEIVE_LATER);
  lomeca_arbiter_receive_completed (arbiter, e);
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, c), LOMECA_RECEIVE_NOW);
  lomeca_arbiter_receive_completed (arbiter, c);
  g_object_run_dispose (G_OBJECT (arbiter));
  g_object_unref (arbiter);
  for (LomecaPort *p : { ep, cp })
    {
      lomeca_port_set_receiver (p, nullptr);
      g_object_unref (p);
    }
  g_object_unref (e);
  g_object_unref (c);
}

// A member resumed as the group goes idle while a teardown waits is refused
// and lets the teardown in, whose grant resumes the other members; those
// resumes wait until the delivery that decided them has let go of its
// receiver.  The teardown runs once, and what the refused member was
// offered stays in its port.
TEST_F (PortTest, TeardownLetInByARefusedMemberEndsTheGroup)
{
  // Which member runs first and which waits behind it, told apart by
  // whether the exclusive one waits.
  for (bool exclusive_waits : { true, false })
    {
      SCOPED_TRACE (exclusive_waits ? "exclusive waits" : "concurrent waits");
      LomecaPort *ep = lomeca_port_new ();
      LomecaPort *cp = lomeca_port_new ();
      LomecaPort *tp = lomeca_port_new ();
      Log log;
      LomecaReceiver *e = lomeca_arbiter_receive (scheduler, ep, handler, &log, nullptr);
      LomecaReceiver *c = lomeca_arbiter_receive (scheduler, cp, handler, &log, nullptr);
      LomecaReceiver *t = lomeca_arbiter_receive (scheduler, tp, handler, &log, nullptr);
      LomecaArbiter *arbiter = lomeca_arbiter_coordinate (e, c, t);
      // With exclusive_waits true, message 1 goes to cp and message 2 to ep; with false the two
      // ports change places. Message 3 goes to the teardown port both times.
      LomecaPort *runs = exclusive_waits ? cp : ep;
      LomecaPort *waits = exclusive_waits ? ep : cp;
      // This grant comes first and its handler stays pending until run (), so the next two posts
      // find the group busy.
      post (runs, 1);
      post (waits, 2); // told to wait: its port pauses
      post (tp, 3);    // told to wait for the running handler
      EXPECT_TRUE (lomeca_port_is_paused (waits));
      run ();
      EXPECT_EQ (log.seen, (std::vector<guint32>{ 1, 3 }));
      EXPECT_FALSE (lomeca_port_has_receiver (waits));
      EXPECT_EQ (lomeca_port_get_queue_count (waits), 1);
      // Asks for the member that ran first, not the refused one, to show that the end of the group
      // holds for it too.
      EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, exclusive_waits ? c : e), LOMECA_RECEIVE_NEVER);
      g_object_run_dispose (G_OBJECT (arbiter));
      g_object_unref (arbiter);
      for (LomecaPort *p : { ep, cp, tp })
        {
          lomeca_port_set_receiver (p, nullptr);
          g_object_unref (p);
        }
      for (LomecaReceiver *r : { e, c, t })
        g_object_unref (r);
    }
}

TEST_F (PortTest, StrangerGetsTheBranchReportAndBadGroupsAreRefused)
{
  LomecaPort *port = lomeca_port_new ();
  Log log;
  LomecaReceiver *e = lomeca_arbiter_receive (scheduler, port, handler, &log, nullptr);
  // This receiver is never passed to lomeca_arbiter_coordinate, so the arbiter has no branch for
  // it although it shares the port with a member.
  LomecaReceiver *stranger = lomeca_arbiter_receive (scheduler, port, handler, &log, nullptr);
  LomecaArbiter *arbiter = lomeca_arbiter_coordinate (e, nullptr, nullptr);
  testing::internal::CaptureStdout ();
  EXPECT_EQ (lomeca_arbiter_can_receive (arbiter, stranger), LOMECA_RECEIVE_NEVER);
  std::string report = testing::internal::GetCapturedStdout ();
  EXPECT_NE (report.find ("MISSING ARBITER BRANCH REPORT"), std::string::npos);
  EXPECT_NE (report.find ("Receiver....: TEARDOWN"), std::string::npos) << report;
  // The expected message has to be registered before the call that logs it; the assert after the
  // call fails the test if it never came.
  g_test_expect_message ("Lomeca", G_LOG_LEVEL_CRITICAL, "*exclusive || concurrent || teardown*");
  EXPECT_EQ (lomeca_arbiter_coordinate (nullptr, nullptr, nullptr), nullptr);
  g_test_assert_expected_messages ();
  g_test_expect_message ("Lomeca", G_LOG_LEVEL_CRITICAL, "*exclusive != concurrent*");
  // One receiver may not fill two slots, and the refusal shows as a null arbiter.
  EXPECT_EQ (lomeca_arbiter_coordinate (e, e, nullptr), nullptr);
  g_test_assert_expected_messages ();
  g_object_run_dispose (G_OBJECT (arbiter));
  g_object_unref (arbiter);
  lomeca_port_set_receiver (port, nullptr);
  g_object_unref (e);
  g_object_unref (stranger);
  g_object_unref (port);
}

// Many threads post to one exclusive receiver on worker threads: every
// message is handled once and never two at a time.
struct Serial {
  std::atomic<int> running{ 0 };
  std::atomic<int> overlap{ 0 };
  std::atomic<int> handled{ 0 };
};

void
serial_handler (LomecaMessage *, gpointer data)
{
  auto *s = static_cast<Serial *> (data);
  // fetch_add returns the value from before the addition: 0 means the handler is alone, 1 or more
  // that another one is still inside.
  if (s->running.fetch_add (1) != 0)
    s->overlap++;
  // The short sleep keeps the handler inside for longer, so that two running at once would be
  // likely to meet.
  g_usleep (10);
  s->running--;
  s->handled++;
}

TEST (PortThreads, ExclusiveReceiverSerialisesConcurrentPosts)
{
  LomecaScheduler *scheduler = lomeca_lfscheduler_new_full (2, 2);
  LomecaPort *port = lomeca_port_new ();
  Serial s;
  LomecaReceiver *e = lomeca_arbiter_receive (scheduler, port, serial_handler, &s, nullptr);
  LomecaArbiter *arbiter = lomeca_arbiter_coordinate (e, nullptr, nullptr);
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; t++)
    posters.emplace_back ([port] {
      // All four threads post the same numbers, 0 to 99, so the test counts handled messages
      // instead of comparing their values.
      for (int i = 0; i < 100; i++)
        post (port, static_cast<guint32> (i));
    });
  for (auto &t : posters)
    t.join ();
  // Waits for 4 * 100 = 400 messages, at most about 1000 * 10 ms = 10 s, so a lost message fails
  // the check below instead of hanging the test.
  for (int i = 0; i < 1000 && s.handled.load () < 400; i++)
    g_usleep (10000);
  EXPECT_EQ (s.handled.load (), 400);
  EXPECT_EQ (s.overlap.load (), 0);
  // The last item is done with the arbiter only once the receiver is idle.
  for (int i = 0; i < 1000 && lomeca_receiver_get_active (e) > 0; i++)
    g_usleep (10000);
  g_object_run_dispose (G_OBJECT (arbiter));
  g_object_unref (arbiter);
  lomeca_port_set_receiver (port, nullptr);
  g_object_unref (e);
  g_object_unref (port);
}

} // namespace
