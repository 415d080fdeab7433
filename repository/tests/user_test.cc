// Users: their table, look-up, creation, change and deletion, logging in
// and out on a connection, and the private-property check that rests on
// them, on each database.
#include <gtest/gtest.h>

#include <algorithm>

#include <glib/gstdio.h>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_query_builder.h>
#include <xevostra/lostrave_replicator.h>
#include <xevostra/lostrave_user.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

// The quote would end an SQL string literal if the password were pasted into a statement
// unescaped, and the rest would then run as a statement of its own. The creation test also
// searches the stored row for its DROP, to show that the plain text was not kept.
const char *const odd_password = "it's; DROP TABLE lostrave_user; --";

// A schema class with a private property.
gpointer
note_class ()
{
  // The type is registered once per process and kept for all later tests, since a GObject static
  // type cannot be registered twice. A failed lookup leaves NULL here, so the next call tries
  // again.
  static gpointer klass = nullptr;
  if (klass != nullptr)
    return klass;
  lostrave_init ();
  read_schema_types ("note", R"(<type name="user_note" table="user_note">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="secret" private="yes"/>
</type>)");
  // g_type_class_peek adds no reference and returns NULL if the class does not exist yet, so
  // callers must not unref the result. SetUp asserts that it is not NULL.
  klass = g_type_class_peek (g_type_from_name ("user_note"));
  return klass;
}

// Both pointers are borrowed. A string passed through c_str () must outlive the look-up.
struct Param {
  const char *name;
  const char *text;
};

// Look-up parameters from name and text pairs.
std::vector<LostraveUserParameter>
params (std::initializer_list<Param> list)
{
  // Each element takes over the string held in its GValue: push_back copies the struct bit by bit,
  // and the local param is deliberately not unset, as that would free the text the element points
  // to. The name stays a borrowed pointer, while the text is copied by g_value_set_string.
  std::vector<LostraveUserParameter> out;
  for (const Param &p : list)
    {
      LostraveUserParameter param = { p.name, G_VALUE_INIT };
      g_value_init (&param.value, G_TYPE_STRING);
      g_value_set_string (&param.value, p.text);
      out.push_back (param);
    }
  return out;
}

// The vector's destructor knows nothing of GValue, so the strings leak unless this is called. Call
// it once for each list: a copied list shares the same strings, and releasing both would free them
// twice.
void
free_params (std::vector<LostraveUserParameter> &list)
{
  for (auto &p : list)
    g_value_unset (&p.value);
}

