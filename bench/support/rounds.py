"""Rounds of a benchmark: each side (our code, and the anchor it is held
against) runs several times, interleaved round by round so that drift of
the machine hits both alike, and each row prints the minimum and median of
both sides with the ratio of ours to the anchor for each, and the median of
the ratios of the two sides round by round ("paired"), which a machine
whose speed wanders from round to round disturbs least.

    import os, sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    import rounds

    ours, anchor = rounds.interleave(rounds.count(), run_ours, run_anchor)
    rounds.print_header("s")
    rounds.print_row("extract", ours, anchor)

A ratio above 1 always means ours is slower (or bigger): for times it is
ours over the anchor, for rates the anchor over ours.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

DEFAULT_ROUNDS = 7


def count(fallback=DEFAULT_ROUNDS):
    """Rounds from the environment (BENCH_ROUNDS) or the fallback."""
    try:
        n = int(os.environ.get("BENCH_ROUNDS", fallback))
    except ValueError:
        n = fallback
    return max(1, n)


def interleave(n, *sides):
    """Runs every side once per round, in turn, n rounds; returns one list
    of measures per side."""
    samples = [[] for _ in sides]
    for _ in range(n):
        for i, side in enumerate(sides):
            samples[i].append(side())
    return samples


def best(values, higher_is_better=False):
    return max(values) if higher_is_better else min(values)


def ratio(ours, anchor, higher_is_better=False):
    if higher_is_better:
        return anchor / ours if ours else 0.0
    return ours / anchor if anchor else 0.0


def paired_ratio(ours, anchor, higher_is_better=False):
    """The median of the ratios round by round; 0 when the two sides did
    not run the same rounds (the row then prints "-")."""
    if not ours or len(ours) != len(anchor):
        return 0.0
    return statistics.median(ratio(o, a, higher_is_better) for o, a in zip(ours, anchor))


def figure(x):
    """A figure in at most 12 columns: whole above a thousand, else with
    enough decimals to compare."""
    a = abs(x)
    if a >= 1e12 or (0 < a < 1e-3):
        return "%.4g" % x
    if a >= 1000:
        return "%.0f" % x
    return "%.3f" % x


def run_with_peak(argv, stdout=None, stderr=None):
    """Runs ARGV to its end; returns its exit status, wall time, processor
    time (user + system, its children's included) and peak resident size
    in MB.  The peak is the one /usr/bin/time saw of its child: a process
    forked straight from this interpreter counts in its own peak what the
    interpreter held when it forked, a floor above what a small program
    needs."""
    with tempfile.NamedTemporaryFile(mode="r", prefix="rounds-peak-") as peak:
        start = time.monotonic()
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name]
                                + list(argv), stdout=stdout, stderr=stderr)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.monotonic() - start
        words = peak.read().split()
    kilobytes = int(words[-1]) if words and words[-1].isdigit() else 0
    return (os.waitstatus_to_exitcode(status), wall,
            usage.ru_utime + usage.ru_stime, kilobytes / 1024.0)


def load_average():
    """The system's one-minute load average as /proc gives it, or "?"."""
    try:
        with open("/proc/loadavg") as f:
            return f.read().split()[0]
    except OSError:
        return "?"


def print_header(unit="", out=sys.stdout):
    out.write("%-28s %12s %12s %12s %12s %8s %8s %8s\n"
              % ("", "ours best", "ours median", "anchor best", "anchor med.", "ratio", "ratio", "ratio"))
    out.write("%-28s %12s %12s %12s %12s %8s %8s %8s\n"
              % (unit, "", "", "", "", "best", "median", "paired"))


def print_row(what, ours, anchor=None, higher_is_better=False, out=sys.stdout):
    """One row: best and median of both sides and the three ratios;
    without an anchor only our figures."""
    ob, om = best(ours, higher_is_better), statistics.median(ours)
    if not anchor:
        out.write("%-28s %12s %12s\n" % (what, figure(ob), figure(om)))
        return
    ab, am = best(anchor, higher_is_better), statistics.median(anchor)
    paired = "%.3f" % paired_ratio(ours, anchor, higher_is_better) if len(ours) == len(anchor) else "-"
    out.write("%-28s %12s %12s %12s %12s %8.3f %8.3f %8s\n"
              % (what, figure(ob), figure(om), figure(ab), figure(am),
                 ratio(ob, ab, higher_is_better), ratio(om, am, higher_is_better), paired))
    out.flush()
