/* Target descriptions: the ordered register list of a thread's cache.  */
#ifndef KEZSTUB_TDESC_H
#define KEZSTUB_TDESC_H

#include <string>
#include <vector>

struct reg_desc
{
  std::string name;
  int offset; /* in bits, computed */
  int size;   /* in bits */
};

struct target_desc
{
  std::vector<reg_desc> reg_defs;
  /* The block size in bytes.  */
  int registers_size = 0;
  /* Registers sent with every stop reply.  */
  std::vector<std::string> expedite_regs;
  /* "@" followed by the document itself, or the name of a built-in
     document.  */
  std::string xmltarget;

  int
  num_registers () const
  {
    return (int) reg_defs.size ();
  }
};

/* The packet buffer size: the longest packet and its terminator.  */
inline constexpr int PBUFSIZ = 16384;

/* Assigns offsets and the block size; a block too large for a register
   packet is fatal.  */
void layout_description (target_desc *desc);

/* The description of the current thread's process, or the empty default
   one without a current thread.  */
const target_desc *description_in_use ();
const target_desc *default_description ();

enum builtin_tdesc
{
  tdesc_amd64,
  tdesc_amd64_avx,
  tdesc_amd64_avx512,
  tdesc_amd64_mpx,
  tdesc_x32,
  tdesc_x32_avx,
  tdesc_x32_avx512
};

/* One of the built-in descriptions, laid out on first use.  */
const target_desc *builtin_description (builtin_tdesc which);

int register_index (const target_desc *desc, const char *name);
int register_byte_size (const target_desc *desc, int n);

#endif
