// Instructions and programs: parsing, the input after "!", refusals.
#include "lonbir-test.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

/* The tree written out: each instruction as its character and quantity,
 * a loop's body in braces after its "[". */
std::string
describe (LonbirInstruction *first)
{
  std::string out;
  // The walk releases every node it passes, so it takes an extra reference on the first one to
  // leave the caller's untouched. A NULL start gives an empty string.
  LonbirInstruction *i = first ? LONBIR_INSTRUCTION (g_object_ref (first)) : nullptr;
  while (i)
    {
      if (!out.empty ())
        out += ' ';
      out += static_cast<char> (lonbir_instruction_get_value (i));
      out += std::to_string (lonbir_instruction_get_quantity (i));
      if (LonbirInstruction *loop = lonbir_instruction_get_loop (i))
        {
          // Recurses once per nesting level, which suits the small trees of these tests but not
          // the very deep ones.
          out += "{" + describe (loop) + "}";
          g_object_unref (loop);
        }
      // The successor is fetched with its own reference before the current node is released. The
      // other way round, the release could free the node that holds the link.
      LonbirInstruction *next = lonbir_instruction_get_next (i);
      g_object_unref (i);
      i = next;
    }
  return out;
}

// The first instruction is released without a NULL check, which relies on a program having at
// least one: an empty text yields a single "_1".
std::string
describe (LonbirProgram *program)
{
  LonbirInstruction *first = lonbir_program_get_instructions (program);
  std::string out = describe (first);
  g_object_unref (first);
  return out;
}

std::string
input_of (LonbirProgram *program)
{
  gchar *input = lonbir_program_get_input (program);
  // Quotes keep a stored text apart from the word none, which stands for NULL. The getter returns
  // a string the caller has to free.
  std::string out = input ? std::string ("\"") + input + "\"" : "none";
  g_free (input);
  return out;
}

TEST (Program, LoadsTextsIntoInstructionTrees)
{
  struct Case {
    const char *text, *tree, *input;
  };
  // Runs of equal commands merge into one instruction with a quantity, but a character between
  // them splits the run: "+ + x++" gives +1 +1 +2. Brackets nest instead of merging. The first "!"
  // outside starts the input, so "in!put" keeps its second one, and an empty input counts as none.
  // A "]" with no open loop ends the program, and the rest of the text becomes its input.
  const std::vector<Case> cases = {
    { "+++>>--", "+3 >2 -2", "none" },
    { "[-]", "[1{-1 ]1}", "none" },
    { "+!abc", "+1", "\"abc\"" },
    { "+!", "+1", "none" },
    { "][", "]1", "\"[\"" },
    { "only words here", "_1", "none" },
    { "", "_1", "none" },
    { "+ + x++", "+1 +1 +2", "none" },
    { ",.#<>", ",1 .1 #1 <1 >1", "none" },
    { "[[]]", "[1{[1{]1} ]1}", "none" },
    { "[]][+!", "[1{]1} ]1", "\"[+!\"" },
    { "héé+é", "+1", "none" },
    { "+[>]<!in!put", "+1 [1{>1 ]1} <1", "\"in!put\"" },
  };
  for (const auto &c : cases)
    {
      LonbirProgram *p = lonbir_program_new ();
      GError *error = nullptr;
      EXPECT_TRUE (lonbir_program_load (p, c.text, &error)) << c.text;
      EXPECT_EQ (error, nullptr);
      EXPECT_EQ (describe (p), c.tree) << c.text;
      EXPECT_EQ (input_of (p), c.input) << c.text;
      g_object_unref (p);
    }
}

