/* What the view reaches inside its helper directly. */
#ifndef XEQUORIN_VIEW_HELPER_PRIVATE_H
#define XEQUORIN_VIEW_HELPER_PRIVATE_H

#include <xequorin/view-helper.h>

G_BEGIN_DECLS

/**
 * view_helper_get_block:
 * @self: a #ViewHelper
 *
 * Whether drawing blits only fully computed data.
 *
 * Returns: %TRUE when drawing blits only fully computed data
 */
G_GNUC_INTERNAL gboolean view_helper_get_block (ViewHelper *self);
/**
 * view_helper_set_block:
 * @self: a #ViewHelper
 * @block: %TRUE to blit only fully computed data, %FALSE to blit what is there
 *
 * Sets whether drawing blits only fully computed data.
 */
G_GNUC_INTERNAL void view_helper_set_block (ViewHelper *self, gboolean block);

G_END_DECLS

#endif
