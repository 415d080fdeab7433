/* The widget types of the node editor, declared once for all its headers:
 * LowendaNode (lowenda-node.h), the widget of one model node, and
 * LowendaNodeView (lowenda-node-view.h), the editor that shows the nodes
 * and the links between their docks. */
#ifndef XEQUINT_LOWENDA_TYPES_H
#define XEQUINT_LOWENDA_TYPES_H

#include <gtk/gtk.h>
#include <xerrowan/lopryx-node.h>

G_BEGIN_DECLS

typedef struct _LowendaNode LowendaNode;
typedef struct _LowendaNodeView LowendaNodeView;

G_END_DECLS

#endif
