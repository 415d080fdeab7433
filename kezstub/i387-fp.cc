/* The FSAVE, FXSAVE and XSAVE images and the register cache.  */
#include "i387-fp.h"

#include "regcache.h"
#include "tdesc.h"

#include <cstring>
#include <string>

uint64_t xcr0_features;

namespace
{

/* XSAVE state components.  */
constexpr uint64_t X87 = 0x1, SSE = 0x2, AVX = 0x4, BNDREGS = 0x8,
		   BNDCSR = 0x10, OPMASK = 0x20, ZMM_H = 0x40, ZMM = 0x80;

/* Offsets in the images.  */
constexpr int FSAVE_ST = 28;
constexpr int FXSAVE_ST = 32, FXSAVE_XMM = 160, FXSAVE_MXCSR = 24;
constexpr int XSAVE_BV = 512, XSAVE_YMMH = 576, XSAVE_BND = 960,
	      XSAVE_BNDCFG = 1024, XSAVE_K = 1088, XSAVE_ZMMH = 1152,
	      XSAVE_HI16 = 1664;

int
find_reg (const regcache *cache, const std::string &name)
{
  const target_desc *d = cache->tdesc;
  for (int i = 0; i < d->num_registers (); i++)
    if (d->reg_defs[i].name == name)
      return i;
  return -1;
}

unsigned
get16 (const unsigned char *p)
{
  return p[0] | (p[1] << 8);
}

void
put16 (unsigned char *p, unsigned v)
{
  p[0] = v & 0xff;
  p[1] = (v >> 8) & 0xff;
}

unsigned
get32 (const unsigned char *p)
{
  return get16 (p) | (get16 (p + 2) << 16);
}

void
put32 (unsigned char *p, unsigned v)
{
  put16 (p, v & 0xffff);
  put16 (p + 2, v >> 16);
}

unsigned
reg32 (const regcache *cache, const char *name)
{
  unsigned char v[8] = {};
  int r = find_reg (cache, name);
  if (r >= 0)
    fetch_register_value (cache, r, v);
  return get32 (v);
}

void
set_reg32 (regcache *cache, const char *name, unsigned value)
{
  int r = find_reg (cache, name);
  if (r < 0)
    return;
  unsigned char v[8] = {};
  put32 (v, value);
  store_register_value (cache, r, v);
}

/* Copies register NAME (of SIZE bytes) to or from P.  */
void
reg_out (const regcache *cache, const std::string &name, unsigned char *p,
	 int size)
{
  int r = find_reg (cache, name);
  if (r < 0)
    return;
  unsigned char v[64] = {};
  fetch_register_value (cache, r, v);
  memcpy (p, v, size);
}

void
reg_in (regcache *cache, const std::string &name, const unsigned char *p,
	int size)
{
  int r = find_reg (cache, name);
  if (r < 0)
    return;
  unsigned char v[64] = {};
  if (p != nullptr)
    memcpy (v, p, size);
  store_register_value (cache, r, v);
}

int
num_xmm (const regcache *cache)
{
  return cache->tdesc->reg_defs.empty ()
	     || cache->tdesc->reg_defs[0].size == 64
	   ? 16
	   : 8;
}

/* The tag of one stack register from its contents.  */
unsigned
tag_of (const unsigned char *raw)
{
  bool integer = (raw[7] & 0x80) != 0;
  unsigned exponent = ((raw[9] & 0x7f) << 8) | raw[8];
  unsigned long fraction0 = get32 (raw);
  unsigned long fraction1 = get32 (raw + 4) & 0x7fffffff;
  if (exponent == 0x7fff)
    return 2;
  if (exponent == 0)
    return fraction0 == 0 && fraction1 == 0 && !integer ? 1 : 2;
  return integer ? 0 : 2;
}

void
legacy_from_cache (const regcache *cache, unsigned char *buf)
{
  for (int i = 0; i < 8; i++)
    reg_out (cache, "st" + std::to_string (i), buf + FXSAVE_ST + i * 16, 10);
  for (int i = 0; i < num_xmm (cache); i++)
    reg_out (cache, "xmm" + std::to_string (i), buf + FXSAVE_XMM + i * 16, 16);
  put32 (buf + 8, reg32 (cache, "fioff"));
  put32 (buf + 16, reg32 (cache, "fooff"));
  put32 (buf + FXSAVE_MXCSR, reg32 (cache, "mxcsr"));
  put16 (buf + 6,
	 (get16 (buf + 6) & ~0x7ffu) | (reg32 (cache, "fop") & 0x7ff));
  put16 (buf + 0, reg32 (cache, "fctrl"));
  put16 (buf + 2, reg32 (cache, "fstat"));
  buf[4] = (unsigned char) i387_abridged_tag (reg32 (cache, "ftag"));
  put16 (buf + 12, reg32 (cache, "fiseg"));
  put16 (buf + 20, reg32 (cache, "foseg"));
}

void
legacy_to_cache (regcache *cache, const unsigned char *buf)
{
  for (int i = 0; i < 8; i++)
    reg_in (cache, "st" + std::to_string (i), buf + FXSAVE_ST + i * 16, 10);
  for (int i = 0; i < num_xmm (cache); i++)
    reg_in (cache, "xmm" + std::to_string (i), buf + FXSAVE_XMM + i * 16, 16);
  set_reg32 (cache, "fioff", get32 (buf + 8));
  set_reg32 (cache, "fooff", get32 (buf + 16));
  set_reg32 (cache, "mxcsr", get32 (buf + FXSAVE_MXCSR));
  set_reg32 (cache, "fop", get16 (buf + 6) & 0x7ff);
  set_reg32 (cache, "fctrl", get16 (buf + 0));
  set_reg32 (cache, "fstat", get16 (buf + 2));
  set_reg32 (cache, "ftag",
	     i387_full_tag (buf[4], get16 (buf + 2), buf + FXSAVE_ST));
  set_reg32 (cache, "fiseg", get16 (buf + 12));
  set_reg32 (cache, "foseg", get16 (buf + 20));
}

/* One XSAVE component's registers: name pattern, count, first number,
   image offset, stride, and the bytes taken from offset SKIP of each
   register's value.  */
struct xsave_part
{
  uint64_t feature;
  const char *prefix;
  const char *suffix;
  int first, count, offset, stride, size;
};

const xsave_part xsave_parts[] = {
  { AVX, "ymm", "h", 0, 16, XSAVE_YMMH, 16, 16 },
  { BNDREGS, "bnd", "raw", 0, 4, XSAVE_BND, 16, 16 },
  { BNDCSR, "bndcfgu", "", -1, 1, XSAVE_BNDCFG, 8, 8 },
  { BNDCSR, "bndstatus", "", -1, 1, XSAVE_BNDCFG + 8, 8, 8 },
  { OPMASK, "k", "", 0, 8, XSAVE_K, 8, 8 },
  { ZMM_H, "zmm", "h", 0, 16, XSAVE_ZMMH, 32, 32 },
  { ZMM, "xmm", "", 16, 16, XSAVE_HI16, 64, 16 },
  { ZMM, "ymm", "h", 16, 16, XSAVE_HI16 + 16, 64, 16 },
  { ZMM, "zmm", "h", 16, 16, XSAVE_HI16 + 32, 64, 32 },
};

std::string
part_name (const xsave_part &p, int i)
{
  if (p.first < 0)
    return p.prefix;
  return p.prefix + std::to_string (p.first + i) + p.suffix;
}

} // namespace

