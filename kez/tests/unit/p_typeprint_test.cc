/* The Pascal type printer on hand-built types.  */
#include "langs-print-fixture.h"
#include "p-lang.h"

#include <gtest/gtest.h>

namespace
{

// Prints each type as a declaration and compares the exact text, including the blanks left at line
// ends.
TEST_F (LangsPrintTest, PascalTypes)
{
  language_select (language_pascal);
  struct type *arr = array_type_for_range (int_type (), 1, 10);
  struct type *ptr = pointer_type_to (
    record ("TPoint", { { "x", int_type () }, { "y", int_type () } }));
  struct type *range = range_type_new (nullptr, int_type (), 1, 10);
  struct type *set = set_type_create (nullptr, range);
  struct type *func_params[] = { int_type (), char_type () };
  struct type *func
    = lookup_function_type_with_arguments (int_type (), 2, func_params);
  // The void result is what makes this print as "procedure" with no result type, where func prints
  // as "function" with ": int".
  struct type *proc = function_type_returning (builtin_type (arch)->void_type);
  struct type *point = TYPE_TARGET_TYPE (ptr);
  struct type *empty = record ("Empty", {});

  static const struct
  {
    // Index into the types array below, so the order there is tied to these rows: 4 is proc and 5
    // is point.
    int which;
    const char *name;
    // With 1 the fields of a record are listed; with 0 or -1 the text stops after "record ".
    int show;
    const char *expected;
  } cases[] = {
    { 0, "", 1, "array [1..10] of int" },
    { 0, "a", 1, "a : array [1..10] of int" },
    { 1, "p", 1, "p : ^TPoint = record \n    x : int;\n    y : int;\nend" },
    /* A record known by its tag alone is abbreviated after its tag.  */
    { 1, "", -1, "^TPoint = record " },
    { 2, "", 1, "set of 1..10" },
    { 3, "", 1, "function  (int, char) : int" },
    { 4, "", 1, "procedure " },
    { 5, "", 0, "TPoint = record " },
    { 6, "", 1, "Empty = record \n    <no data fields>\nend" },
  };
  struct type *types[] = { arr, ptr, set, func, proc, point, empty };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 pascal_declaration_print (types[c.which], c.name, s, c.show,
					   0, nullptr);
	       }),
	       c.expected)
      << c.which;
}

} // namespace
