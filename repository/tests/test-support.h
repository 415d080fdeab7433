// Shared fixtures of the repository tests: a private home and share
// directory, and database servers started on loopback ports.
#pragma once

#include <string>
#include <vector>

#include <xevostra/lostrave.h>

#include <gtest/gtest.h>

#include "log-capture.h"

namespace xevostra_test {
// The private folder that HOME and the XDG folders point into.
const std::string &home_dir ();
// A share directory holding the authentication-types file.
const std::string &share_dir ();
// A new empty directory below the private folder.
std::string make_temp_dir (const char *prefix);
void write_file (const std::string &path, const std::string &text);
// Registers the classes of the schema TYPES (the elements inside a Schema
// element), read from STEM.xml in a new share directory.
void read_schema_types (const char *stem, const std::string &types);
std::string read_file (const std::string &path);
// lostrave_init(), then the classes of TYPES registered once for STEM:
// later calls with the same stem do nothing.
void load_schema_types (const char *stem, const std::string &types);

// A stored object's GUID and a text property ("" when unset).
std::string guid_of (gpointer object);
std::string text_of (gpointer object, const char *property);
// Releases a NULL-terminated array of objects and the array.
void free_objects (gpointer objects);
guint count_of (gpointer objects);
// A new GValue holding V, for the caller to unset.
GValue int_value (int v);
GValue string_value (const char *v);

struct Server {
  std::string provider; // "SQLite", "PostgreSQL" or "MySQL"
  std::string host;
  unsigned port = 0;
  std::string database;
  std::string user;
  std::string password;
  std::string dbdir;       // SQLite only
  std::string skip_reason; // the server program is not installed
  std::string failure;     // the server could not be started
};

// The database of a provider, starting its server on first use.  A
// provider whose server program is not installed gives a skip reason.
const Server &server (const std::string &provider);
LostraveConfig *config_for (const Server &s);

// Runs SQL through the server's own command-line client (sqlite3, psql,
// mariadb); one output line per row, columns separated by '|'.
std::string client (const Server &s, const std::string &sql);
// The non-empty lines of TEXT.
std::vector<std::string> lines (const std::string &text);

// A program run to its end: exit status (-1 when it did not exit) and
// what it wrote.  ENVIRONMENT holds NAME=VALUE settings that change the
// test's own environment for the program.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};
ToolRun run_tool (const std::string &program, const std::vector<std::string> &arguments,
    const std::vector<std::string> &environment = {});

// A test run against the database of its parameter ("SQLite",
// "PostgreSQL" or "MySQL"): open_repository() connects (a missing server
// program skips, a server that did not start fails), drops TABLES and
// creates the storage of CLASSES; TearDown releases the connection.
class ProviderTest : public testing::TestWithParam<const char *> {
protected:
  void open_repository (
      std::initializer_list<const char *> tables = {}, std::initializer_list<const char *> classes = {});
  void TearDown () override;
  // The rows of SQL run through the database's own client.
  std::vector<std::string> query (const std::string &sql);
  const Server &database () const;
  LostraveConfig *config = nullptr;
  LostraveConnection *lorq = nullptr;
};

// Collects log lines of the library's domain, at every level, while alive.
struct LibraryLog : test_support::LogCapture {
  LibraryLog ();
};
} // namespace xevostra_test
