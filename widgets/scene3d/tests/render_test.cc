// The renderer, programs, textures and GPU buffers on a real GL context
// (Mesa's software rasterizer, offscreen): scenes are drawn into a
// framebuffer and their pixels read back.
#include <xecorix/lorisk.h>

#include "lorisk-inspect.h"

#include "gl-context.h"
#include "log-capture.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

using scene3d_test::OffscreenGL;

// Owns the one GL context that the tests in this program share: it is started before the first
// test and stopped after the last. Fixtures assert ready and show why when the start failed. The
// Render fixture then builds a new scene, camera and renderer for each test, which adds objects,
// draws, and checks pixels or the renderer's object lists; the texture and group tests skip the
// scene and query GL objects directly. GL state such as the active texture unit or the clear
// colour outlives a test, so a test that changes it can affect later ones.
class GLEnvironment : public ::testing::Environment {
public:
  OffscreenGL gl;
  bool ready = false;
  std::string why;
  void
  SetUp () override
  {
    // A failure is recorded rather than asserted, so a test that needs no context, such as the
    // Mesh one at the end, can still run.
    ready = gl.start (why);
  }
  void
  TearDown () override
  {
    // This is fine after a failed start too, since stop () returns early without a display and
    // checks for a context before destroying it.
    gl.stop ();
  }
};

// The registration happens during static initialisation, before the tests run. googletest takes
// ownership of the object, so it must not be deleted here.
GLEnvironment *environment
    = static_cast<GLEnvironment *> (::testing::AddGlobalTestEnvironment (new GLEnvironment));

using Pixel = std::array<int, 4>;

// The tolerance absorbs rounding: a channel of 0.5 is 127.5 of 255 and may be stored as 127 or
// 128.
void
expect_pixel (const Pixel &got, const Pixel &want, int tolerance = 2)
{
  for (int i = 0; i < 4; i++)
    EXPECT_NEAR (got[i], want[i], tolerance) << "channel " << i;
}

// A scene, a camera at (0, 0, 5) looking down −z with a 50° field of view
// and a renderer drawing into the 64 × 64 framebuffer.
class Render : public ::testing::Test {
protected:
  // The three pointers start as null so that TearDown can cope with a SetUp that stopped early.
  LoriskScene *scene = nullptr;
  LoriskCamera *camera = nullptr;
  LoriskRenderer *renderer = nullptr;

  void
  SetUp () override
  {
    // A failure here returns from SetUp; googletest then skips the test body but still calls
    // TearDown.
    ASSERT_TRUE (environment->ready) << environment->why;
    // Sinking the floating reference makes the fixture an owner, matched by the g_clear_object in
    // TearDown.
    scene = LORISK_SCENE (g_object_ref_sink (lorisk_scene_new ()));
    camera = LORISK_CAMERA (g_object_ref_sink (lorisk_perspective_camera_new (50, 1, 0.1f, 100)));
    lorisk_object_set_position (LORISK_OBJECT (camera), ptr (graphene_point3d_t{ 0, 0, 5 }));
    renderer = lorisk_renderer_new ();
    lorisk_renderer_set_size (renderer, OffscreenGL::size, OffscreenGL::size);
  }

  void
  TearDown () override
  {
    // scene is null when SetUp stopped at its assertion.
    if (scene != nullptr)
      {
        // The scene is destroyed and processed once more while the renderer and the GL context
        // still exist; the references go only after that.
        lorisk_object_destroy (LORISK_OBJECT (scene));
        lorisk_scene_realize_objects (scene);
      }
    g_clear_object (&scene);
    g_clear_object (&camera);
    g_clear_object (&renderer);
  }

  // A mesh over @geometry (taken) with @material (taken) at @z.
  LoriskMesh *
  add_mesh (LoriskGeometry *geometry, LoriskMaterial *material, float z = 0, LoriskObject *parent = nullptr)
  {
    // The caller's two references end here. Tests that go on using a material after this call rely
    // on the mesh to keep it alive.
    LoriskMesh *mesh = lorisk_mesh_new (geometry, material);
    g_object_unref (geometry);
    g_object_unref (material);
    lorisk_object_set_position (LORISK_OBJECT (mesh), ptr (graphene_point3d_t{ 0, 0, z }));
    lorisk_object_add_child (parent != nullptr ? parent : LORISK_OBJECT (scene), LORISK_OBJECT (mesh));
    return mesh;
  }

  static LoriskMaterial *
  basic (double r, double g, double b)
  {
    // The caller receives a full reference, which add_mesh later drops.
    LoriskMaterial *m = lorisk_basic_material_new ();
    lorisk_basic_material_set_color (LORISK_BASIC_MATERIAL (m), ptr (GdkRGBA{ r, g, b, 1 }));
    return m;
  }

  void
  render ()
  {
    // FALSE leaves clearing to the renderer's autoclear setting; WithoutAutoclearNothingIsCleared
    // passes TRUE to clear in spite of it.
    lorisk_renderer_render (renderer, scene, camera, FALSE);
    glFinish ();
  }

  static Pixel
  centre ()
  {
    // With 64 pixels the middle falls between pixels 31 and 32, so this reads the one just above
    // and to the right of it.
    return OffscreenGL::pixel (OffscreenGL::size / 2, OffscreenGL::size / 2);
  }
  static Pixel
  corner ()
  {
    return OffscreenGL::pixel (0, 0);
  }
};

