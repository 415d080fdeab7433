/* Docks of the flow-graph model: typed connection points of nodes.  A source
 * feeds any number of sinks; a sink takes its value from at most one source. */
#ifndef XERROWAN_LOPRYX_DOCK_H
#define XERROWAN_LOPRYX_DOCK_H

#include <glib-object.h>

G_BEGIN_DECLS

typedef struct _LopryxNode LopryxNode;

#define LOPRYX_TYPE_DOCK (lopryx_dock_get_type ())
#define LOPRYX_DOCK(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_DOCK, LopryxDock))
#define LOPRYX_IS_DOCK(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_DOCK))
#define LOPRYX_DOCK_GET_INTERFACE(obj)                                                                       \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_DOCK, LopryxDockIface))

#define LOPRYX_TYPE_SOURCE (lopryx_source_get_type ())
#define LOPRYX_SOURCE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SOURCE, LopryxSource))
#define LOPRYX_IS_SOURCE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SOURCE))
#define LOPRYX_SOURCE_GET_INTERFACE(obj)                                                                     \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_SOURCE, LopryxSourceIface))

#define LOPRYX_TYPE_SINK (lopryx_sink_get_type ())
#define LOPRYX_SINK(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SINK, LopryxSink))
#define LOPRYX_IS_SINK(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SINK))
#define LOPRYX_SINK_GET_INTERFACE(obj)                                                                       \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_SINK, LopryxSinkIface))

typedef struct _LopryxDock LopryxDock;
typedef struct _LopryxDockIface LopryxDockIface;
typedef struct _LopryxSource LopryxSource;
typedef struct _LopryxSourceIface LopryxSourceIface;
typedef struct _LopryxSink LopryxSink;
typedef struct _LopryxSinkIface LopryxSinkIface;

/* Errors of docks and nodes. */
#define LOPRYX_NODE_ERROR (lopryx_node_error_quark ())
typedef enum {
  LOPRYX_NODE_ERROR_TYPE_MISMATCH,
  LOPRYX_NODE_ERROR_WRONG_VALUE_TYPE,
  LOPRYX_NODE_ERROR_ALREADY_HAS_DOCK,
  LOPRYX_NODE_ERROR_ALREADY_BOUND,
  LOPRYX_NODE_ERROR_NO_SUCH_DOCK,
  LOPRYX_NODE_ERROR_NO_VALID_VALUE
} LopryxNodeError;

GQuark lopryx_node_error_quark (void);

struct _LopryxDockIface {
  GTypeInterface parent_iface;
  void (*invalidate) (LopryxDock *self);
  gboolean (*is_linked) (LopryxDock *self);
  gboolean (*is_linked_to) (LopryxDock *self, LopryxDock *dock);
  gboolean (*link) (LopryxDock *self, LopryxDock *dock, GError **error);
  gboolean (*unlink) (LopryxDock *self, LopryxDock *dock, GError **error);
  gboolean (*unlink_all) (LopryxDock *self, GError **error);
  gchar *(*determine_typestring) (LopryxDock *self);
  gboolean (*has_same_type) (LopryxDock *self, LopryxDock *other);
  const gchar *(*get_name) (LopryxDock *self);
  void (*set_name) (LopryxDock *self, const gchar *value);
  const gchar *(*get_typename) (LopryxDock *self);
  void (*set_typename) (LopryxDock *self, const gchar *value);
  gboolean (*get_highlight) (LopryxDock *self);
  void (*set_highlight) (LopryxDock *self, gboolean value);
  gboolean (*get_active) (LopryxDock *self);
  void (*set_active) (LopryxDock *self, gboolean value);
  LopryxNode *(*get_node) (LopryxDock *self);
  void (*set_node) (LopryxDock *self, LopryxNode *value);
  GValue *(*get_val) (LopryxDock *self);
  void (*set_val) (LopryxDock *self, GValue *value);
  GValue *(*get_initial) (LopryxDock *self);
  gboolean (*get_valid) (LopryxDock *self);
};

struct _LopryxSourceIface {
  GTypeInterface parent_iface;
  gboolean (*unlink_all) (LopryxSource *self, GError **error);
  GList *(*get_sinks) (LopryxSource *self);
};

struct _LopryxSinkIface {
  GTypeInterface parent_iface;
  LopryxSource *(*get_source) (LopryxSink *self);
};

GType lopryx_dock_get_type (void) G_GNUC_CONST;
GType lopryx_source_get_type (void) G_GNUC_CONST;
GType lopryx_sink_get_type (void) G_GNUC_CONST;

