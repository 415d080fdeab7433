// Value objects, simple references and reference helpers.
#include <xehalder/model-reference.h>

#include <climits>
#include <cmath>

#include "model-test-support.h"

using model_test::Counter;
using model_test::ExpectCritical;
using model_test::Watch;

namespace {

// The initializer runs before main, so the environment is registered before a test starts.
// Googletest takes ownership of the pointer, so nothing here may delete it.
auto *fatal_warnings = ::testing::AddGlobalTestEnvironment (new model_test::FatalWarnings);

TEST (ModelValues, TypesAndTheirParents)
{
  struct {
    GType type, parent;
    bool abstract;
  } cases[] = {
    { MODEL_TYPE_OBJECT, G_TYPE_OBJECT, true },
    { MODEL_TYPE_STRING, MODEL_TYPE_OBJECT, false },
    { MODEL_TYPE_INTEGER, MODEL_TYPE_OBJECT, false },
    { MODEL_TYPE_FLOAT, MODEL_TYPE_OBJECT, false },
    { MODEL_TYPE_BOOLEAN, MODEL_TYPE_OBJECT, false },
    { MODEL_TYPE_REFERENCE, G_TYPE_OBJECT, true },
    { MODEL_TYPE_SIMPLE_REFERENCE, MODEL_TYPE_REFERENCE, false },
    { MODEL_TYPE_REFERENCE_HELPER, G_TYPE_OBJECT, false },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (g_type_parent (c.type), c.parent) << g_type_name (c.type);
      // The comparison with FALSE turns the gboolean result into a bool, which is what the table's
      // field holds.
      EXPECT_EQ (G_TYPE_IS_ABSTRACT (c.type) != FALSE, c.abstract) << g_type_name (c.type);
    }
  EXPECT_STREQ (g_type_name (MODEL_TYPE_SIMPLE_REFERENCE), "ModelSimpleReference");
}

TEST (ModelValues, HoldWhatTheyWereMadeWith)
{
  // The two escaped bytes are one UTF-8 character, so the text has six bytes before its
  // terminator. It is an array, not a pointer to a literal, because the next step but one writes
  // to it.
  char text[] = "h\xc3\xa9llo";
  ModelObject *s = model_string_new (text);
  // Changing the caller's buffer after construction shows that the object keeps a copy of its own:
  // it must still read back with the 'h'.
  text[0] = 'X';
  EXPECT_STREQ (model_string_peek (s), "h\xc3\xa9llo");
  gchar *copy = model_string_get (s);
  EXPECT_STREQ (copy, "h\xc3\xa9llo");
  // The get form returns a duplicate that the caller releases with g_free, while the peek form
  // returns another pointer, which is not freed here.
  EXPECT_NE (copy, model_string_peek (s));
  g_free (copy);
  g_object_unref (s);

  for (gint v : { 0, -1, 42, INT_MIN, INT_MAX })
    {
      ModelObject *i = model_integer_new (v);
      EXPECT_EQ (model_integer_get (i), v);
      g_object_unref (i);
    }
  // Exact comparison is right here because each value is stored and read back without arithmetic.
  for (gdouble v : { 0.0, -0.5, 1e300, -HUGE_VAL })
    {
      ModelObject *f = model_float_new (v);
      EXPECT_EQ (model_float_get (f), v);
      g_object_unref (f);
    }
  // NaN is unequal even to itself, so it cannot join the loop above and needs isnan.
  ModelObject *nan = model_float_new (NAN);
  EXPECT_TRUE (std::isnan (model_float_get (nan)));
  g_object_unref (nan);
  // The list type is spelled out because TRUE expands to a negation, which is a bool in C++, while
  // FALSE is an int; a bare braced list of both would not deduce one type.
  for (gboolean v : std::initializer_list<gboolean>{ FALSE, TRUE })
    {
      ModelObject *b = model_boolean_new (v);
      EXPECT_EQ (model_boolean_get (b), v);
      g_object_unref (b);
    }
}

TEST (ModelValues, ArgumentChecks)
{
  {
    // The inner block ends the expectation's lifetime right after the call it covers. The same
    // shape is used for the other checks.
    ExpectCritical c ("Model", "*value != NULL*");
    EXPECT_EQ (model_string_new (NULL), nullptr);
  }
  ModelObject *i = model_integer_new (7);
  {
    ExpectCritical c ("Model", "*MODEL_IS_STRING (object)*");
    EXPECT_EQ (model_string_get (i), nullptr);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_STRING (object)*");
    EXPECT_EQ (model_string_peek (i), nullptr);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_FLOAT (object)*");
    // The fallback 0.0 is also a valid value, so the return alone cannot tell failure from
    // success; the critical does.
    EXPECT_EQ (model_float_get (i), 0.0);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_BOOLEAN (object)*");
    EXPECT_EQ (model_boolean_get (i), FALSE);
  }
  // The integer getter needs an object of another type, since the integer used so far would pass
  // its check.
  ModelObject *b = model_boolean_new (TRUE);
  {
    ExpectCritical c ("Model", "*MODEL_IS_INTEGER (object)*");
    EXPECT_EQ (model_integer_get (b), 0);
  }
  g_object_unref (b);
  g_object_unref (i);
  {
    ExpectCritical c ("Model", "*MODEL_IS_REFERENCE (reference)*");
    EXPECT_EQ (model_reference_get_value (NULL), nullptr);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_REFERENCE (reference)*");
    model_reference_changed (NULL);
  }
}

TEST (ModelSimpleReference, SetEmitsOnlyForAnotherObject)
{
  ModelObject *one = model_integer_new (1);
  ModelSimpleReference *simple = model_simple_reference_new (one);
  ModelReference *reference = MODEL_REFERENCE (simple);
  {
    // The counter lives in an inner block so that it is destroyed before the reference it watches
    // is released at the end.
    Counter changed (simple, "changed");
    ModelObject *got = model_reference_get_value (reference);
    EXPECT_EQ (got, one);
    // Reading the value gives the caller a reference to release. If it were kept, the old value
    // would outlive its replacement and the release check below would fail.
    g_object_unref (got);

    model_simple_reference_set (simple, one);
    EXPECT_EQ (changed.count, 0);

    Watch old (one);
    g_object_unref (one);
    EXPECT_TRUE (old.alive ());
    // Setting compares object identity, not content: this makes a second integer object that also
    // holds 1, so the count goes from 0 to 1.
    model_simple_reference_set_integer (simple, 1);
    EXPECT_EQ (changed.count, 1) << "an equal value is another object";
    EXPECT_FALSE (old.alive ()) << "the old value is released";

    model_simple_reference_set (simple, NULL);
    EXPECT_EQ (changed.count, 2);
    EXPECT_EQ (model_reference_get_value (reference), nullptr);
    // NULL over NULL is no change, so the count stays at 2.
    model_simple_reference_set (simple, NULL);
    EXPECT_EQ (changed.count, 2);

    // An explicit call emits even though the value is still NULL, taking the count from 2 to 3.
    model_reference_changed (reference);
    EXPECT_EQ (changed.count, 3);
  }
  g_object_unref (simple);
}

TEST (ModelSimpleReference, TypedConstructorsAndSetters)
{
  ModelSimpleReference *s = model_simple_reference_new_string ("a");
  ModelObject *v = model_reference_get_value (MODEL_REFERENCE (s));
  EXPECT_STREQ (model_string_peek (v), "a");
  // The typed constructor keeps no reference of its own to the value.
  Watch value (v);
  // This leaves the simple reference as the sole holder, so replacing the string next must
  // finalize it.
  g_object_unref (v);
  model_simple_reference_set_string (s, "b");
  EXPECT_FALSE (value.alive ());
  v = model_reference_get_value (MODEL_REFERENCE (s));
  EXPECT_STREQ (model_string_peek (v), "b");
  g_object_unref (v);
  // The value's type is not fixed by the constructor: the same reference goes from string to float
  // to boolean.
  model_simple_reference_set_float (s, 2.5);
  v = model_reference_get_value (MODEL_REFERENCE (s));
  EXPECT_EQ (model_float_get (v), 2.5);
  g_object_unref (v);
  model_simple_reference_set_boolean (s, TRUE);
  v = model_reference_get_value (MODEL_REFERENCE (s));
  EXPECT_TRUE (model_boolean_get (v));
  g_object_unref (v);
  g_object_unref (s);

  // The references are created while the table is initialized, and the loop releases each one.
  // G_TYPE_NONE marks the entry that must have no value.
  struct {
    ModelSimpleReference *reference;
    GType type;
  } made[] = {
    { model_simple_reference_new_integer (3), MODEL_TYPE_INTEGER },
    { model_simple_reference_new_float (3.0), MODEL_TYPE_FLOAT },
    { model_simple_reference_new_boolean (FALSE), MODEL_TYPE_BOOLEAN },
    { model_simple_reference_new (NULL), G_TYPE_NONE },
  };
  for (const auto &m : made)
    {
      v = model_reference_get_value (MODEL_REFERENCE (m.reference));
      if (m.type == G_TYPE_NONE)
        EXPECT_EQ (v, nullptr);
      else
        EXPECT_EQ (G_OBJECT_TYPE (v), m.type);
      // The last entry yields NULL, which g_object_unref would reject with a critical.
      if (v)
        g_object_unref (v);
      g_object_unref (m.reference);
    }
}

TEST (ModelSimpleReference, ArgumentChecks)
{
  {
    ExpectCritical c ("Model", "*value != NULL*");
    EXPECT_EQ (model_simple_reference_new_string (NULL), nullptr);
  }
  GObject *other = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  {
    ExpectCritical c ("Model", "*value == NULL || MODEL_IS_OBJECT (value)*");
    // The plain C cast does no run-time type check, so the wrong object reaches the function's own
    // check without an earlier cast warning.
    EXPECT_EQ (model_simple_reference_new ((ModelObject *) other), nullptr);
  }
  ModelSimpleReference *simple = model_simple_reference_new_integer (1);
  {
    ExpectCritical c ("Model", "*value == NULL || MODEL_IS_OBJECT (value)*");
    model_simple_reference_set (simple, (ModelObject *) other);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_SIMPLE_REFERENCE (simple)*");
    // A NULL value is allowed, so only the first argument can trigger this critical.
    model_simple_reference_set (NULL, NULL);
  }
  g_object_unref (simple);
  g_object_unref (other);
}

TEST (ModelReferenceHelper, SetWithoutReferenceIsSilent)
{
  GObject *owner = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  ModelReferenceHelper *helper = model_reference_helper_new_string (owner, "x");
  // No reference has been handed out yet, so the new value is stored with nobody to notify; the
  // first reference obtained below must read "y", not "x".
  model_reference_helper_set_string (helper, "y");
  ModelReference *reference = model_reference_helper_get_reference (helper);
  ModelObject *v = model_reference_get_value (reference);
  EXPECT_STREQ (model_string_peek (v), "y");
  g_object_unref (v);
  {
    Counter changed (reference, "changed");
    model_reference_helper_set_integer (helper, 5);
    EXPECT_EQ (changed.count, 1);
    v = model_reference_get_value (reference);
    EXPECT_EQ (model_integer_get (v), 5);
    // The object just read is handed back while the test still holds it, so identity is unchanged
    // and no signal follows.
    model_reference_helper_set (helper, v);
    EXPECT_EQ (changed.count, 1) << "the same object again";
    g_object_unref (v);
    model_reference_helper_set (helper, NULL);
    EXPECT_EQ (changed.count, 2);
    EXPECT_EQ (model_reference_get_value (reference), nullptr);
  }
  g_object_unref (reference);

  // Once the reference is gone, setting is silent again and the next
  // reference sees the new value.
  model_reference_helper_set_boolean (helper, TRUE);
  reference = model_reference_helper_get_reference (helper);
  v = model_reference_get_value (reference);
  EXPECT_TRUE (model_boolean_get (v));
  g_object_unref (v);
  g_object_unref (reference);
  g_object_unref (helper);
  g_object_unref (owner);
}

TEST (ModelReferenceHelper, HandsOutOneReferenceThatHoldsTheOwner)
{
  GObject *owner = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  Watch owner_alive (owner);
  ModelReferenceHelper *helper = model_reference_helper_new_float (owner, 1.5);
  ModelReference *first = model_reference_helper_get_reference (helper);
  ModelReference *second = model_reference_helper_get_reference (helper);
  // Both calls return the same object, but each adds a reference, so two releases are needed
  // before it can go away.
  EXPECT_EQ (first, second);
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (first), "ModelReferenceHelperReference");
  g_object_unref (second);
  // The test's own reference to the owner ends here; from now on only the handed-out reference
  // keeps it alive.
  g_object_unref (owner);
  EXPECT_TRUE (owner_alive.alive ()) << "the reference holds the owner";
  Watch reference_alive (first);
  g_object_unref (first);
  // The helper still exists at this point, so this shows that it does not keep its reference
  // alive. Finalizing the reference in turn releases the owner.
  EXPECT_FALSE (reference_alive.alive ());
  EXPECT_FALSE (owner_alive.alive ());
  g_object_unref (helper);
}

