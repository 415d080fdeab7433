// The header byte reader, the folder graph checks and the coder mixer.
#include <gtest/gtest.h>

#include "ArchiveReader.h"
#include "CopyCoder.h"
#include "FolderDecoder.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;
using namespace NArchive::N7z;

namespace {

// The reader borrows the bytes, so the buffer must outlive it and must not be resized meanwhile.
// The position keeps its initial value.
CHeaderBytes Over(const Bytes &b) {
  CHeaderBytes h;
  h.block = b.data();
  h.size = static_cast<UInt32>(b.size());
  return h;
}

// The leading one bits of the first byte tell how many bytes follow, low byte first, and its
// remaining bits are the top of the value. 0xC1 has two leading ones, so 0x02 0x03 give 0x0302 and
// the remaining 1 lands above them: 0x010302.
TEST(HeaderBytes, Numbers) {
  struct Case {
    Bytes bytes;
    UInt64 value;
  } cases[] = {
      {{0x7F}, 0x7F},
      {{0x80, 0x80}, 0x80},
      {{0xBF, 0xFF}, 0x3FFF},
      {{0xC1, 0x02, 0x03}, 0x010302},
      {{0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 0x0807060504030201ull},
  };
  for (const Case &c : cases) {
    CHeaderBytes h = Over(c.bytes);
    EXPECT_EQ(h.GetNumber(), c.value);
    EXPECT_EQ(h.position, c.bytes.size());
  }
  // 0xFF announces eight more bytes and two are there, so the read must throw instead of running
  // past the end.
  Bytes shortNumber{0xFF, 1, 2};
  CHeaderBytes h = Over(shortNumber);
  EXPECT_THROW(h.GetNumber(), CInArchiveException);
}

// 0xF0 announces four bytes, low byte first. The first case gives 0x7FFFFFFF, the largest count
// that fits a signed 32-bit integer; the second gives 0x80000000, one more, and is refused
// although it is a valid number.
TEST(HeaderBytes, CountLimit) {
  Bytes max{0xF0, 0xFF, 0xFF, 0xFF, 0x7F};
  CHeaderBytes h = Over(max);
  EXPECT_EQ(h.GetCount(), 0x7FFFFFFFu);
  Bytes over{0xF0, 0x00, 0x00, 0x00, 0x80};
  h = Over(over);
  EXPECT_THROW(h.GetCount(), CInArchiveException);
}

// Names are 16-bit units, low byte first, ended by a zero unit. "ab" and its end take 6 bytes, so
// the position stops at 6 and the 'x' stays unread.
TEST(HeaderBytes, NamesAndBounds) {
  Bytes name{'a', 0, 'b', 0, 0, 0, 'x'};
  CHeaderBytes h = Over(name);
  WideString w;
  h.GetName(w);
  EXPECT_EQ(WideToUtf8(w), "ab");
  EXPECT_EQ(h.position, 6u);
  // The fifth byte is only half of a terminating unit, which must not count as the end of the
  // name.
  Bytes unterminated{'a', 0, 'b', 0, 0};
  h = Over(unterminated);
  EXPECT_THROW(h.GetName(w), CInArchiveException);
  Bytes four{1, 2, 3};
  h = Over(four);
  EXPECT_THROW(h.GetU32(), CInArchiveException);
  EXPECT_THROW(h.SkipBytes(4), CInArchiveException);
  // Cut to 32 bits this length would be 0 and pass, so the check has to compare the full 64-bit
  // value.
  EXPECT_THROW(h.SkipBytes(1ull << 32), CInArchiveException);
}

// A header of one entry whose names record claims one byte more than it
// holds: accepted up to format 0.2, refused from 0.3 on.
TEST(HeaderParse, RecordSizeCheckFollowsTheVersion) {
  Bytes header{0x05, 0x01,                     // files: one entry
               0x0E, 0x01, 0x80,               // empty stream
               0x11, 0x06, 0x00, 'a', 0, 0, 0, // names, one byte short of 6
               0x00};
  // The record's 6 claimed bytes compare with one leading zero byte, 'a' in two bytes and the end
  // unit in two, which makes 5. The version has to be in the catalog before ParseHeader, as it
  // decides whether the difference counts.
  for (Byte minor : {2, 3}) {
    CHeaderReader r;
    CArchiveCatalog cat;
    cat.versionMinor = minor;
    r.PushSource(header.data(), header.size());
    if (minor == 2) {
      EXPECT_NO_THROW(r.ParseHeader(cat));
      ASSERT_EQ(cat.entries.Count(), 1);
      // The bit 0x80 marks the first entry as having no stream. With no empty-file record beside
      // it, such an entry is a directory.
      EXPECT_TRUE(cat.entries[0].isDir);
    } else {
      EXPECT_THROW(r.ParseHeader(cat), CInArchiveException);
    }
  }
}

// Writes the form that GetNumber reads, in at most three bytes. The third form has five free bits
// in its first byte, so v must stay below 0x200000. 200000 is 0x30D40 and becomes 0xC3 0x40 0x0D.
void PutNumber(Bytes &b, UInt64 v) {
  if (v < 0x80) {
    b.push_back(static_cast<Byte>(v));
  } else if (v < 0x4000) {
    b.push_back(static_cast<Byte>(0x80 | (v >> 8)));
    b.push_back(static_cast<Byte>(v));
  } else {
    b.push_back(static_cast<Byte>(0xC0 | (v >> 16)));
    b.push_back(static_cast<Byte>(v));
    b.push_back(static_cast<Byte>(v >> 8));
  }
}

// A chain of many coders parses in one pass; it is only refused when its
// folder is decoded.
TEST(HeaderParse, LongCoderChainsParseInLinearTime) {
  constexpr UInt32 kCoders = 200000;
  // Unpack info, folder records, one folder, stored in place; the number of coders follows.
  Bytes b{0x07, 0x0B, 0x01, 0x00};
  PutNumber(b, kCoders);
  for (UInt32 i = 0; i < kCoders; i++)
    b.push_back(0x00); // Copy, one in, one out
  // Input i is bound to output i + 1, which leaves input kCoders - 1 and output 0 free. With a
  // single packed stream the format stores no index for it, so the parser must find the free input
  // itself, and must do so without searching all links again for each candidate.
  for (UInt32 i = 0; i + 1 < kCoders; i++) {
    PutNumber(b, i);
    PutNumber(b, i + 1);
  }
  b.push_back(0x0C);
  // One unpacked size for each coder's output, after the 0x0C mark.
  for (UInt32 i = 0; i < kCoders; i++)
    PutNumber(b, 7);
  // The two zero bytes end the unpack info and then the streams info.
  b.push_back(0x00);
  b.push_back(0x00);
  CHeaderReader r;
  r.PushSource(b.data(), b.size());
  UInt64 offset = 0;
  CRecordVector<UInt64> packSizes, subSizes;
  CObjectVector<CFolderRecord> folders;
  CRecordVector<UInt32> counts, subCrcs;
  CRecordVector<bool> subCrcDefined;
  r.ParseStreamsInfo(nullptr, offset, packSizes, folders, counts, subSizes, subCrcDefined, subCrcs);
  ASSERT_EQ(folders.Count(), 1);
  EXPECT_EQ(folders[0].packedInputs[0], kCoders - 1);
  EXPECT_EQ(folders[0].GetUnpackedSize(), 7u);
  // The graph is over the limit of 32 coders, which parsing does not enforce.
  EXPECT_FALSE(folders[0].CheckGraph());
}

TEST(HeaderParse, EmptyEntriesBeforeDataMapOutsideFolders) {
  // Two folders of one stream each; entries: empty, data, empty, data.
  CArchiveCatalog cat;
  for (int f = 0; f < 2; f++) {
    CFolderRecord &rec = cat.folders.AddNew();
    rec.coders.AddNew();
    rec.packedInputs.Add(0);
    rec.unpackSizes.Add(5);
    cat.packSizes.Add(5);
    cat.unpackStreamCounts.Add(1);
  }
  // Entries with data take the folders' streams in order; the others take none and map to -1, even
  // when a folder is still waiting for its first entry.
  for (bool data : {false, true, false, true}) {
    CEntryRecord &e = cat.entries.AddNew();
    e.hasStream = data;
  }
  cat.BuildIndexMaps();
  EXPECT_EQ(cat.entryFolder[0], -1);
  EXPECT_EQ(cat.entryFolder[1], 0);
  EXPECT_EQ(cat.entryFolder[2], -1);
  EXPECT_EQ(cat.entryFolder[3], 1);
  // The second folder's data begins after the 5 packed bytes of the first.
  EXPECT_EQ(cat.GetPackStreamPos(1, 0), 5u);
  // One more data entry than the folders hold.
  cat.entries.AddNew();
  // The maps are built again over the same catalog, now with three data entries for two streams.
  EXPECT_THROW(cat.BuildIndexMaps(), CInArchiveException);
}

// ---- graph checks

CFolderRecord Chain(int coders) {
  // Builds a folder in which coder i reads what coder i + 1 writes. Chain(3) has the links 0 from
  // 1 and 1 from 2, takes the packed stream at input 2 and gives the folder's result at output 0.
  CFolderRecord f;
  for (int i = 0; i < coders; i++)
    f.coders.AddNew();
  for (int i = 0; i + 1 < coders; i++)
    f.links.Add(CBindLink{static_cast<UInt32>(i), static_cast<UInt32>(i + 1)});
  f.packedInputs.Add(static_cast<UInt32>(coders - 1));
  for (int i = 0; i < coders; i++)
    f.unpackSizes.Add(10);
  return f;
}

// 32 coders are the most a folder may have. The broken graphs below start from a valid chain and
// change one link, so the refusal comes from that link.
TEST(FolderGraph, Checks) {
  EXPECT_TRUE(Chain(1).CheckGraph());
  EXPECT_TRUE(Chain(32).CheckGraph());
  EXPECT_FALSE(Chain(33).CheckGraph());
  CFolderRecord twice = Chain(3);
  twice.links[1].inIndex = 0; // input 0 fed twice
  EXPECT_FALSE(twice.CheckGraph());
  CFolderRecord cycle = Chain(2);
  cycle.links[0] = CBindLink{1, 1}; // coder 1 feeds itself
  EXPECT_FALSE(cycle.CheckGraph());
  CFolderRecord all = Chain(1);
  all.links.Add(CBindLink{0, 0});
  // The only output is bound, so no free output is left whose size could be the folder's.
  EXPECT_THROW(all.GetUnpackedSize(), int);
}

TEST(CodecTable, OrderAndKinds) {
  const char *names[] = {"BCJ", "BCJ2", "Copy", "Deflate", "LZMA", "LZMA2", "PPMD"};
  ASSERT_EQ(CodecCount(), 7u);
  for (UInt32 i = 0; i < 7; i++)
    EXPECT_EQ(WideToUtf8(WideString(CodecAt(i)->name)), names[i]);
  ComPtr<ICoder> c;
  ComPtr<IMultiCoder> m;
  // A coder with one input comes back in c and one with several in m; the pointer that does not
  // apply stays empty.
  CreateCoderForMethod(0x03030103, c, m, false);
  EXPECT_TRUE(c); // the filter comes wrapped
  // Released so that the next check shows what the next call did, not what this one left.
  c.Release();
  CreateCoderForMethod(0x0303011B, c, m, false);
  EXPECT_FALSE(c);
  EXPECT_TRUE(m);
  m.Release();
  CreateCoderForMethod(0x06F10701, c, m, false);
  EXPECT_FALSE(c);
  // An unknown method is reported by two empty pointers; the caller has to test for them.
  EXPECT_FALSE(m);
  CreateCoderForMethod(0x00, c, m, true);
  EXPECT_TRUE(c);
}

// ---- mixer

// A coder that returns a fixed result after passing its input through.
class FixedResultCoder final : public ICoder, private RefCountedObject {
public:
  explicit FixedResultCoder(HRESULT r) : result(r) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<ICoder>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Code(IByteSource *in, IByteSink *out, const UInt64 *, const UInt64 *, IRatioProgress *) override {
    Byte buf[256];
    for (;;) {
      UInt32 n = 0;
      // A read error and the end of the input both just end the loop, as the result is fixed
      // beforehand.
      if (in->Read(buf, sizeof buf, &n) != S_OK || n == 0)
        break;
      if (WriteAll(out, buf, n) != S_OK)
        break;
    }
    // Returned only after the input is used up, so a failing result does not cut off the data;
    // ResultPriority compares the whole output on this ground.
    return result;
  }
  HRESULT result;
};

// Data runs from the source through worker, which is coder 1, into main, which is coder 0, and on
// to the sink. The coders must be added in the order of the graph, since their slots follow from
// it. One source and one sink match the chain's free input and free output.
HRESULT RunTwoCoders(ICoder *main, ICoder *worker, VecSink *sink, const Bytes &input) {
  CFolderRecord f = Chain(2);
  CCoderGraph g = CCoderGraph::FromFolder(f);
  ComPtr<CThreadedMixer> mixer(new CThreadedMixer());
  EXPECT_EQ(mixer->SetGraph(g), S_OK);
  mixer->AddSimpleCoder(main);
  mixer->AddSimpleCoder(worker);
  mixer->ResetLinks();
  mixer->SetMainSlot(0);
  ComPtr<MemSource> src(new MemSource(input));
  IByteSource *ins[] = {src.get()};
  IByteSink *outs[] = {sink};
  return mixer->Code(ins, nullptr, 1, outs, nullptr, 1, nullptr);
}

// The rows fix the order in which the mixer prefers results: E_ABORT before E_OUTOFMEMORY, other
// errors such as E_NOTIMPL before S_FALSE, and S_FALSE before E_FAIL. Which of the two coders
// returned a code does not matter: E_FAIL with S_FALSE gives S_FALSE both ways round.
TEST(Mixer, ResultPriority) {
  struct Case {
    HRESULT main, worker, expect;
  } cases[] = {{S_OK, S_OK, S_OK},
               {S_FALSE, E_FAIL, S_FALSE},
               {E_FAIL, S_FALSE, S_FALSE},
               {E_FAIL, S_OK, E_FAIL},
               {E_ABORT, E_OUTOFMEMORY, E_ABORT},
               {S_FALSE, E_OUTOFMEMORY, E_OUTOFMEMORY},
               {E_NOTIMPL, S_FALSE, E_NOTIMPL}};
  Bytes input(100000);
  for (size_t i = 0; i < input.size(); i++)
    input[i] = static_cast<Byte>(i * 7);
  for (const Case &c : cases) {
    ComPtr<FixedResultCoder> a(new FixedResultCoder(c.main)), b(new FixedResultCoder(c.worker));
    ComPtr<VecSink> sink(new VecSink());
    EXPECT_EQ(RunTwoCoders(a.get(), b.get(), sink.get(), input), c.expect);
    EXPECT_TRUE(sink->data == input);
  }
}

// The sink refuses early in 1 MiB of input, while the worker still has data to hand on. Its writes
// must end too, or Code would never return, and the sink's code must win over whatever the cut-off
// worker returns.
TEST(Mixer, RefusingSinkEndsEveryWorker) {
  Bytes input(1 << 20, 0x5A);
  ComPtr<CPlainCopyCoder> a(new CPlainCopyCoder()), b(new CPlainCopyCoder());
  ComPtr<VecSink> sink(new VecSink());
  sink->failAfter = 1000;
  sink->failCode = E_ABORT;
  EXPECT_EQ(RunTwoCoders(a.get(), b.get(), sink.get(), input), E_ABORT);
}

// A seekable source over bytes.
class SeekBytes final : public ISeekableSource, private RefCountedObject {
public:
  explicit SeekBytes(Bytes d) : data(std::move(d)) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<ISeekableSource>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void *buf, UInt32 size, UInt32 *count) override {
    // The position may lie past the end after a seek; the comparison comes first because the
    // unsigned subtraction would wrap. Such a read succeeds with 0 bytes, which means the end of
    // the data.
    size_t n = pos < data.size() ? std::min<size_t>(size, data.size() - pos) : 0;
    if (n)
      std::memcpy(buf, data.data() + pos, n);
    pos += n;
    if (count)
      *count = static_cast<UInt32>(n);
    return S_OK;
  }
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *result) override {
    // A negative offset works through unsigned wrap-around: position 5 and offset -2 give 3.
    pos = (origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? pos : data.size()) + offset;
    if (result)
      *result = pos;
    return S_OK;
  }
  Bytes data;
  size_t pos = 0;
};

