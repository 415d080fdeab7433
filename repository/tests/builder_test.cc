// The query builder: constraints over property paths (links, metadata,
// parameters), groups, orders, limits, offsets and counts, with values
// bound as parameters, on each database.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <gtest/gtest.h>

#include <algorithm>
#include <glib/gstdio.h>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_collector.h>
#include <xevostra/lostrave_query_builder.h>

#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

const char *const odd = "it's; DROP TABLE bq_item; --";

void
load_schema ()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  lostrave_init ();
  read_schema_types ("bq", R"(<type name="bq_item" table="bq_item">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
  <property name="count" type="integer"/>
  <property name="up" type="unsigned integer" upfield="up" link="bq_item:id"/>
  <property name="secret" private="yes"/>
</type>)");
}

GValue
text (const char *t)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, t);
  return v;
}

GValue
number (int n)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT);
  g_value_set_int (&v, n);
  return v;
}

GValue
unumber (guint n)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, n);
  return v;
}

GValue
list (std::initializer_list<int> items)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_VALUE_ARRAY);
  GValueArray *array = g_value_array_new (items.size ());
  for (int i : items)
    {
      GValue n = number (i);
      g_value_array_append (array, &n);
    }
  g_value_take_boxed (&v, array);
  return v;
}

class Builder : public ProviderTest {
protected:
  void
  SetUp () override
  {
    load_schema ();
    open_repository ();
    if (IsSkipped () || HasFatalFailure ())
      return;
    for (const char *table : { "bq_item", "record_extension" })
      lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + table).c_str (), TRUE);
    for (const char *name : { "bq_item", "lostrave_parameter" })
      {
        gpointer klass = g_type_class_ref (g_type_from_name (name));
        ASSERT_NE (klass, nullptr) << name;
        ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass));
        g_type_class_unref (klass);
      }
    // alpha (1) holds beta (2) and gamma (3); gamma holds delta (4);
    // the odd one (5) stands alone; removed (6) is deleted.
    struct Item {
      const char *name;
      int count;
      int up; // index into items, or -1
    } items[] = { { "alpha", 1, -1 }, { "beta", 2, 0 }, { "gamma", 3, 0 }, { "delta", 4, 2 }, { odd, 5, -1 },
      { "removed", 6, -1 } };
    for (const Item &it : items)
      {
        LostraveObject *o = lostrave_object_new (lorq, "bq_item", nullptr);
        g_object_set (o, "name", it.name, "count", it.count, "up", it.up >= 0 ? ids[it.up] : 0u, NULL);
        ASSERT_TRUE (lostrave_object_create (o)) << lorq->error_text;
        guint id = 0;
        g_object_get (o, "id", &id, NULL);
        ids.push_back (id);
        guids.push_back (LOSTRAVE_DBOBJECT (o)->dbpriv->guid);
        objects.push_back (o);
      }
    ASSERT_TRUE (lostrave_object_delete (objects[5], FALSE));
    // beta and gamma carry a parameter "v1" (beta twice).
    for (int owner : { 1, 1, 2 })
      {
        LostraveObject *param = lostrave_object_new (lorq, "lostrave_parameter", nullptr);
        g_object_set (param, "domain", "d", "name", owner == 1 ? "n" : "m", "value", "v1", "parentguid",
            guids[owner].c_str (), NULL);
        ASSERT_TRUE (lostrave_object_create (param)) << lorq->error_text;
        g_object_unref (param);
      }
    builder = lostrave_query_builder_new (lorq, "bq_item");
    ASSERT_NE (builder, nullptr);
  }
  void
  TearDown () override
  {
    if (builder != nullptr)
      g_object_unref (builder);
    for (LostraveObject *o : objects)
      g_object_unref (o);
    ProviderTest::TearDown ();
  }
  // The names of the objects found, in result order.
  Strings
  run (guint *count = nullptr)
  {
    guint n = 0;
    GObject **found = lostrave_query_builder_execute (builder, &n);
    Strings names;
    for (guint i = 0; i < n; i++)
      {
        gchar *name = nullptr;
        g_object_get (found[i], "name", &name, NULL);
        names.push_back (name != nullptr ? name : "(none)");
        g_free (name);
        g_object_unref (found[i]);
      }
    EXPECT_TRUE (found == nullptr || found[n] == nullptr);
    g_free (found);
    if (count != nullptr)
      *count = n;
    return names;
  }
  Strings
  run_sorted ()
  {
    Strings names = run ();
    std::sort (names.begin (), names.end ());
    return names;
  }
  void
  renew ()
  {
    g_object_unref (builder);
    builder = lostrave_query_builder_new (lorq, "bq_item");
  }

  LostraveQueryBuilder *builder = nullptr;
  std::vector<guint> ids;
  std::vector<std::string> guids;
  std::vector<LostraveObject *> objects;
};

