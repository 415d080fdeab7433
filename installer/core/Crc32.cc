#include "Crc32.h"

#include <cpuid.h>

#include <cstring>
#include <mutex>

namespace jamorin {

UInt32 Crc32Table[2048];

namespace {
Crc32UpdateFunc gCrcUpdate = Crc32UpdateBy4;
std::once_flag gCrcOnce;

inline UInt32 ReadLe32(const Byte *p) {
  return static_cast<UInt32>(p[0]) | (static_cast<UInt32>(p[1]) << 8) | (static_cast<UInt32>(p[2]) << 16) |
         (static_cast<UInt32>(p[3]) << 24);
}

void BuildOnce() {
  for (UInt32 i = 0; i < 256; i++) {
    UInt32 r = i;
    for (int j = 0; j < 8; j++)
      r = (r >> 1) ^ (0xEDB88320u & (0u - (r & 1)));
    Crc32Table[i] = r;
  }
  for (UInt32 i = 256; i < 2048; i++) {
    UInt32 r = Crc32Table[i - 256];
    Crc32Table[i] = Crc32Table[r & 0xFF] ^ (r >> 8);
  }
  gCrcUpdate = CpuRunsInOrder() ? Crc32UpdateBy4 : Crc32UpdateBy8;
}

#define CRC_BYTE(crc, b) (table[((crc) ^ (b)) & 0xFF] ^ ((crc) >> 8))
} // namespace

UInt32 Crc32UpdateBy4(UInt32 crc, const void *data, size_t size, const UInt32 *table) {
  const Byte *p = static_cast<const Byte *>(data);
  const Byte *end = p + size;
  for (; p != end && (reinterpret_cast<uintptr_t>(p) & 7) != 0; p++)
    crc = CRC_BYTE(crc, *p);
  if (end - p >= 16) {
    // The last 8 to 15 bytes always go through the byte loop.
    const Byte *blockEnd = p + (((end - p) - 8) & ~static_cast<ptrdiff_t>(7));
    for (; p < blockEnd; p += 8) {
      UInt32 x = crc ^ ReadLe32(p);
      crc = table[0x300 + (x & 0xFF)] ^ table[0x200 + ((x >> 8) & 0xFF)] ^ table[0x100 + ((x >> 16) & 0xFF)] ^
            table[x >> 24];
      x = crc ^ ReadLe32(p + 4);
      crc = table[0x300 + (x & 0xFF)] ^ table[0x200 + ((x >> 8) & 0xFF)] ^ table[0x100 + ((x >> 16) & 0xFF)] ^
            table[x >> 24];
    }
  }
  for (; p != end; p++)
    crc = CRC_BYTE(crc, *p);
  return crc;
}

UInt32 Crc32UpdateBy8(UInt32 crc, const void *data, size_t size, const UInt32 *table) {
  const Byte *p = static_cast<const Byte *>(data);
  const Byte *end = p + size;
  for (; p != end && (reinterpret_cast<uintptr_t>(p) & 7) != 0; p++)
    crc = CRC_BYTE(crc, *p);
  if (end - p >= 16) {
    const Byte *blockEnd = p + (((end - p) - 8) & ~static_cast<ptrdiff_t>(7));
    for (; p < blockEnd; p += 8) {
      UInt32 x = crc ^ ReadLe32(p);
      UInt32 w1 = ReadLe32(p + 4);
      crc = table[0x700 + (x & 0xFF)] ^ table[0x600 + ((x >> 8) & 0xFF)] ^ table[0x500 + ((x >> 16) & 0xFF)] ^
            table[0x400 + (x >> 24)] ^ table[0x300 + (w1 & 0xFF)] ^ table[0x200 + ((w1 >> 8) & 0xFF)] ^
            table[0x100 + ((w1 >> 16) & 0xFF)] ^ table[w1 >> 24];
    }
  }
  for (; p != end; p++)
    crc = CRC_BYTE(crc, *p);
  return crc;
}

void BuildCrc32Tables() {
  std::call_once(gCrcOnce, BuildOnce);
}

UInt32 Crc32Update(UInt32 crc, const void *data, size_t size) {
  BuildCrc32Tables();
  return gCrcUpdate(crc, data, size, Crc32Table);
}

UInt32 Crc32Of(const void *data, size_t size) {
  return Crc32Update(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}

Crc32UpdateFunc SelectedCrc32Routine() {
  BuildCrc32Tables();
  return gCrcUpdate;
}

bool CpuRunsInOrder() {
  unsigned maxLeaf = __get_cpuid_max(0, nullptr);
  if (maxLeaf == 0)
    return true; // no identification instruction
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  char vendor[13];
  std::memcpy(vendor, &b, 4);
  std::memcpy(vendor + 4, &d, 4);
  std::memcpy(vendor + 8, &c, 4);
  vendor[12] = 0;
  if (maxLeaf < 1)
    return true;
  __cpuid(1, a, b, c, d);
  UInt32 version = a;
  UInt32 family = (version >> 8) & 0xFF00F;
  UInt32 model = (version >> 4) & 0xF00F;
  if (std::strcmp(vendor, "GenuineIntel") == 0)
    return family < 6 || (family == 6 && model == 0x100C);
  if (std::strcmp(vendor, "AuthenticAMD") == 0)
    return family < 5 || (family == 5 && (model < 6 || model == 0xA));
  if (std::strcmp(vendor, "CentaurHauls") == 0)
    return family < 6 || (family == 6 && model < 0xF);
  return true;
}

} // namespace jamorin
