/*
 * Exercises the base layer of the library (strings, record vectors, property values, settings,
 * memory checks, threads) and then how the decoders behave when memory is refused. The plain tests
 * build their own objects, while the memory tests steer CheckMemory through a free-memory probe, a
 * question callback and the flags and limit in Settings(). Those are shared by the whole process,
 * so the MemoryCheck fixture sets them before a test and puts them back afterwards. A decoder
 * allocates through the same check, so probe, question and flags have to be in place before it is
 * given properties or run.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>

#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "Memory.h"
#include "PpmdDecoder.h"
#include "PropValue.h"
#include "RecordVector.h"
#include "Settings.h"
#include "Strings.h"
#include "Threads.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

// ---- strings

TEST(WideString, GrowthRule) {
  // Capacity counts the terminator, so the initial 4 units hold three characters and "abc" still
  // fits without growing.
  WideString s;
  EXPECT_EQ(s.Capacity(), 4u);
  s = u"abc";
  EXPECT_EQ(s.Capacity(), 4u);
  s += u'd'; // capacity 4, length 3: grows by 4 + 1
  EXPECT_EQ(s.Capacity(), 9u);
  EXPECT_TRUE(s == u"abcd");

  // Growth adds d plus 1 to the old capacity, where d is half the capacity above 64 and 16 for the
  // middle sizes. With 99 + 1 the capacity is 100, d is 50 and the result 100 + 50 + 1 = 151. With
  // 20 + 40 the 40 missing units exceed d = 16, so it becomes 21 + 40 + 1 = 62.
  struct Case {
    size_t startLen; // assigned first (capacity = startLen + 1)
    size_t append;   // units appended at once
    UInt32 capacity; // expected capacity afterwards
  } cases[] = {
      {99, 1, 151}, // full capacity 100 grows by half
      {20, 1, 38},  // capacity 21: d = 16
      {20, 40, 62}, // more than d: old capacity + missing room + 1
      {63, 1, 81},  // capacity 64 is not above 64: d = 16
      {64, 1, 98},  // capacity 65: d = 32
  };
  for (const Case &c : cases) {
    WideString w;
    std::u16string text(c.startLen, u'x');
    w = text.c_str();
    ASSERT_EQ(w.Capacity(), c.startLen + 1 > 4 ? c.startLen + 1 : 4);
    std::u16string more(c.append, u'y');
    w += more.c_str();
    EXPECT_EQ(w.Len(), static_cast<Int32>(c.startLen + c.append));
    EXPECT_EQ(w.Capacity(), c.capacity) << c.startLen << "+" << c.append;
  }
}

TEST(WideString, EditingOperations) {
  WideString s(u"hello world");
  EXPECT_EQ(s.ReverseFind(u'o'), 7);
  EXPECT_EQ(s.ReverseFind(u'z'), -1);
  // The search starts at index 5, so it passes over the "o" at 4 and reports 7, counted from the
  // start of the text and not from the offset.
  EXPECT_EQ(s.Find(u"o", 5), 7);
  EXPECT_EQ(s.Find(u"xyz"), -1);
  EXPECT_EQ(s.Find(u'l', 4), 9);
  EXPECT_TRUE(s.Mid(6) == u"world");
  EXPECT_TRUE(s.Mid(6, 3) == u"wor");
  s.Insert(5, u",");
  EXPECT_TRUE(s == u"hello, world");
  s.Delete(0, 7);
  EXPECT_TRUE(s == u"world");
  // Position 5 equals the length here, so inserting at the end acts as an append.
  s.Insert(5, u"!");
  EXPECT_TRUE(s == u"world!");
  // Source and destination share one buffer, so the append must not read text it has already
  // overwritten or released while growing.
  s += s; // appending itself
  EXPECT_TRUE(s == u"world!world!");
  EXPECT_LT(WideString(u"a").Compare(u"b"), 0);
  EXPECT_EQ(WideString(u"").Compare(u""), 0);
}

TEST(WideString, CharacterOperations) {
  EXPECT_EQ(FindCharIndex(u"abc", u'c'), 2);
  EXPECT_EQ(FindCharIndex(u"abc", u'z'), -1);
  // Searching for the terminator itself succeeds and gives the length, here 3, instead of -1.
  EXPECT_EQ(FindCharIndex(u"abc", 0), 3);
  WideString s(u"a/b/c");
  EXPECT_EQ(s.ReplaceChar(u'/', u'\\'), 2);
  EXPECT_TRUE(s == u"a\\b\\c");
  EXPECT_EQ(s.ReplaceChar(u'x', u'x'), 0);
  EXPECT_TRUE(ToBackslashes(WideString(u"d/e/f")) == u"d\\e\\f");
  // The result is exactly -1, 0 or 1 and not a difference of units; a text that is a prefix of the
  // other sorts first.
  EXPECT_EQ(CompareWide(u"a", u"ab"), -1);
  EXPECT_EQ(CompareWide(u"ab", u"a"), 1);
  EXPECT_EQ(CompareWide(u"", u""), 0);
  EXPECT_EQ(CompareWide(u"\xE9", u"z"), 1); // unsigned comparison
  EXPECT_EQ(UpperChar(u'a'), u'A');
  EXPECT_EQ(UpperChar(u'\u00E9'), u'\u00C9');
  EXPECT_EQ(UpperChar(u'\u0436'), u'\u0416');
  EXPECT_EQ(CompareNoCaseN(u"Setup.EXE", u"setup.exe", 20), 0);
  // The limit of 3 ends the comparison before X meets y. In the next check the limit lies beyond
  // both texts, so the missing third character makes them differ.
  EXPECT_EQ(CompareNoCaseN(u"abcX", u"ABCy", 3), 0);
  EXPECT_NE(CompareNoCaseN(u"ab", u"abc", 5), 0);
  EXPECT_LT(CompareNoCaseN(u"a", u"b", 5), 0);
}

TEST(WideString, CodePageConversions) {
  // Characters of one, two, three and four UTF-8 bytes: a and b, U+00E9, U+20AC and one above
  // U+FFFF. The last takes a surrogate pair, so the wide length is 2 + 1 + 1 + 2 = 6 and w[4] is
  // the high surrogate.
  const char *utf8 = "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  WideString w = Utf8ToWide(utf8);
  ASSERT_EQ(w.Len(), 6);
  EXPECT_EQ(w[2], u'\u00E9');
  EXPECT_EQ(w[3], u'\u20AC');
  EXPECT_EQ(w[4], 0xD83D);
  EXPECT_EQ(WideToUtf8(w), utf8);
  // Broken sequences become the replacement character instead of
  // reading past the text.
  WideString bad = MultiByteToWide("\xE2\x82", 2, CP_UTF8);
  EXPECT_EQ(bad[0], 0xFFFD);
  // U+00E9 has a single byte in this code page, while U+20AC cannot be expressed there and turns
  // into a question mark.
  EXPECT_TRUE(WideToMultiByte(WideString(u"a\u00E9\u20AC"), CP_ACP) == "a\xE9?");
  ::setenv("JAMORIN_TEST_VAR", "v\xC3\xA9", 1);
  EXPECT_TRUE(GetEnvironmentText(u"JAMORIN_TEST_VAR") == u"v\u00E9");
  EXPECT_TRUE(GetEnvironmentText(u"JAMORIN_SURELY_UNSET_VAR").IsEmpty());
}

TEST(NarrowString, SameGrowthRule) {
  NarrowString n("abc");
  n += 'd';
  // As for wide text, the full capacity of 4 grows by 4 + 1.
  EXPECT_EQ(n.Capacity(), 9u);
  EXPECT_TRUE(n == "abcd");
}

// ---- record vectors

TEST(RecordVector, CapacityGrowth) {
  CRecordVector<int> v;
  std::vector<int> seen;
  for (int i = 0; i < 100; i++) {
    // Only changes of capacity are recorded, so the list shows each growth step once.
    v.Add(i);
    if (seen.empty() || seen.back() != v.Capacity())
      seen.push_back(v.Capacity());
  }
  // Growth is by 1 up to 8 records, by 8 up to 64 and by a quarter after that: 64 + 16 = 80, then
  // 80 + 20 = 100.
  std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 40, 48, 56, 64, 80, 100};
  EXPECT_EQ(seen, expected);
  for (int i = 0; i < 100; i++)
    EXPECT_EQ(v[i], i);
}

TEST(RecordVector, RemoveRangeIsCut) {
  CRecordVector<int> v;
  for (int i = 0; i < 8; i++)
    v.Add(i);
  // Only the three records at 5 to 7 exist, so a count of 10 is cut to 3 and five records remain.
  v.RemoveRange(5, 10);
  EXPECT_EQ(v.Count(), 5);
  v.RemoveRange(1, 2);
  ASSERT_EQ(v.Count(), 3);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 3);
  EXPECT_EQ(v[2], 4);
  v.Insert(1, 9);
  EXPECT_EQ(v[1], 9);
  EXPECT_EQ(v[2], 3);
  v.RemoveLast();
  EXPECT_EQ(v.Count(), 3);
  v.ClearAndFree();
  EXPECT_EQ(v.Capacity(), 0);
}

TEST(RecordVector, ReserveLimits) {
  CRecordVector<UInt64> v;
  try {
    // The vector reports failures by throwing an int, and a negative count has its own code,
    // distinct from the one for a size overflow.
    v.Reserve(-1);
    FAIL();
  } catch (int e) {
    EXPECT_EQ(e, 0x100EC1);
  }
  try {
    // 0x20000000 records of 8 bytes make exactly 2^32 bytes, the first size that no longer fits in
    // 32 bits.
    v.ReserveRaw(0x20000000u); // 8-byte records: byte size above 32 bits
    FAIL();
  } catch (int e) {
    EXPECT_EQ(e, 0x100EC2);
  }
  v.Reserve(0);
  EXPECT_EQ(v.Capacity(), 0);
}

// Counts living instances. The copy constructor must count as well, or destroying a copy would
// push the total below the real number.
struct Counted {
  static inline int alive = 0;
  Counted() { alive++; }
  Counted(const Counted &) { alive++; }
  ~Counted() { alive--; }
};

TEST(RecordVector, OwnedObjectsAreDestroyed) {
  {
    // The vector owns its objects: removing three of ten leaves 7 alive, truncating from index 5
    // destroys two more, and the end of the scope destroys the rest.
    CObjectVector<Counted> v;
    for (int i = 0; i < 10; i++)
      v.AddNew();
    EXPECT_EQ(Counted::alive, 10);
    v.RemoveRange(2, 3);
    EXPECT_EQ(Counted::alive, 7);
    v.TruncateFrom(5);
    EXPECT_EQ(Counted::alive, 5);
  }
  EXPECT_EQ(Counted::alive, 0);
}

// Removing the last record of an empty vector leaves it empty and usable.
TEST(RecordVector, RemoveLastOnEmptyVectorDoesNothing) {
  CRecordVector<int> plain;
  plain.RemoveLast();
  EXPECT_EQ(plain.Count(), 0);
  plain.Add(7);
  ASSERT_EQ(plain.Count(), 1);
  EXPECT_EQ(plain[0], 7);
  {
    CObjectVector<Counted> owned;
    owned.RemoveLast();
    EXPECT_EQ(owned.Count(), 0);
    owned.AddNew();
    owned.RemoveLast();
    // This second call meets an already empty vector; it must not destroy the object again or make
    // the count negative.
    owned.RemoveLast();
    EXPECT_EQ(owned.Count(), 0);
    owned.AddNew();
    EXPECT_EQ(owned.Count(), 1);
  }
  EXPECT_EQ(Counted::alive, 0);
}

// ---- property values

TEST(PropValue, SettersAndClear) {
  // One object is reused for all types, so each setter has to replace the previous value together
  // with its type tag.
  CPropValue v;
  v.SetUInt32(7);
  EXPECT_EQ(v.vt, VT_UI4);
  EXPECT_EQ(v.ulVal, 7u);
  v.SetBool(true);
  EXPECT_EQ(v.vt, VT_BOOL);
  // A true VARIANT_BOOL has all bits set, so it reads as -1 and not 1.
  EXPECT_EQ(v.boolVal, -1);
  v.SetBool(false);
  EXPECT_EQ(v.boolVal, 0);
  v.SetUInt64(1ull << 40);
  EXPECT_EQ(v.vt, VT_UI8);
  v.SetFileTime(FILETIME{1, 2});
  EXPECT_EQ(v.vt, VT_FILETIME);
  EXPECT_EQ(v.filetime.dwHighDateTime, 2u);
  v.SetText(u"name");
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(v.bstrVal), 4u);
  EXPECT_EQ(CompareWide(v.bstrVal, u"name"), 0);

  // Detach moves the value: the source becomes VT_EMPTY and the BSTR now belongs to dest, which is
  // why the test clears dest itself.
  PROPVARIANT dest{};
  dest.vt = VT_EMPTY;
  EXPECT_EQ(v.Detach(&dest), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(dest.vt, VT_BSTR);
  EXPECT_EQ(CompareWide(dest.bstrVal, u"name"), 0);
  VariantClear(&dest);
  EXPECT_EQ(dest.vt, VT_EMPTY);
  EXPECT_EQ(v.Clear(), S_OK);
}

// ---- settings and key-value lists

TEST(KeyValueList, FindWalksAllValuesOfAKey) {
  KeyValueList list;
  list.Add(u"RunProgram", u"a.exe");
  list.Add(u"Title", u"T");
  list.Add(u"RunProgram", u"b.exe");
  list.Add(u"runprogram", u"c.exe"); // keys compare with case
  std::vector<std::u16string> values;
  // FindValue takes the index by reference and moves it to the entry it found. The search from 1
  // finds b.exe at 2 and the increment gives 3; if the index stayed at 1, b.exe would be found
  // twice.
  Int32 index = 0;
  while (const WideString *v = list.FindValue(u"RunProgram", index)) {
    values.emplace_back(v->Ptr());
    index++;
  }
  EXPECT_EQ(values, (std::vector<std::u16string>{u"a.exe", u"b.exe"}));
  index = 0;
  EXPECT_EQ(list.FindValue(u"Missing", index), nullptr);
  // Both RunProgram entries go, while the lower-case key is a different one and stays next to
  // Title, which leaves two.
  list.RemoveKey(u"RunProgram");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list[0].key == u"Title");
}

TEST(InstallerSettings, DefaultsAndModulePath) {
  InstallerSettings s;
  EXPECT_EQ(s.guiFlags, -1);
  EXPECT_EQ(s.finishMessageTimeout, -1);
  EXPECT_EQ(s.extractDialogWidth, 300);
  EXPECT_EQ(s.errorTitleMessage, 3);
  // The path is split at its last separator only, so the earlier forward slash stays in the
  // folder. The result goes into the shared settings.
  SetModulePath(WideString(u"C:\\dist/sub\\setup.exe"));
  EXPECT_TRUE(Settings().moduleFolder == u"C:\\dist/sub");
  EXPECT_TRUE(Settings().moduleName == u"setup.exe");
  EXPECT_TRUE(Settings().platformName == (NativeArchitecture() == 9 ? u"x64" : u"x86"));
  EXPECT_EQ(CommandLine().shortcutSelector, -1);
}

// ---- memory checks

class MemoryCheck : public testing::Test {
protected:
  // A probe reporting 1000 free bytes makes a request of 5000 count as short, whatever memory the
  // machine really has.
  void SetUp() override {
    Settings().miscFlags = 0;
    asked = 0;
    SetFreeMemoryProbe([]() -> UInt64 { return 1000; });
  }
  // Probe, question, flags and limit outlive the test object, so leaving them set would change the
  // outcome of later tests.
  void TearDown() override {
    SetFreeMemoryProbe(nullptr);
    SetMemoryQuestion(nullptr);
    Settings().miscFlags = 0;
    Settings().memoryLimit = 0;
  }
  // Static because the question callbacks are lambdas without captures and could not reach a
  // member of the test object.
  static inline int asked = 0;
};

TEST_F(MemoryCheck, AsksOnceWhenShortAndRemembersYes) {
  SetMemoryQuestion([](UInt64) {
    asked++;
    return true;
  });
  // A request for zero bytes is refused without asking, and 500 fits into the 1000 reported free,
  // so no question has come up yet.
  EXPECT_FALSE(CheckMemory(0));
  EXPECT_TRUE(CheckMemory(500));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(CheckMemory(5000));
  EXPECT_EQ(asked, 1);
  // A yes is remembered as bit 2 of the flags, which lets the next short request pass without a
  // second question.
  EXPECT_EQ(Settings().miscFlags & 2, 2);
  EXPECT_TRUE(CheckMemory(5000));
  EXPECT_EQ(asked, 1);
}

TEST_F(MemoryCheck, NoRefusesAndMarksTheSettings) {
  SetMemoryQuestion([](UInt64) {
    asked++;
    return false;
  });
  // A no gives a null buffer, not an exception, and sets the flags to -1.
  EXPECT_EQ(AllocateBuffer(5000), nullptr);
  EXPECT_EQ(Settings().miscFlags, -1);
  EXPECT_EQ(asked, 1);
}

TEST_F(MemoryCheck, FlagTwoNeverAsksAndLargeFreeMemoryIsNotJudged) {
  SetMemoryQuestion([](UInt64) {
    asked++;
    return false;
  });
  // With flag 2 set, 5000 bytes are granted although only 1000 are reported free and the callback
  // would say no.
  Settings().miscFlags = 2;
  void *p = AllocateBigBuffer(5000);
  EXPECT_NE(p, nullptr);
  FreeBigBuffer(p);
  Settings().miscFlags = 0;
  SetFreeMemoryProbe([]() -> UInt64 { return 1ull << 33; });
  p = AllocateBuffer(5000);
  EXPECT_NE(p, nullptr);
  FreeBuffer(p);
  FreeBuffer(nullptr);
  EXPECT_EQ(asked, 0);
}

TEST_F(MemoryCheck, WithoutAQuestionLargeRequestsAreRefused) {
  // With neither probe nor question, the limit alone decides. It is inclusive: 1 << 20 bytes pass
  // and one byte more fails.
  SetFreeMemoryProbe(nullptr);
  EXPECT_GT(MemoryLimitWithoutQuestion(), 0u);
  Settings().memoryLimit = 1 << 20;
  EXPECT_TRUE(CheckMemory(1 << 20));
  EXPECT_FALSE(CheckMemory((1 << 20) + 1));
  EXPECT_EQ(AllocateBigBuffer(4ull << 30), nullptr);
  // A refusal by the limit leaves the flags alone, unlike an answered no, which sets them to -1.
  EXPECT_EQ(Settings().miscFlags, 0);

  // With a question the limit does not apply: the user decides.
  SetMemoryQuestion([](UInt64) {
    asked++;
    return true;
  });
  EXPECT_TRUE(CheckMemory(2 << 20));
}

// Runs a decoder from properties to output and returns the first failure, because memory may be
// refused while the properties are set or only once decoding starts. As a template it gives the
// case table one plain function pointer per decoder type.
template <class Decoder> HRESULT DecodeWithProps(const Bytes &props) {
  ComPtr<Decoder> dec(new Decoder());
  HRESULT hr = dec->SetDecoderProps(props.data(), static_cast<UInt32>(props.size()));
  if (hr != S_OK)
    return hr;
  Bytes packed(64, 0);
  ComPtr<MemSource> src(new MemSource(packed, 0xFFFFFFFFu));
  ComPtr<VecSink> sink(new VecSink());
  UInt64 size = 16;
  return dec->Code(src.get(), sink.get(), nullptr, &size, nullptr);
}

TEST_F(MemoryCheck, DecodersAskingForHugeDictionariesGetOutOfMemory) {
  SetFreeMemoryProbe(nullptr);
  Settings().memoryLimit = 256 << 20;
  // The last four bytes for LZMA and PPMd are a little-endian size, 0xFFFFFFFF and 0xFFFFFFDB;
  // LZMA2 packs the size into one byte, and 40 means 4 GiB minus 1. All are far above the 256 MiB
  // limit.
  struct Case {
    const char *what;
    HRESULT (*decode)(const Bytes &);
    Bytes props;
  } cases[] = {
      {"LZMA 4 GiB", DecodeWithProps<CLzmaDecoder>, {0x5D, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"LZMA2 byte 40", DecodeWithProps<CLzma2Decoder>, {40}},
      {"PPMd 4 GiB", DecodeWithProps<CPpmdDecoder>, {6, 0xDB, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.decode(c.props), E_OUTOFMEMORY) << c.what;
}

// ---- threads and events

TEST(Threads, StartWaitAndEvents) {
  // The first event resets itself when one wait consumes it; the second is manual-reset and starts
  // unset. The thread may reach its wait after go is set, since the event stays set until then.
  EventHandle go = nullptr, done = nullptr;
  ASSERT_EQ(CreateAutoResetEvent(go), 0u);
  ASSERT_EQ(CreateEventObject(done, true, false), 0u);
  // Lives on this stack frame while the thread uses it, so the thread has to be finished before
  // the test returns.
  struct Ctx {
    EventHandle go, done;
    std::atomic<int> value{0};
  } ctx{go, done};
  ThreadHandle t = nullptr;
  ASSERT_EQ(StartThread(
                [](void *p) -> UInt32 {
                  Ctx *c = static_cast<Ctx *>(p);
                  WaitForEvent(c->go);
                  c->value = 42;
                  SetEventObject(c->done);
                  return 0;
                },
                &ctx, t),
            0u);
  SetEventObject(go);
  EXPECT_EQ(WaitForEvent(done), 0u);
  EXPECT_EQ(ctx.value, 42);
  // A manual-reset event stays set for every waiter.
  EXPECT_EQ(WaitForEvent(done), 0u);
  EXPECT_EQ(WaitForThread(t), 0u);
  // Closing sets the handle to null through the reference, so the second close below finds nothing
  // to do and still returns 0.
  EXPECT_EQ(CloseThreadHandle(t), 0u);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(CloseThreadHandle(t), 0u);

  int index = -1;
  // Without this reset the manual event would still be set and the wait could report index 0. Now
  // only go is set, and it is the second argument, hence index 1.
  ResetEventObject(done);
  SetEventObject(go);
  EXPECT_EQ(WaitForEitherEvent(done, go, index), 0u);
  EXPECT_EQ(index, 1);
  CloseEventHandle(go);
  CloseEventHandle(done);
  EXPECT_EQ(go, nullptr);
}

TEST(Threads, CriticalSectionAndArchitecture) {
  CCriticalSection cs;
  { CCriticalSectionLock l(cs); }
  EXPECT_TRUE(NativeArchitecture() == 0 || NativeArchitecture() == 9);
}

} // namespace

#include "Bcj2Decoder.h"
#include "BcjFilter.h"
#include "CopyCoder.h"
#include "DeflateDecoder.h"
#include "Lzma2Decoder.h"
#include "LzmaDecoder.h"
#include "PpmdDecoder.h"
#include "test-support.h"

namespace {

using namespace jamorin::test;

// A refused memory question surfaces as E_OUTOFMEMORY from every decoder.
TEST_F(MemoryCheck, DecodersReportRefusedMemory) {
  SetMemoryQuestion([](UInt64) { return false; });
  // A refusal sets the flags to -1, so they are cleared before each decoder to keep one result
  // from influencing the next.
  auto reset = [] { Settings().miscFlags = 0; };

  reset();
  ComPtr<CLzmaDecoder> lzma(new CLzmaDecoder());
  // Bytes 1 to 4 hold the dictionary size, lowest byte first: 0x00100000 is 1 MiB, far above the
  // 1000 bytes reported free.
  Byte lzmaProps[5] = {0x5D, 0, 0, 0x10, 0};
  EXPECT_EQ(lzma->SetDecoderProps(lzmaProps, 5), E_OUTOFMEMORY);
  EXPECT_EQ(Settings().miscFlags, -1);

  reset();
  ComPtr<CLzma2Decoder> lzma2(new CLzma2Decoder());
  // LZMA2 dictionary byte 18 means 2 << (18 / 2 + 11), which is 2 MiB.
  Byte b = 18;
  EXPECT_EQ(lzma2->SetDecoderProps(&b, 1), E_OUTOFMEMORY);

  reset();
  ComPtr<CPpmdDecoder> ppmd(new CPpmdDecoder());
  Byte ppmdProps[5] = {6, 0, 0, 0x10, 0};
  EXPECT_EQ(ppmd->SetDecoderProps(ppmdProps, 5), E_OUTOFMEMORY);

  ComPtr<MemSource> src(new MemSource(Bytes{1, 2, 3}));
  ComPtr<VecSink> sink(new VecSink());
  reset();
  ComPtr<CPlainCopyCoder> copy(new CPlainCopyCoder());
  EXPECT_EQ(copy->Code(src.get(), sink.get(), nullptr, nullptr, nullptr), E_OUTOFMEMORY);
  reset();
  ComPtr<CDeflateDecoder> deflate(new CDeflateDecoder());
  EXPECT_EQ(deflate->Code(src.get(), sink.get(), nullptr, nullptr, nullptr), E_OUTOFMEMORY);
  reset();
  ComPtr<CBcj2Decoder> bcj2(new CBcj2Decoder());
  // All four inputs may share one source because the call is expected to fail for lack of memory
  // before its data matters.
  IByteSource *sources[4] = {src.get(), src.get(), src.get(), src.get()};
  IByteSink *sinks[1] = {sink.get()};
  EXPECT_EQ(bcj2->Code(sources, nullptr, 4, sinks, nullptr, 1, nullptr), E_OUTOFMEMORY);
  reset();
  ComPtr<CBcjFilter> filter(new CBcjFilter());
  // A constructor has no result to return, so the adapter reports refused memory by throwing 1.
  try {
    ComPtr<CFilterAdapter> adapter(new CFilterAdapter(filter.get()));
    FAIL();
  } catch (int e) {
    EXPECT_EQ(e, 1);
  }
  EXPECT_TRUE(sink->data.empty());
}

} // namespace

namespace {

using namespace jamorin::test;

// New properties whose tables are refused leave the decoder unusable
// until the next successful SetDecoderProps, instead of decoding with
// missing tables.
TEST_F(MemoryCheck, LzmaRefusedReallocationLeavesNoHalfReadyDecoder) {
  // Static so that the lambda can read it without a capture; it is assigned separately because the
  // initialiser of a static runs only once.
  static bool allow;
  allow = true;
  SetMemoryQuestion([](UInt64) { return allow; });
  ComPtr<CLzmaDecoder> lzma(new CLzmaDecoder());
  Byte props[5] = {0x5D, 0, 0x10, 0, 0};
  ASSERT_EQ(lzma->SetDecoderProps(props, 5), S_OK);
  allow = false;
  // The earlier yes may have been remembered in the flags; without clearing them the question
  // would be skipped and the second allocation granted.
  Settings().miscFlags = 0;
  Byte other[5] = {0x00, 0, 0x10, 0, 0}; // lc 0: another probability count
  EXPECT_EQ(lzma->SetDecoderProps(other, 5), E_OUTOFMEMORY);
  ComPtr<MemSource> src(new MemSource(Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
  ComPtr<VecSink> sink(new VecSink());
  // The failed call must also invalidate the earlier, accepted properties, so decoding is refused
  // at once and writes nothing.
  EXPECT_EQ(lzma->Code(src.get(), sink.get(), nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_TRUE(sink->data.empty());
}

} // namespace
