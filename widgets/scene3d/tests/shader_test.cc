// Uniform tables, the uniform and shader libraries, the include expansion
// of the shader chunks, the program builder's texts and what materials ask
// for, without a GL context.
#include <xecorix/lorisk.h>

#include "lorisk-inspect.h"

#include "log-capture.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>

namespace {

// Builds uniforms, shaders and materials through the library's calls and compares stored values
// and generated text with literals. The first tests cover the library sets and shaders, the middle
// ones the tables, the chunk bundle and the program texts, and the last ones go from a material to
// its shader, uniforms and program parameters. What the library getters return is borrowed and not
// released here, while clones and new objects are unreferenced by the test that made them. Calls
// expected to log run while a LogCapture is in scope, and the message is checked along with the
// result.
const char chunk_prefix[] = "/org/vevoz/lorisk/shader_chunks/";

// Frees just the list nodes, because the uniforms in them still belong to the table. A NULL list
// counts as 0, which is what a shader without uniforms relies on.
guint
n_uniforms (LoriskUniforms *uniforms)
{
  GList *all = lorisk_uniforms_get_all (uniforms);
  guint n = g_list_length (all);
  g_list_free (all);
  return n;
}

// Computes the expected shader hashes independently of the library. Each byte is added after
// multiplying by 33, with wrap-around at 32 bits: "1" gives 5381 * 33 + 49 = 177622.
guint32
djb2 (const char *s)
{
  guint32 h = 5381;
  for (; *s; s++)
    h = h * 33 + (unsigned char) *s;
  return h;
}

TEST (UniformLibrary, SetsHaveTheirMembersAndDefaults)
{
  // These sizes return as the terms of the sums in the shader test below, so a uniform added to a
  // set changes both tables.
  const std::pair<const char *, guint> sets[] = { { "common", 14 }, { "bump", 2 }, { "normalmap", 2 },
    { "fog", 4 }, { "lights", 15 }, { "particle", 9 }, { "shadowmap", 5 } };
  for (auto &[name, count] : sets)
    {
      LoriskUniforms *set = lorisk_get_uniforms_from_library (name);
      ASSERT_NE (set, nullptr) << name;
      EXPECT_EQ (n_uniforms (set), count) << name;
    }
  LoriskUniforms *common = lorisk_get_uniforms_from_library ("common");
  LoriskUniform *diffuse = lorisk_uniforms_lookup_from_string (common, "diffuse");
  ASSERT_NE (diffuse, nullptr);
  EXPECT_EQ (diffuse->type, LORISK_UNIFORM_TYPE_COLOR);
  // The default diffuse colour is a light grey, 238 / 255 or about 0.933; component 1 is green.
  EXPECT_FLOAT_EQ (diffuse->value.f[1], 238 / 255.0f);
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (common, "flipEnvMap")->value.f[0], -1);
  LoriskUniform *offset_repeat = lorisk_uniforms_lookup_from_string (common, "offsetRepeat");
  // Component 2 starts at 1 and component 0 at 0, so a texture is neither scaled nor shifted until
  // a material says otherwise.
  EXPECT_FLOAT_EQ (offset_repeat->value.f[2], 1);
  EXPECT_FLOAT_EQ (offset_repeat->value.f[0], 0);
  EXPECT_EQ (
      lorisk_uniforms_lookup_from_string (lorisk_get_uniforms_from_library ("lights"), "pointLightDistance")
          ->type,
      LORISK_UNIFORM_TYPE_FLOAT_ARRAY);

  LogCapture log (nullptr);
  EXPECT_EQ (lorisk_get_uniforms_from_library ("nope"), nullptr);
  EXPECT_TRUE (log.has ("can't find uniform library nope"));
}