unsigned
i387_full_tag (unsigned abridged, unsigned fstat,
	       const unsigned char *st_slots)
{
  unsigned top = (fstat >> 11) & 7;
  unsigned full = 0;
  for (int i = 7; i >= 0; i--)
    {
      unsigned tag = 3;
      if (abridged & (1u << i))
	tag = tag_of (st_slots + ((i - top + 8) % 8) * 16);
      full |= tag << (2 * i);
    }
  return full;
}

unsigned
i387_abridged_tag (unsigned full)
{
  unsigned abridged = 0;
  for (int i = 0; i < 8; i++)
    if (((full >> (2 * i)) & 3) != 3)
      abridged |= 1u << i;
  return abridged;
}

void
i387_cache_to_fsave (const regcache *cache, void *out)
{
  unsigned char *buf = static_cast<unsigned char *> (out);
  for (int i = 0; i < 8; i++)
    reg_out (cache, "st" + std::to_string (i), buf + FSAVE_ST + i * 10, 10);
  put32 (buf + 12, reg32 (cache, "fioff"));
  put32 (buf + 20, reg32 (cache, "fooff"));
  put16 (buf + 18,
	 (get16 (buf + 18) & ~0x7ffu) | (reg32 (cache, "fop") & 0x7ff));
  put16 (buf + 0, reg32 (cache, "fctrl"));
  put16 (buf + 4, reg32 (cache, "fstat"));
  put16 (buf + 8, reg32 (cache, "ftag"));
  put16 (buf + 16, reg32 (cache, "fiseg"));
  put16 (buf + 24, reg32 (cache, "foseg"));
}

