/* Call-frame information: reading .eh_frame and .debug_frame, running
   their programs, and unwinding frames with the result.  */

#include "dwarf2-frame.h"
#include "init.h"
#include "complaints.h"
#include "current-target.h"
#include "dwarf2expr.h"
#include "exceptions.h"
#include "findvar.h"
#include "frame.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "objfiles.h"
#include "regcache.h"
#include "symtab.h"
#include "utils.h"
#include "value.h"
#include "common/print-utils.h"
#include "common/leb128.h"
#include "common/common-utils.h"

#include <algorithm>
#include <unordered_map>
#include <string>

/* Pointer encodings of the exception-handling frame format.  */
enum
{
  DW_EH_PE_absptr = 0x00,
  DW_EH_PE_omit = 0xff,
  DW_EH_PE_uleb128 = 0x01,
  DW_EH_PE_udata2 = 0x02,
  DW_EH_PE_udata4 = 0x03,
  DW_EH_PE_udata8 = 0x04,
  DW_EH_PE_sleb128 = 0x09,
  DW_EH_PE_sdata2 = 0x0a,
  DW_EH_PE_sdata4 = 0x0b,
  DW_EH_PE_sdata8 = 0x0c,
  DW_EH_PE_signed = 0x08,
  DW_EH_PE_pcrel = 0x10,
  DW_EH_PE_textrel = 0x20,
  DW_EH_PE_datarel = 0x30,
  DW_EH_PE_funcrel = 0x40,
  DW_EH_PE_aligned = 0x50,
  DW_EH_PE_indirect = 0x80,
};

/* Register numbers above this in call-frame instructions are taken as
   corrupt data rather than grown into.  */
#define CFI_MAX_REGNUM 4096

/* Sets saved by DW_CFA_remember_state and not restored yet, at most;
   compilers nest them a level or two deep.  */
#define CFI_MAX_REMEMBERED_STATES 64

/* ------------------------------------------------------------------ */
/* Per-architecture operations.  */

struct cfi_arch_ops
{
  cfi_init_reg_ftype *init_reg;
  cfi_signal_frame_p_ftype *signal_frame_p;
  cfi_adjust_regnum_ftype *adjust_regnum;
};

static const struct kezarch_data_key *cfi_arch_data;

static void
cfi_default_init_reg (struct kezarch *arch, int regnum,
		      struct frame_reg_rule *reg, struct stack_frame *)
{
  if (regnum == kezarch_pc_regnum (arch))
    reg->how = REG_RA;
  else if (regnum == kezarch_sp_regnum (arch))
    reg->how = REG_CFA;
}

static void *
cfi_arch_ops_init (struct obstack *obstack)
{
  struct cfi_arch_ops *ops
    = (struct cfi_arch_ops *) obstack_alloc (obstack, sizeof (*ops));
  ops->init_reg = cfi_default_init_reg;
  ops->signal_frame_p = nullptr;
  ops->adjust_regnum = nullptr;
  return ops;
}

static struct cfi_arch_ops *
arch_ops (struct kezarch *arch)
{
  return (struct cfi_arch_ops *) kezarch_data (arch, cfi_arch_data);
}

static ULONGEST
adjust_regnum (struct kezarch *arch, ULONGEST regnum, int eh_frame_p)
{
  struct cfi_arch_ops *ops = arch_ops (arch);
  if (ops->adjust_regnum == nullptr || regnum > CFI_MAX_REGNUM)
    return regnum;
  return (ULONGEST) ops->adjust_regnum (arch, (int) regnum, eh_frame_p);
}

/* ------------------------------------------------------------------ */
/* Reading numbers out of the sections.  */

/* Check that LEN bytes remain at P before END.  */
static void
need (const kez_byte *p, const kez_byte *end, size_t len)
{
  if (p > end || (size_t) (end - p) < len)
    raise_error ("DWARF expression error: ran off end of buffer reading "
		 "%d-byte operand",
		 (int) len);
}

static ULONGEST
read_unsigned (bfd *abfd, const kez_byte *p, int len)
{
  switch (len)
    {
    case 1:
      return *p;
    case 2:
      return bfd_get_16 (abfd, p);
    case 4:
      return bfd_get_32 (abfd, p);
    default:
      return bfd_get_64 (abfd, p);
    }
}

static LONGEST
read_signed (bfd *abfd, const kez_byte *p, int len)
{
  switch (len)
    {
    case 1:
      return (signed char) *p;
    case 2:
      return (int16_t) bfd_get_16 (abfd, p);
    case 4:
      return (int32_t) bfd_get_32 (abfd, p);
    default:
      return (LONGEST) bfd_get_64 (abfd, p);
    }
}

CORE_ADDR
read_encoded_pointer (struct frame_comp_unit *unit, kez_byte encoding,
		      int ptr_len, const kez_byte *buf, const kez_byte *end,
		      unsigned int *bytes_read_ptr, CORE_ADDR func_base)
{
  ptrdiff_t offset;
  CORE_ADDR base;

  /* The encodings come from the section: a bad one is an error of the
     data, not of the debugger.  */
  if (encoding & DW_EH_PE_indirect)
    raise_error ("Unsupported encoding: DW_EH_PE_indirect");

  *bytes_read_ptr = 0;

  switch (encoding & 0x70)
    {
    case DW_EH_PE_absptr:
      base = 0;
      break;
    case DW_EH_PE_pcrel:
      base = bfd_section_vma (unit->dwarf_frame_section);
      base += (buf - unit->dwarf_frame_buffer);
      break;
    case DW_EH_PE_datarel:
      base = unit->dbase;
      break;
    case DW_EH_PE_textrel:
      base = unit->tbase;
      break;
    case DW_EH_PE_funcrel:
      base = func_base;
      break;
    case DW_EH_PE_aligned:
      /* A CIE may claim addresses of no bytes: nothing aligns to that.  */
      if (ptr_len <= 0)
	raise_error ("Unsupported address size");
      base = 0;
      offset = buf - unit->dwarf_frame_buffer;
      if ((offset % ptr_len) != 0)
	{
	  *bytes_read_ptr = ptr_len - (offset % ptr_len);
	  buf += *bytes_read_ptr;
	}
      break;
    default:
      raise_error ("Invalid or unsupported encoding");
    }

  if ((encoding & 0x07) == 0x00)
    {
      encoding |= (ptr_len == 2	  ? DW_EH_PE_udata2
		   : ptr_len == 4 ? DW_EH_PE_udata4
		   : ptr_len == 8 ? DW_EH_PE_udata8
				  : 0);
      if ((encoding & 0x07) == 0)
	raise_error ("Unsupported address size");
      if (bfd_get_sign_extend_vma (unit->abfd))
	encoding |= DW_EH_PE_signed;
    }

  switch (encoding & 0x0f)
    {
    case DW_EH_PE_uleb128:
      {
	ULONGEST value;
	const kez_byte *end_buf = buf + 10 < end ? buf + 10 : end;
	const kez_byte *next = read_uleb128_checked (buf, end_buf, &value);
	*bytes_read_ptr += next - buf;
	return base + value;
      }
    case DW_EH_PE_udata2:
      need (buf, end, 2);
      *bytes_read_ptr += 2;
      return base + read_unsigned (unit->abfd, buf, 2);
    case DW_EH_PE_udata4:
      need (buf, end, 4);
      *bytes_read_ptr += 4;
      return base + read_unsigned (unit->abfd, buf, 4);
    case DW_EH_PE_udata8:
      need (buf, end, 8);
      *bytes_read_ptr += 8;
      return base + read_unsigned (unit->abfd, buf, 8);
    case DW_EH_PE_sleb128:
      {
	LONGEST value;
	const kez_byte *end_buf = buf + 10 < end ? buf + 10 : end;
	const kez_byte *next = read_sleb128_checked (buf, end_buf, &value);
	*bytes_read_ptr += next - buf;
	return base + (CORE_ADDR) value;
      }
    case DW_EH_PE_sdata2:
      need (buf, end, 2);
      *bytes_read_ptr += 2;
      return base + (CORE_ADDR) read_signed (unit->abfd, buf, 2);
    case DW_EH_PE_sdata4:
      need (buf, end, 4);
      *bytes_read_ptr += 4;
      return base + (CORE_ADDR) read_signed (unit->abfd, buf, 4);
    case DW_EH_PE_sdata8:
      need (buf, end, 8);
      *bytes_read_ptr += 8;
      return base + (CORE_ADDR) read_signed (unit->abfd, buf, 8);
    default:
      raise_error ("Invalid or unsupported encoding");
    }
}

/* ------------------------------------------------------------------ */
/* CIE and FDE tables.  */

static struct frame_cie *
find_cie (struct cie_table *cie_table, ULONGEST cie_pointer)
{
  if (cie_table->entries == nullptr)
    {
      kez_assert (cie_table->num_entries == 0);
      return nullptr;
    }
  struct frame_cie **lo = cie_table->entries;
  struct frame_cie **hi = cie_table->entries + cie_table->num_entries;
  struct frame_cie **p = std::lower_bound (
    lo, hi, cie_pointer, [] (const struct frame_cie *c, ULONGEST ptr) {
      return c->cie_pointer < ptr;
    });
  if (p != hi && (*p)->cie_pointer == cie_pointer)
    return *p;
  return nullptr;
}

/* CIEs mostly come in section order; one that an FDE pointed forward
   to comes early and the ones between it and the FDE are inserted
   before it.  */
