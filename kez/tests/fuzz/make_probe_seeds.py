"""Writes the seed corpus of the probe argument harness: the argument texts
of the SDT notes of the given programs (as readelf shows them; a 32-bit
program's texts are for i386, a 64-bit one's for x86-64) and those the
tests write by hand, each prefixed with the byte that chooses the
architecture in the harness (0 x86-64, 1 i386).

Usage: make_probe_seeds.py OUT-DIR READELF PROGRAM..."""
import os
import subprocess
import sys

X86_64, I386 = 0, 1

# (architecture, argument text): the operand forms of the tests and their
# errors.
SEEDS = [
    (X86_64, "4@$5 -8@-4(%rbp)"),
    (X86_64, "-4@-4(%rbp) 8@%rax 4@$5"),
    (X86_64, "-8@8(%rax,%rbx,4) -8@(%rax,%rbx,8) -8@8(%rax,%rdx)"),
    (X86_64, "-8@1+2+5(%rax) -8@-8-8+8(%rax) -8@-8(%rax,%rbx,-4)"),
    (X86_64, "-8@8(%rax,%rzz,4)"),
    (X86_64, "-8@($2+$3)*$4 -8@%rax<<$2 -8@~$0 -8@$7%$4==$3"),
    (X86_64, "-8@-%rax 8@$10/$3 -8@($1+($8-%rax))*$10"),
    (X86_64, "-8@$1 3@$2 -8@$3"),
    (X86_64, "-8@$1 -8@$2+ -8@$3"),
    (X86_64, "1@%al 2@%ax -2@%si 4@%r8d 8@%r15"),
    (X86_64, "8@%rip -8@16(%rsp) 8@0x10(%rax)"),
    (X86_64, "-4@$1||$0 -4@$1&&$2 -4@$3<>$4 -4@$3<=$4 -4@$5>=$6"),
    (X86_64, "-4@!$1 -4@$6^$3 -4@$6|$1 -4@$6&$3 -4@$8>>$1"),
    (X86_64, "8@(%rax) 8@ ( $1 + $2 ) 8@%xmm0 8@$-1"),
    (X86_64, ":"),
    (X86_64, ""),
    (I386, "4@$5 -4@8(%ebp)"),
    (I386, "-4@-4(%ebp) 4@%eax 2@%ax 1@%al"),
    (I386, "-4@8(%eax,%ebx,4) -4@(%eax,%ecx) -4@4+8(%esp)"),
    (I386, "-4@%edx -4@%ecx -1@%dil"),
    (I386, "8@%eax 4@%rax -8@$10000000000"),
]


def note_arguments(readelf, program):
    """The ELF class (32 or 64) of PROGRAM and the argument texts of its
    SDT notes."""
    header = subprocess.run([readelf, "-h", program], check=True,
                            capture_output=True, text=True).stdout
    bits = 32 if "ELF32" in header else 64
    notes = subprocess.run([readelf, "-n", program], check=True,
                           capture_output=True, text=True).stdout
    texts = []
    for line in notes.splitlines():
        line = line.strip()
        if line.startswith("Arguments:"):
            texts.append(line[len("Arguments:"):].strip())
    return bits, texts


def main():
    out, readelf = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    seeds = list(SEEDS)
    for program in sys.argv[3:]:
        bits, texts = note_arguments(readelf, program)
        seeds += [(I386 if bits == 32 else X86_64, t) for t in texts]
    seen = set()
    for n, (arch, text) in enumerate(seeds):
        if (arch, text) in seen:
            continue
        seen.add((arch, text))
        name = "%s-%d" % ("i386" if arch == I386 else "x86-64", n)
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([arch]) + text.encode("utf-8"))


if __name__ == "__main__":
    main()
