// Selects of whole objects: constraints, groups, property paths, orders,
// limits, joins, the deleted-object filter and the objects listed from a
// result, on each database.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <glib/gstdio.h>
#include <xevostra/lostrave_query_select.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "test-support.h"
#include "log-guard.h"

using namespace xevostra_test;

namespace {
// Pasted into SQL as it stands, this text would end a quoted literal and begin another statement.
// It is stored as the title of g4 and also used as a search value, and must come back unchanged
// both ways.
const char *const injected = "it's; DROP TABLE sel_item; --";

// Registers the sel_item type on the first call and returns the same class pointer afterwards,
// because GObject accepts a type name just once per process while the fixture is set up for each
// test. The up property links to the id of the same type, which gives the tests a parent to
// follow. g_type_class_peek adds no reference and can return null, so callers check the result and
// do not release it.
gpointer
item_class ()
{
  static gpointer klass = nullptr;
  if (klass != nullptr)
    return klass;
  lostrave_init ();
  read_schema_types ("sel", R"(<type name="sel_item" table="sel_item">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="count" type="integer"/>
  <property name="up" type="unsigned integer" upfield="up" link="sel_item:id"/>
</type>)");
  klass = g_type_class_peek (g_type_from_name ("sel_item"));
  return klass;
}

// Fixture around a fresh sel_item table with five records, g1 to g5, whose counts run from 1 to 5
// and of which g5 is marked deleted. It owns storage and select; klass is borrowed, and exec is
// the same object as select under its executor type, without a reference of its own. A test that
// replaces select must therefore set exec again.
class Select : public ProviderTest {
public:
  void
  SetUp () override
  {
    klass = item_class ();
    ASSERT_NE (klass, nullptr);
    open_repository ();
    // A skip or a fatal assertion inside open_repository only leaves that function, so it has to
    // be looked for here before the connection is used.
    if (IsSkipped () || HasFatalFailure ())
      return;
    // A table left by an earlier run would add its own rows to the results, so it is dropped
    // before the storage is created.
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS sel_item", TRUE);
    ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass));
    struct Item {
      const char *guid, *title;
      int count;
      bool deleted;
    };
    const Item items[] = { { "g1", "alpha", 1, false }, { "g2", "beta", 2, false },
      { "g3", "gamma", 3, false }, { "g4", injected, 4, false }, { "g5", "removed", 5, true } };
    for (const Item &it : items)
      {
        auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
        // Fixed GUIDs are put in before the record is written, so that results can be compared by
        // name.
        obj->dbpriv->guid = g_strdup (it.guid);
        g_object_set (obj, "title", it.title, "count", it.count, NULL);
        // The deleted mark sits in the metadata object and has to be set before the record is
        // created. g_object_get returns a reference, which is given back once the mark is set.
        GObject *md = nullptr;
        g_object_get (obj, "metadata", &md, NULL);
        ASSERT_NE (md, nullptr);
        GValue deleted = G_VALUE_INIT;
        g_value_init (&deleted, G_TYPE_BOOLEAN);
        g_value_set_boolean (&deleted, it.deleted);
        lostrave_core_metadata_set_deleted (LOSTRAVE_METADATA (md), &deleted);
        g_object_unref (md);
        // The record is written by a direct call below, so the test emits this signal itself
        // beforehand.
        g_signal_emit_by_name (obj, "action-create");
        ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
        g_object_unref (obj);
      }
    // g2 and g3 live under g1.
    guint up = lostrave_core_query_get_id (lorq, "sel_item", "g1");
    ASSERT_NE (up, 0u);
    gchar *up_text = g_strdup_printf ("%u", up);
    // The condition leaves out only g1, so 5 - 1 = 4 rows change: g4 and g5 get g1 as their parent
    // too. The values follow the SQL as pairs of name and text, ended by NULL, and each marker in
    // the SQL names the type to read the text as.
    ASSERT_EQ (lostrave_core_query_execute_statement (lorq,
                   "UPDATE sel_item SET up = ##up::gint WHERE guid <> ##guid::string", FALSE, "up", up_text,
                   "guid", "g1", NULL),
        4);
    g_free (up_text);
    storage = lostrave_query_storage_new ("sel_item");
    ASSERT_NE (storage, nullptr);
    select = lostrave_query_select_new (lorq, storage);
    exec = LOSTRAVE_QUERY_EXECUTOR (select);
  }
  void
  TearDown () override
  {
    // Either pointer can be null here, when SetUp stopped early or when a test cleared select
    // itself. Both are released before the base class tears down its part.
    if (select != nullptr)
      g_object_unref (select);
    if (storage != nullptr)
      g_object_unref (storage);
    ProviderTest::TearDown ();
  }
  // Builds the condition "property op value" on the fixture's storage. With "title" the property
  // gets that storage, with "up.title" it gets none. The returned reference belongs to the caller,
  // who normally passes it straight to constrain ().
  LostraveQueryConstraint *
  constraint (const char *property, const char *op, const GValue &value)
  {
    // A dotted name is resolved against the constraint's storage; the
    // property itself names no storage then.
    LostraveQueryProperty *p
        = lostrave_query_property_new (property, strchr (property, '.') ? nullptr : storage);
    LostraveQueryValue *v = lostrave_query_value_create_with_value (&value);
    LostraveQueryConstraint *c = lostrave_query_constraint_new (p, op, LOSTRAVE_QUERY_HOLDER (v), storage);
    g_object_unref (p);
    g_object_unref (v);
    return c;
  }
  // Replaces the constraint of the current select, so a test can run one condition after another
  // without the earlier ones adding up. It uses up the caller's reference, hence the constraint
  // must not be touched afterwards.
  void
  constrain (LostraveQueryConstraint *c)
  {
    lostrave_query_executor_set_constraint (exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (c));
    g_object_unref (c);
  }
  // Runs the select; the GUIDs of the listed objects in result order, or
  // the error text.
  std::vector<std::string>
  run (std::string *error_text = nullptr, gint *code = nullptr)
  {
    GError *error = nullptr;
    std::vector<std::string> guids;
    if (!lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
      {
        if (error_text != nullptr)
          *error_text = error != nullptr ? error->message : "(no error)";
        // The value -100 stands for a failure that set no GError; 0 would not do, as it is a real
        // code in one of the error cases. On success neither output is written.
        if (code != nullptr)
          *code = error != nullptr ? error->code : -100;
        g_clear_error (&error);
        // A failed run gives one made-up entry, so that it cannot pass for a select that matched
        // nothing.
        return { "(failed)" };
      }
    guint n = 0;
    LostraveDBObject **objects = lostrave_query_select_list_objects (select, &n);
    // The count handed out with the list must agree with the one the executor keeps for the same
    // result.
    EXPECT_EQ (n, lostrave_query_executor_get_results_count (exec));
    for (guint i = 0; i < n; i++)
      {
        gchar *guid = nullptr;
        g_object_get (objects[i], "guid", &guid, NULL);
        guids.push_back (guid != nullptr ? guid : "(none)");
        g_free (guid);
        // The caller gets a reference to each object as well as the array, so the objects are
        // released one by one and the array itself with g_free.
        g_object_unref (objects[i]);
      }
    // The array may be null when nothing matched. Otherwise it has one more slot than n, holding
    // the null that ends it.
    if (objects != nullptr)
      {
        EXPECT_EQ (objects[n], nullptr);
      }
    g_free (objects);
    return guids;
  }
  // Without an ORDER BY a database may return rows in whatever order it likes, so tests that set
  // no order compare sorted GUIDs.
  std::vector<std::string>
  run_sorted ()
  {
    std::vector<std::string> guids = run ();
    std::sort (guids.begin (), guids.end ());
    return guids;
  }
  gpointer klass = nullptr;
  LostraveQueryStorage *storage = nullptr;
  LostraveQuerySelect *select = nullptr;
  LostraveQueryExecutor *exec = nullptr;
};

