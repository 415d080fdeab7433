/* A growable byte buffer.  */
#include "byte-buffer.h"
#include "common-utils.h"
#include "xml-escape.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void
buffer_zero (struct byte_buffer *buffer)
{
  buffer->data = nullptr;
  buffer->capacity = 0;
  buffer->used = 0;
}

void
buffer_append_bytes (struct byte_buffer *buffer, const void *bytes,
		     size_t length)
{
  if (length == 0)
    return;
  uint64_t capacity = buffer->capacity != 0 ? buffer->capacity : 1;
  while (buffer->used + length > capacity)
    capacity *= 2;
  buffer->data = (char *) common_xrealloc (buffer->data, capacity);
  buffer->capacity = capacity;
  memcpy (buffer->data + buffer->used, bytes, length);
  buffer->used += length;
}

void
buffer_grow_str (struct byte_buffer *buffer, const char *text)
{
  buffer_append_bytes (buffer, text, strlen (text));
}

void
buffer_free_contents (struct byte_buffer *buffer)
{
  if (buffer == nullptr)
    return;
  free (buffer->data);
  buffer_zero (buffer);
}

char *
buffer_take (struct byte_buffer *buffer)
{
  char *data = buffer->data;
  buffer_zero (buffer);
  return data;
}

static void
append_escaped (struct byte_buffer *buffer, const char *text)
{
  char *escaped = xml_text_escape (text);
  buffer_grow_str (buffer, escaped);
  free (escaped);
}

void
buffer_append_xml_format (struct byte_buffer *buffer, const char *format, ...)
{
  va_list ap;
  va_start (ap, format);
  const char *prev = format;
  const char *f = format;
  while (*f != '\0')
    {
      if (*f != '%')
	{
	  f++;
	  continue;
	}
      const char *conv = f + 1;
      int longs = 0;
      while (*conv == 'l' && longs < 2)
	{
	  longs++;
	  conv++;
	}
      char text[64];
      int known = 1;
      const char *insert = nullptr;
      switch (*conv)
	{
	case 's':
	  if (longs != 0)
	    {
	      known = 0;
	      break;
	    }
	  insert = va_arg (ap, const char *);
	  if (insert == nullptr)
	    known = 0;
	  break;
	case 'd':
	case 'u':
	case 'x':
	case 'o':
	  if (longs == 2)
	    {
	      long long v = va_arg (ap, long long);
	      const char *fmt = *conv == 'd'   ? "%lld"
				: *conv == 'u' ? "%llu"
				: *conv == 'x' ? "%llx"
					       : "%llo";
	      snprintf (text, sizeof text, fmt, v);
	    }
	  else
	    {
	      int v = va_arg (ap, int);
	      const char *fmt = *conv == 'd'   ? "%d"
				: *conv == 'u' ? "%u"
				: *conv == 'x' ? "%x"
					       : "%o";
	      snprintf (text, sizeof text, fmt, v);
	    }
	  insert = text;
	  break;
	default:
	  known = 0;
	  break;
	}
      if (!known)
	{
	  /* Leave the unknown part of the format as it is.  */
	  f = *conv != '\0' ? conv + 1 : conv;
	  continue;
	}
      buffer_append_bytes (buffer, prev, f - prev);
      append_escaped (buffer, insert);
      f = conv + 1;
      prev = f;
    }
  buffer_append_bytes (buffer, prev, f - prev);
  va_end (ap);
}
