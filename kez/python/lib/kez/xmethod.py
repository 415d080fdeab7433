# The classes Python xmethods are made of, and their registration.
import re

import kez


class XMethod(object):
    """One method a matcher offers, switched on and off by ENABLED."""

    def __init__(self, name):
        self.name = name
        self.enabled = True


class XMethodMatcher(object):
    """Answers match(class_type, method_name) with workers or None."""

    def __init__(self, name):
        self.name = name
        self.enabled = True
        self.methods = None

    def match(self, class_type, method_name):
        raise NotImplementedError("XMethodMatcher match")


class XMethodWorker(object):
    """Knows its argument types and is called with the object first."""

    def get_arg_types(self):
        raise NotImplementedError("XMethodWorker get_arg_types")

    def __call__(self, *args):
        raise NotImplementedError("XMethodWorker __call__")


class SimpleXMethodMatcher(XMethodMatcher):
    """A matcher for one method of the classes whose names match
    CLASS_MATCHER, both regular expressions, carried out by
    METHOD_FUNCTION (called with the object and the arguments)."""

    class SimpleXMethodWorker(XMethodWorker):
        def __init__(self, method_function, arg_types):
            self._arg_types = arg_types
            self._method_function = method_function

        def get_arg_types(self):
            return self._arg_types

        def __call__(self, *args):
            return self._method_function(*args)

    def __init__(self, name, class_matcher, method_matcher, method_function,
                 *arg_types):
        XMethodMatcher.__init__(self, name)
        assert callable(method_function), (
            "The 'method_function' argument to 'SimpleXMethodMatcher' "
            "__init__ method should be a callable.")
        self._method_function = method_function
        self._class_matcher = class_matcher
        self._method_matcher = method_matcher
        self._arg_types = arg_types

    def match(self, class_type, method_name):
        cm = re.match(self._class_matcher, str(class_type.unqualified().tag))
        mm = re.match(self._method_matcher, method_name)
        if cm and mm:
            return SimpleXMethodMatcher.SimpleXMethodWorker(
                self._method_function, self._arg_types)
        return None


def register_xmethod_matcher(locus, matcher, replace=False):
    """Register MATCHER with LOCUS (None for the kez module, else a
    kez.Objfile or kez.Progspace); a matcher of the same name is an error
    unless REPLACE."""
    if locus is None:
        locus = kez
    for index, item in enumerate(locus.xmethods):
        if item.name == matcher.name:
            if not replace:
                raise RuntimeError("Xmethod matcher already registered with "
                                   "%s: %s" % (getattr(locus, "filename",
                                                       "kez"),
                                               matcher.name))
            del locus.xmethods[index]
            break
    locus.xmethods.insert(0, matcher)
