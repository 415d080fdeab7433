/* Character sets.

   Conversions go through the C library's converter, for any name it
   knows; "wchar_t" is the host's wide character.  */
#include "charset.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "kezarch.h"
#include "cleanups.h"
#include "cli/cli-decode.h"
#include "common/kez_vecs.h"
#include "common/remote-hex.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <obstack.h>

#include <string>

static const char charset_iso_8859_1[] = "ISO-8859-1";
// This name is KEZ's own spelling. It must pass through library_name before it reaches iconv_open,
// which charset_open takes care of.
static const char charset_wchar_t[] = "wchar_t";

/* The offered names: "auto", "ISO-8859-1", then a null terminator.  */
static VEC (const_char_ptr) * charset_enum;

// Fallback for _initialize_charset when the vector holds fewer than three entries. It keeps the
// same order, so names[0] is "auto" in either table.
static const char *const default_charset_names[]
  = { "auto", charset_iso_8859_1, nullptr };

// These three hold the settings as typed, so each may be the literal "auto". Code that needs a
// real set has to go through current_host_charset, current_target_charset or wide_charset_name,
// which resolve it.
static const char *host_charset_name = "auto";
static const char *target_charset_name = "auto";
static const char *target_wide_charset_name = "auto";

/* The wide-name cache.  */
static struct kezarch *be_le_arch;
// Both are valid for be_le_arch alone. Null means that no name with that byte order was found, and
// the plain name is then used. Each may point into the matching storage string below.
static const char *target_wide_charset_be_name;
static const char *target_wide_charset_le_name;
/* Byte-order names the converter knows but the settings do not offer.  */
static std::string target_wide_charset_be_storage;
static std::string target_wide_charset_le_storage;

static bool charset_known (const char *name);

static int
is_auto (const char *name)
{
  return strcmp (name, "auto") == 0;
}

const char *
default_auto_charset (void)
{
  return host_locale_charset ();
}

// Used by auto_charset_of_current_arch when no architecture can supply a wide set.
const char *
default_auto_wide_charset (void)
{
  return charset_iso_8859_1;
}

// "auto" is resolved again on each call and the result is not stored, so host_charset_name keeps
// saying "auto" for the show commands.
const char *
current_host_charset (void)
{
  if (is_auto (host_charset_name))
    return host_locale_charset ();
  return host_charset_name;
}

const char *
current_target_charset (struct kezarch *arch)
{
  if (is_auto (target_charset_name))
    return kezarch_auto_charset (arch);
  return target_charset_name;
}

// Gives the wide set without choosing a byte order. validate_charsets checks this plain name,
// while current_target_wide_charset tries to refine it with a "BE" or "LE" suffix.
static const char *
wide_charset_name (struct kezarch *arch)
{
  if (is_auto (target_wide_charset_name))
    return kezarch_auto_wide_charset (arch);
  return target_wide_charset_name;
}

// Looks for the plain wide name plus "BE" or "LE", first among the offered names and then by
// asking the converter, and caches both answers for one architecture. With "UTF-32" on a
// big-endian target the offered names have no match, so if the converter knows "UTF-32BE" that is
// returned. A result that points into the storage strings lasts until the cache is rebuilt, so
// callers should not hold it across a change of architecture or setting.
const char *
current_target_wide_charset (struct kezarch *arch)
{
  // Rebuilt when the architecture differs from the cached one. validate_charsets clears be_le_arch
  // so that a changed setting also leads here.
  if (be_le_arch != arch)
    {
      be_le_arch = arch;
      target_wide_charset_be_name = nullptr;
      target_wide_charset_le_name = nullptr;
      const char *name = wide_charset_name (arch);
      size_t len = strlen (name);
      const_char_ptr candidate;
      for (unsigned ix = 0;
	   VEC_iterate (const_char_ptr, charset_enum, ix, candidate); ix++)
	{
	  // The vector includes its null terminator as an element, so the null test must precede
	  // strncmp.
	  if (candidate == nullptr || strncmp (name, candidate, len) != 0)
	    continue;
	  // The first len characters are known to match, so candidate + len is the suffix. For the
	  // name "ISO-8859-1" the candidate "ISO-8859-1" leaves "", which selects neither order.
	  if (strcmp (candidate + len, "BE") == 0)
	    target_wide_charset_be_name = candidate;
	  else if (strcmp (candidate + len, "LE") == 0)
	    target_wide_charset_le_name = candidate;
	}
      /* A set without a byte order (such as "UTF-32") is read in the
	 architecture's order when the converter has the explicit names.  */
      if (target_wide_charset_be_name == nullptr
	  && charset_known ((std::string (name) + "BE").c_str ()))
	{
	  // The temporary string used for the test above is gone by now. The static copy keeps the
	  // characters alive for the pointer taken from it.
	  target_wide_charset_be_storage = std::string (name) + "BE";
	  target_wide_charset_be_name
	    = target_wide_charset_be_storage.c_str ();
	}
      if (target_wide_charset_le_name == nullptr
	  && charset_known ((std::string (name) + "LE").c_str ()))
	{
	  target_wide_charset_le_storage = std::string (name) + "LE";
	  target_wide_charset_le_name
	    = target_wide_charset_le_storage.c_str ();
	}
    }
  if (kezarch_byte_order (arch) == BFD_ENDIAN_BIG)
    {
      if (target_wide_charset_be_name != nullptr)
	return target_wide_charset_be_name;
    }
  else if (target_wide_charset_le_name != nullptr)
    return target_wide_charset_le_name;
  // Reached when the wanted byte order has no explicit name, as for a single-byte set.
  return wide_charset_name (arch);
}

