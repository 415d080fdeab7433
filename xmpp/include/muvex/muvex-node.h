/* XML elements as plain records, and the GObject that owns one tree. */
#ifndef MUVEX_NODE_H
#define MUVEX_NODE_H

#include <stdarg.h>
#include <glib.h>
#include <glib-object.h>

G_BEGIN_DECLS

/* One element: its name, text content and xml:lang (NULL when unset), its
 * namespace as a quark, and lists of MuvexNodeAttribute and child MuvexNode
 * records.  A node owns its strings, attributes and children; change them
 * through the functions below, which keep the namespace bookkeeping right. */
typedef struct _MuvexNode MuvexNode;
struct _MuvexNode {
  gchar *name;
  gchar *content;
  gchar *language;
  GQuark ns;
  GSList *attributes;
  GSList *children;
};

/* One attribute of a MuvexNode, owned by it: key, value, the prefix the
 * sender used (NULL for none) and its namespace (0 for none). */
typedef struct _MuvexNodeAttribute MuvexNodeAttribute;
struct _MuvexNodeAttribute {
  gchar *key;
  gchar *value;
  gchar *prefix;
  GQuark ns;
};

/* State of a walk over a node's children; lives on the caller's stack, set
 * it up with muvex_node_iter_init() and treat the fields as private. */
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

/* Callbacks of muvex_node_each_attribute() and muvex_node_each_child(),
 * called synchronously; @ns is the attribute's namespace URI or NULL.  The
 * arguments are owned by the node.  Return FALSE to stop the walk. */
typedef gboolean (*muvex_node_each_attr_func) (
    const gchar *key, const gchar *value, const gchar *prefix, const gchar *ns, gpointer user_data);
typedef gboolean (*muvex_node_each_child_func) (MuvexNode *node, gpointer user_data);

/* Sets up and tears down the process-wide attribute prefix tables. */
void muvex_node_init (void);
void muvex_node_deinit (void);

/**
 * muvex_node_new:
 * @name: the element's name
 * @ns: the element's namespace URI
 *
 * Returns a new element @name in namespace @ns (not NULL); free the whole
 * tree with muvex_node_free().  _muvex_node_copy() returns a deep copy.
 *
 * Returns: (transfer full): the element
 */
MuvexNode *muvex_node_new (const gchar *name, const gchar *ns);
/**
 * muvex_node_free: (skip)
 * @node: a #MuvexNode
 *
 * C only: Python frees the records it holds itself.
 */
void muvex_node_free (MuvexNode *node);
/**
 * _muvex_node_copy:
 * @node: the tree to copy
 *
 * See muvex_node_new().
 *
 * Returns: (transfer full): the copy
 */
MuvexNode *_muvex_node_copy (MuvexNode *node);

/**
 * muvex_node_get_attribute:
 * @node: a #MuvexNode
 * @key: the attribute's name
 *
 * Value of attribute @key (in namespace @ns for _ns), owned by the node;
 * NULL when absent.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const gchar *muvex_node_get_attribute (MuvexNode *node, const gchar *key);
/**
 * muvex_node_get_attribute_ns:
 * @node: a #MuvexNode
 * @key: the attribute's name
 * @ns: (nullable): the namespace, or NULL for any
 *
 * See muvex_node_get_attribute().
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const gchar *muvex_node_get_attribute_ns (MuvexNode *node, const gchar *key, const gchar *ns);
/**
 * muvex_node_set_attribute:
 * @node: a #MuvexNode
 * @key: the attribute's name
 * @value: its value (copied), not NULL
 *
 * Sets attribute @key to a copy of @value (the _n forms take @value_size
 * bytes; the _ns forms put it in namespace @ns), replacing an old value.
 */
void muvex_node_set_attribute (MuvexNode *node, const gchar *key, const gchar *value);
/**
 * muvex_node_set_attribute_n: (skip)
 * @node: a #MuvexNode
 * @key: the attribute's name
 * @value: the value's bytes, not NULL
 * @value_size: the number of bytes of @value to use
 *
 * See muvex_node_set_attribute().  C only: Python cannot tie the size to
 * the string (muvex_node_set_attribute takes the whole string).
 */