TEST (ShaderLibrary, TenShadersWithTheirUniformSets)
{
  // Each sum lists the library sets a shader merges and then its own uniforms: lambert has common
  // 14, fog 4, lights 15, shadowmap 5 and 3 of its own, 41 in all. A plain number, as for depth,
  // means no library set is involved.
  const std::pair<const char *, guint> shaders[] = { { "basic", 14 + 4 + 5 },
    { "lambert", 14 + 4 + 15 + 5 + 3 }, { "phong", 14 + 2 + 2 + 4 + 15 + 5 + 5 }, { "particle_basic", 9 + 5 },
    { "dashed", 14 + 4 + 3 }, { "depth", 3 }, { "normal", 1 }, { "normalmap", 4 + 15 + 5 + 25 },
    { "cube", 2 }, { "depthRGBA", 0 } };
  for (auto &[name, count] : shaders)
    {
      LoriskShader *shader = lorisk_get_shader_from_library (name);
      ASSERT_NE (shader, nullptr) << name;
      EXPECT_EQ (n_uniforms (lorisk_shader_get_uniforms (shader)), count) << name;
      // Includes are expanded once, at build time.
      EXPECT_EQ (strstr (lorisk_shader_get_vertex_shader_text (shader), "#include"), nullptr) << name;
      // The search is case-sensitive and includes the hash sign, so the "// Include:" marker that
      // expansion leaves behind does not match.
      EXPECT_EQ (strstr (lorisk_shader_get_fragment_shader_text (shader), "#include"), nullptr) << name;
    }
  LoriskShader *phong = lorisk_get_shader_from_library ("phong");
  LoriskUniform *specular
      = lorisk_uniforms_lookup_from_string (lorisk_shader_get_uniforms (phong), "specular");
  EXPECT_FLOAT_EQ (specular->value.f[0], 17 / 255.0f);
  // The marker line names the chunk that was pasted in, which lets a reader of the expanded text
  // find where each piece came from.
  EXPECT_NE (
      strstr (lorisk_shader_get_vertex_shader_text (phong), "// Include: /org/vevoz/lorisk/shader_chunks/"
                                                            "lights_phong_vertex.glsl\n"),
      nullptr);

  LogCapture log (nullptr);
  EXPECT_EQ (lorisk_clone_shader_from_library ("nope"), nullptr);
  EXPECT_TRUE (log.has ("can't find shader library nope"));
}

TEST (ShaderLibrary, ClonesHaveTheirOwnUniformsAndShareTheTexts)
{
  LoriskShader *library = lorisk_get_shader_from_library ("basic");
  LoriskShader *a = lorisk_clone_shader_from_library ("basic");
  LoriskShader *b = lorisk_clone_shader_from_library ("basic");
  // The colour is a temporary that dies at the end of this statement, so the setter has to read it
  // during the call.
  lorisk_uniforms_set_color (lorisk_shader_get_uniforms (a), "diffuse", ptr (GdkRGBA{ 1, 0, 0, 1 }));
  auto diffuse_red = [] (LoriskShader *s) {
    return lorisk_uniforms_lookup_from_string (lorisk_shader_get_uniforms (s), "diffuse")->value.f[0];
  };
  EXPECT_FLOAT_EQ (diffuse_red (a), 1);
  // Only the first clone turned red. The second clone and the library shader keep the grey
  // default, so a material can change its uniforms without touching other users of the same
  // library shader.
  EXPECT_FLOAT_EQ (diffuse_red (b), 238 / 255.0f);
  EXPECT_FLOAT_EQ (diffuse_red (library), 238 / 255.0f);
  // At this point the two clones differ in their diffuse value, yet they are equal and hash alike:
  // uniform values take no part in shader identity.
  EXPECT_TRUE (lorisk_shader_equal (a, b));
  EXPECT_EQ (lorisk_shader_hash (a), lorisk_shader_hash (b));
  // This compares addresses, not characters, so it fails if a clone gets its own copy of the text.
  EXPECT_EQ (lorisk_shader_get_vertex_shader_text (a), lorisk_shader_get_vertex_shader_text (library));
  EXPECT_EQ (lorisk_shader_get_defines (a), nullptr);
  // A clone of a clone still belongs to the library shader.
  LoriskShader *c = lorisk_shader_clone (a);
  // The middle clone is released before the last one is read, so the last one must not depend on
  // it for its texts.
  g_object_unref (a);
  EXPECT_STREQ (lorisk_shader_get_fragment_shader_text (c), lorisk_shader_get_fragment_shader_text (library));
  g_object_unref (b);
  g_object_unref (c);
}

