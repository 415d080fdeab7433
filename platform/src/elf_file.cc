#include "elf_file.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace kez_platform {

namespace {

bool read_at(int fd, uint64_t offset, void *buf, size_t len) {
  auto *p = static_cast<char *>(buf);
  while (len > 0) {
    ssize_t n = pread(fd, p, len, static_cast<off_t>(offset));
    if (n <= 0)
      return false;
    p += n;
    offset += static_cast<uint64_t>(n);
    len -= static_cast<size_t>(n);
  }
  return true;
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0)
      close(fd);
  }
};

} // namespace

std::optional<ElfImage> elf_image_read(const std::string &path) {
  Fd f{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0)
    return std::nullopt;
  Elf64_Ehdr eh;
  if (!read_at(f.fd, 0, &eh, sizeof eh))
    return std::nullopt;
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB)
    return std::nullopt;

  ElfImage img;
  img.entry = eh.e_entry;

  if (eh.e_phentsize == sizeof(Elf64_Phdr) && eh.e_phnum > 0 && eh.e_phnum < 4096) {
    std::vector<Elf64_Phdr> ph(eh.e_phnum);
    if (read_at(f.fd, eh.e_phoff, ph.data(), ph.size() * sizeof(Elf64_Phdr))) {
      bool first = true;
      for (const auto &p : ph) {
        if (p.p_type != PT_LOAD)
          continue;
        uint64_t lo = p.p_vaddr & ~uint64_t(0xfff);
        uint64_t hi = p.p_vaddr + p.p_memsz;
        if (first || lo < img.low_address)
          img.low_address = lo;
        if (first || hi > img.high_address)
          img.high_address = hi;
        first = false;
      }
    }
  }

  if (eh.e_shentsize == sizeof(Elf64_Shdr) && eh.e_shnum > 0 && eh.e_shnum < 65280 && eh.e_shstrndx < eh.e_shnum) {
    std::vector<Elf64_Shdr> sh(eh.e_shnum);
    if (read_at(f.fd, eh.e_shoff, sh.data(), sh.size() * sizeof(Elf64_Shdr))) {
      const Elf64_Shdr &strs = sh[eh.e_shstrndx];
      if (strs.sh_size > 0 && strs.sh_size < (1u << 24)) {
        std::vector<char> names(strs.sh_size + 1, '\0');
        if (read_at(f.fd, strs.sh_offset, names.data(), strs.sh_size)) {
          for (const auto &s : sh) {
            if (s.sh_name < strs.sh_size && std::strcmp(&names[s.sh_name], ".text") == 0) {
              img.text_address = s.sh_addr;
              img.has_text = true;
              break;
            }
          }
        }
      }
    }
  }
  return img;
}

} // namespace kez_platform