TEST_F (Render, ARedBoxInFrontOfTheCameraColoursTheCentreOnly)
{
  LogCapture log (nullptr);
  // The front face lies 4.5 from the camera, where the view is 4.5 · tan 25° ≈ 2.1 high above the
  // axis. The box reaches 0.5 / 2.1 · 32 ≈ 7.6 pixels from the middle, far from the corner.
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), basic (1, 0, 0));
  render ();
  expect_pixel (centre (), { 255, 0, 0, 255 });
  // The clear colour is transparent black.
  expect_pixel (corner (), { 0, 0, 0, 0 });
  EXPECT_EQ (lorisk_renderer_get_opaque_objects (renderer)->len, 1u);
  // The message is evaluated only when the check fails, so front () is not called on an empty
  // list.
  EXPECT_TRUE (log.lines.empty ()) << log.lines.front ();
}

TEST_F (Render, ABoxBehindTheCameraIsCulledAndInvisibleMaterialsDrawNothing)
{
  // The camera sits at z = 5 and looks towards −z, so z = 10 is behind it.
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), basic (1, 0, 0), 10);
  LoriskMaterial *hidden = basic (0, 1, 0);
  lorisk_material_set_is_visible (hidden, FALSE);
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), hidden, 0);
  render ();
  GPtrArray *opaque = lorisk_renderer_get_opaque_objects (renderer);
  // The two cases differ: the culled box does not reach the list, while the box with the invisible
  // material is listed but leaves no pixels.
  ASSERT_EQ (opaque->len, 1u);
  EXPECT_EQ (
      lorisk_object_buffer_resolve_material ((LoriskObjectBuffer *) g_ptr_array_index (opaque, 0)), hidden);
  expect_pixel (centre (), { 0, 0, 0, 0 });
}

TEST_F (Render, TheNearerBoxWinsWhateverTheTreeOrder)
{
  // The far box is added first, so tree order is the opposite of the front-to-back order expected
  // below.
  LoriskMesh *far = add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), basic (0, 1, 0), -2);
  LoriskMesh *near = add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), basic (1, 0, 0), 1);
  render ();
  expect_pixel (centre (), { 255, 0, 0, 255 });
  GPtrArray *opaque = lorisk_renderer_get_opaque_objects (renderer);
  ASSERT_EQ (opaque->len, 2u);
  // Front to back.
  EXPECT_EQ (((LoriskObjectBuffer *) g_ptr_array_index (opaque, 0))->object, LORISK_OBJECT (near));
  // A smaller z means nearer to the camera.
  EXPECT_LT (((LoriskObjectBuffer *) g_ptr_array_index (opaque, 0))->z,
      ((LoriskObjectBuffer *) g_ptr_array_index (opaque, 1))->z);

  // Without sorting the list follows the tree and z stays 0. The depth test alone now keeps the
  // nearer box on top. The array fetched after the first frame is read again here, so the renderer
  // has to refill it rather than replace it.
  lorisk_renderer_set_sort_objects (renderer, FALSE);
  render ();
  expect_pixel (centre (), { 255, 0, 0, 255 });
  EXPECT_EQ (((LoriskObjectBuffer *) g_ptr_array_index (opaque, 0))->object, LORISK_OBJECT (far));
  EXPECT_EQ (((LoriskObjectBuffer *) g_ptr_array_index (opaque, 0))->z, 0);
}

TEST_F (Render, TransparentObjectsAreBlendedFarthestFirst)
{
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), basic (1, 0, 0), -2);
  LoriskMaterial *glass = basic (1, 1, 1);
  lorisk_material_set_is_transparent (glass, TRUE);
  lorisk_material_set_opacity (glass, 0.5);
  LoriskMaterial *far_glass = basic (0, 0, 1);
  lorisk_material_set_is_transparent (far_glass, TRUE);
  lorisk_material_set_opacity (far_glass, 0.5);
  // The near box is added before the middle one, so the expected order can't come from the tree.
  LoriskMesh *near = add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), glass, 1);
  LoriskMesh *middle = add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), far_glass, -0.5);
  render ();
  GPtrArray *transparent = lorisk_renderer_get_transparent_objects (renderer);
  // Transparent objects have a list of their own, sorted the other way round from the opaque one.
  // Blending in the reverse order would give (0.5, 0.25, 0.75) instead of the colour checked
  // below.
  ASSERT_EQ (transparent->len, 2u);
  EXPECT_EQ (((LoriskObjectBuffer *) g_ptr_array_index (transparent, 0))->object, LORISK_OBJECT (middle));
  EXPECT_EQ (((LoriskObjectBuffer *) g_ptr_array_index (transparent, 1))->object, LORISK_OBJECT (near));
  // Red, then half blue over it, then half white over that:
  // r = (0.5 · 1) · 0.5 + 0.5 = 0.75, g = 0.5, b = 0.5 · 0.5 + 0.5 = 0.75.
  expect_pixel (centre (), { 191, 128, 191, 255 }, 3);
}

TEST_F (Render, MaterialsWithEqualParametersShareOneCachedProgram)
{
  // The front face of the red box is 5 away and reaches about 13.7 pixels from the middle; that of
  // the green one is 3.75 away and reaches about 4.6. Row 40, 8 pixels above the middle, therefore
  // shows red.
  LoriskMesh *a = add_mesh (lorisk_geometry_new_box (2, 2, 2, 1, 1, 1), basic (1, 0, 0), -1);
  LoriskMesh *b = add_mesh (lorisk_geometry_new_box (0.5, 0.5, 0.5, 1, 1, 1), basic (0, 1, 0), 1);
  render ();
  LoriskMaterial *ma = lorisk_mesh_get_material (a), *mb = lorisk_mesh_get_material (b);
  ASSERT_NE (ma->program, nullptr);
  // The colours differ, but a colour is a uniform value and not a program parameter, so one
  // program serves both.
  EXPECT_EQ (ma->program, mb->program);
  EXPECT_FALSE (lorisk_material_get_needs_update (ma));
  // Each material keeps its own colour: the nearer green box covers the
  // centre, the red one shows around it.
  expect_pixel (centre (), { 0, 255, 0, 255 });
  expect_pixel (OffscreenGL::pixel (OffscreenGL::size / 2, 40), { 255, 0, 0, 255 });

  LoriskProgram *before = ma->program;
  // Setting the opacity marks the material for an update, but its program parameters stay equal,
  // so the next frame finds the same program in the cache.
  lorisk_material_set_opacity (ma, 1.0);
  EXPECT_TRUE (lorisk_material_get_needs_update (ma));
  render ();
  EXPECT_EQ (ma->program, before);
  // A different side is a different program.
  lorisk_material_set_side (ma, LORISK_SIDE_DOUBLE);
  render ();
  EXPECT_NE (ma->program, before);
  EXPECT_TRUE (lorisk_program_get_parameters (ma->program)->double_sided);
}