static void
add_cie (struct cie_table *cie_table, struct frame_cie *cie)
{
  const int n = cie_table->num_entries;
  cie_table->entries = (struct frame_cie **) common_xrealloc (
    cie_table->entries, (n + 1) * sizeof (cie));
  int i = n;
  while (i > 0 && cie_table->entries[i - 1]->cie_pointer > cie->cie_pointer)
    {
      cie_table->entries[i] = cie_table->entries[i - 1];
      i--;
    }
  cie_table->entries[i] = cie;
  cie_table->num_entries = n + 1;
}

static void
add_fde (struct fde_table *fde_table, struct frame_fde *fde)
{
  /* An entry with an empty range is never found.  */
  if (fde->address_range == 0)
    return;
  fde_table->entries = (struct frame_fde **) common_xrealloc (
    fde_table->entries, (fde_table->num_entries + 1) * sizeof (fde));
  fde_table->entries[fde_table->num_entries++] = fde;
}

enum eh_frame_type
{
  EH_CIE_TYPE_ID = 1 << 0,
  EH_FDE_TYPE_ID = 1 << 1,
  EH_CIE_OR_FDE_TYPE_ID = EH_CIE_TYPE_ID | EH_FDE_TYPE_ID,
};

static const kez_byte *decode_frame_entry (struct frame_comp_unit *unit,
					   const kez_byte *start,
					   int eh_frame_p,
					   struct cie_table *cie_table,
					   struct fde_table *fde_table,
					   enum eh_frame_type entry_type);

/* One attempt at the entry at START: the position after it, or null when
   it is malformed.  */
static const kez_byte *
decode_frame_entry_1 (struct frame_comp_unit *unit, const kez_byte *start,
		      int eh_frame_p, struct cie_table *cie_table,
		      struct fde_table *fde_table,
		      enum eh_frame_type entry_type)
{
  struct kezarch *arch = objfile_architecture (unit->objfile);
  bfd *abfd = unit->abfd;
  const kez_byte *buf = start;
  const kez_byte *section_end
    = unit->dwarf_frame_buffer + unit->dwarf_frame_size;
  const kez_byte *end;
  ULONGEST length;
  unsigned int bytes_read;
  int dwarf64_p;
  ULONGEST cie_id;
  ULONGEST cie_pointer;
  LONGEST sleb128;
  ULONGEST uleb128;

  /* The workarounds for padding may step past the end of the section.  */
  if (buf >= section_end || (size_t) (section_end - buf) < 4)
    return nullptr;
  length = bfd_get_32 (abfd, buf);
  bytes_read = 4;
  if (length == 0xffffffff)
    {
      if ((size_t) (section_end - buf) < 12)
	return nullptr;
      length = bfd_get_64 (abfd, buf + 4);
      bytes_read = 12;
    }
  buf += bytes_read;
  dwarf64_p = bytes_read == 12;
  if (length > (ULONGEST) (section_end - buf))
    return nullptr;
  end = buf + length;

  /* A terminator.  */
  if (length == 0)
    return end;

  /* The CIE identifier or pointer.  */
  int id_len = dwarf64_p ? 8 : 4;
  if ((size_t) (end - buf) < (size_t) id_len)
    return nullptr;
  if (eh_frame_p)
    cie_id = 0;
  else if (dwarf64_p)
    cie_id = ~(ULONGEST) 0;
  else
    cie_id = 0xffffffff;
  cie_pointer = read_unsigned (abfd, buf, id_len);
  buf += id_len;

  if (cie_pointer == cie_id)
    {
      /* A CIE.  */
      struct frame_cie *cie;
      const char *augmentation;
      unsigned int cie_version;

      if ((entry_type & EH_CIE_TYPE_ID) == 0)
	raise_error ("Found a CIE when not expecting it.");

      cie_pointer = start - unit->dwarf_frame_buffer;

      /* Already read because an FDE pointed forward to it.  */
      if (find_cie (cie_table, cie_pointer))
	return end;

      cie = (struct frame_cie *) obstack_alloc (
	&unit->objfile->objfile_obstack, sizeof (*cie));
      memset (cie, 0, sizeof (*cie));
      cie->initial_instructions = nullptr;
      cie->cie_pointer = cie_pointer;
      /* The encoding of the FDE addresses, until an 'R' says otherwise.  */
      cie->encoding = DW_EH_PE_absptr;
      cie->signal_frame = 0;

      if (buf >= end)
	return nullptr;
      cie_version = *buf;
      if (cie_version != 1 && cie_version != 3 && cie_version != 4)
	return nullptr;
      cie->version = cie_version;
      buf += 1;

      /* The augmentation string, terminated inside the entry.  */
      cie->augmentation = augmentation = (const char *) buf;
      const kez_byte *nul = (const kez_byte *) memchr (buf, 0, end - buf);
      if (nul == nullptr)
	return nullptr;
      buf = nul + 1;

      /* armcc's augmentation only matters for its quirks.  */
      if (strncmp (augmentation, "armcc", 5) == 0)
	augmentation = "";

      /* "eh" is followed by the address of the exception table.  */
      if (augmentation[0] == 'e' && augmentation[1] == 'h')
	{
	  buf += kezarch_ptr_bit (arch) / 8;
	  augmentation += 2;
	  if (buf > end)
	    return nullptr;
	}

      if (cie->version >= 4)
	{
	  if ((size_t) (end - buf) < 2)
	    return nullptr;
	  cie->addr_size = *buf++;
	  cie->segment_size = *buf++;
	}
      else
	{
	  cie->addr_size = kezarch_dwarf2_addr_size (arch);
	  cie->segment_size = 0;
	}
      if (eh_frame_p)
	cie->ptr_size = kezarch_ptr_bit (arch) / 8;
      else
	cie->ptr_size = cie->addr_size;

      buf = leb128_decode_unsigned (buf, end, &uleb128);
      if (buf == nullptr)
	return nullptr;
      cie->code_alignment_factor = uleb128;

      buf = leb128_decode_signed (buf, end, &sleb128);
      if (buf == nullptr)
	return nullptr;
      cie->data_alignment_factor = sleb128;

      if (cie_version == 1)
	{
	  if (buf >= end)
	    return nullptr;
	  cie->return_address_register = *buf;
	  bytes_read = 1;
	}
      else
	{
	  const kez_byte *next = leb128_decode_unsigned (buf, end, &uleb128);
	  if (next == nullptr)
	    return nullptr;
	  cie->return_address_register = uleb128;
	  bytes_read = next - buf;
	}

      cie->return_address_register
	= adjust_regnum (arch, cie->return_address_register, eh_frame_p);

      buf += bytes_read;

      cie->saw_z_augmentation = (*augmentation == 'z');
      const kez_byte *augmentation_end = nullptr;
      if (cie->saw_z_augmentation)
	{
	  ULONGEST uleb_length;

	  buf = leb128_decode_unsigned (buf, end, &uleb_length);
	  if (buf == nullptr || uleb_length > (ULONGEST) (end - buf))
	    return nullptr;
	  augmentation_end = buf + uleb_length;
	  cie->initial_instructions = augmentation_end;
	  augmentation++;
	}

      while (*augmentation)
	{
	  /* "L" gives the encoding of the LSDA pointer.  */
	  if (*augmentation == 'L')
	    {
	      buf++;
	      augmentation++;
	    }
	  /* "R" gives the encoding of the FDE addresses.  */
	  else if (*augmentation == 'R')
	    {
	      if (buf >= end)
		return nullptr;
	      cie->encoding = *buf++;
	      augmentation++;
	    }
	  /* "P" gives the encoding and the address of the personality
	     routine, which we skip.  */
	  else if (*augmentation == 'P')
	    {
	      if (buf >= end)
		return nullptr;
	      /* Only the size of the pointer matters here.  */
	      kez_byte encoding = (*buf++) & ~DW_EH_PE_indirect;
	      read_encoded_pointer (unit, encoding, cie->ptr_size, buf, end,
				    &bytes_read, 0);
	      buf += bytes_read;
	      augmentation++;
	    }
	  /* "S" marks a signal handler's frame.  */
	  else if (*augmentation == 'S')
	    {
	      cie->signal_frame = 1;
	      augmentation++;
	    }
	  else
	    {
	      /* An unknown letter: with a 'z' length, the instructions
		 still start after the augmentation data.  */
	      if (augmentation_end != nullptr)
		buf = augmentation_end;
	      break;
	    }
	}
      if (buf > end)
	return nullptr;

      cie->initial_instructions = buf;
      cie->end = end;
      cie->unit = unit;

      add_cie (cie_table, cie);
    }
  else
    {
      /* An FDE.  */
      struct frame_fde *fde;
      ULONGEST cie_offset;

      if ((entry_type & EH_FDE_TYPE_ID) == 0)
	raise_error ("Found an FDE when not expecting it.");

      /* In .eh_frame the pointer counts back from its own field.  */
      if (eh_frame_p)
	cie_offset
	  = (ULONGEST) (buf - unit->dwarf_frame_buffer) - cie_pointer - id_len;
      else
	cie_offset = cie_pointer;
      if (cie_offset >= unit->dwarf_frame_size)
	return nullptr;

      fde = (struct frame_fde *) obstack_alloc (
	&unit->objfile->objfile_obstack, sizeof (*fde));
      memset (fde, 0, sizeof (*fde));
      fde->cie = find_cie (cie_table, cie_offset);
      if (fde->cie == nullptr)
	{
	  decode_frame_entry (unit, unit->dwarf_frame_buffer + cie_offset,
			      eh_frame_p, cie_table, fde_table,
			      EH_CIE_TYPE_ID);
	  fde->cie = find_cie (cie_table, cie_offset);
	}

      /* No CIE at the offset the FDE names: the FDE is malformed.  */
      if (fde->cie == nullptr)
	return nullptr;

      fde->initial_location
	= read_encoded_pointer (unit, fde->cie->encoding, fde->cie->ptr_size,
				buf, end, &bytes_read, 0);
      buf += bytes_read;

      fde->address_range
	= read_encoded_pointer (unit, fde->cie->encoding & 0x0f,
				fde->cie->ptr_size, buf, end, &bytes_read, 0);
      buf += bytes_read;

      /* The augmentation data of an FDE only matters to the exception
	 handler.  */
      if (fde->cie->saw_z_augmentation)
	{
	  ULONGEST uleb_length;

	  buf = leb128_decode_unsigned (buf, end, &uleb_length);
	  if (buf == nullptr || uleb_length > (ULONGEST) (end - buf))
	    return nullptr;
	  buf += uleb_length;
	}

      fde->instructions = buf;
      fde->end = end;

      fde->eh_frame_p = eh_frame_p;

      add_fde (fde_table, fde);
    }

