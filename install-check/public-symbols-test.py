#!/usr/bin/env python3
"""Checks the export generator (cmake/public-symbols.py) on small headers:
what it exports of headers read through the compiler's preprocessor.

Usage: public-symbols-test.py SCRIPT
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1)


def exported(files, main, *args, preprocess=True):
    """The names the generator lists for the header MAIN of FILES (name ->
    text, written to a folder that is on the include path)."""
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        headers = [os.path.join(folder, h) for h in main]
        command = [sys.executable, SCRIPT, "--list"]
        if preprocess:
            command += ["--compiler", "cc", "--cxx-compiler", "c++", "--cxx-flag", "-std=c++20",
                        "-I" + folder]
        run = subprocess.run(command + list(args) + headers, capture_output=True, text=True, check=True)
        return set(run.stdout.split())


ACCESSORS = """
#define ACCESSORS(name, ctype) \\
  ctype lib_get_##name (const char *key); \\
  void lib_set_##name (const char *key, ctype value);
ACCESSORS (int, int)
ACCESSORS (string, const char *)
"""


class Generator(unittest.TestCase):
    def test_declarations_written_through_macros(self):
        names = exported({"lib/lib.h": ACCESSORS}, ["lib/lib.h"])
        self.assertEqual(names, {"lib_get_int", "lib_set_int", "lib_get_string", "lib_set_string"})
        # As written, without the preprocessor, the macro hides them.
        self.assertEqual(exported({"lib/lib.h": ACCESSORS}, ["lib/lib.h"], preprocess=False), set())

    def test_generated_header_among_the_headers(self):
        files = {"lib/lib.h": '#include "lib/marshal.h"\nint lib_open (void);\n',
                 "lib/marshal.h": "void _lib_marshal_VOID__INT (void *closure);\n"}
        self.assertEqual(exported(files, ["lib/lib.h", "lib/marshal.h"]),
                         {"lib_open", "_lib_marshal_VOID__INT"})
        # A header the library does not hand over exports nothing.
        self.assertEqual(exported(files, ["lib/lib.h"]), {"lib_open"})

    def test_system_headers_left_out(self):
        names = exported({"lib/lib.h": "#include <stdio.h>\nint lib_print (FILE *f);\n"}, ["lib/lib.h"])
        self.assertEqual(names, {"lib_print"})

    def test_attributes_inline_functions_and_conditions(self):
        header = """
#define DEPRECATED __attribute__ ((__deprecated__))
#define CONST __attribute__ ((__const__))
static inline int lib_twice (int x) { return 2 * x; }
int lib_type (void) CONST;
DEPRECATED extern int lib_old;
extern void (*lib_hook) (int);
#ifdef LIB_VARIANT
int lib_variant_only (void);
#else
int lib_main_only (void);
#endif
"""
        self.assertEqual(exported({"lib/lib.h": header}, ["lib/lib.h"]),
                         {"lib_type", "lib_old", "lib_hook", "lib_main_only"})
        self.assertEqual(exported({"lib/lib.h": header}, ["lib/lib.h"], "-DLIB_VARIANT"),
                         {"lib_type", "lib_old", "lib_hook", "lib_variant_only"})

    def test_dynamic_list_names_the_writable_variables(self):
        header = """
#ifdef __cplusplus
extern "C" {
#endif
extern const double lib_table[4][3];
extern const char *const lib_names[2];
extern const char *lib_current_name;
extern char *const lib_fixed_buffer;
extern int lib_counter;
extern void (*lib_hook) (int);
const char *lib_name (int i);
#ifdef __cplusplus
}
#endif
"""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "lib.h")
            with open(path, "w", encoding="utf-8") as f:
                f.write(header)
            listed = os.path.join(folder, "dynamic.list")
            subprocess.run([sys.executable, SCRIPT, os.path.join(folder, "lib.map"), "--dynamic-list",
                            listed, "--compiler", "cc", path], check=True)
            with open(listed, encoding="utf-8") as f:
                names = set(f.read().replace("{", " ").replace("};", " ").replace(";", " ").split())
        self.assertEqual(names, {"lib_current_name", "lib_counter", "lib_hook"})

    def test_dynamic_list_of_headers_without_variables_is_valid(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "lib.h")
            with open(path, "w", encoding="utf-8") as f:
                f.write("int lib_open (void);\n")
            listed = os.path.join(folder, "dynamic.list")
            subprocess.run([sys.executable, SCRIPT, os.path.join(folder, "lib.map"), "--dynamic-list",
                            listed, "--compiler", "cc", path], check=True)
            source = os.path.join(folder, "lib.c")
            with open(source, "w", encoding="utf-8") as f:
                f.write("int lib_open (void) { return 1; }\n")
            subprocess.run(["cc", "-shared", "-fPIC", "-o", os.path.join(folder, "lib.so"), source,
                            "-Wl,--version-script=" + os.path.join(folder, "lib.map"),
                            "-Wl,--dynamic-list=" + listed], check=True)


if __name__ == "__main__":
    unittest.main()
