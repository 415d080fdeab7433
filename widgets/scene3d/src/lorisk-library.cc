// The ten library shaders: skeletons that include shader chunks, with
// their uniform sets and extra uniforms.
#include "lorisk-library.h"

// Holds constant data only: GLSL source strings for the vertex and fragment stages of ten shaders,
// joined in one table at the end with the names of shared uniform sets and typed defaults for
// extra uniforms. The strings cannot be compiled as they stand: their #include lines must first be
// expanded into chunks, and names such as position, modelViewMatrix and MAX_POINT_LIGHTS must be
// declared by text added before compiling. Macros such as USE_SKINNING then select branches inside
// the GLSL preprocessor. The tables keep pointers to these constants, so the constants need static
// storage.
static const float f_0 = 0.0f, f_1 = 1.0f, f_2 = 2.0f, f_30 = 30.0f, f_2000 = 2000.0f, f_m1 = -1.0f,
                   f_098 = 0.98f, f_05 = 0.5f;
// Default for the integer switches of the normalmap shader. It is a gint32 and not a float because
// those uniforms are tagged INT and the fragment text compares them with the integer 0, so a
// feature stays off until its switch is set to a nonzero value.
static const gint32 i_0 = 0;
// Serves both VECTOR3 defaults (wrapRGB) and VECTOR2 defaults (uNormalScale, uRepeat); a
// two-component uniform needs only the first two values, so the array must keep at least three
// elements.
static const float ones[3] = { 1, 1, 1 };
// Used for uOffset, a VECTOR2, which leaves texture coordinates unshifted.
static const float zeros[3] = { 0, 0, 0 };
// A neutral default where the colour is a factor: multiplying by 1 in each channel changes
// nothing.
static const GdkRGBA white = { 1, 1, 1, 1 };
// Default for emissive, a colour that contributes no light at zero. Alpha stays 1 even though the
// colour channels are 0.
static const GdkRGBA black = { 0, 0, 0, 1 };
// The divisor is written 255.0 so that the division is done in floating point: 17 / 255.0 is about
// 0.067, while 17 / 255 in integers would give 0 and turn the default highlight black.
static const GdkRGBA grey_17 = { 17 / 255.0, 17 / 255.0, 17 / 255.0, 1 };

// The list ends with nullptr because the library table stores no length for it; leaving the
// terminator out would let a reader run past the array. The basic row has no definitions of its
// own, so its uniform defaults can come only from these sets.
static const char *const basic_sets[] = { "common", "fog", "shadowmap", nullptr };
// Adjacent literals are joined into one string, so the \n that closes each piece is what keeps
// every directive on its own line. The normal chunks stand inside USE_ENVMAP because this shader
// does no lighting and needs a normal only for reflections. The chunks before main() hold
// declarations, those inside it statements, and the position chunks run before worldpos, envmap
// and shadowmap, which build on the final position.
static const char basic_vertex[]
    = "#include \"/org/vevoz/lorisk/shader_chunks/map_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinbase_vertex.glsl\"\n"
      "#ifdef USE_ENVMAP\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphnormal_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinnormal_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/defaultnormal_vertex.glsl\"\n"
      "#endif\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/default_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/worldpos_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_vertex.glsl\"\n"
      "}\n";
// The colour starts as diffuse with opacity as alpha, and the chunks then modify gl_FragColor in
// sequence, so their order is part of the result. The alphatest chunk follows map and alphamap; a
// test on alpha placed earlier would miss whatever those two do to it. The closing order of
// shadowmap, linear_to_gamma and fog is the same in the lambert, phong and normalmap texts.
static const char basic_fragment[]
    = "uniform vec3 diffuse;\n"
      "uniform float opacity;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphamap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/specularmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "	gl_FragColor = vec4( diffuse, opacity );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphamap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/specularmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/linear_to_gamma_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_fragment.glsl\"\n"
      "}\n";

// Adds the "lights" set to what basic uses, since the lighting chunks of this shader need light
// uniforms.
static const char *const lambert_sets[] = { "common", "fog", "lights", "shadowmap", nullptr };
// The last field takes pointers to colours, floats, integers and float arrays alike, so the
// compiler cannot check it against the type tag beside it. A mismatch, such as a COLOR tag with a
// pointer to one float, would compile and then read beyond the constant. Here wrapRGB is VECTOR3
// and points to three floats.
static const LoriskUniformDefinition lambert_definitions[] = {
  { "ambient", LORISK_UNIFORM_TYPE_COLOR, &white },
  { "emissive", LORISK_UNIFORM_TYPE_COLOR, &black },
  { "wrapRGB", LORISK_UNIFORM_TYPE_VECTOR3, ones },
};
// LAMBERT is defined on the first line so that chunks included below can test it; a macro has no
// effect on text above it. Light is computed per vertex and passed on through vLightFront, plus
// vLightBack when DOUBLE_SIDED is defined. The normal chunks are not conditional as they are in
// basic, because lighting needs a normal whether or not there is an environment map, and they must
// precede the lambert lighting chunk.
static const char lambert_vertex[]
    = "#define LAMBERT\n"
      "varying vec3 vLightFront;\n"
      "#ifdef DOUBLE_SIDED\n"
      "	varying vec3 vLightBack;\n"
      "#endif\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lights_lambert_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphnormal_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinbase_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinnormal_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/defaultnormal_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/default_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/worldpos_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lights_lambert_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_vertex.glsl\"\n"
      "}\n";