  return end;
}

/* The entry at START, retrying at aligned offsets when it is malformed:
   some producers pad entries without saying so.  */
static const kez_byte *
decode_frame_entry (struct frame_comp_unit *unit, const kez_byte *start,
		    int eh_frame_p, struct cie_table *cie_table,
		    struct fde_table *fde_table, enum eh_frame_type entry_type)
{
  enum
  {
    NONE,
    ALIGN4,
    ALIGN8,
    FAIL
  } workaround
    = NONE;
  const kez_byte *ret;
  ptrdiff_t start_offset;

  while (1)
    {
      ret = decode_frame_entry_1 (unit, start, eh_frame_p, cie_table,
				  fde_table, entry_type);
      if (ret != nullptr)
	break;

      /* The entry was malformed: try the next aligned offsets.  */
      start_offset = start - unit->dwarf_frame_buffer;
      if (workaround < ALIGN4 && (start_offset & 3) != 0)
	{
	  start += 4 - (start_offset & 3);
	  workaround = ALIGN4;
	  continue;
	}
      if (workaround < ALIGN8 && (start_offset & 7) != 0)
	{
	  start += 8 - (start_offset & 7);
	  workaround = ALIGN8;
	  continue;
	}

      /* Nothing left to try.  */
      workaround = FAIL;
      ret = unit->dwarf_frame_buffer + unit->dwarf_frame_size;
      break;
    }

  switch (workaround)
    {
    case NONE:
      break;
    case ALIGN4:
      raise_complaint (&symfile_complaints,
		       "Corrupt data in %s:%s; align 4 workaround apparently "
		       "succeeded",
		       bfd_get_filename (unit->abfd),
		       unit->dwarf_frame_section->name);
      break;
    case ALIGN8:
      raise_complaint (&symfile_complaints,
		       "Corrupt data in %s:%s; align 8 workaround apparently "
		       "succeeded",
		       bfd_get_filename (unit->abfd),
		       unit->dwarf_frame_section->name);
      break;
    default:
      raise_complaint (&symfile_complaints, "Corrupt data in %s:%s",
		       bfd_get_filename (unit->abfd),
		       unit->dwarf_frame_section->name);
      break;
    }

  return ret;
}

static const struct objfile_registry_key *cfi_objfile_data;

/* The contents of section NAME of ABFD on OBJFILE's obstack, or null when
   it is missing or empty (always for an object file without a file, such
   as one a JIT reader built).  */
static const kez_byte *
frame_section_contents (struct objfile *objfile, const char *name,
			asection **sectp, ULONGEST *size)
{
  asection *sect = objfile->obfd != nullptr
		     ? bfd_get_section_by_name (objfile->obfd, name)
		     : nullptr;
  *sectp = sect;
  *size = 0;
  if (sect == nullptr || (bfd_section_flags (sect) & SEC_HAS_CONTENTS) == 0
      || bfd_section_size (sect) == 0)
    return nullptr;
  /* An uncompressed section is read straight onto the obstack: a
     temporary copy would double what a large .eh_frame costs.  */
  if (sect->compress_status == 0)
    {
      ULONGEST n = bfd_section_size (sect);
      kez_byte *buf
	= (kez_byte *) obstack_alloc (&objfile->objfile_obstack, n);
      if (!bfd_get_section_contents (objfile->obfd, sect, buf, 0, n))
	{
	  emit_warning ("Can't read data for section '%s' in file '%s'", name,
			bfd_get_filename (objfile->obfd));
	  return nullptr;
	}
      *size = n;
      return buf;
    }
  bfd_byte *contents = nullptr;
  if (!bfd_malloc_and_get_section (objfile->obfd, sect, &contents))
    {
      emit_warning ("Can't read data for section '%s' in file '%s'", name,
		    bfd_get_filename (objfile->obfd));
      return nullptr;
    }
  ULONGEST n = bfd_section_size (sect);
  if ((bfd_section_flags (sect) & SEC_IN_MEMORY) == 0
      && sect->compress_status != 0)
    n = sect->size;
  kez_byte *copy
    = (kez_byte *) obstack_alloc (&objfile->objfile_obstack, n > 0 ? n : 1);
  if (n > 0)
    memcpy (copy, contents, n);
  free (contents);
  *size = n;
  return copy;
}

/* Decode every entry of the unit's section into FDE_TABLE; on an error,
   warn and drop the FDEs this section added.  */
static void
decode_section (struct frame_comp_unit *unit, int eh_frame_p,
		struct cie_table *cie_table, struct fde_table *fde_table)
{
  int num_old_fde_entries = fde_table->num_entries;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    const kez_byte *frame_ptr = unit->dwarf_frame_buffer;
    const kez_byte *frame_end = frame_ptr + unit->dwarf_frame_size;
    while (frame_ptr < frame_end)
      {
	QUIT;
	frame_ptr = decode_frame_entry (unit, frame_ptr, eh_frame_p, cie_table,
					fde_table, EH_CIE_OR_FDE_TYPE_ID);
      }
  });
  if (rec.reason < 0)
    {
      if (rec.reason == EXC_REASON_QUIT)
	exception_raise (rec);
      emit_warning (eh_frame_p ? "skipping .eh_frame info of %s: %s"
			       : "skipping .debug_frame info of %s: %s",
		    objfile_name (unit->objfile), rec.message);
      fde_table->num_entries = num_old_fde_entries;
    }
}

void
build_frame_tables (struct objfile *objfile)
{
  struct frame_comp_unit *unit;
  struct cie_table cie_table = { 0, nullptr };
  struct fde_table fde_table = { 0, nullptr };

  unit = (struct frame_comp_unit *) obstack_alloc (&objfile->objfile_obstack,
						   sizeof (*unit));
  memset (unit, 0, sizeof (*unit));
  unit->abfd = objfile->obfd;
  unit->objfile = objfile;

  /* The exception-handling frames of the main file only: a separate debug
     file has a copy without contents.  */
  if (objfile->separate_debug_objfile_backlink == nullptr)
    {
      asection *sect;
      ULONGEST size;
      const kez_byte *buffer
	= frame_section_contents (objfile, ".eh_frame", &sect, &size);
      if (buffer != nullptr)
	{
	  unit->dwarf_frame_buffer = buffer;
	  unit->dwarf_frame_size = size;
	  unit->dwarf_frame_section = sect;
	  asection *got = bfd_get_section_by_name (unit->abfd, ".got");
	  if (got != nullptr)
	    unit->dbase = bfd_section_vma (got);
	  asection *txt = bfd_get_section_by_name (unit->abfd, ".text");
	  if (txt != nullptr)
	    unit->tbase = bfd_section_vma (txt);

	  decode_section (unit, 1, &cie_table, &fde_table);
	  free (cie_table.entries);
	  cie_table.entries = nullptr;
	  cie_table.num_entries = 0;
	}
    }

  {
    asection *sect;
    ULONGEST size;
    const kez_byte *buffer
      = frame_section_contents (objfile, ".debug_frame", &sect, &size);
    if (buffer != nullptr)
      {
	unit->dwarf_frame_buffer = buffer;
	unit->dwarf_frame_size = size;
	unit->dwarf_frame_section = sect;
	decode_section (unit, 0, &cie_table, &fde_table);
	free (cie_table.entries);
	cie_table.entries = nullptr;
	cie_table.num_entries = 0;
      }
  }

  /* Sort by start address; for equal starts, .debug_frame entries come
     first, and entries of the same section keep their order.  */
  std::stable_sort (fde_table.entries,
		    fde_table.entries + fde_table.num_entries,
		    [] (const struct frame_fde *a, const struct frame_fde *b) {
		      if (a->initial_location != b->initial_location)
			return a->initial_location < b->initial_location;
		      return a->eh_frame_p < b->eh_frame_p;
		    });

  /* Copy to the object file, dropping FDEs at address 0 that overlap the
     first real function (left over from discarded code) and duplicates
     of an address already kept.  */
  struct fde_table *final = (struct fde_table *) obstack_alloc (
    &objfile->objfile_obstack, sizeof (*final));
  final->num_entries = 0;
  final->entries = nullptr;
  if (fde_table.num_entries > 0)
    {
      struct frame_fde *first_non_zero_fde = nullptr;
      for (int i = 0; i < fde_table.num_entries; i++)
	if (fde_table.entries[i]->initial_location != 0)
	  {
	    first_non_zero_fde = fde_table.entries[i];
	    break;
	  }

      final->entries = (struct frame_fde **) obstack_alloc (
	&objfile->objfile_obstack,
	fde_table.num_entries * sizeof (struct frame_fde *));
      struct frame_fde *fde_prev = nullptr;
      for (int i = 0; i < fde_table.num_entries; i++)
	{
	  struct frame_fde *fde = fde_table.entries[i];

	  if (fde->initial_location == 0 && first_non_zero_fde != nullptr
	      && (first_non_zero_fde->initial_location
		  < fde->initial_location + fde->address_range))
	    continue;

	  if (fde_prev != nullptr
	      && fde_prev->initial_location == fde->initial_location)
	    continue;

	  final->entries[final->num_entries++] = fde;
	  fde_prev = fde;
	}
    }
  free (fde_table.entries);

  objfile_registry_set (objfile, cfi_objfile_data, final);
}

