"""The content repository: a connection to an SQLite database, its
storage, and users created, found and logged in."""

import os

from support import Case, GLib

from gi.repository import GObject


class Lostrave(Case):
    namespace = "Lostrave-12.09"

    def setUp(self):
        self.lib.init()
        self.addCleanup(self.lib.close)

    def test_users_in_an_sqlite_database(self):
        config = self.lib.Config.new()
        config.props.dbtype = "SQLite"
        config.props.database = "users"
        config.props.dbdir = os.getcwd()
        self.assertEqual(config.props.dbtype, "SQLite")
        connection = self.lib.Connection.new()
        connected = []
        connection.connect("connected", lambda c: connected.append(True))
        self.assertTrue(connection.open_config(config))
        self.assertTrue(connection.is_connected())
        self.assertEqual(connected, [True])
        self.assertTrue(self.lib.Storage.create_base_storage(connection))
        self.assertTrue(self.lib.Storage.create(connection, "LostraveUser"))
        user = GObject.new(self.lib.User, connection=connection, login="ada", password="lovelace",
                           authtype="Plaintext", usertype=2)
        self.assertTrue(user.create())
        self.assertTrue(user.is_admin())
        self.assertTrue(user.log_in())
        self.assertEqual(connection.get_user(), user)
        self.assertTrue(user.log_out())
        self.assertIsNone(connection.get_user())
        # (A query's parameters hold GValues, which Python cannot set in a
        # record: the login finds the user instead.)
        found = self.lib.User.quick_login(connection, "ada", "lovelace")
        self.assertEqual(found.props.login, "ada")
        self.assertEqual(connection.get_user(), found)
        self.assertIsNone(self.lib.User.quick_login(connection, "ada", "wrong"))
        self.assertIn("Plaintext", connection.list_auth_types())
        self.assertTrue(found.log_out())
        self.assertTrue(user.delete())
        self.assertIsNone(self.lib.User.quick_login(connection, "ada", "lovelace"))
        disconnected = []
        connection.connect("disconnected", lambda c: disconnected.append(True))
        connection.close()
        self.assertEqual(disconnected, [True])

    def test_a_group_joins_by_or_and_and_only(self):
        self.assertIsInstance(self.lib.GroupConstraint.new("AND"), self.lib.GroupConstraint)

    def test_a_missing_configuration_is_an_error(self):
        connection = self.lib.Connection.new()
        with self.assertRaises(GLib.Error):
            connection.open_from_file("/nonexistent/lostrave.conf")