/* Conversions.  */

/* The C library's name for NAME.  */
static const char *
library_name (const char *name)
{
  if (strcmp (name, charset_wchar_t) == 0)
    return "WCHAR_T";
  return name;
}

/* Open a conversion from FROM to TO; (iconv_t) -1 with errno set when the
   C library has none.  */
static iconv_t
charset_open (const char *to, const char *from)
{
  return iconv_open (library_name (to), library_name (from));
}

/* Whether the C library converts from NAME.  */
static bool
charset_known (const char *name)
{
  // Opening a conversion is the test itself: no bytes are converted, and the descriptor is closed
  // at once.
  iconv_t desc = charset_open (charset_iso_8859_1, name);
  if (desc == (iconv_t) -1)
    return false;
  iconv_close (desc);
  return true;
}

static void
charset_close_cleanup (void *arg)
{
  iconv_close (*(iconv_t *) arg);
}

// Appends the converted text to the object growing in OBSTACK and leaves that object unfinished,
// so the caller can add more or finish it. COUNT is in bytes; WIDTH is the number of bytes to
// escape when a sequence cannot be converted.
void
convert_charset_bytes (const char *from, const char *to, const kez_byte *bytes,
		       unsigned int count, int width, struct obstack *obstack,
		       enum transliterations translit)
{
  // Equal names mean a plain copy, so bytes that are invalid in the set pass through without an
  // error or an escape.
  if (strcmp (from, to) == 0)
    {
      obstack_grow (obstack, bytes, count);
      return;
    }

  iconv_t desc = charset_open (to, from);
  if (desc == (iconv_t) -1)
    raise_system_error ("Converting character sets");
  // The cleanup holds the address of desc rather than its value, so desc must stay in scope and
  // unchanged until the cleanup has run.
  struct cleanup *mark = cleanup_push (charset_close_cleanup, &desc);

  char *inp = (char *) bytes;
  size_t inleft = count;
  // A first guess of one output byte per input byte. When the output needs more, E2BIG doubles it
  // and the loop goes on from where iconv stopped.
  size_t space_request = count;
  while (inleft > 0)
    {
      size_t old_size = obstack_object_size (obstack);
      obstack_blank (obstack, space_request);
      // Growing the object may move it, so the output position is recomputed from the base and the
      // old size on each pass.
      char *outp = (char *) obstack_base (obstack) + old_size;
      size_t outleft = space_request;
      size_t r = iconv (desc, &inp, &inleft, &outp, &outleft);
      // Saved at once, since later calls may overwrite errno.
      int err = errno;
      /* Give back the part left unfilled.  */
      obstack_blank_fast (obstack, -(ptrdiff_t) outleft);

      if (r != (size_t) -1)
	continue;
      switch (err)
	{
	case EILSEQ:
	  if (translit == translit_none)
	    raise_error ("Could not convert character to `%s' character set",
			 to);
	  // Each offending byte becomes a backslash and three octal digits: 0xE9 is written as \351.
	  // Stopping at inleft keeps a short tail from being read past its end.
	  for (int i = 0; i < width && inleft > 0; i++)
	    {
	      char octal[5];
	      // The mask undoes sign extension where char is signed; without it a byte such as 0xE9
	      // would print as a long negative value. The buffer holds four characters and the null,
	      // and the null is not copied.
	      xsnprintf (octal, sizeof octal, "\\%.3o", *inp & 0xff);
	      obstack_grow (obstack, octal, 4);
	      inp++;
	      inleft--;
	    }
	  break;
	case E2BIG:
	  space_request *= 2;
	  break;
	case EINVAL:
	  /* An incomplete character at the end: drop it.  */
	  inleft = 0;
	  break;
	default:
	  raise_system_error ("Internal error while converting character "
			      "sets");
	}
    }
  cleanup_run_to (mark);
}

