# The Python-side package of the debugger's scripting layer: it re-exports
# the built-in module _kez and routes Python's standard streams through the
# debugger's own output.
import sys as _sys

from _kez import *  # noqa: F401,F403
import _kez


class _KezOutputFile(object):
    """A file-like object that writes through the debugger's streams."""

    def __init__(self, stream):
        self._stream = stream
        self.encoding = "UTF-8"
        self.errors = "strict"

    def close(self):
        return None

    def isatty(self):
        return False

    def writable(self):
        return True

    def write(self, text):
        _kez.write(text, stream=self._stream)

    def writelines(self, lines):
        for line in lines:
            self.write(line)

    def flush(self):
        _kez.flush(stream=self._stream)


_sys.stdout = _KezOutputFile(_kez.STDOUT)
_sys.stderr = _KezOutputFile(_kez.STDERR)

# Called before each prompt with the current prompt; a string result
# replaces the prompt.
prompt_hook = None

# The collections that look-ups of pretty-printers, frame filters and type
# printers search after those of object files and program spaces.
pretty_printers = []
frame_filters = {}
type_printers = []
xmethods = []
