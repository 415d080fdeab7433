// View classes: definition files (valid and broken), registration, the
// CREATE VIEW command, the views made in each database and view objects
// read back with their joined properties.
#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <glib/gstdio.h>

#include "lostrave_core_query.h"
#include "lostrave_core_view.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// The private property secret is there so that a broken view can try to use it. The author and
// shelf links give the views two different classes to join, and each of the three classes has an
// id, which makes same-named source columns possible.
const char *const schema_types = R"(<type name="vw_author" table="vw_author">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
  <property name="secret" private="yes"/>
</type>
<type name="vw_shelf" table="vw_shelf">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="label"/>
</type>
<type name="vw_book" table="vw_book">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="pages" type="integer"/>
  <property name="author" type="unsigned integer" link="vw_author:id"/>
  <property name="shelf" type="unsigned integer" link="vw_shelf:id"/>
</type>)";

// Wraps a body in the Schema root element with the library's namespace. The namespace matters: a
// root with another one is skipped as invalid, as the foreign.xml case shows.
std::string
schema_file (const std::string &body)
{
  return std::string ("<?xml version=\"1.0\"?>\n<Schema xmlns=\"") + LOSTRAVE_SCHEMA_NAMESPACE + "\">\n"
         + body + "\n</Schema>\n";
}

// The views every test here uses, read once per process.
const char *const views_body = R"(<view name="vw_book_list" class="vw_book">
  <constraint property="vw_book:pages" operator="&gt;" value_type="integer" value="100"/>
  <join type="left" class="vw_author">
    <condition left="vw_book:author" right="vw_author:id"/>
  </join>
  <property name="book_title" use="vw_book:title"/>
  <property name="pages" use="vw_book:pages"/>
  <property name="writer" use="vw_author:name"/>
  <property name="writer_guid" use="vw_author:guid"/>
  <property name="book_created" use="vw_book:metadata.created"/>
</view>
<view name="vw_names" table="vw_author">
  <property name="name" use="vw_author:name"/>
</view>
<view name="vw_empty" table="vw_author"/>
<view name="vw_live_names" table="vw_author">
  <property name="name" use="vw_author:name"/>
  <property name="deleted" use="vw_author:metadata.deleted"/>
</view>
<view name="vw_two_joins" class="vw_book">
  <property name="title" use="vw_book:title"/>
  <property name="label" use="vw_shelf:label"/>
  <property name="id" use="vw_shelf:label"/>
  <property name="book_id" use="vw_book:id"/>
  <property name="shelf_id" use="vw_shelf:id"/>
  <join type="inner left" class="vw_author"><condition left="vw_book:author" right="vw_author:id"/></join>
  <join type="inner" class="vw_shelf"><condition left="vw_book:shelf" right="vw_shelf:id"/></join>
</view>)";

