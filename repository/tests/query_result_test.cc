// The result interfaces pass each call, its arguments and its answer
// between caller and implementation unchanged.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <gtest/gtest.h>

#include <xevostra/lostrave_query_result.h>
#include <xevostra/lostrave_validable.h>

namespace {
// One object playing all four parts; it records the last column name and
// error pointer it was given.
struct Fake {
  GObject parent;
  const gchar *last_column;
  GError **last_error;
  GValue value;
};
struct FakeClass {
  GObjectClass parent;
};

GType fake_get_type ();
#define FAKE(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), fake_get_type (), Fake))

void
selector_init (LostraveQuerySelectorInterface *iface)
{
  iface->get_query_result = [] (LostraveQuerySelector *self, GError **error) {
    FAKE (self)->last_error = error;
    return LOSTRAVE_QUERY_RESULT (g_object_ref (self));
  };
  iface->get_connection = [] (LostraveQuerySelector *) -> LostraveConnection * { return nullptr; };
  iface->get_query_string = [] (LostraveQuerySelector *) { return "SELECT 1"; };
}

void
result_init (LostraveQueryResultInterface *iface)
{
  iface->get_objects = [] (LostraveQueryResult *self, guint *n, GError **error) -> GObject ** {
    FAKE (self)->last_error = error;
    *n = 0;
    g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 1, "no objects here");
    return nullptr;
  };
  iface->get_columns = [] (LostraveQueryResult *self, guint *n, GError **) {
    auto **columns = g_new0 (LostraveQueryColumn *, 2);
    columns[0] = LOSTRAVE_QUERY_COLUMN (g_object_ref (self));
    *n = 1;
    return columns;
  };
  iface->get_rows = [] (LostraveQueryResult *self, guint *n, GError **) {
    auto **rows = g_new0 (LostraveQueryRow *, 2);
    rows[0] = LOSTRAVE_QUERY_ROW (g_object_ref (self));
    *n = 1;
    return rows;
  };
  iface->get_column_names = [] (LostraveQueryResult *, guint *n, GError **) {
    auto **names = g_new0 (const gchar *, 2);
    names[0] = "title";
    *n = 1;
    return names;
  };
}

void
row_init (LostraveQueryRowInterface *iface)
{
  iface->get_value = [] (LostraveQueryRow *self, const gchar *column, GError **) -> const GValue * {
    FAKE (self)->last_column = column;
    return &FAKE (self)->value;
  };
  iface->get_values = [] (LostraveQueryRow *self, GError **) {
    GValueArray *values = g_value_array_new (1);
    g_value_array_append (values, &FAKE (self)->value);
    return values;
  };
  iface->get_object = [] (LostraveQueryRow *self, const gchar *column, GError **) {
    FAKE (self)->last_column = column;
    return G_OBJECT (g_object_ref (self));
  };
}

void
column_init (LostraveQueryColumnInterface *iface)
{
  iface->get_query_property
      = [] (LostraveQueryColumn *, GError **) { return lostrave_query_property_new ("title", nullptr); };
  iface->get_name = [] (LostraveQueryColumn *, GError **) { return "title"; };
  iface->get_qualifier = [] (LostraveQueryColumn *, GError **) { return "t1"; };
}

G_DEFINE_TYPE_WITH_CODE (Fake, fake, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_SELECTOR, selector_init) G_IMPLEMENT_INTERFACE (
        LOSTRAVE_TYPE_QUERY_RESULT, result_init) G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_ROW, row_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_COLUMN, column_init))

void
fake_finalize (GObject *object)
{
  g_value_unset (&FAKE (object)->value);
  G_OBJECT_CLASS (fake_parent_class)->finalize (object);
}

void
fake_class_init (FakeClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = fake_finalize;
}

void
fake_init (Fake *self)
{
  g_value_init (&self->value, G_TYPE_STRING);
  g_value_set_string (&self->value, "it's; here");
}
} // namespace

TEST (QueryResultInterfaces, CallsReachTheImplementation)
{
  auto *fake = (Fake *) g_object_new (fake_get_type (), NULL);
  for (GType t : { LOSTRAVE_TYPE_QUERY_SELECTOR, LOSTRAVE_TYPE_QUERY_RESULT, LOSTRAVE_TYPE_QUERY_ROW,
           LOSTRAVE_TYPE_QUERY_COLUMN })
    {
      EXPECT_TRUE (G_TYPE_IS_INTERFACE (t));
      EXPECT_TRUE (g_type_is_a (G_OBJECT_TYPE (fake), t));
    }
  GError *error = nullptr;
  LostraveQueryResult *result
      = lostrave_query_selector_get_query_result (LOSTRAVE_QUERY_SELECTOR (fake), &error);
  EXPECT_EQ ((gpointer) result, (gpointer) fake);
  EXPECT_EQ (fake->last_error, &error);
  EXPECT_STREQ (lostrave_query_selector_get_query_string (LOSTRAVE_QUERY_SELECTOR (fake)), "SELECT 1");
  EXPECT_EQ (lostrave_query_selector_get_connection (LOSTRAVE_QUERY_SELECTOR (fake)), nullptr);

  guint n = 99;
  EXPECT_EQ (lostrave_query_result_get_objects (result, &n, &error), nullptr);
  EXPECT_EQ (n, 0u);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "no objects here");
  g_clear_error (&error);
  // A caller that wants no error passes NULL through.
  EXPECT_EQ (lostrave_query_result_get_objects (result, &n, nullptr), nullptr);
  EXPECT_EQ (fake->last_error, nullptr);

  LostraveQueryColumn **columns = lostrave_query_result_get_columns (result, &n, nullptr);
  ASSERT_EQ (n, 1u);
  EXPECT_STREQ (lostrave_query_column_get_name (columns[0], nullptr), "title");
  EXPECT_STREQ (lostrave_query_column_get_qualifier (columns[0], nullptr), "t1");
  LostraveQueryProperty *property = lostrave_query_column_get_query_property (columns[0], nullptr);
  ASSERT_NE (property, nullptr);
  g_object_unref (property);
  g_object_unref (columns[0]);
  g_free (columns);
  const gchar **names = lostrave_query_result_get_column_names (result, &n, nullptr);
  ASSERT_EQ (n, 1u);
  EXPECT_STREQ (names[0], "title");
  g_free (names);

  LostraveQueryRow **rows = lostrave_query_result_get_rows (result, &n, nullptr);
  ASSERT_EQ (n, 1u);
  const GValue *value = lostrave_query_row_get_value (rows[0], "title", nullptr);
  EXPECT_STREQ (fake->last_column, "title");
  EXPECT_STREQ (g_value_get_string (value), "it's; here");
  GValueArray *values = lostrave_query_row_get_values (rows[0], nullptr);
  ASSERT_EQ (values->n_values, 1u);
  EXPECT_STREQ (g_value_get_string (g_value_array_get_nth (values, 0)), "it's; here");
  g_value_array_free (values);
  GObject *object = lostrave_query_row_get_object (rows[0], "up", nullptr);
  EXPECT_STREQ (fake->last_column, "up");
  EXPECT_EQ ((gpointer) object, (gpointer) fake);
  g_object_unref (object);
  g_object_unref (rows[0]);
  g_free (rows);
  g_object_unref (result);
  g_object_unref (fake);
}
