// The simple node: adding, removing and finding docks, the errors of each,
// unlinking everything, and the two cycle tests over a chain of nodes.
#include "model-test-support.h"

#include "log-capture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace model_test;

namespace {

// Drives the node API through three fixtures and judges it by state, by GError and by emitted
// signals. The first holds one fresh node; AddRemove derives from it and reads a DockKind row, so
// one test body serves sources and sinks alike; Chain builds three linked nodes for the traversal
// and unlinking tests. The tests keep their own reference to the docks they create, separate from
// the one a node takes, and have to drop it themselves. Null arguments are checked through
// captured log lines instead of errors.
struct Node : ::testing::Test {
  LopryxNode *node = LOPRYX_NODE (lopryx_simple_node_new ());
  ~Node () override
  {
    g_object_unref (node);
  }
};

// An empty GList is NULL, so the two list checks mean that no docks are attached.
TEST_F (Node, StartsEmptyWithItsDefaultName)
{
  EXPECT_STREQ (lopryx_node_get_name (node), "SimpleNode");
  EXPECT_EQ (lopryx_node_get_sources (node), nullptr);
  EXPECT_EQ (lopryx_node_get_sinks (node), nullptr);
  int notified = 0;
  // The swapped connection hands &notified to the handler as its first argument, so the lambda can
  // ignore the emitter. The plus sign turns the captureless lambda into a plain function pointer,
  // which G_CALLBACK can cast.
  g_signal_connect_swapped (node, "notify::name", G_CALLBACK (+[] (int *n) { ++*n; }), &notified);
  lopryx_node_set_name (node, "A");
  EXPECT_EQ (notified, 1);
  EXPECT_STREQ (lopryx_node_get_name (node), "A");
}

// Sources and sinks are added and removed alike; the table runs both.
struct DockKind {
  // Serves as the parameter's printed form and as the last part of the test's name.
  const char *name;
  bool source;
  // The first three are complete error messages, compared word for word; the last two are the
  // signal names to connect to.
  const char *bound, *duplicate, *missing, *added_signal, *removed_signal;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// DockKind. Without it a failure would print the struct as raw bytes.
void
PrintTo (const DockKind &k, std::ostream *os)
{
  *os << k.name;
}

// Uses WithParamInterface because Node already derives from ::testing::Test; TestWithParam would
// bring in a second Test base.
class AddRemove : public Node, public ::testing::WithParamInterface<DockKind> {
protected:
  // The caller owns the returned reference, whichever kind of dock the row asks for.
  LopryxDock *
  make ()
  {
    return GetParam ().source ? LOPRYX_DOCK (int_source (0)) : LOPRYX_DOCK (int_sink (0));
  }
  bool
  add (LopryxNode *n, LopryxDock *d, GError **e)
  {
    return GetParam ().source ? lopryx_node_add_source (n, LOPRYX_SOURCE (d), e)
                              : lopryx_node_add_sink (n, LOPRYX_SINK (d), e);
  }
  bool
  remove (LopryxNode *n, LopryxDock *d, GError **e)
  {
    return GetParam ().source ? lopryx_node_remove_source (n, LOPRYX_SOURCE (d), e)
                              : lopryx_node_remove_sink (n, LOPRYX_SINK (d), e);
  }
  GList *
  list (LopryxNode *n)
  {
    return GetParam ().source ? lopryx_node_get_sources (n) : lopryx_node_get_sinks (n);
  }
};

// One dock passes through two nodes: bound to the first, refused by the second, released, taken by
// the second, and finally outliving it. Each step depends on the state the previous one left.
TEST_P (AddRemove, AttachesOnceAndDetachesWithTheRightErrors)
{
  const DockKind &k = GetParam ();
  LopryxDock *d = make ();
  std::vector<gpointer> added, removed;
  // Both handlers write into vectors local to this body, while the node lives until the fixture is
  // destroyed. The dock has left this node before the body ends.
  g_signal_connect (node, k.added_signal,
      G_CALLBACK (+[] (LopryxNode *, gpointer dock, std::vector<gpointer> *v) { v->push_back (dock); }),
      &added);
  g_signal_connect (node, k.removed_signal,
      G_CALLBACK (+[] (LopryxNode *, gpointer dock, std::vector<gpointer> *v) { v->push_back (dock); }),
      &removed);

  // GLib expects a GError pointer to be NULL on entry, so this one is cleared after each expected
  // failure before it is used again.
  GError *error = nullptr;
  ASSERT_TRUE (add (node, d, &error));
  EXPECT_EQ (lopryx_dock_get_node (d), node);
  EXPECT_EQ (added, std::vector<gpointer>{ d });
  EXPECT_EQ (list (node)->data, d);
  EXPECT_TRUE (lopryx_node_has_dock (node, d));

  // The second attempt finds the dock bound before it finds the duplicate.
  EXPECT_FALSE (add (node, d, &error));
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_ALREADY_BOUND));
  EXPECT_STREQ (error->message, k.bound);
  g_clear_error (&error);
  EXPECT_EQ (g_list_length (list (node)), 1u);