using Guids = std::vector<std::string>;

TEST_P (Select, WithoutConstraintSkipsDeletedUnlessIncluded)
{
  EXPECT_EQ (run_sorted (), Guids ({ "g1", "g2", "g3", "g4" }));
  // The switch works on a select that has already run; the next run picks it up and g5 appears.
  lostrave_query_select_include_deleted (select, TRUE);
  EXPECT_EQ (run_sorted (), Guids ({ "g1", "g2", "g3", "g4", "g5" }));
  guint count = 0;
  g_object_get (select, "resultscount", &count, NULL);
  EXPECT_EQ (count, 5u);
}

TEST_P (Select, SimpleConstraints)
{
  // Makes a list value holding 1 and 3. The append copies the elements, and g_value_take_boxed
  // hands the array to the value, so unsetting the value frees it. The IN and NOT IN cases each
  // call this for an array of their own, as the loop unsets the value of every case.
  auto in = [] () {
    GValue list = G_VALUE_INIT;
    g_value_init (&list, G_TYPE_VALUE_ARRAY);
    GValueArray *array = g_value_array_new (2);
    GValue one = int_value (1), three = int_value (3);
    g_value_array_append (array, &one);
    g_value_array_append (array, &three);
    g_value_take_boxed (&list, array);
    return list;
  };
  // The deleted filter stays on in these cases: "count > 2" fits 3, 4 and 5, yet g5 is left out.
  // "%a" fits alpha, beta and gamma but not the title of g4, which ends in dashes. "up.title"
  // follows the link to the parent, so asking for alpha finds the children of g1 and not g1
  // itself.
  struct Case {
    const char *property, *op;
    GValue value;
    Guids expected;
  } cases[] = {
    { "title", "=", string_value ("beta"), { "g2" } },
    { "count", ">", int_value (2), { "g3", "g4" } },
    { "count", "<=", int_value (2), { "g1", "g2" } },
    { "count", "!=", int_value (1), { "g2", "g3", "g4" } },
    { "title", "LIKE", string_value ("%a"), { "g1", "g2", "g3" } },
    { "title", "NOT LIKE", string_value ("%a"), { "g4" } },
    { "count", "IN", in (), { "g1", "g3" } },
    { "count", "NOT IN", in (), { "g2", "g4" } },
    // Quotes and semicolons in a value stay data.
    { "title", "=", string_value (injected), { "g4" } },
    { "title", "=", string_value ("x' OR '1'='1"), {} },
    { "metadata.deleted", "=", int_value (0), { "g1", "g2", "g3", "g4" } },
    { "up.title", "=", string_value ("alpha"), { "g2", "g3", "g4" } },
  };
  for (Case &c : cases)
    {
      SCOPED_TRACE (std::string (c.property) + " " + c.op);
      constrain (constraint (c.property, c.op, c.value));
      EXPECT_EQ (run_sorted (), c.expected);
      g_value_unset (&c.value);
    }
  // Counted with the database's own client and not through the select, so that g5 is included:
  // five rows show that no value was run as a statement.
  EXPECT_EQ (lines (client (server (GetParam ()), "SELECT COUNT(*) FROM sel_item")), Guids ({ "5" }));
}

