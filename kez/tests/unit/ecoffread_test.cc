/* The dynamic symbols of Alpha ECOFF shared objects, over hand-made
   section contents in both byte orders.  */
#include "test-support.h"
#include "ecoffread.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace
{

/* Section contents of a small dynamic symbol table.  */
class DynamicTable
{
public:
  explicit DynamicTable (bool big) : big_ (big)
  {
    // Offset 0 holds an empty name, so names added later start at offset 1 or beyond.
    dynstr_.push_back ('\0');
    dynsym_.resize (24); /* Entry 0 is empty.  */
  }

  void
  put (std::vector<kez_byte> &v, size_t pos, unsigned long long x, int len)
  {
    if (v.size () < pos + len)
      v.resize (pos + len);
    // Byte i counts from the least significant end. Writing 0xff01 in two bytes stores 01 ff in
    // little-endian order and ff 01 in big-endian order.
    for (int i = 0; i < len; i++)
      v[pos + (big_ ? len - 1 - i : i)] = (kez_byte) (x >> (8 * i));
  }

  /* Add a symbol; returns its index.  */
  size_t
  symbol (const char *name, unsigned long long value, int type, int bind,
	  unsigned shndx, long strx = -1)
  {
    size_t index = dynsym_.size () / 24;
    size_t pos = dynsym_.size ();
    dynsym_.resize (pos + 24);
    // Without an explicit STRX the name is appended with its NUL. A given STRX is stored unchecked
    // and NAME is ignored, which lets a symbol point outside the string table.
    if (strx < 0)
      {
	// Take the offset before the insert, while the end of the table is still where the name will
	// start.
	strx = (long) dynstr_.size ();
	dynstr_.insert (dynstr_.end (), name, name + strlen (name) + 1);
      }
    put (dynsym_, pos, (unsigned long) strx, 4);
    put (dynsym_, pos + 8, value, 8);
    put (dynsym_, pos + 16, 0, 4);
    // The type fills the low four bits and the binding the high four: a global function (2 and 1)
    // gives 0x12. A single byte needs no byte order.
    dynsym_[pos + 20] = (kez_byte) (type | (bind << 4));
    put (dynsym_, pos + 22, shndx, 2);
    return index;
  }

  void
  dynamic (unsigned long tag, unsigned long value)
  {
    size_t pos = dynamic_.size ();
    /* The value is read as 32 bits from the first half of its slot.  */
    put (dynamic_, pos, tag, 4);
    put (dynamic_, pos + 8, value, 4);
    // These zeros fill the entry up to 16 bytes. Without them the next entry would start at offset
    // 12 instead of 16.
    put (dynamic_, pos + 12, 0, 4);
  }

  void
  got_entry (unsigned long long value)
  {
    put (got_, got_.size (), value, 8);
  }

  std::vector<std::tuple<std::string, CORE_ADDR, minsym_type>>
  read (bool stripped, bool with_got = true)
  {
    // The pointers borrow from the vectors, so they hold for this call as long as no table grows.
    // Without the GOT its pointer is null, but its size is still passed.
    struct ecoff_dynamic_sections secs = {
      dynsym_.data (),
      dynsym_.size (),
      dynstr_.data (),
      dynstr_.size (),
      dynamic_.data (),
      dynamic_.size (),
      with_got ? got_.data () : nullptr,
      got_.size (),
    };
    std::vector<std::tuple<std::string, CORE_ADDR, minsym_type>> out;
    ecoff_alpha_dynamic_symbols (
      &secs, big_, stripped,
      [&] (const char *name, CORE_ADDR value, enum minsym_type kind) {
	// Names are copied into strings and kept in callback order, so comparing the result also
	// checks the order of the symbols.
	out.emplace_back (name, value, kind);
      });
    return out;
  }

private:
  bool big_;
  std::vector<kez_byte> dynsym_, dynstr_, dynamic_, got_;
};

const unsigned long DT_MIPS_LOCAL_GOTNO = 0x7000000a;
const unsigned long DT_MIPS_GOTSYM = 0x70000013;
const int STT_OBJECT = 1, STT_FUNC = 2, STB_LOCAL = 0, STB_GLOBAL = 1;

/* Two local GOT entries, then the GOT entries of the symbols from index
   3 on.  */
DynamicTable
sample (bool big)
{
  // The symbol with index i, from 3 on, has GOT slot 2 + (i - 3). Thus puts uses slot 2 (0x7000),
  // unbound slot 3 (0) and known slot 4 (0x7100), while far_got would need slot 13 of a table with
  // five.
  DynamicTable t (big);
  t.symbol ("text_fn", 0x1000, STT_FUNC, STB_GLOBAL, 0xff01);	  /* 1 */
  t.symbol ("local_fn", 0x1100, STT_FUNC, STB_LOCAL, 0xff01);	  /* 2 */
  t.symbol ("puts", 0, STT_FUNC, STB_GLOBAL, 0);		  /* 3 */
  t.symbol ("unbound", 0, STT_FUNC, STB_GLOBAL, 0);		  /* 4 */
  t.symbol ("known", 0x2200, STT_FUNC, STB_GLOBAL, 0);		  /* 5 */
  t.symbol ("environ", 0, STT_OBJECT, STB_GLOBAL, 0);		  /* 6 */
  t.symbol ("data_var", 0x3000, STT_OBJECT, STB_GLOBAL, 0xff02);  /* 7 */
  t.symbol ("common_var", 0x3100, STT_OBJECT, STB_LOCAL, 0xff00); /* 8 */
  t.symbol ("absolute", 0x42, STT_OBJECT, STB_GLOBAL, 0xfff1);	  /* 9 */
  t.symbol ("other_sect", 0x10, STT_OBJECT, STB_GLOBAL, 5);	  /* 10 */
  t.symbol (".hidden", 0x10, STT_FUNC, STB_GLOBAL, 0xff01);	  /* 11 */
  t.symbol ("", 0x10, STT_FUNC, STB_GLOBAL, 0xff01);		  /* 12 */
  t.symbol ("", 0x10, STT_FUNC, STB_GLOBAL, 0xff01, 100000);	  /* 13 */
  t.symbol ("far_got", 0, STT_FUNC, STB_GLOBAL, 0);		  /* 14 */
  t.dynamic (DT_MIPS_LOCAL_GOTNO, 2);
  t.dynamic (DT_MIPS_GOTSYM, 3);
  t.dynamic (0, 0);
  /* Local entries, then puts, unbound (0) and known.  */
  t.got_entry (0);
  t.got_entry (0);
  t.got_entry (0x7000);
  t.got_entry (0);
  t.got_entry (0x7100);
  return t;
}

TEST (EcoffAlphaDynamic, StrippedFilesGetEveryKind)
{
  for (bool big : { false, true })
    {
      auto got = sample (big).read (true);
      // The value of known is its own 0x2200, not 0x7100 from the GOT. Absent are unbound (zero
      // GOT entry), far_got (no entry), the undefined object environ, other_sect, .hidden and both
      // symbols without a usable name.
      std::vector<std::tuple<std::string, CORE_ADDR, minsym_type>> want = {
	{ "text_fn", 0x1000, MINSYM_TEXT },
	{ "local_fn", 0x1100, MINSYM_FILE_TEXT },
	{ "puts", 0x7000, MINSYM_SOLIB_TRAMPOLINE },
	{ "known", 0x2200, MINSYM_SOLIB_TRAMPOLINE },
	{ "data_var", 0x3000, MINSYM_DATA },
	{ "common_var", 0x3100, MINSYM_FILE_BSS },
	{ "absolute", 0x42, MINSYM_ABS },
      };
      EXPECT_EQ (got, want) << (big ? "big-endian" : "little-endian");
    }
}

TEST (EcoffAlphaDynamic, FilesWithSymbolsGetOnlyUndefinedFunctions)
{
  auto got = sample (false).read (false);
  std::vector<std::tuple<std::string, CORE_ADDR, minsym_type>> want = {
    { "puts", 0x7000, MINSYM_SOLIB_TRAMPOLINE },
    { "known", 0x2200, MINSYM_SOLIB_TRAMPOLINE },
  };
  EXPECT_EQ (got, want);
}

TEST (EcoffAlphaDynamic, MissingPiecesGiveNothing)
{
  /* No .got section.  */
  EXPECT_TRUE (sample (false).read (true, false).empty ());
  /* No DT_MIPS_GOTSYM entry.  */
  DynamicTable t (false);
  t.symbol ("text_fn", 0x1000, STT_FUNC, STB_GLOBAL, 0xff01);
  t.dynamic (DT_MIPS_LOCAL_GOTNO, 2);
  // The zero tag ends the list, so the DT_MIPS_GOTSYM entry added after it must not be found.
  t.dynamic (0, 0);
  t.dynamic (DT_MIPS_GOTSYM, 1);
  // With a GOT and a defined function present, an empty result can come only from the unfinished
  // dynamic entries.
  t.got_entry (0);
  EXPECT_TRUE (t.read (true).empty ());
}

} // namespace
