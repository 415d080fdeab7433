// Workspaces, workspace contexts and the workspace manager, and selects
// seen through a connection's current workspace, on each database.
#include <gtest/gtest.h>

#include <algorithm>
#include <glib/gstdio.h>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_query_select.h>
#include <xevostra/lostrave_workspace.h>

#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

// The quote, the semicolon and the dashes would each change the meaning of a statement if the name
// were pasted into its text. The name has no slash, so it still counts as one step of a path.
const char *const odd_name = "it's; DROP TABLE lostrave_workspace; --";

// A schema class that takes part in workspaces.
gpointer
item_class ()
{
  // The class is kept for the whole process, so the schema is read once however many tests ask for
  // it. If the lookup gives null, the next call tries again.
  static gpointer klass = nullptr;
  if (klass != nullptr)
    return klass;
  lostrave_init ();
  read_schema_types ("ws", R"(<type name="ws_item" table="ws_item">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
</type>)");
  // Peeking takes no reference, so there is nothing to release. It gives null when the type is
  // unknown or its class is not loaded, and SetUp turns that into a failure.
  klass = g_type_class_peek (g_type_from_name ("ws_item"));
  return klass;
}

// Fixture for one database, named by GetParam (). Each test starts with a new, empty workspace
// table and the connection's manager. The helpers create and load workspaces through the library,
// while table_rows () reads the table apart from it, so a test can compare what the library says
// with what was stored.
class Workspaces : public ProviderTest {
protected:
  void
  SetUp () override
  {
    ASSERT_NE (item_class (), nullptr);
    // A skip or a fatal failure inside this call leaves only that function, so the state is tested
    // afterwards before the connection is used.
    open_repository ();
    if (IsSkipped () || HasFatalFailure ())
      return;
    lostrave_connection_enable_workspace (lorq, TRUE);
    // The copy of the table read at open keeps SQLite's table busy.
    g_clear_object (&lorq->priv->workspace_model);
    // Both tables go, so that rows left by an earlier test cannot disturb the ids and row lists
    // compared later. Only the workspace table is made again here; WorkspaceContent makes ws_item
    // for itself.
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS lostrave_workspace", TRUE);
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS ws_item", TRUE);
    // The reference keeps the class loaded while its storage is created, and is given back right
    // after.
    gpointer wk = g_type_class_ref (LOSTRAVE_TYPE_WORKSPACE);
    ASSERT_TRUE (((LostraveDBObjectClass *) wk)->dbpriv->create_storage (lorq, wk));
    g_type_class_unref (wk);
    // The table has just been made, so this has to succeed with no workspaces in it.
    ASSERT_TRUE (lostrave_core_workspace_list_all (lorq, TRUE));
    manager = lostrave_connection_get_workspace_manager (lorq);
    ASSERT_NE (manager, nullptr);
  }
  void
  TearDown () override
  {
    // The connection is null when SetUp stopped before opening it. Otherwise a test must have
    // released the objects that hold a reference to it: one left over makes the count higher than
    // 1.
    if (lorq != nullptr)
      {
        // Nothing made here keeps the connection alive.
        EXPECT_EQ (G_OBJECT (lorq)->ref_count, 1u);
        g_object_unref (lorq);
      }
    if (config != nullptr)
      g_object_unref (config);
  }

