# An iterator over the frames of a backtrace, oldest last.
import itertools


class FrameIterator(object):
    """Walk the frames from FRAME_OBJ outwards, one kez.Frame at a time."""

    def __init__(self, frame_obj):
        super(FrameIterator, self).__init__()
        self.frame = frame_obj

    def __iter__(self):
        return self

    def next(self):
        result = self.frame
        if result is None:
            raise StopIteration
        self.frame = result.older()
        return result

    def __next__(self):
        return self.next()