// State of one pass over a target string. input and bytes move forward together as next_wide_chars
// consumes text; width is the size of one target character in bytes; out is owned here and has
// room for out_size wide characters.
struct wchar_iterator
{
  iconv_t desc;
  const kez_byte *input;
  size_t bytes;
  size_t width;
  kez_wchar_t *out;
  size_t out_size;
};

// The input is not copied, so BYTES must outlive the iterator. The caller releases the result with
// wchar_iterator_free, directly or through cleanup_push_wchar_iterator.
struct wchar_iterator *
new_wchar_iterator (const kez_byte *bytes, size_t count, const char *charset,
		    size_t width)
{
  iconv_t desc = charset_open (INTERMEDIATE_ENCODING, charset);
  if (desc == (iconv_t) -1)
    raise_system_error ("Converting character sets");
  struct wchar_iterator *iter
    = (struct wchar_iterator *) mem_alloc_checked (sizeof *iter);
  iter->desc = desc;
  iter->input = bytes;
  iter->bytes = count;
  iter->width = width;
  // Room for one wide character is enough to begin with; next_wide_chars enlarges it when a single
  // input character needs more.
  iter->out = (kez_wchar_t *) mem_alloc_checked (sizeof (kez_wchar_t));
  iter->out_size = 1;
  return iter;
}

void
wchar_iterator_free (struct wchar_iterator *iter)
{
  if (iter == nullptr)
    return;
  iconv_close (iter->desc);
  mem_free (iter->out);
  mem_free (iter);
}

static void
wchar_iterator_free_cleanup (void *arg)
{
  wchar_iterator_free ((struct wchar_iterator *) arg);
}

struct cleanup *
cleanup_push_wchar_iterator (struct wchar_iterator *iter)
{
  return cleanup_push (wchar_iterator_free_cleanup, iter);
}

/* How many characters' worth of input one conversion step is offered.  */
static const size_t CONVERSION_WINDOW_CHARS = 16;