TEST (Shader, DefaultTextsHashAndEquality)
{
  LoriskShader *plain = lorisk_shader_new (nullptr, nullptr, nullptr, nullptr);
  const char *vertex = lorisk_shader_get_vertex_shader_text (plain);
  const char *fragment = lorisk_shader_get_fragment_shader_text (plain);
  EXPECT_STREQ (fragment, "void main() {\n\tgl_FragColor = vec4( 1.0, 0.0, 0.0, 1.0 );\n}");
  // The hash is the exclusive or of the string hashes. That ignores order, so swapping the two
  // texts would give the same value, and equality has to compare the texts themselves.
  EXPECT_EQ (lorisk_shader_hash (plain), djb2 (vertex) ^ djb2 (fragment));

  // Defines are stored flat, a name followed by its value. The array has no free function, as its
  // elements are string literals.
  GPtrArray *defines = g_ptr_array_new ();
  g_ptr_array_add (defines, (gpointer) "FOO");
  g_ptr_array_add (defines, (gpointer) "1");
  LoriskShader *defined = lorisk_shader_new (defines, nullptr, vertex, fragment);
  // The name and the value of a define are hashed as separate strings and mixed in like the texts.
  EXPECT_EQ (lorisk_shader_hash (defined), djb2 ("FOO") ^ djb2 ("1") ^ djb2 (vertex) ^ djb2 (fragment));
  EXPECT_FALSE (lorisk_shader_equal (plain, defined));
  LoriskShader *same = lorisk_shader_new (defines, nullptr, vertex, fragment);
  EXPECT_TRUE (lorisk_shader_equal (same, defined));
  // Differs from the plain shader in the fragment text alone, which must be enough to make them
  // unequal.
  LoriskShader *other = lorisk_shader_new (nullptr, nullptr, vertex, "void main() {}");
  EXPECT_FALSE (lorisk_shader_equal (plain, other));
  g_ptr_array_unref (defines);
  for (LoriskShader *s : { plain, defined, same, other })
    g_object_unref (s);
}

TEST (Uniforms, TypedSettersCheckTheTypeAndMergeCopiesDeeply)
{
  LoriskUniforms *source = lorisk_uniforms_new ();
  LoriskUniform *count = lorisk_uniform_new ("count", LORISK_UNIFORM_TYPE_INT);
  lorisk_uniform_set_int (count, 4);
  lorisk_uniforms_add (source, count);
  {
    // The capture lives in its own block so that it covers just the rejected call. The expected
    // message is the text of the failed type precondition.
    LogCapture log (nullptr);
    lorisk_uniform_set_float (count, 2.5);
    EXPECT_TRUE (log.has ("uniform->type == LORISK_UNIFORM_TYPE_FLOAT"));
  }
  // The refused float must leave the earlier integer in place, and a new uniform starts at
  // location 0 and marked for upload.
  EXPECT_EQ (count->value.i, 4);
  EXPECT_EQ (count->location, 0);
  EXPECT_TRUE (count->needs_update);

  LoriskUniform *positions = lorisk_uniform_new ("positions", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY);
  // The array holds single floats, not triples, so one three-component element takes three
  // entries.
  GArray *array = g_array_new (FALSE, TRUE, sizeof (float));
  float values[] = { 1, 2, 3 };
  g_array_append_vals (array, values, 3);
  lorisk_uniform_set_float3_array (positions, array);
  lorisk_uniforms_add (source, positions);
  LoriskUniform *matrix = lorisk_uniform_new ("m", LORISK_UNIFORM_TYPE_MATRIX4);
  // 64 bytes are 16 floats of 4 bytes. Entry 5 lies on the diagonal, so it means the same in row
  // and column order.
  matrix->value.matrix = (float *) g_malloc0 (64);
  matrix->value.matrix[5] = 9;
  lorisk_uniforms_add (source, matrix);

  LoriskUniforms *copy = lorisk_uniforms_clone (source);
  // After cloning, the source is changed in each kind of storage: the array entry from 1 to 100,
  // the matrix entry from 9 to 0 and the integer from 4 to 8. The copy must still show 1, 9 and 4;
  // a clone sharing the array or the matrix would show 100 or 0.
  g_array_index (array, float, 0) = 100;
  matrix->value.matrix[5] = 0;
  lorisk_uniforms_set_int (source, "count", 8);
  LoriskUniform *copied = lorisk_uniforms_lookup_from_string (copy, "positions");
  ASSERT_NE (copied, nullptr);
  EXPECT_NE (copied->value.array, array);
  EXPECT_FLOAT_EQ (g_array_index (copied->value.array, float, 0), 1);
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (copy, "m")->value.matrix[5], 9);
  EXPECT_EQ (lorisk_uniforms_lookup_from_string (copy, "count")->value.i, 4);
  // Unknown names are ignored by the table setters.
  lorisk_uniforms_set_float (copy, "missing", 1);
  // The lookup proves that the setter did not create an entry for the unknown name.
  EXPECT_EQ (lorisk_uniforms_lookup_from_string (copy, "missing"), nullptr);
  g_array_unref (array);
  g_object_unref (copy);
  g_object_unref (source);
}