void muvex_node_set_attribute_n (MuvexNode *node, const gchar *key, const gchar *value, gsize value_size);
/**
 * muvex_node_set_attribute_ns:
 * @node: a #MuvexNode
 * @key: the attribute's name
 * @value: its value (copied), not NULL
 * @ns: the attribute's namespace URI, or NULL for none
 *
 * See muvex_node_set_attribute().
 */
void muvex_node_set_attribute_ns (MuvexNode *node, const gchar *key, const gchar *value, const gchar *ns);
/**
 * muvex_node_set_attribute_n_ns: (skip)
 * @node: a #MuvexNode
 * @key: the attribute's name
 * @value: the value's bytes, not NULL
 * @value_size: the number of bytes of @value to use
 * @ns: the attribute's namespace URI, or NULL for none
 *
 * See muvex_node_set_attribute().  C only: Python cannot tie the size to
 * the string (muvex_node_set_attribute_ns takes the whole string).
 */
void muvex_node_set_attribute_n_ns (
    MuvexNode *node, const gchar *key, const gchar *value, gsize value_size, const gchar *ns);
/**
 * muvex_node_set_attributes: (skip)
 * @node: a #MuvexNode
 * @key: the first attribute's name
 * @...: its value, then further name and value pairs, ended by NULL
 *
 * Sets a NULL-terminated list of key, value pairs.
 */
void muvex_node_set_attributes (MuvexNode *node, const gchar *key, ...) G_GNUC_NULL_TERMINATED;
/**
 * muvex_node_each_attribute:
 * @node: a #MuvexNode
 * @func: (scope call): the function called on each attribute
 * @user_data: data passed to @func
 *
 * Calls @func on each attribute until it returns FALSE.
 */
void muvex_node_each_attribute (MuvexNode *node, muvex_node_each_attr_func func, gpointer user_data);

/**
 * muvex_node_attribute_ns_get_prefix_from_urn:
 * @urn: (nullable): the namespace, or NULL
 *
 * Prefix used for attributes of a namespace, owned by the library (made up
 * and remembered for unknown namespaces); set_prefix records a preferred one.
 *
 * Returns: (transfer none) (nullable): the prefix, or NULL
 */
const gchar *muvex_node_attribute_ns_get_prefix_from_urn (const gchar *urn);
/**
 * muvex_node_attribute_ns_get_prefix_from_quark:
 * @ns: the namespace as a quark of its URI; 0 gives NULL
 *
 * See muvex_node_attribute_ns_get_prefix_from_urn().
 *
 * Returns: (transfer none) (nullable): the prefix, or NULL
 */
const gchar *muvex_node_attribute_ns_get_prefix_from_quark (GQuark ns);
/**
 * muvex_node_attribute_ns_set_prefix:
 * @ns: the namespace as a quark of its URI
 * @prefix: the prefix to write its attributes with (copied)
 *
 * See muvex_node_attribute_ns_get_prefix_from_urn().
 */
void muvex_node_attribute_ns_set_prefix (GQuark ns, const gchar *prefix);

/**
 * muvex_node_add_child:
 * @node: a #MuvexNode
 * @name: the child's name
 *
 * Appends a new child element (in @node's namespace unless @ns is given,
 * optionally with text @content) and returns it, owned by @node.
 *
 * Returns: (transfer none): the child
 */
MuvexNode *muvex_node_add_child (MuvexNode *node, const gchar *name);
/**
 * muvex_node_add_child_ns:
 * @node: a #MuvexNode
 * @name: the child's name
 * @ns: the child's namespace URI, or NULL for @node's
 *
 * See muvex_node_add_child().
 *
 * Returns: (transfer none): the child
 */
MuvexNode *muvex_node_add_child_ns (MuvexNode *node, const gchar *name, const gchar *ns);
/**
 * muvex_node_add_child_ns_q:
 * @node: a #MuvexNode
 * @name: the child's name
 * @ns: the child's namespace as a quark of its URI, or 0 for @node's
 *
 * See muvex_node_add_child().
 *
 * Returns: (transfer none): the child
 */
MuvexNode *muvex_node_add_child_ns_q (MuvexNode *node, const gchar *name, GQuark ns);
/**
 * muvex_node_add_child_with_content:
 * @node: a #MuvexNode
 * @name: the child's name
 * @content: (nullable): the text, or NULL
 *
 * See muvex_node_add_child().
 *
 * Returns: (transfer none): the child
 */
