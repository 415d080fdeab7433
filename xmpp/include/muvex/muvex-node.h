/* XML elements as plain records, and the GObject that owns one tree. */
#ifndef MUVEX_NODE_H
#define MUVEX_NODE_H

#include <stdarg.h>
#include <glib.h>
#include <glib-object.h>

G_BEGIN_DECLS

typedef struct _MuvexNode MuvexNode;
struct _MuvexNode {
  gchar *name;
  gchar *content;
  gchar *language;
  GQuark ns;
  GSList *attributes;
  GSList *children;
};

typedef struct _MuvexNodeAttribute MuvexNodeAttribute;
struct _MuvexNodeAttribute {
  gchar *key;
  gchar *value;
  gchar *prefix;
  GQuark ns;
};

typedef struct _MuvexNodeIter MuvexNodeIter;
struct _MuvexNodeIter {
  MuvexNode *node;
  GSList *pending;
  GSList *current;
  const gchar *name;
  GQuark ns;
};

typedef enum {
  MUVEX_NODE_OPEN = '(',
  MUVEX_NODE_CLOSE = ')',
  MUVEX_NODE_ATTR = '@',
  MUVEX_NODE_CONTENT = '$',
  MUVEX_NODE_NAMESPACE = ':',
  MUVEX_NODE_LANG = '#',
  MUVEX_NODE_STORE = '*'
} MuvexNodeBuildTag;

typedef gboolean (*muvex_node_each_attr_func) (const gchar *key,
    const gchar *value, const gchar *prefix, const gchar *ns,
    gpointer user_data);
typedef gboolean (*muvex_node_each_child_func) (MuvexNode *node,
    gpointer user_data);

void muvex_node_init (void);
void muvex_node_deinit (void);

MuvexNode *muvex_node_new (const gchar *name, const gchar *ns);
void muvex_node_free (MuvexNode *node);
MuvexNode *_muvex_node_copy (MuvexNode *node);

const gchar *muvex_node_get_attribute (MuvexNode *node, const gchar *key);
const gchar *muvex_node_get_attribute_ns (MuvexNode *node, const gchar *key,
    const gchar *ns);
void muvex_node_set_attribute (MuvexNode *node, const gchar *key,
    const gchar *value);
void muvex_node_set_attribute_n (MuvexNode *node, const gchar *key,
    const gchar *value, gsize value_size);
void muvex_node_set_attribute_ns (MuvexNode *node, const gchar *key,
    const gchar *value, const gchar *ns);
void muvex_node_set_attribute_n_ns (MuvexNode *node, const gchar *key,
    const gchar *value, gsize value_size, const gchar *ns);
void muvex_node_set_attributes (MuvexNode *node, const gchar *key, ...)
    G_GNUC_NULL_TERMINATED;
void muvex_node_each_attribute (MuvexNode *node,
    muvex_node_each_attr_func func, gpointer user_data);

const gchar *muvex_node_attribute_ns_get_prefix_from_urn (const gchar *urn);
const gchar *muvex_node_attribute_ns_get_prefix_from_quark (GQuark ns);
void muvex_node_attribute_ns_set_prefix (GQuark ns, const gchar *prefix);

MuvexNode *muvex_node_add_child (MuvexNode *node, const gchar *name);
MuvexNode *muvex_node_add_child_ns (MuvexNode *node, const gchar *name,
    const gchar *ns);
MuvexNode *muvex_node_add_child_ns_q (MuvexNode *node, const gchar *name,
    GQuark ns);
MuvexNode *muvex_node_add_child_with_content (MuvexNode *node,
    const gchar *name, const gchar *content);
MuvexNode *muvex_node_add_child_with_content_ns (MuvexNode *node,
    const gchar *name, const gchar *content, const gchar *ns);
MuvexNode *muvex_node_add_child_with_content_ns_q (MuvexNode *node,
    const gchar *name, const gchar *content, GQuark ns);