  // A new workspace NAME created under PARENT; NULL with *CODE set when
  // the creation fails.
  LostraveWorkspace *
  create (const char *name, const char *parent, gint *code = nullptr, gboolean *result = nullptr)
  {
    // On success the caller owns the returned workspace and must unref it. On failure the object
    // is released here and null is returned, so there is nothing to clean up.
    LostraveWorkspace *ws = lostrave_workspace_new ();
    g_object_set (ws, "name", name, NULL);
    GError *error = nullptr;
    gboolean ok = lostrave_workspace_manager_create_workspace (
        manager, LOSTRAVE_WORKSPACE_STORAGE (ws), parent, &error);
    if (result != nullptr)
      *result = ok;
    // -100 means that no error was set. It lets a caller tell a plain FALSE from a refusal that
    // gives a reason.
    if (code != nullptr)
      *code = error != nullptr ? error->code : -100;
    g_clear_error (&error);
    if (!ok)
      g_clear_object (&ws);
    return ws;
  }
  LostraveWorkspace *
  load (const char *path, gint *code = nullptr)
  {
    // Follows the same conventions as create (): a fresh object is filled from the path, the
    // caller owns it, and a failure gives null with the error's code, or -100 when there was none.
    LostraveWorkspace *ws = lostrave_workspace_new ();
    GError *error = nullptr;
    if (!lostrave_workspace_manager_get_workspace_by_path (
            manager, LOSTRAVE_WORKSPACE_STORAGE (ws), path, &error))
      g_clear_object (&ws);
    if (code != nullptr)
      *code = error != nullptr ? error->code : -100;
    g_clear_error (&error);
    return ws;
  }
  static guint
  id_of (gpointer ws)
  {
    // The id is 0 while a workspace is not stored, which RefusedCreations checks after each
    // refusal.
    return lostrave_core_workspace_storage_get_id (ws);
  }
  static Strings
  names (gpointer storage)
  {
    // The array may be null when there are no names; otherwise a null entry must follow the n
    // names. g_strfreev () accepts both forms.
    guint n = 0;
    gchar **list = lostrave_workspace_storage_list_workspace_names (LOSTRAVE_WORKSPACE_STORAGE (storage), &n);
    Strings out;
    for (guint i = 0; i < n; i++)
      out.push_back (list[i]);
    EXPECT_TRUE (list == nullptr || list[n] == nullptr);
    g_strfreev (list);
    return out;
  }
  static std::vector<guint>
  ids (gpointer storage)
  {
    // The list holds GValues rather than bare numbers, so it goes back to the library's own free
    // function. The order is kept, because the tests compare it.
    GList *list = lostrave_core_workspace_storage_list_ids (storage);
    std::vector<guint> out;
    for (GList *l = list; l != nullptr; l = l->next)
      out.push_back (g_value_get_uint ((const GValue *) l->data));
    lostrave_core_workspace_free_ids (list);
    return out;
  }
  Strings
  table_rows ()
  {
    // The rows are asked for through the test client and not through lorq, so they show what the
    // database holds. Ordering by id gives the order of creation.
    return lines (client (server (GetParam ()), "SELECT name FROM lostrave_workspace ORDER BY id"));
  }

  LostraveWorkspaceManager *manager = nullptr;
};

TEST_P (Workspaces, CreatedByPathWithTheirIdsAndPaths)
{
  // A null parent means the top level. The next two creations nest below it, one with a leading
  // slash in the parent path and one without, giving /a, /a/b and /a/b/c.
  LostraveWorkspace *a = create ("a", nullptr);
  ASSERT_NE (a, nullptr);
  LostraveWorkspace *b = create ("b", "/a");
  ASSERT_NE (b, nullptr);
  LostraveWorkspace *c = create ("c", "a/b");
  ASSERT_NE (c, nullptr);
  EXPECT_GT (id_of (a), 0u);
  EXPECT_NE (id_of (a), id_of (b));
  guint up = 0;
  // The link to the parent is the parent's id: c was created under a/b, so its value is the id of
  // b and not that of a.
  g_object_get (c, "up", &up, NULL);
  EXPECT_EQ (up, id_of (b));
  gchar *guid = nullptr;
  g_object_get (c, "guid", &guid, NULL);
  EXPECT_TRUE (lostrave_is_guid (guid)) << guid;
  g_free (guid);
  EXPECT_STREQ (lostrave_workspace_storage_get_path (LOSTRAVE_WORKSPACE_STORAGE (c)), "/a/b/c");
  EXPECT_STREQ (lostrave_workspace_storage_get_path (LOSTRAVE_WORKSPACE_STORAGE (a)), "/a");

  // Found at once, by either form of path; the names above a workspace
  // leave its own name out.
  for (const char *path : { "/a/b", "a/b", "/a/b/c" })
    EXPECT_TRUE (lostrave_workspace_manager_path_exists (manager, path)) << path;
  // A workspace named c does exist, but under b. The whole path has to match, not just its last
  // name.
  EXPECT_FALSE (lostrave_workspace_manager_path_exists (manager, "/a/c"));
  EXPECT_EQ (names (b), Strings ({ "a" }));
  EXPECT_EQ (names (c), Strings ({ "a", "b" }));
  EXPECT_EQ (names (a), Strings ());

  // A parent path that does not exist puts the workspace at the top level.
  LostraveWorkspace *top = create ("top", "/nowhere");
  ASSERT_NE (top, nullptr);
  EXPECT_STREQ (lostrave_workspace_storage_get_path (LOSTRAVE_WORKSPACE_STORAGE (top)), "/top");

  // Loading by path fills the workspace from the table's copy.
  LostraveWorkspace *loaded = load ("/a/b/c");
  ASSERT_NE (loaded, nullptr);
  EXPECT_EQ (id_of (loaded), id_of (c));
  gchar *name = nullptr;
  g_object_get (loaded, "name", &name, NULL);
  EXPECT_STREQ (name, "c");
  g_free (name);
  gint code = 0;
  // The two failures differ. /a/x is well formed but names nothing, while /a//b has an empty step
  // and is refused as a path, although /a/b exists. Both loads give null, so there is nothing to
  // release.
  EXPECT_EQ (load ("/a/x", &code), nullptr);
  EXPECT_EQ (code, LOSTRAVE_WORKSPACE_STORAGE_ERROR_NOT_EXISTS);
  EXPECT_EQ (load ("/a//b", &code), nullptr);
  EXPECT_EQ (code, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH);

  // The children of a workspace are the workspaces above it.
  guint n = 0;
  LostraveWorkspace **children
      = lostrave_workspace_storage_list_children (LOSTRAVE_WORKSPACE_STORAGE (c), &n);
  // The count is asserted before the array is indexed. The entries run from the top down, a and
  // then b, and a null entry follows them.
  ASSERT_EQ (n, 2u);
  EXPECT_EQ (id_of (children[0]), id_of (a));
  EXPECT_EQ (id_of (children[1]), id_of (b));
  EXPECT_EQ (children[2], nullptr);
  // The caller gets a reference to each entry as well as the array, so both are released.
  for (guint i = 0; i < n; i++)
    g_object_unref (children[i]);
  g_free (children);

  // The failed loads added no row, and top is stored last because it was created last.
  EXPECT_EQ (table_rows (), Strings ({ "a", "b", "c", "top" }));
  for (LostraveWorkspace *ws : { a, b, c, top, loaded })
    g_object_unref (ws);
}