MuvexNode *muvex_node_add_child_with_content (MuvexNode *node, const gchar *name, const gchar *content);
/**
 * muvex_node_add_child_with_content_ns:
 * @node: a #MuvexNode
 * @name: the child's name
 * @content: (nullable): the text, or NULL
 * @ns: the child's namespace URI, or NULL for @node's
 *
 * See muvex_node_add_child().
 *
 * Returns: (transfer none): the child
 */
MuvexNode *muvex_node_add_child_with_content_ns (
    MuvexNode *node, const gchar *name, const gchar *content, const gchar *ns);
/**
 * muvex_node_add_child_with_content_ns_q:
 * @node: a #MuvexNode
 * @name: the child's name
 * @content: (nullable): the text, or NULL
 * @ns: the child's namespace as a quark of its URI, or 0 for @node's
 *
 * See muvex_node_add_child().
 *
 * Returns: (transfer none): the child
 */
MuvexNode *muvex_node_add_child_with_content_ns_q (
    MuvexNode *node, const gchar *name, const gchar *content, GQuark ns);

/**
 * muvex_node_get_child:
 * @node: a #MuvexNode
 * @name: the child's name
 *
 * First child called @name (in @ns), or the first child at all (in @ns);
 * owned by @node, NULL when none.
 *
 * Returns: (transfer none) (nullable): the child, or NULL
 */
MuvexNode *muvex_node_get_child (MuvexNode *node, const gchar *name);
/**
 * muvex_node_get_child_ns:
 * @node: a #MuvexNode
 * @name: the child's name, or NULL for any
 * @ns: the child's namespace URI, or NULL for any
 *
 * See muvex_node_get_child().
 *
 * Returns: (transfer none) (nullable): the child, or NULL
 */
MuvexNode *muvex_node_get_child_ns (MuvexNode *node, const gchar *name, const gchar *ns);
/**
 * muvex_node_get_first_child:
 * @node: a #MuvexNode
 *
 * See muvex_node_get_child().
 *
 * Returns: (transfer none) (nullable): the child, or NULL
 */
MuvexNode *muvex_node_get_first_child (MuvexNode *node);
/**
 * muvex_node_get_first_child_ns:
 * @node: a #MuvexNode
 * @ns: the child's namespace URI, not NULL
 *
 * See muvex_node_get_child().
 *
 * Returns: (transfer none) (nullable): the child, or NULL
 */
MuvexNode *muvex_node_get_first_child_ns (MuvexNode *node, const gchar *ns);
/**
 * muvex_node_get_content_from_child:
 * @node: a #MuvexNode
 * @name: the child's name
 *
 * Text of the first child called @name, owned by the child; NULL when none.
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *muvex_node_get_content_from_child (MuvexNode *node, const gchar *name);
/**
 * muvex_node_get_content_from_child_ns:
 * @node: a #MuvexNode
 * @name: the child's name
 * @ns: the child's namespace URI, or NULL for any
 *
 * See muvex_node_get_content_from_child().
 *
 * Returns: (transfer none) (nullable): the text, or NULL
 */
const gchar *muvex_node_get_content_from_child_ns (MuvexNode *node, const gchar *name, const gchar *ns);
/**
 * muvex_node_each_child:
 * @node: a #MuvexNode
 * @func: (scope call): the function called on each child
 * @user_data: data passed to @func
 *
 * Calls @func on each child until it returns FALSE.
 */
void muvex_node_each_child (MuvexNode *node, muvex_node_each_child_func func, gpointer user_data);

/**
 * muvex_node_get_ns:
 * @node: a #MuvexNode
 *
 * Namespace URI of @node, owned by the library.
 *
 * Returns: (transfer none): the namespace
 */
const gchar *muvex_node_get_ns (MuvexNode *node);
/**
 * muvex_node_has_ns:
 * @node: a #MuvexNode
 * @ns: the namespace URI to compare, not NULL
 *
 * TRUE when @node is in namespace @ns (and, for matches, called @name).
 */
gboolean muvex_node_has_ns (MuvexNode *node, const gchar *ns);
/**
 * muvex_node_has_ns_q:
 * @node: a #MuvexNode
 * @ns: the namespace as a quark of its URI
 *
 * Whether @node is in namespace @ns, as muvex_node_has_ns() for a quark.
 */