TEST_F (Render, DirectionalLightsLightALambertBoxAndInvisibleOnesAreBlack)
{
  LoriskMaterial *lambert = lorisk_lambert_material_new ();
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), lambert);
  LoriskLight *front = lorisk_directional_light_new (ptr (GdkRGBA{ 1, 1, 1, 1 }), 1);
  // A directional light shines from its position towards the origin, so this one meets the front
  // face head on.
  lorisk_object_set_position (LORISK_OBJECT (front), ptr (graphene_point3d_t{ 0, 0, 1 }));
  LoriskLight *side = lorisk_directional_light_new (ptr (GdkRGBA{ 0, 0, 1, 1 }), 1);
  lorisk_object_set_position (LORISK_OBJECT (side), ptr (graphene_point3d_t{ 1, 0, 0 }));
  LoriskLight *hidden = lorisk_directional_light_new (ptr (GdkRGBA{ 1, 0, 0, 1 }), 1);
  lorisk_light_set_is_visible (hidden, FALSE);
  for (LoriskLight *l : { front, side, hidden })
    lorisk_object_add_child (LORISK_OBJECT (scene), LORISK_OBJECT (l));
  render ();
  // The face towards the camera has normal (0, 0, 1): lit fully by the
  // front light, not at all by the side light.
  expect_pixel (centre (), { 255, 255, 255, 255 });
  LoriskMaterial *material = lambert;
  // The hidden light is counted as well. That keeps the parameter, and so the program, the same
  // when a light is switched on or off.
  EXPECT_EQ (lorisk_program_get_parameters (material->program)->max_dir_lights, 3);
  const LoriskLightSetup *setup = lorisk_renderer_get_light_setup (renderer);
  EXPECT_EQ (setup->directional.written, 2);
  EXPECT_EQ (setup->directional.total, 3);
  // Three floats per light make 9. The two visible lights fill the first six, and the last three
  // must be zero so that the unused slot adds black.
  ASSERT_EQ (setup->directional.colors->len, 9u);
  for (guint i = 6; i < 9; i++)
    EXPECT_EQ (g_array_index (setup->directional.colors, float, i), 0);

  LoriskProgram *program = material->program;
  // Two of the three lights are now hidden, yet the total stays 3 and the program is kept. The
  // side light is at a right angle to the front face, which leaves the centre black but opaque.
  lorisk_light_set_is_visible (front, FALSE);
  render ();
  EXPECT_EQ (material->program, program);
  expect_pixel (centre (), { 0, 0, 0, 255 });
}

TEST_F (Render, APointLightFallsOffWithDistance)
{
  LoriskMaterial *lambert = lorisk_lambert_material_new ();
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), lambert);
  // The front face's centre is at (0, 0, 0.5); a light at (0, 0, 2.5) with
  // distance 4 is 2 away: 1 − 2 / 4 = 0.5.
  LoriskLight *light = lorisk_point_light_new (ptr (GdkRGBA{ 1, 1, 1, 1 }), 1, 4);
  lorisk_object_set_position (LORISK_OBJECT (light), ptr (graphene_point3d_t{ 0, 0, 2.5 }));
  lorisk_object_add_child (LORISK_OBJECT (scene), LORISK_OBJECT (light));
  render ();
  // A corner of the front face is sqrt (4 + 0.5) ≈ 2.12 from the light: falloff 1 − 2.12 / 4 ≈
  // 0.47, times the cosine 2 / 2.12 ≈ 0.94, is about 0.44 or 113 of 255. The four corners are
  // equal, so interpolation keeps that value at the centre.
  Pixel p = centre ();
  // Lambert lights per vertex: the corners are sqrt (0.5) farther.
  EXPECT_GT (p[0], 90);
  EXPECT_LT (p[0], 140);
  // The light is white, so red and blue must match exactly.
  EXPECT_EQ (p[0], p[2]);
}

TEST_F (Render, NormalMaterialShowsTheFrontFaceNormal)
{
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), lorisk_normal_material_new ());
  render ();
  // 0.5 · (0, 0, 1) + 0.5.
  expect_pixel (centre (), { 128, 128, 255, 255 });
}

TEST_F (Render, AFloat3ArrayOfSixFloatsIsSentAsTwoVectors)
{
  const LoriskUniformDefinition defs[] = { { "pair", LORISK_UNIFORM_TYPE_FLOAT3_ARRAY, nullptr } };
  LoriskShader *shader = lorisk_shader_new_from_definitions (nullptr, defs, 1, nullptr,
      "uniform vec3 pair[ 2 ];\nvoid main() {\n\tgl_FragColor = vec4( pair[ 0 ] + pair[ 1 ], 1.0 );\n}");
  GArray *values = g_array_new (FALSE, TRUE, sizeof (float));
  // The two vectors add up to (0.5, 0, 1). If only the first were sent, the colour would be (0.25,
  // 0, 0), so the result shows that both arrive.
  const float six[] = { 0.25f, 0, 0, 0.25f, 0, 1 };
  // The count is in floats, not in vectors.
  g_array_append_vals (values, six, 6);
  lorisk_uniforms_set_float3_array (lorisk_shader_get_uniforms (shader), "pair", values);
  // The test gives up its array before drawing, so the uniform has to keep the values available
  // itself.
  g_array_unref (values);
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), lorisk_shader_material_new (shader));
  g_object_unref (shader);
  render ();
  expect_pixel (centre (), { 128, 0, 255, 255 });
}

