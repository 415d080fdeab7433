#!/usr/bin/python3
"""An independent service on the private bus (python3-dbus) that answers the
generated round-trip test of one group of interfaces in place of the
library's own server.

    peer_service.py GROUP.iface TEST-PROGRAM [test arguments]

For every interface of the description it answers at the paths the test
uses, checks the arguments it receives against the representative values
of tests/roundtrip.c and replies with them; the "org.nebrill.Test" control
interface at "/" makes it fail calls (Fail) and send signals (Emit).  The
test program runs with RT_PEER naming this service; its status is ours."""

import importlib.util
import os
import subprocess
import sys

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
from gi.repository import GLib

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "nebrill_gen", os.path.join(HERE, "..", "tools", "nebrill-gen.py"))
gen = importlib.util.module_from_spec(spec)
spec.loader.exec_module(gen)
sys.path.insert(0, os.path.join(HERE, "..", "..", "testing"))
from private_bus import PrivateBus  # noqa: E402

INT = -123456


def sv_table():
    return dbus.Dictionary({"alpha": dbus.Int32(1, variant_level=1),
                            "beta": dbus.String("two", variant_level=1),
                            "gamma": dbus.Dictionary({"x": dbus.Boolean(True, variant_level=1)},
                                                     signature="sv", variant_level=1)},
                           signature="sv")


def enum_value(e):
    strings = [s for _, s in e.members]
    for i in range(len(strings) - 1, -1, -1):
        if strings.index(strings[i]) == i:
            return i


def value(arg):
    """The representative value of ARG, as the C fixture makes it."""
    sig = arg.sig
    if arg.enum:
        return arg.enum.members[enum_value(arg.enum)][1]
    if arg.enum_array:
        e = arg.enum_array
        return dbus.Array([e.members[enum_value(e)][1], e.members[0][1], e.members[1][1]],
                          signature="s")
    if arg.struct:
        items = []
        for i in range(5):
            fields = []
            for name, fsig in arg.struct.fields:
                if fsig == "s":
                    fields.append("%s %d" % (name, i))
                elif fsig == "i":
                    fields.append(dbus.Int32(i * 10 + 1))
                elif fsig in gen.MODEL.enums:
                    members = gen.MODEL.enums[fsig].members
                    fields.append(members[i % len(members)][1])
                else:
                    fields.append(sv_table())
            items.append(dbus.Struct(fields, signature=arg.struct.signature[1:-1]))
        return dbus.Array(items, signature=arg.struct.signature)
    return {"s": lambda: "%s-\u00e4\u00f6" % arg.name,
            "o": lambda: dbus.ObjectPath("/org/nebrill/test/%s" % arg.name),
            "b": lambda: dbus.Boolean(True), "i": lambda: dbus.Int32(INT),
            "u": lambda: dbus.UInt32(4000000000), "y": lambda: dbus.Byte(0xA5),
            "v": lambda: dbus.Struct((dbus.Int32(5), "five", dbus.Array([dbus.Byte(1), dbus.Byte(2)],
                                                                       signature="y")),
                                     signature="isay", variant_level=1),
            "a{sv}": sv_table,
            "a{ss}": lambda: dbus.Dictionary({"europe": "berlin", "asia": "tokyo"}, signature="ss"),
            "a{si}": lambda: dbus.Dictionary({"dim": dbus.Int32(10), "lock": dbus.Int32(-3)},
                                             signature="si"),
            "as": lambda: dbus.Array(["element %d" % i for i in range(5)], signature="s"),
            "aa{sv}": lambda: dbus.Array([sv_table() for _ in range(3)], signature="a{sv}")}[sig]()