// Starts from white instead of diffuse and multiplies by the light interpolated from the vertices,
// so a material colour has to be part of vLightFront already. With DOUBLE_SIDED, gl_FrontFacing
// picks the light of the side being seen. The varying declarations, including the #ifdef around
// vLightBack, must match those of the vertex text, or the two stages will not link. For example, a
// white texel lit by (0.5, 0.5, 0.5) leaves this step as mid grey with its alpha unchanged.
static const char lambert_fragment[]
    = "uniform float opacity;\n"
      "varying vec3 vLightFront;\n"
      "#ifdef DOUBLE_SIDED\n"
      "	varying vec3 vLightBack;\n"
      "#endif\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphamap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/specularmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "	gl_FragColor = vec4( vec3( 1.0 ), opacity );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphamap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/specularmap_fragment.glsl\"\n"
      "#ifdef DOUBLE_SIDED\n"
      "	if ( gl_FrontFacing )\n"
      "		gl_FragColor.xyz *= vLightFront;\n"
      "	else\n"
      "		gl_FragColor.xyz *= vLightBack;\n"
      "#else\n"
      "	gl_FragColor.xyz *= vLightFront;\n"
      "#endif\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/linear_to_gamma_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_fragment.glsl\"\n"
      "}\n";

// Besides the sets of lambert this names "bump" and "normalmap", for the two chunks in the
// fragment text that alter the normal per pixel.
static const char *const phong_sets[]
    = { "common", "bump", "normalmap", "fog", "lights", "shadowmap", nullptr };
// Compared with lambert this adds the highlight: specular is its colour, a dark grey by default,
// and shininess its exponent. A higher exponent narrows the highlight; 30 is the starting value.
static const LoriskUniformDefinition phong_definitions[] = {
  { "ambient", LORISK_UNIFORM_TYPE_COLOR, &white },
  { "emissive", LORISK_UNIFORM_TYPE_COLOR, &black },
  { "specular", LORISK_UNIFORM_TYPE_COLOR, &grey_17 },
  { "shininess", LORISK_UNIFORM_TYPE_FLOAT, &f_30 },
  { "wrapRGB", LORISK_UNIFORM_TYPE_VECTOR3, ones },
};
// Passes a normal and a view vector to the fragment stage, where the lighting is done per pixel.
// Neither transformedNormal nor mvPosition is declared in this string, so the two assignments must
// stay below the chunks that produce them: the first after defaultnormal_vertex, the second after
// default_vertex. Negating mvPosition gives the vector from the surface to the camera, which sits
// at the origin of view space: a vertex at (0, 0, -5) yields (0, 0, 5).
static const char phong_vertex[]
    = "#define PHONG\n"
      "varying vec3 vViewPosition;\n"
      "varying vec3 vNormal;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lights_phong_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphnormal_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinbase_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinnormal_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/defaultnormal_vertex.glsl\"\n"
      "	vNormal = normalize( transformedNormal );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/default_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "	vViewPosition = -mvPosition.xyz;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/worldpos_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lights_phong_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_vertex.glsl\"\n"
      "}\n";
// The material uniforms are declared ahead of the chunks because GLSL requires a name to be
// declared before its first use, and the lighting chunks come later. The colour starts as white;
// diffuse is left for lights_phong_fragment to apply. That chunk runs after the map, alphatest and
// specularmap chunks and before lightmap, color and envmap. The bumpmap and normalmap chunks
// appear only as declarations here, so any call to them has to come from the lighting chunk.
static const char phong_fragment[]
    = "uniform vec3 diffuse;\n"
      "uniform float opacity;\n"
      "uniform vec3 ambient;\n"
      "uniform vec3 emissive;\n"
      "uniform vec3 specular;\n"
      "uniform float shininess;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphamap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lights_phong_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/bumpmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/normalmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/specularmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "	gl_FragColor = vec4( vec3( 1.0 ), opacity );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphamap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/specularmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lights_phong_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/lightmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/envmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/linear_to_gamma_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_fragment.glsl\"\n"
      "}\n";