TEST_F (Render, AColourMapIsUploadedAndSampled)
{
  GdkPixbuf *pixbuf = gdk_pixbuf_new (GDK_COLORSPACE_RGB, TRUE, 8, 4, 4);
  // The fill value is read as RGBA, so this is opaque blue; the white material colour leaves it
  // unchanged.
  gdk_pixbuf_fill (pixbuf, 0x0000ffff);
  LoriskTexture *map = lorisk_texture_new (pixbuf);
  g_object_unref (pixbuf);
  LoriskMaterial *material = basic (1, 1, 1);
  lorisk_basic_material_set_map (LORISK_BASIC_MATERIAL (material), map);
  LoriskMaterial *second = basic (1, 1, 1);
  lorisk_basic_material_set_map (LORISK_BASIC_MATERIAL (second), map);
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), material);
  // The second box is hidden behind the first but is still drawn after it, which the unit check
  // below depends on.
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), second, -3);
  render ();
  expect_pixel (centre (), { 0, 0, 255, 255 });
  EXPECT_NE (lorisk_texture_get_texture_name (map), 0u);
  EXPECT_FALSE (lorisk_texture_get_needs_update (map));
  // Units are counted from 0 for every draw: both materials sample unit 0.
  GLint unit = -1;
  // This reads the value the sampler uniform was last given. If units went on counting from one
  // draw to the next, the second box would have left 1 here.
  glGetUniformiv (lorisk_program_get_program (material->program),
      lorisk_program_lookup_uniform_location_from_string (material->program, "map"), &unit);
  EXPECT_EQ (unit, 0);
  g_object_unref (map);
}

TEST_F (Render, WithoutAutoclearNothingIsCleared)
{
  // The green comes from plain GL calls, outside the renderer. The scene is empty, so any change
  // to the pixels in the next frame would have to come from a clear.
  glClearColor (0, 1, 0, 1);
  glClear (GL_COLOR_BUFFER_BIT);
  lorisk_renderer_set_autoclear (renderer, FALSE);
  render ();
  expect_pixel (centre (), { 0, 255, 0, 255 });
  // GL's clear colour is still the green set above, so it is set anew through the renderer before
  // the forced clear.
  lorisk_renderer_set_clear_color (renderer, ptr (GdkRGBA{ 0, 0, 0, 0 }));
  lorisk_renderer_render (renderer, scene, camera, TRUE);
  expect_pixel (centre (), { 0, 0, 0, 0 });
}

TEST_F (Render, ClearingAfterAMaterialWithoutDepthWritesStillClearsDepth)
{
  // Frame 1 draws a near box that writes depth, then (farther, so later) a
  // box whose material writes none: the frame ends with depth writes off.
  LoriskMesh *near = add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), basic (0, 0, 1), 2);
  // glClear leaves the depth buffer alone while depth writes are off, so the state this material
  // leaves behind matters to the next frame.
  LoriskMaterial *no_depth = basic (0, 1, 0);
  lorisk_material_set_depth_write (no_depth, FALSE);
  add_mesh (lorisk_geometry_new_box (4, 4, 1, 1, 1, 1), no_depth, -3);
  render ();
  expect_pixel (centre (), { 0, 0, 255, 255 });
  // Frame 2 must start from a cleared depth buffer, or the near box's
  // depth would hide the red box that replaces it.
  lorisk_object_destroy (LORISK_OBJECT (near));
  add_mesh (lorisk_geometry_new_box (1, 1, 1, 1, 1, 1), basic (1, 0, 0), 0);
  render ();
  expect_pixel (centre (), { 255, 0, 0, 255 });
}

TEST_F (Render, EveryLibraryShaderCompilesAndLinks)
{
  // A cache of its own keeps these programs apart from those of the fixture's renderer.
  LoriskProgramCache *cache = lorisk_program_cache_new ();
  for (const char *name : { "basic", "lambert", "phong", "particle_basic", "dashed", "depth", "normal",
           "normalmap", "cube", "depthRGBA" })
    for (int lights = 0; lights < 2; lights++)
      {
        // A new capture for each variant ties any message to the shader and light count named in
        // the failure.
        LogCapture log (nullptr);
        LoriskProgramParameters p = {};
        p.base = 1;
        // lights is 0 or 1 and doubles as the switch for double_sided and wrap_around, so ten
        // shaders are built in two variants each: 20 programs.
        p.max_dir_lights = p.max_point_lights = lights;
        p.double_sided = lights;
        p.wrap_around = lights;
        LoriskProgram *program = lorisk_program_cache_get (cache, lorisk_get_shader_from_library (name), &p);
        GLint linked = 0;
        glGetProgramiv (lorisk_program_get_program (program), GL_LINK_STATUS, &linked);
        EXPECT_TRUE (linked) << name << " with " << lights << " lights";
        EXPECT_TRUE (log.lines.empty ()) << name << ": " << log.lines.front ();
        g_object_unref (program);
      }
  lorisk_program_cache_free (cache);
}

