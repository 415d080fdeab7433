#!/usr/bin/python3
"""Writes the introspection data of one GObject library of the build.

Usage: gir-scan.py --gir OUT.gir --warnings OUT.warnings --typelib OUT.typelib
           --namespace NS --nsversion V --package PKG --library NAME -L DIR
           --scanner G-IR-SCANNER --compiler G-IR-COMPILER --c-include HEADER...
           [--prefix IDENTIFIER/SYMBOL]... [--requires PKG]...
           [--with GIR]... [--skip SYMBOL]... [-IDIR]... [-DNAME]...
           INSTALLED=SOURCE...

Runs g-ir-scanner --warn-all over the library's headers (SOURCE, each
installed as INSTALLED below the include folder) and the built library, with
the flags a user of the installed package has: its include folders and
definitions, the pkg-config packages it requires and the introspection data
of those (GObject's always).  The data names the headers a C user includes
(--c-include, as he spells them), which must reach every header scanned
through their #include lines: a reader of the data that compiles C against
it (vapigen's cheader_filename) includes those and nothing else.  The
scanner's warnings are written to OUT.warnings, one a line, sorted, each
naming the header as installed and no line number, so that they can be
compared from build to build; nothing is printed unless the scanner fails.  The .gir is then compiled to OUT.typelib,
which fails the step when the compiler cannot lay the data out.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The introspection data of the system's packages that the libraries build
# on, by pkg-config name.
SYSTEM_GIRS = {
    "glib-2.0": "GLib-2.0", "gobject-2.0": "GObject-2.0", "gio-2.0": "Gio-2.0",
    "gmodule-2.0": "GModule-2.0", "gtk+-3.0": "Gtk-3.0", "gdk-pixbuf-2.0": "GdkPixbuf-2.0",
    "cairo": "cairo-1.0", "cairo-gobject": "cairo-1.0", "pangocairo": "PangoCairo-1.0",
    "libsoup-2.4": "Soup-2.4", "json-glib-1.0": "Json-1.0", "gstreamer-1.0": "Gst-1.0",
    "graphene-gobject-1.0": "Graphene-1.0", "gtksourceview-4": "GtkSource-4",
    "telepathy-glib": "TelepathyGLib-0.12", "dbus-glib-1": "DBusGLib-1.0", "libgda-5.0": "Gda-5.0",
    "gusb": "GUsb-1.0", "colord": "Colord-1.0", "ufo": "Ufo-1.0", "cogl-1.0": "Cogl-1.0",
    "libxml-2.0": "libxml2-2.0",
}
# Gegl-0.4.gir is left out: it names its babl dependency by a pkg-config
# name that Debian's babl does not install (babl-0.1), so the scanner fails
# on it.


def normalized_warnings(log, cwd, installed):
    """The scanner's warnings, each naming its header as installed, without
    line numbers, sorted and without repeats."""
    lines = set()
    for line in log.splitlines():
        if ": Warning: " not in line and ": warning: " not in line:
            continue
        match = re.match(r"^([^:\s]+)(:\d+(:\d+)?)?:", line)
        if match:
            name = os.path.normpath(os.path.join(cwd, match.group(1)))
            line = installed.get(name, match.group(1)) + ":" + line[match.end():]
        lines.add(line)
    return "".join(l + "\n" for l in sorted(lines))


def unreached_headers(c_includes, installed):
    """The installed headers (INSTALLED names, of the SOURCE -> INSTALLED map)
    that no header of C_INCLUDES (as a user includes them) reaches through
    the #include lines of the headers among them."""
    names = sorted(installed.values())
    sources = {name: source for source, name in installed.items()}

    def named(spelling):
        """The installed header a user's or a header's #include names."""
        return [n for n in names if n == spelling or n.endswith("/" + spelling)]

    todo = [n for spelling in c_includes for n in named(spelling)]
    missing = [spelling for spelling in c_includes if not named(spelling)]
    if missing:
        sys.exit("gir-scan: --c-include %s is no header scanned" % ", ".join(missing))
    reached = set(todo)
    while todo:
        name = todo.pop()
        with open(sources[name], encoding="utf-8") as stream:
            text = stream.read()
        folder = os.path.dirname(name)
        for spelling in re.findall(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', text, re.M):
            for other in named(spelling) + named(os.path.join(folder, spelling)):
                if other not in reached:
                    reached.add(other)
                    todo.append(other)
    return [n for n in names if n not in reached]


def main():
    parser = argparse.ArgumentParser()
    for option in ("--gir", "--warnings", "--typelib", "--namespace", "--nsversion", "--package",
                   "--library", "-L", "--scanner", "--compiler"):
        parser.add_argument(option, required=True)
    for option in ("--prefix", "--requires", "--with", "--skip", "--c-include", "-I", "-D"):
        parser.add_argument(option, action="append", default=[])
    parser.add_argument("headers", nargs="+")
    args = parser.parse_args()

    installed, headers, tops = {}, [], []
    for entry in args.headers:
        name, source = entry.split("=", 1)
        installed[os.path.normpath(source)] = name
        headers.append(source)
        top = source[:-len(name)].rstrip("/")
        if source.endswith("/" + name) and top not in tops:
            tops.append(top)

    unreached = unreached_headers(args.c_include, installed)
    if unreached:
        sys.exit("gir-scan: %s-%s: no header of --c-include (%s) includes %s" % (
            args.namespace, args.nsversion, ", ".join(args.c_include), ", ".join(unreached)))

    command = [args.scanner, "--warn-all", "--quiet", "--namespace=" + args.namespace,
               "--nsversion=" + args.nsversion, "--pkg-export=" + args.package,
               "--library=" + args.library, "-L", args.L, "--output", os.path.abspath(args.gir)]
    command += ["--sources-top-dirs=" + top for top in tops]
    command += ["--c-include=" + header for header in args.c_include]
    for prefix in args.prefix:
        identifier, symbol = prefix.split("/")
        command += ["--identifier-prefix=" + identifier, "--symbol-prefix=" + symbol]
    for package in dict.fromkeys(args.requires):
        command.append("--pkg=" + package)
    girs = ["GObject-2.0"] + [SYSTEM_GIRS[r] for r in args.requires if r in SYSTEM_GIRS]
    for gir in dict.fromkeys(girs):
        command.append("--include=" + gir)
    for gir in args.__dict__["with"]:
        command.append("--include-uninstalled=" + os.path.abspath(gir))
    # The include folder of the installed headers first, as their
    # pkg-config file names it.
    command += ["-I" + folder for folder in dict.fromkeys(tops + args.I)]
    command += ["-D" + definition for definition in dict.fromkeys(args.D)]
    if args.skip:
        # A type function that gives a type only once the library has been
        # set up at run time: the scanner's dump could not call it.
        command.append("--symbol-filter-cmd=sed -E 's/^(%s)$/_\\1/'" % "|".join(args.skip))

    work = tempfile.mkdtemp(prefix="gir-scan-", dir=os.path.dirname(os.path.abspath(args.gir)))
    try:
        env = dict(os.environ)
        env.pop("LD_LIBRARY_PATH", None)
        result = subprocess.run(command + headers, cwd=work, env=env, capture_output=True, text=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    log = result.stdout + result.stderr
    if result.returncode != 0 or not os.path.exists(args.gir):
        sys.stderr.write(log)
        sys.exit("gir-scan: the scanner failed on %s-%s" % (args.namespace, args.nsversion))
    with open(args.warnings, "w", encoding="utf-8") as stream:
        stream.write(normalized_warnings(log, work, installed))
    includes = [os.path.dirname(os.path.abspath(gir)) for gir in args.__dict__["with"]]
    compiled = subprocess.run([args.compiler, *["--includedir=" + d for d in dict.fromkeys(includes)],
                               "--output", args.typelib, args.gir], capture_output=True, text=True)
    if compiled.returncode != 0:
        sys.stderr.write(compiled.stdout + compiled.stderr)
        if os.path.exists(args.typelib):
            os.unlink(args.typelib)
        sys.exit("gir-scan: %s does not compile to a typelib" % args.gir)


if __name__ == "__main__":
    main()
