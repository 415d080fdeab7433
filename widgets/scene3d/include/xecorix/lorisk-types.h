/* Types shared by the whole scene library: the forward declarations of its
 * objects and its registered enumerations.  */
#ifndef XECORIX_LORISK_TYPES_H
#define XECORIX_LORISK_TYPES_H

#include <glib-object.h>
#include <graphene.h>
#include <graphene-gobject.h>
#include <gdk/gdk.h>

G_BEGIN_DECLS

/* The library's objects, declared here so that each header can name the
 * others; each is described in its own header (lorisk-object.h,
 * lorisk-scene.h, ...). */
typedef struct _LoriskObject LoriskObject;
typedef struct _LoriskScene LoriskScene;
typedef struct _LoriskGeometry LoriskGeometry;
typedef struct _LoriskBuffer LoriskBuffer;
typedef struct _LoriskGeometryGroup LoriskGeometryGroup;
typedef struct _LoriskMaterial LoriskMaterial;
typedef struct _LoriskTexture LoriskTexture;
typedef struct _LoriskShader LoriskShader;
typedef struct _LoriskUniforms LoriskUniforms;
typedef struct _LoriskUniform LoriskUniform;
typedef struct _LoriskProgram LoriskProgram;
typedef struct _LoriskProgramParameters LoriskProgramParameters;
typedef struct _LoriskProgramCache LoriskProgramCache;
typedef struct _LoriskCamera LoriskCamera;
typedef struct _LoriskLight LoriskLight;
typedef struct _LoriskLightSetup LoriskLightSetup;
typedef struct _LoriskRenderer LoriskRenderer;

/* How a material's fragments combine with what is drawn already: not at
 * all, alpha blending, adding, subtracting or multiplying the colour, or
 * with the material's own blend equation and factors (CUSTOM). */
typedef enum {
  LORISK_BLEND_NO,
  LORISK_BLEND_NORMAL,
  LORISK_BLEND_ADDITIVE,
  LORISK_BLEND_SUBTRACTIVE,
  LORISK_BLEND_MULTIPLY,
  LORISK_BLEND_CUSTOM
} LoriskBlendMode;

/* Which faces of a mesh a material draws: front, back or both. */
typedef enum {
  LORISK_SIDE_FRONT,
  LORISK_SIDE_BACK,
  LORISK_SIDE_DOUBLE
} LoriskSide;

/* How normals are lit: not at all, one normal per face, or normals
 * interpolated across faces. */
typedef enum {
  LORISK_SHADING_NONE,
  LORISK_SHADING_FLAT,
  LORISK_SHADING_SMOOTH
} LoriskShadingType;

/* Where a mesh's colours come from: none, the faces' colours, or the
 * vertices' colours. */
typedef enum {
  LORISK_COLOR_NONE,
  LORISK_COLOR_FACE,
  LORISK_COLOR_VERTEX
} LoriskColorType;

/* How an environment map combines with the surface colour (a material's
 * "combine"): multiplied, mixed by the reflectivity, or added. */
typedef enum {
  LORISK_OPERATION_MULTIPLY,
  LORISK_OPERATION_MIX,
  LORISK_OPERATION_ADD
} LoriskOperation;

/* Which faces the renderer culls: none, front, back, or both. */
typedef enum {
  LORISK_CULL_FACE_NONE,
  LORISK_CULL_FACE_FRONT,
  LORISK_CULL_FACE_BACK,
  LORISK_CULL_FACE_FRONT_BACK
} LoriskCullFace;

/* The winding of a front face: clockwise or counter-clockwise. */
typedef enum {
  LORISK_FRONT_FACE_DIRECTION_CW,
  LORISK_FRONT_FACE_DIRECTION_CCW
} LoriskFrontFaceDirection;

/* What a texture gives outside [0, 1]: repeats, its edge, or mirrored
 * repeats. */
typedef enum {
  LORISK_WRAPPING_REPEAT,
  LORISK_WRAPPING_CLAMP,
  LORISK_WRAPPING_MIRRORED
} LoriskWrapping;

/* A texture's magnification and minification filters, as the GL filters of
 * the same names. */
typedef enum {
  LORISK_FILTER_NEAREST,
  LORISK_FILTER_NEAREST_MIPMAP_NEAREST,
  LORISK_FILTER_NEAREST_MIPMAP_LINEAR,
  LORISK_FILTER_LINEAR,
  LORISK_FILTER_LINEAR_MIPMAP_NEAREST,
  LORISK_FILTER_LINEAR_MIPMAP_LINEAR
} LoriskFilter;

/* How a texture maps onto a surface: by the geometry's UV coordinates, or
 * as a cube or spherical map reflected or refracted by the surface. */
typedef enum {
  LORISK_MAPPING_UV,
  LORISK_MAPPING_CUBE_REFLECTION,
  LORISK_MAPPING_CUBE_REFRACTION,
  LORISK_MAPPING_SPHERICAL_REFLECTION,
  LORISK_MAPPING_SPHERICAL_REFRACTION
} LoriskMapping;