gboolean muvex_node_has_ns_q (MuvexNode *node, GQuark ns);
/**
 * muvex_node_matches:
 * @node: a #MuvexNode
 * @name: the name to compare
 * @ns: the namespace URI to compare
 *
 * See muvex_node_has_ns().
 */
gboolean muvex_node_matches (MuvexNode *node, const gchar *name, const gchar *ns);
/**
 * muvex_node_matches_q:
 * @node: a #MuvexNode
 * @name: the name to compare, not NULL
 * @ns: the namespace as a quark of its URI, not 0
 *
 * See muvex_node_has_ns().
 */
gboolean muvex_node_matches_q (MuvexNode *node, const gchar *name, GQuark ns);

/**
 * muvex_node_get_language:
 * @node: a #MuvexNode
 *
 * The xml:lang of @node, owned by the node; the setters copy their argument.
 *
 * Returns: (transfer none) (nullable): the language, or NULL
 */
const gchar *muvex_node_get_language (MuvexNode *node);
/**
 * muvex_node_set_language:
 * @node: a #MuvexNode
 * @lang: (nullable): the language, or NULL for none
 *
 * See muvex_node_get_language().
 */
void muvex_node_set_language (MuvexNode *node, const gchar *lang);
/**
 * muvex_node_set_language_n:
 * @node: a #MuvexNode
 * @lang: (nullable): the language, or NULL for none
 * @lang_size: the number of bytes of @lang to use
 *
 * See muvex_node_get_language().
 */
void muvex_node_set_language_n (MuvexNode *node, const gchar *lang, gsize lang_size);

/**
 * muvex_node_set_content:
 * @node: a #MuvexNode
 * @content: (nullable): the text, or NULL for none
 *
 * Replaces or extends the text of @node with a copy of @content (@size
 * bytes, or up to the NUL when negative).
 */
void muvex_node_set_content (MuvexNode *node, const gchar *content);
/**
 * muvex_node_append_content:
 * @node: a #MuvexNode
 * @content: the text to add at the end
 *
 * See muvex_node_set_content().
 */
void muvex_node_append_content (MuvexNode *node, const gchar *content);
/**
 * muvex_node_append_content_n: (skip)
 * @node: a #MuvexNode
 * @content: the text to add at the end, not NULL
 * @size: the number of bytes of @content to add, or negative for up to its NUL
 *
 * See muvex_node_set_content().  C only: Python cannot tie the size to
 * the string (muvex_node_append_content takes the whole string).
 */
void muvex_node_append_content_n (MuvexNode *node, const gchar *content, gssize size);

/**
 * muvex_node_iter_init:
 * @iter: a #MuvexNodeIter
 * @node: a #MuvexNode
 * @name: (nullable): the children's name, or NULL for any
 * @ns: (nullable): their namespace, or NULL for any
 *
 * Iterates over @node's children called @name in @ns (either may be NULL
 * for any).  iter_next stores each in *@next (owned by the tree) and
 * returns FALSE at the end; iter_remove frees the current child.
 */
void muvex_node_iter_init (MuvexNodeIter *iter, MuvexNode *node, const gchar *name, const gchar *ns);
/**
 * muvex_node_iter_next:
 * @iter: a #MuvexNodeIter
 * @next: (out) (optional) (transfer none): where the child is put, or NULL
 *
 * See muvex_node_iter_init().
 */
gboolean muvex_node_iter_next (MuvexNodeIter *iter, MuvexNode **next);
/**
 * muvex_node_iter_remove:
 * @iter: a #MuvexNodeIter
 *
 * Removes the child muvex_node_iter_next() last gave from the node and
 * frees it; the walk goes on with the next child.
 */
void muvex_node_iter_remove (MuvexNodeIter *iter);

/* Adds children from a 0-terminated build list of MuvexNodeBuildTag items:
 * '(' name opens a child, ')' closes it, '@' key value sets an attribute,
 * '$' text sets content, ':' ns sets the namespace, '#' lang the language,
 * '*' MuvexNode ** stores the current node.  Bad lists are warned about. */
/**
 * muvex_node_add_build: (skip)
 * @node: a #MuvexNode
 * @...: the build list, ended by 0
 */
void muvex_node_add_build (MuvexNode *node, ...);
/**
 * muvex_node_add_build_va: (skip)
 * @node: a #MuvexNode
 * @ap: the build list, ended by 0
 */