TEST_P (Workspaces, RefusedCreations)
{
  LostraveWorkspace *a = create ("a", nullptr);
  ASSERT_NE (a, nullptr);
  LostraveWorkspace *b = create ("b", "/a");
  ASSERT_NE (b, nullptr);
  // The cases run against the tree /a and /a/b. A null name leaves the property unset, while an
  // empty name sets it to nothing; both must be refused as an invalid value.
  struct Case {
    const char *name, *parent;
    GQuark domain;
    gint code;
  } cases[] = {
    { "b", "/a", LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS },
    { "a", nullptr, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS },
    // The top level, where a missing parent would put it, has an a already.
    { "a", "/missing", LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS },
    { "", nullptr, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE },
    { nullptr, nullptr, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE },
    { "d", "/a//b", LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH },
  };
  for (const Case &c : cases)
    {
      // A std::string cannot be built from a null pointer, so null names and parents get a text of
      // their own.
      SCOPED_TRACE (std::string (c.name != nullptr ? c.name : "(null)") + " under "
                    + (c.parent != nullptr ? c.parent : "(none)"));
      LostraveWorkspace *ws = lostrave_workspace_new ();
      if (c.name != nullptr)
        g_object_set (ws, "name", c.name, NULL);
      GError *error = nullptr;
      EXPECT_FALSE (lostrave_workspace_manager_create_workspace (
          manager, LOSTRAVE_WORKSPACE_STORAGE (ws), c.parent, &error));
      // Asserted, not just expected, because the lines below read the error's fields.
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, c.domain);
      EXPECT_EQ (error->code, c.code) << error->message;
      g_error_free (error);
      // A refusal must leave the object as unstored as it was, with no id given to it.
      EXPECT_EQ (id_of (ws), 0u);
      g_object_unref (ws);
    }
  GError *error = nullptr;
  LostraveWorkspace *dup = lostrave_workspace_new ();
  g_object_set (dup, "name", "b", NULL);
  // Repeats the first case to check the wording: the message gives the full path, joined from the
  // parent /a and the name b.
  lostrave_workspace_manager_create_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (dup), "/a", &error);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "WorkspaceStorage at path '/a/b' already exists");
  g_error_free (error);
  g_object_unref (dup);
  // After seven refusals the table still holds just the two workspaces made at the start.
  EXPECT_EQ (table_rows (), Strings ({ "a", "b" }));
  g_object_unref (a);
  g_object_unref (b);
}

TEST_P (Workspaces, NamesWithQuotesStayData)
{
  LostraveWorkspace *odd = create (odd_name, nullptr);
  ASSERT_NE (odd, nullptr);
  // Here the odd name is used to find the parent, not only stored. If the lookup failed, the
  // workspace would land at the top level and its path would be /x.
  LostraveWorkspace *under = create ("x", (std::string ("/") + odd_name).c_str ());
  ASSERT_NE (under, nullptr);
  EXPECT_EQ (lostrave_workspace_storage_get_path (LOSTRAVE_WORKSPACE_STORAGE (under)),
      std::string ("/") + odd_name + "/x");
  // The query works only if the table is still there, and the name has to come back character for
  // character.
  EXPECT_EQ (table_rows (), Strings ({ odd_name, "x" }));
  g_object_unref (odd);
  g_object_unref (under);
}