TEST_P (Builder, ConstraintsOverPropertyPaths)
{
  EXPECT_EQ (run_sorted (), Strings ({ "alpha", "beta", "delta", "gamma", odd }));
  lostrave_query_builder_include_deleted (builder);
  EXPECT_EQ (run_sorted ().size (), 6u);

  struct Case {
    const char *path, *op;
    GValue value;
    Strings expected;
  } cases[] = {
    { "name", "=", text ("beta"), { "beta" } },
    { "name", "=", text (odd), { odd } },
    { "name", "=", text ("x' OR '1'='1"), {} },
    { "name", "LIKE", text ("%ta"), { "beta", "delta" } },
    { "name", "NOT LIKE", text ("%a"), { odd } },
    { "count", ">", number (3), { "delta", odd } },
    { "count", "<=", text ("2"), { "alpha", "beta" } },
    { "count", "IN", list ({ 1, 3 }), { "alpha", "gamma" } },
    { "count", "NOT IN", list ({ 1, 3 }), { "beta", "delta", odd } },
    { "up.name", "=", text ("alpha"), { "beta", "gamma" } },
    { "up.up.name", "=", text ("alpha"), { "delta" } },
    { "metadata.deleted", "=", number (0), { "alpha", "beta", "delta", "gamma", odd } },
    { "parameter.value", "=", text ("v1"), { "beta", "gamma" } },
    { "guid", "=", text (""), {} },
  };
  for (Case &c : cases)
    {
      SCOPED_TRACE (std::string (c.path) + " " + c.op);
      renew ();
      EXPECT_TRUE (lostrave_query_builder_add_constraint (builder, c.path, c.op, &c.value));
      // A parameter matched twice still gives its object once.
      EXPECT_EQ (run_sorted (), c.expected);
      g_value_unset (&c.value);
    }
  renew ();
  GValue root = unumber (ids[0]);
  ASSERT_TRUE (lostrave_query_builder_add_constraint (builder, "id", "INTREE", &root));
  EXPECT_EQ (run_sorted (), Strings ({ "alpha", "beta", "delta", "gamma" }));
  renew ();
  GValue guid = text (guids[2].c_str ());
  ASSERT_TRUE (lostrave_query_builder_add_constraint (builder, "guid", "=", &guid));
  EXPECT_EQ (run (), Strings ({ "gamma" }));
  g_value_unset (&guid);
  // Comparing two properties of the same object.
  renew ();
  ASSERT_TRUE (lostrave_query_builder_add_constraint_with_property (builder, "count", "<", "id"));
  Strings below;
  const char *names[] = { "alpha", "beta", "gamma", "delta", odd };
  for (int i = 0; i < 5; i++)
    if (i + 1 < (int) ids[i])
      below.push_back (names[i]);
  std::sort (below.begin (), below.end ());
  EXPECT_EQ (run_sorted (), below);

  // Refused constraints leave the builder as it was.
  renew ();
  GValue v = text ("x");
  GValue empty = list ({});
  LibraryLog log;
  EXPECT_FALSE (lostrave_query_builder_add_constraint (builder, "up.up.up.name", "=", &v));
  EXPECT_TRUE (log.has ("Failed to parse 'up.up.up.name'. At most 3 tokens allowed"));
  EXPECT_FALSE (lostrave_query_builder_add_constraint (builder, "nosuch", "=", &v));
  EXPECT_FALSE (lostrave_query_builder_add_constraint (builder, "name", "==", &v));
  EXPECT_TRUE (log.has ("Invalid comparison operator =="));
  EXPECT_FALSE (lostrave_query_builder_add_constraint (builder, "count", "IN", &empty));
  EXPECT_TRUE (log.has ("Invalid empty array value"));
  EXPECT_FALSE (lostrave_query_builder_add_constraint (builder, "id", "INTREE", &v));
  EXPECT_FALSE (lostrave_query_builder_add_constraint_with_property (builder, "count", "~", "up"));
  EXPECT_EQ (run_sorted ().size (), 5u);
  g_value_unset (&v);
  g_value_unset (&empty);
}