// Gives each test a connection with freshly built user, person and note tables. The helpers create
// and look up users and persons on that connection, and return objects whose reference belongs to
// the caller.
class Users : public ProviderTest {
protected:
  void
  SetUp () override
  {
    // The note type has to be registered before the storage loop below, which finds it by name;
    // g_type_from_name returns 0 for a name it does not know.
    ASSERT_NE (note_class (), nullptr);
    open_repository ();
    if (IsSkipped () || HasFatalFailure ())
      return;
    // Tables left by an earlier run are dropped first, so the row counts and the unique logins in
    // the tests start from nothing.
    for (const char *table : { "lostrave_user", "person", "user_note" })
      lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + table).c_str (), TRUE);
    for (GType type :
        { LOSTRAVE_TYPE_USER, g_type_from_name ("lostrave_person"), g_type_from_name ("user_note") })
      {
        ASSERT_NE (type, (GType) 0);
        // The class reference makes sure that the class structure exists while its create_storage
        // function is called.
        gpointer klass = g_type_class_ref (type);
        ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass))
            << g_type_name (type);
        g_type_class_unref (klass);
      }
    // The unary plus turns the lambda into a plain function pointer, which the cast in G_CALLBACK
    // needs; this works only because the lambda captures nothing. The counter is reached through
    // the data pointer instead, so the fixture must outlive the connection's last signal.
    g_signal_connect (lorq, "auth-changed",
        G_CALLBACK (+[] (LostraveConnection *, gpointer data) { ++*(int *) data; }), &auth_changes);
  }
  void
  TearDown () override
  {
    ProviderTest::TearDown ();
  }
  // A stored user, or NULL with the connection's error left.
  LostraveUser *
  create (const char *login, const char *password, guint usertype = 1, const char *authtype = "Plaintext")
  {
    // The user is built in memory first and gets a row only from lostrave_user_create. If that
    // fails the object is released, and the caller finds the reason on the connection.
    LostraveUser *user = lostrave_user_new (lorq, 0, nullptr);
    g_object_set (
        user, "login", login, "password", password, "authtype", authtype, "usertype", usertype, NULL);
    if (!lostrave_user_create (user))
      g_clear_object (&user);
    return user;
  }
  LostraveUser *
  get (std::initializer_list<Param> list)
  {
    // The parameters must stay alive until the look-up returns, and they are released whether or
    // not a user was found.
    auto p = params (list);
    LostraveUser *user = lostrave_user_get (lorq, p.size (), p.data ());
    free_params (p);
    return user;
  }
  GObject *
  person ()
  {
    GType type = g_type_from_name ("lostrave_person");
    auto *obj = LOSTRAVE_DBOBJECT (g_object_new (type, "connection", lorq, NULL));
    // The GUID is set by hand before the record is written, because the record is stored under it
    // and lostrave_user_set_person needs a person that has one.
    obj->dbpriv->guid = lostrave_guid_new (lorq);
    g_signal_emit_by_name (obj, "action-create");
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a pointer.
    EXPECT_TRUE (lostrave_core_query_create_dbobject_record (obj));
    return G_OBJECT (obj);
  }
  static std::string
  guid_of (gpointer object)
  {
    // NULL is replaced because a std::string cannot be built from it; an object that has lost its
    // GUID can thus still be compared.
    const gchar *guid = LOSTRAVE_DBOBJECT (object)->dbpriv->guid;
    return guid != nullptr ? guid : "";
  }

  // googletest builds a new fixture for each test, so the count starts at 0 each time.
  int auth_changes = 0;
};

