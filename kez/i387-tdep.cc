/* The x87 part of every x86 architecture: conversion between the x87
   extended format of st0-st7 and the other floating types, and the
   "info float" display.  Register numbers are taken relative to st0, so
   the 32-bit and the 64-bit numbering share the code.  */

#include "defs.h"
#include "i386-tdep.h"
#include "doublest.h"
#include "findvar.h"
#include "frame.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "keztypes.h"
#include "regcache.h"
#include "target-descriptions.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "common/print-utils.h"

#include <floatformat.h>

#include <string.h>

// Converts values between the x87 extended format of the stack registers and other floating types,
// and prints the x87 state as text. The two conversion directions and the test for whether
// conversion is needed share one extended type object, looked up by name in the target description
// on first use and then kept in the architecture's x86 record. The display reads control, status,
// tag and pointer registers through the frame, then uses the status word to pair physical
// registers with stack-relative ones before decoding each. Unavailable registers are reported in
// the text and do not stop the rest of the display.
struct type *
i387_ext_type (struct kezarch *kezarch)
{
  struct i386_tdep *tdep = i386_tdep_of (kezarch);
  if (tdep->i387_ext_type == nullptr)
    {
      tdep->i387_ext_type = tdesc_find_type (kezarch, "i387_ext");
      kez_assert (tdep->i387_ext_type != NULL);
    }
  return tdep->i387_ext_type;
}

/* ------------------------------------------------------------------ */
/* Value conversion.  */

int
i387_needs_conversion (struct kezarch *kezarch, int regnum, struct type *type)
{
  // Tested first, so the extended type is not looked up for registers outside the x87 stack.
  if (!i386_fp_regnum_p (kezarch, regnum))
    return 0;
  // Types are compared by address, which works because the extended type is cached once per
  // architecture. A different type object with the same layout still goes through conversion.
  return type != i387_ext_type (kezarch);
}

// Reads the whole register and converts it into TO, returning 1 on success. On a 0 return TO is
// left unwritten; both flags are 0 if TYPE was not a floating type, which separates that case from
// a register that could not be read.
int
i387_register_to_value (struct stack_frame *frame, int regnum,
			struct type *type, kez_byte *to, int *optimizedp,
			int *unavailablep)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  kez_assert (i386_fp_regnum_p (kezarch, regnum));

  if (TYPE_CODE (type) != TYPE_CODE_FLT)
    {
      emit_warning ("Cannot convert floating-point register value "
		    "to non-floating-point type.");
      *optimizedp = *unavailablep = 0;
      return 0;
    }

  kez_byte from[MAX_REGISTER_SIZE];
  // The caller's flag pointers go straight to the read, so on failure its reasons reach the caller
  // unchanged.
  if (!frame_register_read_bytes (frame, regnum, 0,
				  register_size (kezarch, regnum), from,
				  optimizedp, unavailablep))
    return 0;
  typed_float_convert (from, i387_ext_type (kezarch), to, type);
  *optimizedp = *unavailablep = 0;
  return 1;
}

// Converts FROM to the extended format and stores it in the frame's register. With a non-floating
// TYPE it warns and leaves the register as it was.
void
i387_value_to_register (struct stack_frame *frame, int regnum,
			struct type *type, const kez_byte *from)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  kez_assert (i386_fp_regnum_p (kezarch, regnum));

  if (TYPE_CODE (type) != TYPE_CODE_FLT)
    {
      emit_warning ("Cannot convert non-floating-point type "
		    "to floating-point register value.");
      return;
    }

  kez_byte to[MAX_REGISTER_SIZE];
  // Clears the buffer so that bytes the conversion does not fill reach the register as zero, not
  // as leftover stack contents.
  memset (to, 0, sizeof to);
  typed_float_convert (from, type, to, i387_ext_type (kezarch));
  frame_register_put (frame, regnum, to);
}

/* ------------------------------------------------------------------ */
/* info float.  */

