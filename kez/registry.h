/* Per-object data slots.  Each kind of container (BFDs, object files,
   program spaces and address spaces, inferiors) has one registry of keys,
   registered at start-up; each container holds one slot per key that
   existed when its slots were allocated.  */
#ifndef KEZ_REGISTRY_H
#define KEZ_REGISTRY_H

#include "defs.h"

/* A save or free action, called with the container and the slot's
   value.  */
typedef void registry_data_callback (void *container, void *value);

struct registry_data
{
  unsigned index;
  registry_data_callback *save;
  registry_data_callback *free;
};

struct registry_data_registration
{
  struct registry_data *data;
  struct registry_data_registration *next;
};

struct registry_data_registry
{
  struct registry_data_registration *registrations;
  unsigned num_registrations;
};

/* The slots of one container.  */
struct registry_fields
{
  void **data;
  unsigned num_data;
};

/* Calls an action on a container of the registry's kind.  */
typedef void registry_callback_adaptor (registry_data_callback *func,
					void *container, void *data);

const struct registry_data *
registry_key_register (struct registry_data_registry *registry,
		       registry_data_callback *save,
		       registry_data_callback *free);
void registry_alloc_data (struct registry_data_registry *registry,
			  struct registry_fields *fields);
void registry_set_data (struct registry_fields *fields,
			const struct registry_data *data, void *value);
void *registry_data (struct registry_fields *fields,
		     const struct registry_data *data);
/* For containers made before some keys were registered: the slot of
   DATA, or null when the container has none for it yet; and setting it,
   growing the slots to every key of REGISTRY first when needed.  */
void *registry_data_if_any (struct registry_fields *fields,
			    const struct registry_data *data);
void registry_set_data_growing (struct registry_data_registry *registry,
				struct registry_fields *fields,
				const struct registry_data *data, void *value);
/* Run the save actions, then the free actions, of every set slot in key
   order, and clear the slots.  */
void registry_clear_data (struct registry_data_registry *registry,
			  registry_callback_adaptor *adaptor, void *container,
			  struct registry_fields *fields);
/* registry_clear_data, then free the slots.  */
void registry_container_free_data (struct registry_data_registry *registry,
				   registry_callback_adaptor *adaptor,
				   void *container,
				   struct registry_fields *fields);

#endif
