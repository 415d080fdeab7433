// What the debugging layer reads from ELF files on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kez_platform {

struct ElfImage {
  uint64_t text_address = 0; // sh_addr of .text; 0 when there is none
  bool has_text = false;
  uint64_t low_address = 0;  // lowest PT_LOAD address, page aligned
  uint64_t high_address = 0; // end of the highest PT_LOAD
  uint64_t entry = 0;        // e_entry
};

// Reads the headers of a 64-bit little-endian ELF file; nothing when the file
// cannot be opened or is not such a file.
std::optional<ElfImage> elf_image_read(const std::string &path);

} // namespace kez_platform