TEST (Program, RefusesBadTextsAndKeepsWhatItHad)
{
  // In "[!]" the "!" ends the program while its loop is still open; the bracket after it is input
  // and cannot close it.
  const std::vector<std::pair<const char *, LonbirError>> cases = {
    { "+\xff+", LONBIR_ERROR_BAD_UTF8 },
    { "[", LONBIR_ERROR_UNBALANCED_BRACKETS },
    { "]]", LONBIR_ERROR_UNBALANCED_BRACKETS },
    { "[!]", LONBIR_ERROR_UNBALANCED_BRACKETS },
    { "[[]", LONBIR_ERROR_UNBALANCED_BRACKETS },
  };
  LonbirProgram *p = lonbir_program_new ();
  // Gives the program instructions and an input that must both survive each refused text below. A
  // load that cleared the old state before it had checked the new text would fail here.
  ASSERT_TRUE (lonbir_program_load (p, "+-!kept", nullptr));
  for (const auto &[text, code] : cases)
    {
      GError *error = nullptr;
      EXPECT_FALSE (lonbir_program_load (p, text, &error)) << text;
      ASSERT_NE (error, nullptr);
      EXPECT_TRUE (g_error_matches (error, LONBIR_ERROR, code)) << text;
      EXPECT_STREQ (error->message, code == LONBIR_ERROR_BAD_UTF8 ? "Invalid UTF-8" : "Unbalanced brackets");
      g_error_free (error);
      EXPECT_EQ (describe (p), "+1 -1");
      EXPECT_EQ (input_of (p), "\"kept\"");
    }
  EXPECT_STREQ (g_quark_to_string (LONBIR_ERROR), "lonbir-error-quark");
  g_object_unref (p);
}

/* Nesting and length are bounded by the text only: a deep or long program
 * must load and go away without exhausting the thread's stack. */
TEST (Program, DeepAndLongProgramsLoadAndFree)
{
  const int depth = 300000;
  std::string deep = std::string (depth, '[') + std::string (depth, ']');
  std::string longer;
  // The signs alternate so that they do not merge. The text becomes 1000000 linked instructions,
  // where a run of one sign would collapse into a few or one.
  for (int i = 0; i < 500000; i++)
    longer += "+-";
  for (const std::string &text : { deep, longer })
    {
      LonbirProgram *p = lonbir_program_new ();
      ASSERT_TRUE (lonbir_program_load (p, text.c_str (), nullptr));
      LonbirInstruction *first = lonbir_program_get_instructions (p);
      // Only the first instruction is compared, since writing out the nested tree with describe()
      // would itself recurse 300000 levels.
      EXPECT_EQ (lonbir_instruction_get_value (first), text[0]);
      g_object_unref (first);
      // Releasing the program takes the whole tree with it. A release that recursed from node to
      // node would need a stack frame for every level or successor.
      g_object_unref (p);
    }

  // An instruction someone else still holds keeps its successors.
  LonbirProgram *p = lonbir_program_new ();
  ASSERT_TRUE (lonbir_program_load (p, "+-<>", nullptr));
  LonbirInstruction *first = lonbir_program_get_instructions (p);
  LonbirInstruction *second = lonbir_instruction_get_next (first);
  // With the first instruction and the program gone, the test's reference is what keeps the second
  // one alive. Tearing down the chain has to stop at a node held elsewhere and leave its links
  // whole.
  g_object_unref (first);
  g_object_unref (p);
  EXPECT_EQ (describe (second), "-1 <1 >1");
  g_object_unref (second);
}