TEST_P (Select, Groups)
{
  GValue one = int_value (1), four = int_value (4), beta = string_value ("beta"), two = int_value (2);
  LostraveQueryConstraint *a = constraint ("count", "=", one);
  LostraveQueryConstraint *b = constraint ("count", "=", four);
  LostraveQueryConstraintGroup *either = lostrave_query_constraint_group_new_valist (
      "or", LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (a), LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (b), NULL);
  // The constraint is set directly and not through constrain (), which would drop the reference:
  // this group is used again inside the next one. The test releases its references at the end.
  lostrave_query_executor_set_constraint (exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (either));
  EXPECT_EQ (run_sorted (), Guids ({ "g1", "g4" }));

  // (count = 1 OR count = 4) AND count >= 2, nested.
  LostraveQueryConstraint *c = constraint ("count", ">=", two);
  // The inner group lets counts 1 and 4 through and the outer one then asks for at least 2, which
  // leaves g4. The operator is accepted in either case, "or" as well as "AND".
  LostraveQueryConstraintGroup *both = lostrave_query_constraint_group_new_valist (
      "AND", LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (either), LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (c), NULL);
  lostrave_query_executor_set_constraint (exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (both));
  EXPECT_EQ (run_sorted (), Guids ({ "g4" }));

  LostraveQueryConstraint *d = constraint ("title", "=", beta);
  // A group of one member must act like that member alone.
  LostraveQueryConstraintGroup *single
      = lostrave_query_constraint_group_new_valist ("and", LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (d), NULL);
  lostrave_query_executor_set_constraint (exec, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (single));
  EXPECT_EQ (run_sorted (), Guids ({ "g2" }));
  for (GObject *o : { G_OBJECT (a), G_OBJECT (b), G_OBJECT (c), G_OBJECT (d), G_OBJECT (either),
           G_OBJECT (both), G_OBJECT (single) })
    g_object_unref (o);
  for (GValue *v : { &one, &four, &beta, &two })
    g_value_unset (v);
}

TEST_P (Select, OrdersLimitsAndOffsets)
{
  LostraveQueryProperty *count = lostrave_query_property_new ("count", storage);
  // "Desc" in mixed case is a valid order type. The order stays with the select, so the later runs
  // in this test are sorted too, and run () is used because the sequence itself is under test.
  ASSERT_TRUE (lostrave_query_executor_add_order (exec, LOSTRAVE_QUERY_HOLDER (count), "Desc"));
  EXPECT_EQ (run (), Guids ({ "g4", "g3", "g2", "g1" }));
  lostrave_query_executor_set_limit (exec, 2);
  // From g4, g3, g2, g1 an offset of 1 skips g4 and a limit of 2 then takes g3 and g2.
  lostrave_query_executor_set_offset (exec, 1);
  EXPECT_EQ (run (), Guids ({ "g3", "g2" }));
  lostrave_query_executor_set_offset (exec, 0);
  EXPECT_EQ (run (), Guids ({ "g4", "g3" }));
  // Running again numbers aliases on and still gives the same answer.
  EXPECT_EQ (run (), Guids ({ "g4", "g3" }));
  g_object_unref (count);
}