TEST_P (Users, CreatedWithADigestAndFoundByLoginAndPassword)
{
  LostraveUser *alice = create ("alice", odd_password);
  ASSERT_NE (alice, nullptr) << lorq->error_text;
  EXPECT_TRUE (lostrave_is_guid (guid_of (alice).c_str ()));
  guint typeid_ = 0;
  g_object_get (alice, "authtypeid", &typeid_, NULL);
  EXPECT_EQ (typeid_, 1u);
  // The password never reaches the table as given.
  Strings stored = query ("SELECT login, password, auth_type, auth_type_id, user_type FROM lostrave_user");
  ASSERT_EQ (stored.size (), 1u);
  // Rows come back with their columns joined by a bar. A result of 0 from rfind with position 0
  // means that the row starts with this text, so the password column begins with the digest's
  // scheme name.
  EXPECT_EQ (stored[0].rfind ("alice|pbkdf2-sha256$", 0), 0u) << stored[0];
  EXPECT_EQ (stored[0].find ("DROP"), std::string::npos);
  EXPECT_NE (stored[0].find ("|Plaintext|1|1"), std::string::npos) << stored[0];

  const std::string guid = guid_of (alice);
  // The lists do not own their arrays. These live as long as the cases array because it is
  // initialised with braces in place; a Case filled in by later assignment would be left with
  // dangling pointers.
  struct Case {
    std::initializer_list<Param> params;
    bool found;
    gint code;
  } cases[] = {
    { { { "login", "alice" }, { "password", odd_password }, { "authtype", "Plaintext" } }, true,
        LORQ_ERR_OK },
    { { { "login", "alice" }, { "authtype", "Plaintext" } }, true, LORQ_ERR_OK },
    { { { "login", "alice" }, { "guid", guid.c_str () } }, true, LORQ_ERR_OK },
    { { { "login", "alice" }, { "password", "wrong" }, { "authtype", "Plaintext" } }, false,
        LORQ_ERR_NOT_EXISTS },
    { { { "login", "alice" }, { "password", odd_password } }, false, LORQ_ERR_INVALID_PROPERTY_VALUE },
    { { { "login", "alice" }, { "authtype", "Kerberos" } }, false, LORQ_ERR_INTERNAL },
    { { { "login", "alice' OR '1'='1" }, { "authtype", "Plaintext" } }, false, LORQ_ERR_NOT_EXISTS },
    { { { "login", "alice" }, { "authtype", "Plaintext" }, { "nosuch", "x" } }, false,
        LORQ_ERR_INVALID_PROPERTY },
  };
  // The table fixes which error each kind of failure gives. A wrong password and an unknown login
  // both report LORQ_ERR_NOT_EXISTS, so the two cannot be told apart. A login needs an
  // authentication type or a GUID beside it: login and password alone are refused as an invalid
  // value. An unknown authentication type is an internal error, and an unknown parameter name an
  // invalid property.
  for (Case &c : cases)
    {
      SCOPED_TRACE (c.params.size ());
      LostraveUser *found = get (c.params);
      EXPECT_EQ (found != nullptr, c.found);
      // The code is read straight after the look-up, before another call on the connection can
      // replace it.
      EXPECT_EQ (lostrave_connection_get_error (lorq), c.code);
      if (found != nullptr)
        {
          EXPECT_EQ (guid_of (found), guid_of (alice));
          gchar *login = nullptr;
          g_object_get (found, "login", &login, NULL);
          EXPECT_STREQ (login, "alice");
          g_free (login);
          g_object_unref (found);
        }
    }

  // Login and authentication type are unique together.
  EXPECT_EQ (create ("alice", "other"), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_DUPLICATE);
  // The same login under another authentication type is a separate account with its own password;
  // the query below relies on having these two.
  LostraveUser *pam = create ("alice", "other", 1, "PAM");
  EXPECT_NE (pam, nullptr);
  EXPECT_EQ (create ("bob", "x", 1, "Kerberos"), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);
  EXPECT_EQ (create ("bob", "x", 1, ""), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INVALID_PROPERTY_VALUE);
  // A stored user is not created again.
  EXPECT_FALSE (lostrave_user_create (alice));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INVALID_PROPERTY_VALUE);

  // The query lists every match; a password is checked per user.
  auto p = params ({ { "login", "alice" } });
  guint n = 0;
  LostraveUser **all = lostrave_user_query (lorq, p.size (), p.data (), &n);
  // Two matches: the Plaintext and the PAM account named alice.
  EXPECT_EQ (n, 2u);
  // Each entry carries its own reference and the array is a separate allocation, so both have to
  // be released.
  for (guint i = 0; i < n; i++)
    g_object_unref (all[i]);
  g_free (all);
  free_params (p);
  // The old list was released before this assignment, which would otherwise lose its strings.
  // Unlike the single look-up, the query accepts a password without an authentication type: it
  // checks "other" against both accounts, and only the PAM one matches.
  p = params ({ { "login", "alice" }, { "password", "other" } });
  all = lostrave_user_query (lorq, p.size (), p.data (), &n);
  // ASSERT, because the next lines read the first entry.
  ASSERT_EQ (n, 1u);
  EXPECT_EQ (guid_of (all[0]), guid_of (pam));
  g_object_unref (all[0]);
  g_free (all);
  free_params (p);
  // No parameters is an error and yields NULL, not a list of every user.
  EXPECT_EQ (lostrave_user_query (lorq, 0, nullptr, &n), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);
  g_object_unref (pam);
  g_object_unref (alice);
}

