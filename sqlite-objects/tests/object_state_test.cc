// What the library reads of an object's own state to skip work: whether a
// handler may listen to it, and whether its data holds anything of others.
#include "jaskel-private.h"
#include <gtest/gtest.h>

namespace {

// The three callbacks stay empty because the tests look only at whether something is registered,
// not at what it does.
void
ignore_notify (GObject *, GParamSpec *, gpointer)
{
}

void
ignore_weak (gpointer, GObject *)
{
}

void
ignore_toggle (gpointer, GObject *, gboolean)
{
}

// A plain GObject brings no handlers or data from a subclass, so what the tests find was put there
// by the case.
GObject *
new_object ()
{
  return (GObject *) g_object_new (G_TYPE_OBJECT, NULL);
}

} // namespace

/* However a handler is connected, the object may have handlers from then
 * on, even once the handler is gone. */
TEST (ObjectStateTest, ConnectedHandlerIsAlwaysSeen)
{
  struct Case {
    const char *what;
    // The lambdas capture nothing, so they convert to plain function pointers. The second object
    // is used by the one case that ties the handler to it.
    void (*connect) (GObject *obj, GObject *other);
  } cases[] = {
    { "plain", [] (GObject *obj,
                   GObject *) { g_signal_connect (obj, "notify", G_CALLBACK (ignore_notify), NULL); } },
    { "detailed",
        [] (GObject *obj, GObject *) {
          // The detail names no property of the object, so this handler would not run for any real
          // notification; it counts all the same.
          g_signal_connect (obj, "notify::nothing", G_CALLBACK (ignore_notify), NULL);
        } },
    { "watched by another object",
        [] (GObject *obj, GObject *other) {
          g_signal_connect_object (obj, "notify", G_CALLBACK (ignore_notify), other, (GConnectFlags) 0);
        } },
    { "closure",
        [] (GObject *obj, GObject *) {
          // The new closure has a floating reference, which connecting takes over, so nothing is
          // released here.
          g_signal_connect_closure (
              obj, "notify", g_cclosure_new (G_CALLBACK (ignore_notify), NULL, NULL), FALSE);
        } },
    { "disconnected again",
        [] (GObject *obj, GObject *) {
          g_signal_handler_disconnect (
              obj, g_signal_connect (obj, "notify", G_CALLBACK (ignore_notify), NULL));
        } },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      GObject *obj = new_object (), *other = new_object ();
      c.connect (obj, other);
      EXPECT_TRUE (jaskel_object_may_have_handlers (obj));
      g_object_unref (obj);
      g_object_unref (other);
    }
}

/* Anything attached to an object counts as its data, except the two
 * entries the caller names. */
TEST (ObjectStateTest, DataOfOthersIsSeen)
{
  GQuark own = g_quark_from_static_string ("object-state-test-own");
  // The lambdas receive only own and look this one up again by its text, which gives the same
  // quark.
  GQuark also_own = g_quark_from_static_string ("object-state-test-also-own");
  struct Case {
    const char *what;
    void (*attach) (GObject *obj, GQuark own);
    gboolean carries;
  } cases[] = {
    { "nothing", [] (GObject *, GQuark) {}, FALSE },
    { "the ignored entry alone", [] (GObject *obj, GQuark own) { g_object_set_qdata (obj, own, obj); },
        FALSE },
    { "both ignored entries",
        [] (GObject *obj, GQuark own) {
          // The cases attach their entries in different orders, with the foreign one first, last
          // or in between, so an answer that depended on position would fail.
          g_object_set_qdata (obj, g_quark_from_static_string ("object-state-test-also-own"), obj);
          g_object_set_qdata (obj, own, obj);
        },
        FALSE },
    { "both ignored entries and user data",
        [] (GObject *obj, GQuark own) {
          g_object_set_qdata (obj, own, obj);
          g_object_set_data (obj, "mark", obj);
          g_object_set_qdata (obj, g_quark_from_static_string ("object-state-test-also-own"), obj);
        },
        TRUE },
    { "user data", [] (GObject *obj, GQuark) { g_object_set_data (obj, "mark", obj); }, TRUE },
    { "user data beside the ignored entry",
        [] (GObject *obj, GQuark own) {
          g_object_set_qdata (obj, own, obj);
          g_object_set_data (obj, "mark", obj);
        },
        TRUE },
    { "user data set and removed",
        [] (GObject *obj, GQuark) {
          // Setting NULL removes the entry, and the answer goes back to FALSE. This differs from
          // handlers, which leave their mark after being disconnected.
          g_object_set_data (obj, "mark", obj);
          g_object_set_data (obj, "mark", NULL);
        },
        FALSE },
    { "weak reference", [] (GObject *obj, GQuark) { g_object_weak_ref (obj, ignore_weak, NULL); }, TRUE },
    { "weak location",
        [] (GObject *obj, GQuark) {
          // The location is static because the object still refers to it after the lambda has
          // returned; a local one would dangle.
          static GWeakRef ref;
          g_weak_ref_init (&ref, obj);
        },
        TRUE },
    { "toggle reference",
        [] (GObject *obj, GQuark) {
          // A toggle reference is a strong reference of its own. Dropping the ordinary one leaves
          // a single reference, as in the other cases.
          g_object_add_toggle_ref (obj, ignore_toggle, NULL);
          g_object_unref (obj);
        },
        TRUE },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      GObject *obj = new_object ();
      c.attach (obj, own);
      EXPECT_EQ (jaskel_object_carries_data (obj, own, also_own), c.carries);
      // Disposing runs the weak notifications while the object is still held; the unref then gives
      // up the last reference.
      g_object_run_dispose (obj);
      g_object_unref (obj);
    }
}
