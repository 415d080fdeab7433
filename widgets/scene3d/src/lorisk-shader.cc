// Shaders, the include expansion of their texts, and the shader library.
#include "lorisk-private.h"
#include "lorisk-library.h"

#include <cstring>
#include <string>

// Pairs vertex and fragment texts with a uniform table in one object, and keeps a library of such
// shaders by name, built on first use. One constructor stores the texts as given; the other merges
// named uniform sets and passes the texts through the include expansion. A clone gets its own
// uniform table but borrows the texts of a root shader, which it keeps alive through parent. The
// hash is taken once at construction, so a shared defines array must not change afterwards.
typedef struct {
  GPtrArray *defines;
  LoriskUniforms *uniforms;
  char *vertex_text;
  char *fragment_text;
  LoriskShader *parent;
  guint32 hash;
} LoriskShaderPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskShader, lorisk_shader, G_TYPE_OBJECT)

#define PRIV(s) ((LoriskShaderPrivate *) lorisk_shader_get_instance_private (LORISK_SHADER (s)))

static const char default_vertex_text[]
    = "void main() {\n\tgl_Position = projectionMatrix * modelViewMatrix * vec4( position, 1.0 );\n}";
static const char default_fragment_text[] = "void main() {\n\tgl_FragColor = vec4( 1.0, 0.0, 0.0, 1.0 );\n}";

static void
lorisk_shader_finalize (GObject *gobject)
{
  LoriskShaderPrivate *priv = PRIV (gobject);
  if (priv->defines != nullptr)
    g_ptr_array_unref (priv->defines);
  g_clear_object (&priv->uniforms);
  // Only a root shader owns its texts. This test has to come before parent is cleared, or a clone
  // would look like a root and free strings that its parent still uses.
  if (priv->parent == nullptr)
    {
      g_free (priv->vertex_text);
      g_free (priv->fragment_text);
    }
  g_clear_object (&priv->parent);
  G_OBJECT_CLASS (lorisk_shader_parent_class)->finalize (gobject);
}

static void
lorisk_shader_class_init (LoriskShaderClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = lorisk_shader_finalize;
}

static void
lorisk_shader_init (LoriskShader *)
{
}

// XOR makes the result independent of the order of the defines, while lorisk_shader_equal does
// compare their order, so reordered lists can share a hash and still be unequal. Both texts must
// be non-null, as g_str_hash reads them.
static guint32
compute_hash (LoriskShaderPrivate *priv)
{
  guint32 hash = 0;
  if (priv->defines != nullptr)
    for (guint i = 0; i < priv->defines->len; i++)
      if (g_ptr_array_index (priv->defines, i) != nullptr)
        hash ^= g_str_hash (g_ptr_array_index (priv->defines, i));
  hash ^= g_str_hash (priv->vertex_text);
  hash ^= g_str_hash (priv->fragment_text);
  return hash;
}

