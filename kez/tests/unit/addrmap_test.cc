/* Address maps: mutable maps filled range by range, frozen into fixed
   maps that are searched, relocated and walked.  */
#include "test-support.h"

#include "addrmap.h"
#include "test-symtab.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <libiberty.h>
#include <obstack.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Keeps the maps of one test on one obstack. The tests compare maps through their list of
// transitions, since that shows both what is mapped and whether neighbours were merged.
class AddrmapTest : public ::testing::Test
{
protected:
  struct obstack ob;
  // Only the addresses of these are used, as the objects ranges map to; their contents are not
  // set.
  char a, b;

  void
  SetUp () override
  {
    obstack_init (&ob);
  }
  void
  TearDown () override
  {
    // A null object frees the whole obstack, so the maps need no release of their own.
    obstack_free (&ob, nullptr);
  }

  // The callback for the walk; DATA is the vector to append to, and returning 0 lets the walk go
  // on.
  static int
  collect (void *data, CORE_ADDR addr, void *obj)
  {
    auto *v = (std::vector<std::pair<CORE_ADDR, void *>> *) data;
    v->emplace_back (addr, obj);
    return 0;
  }

  // A pair says that its object holds from its address up to the address of the next pair; a null
  // object means nothing is mapped there.
  std::vector<std::pair<CORE_ADDR, void *>>
  transitions (struct addrmap *m)
  {
    std::vector<std::pair<CORE_ADDR, void *>> v;
    addrmap_for_each_transition (m, collect, &v);
    return v;
  }
};

TEST_F (AddrmapTest, LaterRangesOnlyFillWhatIsStillEmpty)
{
  struct addrmap *m = addrmap_new_mutable (&ob);
  addrmap_map_range (m, 0x100, 0x1ff, &a);
  // The overlap 0x180 to 0x1ff stays with a, so b gets only 0x200 to 0x27f.
  addrmap_map_range (m, 0x180, 0x27f, &b);
  struct addrmap *f = addrmap_create_fixed (m, &ob);

  // A fixed map begins with a transition at 0 even when nothing is mapped there. The inclusive end
  // 0x27f becomes a transition at 0x280.
  std::vector<std::pair<CORE_ADDR, void *>> expected = {
    { 0, nullptr },
    { 0x100, &a },
    { 0x200, &b },
    { 0x280, nullptr },
  };
  EXPECT_EQ (transitions (f), expected);

  // Both sides of every transition, and the lowest and highest address.
  struct
  {
    CORE_ADDR addr;
    void *obj;
  } cases[] = {
    { 0, nullptr },	{ 0xff, nullptr },
    { 0x100, &a },	{ 0x1ff, &a },
    { 0x200, &b },	{ 0x27f, &b },
    { 0x280, nullptr }, { (CORE_ADDR) -1, nullptr },
  };
  for (const auto &c : cases)
    EXPECT_EQ (addrmap_find (f, c.addr), c.obj) << std::hex << c.addr;
}

TEST_F (AddrmapTest, SameRangeTwiceAddsNothingAndTopRangeHasNoEnd)
{
  struct addrmap *m = addrmap_new_mutable (&ob);
  addrmap_map_range (m, 0x10, 0x1f, &a);
  addrmap_map_range (m, 0x10, 0x1f, &a);
  // One transition opens the range at 0x10, the other closes it at 0x20.
  EXPECT_EQ (transitions (m).size (), 2u);

  /* Adjacent ranges of the same object merge.  */
  addrmap_map_range (m, 0x20, 0x2f, &a);
  // The closing transition moved from 0x20 to 0x30, and none is left between the two ranges.
  EXPECT_EQ (transitions (m).size (), 2u);

  // The address after this range would wrap round to 0, so no closing transition can follow it.
  addrmap_map_range (m, (CORE_ADDR) -16, (CORE_ADDR) -1, &b);
  std::vector<std::pair<CORE_ADDR, void *>> expected = {
    { 0x10, &a },
    { 0x30, nullptr },
    { (CORE_ADDR) -16, &b },
  };
  EXPECT_EQ (transitions (m), expected);
  struct addrmap *f = addrmap_create_fixed (m, &ob);
  EXPECT_EQ (addrmap_find (f, (CORE_ADDR) -1), &b);
}

