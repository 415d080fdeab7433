/* How the interpreter treats the end of input and the debug instruction.
 * A configuration takes no locks: set it up before handing it to an
 * interpreter running in another thread.  No call blocks or reports
 * errors; a NULL object logs a critical warning. */
#ifndef XEABRIM_LONBIR_CONFIGURATION_H
#define XEABRIM_LONBIR_CONFIGURATION_H

#include <xeabrim/lonbir-types.h>

G_BEGIN_DECLS

#define LONBIR_TYPE_CONFIGURATION (lonbir_configuration_get_type ())
#define LONBIR_CONFIGURATION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LONBIR_TYPE_CONFIGURATION, LonbirConfiguration))
#define LONBIR_IS_CONFIGURATION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LONBIR_TYPE_CONFIGURATION))

/* The configuration object and its class; nothing in them is public.  Its
 * properties "on-eof-action" and "debug-is-enabled" match the calls
 * below. */
typedef struct _LonbirConfiguration LonbirConfiguration;
typedef struct _LonbirConfigurationClass LonbirConfigurationClass;
typedef struct _LonbirConfigurationPrivate LonbirConfigurationPrivate;
struct _LonbirConfiguration {
  GObject parent_instance;
  LonbirConfigurationPrivate *priv;
};
struct _LonbirConfigurationClass {
  GObjectClass parent_class;
};
GType lonbir_configuration_get_type (void) G_GNUC_CONST;
/**
 * lonbir_configuration_new:
 *
 * A new configuration (g_object_unref): a read at the end of input stores
 * zero, and the debug instruction is ignored.
 *
 * Returns: (transfer full): a new configuration
 */
LonbirConfiguration *lonbir_configuration_new (void);
/* What a read stores once the input has ended, and whether the debug
 * instruction calls the interpreter's debug handler; a change notifies its
 * property. */
/**
 * lonbir_configuration_set_on_eof_action:
 * @self: a #LonbirConfiguration
 * @action: what a read stores once the input has ended
 *
 * Sets what a read stores once the input has ended, notifying "on-eof-action".
 */
void lonbir_configuration_set_on_eof_action (LonbirConfiguration *self, LonbirOnEOFAction action);
/**
 * lonbir_configuration_get_on_eof_action:
 * @self: a #LonbirConfiguration
 *
 * What a read stores once the input has ended.
 */
LonbirOnEOFAction lonbir_configuration_get_on_eof_action (LonbirConfiguration *self);
/**
 * lonbir_configuration_set_debug_is_enabled:
 * @self: a #LonbirConfiguration
 * @enabled: TRUE to have the debug instruction call the interpreter's debug handler, FALSE to ignore it
 *
 * Sets whether the debug instruction is obeyed, notifying "debug-is-enabled".
 */
void lonbir_configuration_set_debug_is_enabled (LonbirConfiguration *self, gboolean enabled);
/**
 * lonbir_configuration_get_debug_is_enabled:
 * @self: a #LonbirConfiguration
 *
 * Whether the debug instruction calls the interpreter's debug handler.
 */
gboolean lonbir_configuration_get_debug_is_enabled (LonbirConfiguration *self);

G_END_DECLS

#endif
