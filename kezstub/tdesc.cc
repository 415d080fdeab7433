/* Target descriptions and the built-in x86-64 register lists.  */
#include "tdesc.h"

#include "inferiors.h"
#include "utils.h"

#include <cstring>

void
layout_description (target_desc *desc)
{
  int offset = 0;
  for (reg_desc &r : desc->reg_defs)
    {
      r.offset = offset;
      offset += r.size;
    }
  desc->registers_size = offset / 8;
  if (desc->registers_size * 2 + 32 > PBUFSIZ)
    stub_fatal ("Register packet size exceeds PBUFSIZ.");
}

const target_desc *
default_description ()
{
  static target_desc empty;
  return &empty;
}

const target_desc *
description_in_use ()
{
  if (current_thread == nullptr)
    return default_description ();
  process_info *p = process_of_current_thread ();
  if (p == nullptr || p->tdesc == nullptr)
    return default_description ();
  return p->tdesc;
}

namespace
{

void
add (target_desc *d, const std::string &name, int size)
{
  d->reg_defs.push_back (reg_desc{ name, 0, size });
}

void
add_range (target_desc *d, const char *prefix, int first, int last,
	   const char *suffix, int size)
{
  for (int i = first; i <= last; i++)
    add (d, prefix + std::to_string (i) + suffix, size);
}

void
add_core_and_sse (target_desc *d)
{
  for (const char *n :
       { "rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp" })
    add (d, n, 64);
  add_range (d, "r", 8, 15, "", 64);
  add (d, "rip", 64);
  for (const char *n : { "eflags", "cs", "ss", "ds", "es", "fs", "gs" })
    add (d, n, 32);
  add_range (d, "st", 0, 7, "", 80);
  for (const char *n :
       { "fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg", "fooff", "fop" })
    add (d, n, 32);
  add_range (d, "xmm", 0, 15, "", 128);
  add (d, "mxcsr", 32);
}

void
add_avx (target_desc *d)
{
  add_range (d, "ymm", 0, 15, "h", 128);
}

void
add_mpx (target_desc *d)
{
  add_range (d, "bnd", 0, 3, "raw", 128);
  add (d, "bndcfgu", 64);
  add (d, "bndstatus", 64);
}

void
add_avx512 (target_desc *d)
{
  add_range (d, "xmm", 16, 31, "", 128);
  add_range (d, "ymm", 16, 31, "h", 128);
  add_range (d, "k", 0, 7, "", 64);
  add_range (d, "zmm", 0, 31, "h", 256);
}

target_desc *
build (builtin_tdesc which)
{
  target_desc *d = new target_desc;
  add_core_and_sse (d);
  switch (which)
    {
    case tdesc_amd64:
      d->xmltarget = "amd64.xml";
      break;
    case tdesc_x32:
      d->xmltarget = "x32.xml";
      break;
    case tdesc_amd64_avx:
    case tdesc_x32_avx:
      add_avx (d);
      d->xmltarget
	= which == tdesc_amd64_avx ? "amd64-avx.xml" : "x32-avx.xml";
      break;
    case tdesc_amd64_mpx:
      add_avx (d);
      add_mpx (d);
      d->xmltarget = "amd64-mpx.xml";
      break;
    case tdesc_amd64_avx512:
    case tdesc_x32_avx512:
      add_avx (d);
      add_mpx (d);
      add_avx512 (d);
      d->xmltarget
	= which == tdesc_amd64_avx512 ? "amd64-avx512.xml" : "x32-avx512.xml";
      break;
    }
  d->expedite_regs = { "rbp", "rsp", "rip" };
  layout_description (d);
  return d;
}

} // namespace

const target_desc *
builtin_description (builtin_tdesc which)
{
  static target_desc *descs[tdesc_x32_avx512 + 1];
  if (descs[which] == nullptr)
    descs[which] = build (which);
  return descs[which];
}

int
register_index (const target_desc *desc, const char *name)
{
  for (int i = 0; i < desc->num_registers (); i++)
    if (desc->reg_defs[i].name == name)
      return i;
  stub_fatal ("Unknown register %s requested", name);
}

int
register_byte_size (const target_desc *desc, int n)
{
  return desc->reg_defs[n].size / 8;
}
