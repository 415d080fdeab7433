/* Lights: nodes that count themselves into the program parameters (so the
 * shaders are built for the right number of lights) and write themselves
 * into the renderer's light set-up each frame.  */
#ifndef XECORIX_LORISK_LIGHT_H
#define XECORIX_LORISK_LIGHT_H

#include <xecorix/lorisk-object.h>

G_BEGIN_DECLS

/* Per-frame light set-up; the float arrays hold 3 floats per light (one
 * for distances, cone cosines and exponents).  Only the renderer and the
 * lights, in C, fill it in: to introspection the record is opaque (the
 * typelib compiler cannot lay out records nested without a name).  */
#ifndef __GI_SCANNER__
struct _LoriskLightSetup {
  GdkRGBA ambient;
  struct {
    gint written, total;
    GArray *colors, *directions;
  } directional;
  struct {
    gint written, total;
    GArray *colors, *positions, *distances;
  } point;
  struct {
    gint written, total;
    GArray *colors, *positions, *directions, *distances, *angle_cos, *exponents;
  } spot;
  struct {
    gint written, total;
    GArray *sky_colors, *ground_colors, *directions;
  } hemisphere;
};
#endif

/* The base of every light; a kind of light overrides set_params and setup
 * (lorisk_light_set_params() and lorisk_light_setup() below call them). */
#define LORISK_TYPE_LIGHT (lorisk_light_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskLight, lorisk_light, LORISK, LIGHT, LoriskObject)

struct _LoriskLightClass {
  LoriskObjectClass parent_class;

  void (*set_params) (LoriskLight *light, LoriskProgramParameters *params);
  void (*setup) (LoriskLight *light, LoriskLightSetup *setup);
};

/**
 * lorisk_light_new:
 *
 * Lights are objects of the scene graph (floating when new, like every
 * LoriskObject), used from the thread that renders.
 *
 * A new white, visible light that adds nothing to the lighting.
 *
 * Returns: (transfer floating): a new light
 */
LoriskLight *lorisk_light_new (void);
/**
 * lorisk_light_get_color:
 * @light: a #LoriskLight
 *
 * The light's colour (transfer none, owned by the light; the setter
 * copies it).
 *
 * Returns: (transfer none): the colour
 */
const GdkRGBA *lorisk_light_get_color (LoriskLight *light);
/**
 * lorisk_light_set_color:
 * @light: a #LoriskLight
 * @color: the light's colour, copied
 */
void lorisk_light_set_color (LoriskLight *light, const GdkRGBA *color);
/**
 * lorisk_light_get_is_visible:
 * @light: a #LoriskLight
 *
 * Whether the light lights the scene, whether it only casts shadows, and
 * whether it casts shadows (FALSE at first).
 *
 * Returns: TRUE when the light lights the scene
 */
gboolean lorisk_light_get_is_visible (LoriskLight *light);
/**
 * lorisk_light_set_is_visible:
 * @light: a #LoriskLight
 * @flag: TRUE to have the light light the scene
 */
void lorisk_light_set_is_visible (LoriskLight *light, gboolean flag);
/**
 * lorisk_light_get_is_only_shadow:
 * @light: a #LoriskLight
 *
 * Returns: TRUE when the light only casts shadows
 */
gboolean lorisk_light_get_is_only_shadow (LoriskLight *light);
/**
 * lorisk_light_set_is_only_shadow:
 * @light: a #LoriskLight
 * @flag: TRUE to have the light only cast shadows
 */
void lorisk_light_set_is_only_shadow (LoriskLight *light, gboolean flag);
/**
 * lorisk_light_get_casts_shadow:
 * @light: a #LoriskLight
 *
 * Returns: TRUE when the light casts shadows
 */
gboolean lorisk_light_get_casts_shadow (LoriskLight *light);
/**
 * lorisk_light_set_casts_shadow:
 * @light: a #LoriskLight
 * @flag: TRUE to have the light cast shadows
 */
void lorisk_light_set_casts_shadow (LoriskLight *light, gboolean flag);
/**
 * lorisk_light_set_params:
 * @light: a #LoriskLight
 * @params: the program parameters the renderer is filling in
 *
 * For the renderer: counts the light in the program parameters (the number
 * of lights of each kind), and adds its colours, positions and directions
 * to the frame's light set-up.
 */
void lorisk_light_set_params (LoriskLight *light, LoriskProgramParameters *params);
/**
 * lorisk_light_setup:
 * @light: a #LoriskLight
 * @setup: the frame's light set-up, added to
 */