TEST_F (Render, ProgramsAreSharedByTheCacheAndLeaveItWhenFreed)
{
  LoriskProgramCache *cache = lorisk_program_cache_new ();
  // Two clones are separate objects with equal sources; the cache must return one program for
  // both.
  LoriskShader *a = lorisk_clone_shader_from_library ("phong");
  LoriskShader *b = lorisk_clone_shader_from_library ("phong");
  LoriskProgramParameters p = {};
  p.base = 1;
  p.max_point_lights = 1;
  LoriskProgram *first = lorisk_program_cache_get (cache, a, &p);
  LoriskProgram *second = lorisk_program_cache_get (cache, b, &p);
  EXPECT_EQ (first, second);
  // Changing one parameter is enough to get another program from the same shader.
  p.metal = 1;
  LoriskProgram *metal = lorisk_program_cache_get (cache, b, &p);
  EXPECT_NE (metal, first);
  // Recorded names have locations; "reflectivity" is declared only under
  // USE_ENVMAP, so the linker drops it.
  EXPECT_GE (lorisk_program_lookup_uniform_location_from_string (first, "shininess"), 0);
  EXPECT_EQ (lorisk_program_lookup_uniform_location_from_string (first, "reflectivity"), -1);
  EXPECT_EQ (lorisk_program_lookup_uniform_location_from_string (first, "never recorded"), -1);
  EXPECT_GE (lorisk_program_lookup_attribute_location_from_string (first, "position"), 0);
  EXPECT_EQ (lorisk_program_lookup_attribute_location_from_string (first, "lineDistance"), -1);
  // The locations are copied into the shader's uniforms, where −1 likewise stands for a uniform
  // that the linked program lacks.
  lorisk_shader_update_uniform_locations_for_program (b, first);
  EXPECT_EQ (
      lorisk_uniforms_lookup_from_string (lorisk_shader_get_uniforms (b), "reflectivity")->location, -1);

  // A program that goes away leaves the cache: the next request builds anew.
  g_object_unref (metal);
  g_object_unref (second);
  g_object_unref (first);
  LoriskProgram *again = lorisk_program_cache_get (cache, a, &p);
  // The new program is compared with a further request and not with first, since a freed address
  // may be used again.
  LoriskProgram *kept = lorisk_program_cache_get (cache, a, &p);
  // The cache goes while both references to the program are still held, so releasing the program
  // afterwards must work without the cache.
  lorisk_program_cache_free (cache);
  EXPECT_EQ (again, kept);
  g_object_unref (kept);
  g_object_unref (again);
  g_object_unref (a);
  g_object_unref (b);
}

TEST_F (Render, CompileAndLinkFailuresAreLoggedAndTheProgramKept)
{
  LoriskShader *broken = lorisk_shader_new (nullptr, nullptr, nullptr, "void main() { this is not glsl }");
  LoriskProgramParameters p = {};
  LogCapture log (nullptr);
  // A failed build still returns a program object that has to be released; the failure shows only
  // in the log.
  LoriskProgram *program = lorisk_program_new (broken, &p);
  ASSERT_NE (program, nullptr);
  EXPECT_TRUE (log.has ("Compile failure in fragment shader:"));
  EXPECT_TRUE (log.has ("Linker failure: "));
  g_object_unref (program);
  g_object_unref (broken);
}

// The first three fields describe the image, the rest what GL must report: both filters, whether a
// mipmap level 1 exists, and the internal format of level 0.
struct TextureCase {
  int width, height;
  gboolean alpha;
  GLint filter_min, filter_mag;
  bool mipmaps;
  GLint format;
};

void
PrintTo (const TextureCase &c, std::ostream *os)
{
  *os << c.width << "x" << c.height << (c.alpha ? " RGBA" : " RGB");
}

class TextureParameters : public ::testing::TestWithParam<TextureCase> {
protected:
  void
  SetUp () override
  {
    ASSERT_TRUE (environment->ready) << environment->why;
  }
};

TEST_P (TextureParameters, SamplingFollowsThePowerOfTwoRule)
{
  const TextureCase &c = GetParam ();
  GdkPixbuf *pixbuf = gdk_pixbuf_new (GDK_COLORSPACE_RGB, c.alpha, 8, c.width, c.height);
  gdk_pixbuf_fill (pixbuf, 0x336699ff);
  LoriskTexture *texture = lorisk_texture_new (pixbuf);
  g_object_unref (pixbuf);
  // Loading into unit 1 leaves that unit active with the texture bound, which the parameter
  // queries below depend on.
  lorisk_texture_load (texture, 1);
  GLint value = 0;
  glGetIntegerv (GL_ACTIVE_TEXTURE, &value);
  EXPECT_EQ (value, GL_TEXTURE1);
  glGetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ (value, GL_CLAMP_TO_EDGE);
  glGetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ (value, c.filter_min);
  glGetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
  EXPECT_EQ (value, c.filter_mag);
  glGetTexLevelParameteriv (GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
  // A level that was not specified has width 0; with mipmaps a width of 256 gives 128 at level 1.
  EXPECT_EQ (value, c.mipmaps ? c.width / 2 : 0);
  glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &value);
  EXPECT_EQ (value, c.format);
  // The image arrived intact: read level 0 back.
  std::vector<unsigned char> pixels (c.width * c.height * 4);
  glPixelStorei (GL_PACK_ALIGNMENT, 1);
  glGetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data ());
  // The last pixel is the most telling one, because a wrong row stride shifts the data further
  // with each row. For 5 × 3 it starts at byte 14 · 4 = 56.
  size_t last = (size_t) (c.width * c.height - 1) * 4;
  EXPECT_EQ (pixels[last], 0x33);
  EXPECT_EQ (pixels[last + 1], 0x66);
  EXPECT_EQ (pixels[last + 2], 0x99);
  // The context is shared, so unit 0 is made active again for the tests that follow.
  glActiveTexture (GL_TEXTURE0);
  g_object_unref (texture);
}

