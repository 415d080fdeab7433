// The list's "changed" signal and its restrictions, the simple list's
// splices and the sorted list's merges.
#include <xehalder/model-list.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model-test-support.h"

using model_test::ExpectCritical;
using model_test::Watch;

namespace {

// Drives the simple list and the sorted list and checks both the "changed" emissions and the
// contents they lead to. A recorder replays each emission on its own copy of the strings, so a
// wrong position or count shows up as a difference between copy and list. The sorted list is
// abstract, so a small GObject subclass supplies its compare, warning, create and free callbacks
// and counts the keys it has handed out. Merges take mode letters and ascending keys, and a
// randomised test compares them with a std::map. Other tests call the lists from inside a handler,
// where reading and merging are restricted.
struct Splice {
  guint position, removed, inserted;
  bool more;
  bool operator== (const Splice &) const = default;
};

// GoogleTest finds this operator and prints mismatched splices with it instead of their raw bytes.
std::ostream &
operator<< (std::ostream &out, const Splice &s)
{
  return out << "(" << s.position << ", " << s.removed << ", " << s.inserted << ", "
             << (s.more ? "more" : "final") << ")";
}

// Records every "changed" emission and mirrors the list as a view would:
// it applies each splice, reading the inserted children during the
// emission.
struct Recorder {
  ModelList *list;
  gulong id;
  std::vector<Splice> splices;
  std::vector<std::string> mirror;

  // Takes over the caller's reference to the child. The text is copied first because the peeked
  // characters may go with the object.
  static std::string
  text (ModelObject *child)
  {
    if (!child)
      return "<none>";
    std::string s = model_string_peek (child);
    g_object_unref (child);
    return s;
  }

  static void
  on_changed (ModelList *list, guint position, guint removed, guint inserted, gboolean more, gpointer data)
  {
    auto self = static_cast<Recorder *> (data);
    self->splices.push_back ({ position, removed, inserted, more != FALSE });
    auto &m = self->mirror;
    // The mirror must contain the whole removed range. On a failure the assertion returns from the
    // handler before erase could run past the end.
    ASSERT_LE (position + removed, m.size ());
    // Removal comes first, then insertion at the same position. For (1, 2, 3) on 0 1 2 3 4,
    // erasing leaves 0 3 4 and the new children go in at 1, 2 and 3. The position counts from the
    // list as earlier splices left it.
    m.erase (m.begin () + position, m.begin () + position + removed);
    for (guint i = 0; i < inserted; i++)
      m.insert (m.begin () + position + i, text (model_list_get_child (list, position + i)));
  }

  // The mirror is filled before the handler is connected, so the first splice applies to the right
  // starting state. The connection stores `this`, so a Recorder must stay at its address until it
  // is destroyed.
  explicit Recorder (gpointer l) : list (MODEL_LIST (g_object_ref (l)))
  {
    guint n = model_list_n_children (list);
    for (guint i = 0; i < n; i++)
      mirror.push_back (text (model_list_get_child (list, i)));
    id = g_signal_connect (list, "changed", G_CALLBACK (on_changed), this);
  }
  ~Recorder ()
  {
    // The handler goes before the reference, so no later emission can reach a destroyed recorder
    // even if the list lives on.
    g_signal_handler_disconnect (list, id);
    g_object_unref (list);
  }