// Uses its own "particle" set in place of "common", matching the different uniform names in the
// texts, such as psColor, size and scale.
static const char *const particle_basic_sets[] = { "particle", "shadowmap", nullptr };
// With USE_SIZEATTENUATION the point shrinks with distance from the camera: size 2 and scale 300
// at distance 100 give 2 * (300 / 100) = 6 pixels, and at distance 200 they give 3. Without it,
// size is the pixel size directly. The default and worldpos chunks are not included, so
// mvPosition, gl_Position and worldPosition are computed here. worldPosition exists only under
// USE_SHADOWMAP, where the shadowmap chunk needs it, and must be declared before that chunk.
static const char particle_basic_vertex[]
    = "uniform float size;\n"
      "uniform float scale;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_vertex.glsl\"\n"
      "	vec4 mvPosition = modelViewMatrix * vec4( position, 1.0 );\n"
      "#ifdef USE_SIZEATTENUATION\n"
      "	gl_PointSize = size * ( scale / length( mvPosition.xyz ) );\n"
      "#else\n"
      "	gl_PointSize = size;\n"
      "#endif\n"
      "	gl_Position = projectionMatrix * mvPosition;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "#ifdef USE_SHADOWMAP\n"
      "	vec4 worldPosition = modelMatrix * vec4( position, 1.0 );\n"
      "#endif\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_vertex.glsl\"\n"
      "}\n";
// Follows the pattern of basic_fragment but with map_particle chunks, because a point has no uv
// attribute of its own and is textured across its square. There is no linear_to_gamma chunk in
// this text.
static const char particle_basic_fragment[]
    = "uniform vec3 psColor;\n"
      "uniform float opacity;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_particle_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "	gl_FragColor = vec4( psColor, opacity );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/map_particle_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/alphatest_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_fragment.glsl\"\n"
      "}\n";

// Lines are neither lit nor shadowed here, so only the general and fog sets are named.
static const char *const dashed_sets[] = { "common", "fog", nullptr };
// totalSize is the length of a dash plus the gap after it, not the gap alone: the defaults 1 and 2
// draw one unit and skip one. For a gap of 3 after a dash of 1, totalSize has to be 4.
static const LoriskUniformDefinition dashed_definitions[] = {
  { "scale", LORISK_UNIFORM_TYPE_FLOAT, &f_1 },
  { "dashSize", LORISK_UNIFORM_TYPE_FLOAT, &f_1 },
  { "totalSize", LORISK_UNIFORM_TYPE_FLOAT, &f_2 },
};
// lineDistance is a per-vertex attribute that has to hold the distance along the line up to that
// vertex; interpolation then gives the distance at each pixel. Scale is applied before
// interpolation, so a scale of 2 makes dashes and gaps half as long. Without a varying
// lineDistance the whole line would fall at one point of the pattern.
static const char dashed_vertex[]
    = "uniform float scale;\n"
      "attribute float lineDistance;\n"
      "varying float vLineDistance;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_vertex.glsl\"\n"
      "	vLineDistance = scale * lineDistance;\n"
      "	vec4 mvPosition = modelViewMatrix * vec4( position, 1.0 );\n"
      "	gl_Position = projectionMatrix * mvPosition;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "}\n";
// The pattern repeats every totalSize units, and pixels in the part beyond dashSize are dropped.
// With the defaults, distance 2.5 gives mod 0.5 and is drawn, while 3.5 gives 1.5 and is
// discarded. A dashSize equal to or above totalSize draws a solid line, since mod stays below
// totalSize. totalSize must not be 0, because mod divides by it. The test comes first, so no
// colour work is done for a discarded pixel.
static const char dashed_fragment[]
    = "uniform vec3 diffuse;\n"
      "uniform float opacity;\n"
      "uniform float dashSize;\n"
      "uniform float totalSize;\n"
      "varying float vLineDistance;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "	if ( mod( vLineDistance, totalSize ) > dashSize ) {\n"
      "		discard;\n"
      "	}\n"
      "	gl_FragColor = vec4( diffuse, opacity );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/color_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_fragment.glsl\"\n"
      "}\n";

// An empty list is still an array with a terminator, not a null pointer, so a loop over the set
// names ends at once without a special case.
static const char *const depth_sets[] = { nullptr };
// With no shared sets, this table has to supply every uniform the fragment text declares, opacity
// included. mNear must stay below mFar, as smoothstep is undefined when its lower edge is not less
// than its upper one.
static const LoriskUniformDefinition depth_definitions[] = {
  { "mNear", LORISK_UNIFORM_TYPE_FLOAT, &f_1 },
  { "mFar", LORISK_UNIFORM_TYPE_FLOAT, &f_2000 },
  { "opacity", LORISK_UNIFORM_TYPE_FLOAT, &f_1 },
};
// No normal, uv or colour is passed on, since the fragment stage works from the fragment's depth
// alone. Morph chunks are included so that the depth follows the morphed shape.
static const char depth_vertex[]
    = "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/default_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "}\n";