// An offset without a limit skips the first records and reads the rest.
TEST_P (Select, OffsetWithoutALimit)
{
  LostraveQueryProperty *count = lostrave_query_property_new ("count", storage);
  ASSERT_TRUE (lostrave_query_executor_add_order (exec, LOSTRAVE_QUERY_HOLDER (count), "DESC"));
  // SQLite and MySQL take OFFSET only together with LIMIT, so this select needs care there. Of g4,
  // g3, g2, g1 the first two are skipped and the other two must all be read.
  lostrave_query_executor_set_offset (exec, 2);
  std::string error;
  EXPECT_EQ (run (&error), Guids ({ "g2", "g1" })) << error;
  g_object_unref (count);
}

TEST_P (Select, ValidationAndResolutionErrors)
{
  // Each case prepares a select that must fail when run. Code 5 goes with settings that validation
  // refuses, such as the limit and the order type; the other codes belong to property names that
  // cannot be resolved.
  struct Case {
    const char *what;
    std::function<void (Select *)> setup;
    gint code;
    std::string message;
  } cases[] = {
    { "limit 0", [] (Select *t) { lostrave_query_executor_set_limit (t->exec, 0); }, 5,
        "Invalid limit value (0). Expected > 0" },
    { "order down",
        [] (Select *t) {
          LostraveQueryProperty *p = lostrave_query_property_new ("title", t->storage);
          lostrave_query_executor_add_order (t->exec, LOSTRAVE_QUERY_HOLDER (p), "down");
          g_object_unref (p);
        },
        5, "Invalid order type 'down'. Expected ASC or DESC" },
    { "order without type",
        [] (Select *t) {
          LostraveQueryProperty *p = lostrave_query_property_new ("title", t->storage);
          lostrave_query_executor_add_order (t->exec, LOSTRAVE_QUERY_HOLDER (p), nullptr);
          g_object_unref (p);
        },
        5, "" },
    { "unknown property",
        [] (Select *t) {
          GValue v = int_value (1);
          t->constrain (t->constraint ("nosuch", "=", v));
        },
        0, "Property 'nosuch' is not registered for 'sel_item' class." },
    { "four parts",
        [] (Select *t) {
          GValue v = int_value (1);
          // Four tokens are one more than a path may have. The property and the constraint are
          // made by hand here, because constraint () would pass the fixture's storage to the
          // constraint.
          LostraveQueryProperty *p = lostrave_query_property_new ("up.up.up.title", nullptr);
          LostraveQueryValue *h = lostrave_query_value_create_with_value (&v);
          t->constrain (lostrave_query_constraint_new (p, "=", LOSTRAVE_QUERY_HOLDER (h), nullptr));
          g_object_unref (p);
          g_object_unref (h);
        },
        9, "Failed to parse 'up.up.up.title'. At most 3 tokens allowed" },
  };
  for (Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      // A new select for each case keeps a bad limit or order from causing the next failure as
      // well. exec has to follow, since it would otherwise point at the released object.
      g_object_unref (select);
      select = lostrave_query_select_new (lorq, storage);
      exec = LOSTRAVE_QUERY_EXECUTOR (select);
      c.setup (this);
      std::string message;
      gint code = -100;
      EXPECT_EQ (run (&message, &code), Guids ({ "(failed)" }));
      EXPECT_EQ (code, c.code);
      // A case without a message is checked for its failure and code only.
      if (!c.message.empty ())
        {
          EXPECT_EQ (message, c.message);
        }
      // Where the code is 5 the select must also report itself invalid. For the resolution errors
      // nothing is asked of validity.
      EXPECT_FALSE (lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (select)) && c.code == 5);
    }
}

