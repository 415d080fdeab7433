// The registered enumerations of the scene library.
#include <xecorix/lorisk-types.h>

// Expands to a complete get-type function around a static table of value, name and nick triples.
// The braced entries contain commas, so the preprocessor splits them into several arguments, and
// __VA_ARGS__ joins them again unchanged. The table has to be static because
// g_enum_register_static keeps the pointer instead of copying the entries, and the entry with null
// strings marks its end. g_once_init_enter lets one thread register while others wait, and
// g_once_init_leave stores the nonzero type id that releases them. Later calls skip the block and
// return the stored id.
#define LORISK_DEFINE_ENUM(func, TypeName, ...)                                  \
  GType func (void)                                                              \
  {                                                                              \
    static gsize type_id = 0;                                                    \
    static const GEnumValue values[] = { __VA_ARGS__, { 0, nullptr, nullptr } }; \
    if (g_once_init_enter (&type_id))                                            \
      g_once_init_leave (&type_id, g_enum_register_static (TypeName, values));   \
    return type_id;                                                              \
  }

extern "C" {

// The first call to lorisk_blend_mode_get_type registers "LoriskBlendMode" and a second call
// returns the same GType from type_id. Type names share one process-wide GObject namespace, so two
// expansions must not use the same one. The strings are written by hand: renaming an enumerator
// means changing its name string too, and a new enumerator is unknown to GObject until it gets an
// entry here. The last string is the nick, which g_enum_get_value_by_nick matches, so "additive"
// finds LORISK_BLEND_ADDITIVE; changing a nick breaks callers that look values up by that text.
LORISK_DEFINE_ENUM (lorisk_blend_mode_get_type, "LoriskBlendMode",
    { LORISK_BLEND_NO, "LORISK_BLEND_NO", "no" }, { LORISK_BLEND_NORMAL, "LORISK_BLEND_NORMAL", "normal" },
    { LORISK_BLEND_ADDITIVE, "LORISK_BLEND_ADDITIVE", "additive" },
    { LORISK_BLEND_SUBTRACTIVE, "LORISK_BLEND_SUBTRACTIVE", "subtractive" },
    { LORISK_BLEND_MULTIPLY, "LORISK_BLEND_MULTIPLY", "multiply" },
    { LORISK_BLEND_CUSTOM, "LORISK_BLEND_CUSTOM", "custom" })

LORISK_DEFINE_ENUM (lorisk_side_get_type, "LoriskSide", { LORISK_SIDE_FRONT, "LORISK_SIDE_FRONT", "front" },
    { LORISK_SIDE_BACK, "LORISK_SIDE_BACK", "back" }, { LORISK_SIDE_DOUBLE, "LORISK_SIDE_DOUBLE", "double" })

LORISK_DEFINE_ENUM (lorisk_shading_type_get_type, "LoriskShadingType",
    { LORISK_SHADING_NONE, "LORISK_SHADING_NONE", "none" },
    { LORISK_SHADING_FLAT, "LORISK_SHADING_FLAT", "flat" },
    { LORISK_SHADING_SMOOTH, "LORISK_SHADING_SMOOTH", "smooth" })

LORISK_DEFINE_ENUM (lorisk_color_type_get_type, "LoriskColorType",
    { LORISK_COLOR_NONE, "LORISK_COLOR_NONE", "none" }, { LORISK_COLOR_FACE, "LORISK_COLOR_FACE", "face" },
    { LORISK_COLOR_VERTEX, "LORISK_COLOR_VERTEX", "vertex" })

LORISK_DEFINE_ENUM (lorisk_operation_get_type, "LoriskOperation",
    { LORISK_OPERATION_MULTIPLY, "LORISK_OPERATION_MULTIPLY", "multiply" },
    { LORISK_OPERATION_MIX, "LORISK_OPERATION_MIX", "mix" },
    { LORISK_OPERATION_ADD, "LORISK_OPERATION_ADD", "add" })

LORISK_DEFINE_ENUM (lorisk_cull_face_get_type, "LoriskCullFace",
    { LORISK_CULL_FACE_NONE, "LORISK_CULL_FACE_NONE", "none" },
    { LORISK_CULL_FACE_FRONT, "LORISK_CULL_FACE_FRONT", "front" },
    { LORISK_CULL_FACE_BACK, "LORISK_CULL_FACE_BACK", "back" },
    { LORISK_CULL_FACE_FRONT_BACK, "LORISK_CULL_FACE_FRONT_BACK", "front-back" })

LORISK_DEFINE_ENUM (lorisk_front_face_direction_get_type, "LoriskFrontFaceDirection",
    { LORISK_FRONT_FACE_DIRECTION_CW, "LORISK_FRONT_FACE_DIRECTION_CW", "cw" },
    { LORISK_FRONT_FACE_DIRECTION_CCW, "LORISK_FRONT_FACE_DIRECTION_CCW", "ccw" })

LORISK_DEFINE_ENUM (lorisk_wrapping_get_type, "LoriskWrapping",
    { LORISK_WRAPPING_REPEAT, "LORISK_WRAPPING_REPEAT", "repeat" },
    { LORISK_WRAPPING_CLAMP, "LORISK_WRAPPING_CLAMP", "clamp" },
    { LORISK_WRAPPING_MIRRORED, "LORISK_WRAPPING_MIRRORED", "mirrored" })

LORISK_DEFINE_ENUM (lorisk_filter_get_type, "LoriskFilter",
    { LORISK_FILTER_NEAREST, "LORISK_FILTER_NEAREST", "nearest" },
    { LORISK_FILTER_NEAREST_MIPMAP_NEAREST, "LORISK_FILTER_NEAREST_MIPMAP_NEAREST",
        "nearest-mipmap-nearest" },
    { LORISK_FILTER_NEAREST_MIPMAP_LINEAR, "LORISK_FILTER_NEAREST_MIPMAP_LINEAR", "nearest-mipmap-linear" },
    { LORISK_FILTER_LINEAR, "LORISK_FILTER_LINEAR", "linear" },
    { LORISK_FILTER_LINEAR_MIPMAP_NEAREST, "LORISK_FILTER_LINEAR_MIPMAP_NEAREST", "linear-mipmap-nearest" },
    { LORISK_FILTER_LINEAR_MIPMAP_LINEAR, "LORISK_FILTER_LINEAR_MIPMAP_LINEAR", "linear-mipmap-linear" })

LORISK_DEFINE_ENUM (lorisk_mapping_get_type, "LoriskMapping",
    { LORISK_MAPPING_UV, "LORISK_MAPPING_UV", "uv" },
    { LORISK_MAPPING_CUBE_REFLECTION, "LORISK_MAPPING_CUBE_REFLECTION", "cube-reflection" },
    { LORISK_MAPPING_CUBE_REFRACTION, "LORISK_MAPPING_CUBE_REFRACTION", "cube-refraction" },
    { LORISK_MAPPING_SPHERICAL_REFLECTION, "LORISK_MAPPING_SPHERICAL_REFLECTION", "spherical-reflection" },
    { LORISK_MAPPING_SPHERICAL_REFRACTION, "LORISK_MAPPING_SPHERICAL_REFRACTION", "spherical-refraction" })

LORISK_DEFINE_ENUM (lorisk_uniform_type_get_type, "LoriskUniformType",
    { LORISK_UNIFORM_TYPE_INT, "LORISK_UNIFORM_TYPE_INT", "int" },
    { LORISK_UNIFORM_TYPE_FLOAT, "LORISK_UNIFORM_TYPE_FLOAT", "float" },
    { LORISK_UNIFORM_TYPE_FLOAT2, "LORISK_UNIFORM_TYPE_FLOAT2", "float2" },
    { LORISK_UNIFORM_TYPE_FLOAT3, "LORISK_UNIFORM_TYPE_FLOAT3", "float3" },
    { LORISK_UNIFORM_TYPE_FLOAT4, "LORISK_UNIFORM_TYPE_FLOAT4", "float4" },
    { LORISK_UNIFORM_TYPE_INT_ARRAY, "LORISK_UNIFORM_TYPE_INT_ARRAY", "int-array" },
    { LORISK_UNIFORM_TYPE_INT3_ARRAY, "LORISK_UNIFORM_TYPE_INT3_ARRAY", "int3-array" },
    { LORISK_UNIFORM_TYPE_FLOAT_ARRAY, "LORISK_UNIFORM_TYPE_FLOAT_ARRAY", "float-array" },
    { LORISK_UNIFORM_TYPE_FLOAT2_ARRAY, "LORISK_UNIFORM_TYPE_FLOAT2_ARRAY", "float2-array" },
    { LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, "LORISK_UNIFORM_TYPE_FLOAT3_ARRAY", "float3-array" },
    { LORISK_UNIFORM_TYPE_FLOAT4_ARRAY, "LORISK_UNIFORM_TYPE_FLOAT4_ARRAY", "float4-array" },
    { LORISK_UNIFORM_TYPE_MATRIX3, "LORISK_UNIFORM_TYPE_MATRIX3", "matrix3" },
    { LORISK_UNIFORM_TYPE_MATRIX4, "LORISK_UNIFORM_TYPE_MATRIX4", "matrix4" },
    { LORISK_UNIFORM_TYPE_VECTOR2, "LORISK_UNIFORM_TYPE_VECTOR2", "vector2" },
    { LORISK_UNIFORM_TYPE_VECTOR3, "LORISK_UNIFORM_TYPE_VECTOR3", "vector3" },
    { LORISK_UNIFORM_TYPE_VECTOR4, "LORISK_UNIFORM_TYPE_VECTOR4", "vector4" },
    { LORISK_UNIFORM_TYPE_COLOR, "LORISK_UNIFORM_TYPE_COLOR", "color" },
    { LORISK_UNIFORM_TYPE_VEC2_ARRAY, "LORISK_UNIFORM_TYPE_VEC2_ARRAY", "vec2-array" },
    { LORISK_UNIFORM_TYPE_VEC3_ARRAY, "LORISK_UNIFORM_TYPE_VEC3_ARRAY", "vec3-array" },
    { LORISK_UNIFORM_TYPE_VEC4_ARRAY, "LORISK_UNIFORM_TYPE_VEC4_ARRAY", "vec4-array" },
    { LORISK_UNIFORM_TYPE_MATRIX3_ARRAY, "LORISK_UNIFORM_TYPE_MATRIX3_ARRAY", "matrix3-array" },
    { LORISK_UNIFORM_TYPE_MATRIX4_ARRAY, "LORISK_UNIFORM_TYPE_MATRIX4_ARRAY", "matrix4-array" },
    { LORISK_UNIFORM_TYPE_TEXTURE, "LORISK_UNIFORM_TYPE_TEXTURE", "texture" },
    { LORISK_UNIFORM_TYPE_TEXTURE_ARRAY, "LORISK_UNIFORM_TYPE_TEXTURE_ARRAY", "texture-array" })

LORISK_DEFINE_ENUM (lorisk_precision_get_type, "LoriskPrecision",
    { LORISK_PRECISION_LOW, "LORISK_PRECISION_LOW", "low" },
    { LORISK_PRECISION_MEDIUM, "LORISK_PRECISION_MEDIUM", "medium" },
    { LORISK_PRECISION_HIGH, "LORISK_PRECISION_HIGH", "high" })

LORISK_DEFINE_ENUM (lorisk_loader_error_get_type, "LoriskLoaderError",
    { LORISK_LOADER_ERROR_FAIL, "LORISK_LOADER_ERROR_FAIL", "fail" })
}
