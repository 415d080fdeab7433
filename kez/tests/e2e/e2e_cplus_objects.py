"""C and C++ expressions on a real C++ program: objects of a hierarchy with
virtual, multiple and virtual inheritance, virtual calls, run-time types,
pointers to members and to member functions, overloaded functions and
operators, references, namespaces, structures with holes and bit-fields,
the type printer and the virtual-table listing.  Layout facts come from
what the fixture prints about itself (offsetof, sizeof)."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kez_e2e import KezTestCase  # noqa: E402
import kez_e2e  # noqa: E402

FIXTURES = os.environ.get("KEZ_VALUES_FIXTURES", "")
SOURCE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      "fixtures", "cplus", "classes.cc")
PROGRAMS = ("classes", "classes-pie")
STOP_LINE = kez_e2e.source_line(SOURCE, "classes-ready")
ADDR = r"0x[0-9a-f]+"


def own_output(program):
    """What the program prints about its layout: name -> number."""
    out = subprocess.run([os.path.join(FIXTURES, program)],
                         capture_output=True, text=True, timeout=30,
                         check=True).stdout
    return {k: int(v) for k, v in
            (line.split(" = ", 1) for line in out.splitlines())}


class CplusObjects(KezTestCase):
    def rows(self, program, rows, stop="classes.cc:%d" % STOP_LINE):
        """Run each command of ROWS (command, expected output) stopped at
        STOP in PROGRAM (no program when None), and compare their output as
        command_rows does."""
        if program is None:
            return self.command_rows(None, rows)
        return self.command_rows(os.path.join(FIXTURES, program), rows,
                                 ["break %s" % stop, "run"])

    def test_lexer_literals_without_a_program(self):
        self.rows(None, [
            ("print 0b101", "5"),
            ("print 0t10", "10"),
            ("print 010", "8"),
            ("print 0x7fffffff", "2147483647"),
            ("print 2147483648", "2147483648"),
            ("print 08", 'error: Invalid number "08".'),
            ("print 0x", 'error: Invalid number "0x".'),
            ("print 10lx", 'error: Invalid number "10lx".'),
            ("print 10ul + 10lu + 10ULL", "30"),
            ("print 18446744073709551615", "18446744073709551615"),
            ("print 18446744073709551616",
             "error: Numeric constant too large."),
            ("print 0x10000000000000000",
             "error: Numeric constant too large."),
            ("print 1.5e+3", "1500"),
            ("print 10.0f/3", "3.33333325"),
            # Narrowing to float rounds to nearest, as the compiler does.
            ("print 0.1f", "0.100000001"),
            ("print 1.1f", "1.10000002"),
            ("print (double)0.1f", "0.10000000149011612"),
            ("print (double)(float)0.3", "0.30000001192092896"),
            ("print (float)16777217", "16777216"),
            ("print (float)1e39", "inf"),
            ("print 'a'", "97 'a'"),
            ("print '\\101'", "65 'A'"),
            ("print '\\x41'", "65 'A'"),
            ("print '\\q'", "113 'q'"),
            ("print '\\e'", "27 '\\033'"),
            ("print '\\''", "39 '\\''"),
            ("print 'ab'", "error: Invalid character constant."),
            ("print ''", "error: Empty character constant."),
            ("print \"ab\" \"cd\"", '"abcd"'),
            ("print \"\\x41\\102\"", '"AB"'),
            ("print \"a\\0b\"", '"a\\000b"'),
            ("print sizeof(\"abc\")", "4"),
            ("print \"\\x\"",
             "error: \\x escape without a following hex digit"),
            ("print \"\\u\"",
             "error: \\u escape without a following hex digit"),
            ("print L\"a\" u\"b\"", "error: Undefined string concatenation."),
            ("print 1 # 2", "error: Invalid character '#' in expression."),
            ("print 1 +", "error: A syntax error in expression, near `'."),
            ("print 1 <=> 2",
             "error: A syntax error in expression, near `> 2'."),
            ("print 3 > 2 > 1", "0"),
            ("print 5 & 3 | 8 ^ 1", "9"),
            ("print (1, 2)", "2"),
            ("print 10 > 5 ? 'y' : 'n'", "121 'y'"),
            ("print (unsigned char)-1", "255 '\\377'"),
            ("print (unsigned short)70000", "4464"),
            ("print -2147483648", "2147483648"),
            ("print {1, 2, 3}", "{1, 2, 3}"),
            ("print sizeof({1, 2, 3})", "12"),
            ("print 5 @ 2",
             "error: Only values in memory can be extended with '@'."),
        ])

    def test_wide_literals_and_casts(self):
        self.rows("classes", [
            ("print L'A'", "65 L'A'"),
            ("print u'A'", "65 u'A'"),
            ("print U'A'", "65 U'A'"),
            ("print L\"ab\" \"cd\"", 'L"abcd"'),
            ("print \"ab\" U\"cd\"", 'U"abcd"'),
            ("print sizeof(u\"ab\")", "6"),
            ("ptype L\"ab\"", "type = wchar_t [3]"),
            ("print L'ab'", "error: Invalid character constant."),
            ("print (char16_t)66", "66 u'B'"),
            ("print true + 1", "2"),
            ("print static_cast<int>(3.5)", "3"),
            ("print reinterpret_cast<long>(1)",
             "error: Invalid reinterpret_cast"),
            ("print sizeof(int &)", "4"),
            ("print sizeof(Point &)", "8"),
            ("ptype char *const", "type = char * const"),
            ("ptype long unsigned", "type = unsigned long"),
            ("ptype char (*)[3]", "type = char (*)[3]"),
            ("ptype int (*)(int)", "type = int (*)(int)"),
            ("print over(int, void)",
             "error: 'void' invalid as parameter type"),
            ("print over(void, int)",
             "error: parameter types following 'void'"),
        ])

    def test_objects_and_virtual_calls(self):
        for program in PROGRAMS:
            self.rows(program, [
                ("print base_obj",
                 "re: {_vptr.Base = %s <vtable for Base\\+16>, b = 1, "
                 "static count = 7}" % ADDR),
                ("print derived_obj",
                 "re: {<Base> = {_vptr.Base = %s <vtable for Derived\\+16>, "
                 "b = 1, static count = 7}, d = 2}" % ADDR),
                ("print diamond_obj",
                 "re: {<VLeft> = {<VBase> = {_vptr.VBase = %s <vtable for "
                 "Diamond\\+80>, vb = 6}, _vptr.VLeft = %s <vtable for "
                 "Diamond\\+24>, vl = 7}, <VRight> = {_vptr.VRight = %s "
                 "<vtable for Diamond\\+56>, vr = 8}, dm = 9}"
                 % (ADDR, ADDR, ADDR)),
                ("print base_ptr->vf()", "20"),
                ("print base_ptr->vg(5)", "7"),
                ("print right_ptr->side()", "4"),
                ("print vbase_ptr->vfun()", "99"),
                ("print vbase_ptr->vb", "6"),
                ("print diamond_obj.vb", "6"),
                ("print derived_obj.plain()", "2"),
                ("print dynamic_cast<Both*>(right_ptr)",
                 "re: \\(Both \\*\\) %s <both_obj>" % ADDR),
                ("print dynamic_cast<Both*>(base_ptr)", "(Both *) 0x0"),
                ("print dynamic_cast<void*>(right_ptr) == &both_obj", "true"),
                ("print dynamic_cast<Left*>(right_ptr) == &both_obj", "true"),
                ("print dynamic_cast<Both*>((Right*)&both_obj) == &both_obj",
                 "true"),
                ("print dynamic_cast<Both&>(*right_ptr).both", "5"),
                # An object read as a base part alone, without its
                # enclosing object.
                ("print &dynamic_cast<Both&>({Right} right_ptr) == &both_obj",
                 "true"),
                ("print &dynamic_cast<Diamond&>({VBase} vbase_ptr)"
                 " == &diamond_obj", "true"),
                ("print dynamic_cast<Diamond*>(vbase_ptr) == &diamond_obj",
                 "true"),
                ("print (char *)dynamic_cast<VRight*>(vbase_ptr)"
                 " - (char *)&diamond_obj", "16"),
                ("set print object on", ""),
                ("print *base_ptr",
                 "re: \\(Derived\\) {<Base> = {_vptr.Base = %s <vtable for "
                 "Derived\\+16>, b = 1, static count = 7}, d = 2}" % ADDR),
                ("print base_ptr", "re: \\(Derived \\*\\) %s <derived_obj>"
                 % ADDR),
                ("whatis right_ptr",
                 "type = /* real type = Both * */\nRight *"),
                # The object a pointer to a second base points at is the
                # whole object, read through that base's own table.
                ("print *right_ptr",
                 "re: \\(Both\\) {<Left> = {_vptr.Left = %s <vtable for "
                 "Both\\+16>, l = 3}, <Right> = {_vptr.Right = %s <vtable "
                 "for Both\\+48>, r = 4}, both = 5}" % (ADDR, ADDR)),
                ("print right_ptr", "re: \\(Both \\*\\) %s <both_obj>"
                 % ADDR),
                ("print *vbase_ptr", "re: \\(Diamond\\) {<VLeft> = .*"),
                ("set print object off", ""),
                ("print base_obj.nosuch",
                 "error: There is no member or method named nosuch."),
                ("print holes_obj.nosuch",
                 "error: There is no member named nosuch."),
                ("print nosuch", 'error: No symbol "nosuch" in current '
                                 'context.'),
                ("print Base::nosuch", "error: There is no field named "
                                       "nosuch"),
                ("print Base::nosuch::x",
                 'error: No type "nosuch" within class or namespace '
                 '"Base".'),
                ("print outer::nosuch",
                 'error: No symbol "nosuch" in namespace "outer".'),
            ])

    def test_pointers_to_members(self):
        for program in PROGRAMS:
            self.rows(program, [
                ("print pm_y", "&Point::y"),
                ("print pa.*pm_y", "2"),
                ("print (&points[1])->*pm_y", "10"),
                ("print &Derived::b", "&Base::b"),
                ("print &Both::r", "&Right::r"),
                ("print both_obj.*(&Both::r)", "4"),
                ("print pmf_vf", "&virtual Base::vf()"),
                ("print (pa.*pmf_sum)()", "3"),
                ("print pmf_sum",
                 "re: \\(int \\(Point::\\*\\)\\(const Point \\* const\\)\\)"
                 " %s <Point::sum\\(\\) const>" % ADDR),
                ("ptype pm_y", "type = int Point::*"),
                # A pointer to a virtual method made by the debugger holds
                # the slot's byte offset, as the compiler's own does.
                ("print &Base::vf", "&virtual Base::vf()"),
                ("print &Base::vg", "&virtual Base::vg(int)"),
                ("print &Base::vf == pmf_vf", "true"),
                ("print (derived_obj.*(&Base::vg))(5)", "7"),
                ("print (derived_obj.*pmf_vf)()", "20"),
                ("print *pmf_sum", "error: Attempt to dereference pointer "
                                   "to member without an object"),
                # Calling through it calls the virtual function, as in
                # C++, and leaves the object alone.
                ("print (derived_obj.*(&Base::vf))()", "20"),
                ("print derived_obj",
                 "re: {<Base> = {_vptr.Base = %s <vtable for Derived\\+16>, "
                 "b = 1, static count = 7}, d = 2}" % ADDR),
            ])

    def test_names_inside_a_method(self):
        # Inside a method of Derived, the name of its base class names the
        # class, not the base's constructor.
        self.rows("classes", [
            ("print *this",
             "re: {<Base> = {_vptr.Base = %s <vtable for Derived\\+16>, "
             "b = 1, static count = 7}, d = 2}" % ADDR),
            ("print this", "re: \\(Derived \\* const\\) %s <derived_obj>"
             % ADDR),
            ("print d", "2"),
            ("print b", "1"),
            ("print count", "7"),
            ("print Base::b", "1"),
            ("print Base::count", "7"),
            ("print Derived::d", "2"),
            ("print sizeof(Base)", "16"),
            ("whatis (Base *)this", "type = Base *"),
            ("print ((Base *)this)->b", "1"),
            ("ptype struct Base",
             "type = struct Base {\n"
             "  public:\n"
             "    int b;\n"
             "    static int count;\n"
             "\n"
             "    Base(void);\n"
             "    virtual ~Base(void);\n"
             "    virtual int vf(void);\n"
             "    virtual int vg(int);\n"
             "    int plain(void);\n"
             "}"),
        ], stop="Derived::vf")

    def test_calls_operators_references_namespaces(self):
        for program in PROGRAMS:
            self.rows(program, [
                ("print pa + pb", "{x = 31, y = 42}"),
                ("print pa == pa", "true"),
                ("print pa == pb", "false"),
                ("print pa.operator+(pb)", "{x = 31, y = 42}"),
                ("print pa += pb",
                 'error: No symbol "operator+=" in current context.'),
                ("print over(1)", "101"),
                ("print over(1.5)", "3"),
                ("print over(\"a\")", "97"),
                ("print over(1, 2)", "error: Cannot resolve function over "
                                     "to any overloaded instance"),
                ("print pa.sum(1)", "error: Cannot resolve method Point::sum"
                                    " to any overloaded instance"),
                ("print pref", "re: \\(Point &\\) @%s: {x = 1, y = 2}"
                 % ADDR),
                ("print pref.x + 1", "2"),
                # References passed to reference parameters.
                ("print pa.operator+(pref)", "{x = 2, y = 4}"),
                ("print pa.operator==(pref)", "true"),
                ("print take_right(both_ref)", "4"),
                ("print take_right(both_obj)", "4"),
                ("print points", "{{x = 0, y = 0}, {x = 1, y = 10}, "
                                 "{x = 2, y = 20}}"),
                ("print points[1]@2", "{{x = 1, y = 10}, {x = 2, y = 20}}"),
                ("print sizeof points / sizeof points[0]", "3"),
                ("print {Point} &pb", "{x = 30, y = 40}"),
                ("print outer::inner::ifun(2)", "6"),
                ("print inner::iv", "12"),
                ("print ov", "11"),
                ("print iv", 'error: No symbol "iv" in current context.'),
                ("print anon_var", "13"),
                ("print '(anonymous namespace)::anon_var'", "13"),
                ("print (Colour)6", "BLUE"),
                ("print (Colour)7", "7"),
                ("print Colour::GREEN",
                 "error: `Colour' is not defined as an aggregate type."),
                ("whatis typed_twice", "type = myint2"),
                ("whatis myint2", "type = myint"),
                ("ptype myint2", "type = int"),
            ])

    def test_type_printer_and_layout(self):
        for program in PROGRAMS:
            own = own_output(program)
            self.rows(program, [
                ("print sizeof(Holes)", str(own["sizeof Holes"])),
                ("print sizeof(Diamond)", str(own["sizeof Diamond"])),
                ("print (char *)&holes_obj.i - (char *)&holes_obj",
                 str(own["offsetof i"])),
                ("print (char *)&holes_obj.s - (char *)&holes_obj",
                 str(own["offsetof s"])),
                ("print (char *)&holes_obj.dbl - (char *)&holes_obj",
                 str(own["offsetof dbl"])),
                ("print (char *)&holes_obj.tail - (char *)&holes_obj",
                 str(own["offsetof tail"])),
                ("print (char *)right_ptr - (char *)&both_obj",
                 str(own["right offset"])),
                ("print holes_obj", "{c = 104 'h', i = -5, bf1 = 5, "
                                    "bf2 = 100, s = 300, dbl = 2.5, "
                                    "tail = 116 't'}"),
                ("print holes_obj.bf2 + 1", "101"),
                ("ptype holes_obj",
                 "type = struct Holes {\n"
                 "    char c;\n"
                 "    int i;\n"
                 "    unsigned int bf1 : 3;\n"
                 "    unsigned int bf2 : 7;\n"
                 "    short s;\n"
                 "    double dbl;\n"
                 "    char tail;\n"
                 "}"),
                ("ptype/o Holes", "error: unrecognized flag 'o'"),
                ("ptype Both",
                 "type = struct Both : public Left, public Right {\n"
                 "    int both;\n"
                 "  public:\n"
                 "    Both(void);\n"
                 "    virtual int who(void);\n"
                 "    virtual int side(void);\n"
                 "}"),
                ("ptype/m Both",
                 "type = struct Both : public Left, public Right {\n"
                 "    int both;\n"
                 "}"),
                ("ptype Colour",
                 "type = enum Colour : unsigned int {RED, GREEN = 5, BLUE}"),
                ("set print pretty on", ""),
                ("print both_obj",
                 "re: {\n  <Left> = {\n    _vptr.Left = %s <vtable for "
                 "Both\\+16>, \n    l = 3\n  }, \n  <Right> = {\n"
                 "    _vptr.Right = %s <vtable for Both\\+48>, \n"
                 "    r = 4\n  }, \n  members of Both: \n  both = 5\n}"
                 % (ADDR, ADDR)),
                ("set print pretty off", ""),
                ("set print static-members off", ""),
                ("print base_obj", "re: {_vptr.Base = %s <vtable for "
                                   "Base\\+16>, b = 1}" % ADDR),
                ("info vtbl both_obj",
                 "re: vtable for 'Both' @ %s \\(subobject @ %s\\):\n"
                 "\\[0\\]: %s <Both::who\\(\\)>\n"
                 "\\[1\\]: %s <Both::side\\(\\)>\n\n"
                 "vtable for 'Right' @ %s \\(subobject @ %s\\):\n"
                 "\\[0\\]: %s <non-virtual thunk to Both::side\\(\\)>"
                 % ((ADDR,) * 7)),
                ("info vtbl pa",
                 "This object does not have a virtual function table"),
            ])


if __name__ == "__main__":
    kez_e2e.main(sys.argv)
