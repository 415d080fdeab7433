#include <gtest/gtest.h>

#include <thread>

#include "Buffers.h"
#include "CopyCoder.h"
#include "Crc32.h"
#include "StreamBridge.h"
#include "test-support.h"

using namespace jamorin;
using namespace jamorin::test;

namespace {

Bytes Iota(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++)
    b[i] = static_cast<Byte>(i * 13 + (i >> 8));
  return b;
}

// ---- helpers

TEST(StreamHelpers, ReadAvailableReadRequiredWriteAll) {
  ComPtr<MemSource> src(new MemSource(Iota(10), 3));
  Byte buf[16];
  EXPECT_EQ(ReadRequired(src.get(), buf, 16), S_FALSE);
  src->pos = 0;
  size_t n = 16;
  EXPECT_EQ(ReadAvailable(src.get(), buf, &n), S_OK);
  EXPECT_EQ(n, 10u);

  ComPtr<MemSource> failing(new MemSource(Iota(10), 4));
  failing->failAfter = 6;
  n = 10;
  EXPECT_EQ(ReadAvailable(failing.get(), buf, &n), E_FAIL);
  EXPECT_EQ(n, 6u); // counted before the error is looked at

  Byte mem[8];
  ComPtr<CMemorySink> sink(new CMemorySink());
  sink->Init(mem, sizeof(mem));
  EXPECT_EQ(WriteAll(sink.get(), buf, 0), S_OK);
  EXPECT_EQ(WriteAll(sink.get(), buf, 8), S_OK);
  EXPECT_EQ(WriteAll(sink.get(), buf, 1), E_FAIL); // full
  EXPECT_EQ(WriteAll(sink.get(), buf, 0), S_OK);
}

TEST(StreamAdaptors, ZeroSizedReadsAndLimits) {
  ComPtr<MemSource> inner(new MemSource(Iota(100)));
  ComPtr<CLimitedSource> lim(new CLimitedSource());
  lim->Init(inner.get(), 0);
  Byte buf[64];
  UInt32 got = 99;
  EXPECT_EQ(lim->Read(buf, 10, &got), S_OK);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(inner->reads, 0);

  lim->Init(inner.get(), 30);
  size_t n = 64;
  EXPECT_EQ(ReadAvailable(lim.get(), buf, &n), S_OK);
  EXPECT_EQ(n, 30u);
  EXPECT_EQ(lim->pos, 30u);
  EXPECT_FALSE(lim->sourceEnded);
  lim->Init(inner.get(), 1000);
  n = 64;
  ReadAvailable(lim.get(), buf, &n);
  n = 64;
  ReadAvailable(lim.get(), buf, &n);
  EXPECT_TRUE(lim->sourceEnded);
}

TEST(StreamAdaptors, CrcSinkCountsWhatTheInnerSinkTook) {
  Bytes data = Iota(5000);
  ComPtr<VecSink> inner(new VecSink());
  inner->maxChunk = 700;
  ComPtr<CCrcSink> crc(new CCrcSink());
  crc->Init(inner.get(), true);
  ASSERT_EQ(WriteAll(crc.get(), data.data(), data.size()), S_OK);
  EXPECT_EQ(crc->bytesWritten, 5000u);
  EXPECT_EQ(crc->FinalCrc(), Crc32Of(data.data(), data.size()));
  EXPECT_TRUE(inner->data == data);

  ComPtr<CCrcSink> alone(new CCrcSink());
  alone->Init(nullptr, false);
  UInt32 taken = 0;
  EXPECT_EQ(alone->Write(data.data(), 100, &taken), S_OK);
  EXPECT_EQ(taken, 100u);
  EXPECT_EQ(alone->crc, 0xFFFFFFFFu);
}

class FakeFileSource final : public ISeekableSource, private RefCountedObject {
public:
  explicit FakeFileSource(Bytes d) : data(std::move(d)) {}
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<ISeekableSource>(this, iid, out, true))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT Read(void *buf, UInt32 size, UInt32 *count) override {
    size_t n = std::min<size_t>(size, data.size() - std::min(pos, data.size()));
    std::this_thread::yield();
    if (n)
      std::memcpy(buf, data.data() + pos, n);
    pos += n;
    if (count)
      *count = static_cast<UInt32>(n);
    return S_OK;
  }
  HRESULT Seek(Int64 offset, UInt32 origin, UInt64 *result) override {
    if (origin != STREAM_SEEK_SET)
      return STG_E_INVALIDFUNCTION;
    pos = static_cast<size_t>(offset);
    if (result)
      *result = pos;
    return S_OK;
  }
  Bytes data;
  size_t pos = 0;
};