const struct fde_table *
cfi_objfile_fde_table (struct objfile *objfile)
{
  struct fde_table *table
    = (struct fde_table *) objfile_registry_get (objfile, cfi_objfile_data);
  if (table == nullptr)
    {
      build_frame_tables (objfile);
      table = (struct fde_table *) objfile_registry_get (objfile,
							 cfi_objfile_data);
    }
  return table;
}

/* The .eh_frame of an object file found through the sorted search table
   of its .eh_frame_hdr: an FDE is decoded only when a pc in it is asked
   for, instead of the whole table being built.  Used only where it gives
   the same answers as the whole table: no .debug_frame, a table of
   strictly increasing starts, each entry naming an FDE of that start.  */
struct eh_frame_index
{
  struct frame_comp_unit *unit = nullptr;
  /* Pairs of 4-byte signed values relative to HDR_VMA: the start of the
     FDE's code and the address of the FDE.  */
  const kez_byte *table = nullptr;
  size_t count = 0;
  CORE_ADDR hdr_vma = 0;
  /* The CIEs decoded so far.  */
  struct cie_table cies = { 0, nullptr };
  /* The FDEs decoded so far, by their offset in the section.  */
  std::unordered_map<ULONGEST, struct frame_fde *> fdes;

  ~eh_frame_index ()
  {
    free (cies.entries);
  }

  CORE_ADDR
  start (size_t i) const
  {
    return hdr_vma
	   + (CORE_ADDR) (LONGEST) (int32_t) bfd_get_32 (unit->abfd,
							 table + i * 8);
  }
  CORE_ADDR
  fde_address (size_t i) const
  {
    return hdr_vma
	   + (CORE_ADDR) (LONGEST) (int32_t) bfd_get_32 (unit->abfd,
							 table + i * 8 + 4);
  }
};

static const struct objfile_registry_key *cfi_index_data;

/* The contents of SECT for the index, or null when it has none or they
   cannot be had as they lie in the file.  */
static const kez_byte *
mapped_frame_section (asection *sect, bfd_size_type *size)
{
  if (sect == nullptr
      || (bfd_section_flags (sect) & (SEC_HAS_CONTENTS | SEC_RELOC))
	   != SEC_HAS_CONTENTS
      || bfd_section_size (sect) == 0)
    return nullptr;
  const kez_byte *contents = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    contents = kez_bfd_map_section (sect, size);
  });
  if (rec.reason == EXC_REASON_QUIT)
    exception_raise (rec);
  return rec.reason < 0 ? nullptr : contents;
}

/* The index of OBJFILE's .eh_frame, or null when the whole table is to be
   built instead.  */
static struct eh_frame_index *
make_eh_frame_index (struct objfile *objfile)
{
  bfd *abfd = objfile->obfd;
  if (abfd == nullptr || objfile->separate_debug_objfile_backlink != nullptr)
    return nullptr;
  asection *dbg = bfd_get_section_by_name (abfd, ".debug_frame");
  if (dbg != nullptr && (bfd_section_flags (dbg) & SEC_HAS_CONTENTS) != 0
      && bfd_section_size (dbg) != 0)
    return nullptr;
  asection *hdr_sect = bfd_get_section_by_name (abfd, ".eh_frame_hdr");
  asection *sect = bfd_get_section_by_name (abfd, ".eh_frame");
  /* Both are mapped from the file where they can be: only the pages that
     a search touches are then read.  */
  bfd_size_type hdr_size = 0, size = 0;
  const kez_byte *hdr = mapped_frame_section (hdr_sect, &hdr_size);
  const kez_byte *buffer = mapped_frame_section (sect, &size);
  /* Version 1 with the encodings every linker writes: a pc-relative
     4-byte pointer to .eh_frame, a 4-byte count and a table of 4-byte
     values relative to the header.  */
  if (hdr == nullptr || buffer == nullptr || hdr_size < 12 || hdr[0] != 1
      || hdr[1] != (DW_EH_PE_pcrel | DW_EH_PE_sdata4)
      || hdr[2] != DW_EH_PE_udata4
      || hdr[3] != (DW_EH_PE_datarel | DW_EH_PE_sdata4))
    return nullptr;
  CORE_ADDR hdr_vma = bfd_section_vma (hdr_sect);
  CORE_ADDR eh_frame_vma
    = hdr_vma + 4 + (CORE_ADDR) (LONGEST) (int32_t) bfd_get_32 (abfd, hdr + 4);
  ULONGEST count = bfd_get_32 (abfd, hdr + 8);
  if (count == 0 || count > (hdr_size - 12) / 8
      || bfd_section_vma (sect) != eh_frame_vma)
    return nullptr;

  struct frame_comp_unit *unit = (struct frame_comp_unit *) obstack_alloc (
    &objfile->objfile_obstack, sizeof (*unit));
  memset (unit, 0, sizeof (*unit));
  unit->abfd = abfd;
  unit->objfile = objfile;
  unit->dwarf_frame_buffer = buffer;
  unit->dwarf_frame_size = size;
  unit->dwarf_frame_section = sect;
  asection *got = bfd_get_section_by_name (abfd, ".got");
  if (got != nullptr)
    unit->dbase = bfd_section_vma (got);
  asection *txt = bfd_get_section_by_name (abfd, ".text");
  if (txt != nullptr)
    unit->tbase = bfd_section_vma (txt);

  std::unique_ptr<eh_frame_index> index (new eh_frame_index);
  index->unit = unit;
  index->table = hdr + 12;
  index->count = count;
  index->hdr_vma = hdr_vma;
  /* The whole table drops FDEs at address 0 and keeps one FDE for each
     start: only a table that needs neither is used.  */
  if (index->start (0) == 0)
    return nullptr;
  for (size_t i = 0; i < count; i++)
    {
      if (i > 0 && index->start (i) <= index->start (i - 1))
	return nullptr;
      if (index->fde_address (i) - eh_frame_vma >= size)
	return nullptr;
    }
  /* The check read the whole table: a search reads back the few pages it
     needs.  */
  kez_bfd_section_release_pages (hdr_sect, 0, hdr_size);
  return index.release ();
}

/* The marker of an object file whose index was tried and not usable.  */
static struct eh_frame_index no_eh_frame_index;

static void
free_eh_frame_index (struct objfile *, void *data)
{
  if (data != &no_eh_frame_index)
    delete (struct eh_frame_index *) data;
}

/* Look PC (unrelocated) up in INDEX: true with *FDE the FDE covering it
   (or null for none), false when the index cannot answer and the whole
   table must.  */
static bool
eh_frame_index_find (struct eh_frame_index *index, CORE_ADDR pc,
		     struct frame_fde **fde)
{
  *fde = nullptr;
  size_t lo = 0, hi = index->count;
  /* The last entry starting at or below the pc.  */
  while (lo < hi)
    {
      size_t mid = lo + (hi - lo) / 2;
      if (pc < index->start (mid))
	hi = mid;
      else
	lo = mid + 1;
    }
  if (lo == 0)
    return true;
  size_t i = lo - 1;
  CORE_ADDR start = index->start (i);
  ULONGEST offset = index->fde_address (i)
		    - bfd_section_vma (index->unit->dwarf_frame_section);
  auto it = index->fdes.find (offset);
  struct frame_fde *found;
  if (it != index->fdes.end ())
    found = it->second;
  else
    {
      struct fde_table one = { 0, nullptr };
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	decode_frame_entry (index->unit,
			    index->unit->dwarf_frame_buffer + offset, 1,
			    &index->cies, &one, EH_FDE_TYPE_ID);
      });
      found = one.num_entries == 1 ? one.entries[0] : nullptr;
      free (one.entries);
      if (rec.reason == EXC_REASON_QUIT)
	exception_raise (rec);
      /* An entry that is not an FDE of the start the table gives (or one
	 of no range, which the whole table leaves out): the table is not
	 to be trusted.  */
      if (rec.reason < 0 || found == nullptr
	  || found->initial_location != start)
	return false;
      index->fdes.emplace (offset, found);
    }
  if (pc - found->initial_location < found->address_range)
    *fde = found;
  return true;
}

