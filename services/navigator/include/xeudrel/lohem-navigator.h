/* The navigator object: the name under which an application presents
 * itself as an HTTP user agent, with a process-wide default instance. */
#ifndef XEUDREL_LOHEM_NAVIGATOR_H
#define XEUDREL_LOHEM_NAVIGATOR_H

#include <glib-object.h>

G_BEGIN_DECLS

#define LOHEM_TYPE_NAVIGATOR (lohem_navigator_get_type ())
#define LOHEM_NAVIGATOR(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOHEM_TYPE_NAVIGATOR, LohemNavigator))
#define LOHEM_IS_NAVIGATOR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOHEM_TYPE_NAVIGATOR))

/* A navigator keeps its user agent in the "user-agent" property; nothing
 * in it is locked, so use each navigator from one thread at a time (the
 * default one included: make the first call before starting threads).
 * The instance and class add nothing public. */
typedef struct _LohemNavigator LohemNavigator;
typedef struct _LohemNavigatorClass LohemNavigatorClass;
typedef struct _LohemNavigatorPrivate LohemNavigatorPrivate;
struct _LohemNavigator {
  GObject parent_instance;
  LohemNavigatorPrivate *priv;
};
struct _LohemNavigatorClass {
  GObjectClass parent_class;
};
GType lohem_navigator_get_type (void) G_GNUC_CONST;
/**
 * lohem_navigator_new:
 *
 * Returns a new navigator (unref it) with the built-in user agent.
 *
 * Returns: (transfer full): the navigator
 */
LohemNavigator *lohem_navigator_new (void);
/**
 * lohem_navigator_get_default:
 *
 * The process-wide navigator, created on first use and owned by the library.
 *
 * Returns: (transfer none): the navigator
 */
LohemNavigator *lohem_navigator_get_default (void);
/**
 * lohem_navigator_set_user_agent:
 * @navigator: a #LohemNavigator
 * @user_agent: the user agent to copy in its place; NULL leaves the navigator with none
 *
 * Sets (copying) or returns the user agent; the returned string is owned by
 * @navigator.
 */
void lohem_navigator_set_user_agent (LohemNavigator *navigator, const gchar *user_agent);
/**
 * lohem_navigator_get_user_agent:
 * @navigator: a #LohemNavigator
 *
 * Sets (copying) or returns the user agent; the returned string is owned by
 * @navigator.
 *
 * Returns: (transfer none): the user agent
 */
const gchar *lohem_navigator_get_user_agent (LohemNavigator *navigator);

G_END_DECLS

#endif