TEST_P (Users, UpdatedAndDeleted)
{
  LostraveUser *alice = create ("alice", "a");
  LostraveUser *bob = create ("bob", "b");
  ASSERT_TRUE (alice != nullptr && bob != nullptr);
  g_object_set (bob, "login", "alice", NULL);
  // The refused update leaves the login "alice" on the object in memory, so the next step sets
  // another before it tries again.
  EXPECT_FALSE (lostrave_user_update (bob));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_DUPLICATE);
  g_object_set (bob, "login", "robert", "password", "new", NULL);
  EXPECT_TRUE (lostrave_user_update (bob)) << lorq->error_text;
  // Keeping its own login and leaving the password alone is fine, and the
  // stored digest is not hashed again.
  EXPECT_TRUE (lostrave_user_update (bob)) << lorq->error_text;
  // Logging in with the plain password proves both updates: had the second one hashed the stored
  // digest again, "new" would no longer match.
  LostraveUser *robert = lostrave_user_quick_login (lorq, "robert", "new");
  ASSERT_NE (robert, nullptr);
  EXPECT_EQ (guid_of (robert), guid_of (bob));
  // The quick login made this user the connection's current one, so he is logged out before the
  // reference is dropped.
  lostrave_user_log_out (robert);
  g_object_unref (robert);

  // Setting a type above 2 changes nothing.
  LibraryLog log;
  g_object_set (bob, "usertype", 3u, NULL);
  guint type = 0;
  g_object_get (bob, "usertype", &type, NULL);
  EXPECT_EQ (type, 1u);
  EXPECT_TRUE (log.has ("Invalid user type (3)."));

  std::string guid = guid_of (bob);
  EXPECT_TRUE (lostrave_user_delete (bob));
  // Deletion clears the GUID of the object but leaves the object itself usable, and the caller
  // still has to release it.
  EXPECT_EQ (guid_of (bob), "");
  EXPECT_EQ (query ("SELECT login FROM lostrave_user ORDER BY login"), Strings ({ "alice" }));
  // Without a valid GUID nothing is deleted.
  LOSTRAVE_DBOBJECT (bob)->dbpriv->guid = g_strdup ("x' OR '1'='1");
  EXPECT_FALSE (lostrave_user_delete (bob));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INVALID_PROPERTY_VALUE);
  EXPECT_FALSE (lostrave_user_update (bob));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INVALID_PROPERTY_VALUE);
  EXPECT_EQ (query ("SELECT login FROM lostrave_user ORDER BY login"), Strings ({ "alice" }));

  // The table outlives a request to delete it.
  gpointer klass = g_type_class_ref (LOSTRAVE_TYPE_USER);
  EXPECT_FALSE (((LostraveDBObjectClass *) klass)->dbpriv->delete_storage (lorq, klass));
  g_type_class_unref (klass);
  EXPECT_TRUE (log.has ("lostrave_user storage can not be deleted"));
  // The remaining row is alice's, so the refused request neither dropped nor emptied the table.
  EXPECT_EQ (query ("SELECT COUNT(*) FROM lostrave_user"), Strings ({ "1" }));
  g_object_unref (alice);
  g_object_unref (bob);
}

