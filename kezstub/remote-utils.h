/* The connection to the debugger and the packet framing of the remote
   protocol.  */
#ifndef KEZSTUB_REMOTE_UTILS_H
#define KEZSTUB_REMOTE_UTILS_H

#include "common-types.h"

#include <cstddef>
#include <string>

extern bool noack_mode;
extern bool transport_is_reliable;
/* Set while the process runs in all-stop mode: a 0x03 byte interrupts
   it.  */
extern bool async_input_enabled;

/* getpkt's result for a packet longer than the packet buffer.  It has
   been read to its end and acknowledged, and must be refused.  */
inline constexpr int PACKET_TOO_LONG = -2;

void prepare_connection (const char *name);
void open_connection (const char *name);
void close_connection ();
bool connection_open ();

int readchar ();
int getpkt (char *buf);
int putpkt_counted (const char *data, int length);
int putpkt (const char *text);
int putpkt_notification (const char *text);

/* Frames DATA as a packet ('$') or a notification ('%'), run-length
   encoding it.  */
std::string frame_packet (const char *data, size_t length, char start);

void check_interrupt ();
void async_input_on ();
void async_input_off ();

void send_console_output (const char *text);

/* Packet fields.  Each returns false on malformed text.  */
bool parse_addr_length (const char *text, CORE_ADDR *addr,
			unsigned int *length);
/* *DATA receives at most MAX bytes; the hexadecimal text must hold
   exactly *LENGTH bytes.  */
bool parse_addr_length_hex (const char *text, CORE_ADDR *addr,
			    unsigned int *length, unsigned char *data,
			    size_t max);
/* The escaped data must unescape to exactly *LENGTH bytes within MAX.  */
bool parse_addr_length_binary (const char *text, int packet_len,
			       CORE_ADDR *addr, unsigned int *length,
			       unsigned char *data, size_t max);
/* Offset ":" escaped data; returns the data length or -1.  */
long parse_offset_binary (const char *text, int packet_len, CORE_ADDR *offset,
			  unsigned char *data, size_t max);
/* Address ";" length ";" escaped pattern; returns the pattern length or
   -1.  */
long parse_search_request (const char *text, int packet_len, CORE_ADDR *addr,
			   CORE_ADDR *length, unsigned char *pattern,
			   size_t max);

std::string format_thread_id (ptid id);
/* Reads a thread identity; *END receives the position after it.  */
ptid parse_thread_id (const char *text, const char **end);

void reply_ok (char *buf);
void reply_error (char *buf);

/* Asks the debugger for the address of a symbol: 1 known, 0 unknown, -1
   on a malformed answer.  */
int ask_symbol_address (const char *name, CORE_ADDR *address, bool may_ask);
int ask_relocation (CORE_ADDR *to, CORE_ADDR from);

#endif
