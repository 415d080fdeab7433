#!/usr/bin/env python3
"""Writes a program's manual page from the text its --help prints.

Usage: help-to-man.py PROGRAM NAME SUMMARY OUTPUT

Runs PROGRAM --help.  Lines that start with "Usage:" or that follow it with
the program's name make the synopsis; a line that starts in column 0 and
ends in ":" starts a subsection; an indented line that starts with "-" is
an option, and the more indented lines after it (or the text after its
column of names) describe it; every other line is running text.
"""
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e")
    text = re.sub(r"^([.'])", r"\\&\1", text)
    return text.replace("-", "\\-")


def main():
    program, name, summary, output = sys.argv[1:5]
    run = subprocess.run([program, "--help"], capture_output=True, text=True)
    lines = (run.stdout + run.stderr).expandtabs(8).splitlines()
    out = ['.TH %s 1 "" "%s" "User Commands"' % (name.upper(), name),
           ".SH NAME", "%s \\- %s" % (name, roff(summary)), ".SH SYNOPSIS"]
    i = 0
    synopsis = []
    while i < len(lines) and not synopsis:
        if lines[i].strip():
            break
        i += 1
    # The synopsis: "Usage: ..." lines or indented lines naming the program.
    while i < len(lines):
        text = lines[i].strip()
        text = re.sub(r"^Usage:\s*", "", text)
        if text.startswith(name + " ") or text == name:
            synopsis.append(text)
        elif synopsis and text:
            break
        elif not synopsis and text and not text.startswith(name):
            out.append(".PP")
            out.append(roff(text))
        i += 1
    for s in synopsis:
        out += [".PP", ".B %s" % name, roff(s[len(name):].strip())]
    out.append(".SH DESCRIPTION")
    option = False
    running = False
    while i < len(lines):
        line = lines[i]
        i += 1
        text = line.strip()
        if not text:
            option = running = False
            continue
        if not line.startswith(" ") and text.endswith(":"):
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
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