void lopryx_dock_invalidate (LopryxDock *self);
gboolean lopryx_dock_is_linked (LopryxDock *self);
gboolean lopryx_dock_is_linked_to (LopryxDock *self, LopryxDock *dock);
gboolean lopryx_dock_link (LopryxDock *self, LopryxDock *dock, GError **error);
gboolean lopryx_dock_unlink (LopryxDock *self, LopryxDock *dock, GError **error);
gboolean lopryx_dock_unlink_all (LopryxDock *self, GError **error);
gchar *lopryx_dock_determine_typestring (LopryxDock *self);
gboolean lopryx_dock_has_same_type (LopryxDock *self, LopryxDock *other);
const gchar *lopryx_dock_get_name (LopryxDock *self);
void lopryx_dock_set_name (LopryxDock *self, const gchar *value);
const gchar *lopryx_dock_get_typename (LopryxDock *self);
void lopryx_dock_set_typename (LopryxDock *self, const gchar *value);
gboolean lopryx_dock_get_highlight (LopryxDock *self);
void lopryx_dock_set_highlight (LopryxDock *self, gboolean value);
gboolean lopryx_dock_get_active (LopryxDock *self);
void lopryx_dock_set_active (LopryxDock *self, gboolean value);
LopryxNode *lopryx_dock_get_node (LopryxDock *self);
void lopryx_dock_set_node (LopryxDock *self, LopryxNode *value);
GValue *lopryx_dock_get_val (LopryxDock *self);
void lopryx_dock_set_val (LopryxDock *self, GValue *value);
GValue *lopryx_dock_get_initial (LopryxDock *self);
gboolean lopryx_dock_get_valid (LopryxDock *self);

gboolean lopryx_source_unlink_all (LopryxSource *self, GError **error);
GList *lopryx_source_get_sinks (LopryxSource *self);
LopryxSource *lopryx_sink_get_source (LopryxSink *self);

/* The simple source and sink. */
#define LOPRYX_TYPE_SIMPLE_SOURCE (lopryx_simple_source_get_type ())
#define LOPRYX_SIMPLE_SOURCE(obj)                                                                            \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SIMPLE_SOURCE, LopryxSimpleSource))
#define LOPRYX_IS_SIMPLE_SOURCE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SIMPLE_SOURCE))

#define LOPRYX_TYPE_SIMPLE_SINK (lopryx_simple_sink_get_type ())
#define LOPRYX_SIMPLE_SINK(obj)                                                                              \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SIMPLE_SINK, LopryxSimpleSink))
#define LOPRYX_IS_SIMPLE_SINK(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SIMPLE_SINK))

typedef struct _LopryxSimpleSource LopryxSimpleSource;
typedef struct _LopryxSimpleSourceClass LopryxSimpleSourceClass;
typedef struct _LopryxSimpleSourcePrivate LopryxSimpleSourcePrivate;
typedef struct _LopryxSimpleSink LopryxSimpleSink;
typedef struct _LopryxSimpleSinkClass LopryxSimpleSinkClass;
typedef struct _LopryxSimpleSinkPrivate LopryxSimpleSinkPrivate;

struct _LopryxSimpleSource {
  GObject parent_instance;
  LopryxSimpleSourcePrivate *priv;
  GValue *val;
  GValue *initial;
  gboolean valid;
  gchar *_typename;
};

struct _LopryxSimpleSourceClass {
  GObjectClass parent_class;
};

struct _LopryxSimpleSink {
  GObject parent_instance;
  LopryxSimpleSinkPrivate *priv;
  GValue *val;
  GValue *initial;
  gboolean valid;
  gchar *_typename;
  LopryxSource *source;
};

struct _LopryxSimpleSinkClass {
  GObjectClass parent_class;
};

GType lopryx_simple_source_get_type (void) G_GNUC_CONST;
LopryxSimpleSource *lopryx_simple_source_new (GValue *initial);
LopryxSimpleSource *lopryx_simple_source_construct (GType object_type, GValue *initial);
gboolean lopryx_simple_source_add_sink (LopryxSimpleSource *self, LopryxSink *s, GError **error);
gboolean lopryx_simple_source_remove_sink (LopryxSimpleSource *self, LopryxSink *s, GError **error);
void lopryx_simple_source_set_valid (LopryxSimpleSource *self);
gboolean lopryx_simple_source_set_value (LopryxSimpleSource *self, GValue *v, GError **error);

GType lopryx_simple_sink_get_type (void) G_GNUC_CONST;
LopryxSimpleSink *lopryx_simple_sink_new (GValue *initial);
LopryxSimpleSink *lopryx_simple_sink_construct (GType object_type, GValue *initial);
GValue *lopryx_simple_sink_get_value (LopryxSimpleSink *self, GError **error);

G_END_DECLS

#endif