TEST (Instruction, PropertiesAndLinks)
{
  LonbirInstruction *i = lonbir_instruction_new ();
  EXPECT_EQ (lonbir_instruction_get_value (i), LONBIR_INSTRUCTION_NONE);
  EXPECT_EQ (lonbir_instruction_get_quantity (i), 1);
  EXPECT_EQ (lonbir_instruction_get_next (i), nullptr);
  EXPECT_EQ (lonbir_instruction_get_loop (i), nullptr);

  // The enumeration values are the command characters themselves, which is what lets describe()
  // print a value by casting it to char. The ten are the eight commands of the language, "#" and
  // "_" for none.
  GEnumClass *values = G_ENUM_CLASS (g_type_class_ref (LONBIR_TYPE_INSTRUCTION_VALUE));
  EXPECT_EQ (g_enum_get_value_by_nick (values, "move-left")->value, '<');
  EXPECT_EQ (g_enum_get_value_by_nick (values, "debug")->value, '#');
  EXPECT_EQ (g_enum_get_value_by_nick (values, "none")->value, '_');
  EXPECT_EQ (values->n_values, 10u);
  g_type_class_unref (values);

  LonbirInstruction *body = lonbir_instruction_new ();
  g_object_set (i, "value", LONBIR_INSTRUCTION_LOOP_BEGIN, "quantity", 7, "loop", body, nullptr);
  EXPECT_EQ (G_OBJECT (body)->ref_count, 2u);
  EXPECT_EQ (lonbir_instruction_get_value (i), LONBIR_INSTRUCTION_LOOP_BEGIN);
  EXPECT_EQ (lonbir_instruction_get_quantity (i), 7);
  LonbirInstruction *back = lonbir_instruction_get_loop (i);
  EXPECT_EQ (back, body);
  g_object_unref (back);
  lonbir_instruction_set_loop (i, nullptr);
  EXPECT_EQ (G_OBJECT (body)->ref_count, 1u);
  // Setting the same successor twice must leave one reference from the link, not two: the count is
  // 2 with the test's own. Releasing the instruction then drops the link's share.
  lonbir_instruction_set_next (i, body);
  lonbir_instruction_set_next (i, body);
  EXPECT_EQ (G_OBJECT (body)->ref_count, 2u);
  g_object_unref (i);
  EXPECT_EQ (G_OBJECT (body)->ref_count, 1u);
  g_object_unref (body);
}

TEST (Instruction, RefusalsNameTheirConditions)
{
  LogCatcher log;
  LonbirInstruction *i = lonbir_instruction_new ();
  lonbir_instruction_set_value (i, static_cast<LonbirInstructionValue> ('x'));
  EXPECT_TRUE (log.saw_failed_check ("enum_value != NULL"));
  EXPECT_EQ (lonbir_instruction_get_value (i), LONBIR_INSTRUCTION_NONE);
  // The values lie just outside the accepted range at both ends, 1 to G_MAXINT - 1. The largest
  // accepted one is set afterwards.
  for (gint q : { 0, -1, G_MAXINT })
    {
      lonbir_instruction_set_quantity (i, q);
      EXPECT_TRUE (log.saw_failed_check ("(quantity > 0) && (quantity < G_MAXINT)")) << q;
    }
  lonbir_instruction_set_quantity (i, G_MAXINT - 1);
  EXPECT_EQ (lonbir_instruction_get_quantity (i), G_MAXINT - 1);
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, nullptr));
  lonbir_instruction_set_next (i, reinterpret_cast<LonbirInstruction *> (other));
  EXPECT_TRUE (log.saw_failed_check ("next == NULL || LONBIR_IS_INSTRUCTION (next)"));
  lonbir_instruction_set_loop (i, reinterpret_cast<LonbirInstruction *> (other));
  EXPECT_TRUE (log.saw_failed_check ("loop == NULL || LONBIR_IS_INSTRUCTION (loop)"));
  // Quantities are positive, so -1 cannot be mistaken for a stored one. The getter returns it for
  // an object of the wrong type and, further down, for a disposed instruction.
  EXPECT_EQ (lonbir_instruction_get_quantity (reinterpret_cast<LonbirInstruction *> (other)), -1);
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_INSTRUCTION (self)"));

  LonbirProgram *p = lonbir_program_new ();
  lonbir_program_set_instructions (p, reinterpret_cast<LonbirInstruction *> (other));
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_INSTRUCTION (instructions)"));
  GError *error = g_error_new_literal (LONBIR_ERROR, LONBIR_ERROR_IO, "earlier");
  EXPECT_FALSE (lonbir_program_load (p, "+", &error));
  EXPECT_TRUE (log.saw_failed_check ("error == NULL || *error == NULL"));
  g_error_free (error);
  lonbir_program_set_input (reinterpret_cast<LonbirProgram *> (other), "x");
  EXPECT_TRUE (log.saw_failed_check ("LONBIR_IS_PROGRAM (self)"));

  // Disposing by hand leaves the memory valid through the test's reference, so the calls after it
  // reach the disposed check rather than a freed object.
  g_object_run_dispose (G_OBJECT (i));
  EXPECT_EQ (lonbir_instruction_get_quantity (i), -1);
  EXPECT_TRUE (log.saw_failed_check ("!self->priv->disposed"));
  g_object_run_dispose (G_OBJECT (p));
  EXPECT_EQ (lonbir_program_get_instructions (p), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("!self->priv->disposed"));
  g_object_unref (p);
  g_object_unref (i);
  g_object_unref (other);
}