  // A dock of another node is refused until that node lets it go.
  LopryxNode *other = LOPRYX_NODE (lopryx_simple_node_new ());
  EXPECT_FALSE (add (other, d, &error));
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_ALREADY_BOUND));
  g_clear_error (&error);
  EXPECT_FALSE (remove (other, d, &error));
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_NO_SUCH_DOCK));
  EXPECT_STREQ (error->message, k.missing);
  g_clear_error (&error);

  // Ends the binding that made the other node refuse the dock, so the add that follows can
  // succeed.
  ASSERT_TRUE (remove (node, d, &error));
  EXPECT_EQ (removed, std::vector<gpointer>{ d });
  EXPECT_EQ (lopryx_dock_get_node (d), nullptr);
  EXPECT_EQ (list (node), nullptr);
  ASSERT_TRUE (add (other, d, &error));
  EXPECT_EQ (lopryx_dock_get_node (d), other);

  // A dock in a list that does not name its node is the duplicate case.
  lopryx_dock_set_node (d, nullptr);
  EXPECT_FALSE (add (other, d, &error));
  EXPECT_TRUE (g_error_matches (error, LOPRYX_NODE_ERROR, LOPRYX_NODE_ERROR_ALREADY_HAS_DOCK));
  EXPECT_STREQ (error->message, k.duplicate);
  g_clear_error (&error);
  // Restores the pointer for the last check: left at NULL, the dock would seem forgotten before
  // its node had even gone.
  lopryx_dock_set_node (d, other);

  // The node holds its own reference; dropping the node forgets it in the
  // dock.
  g_object_unref (d);
  // Two references existed, the test's and the node's. With the test's dropped, the remaining one
  // is the node's; taking a new one next keeps the dock alive for inspection after the node is
  // released.
  EXPECT_EQ (G_OBJECT (d)->ref_count, 1u);
  g_object_ref (d);
  g_object_unref (other);
  EXPECT_EQ (lopryx_dock_get_node (d), nullptr);
  g_object_unref (d);
}

// The sink row spells its signals with underscores and the source row with dashes; GObject treats
// the two characters as equal in signal names.
INSTANTIATE_TEST_SUITE_P (Nodes, AddRemove,
    ::testing::Values (
        DockKind{ "source", true, "This Source is already bound", "This node already has this source",
            "This node doesn't have this source", "source-added", "source-removed" },
        DockKind{ "sink", false, "This Sink is already bound", "This node already has this sink",
            "This node doesn't have this sink", "sink_added", "sink_removed" }),
    [] (const ::testing::TestParamInfo<DockKind> &i) { return std::string (i.param.name); });

