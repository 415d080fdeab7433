/* The environment a program is started with: a vector of NAME=VALUE
   strings.  */

#include "defs.h"
#include "program-environment.h"
#include "utils.h"

#include <cstring>

extern char **environ;

struct environment_vector *
environment_new (void)
{
  struct environment_vector *e = new environment_vector ();
  e->allocated = 10;
  e->vector
    = (char **) mem_zalloc_checked ((e->allocated + 1) * sizeof (char *));
  return e;
}

void
environment_free (struct environment_vector *e)
{
  if (e == nullptr)
    return;
  for (char **p = e->vector; *p != nullptr; p++)
    mem_free (*p);
  mem_free (e->vector);
  delete e;
}

static size_t
environment_count (const struct environment_vector *e)
{
  size_t n = 0;
  while (e->vector[n] != nullptr)
    n++;
  return n;
}

static void
environment_grow (struct environment_vector *e, size_t needed)
{
  if (needed <= e->allocated)
    return;
  size_t count = environment_count (e);
  e->vector = (char **) mem_realloc_checked (e->vector,
					     (needed + 1) * sizeof (char *));
  for (size_t i = count; i <= needed; i++)
    e->vector[i] = nullptr;
  e->allocated = needed;
}

void
environment_from_host (struct environment_vector *e)
{
  size_t count = 0;
  while (environ[count] != nullptr)
    count++;
  if (e->allocated < count)
    environment_grow (e,
		      count > e->allocated + 10 ? count : e->allocated + 10);
  for (size_t i = 0; i < count; i++)
    e->vector[i] = mem_strdup (environ[i]);
  e->vector[count] = nullptr;
}

char **
environment_strings (struct environment_vector *e)
{
  return e->vector;
}

/* The entry for NAME, or null.  */
static char **
environment_entry (struct environment_vector *e, const char *name)
{
  size_t len = strlen (name);
  for (char **p = e->vector; *p != nullptr; p++)
    if (strncmp (*p, name, len) == 0 && (*p)[len] == '=')
      return p;
  return nullptr;
}

const char *
environ_get_value (struct environment_vector *e, const char *name)
{
  char **entry = environment_entry (e, name);
  if (entry == nullptr)
    return nullptr;
  return *entry + strlen (name) + 1;
}

void
environment_set (struct environment_vector *e, const char *name,
		 const char *value)
{
  size_t len = strlen (name) + 1 + strlen (value) + 1;
  char *text = (char *) mem_alloc_checked (len);
  snprintf (text, len, "%s=%s", name, value);
  char **entry = environment_entry (e, name);
  if (entry != nullptr)
    {
      mem_free (*entry);
      *entry = text;
      return;
    }
  size_t count = environment_count (e);
  if (count == e->allocated)
    environment_grow (e, e->allocated + 10);
  e->vector[count] = text;
  e->vector[count + 1] = nullptr;
}

void
environment_unset (struct environment_vector *e, const char *name)
{
  char **entry = environment_entry (e, name);
  if (entry == nullptr)
    return;
  mem_free (*entry);
  for (char **p = entry; *p != nullptr; p++)
    p[0] = p[1];
}