// 256 × 128 is a power of two on both sides and gets mipmaps. The other sizes are not and use
// plain linear filtering.
INSTANTIATE_TEST_SUITE_P (Images, TextureParameters,
    ::testing::Values (TextureCase{ 256, 128, FALSE, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true, GL_RGB },
        TextureCase{ 300, 200, TRUE, GL_LINEAR, GL_LINEAR, false, GL_RGBA },
        // Rows of 3 × 5 bytes need padding to 4-byte alignment.
        TextureCase{ 5, 3, FALSE, GL_LINEAR, GL_LINEAR, false, GL_RGB }));

// Pixels of the framebuffer whose colour is (r, g, b) within a tolerance.
int
count_pixels (int r, int g, int b)
{
  std::vector<unsigned char> pixels (OffscreenGL::size * OffscreenGL::size * 4);
  glPixelStorei (GL_PACK_ALIGNMENT, 1);
  glReadPixels (0, 0, OffscreenGL::size, OffscreenGL::size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data ());
  int n = 0;
  // Each step covers one RGBA pixel, and alpha is ignored. The bytes are promoted to int, so the
  // differences may be negative before abs.
  for (size_t i = 0; i < pixels.size (); i += 4)
    if (std::abs (pixels[i] - r) < 8 && std::abs (pixels[i + 1] - g) < 8 && std::abs (pixels[i + 2] - b) < 8)
      n++;
  return n;
}

TEST_F (Render, WireframesAndLineSegmentsDrawLines)
{
  LoriskMesh *box = add_mesh (lorisk_geometry_new_box (2, 2, 2, 1, 1, 1), basic (1, 0, 0));
  render ();
  // The filled count serves as the yardstick for the wireframe of the same box.
  int filled = count_pixels (255, 0, 0);
  EXPECT_GT (filled, 200);
  lorisk_material_set_is_wireframe (lorisk_mesh_get_material (box), TRUE);
  render ();
  int wire = count_pixels (255, 0, 0);
  EXPECT_GT (wire, 20);
  EXPECT_LT (wire, filled / 2);
  // The segment below lies at z = 0, inside this box, so the box has to go first.
  lorisk_object_destroy (LORISK_OBJECT (box));

  LoriskGeometry *segment = lorisk_geometry_new ();
  // At y = 0 the line would fall on the border between two pixel rows; 0.05 moves it about 0.7
  // pixels up, well into row 32.
  lorisk_geometry_add_vertex (segment, ptr (graphene_vec3_t{ -1, 0.05f, 0 }));
  lorisk_geometry_add_vertex (segment, ptr (graphene_vec3_t{ 1, 0.05f, 0 }));
  LoriskMaterial *green = lorisk_line_basic_material_new ();
  lorisk_line_basic_material_set_color (LORISK_LINE_BASIC_MATERIAL (green), ptr (GdkRGBA{ 0, 1, 0, 1 }));
  LoriskLineSegments *line = lorisk_line_segments_new (segment, green);
  g_object_unref (segment);
  g_object_unref (green);
  lorisk_object_add_child (LORISK_OBJECT (scene), LORISK_OBJECT (line));
  render ();
  // A horizontal segment of 2 units at distance 5 spans about
  // 2 / (2 · 5 · tan 25°) of the 64 pixels.
  int drawn = count_pixels (0, 255, 0);
  // The formula gives 64 · 0.43 ≈ 27 pixels, with room on both sides for how the ends are drawn.
  EXPECT_GT (drawn, 20);
  EXPECT_LT (drawn, 40);
}

TEST_F (Render, TextureUnitsBeyondTheLimitAreLoggedButStillGiven)
{
  GLint limit = 0;
  glGetIntegerv (GL_MAX_TEXTURE_IMAGE_UNITS, &limit);
  ASSERT_GT (limit, 0);
  LogCapture log (nullptr);
  // The renderer is new and has drawn nothing, so its units count from 0 up to limit − 1 without a
  // message.
  for (GLint i = 0; i < limit; i++)
    EXPECT_EQ (lorisk_renderer_allocate_texture_unit (renderer), i);
  EXPECT_TRUE (log.lines.empty ());
  // The unit one past the last is still returned; the message is the only sign that the limit was
  // crossed.
  EXPECT_EQ (lorisk_renderer_allocate_texture_unit (renderer), limit);
  EXPECT_TRUE (log.has ("Trying to use " + std::to_string (limit)
                        + "texture units while this GPU supports only " + std::to_string (limit)));
}

