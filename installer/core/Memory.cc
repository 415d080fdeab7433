#include "Memory.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "Settings.h"

namespace jamorin {

namespace {
std::atomic<MemoryQuestion> gQuestion{nullptr};

UInt64 SystemFreeMemory() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages < 0 || pageSize < 0)
    return ~static_cast<UInt64>(0);
  return static_cast<UInt64>(pages) * static_cast<UInt64>(pageSize);
}

std::atomic<FreeMemoryProbe> gProbe{SystemFreeMemory};
} // namespace

void SetMemoryQuestion(MemoryQuestion question) {
  gQuestion = question;
}
void SetFreeMemoryProbe(FreeMemoryProbe probe) {
  gProbe = probe ? probe : SystemFreeMemory;
}

UInt64 MemoryLimitWithoutQuestion() {
  UInt64 limit = Settings().memoryLimit;
  if (limit != 0)
    return limit;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0)
    return ~static_cast<UInt64>(0);
  return static_cast<UInt64>(pages) * static_cast<UInt64>(pageSize) / 4;
}

bool CheckMemory(UInt64 size) {
  if (size == 0)
    return false;
  InstallerSettings &s = Settings();
  MemoryQuestion q = gQuestion.load();
  if (q == nullptr && size > MemoryLimitWithoutQuestion())
    return false;
  if ((s.miscFlags & 2) == 0) {
    UInt64 avail = gProbe.load()();
    // Only judged when the available amount fits in 32 bits.
    if ((avail >> 32) == 0 && avail < size) {
      bool goOn = q ? q(size) : true;
      if (!goOn) {
        s.miscFlags = -1;
        return false;
      }
      s.miscFlags |= 2;
    }
  }
  return true;
}

void *AllocateBigBuffer(size_t size) {
  if (!CheckMemory(size))
    return nullptr;
  return std::malloc(size);
}

void FreeBigBuffer(void *p) {
  std::free(p);
}

void *AllocateBuffer(size_t size) {
  if (!CheckMemory(size))
    return nullptr;
  return std::malloc(size);
}

void FreeBuffer(void *p) {
  std::free(p);
}

} // namespace jamorin