TEST_P (Builder, GroupsOrdersLimitsAndCounts)
{
  GValue a = text ("alpha"), d = text ("delta"), two = number (2), four = number (4);
  // name = alpha OR (count >= 2 AND count < 4)
  ASSERT_TRUE (lostrave_query_builder_begin_group (builder, nullptr));
  ASSERT_TRUE (lostrave_query_builder_add_constraint (builder, "name", "=", &a));
  ASSERT_TRUE (lostrave_query_builder_begin_group (builder, "AND"));
  ASSERT_TRUE (lostrave_query_builder_add_constraint (builder, "count", ">=", &two));
  ASSERT_TRUE (lostrave_query_builder_add_constraint (builder, "count", "<", &four));
  ASSERT_TRUE (lostrave_query_builder_end_group (builder));
  ASSERT_TRUE (lostrave_query_builder_end_group (builder));
  EXPECT_EQ (run_sorted (), Strings ({ "alpha", "beta", "gamma" }));
  EXPECT_EQ (lostrave_query_builder_count (builder), 3u);
  LibraryLog log;
  EXPECT_FALSE (lostrave_query_builder_end_group (builder));
  EXPECT_TRUE (log.has ("Missed 'begin_group' method"));
  EXPECT_FALSE (lostrave_query_builder_begin_group (builder, "XOR"));

  renew ();
  ASSERT_TRUE (lostrave_query_builder_begin_group (builder, "OR"));
  ASSERT_TRUE (lostrave_query_builder_add_constraint (builder, "name", "=", &d));
  EXPECT_EQ (run (), Strings ());
  EXPECT_TRUE (log.has ("Incorrect constraint grouping. Missed 'end_group'?"));
  EXPECT_EQ (lostrave_query_builder_count (builder), 0u);
  ASSERT_TRUE (lostrave_query_builder_end_group (builder));
  EXPECT_EQ (run (), Strings ({ "delta" }));

  renew ();
  ASSERT_TRUE (lostrave_query_builder_add_order (builder, "count", "DESC"));
  EXPECT_EQ (run (), Strings ({ odd, "delta", "gamma", "beta", "alpha" }));
  renew ();
  ASSERT_TRUE (lostrave_query_builder_add_order (builder, "up.name", nullptr));
  ASSERT_TRUE (lostrave_query_builder_add_order (builder, "name", "ASC"));
  EXPECT_EQ (run (), Strings ({ "beta", "gamma", "delta" }));
  EXPECT_FALSE (lostrave_query_builder_add_order (builder, "name", "down"));
  EXPECT_TRUE (log.has ("Invalid order direction: down"));

  renew ();
  ASSERT_TRUE (lostrave_query_builder_add_order (builder, "count", "ASC"));
  lostrave_query_builder_set_limit (builder, 2);
  lostrave_query_builder_set_offset (builder, 1);
  EXPECT_EQ (run (), Strings ({ "beta", "gamma" }));
  lostrave_query_builder_set_limit (builder, 0);
  guint n = 7;
  EXPECT_EQ (run (&n), Strings ());
  EXPECT_EQ (n, 0u);
  // An offset without a limit skips the first records and reads the rest.
  renew ();
  ASSERT_TRUE (lostrave_query_builder_add_order (builder, "count", "ASC"));
  lostrave_query_builder_set_offset (builder, 3);
  EXPECT_EQ (run (), Strings ({ "delta", odd }));

  // Counting signals the execution like executing does.
  renew ();
  int started = 0, ended = 0;
  g_signal_connect_swapped (builder, "execution-start", G_CALLBACK (+[] (int *c) { ++*c; }), &started);
  g_signal_connect_swapped (builder, "execution-end", G_CALLBACK (+[] (int *c) { ++*c; }), &ended);
  EXPECT_EQ (lostrave_query_builder_count (builder), 5u);
  EXPECT_EQ (started, 1);
  EXPECT_EQ (ended, 1);
  EXPECT_STREQ (lostrave_query_builder_get_type_name (builder), "bq_item");
  for (GValue *v : { &a, &d, &two, &four })
    g_value_unset (v);

  // Objects come back with their metadata.
  renew ();
  GValue beta = text ("beta");
  ASSERT_TRUE (lostrave_query_builder_add_constraint (builder, "name", "=", &beta));
  g_value_unset (&beta);
  GObject **found = lostrave_query_builder_execute (builder, &n);
  ASSERT_EQ (n, 1u);
  EXPECT_EQ (LOSTRAVE_DBOBJECT (found[0])->dbpriv->guid, guids[1]);
  guint up = 0;
  g_object_get (found[0], "up", &up, NULL);
  EXPECT_EQ (up, ids[0]);
  GObject *md = nullptr;
  g_object_get (found[0], "metadata", &md, NULL);
  gchar *created = nullptr;
  g_object_get (md, "created", &created, NULL);
  EXPECT_NE (created, nullptr);
  EXPECT_STRNE (created, "");
  g_free (created);
  g_object_unref (md);
  g_object_unref (found[0]);
  g_free (found);

  // Parameters count as dependents: beta has two, the odd one none.
  EXPECT_TRUE (lostrave_object_has_dependents (objects[1]));
  EXPECT_FALSE (lostrave_object_has_dependents (objects[4]));
  EXPECT_FALSE (lostrave_object_delete (objects[1], TRUE));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_HAS_DEPENDANTS);

  EXPECT_EQ (lostrave_query_builder_new (lorq, "no_such_class"), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_NOT_REGISTERED);
}

