"""The data stores: the SQLite objects, BSON and the Mongo wire messages,
CouchDB documents, the Redis client, the S3 credentials and the search
engine's commands."""

import contextlib
import gc
import json
import os
import struct
import subprocess

from support import Case, GLib, finish, repeat_until

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")


@contextlib.contextmanager
def peer(script, *args):
    """The port of the tree's HTTP test peer SCRIPT (below stores/), run
    with ARGS, which prints its loopback port first."""
    process = subprocess.Popen(["/usr/bin/python3", os.path.join(SOURCE, "stores", script), *args],
                               stdout=subprocess.PIPE, text=True)
    try:
        yield int(process.stdout.readline())
    finally:
        process.terminate()
        process.wait()


class Jaskel(Case):
    namespace = "Jaskel-0.2"

    def test_a_profiling_database_finds_its_installed_schema(self):
        database = self.lib.ProfilingDatabase.new(":memory:")
        self.assertIsNotNone(database)

    def test_rows_are_written_and_read_back(self):
        modes = self.lib.FileMode.READ | self.lib.FileMode.WRITE | self.lib.FileMode.CREATE
        database = self.lib.Database.new(os.path.join(os.getcwd(), "python.db"), modes)
        executed = []
        database.connect("sql-executed", lambda database, sql: executed.append(sql))
        database.set_foreign_keys(True)
        self.assertTrue(database.get_foreign_keys())
        self.assertTrue(database.props.foreign_keys)
        for sql in ("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, age INTEGER)",
                    "INSERT INTO people (name, age) VALUES ('Ada', 36)",
                    "INSERT INTO people (name, age) VALUES ('Alan', 41)"):
            self.lib.QueryResult.new(database.prepare(sql))
        self.assertEqual(database.get_last_insert_id(), 2)
        self.assertTrue(any("INSERT" in sql for sql in executed), executed)
        result = self.lib.QueryResult.new(database.prepare("SELECT name, age FROM people ORDER BY id"))
        rows = []
        while not result.get_finished():
            rows.append((result.fetch_string(0), result.get_int("age")))
            result.next()
        self.assertEqual(rows, [("Ada", 36), ("Alan", 41)])
        self.assertIn("people", database.get_tables())
        self.assertEqual(database.get_table("people").field_name(1), "name")

    def test_bad_sql_is_an_error_of_the_domain(self):
        database = self.lib.Database.new(None, self.lib.FileMode.READ | self.lib.FileMode.WRITE)
        with self.assertRaises(GLib.Error) as raised:
            database.prepare("SELEKT 1")
        self.assertGError(raised.exception, self.lib.error_quark(), self.lib.Error.SQL)


def bson(*elements):
    """A BSON document of ELEMENTS, each (type byte, key, encoded value)."""
    body = b"".join(bytes([kind]) + key.encode() + b"\0" + value for kind, key, value in elements)
    return struct.pack("<i", len(body) + 5) + body + b"\0"


def bson_string(text):
    data = text.encode()
    return struct.pack("<i", len(data) + 1) + data + b"\0"