/* What a uniform holds (lorisk-shader.h): one int or float, 2 to 4 floats,
 * arrays of those, matrices, graphene vectors, a colour, or one or more
 * textures; the name says which. */
typedef enum {
  LORISK_UNIFORM_TYPE_INT,
  LORISK_UNIFORM_TYPE_FLOAT,
  LORISK_UNIFORM_TYPE_FLOAT2,
  LORISK_UNIFORM_TYPE_FLOAT3,
  LORISK_UNIFORM_TYPE_FLOAT4,
  LORISK_UNIFORM_TYPE_INT_ARRAY,
  LORISK_UNIFORM_TYPE_INT3_ARRAY,
  LORISK_UNIFORM_TYPE_FLOAT_ARRAY,
  LORISK_UNIFORM_TYPE_FLOAT2_ARRAY,
  LORISK_UNIFORM_TYPE_FLOAT3_ARRAY,
  LORISK_UNIFORM_TYPE_FLOAT4_ARRAY,
  LORISK_UNIFORM_TYPE_MATRIX3,
  LORISK_UNIFORM_TYPE_MATRIX4,
  LORISK_UNIFORM_TYPE_VECTOR2,
  LORISK_UNIFORM_TYPE_VECTOR3,
  LORISK_UNIFORM_TYPE_VECTOR4,
  LORISK_UNIFORM_TYPE_COLOR,
  LORISK_UNIFORM_TYPE_VEC2_ARRAY,
  LORISK_UNIFORM_TYPE_VEC3_ARRAY,
  LORISK_UNIFORM_TYPE_VEC4_ARRAY,
  LORISK_UNIFORM_TYPE_MATRIX3_ARRAY,
  LORISK_UNIFORM_TYPE_MATRIX4_ARRAY,
  LORISK_UNIFORM_TYPE_TEXTURE,
  LORISK_UNIFORM_TYPE_TEXTURE_ARRAY
} LoriskUniformType;

/* The float precision a shader program is built with (lowp, mediump,
 * highp). */
typedef enum {
  LORISK_PRECISION_LOW,
  LORISK_PRECISION_MEDIUM,
  LORISK_PRECISION_HIGH
} LoriskPrecision;

/* Codes of the loader's error domain (lorisk-loader.h): FAIL, for scene
 * data whose root is not an object. */
typedef enum {
  LORISK_LOADER_ERROR_FAIL
} LoriskLoaderError;

#define LORISK_TYPE_BLEND_MODE (lorisk_blend_mode_get_type ())
#define LORISK_TYPE_SIDE (lorisk_side_get_type ())
#define LORISK_TYPE_SHADING_TYPE (lorisk_shading_type_get_type ())
#define LORISK_TYPE_COLOR_TYPE (lorisk_color_type_get_type ())
#define LORISK_TYPE_OPERATION (lorisk_operation_get_type ())
#define LORISK_TYPE_CULL_FACE (lorisk_cull_face_get_type ())
#define LORISK_TYPE_FRONT_FACE_DIRECTION (lorisk_front_face_direction_get_type ())
#define LORISK_TYPE_WRAPPING (lorisk_wrapping_get_type ())
#define LORISK_TYPE_FILTER (lorisk_filter_get_type ())
#define LORISK_TYPE_MAPPING (lorisk_mapping_get_type ())
#define LORISK_TYPE_UNIFORM_TYPE (lorisk_uniform_type_get_type ())
#define LORISK_TYPE_PRECISION (lorisk_precision_get_type ())
#define LORISK_TYPE_LOADER_ERROR (lorisk_loader_error_get_type ())

/* The GTypes of the enumerations above (their values are nicknamed in
 * lower case, e.g. "additive"), for properties and bindings. */
GType lorisk_blend_mode_get_type (void) G_GNUC_CONST;
GType lorisk_side_get_type (void) G_GNUC_CONST;
GType lorisk_shading_type_get_type (void) G_GNUC_CONST;
GType lorisk_color_type_get_type (void) G_GNUC_CONST;
GType lorisk_operation_get_type (void) G_GNUC_CONST;
GType lorisk_cull_face_get_type (void) G_GNUC_CONST;
GType lorisk_front_face_direction_get_type (void) G_GNUC_CONST;
GType lorisk_wrapping_get_type (void) G_GNUC_CONST;
GType lorisk_filter_get_type (void) G_GNUC_CONST;
GType lorisk_mapping_get_type (void) G_GNUC_CONST;
GType lorisk_uniform_type_get_type (void) G_GNUC_CONST;
GType lorisk_precision_get_type (void) G_GNUC_CONST;
GType lorisk_loader_error_get_type (void) G_GNUC_CONST;

G_END_DECLS

#endif
