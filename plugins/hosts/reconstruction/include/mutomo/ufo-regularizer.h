/* Base class of the regularisers, which improve a volume estimate between
 * the sweeps of a solver.  A regulariser module implements the slots; the
 * functions below call them after checking their arguments (a NULL or
 * mistyped one logs a critical warning and nothing is done).  The work runs
 * on the OpenCL command queue the regulariser was mapped to; use one from
 * one thread at a time. */
#ifndef MUTOMO_UFO_REGULARIZER_H
#define MUTOMO_UFO_REGULARIZER_H

#include <mutomo/mutomo-utils.h>

G_BEGIN_DECLS

#define UFO_TYPE_REGULARIZER (ufo_regularizer_get_type ())
#define UFO_REGULARIZER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), UFO_TYPE_REGULARIZER, UfoRegularizer))
#define UFO_IS_REGULARIZER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), UFO_TYPE_REGULARIZER))
#define UFO_REGULARIZER_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), UFO_TYPE_REGULARIZER, UfoRegularizerClass))
#define UFO_IS_REGULARIZER_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), UFO_TYPE_REGULARIZER))
#define UFO_REGULARIZER_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), UFO_TYPE_REGULARIZER, UfoRegularizerClass))

/* The regularisers' error domain: INITIALIZATION for one not set up (no
 * resources) or an object that is no regulariser, INPUT_DATA for a volume
 * it cannot use. */
#define UFO_REGULARIZER_ERROR (ufo_regularizer_error_quark ())
GQuark ufo_regularizer_error_quark (void);
typedef enum {
  UFO_REGULARIZER_ERROR_INITIALIZATION = 0,
  UFO_REGULARIZER_ERROR_INPUT_DATA = 1
} UfoRegularizerError;
GType ufo_regularizer_error_get_type (void);
#define UFO_TYPE_REGULARIZER_ERROR (ufo_regularizer_error_get_type ())

/* The regulariser and its class; nothing in the instance is public.  The
 * defaults of initialize and initialized check that resources are set. */
typedef struct _UfoRegularizer UfoRegularizer;
typedef struct _UfoRegularizerClass UfoRegularizerClass;
struct _UfoRegularizer {
  GObject parent_instance;
};
struct _UfoRegularizerClass {
  GObjectClass parent_class;

  void (*initialize) (UfoRegularizer *regularizer, GError **error);
  void (*set_resources) (UfoRegularizer *regularizer, UfoResources *resources);
  void (*map_command_queues) (UfoRegularizer *regularizer, guint index);
  gboolean (*process) (UfoRegularizer *regularizer, UfoBuffer *problem, UfoNormFunc norm);
  gpointer (*get_command_queue) (UfoRegularizer *regularizer);
  UfoResources *(*get_resources) (UfoRegularizer *regularizer);
  gboolean (*initialized) (UfoRegularizer *regularizer, GError **error);
};

/* The type, abstract: a regulariser is an instance of a subclass that
 * implements process.  ufo_regularizer_new refuses (a critical and NULL),
 * since the base type cannot be instantiated. */
GType ufo_regularizer_get_type (void);
/**
 * ufo_regularizer_new:
 *
 * Returns: (transfer full) (nullable): NULL, the type being abstract
 */
UfoRegularizer *ufo_regularizer_new (void);

/**
 * ufo_regularizer_set_resources:
 * @regularizer: a #UfoRegularizer
 * @resources: the OpenCL resources, kept
 *
 * Set up: the OpenCL resources (kept) and the command queue index.
 * process improves @problem in place, measuring it with @norm, and returns
 * the module's answer.  initialize performs only the type check and
 * returns its result: TRUE (with @error set) when @regularizer is no
 * regulariser, FALSE otherwise; it does not run the initialize slot.
 */
void ufo_regularizer_set_resources (UfoRegularizer *regularizer, UfoResources *resources);
/**
 * ufo_regularizer_map_command_queues:
 * @regularizer: a #UfoRegularizer
 * @index: the index of the resources' command queue to use
 *
 * Sets the command queue the regulariser uses.
 */
void ufo_regularizer_map_command_queues (UfoRegularizer *regularizer, guint index);
/**
 * ufo_regularizer_process:
 * @regularizer: a #UfoRegularizer
 * @problem: the volume improved in place
 * @norm: (scope call): the norm to measure buffers with
 */
gboolean ufo_regularizer_process (UfoRegularizer *regularizer, UfoBuffer *problem, UfoNormFunc norm);
/**
 * ufo_regularizer_initialize:
 * @regularizer: the object to check
 * @error: where the error is put, or NULL
 */
gboolean ufo_regularizer_initialize (UfoRegularizer *regularizer, GError **error);

/**
 * prot_ufo_regularizer_get_command_queue:
 * @regularizer: a #UfoRegularizer
 *
 * For modules: the command queue and resources (transfer none), and
 * whether resources are set (FALSE with @error set when not).
 *
 * Returns: (transfer none) (nullable): the command queue, NULL while no resources are set
 */
gpointer prot_ufo_regularizer_get_command_queue (UfoRegularizer *regularizer);
/**
 * prot_ufo_regularizer_get_resources:
 * @regularizer: a #UfoRegularizer
 *
 * Returns: (transfer none) (nullable): the resources, NULL while none are set
 */
UfoResources *prot_ufo_regularizer_get_resources (UfoRegularizer *regularizer);
/**
 * prot_ufo_regularizer_initialized:
 * @self: a #UfoRegularizer
 * @error: where the error is put, or NULL
 */
gboolean prot_ufo_regularizer_initialized (UfoRegularizer *self, GError **error);

G_END_DECLS

#endif