// gl_FragCoord.w is 1 / w of the clip position, so dividing by it scales the window depth by the
// distance under a perspective projection. Near surfaces come out white and far ones black: with
// the defaults, depth 1 or less gives 1.0, depth 1000.5 gives 1 - 0.5 = 0.5, and 2000 or more
// gives 0. The logdepthbuf chunk must run first, because the first branch reads gl_FragDepth,
// which has no defined value until it is written.
static const char depth_fragment[]
    = "uniform float mNear;\n"
      "uniform float mFar;\n"
      "uniform float opacity;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "#if defined( USE_LOGDEPTHBUF ) && defined( USE_LOGDEPTHBUF_EXT )\n"
      "	float depth = gl_FragDepth / gl_FragCoord.w;\n"
      "#else\n"
      "	float depth = gl_FragCoord.z / gl_FragCoord.w;\n"
      "#endif\n"
      "	float color = 1.0 - smoothstep( mNear, mFar, depth );\n"
      "	gl_FragColor = vec4( vec3( color ), opacity );\n"
      "}\n";

// Without the "common" set, opacity has to be defined in the table below.
static const char *const normal_sets[] = { nullptr };
// The only uniform declared by the shader's own text; the colour itself comes entirely from the
// geometry.
static const LoriskUniformDefinition normal_definitions[] = {
  { "opacity", LORISK_UNIFORM_TYPE_FLOAT, &f_1 },
};
// normalMatrix takes the normal into view space, so the colours change as the camera turns around
// the object. vNormal is taken from the plain normal attribute; the morph chunk after it serves
// the position.
static const char normal_vertex[]
    = "varying vec3 vNormal;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "	vNormal = normalize( normalMatrix * normal );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/default_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "}\n";
// Maps components from -1..1 to the 0..1 range of a colour: a normal of (0, 0, 1), facing the
// camera, becomes (0.5, 0.5, 1.0). The normal is normalized again because interpolating between
// unit vectors shortens them. The logdepthbuf chunk can come last here since nothing reads the
// depth.
static const char normal_fragment[]
    = "uniform float opacity;\n"
      "varying vec3 vNormal;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "	gl_FragColor = vec4( 0.5 * normalize( vNormal ) + 0.5, opacity );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "}\n";

// "common" is not among the sets, so the table below defines diffuse, opacity and the texture
// uniforms itself.
static const char *const normalmap_sets[] = { "fog", "lights", "shadowmap", nullptr };
// Texture uniforms default to nullptr and most have an integer switch that keeps them from being
// sampled: tAO, tDiffuse, tSpecular, tCube (enableReflection) and tDisplacement. tNormal has no
// switch and is read for each pixel, so a user of this shader has to supply it. uRepeat (1, 1) and
// uOffset (0, 0) leave uv as it is. A name here must match its GLSL declaration exactly, and its
// tag must fit the declared type, for instance INT for a switch declared int.
static const LoriskUniformDefinition normalmap_definitions[] = {
  { "enableAO", LORISK_UNIFORM_TYPE_INT, &i_0 },
  { "enableDiffuse", LORISK_UNIFORM_TYPE_INT, &i_0 },
  { "enableSpecular", LORISK_UNIFORM_TYPE_INT, &i_0 },
  { "enableReflection", LORISK_UNIFORM_TYPE_INT, &i_0 },
  { "enableDisplacement", LORISK_UNIFORM_TYPE_INT, &i_0 },
  { "tDisplacement", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "tDiffuse", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "tCube", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "tNormal", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "tSpecular", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "tAO", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "uNormalScale", LORISK_UNIFORM_TYPE_VECTOR2, ones },
  { "uDisplacementBias", LORISK_UNIFORM_TYPE_FLOAT, &f_0 },
  { "uDisplacementScale", LORISK_UNIFORM_TYPE_FLOAT, &f_1 },
  { "diffuse", LORISK_UNIFORM_TYPE_COLOR, &white },
  { "specular", LORISK_UNIFORM_TYPE_COLOR, &grey_17 },
  { "ambient", LORISK_UNIFORM_TYPE_COLOR, &white },
  { "shininess", LORISK_UNIFORM_TYPE_FLOAT, &f_30 },
  { "opacity", LORISK_UNIFORM_TYPE_FLOAT, &f_1 },
  { "useRefract", LORISK_UNIFORM_TYPE_INT, &i_0 },
  { "refractionRatio", LORISK_UNIFORM_TYPE_FLOAT, &f_098 },
  { "reflectivity", LORISK_UNIFORM_TYPE_FLOAT, &f_05 },
  { "uOffset", LORISK_UNIFORM_TYPE_VECTOR2, zeros },
  { "uRepeat", LORISK_UNIFORM_TYPE_VECTOR2, ones },
  { "wrapRGB", LORISK_UNIFORM_TYPE_VECTOR3, ones },
};
// Builds a tangent frame; tangent.w carries the sign that flips the binormal where texture
// coordinates are mirrored. Displacement moves the vertex along its normal by scale * texel +
// bias: scale 2 and bias -1 leave a texel of 0.5 in place and push 1.0 out by one unit. It is
// applied before skinning, so the bones carry the displaced surface along. The skinned tangent
// uses w = 0 to ignore bone translation. tDisplacement is sampled with the plain uv, so uRepeat
// and uOffset affect only vUv.
static const char normalmap_vertex[]
    = "attribute vec4 tangent;\n"
      "uniform vec2 uOffset;\n"
      "uniform vec2 uRepeat;\n"
      "uniform int enableDisplacement;\n"
      "#ifdef VERTEX_TEXTURES\n"
      "	uniform sampler2D tDisplacement;\n"
      "	uniform float uDisplacementScale;\n"
      "	uniform float uDisplacementBias;\n"
      "#endif\n"
      "varying vec3 vTangent;\n"
      "varying vec3 vBinormal;\n"
      "varying vec3 vNormal;\n"
      "varying vec2 vUv;\n"
      "varying vec3 vWorldPosition;\n"
      "varying vec3 vViewPosition;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinbase_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinnormal_vertex.glsl\"\n"
      "#ifdef USE_SKINNING\n"
      "	vNormal = normalize( normalMatrix * skinnedNormal.xyz );\n"
      "	vec4 skinnedTangent = skinMatrix * vec4( tangent.xyz, 0.0 );\n"
      "	vTangent = normalize( normalMatrix * skinnedTangent.xyz );\n"
      "#else\n"
      "	vNormal = normalize( normalMatrix * normal );\n"
      "	vTangent = normalize( normalMatrix * tangent.xyz );\n"
      "#endif\n"
      "	vBinormal = normalize( cross( vNormal, vTangent ) * tangent.w );\n"
      "	vUv = uv * uRepeat + uOffset;\n"
      "	vec3 displacedPosition;\n"
      "#ifdef VERTEX_TEXTURES\n"
      "	if ( enableDisplacement != 0 ) {\n"
      "		vec3 dv = texture2D( tDisplacement, uv ).xyz;\n"
      "		float df = uDisplacementScale * dv.x + uDisplacementBias;\n"
      "		displacedPosition = position + normalize( normal ) * df;\n"
      "	} else {\n"
      "		displacedPosition = position;\n"
      "	}\n"
      "#else\n"
      "	displacedPosition = position;\n"
      "#endif\n"
      "#ifdef USE_SKINNING\n"
      "	vec4 skinVertex = bindMatrix * vec4( displacedPosition, 1.0 );\n"
      "	vec4 skinned = vec4( 0.0 );\n"
      "	skinned += boneMatX * skinVertex * skinWeight.x;\n"
      "	skinned += boneMatY * skinVertex * skinWeight.y;\n"
      "	skinned += boneMatZ * skinVertex * skinWeight.z;\n"
      "	skinned += boneMatW * skinVertex * skinWeight.w;\n"
      "	skinned = bindMatrixInverse * skinned;\n"
      "	displacedPosition = skinned.xyz;\n"
      "#endif\n"
      "	vec4 mvPosition = modelViewMatrix * vec4( displacedPosition, 1.0 );\n"
      "	vec4 worldPosition = modelMatrix * vec4( displacedPosition, 1.0 );\n"
      "	gl_Position = projectionMatrix * mvPosition;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "	vWorldPosition = worldPosition.xyz;\n"
      "	vViewPosition = -mvPosition.xyz;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_vertex.glsl\"\n"
      "}\n";
