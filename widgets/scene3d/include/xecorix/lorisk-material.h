/* Materials: which library shader a drawable is drawn with, what it adds to
 * the program parameters, the uniform values it writes before each draw,
 * the vertex data it needs and the fixed-function state it wants.  */
#ifndef XECORIX_LORISK_MATERIAL_H
#define XECORIX_LORISK_MATERIAL_H

#include <xecorix/lorisk-types.h>
#include <xecorix/lorisk-camera.h>

G_BEGIN_DECLS

#define LORISK_TYPE_MATERIAL (lorisk_material_get_type ())
#define LORISK_MATERIAL(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LORISK_TYPE_MATERIAL, LoriskMaterial))
#define LORISK_MATERIAL_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LORISK_TYPE_MATERIAL, LoriskMaterialClass))
#define LORISK_IS_MATERIAL(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LORISK_TYPE_MATERIAL))
#define LORISK_MATERIAL_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LORISK_TYPE_MATERIAL, LoriskMaterialClass))

/* The base of every material; subclasses fill in the class methods below. */
typedef struct _LoriskMaterialClass LoriskMaterialClass;

struct _LoriskMaterial {
  GObject parent_instance;

  /* The program the renderer last built or fetched for this material.  */
  LoriskProgram *program;
};

/* Class methods behind the lorisk_material_* calls of the same names; a
 * subclass overrides those its shader needs and chains up for the rest. */
struct _LoriskMaterialClass {
  GObjectClass parent_class;

  LoriskMaterial *(*resolve) (LoriskMaterial *material, gint index);
  LoriskShader *(*get_shader) (LoriskMaterial *material);
  void (*set_params) (LoriskMaterial *material, LoriskProgramParameters *params);
  void (*set_uniforms) (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera);
  void (*load_default_attribute) (LoriskMaterial *material, gint location, GQuark attribute);
  gboolean (*needs_view_matrix) (LoriskMaterial *material);
  gboolean (*needs_camera_pos) (LoriskMaterial *material);
  gboolean (*needs_lights) (LoriskMaterial *material);
  gboolean (*needs_uv) (LoriskMaterial *material);
  guint (*needs_normals) (LoriskMaterial *material);
  LoriskColorType (*needs_colors) (LoriskMaterial *material);
};

/* The registered GType of LoriskMaterial, and its g_autoptr() cleanup (g_object_unref). */
GType lorisk_material_get_type (void) G_GNUC_CONST;
G_DEFINE_AUTOPTR_CLEANUP_FUNC (LoriskMaterial, g_object_unref)

/**
 * lorisk_material_new:
 *
 * Materials are plain GObjects used from the thread that renders; none of
 * these calls touches GL.
 *
 * A new base material (transfer full): visible, opaque, depth test and
 * write on, front faces, normal blending, drawn with a clone of the
 * library's "basic" shader.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_material_new (void);
/**
 * lorisk_material_resolve:
 * @material: a #LoriskMaterial
 * @index: the material index of the faces drawn
 *
 * The material that draws faces of material index @index (transfer none):
 * the material itself, or for a multi-material the one set for @index
 * (NULL when none is).
 *
 * Returns: (transfer none) (nullable): the material
 */
LoriskMaterial *lorisk_material_resolve (LoriskMaterial *material, gint index);
/**
 * lorisk_material_get_shader:
 * @material: a #LoriskMaterial
 *
 * The material's own shader, made by its class on first use (transfer
 * none, owned by the material; NULL for a multi-material).
 *
 * Returns: (transfer none) (nullable): the shader
 */
LoriskShader *lorisk_material_get_shader (LoriskMaterial *material);
/**
 * lorisk_material_set_params:
 * @material: a #LoriskMaterial
 * @params: the program parameters the renderer is filling in
 *
 * For the renderer: adds what the material needs to the program
 * parameters (alpha test, sides, maps, ...), writes its values into
 * @uniforms before a draw, and loads a constant value for a vertex
 * @attribute at @location that the geometry lacks.
 */
void lorisk_material_set_params (LoriskMaterial *material, LoriskProgramParameters *params);
/**
 * lorisk_material_set_uniforms:
 * @material: a #LoriskMaterial
 * @uniforms: the uniform values of the material's program, written into
 * @camera: the camera the scene is drawn from
 */
void lorisk_material_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera);
/**
 * lorisk_material_load_default_attribute:
 * @material: a #LoriskMaterial
 * @location: the GL location of the vertex attribute in the material's program
 * @attribute: the name of the attribute, as a quark
 */
