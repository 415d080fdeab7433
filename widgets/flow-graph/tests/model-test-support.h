// Small helpers of the model tests: docks of a given value, a recorder of
// the signals a dock emits, and the check that calls with a bad argument are
// refused with a critical warning.  The editor's tests use them too.
#ifndef XERROWAN_TESTS_MODEL_TEST_SUPPORT_H
#define XERROWAN_TESTS_MODEL_TEST_SUPPORT_H

#include <xerrowan/lopryx-node.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace model_test {

inline LopryxSimpleSource *
int_source (int v, const char *name = nullptr)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_INT);
  g_value_set_int (&value, v);
  LopryxSimpleSource *s = lopryx_simple_source_new (&value);
  g_value_unset (&value);
  if (name)
    lopryx_dock_set_name (LOPRYX_DOCK (s), name);
  return s;
}

inline LopryxSimpleSink *
int_sink (int v, const char *name = nullptr)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_INT);
  g_value_set_int (&value, v);
  LopryxSimpleSink *s = lopryx_simple_sink_new (&value);
  g_value_unset (&value);
  if (name)
    lopryx_dock_set_name (LOPRYX_DOCK (s), name);
  return s;
}

inline LopryxSimpleSink *
string_sink (const char *v)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_STRING);
  g_value_set_string (&value, v);
  LopryxSimpleSink *s = lopryx_simple_sink_new (&value);
  g_value_unset (&value);
  return s;
}

inline bool
set_int (LopryxSimpleSource *s, int v, GError **error = nullptr)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_INT);
  g_value_set_int (&value, v);
  bool ok = lopryx_simple_source_set_value (s, &value, error);
  g_value_unset (&value);
  return ok;
}

inline int
int_of (gpointer dock)
{
  return g_value_get_int (lopryx_dock_get_val (LOPRYX_DOCK (dock)));
}

// Records "linked", "unlinked" and "changed" of one dock as "linked",
// "unlinked" and "changed" words, with the other end for the first two.
class SignalLog {
public:
  explicit SignalLog (gpointer dock) : dock_ (G_OBJECT (dock))
  {
    ids_.push_back (g_signal_connect (dock_, "linked", G_CALLBACK (on_linked), this));
    ids_.push_back (g_signal_connect (dock_, "unlinked", G_CALLBACK (on_unlinked), this));
    ids_.push_back (g_signal_connect (dock_, "changed", G_CALLBACK (on_changed), this));
    // A test may let the dock go before the log: then nothing is left to
    // disconnect.
    g_object_add_weak_pointer (dock_, reinterpret_cast<gpointer *> (&dock_));
  }
  ~SignalLog ()
  {
    if (dock_ == nullptr)
      return;
    for (gulong id : ids_)
      g_signal_handler_disconnect (dock_, id);
    g_object_remove_weak_pointer (dock_, reinterpret_cast<gpointer *> (&dock_));
  }
  SignalLog (const SignalLog &) = delete;
  SignalLog &operator= (const SignalLog &) = delete;

  int
  count (const std::string &what) const
  {
    int n = 0;
    for (const auto &e : events)
      n += e.first == what;
    return n;
  }

  std::vector<std::pair<std::string, gpointer>> events;

private:
  static void
  on_linked (GObject *, GObject *other, SignalLog *self)
  {
    self->events.emplace_back ("linked", other);
  }
  static void
  on_unlinked (GObject *, GObject *other, SignalLog *self)
  {
    self->events.emplace_back ("unlinked", other);
  }
  static void
  on_changed (GObject *, SignalLog *self)
  {
    self->events.emplace_back ("changed", nullptr);
  }
  GObject *dock_;
  std::vector<gulong> ids_;
};

// A call that an argument check refuses, and the condition its critical
// warning names.
struct RefusedCall {
  std::function<void ()> call;
  const char *condition;
};

// Makes each call in turn, each after @clear: each must leave exactly one
// line in @lines, the warning that names its condition in quotes.
inline void
expect_refused (const std::vector<RefusedCall> &calls, std::vector<std::string> &lines,
    const std::function<void ()> &clear)
{
  for (const RefusedCall &c : calls)
    {
      clear ();
      c.call ();
      ASSERT_EQ (lines.size (), 1u) << c.condition;
      EXPECT_NE (lines[0].find (std::string ("'") + c.condition + "'"), std::string::npos) << lines[0];
    }
}

} // namespace model_test

#endif
