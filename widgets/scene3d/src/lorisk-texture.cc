// Textures and cube textures.
#include "lorisk-private.h"

#include <cstring>

// Wraps a GL texture fed from pixbufs, in a flat and a cube variety that differ in their load
// function. Loading goes through the class pointer: the texture is bound to a unit, its GL name
// being made on the first bind, and pixels are uploaded only while needs_update is set and an
// image exists. An upload clears the flag, so later loads just bind. Sampling parameters are set
// along with each upload and depend on whether both sides are powers of two. Binding and loading
// need a current GL context.
typedef struct {
  gboolean needs_update;
  GdkPixbuf *pixbuf;
  LoriskMapping mapping;
  LoriskWrapping wrap_s, wrap_t;
  LoriskFilter mag_filter, min_filter;
  gint anisotropy;
  GLenum pixel_type;
  graphene_vec2_t offset;
  graphene_vec2_t repeat;
  gboolean generate_mipmaps;
  gboolean flip_y;
  gint unpack_alignment;
  GLuint texture_name;
} LoriskTexturePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskTexture, lorisk_texture, G_TYPE_OBJECT)

#define PRIV(t) ((LoriskTexturePrivate *) lorisk_texture_get_instance_private (LORISK_TEXTURE (t)))

enum {
  PROP_0,
  PROP_PIXBUF
};

// A power of two has a single bit set, so n & (n - 1) is 0: 8 & 7 gives 0, while 6 & 5 gives 4.
// The first test rejects 0, which would pass the second.
static gboolean
is_power_of_two (int n)
{
  return n > 0 && (n & (n - 1)) == 0;
}

static void
texture_2d_load (LoriskTexture *texture, gint unit)
{
  LoriskTexturePrivate *priv = PRIV (texture);
  // Binding comes before the early return, so an unchanged texture is still attached to its unit
  // for drawing. The parameter and upload calls below also act on whatever is bound.
  lorisk_texture_bind (texture, unit, GL_TEXTURE_2D);
  if (!priv->needs_update || priv->pixbuf == nullptr)
    return;
  int width = gdk_pixbuf_get_width (priv->pixbuf), height = gdk_pixbuf_get_height (priv->pixbuf);
  gboolean pot = is_power_of_two (width) && is_power_of_two (height);
  glPixelStorei (GL_UNPACK_ALIGNMENT, priv->unpack_alignment);
  lorisk_texture_set_parameters (GL_TEXTURE_2D, texture, pot);
  // Pixbuf rows start at the top, while GL takes the first row as the bottom, hence the vertical
  // flip. Both branches yield a reference of our own, so the single unref below suits either.
  GdkPixbuf *image
      = priv->flip_y ? gdk_pixbuf_flip (priv->pixbuf, FALSE) : GDK_PIXBUF (g_object_ref (priv->pixbuf));
  GLenum format = gdk_pixbuf_get_has_alpha (image) ? GL_RGBA : GL_RGB;
  // A pixbuf's rows may be padded beyond what the unpack alignment expects:
  // upload through a tightly aligned copy when they are.
  int channels = gdk_pixbuf_get_n_channels (image);
  int row = width * channels;
  // Rounds a row up to the spacing GL assumes under this alignment: 5 RGB pixels are 15 bytes, and
  // with alignment 4 that gives (15 + 3) / 4 * 4 = 16.
  int aligned = (row + priv->unpack_alignment - 1) / priv->unpack_alignment * priv->unpack_alignment;
  const guchar *pixels = gdk_pixbuf_read_pixels (image);
  guchar *copy = nullptr;
  if (gdk_pixbuf_get_rowstride (image) != aligned)
    {
      copy = (guchar *) g_malloc0 ((gsize) aligned * height);
      // Only the used bytes of a row are copied, because the last row of a pixbuf need not be
      // padded to the full rowstride.
      for (int y = 0; y < height; y++)
        memcpy (copy + (gsize) y * aligned, pixels + (gsize) y * gdk_pixbuf_get_rowstride (image), row);
      pixels = copy;
    }
  glTexImage2D (GL_TEXTURE_2D, 0, format, width, height, 0, format, priv->pixel_type, pixels);
  // GL has taken its own copy of the pixels by now. The image has to stay referenced until after
  // the upload, since pixels may point into it.
  g_free (copy);
  g_object_unref (image);
  // Other sizes need no mipmaps, as lorisk_texture_set_parameters gives them filters that do not
  // read any.
  if (priv->generate_mipmaps && pot)
    glGenerateMipmap (GL_TEXTURE_2D);
  priv->needs_update = FALSE;
}