TEST(StreamAdaptors, SharedSourceReadersKeepTheirOwnPositions) {
  Bytes data = Iota(200000);
  CSharedSource shared;
  shared.source = new FakeFileSource(data);
  auto worker = [&](UInt64 start, Bytes *out) {
    ComPtr<CSharedSourceReader> r(new CSharedSourceReader());
    r->shared = &shared;
    r->pos = start;
    Byte buf[333];
    for (;;) {
      UInt32 got = 0;
      ASSERT_EQ(r->Read(buf, sizeof(buf), &got), S_OK);
      if (got == 0)
        break;
      out->insert(out->end(), buf, buf + got);
    }
  };
  Bytes a, b, c;
  std::thread t1(worker, 0, &a), t2(worker, 50000, &b), t3(worker, 150000, &c);
  t1.join();
  t2.join();
  t3.join();
  EXPECT_TRUE(a == data);
  EXPECT_TRUE(b == Bytes(data.begin() + 50000, data.end()));
  EXPECT_TRUE(c == Bytes(data.begin() + 150000, data.end()));
}

class Totals final : public IProgress, public IRatioProgress, private RefCountedObject {
public:
  HRESULT QueryInterface(const IID &iid, void **out) override {
    if (AnswerInterface<IProgress>(this, iid, out, true))
      return S_OK;
    if (withRatio && AnswerInterface<IRatioProgress>(this, iid, out))
      return S_OK;
    return E_NOINTERFACE;
  }
  JAMORIN_REFCOUNTING
  HRESULT SetTotal(UInt64) override { return S_OK; }
  HRESULT ReportCompleted(const UInt64 *v) override {
    completed.push_back(v ? *v : ~0ull);
    return answer;
  }
  HRESULT ReportRatio(const UInt64 *in, const UInt64 *out) override {
    ratios.emplace_back(*in, *out);
    return S_OK;
  }
  bool withRatio = true;
  HRESULT answer = S_OK;
  std::vector<UInt64> completed;
  std::vector<std::pair<UInt64, UInt64>> ratios;
};

TEST(StreamAdaptors, ProgressAdaptor) {
  ComPtr<Totals> totals(new Totals());
  ComPtr<CProgressAdaptor> p(new CProgressAdaptor());
  p->Init(totals.get(), false);
  p->baseIn = 100;
  p->baseOut = 1000;
  p->totalOffset = 5;
  UInt64 in = 7, out = 70;
  EXPECT_EQ(p->ReportRatio(&in, &out), S_OK);
  ASSERT_EQ(totals->ratios.size(), 1u);
  EXPECT_EQ(totals->ratios[0], std::make_pair(UInt64{107}, UInt64{1070}));
  EXPECT_EQ(totals->completed, std::vector<UInt64>{1075});
  p->reportInput = true;
  EXPECT_EQ(p->ReportCurrentTotals(), S_OK);
  EXPECT_EQ(totals->completed.back(), 105u);
  p->forwardTotal = false;
  EXPECT_EQ(p->ReportRatio(&in, &out), S_OK);
  EXPECT_EQ(totals->completed.size(), 2u);
  p->forwardTotal = true;
  totals->answer = E_ABORT;
  EXPECT_EQ(p->ReportRatio(&in, &out), E_ABORT);
}

TEST(StreamAdaptors, QueryInterfaceKeepsCountsOnMiss) {
  ComPtr<CMemorySink> sink(new CMemorySink());
  void *out = reinterpret_cast<void *>(0x1);
  UInt32 before = sink->AddRef();
  sink->Release();
  EXPECT_EQ(sink->QueryInterface(ICoder::kIid, &out), E_NOINTERFACE);
  EXPECT_EQ(out, reinterpret_cast<void *>(0x1));
  EXPECT_EQ(sink->AddRef(), before);
  sink->Release();
  ComPtr<IByteSink> asSink;
  EXPECT_EQ(ComPtr<IByteSink>(sink.get()).QueryInterface(asSink), S_OK);
}

// ---- copy coder

