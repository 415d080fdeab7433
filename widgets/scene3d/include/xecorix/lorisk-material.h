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
#define LORISK_MATERIAL_CLASS(klass)                                                                         \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LORISK_TYPE_MATERIAL, LoriskMaterialClass))
#define LORISK_IS_MATERIAL(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LORISK_TYPE_MATERIAL))
#define LORISK_MATERIAL_GET_CLASS(obj)                                                                       \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), LORISK_TYPE_MATERIAL, LoriskMaterialClass))

typedef struct _LoriskMaterialClass LoriskMaterialClass;

struct _LoriskMaterial {
  GObject parent_instance;

  /* The program the renderer last built or fetched for this material.  */
  LoriskProgram *program;
};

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

GType lorisk_material_get_type (void) G_GNUC_CONST;
G_DEFINE_AUTOPTR_CLEANUP_FUNC (LoriskMaterial, g_object_unref)

LoriskMaterial *lorisk_material_new (void);
LoriskMaterial *lorisk_material_resolve (LoriskMaterial *material, gint index);
LoriskShader *lorisk_material_get_shader (LoriskMaterial *material);
void lorisk_material_set_params (LoriskMaterial *material, LoriskProgramParameters *params);
void lorisk_material_set_uniforms (LoriskMaterial *material, LoriskUniforms *uniforms, LoriskCamera *camera);
void lorisk_material_load_default_attribute (LoriskMaterial *material, gint location, GQuark attribute);
gboolean lorisk_material_needs_view_matrix (LoriskMaterial *material);
gboolean lorisk_material_needs_camera_pos (LoriskMaterial *material);
gboolean lorisk_material_needs_lights (LoriskMaterial *material);
gboolean lorisk_material_needs_uv (LoriskMaterial *material);
guint lorisk_material_needs_normals (LoriskMaterial *material);
LoriskColorType lorisk_material_needs_colors (LoriskMaterial *material);

gboolean lorisk_material_get_is_visible (LoriskMaterial *material);
void lorisk_material_set_is_visible (LoriskMaterial *material, gboolean flag);
gboolean lorisk_material_get_is_wireframe (LoriskMaterial *material);
void lorisk_material_set_is_wireframe (LoriskMaterial *material, gboolean flag);
float lorisk_material_get_wireframe_line_width (LoriskMaterial *material);
void lorisk_material_set_wireframe_line_width (LoriskMaterial *material, float width);
float lorisk_material_get_opacity (LoriskMaterial *material);
void lorisk_material_set_opacity (LoriskMaterial *material, float opacity);
float lorisk_material_get_alpha_test (LoriskMaterial *material);
void lorisk_material_set_alpha_test (LoriskMaterial *material, float alpha_test);
gboolean lorisk_material_get_is_transparent (LoriskMaterial *material);
void lorisk_material_set_is_transparent (LoriskMaterial *material, gboolean flag);
gboolean lorisk_material_get_depth_test (LoriskMaterial *material);
void lorisk_material_set_depth_test (LoriskMaterial *material, gboolean flag);
gboolean lorisk_material_get_depth_write (LoriskMaterial *material);
void lorisk_material_set_depth_write (LoriskMaterial *material, gboolean flag);
LoriskSide lorisk_material_get_side (LoriskMaterial *material);
void lorisk_material_set_side (LoriskMaterial *material, LoriskSide side);
void lorisk_material_set_blend_mode (
    LoriskMaterial *material, LoriskBlendMode mode, guint equation, guint src_factor, guint dst_factor);
LoriskBlendMode lorisk_material_get_blend_mode (
    LoriskMaterial *material, guint *equation, guint *src_factor, guint *dst_factor);
void lorisk_material_set_polygon_offset (
    LoriskMaterial *material, gboolean enabled, float factor, float units);
gboolean lorisk_material_get_polygon_offset (LoriskMaterial *material, float *factor, float *units);
gboolean lorisk_material_get_needs_update (LoriskMaterial *material);
void lorisk_material_set_needs_update (LoriskMaterial *material, gboolean flag);

#define LORISK_TYPE_SHADER_MATERIAL (lorisk_shader_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskShaderMaterial, lorisk_shader_material, LORISK, SHADER_MATERIAL, LoriskMaterial)
struct _LoriskShaderMaterialClass {
  LoriskMaterialClass parent_class;
};
LoriskMaterial *lorisk_shader_material_new (LoriskShader *shader);