class Peer:
    def __init__(self, bus, interfaces):
        self.bus = bus
        self.paths = {}
        for iface in interfaces:
            for sync in (False, True):
                short = gen.sync_prefix(iface, sync)[len("nebrill_"):]
                self.paths["/org/nebrill/test/" + short] = iface
        self.fail = ""
        self.problems = []
        self.roaming = False

    def reply(self, msg, args, signature):
        reply = dbus.lowlevel.MethodReturnMessage(msg)
        if args:
            reply.append(*args, signature=signature)
        self.bus.send_message(reply)

    def control(self, msg):
        args = msg.get_args_list()
        if msg.get_member() == "Fail":
            self.fail = str(args[0])
        elif msg.get_member() == "Emit":
            path, iface_name, member = (str(a) for a in args)
            iface = self.paths[path]
            signal = next(s for s in iface.signals if s.name == member)
            out = dbus.lowlevel.SignalMessage(path, iface_name, member)
            if signal.args:
                out.append(*[value(a) for a in signal.args],
                           signature="".join(a.sig for a in signal.args))
            self.bus.send_message(out)
        self.reply(msg, [], "")

    def properties(self, msg, iface):
        args = msg.get_args_list()
        if msg.get_member() == "Set":
            self.roaming = bool(args[2])
            self.reply(msg, [], "")
        elif msg.get_member() == "Get":
            self.reply(msg, [dbus.Boolean(self.roaming, variant_level=1)], "v")
        else:
            self.reply(msg, [dbus.Dictionary({"RoamingAllowed": dbus.Boolean(self.roaming)},
                                             signature="sv")], "a{sv}")

    def __call__(self, bus, msg):
        if msg.get_type() != dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL:
            return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
        path = msg.get_path()
        if path == "/" and msg.get_interface() == "org.nebrill.Test":
            self.control(msg)
            return dbus.lowlevel.HANDLER_RESULT_HANDLED
        iface = self.paths.get(path)
        if iface is None:
            return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
        if msg.get_interface() == "org.freedesktop.DBus.Properties":
            self.properties(msg, iface)
            return dbus.lowlevel.HANDLER_RESULT_HANDLED
        method = next((m for m in iface.methods if m.name == msg.get_member()), None)
        if method is None or msg.get_interface() != iface.dbus_name:
            self.bus.send_message(dbus.lowlevel.ErrorMessage(
                msg, "org.freedesktop.DBus.Error.UnknownMethod", "no such method"))
            return dbus.lowlevel.HANDLER_RESULT_HANDLED
        got = msg.get_args_list()
        want = [value(a) for a in method.ins]
        # Values of another type can compare equal (an "o" to its "s", a "u"
        # to an "i"): the body's signature and the reply flag are checked too.
        signature = "".join(a.sig for a in method.ins)
        if (msg.get_signature() or "") != signature:
            self.problems.append("%s.%s: signature %r, not %r"
                                 % (iface.dbus_name, method.name, msg.get_signature(), signature))
        if msg.get_no_reply() != (method.kind == "noreply"):
            self.problems.append("%s.%s: no-reply flag %r" % (iface.dbus_name, method.name,
                                                              msg.get_no_reply()))
        if len(got) != len(want) or any(g != w for g, w in zip(got, want)):
            self.problems.append("%s.%s: got %r" % (iface.dbus_name, method.name, got))
            self.bus.send_message(dbus.lowlevel.ErrorMessage(
                msg, "org.freedesktop.DBus.Error.InvalidArgs", "unexpected arguments"))
        elif method.kind == "noreply":
            pass
        elif self.fail:
            self.bus.send_message(dbus.lowlevel.ErrorMessage(msg, self.fail, "failing on request"))
        else:
            self.reply(msg, [value(a) for a in method.outs], "".join(a.sig for a in method.outs))
        return dbus.lowlevel.HANDLER_RESULT_HANDLED


def main():
    iface_file, program = sys.argv[1], sys.argv[2:]
    for path in sorted(set(os.path.join(os.path.dirname(iface_file), "..", d, f)
                           for d in ("core",) for f in ("nebrill-core.iface",))):
        if os.path.abspath(path) != os.path.abspath(iface_file):
            gen.parse(path, gen.MODEL)  # the shared error domain and enumerations
    interfaces = [it for it in gen.parse(iface_file, gen.MODEL) if isinstance(it, gen.Interface)]
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    peer = Peer(bus, interfaces)
    bus.add_message_filter(peer)
    loop = GLib.MainLoop()
    env = dict(os.environ, RT_PEER=bus.get_unique_name())
    child = subprocess.Popen(program, env=env)
    status = []

    def done(pid, code):
        status.append(os.waitstatus_to_exitcode(code))
        loop.quit()

    GLib.child_watch_add(GLib.PRIORITY_DEFAULT, child.pid, done)
    loop.run()
    for problem in peer.problems:
        print("peer:", problem, file=sys.stderr)
    sys.exit(status[0] if status[0] != 0 else (1 if peer.problems else 0))


if __name__ == "__main__":
    with PrivateBus():
        main()
