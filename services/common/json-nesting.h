// How deep a JSON text nests, read without parsing it: json-glib descends
// on the stack once per level of nesting, so an answer nested deeper than
// the clients take is refused unparsed, and whoever answers cannot end the
// program with a long run of brackets.
#ifndef SERVICES_COMMON_JSON_NESTING_H
#define SERVICES_COMMON_JSON_NESTING_H

#include <glib.h>

namespace json_nesting {
// The deepest nesting the clients parse.
constexpr int max_depth = 1024;

// Whether TEXT (LENGTH bytes) opens more than LIMIT arrays or objects
// within each other; brackets inside strings do not count.
inline bool
deeper_than (const char *text, gsize length, int limit)
{
  int depth = 0;
  bool in_string = false, escaped = false;
  for (gsize i = 0; i < length; i++)
    {
      char c = text[i];
      if (in_string)
        {
          if (escaped)
            escaped = false;
          else if (c == '\\')
            escaped = true;
          else if (c == '"')
            in_string = false;
        }
      else if (c == '"')
        in_string = true;
      else if ((c == '[' || c == '{') && ++depth > limit)
        return true;
      else if (c == ']' || c == '}')
        depth--;
    }
  return false;
}
} // namespace json_nesting

#endif
