/* A debugger's side of the remote protocol, for the tests: framing,
   acknowledgements and run-length decoding, over a loopback socket.  */
#ifndef KEZSTUB_TESTS_RSP_CLIENT_H
#define KEZSTUB_TESTS_RSP_CLIENT_H

#include <string>
#include <vector>

/* Checksum of DATA as the protocol sums it.  */
unsigned char rsp_checksum (const std::string &data);
/* "$DATA#xx" (or with START for a notification).  */
std::string rsp_frame (const std::string &data, char start = '$');
/* Expands "X*n" runs.  */
std::string rsp_decode_rle (const std::string &data);
std::string rsp_hex (const std::string &text);
std::string rsp_unhex (const std::string &hex);

class rsp_client
{
public:
  rsp_client () = default;
  ~rsp_client ();
  rsp_client (const rsp_client &) = delete;
  rsp_client &operator= (const rsp_client &) = delete;

  /* Connects to 127.0.0.1:PORT; false on failure.  */
  bool connect_to (int port);
  void close_socket ();
  int
  fd () const
  {
    return m_fd;
  }

  void send_raw (const std::string &bytes);
  /* One byte, or -1 on end of file or after TIMEOUT_MS (long enough for
     a stub on a machine busy with other tests: it only bounds a failure).  */
  int read_byte (int timeout_ms = 60000);
  /* Whether no byte arrives within TIMEOUT_MS.  */
  bool quiet_for (int timeout_ms);
  /* Whether the stub closed the connection (within TIMEOUT_MS).  */
  bool wait_closed (int timeout_ms = 60000);

  /* Sends a packet; in acknowledgement mode waits for '+' and returns
     false when anything else (or nothing) arrives.  */
  bool send_packet (const std::string &data);
  /* Reads the next packet or notification, checks its checksum and
     acknowledges it in acknowledgement mode.  Returns the wire data (still
     run-length encoded); *START receives '$' or '%'.  Empty with *OK false
     on failure.  */
  std::string read_packet_raw (bool *ok = nullptr, char *start = nullptr);
  /* read_packet_raw, decoded.  */
  std::string read_packet (bool *ok = nullptr);

  /* Sends DATA and returns the reply, collecting the text of console
     output packets ("O" + hex) into *CONSOLE.  */
  std::string command (const std::string &data,
		       std::string *console = nullptr);

  bool noack = false;

private:
  int m_fd = -1;
};

#endif