TEST (Uniforms, DefinitionsCopyTheirDefaults)
{
  const float two[2] = { 0.5f, 0.25f };
  const GdkRGBA grey = { 0.5, 0.5, 0.5, 0 };
  const float f = 3;
  // The default is an untyped pointer read according to the type beside it, so the two must agree:
  // two floats for a VECTOR2, a GdkRGBA for a COLOR. NULL leaves the texture unset.
  const LoriskUniformDefinition defs[]
      = { { "v", LORISK_UNIFORM_TYPE_VECTOR2, two }, { "c", LORISK_UNIFORM_TYPE_COLOR, &grey },
          { "f", LORISK_UNIFORM_TYPE_FLOAT, &f }, { "t", LORISK_UNIFORM_TYPE_TEXTURE, nullptr } };
  // The array has no end marker, so the count is passed and must match the number of definitions.
  LoriskUniforms *u = lorisk_uniforms_new_from_definitions (defs, 4);
  EXPECT_EQ (n_uniforms (u), 4u);
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (u, "v")->value.f[1], 0.25f);
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (u, "c")->value.f[2], 0.5f);
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (u, "f")->value.f[0], 3);
  EXPECT_EQ (lorisk_uniforms_lookup_from_string (u, "t")->value.texture, nullptr);
  g_object_unref (u);
}

