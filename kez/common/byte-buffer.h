/* A growable byte buffer.  */
#ifndef KEZ_COMMON_BYTE_BUFFER_H
#define KEZ_COMMON_BYTE_BUFFER_H

#include <cstddef>
#include <cstdint>

struct byte_buffer
{
  char *data;
  uint64_t capacity;
  uint64_t used;
};

void buffer_zero (struct byte_buffer *buffer);
void buffer_append_bytes (struct byte_buffer *buffer, const void *bytes,
			  size_t length);
void buffer_grow_str (struct byte_buffer *buffer, const char *text);
/* Free the data and clear every field; a null BUFFER is ignored.  */
void buffer_free_contents (struct byte_buffer *buffer);
/* The data, now owned by the caller; the buffer is left empty.  */
char *buffer_take (struct byte_buffer *buffer);
/* Append FORMAT with the text of each conversion (s, d, u, x, o, with l
   or ll) passed through xml_text_escape.  */
void buffer_append_xml_format (struct byte_buffer *buffer, const char *format,
			       ...);

#endif