/* The index of OBJFILE, or null when its whole table is used.  */
static struct eh_frame_index *
cfi_objfile_index (struct objfile *objfile)
{
  if (objfile_registry_get (objfile, cfi_objfile_data) != nullptr)
    return nullptr;
  struct eh_frame_index *index
    = (struct eh_frame_index *) objfile_registry_get (objfile, cfi_index_data);
  if (index == nullptr)
    {
      index = make_eh_frame_index (objfile);
      if (index == nullptr)
	index = &no_eh_frame_index;
      objfile_registry_set (objfile, cfi_index_data, index);
    }
  return index == &no_eh_frame_index ? nullptr : index;
}

/* How far OBJFILE's text section was moved from where its file puts it:
   the offset of every FDE's initial location.  */
static CORE_ADDR
text_offset (struct objfile *objfile)
{
  kez_assert (objfile->section_offsets);
  if (objfile->sect_index_text < 0)
    raise_internal_error (__FILE__, __LINE__,
			  "sect_index_text not initialized");
  return (CORE_ADDR) objfile_section_offset (objfile,
					     objfile->sect_index_text);
}

struct frame_fde *
dwarf2_frame_find_fde (CORE_ADDR *pc, CORE_ADDR *out_offset)
{
  if (current_program_space == nullptr)
    return nullptr;
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct eh_frame_index *index = cfi_objfile_index (objfile);
      if (index != nullptr)
	{
	  CORE_ADDR offset = text_offset (objfile);
	  if (*pc < offset)
	    continue;
	  struct frame_fde *fde;
	  if (eh_frame_index_find (index, *pc - offset, &fde))
	    {
	      if (fde == nullptr)
		continue;
	      *pc = fde->initial_location + offset;
	      if (out_offset != nullptr)
		*out_offset = offset;
	      return fde;
	    }
	}

      const struct fde_table *fde_table = cfi_objfile_fde_table (objfile);
      kez_assert (fde_table != NULL);

      if (fde_table->num_entries == 0)
	continue;

      CORE_ADDR offset = text_offset (objfile);

      if (*pc < offset + fde_table->entries[0]->initial_location)
	continue;

      CORE_ADDR seek_pc = *pc - offset;
      struct frame_fde **lo = fde_table->entries;
      struct frame_fde **hi = lo + fde_table->num_entries;
      /* The last FDE starting at or below the pc.  */
      struct frame_fde **p = std::upper_bound (
	lo, hi, seek_pc, [] (CORE_ADDR v, const struct frame_fde *f) {
	  return v < f->initial_location;
	});
      if (p == lo)
	continue;
      struct frame_fde *fde = *(p - 1);
      if (seek_pc - fde->initial_location < fde->address_range)
	{
	  *pc = fde->initial_location + offset;
	  if (out_offset != nullptr)
	    *out_offset = offset;
	  return fde;
	}
    }
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Running the programs.  */

static void
grow_regs (struct frame_state_regs *rs, ULONGEST regnum)
{
  if (regnum > CFI_MAX_REGNUM)
    raise_error ("Unsupported register number %s in call-frame "
		 "information",
		 pulongest (regnum));
  if (rs->reg.size () <= regnum)
    {
      struct frame_reg_rule unspecified;
      memset (&unspecified, 0, sizeof (unspecified));
      rs->reg.resize (regnum + 1, unspecified);
    }
}

/* FACTOR times the data alignment factor ALIGN, wrapping around as
   addresses do: the operands come from the section and may be anything.  */
static LONGEST
scale_by_data_align (ULONGEST factor, LONGEST align)
{
  return (LONGEST) (factor * (ULONGEST) align);
}

static void
dwarf2_restore_rule (struct kezarch *arch, ULONGEST reg_num,
		     struct frame_state *fs, int eh_frame_p)
{
  ULONGEST reg;

  /* In the CIE's own program there is no initial rule yet: the register
     is left unspecified, as in an FDE without a CIE rule for it.  */
  reg = adjust_regnum (arch, reg_num, eh_frame_p);
  grow_regs (&fs->regs, reg);

  /* The rule of the CIE's program, when it has one.  */
  if (reg < fs->initial.reg.size ())
    fs->regs.reg[reg] = fs->initial.reg[reg];
  else
    fs->regs.reg[reg].how = REG_UNSPECIFIED;

  if (fs->regs.reg[reg].how == REG_UNSPECIFIED)
    {
      int regnum = kezarch_dwarf2_reg_to_regnum (arch, (int) reg);
      const char *name = "???";
      if (regnum >= 0
	  && regnum < kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch))
	name = kezarch_register_name (arch, regnum);
      raise_complaint (&symfile_complaints,
		       "incomplete CFI data; DW_CFA_restore unspecified\n"
		       "register %s (#%d) at %s",
		       name, regnum, format_target_address (arch, fs->pc));
    }
}

const kez_byte *
run_cfa_program (struct frame_fde *fde, const kez_byte *insn_ptr,
		 const kez_byte *insn_end, struct kezarch *arch, CORE_ADDR pc,
		 struct frame_state *fs)
{
  int eh_frame_p = fde->eh_frame_p;
  unsigned int bytes_read;
  bfd *abfd = fde->cie->unit->abfd;

