/* The decoder of DWARF macro information: the .debug_macinfo form and the
   .debug_macro form with its header, opcode table, indirect strings and
   transparent includes.  */

#include "defs.h"
#include "dwarf2macro.h"
#include "complaints.h"
#include "macrotab.h"
#include "utils.h"
#include "common/leb128.h"

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace
{

// Entry opcodes. 0 to 4 mean the same in both forms. 255 carries a number and a string only when
// use_debug_macro is false; otherwise it is looked up in the header's opcode table like any opcode
// without a case of its own.
enum
{
  MACRO_END = 0,
  MACRO_DEFINE = 1,
  MACRO_UNDEF = 2,
  MACRO_START_FILE = 3,
  MACRO_END_FILE = 4,
  MACRO_DEFINE_INDIRECT = 5,
  MACRO_UNDEF_INDIRECT = 6,
  MACRO_TRANSPARENT_INCLUDE = 7,
  MACRO_DEFINE_INDIRECT_ALT = 8,
  MACRO_UNDEF_INDIRECT_ALT = 9,
  MACRO_TRANSPARENT_INCLUDE_ALT = 10,
  MACINFO_VENDOR_EXT = 255
};

// The operand forms an opcode table may name. skip_operand_form must know the size of each,
// because an operand of unknown size leaves no way to find the next entry.
enum
{
  FORM_block2 = 0x03,
  FORM_block4 = 0x04,
  FORM_data2 = 0x05,
  FORM_data4 = 0x06,
  FORM_data8 = 0x07,
  FORM_string = 0x08,
  FORM_block = 0x09,
  FORM_block1 = 0x0a,
  FORM_data1 = 0x0b,
  FORM_flag = 0x0c,
  FORM_sdata = 0x0d,
  FORM_strp = 0x0e,
  FORM_udata = 0x0f,
  FORM_sec_offset = 0x17
};

/* Where each opcode of a .debug_macro header's table keeps its argument
   count; none for an opcode the table does not define.  */
typedef std::array<const kez_byte *, 256> opcode_table;

/* Reading bytes of one section; every read checks the end.  */
struct macro_reader
{
  const kez_byte *start;
  // One past the last byte of the section, not of the unit, whose end is marked only by a zero
  // opcode.
  const kez_byte *end;
  bool big_endian;

  // Read a SIZE-byte unsigned number in the section's byte order. P moves and *OUT is set only on
  // success. SIZE may be at most 8, since V holds 64 bits.
  bool
  fixed (const kez_byte *&p, int size, ULONGEST *out) const
  {
    if (p > end || end - p < size)
      return false;
    ULONGEST v = 0;
    for (int i = 0; i < size; i++)
      {
	// Take the most significant byte first. The little-endian bytes 34 12 are visited as index 1,
	// then 0, giving 0x12 and then 0x1234.
	int index = big_endian ? i : size - 1 - i;
	v = (v << 8) | p[index];
      }
    p += size;
    *out = v;
    return true;
  }

  // Read a variable-length number. Unlike fixed, a failure moves P to the end. A signed value
  // comes back as its two's complement bits, so -1 has all bits set.
  bool
  leb128 (const kez_byte *&p, ULONGEST *out, bool is_signed = false) const
  {
    const kez_byte *after;
    if (is_signed)
      {
	LONGEST v;
	after = leb128_decode_signed (p, end, &v);
	*out = (ULONGEST) v;
      }
    else
      after = leb128_decode_unsigned (p, end, out);
    /* A number cut off by the end uses up the rest.  */
    p = after != nullptr ? after : end;
    return after != nullptr;
  }

  /* The NUL-terminated string at P, or null when it runs off the end.  */
  const char *
  string (const kez_byte *&p) const
  {
    if (p >= end)
      return nullptr;
    const kez_byte *nul = (const kez_byte *) memchr (p, 0, end - p);
    if (nul == nullptr)
      return nullptr;
    // The result points into the section and is not a copy, so it lasts no longer than the
    // section's bytes. P moves past the NUL, to the next operand; on failure it stays where it
    // was.
    const char *s = (const char *) p;
    p = nul + 1;
    return s;
  }
};

// State shared by the whole second pass over one unit, through all nested imports. The current
// file and the command-line state are not here, because each nested part has its own.
struct decode_state
{
  const dwarf2_macro_input *in = nullptr;
  const char *comp_dir = nullptr;
  bool use_debug_macro = false;
  // Starts of the parts being decoded right now, from the unit down to the innermost import. A
  // part leaves the set when it is done, so it may be imported again later, but not from inside
  // itself.
  std::set<const kez_byte *> include_set;
  /* The next entry of the input's import targets not handed out yet.  */
  size_t next_import = 0;
  /* The imports read so far in each inclusion of a file, and the part
     each (file name, import number) pair was given.  */
  std::map<const struct macro_source *, int> imports_in_source;
  // Looked up before a new part is handed out, so that a file name seen again gets its earlier
  // parts and next_import stays in step.
  std::map<std::pair<std::string, int>, size_t> import_parts;
};

// Only reports the problem; the caller must itself stop or pass over the entry.
void
complain_overflow (const decode_state &st, const char *section_name)
{
  raise_complaint (&symfile_complaints,
		   "debug info runs off end of %s section [in module %s]",
		   section_name, st.in->module_name);
}

// The name of file number FILE, counted from 1: file 1 is file_names[0]. Zero or a number past the
// list gives a made-up name instead of a failure, so the file is still entered and its end_file
// entry still has a match.
std::string
macro_file_name (const dwarf2_macro_input &in, int file)
{
  if (file >= 1 && (size_t) file <= in.file_names.size ())
    return in.file_names[file - 1];
  raise_complaint (&symfile_complaints,
		   "bad file number in macro information (%d)", file);
  char buf[64];
  snprintf (buf, sizeof buf, "<bad macro file number %d>", file);
  return buf;
}

// Enter file number FILE. With no CURRENT it becomes the main file of the table and LINE is
// ignored; otherwise it is added as included from CURRENT at LINE. The caller must store the
// result as its new current file.
struct macro_source *
start_macro_file (const dwarf2_macro_input &in, int file, int line,
		  struct macro_source *current)
{
  std::string name = macro_file_name (in, file);
  if (current == nullptr)
    {
      struct macro_table *table = in.table ();
      struct macro_source *main = macro_set_main (table, name.c_str ());
      macro_define_special_names (table);
      return main;
    }
  return macro_include_add (current, line, name.c_str ());
}

/* Parse the header of .debug_macro at *P; for .debug_macinfo only clear
   the table.  False when the version is not understood.  */
bool
read_macro_header (opcode_table &opcodes, const macro_reader &r,
		   const kez_byte *&p, int *offset_size, bool use_debug_macro,
		   const char *section_name, const decode_state &st)
{
  // Cleared for both forms: skip_macro_opcode takes a null entry to mean that the opcode is not
  // defined.
  opcodes.fill (nullptr);
  // This form has no header, so P and *OFFSET_SIZE stay as the caller set them.
  if (!use_debug_macro)
    return true;

  // The header is a 2-byte version and a flags byte: bit 0 selects 8-byte offsets, bit 1 says an
  // offset follows, bit 2 says an opcode table follows. The optional fields come in that order.
  ULONGEST version, flags;
  if (!r.fixed (p, 2, &version) || !r.fixed (p, 1, &flags))
    {
      complain_overflow (st, section_name);
      return false;
    }
  if (version != 4)
    {
      raise_complaint (&symfile_complaints,
		       "unrecognized version `%d' in .debug_macro section",
		       (int) version);
      return false;
    }
  *offset_size = (flags & 1) ? 8 : 4;
  if (flags & 2)
    {
      ULONGEST skip;
      // Read only to get past it. Its width is the offset size just chosen from bit 0, so that
      // must be set first.
      if (!r.fixed (p, *offset_size, &skip))
	{
	  complain_overflow (st, section_name);
	  return false;
	}
    }
  if (flags & 4)
    {
      ULONGEST count;
      if (!r.fixed (p, 1, &count))
	{
	  complain_overflow (st, section_name);
	  return false;
	}
      for (ULONGEST i = 0; i < count; i++)
	{
	  ULONGEST opcode, argc;
	  if (!r.fixed (p, 1, &opcode))
	    {
	      complain_overflow (st, section_name);
	      return false;
	    }
	  // Points at the argument count, which is followed by one form byte per argument. For the
	  // table bytes e0 02 05 0b, opcode 0xe0 has two operands, data2 and data1, so each such entry
	  // has 3 bytes after its opcode. If an opcode is listed twice, the later definition holds.
	  opcodes[opcode] = p;
	  // One form takes one byte, so ARGC is also the number of bytes to step over. This check is
	  // what lets skip_macro_opcode read the forms without checking the end again.
	  if (!r.leb128 (p, &argc) || (ULONGEST) (r.end - p) < argc)
	    {
	      complain_overflow (st, section_name);
	      return false;
	    }
	  p += argc;
	}
    }
  return true;
}

// Move P past one operand of form FORM and drop its value. False, after a complaint, when the
// operand runs off the end or the form is unknown.
bool
skip_operand_form (const macro_reader &r, const kez_byte *&p, int form,
		   int offset_size, const char *section_name,
		   const decode_state &st)
{
  ULONGEST v;
  bool ok = true;
  switch (form)
    {
    case FORM_block2:
      // A block is a length followed by that many bytes. The length is compared with what is left
      // before P moves, so P never passes the end.
      ok = r.fixed (p, 2, &v) && (ULONGEST) (r.end - p) >= v;
      if (ok)
	p += v;
      break;
    case FORM_block4:
      ok = r.fixed (p, 4, &v) && (ULONGEST) (r.end - p) >= v;
      if (ok)
	p += v;
      break;
    case FORM_data2:
      ok = r.fixed (p, 2, &v);
      break;
    case FORM_data4:
      ok = r.fixed (p, 4, &v);
      break;
    case FORM_data8:
      ok = r.fixed (p, 8, &v);
      break;
    case FORM_string:
      ok = r.string (p) != nullptr;
      break;
    case FORM_block:
      ok = r.leb128 (p, &v) && (ULONGEST) (r.end - p) >= v;
      if (ok)
	p += v;
      break;
    case FORM_block1:
      ok = r.fixed (p, 1, &v) && (ULONGEST) (r.end - p) >= v;
      if (ok)
	p += v;
      break;
    case FORM_data1:
    case FORM_flag:
      ok = r.fixed (p, 1, &v);
      break;
    case FORM_sdata:
    case FORM_udata:
      ok = r.leb128 (p, &v);
      break;
    case FORM_strp:
    case FORM_sec_offset:
      // Offsets are 4 or 8 bytes wide, as the header of the part being read says.
      ok = r.fixed (p, offset_size, &v);
      break;
    default:
      raise_complaint (&symfile_complaints, "invalid form 0x%x in `%s'", form,
		       section_name);
      return false;
    }
  if (!ok)
    complain_overflow (st, section_name);
  return ok;
}

// Move P past the operands of an entry with no case of its own, using the header's opcode table.
// Without a table, as in .debug_macinfo, each such opcode is unrecognized. False means the
// position of the next entry is unknown and the caller must stop.
bool
skip_macro_opcode (int opcode, const opcode_table &opcodes,
		   const macro_reader &r, const kez_byte *&p, int offset_size,
		   const char *section_name, const decode_state &st)
{
  const kez_byte *defn = opcodes[opcode];
  if (defn == nullptr)
    {
      raise_complaint (&symfile_complaints,
		       "unrecognized DW_MACFINO opcode 0x%x", opcode);
      return false;
    }
  ULONGEST argc = 0;
  // Decode through a copy: the table must go on pointing at the count for the next entry with this
  // opcode. After the count, Q is at the first form byte.
  const kez_byte *q = defn;
  if (!r.leb128 (q, &argc))
    return false;
  for (ULONGEST i = 0; i < argc; i++)
    if (!skip_operand_form (r, p, q[i], offset_size, section_name, st))
      return false;
  return true;
}

/* Define or undefine from BODY, a definition as the preprocessor would
   write it after "#define ".  */
void
parse_definition_body (struct macro_source *file, int line, const char *body)
{
  const char *p = body;
  // The first space, parenthesis or NUL ends the name and decides the kind: "F(a) a" is
  // function-like, while "F (a)" is object-like with the replacement "(a)".
  while (*p != '\0' && *p != ' ' && *p != '(')
    p++;
  std::string name (body, p - body);

  auto malformed = [&] () {
    raise_complaint (&symfile_complaints,
		     "macro debug info contains a malformed macro "
		     "definition:\n`%s'",
		     body);
  };
  auto spaces = [&] () {
    raise_complaint (&symfile_complaints,
		     "macro definition contains spaces in formal argument "
		     "list:\n`%s'",
		     body);
  };

  if (*p == ' ')
    {
      macro_define_object_like (file, line, name.c_str (), p + 1);
      return;
    }
  // A name with nothing after it, not even a space, is reported but still defined with an empty
  // replacement.
  if (*p == '\0')
    {
      malformed ();
      macro_define_object_like (file, line, name.c_str (), "");
      return;
    }

  /* A function-like macro.  */
  p++;
  if (*p == ' ')
    {
      spaces ();
      while (*p == ' ')
	p++;
    }
  std::vector<std::string> params;
  // Each pass takes one parameter and the comma after it. "F()" makes no pass and has no
  // parameters. Spaces are reported and skipped.
  while (*p != '\0' && *p != ')')
    {
      const char *start = p;
      while (*p != '\0' && *p != ' ' && *p != ')' && *p != ',')
	p++;
      // An empty parameter, as in "F(,a)": the macro is dropped.
      if (p == start)
	{
	  malformed ();
	  return;
	}
      params.emplace_back (start, p - start);
      if (*p == ' ')
	{
	  spaces ();
	  while (*p == ' ')
	    p++;
	}
      if (*p == ',')
	{
	  p++;
	  if (*p == ' ')
	    {
	      spaces ();
	      while (*p == ' ')
		p++;
	    }
	}
      else if (*p == '\0')
	break;
    }
  // The text ended before the closing parenthesis, as in "F(a", so nothing is defined.
  if (*p != ')')
    {
      malformed ();
      return;
    }
  p++;
  // Built only once PARAMS is complete: adding to PARAMS can move its strings and leave earlier
  // c_str pointers dangling. PARAMS must also outlive the calls below.
  std::vector<const char *> argv;
  for (const std::string &param : params)
    argv.push_back (param.c_str ());
  // What follows the parenthesis decides: a space starts the replacement, the end of the text
  // gives an empty one with a complaint, and anything else drops the macro.
  if (*p == ' ')
    macro_define_function_like (file, line, name.c_str (), argv.size (),
				argv.data (), p + 1);
  else if (*p == '\0')
    {
      malformed ();
      macro_define_function_like (file, line, name.c_str (), argv.size (),
				  argv.data (), "");
    }
  else
    malformed ();
}

/* The string-section offset of an indirect macro of a split unit: its
   operand is an index into the string-offsets table.  False when the
   operand or the table entry cannot be read.  */
bool
indexed_string_offset (const dwarf2_macro_input &in, const macro_reader &r,
		       const kez_byte *&p, ULONGEST *offset)
{
  ULONGEST index;
  if (!r.leb128 (p, &index))
    return false;
  // Entries are 4 bytes: a table of 16 bytes has indexes 0 to 3. A larger index still returns
  // true, as the operand was read and P is at the next entry; indirect_string then rejects the
  // offset, so only this macro is lost.
  if (index >= in.str_offsets_size / 4)
    {
      /* Past the table: an offset no string has.  */
      *offset = ~(ULONGEST) 0;
      return true;
    }
  // The top byte is widened before its shift, since as an int a byte of 0x80 or more shifted by 24
  // would not stay a positive number.
  const kez_byte *entry = in.str_offsets + index * 4;
  *offset = in.big_endian ? (ULONGEST) entry[0] << 24 | entry[1] << 16
			      | entry[2] << 8 | entry[3]
			  : (ULONGEST) entry[3] << 24 | entry[2] << 16
			      | entry[1] << 8 | entry[0];
  return true;
}

/* The string at OFFSET of a string section, or null.  */
const char *
indirect_string (const kez_byte *section, ULONGEST size, ULONGEST offset)
{
  // Also turns away the all-ones offset that indexed_string_offset gives for an index past its
  // table.
  if (section == nullptr || offset >= size)
    return nullptr;
  const kez_byte *nul
    = (const kez_byte *) memchr (section + offset, 0, size - offset);
  if (nul == nullptr)
    return nullptr;
  return (const char *) section + offset;
}

// Decode one part, from START to its zero opcode, and recurse for each import. CURRENT_FILE is
// changed in place as files start and end. OFFSET_SIZE is a default that the part's own header, if
// it has one, replaces. An error ends this part only: an importing part has already read its
// operand and goes on with its next entry.
void
dwarf_decode_macro_bytes (decode_state &st, const kez_byte *section_start,
			  ULONGEST section_size, const char *section_name,
			  const kez_byte *start,
			  struct macro_source *&current_file, bool in_altlink,
			  int offset_size, bool top_level)
{
  const dwarf2_macro_input &in = *st.in;
  macro_reader r
    = { section_start, section_start + section_size, in.big_endian };
  const kez_byte *p = start;
  opcode_table opcodes;
  if (!read_macro_header (opcodes, r, p, &offset_size, st.use_debug_macro,
			  section_name, st))
    return;

  /* A unit's own bytes start in the command-line state (before the first
     start_file, which the first pass already made the main file); an
     included part has the state of the place that includes it.  */
  bool command_line_state = top_level;

  for (;;)
    {
      if (p >= r.end)
	{
	  complain_overflow (st, section_name);
	  return;
	}
      int opcode = *p++;
      if (opcode == MACRO_END)
	return;

      switch (opcode)
	{
	case MACRO_DEFINE:
	case MACRO_UNDEF:
	case MACRO_DEFINE_INDIRECT:
	case MACRO_UNDEF_INDIRECT:
	case MACRO_DEFINE_INDIRECT_ALT:
	case MACRO_UNDEF_INDIRECT_ALT:
	  {
	    ULONGEST line;
	    const char *body = nullptr;
	    if (!r.leb128 (p, &line))
	      {
		complain_overflow (st, section_name);
		return;
	      }
	    if (opcode == MACRO_DEFINE || opcode == MACRO_UNDEF)
	      {
		body = r.string (p);
		if (body == nullptr)
		  {
		    complain_overflow (st, section_name);
		    return;
		  }
	      }
	    else
	      {
		ULONGEST off;
		// With a string-offsets table the operand is a variable-length index; otherwise, and for
		// the alternate opcodes in either case, it is an offset of fixed width. Reading the wrong
		// kind would misplace all later entries.
		bool read_ok = in.str_offsets != nullptr
				   && (opcode == MACRO_DEFINE_INDIRECT
				       || opcode == MACRO_UNDEF_INDIRECT)
				 ? indexed_string_offset (in, r, p, &off)
				 : r.fixed (p, offset_size, &off);
		if (!read_ok)
		  {
		    complain_overflow (st, section_name);
		    return;
		  }
		// Strings come from the alternate file either because the opcode says so or because this
		// part itself lies there.
		bool alt = in_altlink || opcode == MACRO_DEFINE_INDIRECT_ALT
			   || opcode == MACRO_UNDEF_INDIRECT_ALT;
		body = alt ? indirect_string (in.alt_str, in.alt_str_size, off)
			   : indirect_string (in.str, in.str_size, off);
		if (body == nullptr)
		  {
		    raise_complaint (&symfile_complaints,
				     "DW_FORM_strp pointing outside of "
				     ".debug_str section [in module %s]",
				     in.module_name);
		    // The operands are already consumed, so decoding goes on with the next entry.
		    continue;
		  }
	      }
	    bool is_define = opcode == MACRO_DEFINE
			     || opcode == MACRO_DEFINE_INDIRECT
			     || opcode == MACRO_DEFINE_INDIRECT_ALT;
	    struct macro_source *file = current_file;
	    // No main file was found by the first pass, so there is nothing to attach the macro to.
	    if (file == nullptr)
	      {
		raise_complaint (&symfile_complaints,
				 "debug info with no main source gives macro "
				 "%s on line %d: %s",
				 is_define ? "definition" : "undefinition",
				 (int) line, body);
		break;
	      }
	    if ((command_line_state && line != 0)
		|| (!command_line_state && line == 0))
	      raise_complaint (&symfile_complaints,
			       "debug info gives %s macro %s with %s line "
			       "%d: %s",
			       command_line_state ? "command-line" : "in-file",
			       is_define ? "definition" : "undefinition",
			       line == 0 ? "zero" : "non-zero", (int) line,
			       body);
	    if (is_define)
	      parse_definition_body (file, line, body);
	    else
	      {
		kez_assert_as (
		  opcode == MACRO_UNDEF || opcode == MACRO_UNDEF_INDIRECT
		    || opcode == MACRO_UNDEF_INDIRECT_ALT,
		  __func__,
		  "macinfo_type == DW_MACRO_GNU_undef "
		  "|| macinfo_type == DW_MACRO_GNU_undef_indirect "
		  "|| macinfo_type == "
		  "DW_MACRO_GNU_undef_indirect_alt");
		macro_undefine (file, line, body);
	      }
	  }
	  break;

	case MACRO_START_FILE:
	  {
	    ULONGEST line, file;
	    if (!r.leb128 (p, &line) || !r.leb128 (p, &file))
	      {
		complain_overflow (st, section_name);
		return;
	      }
	    if ((command_line_state && line != 0)
		|| (!command_line_state && line == 0))
	      raise_complaint (&symfile_complaints,
			       "debug info gives source %d included from %s "
			       "at %s line %d",
			       (int) file,
			       command_line_state ? "command-line" : "file",
			       line == 0 ? "zero" : "non-zero", (int) line);
	    // The first start_file at top level is the main file, which the first pass has already
	    // made. Only the state changes here; starting it again would add the main file as included
	    // from itself.
	    if (command_line_state)
	      command_line_state = false;
	    else
	      current_file = start_macro_file (in, file, line, current_file);
	  }
	  break;

	case MACRO_END_FILE:
	  if (current_file == nullptr)
	    raise_complaint (&symfile_complaints,
			     "macro debug info has an unmatched `close_file' "
			     "directive");
	  else
	    {
	      current_file = current_file->includer;
	      // The main file has just ended, and with it the unit. The next byte is only looked at,
	      // to report a missing terminator.
	      if (current_file == nullptr)
		{
		  if (p >= r.end)
		    complain_overflow (st, section_name);
		  else if (*p != 0)
		    raise_complaint (&symfile_complaints,
				     "no terminating 0-type entry for macros "
				     "in `.debug_macinfo' section");
		  return;
		}
	    }
	  break;

	case MACRO_TRANSPARENT_INCLUDE:
	case MACRO_TRANSPARENT_INCLUDE_ALT:
	  {
	    ULONGEST off;
	    if (!r.fixed (p, offset_size, &off))
	      {
		complain_overflow (st, section_name);
		return;
	      }
	    const kez_byte *target_section = section_start;
	    ULONGEST target_size = section_size;
	    bool target_alt = in_altlink;
	    const std::vector<ULONGEST> &targets = st.in->import_targets;
	    // With import targets the operand is not a full section offset: the start of the chosen
	    // part is added to it below. The alternate opcode does not use the targets.
	    if (opcode == MACRO_TRANSPARENT_INCLUDE && !targets.empty ())
	      {
		/* The compiler writes each distinct part once, in the
		   order of first use: a file included again (one without
		   an include guard) imports the parts it imported the
		   first time.  */
		std::pair<std::string, int> key (
		  current_file != nullptr ? current_file->filename : "",
		  st.imports_in_source[current_file]++);
		// If "a.h" is included twice and imports one part each time, the first inclusion looks up
		// ("a.h", 0), finds nothing and takes, say, part 5. The second inclusion is another
		// macro_source, so its count starts at 0 again, the same key is found and part 5 is
		// reused.
		auto found = st.import_parts.find (key);
		size_t part;
		if (found != st.import_parts.end ())
		  part = found->second;
		else if (st.next_import < targets.size ())
		  {
		    part = st.next_import++;
		    st.import_parts[key] = part;
		  }
		else
		  {
		    raise_complaint (&symfile_complaints,
				     "more imports than imported parts in "
				     "%s section",
				     section_name);
		    break;
		  }
		off += targets[part];
	      }
	    if (opcode == MACRO_TRANSPARENT_INCLUDE_ALT)
	      {
		target_section = in.alt_macro;
		target_size = in.alt_macro_size;
		target_alt = true;
	      }
	    /* An import that leads outside its section (or outside the
	       unit's slice of a package's section) is passed over.  */
	    if (target_section == nullptr || off >= target_size)
	      {
		complain_overflow (st, section_name);
		break;
	      }
	    const kez_byte *target = target_section + off;
	    // Being in the set means this part is still open further up, so following the import would
	    // never end.
	    if (st.include_set.count (target) != 0)
	      {
		raise_complaint (&symfile_complaints,
				 "recursive DW_MACRO_GNU_transparent_include "
				 "in .debug_macro section");
		break;
	      }
	    st.include_set.insert (target);
	    // A copy, so files that the imported part starts or ends do not change the current file
	    // here. The command-line state is likewise passed by value.
	    struct macro_source *inner = current_file;
	    dwarf_decode_macro_bytes (st, target_section, target_size,
				      section_name, target, inner, target_alt,
				      offset_size, command_line_state);
	    st.include_set.erase (target);
	  }
	  break;

	case MACINFO_VENDOR_EXT:
	  // In .debug_macinfo this entry is a number and a string, both skipped.
	  if (!st.use_debug_macro)
	    {
	      ULONGEST constant;
	      if (!r.leb128 (p, &constant) || r.string (p) == nullptr)
		{
		  complain_overflow (st, section_name);
		  return;
		}
	      break;
	    }
	  /* Fall through.  */
	default:
	  if (!skip_macro_opcode (opcode, opcodes, r, p, offset_size,
				  section_name, st))
	    return;
	  break;
	}
    }
}

} // namespace

