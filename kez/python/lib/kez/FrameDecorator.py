# The base of frame decorators: what the backtrace prints of a frame, each
# piece a method a filter's decorator may replace.
import kez


class FrameDecorator(object):
    """Decorate BASE, a kez.Frame or another decorator, passing every piece
    of information through unchanged."""

    def __init__(self, base):
        self._base = base

    def _delegates(self, method):
        """Whether the base is a decorator that has METHOD: a kez.Frame
        has methods of the same names that mean other things."""
        return (not isinstance(self._base, kez.Frame)
                and hasattr(self._base, method))

    @staticmethod
    def _is_limited_frame(frame):
        """Whether FRAME has no source to show arguments and locals of."""
        sal = frame.find_sal()
        return (not sal.symtab or not sal.symtab.filename
                or frame.type() == kez.DUMMY_FRAME
                or frame.type() == kez.SIGTRAMP_FRAME)

    def elided(self):
        if self._delegates("elided"):
            return self._base.elided()
        return None

    def function(self):
        if self._delegates("function"):
            return self._base.function()
        frame = self.inferior_frame()
        if frame.type() == kez.DUMMY_FRAME:
            return "<function called from kez>"
        if frame.type() == kez.SIGTRAMP_FRAME:
            return "<signal handler called>"
        func = frame.function()
        if func is None:
            return frame.pc()
        return str(func)

    def address(self):
        if self._delegates("address"):
            return self._base.address()
        return self.inferior_frame().pc()

    def filename(self):
        if self._delegates("filename"):
            return self._base.filename()
        frame = self.inferior_frame()
        sal = frame.find_sal()
        if not sal.symtab or not sal.symtab.filename:
            return None
        return sal.symtab.filename

    def frame_args(self):
        if self._delegates("frame_args"):
            return self._base.frame_args()
        frame = self.inferior_frame()
        if self._is_limited_frame(frame):
            return None
        return FrameVars(frame).fetch_frame_args()

    def frame_locals(self):
        if self._delegates("frame_locals"):
            return self._base.frame_locals()
        frame = self.inferior_frame()
        if self._is_limited_frame(frame):
            return None
        return FrameVars(frame).fetch_frame_locals()

    def line(self):
        if self._delegates("line"):
            return self._base.line()
        frame = self.inferior_frame()
        if self._is_limited_frame(frame):
            return None
        sal = frame.find_sal()
        if sal:
            return sal.line
        return None

    def inferior_frame(self):
        if self._delegates("inferior_frame"):
            return self._base.inferior_frame()
        return self._base


class SymValueWrapper(object):
    """A symbol and its value (None: read it from the frame)."""

    def __init__(self, symbol, value):
        self.sym = symbol
        self.val = value

    def value(self):
        return self.val

    def symbol(self):
        return self.sym


class FrameVars(object):
    """The arguments and locals of FRAME."""

    def __init__(self, frame):
        self.frame = frame

    def fetch_frame_locals(self):
        lvars = []
        try:
            block = self.frame.block()
        except RuntimeError:
            block = None
        while block is not None:
            if block.is_global or block.is_static:
                break
            for sym in block:
                if sym.is_argument:
                    continue
                if sym.is_variable:
                    lvars.append(SymValueWrapper(sym, None))
            if block.function is not None:
                break
            block = block.superblock
        return lvars

    def fetch_frame_args(self):
        args = []
        try:
            block = self.frame.block()
        except RuntimeError:
            block = None
        while block is not None:
            if block.function is not None:
                break
            block = block.superblock
        if block is not None:
            for sym in block:
                if sym.is_argument:
                    args.append(SymValueWrapper(sym, None))
        return args