/* Read register REGNUM of FRAME into BUF; 0 when it is unavailable.  */
static int
read_frame_register (struct stack_frame *frame, int regnum, kez_byte *buf)
{
  struct value *value = frame_register_value (frame, regnum);
  if (value_optimized_out (value) || !value_fully_available (value))
    return 0;
  // Copies as many bytes as the register's type has, so BUF must be that large; the callers here
  // pass MAX_REGISTER_SIZE bytes.
  memcpy (buf, value_contents_raw_ptr (value),
	  TYPE_LENGTH (value_type (value)));
  return 1;
}

/* Read an integer register; 0 when it is unavailable.  */
static int
read_frame_unsigned (struct stack_frame *frame, int regnum, ULONGEST *val)
{
  // *VAL is written only on success, so a caller that wants a defined value after failure must
  // initialize it.
  kez_byte buf[MAX_REGISTER_SIZE];
  if (!read_frame_register (frame, regnum, buf))
    return 0;
  struct kezarch *arch = frame_get_arch (frame);
  *val = bytes_to_unsigned (buf, register_size (arch, regnum),
			    kezarch_byte_order (arch));
  return 1;
}

/* The decoded value of the 10-byte x87 register RAW.  */
static void
print_i387_value (struct kezarch *arch, const kez_byte *raw,
		  struct ui_file *file)
{
  const struct floatformat *fmt
    = floatformats_i387_ext[kezarch_byte_order (arch) == BFD_ENDIAN_BIG ? 0
									: 1];
  double value;
  floatformat_to_doublest (fmt, raw, &value);
  // The sign is printed even for positive numbers and the text is left-justified to 27 columns,
  // which lines up any annotation that follows.
  stream_printf_paged (file, " %-+27.19g", value);
}

// Classifies the value by exponent, explicit integer bit and fraction, all taken from RAW with the
// least significant byte first. For 1.0, bytes 9 to 7 are 3f ff 80: sign 0, exponent 0x3fff,
// integer bit 1 and fraction 0, so it is printed as a normal number.
static void
print_i387_ext (struct kezarch *arch, const kez_byte *raw,
		struct ui_file *file)
{
  int sign = (raw[9] & 0x80) != 0;
  int integer = (raw[7] & 0x80) != 0;
  unsigned int exponent = ((raw[9] & 0x7f) << 8) | raw[8];
  // The 63 fraction bits are split into an upper 31 and a lower 32. Bit 30 of the upper part,
  // 0x40000000, is the one that tells quiet from signaling NaNs below.
  ULONGEST fraction_hi = (((ULONGEST) raw[7] & 0x7f) << 24)
			 | ((ULONGEST) raw[6] << 16) | ((ULONGEST) raw[5] << 8)
			 | raw[4];
  ULONGEST fraction_lo = ((ULONGEST) raw[3] << 24) | ((ULONGEST) raw[2] << 16)
			 | ((ULONGEST) raw[1] << 8) | raw[0];

  // Infinities and NaNs need the integer bit set. A nonzero exponent with that bit clear matches
  // no branch but the last and prints as unsupported.
  if (exponent == 0x7fff && integer)
    {
      if (fraction_hi == 0 && fraction_lo == 0)
	stream_printf_paged (file, " %cInf", sign ? '-' : '+');
      else if (sign && fraction_hi == 0x40000000 && fraction_lo == 0)
	stream_puts_paged (" Real Indefinite (QNaN)", file);
      else if (fraction_hi & 0x40000000)
	stream_puts_paged (" QNaN", file);
      else
	stream_puts_paged (" SNaN", file);
    }
  else if (exponent < 0x7fff && exponent > 0 && integer)
    print_i387_value (arch, raw, file);
  else if (exponent == 0)
    {
      print_i387_value (arch, raw, file);
      // A true zero has neither the integer bit nor fraction bits, so it gets no annotation.
      if (integer)
	stream_puts_paged (" Pseudo-denormal", file);
      else if (fraction_hi != 0 || fraction_lo != 0)
	stream_puts_paged (" Denormal", file);
    }
  else
    stream_puts_paged (" Unsupported", file);
}

