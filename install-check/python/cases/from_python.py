"""What Python lets through that C code must refuse: signals emitted with
None where the handler needs an object or a text, lists holding None (and
zeroed records), and interfaces implemented in Python that leave a virtual
method out, return None from it or raise.  Each call runs in an
interpreter of its own (run_alone) and must end with a critical and a
neutral answer; the implemented virtual methods must be the ones called."""

from support import Case, run_alone

# A class implementing INTERFACE (of lib) in Python and nothing else.
EMPTY = "S = type(GObject.Object)('S', (GObject.Object, lib.{interface}), {{}})\n"


class Refusals(Case):
    def assertRefused(self, calls):
        """Each of CALLS, (what, Python statements) pairs, run alone, logs
        a critical and ends with status 0."""
        for what, code in calls:
            with self.subTest(what):
                status, output = run_alone(self.namespace, code)
                self.assertEqual(status, 0, f"{code}\n{output}")
                self.assertIn("CRITICAL", output, code)


class Lojiva(Refusals):
    namespace = "Lojiva-0.0"

    def test_refused(self):
        self.assertRefused([
            ("word check with None", "lib.SpellEntry.new().emit('word-check', None)"),
            ("languages holding None", "lib.SpellEntry.new().set_active_languages([None])"),
        ])


class Mongo(Refusals):
    namespace = "Mongo-0.0"

    def test_refused(self):
        self.assertRefused([
            ("request read with None", "assert not GObject.new(lib.Server).emit('request-read', None, None)"),
        ])


class Xewilmot(Refusals):
    namespace = "Xewilmot-0.0"

    def test_refused(self):
        self.assertRefused([
            ("error with None", "GObject.new(lib.RpcBridge).emit('error', None, None)"),
        ])


class Lostrave(Refusals):
    namespace = "Lostrave-12.09"

    def test_empty_slots_refused(self):
        self.assertRefused([
            (f"{interface}.{method}", EMPTY.format(interface=interface) + f"S().{method}()")
            for interface, method in [
                ("QueryResult", "get_columns"), ("QueryResult", "get_objects"), ("QueryResult", "get_rows"),
                ("QueryResult", "get_column_names"), ("WorkspaceStorage", "get_path"),
                ("WorkspaceStorage", "list_children"),
            ]
        ])

    def test_slots_implemented(self):
        self.assertCallsEndCleanly([
            ("query result", "called = []\n"
                             "class Q(GObject.Object, lib.QueryResult):\n"
                             "    def do_get_columns(self): called.append('columns'); return []\n"
                             "    def do_get_rows(self): called.append('rows'); return []\n"
                             "    def do_get_objects(self): called.append('objects'); return None\n"
                             "assert Q().get_columns() == [] and Q().get_rows() == []\n"
                             "Q().get_objects()\n"
                             "assert called == ['columns', 'rows', 'objects'], called"),
            ("workspace storage", "class W(GObject.Object, lib.WorkspaceStorage):\n"
                                  "    def do_get_path(self): return '/top/child'\n"
                                  "    def do_list_children(self): return []\n"
                                  "assert W().get_path() == '/top/child'\n"
                                  "assert W().list_children()[0] == []"),
            ("implemented returning None", "class W(GObject.Object, lib.WorkspaceStorage):\n"
                                           "    def do_get_path(self): return None\n"
                                           "    def do_list_children(self): return None\n"
                                           "assert W().get_path() is None\n"
                                           "W().list_children()"),
        ])

    def test_user_lookups_c_only(self):
        # Python cannot set a parameter's value, and PyGObject copies each
        # record of the list it is given (a None ends the process there).
        for name in ("new", "get", "query"):
            self.assertFalse(hasattr(self.lib.User, name), name)


class MuvexMudrak(Refusals):
    namespace = "MuvexMudrak-0.0"

    def test_refused(self):
        self.assertRefused([
            (method, EMPTY.format(interface="JingleTransportIface") + f"S().{method}")
            for method in ("get_local_candidates()", "get_remote_candidates()", "get_transport_type()")
        ] + [
            ("features holding None", "assert lib.caps_hash_compute_from_lists([None], [], []) is None"),
            ("identities holding None", "assert lib.caps_hash_compute_from_lists([], [None], []) is None"),
            ("forms holding None", "assert lib.caps_hash_compute_from_lists([], [], [None]) is None"),
        ])

    def test_transport_implemented(self):
        self.assertCallsEndCleanly([
            ("transport", "class T(GObject.Object, lib.JingleTransportIface):\n"
                          "    def do_get_transport_type(self): return lib.JingleTransportType.RAW_UDP\n"
                          "    def do_get_local_candidates(self): return []\n"
                          "assert T().get_transport_type() == lib.JingleTransportType.RAW_UDP\n"
                          "assert T().get_local_candidates() == []"),
        ])


class MuvexMulpen(Refusals):
    namespace = "MuvexMulpen-0.0"

    def test_refused(self):
        self.assertRefused([
            ("features holding None", "assert lib.caps_hash_compute_from_lists([None], [], []) is None"),
            ("identities holding None", "assert lib.caps_hash_compute_from_lists([], [None], []) is None"),
        ])


class Lovane(Refusals):
    namespace = "Lovane-0.0"

    def test_refused(self):
        gtk = "Gtk = widgets()\nbuffer = Gtk.TextBuffer()\nbuffer.set_text('a\\nb\\nc')\n"
        self.assertRefused([
            ("new with zeroed iterators", gtk + "assert lib.FoldRegion.new(buffer, Gtk.TextIter(), Gtk.TextIter()) is None"),
            ("bounds with zeroed iterators", gtk + "r = lib.FoldRegion.new(buffer, buffer.get_start_iter(), "
                                                   "buffer.get_end_iter())\n"
                                                   "r.set_bounds(Gtk.TextIter(), buffer.get_end_iter())"),
        ])


class LibTorrent(Refusals):
    namespace = "LibTorrent-0.0"

    def test_refused(self):
        self.assertRefused([("trackers holding None", "lib.Torrent().set_trackers([None])")])


class Waveform(Refusals):
    namespace = "Waveform-0.0"

    def test_refused(self):
        self.assertRefused([("readings holding None", "assert not lib.Data().add([None])")])


class CallableFromCOnly(Case):
    """Functions that take a plain array of records are C only."""

    def assertCOnly(self, names):
        for name in names:
            self.assertFalse(hasattr(self.lib, name), name)


class Nebrill(CallableFromCOnly):
    namespace = "Nebrill-2.0"

    def test_array_free_c_only(self):
        self.assertCOnly(["gsm_call_detail_array_free", "data_world_country_array_free",
                          "time_wakeup_alarm_array_free"])
        self.assertFalse(hasattr(self.lib.GSMCallDetail, "array_free"))


class Lonbir(CallableFromCOnly):
    namespace = "Lonbir-1.0"

    def test_marshallers_c_only(self):
        self.assertCOnly(["marshal_BOOLEAN__POINTER", "marshal_BOOLEAN__CHAR_POINTER"])
