/* Read-only classes whose storage is an SQL view over class tables. */
#ifndef XEVOSTRA_LOSTRAVE_VIEW_H
#define XEVOSTRA_LOSTRAVE_VIEW_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_VIEW (lostrave_view_get_type ())
#define LOSTRAVE_VIEW(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_VIEW, LostraveView))
#define LOSTRAVE_IS_VIEW(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_VIEW))
#define LOSTRAVE_VIEW_CLASS(k) (G_TYPE_CHECK_CLASS_CAST ((k), LOSTRAVE_TYPE_VIEW, LostraveViewClass))
#define LOSTRAVE_IS_VIEW_CLASS(k) (G_TYPE_CHECK_CLASS_TYPE ((k), LOSTRAVE_TYPE_VIEW))

/* View objects are read from the view like stored records; they add
   nothing to the record's instance or class. */
typedef struct _LostraveView LostraveView;
typedef struct _LostraveViewClass LostraveViewClass;
struct _LostraveView {
  LostraveDBObject parent;
};
struct _LostraveViewClass {
  LostraveDBObjectClass parent;
};

/* The abstract base of every view class. */
GType lostrave_view_get_type (void);

/**
 * lostrave_core_xml_get_node_by_name:
 * @node: (nullable): the first node to look at, or NULL
 * @name: the element name looked for
 *
 * Helpers of the XML definition files (nodes of libxml2's tree): the first
 * element among NODE and its following siblings named NAME; the text of an
 * attribute node (g_free() it); the value of ATTRIBUTE of the first child
 * element named CHILD; whether TEXT is one of the NULL-terminated ALLOWED
 * texts.
 *
 * Returns: (transfer none) (nullable): the element, or NULL when none is named NAME
 */
struct _xmlNode *lostrave_core_xml_get_node_by_name (struct _xmlNode *node, const gchar *name);
/**
 * lostrave_core_xml_get_attribute_content:
 * @node: (nullable): the attribute node, or NULL
 *
 * The text of the attribute node @node (g_free() it).
 *
 * Returns: (transfer full) (nullable): the text, or NULL
 */
gchar *lostrave_core_xml_get_attribute_content (struct _xmlNode *node);
/**
 * lostrave_core_xml_get_child_attribute_content_by_name:
 * @node: (nullable): the parent node, or NULL
 * @child: the name of the child element
 * @name: the name of the child's attribute
 *
 * The value of attribute @name of the first child element of @node named @child (g_free() it).
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
gchar *lostrave_core_xml_get_child_attribute_content_by_name (
    struct _xmlNode *node, const gchar *child, const gchar *name);
/**
 * lostrave_core_xml_attribute_is_allowed:
 * @allowed: (array zero-terminated=1): the allowed texts, NULL-terminated
 * @text: (nullable): the text to look for, or NULL
 *
 * Whether @text is one of @allowed.
 */
gboolean lostrave_core_xml_attribute_is_allowed (const gchar *const *allowed, const gchar *text);

G_END_DECLS

#endif