TEST_P (Workspaces, ContextsCreatedAndLoaded)
{
  LostraveWorkspace *a = create ("a", nullptr);
  ASSERT_NE (a, nullptr);
  // /a exists: b and c are made, the context takes c and answers FALSE.
  LostraveWorkspaceContext *ctx = lostrave_workspace_context_new ();
  GError *error = nullptr;
  // FALSE has two meanings for a context. Here it comes without an error, because part of the path
  // was there already and the rest was made. A refusal, as for the second context below, also sets
  // the error. A caller must look at both.
  EXPECT_FALSE (lostrave_workspace_manager_create_workspace (
      manager, LOSTRAVE_WORKSPACE_STORAGE (ctx), "/a/b/c", &error));
  EXPECT_EQ (error, nullptr);
  g_clear_error (&error);
  LostraveWorkspace *b = load ("/a/b"), *c = load ("/a/b/c");
  ASSERT_NE (b, nullptr);
  ASSERT_NE (c, nullptr);
  EXPECT_EQ (id_of (ctx), id_of (c));
  // The ids run from the workspace itself up to the top, c, b, a, while the names on the next line
  // run from the top down.
  EXPECT_EQ (ids (ctx), std::vector<guint> ({ id_of (c), id_of (b), id_of (a) }));
  EXPECT_EQ (names (ctx), Strings ({ "a", "b", "c" }));
  EXPECT_STREQ (lostrave_workspace_storage_get_path (LOSTRAVE_WORKSPACE_STORAGE (ctx)), "/a/b/c");

  // A context for a path that exists is refused with the "exists" code.
  LostraveWorkspaceContext *again = lostrave_workspace_context_new ();
  // All of /a/b exists, so there is nothing to make and the error is set. The same object is then
  // used for /p/q, so a refused context can be tried again with another path.
  EXPECT_FALSE (lostrave_workspace_manager_create_workspace (
      manager, LOSTRAVE_WORKSPACE_STORAGE (again), "/a/b", &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS);
  g_clear_error (&error);
  // All new: TRUE.
  EXPECT_TRUE (lostrave_workspace_manager_create_workspace (
      manager, LOSTRAVE_WORKSPACE_STORAGE (again), "/p/q", &error));
  // One id for p and one for q, both made by the call above.
  EXPECT_EQ (ids (again).size (), 2u);

  // A top-level workspace's context lists its id alone.
  LostraveWorkspaceContext *top = lostrave_workspace_context_new ();
  ASSERT_TRUE (lostrave_workspace_manager_get_workspace_by_path (
      manager, LOSTRAVE_WORKSPACE_STORAGE (top), "/a", nullptr));
  EXPECT_EQ (ids (top), std::vector<guint> ({ id_of (a) }));

  // Members of the context.
  LostraveWorkspace *in_b
      = lostrave_workspace_storage_get_workspace_by_name (LOSTRAVE_WORKSPACE_STORAGE (ctx), "b");
  // The lookup hands over a reference, which is released after the comparison.
  ASSERT_NE (in_b, nullptr);
  EXPECT_EQ (id_of (in_b), id_of (b));
  g_object_unref (in_b);
  EXPECT_EQ (
      lostrave_workspace_storage_get_workspace_by_name (LOSTRAVE_WORKSPACE_STORAGE (ctx), "q"), nullptr);
  // The two calls ask the same question from either side, so they must agree, both for b, which is
  // on the path, and for q below, which is not.
  EXPECT_TRUE (lostrave_workspace_context_has_workspace (ctx, b));
  EXPECT_TRUE (lostrave_workspace_is_in_context (b, ctx));
  LostraveWorkspace *q = load ("/p/q");
  ASSERT_NE (q, nullptr);
  EXPECT_FALSE (lostrave_workspace_context_has_workspace (ctx, q));
  EXPECT_FALSE (lostrave_workspace_is_in_context (q, ctx));

  // A workspace's own context covers its path; asking it by name for the
  // workspace itself gives nothing.
  LostraveWorkspaceContext *own = lostrave_workspace_get_context (c);
  ASSERT_NE (own, nullptr);
  // Asking twice gives the same object. The workspace keeps it, so it is not released here.
  EXPECT_EQ (own, lostrave_workspace_get_context (c));
  EXPECT_EQ (ids (own), ids (ctx));
  EXPECT_EQ (lostrave_workspace_storage_get_workspace_by_name (LOSTRAVE_WORKSPACE_STORAGE (c), "c"), nullptr);
  LostraveWorkspace *from_c
      = lostrave_workspace_storage_get_workspace_by_name (LOSTRAVE_WORKSPACE_STORAGE (c), "a");
  ASSERT_NE (from_c, nullptr);
  EXPECT_EQ (id_of (from_c), id_of (a));
  g_object_unref (from_c);

  // Contexts refuse update and purge.
  struct {
    // Update and purge have the same signature, so one loop can check both through a function
    // pointer.
    gboolean (*op) (LostraveWorkspaceManager *, LostraveWorkspaceStorage *, GError **);
    const char *message;
  } refused[] = { { lostrave_workspace_manager_update_workspace, "Can not update context" },
    { lostrave_workspace_manager_purge_workspace, "Can not purge context" } };
  for (auto &r : refused)
    {
      EXPECT_FALSE (r.op (manager, LOSTRAVE_WORKSPACE_STORAGE (ctx), &error));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, LOSTRAVE_WORKSPACE_STORAGE_ERROR_CONTEXT_VIOLATION);
      EXPECT_STREQ (error->message, r.message);
      g_clear_error (&error);
    }
  for (GObject *o : { G_OBJECT (a), G_OBJECT (b), G_OBJECT (c), G_OBJECT (q), G_OBJECT (ctx),
           G_OBJECT (again), G_OBJECT (top) })
    g_object_unref (o);
}

