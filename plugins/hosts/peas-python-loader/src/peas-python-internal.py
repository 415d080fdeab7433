# The policy half of the Python plug-in loader.  It runs once, in the private
# module "libpeas-internal"; the native half sets these names before it runs:
# ALREADY_INITIALIZED, PRGNAME, PEAS_PYEXECDIR, GETTEXT_PACKAGE and
# PEAS_LOCALEDIR, and replaces Hooks.failed on the hooks object with its own
# reporter.

import gc
import gettext
import os
import signal
import sys
import traceback


class FailedError(BaseException):
    """Raised by failed(); derived from BaseException so that ordinary
    handlers let it through to the native side."""
    pass


class Hooks(object):
    def __init__(self):
        if not ALREADY_INITIALIZED:
            signal.signal(signal.SIGINT, signal.SIG_DFL)

        sys.argv = [PRGNAME]

        # The first entry is the interpreter's start-up folder; plug-in
        # support modules come from the installation instead.
        if sys.path:
            sys.path.pop(0)
        sys.path.insert(0, PEAS_PYEXECDIR)

        gettext.install(GETTEXT_PACKAGE, PEAS_LOCALEDIR)

        self.__module_cache = {}
        self.__extension_cache = {}

    @staticmethod
    def failed(msg):
        raise FailedError(msg)

    @staticmethod
    def format_plugin_exception():
        # The plug-in's own frames only: this file's frames tell its author
        # nothing.
        etype, value, tb = sys.exc_info()
        frames = [f for f in traceback.extract_tb(tb) if f.filename != __file__]
        text = ''.join(traceback.format_list(frames))
        text += ''.join(traceback.format_exception_only(etype, value))
        if frames:
            text = 'Traceback (most recent call last):\n' + text
        return text

    def call(self, name, args, return_type):
        try:
            result = getattr(self, name)(*args)

        except FailedError:
            raise

        except:
            self.failed("Failed to run internal Python hook '%s':\n%s" %
                        (name, traceback.format_exc()))

        if result is not None and not isinstance(result, return_type):
            self.failed("Failed to run internal Python hook '%s': "
                        "expected %s, got %s" % (name, return_type, result))

        return result

    def load(self, filename, module_dir, module_name):
        try:
            return self.__module_cache[filename]

        except KeyError:
            pass

        if module_name in sys.modules:
            self.__module_cache[filename] = None
            self.failed("Error loading plugin '%s': "
                        "module name '%s' has already been used" %
                        (filename, module_name))

        if module_dir not in sys.path:
            sys.path.insert(0, module_dir)

        try:
            module = __import__(module_name)

        except:
            self.__module_cache[filename] = None
            self.failed("Error importing plugin '%s':\n%s" %
                        (module_name, self.format_plugin_exception()))

        self.__extension_cache[module] = {}
        self.__module_cache[filename] = module
        return module

    def find_extension_type(self, gtype, module):
        module_cache = self.__extension_cache[module]

        try:
            return module_cache[gtype]

        except KeyError:
            pass

        names = getattr(module, '__all__', None)
        if names is None:
            names = list(module.__dict__)

        for name in names:
            value = getattr(module, name, None)
            if not isinstance(value, type):
                continue

            value_gtype = getattr(value, '__gtype__', None)
            if value_gtype is not None and value_gtype.is_a(gtype):
                module_cache[gtype] = value
                return value

        module_cache[gtype] = None
        return None

    def garbage_collect(self):
        gc.collect()

    def all_plugins_unloaded(self):
        pass

    def exit(self):
        gc.collect()


if os.getenv('PEAS_PYTHON_PROFILE') is not None:
    import cProfile
    import pstats
    import threading

    class ProfilingHooks(Hooks):
        def __init__(self):
            super(ProfilingHooks, self).__init__()

            keys = [k for k in os.environ['PEAS_PYTHON_PROFILE'].split(';') if k]
            self.__sort_keys = keys or ['cumulative']
            self.__profiles = []
            self.__lock = threading.Lock()

            threading.setprofile(self.__start_thread)
            self.__start_profile()

        def __start_profile(self):
            profile = cProfile.Profile()
            with self.__lock:
                self.__profiles.append(profile)
            profile.enable()

        def __start_thread(self, frame, event, arg):
            sys.setprofile(None)
            self.__start_profile()

        def all_plugins_unloaded(self):
            with self.__lock:
                profiles = list(self.__profiles)

            stats = None
            for profile in profiles:
                profile.disable()
                if stats is None:
                    stats = pstats.Stats(profile, stream=sys.stdout)
                else:
                    stats.add(profile)
                profile.enable()

            if stats is not None:
                stats.sort_stats(*self.__sort_keys).print_stats()
                sys.stdout.flush()

        def exit(self):
            threading.setprofile(None)
            with self.__lock:
                for profile in self.__profiles:
                    profile.disable()

            super(ProfilingHooks, self).exit()

    hooks = ProfilingHooks()

else:
    hooks = Hooks()