void muvex_node_add_build_va (MuvexNode *node, va_list ap);

/**
 * muvex_node_equal:
 * @node0: a #MuvexNode
 * @node1: (nullable): the other node, or NULL
 *
 * Deep comparison; is_superset is TRUE when @node has everything @pattern has.
 */
gboolean muvex_node_equal (MuvexNode *node0, MuvexNode *node1);
/**
 * muvex_node_is_superset:
 * @node: a #MuvexNode
 * @pattern: (nullable): the pattern, or NULL
 *
 * See muvex_node_equal().
 */
gboolean muvex_node_is_superset (MuvexNode *node, MuvexNode *pattern);
/**
 * muvex_node_to_string:
 * @node: a #MuvexNode
 *
 * Readable dump of the tree for debugging; free with g_free().
 *
 * Returns: (transfer full): the dump
 */
gchar *muvex_node_to_string (MuvexNode *node);

/* MuvexNodeTree */
typedef struct _MuvexNodeTree MuvexNodeTree;
typedef struct _MuvexNodeTreeClass MuvexNodeTreeClass;
typedef struct _MuvexNodeTreePrivate MuvexNodeTreePrivate;

/* A reference-counted GObject owning one tree of MuvexNode elements; the
 * tree is freed with the last reference.  Not thread-safe: use a tree from
 * one thread at a time. */
struct _MuvexNodeTreeClass {
  GObjectClass parent_class;
};
struct _MuvexNodeTree {
  GObject parent;
  MuvexNodeTreePrivate *priv;
};
GType muvex_node_tree_get_type (void);

#define MUVEX_TYPE_NODE_TREE (muvex_node_tree_get_type ())
#define MUVEX_NODE_TREE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_NODE_TREE, MuvexNodeTree))
#define MUVEX_NODE_TREE_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_NODE_TREE, MuvexNodeTreeClass))
#define MUVEX_IS_NODE_TREE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_NODE_TREE))
#define MUVEX_IS_NODE_TREE_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_NODE_TREE))
#define MUVEX_NODE_TREE_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_NODE_TREE, MuvexNodeTreeClass))

/**
 * muvex_node_tree_new: (skip)
 * @name: the top element's name
 * @ns: the top element's namespace URI
 * @...: the build list for the top element, ended by 0
 *
 * Returns a new tree (unref it) whose top element @name in @ns is filled
 * from the build list as in muvex_node_add_build().
 *
 * Returns: (transfer full): the tree
 */
MuvexNodeTree *muvex_node_tree_new (const gchar *name, const gchar *ns, ...);
/**
 * muvex_node_tree_new_va: (skip)
 * @name: the top element's name
 * @ns: the top element's namespace URI
 * @ap: the build list for the top element, ended by 0
 *
 * See muvex_node_tree_new().
 *
 * Returns: (transfer full): the tree
 */
MuvexNodeTree *muvex_node_tree_new_va (const gchar *name, const gchar *ns, va_list ap);
/**
 * muvex_node_tree_new_from_node:
 * @node: a #MuvexNode
 *
 * Returns a new tree holding a deep copy of @node.
 *
 * Returns: (transfer full): the tree
 */
MuvexNodeTree *muvex_node_tree_new_from_node (MuvexNode *node);
/**
 * muvex_node_tree_get_top_node:
 * @self: a #MuvexNodeTree
 *
 * The top element, owned by the tree.
 *
 * Returns: (transfer none): the top element
 */
MuvexNode *muvex_node_tree_get_top_node (MuvexNodeTree *self);

/**
 * muvex_node_add_node_tree:
 * @node: a #MuvexNode
 * @tree: the tree whose top element is copied
 *
 * Appends (or prepends) a deep copy of @tree's top element to @node's
 * children and returns the copy, owned by @node.
 *
 * Returns: (transfer none): the copy
 */
MuvexNode *muvex_node_add_node_tree (MuvexNode *node, MuvexNodeTree *tree);
/**
 * muvex_node_prepend_node_tree:
 * @node: a #MuvexNode
 * @tree: the tree whose top element is copied
 *
 * See muvex_node_add_node_tree().
 *
 * Returns: (transfer none): the copy
 */
MuvexNode *muvex_node_prepend_node_tree (MuvexNode *node, MuvexNodeTree *tree);

G_END_DECLS

#endif