TEST_P (Workspaces, UpdatedAndPurged)
{
  LostraveWorkspace *a = create ("a", nullptr);
  LostraveWorkspace *b = create ("b", "/a");
  LostraveWorkspace *s = create ("s", "/a");
  // s is there only to hold a name that b will try to take; both are children of a.
  ASSERT_TRUE (a != nullptr && b != nullptr && s != nullptr);
  GError *error = nullptr;
  // Unchanged: nothing to store, success.
  ASSERT_NE (lostrave_workspace_get_context (b), nullptr);
  // The context of b was asked for just before, so the renames that follow act on a workspace that
  // already has one.
  EXPECT_TRUE (lostrave_workspace_manager_update_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (b), &error));
  // A sibling's name is taken.
  g_object_set (b, "name", "s", NULL);
  EXPECT_FALSE (
      lostrave_workspace_manager_update_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (b), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS);
  g_clear_error (&error);
  // A new name is stored and found by path at once.
  g_object_set (b, "name", "renamed", NULL);
  EXPECT_TRUE (lostrave_workspace_manager_update_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (b), &error))
      << (error != nullptr ? error->message : "");
  g_clear_error (&error);
  EXPECT_TRUE (lostrave_workspace_manager_path_exists (manager, "/a/renamed"));
  EXPECT_FALSE (lostrave_workspace_manager_path_exists (manager, "/a/b"));
  // The new name stands where b stood in id order, so the existing row was changed and no second
  // one was added. The refused name s left no trace either.
  EXPECT_EQ (table_rows (), Strings ({ "a", "renamed", "s" }));

  // Refused updates.
  LostraveWorkspace *unstored = lostrave_workspace_new ();
  g_object_set (unstored, "name", "u", NULL);
  // The name is valid but the workspace was never created, so its id is still 0 and the update has
  // no row to go to.
  EXPECT_FALSE (
      lostrave_workspace_manager_update_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (unstored), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE);
  EXPECT_STREQ (error->message, "Invalid value ID for workspace");
  g_clear_error (&error);
  // The opposite case: s has a valid id but now an empty name. The code is the same as for a
  // missing id.
  g_object_set (s, "name", "", NULL);
  EXPECT_FALSE (
      lostrave_workspace_manager_update_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (s), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->code, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE);
  g_clear_error (&error);

  // A workspace's purge does nothing.
  EXPECT_FALSE (lostrave_workspace_manager_purge_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (a), &error));
  // As with a partly new context, FALSE comes without an error. The three rows remain, a's two
  // children among them.
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (table_rows ().size (), 3u);
  for (LostraveWorkspace *ws : { a, b, s, unstored })
    g_object_unref (ws);
}

