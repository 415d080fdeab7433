"""The installed headers' documentation check (.ci/check-annotations) on
small headers of its own: each case is one header and the findings the check
must give for it (none: the check passes)."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(TOP, ".ci", "check-annotations")

HEAD = "#include <glib-object.h>\nG_BEGIN_DECLS\ntypedef struct _XyzThing XyzThing;\n"
TAIL = "G_END_DECLS\n"

GOOD = """/**
 * xyz_thing_dup_name:
 * @thing: the thing
 * @fallback: (nullable): the name when THING has none
 *
 * A copy of the name (the prose of the function, kept as it was).
 *
 * Returns: (transfer full) (nullable): the copy
 */
gchar *xyz_thing_dup_name (XyzThing *thing,
    const gchar *fallback) G_GNUC_WARN_UNUSED_RESULT;
"""

CASES = [
    # name, header body, findings expected (regular expressions)
    ("a documented function", GOOD, []),
    ("functions without parameters that return no pointer need no block",
     "guint xyz_thing_count (void);\nGType xyz_thing_get_type (void) G_GNUC_CONST;\n", []),
    ("an instance parameter under a prose comment",
     "/* Counts.  */\nguint xyz_thing_count (XyzThing *thing);\n",
     [r":5: xyz_thing_count: no documentation block naming it right above it"]),
    ("a pointer returned under a prose comment",
     "/* The name.  */\nconst gchar *xyz_thing_get_name (void);\n",
     [r":5: xyz_thing_get_name: no documentation block naming it right above it"]),
    ("a number taken under no comment",
     "void xyz_thing_resize (XyzThing *thing, guint size);\n",
     [r":4: xyz_thing_resize: no documentation block naming it"]),
    ("a block that names another function",
     "/**\n * xyz_thing_other:\n */\nvoid xyz_thing_set (XyzThing *thing, const char *name);\n",
     [r"xyz_thing_set: the block above names xyz_thing_other"]),
    ("a block with something between it and the function",
     "/**\n * xyz_thing_set:\n */\ntypedef int XyzCount;\n"
     "void xyz_thing_set (XyzThing *thing, const char *name);\n",
     [r"xyz_thing_set: no documentation block naming it"]),
    ("parameters left out, the instance too",
     "/**\n * xyz_thing_move:\n * @x: the column, counted from 0\n */\n"
     "void xyz_thing_move (XyzThing *thing, gint x, gint y);\n",
     [r"xyz_thing_move: parameters not documented: @thing, @y$"]),
    ("a parameter with marks and no description, and one with nothing",
     "/**\n * xyz_thing_set:\n * @thing: a #XyzThing\n * @name: (nullable):\n * @size:\n */\n"
     "void xyz_thing_set (XyzThing *thing, const char *name, gsize size);\n",
     [r"@name: no description after its marks", r"@size: no description after its marks"]),
    ("a description that starts on the next line",
     "/**\n * xyz_thing_set:\n * @thing: a #XyzThing\n * @name: (nullable):\n *   the new name, or %NULL to\n"
     " *   take the name off\n *\n * Renames THING.\n */\n"
     "void xyz_thing_set (XyzThing *thing, const char *name);\n", []),
    ("a parameter the function does not have",
     "/**\n * xyz_thing_set:\n * @thing: a #XyzThing\n * @name: the name\n * @nme: (nullable): the name\n */\n"
     "void xyz_thing_set (XyzThing *thing, const char *name);\n",
     [r"@nme is not one of its parameters \(thing, name\)"]),
    ("a parameter documented twice",
     "/**\n * xyz_thing_set:\n * @thing: a #XyzThing\n * @name: the name\n * @name: (nullable): again\n */\n"
     "void xyz_thing_set (XyzThing *thing, const char *name);\n",
     [r"@name is documented twice"]),
    ("a returned pointer without its transfer",
     "/**\n * xyz_thing_get_label:\n * @thing: a #XyzThing\n *\n * Returns: (nullable): the label\n */\n"
     "const gchar *xyz_thing_get_label (XyzThing *thing);\n",
     [r"returns a pointer: \"Returns:\" lacks"]),
    ("a returned pointer without a Returns line",
     "/**\n * xyz_thing_new:\n *\n * A new thing.\n */\nXyzThing *xyz_thing_new (void);\n",
     [r"xyz_thing_new: returns a pointer without \"Returns: \(transfer \.\.\.\)\""]),
    ("marks the tools do not know",
     "/**\n * xyz_thing_set:\n * @thing: (allow-none): the thing\n"
     " * @name: (transfer fulll): the name\n * @cb: (scope sometimes): called\n */\n"
     "void xyz_thing_set (XyzThing *thing, char *name, GCallback cb);\n",
     [r"unknown mark \"\(allow-none\)\" in @thing", r"transfer \"fulll\" in @name",
      r"scope \"sometimes\" in @cb"]),
    ("out parameters and a function-pointer parameter by name",
     "/**\n * xyz_thing_get_size:\n * @thing: a #XyzThing\n * @width: (out) (optional): the width\n"
     " * @height: (out caller-allocates): the height\n * @visit: (scope call): called for each\n */\n"
     "void xyz_thing_get_size (XyzThing *thing, gint *width, gint *height,\n"
     "    void (*visit) (gpointer data));\n", []),
    ("a format attribute after the parameters, and the variable arguments",
     "/**\n * xyz_thing_log:\n * @thing: a #XyzThing\n * @format: the format\n * @...: its arguments\n */\n"
     "void xyz_thing_log (XyzThing *thing, const char *format, ...) G_GNUC_PRINTF (2, 3);\n"
     "/**\n * xyz_thing_logf:\n * @thing: a #XyzThing\n * @format: the format\n */\n"
     "void xyz_thing_logf (XyzThing *thing, const char *format, ...) G_GNUC_PRINTF (2, 3);\n"
     "/**\n * xyz_thing_logv:\n * @thing: a #XyzThing\n * @format: the format\n * @arguments: its arguments\n */\n"
     "void xyz_thing_logv (XyzThing *thing, const char *format, va_list arguments) G_GNUC_PRINTF (2, 0);\n",
     [r"xyz_thing_logf: parameter not documented: @\.\.\.$"]),
    ("prose in parentheses is not a mark",
     "/**\n * xyz_thing_set:\n * @thing: a #XyzThing\n * @name: (the thing's new name) as text\n */\n"
     "void xyz_thing_set (XyzThing *thing, const char *name);\n", []),
    ("a function right after a type macro without its own semicolon",
     "G_DECLARE_FINAL_TYPE (XyzItem, xyz_item, XYZ, ITEM, GObject)\n"
     "XyzItem *xyz_item_new (void);\n",
     [r":5: xyz_item_new: no documentation block naming it"]),
    ("a type of callback right after the opening of the C declarations",
     "G_END_DECLS\nG_BEGIN_DECLS\ntypedef void (*XyzThingNotify) (XyzThing *thing, gpointer data);\n"
     "/**\n * xyz_thing_watch:\n * @thing: a #XyzThing\n * @notify: (scope forever): called on each change\n"
     " * @data: (closure): data for @notify\n */\n"
     "void xyz_thing_watch (XyzThing *thing, XyzThingNotify notify, gpointer data);\n", []),
    ("a line comment between the opening of the C declarations and a function",
     "G_END_DECLS\nG_BEGIN_DECLS\n// The names (see notes.c).\n"
     "/**\n * xyz_name:\n *\n * Returns: (transfer none): the name\n */\nconst gchar *xyz_name (void);\n", []),
    ("a function after a type macro and the defines that go with it",
     "G_DECLARE_FINAL_TYPE (XyzItem, xyz_item, XYZ, ITEM, GObject)\n#define XYZ_TYPE_ITEM \\\n  (xyz_item_get_type ())\n"
     "void xyz_item_put (XyzItem *item, const char *key, ...);\n",
     [r":7: xyz_item_put: no documentation block naming it"]),
    ("a function that returns a pointer to a struct, and a struct",
     "struct _XyzPoint { int x; int y; };\nstruct _XyzNode *xyz_thing_get_node (XyzThing *thing);\n",
     [r":5: xyz_thing_get_node: no documentation block naming it"]),
    ("a header outside the GLib declarations is not looked at",
     None, []),
]


class CheckAnnotations(unittest.TestCase):
    def run_check(self, body):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "thing.h")
            with open(path, "w", encoding="utf-8") as stream:
                if body is None:
                    stream.write("#include <stdio.h>\nchar *plain_function (char *text);\n")
                else:
                    stream.write(HEAD + body + TAIL)
            run = subprocess.run([sys.executable, CHECK, path], capture_output=True, text=True)
            return run.returncode, run.stdout

    def test_cases(self):
        for name, body, expected in CASES:
            with self.subTest(name):
                status, out = self.run_check(body)
                lines = out.splitlines()
                self.assertEqual(status, 1 if expected else 0, out)
                self.assertEqual(len(lines), len(expected), out)
                for pattern in expected:
                    self.assertTrue(any(re.search(pattern, line) for line in lines), (pattern, out))

    def test_the_tree_lists_its_installed_headers(self):
        # With no path the check finds the headers through the install rules
        # of the CMake files: the Redis client's header is one of them.
        import importlib.machinery
        import importlib.util
        loader = importlib.machinery.SourceFileLoader("check_annotations", CHECK)
        spec = importlib.util.spec_from_loader("check_annotations", loader)
        module = importlib.util.module_from_spec(spec)
        loader.exec_module(module)
        headers = module.installed_headers(TOP)
        self.assertIn(os.path.join(TOP, "stores", "redis", "include", "xevandor", "redis-client.h"), headers)
        self.assertFalse([h for h in headers if "/build" in os.path.relpath(h, TOP)])
        # A rule inside a CMake function installs the headers of the folder
        # that calls it.
        self.assertIn(os.path.join(TOP, "plugins", "hosts", "colour-sensors", "huey", "include", "muchroa",
                                   "huey-device.h"), headers)


if __name__ == "__main__":
    unittest.main()