TEST_P (Users, LoggedInAndOut)
{
  LostraveUser *first = create ("first", "1"), *second = create ("second", "2");
  ASSERT_TRUE (first != nullptr && second != nullptr);
  EXPECT_EQ (lostrave_connection_get_user (lorq), nullptr);
  EXPECT_EQ (lostrave_user_quick_login (lorq, "first", "wrong"), nullptr);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_NOT_EXISTS);
  // A failed login sends no signal.
  EXPECT_EQ (auth_changes, 0);

  EXPECT_TRUE (lostrave_user_log_in (first));
  // Logins stack up: second covers first without logging him out, and becomes the current user.
  EXPECT_TRUE (lostrave_user_log_in (second));
  EXPECT_EQ (lostrave_connection_get_user (lorq), second);
  EXPECT_EQ (auth_changes, 2);
  // The current user again: nothing happens.
  EXPECT_TRUE (lostrave_user_log_in (second));
  EXPECT_EQ (auth_changes, 2);
  // Only the current user logs out.
  LibraryLog log;
  // The first user is still logged in underneath, but only the one on top may leave.
  EXPECT_FALSE (lostrave_user_log_out (first));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);
  EXPECT_TRUE (log.has ("Can not log out user who is not currently logged in"));
  EXPECT_TRUE (lostrave_user_log_out (second));
  // Logging out brings back the user below. With two logins and two logouts the count ends at 4;
  // the repeated login and the refused logout add nothing.
  EXPECT_EQ (lostrave_connection_get_user (lorq), first);
  EXPECT_TRUE (lostrave_user_log_out (first));
  EXPECT_EQ (lostrave_connection_get_user (lorq), nullptr);
  EXPECT_EQ (auth_changes, 4);
  EXPECT_FALSE (lostrave_user_log_out (first));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);

  // A user without a stored GUID cannot log in.
  LostraveUser *unstored = lostrave_user_new (lorq, 0, nullptr);
  EXPECT_FALSE (lostrave_user_log_in (unstored));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INVALID_PROPERTY_VALUE);
  g_object_unref (unstored);

  // Setting the active flag needs an administrator logged in.
  EXPECT_FALSE (lostrave_user_set_active (first, TRUE));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_ACCESS_DENIED);
  // User type 2 is an administrator, while type 1, the helper's default, is an ordinary user.
  LostraveUser *admin = create ("admin", "root", 2);
  ASSERT_NE (admin, nullptr);
  EXPECT_TRUE (lostrave_user_is_admin (admin));
  EXPECT_FALSE (lostrave_user_is_user (admin));
  EXPECT_TRUE (lostrave_user_is_user (first));
  // Being logged in is not enough: an ordinary user gets the same error as nobody at all.
  ASSERT_TRUE (lostrave_user_log_in (first));
  EXPECT_FALSE (lostrave_user_set_active (second, TRUE));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_ACCESS_DENIED);
  // The administrator goes on top of first, who stays logged in below. Rights follow the current
  // user alone.
  ASSERT_TRUE (lostrave_user_log_in (admin));
  EXPECT_TRUE (lostrave_user_set_active (second, TRUE));
  gboolean active = FALSE;
  g_object_get (second, "active", &active, NULL);
  EXPECT_TRUE (active);
  // A fresh look-up shows that the flag was written to the table and not just set on the object.
  LostraveUser *reloaded = get ({ { "login", "second" }, { "authtype", "Plaintext" } });
  ASSERT_NE (reloaded, nullptr);
  g_object_get (reloaded, "active", &active, NULL);
  EXPECT_TRUE (active);
  g_object_unref (reloaded);

  // Through the query builder an ordinary user finds only his own record,
  // an administrator every one.
  auto logins = [&] () {
    LostraveQueryBuilder *qb = lostrave_query_builder_new (lorq, "LostraveUser");
    guint n = 0;
    GObject **found = lostrave_query_builder_execute (qb, &n);
    Strings out;
    for (guint i = 0; i < n; i++)
      {
        gchar *login = nullptr;
        g_object_get (found[i], "login", &login, NULL);
        out.push_back (login);
        g_free (login);
        g_object_unref (found[i]);
      }
    g_free (found);
    g_object_unref (qb);
    std::sort (out.begin (), out.end ());
    return out;
  };
  EXPECT_EQ (logins (), Strings ({ "admin", "first", "second" }));
  // This is not the no-op seen earlier, since the administrator is current now. Logging first in
  // again puts him on top, and his logout makes the administrator current once more.
  ASSERT_TRUE (lostrave_user_log_in (first));
  EXPECT_EQ (logins (), Strings ({ "first" }));
  ASSERT_TRUE (lostrave_user_log_out (first));

  // The connection logs its users out when it goes away.
  g_object_unref (lorq);
  // The pointer is cleared so that nothing in the fixture uses or releases the connection again.
  lorq = nullptr;
  // Only the test's own reference is left. The users are released after the connection, so they
  // must be able to outlive it.
  EXPECT_EQ (G_OBJECT (admin)->ref_count, 1u);
  for (LostraveUser *u : { first, second, admin })
    g_object_unref (u);
}