void lorisk_material_load_default_attribute (LoriskMaterial *material, gint location, GQuark attribute);
/**
 * lorisk_material_needs_view_matrix:
 * @material: a #LoriskMaterial
 *
 * What the material's shader reads: the view matrix, the camera position,
 * the lights, texture coordinates, normals (0 none, 1 face normals, 2
 * smooth vertex normals) and vertex colours.  All off for the base class.
 *
 * Returns: TRUE when the shader reads the view matrix
 */
gboolean lorisk_material_needs_view_matrix (LoriskMaterial *material);
/**
 * lorisk_material_needs_camera_pos:
 * @material: a #LoriskMaterial
 *
 * Returns: TRUE when the shader reads the camera position
 */
gboolean lorisk_material_needs_camera_pos (LoriskMaterial *material);
/**
 * lorisk_material_needs_lights:
 * @material: a #LoriskMaterial
 *
 * Returns: TRUE when the shader reads the scene's lights
 */
gboolean lorisk_material_needs_lights (LoriskMaterial *material);
/**
 * lorisk_material_needs_uv:
 * @material: a #LoriskMaterial
 *
 * Returns: TRUE when the shader reads texture coordinates
 */
gboolean lorisk_material_needs_uv (LoriskMaterial *material);
/**
 * lorisk_material_needs_normals:
 * @material: a #LoriskMaterial
 *
 * Returns: 0 for no normals, 1 for face normals, 2 for smooth vertex normals
 */
guint lorisk_material_needs_normals (LoriskMaterial *material);
/**
 * lorisk_material_needs_colors:
 * @material: a #LoriskMaterial
 *
 * Returns: the vertex colours the shader reads
 */
LoriskColorType lorisk_material_needs_colors (LoriskMaterial *material);

/**
 * lorisk_material_get_is_visible:
 * @material: a #LoriskMaterial
 *
 * Fixed-function state the renderer applies: visibility, wireframe and its
 * line width, opacity (the "opacity" uniform), the alpha-test threshold,
 * transparency (drawn after the opaque objects), depth test and write and
 * the sides drawn.  Each setter marks the material as needing an update.
 *
 * Returns: TRUE when objects of the material are drawn
 */
gboolean lorisk_material_get_is_visible (LoriskMaterial *material);
/**
 * lorisk_material_set_is_visible:
 * @material: a #LoriskMaterial
 * @value: TRUE to draw objects of the material
 */
void lorisk_material_set_is_visible (LoriskMaterial *material, gboolean value);
/**
 * lorisk_material_get_is_wireframe:
 * @material: a #LoriskMaterial
 *
 * Returns: TRUE when the faces are drawn as lines
 */
gboolean lorisk_material_get_is_wireframe (LoriskMaterial *material);
/**
 * lorisk_material_set_is_wireframe:
 * @material: a #LoriskMaterial
 * @value: TRUE to draw the faces as lines
 */
void lorisk_material_set_is_wireframe (LoriskMaterial *material, gboolean value);
/**
 * lorisk_material_get_wireframe_line_width:
 * @material: a #LoriskMaterial
 *
 * Returns: the width of wireframe lines, in pixels
 */
float lorisk_material_get_wireframe_line_width (LoriskMaterial *material);
/**
 * lorisk_material_set_wireframe_line_width:
 * @material: a #LoriskMaterial
 * @value: the width of wireframe lines, in pixels (as glLineWidth takes it)
 */
void lorisk_material_set_wireframe_line_width (LoriskMaterial *material, float value);
/**
 * lorisk_material_get_opacity:
 * @material: a #LoriskMaterial
 *
 * Returns: the opacity, from 0 (invisible) to 1 (opaque)
 */
float lorisk_material_get_opacity (LoriskMaterial *material);
/**
 * lorisk_material_set_opacity:
 * @material: a #LoriskMaterial
 * @value: the opacity, from 0 (invisible) to 1 (opaque)
 */
void lorisk_material_set_opacity (LoriskMaterial *material, float value);
/**
 * lorisk_material_get_alpha_test:
 * @material: a #LoriskMaterial
 *
 * Returns: the alpha below which fragments are discarded, 0 for no test
 */
float lorisk_material_get_alpha_test (LoriskMaterial *material);
/**
 * lorisk_material_set_alpha_test:
 * @material: a #LoriskMaterial
 * @value: the alpha below which fragments are discarded, 0 for no test
 */