/* " NAME" when BIT of WORD is set, else three blanks.  */
static void
print_flag (struct ui_file *file, ULONGEST word, int bit, const char *name)
{
  // The blank filler is as wide as the two-letter names, keeping columns aligned whichever flags
  // are set.
  stream_printf_paged (file, " %s", (word & (1u << bit)) ? name : "  ");
}

/* The start of the line of a status or control WORD: LABEL, the word in
   hex and the flags of the six exceptions, bits 0 to 5, named by NAMES
   (or "<unavailable>" and 0 when the word is not AVAILABLE).  */
static int
print_word_start (const char *label, int available, ULONGEST word,
		  const char *const names[6], struct ui_file *file)
{
  stream_puts_paged (label, file);
  if (!available)
    {
      // The line is ended here, so callers just return on 0.
      stream_puts_paged ("<unavailable>\n", file);
      return 0;
    }
  stream_puts_paged (hex_string_custom (word, 4), file);
  stream_puts_paged ("  ", file);
  for (int bit = 0; bit < 6; bit++)
    print_flag (file, word, bit, names[bit]);
  return 1;
}

static void
print_status_word (int status_p, ULONGEST status, struct ui_file *file)
{
  static const char *const exceptions[] = {
    "IE", "DE", "ZE", "OE", "UE", "PE",
  };
  if (!print_word_start ("Status Word:         ", status_p, status, exceptions,
			 file))
    return;
  stream_puts_paged ("  ", file);
  print_flag (file, status, 7, "ES");
  stream_puts_paged ("  ", file);
  print_flag (file, status, 6, "SF");
  stream_puts_paged ("  ", file);
  print_flag (file, status, 8, "C0");
  print_flag (file, status, 9, "C1");
  print_flag (file, status, 10, "C2");
  // C3 is apart from the other condition bits because bits 11 to 13 between them hold TOP.
  print_flag (file, status, 14, "C3");
  stream_puts_paged ("\n", file);
  stream_printf_paged (file, "                       TOP: %d\n",
		       (int) ((status >> 11) & 7));
}

static void
print_control_word (int control_p, ULONGEST control, struct ui_file *file)
{
  static const char *const masks[] = {
    "IM", "DM", "ZM", "OM", "UM", "PM",
  };
  if (!print_word_start ("Control Word:        ", control_p, control, masks,
			 file))
    return;
  stream_puts_paged ("\n", file);

  static const char *const precision[] = {
    "Single Precision (24-bits)\n",
    "Reserved\n",
    "Double Precision (53-bits)\n",
    "Extended Precision (64-bits)\n",
  };
  static const char *const rounding[] = {
    "Round to nearest\n",
    "Round down\n",
    "Round up\n",
    "Round toward zero\n",
  };
  stream_puts_paged ("                       PC: ", file);
  // Masking with 3 keeps the index inside the four-entry table. For control word 0x037f, bits 8-9
  // give 3 (extended precision) and bits 10-11 give 0 (round to nearest).
  stream_puts_paged (precision[(control >> 8) & 3], file);
  stream_puts_paged ("                       RC: ", file);
  stream_puts_paged (rounding[(control >> 10) & 3], file);
}

/* HEX_STRING_CUSTOM of VALUE, or "<unavailable>".  */
static const char *
hex_or_unavailable (int available, ULONGEST value, int width)
{
  return available ? hex_string_custom (value, width) : "<unavailable>";
}

// Gathers the eight control registers, prints the register stack from R7 down to R0, then the
// status, control, tag and pointer lines. The last argument is ignored.
void
i387_print_float_info (struct kezarch *kezarch, struct ui_file *file,
		       struct stack_frame *frame, const char *)
{
  kez_assert (kezarch == frame_get_arch (frame));
  struct i386_tdep *tdep = i386_tdep_of (kezarch);
  int st0 = tdep->st0_regnum;