MuvexNode *muvex_node_get_child (MuvexNode *node, const gchar *name);
MuvexNode *muvex_node_get_child_ns (MuvexNode *node, const gchar *name,
    const gchar *ns);
MuvexNode *muvex_node_get_first_child (MuvexNode *node);
MuvexNode *muvex_node_get_first_child_ns (MuvexNode *node, const gchar *ns);
const gchar *muvex_node_get_content_from_child (MuvexNode *node,
    const gchar *name);
const gchar *muvex_node_get_content_from_child_ns (MuvexNode *node,
    const gchar *name, const gchar *ns);
void muvex_node_each_child (MuvexNode *node, muvex_node_each_child_func func,
    gpointer user_data);

const gchar *muvex_node_get_ns (MuvexNode *node);
gboolean muvex_node_has_ns (MuvexNode *node, const gchar *ns);
gboolean muvex_node_has_ns_q (MuvexNode *node, GQuark ns);
gboolean muvex_node_matches (MuvexNode *node, const gchar *name,
    const gchar *ns);
gboolean muvex_node_matches_q (MuvexNode *node, const gchar *name, GQuark ns);

const gchar *muvex_node_get_language (MuvexNode *node);
void muvex_node_set_language (MuvexNode *node, const gchar *lang);
void muvex_node_set_language_n (MuvexNode *node, const gchar *lang,
    gsize lang_size);

void muvex_node_set_content (MuvexNode *node, const gchar *content);
void muvex_node_append_content (MuvexNode *node, const gchar *content);
void muvex_node_append_content_n (MuvexNode *node, const gchar *content,
    gssize size);

void muvex_node_iter_init (MuvexNodeIter *iter, MuvexNode *node,
    const gchar *name, const gchar *ns);
gboolean muvex_node_iter_next (MuvexNodeIter *iter, MuvexNode **next);
void muvex_node_iter_remove (MuvexNodeIter *iter);

void muvex_node_add_build (MuvexNode *node, ...);
void muvex_node_add_build_va (MuvexNode *node, va_list ap);

gboolean muvex_node_equal (MuvexNode *node0, MuvexNode *node1);
gboolean muvex_node_is_superset (MuvexNode *node, MuvexNode *pattern);
gchar *muvex_node_to_string (MuvexNode *node);

/* MuvexNodeTree */
typedef struct _MuvexNodeTree MuvexNodeTree;
typedef struct _MuvexNodeTreeClass MuvexNodeTreeClass;
typedef struct _MuvexNodeTreePrivate MuvexNodeTreePrivate;

struct _MuvexNodeTreeClass {
  GObjectClass parent_class;
};

struct _MuvexNodeTree {
  GObject parent;
  MuvexNodeTreePrivate *priv;
};

GType muvex_node_tree_get_type (void);

#define MUVEX_TYPE_NODE_TREE (muvex_node_tree_get_type ())
#define MUVEX_NODE_TREE(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_NODE_TREE, MuvexNodeTree))
#define MUVEX_NODE_TREE_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_NODE_TREE, MuvexNodeTreeClass))
#define MUVEX_IS_NODE_TREE(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_NODE_TREE))
#define MUVEX_IS_NODE_TREE_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_NODE_TREE))
#define MUVEX_NODE_TREE_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_NODE_TREE, MuvexNodeTreeClass))

MuvexNodeTree *muvex_node_tree_new (const gchar *name, const gchar *ns, ...);
MuvexNodeTree *muvex_node_tree_new_va (const gchar *name, const gchar *ns,
    va_list ap);
MuvexNodeTree *muvex_node_tree_new_from_node (MuvexNode *node);
MuvexNode *muvex_node_tree_get_top_node (MuvexNodeTree *self);

MuvexNode *muvex_node_add_node_tree (MuvexNode *node, MuvexNodeTree *tree);
MuvexNode *muvex_node_prepend_node_tree (MuvexNode *node, MuvexNodeTree *tree);

G_END_DECLS

#endif
