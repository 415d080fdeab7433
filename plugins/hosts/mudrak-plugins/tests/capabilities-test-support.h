// What the capability-set tests of both plug-in libraries share: the tables
// made before each test and dropped after it, and a set's members.  The
// including test includes its own library's capabilities-set.h first; both
// libraries build the module with the same names.
#ifndef MUDRAK_PLUGINS_TESTS_CAPABILITIES_TEST_SUPPORT_H
#define MUDRAK_PLUGINS_TESTS_CAPABILITIES_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <set>
#include <string>

class CapabilityTablesTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    mudrak_capabilities_init (nullptr);
  }
  void
  TearDown () override
  {
    mudrak_capabilities_finalize (nullptr);
  }
};

inline std::set<std::string>
members (const MudrakCapabilitySet *set)
{
  std::set<std::string> out;
  mudrak_capability_set_foreach (
      set, [] (const gchar *f, gpointer data) { static_cast<std::set<std::string> *> (data)->insert (f); },
      &out);
  return out;
}

#endif