extern "C" {

// Works line by line, and only a line with #include in its first column is replaced. Included data
// is appended as it is, so includes nested in it are not expanded. Kept lines get a newline back,
// which means a text without a final newline gains one. The caller releases the result with
// g_free.
char *
lorisk_shader_expand_includes (const char *text)
{
  g_return_val_if_fail (text != NULL, NULL);
  std::string out;
  char **lines = g_strsplit (text, "\n", -1);
  for (char **line = lines; *line != nullptr; line++)
    {
      if (!g_str_has_prefix (*line, "#include"))
        {
          out += *line;
          out += '\n';
          continue;
        }
      const char *open = strchr (*line + strlen ("#include"), '"');
      // A malformed or unknown include is dropped from the output with a warning, and the
      // remaining lines still expand.
      if (open == nullptr)
        {
          g_warning ("No initial \" in include");
          continue;
        }
      const char *close = strchr (open + 1, '"');
      if (close == nullptr)
        {
          g_warning ("No final \" in include");
          continue;
        }
      // The length leaves out both quotes: with open at index 9 and close at index 13, it is 13 -
      // 9 - 1 = 3 characters.
      std::string path (open + 1, close - open - 1);
      GBytes *bytes = g_resources_lookup_data (path.c_str (), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
      if (bytes == nullptr)
        {
          g_warning ("shader snipped %s not found", path.c_str ());
          continue;
        }
      gsize size;
      const char *data = (const char *) g_bytes_get_data (bytes, &size);
      out += "// Include: " + path + "\n";
      out.append (data, size);
      out += '\n';
      g_bytes_unref (bytes);
    }
  g_strfreev (lines);
  return g_strdup (out.c_str ());
}

// Takes its own references on defines and uniforms and copies the texts, so the caller keeps what
// it passed. Include lines are not expanded on this path.
LoriskShader *
lorisk_shader_new (
    GPtrArray *defines, LoriskUniforms *uniforms, const char *vertex_text, const char *fragment_text)
{
  auto *shader = LORISK_SHADER (g_object_new (LORISK_TYPE_SHADER, nullptr));
  LoriskShaderPrivate *priv = PRIV (shader);
  priv->defines = defines != nullptr ? g_ptr_array_ref (defines) : nullptr;
  priv->uniforms = uniforms != nullptr ? LORISK_UNIFORMS (g_object_ref (uniforms)) : lorisk_uniforms_new ();
  priv->vertex_text = g_strdup (vertex_text != nullptr ? vertex_text : default_vertex_text);
  priv->fragment_text = g_strdup (fragment_text != nullptr ? fragment_text : default_fragment_text);
  priv->hash = compute_hash (priv);
  return shader;
}

// Later merges replace records of the same name, so a later library set beats an earlier one, and
// the definitions passed in, merged last, beat them all. A set name that the library lacks is
// skipped after its warning.
LoriskShader *
lorisk_shader_new_from_definitions (const char *const *library_names,
    const LoriskUniformDefinition *definitions, guint count, const char *vertex_text,
    const char *fragment_text)
{
  LoriskUniforms *uniforms = lorisk_uniforms_new ();
  if (library_names != nullptr)
    for (const char *const *name = library_names; *name != nullptr; name++)
      {
        LoriskUniforms *set = lorisk_get_uniforms_from_library (*name);
        if (set != nullptr)
          lorisk_uniforms_merge (uniforms, set);
      }
  LoriskUniforms *own = lorisk_uniforms_new_from_definitions (definitions, count);
  lorisk_uniforms_merge (uniforms, own);
  g_object_unref (own);

  auto *shader = LORISK_SHADER (g_object_new (LORISK_TYPE_SHADER, nullptr));
  LoriskShaderPrivate *priv = PRIV (shader);
  priv->uniforms = uniforms;
  priv->vertex_text
      = lorisk_shader_expand_includes (vertex_text != nullptr ? vertex_text : default_vertex_text);
  priv->fragment_text
      = lorisk_shader_expand_includes (fragment_text != nullptr ? fragment_text : default_fragment_text);
  priv->hash = compute_hash (priv);
  return shader;
}

LoriskShader *
lorisk_shader_clone (LoriskShader *shader)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  LoriskShaderPrivate *src = PRIV (shader);
  auto *clone = LORISK_SHADER (g_object_new (LORISK_TYPE_SHADER, nullptr));
  LoriskShaderPrivate *priv = PRIV (clone);
  priv->uniforms = lorisk_uniforms_clone (src->uniforms);
  // The strings are shared, not duplicated; the reference stored in parent keeps them valid.
  priv->vertex_text = src->vertex_text;
  priv->fragment_text = src->fragment_text;
  priv->hash = src->hash;
  // Cloning a clone links to its root, so the owner of the texts is always one step away and no
  // chain of clones builds up.
  priv->parent = LORISK_SHADER (g_object_ref (src->parent != nullptr ? src->parent : shader));
  return clone;
}

// Uniforms play no part in equality; the texts and the ordered defines decide. A null defines
// array and an empty one count as different.
gboolean
lorisk_shader_equal (LoriskShader *a, LoriskShader *b)
{
  g_return_val_if_fail (LORISK_IS_SHADER (a), FALSE);
  g_return_val_if_fail (LORISK_IS_SHADER (b), FALSE);
  if (a == b)
    return TRUE;
  LoriskShaderPrivate *pa = PRIV (a), *pb = PRIV (b);
  if ((pa->defines == nullptr) != (pb->defines == nullptr))
    return FALSE;
  if (pa->defines != nullptr)
    {
      if (pa->defines->len != pb->defines->len)
        return FALSE;
      for (guint i = 0; i < pa->defines->len; i++)
        if (g_strcmp0 ((const char *) g_ptr_array_index (pa->defines, i),
                (const char *) g_ptr_array_index (pb->defines, i))
            != 0)
          return FALSE;
    }
  // A shader made without its texts (g_object_new alone) has none.
  return g_strcmp0 (pa->vertex_text, pb->vertex_text) == 0
         && g_strcmp0 (pa->fragment_text, pb->fragment_text) == 0;
}

guint32
lorisk_shader_hash (LoriskShader *shader)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), 0);
  return PRIV (shader)->hash;
}