TEST_F (Render, ACubeTextureUploadsSixFaces)
{
  GdkPixbuf *faces[6];
  for (int i = 0; i < 6; i++)
    {
      faces[i] = gdk_pixbuf_new (GDK_COLORSPACE_RGB, TRUE, 8, 4, 4);
      // The red byte marks the face, from 0x10 for the first to 0x60 for the sixth, with alpha
      // 0xff.
      gdk_pixbuf_fill (faces[i], 0x10000000u * (i + 1) | 0xff);
    }
  LoriskTexture *cube = lorisk_cube_texture_new (faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
  for (GdkPixbuf *f : faces)
    g_object_unref (f);
  lorisk_texture_load (cube, 0);
  GLint bound = 0;
  glGetIntegerv (GL_TEXTURE_BINDING_CUBE_MAP, &bound);
  EXPECT_EQ ((guint) bound, lorisk_texture_get_texture_name (cube));
  unsigned char pixel[4 * 16];
  glPixelStorei (GL_PACK_ALIGNMENT, 1);
  glGetTexImage (GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // Negative z is the sixth cube face in GL's order, so it must hold the red value of faces[5].
  EXPECT_EQ (pixel[0], 0x60);
  GLint width = 0;
  glGetTexLevelParameteriv (GL_TEXTURE_CUBE_MAP_POSITIVE_X, 1, GL_TEXTURE_WIDTH, &width);
  // Level 1 of a 4 pixel wide face is 2 wide, which shows that mipmaps were made.
  EXPECT_EQ (width, 2);
  EXPECT_FALSE (lorisk_texture_get_needs_update (cube));
  g_object_unref (cube);
}

TEST_F (Render, ImagesAreUploadedUpsideDownForGL)
{
  // GL's first row is the image's bottom row.
  GdkPixbuf *pixbuf = gdk_pixbuf_new (GDK_COLORSPACE_RGB, FALSE, 8, 2, 2);
  gdk_pixbuf_fill (pixbuf, 0xff000000);
  // A sub-pixbuf shares its parent's pixels, so filling it paints the second row of the image
  // green and leaves the first red.
  GdkPixbuf *bottom = gdk_pixbuf_new_subpixbuf (pixbuf, 0, 1, 2, 1);
  gdk_pixbuf_fill (bottom, 0x00ff0000);
  g_object_unref (bottom);
  LoriskTexture *texture = lorisk_texture_new (pixbuf);
  g_object_unref (pixbuf);
  lorisk_texture_load (texture, 0);
  unsigned char pixels[16];
  glPixelStorei (GL_PACK_ALIGNMENT, 1);
  glGetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Bytes 0 to 7 are GL's first row and must be green; byte 8 starts the second row, which must be
  // red.
  EXPECT_EQ (pixels[0], 0);
  EXPECT_EQ (pixels[1], 255);
  EXPECT_EQ (pixels[8], 255);
  EXPECT_EQ (pixels[9], 0);
  g_object_unref (texture);
}

// These tests build geometry buffers without drawing, so the fixture asks for the context and
// creates no scene.
class Groups : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    ASSERT_TRUE (environment->ready) << environment->why;
  }

  static GLint
  buffer_size (GLenum target, guint name)
  {
    // −1 remains if the query writes nothing, so that case can't pass for an empty buffer. The
    // buffer stays bound to target afterwards.
    GLint size = -1;
    glBindBuffer (target, name);
    glGetBufferParameteriv (target, GL_BUFFER_SIZE, &size);
    return size;
  }
};

TEST_F (Groups, ALargeGeometryIsSplitSoThatIndicesFitSixteenBits)
{
  LoriskGeometry *g = lorisk_geometry_new ();
  for (int i = 0; i < 3; i++)
    lorisk_geometry_add_vertex (g, ptr (graphene_vec3_t{}));
  for (int i = 0; i < 30000; i++)
    {
      guint f = lorisk_geometry_add_face (g, 0, 1, 2);
      // The faces carry indices 0 to 2 to show that a plain material ignores them when groups are
      // formed.
      lorisk_geometry_face_set_material_index (lorisk_geometry_get_face (g, f), i % 3);
    }
  LoriskMaterial *material = lorisk_basic_material_new ();
  // Realizing forms the groups; the buffer sizes are checked only after lorisk_geometry_update has
  // filled the buffers.
  lorisk_geometry_realize (g, material);
  GPtrArray *groups = lorisk_geometry_get_groups (g);
  ASSERT_EQ (groups->len, 2u);
  auto *first = LORISK_GEOMETRY_GROUP (g_ptr_array_index (groups, 0));
  auto *second = LORISK_GEOMETRY_GROUP (g_ptr_array_index (groups, 1));
  // Not a multi-material: every face goes to material 0.
  EXPECT_EQ (LORISK_BUFFER (first)->material_index, 0);
  // Each face takes three vertices of its own, even though all faces here share the same corners.
  // 21845 · 3 = 65535 vertices fit a group, and the remaining 8155 faces go to the second.
  EXPECT_EQ (first->faces->len, 21845u);
  EXPECT_EQ (first->n_vertices, 65535);
  EXPECT_EQ (second->faces->len, 30000u - 21845u);
  lorisk_geometry_update (g, material);
  EXPECT_EQ (LORISK_BUFFER (first)->face_count, 3 * 21845);
  // A face takes three vertices of three 4-byte floats, or 36 bytes. Its outline takes three edges
  // of two 16-bit indices, or 12 bytes, hence 6 line indices per face.
  EXPECT_EQ (buffer_size (GL_ARRAY_BUFFER, LORISK_BUFFER (first)->vertex_buffer), 36 * 21845);
  EXPECT_EQ (
      buffer_size (GL_ELEMENT_ARRAY_BUFFER, LORISK_BUFFER (second)->line_buffer), 12 * (30000 - 21845));
  EXPECT_EQ (LORISK_BUFFER (second)->line_count, 6 * (30000 - 21845));
  g_object_unref (material);
  g_object_unref (g);
}

TEST_F (Groups, AMultiMaterialGroupsByFaceIndex)
{
  LoriskGeometry *box = lorisk_geometry_new_box (1, 1, 1, 1, 1, 1);
  LoriskMaterial *multi = lorisk_multi_material_new ();
  for (int i = 0; i < 6; i++)
    {
      LoriskMaterial *m = lorisk_basic_material_new ();
      lorisk_multi_material_set_index (LORISK_MULTI_MATERIAL (multi), i, m);
      g_object_unref (m);
    }
  lorisk_geometry_realize (box, multi);
  GPtrArray *groups = lorisk_geometry_get_groups (box);
  // The box has two triangles on each of its six sides, with one material index per side, so six
  // groups of two faces are expected.
  ASSERT_EQ (groups->len, 6u);
  for (guint i = 0; i < 6; i++)
    {
      auto *group = LORISK_GEOMETRY_GROUP (g_ptr_array_index (groups, i));
      EXPECT_EQ (LORISK_BUFFER (group)->material_index, (gint) i);
      EXPECT_EQ (group->faces->len, 2u);
    }
  g_object_unref (multi);
  g_object_unref (box);
}