// Reads the schema classes and the views above; the log of the view
// reading is kept.
const std::vector<std::string> &
setup_log ()
{
  // Registered GTypes stay for the life of the process, so the files are read on the first call
  // and later calls return the log kept from it. That lets any test call this first, whatever the
  // order or filter the tests run with.
  static std::vector<std::string> log;
  static bool done = false;
  if (done)
    return log;
  done = true;
  // The order counts: the library is initialised, then the classes are read, then the views,
  // because a view's class, joins and properties name classes that must already be registered.
  lostrave_init ();
  read_schema_types ("vw", schema_types);
  std::string dir = make_temp_dir ("views");
  write_file (dir + "/books.xml", schema_file (views_body));
  // Capturing starts after the classes are read, so the kept lines come from the two view
  // directories and not from the class reading.
  LibraryLog capture;
  lostrave_core_views_read_dir (dir.c_str ());
  // A second file defining an existing view does not change it.
  std::string again = make_temp_dir ("views-again");
  write_file (again + "/again.xml", schema_file (R"(<view name="vw_names" table="vw_author">
  <property name="other" use="vw_author:name"/>
</view>)"));
  lostrave_core_views_read_dir (again.c_str ());
  log = capture.lines;
  return log;
}

// Looks up a class by type name after making sure the definitions have been read. An unknown name
// gives null, and so does a type whose class has not been created yet, since peeking neither
// creates the class nor takes a reference.
gpointer
view_class (const char *name)
{
  setup_log ();
  GType t = g_type_from_name (name);
  return t != 0 ? g_type_class_peek (t) : nullptr;
}

// Same lookup without the setup call, so the caller must have run setup_log or view_class before
// it. The result is borrowed and must not be unreferenced.
gpointer
klass_of (const char *name)
{
  return g_type_class_peek (g_type_from_name (name));
}

// Matches TEXT anywhere inside a single line, so callers can leave out parts that vary, such as
// line numbers.
bool
logged (const std::vector<std::string> &log, const std::string &text)
{
  for (const std::string &l : log)
    if (l.find (text) != std::string::npos)
      return true;
  return false;
}

// Walks through the class data that a correct definition leaves behind: the type, its table names,
// joins and constraints, and the source each property points to.
TEST (ViewFiles, ValidViewsAreRegisteredAsViewClasses)
{
  const auto &log = setup_log ();
  gpointer list = view_class ("vw_book_list");
  ASSERT_NE (list, nullptr);
  EXPECT_TRUE (g_type_is_a (G_TYPE_FROM_CLASS (list), LOSTRAVE_TYPE_VIEW));
  EXPECT_TRUE (G_TYPE_IS_ABSTRACT (LOSTRAVE_TYPE_VIEW));
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (list);
  ASSERT_NE (attr, nullptr);
  EXPECT_TRUE (attr->is_view);
  // A view has two table names: table is the view itself, which queries on it read, and view_table
  // is the table of the class it is built on.
  EXPECT_STREQ (attr->table, "vw_book_list");
  EXPECT_STREQ (attr->view_table, "vw_book");
  EXPECT_EQ (g_slist_length (attr->joins), 1u);
  EXPECT_EQ (g_slist_length (attr->constraints), 1u);
  // Properties keep their source: the joined class's column, the
  // metadata column of the class's table.
  LostraveCoreSchemaTypePropertyAttr *writer = lostrave_core_class_get_property_attr (list, "writer");
  ASSERT_NE (writer, nullptr);
  ASSERT_NE (writer->property_source, nullptr);
  EXPECT_STREQ (writer->property_source->field, "name");
  EXPECT_STREQ (writer->property_source->table, "vw_author");
  LostraveCoreSchemaTypePropertyAttr *created = lostrave_core_class_get_property_attr (list, "book_created");
  ASSERT_NE (created, nullptr);
  // The dotted form vw_book:metadata.created ends up as the single column metadata_created in the
  // table of vw_book.
  EXPECT_STREQ (created->property_source->field, "metadata_created");
  EXPECT_STREQ (created->table, "vw_book");
  EXPECT_NE (g_object_class_find_property (G_OBJECT_CLASS (list), "writer_guid"), nullptr);

  // A view without properties is dropped; the next one is still there.
  EXPECT_EQ (g_type_from_name ("vw_empty"), 0u);
  // The vw_empty view does name a valid table, so the lack of properties is what keeps it out. The
  // definitions after it in the same file, such as vw_two_joins, must still be read.
  EXPECT_TRUE (logged (log, "No parameters found for vw_empty schema type. Not registering."));
  gpointer two = view_class ("vw_two_joins");
  ASSERT_NE (two, nullptr);
  // Properties of the same name taken from two classes stay apart.
  LostraveCoreSchemaTypePropertyAttr *book_id = lostrave_core_class_get_property_attr (two, "book_id");
  LostraveCoreSchemaTypePropertyAttr *shelf_id = lostrave_core_class_get_property_attr (two, "shelf_id");
  ASSERT_NE (book_id, nullptr);
  ASSERT_NE (shelf_id, nullptr);
  // Compares pointers, not contents: a view property refers to the very attribute record of the
  // source class. Had the two id sources been mixed up by name, both properties would point to the
  // same record.
  EXPECT_EQ (book_id->property_source, lostrave_core_class_get_property_attr (klass_of ("vw_book"), "id"));
  EXPECT_EQ (shelf_id->property_source, lostrave_core_class_get_property_attr (klass_of ("vw_shelf"), "id"));
  // Copying a source named like an earlier view property leaves that one.
  LostraveCoreSchemaTypePropertyAttr *id = lostrave_core_class_get_property_attr (two, "id");
  // The view property id takes its value from vw_shelf:label, and book_id and shelf_id, defined
  // after it, take theirs from columns called id. Its source must remain label; a lookup by the
  // source's name would have replaced it with one of the later ids.
  ASSERT_NE (id, nullptr);
  EXPECT_EQ (id->property_source, lostrave_core_class_get_property_attr (klass_of ("vw_shelf"), "label"));

  // The second definition of vw_names changed nothing.
  gpointer names = view_class ("vw_names");
  ASSERT_NE (names, nullptr);
  EXPECT_NE (g_object_class_find_property (G_OBJECT_CLASS (names), "name"), nullptr);
  EXPECT_EQ (g_object_class_find_property (G_OBJECT_CLASS (names), "other"), nullptr);
}

// The view in views/items.xml is built on vw_sd_item, which is defined in schema/items.xml of the
// same share directory. It can be registered only if the schema directory was read before the
// views directory, so finding the type proves the order.
TEST (ViewFiles, SchemaDirectoryReadsTheViewsDirectoryLast)
{
  setup_log ();
  std::string share = make_temp_dir ("share-views");
  g_mkdir ((share + "/schema").c_str (), 0755);
  g_mkdir ((share + "/views").c_str (), 0755);
  write_file (share + "/schema/items.xml", schema_file (R"(<type name="vw_sd_item" table="vw_sd_item">
  <property name="label"/></type>)"));
  write_file (share + "/views/items.xml", schema_file (R"(<view name="vw_sd_labels" class="vw_sd_item">
  <property name="label" use="vw_sd_item:label"/></view>)"));
  LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
  EXPECT_TRUE (lostrave_schema_read_dir (schema, share.c_str ()));
  g_object_unref (schema);
  GType view = g_type_from_name ("vw_sd_labels");
  ASSERT_NE (view, 0u);
  EXPECT_TRUE (g_type_is_a (view, LOSTRAVE_TYPE_VIEW));
  EXPECT_STREQ (lostrave_core_class_get_type_attr (g_type_class_peek (view))->view_table, "vw_sd_item");
}

// Problems with a file as a whole are logged and reading goes on, unlike errors inside a view
// definition, which end view reading and are tested in child processes further down.
TEST (ViewFiles, FileLevelProblemsAreWarnings)
{
  setup_log ();
  std::string dir = make_temp_dir ("views-files");
  write_file (dir + "/broken.xml", "<Schema><view name=");
  write_file (dir + "/foreign.xml",
      "<?xml version=\"1.0\"?><Schema xmlns=\"urn:other\"><view name=\"vw_x\"/></Schema>");
  write_file (dir + "/none.xml", schema_file ("<type name=\"vw_not_a_view\"/>"));
  // Names that begin with # or a dot are passed over with a message, although their content would
  // be a fatal error (a view without a name) if it were read. The .txt file is passed over with no
  // message.
  write_file (dir + "/#draft.xml", schema_file ("<view/>"));
  write_file (dir + "/.hidden.xml", schema_file ("<view/>"));
  write_file (dir + "/notes.txt", "<view/>");
  // A directory whose name ends in .xml must not be parsed as a file; the check that no "Failed to
  // parse" line appears covers it.
  g_mkdir ((dir + "/sub.xml").c_str (), 0755);
  LibraryLog log;
  lostrave_core_views_read_dir (dir.c_str ());
  EXPECT_TRUE (log.has ("Skipping malformed lostrave_view schema file " + dir + "/broken.xml"));
  EXPECT_TRUE (log.has ("Skipping invalid lostrave_view schema file " + dir + "/foreign.xml"));
  EXPECT_TRUE (log.has ("Can not find any view defined in " + dir + "/none.xml xml view schema file."));
  EXPECT_TRUE (log.has ("File #draft.xml ignored!"));
  EXPECT_TRUE (log.has ("File .hidden.xml ignored!"));
  EXPECT_FALSE (log.has ("notes.txt"));
  EXPECT_FALSE (log.has ("Failed to parse"));
  EXPECT_FALSE (log.any_at (G_LOG_LEVEL_CRITICAL));
  EXPECT_EQ (g_type_from_name ("vw_x"), 0u);

  LibraryLog missing;
  lostrave_core_views_read_dir ((dir + "/absent").c_str ());
  EXPECT_TRUE (missing.has ("Failed to read '" + dir + "/absent' directory. "));
}

// Runs FN in a child process (a view definition error stops view reading
// for the rest of the process); the lines it logged and the line it
// returned.
std::vector<std::string>
in_child (const std::function<std::string ()> &fn)
{
  // The pipe carries the child's text back to the parent, since memory changed in the child, its
  // captured log included, is not visible here.
  int fds[2];
  if (pipe (fds) != 0)
    return { "(no pipe)" };
  // The child starts as a copy of this process, so the classes and views registered so far are
  // there, while whatever it registers or stops ends with it.
  pid_t pid = fork ();
  if (pid == 0)
    {
      // The child only writes, so it drops its copy of the read end.
      close (fds[0]);
      std::string out;
      {
        // The inner scope ends the capture before the text is sent; out lives outside it so that
        // the collected lines survive.
        LibraryLog log;
        // The returned line goes after the logged ones, which means FN can report on the child's
        // own state, such as whether a type exists there.
        std::string extra = fn ();
        for (const std::string &l : log.lines)
          out += l + "\n";
        out += extra + "\n";
      }
      ssize_t unused = write (fds[1], out.data (), out.size ());
      (void) unused;
      // Leaves without running exit handlers, static destructors or stdio flushing. A normal exit
      // or return would run the parent's inherited cleanup a second time and could print buffered
      // test output twice.
      _exit (0);
    }
  // The parent must close its own write end. As long as one copy stays open, read never reports
  // end of file and the loop below would hang.
  close (fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  // Reads to the end before waiting for the child. In the other order, a child with more text than
  // the pipe holds would block in write while the parent blocks in waitpid.
  while ((n = read (fds[0], buf, sizeof buf)) > 0)
    text.append (buf, (size_t) n);
  close (fds[0]);
  int status = 0;
  waitpid (pid, &status, 0);
  // A child that was killed by a signal, for example by an abort on a fatal log message, fails the
  // test here even if its text arrived.
  EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
  return lines (text);
}

// One faulty definition and a part of the message it must log. Both pointers are borrowed, so the
// strings behind them have to outlive the tests.
struct Broken {
  const char *body;
  const char *message;
};

class BrokenView : public testing::TestWithParam<Broken> {};

// Checks three things for each faulty definition: its specific message is logged, the file is
// named in a parse failure line, and view reading has stopped for good.
TEST_P (BrokenView, IsAFatalViewError)
{
  // Run in the parent so that the child inherits the base classes; without them the definitions
  // would fail for a different reason than the one tested.
  setup_log ();
  std::string dir = make_temp_dir ("views-broken");
  std::string file = dir + "/a.xml";
  write_file (file, schema_file (GetParam ().body));
  // Read after the broken file has stopped view reading: never registered.
  std::string later = make_temp_dir ("views-later");
  write_file (later + "/b.xml", schema_file (R"(<view name="vw_never" table="vw_author">
  <property name="name" use="vw_author:name"/></view>)"));
  // The second read uses a definition that is correct by itself. That vw_never stays unregistered
  // is therefore due to the earlier error, and it has to be looked up inside the child, where the
  // reading took place.
  auto log = in_child ([&] () {
    lostrave_core_views_read_file (file.c_str ());
    lostrave_core_views_read_dir (later.c_str ());
    return std::string (
        g_type_from_name ("vw_never") == 0 ? "later view not registered" : "later view registered");
  });
  EXPECT_TRUE (logged (log, GetParam ().message)) << testing::PrintToString (log);
  // The text stops after "(line " because the number that follows depends on the case.
  EXPECT_TRUE (logged (log, "Failed to parse " + file + " view (line ")) << testing::PrintToString (log);
  EXPECT_TRUE (logged (log, "later view not registered"));
  EXPECT_EQ (g_type_from_name ("vw_bad"), 0u);
}

// Puts CHILDREN inside a view on vw_book. The cases can share the name vw_bad because each is read
// in a child process of its own, so no registration carries over. The text is copied, so the
// caller may pass the c_str of a temporary.
std::string
view_with (const char *children)
{
  return std::string ("<view name=\"vw_bad\" class=\"vw_book\">") + children + "</view>";
}

// A correct property placed ahead of a faulty join or constraint, so that the view is not turned
// down for having no properties.
const std::string join_ok = R"(<property name="t" use="vw_book:title"/>)";

std::vector<std::pair<std::string, std::string>>
broken_cases ()
{
  // Builds a join element after the correct property. A null type or class leaves the attribute
  // out, while an empty string writes it with no value: join ("", "vw_author", cond) yields
  // type="" and gets the "empty type" message, and join ("left", nullptr, cond) has no class
  // attribute at all.
  auto join = [] (const char *type, const char *cls, const char *condition) {
    std::string j = "<join";
    if (type != nullptr)
      j += std::string (" type=\"") + type + "\"";
    if (cls != nullptr)
      j += std::string (" class=\"") + cls + "\"";
    return join_ok + j + ">" + condition + "</join>";
  };
  // A correct condition, used where the fault lies in the join's own attributes.
  const char *cond = R"(<condition left="vw_book:author" right="vw_author:id"/>)";
  // Takes the attributes as raw text, so that a case can drop or spoil one of them and keep the
  // rest correct.
  auto constraint = [] (const char *attrs) { return join_ok + "<constraint " + attrs + "/>"; };
  return {
    { "<view/>", "Empty view name. Can not define any type." },
    { "<view name=\"vw_bad\"/>", "'table' or 'class' attribute not found" },
    { "<view name=\"vw_bad\" class=\"vw_nope\"/>", "NULL table for vw_nope class" },
    { view_with ("<property use=\"vw_book:title\"/>"), "Can not register view with empty property" },
    { view_with ("<property name=\"t\" use=\"\"/>"), "Referenced class:property can not be empty" },
    { view_with ("<property name=\"t\" use=\"vw_book\"/>"), "Referenced property can not be empty" },
    { view_with ("<property name=\"t\" use=\"vw_nope:title\"/>"),
        "Defined 'vw_nope' class is not registered as lostrave_object derived one" },
    { view_with ("<property name=\"t\" use=\"vw_book:colour\"/>"),
        "colour not found. Not registered for vw_book ?" },
    { view_with ("<property name=\"t\" use=\"vw_book:meta.created\"/>"),
        "meta not allowed in view configuration" },
    { view_with ("<property name=\"t\" use=\"vw_book:metadata.colour\"/>"),
        "colour not found. Not registered for vw_book.metadata ?" },
    { view_with ("<property name=\"t\" use=\"vw_author:secret\"/>"),
        "Private property vw_author.secret can not be added to view." },
    { view_with (join ("", "vw_author", cond).c_str ()), "Can not create join with empty type" },
    { view_with (join ("LEFT", "vw_author", cond).c_str ()), "LEFT join type is not allowed" },
    { view_with (join ("left", nullptr, cond).c_str ()),
        "Can not create join. Empty, not defined class or table" },
    { view_with (join ("left", "vw_nope", cond).c_str ()), "Invalid classname for defined join" },
    { view_with (join ("left", "vw_author", "<condition right=\"vw_author:id\"/>").c_str ()),
        "Condition left is missing" },
    { view_with (join ("left", "vw_author", "<condition left=\"vw_book:author\"/>").c_str ()),
        "Condition right is missing" },
    { view_with (
          join ("left", "vw_author", R"(<condition left="vw_book:author" right="vw_author"/>)").c_str ()),
        "Condition right problem" },
    { view_with (
          join ("left", "vw_author", R"(<condition left="vw_nope:author" right="vw_author:id"/>)").c_str ()),
        "Class vw_nope not registered" },
    { view_with (join ("left", "vw_author", R"(<condition left="vw_book:metadata" right="vw_author:id"/>)")
                     .c_str ()),
        "Metadata defined without property name" },
    { view_with (
          join ("left", "vw_author", R"(<condition left="vw_book:metadata.colour" right="vw_author:id"/>)")
              .c_str ()),
        "Property colour not registered for metadata class" },
    { view_with (join ("left", "vw_author", R"(<condition left="vw_book:author" right="vw_author:colour"/>)")
                     .c_str ()),
        "Property colour not registered for vw_author" },
    { view_with (constraint (R"(operator="=" value_type="integer" value="1")").c_str ()),
        "Can not add constraint with empty property" },
    { view_with (constraint (R"(property="vw_book" operator="=" value_type="integer" value="1")").c_str ()),
        "Constraint property misconfigured" },
    { view_with (
          constraint (R"(property="vw_book:colour" operator="=" value_type="integer" value="1")").c_str ()),
        "Can not parse colour constraint property" },
    { view_with (constraint (R"(property="vw_book:pages" value_type="integer" value="1")").c_str ()),
        "Can not add constraint with empty operator" },
    { view_with (
          constraint (R"(property="vw_book:pages" operator="~~" value_type="integer" value="1")").c_str ()),
        "Invalid operator" },
    { view_with (constraint (R"(property="vw_book:pages" operator="=" value="1")").c_str ()),
        "Can not add constraint with empty value_type" },
    { view_with (
          constraint (R"(property="vw_book:pages" operator="=" value_type="nothing" value="1")").c_str ()),
        "Invalid nothing value_type" },
    { view_with (constraint (R"(property="vw_book:pages" operator="=" value_type="integer")").c_str ()),
        "Can not add constraint with empty value" },
  };
}

// Turns the owned strings into the pointer pairs that the parameterised test takes.
std::vector<Broken>
broken_params ()
{
  // Static because the pointers handed out below point into these strings and are used long after
  // this function has returned. For the same reason the loop must go over references: a copied
  // pair would take its text with it at the end of each round.
  static auto cases = broken_cases ();
  std::vector<Broken> out;
  for (auto &c : cases)
    out.push_back ({ c.first.c_str (), c.second.c_str () });
  return out;
}

INSTANTIATE_TEST_SUITE_P (Definitions, BrokenView, testing::ValuesIn (broken_params ()));

// CREATE VIEW text and the views made in each database.
class Views : public ProviderTest {
public:
  // Prepares a known set of rows for each test and provider: two authors and four books, with the
  // tables made anew and the views removed.
  void
  SetUp () override
  {
    list = view_class ("vw_book_list");
    ASSERT_NE (list, nullptr);
    // The command is kept for the process; each database here builds its
    // own.
    LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (list);
    // Without this, the text built for one provider would still be there when the next one runs,
    // with that provider's way of writing identifiers and boolean values.
    g_clear_pointer (&attr->sql_create_view, g_free);
    open_repository ();
    // A skip or a fatal failure in a helper only returns from that helper, so it has to be checked
    // here before the connection is used.
    if (IsSkipped () || HasFatalFailure ())
      return;
    // Views go before the tables they read, since PostgreSQL refuses to drop a table that a view
    // still depends on. They may be left over from an earlier run.
    for (const char *v : { "vw_book_list", "vw_names" })
      client (database (), std::string ("DROP VIEW IF EXISTS ") + v);
    for (const char *t : { "vw_book", "vw_author", "vw_shelf" })
      {
        // Dropping and recreating the tables gives each test empty ones, so the row counts and
        // contents expected later hold.
        lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + t).c_str (), TRUE);
        gpointer k = g_type_class_peek (g_type_from_name (t));
        ASSERT_TRUE (((LostraveDBObjectClass *) k)->dbpriv->create_storage (lorq, k));
      }
    // The returned ids become the author links of the books. The apostrophe in Bob's checks that
    // quoting survives the whole way in and out.
    guint ann = store ("vw_author", "a1", "name", "Ann");
    guint bob = store ("vw_author", "a2", "name", "Bob's");
    // Chosen so that each filter of vw_book_list removes one row: Beta has 80 pages and fails the
    // "over 100" constraint, and Removed has 500 pages but is marked deleted. Alpha with 120 and
    // Gamma with 300 remain.
    store_book ("b1", "Alpha", 120, ann, false);
    store_book ("b2", "Beta", 80, bob, false);
    store_book ("b3", "Gamma", 300, bob, false);
    store_book ("b4", "Removed", 500, ann, true);
  }
  void
  TearDown () override
  {
    ProviderTest::TearDown ();
  }
  // Writes one object with a fixed guid and a single text property, and returns the id of the new
  // row. The id is fetched by guid afterwards, which works because each guid is used once per
  // class.
  guint
  store (const char *cls, const char *guid, const char *prop, const char *value)
  {
    gpointer k = g_type_class_peek (g_type_from_name (cls));
    auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (k), "connection", lorq, NULL));
    obj->dbpriv->guid = g_strdup (guid);
    g_object_set (obj, prop, value, NULL);
    // The signal is emitted before the record is written, in the same order as in store_book.
    g_signal_emit_by_name (obj, "action-create");
    EXPECT_TRUE (lostrave_core_query_create_dbobject_record (obj));
    g_object_unref (obj);
    return lostrave_core_query_get_id (lorq, cls, guid);
  }
  // Like store, but with the book's columns. A deleted book is first written as a live one and
  // then marked by a direct UPDATE, so the row is complete apart from the flag.
  void
  store_book (const char *guid, const char *title, int pages, guint author, bool deleted)
  {
    gpointer k = g_type_class_peek (g_type_from_name ("vw_book"));
    auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (k), "connection", lorq, NULL));
    obj->dbpriv->guid = g_strdup (guid);
    g_object_set (obj, "title", title, "pages", pages, "author", author, NULL);
    g_signal_emit_by_name (obj, "action-create");
    ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
    g_object_unref (obj);
    if (deleted)
      {
        // PostgreSQL has a true boolean column and rejects the integer 1 for it; the other two
        // providers take 1.
        const char *sql = GetParam () == std::string ("PostgreSQL")
                              ? "UPDATE vw_book SET metadata_deleted = TRUE WHERE guid = ##g::string"
                              : "UPDATE vw_book SET metadata_deleted = 1 WHERE guid = ##g::string";
        // The value for the ##g::string placeholder is given by name in the pairs that end with
        // NULL. The result is the number of changed rows, so 1 proves that the guid was found.
        ASSERT_EQ (lostrave_core_query_execute_statement (lorq, sql, FALSE, "g", guid, NULL), 1);
      }
  }
  // Shortcut to the class's private record, which holds the storage functions the tests call.
  // These take the class again as an argument, because they are plain function pointers.
  LostraveCoreDBObjectPrivate *
  rec (gpointer k)
  {
    return ((LostraveDBObjectClass *) k)->dbpriv;
  }
  // Quotes an identifier the way the open connection's provider does, so one expected text can be
  // written for the three databases. The quoted string is newly allocated and is freed after
  // copying.
  std::string
  q (const char *id)
  {
    gchar *s = gda_sql_identifier_quote (id, lorq->priv->connection, NULL, FALSE, FALSE);
    std::string out (s);
    g_free (s);
    return out;
  }
  gpointer list = nullptr;
};