// Decode the macros of the unit at OFFSET in two passes. Command-line definitions come before the
// first start_file but need a file to belong to, so the first pass only looks for the main file
// and the second records everything.
void
decode_unit_macros (const struct dwarf2_macro_input &in, ULONGEST offset,
		    const char *comp_dir, bool use_debug_macro)
{
  const char *section_name = in.section_name;
  if (in.section == nullptr || in.section_size == 0)
    {
      raise_complaint (&symfile_complaints, "missing %s section",
		       section_name);
      return;
    }
  decode_state st;
  st.in = &in;
  st.comp_dir = comp_dir;
  st.use_debug_macro = use_debug_macro;
  if (offset >= in.section_size)
    {
      complain_overflow (st, section_name);
      return;
    }

  macro_reader r = { in.section, in.section + in.section_size, in.big_endian };
  const kez_byte *start = in.section + offset;
  const kez_byte *p = start;
  // The unit's own width, kept unless a .debug_macro header gives another.
  int offset_size = in.unit_offset_size;
  opcode_table opcodes;
  if (!read_macro_header (opcodes, r, p, &offset_size, use_debug_macro,
			  section_name, st))
    return;

  /* First pass: find the unit's main file.  */
  struct macro_source *current_file = nullptr;
  while (current_file == nullptr)
    {
      // No complaint here, as the second pass goes over the same bytes and reports it.
      if (p >= r.end)
	break;
      int opcode = *p++;
      if (opcode == MACRO_END)
	break;
      ULONGEST v, v2;
      bool ok = true;
      switch (opcode)
	{
	case MACRO_DEFINE:
	case MACRO_UNDEF:
	  ok = r.leb128 (p, &v) && r.string (p) != nullptr;
	  break;
	case MACRO_START_FILE:
	  // The line comes first, then the file number, hence V2 before V in the call below.
	  ok = r.leb128 (p, &v) && r.leb128 (p, &v2);
	  if (ok)
	    current_file = start_macro_file (in, v2, v, nullptr);
	  break;
	case MACRO_END_FILE:
	  break;
	case MACRO_DEFINE_INDIRECT:
	case MACRO_UNDEF_INDIRECT:
	  ok = r.leb128 (p, &v)
	       && (in.str_offsets != nullptr
		     ? indexed_string_offset (in, r, p, &v2)
		     : r.fixed (p, offset_size, &v2));
	  break;
	case MACRO_DEFINE_INDIRECT_ALT:
	case MACRO_UNDEF_INDIRECT_ALT:
	  ok = r.leb128 (p, &v) && r.fixed (p, offset_size, &v2);
	  break;
	case MACRO_TRANSPARENT_INCLUDE:
	case MACRO_TRANSPARENT_INCLUDE_ALT:
	  // Imports are stepped over, not followed, so the main file must be started in the unit's own
	  // bytes. No import target is used up either.
	  ok = r.fixed (p, offset_size, &v);
	  break;
	case MACINFO_VENDOR_EXT:
	  if (!use_debug_macro)
	    {
	      ok = r.leb128 (p, &v) && r.string (p) != nullptr;
	      break;
	    }
	  /* Fall through.  */
	default:
	  // An opcode that cannot be skipped gives up the whole unit: unlike an operand that is cut
	  // off, which only ends this loop, it returns before the second pass.
	  if (!skip_macro_opcode (opcode, opcodes, r, p, offset_size,
				  section_name, st))
	    return;
	  break;
	}
      if (!ok)
	{
	  complain_overflow (st, section_name);
	  break;
	}
    }

  /* Second pass: everything, from the start.  */
  st.include_set.insert (start);
  // Begins at START, not P, so the header is read again and the entries before the main file are
  // now recorded. CURRENT_FILE may still be null; macros met in that state are reported and
  // dropped.
  dwarf_decode_macro_bytes (st, in.section, in.section_size, section_name,
			    start, current_file, in.section_in_altlink,
			    in.unit_offset_size, true);
}
