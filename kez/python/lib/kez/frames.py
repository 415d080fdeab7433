# Running the frame filters registered with object files, program spaces
# and the kez module over a backtrace.
import collections
import itertools

import kez
from kez.FrameDecorator import FrameDecorator
from kez.FrameIterator import FrameIterator


def get_priority(filter_item):
    return getattr(filter_item, "priority", 0)


def get_enabled(filter_item):
    return getattr(filter_item, "enabled", False)


def _sort_list():
    """Every registered filter, highest priority first."""
    all_filters = []
    for objfile in kez.objfiles():
        all_filters = all_filters + list(objfile.frame_filters.values())
    all_filters = all_filters + list(
        kez.current_progspace().frame_filters.values())
    all_filters = all_filters + list(kez.frame_filters.values())
    return sorted(all_filters, key=get_priority, reverse=True)


def execute_frame_filters(frame, frame_low, frame_high):
    """The decorators of the frames from FRAME through every enabled
    filter, limited to levels FRAME_LOW up to FRAME_HIGH (-1: no limit; a
    negative FRAME_LOW: that many outermost frames); None when no filter
    is enabled."""
    sorted_list = [f for f in _sort_list() if get_enabled(f)]
    if not sorted_list:
        return None

    frame_iterator = map(FrameDecorator, FrameIterator(frame))
    for ff in sorted_list:
        frame_iterator = ff.filter(frame_iterator)

    if frame_low < 0:
        sliced = collections.deque(maxlen=abs(frame_low))
        for frame_item in frame_iterator:
            sliced.append(frame_item)
        return iter(sliced)
    if frame_high == -1:
        frame_high = None
    return itertools.islice(frame_iterator, frame_low, frame_high)
