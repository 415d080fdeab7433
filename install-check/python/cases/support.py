"""What the cases share: loading a namespace as a user would, and running
the main context until what a case waits for has happened."""

import importlib
import unittest

import gi

gi.require_version("GLib", "2.0")
gi.require_version("GObject", "2.0")
gi.require_version("Gio", "2.0")
from gi.repository import GLib  # noqa: E402

# How long a case waits for a signal or an asynchronous call, on a busy
# machine.
WAIT_SECONDS = 60


def load(namespace):
    """The module of NAMESPACE-VERSION, e.g. load("Bayes-0.0")."""
    name, version = namespace.rsplit("-", 1)
    gi.require_version(name, version)
    return importlib.import_module("gi.repository." + name)


def widgets():
    """Gtk, initialised on the display of the environment."""
    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gtk
    initialised, _ = Gtk.init_check(None)
    if not initialised:
        raise AssertionError("GTK found no display")
    return Gtk


def wait_until(condition, what="the condition"):
    """Runs the default main context until CONDITION() holds; fails after
    WAIT_SECONDS."""
    context = GLib.MainContext.default()
    late = []
    source = GLib.timeout_add_seconds(WAIT_SECONDS, lambda: late.append(True) and False)
    try:
        while not condition():
            if late:
                raise AssertionError(f"timed out waiting for {what}")
            context.iteration(True)
    finally:
        if not late:
            GLib.source_remove(source)


def repeat_until(action, condition, what):
    """Calls ACTION at once and then every tenth of a second, from the main
    context, until CONDITION() holds (see wait_until)."""
    action()
    tick = GLib.timeout_add(100, lambda: action() or True)
    try:
        wait_until(condition, what)
    finally:
        GLib.source_remove(tick)


def finish(start, finish_call):
    """Calls START(callback) for an asynchronous call, waits for its
    completion and returns FINISH_CALL(result) (which raises its
    GLib.Error)."""
    results = []
    start(lambda source, result, *data: results.append(result))
    wait_until(lambda: results, "the asynchronous call")
    return finish_call(results[0])


class Case(unittest.TestCase):
    """The cases of one library: NAMESPACE names it (NAMESPACE-VERSION) and
    self.lib is its module."""

    namespace = None

    @classmethod
    def setUpClass(cls):
        cls.lib = load(cls.namespace)

    def assertGError(self, error, domain, code):
        """ERROR (a GLib.Error) is of DOMAIN (a quark or its name) and
        CODE."""
        if isinstance(domain, int):
            domain = GLib.quark_to_string(domain)
        self.assertIsInstance(error, GLib.Error)
        self.assertEqual((error.domain, error.code), (domain, int(code)), error.message)