#define LORISK_TYPE_BASIC_MATERIAL (lorisk_basic_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskBasicMaterial, lorisk_basic_material, LORISK, BASIC_MATERIAL, LoriskMaterial)
struct _LoriskBasicMaterialClass {
  LoriskMaterialClass parent_class;
};
LoriskMaterial *lorisk_basic_material_new (void);
const GdkRGBA *lorisk_basic_material_get_color (LoriskBasicMaterial *material);
void lorisk_basic_material_set_color (LoriskBasicMaterial *material, const GdkRGBA *color);
LoriskTexture *lorisk_basic_material_get_map (LoriskBasicMaterial *material);
void lorisk_basic_material_set_map (LoriskBasicMaterial *material, LoriskTexture *map);
LoriskTexture *lorisk_basic_material_get_env_map (LoriskBasicMaterial *material);
void lorisk_basic_material_set_env_map (LoriskBasicMaterial *material, LoriskTexture *env_map);
LoriskShadingType lorisk_basic_material_get_shading_type (LoriskBasicMaterial *material);
void lorisk_basic_material_set_shading_type (LoriskBasicMaterial *material, LoriskShadingType type);
LoriskColorType lorisk_basic_material_get_vertex_colors (LoriskBasicMaterial *material);
void lorisk_basic_material_set_vertex_colors (LoriskBasicMaterial *material, LoriskColorType type);
LoriskOperation lorisk_basic_material_get_combine (LoriskBasicMaterial *material);
void lorisk_basic_material_set_combine (LoriskBasicMaterial *material, LoriskOperation combine);
float lorisk_basic_material_get_refraction_ratio (LoriskBasicMaterial *material);
void lorisk_basic_material_set_refraction_ratio (LoriskBasicMaterial *material, float ratio);

#define LORISK_TYPE_LINE_BASIC_MATERIAL (lorisk_line_basic_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskLineBasicMaterial, lorisk_line_basic_material, LORISK, LINE_BASIC_MATERIAL, LoriskMaterial)
struct _LoriskLineBasicMaterialClass {
  LoriskMaterialClass parent_class;
};
LoriskMaterial *lorisk_line_basic_material_new (void);
const GdkRGBA *lorisk_line_basic_material_get_color (LoriskLineBasicMaterial *material);
void lorisk_line_basic_material_set_color (LoriskLineBasicMaterial *material, const GdkRGBA *color);

#define LORISK_TYPE_MULTI_MATERIAL (lorisk_multi_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskMultiMaterial, lorisk_multi_material, LORISK, MULTI_MATERIAL, LoriskMaterial)
struct _LoriskMultiMaterialClass {
  LoriskMaterialClass parent_class;
};
LoriskMaterial *lorisk_multi_material_new (void);
void lorisk_multi_material_set_index (LoriskMultiMaterial *material, gint index, LoriskMaterial *submaterial);

#define LORISK_TYPE_LAMBERT_MATERIAL (lorisk_lambert_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskLambertMaterial, lorisk_lambert_material, LORISK, LAMBERT_MATERIAL, LoriskBasicMaterial)
struct _LoriskLambertMaterialClass {
  LoriskBasicMaterialClass parent_class;
};
LoriskMaterial *lorisk_lambert_material_new (void);
void lorisk_lambert_material_set_ambient_color (LoriskLambertMaterial *material, const GdkRGBA *color);
const GdkRGBA *lorisk_lambert_material_get_ambient_color (LoriskLambertMaterial *material);
void lorisk_lambert_material_set_emissive_color (LoriskLambertMaterial *material, const GdkRGBA *color);
const GdkRGBA *lorisk_lambert_material_get_emissive_color (LoriskLambertMaterial *material);

#define LORISK_TYPE_PHONG_MATERIAL (lorisk_phong_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskPhongMaterial, lorisk_phong_material, LORISK, PHONG_MATERIAL, LoriskBasicMaterial)
struct _LoriskPhongMaterialClass {
  LoriskBasicMaterialClass parent_class;
};
LoriskMaterial *lorisk_phong_material_new (void);
void lorisk_phong_material_set_ambient_color (LoriskPhongMaterial *material, const GdkRGBA *color);
const GdkRGBA *lorisk_phong_material_get_ambient_color (LoriskPhongMaterial *material);
void lorisk_phong_material_set_emissive_color (LoriskPhongMaterial *material, const GdkRGBA *color);
const GdkRGBA *lorisk_phong_material_get_emissive_color (LoriskPhongMaterial *material);
void lorisk_phong_material_set_specular_color (LoriskPhongMaterial *material, const GdkRGBA *color);
const GdkRGBA *lorisk_phong_material_get_specular_color (LoriskPhongMaterial *material);
void lorisk_phong_material_set_shininess (LoriskPhongMaterial *material, float shininess);
float lorisk_phong_material_get_shininess (LoriskPhongMaterial *material);

#define LORISK_TYPE_NORMAL_MATERIAL (lorisk_normal_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskNormalMaterial, lorisk_normal_material, LORISK, NORMAL_MATERIAL, LoriskMaterial)
struct _LoriskNormalMaterialClass {
  LoriskMaterialClass parent_class;
};
LoriskMaterial *lorisk_normal_material_new (void);
void lorisk_normal_material_set_shading_type (LoriskNormalMaterial *material, LoriskShadingType type);
LoriskShadingType lorisk_normal_material_get_shading_type (LoriskNormalMaterial *material);

#define LORISK_TYPE_DEPTH_MATERIAL (lorisk_depth_material_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskDepthMaterial, lorisk_depth_material, LORISK, DEPTH_MATERIAL, LoriskMaterial)
struct _LoriskDepthMaterialClass {
  LoriskMaterialClass parent_class;
};
LoriskMaterial *lorisk_depth_material_new (void);

G_END_DECLS

#endif