TEST_P (Workspaces, ConnectionKeepsItsCurrentWorkspace)
{
  EXPECT_EQ (lostrave_connection_get_workspace (lorq), nullptr);
  EXPECT_EQ (lostrave_connection_get_workspace_manager (lorq), manager);
  LostraveWorkspace *a = create ("a", nullptr);
  ASSERT_NE (a, nullptr);
  EXPECT_TRUE (lostrave_connection_set_workspace (lorq, a));
  EXPECT_EQ (lostrave_connection_get_workspace (lorq), LOSTRAVE_WORKSPACE_STORAGE (a));
  LibraryLog log;
  // The connection itself is passed as an object of the wrong type. It must be refused, and the
  // workspace set before must stay current.
  EXPECT_FALSE (lostrave_connection_set_workspace (lorq, lorq));
  EXPECT_EQ (lostrave_connection_get_workspace (lorq), LOSTRAVE_WORKSPACE_STORAGE (a));
  // The connection's reference keeps the workspace alive.
  g_object_unref (a);
  EXPECT_STREQ (lostrave_workspace_storage_get_path (lostrave_connection_get_workspace (lorq)), "/a");
}

// Adds records to the workspaces: the tree is /a, /a/b and /x, and ws_item gets six records of
// four objects. titles () shows what a select through the connection finds, and rows_of () what
// the table holds for one workspace, whatever is current.
class WorkspaceContent : public Workspaces {
protected:
  void
  SetUp () override
  {
    // A failed assertion or a skip in the base SetUp returns only from there, so it is tested for
    // again before anything is built on it.
    Workspaces::SetUp ();
    if (IsSkipped () || HasFatalFailure ())
      return;
    klass = item_class ();
    // The base SetUp dropped this table, so it is made new for each test.
    ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass));
    a = create ("a", nullptr);
    b = create ("b", "/a");
    x = create ("x", nullptr);
    ASSERT_TRUE (a != nullptr && b != nullptr && x != nullptr);
    // Object 1 has a record outside any workspace and one in a; object 2
    // lives in b only; object 3 outside; object 4's record in a is
    // deleted.
    struct Row {
      const char *guid, *title;
      guint ws, oid;
      bool deleted;
    } rows[] = {
      { "o1", "one", 0, 1, false },
      { "o1", "one in a", id_of (a), 1, false },
      { "o2", "two in b", id_of (b), 2, false },
      { "o3", "three", 0, 3, false },
      { "o4", "four", 0, 4, false },
      { "o4", "four in a", id_of (a), 4, true },
    };
    // Records are written outside workspaces, then placed.
    lostrave_connection_enable_workspace (lorq, FALSE);
    // Two records may share a GUID, so each is first written with its title, which is unique, in
    // place of the GUID. The UPDATE finds it by that title and puts in the real values. "one in
    // a", for example, ends with GUID o1, the id of a as its workspace and object id 1.
    for (const Row &r : rows)
      {
        auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
        obj->dbpriv->guid = g_strdup (r.title);
        g_object_set (obj, "title", r.title, NULL);
        g_signal_emit_by_name (obj, "action-create");
        ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
        g_object_unref (obj);
        gchar *ws = g_strdup_printf ("%u", r.ws), *oid = g_strdup_printf ("%u", r.oid);
        // The result is the number of changed rows. Exactly 1 shows that the temporary GUID
        // matched one record and no other.
        ASSERT_EQ (lostrave_core_query_execute_statement (lorq,
                       "UPDATE ws_item SET guid = ##guid::string, lostrave_ws_id = ##ws::gint, "
                       "lostrave_ws_oid_id = ##oid::gint, metadata_deleted = ##deleted::gboolean "
                       "WHERE guid = ##title::string",
                       FALSE, "guid", r.guid, "title", r.title, "ws", ws, "oid", oid, "deleted",
                       r.deleted ? "TRUE" : "FALSE", NULL),
            1);
        g_free (ws);
        g_free (oid);
      }
    lostrave_connection_enable_workspace (lorq, TRUE);
  }
  void
  TearDown () override
  {
    // A pointer is still null if SetUp stopped early. The workspaces go before the base TearDown,
    // which checks the connection's reference count.
    for (LostraveWorkspace *ws : { a, b, x })
      if (ws != nullptr)
        g_object_unref (ws);
    Workspaces::TearDown ();
  }
  // The titles the connection sees, sorted.
  Strings
  titles ()
  {
    LostraveQueryStorage *storage = lostrave_query_storage_new ("ws_item");
    LostraveQuerySelect *select = lostrave_query_select_new (lorq, storage);
    GError *error = nullptr;
    Strings out;
    // A failure is put into the list as text, so the comparison in the test fails and shows the
    // reason.
    if (!lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), &error))
      out.push_back (std::string ("(failed) ") + error->message);
    g_clear_error (&error);
    guint n = 0;
    // Each object in the array carries a reference to release, and the array itself is freed after
    // the loop.
    LostraveDBObject **objects = lostrave_query_select_list_objects (select, &n);
    for (guint i = 0; i < n; i++)
      {
        gchar *title = nullptr;
        g_object_get (objects[i], "title", &title, NULL);
        out.push_back (title != nullptr ? title : "(none)");
        g_free (title);
        g_object_unref (objects[i]);
      }
    g_free (objects);
    g_object_unref (select);
    g_object_unref (storage);
    std::sort (out.begin (), out.end ());
    return out;
  }
  Strings
  rows_of (guint ws)
  {
    // Deleted records are not filtered out, so the one of o4 in a is counted here although titles
    // () does not show it.
    return lines (client (server (GetParam ()),
        "SELECT guid FROM ws_item WHERE lostrave_ws_id = " + std::to_string (ws) + " ORDER BY guid"));
  }
  gpointer klass = nullptr;
  LostraveWorkspace *a = nullptr, *b = nullptr, *x = nullptr;
};