void lorisk_light_setup (LoriskLight *light, LoriskLightSetup *setup);

/* Light added to every surface alike, whatever its position. */
#define LORISK_TYPE_AMBIENT_LIGHT (lorisk_ambient_light_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskAmbientLight, lorisk_ambient_light, LORISK, AMBIENT_LIGHT, LoriskLight)
struct _LoriskAmbientLightClass {
  LoriskLightClass parent_class;
};
/**
 * lorisk_ambient_light_new:
 * @color: the light's colour
 *
 * A new ambient light (floating) of @color (copied), added to every
 * surface evenly.
 *
 * Returns: (transfer floating): a new light
 */
LoriskLight *lorisk_ambient_light_new (const GdkRGBA *color);

/* Light from far away in one direction, like the sun's. */
#define LORISK_TYPE_DIRECTIONAL_LIGHT (lorisk_directional_light_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskDirectionalLight, lorisk_directional_light, LORISK, DIRECTIONAL_LIGHT, LoriskLight)
struct _LoriskDirectionalLightClass {
  LoriskLightClass parent_class;
};
/**
 * lorisk_directional_light_new:
 * @color: the light's colour
 * @intensity: the factor the colour is scaled by
 *
 * A new directional light (floating) of @color and @intensity, placed at
 * (0, 1, 0) and shining towards its target (at first a new object at the
 * origin).
 *
 * Returns: (transfer floating): a new light
 */
LoriskLight *lorisk_directional_light_new (const GdkRGBA *color, float intensity);
/**
 * lorisk_directional_light_set_intensity:
 * @light: a #LoriskDirectionalLight
 * @intensity: the factor the colour is scaled by
 *
 * The intensity the colour is scaled by.
 */
void lorisk_directional_light_set_intensity (LoriskDirectionalLight *light, float intensity);
/**
 * lorisk_directional_light_get_intensity:
 * @light: a #LoriskDirectionalLight
 *
 * Returns: the factor the colour is scaled by
 */
float lorisk_directional_light_get_intensity (LoriskDirectionalLight *light);
/**
 * lorisk_directional_light_set_target:
 * @light: a #LoriskDirectionalLight
 * @target: (nullable): the target, or NULL
 *
 * The object the light shines towards; the light sinks and keeps a
 * reference on it (NULL gives a new object at the origin).  get returns it
 * (transfer none).
 */
void lorisk_directional_light_set_target (LoriskDirectionalLight *light, LoriskObject *target);
/**
 * lorisk_directional_light_get_target:
 * @light: a #LoriskDirectionalLight
 *
 * Returns: (transfer none): the target
 */
LoriskObject *lorisk_directional_light_get_target (LoriskDirectionalLight *light);

/* Light shining from one point in every direction. */
#define LORISK_TYPE_POINT_LIGHT (lorisk_point_light_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskPointLight, lorisk_point_light, LORISK, POINT_LIGHT, LoriskLight)
struct _LoriskPointLightClass {
  LoriskLightClass parent_class;
};
/**
 * lorisk_point_light_new:
 * @color: the light's colour
 * @intensity: the factor the colour is scaled by
 * @distance: the distance at which the light has faded to nothing, 0 for no fading
 *
 * A new point light (floating) of @color and @intensity whose light fades
 * to nothing at @distance (0: it does not fade).
 *
 * Returns: (transfer floating): a new light
 */
LoriskLight *lorisk_point_light_new (const GdkRGBA *color, float intensity, float distance);
/**
 * lorisk_point_light_set_intensity:
 * @light: a #LoriskPointLight
 * @intensity: the factor the colour is scaled by
 *
 * The intensity and the fading distance (0: no fading).
 */
void lorisk_point_light_set_intensity (LoriskPointLight *light, float intensity);
/**
 * lorisk_point_light_get_intensity:
 * @light: a #LoriskPointLight
 *
 * Returns: the factor the colour is scaled by
 */
float lorisk_point_light_get_intensity (LoriskPointLight *light);
/**
 * lorisk_point_light_set_distance:
 * @light: a #LoriskPointLight
 * @distance: the distance at which the light has faded to nothing, 0 for no fading
 */
void lorisk_point_light_set_distance (LoriskPointLight *light, float distance);
/**
 * lorisk_point_light_get_distance:
 * @light: a #LoriskPointLight
 *
 * Returns: the fading distance, 0 for no fading
 */
float lorisk_point_light_get_distance (LoriskPointLight *light);

G_END_DECLS

#endif