GPtrArray *
lorisk_shader_get_defines (LoriskShader *shader)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  return PRIV (shader)->defines;
}

LoriskUniforms *
lorisk_shader_get_uniforms (LoriskShader *shader)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  return PRIV (shader)->uniforms;
}

const char *
lorisk_shader_get_vertex_shader_text (LoriskShader *shader)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  return PRIV (shader)->vertex_text;
}

const char *
lorisk_shader_get_fragment_shader_text (LoriskShader *shader)
{
  g_return_val_if_fail (LORISK_IS_SHADER (shader), NULL);
  return PRIV (shader)->fragment_text;
}
}

/* The shader library.  */

static GHashTable *shader_library;

// Building a shader also enters the initialiser of the uniform library, which has a guard of its
// own, so the two do not block each other.
static void
shader_library_init (void)
{
  static gsize done = 0;
  if (!g_once_init_enter (&done))
    return;
  // There are no destroy functions: the keys point into lorisk_library_shaders, and the table
  // holds its shaders for the life of the process.
  shader_library = g_hash_table_new (g_str_hash, g_str_equal);
  for (guint i = 0; i < lorisk_library_shader_count; i++)
    {
      const LoriskLibraryShader *entry = &lorisk_library_shaders[i];
      g_hash_table_insert (shader_library, (gpointer) entry->name,
          lorisk_shader_new_from_definitions (entry->sets, entry->definitions, entry->n_definitions,
              entry->vertex_text, entry->fragment_text));
    }
  g_once_init_leave (&done, 1);
}

extern "C" {

// Returns the one shared instance without a new reference, or null for an unknown name. To change
// uniform values separately, use lorisk_clone_shader_from_library.
LoriskShader *
lorisk_get_shader_from_library (const char *name)
{
  g_return_val_if_fail (name != NULL, NULL);
  shader_library_init ();
  auto *shader = (LoriskShader *) g_hash_table_lookup (shader_library, name);
  if (shader == nullptr)
    g_warning ("can't find shader library %s\n", name);
  return shader;
}

LoriskShader *
lorisk_clone_shader_from_library (const char *name)
{
  LoriskShader *shader = lorisk_get_shader_from_library (name);
  return shader != nullptr ? lorisk_shader_clone (shader) : nullptr;
}

// Locations belong to one program, so this must run again for another one. It also has to precede
// lorisk_uniforms_load, because a new record starts at location 0, which is not skipped as -1 is.
void
lorisk_shader_update_uniform_locations_for_program (LoriskShader *shader, LoriskProgram *program)
{
  g_return_if_fail (LORISK_IS_SHADER (shader));
  g_return_if_fail (LORISK_IS_PROGRAM (program));
  GList *all = lorisk_uniforms_get_all (PRIV (shader)->uniforms);
  for (GList *l = all; l != nullptr; l = l->next)
    {
      auto *uniform = (LoriskUniform *) l->data;
      uniform->location = lorisk_program_lookup_uniform_location (program, uniform->name);
    }
  // Frees only the list cells; the records still belong to the table.
  g_list_free (all);
}
}
