/* Collection plans: merging memory ranges, the action items sent to the
   target, and what collecting one symbol adds to the plan.  */
#include "tracepoint-actions.h"
#include "ax.h"
#include "test-support.h"
#include "test-arch.h"
#include "test-symtab.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

std::vector<std::string>
items_of (struct collection_plan &plan)
{
  plan_sort_merge (&plan);
  return plan_to_items (&plan);
}

struct agent_expr *
expr_of_length (int len)
{
  struct agent_expr *ax = agent_expr_new (0, nullptr);
  for (int i = 0; i < len; i++)
    ax_emit_op (ax, (kez_byte) (i == len - 1 ? aop_end : aop_trace_quick));
  return ax;
}

TEST (CollectionPlan, RegisterMaskFromHighestByteDown)
{
  struct collection_plan plan;
  plan_add_register (&plan, 0);
  plan_add_register (&plan, 9);
  EXPECT_EQ (items_of (plan), std::vector<std::string> ({ "R0201" }));
  struct collection_plan empty;
  EXPECT_TRUE (items_of (empty).empty ());
  std::string msg;
  struct exception_record rec
    = test_run_caught ([&] () { plan_add_register (&plan, 256); }, &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "Internal: register number 256 too large for tracepoint");
}

TEST (CollectionPlan, RangesMergeOnlyWithTheSameBase)
{
  struct
  {
    int base1, base2;
    std::vector<std::string> items;
  } cases[] = {
    { -1, -1, { "M-1,0000000000001000,20" } },
    { 6, 7, { "RC0", "M6,0000000000001000,10M7,0000000000001010,10" } },
    { 6, 6, { "R40", "M6,0000000000001000,20" } },
  };
  for (const auto &c : cases)
    {
      struct collection_plan plan;
      plan_add_memrange (&plan, c.base2, 0x1010, 0x10);
      plan_add_memrange (&plan, c.base1, 0x1000, 0x10);
      EXPECT_EQ (items_of (plan), c.items) << c.base1 << " " << c.base2;
    }
  /* Overlapping and contained ranges keep the larger end; absolute
     addresses compare unsigned.  */
  struct collection_plan plan;
  plan_add_memrange (&plan, -1, 0xffffffff00000000ull, 8);
  plan_add_memrange (&plan, -1, 0x2000, 0x40);
  plan_add_memrange (&plan, -1, 0x2010, 0x8);
  plan_add_memrange (&plan, -1, 0x2030, 0x20);
  EXPECT_EQ (items_of (plan),
	     std::vector<std::string> ({ "M-1,0000000000002000,50"
					 "M-1,ffffffff00000000,8" }));
}

TEST (CollectionPlan, StaticDataFirstAndExpressionsShareItems)
{
  struct collection_plan plan;
  plan.strace_data = 1;
  plan_add_aexpr (&plan, expr_of_length (2));
  plan_add_aexpr (&plan, expr_of_length (3));
  std::vector<std::string> items = items_of (plan);
  ASSERT_EQ (items.size (), 2u);
  EXPECT_EQ (items[0], "L");
  EXPECT_EQ (items[1], "X00000002,0d27X00000003,0d0d27");
}

TEST (CollectionPlan, LongContentIsSplitIntoItems)
{
  /* Ranges close an item once it holds more than 157 characters; an
     expression that would push it past 184 starts a new one.  */
  struct collection_plan plan;
  for (int i = 0; i < 8; i++)
    plan_add_memrange (&plan, -1, 0x1000 + 0x100 * i, 0x10);
  plan_add_aexpr (&plan, expr_of_length (80));
  plan_add_aexpr (&plan, expr_of_length (100));
  std::vector<std::string> items = items_of (plan);
  ASSERT_EQ (items.size (), 4u);
  /* Each range text is 23 characters long: seven fill the first item.  */
  EXPECT_EQ (items[0].size (), 7u * 23);
  EXPECT_EQ (items[1], "M-1,0000000000001700,10");
  EXPECT_EQ (items[2].substr (0, 10), "X00000050,");
  EXPECT_EQ (items[3].substr (0, 10), "X00000064,");
  EXPECT_EQ (items[3].size (), 10u + 200);
}

} // namespace

/* Collecting one symbol at a tracepoint: what each address class adds to
   the collection plan, and what is said for those that cannot be
   collected.  */
namespace
{

using namespace symtab_fixture;

class PlanCollectSymbol : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    arch = test_arch::get ();
    prog = space.add_objfile ("prog");
    int_type = builtin_type (arch)->int_type;
  }

  /* The plan's items and what was printed after collecting a symbol of
     class ACLASS whose value is VALUE, with frame register 5 at offset
     16.  */
  std::pair<std::vector<std::string>, std::string>
  collect (enum address_class aclass, LONGEST value)
  {
    struct symbol *sym = make_symbol (prog, "v", VAR_DOMAIN, aclass, int_type);
    if (aclass == LOC_STATIC)
      sym->value.address = (CORE_ADDR) value;
    else
      sym->value.ivalue = value;
    struct collection_plan plan;
    test_stdout_take ();
    std::string error;
    struct exception_record rec = test_run_caught (
      [&] () { plan_collect_symbol (&plan, sym, arch, 5, 16, 0x1000, 0); },
      &error);
    EXPECT_EQ (rec.reason, 0) << error;
    plan_sort_merge (&plan);
    return { plan_to_items (&plan), test_stdout_take () };
  }

  test_program_space space;
  struct kezarch *arch = nullptr;
  struct objfile *prog = nullptr;
  struct type *int_type = nullptr;
};

TEST_F (PlanCollectSymbol, EachAddressClass)
{
  struct
  {
    enum address_class aclass;
    LONGEST value;
    std::vector<std::string> items;
    const char *output;
  } cases[] = {
    /* Static storage: the object's bytes at its address.  */
    { LOC_STATIC, 0x2000, { "M-1,0000000000002000,4" }, "" },
    /* Frame-based: relative to the frame register, offsets added.  */
    { LOC_LOCAL, -20, { "R20", "M5,fffffffffffffffc,4" }, "" },
    { LOC_ARG, 8, { "R20", "M5,0000000000000018,4" }, "" },
    /* Nothing collected, but said.  */
    { LOC_CONST, 42, {}, "constant v (value 42) will not be collected.\n" },
    { LOC_OPTIMIZED_OUT, 0, {}, "v has been optimized out of existence.\n" },
    { LOC_REF_ARG,
      8,
      {},
      "Sorry, don't know how to do LOC_REF_ARG yet.\n"
      "       (will not collect v)\n" },
    { LOC_TYPEDEF, 0, {}, "v: don't know symbol class 8\n" },
  };
  for (const auto &c : cases)
    {
      auto [items, output] = collect (c.aclass, c.value);
      EXPECT_EQ (items, c.items) << (int) c.aclass;
      EXPECT_EQ (output, c.output) << (int) c.aclass;
    }
}

} // namespace