void
i387_fsave_to_cache (regcache *cache, const void *in)
{
  const unsigned char *buf = static_cast<const unsigned char *> (in);
  for (int i = 0; i < 8; i++)
    reg_in (cache, "st" + std::to_string (i), buf + FSAVE_ST + i * 10, 10);
  set_reg32 (cache, "fioff", get32 (buf + 12));
  set_reg32 (cache, "fooff", get32 (buf + 20));
  set_reg32 (cache, "fop", get16 (buf + 18) & 0x7ff);
  set_reg32 (cache, "fctrl", get16 (buf + 0));
  set_reg32 (cache, "fstat", get16 (buf + 4));
  set_reg32 (cache, "ftag", get16 (buf + 8));
  set_reg32 (cache, "fiseg", get16 (buf + 16));
  set_reg32 (cache, "foseg", get16 (buf + 24));
}

void
i387_cache_to_fxsave (const regcache *cache, void *out)
{
  legacy_from_cache (cache, static_cast<unsigned char *> (out));
}

void
i387_fxsave_to_cache (regcache *cache, const void *in)
{
  legacy_to_cache (cache, static_cast<const unsigned char *> (in));
}

void
i387_cache_to_xsave (const regcache *cache, void *out)
{
  unsigned char *buf = static_cast<unsigned char *> (out);
  uint64_t bv;
  memcpy (&bv, buf + XSAVE_BV, sizeof bv);

  /* Components enabled but absent from the image start zeroed.  */
  uint64_t clear = xcr0_features & ~bv;
  if (clear & X87)
    memset (buf + FXSAVE_ST, 0, 8 * 16);
  if (clear & SSE)
    memset (buf + FXSAVE_XMM, 0, 16 * 16);
  for (const xsave_part &p : xsave_parts)
    if (clear & p.feature)
      for (int i = 0; i < p.count; i++)
	memset (buf + p.offset + i * p.stride, 0, p.size);

  unsigned char before[512];
  memcpy (before, buf, sizeof before);
  legacy_from_cache (cache, buf);
  if ((xcr0_features & X87)
      && memcmp (before + FXSAVE_ST, buf + FXSAVE_ST, 8 * 16) != 0)
    bv |= X87;
  if ((xcr0_features & SSE)
      && memcmp (before + FXSAVE_XMM, buf + FXSAVE_XMM, 16 * 16) != 0)
    bv |= SSE;
  for (const xsave_part &p : xsave_parts)
    {
      if (!(xcr0_features & p.feature))
	continue;
      for (int i = 0; i < p.count; i++)
	{
	  unsigned char *slot = buf + p.offset + i * p.stride;
	  unsigned char old[64];
	  memcpy (old, slot, p.size);
	  reg_out (cache, part_name (p, i), slot, p.size);
	  if (memcmp (old, slot, p.size) != 0)
	    bv |= p.feature;
	}
    }
  memcpy (buf + XSAVE_BV, &bv, sizeof bv);
}

void
i387_xsave_to_cache (regcache *cache, const void *in)
{
  const unsigned char *buf = static_cast<const unsigned char *> (in);
  uint64_t bv;
  memcpy (&bv, buf + XSAVE_BV, sizeof bv);
  legacy_to_cache (cache, buf);
  if ((xcr0_features & X87) && !(bv & X87))
    for (int i = 0; i < 8; i++)
      reg_in (cache, "st" + std::to_string (i), nullptr, 10);
  if ((xcr0_features & SSE) && !(bv & SSE))
    for (int i = 0; i < num_xmm (cache); i++)
      reg_in (cache, "xmm" + std::to_string (i), nullptr, 16);
  for (const xsave_part &p : xsave_parts)
    {
      if (!(xcr0_features & p.feature))
	continue;
      for (int i = 0; i < p.count; i++)
	reg_in (cache, part_name (p, i),
		(bv & p.feature) ? buf + p.offset + i * p.stride : nullptr,
		p.size);
    }
}
