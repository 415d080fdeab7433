"""A fixed selection of real files of this system for the installer's
benchmarks: text and data from /usr/share, shared libraries from
/usr/lib/x86_64-linux-gnu and programs from /usr/bin, taken in sorted
order and in turn from whichever place has given the fewest bytes so far,
so that about a third of the bytes is x86 code of each kind.  The same
machine gives the same selection for the same size.
"""
import os
import stat
import tarfile

ROOTS = ("/usr/share", "/usr/lib/x86_64-linux-gnu", "/usr/bin")
# Larger files are left out so that no single one fills the selection.
MAX_FILE = 4 << 20


def _walk(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            try:
                st = os.lstat(path)
            except OSError:
                continue
            if not stat.S_ISREG(st.st_mode) or not 0 < st.st_size <= MAX_FILE:
                continue
            if os.access(path, os.R_OK):
                yield path, st.st_size


def select(total_bytes):
    """Absolute paths of regular files adding up to at least total_bytes
    (fewer if the places run out)."""
    walkers = [_walk(r) for r in ROOTS]
    given = [0] * len(ROOTS)
    files, size = [], 0
    while size < total_bytes and any(w is not None for w in walkers):
        i = min((k for k, w in enumerate(walkers) if w is not None), key=lambda k: given[k])
        try:
            path, n = next(walkers[i])
        except StopIteration:
            walkers[i] = None
            continue
        files.append(path)
        given[i] += n
        size += n
    return files


def write_tar(path, files):
    """A tar of the files under their paths without the leading '/';
    returns its size."""
    with tarfile.open(path, "w", format=tarfile.GNU_FORMAT) as tar:
        for f in files:
            tar.add(f, arcname=f.lstrip("/"), recursive=False)
    return os.path.getsize(path)
