/* The "find" command: search memory for a sequence of bytes.  */
#include "defs.h"
#include "init.h"
#include "utils.h"
#include "ui-file.h"
#include "cleanups.h"
#include "target.h"
#include "kezarch.h"
#include "keztypes.h"
#include "value.h"
#include "expression.h"
#include "findvar.h"
#include "symbolic-address.h"
#include "cli/cli-decode.h"

#include <cctype>
#include <climits>
#include <vector>

/* Copy the search pattern from ARGS into a new buffer; the search range
   in *START_ADDRP and *SEARCH_SPACE_LENP, the count limit in
   *MAX_COUNTP.  */
static std::vector<kez_byte>
parse_find_args (char *args, ULONGEST *max_countp, CORE_ADDR *start_addrp,
		 ULONGEST *search_space_lenp)
{
  char size = '\0';
  ULONGEST max_count = ~(ULONGEST) 0;

  if (args == nullptr)
    raise_error ("Missing search parameters.");

  const char *s = args;
  /* The options: "/" groups of a count and size letters.  */
  while (*s == '/')
    {
      ++s;
      while (*s != '\0' && !isspace ((unsigned char) *s))
	{
	  if (isdigit ((unsigned char) *s))
	    {
	      char *end;
	      max_count = strtoull (s, &end, 10);
	      s = end;
	      continue;
	    }
	  switch (*s)
	    {
	    case 'b':
	    case 'h':
	    case 'w':
	    case 'g':
	      size = *s++;
	      break;
	    default:
	      raise_error ("Invalid size granularity.");
	    }
	}
      while (isspace ((unsigned char) *s))
	++s;
    }

  /* The start address.  */
  struct value *v = eval_to_comma (&s);
  CORE_ADDR start_addr = value_to_address (v);
  ULONGEST search_space_len;
  if (*s == ',')
    ++s;
  while (isspace ((unsigned char) *s))
    ++s;

  if (*s == '+')
    {
      ++s;
      v = eval_to_comma (&s);
      LONGEST len = value_to_long (v);
      if (len == 0)
	{
	  stdout_printf_paged ("Empty search range.\n");
	  return std::vector<kez_byte> ();
	}
      if (len < 0)
	raise_error ("Invalid length.");
      /* Watch for overflows.  */
      if ((start_addr + len - 1) < start_addr)
	raise_error ("Search space too large.");
      search_space_len = len;
    }
  else
    {
      v = eval_to_comma (&s);
      CORE_ADDR end_addr = value_to_address (v);
      if (start_addr > end_addr)
	raise_error ("Invalid search space, end precedes start.");
      search_space_len = end_addr - start_addr + 1;
      /* We don't support searching all of memory (i.e. start=0,
	 end = 0xff..ff).  */
      if (search_space_len == 0)
	raise_error ("Overflow in address range computation, choose smaller "
		     "range.");
    }

  if (*s == ',')
    ++s;

  /* The pattern, one expression after the other.  */
  std::vector<kez_byte> pattern;
  pattern.reserve (100);
  while (*s != '\0')
    {
      while (isspace ((unsigned char) *s))
	++s;
      v = eval_to_comma (&s);
      struct type *t = check_typedef (value_type (v));
      size_t val_bytes = TYPE_LENGTH (t);
      /* The buffer grows to twice what is needed, counting at least eight
	 bytes for the value.  */
      size_t needed = pattern.size () + (val_bytes < 8 ? 8 : val_bytes);
      if (needed > pattern.capacity ())
	pattern.reserve (needed * 2);

      if (size != '\0')
	{
	  ULONGEST x = (ULONGEST) value_to_long (v);
	  int len = size == 'b' ? 1 : size == 'h' ? 2 : size == 'w' ? 4 : 8;
	  kez_byte bytes[8];
	  unsigned_to_bytes (bytes, len, kezarch_byte_order (current_arch ()),
			     x);
	  pattern.insert (pattern.end (), bytes, bytes + len);
	}
      else
	{
	  const kez_byte *contents = value_contents_fetched (v);
	  pattern.insert (pattern.end (), contents, contents + val_bytes);
	}

      if (*s == ',')
	++s;
      while (isspace ((unsigned char) *s))
	++s;
    }

  if (pattern.empty ())
    raise_error ("Missing search pattern.");
  if (search_space_len < pattern.size ())
    raise_error ("Search space too small to contain pattern.");

  *max_countp = max_count;
  *start_addrp = start_addr;
  *search_space_lenp = search_space_len;
  return pattern;
}

static void
find_command (char *args, int)
{
  ULONGEST max_count = 0;
  CORE_ADDR start_addr = 0;
  ULONGEST search_space_len = 0;
  std::vector<kez_byte> pattern
    = parse_find_args (args, &max_count, &start_addr, &search_space_len);

  unsigned int found_count = 0;
  CORE_ADDR last_found_addr = 0;
  while (!pattern.empty () && search_space_len >= pattern.size ()
	 && found_count < max_count)
    {
      CORE_ADDR found_addr;
      int found
	= target_search_memory (start_addr, search_space_len, pattern.data (),
				pattern.size (), &found_addr);
      if (found <= 0)
	break;

      print_code_address (current_arch (), found_addr, stdout_stream);
      stdout_printf_paged ("\n");
      ++found_count;
      last_found_addr = found_addr;

      /* Begin next search at the next address.  */
      ULONGEST next_iter_incr = (found_addr - start_addr) + 1;
      start_addr += next_iter_incr;
      search_space_len = search_space_len > next_iter_incr
			   ? search_space_len - next_iter_incr
			   : 0;
    }

  internalvar_set_integer (internalvar_lookup_or_create ("numfound"),
			   found_count);
  if (found_count > 0)
    {
      struct type *ptr_type
	= builtin_type (current_arch ())->data_pointer_type;
      set_internalvar (internalvar_lookup_or_create ("_"),
		       value_from_pointer (ptr_type, last_found_addr));
      stdout_printf_paged ("%d pattern%s found.\n", found_count,
			   found_count > 1 ? "s" : "");
    }
  else
    stdout_printf_paged ("Pattern not found.\n");
}

void
_initialize_mem_search (void)
{
  install_top_cmd ("find", COMMAND_DATA, find_command,
		   "Search memory for a sequence of bytes.\n"
		   "Usage:\nfind [/size-char] [/max-count] start-address, "
		   "end-address, expr1 [, expr2 ...]\n"
		   "find [/size-char] [/max-count] start-address, +length, "
		   "expr1 [, expr2 ...]\n"
		   "size-char is one of b,h,w,g for 8,16,32,64 bit values "
		   "respectively,\n"
		   "and if not specified the size is taken from the type of "
		   "the expression\n"
		   "in the current language.\n"
		   "Note that this means for example that in the case of "
		   "C-like languages\n"
		   "a search for an untyped 0x42 will search for \"(int) "
		   "0x42\"\n"
		   "which is typically four bytes.\n"
		   "\n"
		   "The address of the last match is stored as the value of "
		   "\"$_\".\n"
		   "Convenience variable \"$numfound\" is set to the number "
		   "of matches.");
}
