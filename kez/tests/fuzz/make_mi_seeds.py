"""Writes the seed corpus of the machine-interface input harness: command
lines as the unit tests and the end-to-end tests send them, each prefixed
with the byte that chooses, in the harness, parsing or dispatching (bit 0),
the option reader's strict or lenient mode (bit 1) and the interface
version of the output (bits 2 and 3)."""
import os
import sys

# Lines the tests send: global options, c-string arguments and escapes,
# commands' own options and print-values arguments, and malformed lines.
LINES = [
    "123-break-list",
    "123 -break-list",
    "-exec-next --thread 2 --frame 0",
    "-exec-run --all --thread-group i1",
    "-exec-interrupt --all",
    "12-foo",
    "-exec-next --thread 2x",
    "-exec-next --thread 1 --thread 2",
    "-exec-run --thread-group 1",
    "-exec-run --language klingon",
    "-stack-list-frames --language c",
    '-var-create a "x"y',
    '-var-create a "x',
    '-var-create a "\\0"',
    '-var-create "a\\tb" "" "q\\"\\101"',
    '-var-create - * "a\\\nb"',
    "-break-insert -c cond foo",
    "-break-insert -t -c a>1 helper",
    "-break-insert -d -i 3 main",
    '-dprintf-insert -c a>1 helper "a=%d\\t\\"q\\"\\n" a',
    "-break-commands 9",
    '-break-commands 1 silent "print a"',
    "-break-passcount 1 2",
    "-break-after 1 3",
    "-break-condition 1 x > 2",
    "-break-delete 1 2",
    "-break-disable 1",
    "-break-enable 3-4",
    "-break-info 1",
    "-data-disassemble -s 0x100 -e 0x120 -- 0",
    "-data-disassemble -f stack.c -l 10 -n 2 -- 1",
    "-data-disassemble -s $pc -e $pc+8 -- 0",
    "-data-list-changed-registers",
    "-data-list-register-names 0 16",
    "-data-list-register-values x 0",
    "-data-list-register-values --skip-unavailable d 16",
    "-data-read-memory 0 x 4 1 1",
    "-data-read-memory -o 4 100 x 4 2 3 .",
    "-data-read-memory-bytes 4096 20",
    "-data-read-memory-bytes -o 8 &counter 4",
    "-enable-timings",
    "-enable-timings maybe",
    "-enable-timings no",
    "-environment-pwd",
    "-file-list-exec-source-file",
    "-file-list-exec-source-files",
    "-info-ada-exceptions",
    "-info-ada-exceptions ^ex",
    "-info-kez-mi-command var-create",
    "-info-kez-mi-command",
    "-inferior-tty-show",
    "-kez-show schedule-multiple",
    "-kez-version",
    "-list-features",
    "-list-features x",
    "-list-target-features",
    "-stack-info-depth 5",
    "-stack-info-frame --thread 1 --frame 1",
    "-stack-list-arguments 1",
    "-stack-list-arguments --simple-values 0 3",
    "-stack-list-frames 0 0",
    "-stack-list-locals --simple-values",
    "-stack-list-locals --no-frame-filters 1",
    "-stack-list-variables --skip-unavailable 2",
    "-stack-select-frame 1",
    "-symbol-list-lines stack.c",
    "-thread-info 2",
    "-thread-list-ids",
    "-thread-select 3",
    "-trace-find none",
    "-trace-find frame-number 3",
    "-trace-find line stack.c:10",
    "-trace-frame-collected --var-print-values 1 --comp-print-values 2",
    "-trace-list-variables",
    "-trace-status",
    "-ada-task-info 1",
    "-var-assign w 333",
    "-var-delete -c dv",
    "-var-evaluate-expression -f x -f d v",
    "-var-info-expression v",
    "-var-info-num-children v",
    "-var-info-path-expression v",
    "-var-info-type nosuch",
    "-var-list-children 1 arr 0 2",
    "-var-list-children --all-values arr",
    "-var-set-format v z",
    "-var-set-frozen g 1",
    "-var-set-update-range v 0 3",
    "-var-show-attributes v",
    "-var-show-format v",
    "-var-update 1 *",
    "-var-update --simple-values *",
]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for n, line in enumerate(LINES, 1):
        for selector in (0, 1, 2, 7):
            with open(os.path.join(out, "%d-%d" % (n, selector)), "wb") as f:
                f.write(bytes([selector]) + line.encode())


if __name__ == "__main__":
    main()