  // Reads the list afresh and not the mirror, so comparing the two tests the emissions. Call it
  // outside an emission, since the child count is refused while more is set.
  std::vector<std::string>
  contents () const
  {
    std::vector<std::string> out;
    guint n = model_list_n_children (list);
    for (guint i = 0; i < n; i++)
      out.push_back (text (model_list_get_child (list, i)));
    return out;
  }
};

// The caller owns the returned list. Each string is released after the append, which leaves the
// list as its only owner.
ModelSimpleList *
simple_list (std::initializer_list<const char *> items)
{
  auto list = static_cast<ModelSimpleList *> (g_object_new (MODEL_TYPE_SIMPLE_LIST, NULL));
  for (const char *item : items)
    {
      ModelObject *s = model_string_new (item);
      model_simple_list_append (list, s);
      g_object_unref (s);
    }
  return list;
}

using Strings = std::vector<std::string>;

TEST (ModelSimpleList, SpliceReplacesARange)
{
  ModelSimpleList *list = simple_list ({ "0", "1", "2", "3", "4" });
  Recorder r (list);
  ModelObject *children[] = { model_string_new ("a"), model_string_new ("b"), model_string_new ("c") };
  {
    // The test's reference to "1" is dropped before the splice, so the watch shows whether the
    // list lets go of the child it removes.
    ModelObject *gone = model_list_get_child (MODEL_LIST (list), 1);
    Watch removed (gone);
    g_object_unref (gone);
    model_simple_list_splice (list, 1, 2, children, 3);
    EXPECT_FALSE (removed.alive ()) << "removed children are released";
  }
  // A replacement is one emission carrying both counts, not a removal followed by an insertion.
  EXPECT_EQ (r.splices, (std::vector<Splice>{ { 1, 2, 3, false } }));
  EXPECT_EQ (model_list_n_children (MODEL_LIST (list)), 6u);
  EXPECT_EQ (r.contents (), (Strings{ "0", "a", "b", "c", "3", "4" }));
  EXPECT_EQ (r.mirror, r.contents ());
  for (ModelObject *child : children)
    g_object_unref (child);

  model_simple_list_splice (list, 3, 0, NULL, 0);
  EXPECT_EQ (r.splices.size (), 1u) << "an empty splice says nothing";
  g_object_unref (list);
}

TEST (ModelSimpleList, InsertRemoveAppend)
{
  ModelSimpleList *list = simple_list ({});
  Recorder r (list);
  ModelObject *x = model_string_new ("x");
  ModelObject *y = model_string_new ("y");
  model_simple_list_append (list, x);
  model_simple_list_insert (list, 0, y);
  model_simple_list_append (list, y);
  model_simple_list_remove (list, 1);
  // The contents go from x to y x, then y x y, then y y. The same object may stand in the list
  // twice, and removing index 1 takes out x only.
  EXPECT_EQ (r.splices, (std::vector<Splice>{ { 0, 0, 1, false }, { 0, 0, 1, false }, { 2, 0, 1, false },
                            { 1, 1, 0, false } }));
  EXPECT_EQ (r.contents (), (Strings{ "y", "y" }));
  EXPECT_EQ (r.mirror, r.contents ());
  g_object_unref (x);
  g_object_unref (y);
  g_object_unref (list);
}

TEST (ModelSimpleList, OutOfRangeIsRefused)
{
  ModelSimpleList *list = simple_list ({ "a", "b" });
  Recorder r (list);
  {
    ExpectCritical c ("Model", "*index < simple->n_items*");
    EXPECT_EQ (model_list_get_child (MODEL_LIST (list), 2), nullptr);
  }
  {
    // Position 3 lies beyond the end of two items. Position 2 would pass this check, since the end
    // itself is a valid place to insert.
    ExpectCritical c ("Model", "*position <= priv->n_items*");
    model_simple_list_remove (list, 3);
  }
  {
    // One item is left from position 1, so removing two fails. With the position checked first,
    // the subtraction in this condition cannot wrap below zero.
    ExpectCritical c ("Model", "*n_removed <= priv->n_items - position*");
    model_simple_list_splice (list, 1, 2, NULL, 0);
  }
  {
    ExpectCritical c ("Model", "*children != NULL || n_inserted == 0*");
    model_simple_list_splice (list, 0, 0, NULL, 1);
  }
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  {
    ExpectCritical c ("Model", "*MODEL_IS_OBJECT (children[i])*");
    // The plain C cast lets an object of the wrong type through, so that the list's own check has
    // to catch it.
    model_simple_list_insert (list, 0, (ModelObject *) other);
  }
  g_object_unref (other);
  // Refused calls must neither emit nor change the contents.
  EXPECT_TRUE (r.splices.empty ());
  EXPECT_EQ (r.contents (), (Strings{ "a", "b" }));
  {
    ExpectCritical c ("Model", "*MODEL_IS_LIST (list)*");
    EXPECT_EQ (model_list_n_children (NULL), 0u);
  }
  g_object_unref (list);
}

// A handler of an emission with more set sees only the children it
// inserted; with more clear it sees everything.
struct Probe {
  // Starts at a number that neither case expects, so a handler that did not run is noticed.
  guint n_children = 99;
  bool inside = false, before = false, after = false;
};

void
probe (ModelList *list, guint position, guint, guint inserted, gboolean more, gpointer data)
{
  auto p = static_cast<Probe *> (data);
  ModelObject *child;
  if (more)
    {
      {
        ExpectCritical c ("Model", "can not call model_list_n_children() from the 'changed' signal "
                                   "handler");
        p->n_children = model_list_n_children (list);
      }
      const char *refused = "can only call model_list_get_child() from the "
                            "'changed' signal handler for inserted children";
      {
        ExpectCritical c ("Model", refused);
        // Needs a position of at least 1, as the unsigned subtraction would wrap at 0.
        child = model_list_get_child (list, position - 1);
        p->before = child != nullptr;
      }
      {
        ExpectCritical c ("Model", refused);
        // The first index after the inserted children. With position 1 and two insertions this is
        // 3, which exists in the four-item list, so the refusal comes from the emission and not
        // from the range.
        child = model_list_get_child (list, position + inserted);
        p->after = child != nullptr;
      }
    }
  else
    {
      p->n_children = model_list_n_children (list);
      child = model_list_get_child (list, 0);
      p->before = child != nullptr;
      g_clear_object (&child);
    }
  child = model_list_get_child (list, position);
  p->inside = child != nullptr;
  g_clear_object (&child);
}

TEST (ModelList, HandlersOfPartialChangesSeeOnlyInsertedChildren)
{
  ModelSimpleList *list = simple_list ({ "a", "b", "c", "d" });
  Probe p;
  gulong id = g_signal_connect (list, "changed", G_CALLBACK (probe), &p);
  // Emits the signal without altering the list. The "b" and "c" already at 1 and 2 stand in for
  // the inserted children.
  model_list_changed (MODEL_LIST (list), 1, 0, 2, TRUE);
  EXPECT_EQ (p.n_children, 0u);
  EXPECT_TRUE (p.inside);
  EXPECT_FALSE (p.before);
  EXPECT_FALSE (p.after);

  // Once the emission is over, nothing is restricted any more.
  EXPECT_EQ (model_list_n_children (MODEL_LIST (list)), 4u);

  // Fresh results keep the second emission from passing on values left by the first.
  p = Probe{};
  model_list_changed (MODEL_LIST (list), 1, 0, 2, FALSE);
  EXPECT_EQ (p.n_children, 4u);
  EXPECT_TRUE (p.inside);
  EXPECT_TRUE (p.before);
  g_signal_handler_disconnect (list, id);
  g_object_unref (list);
}

// A swapped connection passes the user data first and the instance last. Everything is stored as a
// number so that one vector comparison covers all arguments, ending with 1 for more and 1 for an
// instance that is a list.
void
swapped_handler (
    gpointer data, guint position, guint removed, guint inserted, gboolean more, gpointer instance)
{
  auto seen = static_cast<std::vector<guint> *> (data);
  *seen = { position, removed, inserted, (guint) more, (guint) MODEL_IS_LIST (instance) };
}

TEST (ModelList, SignalPassesItsValuesToSwappedHandlers)
{
  ModelSimpleList *list = simple_list ({});
  std::vector<guint> seen;
  g_signal_connect_swapped (list, "changed", G_CALLBACK (swapped_handler), &seen);
  // The numbers do not fit the empty list, and the emission passes them on as given. Being
  // distinct, they would reveal swapped arguments.
  model_list_changed (MODEL_LIST (list), 7, 8, 9, TRUE);
  EXPECT_EQ (seen, (std::vector<guint>{ 7, 8, 9, 1, 1 }));
  GSignalQuery query;
  g_signal_query (g_signal_lookup ("changed", MODEL_TYPE_LIST), &query);
  // The four parameters do not include the instance.
  EXPECT_EQ (query.n_params, 4u);
  EXPECT_EQ (query.return_type, G_TYPE_NONE);
  EXPECT_TRUE (query.signal_flags & G_SIGNAL_RUN_LAST);
  g_object_unref (list);
}

/* A sorted list of strings for the tests: each value is a string
 * "key#generation", so that a replacement shows. */

struct Warning {
  // The index counts within the keys passed to the merge, while the position below refers to the
  // list.
  guint key_index;
  std::string key;
  char mode;
  guint position;
  std::string existing;
  bool operator== (const Warning &) const = default;
};

std::ostream &
operator<< (std::ostream &out, const Warning &w)
{
  return out << w.key_index << ":" << w.key << ":" << w.mode << "@" << w.position << "[" << w.existing << "]";
}

// GObject allocates the instance zero-filled and runs no C++ constructor, so the fields are plain
// types and the warnings are kept by pointer. The parent must stay the first member for the casts
// between the two types to hold.
typedef struct {
  ModelAbstractSortedList parent_instance;
  std::vector<Warning> *warnings;
  int generation;
  int live_keys;
} TestSortedList;

typedef struct {
  ModelAbstractSortedListClass parent_class;
} TestSortedListClass;

// Generates test_sorted_list_get_type and expects the init and class_init functions defined below
// under matching names.
G_DEFINE_TYPE (TestSortedList, test_sorted_list, MODEL_TYPE_ABSTRACT_SORTED_LIST)

// Keys of every test list that were made and not yet freed.
int all_live_keys = 0;

TestSortedList *
as_test (ModelAbstractSortedList *list)
{
  return reinterpret_cast<TestSortedList *> (list);
}

gint
test_compare (ModelAbstractSortedList *, gconstpointer existing, gconstpointer wanted)
{
  // The result is negative when the existing key sorts before the wanted one. The tests pass the
  // keys of a merge ascending in this same order.
  return strcmp (static_cast<const char *> (existing), static_cast<const char *> (wanted));
}

void
test_warning (ModelAbstractSortedList *list, guint key_index, gconstpointer key, gchar mode, guint position,
    ModelObject *existing)
{
  // Key and text are copied into strings, so the record stays valid after the merge replaces or
  // frees them. This needs the warnings pointer to be set before the first merge that may warn.
  as_test (list)->warnings->push_back ({ key_index, static_cast<const char *> (key), mode, position,
      existing ? model_string_peek (existing) : "" });
}

// Hands the list a copied key and a new value. Both counters rise here and fall in test_free_key,
// so at rest live_keys equals the number of items. With generation 1, key "b" gives the value
// "b#1".
void
test_create_item (
    ModelAbstractSortedList *list, guint, gconstpointer key, gpointer *stored_key, ModelObject **value)
{
  TestSortedList *self = as_test (list);
  const char *k = static_cast<const char *> (key);
  *stored_key = g_strdup (k);
  self->live_keys++;
  all_live_keys++;
  std::string text = std::string (k) + "#" + std::to_string (self->generation);
  *value = model_string_new (text.c_str ());
}

void
test_free_key (ModelAbstractSortedList *list, gpointer key)
{
  as_test (list)->live_keys--;
  // The per-list counter goes away with its list. The total can still be read afterwards, which
  // the finalize test relies on.
  all_live_keys--;
  g_free (key);
}

// Nothing to set, as the instance starts zeroed: generation 0 and no live keys.
void
test_sorted_list_init (TestSortedList *)
{
}

void
test_sorted_list_class_init (TestSortedListClass *klass)
{
  auto sorted = MODEL_ABSTRACT_SORTED_LIST_CLASS (klass);
  // The merge reaches the functions above through these class slots.
  sorted->compare = test_compare;
  sorted->warning = test_warning;
  sorted->create_item = test_create_item;
  sorted->free_key = test_free_key;
}

class SortedListTest : public ::testing::Test {
protected:
  std::vector<Warning> warnings;
  TestSortedList *list = nullptr;
  ModelAbstractSortedList *sorted = nullptr;