TEST_P (Select, ListedObjectsReadTheirRowOnDemand)
{
  guint n = 99;
  // A select that has not run yet has nothing to list: it returns null and sets the count to 0,
  // which the starting value of 99 makes visible.
  EXPECT_EQ (lostrave_query_select_list_objects (select, &n), nullptr);
  EXPECT_EQ (n, 0u);
  GValue v = string_value (injected);
  constrain (constraint ("title", "=", v));
  g_value_unset (&v);
  // The same select runs in both modes, and the listed object must give the same answers in each.
  for (gboolean read_only : { gboolean (TRUE), gboolean (FALSE) })
    {
      SCOPED_TRACE (read_only ? "read only" : "loaded");
      lostrave_query_select_toggle_read_only (select, read_only);
      GError *error = nullptr;
      ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
          << (error != nullptr ? error->message : "");
      LostraveDBObject **objects = lostrave_query_select_list_objects (select, &n);
      ASSERT_EQ (n, 1u);
      // The object has its data model and its GUID right after listing, before a property has been
      // read through g_object_get.
      EXPECT_EQ (objects[0]->dbpriv->datamodel != nullptr, true);
      EXPECT_STREQ (objects[0]->dbpriv->guid, "g4");
      gchar *title = nullptr;
      gint count = 0;
      g_object_get (objects[0], "title", &title, "count", &count, NULL);
      EXPECT_STREQ (title, injected);
      EXPECT_EQ (count, 4);
      g_free (title);
      g_object_unref (objects[0]);
      g_free (objects);
    }
}

// Each listed object answers from its own row, read in any order and
// after the select ran again; one that is written answers from memory
// while the others still read their rows.
TEST_P (Select, ListedObjectsAnswerFromTheirOwnRow)
{
  // Keyed by GUID because the select has no order, so the position of a record in the list is not
  // known. The deleted g5 is not expected.
  const std::map<std::string, std::pair<std::string, int>> expected = { { "g1", { "alpha", 1 } },
    { "g2", { "beta", 2 } }, { "g3", { "gamma", 3 } }, { "g4", { injected, 4 } } };
  GError *error = nullptr;
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
      << (error != nullptr ? error->message : "");
  guint n = 0;
  LostraveDBObject **objects = lostrave_query_select_list_objects (select, &n);
  ASSERT_EQ (n, expected.size ());
  // The result the objects were listed from stays theirs when the select
  // runs again and replaces it.
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
      << (error != nullptr ? error->message : "");
  // Only the object in memory changes; nothing is saved. It is known by its index in the checks
  // below, since its GUID may be that of any record.
  g_object_set (objects[1], "title", "written", NULL);
  // The second pass reads each object again after the others were read, which would reveal one
  // object's row leaking into another. The inner loop runs backwards, for n = 4 over 3, 2, 1, 0;
  // the test comes before the decrement, so the unsigned index ends without wrapping inside the
  // body.
  for (guint pass = 0; pass < 2; pass++)
    for (guint k = n; k-- > 0;)
      {
        const std::string guid = objects[k]->dbpriv->guid;
        SCOPED_TRACE (guid);
        // Stops on an unknown GUID here, as expected.at () would throw further down.
        ASSERT_EQ (expected.count (guid), 1u);
        gchar *title = nullptr;
        gint count = 0;
        g_object_get (objects[k], "count", &count, "title", &title, NULL);
        if (k == 1)
          EXPECT_STREQ (title, "written");
        else
          {
            EXPECT_EQ (title, expected.at (guid).first);
            EXPECT_EQ (count, expected.at (guid).second);
          }
        g_free (title);
      }
  for (guint k = 0; k < n; k++)
    g_object_unref (objects[k]);
  g_free (objects);
}

TEST_P (Select, ListedObjectsLoseTheirConnectionWhenItGoes)
{
  GError *error = nullptr;
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
      << (error != nullptr ? error->message : "");
  guint n = 0;
  LostraveDBObject **objects = lostrave_query_select_list_objects (select, &n);
  ASSERT_EQ (n, 4u);
  auto connection_of
      = [] (LostraveDBObject *obj) { return LOSTRAVE_DBOBJECT_GET_CLASS (obj)->get_connection (obj); };
  for (guint i = 0; i < n; i++)
    EXPECT_EQ (connection_of (objects[i]), lorq);
  // Objects released before the connection, in an order other than the
  // listed one, leave nothing behind that it would touch when it goes.
  g_object_unref (objects[2]);
  g_object_unref (objects[0]);
  // An object of another connection is not touched when this one goes.
  LostraveConnection *other = lostrave_connection_new ();
  // Made on a second connection that is never opened, to tell apart losing one's own connection
  // from losing someone else's.
  auto *stranger = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", other, NULL));
  // The select goes first so that it cannot keep the connection alive. g_clear_object also nulls
  // the fixture's pointers, which TearDown relies on to avoid a second release.
  g_clear_object (&select);
  g_clear_object (&lorq);
  // The two objects still held do not keep the connection alive; they outlive it and answer null
  // instead of a stale pointer.
  EXPECT_EQ (connection_of (objects[1]), nullptr);
  EXPECT_EQ (connection_of (objects[3]), nullptr);
  EXPECT_EQ (connection_of (stranger), other);
  g_object_unref (other);
  EXPECT_EQ (connection_of (stranger), nullptr);
  g_object_unref (stranger);
  g_object_unref (objects[1]);
  g_object_unref (objects[3]);
  g_free (objects);
}

