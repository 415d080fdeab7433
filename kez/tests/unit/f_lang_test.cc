/* The Fortran printers on hand-built types: the type printer and arrays in
   Fortran's form.  */
#include "langs-print-fixture.h"
#include "f-lang.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace
{

TEST_F (LangsPrintTest, FortranTypesAndArrays)
{
  language_select (language_fortran);
  const struct fortran_type_table *f = fortran_types (arch);
  struct type *vec = array_type_for_range (f->integer, 1, 3);
  struct type *mat
    = array_type_for_range (array_type_for_range (f->integer, 1, 2), 1, 2);
  struct type *zero_based = array_type_for_range (f->integer, 0, 9);
  struct type *types[] = { vec, mat, zero_based, f->logical_s4 };
  static const struct
  {
    int which;
    const char *expected;
  } cases[] = {
    { 0, "integer (3)" },
    { 1, "integer (2,2)" },
    { 2, "integer (0:9)" },
    { 3, "logical*4" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 fortran_declaration_print (types[c.which], "", s, 1, 0,
					    nullptr);
	       }),
	       c.expected)
      << c.which;

  struct value *v = value_new (mat);
  int32_t elements[] = { 1, 2, 3, 4 };
  memcpy (value_contents_raw_ptr (v), elements, sizeof elements);
  EXPECT_EQ (print_value (v), "(( 1, 2) ( 3, 4) )");

  struct value *t = value_from_integer (f->logical_s4, 1);
  EXPECT_EQ (print_value (t), ".TRUE.");
  struct value *c = value_from_integer (f->character, 65);
  EXPECT_EQ (print_value (c), "65 'A'");

  /* An array of more than seven dimensions.  */
  struct type *deep = f->integer;
  for (int i = 0; i < 8; i++)
    deep = array_type_for_range (deep, 1, 1);
  kez_byte zeros[4] = { 0, 0, 0, 0 };
  struct value_print_options opts;
  print_options_user (&opts);
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       fortran_contents_print (deep, zeros, 0, 0, s, 0, nullptr,
				       &opts);
	     }),
	     "(error: Type node corrupt! F77 arrays cannot have 8 subscripts "
	     "(7 Max)");
}

} // namespace
