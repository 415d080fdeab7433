#include "StreamBridge.h"

#include <cstring>

namespace jamorin {

CStreamBridge::~CStreamBridge() {
  CloseEventHandle(writeDone);
  CloseEventHandle(dataReady);
  CloseEventHandle(readerClosed);
}

UInt32 CStreamBridge::PrepareEvents() {
  UInt32 r = 0;
  if (!writeDone)
    r = CreateEventObject(writeDone, true, true);
  if (r == 0 && !dataReady)
    r = CreateEventObject(dataReady, true, false);
  if (r == 0 && !readerClosed)
    r = CreateEventObject(readerClosed, true, false);
  return r;
}

void CStreamBridge::Rearm() {
  waitForData = true;
  ResetEventObject(dataReady);
  ResetEventObject(readerClosed);
  passedCount = 0;
}

void CStreamBridge::MakeEnds(IByteSource **source, IByteSink **sink) {
  waitForData = true;
  blockLeft = 0;
  blockPtr = nullptr;
  passedCount = 0;
  CBridgeSource *s = new CBridgeSource(this);
  s->AddRef();
  *source = s;
  CBridgeSink *k = new CBridgeSink(this);
  k->AddRef();
  *sink = k;
}

HRESULT CStreamBridge::Read(void *data, UInt32 size, UInt32 *count) {
  if (count)
    *count = 0;
  if (size == 0)
    return S_OK;
  if (waitForData) {
    UInt32 r = WaitForEvent(dataReady);
    if (r != 0)
      return HResultFromSystemError(r);
    waitForData = false;
  }
  UInt32 n = size < blockLeft ? size : blockLeft;
  if (n == 0)
    return S_OK;
  std::memcpy(data, blockPtr, n);
  blockPtr += n;
  passedCount += n;
  if (count)
    *count = n;
  blockLeft -= n;
  if (blockLeft == 0) {
    waitForData = true;
    ResetEventObject(dataReady);
    SetEventObject(writeDone);
  }
  return S_OK;
}

HRESULT CStreamBridge::Write(const void *data, UInt32 size, UInt32 *count) {
  if (count)
    *count = 0;
  if (size == 0)
    return S_OK;
  blockPtr = static_cast<const Byte *>(data);
  blockLeft = size;
  ResetEventObject(writeDone);
  SetEventObject(dataReady);
  int index = -1;
  UInt32 r = WaitForEitherEvent(writeDone, readerClosed, index);
  if (r == 0 && index == 0) {
    if (count)
      *count = size;
    return S_OK;
  }
  return S_FALSE;
}

HRESULT CBridgeSource::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid) {
    *out = static_cast<IByteSource *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT CBridgeSink::QueryInterface(const IID &iid, void **out) {
  if (iid == IUnknown::kIid) {
    *out = static_cast<IByteSink *>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

CWorkerThread::~CWorkerThread() {
  Shutdown();
  CloseEventHandle(startSignal);
  CloseEventHandle(doneSignal);
}

UInt32 CWorkerThread::Body(void *worker) {
  CWorkerThread *self = static_cast<CWorkerThread *>(worker);
  for (;;) {
    WaitForEvent(self->startSignal);
    if (self->quit)
      return 0;
    self->RunJob();
    SetEventObject(self->doneSignal);
  }
}

UInt32 CWorkerThread::Launch() {
  UInt32 r = 0;
  if (!startSignal)
    r = CreateAutoResetEvent(startSignal);
  if (r == 0 && !doneSignal)
    r = CreateAutoResetEvent(doneSignal);
  if (r != 0)
    return r;
  ResetEventObject(startSignal);
  ResetEventObject(doneSignal);
  quit = false;
  if (!threadHandle)
    r = StartThread(Body, this, threadHandle);
  return r;
}

void CWorkerThread::Go() {
  quit = false;
  SetEventObject(startSignal);
}

void CWorkerThread::Shutdown() {
  quit = true;
  if (startSignal)
    SetEventObject(startSignal);
  if (threadHandle) {
    WaitForThread(threadHandle);
    CloseThreadHandle(threadHandle);
  }
}

} // namespace jamorin