void lorisk_material_set_alpha_test (LoriskMaterial *material, float value);
/**
 * lorisk_material_get_is_transparent:
 * @material: a #LoriskMaterial
 *
 * Returns: TRUE when objects of the material are drawn after the opaque ones
 */
gboolean lorisk_material_get_is_transparent (LoriskMaterial *material);
/**
 * lorisk_material_set_is_transparent:
 * @material: a #LoriskMaterial
 * @value: TRUE to draw objects of the material after the opaque ones
 */
void lorisk_material_set_is_transparent (LoriskMaterial *material, gboolean value);
/**
 * lorisk_material_get_depth_test:
 * @material: a #LoriskMaterial
 *
 * Returns: TRUE when fragments are tested against the depth buffer
 */
gboolean lorisk_material_get_depth_test (LoriskMaterial *material);
/**
 * lorisk_material_set_depth_test:
 * @material: a #LoriskMaterial
 * @value: TRUE to test fragments against the depth buffer
 */
void lorisk_material_set_depth_test (LoriskMaterial *material, gboolean value);
/**
 * lorisk_material_get_depth_write:
 * @material: a #LoriskMaterial
 *
 * Returns: TRUE when fragments write the depth buffer
 */
gboolean lorisk_material_get_depth_write (LoriskMaterial *material);
/**
 * lorisk_material_set_depth_write:
 * @material: a #LoriskMaterial
 * @value: TRUE to have fragments write the depth buffer
 */
void lorisk_material_set_depth_write (LoriskMaterial *material, gboolean value);
/**
 * lorisk_material_get_side:
 * @material: a #LoriskMaterial
 *
 * Returns: the sides of faces drawn
 */
LoriskSide lorisk_material_get_side (LoriskMaterial *material);
/**
 * lorisk_material_set_side:
 * @material: a #LoriskMaterial
 * @value: the sides of faces drawn
 */
void lorisk_material_set_side (LoriskMaterial *material, LoriskSide value);
/**
 * lorisk_material_set_blend_mode:
 * @material: a #LoriskMaterial
 * @mode: the blend mode
 * @equation: the GL blend equation (GL_FUNC_ADD, ...), used by %LORISK_BLEND_CUSTOM only
 * @src_factor: the GL source factor (GL_SRC_ALPHA, ...), used by %LORISK_BLEND_CUSTOM only
 * @dst_factor: the GL destination factor, used by %LORISK_BLEND_CUSTOM only
 *
 * The blend mode, with the GL equation and factors of a custom mode; the
 * getter stores them in the non-NULL outputs.
 */
void lorisk_material_set_blend_mode (
    LoriskMaterial *material, LoriskBlendMode mode, guint equation, guint src_factor, guint dst_factor);
/**
 * lorisk_material_get_blend_mode:
 * @material: a #LoriskMaterial
 * @equation: (out) (optional): where the equation is put
 * @src_factor: (out) (optional): where the src factor is put
 * @dst_factor: (out) (optional): where the dst factor is put
 *
 * Returns: the blend mode
 */
LoriskBlendMode lorisk_material_get_blend_mode (
    LoriskMaterial *material, guint *equation, guint *src_factor, guint *dst_factor);
/**
 * lorisk_material_set_polygon_offset:
 * @material: a #LoriskMaterial
 * @enabled: TRUE to offset the depth of filled polygons
 * @factor: the scale factor of glPolygonOffset
 * @units: the units of glPolygonOffset
 *
 * Whether a polygon offset is applied and its factor and units; the getter
 * stores them in the non-NULL outputs and returns whether it is on.
 */
void lorisk_material_set_polygon_offset (
    LoriskMaterial *material, gboolean enabled, float factor, float units);
/**
 * lorisk_material_get_polygon_offset:
 * @material: a #LoriskMaterial
 * @factor: (out) (optional): where the factor is put
 * @units: (out) (optional): where the units is put
 *
 * Returns: TRUE when a polygon offset is applied
 */
gboolean lorisk_material_get_polygon_offset (LoriskMaterial *material, float *factor, float *units);
/**
 * lorisk_material_get_needs_update:
 * @material: a #LoriskMaterial
 *
 * Whether the renderer must refresh the material's uniforms (TRUE at
 * first and after a setter).
 *
 * Returns: TRUE when the uniforms are to be refreshed
 */
gboolean lorisk_material_get_needs_update (LoriskMaterial *material);
/**
 * lorisk_material_set_needs_update:
 * @material: a #LoriskMaterial
 * @flag: TRUE to have the renderer refresh the uniforms, FALSE once it did
 */