static void
lorisk_texture_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_PIXBUF:
      // The property is construct-only, so this runs while the object is being made. Null is
      // accepted, and cube textures leave it unset.
      g_clear_object (&PRIV (gobject)->pixbuf);
      PRIV (gobject)->pixbuf = (GdkPixbuf *) g_value_dup_object (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_texture_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PROP_PIXBUF:
      g_value_set_object (value, PRIV (gobject)->pixbuf);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_texture_finalize (GObject *gobject)
{
  LoriskTexturePrivate *priv = PRIV (gobject);
  // A name of 0 means that no bind has made one yet. Deleting is a GL call and is made only with a
  // current context.
  if (priv->texture_name != 0 && lorisk_gl_context_is_current ())
    glDeleteTextures (1, &priv->texture_name);
  g_clear_object (&priv->pixbuf);
  G_OBJECT_CLASS (lorisk_texture_parent_class)->finalize (gobject);
}

static void
lorisk_texture_class_init (LoriskTextureClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = lorisk_texture_set_property;
  gobject_class->get_property = lorisk_texture_get_property;
  gobject_class->finalize = lorisk_texture_finalize;
  klass->load = texture_2d_load;
  g_object_class_install_property (gobject_class, PROP_PIXBUF,
      g_param_spec_object ("pixbuf", nullptr, nullptr, GDK_TYPE_PIXBUF,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

// Runs before the pixbuf property is set, and needs_update starts as TRUE so that the first load
// uploads. The default minification filter reads mipmaps, so it depends on generate_mipmaps being
// on: GL treats a texture that lacks the levels its filter needs as incomplete.
static void
lorisk_texture_init (LoriskTexture *texture)
{
  LoriskTexturePrivate *priv = PRIV (texture);
  priv->needs_update = TRUE;
  priv->mapping = LORISK_MAPPING_UV;
  priv->wrap_s = priv->wrap_t = LORISK_WRAPPING_CLAMP;
  priv->mag_filter = LORISK_FILTER_LINEAR;
  priv->min_filter = LORISK_FILTER_LINEAR_MIPMAP_LINEAR;
  priv->anisotropy = 1;
  priv->pixel_type = GL_UNSIGNED_BYTE;
  graphene_vec2_init (&priv->offset, 0, 0);
  graphene_vec2_init (&priv->repeat, 1, 1);
  priv->generate_mipmaps = TRUE;
  priv->flip_y = TRUE;
  priv->unpack_alignment = 4;
}

// Values without a case of their own become GL_REPEAT.
static GLint
wrap_to_gl (LoriskWrapping wrap)
{
  switch (wrap)
    {
    case LORISK_WRAPPING_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case LORISK_WRAPPING_MIRRORED:
      return GL_MIRRORED_REPEAT;
    default:
      return GL_REPEAT;
    }
}

static GLint
filter_to_gl (LoriskFilter filter)
{
  switch (filter)
    {
    case LORISK_FILTER_NEAREST_MIPMAP_NEAREST:
      return GL_NEAREST_MIPMAP_NEAREST;
    case LORISK_FILTER_NEAREST_MIPMAP_LINEAR:
      return GL_NEAREST_MIPMAP_LINEAR;
    case LORISK_FILTER_LINEAR:
      return GL_LINEAR;
    case LORISK_FILTER_LINEAR_MIPMAP_NEAREST:
      return GL_LINEAR_MIPMAP_NEAREST;
    case LORISK_FILTER_LINEAR_MIPMAP_LINEAR:
      return GL_LINEAR_MIPMAP_LINEAR;
    default:
      return GL_NEAREST;
    }
}

extern "C" {

LoriskTexture *
lorisk_texture_new (GdkPixbuf *pixbuf)
{
  return LORISK_TEXTURE (g_object_new (LORISK_TYPE_TEXTURE, "pixbuf", pixbuf, nullptr));
}

gboolean
lorisk_texture_get_needs_update (LoriskTexture *texture)
{
  g_return_val_if_fail (LORISK_IS_TEXTURE (texture), FALSE);
  return PRIV (texture)->needs_update;
}

// Setting the flag makes the next lorisk_texture_load send the image again under the same GL name.
void
lorisk_texture_set_needs_update (LoriskTexture *texture, gboolean flag)
{
  g_return_if_fail (LORISK_IS_TEXTURE (texture));
  PRIV (texture)->needs_update = flag != FALSE;
}

void
lorisk_texture_set_mapping (LoriskTexture *texture, LoriskMapping mapping)
{
  g_return_if_fail (LORISK_IS_TEXTURE (texture));
  PRIV (texture)->mapping = mapping;
}

LoriskMapping
lorisk_texture_get_mapping (LoriskTexture *texture)
{
  g_return_val_if_fail (LORISK_IS_TEXTURE (texture), LORISK_MAPPING_UV);
  return PRIV (texture)->mapping;
}

gboolean
lorisk_texture_get_generate_mipmaps (LoriskTexture *texture)
{
  g_return_val_if_fail (LORISK_IS_TEXTURE (texture), FALSE);
  return PRIV (texture)->generate_mipmaps;
}

// The pointer leads into the texture's own data, so it is valid only while the texture lives.
const graphene_vec2_t *
lorisk_texture_get_repeat (LoriskTexture *texture)
{
  g_return_val_if_fail (LORISK_IS_TEXTURE (texture), NULL);
  return &PRIV (texture)->repeat;
}

const graphene_vec2_t *
lorisk_texture_get_offset (LoriskTexture *texture)
{
  g_return_val_if_fail (LORISK_IS_TEXTURE (texture), NULL);
  return &PRIV (texture)->offset;
}

GdkPixbuf *
lorisk_texture_get_pixbuf (LoriskTexture *texture)
{
  g_return_val_if_fail (LORISK_IS_TEXTURE (texture), NULL);
  return PRIV (texture)->pixbuf;
}

guint
lorisk_texture_get_texture_name (LoriskTexture *texture)
{
  g_return_val_if_fail (LORISK_IS_TEXTURE (texture), 0);
  return PRIV (texture)->texture_name;
}

// Leaves the given unit active. The first target a GL name is bound to fixes its kind, so a
// texture has to be used with the same target throughout.
void
lorisk_texture_bind (LoriskTexture *texture, gint unit, guint target)
{
  g_return_if_fail (LORISK_IS_TEXTURE (texture));
  g_return_if_fail (lorisk_gl_context_is_current ());
  LoriskTexturePrivate *priv = PRIV (texture);
  if (priv->texture_name == 0)
    glGenTextures (1, &priv->texture_name);
  glActiveTexture (GL_TEXTURE0 + unit);
  glBindTexture (target, priv->texture_name);
}

// Acts on the texture currently bound to target, so the caller must bind first; the texture
// argument only supplies the settings.
void
lorisk_texture_set_parameters (guint target, LoriskTexture *texture, gboolean is_power_of_two)
{
  g_return_if_fail (LORISK_IS_TEXTURE (texture));
  LoriskTexturePrivate *priv = PRIV (texture);
  if (is_power_of_two)
    {
      glTexParameteri (target, GL_TEXTURE_WRAP_S, wrap_to_gl (priv->wrap_s));
      glTexParameteri (target, GL_TEXTURE_WRAP_T, wrap_to_gl (priv->wrap_t));
      glTexParameteri (target, GL_TEXTURE_MAG_FILTER, filter_to_gl (priv->mag_filter));
      glTexParameteri (target, GL_TEXTURE_MIN_FILTER, filter_to_gl (priv->min_filter));
    }
  else
    {
      glTexParameteri (target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri (target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // Mipmap filters are ruled out here, since the load functions build no mipmaps for these
      // sizes. The choice rests on the numeric values of LoriskFilter, with those above 2 taken as
      // linear, so renumbering the enum would change it.
      glTexParameteri (target, GL_TEXTURE_MAG_FILTER, priv->mag_filter > 2 ? GL_LINEAR : GL_NEAREST);
      glTexParameteri (target, GL_TEXTURE_MIN_FILTER, priv->min_filter > 2 ? GL_LINEAR : GL_NEAREST);
    }
}

void
lorisk_texture_load (LoriskTexture *texture, gint unit)
{
  g_return_if_fail (LORISK_IS_TEXTURE (texture));
  g_return_if_fail (lorisk_gl_context_is_current ());
  LORISK_TEXTURE_GET_CLASS (texture)->load (texture, unit);
}
}

/* Cube textures.  */

typedef struct {
  // Image i is uploaded to GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, so the order must be that of GL:
  // +X, -X, +Y, -Y, +Z, -Z.
  GdkPixbuf *images[6];
} LoriskCubeTexturePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskCubeTexture, lorisk_cube_texture, LORISK_TYPE_TEXTURE)

#define CPRIV(t) \
  ((LoriskCubeTexturePrivate *) lorisk_cube_texture_get_instance_private (LORISK_CUBE_TEXTURE (t)))

static void
cube_load (LoriskTexture *texture, gint unit)
{
  LoriskTexturePrivate *priv = PRIV (texture);
  LoriskCubeTexturePrivate *cpriv = CPRIV (texture);
  lorisk_texture_bind (texture, unit, GL_TEXTURE_CUBE_MAP);
  // Without a first image the flag stays set, so a later load tries again.
  if (!priv->needs_update || cpriv->images[0] == nullptr)
    return;
  GdkPixbuf *first = cpriv->images[0];
  int width = gdk_pixbuf_get_width (first), height = gdk_pixbuf_get_height (first);
  gboolean pot = is_power_of_two (width) && is_power_of_two (height);
  GLenum format = gdk_pixbuf_get_has_alpha (first) ? GL_RGBA : GL_RGB;
  lorisk_texture_set_parameters (GL_TEXTURE_CUBE_MAP, texture, pot);
  for (int i = 0; i < 6; i++)
    if (cpriv->images[i] != nullptr)
      glTexImage2D (GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE,
          gdk_pixbuf_read_pixels (cpriv->images[i]));
  if (priv->generate_mipmaps && pot)
    glGenerateMipmap (GL_TEXTURE_CUBE_MAP);
  priv->needs_update = FALSE;
}

// Chaining up lets the base class delete the GL name, which cube textures also keep in the base
// private data.
static void
cube_finalize (GObject *gobject)
{
  for (auto &image : CPRIV (gobject)->images)
    g_clear_object (&image);
  G_OBJECT_CLASS (lorisk_cube_texture_parent_class)->finalize (gobject);
}

static void
lorisk_cube_texture_class_init (LoriskCubeTextureClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = cube_finalize;
  LORISK_TEXTURE_CLASS (klass)->load = cube_load;
}

static void
lorisk_cube_texture_init (LoriskCubeTexture *)
{
}

extern "C" {

LoriskTexture *
lorisk_cube_texture_new (
    GdkPixbuf *px, GdkPixbuf *nx, GdkPixbuf *py, GdkPixbuf *ny, GdkPixbuf *pz, GdkPixbuf *nz)
{
  GdkPixbuf *images[6] = { px, nx, py, ny, pz, nz };
  return lorisk_cube_texture_new_from_array (images);
}

// All six images are checked before the object is made, so a bad one returns null with nothing to
// release. Each image gets a new reference, and the caller keeps its own.
LoriskTexture *
lorisk_cube_texture_new_from_array (GdkPixbuf **images)
{
  g_return_val_if_fail (images != NULL, NULL);
  for (int i = 0; i < 6; i++)
    g_return_val_if_fail (GDK_IS_PIXBUF (images[i]), NULL);
  auto *texture = LORISK_TEXTURE (g_object_new (LORISK_TYPE_CUBE_TEXTURE, nullptr));
  for (int i = 0; i < 6; i++)
    CPRIV (texture)->images[i] = GDK_PIXBUF (g_object_ref (images[i]));
  return texture;
}
}