// Lighting is summed in view space: lPosition + vViewPosition is light minus surface, as
// vViewPosition is the negated position. Falloff is linear, so range 100 at distance 25 gives
// 0.75, and range 0 means no falloff. The spot cone test instead uses world-space vectors on both
// sides. In addLight, shininess 30 gives a normalization of (30 + 2) / 8 = 4. Textures tint
// gl_FragColor before the light is multiplied in, while specular is added afterwards and stays
// untinted. For reflection, normal * viewMatrix applies the transpose, turning the normal back to
// world space.
static const char normalmap_fragment[]
    = "uniform vec3 ambient;\n"
      "uniform vec3 diffuse;\n"
      "uniform vec3 specular;\n"
      "uniform float shininess;\n"
      "uniform float opacity;\n"
      "uniform int enableDiffuse;\n"
      "uniform int enableSpecular;\n"
      "uniform int enableAO;\n"
      "uniform int enableReflection;\n"
      "uniform sampler2D tDiffuse;\n"
      "uniform sampler2D tNormal;\n"
      "uniform sampler2D tSpecular;\n"
      "uniform sampler2D tAO;\n"
      "uniform samplerCube tCube;\n"
      "uniform vec2 uNormalScale;\n"
      "uniform int useRefract;\n"
      "uniform float refractionRatio;\n"
      "uniform float reflectivity;\n"
      "varying vec3 vTangent;\n"
      "varying vec3 vBinormal;\n"
      "varying vec3 vNormal;\n"
      "varying vec2 vUv;\n"
      "varying vec3 vWorldPosition;\n"
      "varying vec3 vViewPosition;\n"
      "uniform vec3 ambientLightColor;\n"
      "#if MAX_DIR_LIGHTS > 0\n"
      "	uniform vec3 directionalLightColor[ MAX_DIR_LIGHTS ];\n"
      "	uniform vec3 directionalLightDirection[ MAX_DIR_LIGHTS ];\n"
      "#endif\n"
      "#if MAX_HEMI_LIGHTS > 0\n"
      "	uniform vec3 hemisphereLightSkyColor[ MAX_HEMI_LIGHTS ];\n"
      "	uniform vec3 hemisphereLightGroundColor[ MAX_HEMI_LIGHTS ];\n"
      "	uniform vec3 hemisphereLightDirection[ MAX_HEMI_LIGHTS ];\n"
      "#endif\n"
      "#if MAX_POINT_LIGHTS > 0\n"
      "	uniform vec3 pointLightColor[ MAX_POINT_LIGHTS ];\n"
      "	uniform vec3 pointLightPosition[ MAX_POINT_LIGHTS ];\n"
      "	uniform float pointLightDistance[ MAX_POINT_LIGHTS ];\n"
      "#endif\n"
      "#if MAX_SPOT_LIGHTS > 0\n"
      "	uniform vec3 spotLightColor[ MAX_SPOT_LIGHTS ];\n"
      "	uniform vec3 spotLightPosition[ MAX_SPOT_LIGHTS ];\n"
      "	uniform vec3 spotLightDirection[ MAX_SPOT_LIGHTS ];\n"
      "	uniform float spotLightDistance[ MAX_SPOT_LIGHTS ];\n"
      "	uniform float spotLightAngleCos[ MAX_SPOT_LIGHTS ];\n"
      "	uniform float spotLightExponent[ MAX_SPOT_LIGHTS ];\n"
      "#endif\n"
      "#ifdef WRAP_AROUND\n"
      "	uniform vec3 wrapRGB;\n"
      "#endif\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_pars_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "\n"
      "// Diffuse and specular contribution of one light along lVector.\n"
      "void addLight( vec3 lVector, vec3 lColor, float attenuation, vec3 normal, vec3 viewPosition, float "
      "specularTex,\n"
      "               vec3 diffuseColor, inout vec3 totalDiffuse, inout vec3 totalSpecular ) {\n"
      "	float dotProduct = dot( normal, lVector );\n"
      "#ifdef WRAP_AROUND\n"
      "	vec3 diffuseWeight = mix( vec3( max( dotProduct, 0.0 ) ), vec3( max( 0.5 * dotProduct + 0.5, 0.0 ) "
      "), wrapRGB );\n"
      "#else\n"
      "	float diffuseWeight = max( dotProduct, 0.0 );\n"
      "#endif\n"
      "	totalDiffuse += attenuation * lColor * diffuseWeight * diffuseColor;\n"
      "	vec3 halfVector = normalize( lVector + viewPosition );\n"
      "	float dotNormalHalf = max( dot( normal, halfVector ), 0.0 );\n"
      "	float specularWeight = specularTex * max( pow( dotNormalHalf, shininess ), 0.0 );\n"
      "	float specularNormalization = ( shininess + 2.0 ) / 8.0;\n"
      "	vec3 schlick = specular + vec3( 1.0 - specular ) * pow( max( 1.0 - dot( lVector, halfVector ), 0.0 "
      "), 5.0 );\n"
      "	totalSpecular += attenuation * lColor * schlick * specularWeight * diffuseWeight * "
      "specularNormalization;\n"
      "}\n"
      "\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "	gl_FragColor = vec4( vec3( 1.0 ), opacity );\n"
      "	vec3 diffuseColor = diffuse;\n"
      "	if ( enableDiffuse != 0 ) {\n"
      "		vec4 texelColor = texture2D( tDiffuse, vUv );\n"
      "		gl_FragColor = gl_FragColor * texelColor;\n"
      "	}\n"
      "	if ( enableAO != 0 ) {\n"
      "		vec4 aoColor = texture2D( tAO, vUv );\n"
      "		gl_FragColor.xyz = gl_FragColor.xyz * aoColor.xyz;\n"
      "	}\n"
      "	float specularTex = 1.0;\n"
      "	if ( enableSpecular != 0 )\n"
      "		specularTex = texture2D( tSpecular, vUv ).x;\n"
      "	vec3 normalTex = texture2D( tNormal, vUv ).xyz * 2.0 - 1.0;\n"
      "	normalTex.xy *= uNormalScale;\n"
      "	normalTex = normalize( normalTex );\n"
      "	mat3 tsb = mat3( normalize( vTangent ), normalize( vBinormal ), normalize( vNormal ) );\n"
      "	vec3 finalNormal = tsb * normalTex;\n"
      "#ifdef FLIP_SIDED\n"
      "	finalNormal = -finalNormal;\n"
      "#endif\n"
      "	vec3 normal = normalize( finalNormal );\n"
      "	vec3 viewPosition = normalize( vViewPosition );\n"
      "	vec3 totalDiffuse = vec3( 0.0 );\n"
      "	vec3 totalSpecular = vec3( 0.0 );\n"
      "#if MAX_POINT_LIGHTS > 0\n"
      "	for ( int i = 0; i < MAX_POINT_LIGHTS; i ++ ) {\n"
      "		vec4 lPosition = viewMatrix * vec4( pointLightPosition[ i ], 1.0 );\n"
      "		vec3 pointVector = lPosition.xyz + vViewPosition.xyz;\n"
      "		float attenuation = 1.0;\n"
      "		if ( pointLightDistance[ i ] > 0.0 )\n"
      "			attenuation = 1.0 - min( ( length( pointVector ) / pointLightDistance[ i ] ), 1.0 "
      ");\n"
      "		addLight( normalize( pointVector ), pointLightColor[ i ], attenuation, normal, viewPosition, "
      "specularTex,\n"
      "		          diffuseColor, totalDiffuse, totalSpecular );\n"
      "	}\n"
      "#endif\n"
      "#if MAX_SPOT_LIGHTS > 0\n"
      "	for ( int i = 0; i < MAX_SPOT_LIGHTS; i ++ ) {\n"
      "		vec4 lPosition = viewMatrix * vec4( spotLightPosition[ i ], 1.0 );\n"
      "		vec3 spotVector = lPosition.xyz + vViewPosition.xyz;\n"
      "		float spotEffect = dot( spotLightDirection[ i ], normalize( spotLightPosition[ i ] - "
      "vWorldPosition ) );\n"
      "		if ( spotEffect > spotLightAngleCos[ i ] ) {\n"
      "			spotEffect = max( pow( max( spotEffect, 0.0 ), spotLightExponent[ i ] ), 0.0 );\n"
      "			float attenuation = 1.0;\n"
      "			if ( spotLightDistance[ i ] > 0.0 )\n"
      "				attenuation = 1.0 - min( ( length( spotVector ) / spotLightDistance[ i ] ), "
      "1.0 );\n"
      "			addLight( normalize( spotVector ), spotLightColor[ i ], attenuation * spotEffect, "
      "normal, viewPosition,\n"
      "			          specularTex, diffuseColor, totalDiffuse, totalSpecular );\n"
      "		}\n"
      "	}\n"
      "#endif\n"
      "#if MAX_DIR_LIGHTS > 0\n"
      "	for ( int i = 0; i < MAX_DIR_LIGHTS; i ++ ) {\n"
      "		vec4 lDirection = viewMatrix * vec4( directionalLightDirection[ i ], 0.0 );\n"
      "		addLight( normalize( lDirection.xyz ), directionalLightColor[ i ], 1.0, normal, "
      "viewPosition, specularTex,\n"
      "		          diffuseColor, totalDiffuse, totalSpecular );\n"
      "	}\n"
      "#endif\n"
      "#if MAX_HEMI_LIGHTS > 0\n"
      "	for ( int i = 0; i < MAX_HEMI_LIGHTS; i ++ ) {\n"
      "		vec4 lDirection = viewMatrix * vec4( hemisphereLightDirection[ i ], 0.0 );\n"
      "		float hemiDiffuseWeight = 0.5 * dot( normal, normalize( lDirection.xyz ) ) + 0.5;\n"
      "		totalDiffuse += diffuseColor * mix( hemisphereLightGroundColor[ i ], "
      "hemisphereLightSkyColor[ i ], hemiDiffuseWeight );\n"
      "	}\n"
      "#endif\n"
      "	gl_FragColor.xyz = gl_FragColor.xyz * ( totalDiffuse + ambientLightColor * ambient ) + "
      "totalSpecular;\n"
      "	if ( enableReflection != 0 ) {\n"
      "		vec3 cameraToVertex = normalize( vWorldPosition - cameraPosition );\n"
      "		vec3 worldNormal = normalize( vec3( vec4( normal, 0.0 ) * viewMatrix ) );\n"
      "		vec3 vReflect;\n"
      "		if ( useRefract != 0 )\n"
      "			vReflect = refract( cameraToVertex, worldNormal, refractionRatio );\n"
      "		else\n"
      "			vReflect = reflect( cameraToVertex, worldNormal );\n"
      "		vec4 cubeColor = textureCube( tCube, vec3( -vReflect.x, vReflect.yz ) );\n"
      "		gl_FragColor.xyz = mix( gl_FragColor.xyz, cubeColor.xyz, specularTex * reflectivity );\n"
      "	}\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/shadowmap_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/linear_to_gamma_fragment.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/fog_fragment.glsl\"\n"
      "}\n";

