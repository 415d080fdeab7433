// Shared by the data model's tests and the tree-model adapters' tests:
// every critical or warning that a test does not expect ends the test
// program, and helpers watch objects and signals.
#ifndef XEHALDER_TESTS_MODEL_TEST_SUPPORT_H
#define XEHALDER_TESTS_MODEL_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <glib-object.h>

#include <string>

namespace model_test {

class FatalWarnings : public ::testing::Environment {
public:
  void
  SetUp () override
  {
    g_log_set_always_fatal (static_cast<GLogLevelFlags> (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  }
};

// Expects exactly one critical whose text matches the glob @pattern while
// the enclosing scope runs.
class ExpectCritical {
public:
  explicit ExpectCritical (const char *domain, const char *pattern)
  {
    g_test_expect_message (domain, G_LOG_LEVEL_CRITICAL, pattern);
  }
  ~ExpectCritical ()
  {
    g_test_assert_expected_messages ();
  }
  ExpectCritical (const ExpectCritical &) = delete;
  ExpectCritical &operator= (const ExpectCritical &) = delete;
};

// Tells whether an object is still alive.
class Watch {
  GObject *object;

public:
  explicit Watch (gpointer instance) : object (G_OBJECT (instance))
  {
    g_object_add_weak_pointer (object, reinterpret_cast<gpointer *> (&object));
  }
  ~Watch ()
  {
    if (object)
      g_object_remove_weak_pointer (object, reinterpret_cast<gpointer *> (&object));
  }
  Watch (const Watch &) = delete;
  Watch &operator= (const Watch &) = delete;
  bool
  alive () const
  {
    return object != nullptr;
  }
};

// Counts the emissions of a signal without arguments.
class Counter {
  gpointer instance;
  gulong id;

  static void
  bump (gpointer, gpointer data)
  {
    static_cast<Counter *> (data)->count++;
  }

public:
  int count = 0;
  Counter (gpointer instance, const char *signal) : instance (instance)
  {
    id = g_signal_connect (instance, signal, G_CALLBACK (bump), this);
  }
  ~Counter ()
  {
    g_signal_handler_disconnect (instance, id);
  }
  Counter (const Counter &) = delete;
  Counter &operator= (const Counter &) = delete;
};

} // namespace model_test

#endif