  void
  SetUp () override
  {
    list = static_cast<TestSortedList *> (g_object_new (test_sorted_list_get_type (), NULL));
    list->warnings = &warnings;
    sorted = MODEL_ABSTRACT_SORTED_LIST (list);
  }
  void
  TearDown () override
  {
    // The list goes while the fixture's warnings vector still exists, so the pointer it holds
    // stays valid to the end.
    g_object_unref (list);
  }
  // One mode letter applies to all the keys, otherwise each key takes the letter at its own index.
  // Lower-case letters insert, replace or delete silently, and upper-case ones also warn when the
  // key's presence is not as expected.
  void
  merge (const char *mode, std::vector<const char *> keys)
  {
    model_abstract_sorted_list_merge (
        sorted, mode, reinterpret_cast<const gconstpointer *> (keys.data ()), (guint) keys.size ());
  }
};

TEST_F (SortedListTest, InsertsGiveOneRunPerInsertion)
{
  merge ("I", { "a", "c", "e" });
  Recorder r (list);
  merge ("I", { "b", "d" });
  // Positions count in the list as updated so far. Once "b" stands at 1, "d" belongs at 3, not at
  // 2 as in the old list. Only the last run has more clear.
  EXPECT_EQ (r.splices, (std::vector<Splice>{ { 1, 0, 1, true }, { 3, 0, 1, false } }));
  EXPECT_EQ (r.contents (), (Strings{ "a#0", "b#0", "c#0", "d#0", "e#0" }));
  EXPECT_EQ (r.mirror, r.contents ());
  EXPECT_TRUE (warnings.empty ());
}

TEST_F (SortedListTest, AdjacentChangesMakeOneRun)
{
  merge ("i", { "a", "e" });
  Recorder r (list);
  merge ("i", { "b", "c", "d", "f" });
  // "b", "c" and "d" fall between the same two neighbours and form one run, but the untouched "e"
  // separates them from "f".
  EXPECT_EQ (r.splices, (std::vector<Splice>{ { 1, 0, 3, true }, { 5, 0, 1, false } }));
  EXPECT_EQ (r.mirror, r.contents ());
}

TEST_F (SortedListTest, StrictModesWarn)
{
  merge ("i", { "a", "c" });
  list->generation = 1;
  Recorder r (list);

  merge ("D", { "b" });
  EXPECT_EQ (warnings, (std::vector<Warning>{ { 0, "b", 'D', 0, "" } }));
  EXPECT_TRUE (r.splices.empty ());
  warnings.clear ();
  merge ("d", { "b" });
  EXPECT_TRUE (warnings.empty ());
  EXPECT_TRUE (r.splices.empty ());

  merge ("I", { "a", "c" });
  // Inserting a present key keeps the old item, so the warnings and the list still show generation
  // 0 and nothing is emitted.
  EXPECT_EQ (warnings, (std::vector<Warning>{ { 0, "a", 'I', 0, "a#0" }, { 1, "c", 'I', 1, "c#0" } }));
  EXPECT_TRUE (r.splices.empty ());
  warnings.clear ();

  merge ("R", { "b" });
  // The warning does not stop the work: replacing a missing key inserts it.
  EXPECT_EQ (warnings, (std::vector<Warning>{ { 0, "b", 'R', 0, "" } }));
  EXPECT_EQ (r.splices, (std::vector<Splice>{ { 1, 0, 1, false } }));
  warnings.clear ();
  merge ("R", { "c" });
  EXPECT_TRUE (warnings.empty ()) << "replacing a present key is expected";
  EXPECT_EQ (r.splices.back (), (Splice{ 2, 1, 1, false }));
  EXPECT_EQ (r.contents (), (Strings{ "a#0", "b#1", "c#1" }));
  EXPECT_EQ (r.mirror, r.contents ());
  EXPECT_EQ (list->live_keys, 3) << "the replaced key was freed";
}

TEST_F (SortedListTest, ModesPerKey)
{
  merge ("i", { "a", "b", "c", "d" });
  list->generation = 1;
  Recorder r (list);
  merge ("drdi", { "a", "b", "c", "e" });
  // Deleting "a", replacing "b" and deleting "c" touch one another, so they become three removed
  // and one inserted at 0. That leaves b d, and "e" follows the untouched "d" at 2.
  EXPECT_EQ (r.splices, (std::vector<Splice>{ { 0, 3, 1, true }, { 2, 0, 1, false } }));
  EXPECT_EQ (r.contents (), (Strings{ "b#1", "d#0", "e#1" }));
  EXPECT_EQ (r.mirror, r.contents ());
  // Four keys, less the old "a", "b" and "c", plus the new "b" and "e", make three.
  EXPECT_EQ (list->live_keys, 3);

  // Deleting everything.
  merge ("d", { "b", "d", "e" });
  EXPECT_EQ (r.splices.back (), (Splice{ 0, 3, 0, false }));
  EXPECT_EQ (model_list_n_children (MODEL_LIST (list)), 0u);
  EXPECT_EQ (list->live_keys, 0);
  // This guard lasts until the end of the test, so the refused look-up has to be the last call.
  ExpectCritical c ("Model", "*index < sorted->priv->n_items*");
  EXPECT_EQ (model_list_get_child (MODEL_LIST (list), 0), nullptr);
}

TEST_F (SortedListTest, ReleasesItsValuesAndKeys)
{
  merge ("i", { "a", "b" });
  ModelObject *a = model_list_get_child (MODEL_LIST (list), 0);
  Watch a_alive (a);
  g_object_unref (a);
  merge ("r", { "a" });
  EXPECT_FALSE (a_alive.alive ());
  ModelObject *b = model_list_get_child (MODEL_LIST (list), 1);
  Watch b_alive (b);
  g_object_unref (b);
  merge ("D", { "b" });
  EXPECT_FALSE (b_alive.alive ());
  EXPECT_EQ (list->live_keys, 1);
}

TEST_F (SortedListTest, FinalizeFreesEveryKey)
{
  // The total covers all test lists, so the checks compare with its value before this list was
  // filled.
  int before = all_live_keys;
  auto other = static_cast<TestSortedList *> (g_object_new (test_sorted_list_get_type (), NULL));
  other->warnings = &warnings;
  std::vector<const char *> keys = { "k1", "k2", "k3" };
  model_abstract_sorted_list_merge (
      MODEL_ABSTRACT_SORTED_LIST (other), "I", reinterpret_cast<const gconstpointer *> (keys.data ()), 3);
  ModelObject *k2 = model_list_get_child (MODEL_LIST (other), 1);
  Watch k2_alive (k2);
  g_object_unref (k2);
  EXPECT_EQ (all_live_keys, before + 3);
  g_object_unref (other);
  EXPECT_EQ (all_live_keys, before);
  EXPECT_FALSE (k2_alive.alive ());
}

// Random merges against an independent model of the list: a sorted set of
// keys with the generation each one was written in.
TEST_F (SortedListTest, RandomMergesMatchASetAndTheMirror)
{
  // The fixed seed repeats the same rounds on every run. Plain remainders are used because the
  // standard distributions may differ between libraries.
  std::mt19937 random (12345);
  // The key arrays point into these strings, so the vector must not change once the rounds begin.
  std::vector<std::string> universe;
  for (char c = 'a'; c <= 'z'; c++)
    universe.push_back (std::string (1, c));
  std::map<std::string, int> expected;
  Recorder r (list);
  const char letters[] = "iIrRdD";
  for (int round = 1; round <= 300; round++)
    {
      list->generation = round;
      std::vector<const char *> keys;
      std::string modes;
      // Walking the alphabet in order yields ascending keys without duplicates, about a third of
      // it each round.
      for (const auto &k : universe)
        if (random () % 3 == 0)
          {
            keys.push_back (k.c_str ());
            modes += letters[random () % 6];
          }
      bool one_mode = random () % 4 == 0;
      if (one_mode && !modes.empty ())
        modes.resize (1);
      std::vector<Warning> want_warnings;
      for (size_t i = 0; i < keys.size (); i++)
        {
          // When no key was picked, modes is empty, but then this loop does not run and modes[0]
          // is not read.
          char m = one_mode ? modes[0] : modes[i];
          bool present = expected.count (keys[i]) != 0;
          switch (m)
            {
            case 'R':
              if (!present)
                want_warnings.push_back ({ (guint) i, keys[i], 'R', 0, "" });
              // After its warning 'R' does the same as 'r': the key gets this round's generation
              // whether or not it was present.
              [[fallthrough]];
            case 'r':
              expected[keys[i]] = round;
              break;
            case 'I':
            // A present key keeps the generation it was written in, and only 'I' reports it.
            case 'i':
              if (!present)
                expected[keys[i]] = round;
              else if (m == 'I')
                want_warnings.push_back ({ (guint) i, keys[i], 'I', 0, "" });
              break;
            case 'D':
              if (!present)
                want_warnings.push_back ({ (guint) i, keys[i], 'D', 0, "" });
              [[fallthrough]];
            case 'd':
              expected.erase (keys[i]);
              break;
            }
        }
      warnings.clear ();
      merge (modes.empty () ? "i" : modes.c_str (), keys);
      // The position and existing value of an 'I' warning depend on the
      // output so far; compare the rest.
      ASSERT_EQ (warnings.size (), want_warnings.size ()) << round;
      // The sizes were asserted equal just above, so one index is valid for both vectors.
      for (size_t i = 0; i < warnings.size (); i++)
        {
          EXPECT_EQ (warnings[i].key_index, want_warnings[i].key_index);
          EXPECT_EQ (warnings[i].mode, want_warnings[i].mode);
          if (warnings[i].mode == 'I')
            {
              EXPECT_EQ (warnings[i].existing.substr (0, 2), warnings[i].key + "#");
              // The position also holds in the finished list, because the later keys of an
              // ascending merge only change what comes after it.
              EXPECT_EQ (r.mirror[warnings[i].position].substr (0, 1), warnings[i].key);
            }
        }
      Strings want;
      for (const auto &[k, generation] : expected)
        want.push_back (k + "#" + std::to_string (generation));
      ASSERT_EQ (r.contents (), want) << round;
      ASSERT_EQ (r.mirror, want) << round;
      ASSERT_EQ (list->live_keys, (int) expected.size ());
      // A round may change nothing, for example when it only deletes absent keys, and then there
      // is no emission to check.
      if (!r.splices.empty ())
        {
          EXPECT_FALSE (r.splices.back ().more);
          // A handler relies on this flag to know when the whole list may be read, so it must be
          // clear on the last run alone.
          for (size_t i = 0; i + 1 < r.splices.size (); i++)
            EXPECT_TRUE (r.splices[i].more);
          r.splices.clear ();
        }
    }
}

TEST_F (SortedListTest, UnknownModeEndsTheProgram)
{
  merge ("i", { "b" });
  // This style runs the death test in a freshly started process instead of carrying on from a bare
  // fork.
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  // "a" is missing from the list and "b" is present, so the two calls try the unknown letter both
  // for a key without a match and for one with a match.
  EXPECT_DEATH (merge ("x", { "a" }), "unrecognised mode: `x'");
  EXPECT_DEATH (merge ("x", { "b" }), "unrecognised mode: `x'");
}

TEST_F (SortedListTest, ArgumentChecks)
{
  {
    ExpectCritical c ("Model", "*MODEL_IS_ABSTRACT_SORTED_LIST (sorted)*");
    model_abstract_sorted_list_merge (NULL, "i", NULL, 0);
  }
  {
    ExpectCritical c ("Model", "*keys != NULL || n_keys == 0*");
    model_abstract_sorted_list_merge (sorted, "i", NULL, 1);
  }
  const char *key = "a";
  const gconstpointer keys[] = { key, key };
  {
    ExpectCritical c ("Model", "*mode != NULL || n_keys == 0*");
    model_abstract_sorted_list_merge (sorted, NULL, keys, 1);
  }
  {
    // Two modes for three keys would read past the mode string.
    ExpectCritical c ("Model", "*strlen (mode) >= n_keys*");
    const gconstpointer three[] = { "a", "b", "c" };
    // A string of one letter would serve all three keys. Two letters are neither one for all nor
    // one for each.
    model_abstract_sorted_list_merge (sorted, "ii", three, 3);
  }
  EXPECT_EQ (model_list_n_children (MODEL_LIST (list)), 0u);
  // With no keys, both pointers may be NULL. No critical is expected here.
  model_abstract_sorted_list_merge (sorted, NULL, NULL, 0);
  EXPECT_EQ (model_list_n_children (MODEL_LIST (list)), 0u);
}

// A handler of a run that more runs follow sees the list half merged: a
// merge started there would take that half for the whole list and pull
// the arrays from under the merge under way.  It is refused; one started
// from the last run is an ordinary merge.
TEST_F (SortedListTest, AMergeFromAHandlerOfAnUnfinishedMergeIsRefused)
{
  merge ("i", { "a", "c", "e" });
  Recorder r (list);
  struct Hook {
    ModelAbstractSortedList *sorted;
    int nested = 0;
    void
    merge (const char *mode, const char *key)
    {
      const gconstpointer keys[] = { key };
      model_abstract_sorted_list_merge (sorted, mode, keys, 1);
    }
  } hook{ sorted };
  // The recorder connected first and so runs first, which means its mirror is up to date before
  // the hook starts a nested merge. The unary plus turns the lambda into the function pointer that
  // G_CALLBACK can cast.
  gulong id = g_signal_connect (list, "changed",
      G_CALLBACK (+[] (ModelList *, guint, guint, guint, gboolean more, Hook *hook) {
        // Lets two emissions through. The first, for "b", tries the refused merge, and the second,
        // for "d", deletes "a". That deletion emits a third time from within, and returning here
        // ends the recursion.
        if (hook->nested++ > 1)
          return;
        if (more)
          {
            ExpectCritical c ("Model", "can not call model_abstract_sorted_list_merge() from the "
                                       "'changed' signal handler of an unfinished merge");
            hook->merge ("i", "z");
          }
        else
          hook->merge ("d", "a");
      }),
      &hook);
  merge ("i", { "b", "d" });
  g_signal_handler_disconnect (list, id);
  EXPECT_EQ (r.contents (), (Strings{ "b#0", "c#0", "d#0", "e#0" }));
  // The nested deletion comes last and counts from the fully merged a b c d e, hence position 0.
  // The refused "z" leaves no splice.
  EXPECT_EQ (r.splices, (std::vector<Splice>{ { 1, 0, 1, true }, { 3, 0, 1, false }, { 0, 1, 0, false } }));
}

} // namespace
