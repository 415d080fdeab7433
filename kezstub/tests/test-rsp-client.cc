/* A debugger's side of the remote protocol, for the tests.  */
#include "test-rsp-client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Sums the bytes modulo 256: "OK" is 0x4f + 0x4b = 0x9a.
unsigned char
rsp_checksum (const std::string &data)
{
  unsigned char sum = 0;
  for (unsigned char c : data)
    sum += c;
  return sum;
}

// With '$' as start, "OK" becomes "$OK#9a". The checksum leaves out the start character, and data
// goes in unescaped.
std::string
rsp_frame (const std::string &data, char start)
{
  char tail[4];
  snprintf (tail, sizeof tail, "#%02x", rsp_checksum (data));
  return std::string (1, start) + data + tail;
}

std::string
rsp_decode_rle (const std::string &data)
{
  std::string out;
  for (size_t i = 0; i < data.size (); i++)
    {
      if (data[i] == '*' && !out.empty () && i + 1 < data.size ())
	{
	  // The count character is 29 plus the number of extra copies: in "0* " the space is 32, so
	  // three more zeros give "0000".
	  int n = (unsigned char) data[i + 1] - 29;
	  out.append (n, out.back ());
	  i++;
	}
      else
	out += data[i];
    }
  return out;
}

std::string
rsp_hex (const std::string &text)
{
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text)
    {
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  return out;
}

std::string
rsp_unhex (const std::string &hex)
{
  std::string out;
  // An odd last digit is dropped; a pair that does not begin as a number makes stoi throw.
  for (size_t i = 0; i + 1 < hex.size (); i += 2)
    out += (char) std::stoi (hex.substr (i, 2), nullptr, 16);
  return out;
}

rsp_client::~rsp_client ()
{
  close_socket ();
}

bool
rsp_client::connect_to (int port)
{
  close_socket ();
  m_fd = socket (AF_INET, SOCK_STREAM, 0);
  if (m_fd < 0)
    return false;
  struct sockaddr_in addr;
  memset (&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons (port);
  addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  if (connect (m_fd, (struct sockaddr *) &addr, sizeof addr) != 0)
    {
      close_socket ();
      return false;
    }
  // Lets small packets and acks go out at once instead of waiting for more data.
  int on = 1;
  setsockopt (m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

void
rsp_client::close_socket ()
{
  if (m_fd >= 0)
    close (m_fd);
  m_fd = -1;
}

void
rsp_client::send_raw (const std::string &bytes)
{
  size_t done = 0;
  while (done < bytes.size ())
    {
      ssize_t n = send (m_fd, bytes.data () + done, bytes.size () - done,
			MSG_NOSIGNAL);
      // A failed send is not reported; callers notice by the missing answer. MSG_NOSIGNAL keeps a
      // closed peer from raising SIGPIPE.
      if (n <= 0)
	return;
      done += n;
    }
}

int
rsp_client::read_byte (int timeout_ms)
{
  struct pollfd p = { m_fd, POLLIN, 0 };
  int r;
  do
    r = poll (&p, 1, timeout_ms);
  while (r < 0 && errno == EINTR);
  if (r <= 0)
    return -1;
  // Unsigned, so a byte of 0xff returns 255 and stays apart from the -1 of a timeout, error or
  // close.
  unsigned char c;
  if (recv (m_fd, &c, 1, 0) != 1)
    return -1;
  return c;
}

bool
rsp_client::quiet_for (int timeout_ms)
{
  struct pollfd p = { m_fd, POLLIN, 0 };
  // A closed connection also makes the socket readable, so it counts as not quiet.
  return poll (&p, 1, timeout_ms) == 0;
}

bool
rsp_client::wait_closed (int timeout_ms)
{
  // Pending data is read and dropped, and the timeout starts anew for each byte.
  for (;;)
    {
      struct pollfd p = { m_fd, POLLIN, 0 };
      if (poll (&p, 1, timeout_ms) <= 0)
	return false;
      char c;
      ssize_t n = recv (m_fd, &c, 1, 0);
      if (n <= 0)
	return true;
    }
}

bool
rsp_client::send_packet (const std::string &data)
{
  send_raw (rsp_frame (data));
  if (noack)
    return true;
  // The very next byte has to be the ack; another byte or a timeout means failure, with no resend.
  return read_byte () == '+';
}

std::string
rsp_client::read_packet_raw (bool *ok, char *start)
{
  if (ok != nullptr)
    *ok = false;
  int c;
  do
    {
      c = read_byte ();
      if (c < 0)
	return std::string ();
    }
  while (c != '$' && c != '%');
  if (start != nullptr)
    *start = (char) c;
  bool notification = c == '%';
  std::string data;
  for (;;)
    {
      c = read_byte ();
      if (c < 0)
	return std::string ();
      if (c == '#')
	break;
      data += (char) c;
    }
  int c1 = read_byte (), c2 = read_byte ();
  if (c1 < 0 || c2 < 0)
    return std::string ();
  char digits[3] = { (char) c1, (char) c2, 0 };
  unsigned sum = (unsigned) strtoul (digits, nullptr, 16);
  // The checksum covers the data as sent, before run lengths are expanded. Through ok a caller can
  // tell this failure from a valid empty reply.
  if (sum != rsp_checksum (data))
    return std::string ();
  if (!noack && !notification)
    send_raw ("+");
  if (ok != nullptr)
    *ok = true;
  return data;
}

std::string
rsp_client::read_packet (bool *ok)
{
  return rsp_decode_rle (read_packet_raw (ok));
}

std::string
rsp_client::command (const std::string &data, std::string *console)
{
  if (!send_packet (data))
    return "<no ack>";
  for (;;)
    {
      bool ok;
      std::string reply = read_packet (&ok);
      if (!ok)
	return "<no reply>";
      // 'O' plus hex is console output, so "O4869" adds "Hi" and the wait goes on; "OK" starts
      // with the same letter but is a real reply.
      if (reply.size () > 1 && reply[0] == 'O' && reply != "OK")
	{
	  if (console != nullptr)
	    *console += rsp_unhex (reply.substr (1));
	  continue;
	}
      return reply;
    }
}
