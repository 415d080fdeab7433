/* Per-object data slots.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "registry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class RegistryTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
};

// Shared by the callbacks below and never reset by the fixture, so a test must clear it before the
// call whose order it checks.
std::vector<std::string> actions;

// The callbacks read the slot value as a C string, so slots given to them must hold NUL-terminated
// text.
void
save_a (void *, void *value)
{
  actions.push_back (std::string ("save a ") + (const char *) value);
}
void
free_a (void *, void *value)
{
  actions.push_back (std::string ("free a ") + (const char *) value);
}
void
free_b (void *, void *value)
{
  actions.push_back (std::string ("free b ") + (const char *) value);
}
void
save_c (void *, void *value)
{
  actions.push_back (std::string ("save c ") + (const char *) value);
}

void
adaptor (registry_data_callback *func, void *container, void *data)
{
  func (container, data);
}

TEST_F (RegistryTest, SaveThenFreeInKeyOrder)
{
  struct registry_data_registry registry = { nullptr, 0 };
  const struct registry_data *a
    = registry_key_register (&registry, save_a, free_a);
  // Leaving out one callback each for b and c shows that a null save or free is skipped even when
  // the slot is set.
  const struct registry_data *b
    = registry_key_register (&registry, nullptr, free_b);
  const struct registry_data *c
    = registry_key_register (&registry, save_c, nullptr);
  EXPECT_EQ (a->index, 0u);
  EXPECT_EQ (c->index, 2u);

  struct registry_fields fields = { nullptr, 0 };
  registry_alloc_data (&registry, &fields);
  EXPECT_EQ (fields.num_data, 3u);
  EXPECT_EQ (registry_data (&fields, a), nullptr);
  registry_set_data (&fields, a, (void *) "1");
  registry_set_data (&fields, b, (void *) "2");
  registry_set_data (&fields, c, (void *) "3");
  EXPECT_STREQ ((const char *) registry_data (&fields, b), "2");

  actions.clear ();
  registry_clear_data (&registry, adaptor, nullptr, &fields);
  // Every save runs before the first free, so "save c 3" precedes "free a 1"; within each pass the
  // order is that of registration.
  EXPECT_EQ (actions, (std::vector<std::string>{ "save a 1", "save c 3",
						 "free a 1", "free b 2" }));
  EXPECT_EQ (registry_data (&fields, a), nullptr);

  /* Unset slots run nothing.  */
  actions.clear ();
  // Clearing nulls the slots but keeps the array, so b can be set again without another
  // allocation.
  registry_set_data (&fields, b, (void *) "4");
  registry_container_free_data (&registry, adaptor, nullptr, &fields);
  EXPECT_EQ (actions, (std::vector<std::string>{ "free b 4" }));
  EXPECT_EQ (fields.data, nullptr);
}

// EXPECT_DEATH matches what the child process writes to its real stderr. Calling this inside the
// death statement leaves the parent's streams alone.
void
to_real_stderr (void)
{
  stderr_stream = stderr_stream_create ();
  stdout_stream = stderr_stream;
}

TEST_F (RegistryTest, KeyAfterContainerHasNoSlot)
{
  struct registry_data_registry registry = { nullptr, 0 };
  registry_key_register (&registry, nullptr, nullptr);
  struct registry_fields fields = { nullptr, 0 };
  registry_alloc_data (&registry, &fields);
  // The container was sized for one key, so this key's index 1 fails the check 1 < 1.
  const struct registry_data *late
    = registry_key_register (&registry, nullptr, nullptr);
  EXPECT_DEATH (
    {
      to_real_stderr ();
      registry_data (&fields, late);
    },
    "registry_data: Assertion `data->index < fields->num_data'");
  // The first allocation still holds the array, and allocating over it must abort.
  EXPECT_DEATH (
    {
      to_real_stderr ();
      registry_alloc_data (&registry, &fields);
    },
    "registry_alloc_data: Assertion `fields->data == NULL'");
}

}