TEST_F (Groups, LineSegmentsPairConsecutiveVertices)
{
  LoriskGeometry *g = lorisk_geometry_new ();
  for (int i = 0; i < 5; i++)
    lorisk_geometry_add_vertex (g, ptr (graphene_vec3_t{}));
  LoriskMaterial *line = lorisk_line_basic_material_new ();
  lorisk_geometry_realize (g, line);
  lorisk_geometry_update (g, line);
  GPtrArray *groups = lorisk_geometry_get_groups (g);
  ASSERT_EQ (groups->len, 1u);
  LoriskBuffer *buffer = LORISK_BUFFER (g_ptr_array_index (groups, 0));
  // Five vertices give the pairs (0, 1) and (2, 3). The fifth has no partner and gets no index,
  // but it is still uploaded: 5 · 12 bytes.
  EXPECT_EQ (buffer->line_count, 4);
  // The 9s can't be mistaken for valid indices if the read below returns nothing.
  guint16 indices[4] = { 9, 9, 9, 9 };
  glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffer->line_buffer);
  glGetBufferSubData (GL_ELEMENT_ARRAY_BUFFER, 0, sizeof indices, indices);
  EXPECT_EQ (indices[0], 0);
  EXPECT_EQ (indices[1], 1);
  EXPECT_EQ (indices[2], 2);
  EXPECT_EQ (indices[3], 3);
  EXPECT_EQ (buffer_size (GL_ARRAY_BUFFER, buffer->vertex_buffer), 5 * 12);
  g_object_unref (line);
  g_object_unref (g);
}

TEST_F (Groups, MissingCoordinatesShortenTheStreamAndFacesGiveTheirColours)
{
  LoriskGeometry *g = lorisk_geometry_new ();
  for (int i = 0; i < 3; i++)
    lorisk_geometry_add_vertex (g, ptr (graphene_vec3_t{}));
  for (int f = 0; f < 2; f++)
    {
      guint index = lorisk_geometry_add_face (g, 0, 1, 2);
      lorisk_geometry_face_set_color (lorisk_geometry_get_face (g, index), ptr (GdkRGBA{ 0.5, 0.25, 1, 0 }));
    }
  // Two faces need six coordinates and only four exist, so the stream must hold 4 pairs of floats,
  // 32 bytes, and not be padded.
  for (int i = 0; i < 4; i++)
    lorisk_geometry_add_uv (g, ptr (graphene_vec2_t{}));
  LoriskMaterial *material = lorisk_basic_material_new ();
  // The pixels are left unset because the test checks only buffers, not what the texture shows.
  GdkPixbuf *pixbuf = gdk_pixbuf_new (GDK_COLORSPACE_RGB, FALSE, 8, 2, 2);
  LoriskTexture *map = lorisk_texture_new (pixbuf);
  lorisk_basic_material_set_map (LORISK_BASIC_MATERIAL (material), map);
  lorisk_basic_material_set_vertex_colors (LORISK_BASIC_MATERIAL (material), LORISK_COLOR_FACE);
  lorisk_geometry_realize (g, material);
  lorisk_geometry_update (g, material);
  LoriskBuffer *buffer = LORISK_BUFFER (g_ptr_array_index (lorisk_geometry_get_groups (g), 0));
  EXPECT_EQ (buffer_size (GL_ARRAY_BUFFER, buffer->uv_buffer), 4 * 2 * 4);
  // Two faces of three vertices with three floats each make 18. Alpha has no place in the stream.
  float colors[18];
  glBindBuffer (GL_ARRAY_BUFFER, buffer->color_buffer);
  glGetBufferSubData (GL_ARRAY_BUFFER, 0, sizeof colors, colors);
  for (int i = 0; i < 6; i++)
    {
      EXPECT_FLOAT_EQ (colors[3 * i], 0.5f);
      EXPECT_FLOAT_EQ (colors[3 * i + 2], 1.0f);
    }
  // A mesh over this geometry has colour data (faces carry a colour) and
  // coordinates in layer 0 only.
  LoriskMesh *mesh = lorisk_mesh_new (g, material);
  EXPECT_TRUE (lorisk_object_has_attribute_data (LORISK_OBJECT (mesh), g_quark_from_string ("color")));
  EXPECT_TRUE (lorisk_object_has_attribute_data (LORISK_OBJECT (mesh), g_quark_from_string ("uv")));
  EXPECT_FALSE (lorisk_object_has_attribute_data (LORISK_OBJECT (mesh), g_quark_from_string ("uv2")));
  // The new mesh has a floating reference; sinking it first lets the unref release the mesh.
  g_object_ref_sink (mesh);
  g_object_unref (mesh);
  g_object_unref (map);
  g_object_unref (pixbuf);
  g_object_unref (material);
  g_object_unref (g);
}

TEST (Mesh, WithoutGeometryItIsAlwaysCulledAndHasNoData)
{
  LoriskMesh *mesh = LORISK_MESH (g_object_ref_sink (lorisk_mesh_new (nullptr, nullptr)));
  graphene_frustum_t frustum;
  graphene_matrix_t identity;
  graphene_matrix_init_identity (&identity);
  // With an identity matrix the frustum is the cube from −1 to 1 around the origin. A mesh left at
  // the origin would be inside it, so the FALSE below is due to the missing geometry.
  graphene_frustum_init_from_matrix (&frustum, &identity);
  EXPECT_FALSE (lorisk_object_is_in_frustum (LORISK_OBJECT (mesh), &frustum));
  EXPECT_FALSE (lorisk_object_has_attribute_data (LORISK_OBJECT (mesh), g_quark_from_string ("color")));
  g_object_unref (mesh);
}

} // namespace
