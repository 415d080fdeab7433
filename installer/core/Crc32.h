// CRC-32 (reflected, polynomial 0xEDB88320) with a table-driven update in
// two speeds, chosen once from the processor type.
#pragma once

#include "Types.h"

namespace jamorin {

extern UInt32 Crc32Table[2048];

using Crc32UpdateFunc = UInt32 (*)(UInt32 crc, const void *data, size_t size, const UInt32 *table);

// Fills the table and selects the update routine.  Safe to call again.
void BuildCrc32Tables();
// Continues a CRC with the selected routine; no inversion at either end.
UInt32 Crc32Update(UInt32 crc, const void *data, size_t size);
// Complete CRC-32 of a block.
UInt32 Crc32Of(const void *data, size_t size);

UInt32 Crc32UpdateBy4(UInt32 crc, const void *data, size_t size, const UInt32 *table);
UInt32 Crc32UpdateBy8(UInt32 crc, const void *data, size_t size, const UInt32 *table);

// True on processors that execute in order (or are unknown): the 4-byte
// routine stays selected there.
bool CpuRunsInOrder();
// The routine BuildCrc32Tables selected.
Crc32UpdateFunc SelectedCrc32Routine();

} // namespace jamorin