// The source named "x" is added before the sink of the same name, so a search by order of
// insertion would return the wrong one. "y" shows that sources are still searched when no sink
// matches.
TEST_F (Node, GetDockFindsSinksBeforeSources)
{
  LopryxSimpleSource *source = int_source (0, "x");
  LopryxSimpleSink *sink = int_sink (0, "x");
  LopryxSimpleSource *other = int_source (0, "y");
  ASSERT_TRUE (lopryx_node_add_source (node, LOPRYX_SOURCE (source), nullptr));
  ASSERT_TRUE (lopryx_node_add_source (node, LOPRYX_SOURCE (other), nullptr));
  ASSERT_TRUE (lopryx_node_add_sink (node, LOPRYX_SINK (sink), nullptr));
  LopryxDock *found = lopryx_node_get_dock (node, "x");
  EXPECT_EQ (found, LOPRYX_DOCK (sink));
  // A successful lookup returns a new reference, which has to be dropped apart from the one held
  // since creation.
  g_object_unref (found);
  found = lopryx_node_get_dock (node, "y");
  EXPECT_EQ (found, LOPRYX_DOCK (other));
  g_object_unref (found);
  EXPECT_EQ (lopryx_node_get_dock (node, "z"), nullptr);
  for (auto *d : { G_OBJECT (source), G_OBJECT (sink), G_OBJECT (other) })
    g_object_unref (d);
}

// A -> B -> C: A's source feeds B's sink and B's source feeds C's sink.
struct Chain : ::testing::Test {
  LopryxNode *a = LOPRYX_NODE (lopryx_simple_node_new ());
  LopryxNode *b = LOPRYX_NODE (lopryx_simple_node_new ());
  LopryxNode *c = LOPRYX_NODE (lopryx_simple_node_new ());
  LopryxSimpleSource *a_out = int_source (0, "a_out"), *b_out = int_source (0, "b_out");
  LopryxSimpleSink *b_in = int_sink (0, "b_in"), *c_in = int_sink (0, "c_in");

  // The two links join docks only. Nothing links b_in to b_out, so a walk from a to c has to cross
  // b through the node's own dock lists.
  Chain ()
  {
    lopryx_node_add_source (a, LOPRYX_SOURCE (a_out), nullptr);
    lopryx_node_add_sink (b, LOPRYX_SINK (b_in), nullptr);
    lopryx_node_add_source (b, LOPRYX_SOURCE (b_out), nullptr);
    lopryx_node_add_sink (c, LOPRYX_SINK (c_in), nullptr);
    lopryx_dock_link (LOPRYX_DOCK (a_out), LOPRYX_DOCK (b_in), nullptr);
    lopryx_dock_link (LOPRYX_DOCK (b_out), LOPRYX_DOCK (c_in), nullptr);
  }
  // Drops the fixture's own references. A dock still attached stays alive through its node's
  // reference until that node goes as well.
  ~Chain () override
  {
    for (auto *o : { G_OBJECT (a_out), G_OBJECT (b_out), G_OBJECT (b_in), G_OBJECT (c_in), G_OBJECT (a),
             G_OBJECT (b), G_OBJECT (c) })
      g_object_unref (o);
  }
};

TEST_F (Chain, CycleTestsFollowTheLinksBothWays)
{
  // With initial FALSE, self equal to from already counts as a hit, so a against a is true both
  // ways. With TRUE the starting node is not counted, and as the chain has no loop the same pair
  // gives false. For a and c, forward goes a_out, b_in, b_out, c_in and succeeds; backward fails
  // at once because a has no sinks.
  struct {
    LopryxNode *self, *from;
    gboolean initial;
    bool forward, backward;
  } cases[] = {
    { a, c, FALSE, true, false },
    { c, a, FALSE, false, true },
    { a, b, FALSE, true, false },
    { b, a, FALSE, false, true },
    { a, a, FALSE, true, true },
    { a, a, TRUE, false, false },
    { b, b, TRUE, false, false },
  };
  for (auto &t : cases)
    {
      // The gboolean is converted to bool so that the comparison is about truth and not about a
      // particular integer.
      EXPECT_EQ (bool (lopryx_node_is_recursive_forward (t.self, t.from, t.initial)), t.forward);
      EXPECT_EQ (bool (lopryx_node_is_recursive_backward (t.self, t.from, t.initial)), t.backward);
    }
}

