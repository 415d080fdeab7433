"""What the cases share: loading a namespace as a user would, and running
the main context until what a case waits for has happened."""

import importlib
import os
import subprocess
import sys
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


# What a fresh interpreter runs for run_alone: CODE with lib the module of
# NAMESPACE; a Python exception is a clean answer, printed by name.
ALONE = """
import sys
sys.path.insert(0, sys.argv[1])
from support import load, widgets, GLib
from gi.repository import GObject
lib = load(sys.argv[2])
try:
    exec(sys.argv[3])
except AssertionError:
    raise
except Exception as exception:
    print("raised", type(exception).__name__, exception)
"""


def run_alone(namespace, code):
    """Runs the Python statements CODE (lib names the module of NAMESPACE,
    GLib, GObject and widgets() are there) in an interpreter of its own;
    returns its exit status (negative: the signal that ended it, None: it
    did not end in WAIT_SECONDS) and what it printed."""
    try:
        done = subprocess.run([sys.executable, "-c", ALONE, os.path.dirname(os.path.abspath(__file__)),
                               namespace, code], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, errors="replace", timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired as timeout:
        return None, (timeout.stdout or b"").decode(errors="replace")
    return done.returncode, done.stdout


class Case(unittest.TestCase):
    """The cases of one library: NAMESPACE names it (NAMESPACE-VERSION) and
    self.lib is its module."""

    namespace = None

    @classmethod
    def setUpClass(cls):
        cls.lib = load(cls.namespace)

    def assertCallsEndCleanly(self, calls):
        """Each of CALLS, (what, Python statements) pairs, run alone (see
        run_alone), ends with status 0: a critical, a GLib.Error or a
        Python exception is an answer, a signal or a hang is not."""
        for what, code in calls:
            with self.subTest(what):
                status, output = run_alone(self.namespace, code)
                self.assertEqual(status, 0, f"{code}\n{output}")

    def assertGError(self, error, domain, code):
        """ERROR (a GLib.Error) is of DOMAIN (a quark or its name) and
        CODE."""
        if isinstance(domain, int):
            domain = GLib.quark_to_string(domain)
        self.assertIsInstance(error, GLib.Error)
        self.assertEqual((error.domain, error.code), (domain, int(code)), error.message)