TEST(CopyCoder, BlocksSizesAndLimits) {
  Bytes data = Iota(300000);
  struct Case {
    bool hasSize;
    UInt64 size;
    size_t expectedLen;
    int expectedReads;
  } cases[] = {{false, 0, 300000, 4}, {true, 0, 0, 0}, {true, 1000, 1000, 1}, {true, 500000, 300000, 4}};
  for (const Case &c : cases) {
    ComPtr<CPlainCopyCoder> coder(new CPlainCopyCoder());
    ComPtr<MemSource> src(new MemSource(data));
    ComPtr<VecSink> sink(new VecSink());
    EXPECT_EQ(coder->Code(src.get(), sink.get(), nullptr, c.hasSize ? &c.size : nullptr, nullptr), S_OK);
    EXPECT_EQ(sink->data.size(), c.expectedLen);
    EXPECT_TRUE(std::equal(sink->data.begin(), sink->data.end(), data.begin()));
    EXPECT_EQ(src->reads, c.expectedReads);
    UInt64 in = 0;
    coder->GetInputCount(&in);
    EXPECT_EQ(in, c.expectedLen);
  }
  // Without a sink the bytes are read and dropped.
  ComPtr<CPlainCopyCoder> coder(new CPlainCopyCoder());
  ComPtr<MemSource> src(new MemSource(data));
  EXPECT_EQ(coder->Code(src.get(), nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(src->pos, data.size());
  // Failures and progress answers travel back.
  src = new MemSource(data);
  src->failAfter = 200000;
  EXPECT_EQ(coder->Code(src.get(), nullptr, nullptr, nullptr, nullptr), E_FAIL);
  src = new MemSource(data);
  ComPtr<RatioRecorder> progress(new RatioRecorder());
  progress->stopAt = 2;
  EXPECT_EQ(coder->Code(src.get(), nullptr, nullptr, nullptr, progress.get()), E_ABORT);
  EXPECT_EQ(progress->lastIn, 2u * 0x20000);
}

// ---- stream bridge and worker thread

TEST(StreamBridge, BlockPassesInPiecesAndWriterWaits) {
  CStreamBridge bridge;
  ASSERT_EQ(bridge.PrepareEvents(), 0u);
  bridge.Rearm();
  IByteSource *srcRaw;
  IByteSink *sinkRaw;
  bridge.MakeEnds(&srcRaw, &sinkRaw);
  ComPtr<IByteSource> src;
  src.Attach(srcRaw);
  ComPtr<IByteSink> sink;
  sink.Attach(sinkRaw);

  std::atomic<bool> writeReturned{false};
  HRESULT writeResult = E_FAIL;
  UInt32 written = 0;
  std::thread writer([&] {
    writeResult = sink->Write("0123456789", 10, &written);
    writeReturned = true;
    sink.Release(); // end of data
  });
  Byte buf[4];
  std::vector<UInt32> sizes;
  for (int i = 0; i < 3; i++) {
    UInt32 got = 0;
    ASSERT_EQ(src->Read(buf, 4, &got), S_OK);
    sizes.push_back(got);
    if (i < 2) {
      EXPECT_FALSE(writeReturned.load());
    }
  }
  UInt32 got = 99;
  EXPECT_EQ(src->Read(buf, 4, &got), S_OK);
  EXPECT_EQ(got, 0u);
  writer.join();
  EXPECT_EQ(sizes, (std::vector<UInt32>{4, 4, 2}));
  EXPECT_EQ(writeResult, S_OK);
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(bridge.passedCount, 10u);
}

TEST(StreamBridge, ClosingEitherEndUnblocksTheOther) {
  CStreamBridge bridge;
  ASSERT_EQ(bridge.PrepareEvents(), 0u);
  {
    bridge.Rearm();
    IByteSource *s;
    IByteSink *k;
    bridge.MakeEnds(&s, &k);
    k->Release(); // writer ends without writing
    Byte b;
    UInt32 got = 5;
    EXPECT_EQ(s->Read(&b, 1, &got), S_OK);
    EXPECT_EQ(got, 0u);
    s->Release();
  }
  {
    bridge.Rearm();
    IByteSource *s;
    IByteSink *k;
    bridge.MakeEnds(&s, &k);
    HRESULT hr = S_OK;
    std::thread writer([&] {
      UInt32 n;
      hr = k->Write("abcdef", 6, &n);
    });
    Byte b[2];
    UInt32 got;
    EXPECT_EQ(s->Read(b, 2, &got), S_OK);
    s->Release(); // reader gives up mid-block
    writer.join();
    EXPECT_EQ(hr, S_FALSE);
    k->Release();
  }
}

class CountingWorker final : public CWorkerThread {
public:
  void RunJob() override { runs++; }
  std::atomic<int> runs{0};
};

TEST(StreamBridge, WorkerThreadRunsJobsAndShutsDown) {
  {
    CountingWorker never;
    never.Shutdown(); // never started: returns at once
  }
  CountingWorker w;
  ASSERT_EQ(w.Launch(), 0u);
  for (int i = 0; i < 3; i++) {
    w.Go();
    ASSERT_EQ(w.WaitDone(), 0u);
  }
  EXPECT_EQ(w.runs.load(), 3);
  w.Shutdown();
  EXPECT_EQ(w.threadHandle, nullptr);
}

// ---- buffered byte input and output

TEST(Buffers, InBufferPastTheEnd) {
  CInBuffer in;
  ASSERT_TRUE(in.Reserve(4));
  ComPtr<MemSource> src(new MemSource({1, 2, 3, 4, 5, 6}));
  in.Attach(src.get());
  in.Reset();
  Byte b;
  for (int i = 1; i <= 6; i++) {
    ASSERT_TRUE(in.NextByte(b));
    EXPECT_EQ(b, i);
  }
  EXPECT_EQ(in.Consumed(), 6u);
  EXPECT_EQ(in.NextByteOrFF(), 0xFF);
  EXPECT_EQ(in.NextByteOrFF(), 0xFF);
  EXPECT_EQ(in.Consumed(), 8u);
  EXPECT_FALSE(in.NextByte(b));

  ComPtr<MemSource> bad(new MemSource({1, 2}));
  bad->failAfter = 0;
  bad->failCode = static_cast<HRESULT>(0x8007001F);
  in.Attach(bad.get());
  in.Reset();
  try {
    in.NextByte(b);
    FAIL();
  } catch (const CInBufferException &e) {
    EXPECT_EQ(e.result, static_cast<HRESULT>(0x8007001F));
  }
}

TEST(Buffers, OutBufferHandsOverInPieces) {
  COutBuffer out;
  ASSERT_TRUE(out.Reserve(4));
  ComPtr<VecSink> sink(new VecSink());
  out.Attach(sink.get());
  out.Reset();
  for (int i = 0; i < 10; i++)
    out.Put(static_cast<Byte>(i));
  EXPECT_EQ(out.Produced(), 10u);
  EXPECT_EQ(sink->writes, 2);
  EXPECT_EQ(out.FlushAll(), S_OK);
  EXPECT_EQ(sink->writes, 3);
  EXPECT_EQ(out.Produced(), 10u);
  EXPECT_EQ(sink->data.size(), 10u);

  // A sink that accepts only part of a block: the rest is handed later.
  COutBuffer partial;
  ASSERT_TRUE(partial.Reserve(8));
  ComPtr<VecSink> slow(new VecSink());
  slow->maxChunk = 3;
  partial.Attach(slow.get());
  partial.Reset();
  Bytes data = Iota(50);
  for (Byte b : data)
    partial.Put(b);
  EXPECT_EQ(partial.FlushAll(), S_OK);
  EXPECT_TRUE(slow->data == data);

  // A sink that takes nothing cannot make the flush loop forever.
  COutBuffer stuck;
  ASSERT_TRUE(stuck.Reserve(4));
  ComPtr<VecSink> none(new VecSink());
  none->maxChunk = 0;
  stuck.Attach(none.get());
  stuck.Reset();
  stuck.block[stuck.writePos++] = 1;
  EXPECT_EQ(stuck.FlushAll(), E_FAIL);
}

TEST(Buffers, LzWindowMatches) {
  CLzWindow w;
  ASSERT_TRUE(w.Reserve(8));
  ComPtr<VecSink> sink(new VecSink());
  w.Attach(sink.get());
  w.Reset();
  w.PutLiteral('a');
  EXPECT_TRUE(w.CopyMatch(0, 5));
  EXPECT_FALSE(w.CopyMatch(6, 1)); // reaches before the first byte
  w.PutLiteral('b');
  EXPECT_TRUE(w.CopyMatch(1, 9)); // wraps and flushes on the way
  EXPECT_EQ(w.PeekBack(0), 'a');
  EXPECT_TRUE(w.CopyMatch(7, 1));  // after the wrap the whole window is history
  EXPECT_FALSE(w.CopyMatch(8, 1)); // not below the window size
  ASSERT_EQ(w.FlushAll(), S_OK);
  EXPECT_EQ(std::string(sink->data.begin(), sink->data.end()), "aaaaaabababababab");
}

} // namespace