// Compares the generated SQL piece by piece, spaces included, for views with joins, without joins
// and with a deleted property.
TEST_P (Views, CreateViewCommandText)
{
  // The literal for "not deleted" follows the column type: FALSE in PostgreSQL, 0 elsewhere.
  const std::string f = GetParam () == std::string ("PostgreSQL") ? "FALSE" : "0";
  // Follows the order of the definition: the five properties become the select list, then comes
  // the join with its ON condition. The WHERE part asks for live rows of both vw_book and
  // vw_author, and the text ends with the AND that leads to the constraint.
  std::string expected = "CREATE VIEW " + q ("vw_book_list") + " AS SELECT  " + q ("vw_book") + "."
                         + q ("title") + " AS " + q ("book_title") + ", " + q ("vw_book") + "." + q ("pages")
                         + " AS " + q ("pages") + ", " + q ("vw_author") + "." + q ("name") + " AS "
                         + q ("writer") + ", " + q ("vw_author") + "." + q ("guid") + " AS "
                         + q ("writer_guid") + ", " + q ("vw_book") + "." + q ("metadata_created") + " AS "
                         + q ("book_created") + " FROM " + q ("vw_book") + " LEFT JOIN " + q ("vw_author")
                         + " ON " + q ("vw_book") + "." + q ("author") + " = " + q ("vw_author") + "."
                         + q ("id") + "  WHERE   " + q ("vw_book") + "." + q ("metadata_deleted") + " = " + f
                         + "  AND " + q ("vw_author") + "." + q ("metadata_deleted") + " = " + f + "  AND ";
  // Creating the storage also leaves the command in sql_create_view, which is where the text is
  // read from below.
  ASSERT_TRUE (rec (list)->create_storage (lorq, list));
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (list);
  ASSERT_NE (attr->sql_create_view, nullptr);
  std::string text (attr->sql_create_view);
  // Just the beginning is compared exactly; the constraint after it is searched for loosely, as
  // its exact spacing and quoting are not fixed here.
  EXPECT_EQ (text.substr (0, expected.size ()), expected);
  // The constraint comes last, with its value as a literal.
  std::string tail = text.substr (std::min (expected.size (), text.size ()));
  EXPECT_NE (tail.find (q ("pages")), std::string::npos) << tail;
  EXPECT_NE (tail.find ("> 100"), std::string::npos) << tail;

  // Builds the text without running it, and returns a string that the caller has to free.
  gchar *two = lostrave_core_view_build_create_view_command (lorq, view_class ("vw_two_joins"));
  ASSERT_NE (two, nullptr);
  std::string t (two);
  g_free (two);
  // The type attribute is turned into upper case and used as it stands, so "inner left" gives
  // INNER LEFT JOIN. Only the text is looked at; this command is never sent to a database.
  size_t first = t.find ("INNER LEFT JOIN " + q ("vw_author") + " ON ");
  size_t second = t.find ("INNER JOIN " + q ("vw_shelf") + " ON ");
  EXPECT_NE (first, std::string::npos) << t;
  EXPECT_NE (second, std::string::npos) << t;
  EXPECT_LT (first, second);
  std::string d = q ("metadata_deleted") + " = " + f;
  // Each join adds two conditions, one for its left table and one for its right. With two joins on
  // vw_book the condition on vw_book therefore appears twice, which is redundant but harmless in
  // SQL.
  std::string conditions = " WHERE   " + q ("vw_book") + "." + d + "  AND " + q ("vw_author") + "." + d
                           + "  AND " + q ("vw_book") + "." + d + "  AND " + q ("vw_shelf") + "." + d + " ";
  EXPECT_NE (t.find (conditions), std::string::npos) << t;

  gchar *plain = lostrave_core_view_build_create_view_command (lorq, view_class ("vw_names"));
  ASSERT_NE (plain, nullptr);
  // No join, no constraint and no deleted property means no WHERE part at all; the text ends with
  // a space after the table name.
  EXPECT_EQ (std::string (plain), "CREATE VIEW " + q ("vw_names") + " AS SELECT  " + q ("vw_author") + "."
                                      + q ("name") + " AS " + q ("name") + " FROM " + q ("vw_author") + " ");
  g_free (plain);

  // Without joins the view's own deleted flag is read from its source.
  gchar *live = lostrave_core_view_build_create_view_command (lorq, view_class ("vw_live_names"));
  ASSERT_NE (live, nullptr);
  EXPECT_NE (std::string (live).find (
                 " WHERE   " + q ("vw_author") + "." + q ("metadata_deleted") + " = " + f + " "),
      std::string::npos)
      << live;
  g_free (live);

  // The select list of a view reads the view's own columns.
  gpointer names = view_class ("vw_names");
  // The source is now the view and not vw_author: once the view exists, its columns are read by
  // the view's property names.
  rec (names)->set_static_sql_select (lorq, names);
  EXPECT_EQ (std::string (lostrave_core_class_get_type_attr (names)->sql_select_full),
      " " + q ("vw_names") + "." + q ("name") + " AS " + q ("name"));
}