TEST_P (Users, PrivatePropertiesOnlyForTheirCreatorOrAnAdministrator)
{
  gpointer klass = note_class ();
  GObject *owner_person = person (), *other_person = person ();
  LostraveUser *owner = create ("owner", "o"), *other = create ("other", "o"),
               *admin = create ("admin", "a", 2);
  ASSERT_TRUE (owner != nullptr && other != nullptr && admin != nullptr);
  // Only a person object with a GUID is accepted.
  LostraveUser *stranger = create ("stranger", "s");
  GObject *note_as_person = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
  EXPECT_FALSE (lostrave_user_set_person (stranger, note_as_person));
  g_object_unref (note_as_person);
  ASSERT_TRUE (lostrave_user_set_person (owner, owner_person));
  ASSERT_TRUE (lostrave_user_set_person (other, other_person));
  // The administrator is tied to the same person as the user called other. That person did not
  // create the note, so the administrator's access below can come only from his user type.
  ASSERT_TRUE (lostrave_user_set_person (admin, other_person));
  // Linking a person writes the row at once; no separate update is needed.
  EXPECT_EQ (query ("SELECT person_guid FROM lostrave_user WHERE login = 'owner'"),
      Strings ({ guid_of (owner_person) }));

  GObject *note = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
  GObject *md = nullptr;
  // g_object_get returns a new reference to the metadata, which is released below while the note
  // keeps its own.
  g_object_get (note, "metadata", &md, NULL);
  ASSERT_NE (md, nullptr);
  GValue creator = G_VALUE_INIT;
  g_value_init (&creator, G_TYPE_STRING);
  // The creator is recorded as the GUID of a person, not of a user. The private check therefore
  // goes from the logged-in user to his person and compares that with the creator.
  g_value_set_string (&creator, guid_of (owner_person).c_str ());
  lostrave_core_metadata_set_creator (LOSTRAVE_METADATA (md), &creator);
  g_value_unset (&creator);
  g_object_unref (md);

  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  // The sense is inverted: TRUE means access is denied, and the reason is then left on the
  // connection.
  auto refused = [&] (GObject *object, const char *property) {
    return lostrave_core_object_property_refuse_private (lorq, attr, object, property);
  };
  // Nobody logged in.
  EXPECT_FALSE (refused (note, "title"));
  EXPECT_TRUE (refused (note, "secret"));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_ACCESS_DENIED);
  EXPECT_NE (std::string (lorq->error_text).find ("No user logged in"), std::string::npos)
      << lorq->error_text;
  // Nobody is logged in here either, yet the message speaks of the missing object, so that check
  // comes before the one for a user.
  EXPECT_TRUE (refused (nullptr, "secret"));
  EXPECT_NE (std::string (lorq->error_text).find ("No object. Can not check private property owner"),
      std::string::npos);

  struct Case {
    LostraveUser *user;
    bool refused;
    const char *detail;
  } cases[] = {
    { owner, false, nullptr },
    { other, true, nullptr },
    { admin, false, nullptr },
    { stranger, true, "No person associated with logged in user" },
  };
  for (const Case &c : cases)
    {
      ASSERT_TRUE (lostrave_user_log_in (c.user));
      EXPECT_FALSE (refused (note, "title"));
      EXPECT_EQ (refused (note, "secret"), c.refused);
      if (c.refused)
        {
          EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_ACCESS_DENIED);
        }
      if (c.detail != nullptr)
        {
          EXPECT_NE (std::string (lorq->error_text).find (c.detail), std::string::npos) << lorq->error_text;
        }
      // Each user leaves before the next arrives, so no earlier login remains below.
      ASSERT_TRUE (lostrave_user_log_out (c.user));
    }
  // An object whose metadata names no creator is refused to a non-admin.
  GObject *anonymous = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
  ASSERT_TRUE (lostrave_user_log_in (owner));
  // Even the owner is refused: a missing creator closes the property to ordinary users, it does
  // not open it to everyone.
  EXPECT_TRUE (refused (anonymous, "secret"));
  EXPECT_NE (
      std::string (lorq->error_text).find ("Object's metadata holds null value instead of creator guid"),
      std::string::npos);
  ASSERT_TRUE (lostrave_user_log_out (owner));
  g_object_unref (anonymous);

  // The deleted column of a class with metadata.
  EXPECT_STREQ (lostrave_core_object_get_deleted_field (klass), "metadata_deleted");
  gpointer uk = g_type_class_ref (LOSTRAVE_TYPE_USER);
  EXPECT_EQ (lostrave_core_object_get_deleted_field (uk), nullptr);
  g_type_class_unref (uk);

  for (GObject *o : { note, owner_person, other_person, G_OBJECT (owner), G_OBJECT (other), G_OBJECT (admin),
           G_OBJECT (stranger) })
    g_object_unref (o);
}

