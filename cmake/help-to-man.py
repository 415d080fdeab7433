#!/usr/bin/env python3
"""Writes a program's manual page from the text its --help prints.

Usage: help-to-man.py PROGRAM NAME SUMMARY OUTPUT [--omit HEADING]...
                      [--file PATH=TEXT]... [--environment NAME=TEXT]...

Runs PROGRAM --help.  Lines that start with "Usage:" or that follow it with
the program's name make the synopsis (a banner before them, up to its
"Usage:", opens the description); a line that starts in column 0 and ends
in ":" starts a subsection; an indented line that starts with "-" is an
option, and the more indented lines after it (or the text after its column
of names) describe it; a "Report bugs to" line makes the section on
reporting bugs; every other line is running text.  --omit leaves out the
subsection whose heading starts with HEADING, up to the next blank line
(text that describes the machine the page is made on); each --file adds an
entry to a FILES section, each --environment one to an ENVIRONMENT section.
"""
import re
import os
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e")
    text = re.sub(r"^([.'])", r"\\&\1", text)
    return text.replace("-", "\\-")


def main():
    args = sys.argv[1:]
    program, name, summary, output = args[:4]
    omit, files, environment = [], [], []
    rest = args[4:]
    while rest:
        if rest[0] == "--omit" and len(rest) > 1:
            omit.append(rest[1])
        elif rest[0] == "--file" and len(rest) > 1 and "=" in rest[1]:
            files.append(rest[1].split("=", 1))
        elif rest[0] == "--environment" and len(rest) > 1 and "=" in rest[1]:
            environment.append(rest[1].split("=", 1))
        else:
            sys.exit("help-to-man.py: bad argument %r" % rest[0])
        rest = rest[2:]
    # The page is the same whatever the build's locale: the help is read in
    # the C locale, in plain ASCII.
    env = dict(os.environ, LC_ALL="C")
    run = subprocess.run([program, "--help"], capture_output=True, text=True, env=env)
    lines = (run.stdout + run.stderr).expandtabs(8).splitlines()
    out = ['.TH %s 1 "" "%s" "User Commands"' % (name.upper(), name),
           ".SH NAME", "%s \\- %s" % (name, roff(summary)), ".SH SYNOPSIS"]
    i = 0
    while i < len(lines) and not lines[i].strip():
        i += 1
    # The synopsis: "Usage: ..." lines or indented lines naming the program;
    # what comes before them is a banner.
    synopsis, banner = [], []
    while i < len(lines):
        text = lines[i].strip()
        m = re.match(r"^(.*?)\s*Usage:\s*(.*)$", text)
        if m:
            if m.group(1):
                banner.append(m.group(1))
            text = m.group(2)
        if text.startswith(name + " ") or text == name:
            synopsis.append(text)
        elif synopsis and text:
            break
        elif not synopsis and text:
            banner.append(text)
        i += 1
    for s in synopsis:
        out += [".PP", ".B %s" % name, roff(s[len(name):].strip())]
    out.append(".SH DESCRIPTION")
    if banner:
        out += [".PP"] + [roff(b) for b in banner]
    bugs = []
    option = False
    running = False
    skipping = False
    while i < len(lines):
        line = lines[i]
        i += 1
        text = line.strip()
        if not text:
            option = running = skipping = False
            continue
        if skipping:
            continue
        if text.startswith("Report bugs to"):
            bugs.append(text)
            continue
        if not line.startswith(" ") and text.endswith(":"):
            if any(text.startswith(h) for h in omit):
                skipping = True
                continue
            out += [".SS %s" % roff(text[:-1])]
            option = running = False
            continue
        m = re.match(r"^ {1,4}(-\S.*?)(?:\s{2,}(.*))?$", line)
        if m:
            out += [".TP", ".B %s" % roff(m.group(1).strip())]
            if m.group(2):
                out.append(roff(m.group(2).strip()))
            option = True
            running = False
            continue
        if option and line.startswith("      "):
            out.append(roff(text))
            continue
        option = False
        if not running:
            out.append(".PP")
        out.append(roff(text))
        running = True
    if environment:
        out.append(".SH ENVIRONMENT")
        for variable, text in environment:
            out += [".TP", ".B %s" % roff(variable), roff(text)]
    if files:
        out.append(".SH FILES")
        for path, text in files:
            out += [".TP", ".I %s" % roff(path), roff(text)]
    if bugs:
        out += [".SH REPORTING BUGS"] + [roff(b) for b in bugs]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