// Listed objects read back every kind of value their row holds, their own
// properties and those their class takes over from the one it extends
// (an empty text as empty), whether read on demand or loaded at once; and
// they hold their connection until released in any order.
TEST_P (Select, ListedObjectsOfEveryPropertyType)
{
  // Kept across the runs for the different databases, for the same reason as in item_class ().
  // label and rank are declared in sel_base alone and reach sel_typed through extends.
  static gpointer typed = nullptr;
  if (typed == nullptr)
    {
      read_schema_types ("seltyped", R"(<type name="sel_base" table="sel_base">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="label"/>
  <property name="rank" type="integer"/>
</type>
<type name="sel_typed" table="sel_typed" extends="sel_base">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="text"/>
  <property name="note"/>
  <property name="number" type="integer"/>
  <property name="amount" type="unsigned integer"/>
  <property name="ratio" type="float"/>
  <property name="flag" type="boolean"/>
</type>)");
      typed = g_type_class_peek (g_type_from_name ("sel_typed"));
    }
  ASSERT_NE (typed, nullptr);
  lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS sel_typed", TRUE);
  ASSERT_TRUE (((LostraveDBObjectClass *) typed)->dbpriv->create_storage (lorq, typed));
  struct Row {
    const char *guid, *text, *label;
    gint number, rank;
    guint amount;
    gfloat ratio;
    gboolean flag;
  };
  // Listed by rising number (-7, 0, 123456), because the select below sorts on it and row i is
  // compared with object i. Negative numbers, zeros and an amount above 65535 are included, and
  // the ratios are exact in binary.
  const Row rows[] = { { "t1", "first", "one", -7, 10, 70000u, 2.5f, TRUE },
    { "t2", "second", "two", 0, -3, 0u, -0.25f, FALSE },
    { "t3", "third", "three", 123456, 0, 1u, 0.0f, TRUE } };
  for (const Row &r : rows)
    {
      auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (typed), "connection", lorq, NULL));
      obj->dbpriv->guid = g_strdup (r.guid);
      // Rank -3 occurs only in t2 and serves to pick it out as the row with an empty note, which
      // must be read back as an empty text and not as null.
      g_object_set (obj, "text", r.text, "note", r.rank == -3 ? "" : "a note", "label", r.label, "number",
          r.number, "rank", r.rank, "amount", r.amount, "ratio", r.ratio, "flag", r.flag, NULL);
      ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
      g_object_unref (obj);
    }
  LostraveQueryStorage *typed_storage = lostrave_query_storage_new ("sel_typed");
  LostraveQuerySelect *typed_select = lostrave_query_select_new (lorq, typed_storage);
  LostraveQueryProperty *order = lostrave_query_property_new ("number", typed_storage);
  ASSERT_TRUE (lostrave_query_executor_add_order (
      LOSTRAVE_QUERY_EXECUTOR (typed_select), LOSTRAVE_QUERY_HOLDER (order), "ASC"));
  for (gboolean read_only : { gboolean (TRUE), gboolean (FALSE) })
    {
      SCOPED_TRACE (read_only ? "read only" : "loaded");
      lostrave_query_select_toggle_read_only (typed_select, read_only);
      GError *error = nullptr;
      ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (typed_select), &error))
          << (error != nullptr ? error->message : "");
      guint n = 0;
      LostraveDBObject **objects = lostrave_query_select_list_objects (typed_select, &n);
      ASSERT_EQ (n, 3u);
      // In the order of "number", as made.
      for (guint i = 0; i < n; i++)
        {
          const Row &r = rows[i];
          SCOPED_TRACE (r.guid);
          EXPECT_EQ (LOSTRAVE_DBOBJECT_GET_CLASS (objects[i])->get_connection (objects[i]), lorq);
          gchar *guid = nullptr, *text = nullptr, *note = nullptr, *label = nullptr;
          // The starting values differ from every expected one, and flag begins as the opposite of
          // its row, so a property that is not filled in fails the check.
          gint number = -1, rank = -1;
          guint amount = 99;
          gfloat ratio = -1;
          gboolean flag = !r.flag;
          g_object_get (objects[i], "guid", &guid, "text", &text, "note", &note, "label", &label, "number",
              &number, "rank", &rank, "amount", &amount, "ratio", &ratio, "flag", &flag, NULL);
          EXPECT_STREQ (guid, r.guid);
          EXPECT_STREQ (text, r.text);
          EXPECT_STREQ (note, r.rank == -3 ? "" : "a note");
          EXPECT_STREQ (label, r.label);
          EXPECT_EQ (number, r.number);
          EXPECT_EQ (rank, r.rank);
          EXPECT_EQ (amount, r.amount);
          EXPECT_FLOAT_EQ (ratio, r.ratio);
          EXPECT_EQ (!!flag, !!r.flag);
          g_free (guid);
          g_free (text);
          g_free (note);
          g_free (label);
        }
      // The last listed first, then the first: the others keep their
      // connection.
      g_object_unref (objects[2]);
      g_object_unref (objects[0]);
      EXPECT_EQ (LOSTRAVE_DBOBJECT_GET_CLASS (objects[1])->get_connection (objects[1]), lorq);
      g_object_unref (objects[1]);
      g_free (objects);
    }
  g_object_unref (order);
  g_object_unref (typed_select);
  g_object_unref (typed_storage);
}