// The same records are read under different current workspaces. Object 1 shows the rule: with none
// set both of its titles appear, in b or a only "one in a", and in x only "one". The title "four
// in a" never appears, because that record is deleted.
TEST_P (WorkspaceContent, SelectsSeeTheCurrentWorkspaceChain)
{
  // No current workspace: every record is listed.
  EXPECT_EQ (titles (), Strings ({ "four", "one", "one in a", "three", "two in b" }));

  // In b (through its context /a/b): b's, a's and the outside records,
  // each object once, the highest workspace winning; a deleted record in
  // a leaves the outside one of its object visible.
  LostraveWorkspaceContext *ctx = lostrave_workspace_context_new ();
  ASSERT_TRUE (lostrave_workspace_manager_get_workspace_by_path (
      manager, LOSTRAVE_WORKSPACE_STORAGE (ctx), "/a/b", nullptr));
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, ctx));
  // The connection keeps its own reference, so the context can be released while it is current.
  g_object_unref (ctx);
  EXPECT_EQ (titles (), Strings ({ "four", "one in a", "three", "two in b" }));

  // In a alone: b's record is not seen.
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, a));
  EXPECT_EQ (titles (), Strings ({ "four", "one in a", "three" }));

  // In x: the records outside any workspace.
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, x));
  EXPECT_EQ (titles (), Strings ({ "four", "one", "three" }));

  // With the switch off the workspace is not joined.
  lostrave_connection_enable_workspace (lorq, FALSE);
  // x is still set at this point, yet the result equals the first one of the test, where no
  // workspace was current.
  EXPECT_EQ (titles (), Strings ({ "four", "one", "one in a", "three", "two in b" }));
}

TEST_P (WorkspaceContent, MovedAndPurged)
{
  GError *error = nullptr;
  EXPECT_TRUE (lostrave_workspace_manager_move_content (
      manager, "ws_item", LOSTRAVE_WORKSPACE_STORAGE (a), LOSTRAVE_WORKSPACE_STORAGE (x), &error));
  // Both records of a moved, the deleted one of o4 included, as the next line shows.
  EXPECT_EQ (rows_of (id_of (a)), Strings ());
  EXPECT_EQ (rows_of (id_of (x)), Strings ({ "o1", "o4" }));
  EXPECT_TRUE (
      lostrave_workspace_manager_purge_content (manager, "ws_item", LOSTRAVE_WORKSPACE_STORAGE (x), &error));
  // The purge takes away the records in x only. The outside records of o1 and o4 have the same
  // GUIDs and stay, as do those of b.
  EXPECT_EQ (rows_of (id_of (x)), Strings ());
  EXPECT_EQ (rows_of (0), Strings ({ "o1", "o3", "o4" }));
  EXPECT_EQ (rows_of (id_of (b)), Strings ({ "o2" }));

  // The first name belongs to no type. The second names a type that has no table of its own, which
  // gives a different code.
  struct {
    const char *type;
    gint code;
  } refused[] = { { "no_such_class", LORQ_ERR_INVALID_NAME }, { "LostraveObject", LORQ_ERR_NO_STORAGE } };
  for (auto &r : refused)
    {
      SCOPED_TRACE (r.type);
      EXPECT_FALSE (
          lostrave_workspace_manager_purge_content (manager, r.type, LOSTRAVE_WORKSPACE_STORAGE (b), &error));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, LOSTRAVE_GENERIC_ERROR);
      EXPECT_EQ (error->code, r.code);
      g_clear_error (&error);
      EXPECT_FALSE (lostrave_workspace_manager_move_content (
          manager, r.type, LOSTRAVE_WORKSPACE_STORAGE (b), LOSTRAVE_WORKSPACE_STORAGE (a), &error));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, r.code);
      g_clear_error (&error);
    }
  // The refused purges and moves named b as their source, so its one record must still be there.
  EXPECT_EQ (rows_of (id_of (b)), Strings ({ "o2" }));
}