TEST_F (Chain, UnlinkAllCutsEveryLinkOfTheNodeAndKeepsItsDocks)
{
  // The logs watch the docks at the far ends, which belong to the neighbours and not to b. As
  // locals they disconnect before the fixture releases the docks.
  SignalLog a_log (a_out), c_log (c_in);
  lopryx_node_unlink_all (b);
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (b_in)));
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (b_out)));
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (a_out)));
  EXPECT_FALSE (lopryx_dock_is_linked (LOPRYX_DOCK (c_in)));
  // Asks for at least one signal, so the test does not fix how many a single cut emits.
  EXPECT_GE (a_log.count ("unlinked"), 1);
  EXPECT_GE (c_log.count ("unlinked"), 1);
  EXPECT_EQ (lopryx_dock_get_node (LOPRYX_DOCK (b_in)), b);
  EXPECT_TRUE (lopryx_node_has_sink (b, LOPRYX_SINK (b_in)));
  EXPECT_TRUE (lopryx_node_has_source (b, LOPRYX_SOURCE (b_out)));
  EXPECT_FALSE (lopryx_node_is_recursive_forward (a, c, FALSE));
}

TEST_F (Chain, RemovingADockLeavesItsLinks)
{
  // The node gives up its reference here, but the fixture's own keeps b_in alive, so its link can
  // still be examined.
  ASSERT_TRUE (lopryx_node_remove_sink (b, LOPRYX_SINK (b_in), nullptr));
  EXPECT_TRUE (lopryx_dock_is_linked_to (LOPRYX_DOCK (a_out), LOPRYX_DOCK (b_in)));
  // The path now runs through a dock without a node: a dead end, with the
  // node operation's own complaint.
  LogCapture log ("liblopryx");
  EXPECT_FALSE (lopryx_node_is_recursive_forward (a, c, FALSE));
  EXPECT_TRUE (log.has ("self != NULL"));
}

TEST_F (Node, NullArgumentsAreRefused)
{
  LogCapture log ("liblopryx");
  // The quoted conditions contain the library's parameter names, so renaming a parameter there
  // changes the expected text. The lambdas also check the value returned by a refused call, FALSE
  // or NULL.
  const std::vector<RefusedCall> cases = {
    { [] { lopryx_node_unlink_all (nullptr); }, "self != NULL" },
    { [] { EXPECT_EQ (lopryx_node_get_name (nullptr), nullptr); }, "self != NULL" },
    { [&] { EXPECT_FALSE (lopryx_node_add_source (node, nullptr, nullptr)); }, "s != NULL" },
    { [&] { EXPECT_FALSE (lopryx_node_remove_sink (node, nullptr, nullptr)); }, "s != NULL" },
    { [&] { EXPECT_FALSE (lopryx_node_has_sink (node, nullptr)); }, "s != NULL" },
    { [&] { EXPECT_FALSE (lopryx_node_has_dock (node, nullptr)); }, "d != NULL" },
    { [&] { EXPECT_EQ (lopryx_node_get_dock (node, nullptr), nullptr); }, "name != NULL" },
    { [&] { EXPECT_FALSE (lopryx_node_is_recursive_forward (node, nullptr, FALSE)); }, "from != NULL" },
    { [&] { EXPECT_FALSE (lopryx_node_is_recursive_backward (node, nullptr, FALSE)); }, "from != NULL" },
  };
  expect_refused (cases, log.lines, [&] { log.lines.clear (); });
}

} // namespace