TEST_P (Select, ExplicitJoinAndSignals)
{
  // Items joined with their parent: the join's right side is another
  // storage of the same class.
  LostraveQueryStorage *parent = lostrave_query_storage_new ("sel_item");
  LostraveQueryProperty *left = lostrave_query_property_new ("up", storage);
  LostraveQueryProperty *right = lostrave_query_property_new ("id", parent);
  EXPECT_TRUE (lostrave_query_executor_add_join (
      exec, "INNER", LOSTRAVE_QUERY_HOLDER (left), LOSTRAVE_QUERY_HOLDER (right)));
  GValue gamma = string_value ("gamma");
  // The condition is on the title of the item and not of its parent. It leaves g3 alone, whose
  // parent g1 has the title alpha; against the parent's storage it would match nothing.
  LostraveQueryProperty *own = lostrave_query_property_new ("title", storage);
  LostraveQueryValue *h = lostrave_query_value_create_with_value (&gamma);
  constrain (lostrave_query_constraint_new (own, "=", LOSTRAVE_QUERY_HOLDER (h), storage));
  // Turns the deleted filter off, so the select is left with the join and the title condition.
  lostrave_query_select_include_deleted (select, TRUE);
  int starts = 0, ends = 0;
  // The swapped connection passes the counter as the first argument, so the handler needs no
  // other. The unary plus turns the lambda into a plain function pointer that G_CALLBACK can cast.
  // One run is expected to give two starts and one end.
  g_signal_connect_swapped (select, "execution-start", G_CALLBACK (+[] (int *n) { ++*n; }), &starts);
  g_signal_connect_swapped (select, "execution-end", G_CALLBACK (+[] (int *n) { ++*n; }), &ends);
  EXPECT_EQ (run (), Guids ({ "g3" }));
  EXPECT_EQ (starts, 2);
  EXPECT_EQ (ends, 1);

  LostraveQueryProperty *loose = lostrave_query_property_new ("id", nullptr);
  {
    LibraryLog log;
    // A join needs a storage on its right side to know what to join. Both refused calls return
    // FALSE and log the reason, unlike the select errors, which arrive as a GError when it runs.
    EXPECT_FALSE (lostrave_query_executor_add_join (
        exec, "left", LOSTRAVE_QUERY_HOLDER (left), LOSTRAVE_QUERY_HOLDER (loose)));
    EXPECT_TRUE (log.has ("Can not add join. Right property storage is NULL. "));
    EXPECT_FALSE (lostrave_query_executor_add_join (
        exec, "sideways", LOSTRAVE_QUERY_HOLDER (left), LOSTRAVE_QUERY_HOLDER (right)));
    EXPECT_TRUE (log.has ("Invalid join type sideways"));
  }
  // The base executor cannot be created on its own; a concrete query such as a select is needed.
  EXPECT_EQ (lostrave_query_executor_new (), nullptr);
  g_value_unset (&gamma);
  for (GObject *o : { G_OBJECT (parent), G_OBJECT (left), G_OBJECT (right), G_OBJECT (own), G_OBJECT (h),
           G_OBJECT (loose) })
    g_object_unref (o);
}

TEST_P (Select, DebugLogShowsStructureButNoValues)
{
  lorq->priv->debug = TRUE;
  GValue v = string_value ("secret-value");
  constrain (constraint ("title", "=", v));
  g_value_unset (&v);
  LibraryLog log;
  // No title has this value, so the result is empty; the run is made for what it logs.
  EXPECT_EQ (run (), Guids ());
  std::string sql;
  // Keeps the last matching line, that is, the latest select logged.
  for (const std::string &l : log.lines)
    if (l.find ("QuerySelect: ") != std::string::npos)
      sql = l;
  ASSERT_FALSE (sql.empty ());
  EXPECT_EQ (sql.find ("secret-value"), std::string::npos) << sql;
  EXPECT_NE (sql.find ("0<1"), std::string::npos) << sql;
  // The deleted filter is not a searched value and stays readable in the logged SQL, written as 0
  // for SQLite and as FALSE for the other two.
  const char *deleted
      = std::string (GetParam ()) == "SQLite" ? ".metadata_deleted = 0" : ".metadata_deleted = FALSE";
  EXPECT_NE (sql.find (deleted), std::string::npos) << sql;
}