class Mongo(Case):
    namespace = "Mongo-0.0"

    def find(self, document, key):
        iterator = self.lib.BsonIter()
        self.assertTrue(iterator.init_find(document, key), key)
        return iterator

    def test_a_document_is_read(self):
        document = self.lib.Bson.new_from_data(bson((0x10, "a", struct.pack("<i", 1)),
                                                    (0x02, "b", bson_string("two"))))
        iterator = self.find(document, "a")
        self.assertEqual(iterator.get_value_int(), 1)
        self.assertEqual(iterator.get_value_type(), self.lib.BsonType.INT32)
        self.assertTrue(iterator.next())
        self.assertEqual(iterator.get_key(), "b")
        self.assertEqual(iterator.get_value_string(), b"two")
        self.assertFalse(iterator.next())

    def test_a_string_holding_a_nul_is_read_whole(self):
        document = self.lib.Bson.new_from_data(bson((0x02, "s", bson_string("x\0y"))))
        self.assertEqual(self.find(document, "s").get_value_string(), b"x\0y")

    def test_a_document_is_built(self):
        document = self.lib.Bson.new_empty()
        self.assertTrue(document.get_empty())
        document.append_int("a", 1)
        document.append_string("b", "two")
        self.assertFalse(document.get_empty())
        self.assertEqual(self.find(document, "a").get_value_int(), 1)
        self.assertEqual(self.find(document, "b").get_value_string(), b"two")

    def test_a_query_message_is_saved(self):
        message = self.lib.MessageQuery()
        message.props.request_id = 7
        self.assertEqual(message.get_request_id(), 7)
        data = message.save_to_data()
        self.assertEqual(len(data), 34)
        self.assertEqual(struct.unpack_from("<ii", data), (34, 7))

    def test_the_manager_lists_its_hosts(self):
        manager = self.lib.Manager.new()
        manager.add_seed("localhost:27017")
        manager.add_host("127.0.0.1:27018")
        self.assertEqual(manager.get_seeds(), ["localhost:27017"])
        self.assertEqual(manager.get_hosts(), ["127.0.0.1:27018"])

    def test_a_stream_of_a_missing_file_is_an_error(self):
        from gi.repository import Gio
        stream = self.lib.BsonStream.new()
        with self.assertRaises(GLib.Error) as raised:
            stream.load_from_file(Gio.File.new_for_path("/nonexistent/file.bson"), None)
        self.assertGError(raised.exception, "g-io-error-quark", Gio.IOErrorEnum.NOT_FOUND)


class Couchdb(Case):
    namespace = "Couchdb-0.0"

    def test_a_document_holds_its_fields(self):
        document = self.lib.Document.new()
        document.set_id("doc-1")
        document.set_string_field("name", "Ada")
        document.set_int_field("age", 36)
        self.assertEqual(document.get_id(), "doc-1")
        self.assertEqual(document.get_string_field("name"), "Ada")
        self.assertEqual(document.get_int_field("age"), 36)
        self.assertEqual(sorted(document.get_field_names()), ["_id", "age", "name"])

    def test_a_server_error_reply_is_an_error_of_the_domain(self):
        with peer(os.path.join("couchdb", "tests", "couch_peer.py"), os.path.join(os.getcwd(), "couch.log")) as port:
            session = self.lib.Session.new(f"http://127.0.0.1:{port}")
            self.assertEqual(session.props.uri, f"http://127.0.0.1:{port}")
            created = []
            session.connect("database-created", lambda session, name: created.append(name))
            self.assertTrue(session.create_database("letters"))
            self.assertEqual(created, ["letters"])
            with self.assertRaises(GLib.Error) as raised:
                session.send_message("GET", f"http://127.0.0.1:{port}/status/409", None, None)
            self.assertGError(raised.exception, self.lib.error_quark(), 409)
            self.assertEqual(raised.exception.message, "Peer says 409")


class Redis(Case):
    namespace = "Redis-0.0"

    def connected(self):
        client = self.lib.Client.new()
        port = int(os.environ["CHECK_PYTHON_REDIS_PORT"])
        self.assertTrue(finish(lambda done: client.connect_async("127.0.0.1", port, done), client.connect_finish))
        return client

    def test_a_published_message_reaches_a_subscriber(self):
        publisher, subscriber = self.connected(), self.connected()
        received = []
        subscriber.subscribe("news", lambda client, message: received.append(message))
        published = []
        # The subscription is made in the background: a message is
        # published until one arrives.
        repeat_until(lambda: publisher.publish_async(
            "news", b"hello", lambda client, result: published.append(client.publish_finish(result))),
            lambda: received, "the published message")
        self.assertTrue(all(published))
        self.assertEqual(received[0].get_data_as_bytes().get_data(), b"hello")

    def test_publishing_unconnected_is_an_error(self):
        client = self.lib.Client.new()
        with self.assertRaises(GLib.Error) as raised:
            finish(lambda done: client.publish_async("news", b"hello", done), client.publish_finish)
        self.assertGError(raised.exception, self.lib.client_error_quark(),
                          self.lib.ClientError.HIREDIS)
        self.assertEqual(raised.exception.message, "Not connected to redis.")


