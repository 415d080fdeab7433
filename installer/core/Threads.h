// Thread, event and lock wrappers.  Each call returns 0 on success or the
// system's last error (1 when that is 0).
#pragma once

#include <mutex>

#include "Types.h"

namespace jamorin {

struct EventObject;
struct ThreadObject;
using EventHandle = EventObject *;
using ThreadHandle = ThreadObject *;

using ThreadFunction = UInt32 (*)(void *arg);

UInt32 StartThread(ThreadFunction fn, void *arg, ThreadHandle &handle);
// Waits without time limit for the thread to end.
UInt32 WaitForThread(ThreadHandle handle);
// Closes a handle that is not null and clears the holder.  A thread that
// was not waited for is detached.
UInt32 CloseThreadHandle(ThreadHandle &handle);

UInt32 CreateEventObject(EventHandle &handle, bool manualReset, bool initiallySet);
// Automatic-reset event, not set.
UInt32 CreateAutoResetEvent(EventHandle &handle);
UInt32 SetEventObject(EventHandle handle);
UInt32 ResetEventObject(EventHandle handle);
UInt32 WaitForEvent(EventHandle handle);
// Waits for the first of two events to be set; index receives 0 or 1.
UInt32 WaitForEitherEvent(EventHandle a, EventHandle b, int &index);
UInt32 CloseEventHandle(EventHandle &handle);

// A critical section.
class CCriticalSection {
public:
  void Enter() { m_.lock(); }
  void Leave() { m_.unlock(); }

private:
  std::mutex m_;
};

class CCriticalSectionLock {
public:
  explicit CCriticalSectionLock(CCriticalSection &cs) : cs_(cs) { cs_.Enter(); }
  ~CCriticalSectionLock() { cs_.Leave(); }
  CCriticalSectionLock(const CCriticalSectionLock &) = delete;
  CCriticalSectionLock &operator=(const CCriticalSectionLock &) = delete;

private:
  CCriticalSection &cs_;
};

// Processor architecture number of the machine: 0 x86, 9 x64.
UInt32 NativeArchitecture();

// Writes one character followed by CR LF to standard output.
void WriteStdOutChar(char c);

} // namespace jamorin
