/* XML escaping.  */
#include "xml-escape.h"
#include "common-utils.h"

#include <cstring>

// Escapes text in two passes, first measuring the result and then filling a block of exactly that
// size, which the caller must free. The lengths added in the first pass must equal those of the
// entities copied in the second: "a<b" needs 1 + 4 + 1 bytes and the NUL.
char *
xml_text_escape (const char *text)
{
  size_t n = 0;
  for (const char *p = text; *p != '\0'; p++)
    switch (*p)
      {
      case '\'':
	n += 6;
	break;
      case '"':
	n += 6;
	break;
      case '&':
	n += 5;
	break;
      case '<':
	n += 4;
	break;
      case '>':
	n += 4;
	break;
      default:
	n += 1;
	break;
      }
  char *result = (char *) common_xmalloc (n + 1);
  char *out = result;
  for (const char *p = text; *p != '\0'; p++)
    {
      const char *entity = nullptr;
      switch (*p)
	{
	case '\'':
	  entity = "&apos;";
	  break;
	case '"':
	  entity = "&quot;";
	  break;
	case '&':
	  entity = "&amp;";
	  break;
	case '<':
	  entity = "&lt;";
	  break;
	case '>':
	  entity = "&gt;";
	  break;
	default:
	  break;
	}
      if (entity != nullptr)
	{
	  size_t len = strlen (entity);
	  memcpy (out, entity, len);
	  out += len;
	}
      else
	*out++ = *p;
    }
  *out = '\0';
  return result;
}