  while (insn_ptr < insn_end && fs->pc <= pc)
    {
      kez_byte insn = *insn_ptr++;
      ULONGEST utmp, reg;
      LONGEST offset;

      if ((insn & 0xc0) == DW_CFA_advance_loc)
	fs->pc += (insn & 0x3f) * fs->code_align;
      else if ((insn & 0xc0) == DW_CFA_offset)
	{
	  reg = insn & 0x3f;
	  reg = adjust_regnum (arch, reg, eh_frame_p);
	  insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	  offset = scale_by_data_align (utmp, fs->data_align);
	  grow_regs (&fs->regs, reg);
	  fs->regs.reg[reg].how = REG_SAVED_OFFSET;
	  fs->regs.reg[reg].loc.offset = offset;
	}
      else if ((insn & 0xc0) == DW_CFA_restore)
	{
	  reg = insn & 0x3f;
	  dwarf2_restore_rule (arch, reg, fs, eh_frame_p);
	}
      else
	{
	  switch (insn)
	    {
	    case DW_CFA_set_loc:
	      {
		struct objfile *objfile = fde->cie->unit->objfile;
		fs->pc = read_encoded_pointer (
		  fde->cie->unit, fde->cie->encoding, fde->cie->ptr_size,
		  insn_ptr, insn_end, &bytes_read, fde->initial_location);
		if (objfile->sect_index_text < 0)
		  raise_internal_error (__FILE__, __LINE__,
					"sect_index_text not initialized");
		fs->pc += (CORE_ADDR) objfile_section_offset (
		  objfile, objfile->sect_index_text);
		insn_ptr += bytes_read;
	      }
	      break;

	    case DW_CFA_advance_loc1:
	      need (insn_ptr, insn_end, 1);
	      utmp = *insn_ptr;
	      fs->pc += utmp * fs->code_align;
	      insn_ptr++;
	      break;
	    case DW_CFA_advance_loc2:
	      need (insn_ptr, insn_end, 2);
	      utmp = bfd_get_16 (abfd, insn_ptr);
	      fs->pc += utmp * fs->code_align;
	      insn_ptr += 2;
	      break;
	    case DW_CFA_advance_loc4:
	      need (insn_ptr, insn_end, 4);
	      utmp = bfd_get_32 (abfd, insn_ptr);
	      fs->pc += utmp * fs->code_align;
	      insn_ptr += 4;
	      break;

	    case DW_CFA_offset_extended:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      reg = adjust_regnum (arch, reg, eh_frame_p);
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      offset = scale_by_data_align (utmp, fs->data_align);
	      grow_regs (&fs->regs, reg);
	      fs->regs.reg[reg].how = REG_SAVED_OFFSET;
	      fs->regs.reg[reg].loc.offset = offset;
	      break;

	    case DW_CFA_restore_extended:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      dwarf2_restore_rule (arch, reg, fs, eh_frame_p);
	      break;

	    case DW_CFA_undefined:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      reg = adjust_regnum (arch, reg, eh_frame_p);
	      grow_regs (&fs->regs, reg);
	      fs->regs.reg[reg].how = REG_UNDEFINED;
	      break;

	    case DW_CFA_same_value:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      reg = adjust_regnum (arch, reg, eh_frame_p);
	      grow_regs (&fs->regs, reg);
	      fs->regs.reg[reg].how = REG_SAME_VALUE;
	      break;

	    case DW_CFA_register:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      reg = adjust_regnum (arch, reg, eh_frame_p);
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      utmp = adjust_regnum (arch, utmp, eh_frame_p);
	      grow_regs (&fs->regs, reg);
	      fs->regs.reg[reg].how = REG_SAVED_REG;
	      fs->regs.reg[reg].loc.reg = utmp;
	      break;

	    case DW_CFA_remember_state:
	      {
		/* Each saved set copies every register's rule: a program
		   that only remembers would take memory without end.  */
		int depth = 0;
		for (const struct frame_state_regs *rs = fs->regs.prev.get ();
		     rs != nullptr; rs = rs->prev.get ())
		  depth++;
		if (depth >= CFI_MAX_REMEMBERED_STATES)
		  raise_error ("bad CFI data; DW_CFA_remember_state nested "
			       "more than %d deep at %s",
			       CFI_MAX_REMEMBERED_STATES,
			       format_target_address (arch, fs->pc));
		std::unique_ptr<struct frame_state_regs> new_rs (
		  new frame_state_regs (fs->regs));
		new_rs->prev = std::move (fs->regs.prev);
		fs->regs.prev = std::move (new_rs);
	      }
	      break;

	    case DW_CFA_restore_state:
	      {
		if (fs->regs.prev == nullptr)
		  raise_complaint (&symfile_complaints,
				   "bad CFI data; mismatched "
				   "DW_CFA_restore_state at %s",
				   format_target_address (arch, fs->pc));
		else
		  {
		    std::unique_ptr<struct frame_state_regs> old_rs
		      = std::move (fs->regs.prev);
		    fs->regs.reg = std::move (old_rs->reg);
		    fs->regs.cfa_offset = old_rs->cfa_offset;
		    fs->regs.cfa_reg = old_rs->cfa_reg;
		    fs->regs.cfa_how = old_rs->cfa_how;
		    fs->regs.cfa_exp = old_rs->cfa_exp;
		    fs->regs.prev = std::move (old_rs->prev);
		  }
	      }
	      break;

	    case DW_CFA_def_cfa:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      fs->regs.cfa_reg = reg;
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);

	      if (fs->armcc_cfa_offsets_sf)
		utmp = (ULONGEST) scale_by_data_align (utmp, fs->data_align);

	      fs->regs.cfa_offset = (LONGEST) utmp;
	      fs->regs.cfa_how = CFA_REG_OFFSET;
	      break;

	    case DW_CFA_def_cfa_register:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      fs->regs.cfa_reg = adjust_regnum (arch, reg, eh_frame_p);
	      fs->regs.cfa_how = CFA_REG_OFFSET;
	      break;

	    case DW_CFA_def_cfa_offset:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);

	      if (fs->armcc_cfa_offsets_sf)
		utmp = (ULONGEST) scale_by_data_align (utmp, fs->data_align);

	      fs->regs.cfa_offset = (LONGEST) utmp;
	      /* The CFA rule kind stays as it is.  */
	      break;

	    case DW_CFA_nop:
	      break;

	    case DW_CFA_def_cfa_expression:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      if (utmp > (ULONGEST) (insn_end - insn_ptr))
		raise_error ("DWARF expression error: ran off end of buffer "
			     "reading %s-byte operand",
			     pulongest (utmp));
	      fs->regs.cfa_reg = utmp;
	      fs->regs.cfa_exp = insn_ptr;
	      fs->regs.cfa_how = CFA_EXP;
	      insn_ptr += utmp;
	      break;

	    case DW_CFA_expression:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      reg = adjust_regnum (arch, reg, eh_frame_p);
	      grow_regs (&fs->regs, reg);
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      if (utmp > (ULONGEST) (insn_end - insn_ptr))
		raise_error ("DWARF expression error: ran off end of buffer "
			     "reading %s-byte operand",
			     pulongest (utmp));
	      fs->regs.reg[reg].loc.exp = insn_ptr;
	      fs->regs.reg[reg].exp_len = utmp;
	      fs->regs.reg[reg].how = REG_SAVED_EXP;
	      insn_ptr += utmp;
	      break;

	    case DW_CFA_offset_extended_sf:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      reg = adjust_regnum (arch, reg, eh_frame_p);
	      insn_ptr = read_sleb128_checked (insn_ptr, insn_end, &offset);
	      offset = scale_by_data_align ((ULONGEST) offset, fs->data_align);
	      grow_regs (&fs->regs, reg);
	      fs->regs.reg[reg].how = REG_SAVED_OFFSET;
	      fs->regs.reg[reg].loc.offset = offset;
	      break;

	    case DW_CFA_val_offset:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      grow_regs (&fs->regs, reg);
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      offset = scale_by_data_align (utmp, fs->data_align);
	      fs->regs.reg[reg].how = REG_SAVED_VAL_OFFSET;
	      fs->regs.reg[reg].loc.offset = offset;
	      break;

	    case DW_CFA_val_offset_sf:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      grow_regs (&fs->regs, reg);
	      insn_ptr = read_sleb128_checked (insn_ptr, insn_end, &offset);
	      offset = scale_by_data_align ((ULONGEST) offset, fs->data_align);
	      fs->regs.reg[reg].how = REG_SAVED_VAL_OFFSET;
	      fs->regs.reg[reg].loc.offset = offset;
	      break;

	    case DW_CFA_val_expression:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      grow_regs (&fs->regs, reg);
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      if (utmp > (ULONGEST) (insn_end - insn_ptr))
		raise_error ("DWARF expression error: ran off end of buffer "
			     "reading %s-byte operand",
			     pulongest (utmp));
	      fs->regs.reg[reg].loc.exp = insn_ptr;
	      fs->regs.reg[reg].exp_len = utmp;
	      fs->regs.reg[reg].how = REG_SAVED_VAL_EXP;
	      insn_ptr += utmp;
	      break;

	    case DW_CFA_def_cfa_sf:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      fs->regs.cfa_reg = adjust_regnum (arch, reg, eh_frame_p);
	      insn_ptr = read_sleb128_checked (insn_ptr, insn_end, &offset);
	      fs->regs.cfa_offset
		= scale_by_data_align ((ULONGEST) offset, fs->data_align);
	      fs->regs.cfa_how = CFA_REG_OFFSET;
	      break;

	    case DW_CFA_def_cfa_offset_sf:
	      insn_ptr = read_sleb128_checked (insn_ptr, insn_end, &offset);
	      fs->regs.cfa_offset
		= scale_by_data_align ((ULONGEST) offset, fs->data_align);
	      /* The CFA rule kind stays as it is.  */
	      break;

	    case DW_CFA_GNU_window_save:
	      {
		/* The register windows of one processor family: the ins
		   live in the outs, the locals and ins in the save area.  */
		int size = register_size (arch, 0);
		grow_regs (&fs->regs, 31);
		for (reg = 8; reg < 16; reg++)
		  {
		    fs->regs.reg[reg].how = REG_SAVED_REG;
		    fs->regs.reg[reg].loc.reg = reg + 16;
		  }
		for (reg = 16; reg < 32; reg++)
		  {
		    fs->regs.reg[reg].how = REG_SAVED_OFFSET;
		    fs->regs.reg[reg].loc.offset = (LONGEST) (reg - 16) * size;
		  }
	      }
	      break;

	    case DW_CFA_GNU_args_size:
	      /* The size of the outgoing arguments: not needed here.  */
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      break;

	    case DW_CFA_GNU_negative_offset_extended:
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &reg);
	      reg = adjust_regnum (arch, reg, eh_frame_p);
	      insn_ptr = read_uleb128_checked (insn_ptr, insn_end, &utmp);
	      offset = scale_by_data_align (utmp, fs->data_align);
	      grow_regs (&fs->regs, reg);
	      fs->regs.reg[reg].how = REG_SAVED_OFFSET;
	      fs->regs.reg[reg].loc.offset = -offset;
	      break;

	    default:
	      raise_error ("Unknown CFI encountered.");
	    }
	}
    }

  if (!fs->initial_set)
    {
      /* Sets remembered by the CIE's program never reach the FDE's.  */
      fs->regs.prev.reset ();
    }

  return insn_ptr;
}

void
find_producer_quirks (struct frame_state *fs, struct frame_fde *fde)
{
  struct symtab *s = symtab_for_pc (fs->pc);
  if (s == nullptr || !producer_is_arm_realview (s->producer))
    return;

  if (fde->cie->version == 1)
    fs->armcc_cfa_offsets_sf = 1;

  if (fde->cie->version == 1)
    fs->armcc_cfa_offsets_reversed = 1;

  /* The reversed CFA offsets were mended in version 3 CIEs whose
     augmentation has a "+" after "armcc".  */
  if (fde->cie->version == 3
      && (strncmp (fde->cie->augmentation, "armcc", 5) != 0
	  || strchr (fde->cie->augmentation + 5, '+') == nullptr))
    fs->armcc_cfa_offsets_reversed = 1;
}

/* ------------------------------------------------------------------ */
/* The call-frame expression context.  */

static int
checked_regnum (struct kezarch *arch, int dwarf_regnum)
{
  int regnum = kezarch_dwarf2_reg_to_regnum (arch, dwarf_regnum);
  if (regnum < 0
      || regnum >= kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch))
    raise_error ("Unable to access DWARF register number %d", dwarf_regnum);
  return regnum;
}

static CORE_ADDR
cfi_read_addr_from_reg (void *baton, int dwarf_regnum)
{
  struct stack_frame *this_frame = (struct stack_frame *) baton;
  struct kezarch *arch = frame_get_arch (this_frame);
  return address_from_register (checked_regnum (arch, dwarf_regnum),
				this_frame);
}

static struct value *
cfi_get_reg_value (void *baton, struct type *type, int dwarf_regnum)
{
  struct stack_frame *this_frame = (struct stack_frame *) baton;
  struct kezarch *arch = frame_get_arch (this_frame);
  return value_from_frame_register (type, checked_regnum (arch, dwarf_regnum),
				    this_frame);
}

static void
cfi_read_mem (void *, kez_byte *buf, CORE_ADDR addr, size_t len)
{
  memory_read_checked (addr, buf, len);
}