TEST (ShaderChunks, TheBundleHoldsAllFiftyTwoChunks)
{
  // Fetched first because the g_resources calls below search only bundles that are registered with
  // the process.
  ASSERT_NE (lorisk_get_resource (), nullptr);
  char **children = g_resources_enumerate_children (chunk_prefix, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  ASSERT_NE (children, nullptr);
  EXPECT_EQ (g_strv_length (children), 52u);
  EXPECT_TRUE (g_strv_contains (children, "map_fragment.glsl"));
  EXPECT_TRUE (g_strv_contains (children, "worldpos_vertex.glsl"));
  g_strfreev (children);
  GResourceFlags flags;
  ASSERT_TRUE (g_resources_get_info ("/org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl",
      G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, (guint32 *) &flags, nullptr));
  // An uncompressed resource can be handed out as a pointer into the bundle, with no decompression
  // into a new buffer at each lookup.
  EXPECT_FALSE (flags & G_RESOURCE_FLAGS_COMPRESSED);
}

TEST (ShaderChunks, IncludesAreReplacedByTheChunkAndBadLinesAreDropped)
{
  GBytes *bytes = g_resources_lookup_data (
      "/org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl", G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  ASSERT_NE (bytes, nullptr);
  // The length comes from the bytes object, so the copy does not depend on a terminating zero.
  std::string chunk ((const char *) g_bytes_get_data (bytes, nullptr), g_bytes_get_size (bytes));
  g_bytes_unref (bytes);
  // Guards the comparison below: with an empty chunk, it would pass without showing that any text
  // was pasted.
  EXPECT_NE (chunk.find ("discard"), std::string::npos);

  char *expanded = lorisk_shader_expand_includes (
      "a\n#include \"/org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl\" trailing\nb");
  // Line by line: "a" passes through, the include becomes the marker, the chunk and a newline, and
  // " trailing" after the closing quote is dropped. The last line gains a newline that the input
  // did not have.
  EXPECT_EQ (std::string (expanded),
      "a\n// Include: /org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl\n" + chunk + "\nb\n");
  g_free (expanded);

  // The first two lines are malformed, with no opening quote and no closing quote; the third is
  // well formed but names a chunk that the bundle lacks.
  const std::pair<const char *, const char *> bad[] = { { "#include nothing", "No initial \" in include" },
    { "#include \"/org/vevoz/lorisk/shader_chunks/map_fragment.glsl", "No final \" in include" },
    { "#include \"/org/vevoz/lorisk/shader_chunks/missing.glsl\"",
        "shader snipped /org/vevoz/lorisk/shader_chunks/missing.glsl not found" } };
  for (auto &[line, message] : bad)
    {
      LogCapture log (nullptr);
      // The joined string is a temporary that lasts until the end of this statement, long enough
      // for the call. The result is a separate allocation, freed below.
      char *out = lorisk_shader_expand_includes ((std::string ("x\n") + line + "\ny").c_str ());
      // The bad line vanishes completely, without a marker or an empty line, and the lines around
      // it survive.
      EXPECT_STREQ (out, "x\ny\n") << line;
      EXPECT_TRUE (log.has (message)) << line;
      g_free (out);
    }
}

TEST (ProgramText, DefinitionsPrecedeThePreambleInOrder)
{
  GPtrArray *defines = g_ptr_array_new ();
  // Two pairs: GAMMA_OUTPUT with the value 1, and UNSET with a NULL value, which must produce no
  // define at all. The NULL is a value here, not an end marker.
  for (const char *s : std::initializer_list<const char *>{ "GAMMA_OUTPUT", "1", "UNSET", nullptr })
    g_ptr_array_add (defines, (gpointer) s);
  LoriskShader *shader = lorisk_shader_new (defines, nullptr, "void main() {}", "void main() {}");
  g_ptr_array_unref (defines);
  // Zeroed first, so that every count and flag not set below reads as 0 or off in the generated
  // text.
  LoriskProgramParameters p = {};
  p.base = 1;
  p.max_dir_lights = 2;
  p.max_point_lights = 1;
  p.alpha_test = 0.5f;
  p.map = 1;
  p.vertex_colors = LORISK_COLOR_VERTEX;
  p.double_sided = 1;
  p.metal = 1;
  char *vertex = lorisk_program_build_vertex_text (shader, &p);
  char *fragment = lorisk_program_build_fragment_text (shader, &p);
  // The light counts are written even when they are 0, so chunks can use these names without
  // testing whether they exist.
  const char counts[] = "#define MAX_DIR_LIGHTS 2\n#define MAX_POINT_LIGHTS 1\n#define MAX_SPOT_LIGHTS "
                        "0\n#define MAX_HEMI_LIGHTS 0\n";
  // GLSL allows only comments and white space before the version directive, so it must come first;
  // the shader's own defines follow, then the counts.
  EXPECT_TRUE (
      g_str_has_prefix (vertex, (std::string ("#version 120\n#define GAMMA_OUTPUT 1\n") + counts).c_str ()));
  EXPECT_TRUE (g_str_has_prefix (
      fragment, (std::string ("#version 120\n#define GAMMA_OUTPUT 1\n") + counts).c_str ()));
  EXPECT_EQ (strstr (vertex, "UNSET"), nullptr);
  // Pins the order across the seam: counts, then feature flags, then the built-in uniform
  // declarations. Flags must come before any code that tests them with the preprocessor.
  EXPECT_NE (
      strstr (vertex, "#define MAX_SHADOWS 0\n#define MAX_BONES 0\n#define USE_MAP\n#define USE_COLOR\n"
                      "#define DOUBLE_SIDED\nuniform mat4 modelMatrix;\n"),
      nullptr);
  // Metal and alpha test were both switched on above, but they concern the fragment stage alone
  // and must stay out of the vertex text.
  EXPECT_EQ (strstr (vertex, "METAL"), nullptr);
  EXPECT_EQ (strstr (vertex, "ALPHATEST"), nullptr);
  // The threshold 0.5 is printed with a point and six decimals, and the shader's own source
  // follows directly after the last declaration.
  EXPECT_NE (strstr (fragment,
                 "#define MAX_SHADOWS 0\n#define ALPHATEST 0.500000\n#define USE_MAP\n#define USE_COLOR\n"
                 "#define METAL\n#define DOUBLE_SIDED\nuniform mat4 viewMatrix;\nuniform vec3 "
                 "cameraPosition;\nvoid main() {}"),
      nullptr);
  g_free (vertex);
  g_free (fragment);
  EXPECT_STREQ (precision_to_string (LORISK_PRECISION_MEDIUM), "mediump");
  g_object_unref (shader);
}

// One row of the table: a factory and the answers expected of the material it makes. The name
// becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct NeedsCase {
  const char *name;
  LoriskMaterial *(*make) ();
  gboolean view_matrix, camera_pos, lights, uv;
  guint normals;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it, a failing case would be shown as raw bytes.
void
PrintTo (const NeedsCase &c, std::ostream *os)
{
  *os << c.name;
}

LoriskMaterial *
basic_with_env_map ()
{
  LoriskMaterial *m = lorisk_basic_material_new ();
  GdkPixbuf *pixbuf = gdk_pixbuf_new (GDK_COLORSPACE_RGB, FALSE, 8, 2, 2);
  // One small image serves for all six faces, since only the presence of an environment map
  // matters to the test.
  GdkPixbuf *faces[6] = { pixbuf, pixbuf, pixbuf, pixbuf, pixbuf, pixbuf };
  LoriskTexture *cube = lorisk_cube_texture_new_from_array (faces);
  lorisk_basic_material_set_env_map (LORISK_BASIC_MATERIAL (m), cube);
  // The local references are dropped once the map is set, so the returned material is the one
  // thing the caller has to release.
  g_object_unref (cube);
  g_object_unref (pixbuf);
  return m;
}

// Differs from the plain lambert row only in its shading type, which isolates the effect of
// shading on the normals.
LoriskMaterial *
flat_lambert ()
{
  LoriskMaterial *m = lorisk_lambert_material_new ();
  lorisk_basic_material_set_shading_type (LORISK_BASIC_MATERIAL (m), LORISK_SHADING_FLAT);
  return m;
}

class MaterialNeeds : public ::testing::TestWithParam<NeedsCase> {};

TEST_P (MaterialNeeds, WhatTheMaterialAsksOfTheRenderer)
{
  const NeedsCase &c = GetParam ();
  LoriskMaterial *m = c.make ();
  // These compare integers, so an answer of yes must be exactly TRUE; another non-zero value would
  // fail.
  EXPECT_EQ (lorisk_material_needs_view_matrix (m), c.view_matrix);
  EXPECT_EQ (lorisk_material_needs_camera_pos (m), c.camera_pos);
  EXPECT_EQ (lorisk_material_needs_lights (m), c.lights);
  EXPECT_EQ (lorisk_material_needs_uv (m), c.uv);
  EXPECT_EQ (lorisk_material_needs_normals (m), c.normals);
  g_object_unref (m);
}

// The columns are view matrix, camera position, lights, texture coordinates and normals. Related
// rows show what one setting changes: an environment map turns on the camera position and raises
// normals from 0 to 1, and flat shading lowers lambert's normals from 2 to 1. No row has a texture
// map, so the coordinates are off throughout; the last test covers the other case.
INSTANTIATE_TEST_SUITE_P (Kinds, MaterialNeeds,
    ::testing::Values (NeedsCase{ "basic", lorisk_basic_material_new, FALSE, FALSE, FALSE, FALSE, 0 },
        NeedsCase{ "basic_env_map", basic_with_env_map, FALSE, TRUE, FALSE, FALSE, 1 },
        NeedsCase{ "lambert", lorisk_lambert_material_new, TRUE, FALSE, TRUE, FALSE, 2 },
        NeedsCase{ "flat_lambert", flat_lambert, TRUE, FALSE, TRUE, FALSE, 1 },
        NeedsCase{ "phong", lorisk_phong_material_new, TRUE, TRUE, TRUE, FALSE, 2 },
        NeedsCase{ "normal", lorisk_normal_material_new, FALSE, FALSE, FALSE, FALSE, 1 },
        NeedsCase{ "line", lorisk_line_basic_material_new, FALSE, FALSE, FALSE, FALSE, 0 }),
    [] (const ::testing::TestParamInfo<NeedsCase> &info) { return std::string (info.param.name); });

TEST (Material, SettersMarkForRebuildAndParametersFollowTheFields)
{
  LoriskMaterial *m = lorisk_phong_material_new ();
  // Cleared before each setter, so a TRUE afterwards can only come from that setter.
  lorisk_material_set_needs_update (m, FALSE);
  lorisk_material_set_opacity (m, 0.5);
  EXPECT_TRUE (lorisk_material_get_needs_update (m));
  lorisk_material_set_needs_update (m, FALSE);
  lorisk_phong_material_set_shininess (LORISK_PHONG_MATERIAL (m), 10);
  EXPECT_TRUE (lorisk_material_get_needs_update (m));

  // Drawing back faces must show up as flipped and not as double-sided.
  lorisk_material_set_side (m, LORISK_SIDE_BACK);
  lorisk_material_set_alpha_test (m, 0.25);
  LoriskProgramParameters p = {};
  lorisk_material_set_params (m, &p);
  EXPECT_TRUE (p.flip_sided);
  EXPECT_FALSE (p.double_sided);
  EXPECT_FLOAT_EQ (p.alpha_test, 0.25);
  EXPECT_FALSE (p.map);

  guint equation, src, dst;
  EXPECT_EQ (lorisk_material_get_blend_mode (m, &equation, &src, &dst), LORISK_BLEND_NORMAL);
  EXPECT_EQ (src, (guint) 0x0302); // GL_SRC_ALPHA
  // Each output is optional: a caller that wants just the mode may pass NULL for all three.
  EXPECT_EQ (lorisk_material_get_blend_mode (m, nullptr, nullptr, nullptr), LORISK_BLEND_NORMAL);
  g_object_unref (m);

  LoriskMaterial *multi = lorisk_multi_material_new ();
  LoriskMaterial *red = lorisk_basic_material_new ();
  // Slot 2 is filled while the lower ones stay empty, so the index works as a key and need not
  // follow on from earlier ones.
  lorisk_multi_material_set_index (LORISK_MULTI_MATERIAL (multi), 2, red);
  EXPECT_EQ (lorisk_material_resolve (multi, 2), red);
  // An index without a material resolves to NULL, which callers must allow for, whereas a plain
  // material ignores the index and returns itself.
  EXPECT_EQ (lorisk_material_resolve (multi, 3), nullptr);
  EXPECT_EQ (lorisk_material_resolve (red, 3), red);
  g_object_unref (red);
  g_object_unref (multi);
}

TEST (Material, BasicUniformsCarryTheColourAndTheMapPlacement)
{
  LoriskMaterial *m = lorisk_basic_material_new ();
  // The colour's alpha of 0.1 differs from the opacity on purpose: the opacity uniform must end up
  // as 0.5, taken from the material's own setting.
  lorisk_basic_material_set_color (LORISK_BASIC_MATERIAL (m), ptr (GdkRGBA{ 0.25, 0.5, 0.75, 0.1 }));
  lorisk_material_set_opacity (m, 0.5);
  GdkPixbuf *pixbuf = gdk_pixbuf_new (GDK_COLORSPACE_RGB, FALSE, 8, 2, 2);
  LoriskTexture *map = lorisk_texture_new (pixbuf);
  lorisk_basic_material_set_map (LORISK_BASIC_MATERIAL (m), map);
  LoriskShader *shader = lorisk_material_get_shader (m);
  // A second request returns the same object, so uniform values written through the first pointer
  // are not lost.
  EXPECT_EQ (lorisk_material_get_shader (m), shader);
  LoriskUniforms *u = lorisk_shader_get_uniforms (shader);
  lorisk_material_set_uniforms (m, u, nullptr);
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (u, "diffuse")->value.f[2], 0.75);
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (u, "opacity")->value.f[0], 0.5);
  // The library default is -1, so a 1 here shows that the material wrote the value itself,
  // although it has no environment map.
  EXPECT_FLOAT_EQ (lorisk_uniforms_lookup_from_string (u, "flipEnvMap")->value.f[0], 1);
  EXPECT_EQ (lorisk_uniforms_lookup_from_string (u, "map")->value.texture, map);
  const float *offset_repeat = lorisk_uniforms_lookup_from_string (u, "offsetRepeat")->value.f;
  EXPECT_FLOAT_EQ (offset_repeat[2], 1);
  EXPECT_FLOAT_EQ (offset_repeat[0], 0);
  LoriskProgramParameters p = {};
  lorisk_material_set_params (m, &p);
  EXPECT_TRUE (p.map);
  EXPECT_FALSE (p.envmap);
  // The map set above is what makes texture coordinates necessary; a basic material without one
  // answers FALSE in the table.
  EXPECT_TRUE (lorisk_material_needs_uv (m));
  g_object_unref (map);
  g_object_unref (pixbuf);
  g_object_unref (m);
}

} // namespace
