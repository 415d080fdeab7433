/* The fixture of the tests of the printers of the other languages on
   hand-built types and byte strings, and of their expressions' errors: the
   tests' architecture, fresh output streams, C again after each test, and
   helpers that build types and capture what is printed.  */
#ifndef KEZ_TESTS_LANGS_PRINT_FIXTURE_H
#define KEZ_TESTS_LANGS_PRINT_FIXTURE_H

#include "test-arch.h"
#include "test-support.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class LangsPrintTest : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
  }

  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
  }

  void
  TearDown () override
  {
    language_select (language_c);
  }

  /* What PRINTER writes to a memory stream.  */
  static std::string
  capture (const std::function<void (struct ui_file *)> &printer)
  {
    struct ui_file *stream = membuf_stream_new ();
    std::string msg;
    struct exception_record rec
      = test_run_caught ([&] () { printer (stream); }, &msg);
    long len;
    char *text = stream_collect_text (stream, &len);
    std::string out (text, len);
    mem_free (text);
    stream_delete (stream);
    if (rec.reason != 0)
      return out + "error: " + msg;
    return out;
  }

  static struct type *
  char_type ()
  {
    return builtin_type (arch)->char_type;
  }

  static struct type *
  int_type ()
  {
    return builtin_type (arch)->int_type;
  }

  /* A struct of the named fields, each of the given type, laid out one
     after another.  */
  static struct type *
  record (const char *tag,
	  const std::vector<std::pair<const char *, struct type *>> &fields)
  {
    struct type *t = arch_composite_type (arch, tag, TYPE_CODE_STRUCT);
    for (const auto &f : fields)
      composite_type_append_field (t, f.first, f.second);
    TYPE_TAG_NAME (t) = tag;
    return t;
  }

  static std::string
  print_value (struct value *v)
  {
    struct value_print_options opts;
    print_options_user (&opts);
    return capture ([&] (struct ui_file *s) {
      value_print_with_language (v, s, 0, &opts, current_language);
    });
  }
};

#endif