static const struct dwarf_expr_client_ops cfi_ctx_funcs = {
  cfi_read_addr_from_reg, cfi_get_reg_value, cfi_read_mem,
  reject_frame_base,	  reject_frame_cfa,  reject_frame_pc,
  reject_tls_address,	  reject_dwarf_call, reject_base_type,
  reject_entry_value,	  reject_addr_index,
};

static void
value_mark_release (void *mark)
{
  value_free_to_mark ((struct value *) mark);
}

CORE_ADDR
cfi_evaluate_expression (const kez_byte *exp, ULONGEST len, int addr_size,
			 CORE_ADDR offset, struct stack_frame *this_frame,
			 CORE_ADDR initial, int initial_in_stack_memory)
{
  CORE_ADDR result;
  struct cleanup *old_chain;

  struct dwarf_expr_state *ctx = expr_context_new ();
  old_chain = cleanup_push_expr_context_free (ctx);
  cleanup_push (value_mark_release, value_chain_mark ());

  ctx->arch = frame_get_arch (this_frame);
  ctx->addr_size = addr_size;
  ctx->ref_addr_size = -1;
  ctx->offset = offset;
  ctx->baton = this_frame;
  ctx->funcs = &cfi_ctx_funcs;

  expr_stack_push_address (ctx, initial, initial_in_stack_memory);
  dwarf_expr_eval (ctx, exp, len);

  if (ctx->location == LOCATION_MEMORY)
    result = expr_stack_fetch_address (ctx, 0);
  else if (ctx->location == LOCATION_REGISTER)
    result = cfi_read_addr_from_reg (
      this_frame, (int) value_to_long (expr_stack_fetch (ctx, 0)));
  else
    {
      raise_error ("Not implemented: computing unwound register using "
		   "explicit value operator");
    }

  cleanup_run_to (old_chain);
  return result;
}

/* ------------------------------------------------------------------ */
/* The unwinders.  */

/* Forgets the cache pointer when building the cache fails.  */
struct cache_build_guard
{
  void **slot;
  bool keep = false;
  ~cache_build_guard ()
  {
    if (!keep)
      *slot = nullptr;
  }
};

struct dwarf2_frame_cache *
dwarf2_frame_cache (struct stack_frame *this_frame, void **this_cache)
{
  struct kezarch *arch = frame_get_arch (this_frame);
  const int num_regs
    = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  struct dwarf2_frame_cache *cache;
  struct frame_fde *fde;
  CORE_ADDR entry_pc;
  const kez_byte *instr;

  if (*this_cache != nullptr)
    return (struct dwarf2_frame_cache *) *this_cache;

  cache = (struct dwarf2_frame_cache *) frame_obstack_zalloc (
    sizeof (struct dwarf2_frame_cache));
  cache->reg = (struct frame_reg_rule *) frame_obstack_zalloc (
    num_regs * sizeof (struct frame_reg_rule));
  *this_cache = cache;
  cache_build_guard guard{ this_cache };

  std::unique_ptr<struct frame_state> fs (new frame_state ());

  fs->pc = frame_pc_in_block (this_frame);
  fde = dwarf2_frame_find_fde (&fs->pc, &cache->text_offset);
  kez_assert (fde != NULL);

  fs->data_align = fde->cie->data_alignment_factor;
  fs->code_align = fde->cie->code_alignment_factor;
  fs->retaddr_column = fde->cie->return_address_register;
  cache->addr_size = fde->cie->addr_size;

  find_producer_quirks (fs.get (), fde);

  /* The CIE's program gives the rules DW_CFA_restore returns to.  */
  run_cfa_program (fde, fde->cie->initial_instructions, fde->cie->end, arch,
		   frame_pc_in_block (this_frame), fs.get ());

  fs->initial = fs->regs;
  fs->initial_set = 1;

  if (frame_func_if_available (this_frame, &entry_pc))
    {
      /* The CFA rule at the entry tells how far the CFA lies above the
	 stack pointer there (used for tail-call frames).  */
      instr = run_cfa_program (fde, fde->instructions, fde->end, arch,
			       entry_pc, fs.get ());

      if (fs->regs.cfa_how == CFA_REG_OFFSET
	  && fs->regs.cfa_reg <= (ULONGEST) INT_MAX
	  && (kezarch_dwarf2_reg_to_regnum (arch, (int) fs->regs.cfa_reg)
	      == kezarch_sp_regnum (arch)))
	{
	  cache->entry_cfa_sp_offset = fs->regs.cfa_offset;
	  cache->entry_cfa_sp_offset_p = 1;
	}
    }
  else
    instr = fde->instructions;

  run_cfa_program (fde, instr, fde->end, arch, frame_pc_in_block (this_frame),
		   fs.get ());

  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    switch (fs->regs.cfa_how)
      {
      case CFA_REG_OFFSET:
	if (fs->regs.cfa_reg > (ULONGEST) INT_MAX)
	  raise_error ("Unable to access DWARF register number %s",
		       pulongest (fs->regs.cfa_reg));
	cache->cfa
	  = cfi_read_addr_from_reg (this_frame, (int) fs->regs.cfa_reg);
	if (fs->armcc_cfa_offsets_reversed)
	  cache->cfa -= fs->regs.cfa_offset;
	else
	  cache->cfa += fs->regs.cfa_offset;
	break;

      case CFA_EXP:
	cache->cfa = cfi_evaluate_expression (
	  fs->regs.cfa_exp, fs->regs.cfa_reg, cache->addr_size,
	  cache->text_offset, this_frame, 0, 0);
	break;

      default:
	/* The programs never defined the CFA.  */
	raise_error ("Unknown CFA rule.");
      }
  });
  if (rec.reason < 0)
    {
      if (rec.error == ERR_NOT_AVAILABLE)
	{
	  cache->unavailable_retaddr = 1;
	  guard.keep = true;
	  return cache;
	}
      exception_raise (rec);
    }

  {
    struct cfi_arch_ops *ops = arch_ops (arch);
    if (ops->init_reg == cfi_default_init_reg)
      {
	/* The default rules name two registers; the others stay
	   unspecified, as the cache was allocated.  */
	int pc_regnum = kezarch_pc_regnum (arch);
	int sp_regnum = kezarch_sp_regnum (arch);
	if (pc_regnum >= 0 && pc_regnum < num_regs)
	  cache->reg[pc_regnum].how = REG_RA;
	if (sp_regnum >= 0 && sp_regnum < num_regs && sp_regnum != pc_regnum)
	  cache->reg[sp_regnum].how = REG_CFA;
      }
    else
      for (int regnum = 0; regnum < num_regs; regnum++)
	ops->init_reg (arch, regnum, &cache->reg[regnum], this_frame);
  }

  /* The rules of the columns, in the debugger's register numbering.  */
  {
    bool complained = false;
    for (ULONGEST column = 0; column < fs->regs.reg.size (); column++)
      {
	/* Use the architecture's numbering of the column.  */
	int regnum = kezarch_dwarf2_reg_to_regnum (arch, (int) column);

	if (regnum < 0 || regnum >= num_regs)
	  continue;

	/* A column the CFI leaves unspecified keeps the architecture's
	   rule; when that is unspecified too, the register is taken as
	   unchanged, which may be wrong.  */
	if (fs->regs.reg[column].how == REG_UNSPECIFIED)
	  {
	    if (cache->reg[regnum].how == REG_UNSPECIFIED && !complained)
	      {
		complained = true;
		/* Named and formatted only when it is printed: it comes at
		   every frame of code so described.  */
		static const char incomplete[]
		  = "incomplete CFI data; unspecified registers (e.g., %s) at "
		    "%s";
		if (complaint_printed_next (&symfile_complaints, incomplete))
		  raise_complaint (&symfile_complaints, incomplete,
				   kezarch_register_name (arch, regnum),
				   format_target_address (arch, fs->pc));
		else
		  complaint_count (&symfile_complaints, incomplete);
	      }
	  }
	else
	  cache->reg[regnum] = fs->regs.reg[column];
      }
  }

  /* Resolve the return-address rules against the return-address
     column.  */
  {
    for (int regnum = 0; regnum < num_regs; regnum++)
      {
	if (cache->reg[regnum].how == REG_RA
	    || cache->reg[regnum].how == REG_RA_OFFSET)
	  {
	    const std::vector<struct frame_reg_rule> &regs = fs->regs.reg;
	    ULONGEST retaddr_column = fs->retaddr_column;

	    /* A return-address column without a rule of its own (or with
	       "same value") means the return address is in the register
	       of that column.  */
	    if (retaddr_column < regs.size ()
		&& regs[retaddr_column].how != REG_UNSPECIFIED
		&& regs[retaddr_column].how != REG_SAME_VALUE)
	      {
		if (cache->reg[regnum].how == REG_RA)
		  cache->reg[regnum] = regs[retaddr_column];
		else
		  cache->retaddr_reg = regs[retaddr_column];
	      }
	    else
	      {
		if (cache->reg[regnum].how == REG_RA)
		  {
		    cache->reg[regnum].loc.reg = retaddr_column;
		    cache->reg[regnum].how = REG_SAVED_REG;
		  }
		else
		  {
		    cache->retaddr_reg.loc.reg = retaddr_column;
		    cache->retaddr_reg.how = REG_SAVED_REG;
		  }
	      }
	  }
      }
  }

  if (fs->retaddr_column < fs->regs.reg.size ()
      && fs->regs.reg[fs->retaddr_column].how == REG_UNDEFINED)
    cache->undefined_retaddr = 1;

  guard.keep = true;
  return cache;
}

