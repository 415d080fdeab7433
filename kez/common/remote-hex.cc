/* The hexadecimal and binary-escape encodings of the remote protocol.  */
#include "remote-hex.h"
#include "common-utils.h"

// Converts between raw bytes and the two text forms used on the wire: pairs of hex digits, and
// binary data in which special bytes are escaped. The hex functions all rest on the single-digit
// conversions here, where a character that is no hex digit raises an error that does not return.
// Callers that must tolerate other characters therefore test each one first.
int
hex_digit_value (int c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  common_error ("Reply contains invalid hex digit %d", c);
}

int
hex_digit_char (int value)
{
  value &= 0xf;
  return value < 10 ? '0' + value : 'a' + value - 10;
}

char *
hex_digit_store (char *position, int value)
{
  *position++ = (char) hex_digit_char (value);
  return position;
}

char *
hex_byte_store (char *position, int byte)
{
  *position++ = (char) hex_digit_char ((byte >> 4) & 0xf);
  *position++ = (char) hex_digit_char (byte & 0xf);
  return position;
}

static int
is_hex (int c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
	 || (c >= 'A' && c <= 'F');
}

// Stops at the first character that is no hex digit and returns its position: "1f;" gives 0x1f and
// points at ';'. Without any digit *VALUE is 0 and TEXT is returned unchanged. Beyond 16 digits
// the highest ones are shifted out.
const char *
hex_number_parse (const char *text, uint64_t *value)
{
  uint64_t v = 0;
  while (is_hex ((unsigned char) *text))
    {
      v = (v << 4) | (uint64_t) hex_digit_value ((unsigned char) *text);
      text++;
    }
  *value = v;
  return text;
}

// Returns the number of bytes stored, which is below COUNT when the text ends early. A single
// leftover digit is ignored.
int
hex_to_bytes (const char *hex, kez_byte_t *bytes, int count)
{
  int i;
  for (i = 0; i < count; i++)
    {
      if (hex[0] == '\0' || hex[1] == '\0')
	break;
      bytes[i] = (kez_byte_t) (hex_digit_value ((unsigned char) hex[0]) * 16
			       + hex_digit_value ((unsigned char) hex[1]));
      hex += 2;
    }
  return i;
}

// HEX needs room for 2 * COUNT + 1 characters; the result counts bytes, not digits.
int
bytes_to_hex (const kez_byte_t *bytes, char *hex, int count)
{
  for (int i = 0; i < count; i++)
    hex = hex_byte_store (hex, bytes[i]);
  *hex = '\0';
  return count;
}

int
binary_escape (const kez_byte_t *input, int input_length, kez_byte_t *output,
	       int *consumed, int output_limit)
{
  int in = 0, out = 0;
  for (; in < input_length; in++)
    {
      kez_byte_t b = input[in];
      if (b == '#' || b == '$' || b == '*' || b == '}')
	{
	  // An escaped byte is written whole or not at all, and *CONSUMED then tells the caller where
	  // to resume. For example '#' (0x23) becomes '}' followed by 0x03.
	  if (out + 2 > output_limit)
	    break;
	  output[out++] = '}';
	  output[out++] = b ^ 0x20;
	}
      else
	{
	  if (out + 1 > output_limit)
	    break;
	  output[out++] = b;
	}
    }
  *consumed = in;
  return out;
}

int
binary_unescape (const kez_byte_t *input, int input_length, kez_byte_t *output,
		 int output_limit)
{
  int out = 0;
  int escaped = 0;
  for (int i = 0; i < input_length; i++)
    {
      kez_byte_t b = input[i];
      if (out >= output_limit)
	common_error ("Received too much data from the target.");
      if (escaped)
	{
	  output[out++] = b ^ 0x20;
	  escaped = 0;
	}
      else if (b == '}')
	escaped = 1;
      else
	output[out++] = b;
    }
  if (escaped)
    common_error ("Unmatched escape character in target response.");
  return out;
}

std::string
text_to_hex (const std::string &text)
{
  std::string hex;
  hex.reserve (text.size () * 2);
  for (unsigned char c : text)
    {
      hex.push_back ((char) hex_digit_char (c >> 4));
      hex.push_back ((char) hex_digit_char (c & 0xf));
    }
  return hex;
}

static bool
is_hex_digit (char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
	 || (c >= 'A' && c <= 'F');
}

// Returns the number of characters used, always even. "4142zz" with COUNT 6 stores "AB" and
// returns 4; the bad pair ends the loop without an error.
size_t
hex_to_text (const char *hex, size_t count, std::string *out)
{
  out->clear ();
  size_t i = 0;
  while (i + 2 <= count && is_hex_digit (hex[i]) && is_hex_digit (hex[i + 1]))
    {
      out->push_back (
	(char) (hex_digit_value (hex[i]) * 16 + hex_digit_value (hex[i + 1])));
      i += 2;
    }
  return i;
}