  // Zeroed because a failed read leaves its variable untouched, yet the values are still passed to
  // the printing helpers.
  ULONGEST fctrl = 0, fstat = 0, ftag = 0, fiseg = 0, fioff = 0, foseg = 0;
  ULONGEST fooff = 0, fop = 0;
  // The control registers are expected directly after the eight stack registers, in this order.
  // With st0 at 16, fctrl is 24 and fop is 31.
  int fctrl_p = read_frame_unsigned (frame, st0 + 8, &fctrl);
  int fstat_p = read_frame_unsigned (frame, st0 + 9, &fstat);
  int ftag_p = read_frame_unsigned (frame, st0 + 10, &ftag);
  int fiseg_p = read_frame_unsigned (frame, st0 + 11, &fiseg);
  int fioff_p = read_frame_unsigned (frame, st0 + 12, &fioff);
  int foseg_p = read_frame_unsigned (frame, st0 + 13, &foseg);
  int fooff_p = read_frame_unsigned (frame, st0 + 14, &fooff);
  int fop_p = read_frame_unsigned (frame, st0 + 15, &fop);

  // Without the status word TOP is unknown and physical registers cannot be matched to stack
  // registers, so the table is skipped.
  if (fstat_p)
    {
      int top = (int) ((fstat >> 11) & 7);
      for (int fpreg = 7; fpreg >= 0; fpreg--)
	{
	  stream_printf_paged (file, "%sR%d: ", fpreg == top ? "=>" : "  ",
			       fpreg);
	  // Stays -1 when the tag word is unavailable, which later suppresses the decoded value.
	  int tag = -1;
	  if (ftag_p)
	    {
	      static const char *const tag_text[] = {
		"Valid   ",
		"Zero    ",
		"Special ",
		"Empty   ",
	      };
	      // The tag word has two bits per physical register, not per stack position. With 0x3fff,
	      // R7 gets tag 0 (valid) and the others tag 3 (empty).
	      tag = (int) ((ftag >> (fpreg * 2)) & 3);
	      stream_puts_paged (tag_text[tag], file);
	    }
	  else
	    stream_puts_paged ("Unknown ", file);

	  kez_byte raw[MAX_REGISTER_SIZE];
	  // Stack registers are numbered from TOP and wrap around. With TOP 6, R6 is st0, R7 is st1,
	  // and R5 gives -1 & 7 = 7, so st7.
	  int regnum = st0 + ((fpreg - top) & 7);
	  if (!read_frame_register (frame, regnum, raw))
	    stream_puts_paged ("<unavailable>", file);
	  else
	    {
	      stream_puts_paged ("0x", file);
	      // Byte 9 comes first so the ten bytes read as one hexadecimal number, most significant
	      // digit first.
	      for (int i = 9; i >= 0; i--)
		stream_printf_paged (file, "%02x", raw[i]);
	      // Empty registers still show their raw bytes, but no decoded value.
	      if (tag != -1 && tag != 3)
		print_i387_ext (kezarch, raw, file);
	    }
	  stream_puts_paged ("\n", file);
	}
    }

  stream_puts_paged ("\n", file);
  print_status_word (fstat_p, fstat, file);
  print_control_word (fctrl_p, fctrl, file);

  stream_printf_paged (file, "Tag Word:            %s\n",
		       hex_or_unavailable (ftag_p, ftag, 4));
  stream_printf_paged (
    file, "Instruction Pointer: %s:", hex_or_unavailable (fiseg_p, fiseg, 2));
  stream_printf_paged (file, "%s\n", hex_or_unavailable (fioff_p, fioff, 8));
  stream_printf_paged (
    file, "Operand Pointer:     %s:", hex_or_unavailable (foseg_p, foseg, 2));
  stream_printf_paged (file, "%s\n", hex_or_unavailable (fooff_p, fooff, 8));
  // The opcode register omits the five leading bits common to x87 instructions, so 0xd800 restores
  // them: 0x1c0 is shown as 0xd9c0. Zero is left as zero instead of turning into 0xd800.
  stream_printf_paged (
    file, "Opcode:              %s\n",
    hex_or_unavailable (fop_p, fop ? (fop | 0xd800) : 0, 4));
}