TEST_P (Select, ObjectsByPropertyValues)
{
  GValue beta = string_value ("beta"), three = int_value (3), missing = string_value ("x' OR '1'='1");
  GValue up = G_VALUE_INIT;
  // The value is unsigned to match the declared type of up, and holds the id of g1.
  g_value_init (&up, G_TYPE_UINT);
  g_value_set_uint (&up, lostrave_core_query_get_id (lorq, "sel_item", "g1"));
  GError *error = nullptr;

  LostraveDBObject **objects = lostrave_core_query_get_objects (lorq, "sel_item", &error, "up", &up, NULL);
  ASSERT_NE (objects, nullptr) << (error != nullptr ? error->message : "");
  Guids guids;
  // This call returns no count, so the walk ends at the null that closes the array. Each object
  // carries a reference to release.
  for (LostraveDBObject **o = objects; *o != nullptr; o++)
    {
      guids.push_back ((*o)->dbpriv->guid);
      g_object_unref (*o);
    }
  g_free (objects);
  std::sort (guids.begin (), guids.end ());
  EXPECT_EQ (guids, Guids ({ "g2", "g3", "g4" }));

  // Two values: both must hold.
  LostraveDBObject *found = nullptr;
  // beta has count 2 and gamma has count 3, so no record meets both conditions. The failure must
  // set an error and leave the output null.
  EXPECT_FALSE (lostrave_core_query_get_object (
      lorq, "sel_item", &found, FALSE, &error, "title", &beta, "count", &three, NULL));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, LORQ_ERR_NOT_EXISTS);
  EXPECT_STREQ (error->message, "Object doesn't exist");
  // The same error pointer serves the whole test, and GLib expects it to be null on entry, so it
  // is cleared after each failure.
  g_clear_error (&error);
  EXPECT_EQ (found, nullptr);

  ASSERT_TRUE (
      lostrave_core_query_get_object (lorq, "sel_item", &found, FALSE, &error, "count", &three, NULL))
      << error->message;
  ASSERT_NE (found, nullptr);
  gchar *title = nullptr;
  g_object_get (found, "title", &title, NULL);
  EXPECT_STREQ (title, "gamma");
  g_free (title);
  g_object_unref (found);

  // A given object is filled; the asynchronous path answers the same.
  auto *given = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
  // The class name can be null here because the object passed in already has its class. The same
  // instance is filled from the row of beta, whose count is 2.
  ASSERT_TRUE (lostrave_core_query_get_object (lorq, nullptr, &given, TRUE, &error, "title", &beta, NULL))
      << error->message;
  gint count = 0;
  g_object_get (given, "count", &count, NULL);
  EXPECT_EQ (count, 2);
  g_object_unref (given);

  // The id of g1 in up fits g2, g3 and g4, and a lookup for one object refuses three instead of
  // picking one. In the last case the null property name ends the argument list at once, so there
  // is no condition to search by.
  struct Case {
    const char *what;
    const char *property;
    const GValue *value;
    gint code;
    const char *message;
  } cases[] = {
    { "several", "up", &up, LORQ_ERR_INTERNAL, "Too many objects to get" },
    { "quotes stay data", "title", &missing, LORQ_ERR_NOT_EXISTS, "Object doesn't exist" },
    { "no pair", nullptr, nullptr, LORQ_ERR_INTERNAL, "Expected at last one constraint to get object" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      found = nullptr;
      EXPECT_FALSE (lostrave_core_query_get_object (
          lorq, "sel_item", &found, FALSE, &error, c.property, c.value, NULL));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, c.code);
      EXPECT_STREQ (error->message, c.message);
      g_clear_error (&error);
      EXPECT_EQ (found, nullptr);
    }
  // Without a class name and without an object to take it from there is nothing to select, so the
  // call returns null with an error.
  EXPECT_EQ (lostrave_core_query_get_objects (lorq, nullptr, &error, "title", &beta, NULL), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Expected class name. Can not get object.");
  g_clear_error (&error);
  for (GValue *v : { &beta, &three, &missing, &up })
    g_value_unset (v);
}

// Runs each test of the suite once per name. The name reaches the tests through GetParam (), where
// the log test uses it to choose the spelling of a boolean.
INSTANTIATE_TEST_SUITE_P (Providers, Select, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
