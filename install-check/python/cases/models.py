"""The observable models, their GTK tree model, the flow-graph model and
its node editor."""

from support import Case, GLib, load, wait_until, widgets

from gi.repository import GObject


class Model(Case):
    namespace = "Model-0.0"

    def test_a_reference_follows_its_value(self):
        dictionary = self.lib.SimpleDictionary.new()
        dictionary.set_string("name", "before", True)
        dictionary.set_integer("count", 3, False)
        reference = dictionary.get_reference("name")
        changed = []
        reference.connect("changed", lambda reference: changed.append(True))
        dictionary.set_string("name", "after", True)
        self.assertTrue(changed)
        self.assertEqual(self.lib.String.peek(reference.get_value()), "after")
        self.assertEqual(sorted(dictionary.list_keys()), ["count", "name"])
        self.assertEqual(self.lib.Integer.get(dictionary.get_value("count")), 3)

    def test_a_list_tells_what_changed(self):
        simple = GObject.new(self.lib.SimpleList)
        changes = []
        simple.connect("changed", lambda l, position, removed, inserted, more:
                       changes.append((position, removed, inserted)))
        simple.append(self.lib.String.new("a"))
        simple.append(self.lib.String.new("b"))
        simple.remove(0)
        self.assertEqual(changes, [(0, 0, 1), (1, 0, 1), (0, 1, 0)])
        self.assertEqual(simple.n_children(), 1)
        self.assertEqual(self.lib.String.get(simple.get_child(0)), "b")


class ModelGtk(Case):
    namespace = "ModelGtk-0.0"

    def test_a_tree_model_shows_a_row(self):
        model = load("Model-0.0")
        rows = GObject.new(model.SimpleList)
        row = model.SimpleDictionary.new()
        row.set_string("name", "first", True)
        rows.append(row)
        tree = self.lib.GtkTreeModel.new(rows, ["name"], [GObject.TYPE_STRING], True)
        self.assertEqual(tree.get_keys(), ["name"])
        iterator = tree.get_iter_first()
        self.assertIsNotNone(iterator)
        self.assertEqual(tree.get_value(iterator, 0), "first")
        inserted = []
        tree.connect("row-inserted", lambda tree, path, it: inserted.append(path.to_string()))
        second = model.SimpleDictionary.new()
        second.set_string("name", "second", True)
        rows.append(second)
        self.assertEqual(inserted, ["1"])
        self.assertEqual([r[0] for r in tree], ["first", "second"])


class Lopryx(Case):
    namespace = "Lopryx-0.0"

    def test_a_sink_takes_the_linked_source_value(self):
        value = GObject.Value(GObject.TYPE_INT, 0)
        source = self.lib.SimpleSource.new(value)
        sink = self.lib.SimpleSink.new(value)
        a, b = self.lib.SimpleNode.new(), self.lib.SimpleNode.new()
        linked = []
        sink.connect("linked", lambda dock, other: linked.append(other))
        self.assertTrue(a.add_source(source))
        self.assertTrue(b.add_sink(sink))
        self.assertTrue(source.link(sink))
        self.assertEqual(linked, [source])
        self.assertEqual(a.get_sources(), [source])
        self.assertTrue(source.set_value(GObject.Value(GObject.TYPE_INT, 42)))
        self.assertEqual(sink.get_val(), 42)
        self.assertTrue(a.is_recursive_forward(b, False))
        a.unlink_all()
        self.assertFalse(sink.is_linked())

    def test_a_dock_bound_to_a_node_is_an_error_to_add_again(self):
        node = self.lib.SimpleNode.new()
        value = GObject.Value(GObject.TYPE_INT, 0)
        source = self.lib.SimpleSource.new(value)
        self.assertTrue(node.add_source(source))
        with self.assertRaises(GLib.Error) as raised:
            node.add_source(source)
        self.assertGError(raised.exception, self.lib.node_error_quark(),
                          self.lib.NodeError.ALREADY_BOUND)


class Lowenda(Case):
    namespace = "Lowenda-0.0"

    def test_a_node_view_shows_its_nodes(self):
        Gtk = widgets()
        lopryx = load("Lopryx-0.0")
        view = self.lib.NodeView.new()
        self.assertIsInstance(view, Gtk.Container)
        first, second = lopryx.SimpleNode.new(), lopryx.SimpleNode.new()
        view.add_node(first)
        view.add_with_child(second, Gtk.Label(label="second"))
        self.assertEqual(len(view.get_children()), 2)
        self.assertTrue(all(isinstance(child, self.lib.Node) for child in view.get_children()))
        self.assertTrue(GObject.signal_lookup("color-calculation", self.lib.NodeView))
        self.assertTrue(GObject.type_is_a(self.lib.DefaultNodeRenderer, self.lib.NodeRenderer))
        window = Gtk.Window()
        window.add(view)
        window.show_all()
        wait_until(view.get_mapped, "the view mapped")
        view.remove_node(first)
        self.assertEqual(len(view.get_children()), 1)
        window.destroy()
