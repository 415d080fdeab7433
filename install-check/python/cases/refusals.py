"""Calls a Python user exploring an API makes that once ended the
interpreter, each in an interpreter of its own (run_alone): a critical and
a neutral answer, a GLib.Error or a Python exception is a clean end, a
signal or a hang is not.  Entry points Python cannot use safely are not
in the data (an AttributeError); what the data now says is checked."""

from support import Case


class Lostrave(Case):
    namespace = "Lostrave-12.09"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            # The allowed texts are a NULL-terminated list, not one text.
            ("attribute is allowed", "assert lib.core_xml_attribute_is_allowed(['a', 'é'], 'é')\n"
                                     "assert not lib.core_xml_attribute_is_allowed(['a'], 'é')\n"
                                     "lib.core_xml_attribute_is_allowed('é', 'a')"),
            ("long attribute", "assert not lib.core_xml_attribute_is_allowed(['a'], 'x' * 2**20)"),
            # The collector takes over a GValue it frees with g_free().
            ("collector", "lib.Collector.new(lib.Connection(), 'a', 'a', GObject.Value())"),
            ("collector set", "GObject.new(lib.Collector).set('a', 'a', GObject.Value())"),
            ("collector key", "GObject.new(lib.Collector).set_key_property('a', GObject.Value())"),
            ("construct", "lib.KeyConfigFile.construct(GObject.TYPE_INT, 'a')"),
            ("collector without its class", "GObject.new(lib.Collector).add_order('a', 'a')"),
            ("builder without its class", "GObject.new(lib.QueryBuilder).get_object_select(1)"),
            ("timestamp free", "lib.Timestamp().free()"),
            ("columns", "lib.SqlQueryResult().set_columns(lib.SqlQueryColumn(), 2**32 - 1)"),
            ("long text parameter", "assert lib.param_spec_longtext('', 'a', 'a', 'a', 0) is None"),
        ])


class Jaskel(Case):
    namespace = "Jaskel-0.2"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("remove", "a = lib.ValueArray.new(4)\na.remove(2147483647)\nassert a.get_length() == 4"),
            ("padding", "a = lib.ValueArray.new(4)\na.insert_padding(1, -2147483648)\n"
                        "assert a.get_length() == 4"),
            ("length", "lib.ValueArray.new(2147483647)"),
            ("construct", "lib.QueryResult.construct(GObject.TYPE_INT, None)"),
            ("boxed value free", "lib.user_function_g_boxed_value_free(GObject.Value())"),
            ("context value", "lib.user_function_value_set_context(1, None)"),
            ("context ref", "lib.UserFunctionContext.unref(1)"),
            # Objects made without what they work on.
            ("query", "q = GObject.new(lib.Query)\nq.get_table()\nq.print_table(None)\n"
                      "q.execute_async(None, None)\nq.init(None)"),
            ("result", "GObject.new(lib.QueryResult).complete()"),
            ("database", "d = GObject.new(lib.Database)\nd.register_common_functions()\n"
                         "d.wal_checkpoint('a')\nd.backup('a')"),
            ("table", "t = GObject.new(lib.Table)\nt.get(1)\nt.register_notify_triggers()"),
            ("transaction", "GObject.new(lib.Transaction).commit_async(None)"),
            ("backup", "lib.Backup.new(lib.Database(), lib.Database())"),
            ("unnamed table", "lib.Database().register_orm_table(lib.Table())"),
            ("row", "lib.Row.new(lib.Table(), 1)"),
            ("next row", "lib.QueryResult().next()"),
            # A blob is bytes with their length; the lock is C only.
            ("blob", "lib.Row().put_blob(1, 1, 1)"),
            ("blob bytes", "lib.Row().put_blob(1, b'ab')"),
            ("lock", "lib.Database().lock()"),
        ])


class Lokett(Case):
    namespace = "Lokett-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("context before init", "c = lib.Context.new()\nassert c.execute_command('status') is None"),
            ("command without properties", "c = GObject.new(lib.Command)\nc.escape_query('a')\n"
                                           "c.to_command_line()\nc.to_path()\nc.execute()"),
        ])


class Rezez(Case):
    namespace = "Rezez-2.4"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("festivals of a date never set", "assert lib.Azor().get_jieri('a') == ''"),
            ("festivals, blank delimiter", "assert lib.Azor().get_jieri(' ') == ''"),
        ])


class Lorisk(Case):
    namespace = "Lorisk-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("sphere", "lib.Geometry.new_sphere(1, 2**32 - 1, 2**32 - 1)"),
            ("box", "lib.Geometry.new_box(1, 1, 1, 2**32 - 1, 1, 1)"),
            ("small sphere", "assert lib.Geometry.new_sphere(1, 8, 6).get_n_vertices() == 63"),
            # No GL context is current here.
            ("renderer", "widgets()\nlib.Renderer.new()"),
            ("program", "widgets()\nGObject.new(lib.Program).use()"),
            ("texture", "widgets()\nGObject.new(lib.Texture).bind(1, 1)"),
            ("matrix floats", "GObject.new(lib.Object).get_world_matrix_floats()"),
            ("program cache free", "lib.ProgramCache().free()"),
            ("uv index", "from gi.repository import Graphene\n"
                         "lib.Geometry().set_uv_n(1, 2**32 - 1, Graphene.Vec2())"),
            ("bare shaders", "assert lib.Shader().equal(lib.Shader())"),
            ("definitions", "lib.Uniforms.new_from_definitions(lib.UniformDefinition(), 2**32 - 1)"),
        ])