// Converts the next piece of input and returns the number of wide characters stored, 0 for invalid
// or incomplete input, or -1 at the end. PTR and LEN describe the input bytes behind the result,
// so callers can show them raw. OUT_CHARS is set for WCHAR_ITERATE_OK alone, and it points to the
// iterator's buffer, which the next call overwrites.
int
next_wide_chars (struct wchar_iterator *iter,
		 enum wchar_iterate_result *out_result,
		 kez_wchar_t **out_chars, const kez_byte **ptr, size_t *len)
{
  // Asking for one wide character makes iconv stop with E2BIG after the first, which is how the
  // string is handed out in small steps.
  size_t out_request = 1;
  while (iter->bytes > 0)
    {
      char *inp = (char *) iter->input;
      const kez_byte *orig_inptr = iter->input;
      char *outp = (char *) iter->out;
      size_t out_avail = out_request * sizeof (kez_wchar_t);
      /* Offer the converter a window of the input only: a conversion
	 that stops for want of output room may first have converted all
	 the input it was given into its own buffers, which made every
	 character cost as much as the rest of the string.  */
      size_t total = iter->bytes;
      // With a width of 4 and 1000 bytes left, 64 bytes are offered. A width of 0, or a remainder
      // shorter than the window, offers everything that is left.
      size_t window = iter->width * CONVERSION_WINDOW_CHARS;
      if (window == 0 || window > total)
	window = total;
      size_t in_left = window;
      size_t r = iconv (iter->desc, &inp, &in_left, &outp, &out_avail);
      int err = errno;
      // out_avail counts unused bytes, so this is the number of wide characters written in this
      // step.
      size_t produced = out_request - out_avail / sizeof (kez_wchar_t);
      if (r == (size_t) -1 && err == EINVAL)
	{
	  if (produced > 0)
	    /* Complete characters before a cut one (by the window or by
	       the end of the input): hand those out first.  */
	    err = E2BIG;
	  else if (window < total)
	    {
	      /* One character longer than the window: offer it all.  */
	      in_left = total - (size_t) (inp - (char *) orig_inptr);
	      // Nothing was produced, so the output room is still whole and the retry continues from
	      // inp with the rest of the input.
	      r = iconv (iter->desc, &inp, &in_left, &outp, &out_avail);
	      err = errno;
	      produced = out_request - out_avail / sizeof (kez_wchar_t);
	    }
	}
      // Progress is recorded before the result is examined, because iconv may consume good
      // characters and still report an error. The count is taken from total, not from the window.
      iter->input = (const kez_byte *) inp;
      iter->bytes = total - (size_t) (inp - (char *) orig_inptr);

      if (r != (size_t) -1)
	{
	  *out_result = WCHAR_ITERATE_OK;
	  *out_chars = iter->out;
	  *ptr = orig_inptr;
	  *len = iter->input - orig_inptr;
	  return (int) produced;
	}
      switch (err)
	{
	case EILSEQ:
	  // Good characters ahead of the bad sequence are returned first. The next call then starts at
	  // the bad sequence, produces nothing and reports it as invalid.
	  if (produced > 0)
	    {
	      *out_result = WCHAR_ITERATE_OK;
	      *out_chars = iter->out;
	      *ptr = orig_inptr;
	      *len = iter->input - orig_inptr;
	      return (int) produced;
	    }
	  *out_result = WCHAR_ITERATE_INVALID;
	  *ptr = iter->input;
	  *len = iter->width;
	  {
	    // Steps over one character's width so that the following call makes progress. Limiting it
	    // to the bytes left keeps the unsigned count from wrapping: with width 4 and 3 bytes left,
	    // 3 are skipped.
	    size_t skip
	      = iter->width < iter->bytes ? iter->width : iter->bytes;
	    iter->input += skip;
	    iter->bytes -= skip;
	  }
	  return 0;
	case E2BIG:
	  // The usual way out: one character was converted and there was no room for another.
	  if (produced > 0)
	    {
	      *out_result = WCHAR_ITERATE_OK;
	      *out_chars = iter->out;
	      *ptr = orig_inptr;
	      *len = iter->input - orig_inptr;
	      return (int) produced;
	    }
	  // No output at all means that one input character expands to several wide characters, so the
	  // step is repeated with room for one more.
	  ++out_request;
	  if (out_request > iter->out_size)
	    {
	      iter->out_size = out_request;
	      iter->out = (kez_wchar_t *) mem_realloc_checked (
		iter->out, out_request * sizeof (kez_wchar_t));
	    }
	  continue;
	case EINVAL:
	  *out_result = WCHAR_ITERATE_INCOMPLETE;
	  *ptr = iter->input;
	  *len = iter->bytes;
	  // The cut character is reported once; the next call finds no input and returns
	  // WCHAR_ITERATE_EOF.
	  iter->bytes = 0;
	  return 0;
	default:
	  raise_system_error ("Internal error while converting character "
			      "sets");
	}
    }
  *out_result = WCHAR_ITERATE_EOF;
  return -1;
}

/* Settings.  */

static void
validate_charsets (void)
{
  struct kezarch *arch = current_arch ();
  const char *host_cset = current_host_charset ();
  const char *target_cset = current_target_charset (arch);
  const char *target_wide_cset = wide_charset_name (arch);

  iconv_t desc = charset_open (target_wide_cset, host_cset);
  if (desc == (iconv_t) -1)
    raise_error ("Cannot convert between character sets `%s' and `%s'",
		 target_wide_cset, host_cset);
  iconv_close (desc);

  desc = charset_open (target_cset, host_cset);
  if (desc == (iconv_t) -1)
    raise_error ("Cannot convert between character sets `%s' and `%s'",
		 target_cset, host_cset);
  iconv_close (desc);

  // Forces current_target_wide_charset to work out its names again under the new settings.
  be_le_arch = nullptr;
}

static void
set_charset_sfunc (char *, int, struct cmd_list_element *)
{
  // "set charset" stores its value in host_charset_name, so it is copied to the target here,
  // before the check. The target wide set is left as it was.
  target_charset_name = host_charset_name;
  validate_charsets ();
}

static void
set_any_charset_sfunc (char *, int, struct cmd_list_element *)
{
  validate_charsets ();
}

static void
show_host_charset_name (struct ui_file *file, int, struct cmd_list_element *,
			const char *value)
{
  if (is_auto (value))
    stream_printf_paged (file,
			 "The host character set is \"auto; "
			 "currently %s\".\n",
			 current_host_charset ());
  else
    stream_printf_paged (file, "The host character set is \"%s\".\n", value);
}

