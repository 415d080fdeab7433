/* Nodes of the flow-graph model: named elements that own source docks (their
 * outputs) and sink docks (their inputs). */
#ifndef XERROWAN_LOPRYX_NODE_H
#define XERROWAN_LOPRYX_NODE_H

#include <xerrowan/lopryx-dock.h>

G_BEGIN_DECLS

#define LOPRYX_TYPE_NODE (lopryx_node_get_type ())
#define LOPRYX_NODE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_NODE, LopryxNode))
#define LOPRYX_IS_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_NODE))
#define LOPRYX_NODE_GET_INTERFACE(obj)                                                                       \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_NODE, LopryxNodeIface))

typedef struct _LopryxNodeIface LopryxNodeIface;

struct _LopryxNodeIface {
  GTypeInterface parent_iface;
  void (*unlink_all) (LopryxNode *self);
  gboolean (*is_recursive_forward) (LopryxNode *self, LopryxNode *from, gboolean initial);
  gboolean (*is_recursive_backward) (LopryxNode *self, LopryxNode *from, gboolean initial);
  LopryxDock *(*get_dock) (LopryxNode *self, const gchar *name);
  gboolean (*has_dock) (LopryxNode *self, LopryxDock *dock);
  GList *(*get_sources) (LopryxNode *self);
  GList *(*get_sinks) (LopryxNode *self);
  gboolean (*add_source) (LopryxNode *self, LopryxSource *s, GError **error);
  gboolean (*remove_source) (LopryxNode *self, LopryxSource *s, GError **error);
  gboolean (*has_source) (LopryxNode *self, LopryxSource *s);
  gboolean (*add_sink) (LopryxNode *self, LopryxSink *s, GError **error);
  gboolean (*has_sink) (LopryxNode *self, LopryxSink *s);
  gboolean (*remove_sink) (LopryxNode *self, LopryxSink *s, GError **error);
  const gchar *(*get_name) (LopryxNode *self);
  void (*set_name) (LopryxNode *self, const gchar *value);
};

GType lopryx_node_get_type (void) G_GNUC_CONST;

void lopryx_node_unlink_all (LopryxNode *self);
gboolean lopryx_node_is_recursive_forward (LopryxNode *self, LopryxNode *from, gboolean initial);
gboolean lopryx_node_is_recursive_backward (LopryxNode *self, LopryxNode *from, gboolean initial);
LopryxDock *lopryx_node_get_dock (LopryxNode *self, const gchar *name);
gboolean lopryx_node_has_dock (LopryxNode *self, LopryxDock *dock);
GList *lopryx_node_get_sources (LopryxNode *self);
GList *lopryx_node_get_sinks (LopryxNode *self);
gboolean lopryx_node_add_source (LopryxNode *self, LopryxSource *s, GError **error);
gboolean lopryx_node_remove_source (LopryxNode *self, LopryxSource *s, GError **error);
gboolean lopryx_node_has_source (LopryxNode *self, LopryxSource *s);
gboolean lopryx_node_add_sink (LopryxNode *self, LopryxSink *s, GError **error);
gboolean lopryx_node_has_sink (LopryxNode *self, LopryxSink *s);
gboolean lopryx_node_remove_sink (LopryxNode *self, LopryxSink *s, GError **error);
const gchar *lopryx_node_get_name (LopryxNode *self);
void lopryx_node_set_name (LopryxNode *self, const gchar *value);

#define LOPRYX_TYPE_SIMPLE_NODE (lopryx_simple_node_get_type ())
#define LOPRYX_SIMPLE_NODE(obj)                                                                              \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SIMPLE_NODE, LopryxSimpleNode))
#define LOPRYX_IS_SIMPLE_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SIMPLE_NODE))

typedef struct _LopryxSimpleNode LopryxSimpleNode;
typedef struct _LopryxSimpleNodeClass LopryxSimpleNodeClass;
typedef struct _LopryxSimpleNodePrivate LopryxSimpleNodePrivate;

struct _LopryxSimpleNode {
  GObject parent_instance;
  LopryxSimpleNodePrivate *priv;
};

struct _LopryxSimpleNodeClass {
  GObjectClass parent_class;
};

GType lopryx_simple_node_get_type (void) G_GNUC_CONST;
LopryxSimpleNode *lopryx_simple_node_new (void);
LopryxSimpleNode *lopryx_simple_node_construct (GType object_type);

G_END_DECLS

#endif
