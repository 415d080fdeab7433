/* Per-object data slots.  */
#include "registry.h"
#include "utils.h"

const struct registry_data *
registry_key_register (struct registry_data_registry *registry,
		       registry_data_callback *save,
		       registry_data_callback *free)
{
  struct registry_data_registration **curr = &registry->registrations;
  while (*curr != nullptr)
    curr = &(*curr)->next;

  *curr = (struct registry_data_registration *) mem_alloc_checked (
    sizeof (struct registry_data_registration));
  (*curr)->next = nullptr;
  (*curr)->data = (struct registry_data *) mem_alloc_checked (
    sizeof (struct registry_data));
  (*curr)->data->index = registry->num_registrations++;
  (*curr)->data->save = save;
  (*curr)->data->free = free;
  return (*curr)->data;
}

void
registry_alloc_data (struct registry_data_registry *registry,
		     struct registry_fields *fields)
{
  kez_assert (fields->data == NULL);
  fields->num_data = registry->num_registrations;
  fields->data
    = (void **) mem_calloc_checked (fields->num_data + 1, sizeof (void *));
}

void
registry_set_data (struct registry_fields *fields,
		   const struct registry_data *data, void *value)
{
  kez_assert (data->index < fields->num_data);
  fields->data[data->index] = value;
}

void *
registry_data (struct registry_fields *fields,
	       const struct registry_data *data)
{
  kez_assert (data->index < fields->num_data);
  return fields->data[data->index];
}

void *
registry_data_if_any (struct registry_fields *fields,
		      const struct registry_data *data)
{
  if (data->index >= fields->num_data)
    return nullptr;
  return registry_data (fields, data);
}

void
registry_set_data_growing (struct registry_data_registry *registry,
			   struct registry_fields *fields,
			   const struct registry_data *data, void *value)
{
  if (data->index >= fields->num_data)
    {
      unsigned wanted = registry->num_registrations;
      fields->data = (void **) mem_realloc_checked (
	fields->data, (wanted + 1) * sizeof (void *));
      for (unsigned i = fields->num_data; i <= wanted; i++)
	fields->data[i] = nullptr;
      fields->num_data = wanted;
    }
  registry_set_data (fields, data, value);
}

void
registry_clear_data (struct registry_data_registry *registry,
		     registry_callback_adaptor *adaptor, void *container,
		     struct registry_fields *fields)
{
  kez_assert (fields->data != NULL);

  /* First the save actions, so that a later key's save may still read an
     earlier key's data; then the free actions.  */
  struct registry_data_registration *r;
  unsigned i;
  for (r = registry->registrations, i = 0;
       i < fields->num_data && r != nullptr; r = r->next, i++)
    if (fields->data[i] != nullptr && r->data->save != nullptr)
      adaptor (r->data->save, container, fields->data[i]);
  for (r = registry->registrations, i = 0;
       i < fields->num_data && r != nullptr; r = r->next, i++)
    if (fields->data[i] != nullptr && r->data->free != nullptr)
      adaptor (r->data->free, container, fields->data[i]);

  memset (fields->data, 0, fields->num_data * sizeof (void *));
}

void
registry_container_free_data (struct registry_data_registry *registry,
			      registry_callback_adaptor *adaptor,
			      void *container, struct registry_fields *fields)
{
  kez_assert_as (fields->data != nullptr, __func__, "*rdata != NULL");
  registry_clear_data (registry, adaptor, container, fields);
  mem_free (fields->data);
  fields->data = nullptr;
}