void lorisk_material_set_needs_update (LoriskMaterial *material, gboolean flag);

/* A material drawn with a shader the caller gives; it adds no uniforms of its own. */
#define LORISK_TYPE_SHADER_MATERIAL (lorisk_shader_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskShaderMaterial, lorisk_shader_material, LORISK, SHADER_MATERIAL, LoriskMaterial)
struct _LoriskShaderMaterialClass {
  LoriskMaterialClass parent_class;
};
/**
 * lorisk_shader_material_new:
 * @shader: (nullable): the shader, or NULL
 *
 * A new material (transfer full) drawn with @shader, which it references
 * (NULL: a clone of the library's "basic" shader).
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_shader_material_new (LoriskShader *shader);

/* An unlit material: a colour, optionally a colour map and an environment map. */
#define LORISK_TYPE_BASIC_MATERIAL (lorisk_basic_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskBasicMaterial, lorisk_basic_material, LORISK, BASIC_MATERIAL, LoriskMaterial)
struct _LoriskBasicMaterialClass {
  LoriskMaterialClass parent_class;
};
/**
 * lorisk_basic_material_new:
 *
 * A new unlit material (transfer full) of a plain colour, smooth shading,
 * no vertex colours and a multiplied environment map.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_basic_material_new (void);
/**
 * lorisk_basic_material_get_color:
 * @material: a #LoriskBasicMaterial
 *
 * Properties of an unlit material: colour (copied in, returned transfer
 * none), colour map and environment map (referenced, returned transfer
 * none), shading type, vertex colours, how the environment map combines
 * with the colour, and the refraction ratio of a refraction mapping.
 *
 * Returns: (transfer none): the color
 */
const GdkRGBA *lorisk_basic_material_get_color (LoriskBasicMaterial *material);
/**
 * lorisk_basic_material_set_color:
 * @material: a #LoriskBasicMaterial
 * @color: the colour, copied
 */
void lorisk_basic_material_set_color (LoriskBasicMaterial *material, const GdkRGBA *color);
/**
 * lorisk_basic_material_get_map:
 * @material: a #LoriskBasicMaterial
 *
 * Returns: (transfer none): the map
 */
LoriskTexture *lorisk_basic_material_get_map (LoriskBasicMaterial *material);
/**
 * lorisk_basic_material_set_map:
 * @material: a #LoriskBasicMaterial
 * @map: the colour map, referenced
 */
void lorisk_basic_material_set_map (LoriskBasicMaterial *material, LoriskTexture *map);
/**
 * lorisk_basic_material_get_env_map:
 * @material: a #LoriskBasicMaterial
 *
 * Returns: (transfer none): the env map
 */
LoriskTexture *lorisk_basic_material_get_env_map (LoriskBasicMaterial *material);
/**
 * lorisk_basic_material_set_env_map:
 * @material: a #LoriskBasicMaterial
 * @env_map: the environment map, referenced
 */
void lorisk_basic_material_set_env_map (LoriskBasicMaterial *material, LoriskTexture *env_map);
/**
 * lorisk_basic_material_get_shading_type:
 * @material: a #LoriskBasicMaterial
 *
 * Returns: the shading type
 */
LoriskShadingType lorisk_basic_material_get_shading_type (LoriskBasicMaterial *material);
/**
 * lorisk_basic_material_set_shading_type:
 * @material: a #LoriskBasicMaterial
 * @type: the shading type
 */
void lorisk_basic_material_set_shading_type (LoriskBasicMaterial *material, LoriskShadingType type);
/**
 * lorisk_basic_material_get_vertex_colors:
 * @material: a #LoriskBasicMaterial
 *
 * Returns: the vertex colours read
 */
LoriskColorType lorisk_basic_material_get_vertex_colors (LoriskBasicMaterial *material);
/**
 * lorisk_basic_material_set_vertex_colors:
 * @material: a #LoriskBasicMaterial
 * @type: the vertex colours read, if any
 */
void lorisk_basic_material_set_vertex_colors (LoriskBasicMaterial *material, LoriskColorType type);
/**
 * lorisk_basic_material_get_combine:
 * @material: a #LoriskBasicMaterial
 *
 * Returns: how the environment map combines with the colour
 */
LoriskOperation lorisk_basic_material_get_combine (LoriskBasicMaterial *material);
/**
 * lorisk_basic_material_set_combine:
 * @material: a #LoriskBasicMaterial
 * @combine: how the environment map combines with the colour
 */
