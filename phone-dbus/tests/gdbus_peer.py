#!/usr/bin/python3
"""Checks our server with GLib's own command-line client on the private bus.

    gdbus_peer.py GROUP.iface TEST-PROGRAM [CALL-CASES-FILE]

Runs TEST-PROGRAM --serve (every interface of the group served by the
library with the round-trip test's implementations), then for every
interface compares "gdbus introspect" with the interface description, and
runs the "gdbus call" cases of the group: lines of
    PATH METHOD ARGS... => EXPECTED-OUTPUT   (or "=> !ERROR-TEXT")."""

import importlib.util
import os
import shlex
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "nebrill_gen", os.path.join(HERE, "..", "tools", "nebrill-gen.py"))
gen = importlib.util.module_from_spec(spec)
spec.loader.exec_module(gen)
sys.path.insert(0, os.path.join(HERE, "..", "..", "testing"))
from private_bus import PrivateBus  # noqa: E402


def gdbus(*args):
    return subprocess.run(["gdbus"] + list(args), capture_output=True, text=True, timeout=60)


def main():
    iface_file, program = sys.argv[1], sys.argv[2]
    cases = sys.argv[3] if len(sys.argv) > 3 else None
    core = os.path.join(HERE, "..", "core", "nebrill-core.iface")
    if os.path.abspath(core) != os.path.abspath(iface_file):
        gen.parse(core, gen.MODEL)
    interfaces = [it for it in gen.parse(iface_file, gen.MODEL) if isinstance(it, gen.Interface)]
    server = subprocess.Popen([program, "--serve"], stdout=subprocess.PIPE, text=True)
    failures = []
    try:
        name = ""
        while not name.startswith(":"):
            name = server.stdout.readline().strip()
        for iface in interfaces:
            for sync in (False, True):
                path = "/org/nebrill/test/" + gen.sync_prefix(iface, sync)[len("nebrill_"):]
                out = gdbus("introspect", "--session", "--dest", name, "--object-path", path, "--xml")
                if out.returncode != 0:
                    failures.append("%s: %s" % (path, out.stderr))
                    continue
                node = ET.fromstring(out.stdout)
                found = node.find("interface[@name='%s']" % iface.dbus_name)
                if found is None:
                    failures.append("%s: %s not served" % (path, iface.dbus_name))
                    continue
                methods = [(m.get("name"),
                            [(a.get("name"), a.get("type"), a.get("direction")) for a in m.findall("arg")])
                           for m in found.findall("method")]
                want = [(m.name, [(a.name, a.sig, "in") for a in m.ins]
                         + [(a.name, a.sig, "out") for a in m.outs]) for m in iface.methods]
                if methods != want:
                    failures.append("%s methods: %r != %r" % (path, methods, want))
                signals = [(s.get("name"), [(a.get("name"), a.get("type")) for a in s.findall("arg")])
                           for s in found.findall("signal")]
                want = [(s.name, [(a.name, a.sig) for a in s.args]) for s in iface.signals]
                if signals != want:
                    failures.append("%s signals: %r != %r" % (path, signals, want))
                props = [(p.get("name"), p.get("type"), p.get("access")) for p in found.findall("property")]
                if props != [(n, t, "readwrite") for n, t in iface.properties]:
                    failures.append("%s properties: %r" % (path, props))
        for line in open(cases, encoding="utf-8") if cases else []:
            if not line.strip() or line.startswith("#"):
                continue
            call, expected = (part.strip() for part in line.split("=>"))
            words = call.split(None, 2)
            cmd = ["call", "--session", "--dest", name, "--object-path", words[0],
                   "--method", words[1], "--"] + (shlex.split(words[2]) if len(words) > 2 else [])
            out = gdbus(*cmd)
            if expected.startswith("!"):
                if out.returncode == 0 or expected[1:] not in out.stderr:
                    failures.append("%s: wanted error %r, got %r %r" % (call, expected[1:], out.stdout, out.stderr))
            elif out.returncode != 0 or out.stdout.strip() != expected:
                failures.append("%s: wanted %r, got %r %r" % (call, expected, out.stdout.strip(), out.stderr))
    finally:
        server.kill()
        server.wait()
    for f in failures:
        print("FAIL", f)
    print("%d interfaces checked, %d failures" % (len(interfaces), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    with PrivateBus():
        main()