// The size is the unpacked one; the packed size is passed to DecodeFolder separately.
CFolderRecord OneCoder(UInt64 method, UInt64 size) {
  CFolderRecord f = Chain(1);
  f.coders[0].methodId = method;
  f.unpackSizes[0] = size;
  return f;
}

TEST(FolderDecoder, ReusesCodersForTheSameGraph) {
  ComPtr<SeekBytes> arc(new SeekBytes(Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
  CFolderDecoder d;
  UInt64 sizes[] = {3, 3};
  ComPtr<VecSink> out(new VecSink());
  ASSERT_EQ(d.DecodeFolder(arc.get(), 0, sizes, OneCoder(0, 3), out.get(), nullptr), S_OK);
  // Plain addresses are enough to compare, as the folder decoder keeps its own references. The
  // second folder has the same graph and must run through the same mixer and coder.
  CThreadedMixer *first = d.mixer.get();
  IUnknown *coder = d.coderObjects[0].get();
  ASSERT_EQ(d.DecodeFolder(arc.get(), 3, sizes + 1, OneCoder(0, 3), out.get(), nullptr), S_OK);
  EXPECT_EQ(d.mixer.get(), first);
  EXPECT_EQ(d.coderObjects[0].get(), coder);
  // Both folders wrote to one sink, the second from offset 3, so the reused coder must have
  // started afresh.
  EXPECT_TRUE(out->data == (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
  // An unknown method: nothing decoded, nothing remembered; Copy again
  // afterwards still works.
  EXPECT_EQ(d.DecodeFolder(arc.get(), 0, sizes, OneCoder(0x7F7F7F, 3), out.get(), nullptr), E_NOTIMPL);
  // Had the failed graph been remembered, the next folder could be matched against coders that
  // were never made.
  EXPECT_FALSE(d.graphRemembered);
  ComPtr<VecSink> again(new VecSink());
  ASSERT_EQ(d.DecodeFolder(arc.get(), 0, sizes, OneCoder(0, 3), again.get(), nullptr), S_OK);
  EXPECT_TRUE(again->data == (Bytes{'a', 'b', 'c'}));
}

// The graph has one free input and no source is given. The counts must be compared before the null
// arrays are touched.
TEST(Mixer, MismatchedStreamCounts) {
  ComPtr<CThreadedMixer> mixer(new CThreadedMixer());
  CFolderRecord f = Chain(1);
  mixer->SetGraph(CCoderGraph::FromFolder(f));
  EXPECT_EQ(mixer->Code(nullptr, nullptr, 0, nullptr, nullptr, 1, nullptr), E_INVALIDARG);
}

} // namespace