TEST (Program, InputAndInstructionsByProperty)
{
  LonbirProgram *p = lonbir_program_new ();
  EXPECT_EQ (describe (p), "_1");
  // A writable buffer, changed after the property is set. The input still reads "data", which
  // shows that the program keeps a copy.
  char text[] = "data";
  g_object_set (p, "input", text, nullptr);
  text[0] = 'D';
  EXPECT_EQ (input_of (p), "\"data\"");
  lonbir_program_set_input (p, nullptr);
  EXPECT_EQ (input_of (p), "none");
  LonbirInstruction *i = lonbir_instruction_new ();
  lonbir_instruction_set_value (i, LONBIR_INSTRUCTION_PRINT);
  g_object_set (p, "instructions", i, nullptr);
  g_object_unref (i);
  EXPECT_EQ (describe (p), ".1");
  g_object_unref (p);
}

TEST (Library, VersionAndEnumerations)
{
  EXPECT_EQ (lonbir_major_version, 1u);
  EXPECT_EQ (lonbir_minor_version, 0u);
  EXPECT_EQ (lonbir_micro_version, 1u);
  struct Case {
    gint major, minor, micro;
    gboolean ok;
  };
  // Major 0 accepts whatever follows, even negative numbers. Otherwise major and minor must match
  // and micro may not exceed 1. A micro of -1 becomes a huge number when cast to unsigned and so
  // is refused like 2.
  for (const Case &c :
      std::vector<Case>{ { 0, 9, 9, TRUE }, { 0, -1, -1, TRUE }, { 1, 0, 0, TRUE }, { 1, 0, 1, TRUE },
          { 1, 0, 2, FALSE }, { 1, 0, -1, FALSE }, { 1, 1, 0, FALSE }, { 2, 0, 0, FALSE } })
    EXPECT_EQ (lonbir_check_version (c.major, c.minor, c.micro), c.ok)
        << c.major << "." << c.minor << "." << c.micro;

  struct Enum {
    GType type;
    const char *name;
    std::vector<std::pair<gint, const char *>> values;
  };
  // Pins both the numbers and the nicks, because callers may store the numbers or look values up
  // by nick; reordering an enumeration would change the former.
  const std::vector<Enum> enums = {
    { LONBIR_TYPE_ERROR, "LonbirError",
        { { 0, "bad-utf8" }, { 1, "io" }, { 2, "unbalanced-brackets" }, { 3, "input-out-of-range" },
            { 4, "tape-limit" } } },
    { LONBIR_TYPE_ON_EOF_ACTION, "LonbirOnEOFAction",
        { { 0, "store-zero" }, { 1, "store-eof" }, { 2, "do-nothing" } } },
  };
  for (const Enum &e : enums)
    {
      EXPECT_STREQ (g_type_name (e.type), e.name);
      GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (e.type));
      for (const auto &[value, nick] : e.values)
        EXPECT_STREQ (g_enum_get_value (klass, value)->value_nick, nick);
      g_type_class_unref (klass);
    }
}

} // namespace
