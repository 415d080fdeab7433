// Plug-in descriptions: requirements, extension points, extensions and
// their configuration trees.
#include <xenupra/lotrem.h>

#include <cstring>

// Shared by the properties of all four types below. G_PARAM_CONSTRUCT_ONLY confines writes to
// object creation, so g_object_set cannot change a description afterwards. G_PARAM_STATIC_STRINGS
// makes GObject keep the name, nick and blurb pointers without copying them, so those arguments
// must be string literals or otherwise live for the whole process.
static const GParamFlags construct_flags
    = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);

// ---- Requirement ------------------------------------------------------------

struct _LotremRequire {
  GObject parent_instance;
  char *plugin;
  char *version;
  gboolean optional;
};

// Besides the type function, this defines lotrem_require_parent_class, which the finalizer needs
// for chaining up.
G_DEFINE_TYPE (LotremRequire, lotrem_require, G_TYPE_OBJECT)

enum {
  // GObject reserves property id 0, so a placeholder takes it and the real ids start at 1.
  REQ_PROP_0,
  REQ_PROP_PLUGIN,
  REQ_PROP_VERSION,
  REQ_PROP_OPTIONAL
};

// GObject calls this once for each property while g_object_new runs, including properties the
// caller left out, which arrive with their param spec default.
static void
require_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_REQUIRE (object);
  switch (id)
    {
    case REQ_PROP_PLUGIN:
      // Instance memory starts zeroed, so on the first call this frees NULL, which g_free ignores.
      // The value is duplicated because the GValue keeps ownership of its own string.
      g_free (self->plugin);
      self->plugin = g_value_dup_string (value);
      break;
    case REQ_PROP_VERSION:
      g_free (self->version);
      self->version = g_value_dup_string (value);
      break;
    case REQ_PROP_OPTIONAL:
      self->optional = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
require_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_REQUIRE (object);
  switch (id)
    {
    case REQ_PROP_PLUGIN:
      g_value_set_string (value, self->plugin);
      break;
    case REQ_PROP_VERSION:
      g_value_set_string (value, self->version);
      break;
    case REQ_PROP_OPTIONAL:
      g_value_set_boolean (value, self->optional);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Runs when the last reference is dropped. The strings go first and the parent finalizer last,
// because the parent ends the life of the instance.
static void
require_finalize (GObject *object)
{
  auto *self = LOTREM_REQUIRE (object);
  g_free (self->plugin);
  g_free (self->version);
  G_OBJECT_CLASS (lotrem_require_parent_class)->finalize (object);
}

static void
lotrem_require_class_init (LotremRequireClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = require_set_property;
  oc->get_property = require_get_property;
  oc->finalize = require_finalize;
  g_object_class_install_property (oc, REQ_PROP_PLUGIN,
      g_param_spec_string ("plugin", "Plugin", "Required plug-in", nullptr, construct_flags));
  g_object_class_install_property (oc, REQ_PROP_VERSION,
      g_param_spec_string ("version", "Version", "Required version", nullptr, construct_flags));
  g_object_class_install_property (oc, REQ_PROP_OPTIONAL,
      g_param_spec_boolean ("optional", "Optional", "Optional requirement", FALSE, construct_flags));
}

// Nothing to set up: GObject zero-fills the instance and the construct properties then fill every
// field.
static void
lotrem_require_init (LotremRequire *)
{
}

// Returns a new reference owned by the caller. Both strings are copied by the property setter, so
// the caller keeps its own, and either may be null.
LotremRequire *
lotrem_require_new (const char *plugin_id, const char *version, gboolean optional)
{
  // The variable argument list must match the property types in order, and the final nullptr ends
  // it; without that, g_object_new would read past the arguments.
  return LOTREM_REQUIRE (g_object_new (
      LOTREM_TYPE_REQUIRE, "plugin", plugin_id, "version", version, "optional", optional, nullptr));
}

// The returned string belongs to the requirement and must not be freed; it lasts as long as the
// object does.
const char *
lotrem_require_get_plugin_id (LotremRequire *self)
{
  g_return_val_if_fail (LOTREM_IS_REQUIRE (self), nullptr);
  return self->plugin;
}

const char *
lotrem_require_get_version (LotremRequire *self)
{
  g_return_val_if_fail (LOTREM_IS_REQUIRE (self), nullptr);
  return self->version;
}

gboolean
lotrem_require_is_optional (LotremRequire *self)
{
  g_return_val_if_fail (LOTREM_IS_REQUIRE (self), FALSE);
  return self->optional;
}

// ---- Configuration -------------------------------------------------------------

struct _LotremExtConfig {
  GObject parent_instance;
  char *name;
  char *value;
  // Child configurations kept sorted by name, or null when there are none to hold. Each child can
  // have its own array, which is what makes the tree.
  GPtrArray *configs;
};

G_DEFINE_TYPE (LotremExtConfig, lotrem_ext_config, G_TYPE_OBJECT)

enum {
  CFG_PROP_0,
  CFG_PROP_NAME,
  CFG_PROP_VALUE,
  CFG_PROP_CONFIGS
};

// Sorting hands the comparator the addresses of array slots rather than the elements, hence the
// extra dereference on both sides.
int
_lotrem_ext_config_sort_by_name (gconstpointer a, gconstpointer b)
{
  auto *x = *static_cast<LotremExtConfig *const *> (a);
  auto *y = *static_cast<LotremExtConfig *const *> (b);
  return _lotrem_gtree_string_compare (x->name, y->name);
}

// Comparator for bsearch, which passes the key first and a slot address second. The key is the
// bare name, so only the second argument is dereferenced. It has to order names exactly as the
// sort comparator does, or lookups would miss entries that are present.
int
_lotrem_ext_config_search_by_name (gconstpointer key, gconstpointer slot)
{
  auto *y = *static_cast<LotremExtConfig *const *> (slot);
  return _lotrem_gtree_string_compare (static_cast<const char *> (key), y->name);
}

// A sorted private copy of a configuration array, or none.
static GPtrArray *
copy_configs (const GValue *value)
{
  auto *source = static_cast<GPtrArray *> (g_value_get_boxed (value));
  // Sorting happens on the clone, so the order of the caller's array is left alone.
  GPtrArray *copy = _lotrem_clone_object_array (source, LOTREM_TYPE_EXTCONFIG, nullptr, nullptr);
  // The clone can be null, and g_ptr_array_sort does not accept a null array.
  if (copy)
    g_ptr_array_sort (copy, _lotrem_ext_config_sort_by_name);
  return copy;
}

// Binary search, so the array must already be in the order copy_configs gives it. If several
// entries share a name, which of them is returned is unspecified. The result is borrowed, with no
// reference added.
static LotremExtConfig *
search_configs (GPtrArray *configs, const char *name)
{
  // An empty GPtrArray may have a null pdata, so bsearch is not reached for it.
  if (!configs || configs->len == 0)
    return nullptr;
  auto **found = static_cast<LotremExtConfig **> (
      bsearch (name, configs->pdata, configs->len, sizeof (gpointer), _lotrem_ext_config_search_by_name));
  // bsearch yields the address of the matching slot, and the configuration is what that slot
  // points to.
  return found ? *found : nullptr;
}

static void
ext_config_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_EXTCONFIG (object);
  switch (id)
    {
    case CFG_PROP_NAME:
      g_free (self->name);
      self->name = g_value_dup_string (value);
      break;
    case CFG_PROP_VALUE:
      g_free (self->value);
      self->value = g_value_dup_string (value);
      break;
    case CFG_PROP_CONFIGS:
      // Unlike g_free, g_ptr_array_unref rejects null, so g_clear_pointer supplies the null check
      // as well as resetting the field.
      g_clear_pointer (&self->configs, g_ptr_array_unref);
      self->configs = copy_configs (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
ext_config_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_EXTCONFIG (object);
  switch (id)
    {
    case CFG_PROP_NAME:
      g_value_set_string (value, self->name);
      break;
    case CFG_PROP_VALUE:
      g_value_set_string (value, self->value);
      break;
    case CFG_PROP_CONFIGS:
      // A boxed set copies through the boxed type's copy function, so the GValue ends up with its
      // own hold on the array and releases it independently.
      g_value_set_boxed (value, self->configs);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
ext_config_finalize (GObject *object)
{
  auto *self = LOTREM_EXTCONFIG (object);
  g_free (self->name);
  g_free (self->value);
  // Drops this node's hold on its children's array; the array may be null for a leaf.
  g_clear_pointer (&self->configs, g_ptr_array_unref);
  G_OBJECT_CLASS (lotrem_ext_config_parent_class)->finalize (object);
}

static void
lotrem_ext_config_class_init (LotremExtConfigClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = ext_config_set_property;
  oc->get_property = ext_config_get_property;
  oc->finalize = ext_config_finalize;
  g_object_class_install_property (oc, CFG_PROP_NAME,
      g_param_spec_string ("name", "Name", "Configuration name", nullptr, construct_flags));
  g_object_class_install_property (oc, CFG_PROP_VALUE,
      g_param_spec_string ("value", "Value", "Configuration value", nullptr, construct_flags));
  g_object_class_install_property (oc, CFG_PROP_CONFIGS,
      g_param_spec_boxed (
          "configs", "Configs", "Sub-configurations", LOTREM_TYPE_OBJECT_ARRAY, construct_flags));
}

static void
lotrem_ext_config_init (LotremExtConfig *)
{
}

// The array passed in is cloned and sorted by the setter, so the caller still owns its reference
// to it. A tree is built from the leaves up, since children can only be supplied at construction.
LotremExtConfig *
lotrem_ext_config_new (const char *name, const char *value, GPtrArray *configs)
{
  return LOTREM_EXTCONFIG (
      g_object_new (LOTREM_TYPE_EXTCONFIG, "name", name, "value", value, "configs", configs, nullptr));
}

const char *
lotrem_ext_config_get_name (LotremExtConfig *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTCONFIG (self), nullptr);
  return self->name;
}

const char *
lotrem_ext_config_get_value (LotremExtConfig *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTCONFIG (self), nullptr);
  return self->value;
}

// Returns the internal array without a reference. Callers must not reorder it or change its
// contents, because path lookups rely on its name order.
GPtrArray *
lotrem_ext_config_get_configs (LotremExtConfig *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTCONFIG (self), nullptr);
  return self->configs;
}

// Follows the components of PATH from the configurations CONFIGS down.
static LotremExtConfig *
lookup_path (GPtrArray *configs, const char *path)
{
  if (!configs || !path)
    return nullptr;
  // Splits at every dot, so "window.size" becomes "window" and "size". A name that itself contains
  // a dot therefore cannot be reached by a path, and an empty path gives no components and a null
  // result.
  char **parts = g_strsplit (path, ".", -1);
  LotremExtConfig *found = nullptr;
  for (char **p = parts; *p; p++)
    {
      // The first component is searched in the array passed in, and each later one among the
      // children of the previous match. For "window.size", the first pass finds "window" and the
      // second looks for "size" in its children. A miss ends the loop, so found is not null here.
      if (p != parts)
        {
          configs = found->configs;
          if (!configs)
            {
              // The path goes on below a node with no children. Clearing found stops the deepest
              // partial match from being returned as if the whole path had matched.
              found = nullptr;
              break;
            }
        }
      found = search_configs (configs, *p);
      if (!found)
        break;
    }
  // The result points at a configuration object, not into the split strings, so these can be
  // released before returning.
  g_strfreev (parts);
  return found;
}

// The path is relative to this node and does not include its own name. The result is borrowed from
// the tree and null when any component is missing.
LotremExtConfig *
lotrem_ext_config_get_config (LotremExtConfig *self, const char *path)
{
  g_return_val_if_fail (LOTREM_IS_EXTCONFIG (self), nullptr);
  return lookup_path (self->configs, path);
}

// ---- Extension point ------------------------------------------------------------

struct _LotremExtPoint {
  GObject parent_instance;
  // Back pointer to the owning plug-in, held without a reference. It is set by setup and cleared
  // by teardown, both under ext_point_lock.
  LotremPlugin *plugin;
  // Full identifier, built by setup from the plug-in id and local_id; null while the extension
  // point is not attached to a plug-in.
  char *id;
  char *local_id;
  char *name;
};

G_DEFINE_TYPE (LotremExtPoint, lotrem_ext_point, G_TYPE_OBJECT)

static GMutex ext_point_lock;

enum {
  EP_PROP_0,
  EP_PROP_ID,
  EP_PROP_NAME
};

// Only descriptive data passes through properties. The plug-in pointer and the full id are left to
// setup and teardown.
static void
ext_point_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_EXTPOINT (object);
  switch (id)
    {
    case EP_PROP_ID:
      g_free (self->local_id);
      self->local_id = g_value_dup_string (value);
      break;
    case EP_PROP_NAME:
      g_free (self->name);
      self->name = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
ext_point_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_EXTPOINT (object);
  switch (id)
    {
    // The "id" property carries the local identifier; the full one is available only through
    // lotrem_ext_point_get_id.
    case EP_PROP_ID:
      g_value_set_string (value, self->local_id);
      break;
    case EP_PROP_NAME:
      g_value_set_string (value, self->name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
ext_point_finalize (GObject *object)
{
  auto *self = LOTREM_EXTPOINT (object);
  // An extension point must be torn down before its last reference goes. Finalizing one that is
  // still attached aborts here.
  g_assert (self->plugin == nullptr && self->id == nullptr);
  g_free (self->local_id);
  g_free (self->name);
  G_OBJECT_CLASS (lotrem_ext_point_parent_class)->finalize (object);
}

static void
lotrem_ext_point_class_init (LotremExtPointClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = ext_point_set_property;
  oc->get_property = ext_point_get_property;
  oc->finalize = ext_point_finalize;
  g_object_class_install_property (
      oc, EP_PROP_ID, g_param_spec_string ("id", "Id", "Local identifier", nullptr, construct_flags));
  g_object_class_install_property (
      oc, EP_PROP_NAME, g_param_spec_string ("name", "Name", "Display name", nullptr, construct_flags));
}

static void
lotrem_ext_point_init (LotremExtPoint *)
{
}

LotremExtPoint *
lotrem_ext_point_new (const char *local_id, const char *name)
{
  return LOTREM_EXTPOINT (g_object_new (LOTREM_TYPE_EXTPOINT, "id", local_id, "name", name, nullptr));
}

const char *
lotrem_ext_point_get_local_id (LotremExtPoint *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTPOINT (self), nullptr);
  return self->local_id;
}

// Null before setup and after teardown. The string belongs to the extension point and is freed by
// teardown, so a caller that needs it longer must copy it.
const char *
lotrem_ext_point_get_id (LotremExtPoint *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTPOINT (self), nullptr);
  return self->id;
}

const char *
lotrem_ext_point_get_name (LotremExtPoint *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTPOINT (self), nullptr);
  return self->name;
}

// Returns a new reference that the caller must release with g_object_unref, or null when the
// extension point is not attached.
LotremPlugin *
lotrem_ext_point_query_plugin (LotremExtPoint *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTPOINT (self), nullptr);
  g_mutex_lock (&ext_point_lock);
  // The null test and the g_object_ref happen under one lock, so teardown cannot clear the pointer
  // between them.
  LotremPlugin *plugin = self->plugin ? LOTREM_PLUGIN (g_object_ref (self->plugin)) : nullptr;
  g_mutex_unlock (&ext_point_lock);
  return plugin;
}

// Attaches the extension point to its plug-in. Must be paired with a teardown naming the same
// plug-in, after which setup may be called again.
void
_lotrem_ext_point_setup (LotremExtPoint *self, LotremPlugin *plugin)
{
  g_return_if_fail (LOTREM_IS_EXTPOINT (self));
  g_mutex_lock (&ext_point_lock);
  // A non-null id means setup has already run without a teardown, so attaching twice aborts
  // instead of leaking the old id.
  g_assert (self->id == nullptr);
  self->plugin = plugin;
  // For a plug-in "org.demo" and a local id "views" the full id becomes "org.demo.views".
  self->id = g_strdup_printf ("%s.%s", lotrem_plugin_get_id (plugin), self->local_id);
  g_mutex_unlock (&ext_point_lock);
}

// Undoes setup and returns the object to the detached state that the finalizer demands.
void
_lotrem_ext_point_teardown (LotremExtPoint *self, LotremPlugin *plugin)
{
  g_return_if_fail (LOTREM_IS_EXTPOINT (self));
  g_mutex_lock (&ext_point_lock);
  // Catches a teardown by a plug-in other than the one that attached this extension point.
  g_assert (self->plugin == plugin);
  self->plugin = nullptr;
  g_clear_pointer (&self->id, g_free);
  g_mutex_unlock (&ext_point_lock);
}

// Orders by local identifier, which is fixed at construction, so the order of a sorted array does
// not depend on whether its members are attached.
int
_lotrem_ext_point_sort_by_id (gconstpointer a, gconstpointer b)
{
  auto *x = *static_cast<LotremExtPoint *const *> (a);
  auto *y = *static_cast<LotremExtPoint *const *> (b);
  return _lotrem_gtree_string_compare (x->local_id, y->local_id);
}

// The key is a local identifier, not the full dotted one, and the array must have been sorted with
// _lotrem_ext_point_sort_by_id.
int
_lotrem_ext_point_search_by_id (gconstpointer key, gconstpointer slot)
{
  auto *y = *static_cast<LotremExtPoint *const *> (slot);
  return _lotrem_gtree_string_compare (static_cast<const char *> (key), y->local_id);
}

// ---- Extension ----------------------------------------------------------------------

struct _LotremExtension {
  GObject parent_instance;
  // Unreferenced back pointer, null while detached; extension_lock guards its changes.
  LotremPlugin *plugin;
  char *local_id;
  char *id;
  char *name;
  // Identifier of the extension point this extension connects to. It is kept as plain text and is
  // not resolved or checked here.
  char *point;
  // Top level of the configuration tree, sorted by name so that lookup_path can search it.
  GPtrArray *configs;
};

G_DEFINE_TYPE (LotremExtension, lotrem_extension, G_TYPE_OBJECT)

static GMutex extension_lock;

enum {
  EXT_PROP_0,
  EXT_PROP_ID,
  EXT_PROP_NAME,
  EXT_PROP_POINT,
  EXT_PROP_CONFIGS
};

static void
extension_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_EXTENSION (object);
  switch (id)
    {
    case EXT_PROP_ID:
      g_free (self->local_id);
      self->local_id = g_value_dup_string (value);
      break;
    case EXT_PROP_NAME:
      g_free (self->name);
      self->name = g_value_dup_string (value);
      break;
    case EXT_PROP_POINT:
      g_free (self->point);
      self->point = g_value_dup_string (value);
      break;
    case EXT_PROP_CONFIGS:
      g_clear_pointer (&self->configs, g_ptr_array_unref);
      // Same sorted clone as for nested configurations, so one path lookup serves both the top
      // level and every level below.
      self->configs = copy_configs (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
extension_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOTREM_EXTENSION (object);
  switch (id)
    {
    case EXT_PROP_ID:
      g_value_set_string (value, self->local_id);
      break;
    case EXT_PROP_NAME:
      g_value_set_string (value, self->name);
      break;
    case EXT_PROP_POINT:
      g_value_set_string (value, self->point);
      break;
    case EXT_PROP_CONFIGS:
      g_value_set_boxed (value, self->configs);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
extension_finalize (GObject *object)
{
  auto *self = LOTREM_EXTENSION (object);
  // As with extension points, teardown must come before the last unref, or this aborts.
  g_assert (self->plugin == nullptr && self->id == nullptr);
  g_free (self->local_id);
  g_free (self->name);
  g_free (self->point);
  g_clear_pointer (&self->configs, g_ptr_array_unref);
  G_OBJECT_CLASS (lotrem_extension_parent_class)->finalize (object);
}

static void
lotrem_extension_class_init (LotremExtensionClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = extension_set_property;
  oc->get_property = extension_get_property;
  oc->finalize = extension_finalize;
  g_object_class_install_property (
      oc, EXT_PROP_ID, g_param_spec_string ("id", "Id", "Local identifier", nullptr, construct_flags));
  g_object_class_install_property (
      oc, EXT_PROP_NAME, g_param_spec_string ("name", "Name", "Display name", nullptr, construct_flags));
  g_object_class_install_property (oc, EXT_PROP_POINT,
      g_param_spec_string ("point", "Point", "Extension point identifier", nullptr, construct_flags));
  g_object_class_install_property (oc, EXT_PROP_CONFIGS,
      g_param_spec_boxed ("configs", "Configs", "Configurations", LOTREM_TYPE_OBJECT_ARRAY, construct_flags));
}

static void
lotrem_extension_init (LotremExtension *)
{
}

// Strings and array are copied by the setters and remain the caller's. The new extension is
// detached: its full id stays null until _lotrem_extension_setup runs.
LotremExtension *
lotrem_extension_new (const char *local_id, const char *name, const char *point, GPtrArray *configs)
{
  return LOTREM_EXTENSION (g_object_new (
      LOTREM_TYPE_EXTENSION, "id", local_id, "name", name, "point", point, "configs", configs, nullptr));
}

const char *
lotrem_extension_get_local_id (LotremExtension *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  return self->local_id;
}

const char *
lotrem_extension_get_id (LotremExtension *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  return self->id;
}

const char *
lotrem_extension_get_name (LotremExtension *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  return self->name;
}

const char *
lotrem_extension_get_extpoint_id (LotremExtension *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  return self->point;
}

// The first path component names a top-level configuration and later ones descend from it. The
// result is borrowed from the extension.
LotremExtConfig *
lotrem_extension_get_config (LotremExtension *self, const char *path)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  return lookup_path (self->configs, path);
}

// Null can mean either that the path leads nowhere or that the configuration exists without a
// value; use lotrem_extension_get_config to tell the two apart.
const char *
lotrem_extension_get_config_value (LotremExtension *self, const char *path)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  LotremExtConfig *config = lookup_path (self->configs, path);
  return config ? config->value : nullptr;
}

GPtrArray *
lotrem_extension_get_configs (LotremExtension *self, const char *path)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  // A null path selects the top-level array, whereas lookup_path alone would treat it as not
  // found.
  if (!path)
    return self->configs;
  LotremExtConfig *config = lookup_path (self->configs, path);
  // Null covers both a missing configuration and one with no children. The array is borrowed and
  // must keep its order.
  return config ? config->configs : nullptr;
}

// The reference is taken under extension_lock for the same reason as in
// lotrem_ext_point_query_plugin, and the caller has to release it.
LotremPlugin *
lotrem_extension_query_plugin (LotremExtension *self)
{
  g_return_val_if_fail (LOTREM_IS_EXTENSION (self), nullptr);
  g_mutex_lock (&extension_lock);
  LotremPlugin *plugin = self->plugin ? LOTREM_PLUGIN (g_object_ref (self->plugin)) : nullptr;
  g_mutex_unlock (&extension_lock);
  return plugin;
}

// Follows the same protocol as extension points but under its own lock, which is shared by all
// extensions. The full id joins the plug-in id and local id, for example "org.demo" and "editor"
// into "org.demo.editor".
void
_lotrem_extension_setup (LotremExtension *self, LotremPlugin *plugin)
{
  g_return_if_fail (LOTREM_IS_EXTENSION (self));
  g_mutex_lock (&extension_lock);
  g_assert (self->id == nullptr);
  self->plugin = plugin;
  self->id = g_strdup_printf ("%s.%s", lotrem_plugin_get_id (plugin), self->local_id);
  g_mutex_unlock (&extension_lock);
}

void
_lotrem_extension_teardown (LotremExtension *self, LotremPlugin *plugin)
{
  g_return_if_fail (LOTREM_IS_EXTENSION (self));
  g_mutex_lock (&extension_lock);
  // Only the plug-in given to setup may detach the extension; a mismatch aborts before anything is
  // cleared.
  g_assert (self->plugin == plugin);
  self->plugin = nullptr;
  // Resetting the id to null, not just freeing it, is what lets a later setup and the finalizer
  // pass their assertions.
  g_clear_pointer (&self->id, g_free);
  g_mutex_unlock (&extension_lock);
}

int
_lotrem_extension_sort_by_id (gconstpointer a, gconstpointer b)
{
  auto *x = *static_cast<LotremExtension *const *> (a);
  auto *y = *static_cast<LotremExtension *const *> (b);
  return _lotrem_gtree_string_compare (x->local_id, y->local_id);
}

// Pairs with _lotrem_extension_sort_by_id: both compare local_id with the same string function, so
// a search needs an array sorted that way and a local identifier as key.
int
_lotrem_extension_search_by_id (gconstpointer key, gconstpointer slot)
{
  auto *y = *static_cast<LotremExtension *const *> (slot);
  return _lotrem_gtree_string_compare (static_cast<const char *> (key), y->local_id);
}