void lorisk_basic_material_set_combine (LoriskBasicMaterial *material, LoriskOperation combine);
/**
 * lorisk_basic_material_get_refraction_ratio:
 * @material: a #LoriskBasicMaterial
 *
 * Returns: the refraction ratio, from 0 to 1
 */
float lorisk_basic_material_get_refraction_ratio (LoriskBasicMaterial *material);
/**
 * lorisk_basic_material_set_refraction_ratio:
 * @material: a #LoriskBasicMaterial
 * @ratio: the ratio of the refraction indices a refraction mapping uses, from 0 to 1 (0.98 by default)
 */
void lorisk_basic_material_set_refraction_ratio (LoriskBasicMaterial *material, float ratio);

/* An unlit material for line segments. */
#define LORISK_TYPE_LINE_BASIC_MATERIAL (lorisk_line_basic_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskLineBasicMaterial, lorisk_line_basic_material, LORISK, LINE_BASIC_MATERIAL, LoriskMaterial)
struct _LoriskLineBasicMaterialClass {
  LoriskMaterialClass parent_class;
};
/**
 * lorisk_line_basic_material_new:
 *
 * A new material (transfer full) for LoriskLineSegments, of a plain
 * colour; the colour is copied in and returned transfer none.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_line_basic_material_new (void);
/**
 * lorisk_line_basic_material_get_color:
 * @material: a #LoriskLineBasicMaterial
 *
 * Returns: (transfer none): the color
 */
const GdkRGBA *lorisk_line_basic_material_get_color (LoriskLineBasicMaterial *material);
/**
 * lorisk_line_basic_material_set_color:
 * @material: a #LoriskLineBasicMaterial
 * @color: the colour, copied
 */
void lorisk_line_basic_material_set_color (LoriskLineBasicMaterial *material, const GdkRGBA *color);

/* A material that hands each face to the material of its material index; it has no
 * shader of its own. */
#define LORISK_TYPE_MULTI_MATERIAL (lorisk_multi_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskMultiMaterial, lorisk_multi_material, LORISK, MULTI_MATERIAL, LoriskMaterial)
struct _LoriskMultiMaterialClass {
  LoriskMaterialClass parent_class;
};
/**
 * lorisk_multi_material_new:
 *
 * A new material (transfer full) that draws each face with the material
 * set for its material index.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_multi_material_new (void);
/**
 * lorisk_multi_material_set_index:
 * @material: a #LoriskMultiMaterial
 * @index: the material index of the faces
 * @submaterial: the material those faces are drawn with
 *
 * Sets (referencing it, replacing any) the material of faces of @index.
 */
void lorisk_multi_material_set_index (LoriskMultiMaterial *material, gint index, LoriskMaterial *submaterial);

/* A basic material lit by the scene's lights with diffuse (Lambert) shading. */
#define LORISK_TYPE_LAMBERT_MATERIAL (lorisk_lambert_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskLambertMaterial, lorisk_lambert_material, LORISK, LAMBERT_MATERIAL, LoriskBasicMaterial)
struct _LoriskLambertMaterialClass {
  LoriskBasicMaterialClass parent_class;
};
/**
 * lorisk_lambert_material_new:
 *
 * A new diffusely lit material (transfer full); its ambient and emissive
 * colours are copied in and returned transfer none.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_lambert_material_new (void);
/**
 * lorisk_lambert_material_set_ambient_color:
 * @material: a #LoriskLambertMaterial
 * @color: the ambient colour, copied
 */
void lorisk_lambert_material_set_ambient_color (LoriskLambertMaterial *material, const GdkRGBA *color);
/**
 * lorisk_lambert_material_get_ambient_color:
 * @material: a #LoriskLambertMaterial
 *
 * Returns: (transfer none): the ambient color
 */
const GdkRGBA *lorisk_lambert_material_get_ambient_color (LoriskLambertMaterial *material);
/**
 * lorisk_lambert_material_set_emissive_color:
 * @material: a #LoriskLambertMaterial
 * @color: the emissive colour, copied
 */
void lorisk_lambert_material_set_emissive_color (LoriskLambertMaterial *material, const GdkRGBA *color);
/**
 * lorisk_lambert_material_get_emissive_color:
 * @material: a #LoriskLambertMaterial
 *
 * Returns: (transfer none): the emissive color
 */
const GdkRGBA *lorisk_lambert_material_get_emissive_color (LoriskLambertMaterial *material);