class Nebrill(Case):
    namespace = "Nebrill-2.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("interface description", "assert lib.interface_info_parse('a') is None"),
            ("texts", "assert not lib.variant_to_strv(GLib.Variant('s', 'a'))"),
            ("table", "assert lib.variant_to_sv_table(GLib.Variant('s', 'a')) is None"),
            ("structures", "lib.variant_to_struct_array(GLib.Variant('s', 'a'), 1, None)"),
        ])


class LibTorrent(Case):
    namespace = "LibTorrent-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("no trackers", "lib.Torrent().set_trackers([])"),
            ("metainfo without files", "c = GObject.new(lib.CreateTorrent)\nassert not c.props.private\n"
                                       "c.set_comment('a')\nc.add_tracker('a')\nc.get_file_storage()\n"
                                       "c.save_to_buffer()"),
            ("construct", "lib.TorrentInfo.construct_from_hash(GObject.TYPE_INT, '0' * 40)"),
        ])


class Redis(Case):
    namespace = "Redis-0.0"

    def test_calls_end_cleanly(self):
        # The message carries its own length: no caller names more bytes
        # than it holds.
        self.assertCallsEndCleanly([
            ("publish", "lib.Client.new().publish_async('a', b'a', 2**63 - 1, None)"),
            ("publish bytes", "lib.Client.new().publish_async('a', b'a', None)"),
        ])


class Lomeca(Case):
    namespace = "Lomeca-1.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("atomic counter", "lib.atomics_fetch_and_add(1, 1)"),
            ("free list", "lib.FreeList.new().put(1)"),
            ("work free", "lib.ThreadWork().free()"),
            ("round robin", "lib.RRobin.new(2147483647)"),
            ("zeroed closure", "lib.Task().add_both_closure(GObject.Closure(), GObject.Closure())"),
            ("message unref", "lib.Message.new(1).unref()"),
        ])


class Loftan(Case):
    namespace = "Loftan-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("free", "lib.FrameMode().free()"),
        ])


class Lozarn(Case):
    namespace = "Lozarn-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("free", "lib.Joint().free()"),
            ("list free", "lib.joint_list_free(lib.Joint())"),
            ("huge frame", "lib.Skeleton().track_joints_sync([1], 2**32 - 1, 1, None)"),
        ])


class Lopryx(Case):
    namespace = "Lopryx-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("construct", "lib.SimpleSink.construct(GObject.TYPE_INT, GObject.Value())"),
            ("source without its value", "GObject.new(lib.SimpleSource).set_value(1)"),
            ("sink on it", "lib.SimpleSource().add_sink(lib.SimpleSink())"),
        ])


class Lowenda(Case):
    namespace = "Lowenda-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("construct", "widgets()\nlib.DefaultNodeRenderer.construct(GObject.TYPE_INT, None)"),
        ])


class GtkJarnel(Case):
    namespace = "GtkJarnel-1.0"

    def test_calls_end_cleanly(self):
        # The messages that take a document or a buffer by its address.
        calls = ["add_ref_document(1)", "release_document(1)", "set_doc_pointer(1)", "get_sel_text(1)",
                 "get_cur_line(10, 1)", "margin_get_text(0, 1)", "margin_get_styles(0, 1)",
                 "annotation_get_text(0, 1)", "annotation_get_styles(0, 1)", "format_range(1, 1)",
                 "auto_completion_get_current_text(1)", "get_lexer_property_expanded('a', 1)",
                 "send_message(2376, 0, 1)"]
        # Text with its length is bytes; XPM text (or an array of lines, told
        # apart by its first bytes) is C only; a view not realized pastes
        # nothing; a range of an empty document is refused.
        calls += ["add_styled_text(2**31 - 1, 'a')", "add_styled_text(b'a')", "add_text(b'ab')",
                  "append_text(b'ab')", "copy_text(2**31 - 1, 'a')", "marker_define_pixmap(1, '\\xe9')",
                  "register_image(1, 'x' * 2**20)", "get_styled_text_range(1, 2**32 - 1)"]
        self.assertCallsEndCleanly([(call, f"widgets()\nlib.Jarnel.new().{call}") for call in calls]
                                   + [("paste unrealized", "widgets()\nGObject.new(lib.Jarnel).paste()")])


class Couchdb(Case):
    namespace = "Couchdb-0.0"

    def test_calls_end_cleanly(self):
        self.assertCallsEndCleanly([
            ("query options", "q = lib.Query()\nq.props.query_options = {'limit': '10'}\n"
                              "assert q.props.query_options == {'limit': '10'}\n"
                              "assert q.get_option('limit') == '10'"),
            ("info unref", "lib.DocumentInfo().unref()"),
        ])