// The cube shader needs no shared uniforms; its two are defined below.
static const char *const cube_sets[] = { nullptr };
// tFlip multiplies the x component of the lookup direction. The default of -1 mirrors the cube map
// left to right, and 1 samples it as stored. It is a FLOAT, since the GLSL side multiplies by it
// instead of testing it.
static const LoriskUniformDefinition cube_definitions[] = {
  { "tCube", LORISK_UNIFORM_TYPE_TEXTURE, nullptr },
  { "tFlip", LORISK_UNIFORM_TYPE_FLOAT, &f_m1 },
};
// The world position itself is passed on to serve as the lookup direction. It is therefore
// measured from the world origin and not from the camera, so moving the cube mesh away from the
// origin changes which texel appears where.
static const char cube_vertex[]
    = "varying vec3 vWorldPosition;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "	vec4 worldPosition = modelMatrix * vec4( position, 1.0 );\n"
      "	vWorldPosition = worldPosition.xyz;\n"
      "	gl_Position = projectionMatrix * modelViewMatrix * vec4( position, 1.0 );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "}\n";
// textureCube uses only the direction of its vector, so the world position needs no normalizing
// and the size of the cube does not matter. With tFlip at -1, the point (1, 2, 3) looks up (-1, 2,
// 3).
static const char cube_fragment[]
    = "uniform samplerCube tCube;\n"
      "uniform float tFlip;\n"
      "varying vec3 vWorldPosition;\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "void main() {\n"
      "	gl_FragColor = textureCube( tCube, vec3( tFlip * vWorldPosition.x, vWorldPosition.yz ) );\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "}\n";