/* A basic material lit with diffuse and specular (Phong) shading. */
#define LORISK_TYPE_PHONG_MATERIAL (lorisk_phong_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskPhongMaterial, lorisk_phong_material, LORISK, PHONG_MATERIAL, LoriskBasicMaterial)
struct _LoriskPhongMaterialClass {
  LoriskBasicMaterialClass parent_class;
};
/**
 * lorisk_phong_material_new:
 *
 * A new material lit with specular highlights (transfer full); its
 * ambient, emissive and specular colours are copied in and returned
 * transfer none; the shininess is the highlight exponent.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_phong_material_new (void);
/**
 * lorisk_phong_material_set_ambient_color:
 * @material: a #LoriskPhongMaterial
 * @color: the ambient colour, copied
 */
void lorisk_phong_material_set_ambient_color (LoriskPhongMaterial *material, const GdkRGBA *color);
/**
 * lorisk_phong_material_get_ambient_color:
 * @material: a #LoriskPhongMaterial
 *
 * Returns: (transfer none): the ambient color
 */
const GdkRGBA *lorisk_phong_material_get_ambient_color (LoriskPhongMaterial *material);
/**
 * lorisk_phong_material_set_emissive_color:
 * @material: a #LoriskPhongMaterial
 * @color: the emissive colour, copied
 */
void lorisk_phong_material_set_emissive_color (LoriskPhongMaterial *material, const GdkRGBA *color);
/**
 * lorisk_phong_material_get_emissive_color:
 * @material: a #LoriskPhongMaterial
 *
 * Returns: (transfer none): the emissive color
 */
const GdkRGBA *lorisk_phong_material_get_emissive_color (LoriskPhongMaterial *material);
/**
 * lorisk_phong_material_set_specular_color:
 * @material: a #LoriskPhongMaterial
 * @color: the specular colour, copied
 */
void lorisk_phong_material_set_specular_color (LoriskPhongMaterial *material, const GdkRGBA *color);
/**
 * lorisk_phong_material_get_specular_color:
 * @material: a #LoriskPhongMaterial
 *
 * Returns: (transfer none): the specular color
 */
const GdkRGBA *lorisk_phong_material_get_specular_color (LoriskPhongMaterial *material);
/**
 * lorisk_phong_material_set_shininess:
 * @material: a #LoriskPhongMaterial
 * @shininess: the exponent of the specular highlight: the higher, the smaller the highlight
 */
void lorisk_phong_material_set_shininess (LoriskPhongMaterial *material, float shininess);
/**
 * lorisk_phong_material_get_shininess:
 * @material: a #LoriskPhongMaterial
 *
 * Returns: the exponent of the specular highlight
 */
float lorisk_phong_material_get_shininess (LoriskPhongMaterial *material);

/* A material that shows surface normals as colours, for inspecting geometry. */
#define LORISK_TYPE_NORMAL_MATERIAL (lorisk_normal_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskNormalMaterial, lorisk_normal_material, LORISK, NORMAL_MATERIAL, LoriskMaterial)
struct _LoriskNormalMaterialClass {
  LoriskMaterialClass parent_class;
};
/**
 * lorisk_normal_material_new:
 *
 * A new material (transfer full) that colours surfaces by their normal,
 * flat or smooth per its shading type.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_normal_material_new (void);
/**
 * lorisk_normal_material_set_shading_type:
 * @material: a #LoriskNormalMaterial
 * @type: flat or smooth colouring of the normals
 */
void lorisk_normal_material_set_shading_type (LoriskNormalMaterial *material, LoriskShadingType type);
/**
 * lorisk_normal_material_get_shading_type:
 * @material: a #LoriskNormalMaterial
 *
 * Returns: the shading type
 */
LoriskShadingType lorisk_normal_material_get_shading_type (LoriskNormalMaterial *material);

/* A material that shows the depth of each fragment as a grey level. */
#define LORISK_TYPE_DEPTH_MATERIAL (lorisk_depth_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskDepthMaterial, lorisk_depth_material, LORISK, DEPTH_MATERIAL, LoriskMaterial)
struct _LoriskDepthMaterialClass {
  LoriskMaterialClass parent_class;
};
/**
 * lorisk_depth_material_new:
 *
 * A new material (transfer full) that colours surfaces by their depth
 * between the camera's near and far planes.
 *
 * Returns: (transfer full): a new material
 */
LoriskMaterial *lorisk_depth_material_new (void);

G_END_DECLS

#endif
