// A per-run test CA and server certificates made with certtool, and
// a wait for a peer's port, for tests that talk TLS to real peers.
#pragma once

#include "test-common.h"
#include "loopback.h"
#include "temp-tree.h"

#include <unistd.h>

#include <string>

/* Waits up to TIMEOUT_MS for something to accept connections on the
   loopback PORT (a loaded machine may take long to start a server). */
inline bool
wait_for_port (guint16 port, int timeout_ms = 60000)
{
  for (int waited = 0; waited < timeout_ms; waited += 25)
    {
      if (test_support::port_open (port))
        return true;
      g_usleep (25000);
    }
  return false;
}

/* Writes a file in dir and returns its path. */
inline std::string
write_file (const std::string &dir, const char *name, const std::string &text)
{
  std::string path = dir + "/" + name;
  g_file_set_contents (path.c_str (), text.data (), text.size (), nullptr);
  return path;
}

inline bool
run_tool (const std::string &cmd)
{
  gint status = -1;
  gchar *err = nullptr;
  gboolean ok = g_spawn_command_line_sync (cmd.c_str (), nullptr, &err, &status, nullptr);
  if (!ok || status != 0)
    ADD_FAILURE () << cmd << ": " << (err ? err : "");
  g_free (err);
  return ok && status == 0;
}

/* A private directory with ca.pem, and for each host name asked for a
 * <name>.pem certificate signed by the CA and its <name>.key. */
class TestCA {
public:
  TestCA ()
  {
    dir = test_support::make_temp_tree ("muvex-tls-XXXXXX");
    write_file (dir, "ca.tmpl",
        "cn = Muvex Test CA\nca\ncert_signing_key\n"
        "expiration_days = 2\n");
    run_tool ("certtool --generate-privkey --key-type=ecdsa --outfile " + dir + "/ca.key");
    run_tool ("certtool --generate-self-signed --load-privkey " + dir + "/ca.key --template " + dir
              + "/ca.tmpl --outfile " + dir + "/ca.pem");
  }

  /* Also what a server kept in the directory (a prosody's data folder):
     whoever runs a server there stops it first. */
  ~TestCA ()
  {
    test_support::remove_tree (dir);
  }

  /* Makes name.pem and name.key for the DNS name; self_signed skips the CA. */
  void
  make_cert (const std::string &name, bool self_signed = false, const std::string &other_name = "")
  {
    std::string also = other_name.empty () ? "" : "\ndns_name = " + other_name;
    write_file (dir, (name + ".tmpl").c_str (),
        "cn = " + name + "\ndns_name = " + name + also
            + "\ntls_www_server\nencryption_key\n"
              "signing_key\nexpiration_days = 2\n");
    run_tool ("certtool --generate-privkey --key-type=ecdsa --outfile " + dir + "/" + name + ".key");
    if (self_signed)
      run_tool ("certtool --generate-self-signed --load-privkey " + dir + "/" + name + ".key --template "
                + dir + "/" + name + ".tmpl --outfile " + dir + "/" + name + ".pem");
    else
      run_tool ("certtool --generate-certificate --load-privkey " + dir + "/" + name
                + ".key --load-ca-certificate " + dir
                + "/ca.pem "
                  "--load-ca-privkey "
                + dir + "/ca.key --template " + dir + "/" + name + ".tmpl --outfile " + dir + "/" + name
                + ".pem");
  }

  std::string
  ca () const
  {
    return dir + "/ca.pem";
  }
  std::string
  cert (const std::string &n) const
  {
    return dir + "/" + n + ".pem";
  }
  std::string
  key (const std::string &n) const
  {
    return dir + "/" + n + ".key";
  }

  std::string dir;
};