TEST_F (AddrmapTest, GapsInsideARangeAreFilled)
{
  struct addrmap *m = addrmap_new_mutable (&ob);
  addrmap_map_range (m, 0x20, 0x2f, &a);
  // The wider range goes around the existing one: b takes 0x00 to 0x1f and 0x30 to 0x4f.
  addrmap_map_range (m, 0x00, 0x4f, &b);
  struct addrmap *f = addrmap_create_fixed (m, &ob);
  EXPECT_EQ (addrmap_find (f, 0x10), &b);
  EXPECT_EQ (addrmap_find (f, 0x20), &a);
  EXPECT_EQ (addrmap_find (f, 0x30), &b);
  EXPECT_EQ (addrmap_find (f, 0x50), nullptr);
}

TEST_F (AddrmapTest, RelocationMovesEveryTransition)
{
  struct addrmap *m = addrmap_new_mutable (&ob);
  addrmap_map_range (m, 0x100, 0x1ff, &a);
  struct addrmap *f = addrmap_create_fixed (m, &ob);
  // The offset is added to the leading transition at 0 too, so the map now starts at 0x1000 and an
  // address below that finds nothing.
  addrmap_relocate (f, 0x1000);
  std::vector<std::pair<CORE_ADDR, void *>> expected = {
    { 0x1000, nullptr },
    { 0x1100, &a },
    { 0x1200, nullptr },
  };
  EXPECT_EQ (transitions (f), expected);
  EXPECT_EQ (addrmap_find (f, 0x1150), &a);
  EXPECT_EQ (addrmap_find (f, 0x150), nullptr);
}

TEST_F (AddrmapTest, MisuseIsAnInternalError)
{
  // The two kinds split the operations: ranges are added to a mutable map, while searching and
  // relocating need a fixed one.
  struct addrmap *m = addrmap_new_mutable (&ob);
  addrmap_map_range (m, 1, 2, &a);
  struct addrmap *f = addrmap_create_fixed (m, &ob);

  EXPECT_DEATH_REPORTED (addrmap_find (m, 1),
			 "addrmap_find is not implemented yet for mutable "
			 "addrmaps");
  EXPECT_DEATH_REPORTED (addrmap_relocate (m, 1),
			 "addrmap_relocate is not implemented yet for "
			 "mutable addrmaps");
  EXPECT_DEATH_REPORTED (addrmap_create_fixed (f, &ob),
			 "addrmap_create_fixed is not implemented yet for "
			 "fixed addrmaps");
  EXPECT_DEATH_REPORTED (addrmap_map_range (f, 5, 6, &a),
			 "addrmap_fixed_set_empty: fixed addrmaps can't be "
			 "changed");
  // Null is what a search returns for unmapped addresses, so it cannot be an object.
  EXPECT_DEATH_REPORTED (addrmap_map_range (m, 5, 6, nullptr),
			 "Assertion `obj' failed");
}

TEST_F (AddrmapTest, FixedMapFromRangesMatchesTheMutableMapFilledInOrder)
{
  char c;
  const CORE_ADDR top = (CORE_ADDR) -1;
  // Earlier ranges win over later ones. The cases include no ranges at all, a range ending at the
  // top address, one whose end lies before its start, a single address, and ranges not sorted by
  // address.
  const std::vector<std::vector<struct addrmap_range>> cases = {
    {},
    { { 0x100, 0x1ff, &a }, { 0x180, 0x27f, &b } },
    /* Inner blocks come first; the outer one fills the rest.  */
    { { 0x20, 0x2f, &a }, { 0x40, 0x4f, &b }, { 0x00, 0x7f, &c } },
    { { 0x00, 0x0f, &a }, { 0x10, 0x1f, &a }, { 0x30, 0x3f, &a } },
    { { 0x10, 0x1f, &a }, { 0x10, 0x1f, &b }, { 0x08, 0x27, &b } },
    { { top - 15, top, &b }, { 0x10, top, &a }, { 0x20, 0x1f, &c } },
    { { 0x50, 0x5f, &b },
      { 0x10, 0x6f, &a },
      { 0x30, 0x3f, &c },
      { 0x6f, 0x8f, &b },
      { 0x00, 0x00, &c } },
  };
  for (size_t i = 0; i < cases.size (); i++)
    {
      struct addrmap *m = addrmap_new_mutable (&ob);
      for (const struct addrmap_range &r : cases[i])
	addrmap_map_range (m, r.start, r.end_inclusive, r.obj);
      struct addrmap *want = addrmap_create_fixed (m, &ob);
      struct addrmap *got = addrmap_create_fixed_from_ranges (
	cases[i].data (), cases[i].size (), &ob);
      // Comparing transitions also catches neighbours left unmerged: in case 3 the first two
      // ranges must give one transition to a at 0 and the next at 0x20.
      EXPECT_EQ (transitions (got), transitions (want)) << "case " << i;
    }
}

} // namespace
