// Shared fixtures of the library's tests.
#pragma once
#include <gtest/gtest.h>
#include <jaskel/jaskel.h>
#include <string>
#include <vector>

// A temporary folder removed with everything in it at the end of a test.
class TempDir {
public:
  TempDir ();
  ~TempDir ();
  std::string path (const std::string &name) const;
  const std::string &
  root () const
  {
    return root_;
  }

private:
  std::string root_;
};

// Captures the library's critical and warning messages during a test.
class LogCapture {
public:
  LogCapture ();
  ~LogCapture ();
  bool contains (const std::string &text) const;
  int count (const std::string &text) const;
  std::vector<std::string> messages;

private:
  GLogWriterFunc old_;
};

// Runs the sqlite3 shell on a file and returns its output.
std::string sqlite3_shell (const std::string &file, const std::string &sql);

// Runs the default main context until done is true or the time is up.
bool run_until (bool &done, int timeout_ms = 10000);

JaskelDatabase *open_db (const std::string &file, GError **error = nullptr);