// No sets, and no definitions in the table row either: neither stage declares a uniform in its own
// text, because the output depends only on depth.
static const char *const depth_rgba_sets[] = { nullptr };
// Skinning chunks are included along with the morph chunks, so that the depth written here matches
// the deformed shape. skinbase comes before skinning, which builds on the bone matrices, and
// default_vertex comes after both deformations so that it projects their result.
static const char depth_rgba_vertex[]
    = "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_pars_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_vertex.glsl\"\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinbase_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/morphtarget_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/skinning_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/default_vertex.glsl\"\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_vertex.glsl\"\n"
      "}\n";
static const char depth_rgba_fragment[]
    = "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_pars_fragment.glsl\"\n"
      "// Depth in four 8-bit channels, most significant first.\n"
      "vec4 pack_depth( const in float depth ) {\n"
      "	const vec4 bit_shift = vec4( 256.0 * 256.0 * 256.0, 256.0 * 256.0, 256.0, 1.0 );\n"
      "	const vec4 bit_mask = vec4( 0.0, 1.0 / 256.0, 1.0 / 256.0, 1.0 / 256.0 );\n"
      "	vec4 res = mod( depth * bit_shift * vec4( 255 ), vec4( 256 ) ) / vec4( 255 );\n"
      "	res -= res.xxyz * bit_mask;\n"
      "	return res;\n"
      "}\n"
      "void main() {\n"
      "#include \"/org/vevoz/lorisk/shader_chunks/logdepthbuf_fragment.glsl\"\n"
      "#if defined( USE_LOGDEPTHBUF ) && defined( USE_LOGDEPTHBUF_EXT )\n"
      "	gl_FragData[ 0 ] = pack_depth( gl_FragDepth );\n"
      "#else\n"
      "	gl_FragData[ 0 ] = pack_depth( gl_FragCoord.z );\n"
      "#endif\n"
      "}\n";

