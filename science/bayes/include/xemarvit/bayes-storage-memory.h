/* A token storage in memory. */
#ifndef XEMARVIT_BAYES_STORAGE_MEMORY_H
#define XEMARVIT_BAYES_STORAGE_MEMORY_H

#include <xemarvit/bayes-storage.h>

G_BEGIN_DECLS

#define BAYES_TYPE_STORAGE_MEMORY (bayes_storage_memory_get_type ())
#define BAYES_STORAGE_MEMORY(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), BAYES_TYPE_STORAGE_MEMORY, BayesStorageMemory))
#define BAYES_IS_STORAGE_MEMORY(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), BAYES_TYPE_STORAGE_MEMORY))

/* A BayesStorage keeping the counts in hash tables in memory; they are
 * lost with the object.  Not thread-safe. */
typedef struct _BayesStorageMemory BayesStorageMemory;
typedef struct _BayesStorageMemoryClass BayesStorageMemoryClass;
typedef struct _BayesStorageMemoryPrivate BayesStorageMemoryPrivate;
struct _BayesStorageMemory {
  GObject parent_instance;
  BayesStorageMemoryPrivate *priv;
};
struct _BayesStorageMemoryClass {
  GObjectClass parent_class;
};
GType bayes_storage_memory_get_type (void) G_GNUC_CONST;
/**
 * bayes_storage_memory_new:
 *
 * A new, empty storage.
 *
 * Returns: (transfer full): the storage
 */
BayesStorage *bayes_storage_memory_new (void);

G_END_DECLS

#endif
