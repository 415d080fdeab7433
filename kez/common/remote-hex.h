/* The hexadecimal and binary-escape encodings of the remote serial
   protocol.  */
#ifndef KEZ_COMMON_REMOTE_HEX_H
#define KEZ_COMMON_REMOTE_HEX_H

#include <cstddef>
#include <cstdint>
#include <string>

typedef unsigned char kez_byte_t;

/* 0-15 for a hex digit; anything else is the error "Reply contains invalid
   hex digit %d".  */
int hex_digit_value (int c);
int hex_digit_char (int value);
char *hex_digit_store (char *position, int value);
char *hex_byte_store (char *position, int byte);
/* Parse hex digits at TEXT into *VALUE; returns the position after
   them.  */
const char *hex_number_parse (const char *text, uint64_t *value);
/* Convert pairs of hex digits to at most COUNT bytes; returns the number
   converted.  */
int hex_to_bytes (const char *hex, kez_byte_t *bytes, int count);
/* Two lower-case digits per byte and a terminating NUL; returns COUNT.  */
int bytes_to_hex (const kez_byte_t *bytes, char *hex, int count);
/* Escape '#', '$', '*' and '}' as '}' and the byte XOR 0x20, writing at most
   OUTPUT_LIMIT bytes; *CONSUMED is the number of input bytes used.
   Returns the output length.  */
int binary_escape (const kez_byte_t *input, int input_length,
		   kez_byte_t *output, int *consumed, int output_limit);
/* Undo binary_escape; too much data and a final lone '}' are errors.  */
int binary_unescape (const kez_byte_t *input, int input_length,
		     kez_byte_t *output, int output_limit);

/* TEXT as two lower-case hex digits a byte.  */
std::string text_to_hex (const std::string &text);
/* The bytes of the pairs of hex digits at HEX into *OUT, up to COUNT
   characters or the first pair that is not two hex digits; the number of
   characters used.  */
size_t hex_to_text (const char *hex, size_t count, std::string *out);

#endif
