/* The variable-object operations of Ada on static descriptions (types
   without values): flattened parent parts, hidden tags and variant
   parts, encoding suffixes, null arrays, and the mutation test.  */
#include "test-arch.h"
#include "ada-lang.h"
#include "keztypes.h"
#include "language.h"
#include "varobj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds three record types afresh for each test and runs the varobj operations on them with a
// null value, so children, names and paths come from the type alone.
class AdaVarobjTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_arch::get ();
    // The assertion ends SetUp with a fatal failure when the language has no table, and the test
    // body, which calls through the pointer unchecked, is then not run.
    ops = language_definition (language_ada)->varobj_ops;
    ASSERT_NE (ops, nullptr);
    integer = builtin_type (arch)->int_type;

    /* type Animal is tagged record Legs : Integer; end record;
       type Dog is new Animal with record Good : Integer; end record;  */
    animal = arch_composite_type (arch, "pck__animal", TYPE_CODE_STRUCT);
    // The tag is an ordinary field of the static type, so the operations have to filter it by its
    // name: two fields, one child.
    composite_type_append_field (
      animal, "_tag", pointer_type_to (builtin_type (arch)->void_type));
    composite_type_append_field (animal, "legs", integer);
    dog = arch_composite_type (arch, "pck__dog", TYPE_CODE_STRUCT);
    // The parent part is a single field of record type. Its own children take its place in the
    // numbering, so child 0 of a Dog is "legs" and child 1 is "good".
    composite_type_append_field (dog, "_parent", animal);
    composite_type_append_field (dog, "good", integer);

    /* A discriminated record: the discriminant, then its variant part.  */
    struct type *variants
      = arch_composite_type (arch, "pck__shape__kind___XVN", TYPE_CODE_UNION);
    composite_type_append_field (variants, "radius", integer);
    shape = arch_composite_type (arch, "pck__shape", TYPE_CODE_STRUCT);
    composite_type_append_field (shape, "kind", integer);
    composite_type_append_field (shape, "kind___XVN", variants);
  }

  // Asks for the count first and then for indexes 0 to n - 1. No children gives an empty vector,
  // and NAME matters where a child's name is built from its parent's.
  std::vector<std::string>
  names (struct type *type, const std::string &name)
  {
    std::vector<std::string> out;
    int n = ops->number_of_children (nullptr, type);
    for (int i = 0; i < n; i++)
      out.push_back (ops->name_of_child (nullptr, type, name, i));
    return out;
  }

  struct kezarch *arch = nullptr;
  const struct lang_varobj_ops *ops = nullptr;
  struct type *integer = nullptr;
  struct type *animal = nullptr;
  struct type *dog = nullptr;
  struct type *shape = nullptr;
};

TEST_F (AdaVarobjTest, RecordChildren)
{
  struct
  {
    const char *what;
    struct type *type;
    std::vector<std::string> children;
  } cases[] = {
    { "the tag is hidden", animal, { "legs" } },
    { "the parent part is flattened", dog, { "legs", "good" } },
    { "the variant part is left out", shape, { "kind" } },
  };
  for (const auto &c : cases)
    EXPECT_EQ (names (c.type, "obj"), c.children) << c.what;

  // The path to an inherited component names the outer object only; "_parent" must not show up in
  // an expression the user could type.
  EXPECT_EQ (ops->path_expr_of_child (nullptr, dog, "pet", "pet", 0),
	     "(pet).legs");
  EXPECT_EQ (ops->path_expr_of_child (nullptr, dog, "pet", "pet", 1),
	     "(pet).good");
  EXPECT_EQ (ops->type_of_child (nullptr, dog, "pet", 1), integer);
  EXPECT_EQ (ops->value_of_child (nullptr, dog, "pet", 1), nullptr);
  EXPECT_EQ (ops->value_of_variable (nullptr, dog, FORMAT_NATURAL), "{...}");
  EXPECT_FALSE (ops->value_is_changeable_p (dog));
  EXPECT_TRUE (ops->value_is_changeable_p (integer));
}

TEST_F (AdaVarobjTest, EncodingSuffixesAreDropped)
{
  struct type *rec = arch_composite_type (arch, "r", TYPE_CODE_STRUCT);
  // The name is cut at the triple underscore, both for display and in the path expression.
  composite_type_append_field (rec, "count___XDLU_1__10", integer);
  EXPECT_EQ (names (rec, "r"), std::vector<std::string> ({ "count" }));
  EXPECT_EQ (ops->path_expr_of_child (nullptr, rec, "r", "r", 0), "(r).count");
}

TEST_F (AdaVarobjTest, PointersAndArrays)
{
  struct type *ptr = pointer_type_to (integer);
  // A pointer to a scalar has one child, named after the pointer itself.
  EXPECT_EQ (names (ptr, "p"), std::vector<std::string> ({ "p.all" }));
  EXPECT_EQ (ops->path_expr_of_child (nullptr, ptr, "p", "p", 0), "(p).all");
  EXPECT_EQ (ops->type_of_child (nullptr, ptr, "p", 0), integer);
  /* A pointer to a record gives the record's components.  */
  EXPECT_EQ (names (pointer_type_to (dog), "pet"),
	     std::vector<std::string> ({ "legs", "good" }));
  EXPECT_EQ (ops->number_of_children (
	       nullptr, pointer_type_to (builtin_type (arch)->void_type)),
	     0);

  // Both bounds are inclusive, so 1 .. 3 has three elements. They are named by their Ada index,
  // not by position: child 2 is element 3.
  struct type *range = range_type_new (nullptr, integer, 1, 3);
  struct type *array = array_type_create (nullptr, integer, range);
  EXPECT_EQ (names (array, "a"), std::vector<std::string> ({ "1", "2", "3" }));
  EXPECT_EQ (ops->path_expr_of_child (nullptr, array, "a", "a", 2), "(a)(3)");
  EXPECT_EQ (ops->value_of_variable (nullptr, array, FORMAT_NATURAL), "[3]");

  // A high bound below the low one is a null range; the count is 0 and not a negative number.
  struct type *null_range = range_type_new (nullptr, integer, 1, 0);
  struct type *empty = array_type_create (nullptr, integer, null_range);
  EXPECT_EQ (ops->number_of_children (nullptr, empty), 0);
  EXPECT_EQ (ops->value_of_variable (nullptr, empty, FORMAT_NATURAL), "[0]");
}

TEST_F (AdaVarobjTest, MutationTest)
{
  // The table below holds pointers to these strings, so they must outlive the loop.
  std::string legs = "legs", good = "good", kind = "kind";
  struct
  {
    const char *what;
    // The number of children before the change. MADE holds the names of the ones created so far
    // and may be empty.
    int known;
    std::vector<const std::string *> made;
    struct type *type;
    int mutated;
  } cases[] = {
    { "same shape", 2, { &legs, &good }, dog, 0 },
    { "children not made yet", 2, {}, dog, 0 },
    { "another count", 2, { &legs, &good }, shape, 1 },
    { "another name", 1, { &kind }, animal, 1 },
    { "unmade child skipped", 1, { nullptr }, animal, 0 },
  };
  // A different count is enough: shape has 1 child against 2 known. With equal counts the names
  // decide, as "kind" against "legs"; an empty list or a null entry gives nothing to compare.
  for (const auto &c : cases)
    EXPECT_EQ (
      ops->value_has_mutated ("obj", c.known, c.made, nullptr, c.type),
      c.mutated)
      << c.what;
}

} // namespace