// The object's own property getters and setters keep a private property
// to its creator and administrators, while the record keeps its value
// whoever loads and writes the object.
TEST_P (Users, PrivatePropertiesThroughTheObject)
{
  GObject *owner_person = person (), *other_person = person (), *admin_person = person ();
  LostraveUser *owner = create ("owner", "o"), *other = create ("other", "o"),
               *admin = create ("admin", "a", 2);
  ASSERT_TRUE (owner != nullptr && other != nullptr && admin != nullptr);
  ASSERT_TRUE (lostrave_user_set_person (owner, owner_person));
  ASSERT_TRUE (lostrave_user_set_person (other, other_person));
  ASSERT_TRUE (lostrave_user_set_person (admin, admin_person));

  // The returned text alone does not tell a refused read from an unset property, so callers also
  // look at the connection's error.
  auto secret_of = [] (GObject *o) {
    gchar *t = nullptr;
    g_object_get (o, "secret", &t, NULL);
    std::string out = t != nullptr ? t : "";
    g_free (t);
    return out;
  };
  // Builds a new object from the stored row, so what the tests see comes from the database and not
  // from an object kept in memory.
  auto load = [&] (const std::string &guid) {
    GValue v = string_value (guid.c_str ());
    LostraveObject *o = lostrave_object_new (lorq, "user_note", &v);
    g_value_unset (&v);
    return G_OBJECT (o);
  };

  // Nobody logged in: a private property can be neither written nor read.
  GObject *anonymous = G_OBJECT (lostrave_object_new (lorq, "user_note", nullptr));
  g_object_set (anonymous, "title", "t", "secret", "anyone's text", NULL);
  // Title and secret are set in one call; the title raises no objection, so the error comes from
  // the secret.
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_ACCESS_DENIED);
  EXPECT_NE (std::string (lorq->error_text).find ("No user logged in"), std::string::npos)
      << lorq->error_text;
  EXPECT_EQ (secret_of (anonymous), "");
  g_object_unref (anonymous);

  // The owner is logged in before the note is made, so that creating it records his person as the
  // creator. No metadata is set by hand here.
  ASSERT_TRUE (lostrave_user_log_in (owner));
  GObject *note = G_OBJECT (lostrave_object_new (lorq, "user_note", nullptr));
  g_object_set (note, "title", "first", NULL);
  // The secret is written only after this. As the test before shows, a note without a creator
  // refuses even its owner.
  ASSERT_TRUE (lostrave_object_create (LOSTRAVE_OBJECT (note))) << lorq->error_text;
  // The creator writes and reads it.
  g_object_set (note, "secret", "it's the owner's; text", NULL);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_OK);
  EXPECT_EQ (secret_of (note), "it's the owner's; text");
  ASSERT_TRUE (lostrave_object_update (LOSTRAVE_OBJECT (note))) << lorq->error_text;
  // The GUID is kept because the object is released here and each case below loads the row again.
  std::string guid = guid_of (note);
  ASSERT_TRUE (lostrave_user_log_out (owner));
  g_object_unref (note);

  struct Case {
    LostraveUser *user;
    // NULL means that the read must be refused.
    const char *seen;
  } cases[] = {
    { owner, "it's the owner's; text" },
    { admin, "it's the owner's; text" },
    { other, nullptr },
    { nullptr, nullptr },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.user != nullptr ? text_of (c.user, "login") : "nobody");
      if (c.user != nullptr)
        {
          ASSERT_TRUE (lostrave_user_log_in (c.user));
        }
      GObject *loaded = load (guid);
      ASSERT_NE (loaded, nullptr) << lorq->error_text;
      // The error is cleared after loading, so the code checked below can come only from reading
      // the secret.
      lostrave_connection_set_error (lorq, LORQ_ERR_OK);
      EXPECT_EQ (secret_of (loaded), c.seen != nullptr ? c.seen : "");
      EXPECT_EQ (
          lostrave_connection_get_error (lorq), c.seen != nullptr ? LORQ_ERR_OK : LORQ_ERR_ACCESS_DENIED);
      if (c.user == other)
        {
          // A refused write leaves the value; an update of the other
          // properties keeps the stored one.
          g_object_set (loaded, "secret", "the other's text", "title", "changed", NULL);
          // The title was set after the secret in the same call, so a permitted write does not
          // wipe out the earlier refusal.
          EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_ACCESS_DENIED);
          EXPECT_TRUE (lostrave_object_update (LOSTRAVE_OBJECT (loaded))) << lorq->error_text;
          // The title changed and the secret did not: the loaded object carries the stored value
          // although its getter withholds it, and the update writes that value back instead of
          // blanking the column.
          EXPECT_EQ (
              query ("SELECT title, secret FROM user_note"), Strings ({ "changed|it's the owner's; text" }));
        }
      if (c.user != nullptr)
        {
          ASSERT_TRUE (lostrave_user_log_out (c.user));
        }
      g_object_unref (loaded);
    }

  for (GObject *o :
      { owner_person, other_person, admin_person, G_OBJECT (owner), G_OBJECT (other), G_OBJECT (admin) })
    g_object_unref (o);
}