static enum unwind_stop_reason
dwarf2_frame_unwind_stop_reason (struct stack_frame *this_frame,
				 void **this_cache)
{
  struct dwarf2_frame_cache *cache
    = dwarf2_frame_cache (this_frame, this_cache);

  if (cache->unavailable_retaddr)
    return UNWIND_UNAVAILABLE;

  if (cache->undefined_retaddr)
    return UNWIND_OUTERMOST;

  return UNWIND_NONE;
}

static void
dwarf2_frame_this_id (struct stack_frame *this_frame, void **this_cache,
		      struct frame_id *this_id)
{
  struct dwarf2_frame_cache *cache
    = dwarf2_frame_cache (this_frame, this_cache);

  if (cache->unavailable_retaddr)
    (*this_id)
      = frame_ident_make_unavailable_stack (get_frame_func (this_frame));
  else if (cache->undefined_retaddr)
    return;
  else
    (*this_id) = frame_ident_make (cache->cfa, get_frame_func (this_frame));
}

/* The register named by a rule's register field, in the debugger's
   numbering.  */
static int
rule_regnum (struct kezarch *arch, ULONGEST dwarf_reg)
{
  if (dwarf_reg > (ULONGEST) INT_MAX)
    raise_error ("Unable to access DWARF register number %s",
		 pulongest (dwarf_reg));
  return checked_regnum (arch, (int) dwarf_reg);
}

static struct value *
dwarf2_frame_prev_register (struct stack_frame *this_frame, void **this_cache,
			    int regnum)
{
  struct kezarch *arch = frame_get_arch (this_frame);
  struct dwarf2_frame_cache *cache
    = dwarf2_frame_cache (this_frame, this_cache);
  CORE_ADDR addr;
  int realnum;

  /* Without the CFA the caller's pc and stack pointer are not known.  */
  if (cache->unavailable_retaddr
      && (regnum == kezarch_pc_regnum (arch)
	  || regnum == kezarch_sp_regnum (arch)))
    return unwound_value_unavailable (this_frame, regnum);

  /* Whether this frame is the bottom of a chain of tail calls is decided
     once, when its registers are first unwound.  */
  if (!cache->checked_tailcall_bottom)
    {
      cache->checked_tailcall_bottom = 1;
      dwarf2_tailcall_sniffer_first (this_frame, &cache->tailcall_cache,
				     (cache->entry_cfa_sp_offset_p
					? &cache->entry_cfa_sp_offset
					: nullptr));
    }

  /* The chain answers the pc and stack pointer of the virtual callers'
     sides.  */
  if (cache->tailcall_cache != nullptr)
    {
      struct value *val = tailcall_prev_register_first (
	this_frame, &cache->tailcall_cache, regnum);
      if (val != nullptr)
	return val;
    }

  switch (cache->reg[regnum].how)
    {
    case REG_UNDEFINED:
      return unwound_value_not_saved (this_frame, regnum);

    case REG_SAVED_OFFSET:
      addr = cache->cfa + cache->reg[regnum].loc.offset;
      return unwound_value_at_memory (this_frame, regnum, addr);

    case REG_SAVED_REG:
      realnum = rule_regnum (arch, cache->reg[regnum].loc.reg);
      /* A register the architecture converts to other types (such as an
	 x87 register) does not hold another register's value.  */
      if (realnum != regnum
	  && kezarch_convert_register_p (arch, realnum,
					 register_type (arch, regnum)))
	raise_error ("Unable to access DWARF register number %s",
		     pulongest (cache->reg[regnum].loc.reg));
      return unwound_value_from_register (this_frame, regnum, realnum);

    case REG_SAVED_EXP:
      addr = cfi_evaluate_expression (
	cache->reg[regnum].loc.exp, cache->reg[regnum].exp_len,
	cache->addr_size, cache->text_offset, this_frame, cache->cfa, 1);
      return unwound_value_at_memory (this_frame, regnum, addr);

    case REG_SAVED_VAL_OFFSET:
      addr = cache->cfa + cache->reg[regnum].loc.offset;
      return unwound_value_constant (this_frame, regnum, addr);

    case REG_SAVED_VAL_EXP:
      addr = cfi_evaluate_expression (
	cache->reg[regnum].loc.exp, cache->reg[regnum].exp_len,
	cache->addr_size, cache->text_offset, this_frame, cache->cfa, 1);
      return unwound_value_constant (this_frame, regnum, addr);

    case REG_UNSPECIFIED:
    case REG_SAME_VALUE:
      /* Unspecified registers are unchanged, which is right for the
	 callee-saved ones and a guess for the others.  */
      return unwound_value_from_register (this_frame, regnum, regnum);

    case REG_FN:
      return cache->reg[regnum].loc.fn (this_frame, this_cache, regnum);

    case REG_CFA:
      return unwound_value_address (this_frame, regnum, cache->cfa);

    case REG_CFA_OFFSET:
      addr = cache->cfa + cache->reg[regnum].loc.offset;
      return unwound_value_address (this_frame, regnum, addr);

    case REG_RA_OFFSET:
      addr = cache->reg[regnum].loc.offset;
      regnum = rule_regnum (arch, cache->retaddr_reg.loc.reg);
      addr += frame_register_unsigned (this_frame, regnum);
      return unwound_value_address (this_frame, regnum, addr);

    default:
      raise_internal_error (__FILE__, __LINE__, "Unknown register rule.");
    }
}

/* Releases the tail-call cache this frame holds.  */
static void
dwarf2_frame_dealloc_cache (struct stack_frame *, void *this_cache)
{
  /* A cache that was never built holds nothing.  */
  struct dwarf2_frame_cache *cache = (struct dwarf2_frame_cache *) this_cache;

  if (cache != nullptr && cache->tailcall_cache != nullptr)
    tailcall_cache_release (cache->tailcall_cache);
}

static int
dwarf2_frame_sniffer (const struct frame_unwinder *self,
		      struct stack_frame *this_frame, void **)
{
  /* The pc inside the function: a caller's return address may be the
     first byte of the next function.  */
  CORE_ADDR block_addr = frame_pc_in_block (this_frame);
  struct frame_fde *fde = dwarf2_frame_find_fde (&block_addr, nullptr);

  if (fde == nullptr)
    return 0;

  /* A signal frame is taken only by the signal unwinder, other frames
     only by the normal one.  */
  struct kezarch *arch = frame_get_arch (this_frame);
  struct cfi_arch_ops *ops = arch_ops (arch);
  if (fde->cie->signal_frame
      || (ops->signal_frame_p != nullptr
	  && ops->signal_frame_p (arch, this_frame)))
    return self->type == SIGTRAMP_FRAME;

  if (self->type != NORMAL_FRAME)
    return 0;

  return 1;
}

const struct frame_unwinder cfi_frame_unwind = {
  NORMAL_FRAME,
  dwarf2_frame_unwind_stop_reason,
  dwarf2_frame_this_id,
  dwarf2_frame_prev_register,
  nullptr,
  dwarf2_frame_sniffer,
  dwarf2_frame_dealloc_cache,
  nullptr,
};

const struct frame_unwinder cfi_signal_frame_unwind = {
  SIGTRAMP_FRAME,
  dwarf2_frame_unwind_stop_reason,
  dwarf2_frame_this_id,
  dwarf2_frame_prev_register,
  nullptr,
  dwarf2_frame_sniffer,
  nullptr,
  nullptr,
};

void
cfi_append_unwinders (struct kezarch *arch)
{
  frame_unwinder_append (arch, &tailcall_frame_unwind);
  frame_unwinder_append (arch, &cfi_frame_unwind);
  frame_unwinder_append (arch, &cfi_signal_frame_unwind);
}

CORE_ADDR
cfi_frame_cfa (struct stack_frame *this_frame)
{
  if (frame_unwinder_is (this_frame, target_frame_unwinder ())
      && target_frame_unwinder () != nullptr)
    error_throw (ERR_NOT_AVAILABLE,
		 "cfa not available for record btrace target");
  if (frame_unwinder_is (this_frame, target_frame_tailcall_unwinder ())
      && target_frame_tailcall_unwinder () != nullptr)
    error_throw (ERR_NOT_AVAILABLE,
		 "cfa not available for record btrace target");

  while (frame_kind_of (this_frame) == INLINE_FRAME)
    this_frame = get_prev_frame (this_frame);
  if (get_frame_unwind_stop_reason (this_frame) == UNWIND_UNAVAILABLE)
    error_throw (ERR_NOT_AVAILABLE,
		 "can't compute CFA for this frame: "
		 "required registers or memory are unavailable");
  /* Only these unwinders make the frame's stack address its CFA.  */
  if (!frame_unwinder_is (this_frame, &cfi_frame_unwind)
      && !frame_unwinder_is (this_frame, &tailcall_frame_unwind))
    raise_error ("can't compute CFA for this frame");
  return frame_base_of (this_frame);
}

void
_initialize_dwarf2_frame (void)
{
  cfi_arch_data = kezarch_data_register_pre (cfi_arch_ops_init);
  cfi_objfile_data = objfile_registry_key_new_simple ();
  cfi_index_data = objfile_registry_key_new (nullptr, free_eh_frame_index);
}