// Fields in a row are positional: name, set names, definitions, their count, vertex text, fragment
// text. Both texts are strings of the same type, so swapping them would compile. G_N_ELEMENTS
// takes the count from the array itself, so a uniform added to a definition table needs no change
// here; it works only on a true array, not on a pointer. Rows without extra uniforms give nullptr
// with 0. The last name is spelled "depthRGBA", unlike the depth_rgba prefix of its constants.
const LoriskLibraryShader lorisk_library_shaders[] = {
  { "basic", basic_sets, nullptr, 0, basic_vertex, basic_fragment },
  { "lambert", lambert_sets, lambert_definitions, G_N_ELEMENTS (lambert_definitions), lambert_vertex,
      lambert_fragment },
  { "phong", phong_sets, phong_definitions, G_N_ELEMENTS (phong_definitions), phong_vertex, phong_fragment },
  { "particle_basic", particle_basic_sets, nullptr, 0, particle_basic_vertex, particle_basic_fragment },
  { "dashed", dashed_sets, dashed_definitions, G_N_ELEMENTS (dashed_definitions), dashed_vertex,
      dashed_fragment },
  { "depth", depth_sets, depth_definitions, G_N_ELEMENTS (depth_definitions), depth_vertex, depth_fragment },
  { "normal", normal_sets, normal_definitions, G_N_ELEMENTS (normal_definitions), normal_vertex,
      normal_fragment },
  { "normalmap", normalmap_sets, normalmap_definitions, G_N_ELEMENTS (normalmap_definitions),
      normalmap_vertex, normalmap_fragment },
  { "cube", cube_sets, cube_definitions, G_N_ELEMENTS (cube_definitions), cube_vertex, cube_fragment },
  { "depthRGBA", depth_rgba_sets, nullptr, 0, depth_rgba_vertex, depth_rgba_fragment },
};
// Derived from the table, so it follows when a row is added or removed; ten rows give 10. It has
// to be computed where the full array is visible, as a declaration without a size does not give
// its length. Both this and the table are const at namespace scope, which in C++ means they are
// private to the source unless an extern declaration has been seen first.
const guint lorisk_library_shader_count = G_N_ELEMENTS (lorisk_library_shaders);
