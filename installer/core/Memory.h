// Memory-checked allocation of the large buffers of decoders and streams.
#pragma once

#include "Types.h"

namespace jamorin {

// Asks the user whether to go on although free memory is short; true
// means go on.  The dialog front end installs its own; without one the
// answer is yes.
using MemoryQuestion = bool (*)(UInt64 size);
void SetMemoryQuestion(MemoryQuestion question);
// Free physical memory as the check sees it; replaceable for tests.
using FreeMemoryProbe = UInt64 (*)();
void SetFreeMemoryProbe(FreeMemoryProbe probe);

// Whether a buffer of size bytes may be allocated.  With a memory question
// installed, the user is asked when free memory is short; without one, a
// size above the memoryLimit setting is refused, so that a damaged or
// hostile stream cannot claim gigabytes at once.
bool CheckMemory(UInt64 size);
// The memoryLimit setting, with its default filled in.
UInt64 MemoryLimitWithoutQuestion();
void *AllocateBigBuffer(size_t size);
void FreeBigBuffer(void *p);
void *AllocateBuffer(size_t size);
void FreeBuffer(void *p);

} // namespace jamorin