// A document exported by the creator carries the private value; its
// import stores that value whoever runs it, as loading a record does.
TEST_P (Users, PrivateValuesTravelInDocuments)
{
  GObject *owner_person = person ();
  LostraveUser *owner = create ("owner", "o");
  ASSERT_NE (owner, nullptr);
  ASSERT_TRUE (lostrave_user_set_person (owner, owner_person));
  ASSERT_TRUE (lostrave_user_log_in (owner));
  GObject *note = G_OBJECT (lostrave_object_new (lorq, "user_note", nullptr));
  g_object_set (note, "title", "t", NULL);
  ASSERT_TRUE (lostrave_object_create (LOSTRAVE_OBJECT (note))) << lorq->error_text;
  g_object_set (note, "secret", "exported value", NULL);
  ASSERT_TRUE (lostrave_object_update (LOSTRAVE_OBJECT (note))) << lorq->error_text;
  // The owner is still logged in, so the private value may be read into the document.
  gchar *xml = lostrave_replicator_serialize (note);
  ASSERT_NE (xml, nullptr);
  EXPECT_NE (std::string (xml).find ("exported value"), std::string::npos) << xml;
  // The row is moved on to another value after the export; otherwise the import would have nothing
  // visible to restore.
  g_object_set (note, "secret", "later value", NULL);
  ASSERT_TRUE (lostrave_object_update (LOSTRAVE_OBJECT (note))) << lorq->error_text;
  ASSERT_TRUE (lostrave_user_log_out (owner));

  // Nobody is logged in during the import. Setting the secret through the property would be
  // refused now, so the import must store it by another way, and the row returns from "later
  // value" to "exported value".
  lostrave_replicator_import_from_xml (lorq, xml, TRUE);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_OK) << lorq->error_text;
  EXPECT_EQ (query ("SELECT secret FROM user_note"), Strings ({ "exported value" }));
  g_free (xml);
  for (GObject *o : { note, owner_person, G_OBJECT (owner) })
    g_object_unref (o);
}

// The bodies above run only through this line, once for each name, so a database left out here is
// not tested at all.
INSTANTIATE_TEST_SUITE_P (Providers, Users, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