class Aws(Case):
    namespace = "Aws-0.0"

    def test_credentials_sign_a_text(self):
        credentials = self.lib.Credentials.new("access", "secret")
        self.assertEqual(credentials.props.access_key, "access")
        credentials.props.secret_key = "other"
        self.assertEqual(credentials.get_secret_key(), "other")
        client = self.lib.S3Client(credentials=credentials, host="127.0.0.1")
        self.assertEqual(client.get_credentials(), credentials)
        self.assertEqual(client.get_host(), "127.0.0.1")
        seen = []
        client.connect("notify::port", lambda *args: seen.append(client.props.port))
        client.set_port(9000)
        self.assertEqual(seen, [9000])
        self.assertTrue(client.props.port_set)
        # HMAC-SHA1 of "text" with the key "other", base64.
        import base64
        import hashlib
        import hmac
        expected = base64.b64encode(hmac.new(b"other", b"text", hashlib.sha1).digest()).decode()
        self.assertEqual(credentials.sign("text", -1, GLib.ChecksumType.SHA1), expected)
        self.assertNotEqual(self.lib.S3Client.error_quark(), 0)

    def test_an_object_is_read_in_chunks_and_a_missing_one_is_an_error(self):
        with peer(os.path.join("s3", "tests", "s3_peer.py"), "capture", os.path.join(os.getcwd(), "s3.log")) as port:
            client = self.lib.S3Client(credentials=self.lib.Credentials.new("AKID", "sekrit"), host="127.0.0.1",
                                       port=port, secure=False)
            chunks = []

            def keep(client, message, buffer, *data):
                chunks.append(buffer.get_data())
                return True

            def read(bucket):
                return finish(lambda done: client.read_async(bucket, "object", keep, cancellable=None, callback=done),
                              client.read_finish)

            self.assertTrue(read("bucket"))
            self.assertEqual(b"".join(chunks), b"one,two,three")
            with self.assertRaises(GLib.Error) as raised:
                read("status-404")
            self.assertGError(raised.exception, GLib.quark_to_string(self.lib.S3Client.error_quark()), 404)
            self.assertEqual(raised.exception.message, "The requested object was not found.")


class Lokett(Case):
    namespace = "Lokett-0.0"

    def setUp(self):
        self.assertTrue(self.lib.init())

    def tearDown(self):
        # The engine is stopped once every context of it is gone.
        gc.collect()
        self.assertTrue(self.lib.fin())

    def test_commands_print_as_the_engine_reads_them(self):
        command = self.lib.Command.new(self.lib.Context.new(), "select")
        command.add_argument("table", "Users")
        self.assertEqual(command.props.name, "select")
        self.assertEqual(command.to_command_line(), 'select --table "Users"')
        self.assertEqual(command.to_path(), "/d/select?table=Users")
        self.assertEqual(self.lib.error_to_string(-3), "no such file or directory")

    def test_a_database_is_created_and_queried(self):
        context = self.lib.Context.new()
        with self.assertRaises(GLib.Error) as raised:
            context.open_database("/nonexistent/folder/db")
        self.assertGError(raised.exception, self.lib.error_quark(), -3)
        self.assertTrue(context.create_database(os.path.join(os.getcwd(), "lokett.db")))
        self.assertIn("version", json.loads(context.execute_command("status")))
        self.assertIs(json.loads(context.execute_command("table_create Users TABLE_HASH_KEY ShortText")), True)
        load = self.lib.Command.new(context, "load")
        load.add_argument("table", "Users")
        load.add_argument("values", '[{"_key": "ada"}]')
        self.assertIs(json.loads(context.execute_command(load.to_command_line())), 1)
        found = json.loads(context.execute_command("select Users --output_columns _key"))
        self.assertEqual(found[0][2:], [["ada"]])
        del context

    def test_contexts_alive_when_the_engine_stops_are_dropped_after_it(self):
        path = os.path.join(os.getcwd(), "stopped.db")
        context = self.lib.Context.new()
        self.assertTrue(context.create_database(path))
        self.assertIs(json.loads(context.execute_command("table_create Tags TABLE_PAT_KEY ShortText")), True)
        command = self.lib.Command.new(self.lib.Context.new(), "status")
        self.assertTrue(self.lib.fin())
        del context, command
        gc.collect()
        # The engine starts again and finds what the stopped context wrote.
        self.assertTrue(self.lib.init())
        context = self.lib.Context.new()
        self.assertTrue(context.open_database(path))
        self.assertIn("Tags", context.execute_command("table_list"))
        del context
