// Certificates made for one test run (a test authority, a server
// certificate for localhost signed by it, and a self-signed client
// certificate), with the main-loop helpers and the log capture.  Shared by
// the libraries' tests.
#ifndef TESTING_TEST_TLS_H
#define TESTING_TEST_TLS_H

#include "log-capture.h"
#include "main-loop.h"
#include <gio/gio.h>
#include <glib/gstdio.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

class Certificates {
public:
  Certificates ()
  {
    dir = g_dir_make_tmp ("tls-XXXXXX", nullptr);
    std::string d = dir;
    std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    run ("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d
         + "/ca.pem -days 2 -subj /CN=TestAuthority");
    run ("openssl req" + ec + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=localhost");
    g_file_set_contents ((d + "/ext").c_str (), "subjectAltName=DNS:localhost,IP:127.0.0.1\n", -1, nullptr);
    run ("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d
         + "/ca.key -CAcreateserial -out " + d + "/server.pem -days 2 -extfile " + d + "/ext");
    run ("openssl req -x509" + ec + " -keyout " + d + "/client.key -out " + d
         + "/client.pem -days 2 -subj /CN=Client");
  }
  ~Certificates ()
  {
    std::string command = std::string ("rm -rf '") + dir + "'";
    if (std::system (command.c_str ()) != 0)
      g_printerr ("could not remove %s\n", dir);
    g_free (dir);
  }
  std::string
  path (const char *name) const
  {
    return std::string (dir) + "/" + name;
  }
  GTlsCertificate *
  load (const char *name) const
  {
    std::string base = path (name);
    return g_tls_certificate_new_from_files ((base + ".pem").c_str (), (base + ".key").c_str (), nullptr);
  }
  // The test authority alone, to trust explicitly.
  GTlsDatabase *
  authority () const
  {
    return g_tls_file_database_new (path ("ca.pem").c_str (), nullptr);
  }

private:
  static void
  run (const std::string &command)
  {
    std::string quiet = command + " >/dev/null 2>&1";
    if (std::system (quiet.c_str ()) != 0)
      g_error ("failed: %s", command.c_str ());
  }
  gchar *dir;
};

} // namespace test_support

#endif