/* The current architecture's automatic set, or the default one while no
   architecture can be had.  */
static const char *
auto_charset_of_current_arch (int wide)
{
  const char *name = nullptr;
  struct exception_record rec;
  // Showing a setting should work even without a usable architecture, so an error raised here is
  // caught and the default is used instead.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct kezarch *arch = current_arch ();
    name
      = wide ? kezarch_auto_wide_charset (arch) : kezarch_auto_charset (arch);
  });
  if (rec.reason != 0 || name == nullptr)
    return wide ? default_auto_wide_charset () : default_auto_charset ();
  return name;
}

static void
show_target_charset_name (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  if (is_auto (value))
    stream_printf_paged (file,
			 "The target character set is \"auto; "
			 "currently %s\".\n",
			 auto_charset_of_current_arch (0));
  else
    stream_printf_paged (file, "The target character set is \"%s\".\n", value);
}

static void
show_target_wide_charset_name (struct ui_file *file, int,
			       struct cmd_list_element *, const char *value)
{
  if (is_auto (value))
    stream_printf_paged (file,
			 "The target wide character set is \"auto; "
			 "currently %s\".\n",
			 auto_charset_of_current_arch (1));
  else
    stream_printf_paged (file, "The target wide character set is \"%s\".\n",
			 value);
}

// Ignores the value passed in, which covers the host setting alone, and reports all three from
// their variables.
static void
show_charset (struct ui_file *file, int from_tty, struct cmd_list_element *c,
	      const char *)
{
  show_host_charset_name (file, from_tty, c, host_charset_name);
  show_target_charset_name (file, from_tty, c, target_charset_name);
  show_target_wide_charset_name (file, from_tty, c, target_wide_charset_name);
}

int
host_hex_value (char c)
{
  // The cast matters: isxdigit is undefined for negative values other than EOF, which a plain char
  // can hold.
  kez_assert_as (isxdigit ((unsigned char) c), __func__,
		 "c >= 'A' && c <= 'F'");
  return hex_digit_value (c);
}

char
host_letter_to_control (char c)
{
  // Delete is the special case, since the mask would turn '?' into 31 instead of 127.
  if (c == '?')
    return 127;
  // Clears bits 5 and 6, so both 'A' (0x41) and 'a' (0x61) give 1.
  return c & 0237;
}

void
_initialize_charset (void)
{
  VEC_safe_push (const_char_ptr, charset_enum, mem_strdup ("auto"));
  VEC_safe_push (const_char_ptr, charset_enum, charset_iso_8859_1);
  VEC_safe_push (const_char_ptr, charset_enum, nullptr);

  // names points into the vector's own storage, so it is taken after the last push; growing the
  // vector later could move that storage.
  const char *const *names = VEC_length (const_char_ptr, charset_enum) >= 3
			       ? VEC_address (const_char_ptr, charset_enum)
			       : default_charset_names;
  host_charset_name = names[0];
  target_charset_name = names[0];
  target_wide_charset_name = names[0];

  install_setshow_enum_cmd (
    "charset", COMMAND_SUPPORT, names, &host_charset_name,
    "Set the host and target character sets.",
    "Show the host and target character sets.",
    "The `host character set' is the one used by the "
    "system KEZ is running on.\n"
    "The `target character set' is the one used by "
    "the program being debugged.",
    set_charset_sfunc, show_charset, &set_commands, &show_commands);
  install_setshow_enum_cmd ("host-charset", COMMAND_SUPPORT, names,
			    &host_charset_name, "Set the host character set.",
			    "Show the host character set.",
			    "The `host character set' is the one used by the "
			    "system KEZ is running on.",
			    set_any_charset_sfunc, show_host_charset_name,
			    &set_commands, &show_commands);
  install_setshow_enum_cmd (
    "target-charset", COMMAND_SUPPORT, names, &target_charset_name,
    "Set the target character set.", "Show the target character set.",
    "The `target character set' is the one used by "
    "the program being debugged.",
    set_any_charset_sfunc, show_target_charset_name, &set_commands,
    &show_commands);
  install_setshow_enum_cmd (
    "target-wide-charset", COMMAND_SUPPORT, names, &target_wide_charset_name,
    "Set the target wide character set.",
    "Show the target wide character set.",
    "The `target wide character set' is the one used "
    "by the program being debugged.",
    set_any_charset_sfunc, show_target_wide_charset_name, &set_commands,
    &show_commands);
}
