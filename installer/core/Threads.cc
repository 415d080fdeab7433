#include "Threads.h"

#include <pthread.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>

#include "SystemError.h"

namespace jamorin {

namespace {
// One lock and one condition serve every event, so that a waiter can wait
// for either of two events.
std::mutex gEventMutex;
std::condition_variable gEventCond;

UInt32 ErrorOrOne(UInt32 e) {
  return e == 0 ? 1 : e;
}
} // namespace

struct EventObject {
  bool manualReset;
  bool signalled;
};

struct ThreadObject {
  pthread_t thread;
  ThreadFunction fn;
  void *arg;
  bool joined = false;
};

namespace {
void *ThreadTrampoline(void *p) {
  ThreadObject *t = static_cast<ThreadObject *>(p);
  t->fn(t->arg);
  return nullptr;
}
} // namespace

UInt32 StartThread(ThreadFunction fn, void *arg, ThreadHandle &handle) {
  ThreadObject *t = new (std::nothrow) ThreadObject{};
  if (!t)
    return kErrorNotEnoughMemory;
  t->fn = fn;
  t->arg = arg;
  int r = pthread_create(&t->thread, nullptr, ThreadTrampoline, t);
  if (r != 0) {
    delete t;
    UInt32 e = SystemErrorFromErrno(r);
    SetLastSystemError(e);
    return ErrorOrOne(e);
  }
  handle = t;
  return 0;
}

UInt32 WaitForThread(ThreadHandle handle) {
  if (!handle)
    return kErrorInvalidHandle;
  if (handle->joined)
    return 0;
  int r = pthread_join(handle->thread, nullptr);
  if (r != 0)
    return ErrorOrOne(SystemErrorFromErrno(r));
  handle->joined = true;
  return 0;
}

UInt32 CloseThreadHandle(ThreadHandle &handle) {
  if (!handle)
    return 0;
  if (!handle->joined)
    pthread_detach(handle->thread);
  delete handle;
  handle = nullptr;
  return 0;
}

UInt32 CreateEventObject(EventHandle &handle, bool manualReset, bool initiallySet) {
  EventObject *e = new (std::nothrow) EventObject{manualReset, initiallySet};
  if (!e)
    return kErrorNotEnoughMemory;
  handle = e;
  return 0;
}

UInt32 CreateAutoResetEvent(EventHandle &handle) {
  return CreateEventObject(handle, false, false);
}

UInt32 SetEventObject(EventHandle handle) {
  if (!handle)
    return kErrorInvalidHandle;
  {
    std::lock_guard<std::mutex> lock(gEventMutex);
    handle->signalled = true;
  }
  gEventCond.notify_all();
  return 0;
}

UInt32 ResetEventObject(EventHandle handle) {
  if (!handle)
    return kErrorInvalidHandle;
  std::lock_guard<std::mutex> lock(gEventMutex);
  handle->signalled = false;
  return 0;
}

UInt32 WaitForEvent(EventHandle handle) {
  if (!handle)
    return kErrorInvalidHandle;
  std::unique_lock<std::mutex> lock(gEventMutex);
  gEventCond.wait(lock, [&] { return handle->signalled; });
  if (!handle->manualReset)
    handle->signalled = false;
  return 0;
}

UInt32 WaitForEitherEvent(EventHandle a, EventHandle b, int &index) {
  if (!a || !b)
    return kErrorInvalidHandle;
  std::unique_lock<std::mutex> lock(gEventMutex);
  gEventCond.wait(lock, [&] { return a->signalled || b->signalled; });
  EventHandle hit = a->signalled ? a : b;
  index = hit == a ? 0 : 1;
  if (!hit->manualReset)
    hit->signalled = false;
  return 0;
}

UInt32 CloseEventHandle(EventHandle &handle) {
  if (!handle)
    return 0;
  delete handle;
  handle = nullptr;
  return 0;
}

UInt32 NativeArchitecture() {
  struct utsname u;
  if (uname(&u) != 0)
    return 0;
  if (std::strcmp(u.machine, "x86_64") == 0 || std::strcmp(u.machine, "amd64") == 0)
    return 9;
  return 0;
}

void WriteStdOutChar(char c) {
  char buf[3] = {c, '\r', '\n'};
  ssize_t r;
  do {
    r = ::write(STDOUT_FILENO, buf, 3);
  } while (r < 0 && errno == EINTR);
}

} // namespace jamorin