TEST (ModelReferenceHelper, HelperDoesNotHoldItsOwner)
{
  GObject *owner = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  Watch owner_alive (owner);
  ModelReferenceHelper *helper = model_reference_helper_new (owner, NULL);
  g_object_unref (owner);
  EXPECT_FALSE (owner_alive.alive ());
  // The helper is released after its owner has been finalized, so its teardown must not depend on
  // the owner.
  g_object_unref (helper);
}

TEST (ModelReferenceHelper, DestroyedWhileItsReferenceLives)
{
  GObject *owner = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  ModelReferenceHelper *helper = model_reference_helper_new_integer (owner, 11);
  ModelReference *reference = model_reference_helper_get_reference (helper);
  // The pattern has no wildcards and includes both addresses, so the message must name exactly
  // this helper and this reference.
  gchar *pattern = g_strdup_printf ("a ModelReferenceHelper (%p) is being destroyed but there is still an "
                                    "outstanding ModelReference (%p) -- leaking memory in order to avoid "
                                    "future heap corruption.",
      (void *) helper, (void *) reference);
  {
    ExpectCritical c ("Model", pattern);
    g_object_unref (helper);
  }
  // The string is freed after the block because the expectation was given this pointer and lives
  // until the block ends.
  g_free (pattern);
  // The reference must stay usable after the helper's last release: it still yields the integer
  // 11.
  ModelObject *v = model_reference_get_value (reference);
  EXPECT_EQ (model_integer_get (v), 11);
  g_object_unref (v);
  g_object_unref (reference);
  g_object_unref (owner);
}

TEST (ModelReferenceHelper, ArgumentChecks)
{
  {
    ExpectCritical c ("Model", "*G_IS_OBJECT (owner)*");
    EXPECT_EQ (model_reference_helper_new (NULL, NULL), nullptr);
  }
  GObject *owner = G_OBJECT (g_object_new (G_TYPE_OBJECT, NULL));
  {
    ExpectCritical c ("Model", "*value != NULL*");
    EXPECT_EQ (model_reference_helper_new_string (owner, NULL), nullptr);
  }
  {
    ExpectCritical c ("Model", "*value == NULL || MODEL_IS_OBJECT (value)*");
    // The owner is a valid GObject and passes the first check, but it is not a model object, so it
    // fails as the value.
    EXPECT_EQ (model_reference_helper_new (owner, (ModelObject *) owner), nullptr);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_REFERENCE_HELPER (helper)*");
    model_reference_helper_set (NULL, NULL);
  }
  {
    ExpectCritical c ("Model", "*MODEL_IS_REFERENCE_HELPER (helper)*");
    EXPECT_EQ (model_reference_helper_get_reference (NULL), nullptr);
  }
  g_object_unref (owner);
}

} // namespace