// An object written in one workspace and changed in another: the change
// makes a copy of its own under the same GUID and object id, and neither
// workspace's record changes the other's.
TEST_P (WorkspaceContent, ObjectsWrittenInTwoWorkspaces)
{
  // The object exists only in memory until it is created or updated through the library.
  auto make = [&] (const char *title) {
    LostraveObject *o = lostrave_object_new (lorq, "ws_item", nullptr);
    g_object_set (o, "title", title, NULL);
    return o;
  };
  auto title_of = [] (gpointer o) {
    gchar *t = nullptr;
    g_object_get (o, "title", &t, NULL);
    std::string out = t != nullptr ? t : "";
    g_free (t);
    return out;
  };
  // The fixture's own records are left out by GUID. a was created before x and has the lower id,
  // so its row comes first.
  auto rows = [&] () {
    return lines (
        client (server (GetParam ()), "SELECT lostrave_ws_id, title, metadata_deleted FROM ws_item WHERE "
                                      "guid NOT IN ('o1', 'o2', 'o3', 'o4') ORDER BY lostrave_ws_id"));
  };
  // The clients print booleans differently: PostgreSQL as t and f, the other two as 1 and 0.
  auto flag = [&] (bool deleted) {
    std::string p = GetParam ();
    return p == "PostgreSQL" ? (deleted ? "t" : "f") : (deleted ? "1" : "0");
  };
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, a));
  LostraveObject *n = make ("new in a");
  ASSERT_TRUE (lostrave_object_create (n)) << lorq->error_text;
  std::string guid = guid_of (n);
  // Creating the object in a workspace gave it an object id. It is kept here to compare with the
  // copy made in x.
  guint oid = n->priv->ws_oid_id;
  EXPECT_NE (oid, 0u);

  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, x));
  int created = 0, updated = 0;
  // The handlers are connected after the first creation, so that one is not counted. The plus sign
  // turns the lambda into a plain function pointer, which G_CALLBACK needs.
  g_signal_connect (
      n, "action-created", G_CALLBACK (+[] (GObject *, gpointer c) { ++*(int *) c; }), &created);
  g_signal_connect (
      n, "action-updated", G_CALLBACK (+[] (GObject *, gpointer c) { ++*(int *) c; }), &updated);
  g_object_set (n, "title", "changed in x", NULL);
  ASSERT_TRUE (lostrave_object_update (n)) << lorq->error_text;
  // The update finds no record of this object in x, so it writes one and reports a creation, not
  // an update.
  EXPECT_EQ (created, 1);
  EXPECT_EQ (updated, 0);
  EXPECT_EQ (guid_of (n), guid);
  EXPECT_EQ (n->priv->ws_oid_id, oid);
  std::string a_id = std::to_string (id_of (a)), x_id = std::to_string (id_of (x));
  EXPECT_EQ (
      rows (), Strings ({ a_id + "|new in a|" + flag (false), x_id + "|changed in x|" + flag (false) }));

  // Each workspace reads its own record by GUID.
  for (auto [ws, title] : { std::pair (a, "new in a"), std::pair (x, "changed in x") })
    {
      // The GUID is the same both times, so the current workspace alone decides which record is
      // loaded.
      ASSERT_TRUE (lostrave_connection_set_workspace (lorq, ws));
      GValue v = string_value (guid.c_str ());
      LostraveObject *loaded = lostrave_object_new (lorq, "ws_item", &v);
      g_value_unset (&v);
      ASSERT_NE (loaded, nullptr) << lorq->error_text;
      EXPECT_EQ (title_of (loaded), title);
      g_object_unref (loaded);
    }

  // Deleting in x leaves a's record alone.
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, x));
  // The row in x stays in the table with its deleted flag set; the row in a keeps both its title
  // and its flag.
  ASSERT_TRUE (lostrave_object_delete (n, FALSE)) << lorq->error_text;
  EXPECT_EQ (
      rows (), Strings ({ a_id + "|new in a|" + flag (false), x_id + "|changed in x|" + flag (true) }));
  g_object_unref (n);
}

// Each test runs once per database, and the string is what GetParam () returns. WorkspaceContent
// derives from Workspaces but is a suite of its own, so it needs its own line; without it its
// tests would not run.
INSTANTIATE_TEST_SUITE_P (Providers, Workspaces, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
INSTANTIATE_TEST_SUITE_P (Providers, WorkspaceContent, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