// Takes the view through its life in the database: absent, created, created again, updated,
// deleted, and deleted once more.
TEST_P (Views, StorageOperationsMakeTheViewInTheDatabase)
{
  const Server &s = server (GetParam ());
  // SetUp has dropped the view, so a true result here would mean that the check does not look in
  // the database.
  EXPECT_FALSE (rec (list)->storage_exists (lorq, list));
  ASSERT_TRUE (rec (list)->create_storage (lorq, list));
  EXPECT_TRUE (rec (list)->storage_exists (lorq, list));
  // Rows as the database's own client sees them: live books over 100
  // pages with their author.
  EXPECT_EQ (lines (client (s, "SELECT book_title, pages, writer FROM vw_book_list ORDER BY pages")),
      std::vector<std::string> ({ "Alpha|120|Ann", "Gamma|300|Bob's" }));
  {
    LibraryLog log;
    // Creating an existing view counts as success and just logs that it was skipped, so callers
    // may repeat the call.
    EXPECT_TRUE (rec (list)->create_storage (lorq, list));
    EXPECT_TRUE (log.has ("View vw_book_list exists. Skipping create: OK"));
  }
  // Updating must leave a view in place, whichever way it gets there.
  EXPECT_TRUE (rec (list)->update_storage (lorq, list));
  EXPECT_TRUE (rec (list)->storage_exists (lorq, list));
  EXPECT_TRUE (rec (list)->delete_storage (lorq, list));
  EXPECT_FALSE (rec (list)->storage_exists (lorq, list));
  {
    LibraryLog log;
    // Unlike a repeated create, deleting a view that is no longer there is reported as a failure.
    EXPECT_FALSE (rec (list)->delete_storage (lorq, list));
  }
  // Without a connection the call returns FALSE.
  EXPECT_FALSE (rec (list)->create_storage (nullptr, list));
}

