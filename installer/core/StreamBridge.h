// Joins two coders on different threads: the producer writes into the
// bridge's sink, the consumer reads from its source, each block passing
// over without an intermediate copy.  And the reusable worker thread.
#pragma once

#include "Streams.h"
#include "Threads.h"

namespace jamorin {

class CStreamBridge {
public:
  CStreamBridge() = default;
  CStreamBridge(const CStreamBridge &) = delete;
  CStreamBridge &operator=(const CStreamBridge &) = delete;
  ~CStreamBridge();

  UInt32 PrepareEvents();
  void Rearm();
  // Creates the two ends, each with one reference owned by the caller.
  void MakeEnds(IByteSource **source, IByteSink **sink);
  HRESULT Read(void *data, UInt32 size, UInt32 *count);
  HRESULT Write(const void *data, UInt32 size, UInt32 *count);

  EventHandle writeDone = nullptr;
  EventHandle dataReady = nullptr;
  EventHandle readerClosed = nullptr;
  bool waitForData = true;
  UInt32 blockLeft = 0;
  const Byte *blockPtr = nullptr;
  UInt64 passedCount = 0;
};

class CBridgeSource final : public IByteSource, private RefCountedObject {
public:
  explicit CBridgeSource(CStreamBridge *b) : bridge(b) {}
  ~CBridgeSource() override { SetEventObject(bridge->readerClosed); }
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Read(void *data, UInt32 size, UInt32 *count) override { return bridge->Read(data, size, count); }
  CStreamBridge *bridge;
};

class CBridgeSink final : public IByteSink, private RefCountedObject {
public:
  explicit CBridgeSink(CStreamBridge *b) : bridge(b) {}
  ~CBridgeSink() override { SetEventObject(bridge->dataReady); }
  HRESULT QueryInterface(const IID &iid, void **out) override;
  JAMORIN_REFCOUNTING
  HRESULT Write(const void *data, UInt32 size, UInt32 *count) override { return bridge->Write(data, size, count); }
  CStreamBridge *bridge;
};

class CWorkerThread {
public:
  CWorkerThread() = default;
  CWorkerThread(const CWorkerThread &) = delete;
  CWorkerThread &operator=(const CWorkerThread &) = delete;
  virtual ~CWorkerThread();
  virtual void RunJob() = 0;

  UInt32 Launch();
  void Go();
  void Shutdown();
  UInt32 WaitDone() { return WaitForEvent(doneSignal); }

  EventHandle startSignal = nullptr;
  EventHandle doneSignal = nullptr;
  ThreadHandle threadHandle = nullptr;
  volatile bool quit = false;

private:
  static UInt32 Body(void *worker);
};

} // namespace jamorin