GValue *
owned (GValue v)
{
  auto *p = g_new0 (GValue, 1);
  *p = v;
  return p;
}

TEST_P (Builder, CollectorKeysValuesAndMerges)
{
  // The children of alpha, by name.
  LostraveCollector *c = lostrave_collector_new (lorq, "bq_item", "up", owned (unumber (ids[0])));
  ASSERT_NE (c, nullptr);
  LibraryLog log;
  EXPECT_FALSE (lostrave_collector_add_value_property (c, "count"));
  EXPECT_FALSE (lostrave_collector_execute (c));
  EXPECT_TRUE (log.has ("Collector's key is not set. Call set_key_property method"));
  ASSERT_TRUE (lostrave_collector_set_key_property (c, "name", nullptr));
  ASSERT_TRUE (lostrave_collector_add_value_property (c, "count"));
  ASSERT_TRUE (lostrave_collector_add_value_property (c, "metadata.revision"));
  // Private properties are never collected.
  EXPECT_FALSE (lostrave_collector_add_value_property (c, "secret"));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_ACCESS_DENIED);
  EXPECT_FALSE (lostrave_collector_add_value_property (c, "nosuch"));
  ASSERT_TRUE (lostrave_collector_execute (c));
  gchar **keys = lostrave_collector_list_keys (c);
  ASSERT_NE (keys, nullptr);
  Strings names (keys, keys + g_strv_length (keys));
  g_free (keys);
  std::sort (names.begin (), names.end ());
  EXPECT_EQ (names, Strings ({ "beta", "gamma" }));
  EXPECT_EQ (lostrave_collector_count (c), 2u);
  GValue *count = lostrave_collector_get_subkey (c, "gamma", "count");
  ASSERT_NE (count, nullptr);
  ASSERT_TRUE (G_VALUE_HOLDS_INT (count)) << G_VALUE_TYPE_NAME (count);
  EXPECT_EQ (g_value_get_int (count), 3);
  EXPECT_NE (lostrave_collector_get_subkey (c, "gamma", "revision"), nullptr);
  EXPECT_EQ (lostrave_collector_get_subkey (c, "gamma", "nosuch"), nullptr);
  EXPECT_EQ (lostrave_collector_get_subkey (c, "omega", "count"), nullptr);
  EXPECT_NE (lostrave_collector_get (c, "beta"), nullptr);
  // Executing again gives the same.
  ASSERT_TRUE (lostrave_collector_execute (c));
  EXPECT_EQ (lostrave_collector_count (c), 2u);

  // A key alone maps each key found to the subkey "0" holding 0; the limit
  // counts rows.
  LostraveCollector *top = lostrave_collector_new (lorq, "bq_item", "up", owned (unumber (0)));
  ASSERT_NE (top, nullptr);
  ASSERT_TRUE (lostrave_collector_set_key_property (top, "name", nullptr));
  ASSERT_TRUE (lostrave_collector_add_order (top, "name", "ASC"));
  ASSERT_TRUE (lostrave_collector_set_limit (top, 1));
  ASSERT_TRUE (lostrave_collector_execute (top));
  keys = lostrave_collector_list_keys (top);
  ASSERT_NE (keys, nullptr);
  EXPECT_EQ (g_strv_length (keys), 1u);
  EXPECT_STREQ (keys[0], "alpha");
  g_free (keys);
  GData *zero = lostrave_collector_get (top, "alpha");
  ASSERT_NE (zero, nullptr);
  auto *z = (GValue *) g_datalist_get_data (&zero, "0");
  ASSERT_NE (z, nullptr);
  EXPECT_EQ (g_value_get_uint (z), 0u);

  // Merging: without overwrite the own keys stay, with it they are copied.
  ASSERT_TRUE (lostrave_collector_set (top, "beta", "count", owned (number (99))));
  ASSERT_TRUE (lostrave_collector_merge (top, c, FALSE));
  EXPECT_EQ (g_value_get_int (lostrave_collector_get_subkey (top, "beta", "count")), 99);
  EXPECT_EQ (g_value_get_int (lostrave_collector_get_subkey (top, "gamma", "count")), 3);
  ASSERT_TRUE (lostrave_collector_merge (top, c, TRUE));
  EXPECT_EQ (g_value_get_int (lostrave_collector_get_subkey (top, "beta", "count")), 2);
  EXPECT_FALSE (lostrave_collector_merge (top, (LostraveCollector *) builder, FALSE));
  EXPECT_TRUE (lostrave_collector_remove_key (top, "beta"));
  EXPECT_FALSE (lostrave_collector_remove_key (top, "beta"));
  EXPECT_FALSE (lostrave_collector_set (top, "x", "nosuch", owned (number (1))));

  // Values stay data.
  LostraveCollector *by_name = lostrave_collector_new (lorq, "bq_item", "name", owned (text (odd)));
  ASSERT_NE (by_name, nullptr);
  ASSERT_TRUE (lostrave_collector_set_key_property (by_name, "guid", nullptr));
  ASSERT_TRUE (lostrave_collector_execute (by_name));
  EXPECT_EQ (lostrave_collector_count (by_name), 1u);
  EXPECT_EQ (lostrave_collector_new (lorq, "bq_item", "nosuch", owned (number (1))), nullptr);
  for (LostraveCollector *x : { c, top, by_name })
    g_object_unref (x);
}

INSTANTIATE_TEST_SUITE_P (Providers, Builder, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
