"""The search and BitTorrent bindings."""

import os

from support import Case, GLib


class Xapian(Case):
    namespace = "Xapian-1.2"

    def test_documents_are_indexed_and_found(self):
        path = os.path.join(os.getcwd(), "index")
        database = self.lib.WritableDatabase.new(path, self.lib.DatabaseAction.CREATE_OR_OVERWRITE)
        ids = []
        for data, terms in (("first", ["apple", "pie"]), ("second", ["banana", "pie"])):
            document = self.lib.Document.new()
            document.set_data(data)
            for term in terms:
                document.add_term(term)
            self.assertEqual(document.get_termlist_count(), 2)
            added, doc_id = database.add_document(document)
            self.assertTrue(added)
            ids.append(doc_id)
        self.assertEqual(ids, [1, 2])
        self.assertTrue(database.commit())
        enquire = self.lib.Enquire.new(database)
        self.assertEqual(enquire.props.database, database)
        enquire.set_query(self.lib.Query.new_for_term("banana"), 1)
        matches = enquire.get_mset(0, 10)
        self.assertEqual(matches.get_size(), 1)
        # An iterator stands before the first match until it is moved.
        match = matches.get_begin()
        self.assertTrue(match.next())
        self.assertEqual(match.get_document().get_data(), "second")
        self.assertEqual(match.get_doc_id(), 2)
        self.assertFalse(match.next())
        self.assertEqual(self.lib.version_string(), "%d.%d.%d" % (
            self.lib.major_version(), self.lib.minor_version(), self.lib.revision()))

    def test_a_missing_database_is_an_error(self):
        with self.assertRaises(GLib.Error) as raised:
            self.lib.WritableDatabase.new("/nonexistent/folder/index", self.lib.DatabaseAction.OPEN)
        self.assertEqual(raised.exception.domain, GLib.quark_to_string(self.lib.error_quark()))


class LibTorrent(Case):
    namespace = "LibTorrent-0.0"

    def test_a_file_list_from_a_folder(self):
        storage = self.lib.FileStorage.new()
        self.assertEqual(storage.get_size(), 0)
        folder = os.path.join(os.getcwd(), "files")
        os.mkdir(folder)
        for name, data in (("a.txt", b"abc"), ("b.bin", b"de")):
            with open(os.path.join(folder, name), "wb") as stream:
                stream.write(data)
        storage.add_files(folder, None)
        self.assertEqual((storage.get_size(), storage.get_total_size()), (2, 5))
        self.assertEqual(storage.props.total_size, 5)
        create = self.lib.CreateTorrent.new_from_file_storage(storage)
        create.props.comment = "from Python"
        self.assertEqual(create.props.comment, "from Python")

    def test_a_missing_folder_is_an_error(self):
        storage = self.lib.FileStorage.new()
        with self.assertRaises(GLib.Error):
            storage.add_files("/nonexistent/folder", None)

    def test_a_session_and_its_settings(self):
        session = self.lib.Session.new("one")
        seen = []
        session.connect("notify::upload-rate-limit", lambda *args: seen.append(session.props.upload_rate_limit))
        session.props.upload_rate_limit = 1000
        self.assertEqual(seen, [1000])
        self.assertEqual(session.props.name, "one")
