/* Collecting one symbol at a tracepoint: what each address class adds to
   the collection plan, and what is said for those that cannot be
   collected.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-symtab.h"
#include "tracepoint-actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