TEST_P (Views, ObjectsReadTheirRowAndIgnoreWrites)
{
  ASSERT_TRUE (rec (list)->create_storage (lorq, list));
  // Columns of the result are matched to properties by name, and each row becomes one object.
  // Sorted by pages downwards, Gamma with 300 comes before Alpha with 120.
  GList *objects = rec (list)->set_from_sql (
      lorq, G_TYPE_FROM_CLASS (list), "SELECT * FROM vw_book_list ORDER BY pages DESC");
  ASSERT_EQ (g_list_length (objects), 2u);
  struct Expected {
    const char *title, *writer, *writer_guid;
    int pages;
  } expected[] = { { "Gamma", "Bob's", "a2", 300 }, { "Alpha", "Ann", "a1", 120 } };
  int i = 0;
  for (GList *l = objects; l != nullptr; l = l->next, i++)
    {
      gchar *title = nullptr, *writer = nullptr, *guid = nullptr;
      int pages = 0;
      // g_object_get hands out copies of the strings, hence the three g_free calls in each round.
      // The pages value is a plain integer and needs none.
      g_object_get (
          l->data, "book_title", &title, "writer", &writer, "writer_guid", &guid, "pages", &pages, NULL);
      EXPECT_STREQ (title, expected[i].title);
      EXPECT_STREQ (writer, expected[i].writer);
      EXPECT_STREQ (guid, expected[i].writer_guid);
      EXPECT_EQ (pages, expected[i].pages);
      g_free (title);
      g_free (writer);
      g_free (guid);
    }
  // Writes do nothing.
  g_object_set (objects->data, "book_title", "Changed", NULL);
  gchar *title = nullptr;
  g_object_get (objects->data, "book_title", &title, NULL);
  // The old title shows that the set call was accepted but changed nothing in the object.
  EXPECT_STREQ (title, "Gamma");
  g_free (title);
  // The caller owns both the list and the objects in it.
  g_list_free_full (objects, g_object_unref);

  {
    LibraryLog log;
    // A query without rows gives null, which is simply the empty GList, the same value as for the
    // missing connection below.
    EXPECT_EQ (rec (list)->set_from_sql (
                   lorq, G_TYPE_FROM_CLASS (list), "SELECT * FROM vw_book_list WHERE pages > 1000"),
        nullptr);
    EXPECT_EQ (rec (list)->set_from_sql (nullptr, G_TYPE_FROM_CLASS (list), "SELECT 1"), nullptr);
    EXPECT_TRUE (log.has ("lorq != NULL"));
  }

  // Values of another type are converted; what cannot be, is reported and
  // left; a null string reads as empty; a missing column sets nothing.
  GList *odd = rec (list)->set_from_sql (
      lorq, G_TYPE_FROM_CLASS (list), "SELECT 'many' AS pages, NULL AS book_title, 7 AS writer");
  // The row is made up in the query itself: text where a number belongs, NULL for a string, a
  // number where text belongs, and no writer_guid column.
  ASSERT_EQ (g_list_length (odd), 1u);
  // Capturing starts after the objects were made, so the conversion message checked below must
  // come from reading the property, not from loading the row.
  LibraryLog log;
  // Starts at a value that cannot be mistaken for the result: the 0 expected later shows that the
  // failed conversion still wrote the default to the output.
  int pages = -5;
  gchar *writer = nullptr, *book = nullptr, *guid = nullptr;
  g_object_get (
      odd->data, "pages", &pages, "book_title", &book, "writer", &writer, "writer_guid", &guid, NULL);
  EXPECT_TRUE (log.has ("to gint conversion failed for lostrave_view.pages"));
  EXPECT_EQ (pages, 0);
  // A column that is present but NULL reads as an empty string, while the absent writer_guid
  // column gives a null pointer and no log line.
  EXPECT_STREQ (book, "");
  EXPECT_STREQ (writer, "7");
  EXPECT_EQ (guid, nullptr);
  EXPECT_FALSE (log.has ("writer_guid"));
  g_free (writer);
  g_free (book);
  g_free (guid);
  g_list_free_full (odd, g_object_unref);
}

// The names are the values that GetParam returns, so the comparisons with "PostgreSQL" above
// depend on this spelling.
INSTANTIATE_TEST_SUITE_P (Providers, Views, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
