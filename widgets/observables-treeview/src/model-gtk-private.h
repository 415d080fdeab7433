// The records behind the tree model and its trackers, shared by the two
// halves of the library.
#ifndef XEISKELM_MODEL_GTK_PRIVATE_H
#define XEISKELM_MODEL_GTK_PRIVATE_H

#include <xeiskelm/model-gtk-tree-model.h>

// The common head of both tracker types.
struct TrackerInstance {
  GTypeInstance parent_instance;
  gint ref_count;
};

struct TrackerClass {
  GTypeClass parent_class;
  void (*finalize) (TrackerInstance *self);
};

struct _ModelGtkListTracker {
  TrackerInstance base;
  // The row whose column 0 this list is, NULL for the top level (not
  // held); the owning model (not held), NULL once the owner let go.
  ModelGtkDictionaryTracker *parent;
  ModelGtkTreeModel *model;
  ModelList *source;
  gulong source_handler;
  guint length;
  bool length_exposed;
  // The chain of rows; each row holds the next.
  ModelGtkDictionaryTracker *first;
  // Index to row (held), rebuilt after each complete change.
  ModelGtkDictionaryTracker **children;
  guint n_children;
  // During a change: the chain slot where it applies and its position.
  ModelGtkDictionaryTracker **link;
  guint link_position;
  // Set while a change is being applied and announced; the changes that
  // the handlers of its row signals make meanwhile wait in @pending (a
  // queue of records of the trackers' own), in their order.
  bool applying;
  GQueue *pending;
};

struct _ModelGtkDictionaryTracker {
  TrackerInstance base;
  ModelGtkListTracker *siblings; // not held; NULL once out of the list
  ModelGtkDictionaryTracker *next;
  guint index;
  bool references_made;
  // Asked for its values or rows while its list had changes waiting.
  bool asked_early;
  ModelReference **references;
  gulong *handlers;
  guint n_references;
  ModelGtkListTracker *list_tracker;
};

// The model's side for the trackers.
const GType *model_gtk_tree_model_peek_types (ModelGtkTreeModel *model, gint *n_types);
// The model a list tracker announces its rows to: its own while its whole
// chain of ancestors is still in the model, else NULL.
ModelGtkTreeModel *model_gtk_list_tracker_peek_model (ModelGtkListTracker *);
// The owner lets go of a tracker: it stops following its source and
// announcing anything.
void model_gtk_list_tracker_detach (ModelGtkListTracker *self);

#endif
