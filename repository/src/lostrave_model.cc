// Models and references to stored objects.
#include <xevostra/lostrave_model.h>

#include <xevostra/lostrave_uuid.h>
#include <xevostra/lostrave_validable.h>

G_DEFINE_INTERFACE (LostraveModel, lostrave_model, G_TYPE_OBJECT)

static void
lostrave_model_default_init (LostraveModelInterface *)
{
}

// Returns the pointer get_name gives, without a copy, so the caller must not free it. An
// implementer that leaves the slot empty yields NULL, which a caller can't tell apart from an
// object whose name is NULL.
const gchar *
lostrave_model_get_name (LostraveModel *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_MODEL (self), NULL);
  LostraveModelInterface *iface = LOSTRAVE_MODEL_GET_IFACE (self);
  return iface->get_name != NULL ? iface->get_name (self) : NULL;
}

// Whatever implements this interface must implement LostraveModel as well. GType checks that at
// the moment the interface is added, so a type has to add the two in the right order.
G_DEFINE_INTERFACE_WITH_CODE (LostraveModelReference, lostrave_model_reference, G_TYPE_OBJECT,
    g_type_interface_add_prerequisite (g_define_type_id, LOSTRAVE_TYPE_MODEL))

static void
lostrave_model_reference_default_init (LostraveModelReferenceInterface *)
{
}

const gchar *
lostrave_model_reference_get_id (LostraveModelReference *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_MODEL_REFERENCE (self), NULL);
  LostraveModelReferenceInterface *iface = LOSTRAVE_MODEL_REFERENCE_GET_IFACE (self);
  return iface->get_id != NULL ? iface->get_id (self) : NULL;
}

// NULL comes back both when the implementer has no get_id_value, with ERROR set, and when SELF
// fails the type check, with ERROR left alone. A caller should therefore test ERROR before reading
// its message.
GValue *
lostrave_model_reference_get_id_value (LostraveModelReference *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_MODEL_REFERENCE (self), NULL);
  LostraveModelReferenceInterface *iface = LOSTRAVE_MODEL_REFERENCE_GET_IFACE (self);
  if (iface->get_id_value == NULL)
    {
      g_set_error (
          error, LOSTRAVE_VALIDATION_ERROR, 3, "%s can not give its id value", G_OBJECT_TYPE_NAME (self));
      return NULL;
    }
  return iface->get_id_value (self, error);
}

// The object owns its copies of name and id and holds a counted reference on workspace. Each of
// the three may be NULL.
struct _LostraveObjectReference {
  GObject parent;
  gchar *name;
  gchar *id;
  LostraveWorkspace *workspace;
};

namespace {
// GObject reserves property id 0, so the real ids start at 1.
enum {
  PROP_0,
  PROP_NAME,
  PROP_ID,
  PROP_WORKSPACE
};

const gchar *
reference_get_name (LostraveModel *model)
{
  return LOSTRAVE_OBJECT_REFERENCE (model)->name;
}

const gchar *
reference_get_id (LostraveModelReference *ref)
{
  return LOSTRAVE_OBJECT_REFERENCE (ref)->id;
}

// The type of the result tells the two kinds of id apart: a guid stays a string, while a decimal
// id such as "42" becomes a G_TYPE_UINT holding 42. The GValue is newly allocated, and the caller
// must release it with g_value_unset and then g_free.
GValue *
reference_get_id_value (LostraveModelReference *ref, GError **error)
{
  const gchar *id = LOSTRAVE_OBJECT_REFERENCE (ref)->id;
  // The constructor function below refuses a NULL id, but an object made straight through
  // g_object_new can still lack one.
  if (id == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3,
          "Invalid ID value type. Expected guid, uuid or integer id. "
          "Got '%s'.",
          "(null)");
      return NULL;
    }
  if (lostrave_is_guid (id))
    {
      GValue *value = g_new0 (GValue, 1);
      g_value_init (value, G_TYPE_STRING);
      g_value_set_string (value, id);
      return value;
    }
  guint64 number = 0;
  for (const gchar *p = id; *p != '\0'; p++)
    {
      // Digits only; a number past the unsigned range is no usable id.
      if (!g_ascii_isdigit (*p) || number > (G_MAXUINT - (guint) (*p - '0')) / 10)
        {
          g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3,
              "Invalid ID value type. Expected guid, uuid or integer "
              "id. Got '%s'.",
              id);
          return NULL;
        }
      number = number * 10 + (guint) (*p - '0');
    }
  GValue *value = g_new0 (GValue, 1);
  g_value_init (value, G_TYPE_UINT);
  // The loop kept number within the guint range, so this cast loses nothing.
  g_value_set_uint (value, (guint) number);
  return value;
}

void
model_init (LostraveModelInterface *iface)
{
  iface->get_name = reference_get_name;
}

void
model_reference_init (LostraveModelReferenceInterface *iface)
{
  iface->get_id = reference_get_id;
  iface->get_id_value = reference_get_id_value;
}
} // namespace

// LOSTRAVE_TYPE_MODEL has to be listed first, because it is a prerequisite of
// LOSTRAVE_TYPE_MODEL_REFERENCE and the interfaces are added in this order.
G_DEFINE_TYPE_WITH_CODE (LostraveObjectReference, lostrave_object_reference, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_MODEL, model_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_MODEL_REFERENCE, model_reference_init))

static void
lostrave_object_reference_init (LostraveObjectReference *)
{
}

// All three properties are construct-only, so GObject calls this only while the object is being
// made. Those left out of g_object_new arrive with their default, NULL.
static void
object_reference_set_property (GObject *object, guint id, const GValue *value, GParamSpec *spec)
{
  LostraveObjectReference *self = LOSTRAVE_OBJECT_REFERENCE (object);
  switch (id)
    {
    case PROP_NAME:
      g_free (self->name);
      self->name = g_value_dup_string (value);
      break;
    case PROP_ID:
      g_free (self->id);
      self->id = g_value_dup_string (value);
      break;
    case PROP_WORKSPACE:
      // g_set_object takes a new reference and drops the one held before; it accepts NULL on
      // either side.
      g_set_object (&self->workspace, (LostraveWorkspace *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, spec);
    }
}

static void
object_reference_get_property (GObject *object, guint id, GValue *value, GParamSpec *spec)
{
  LostraveObjectReference *self = LOSTRAVE_OBJECT_REFERENCE (object);
  switch (id)
    {
    case PROP_NAME:
      g_value_set_string (value, self->name);
      break;
    case PROP_ID:
      g_value_set_string (value, self->id);
      break;
    case PROP_WORKSPACE:
      g_value_set_object (value, self->workspace);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, spec);
    }
}

// Dispose can run more than once, and g_clear_object leaves NULL behind so that a second run does
// nothing. The strings wait for finalize, so name and id can still be read after dispose.
static void
object_reference_dispose (GObject *object)
{
  g_clear_object (&LOSTRAVE_OBJECT_REFERENCE (object)->workspace);
  G_OBJECT_CLASS (lostrave_object_reference_parent_class)->dispose (object);
}

static void
object_reference_finalize (GObject *object)
{
  LostraveObjectReference *self = LOSTRAVE_OBJECT_REFERENCE (object);
  g_free (self->name);
  g_free (self->id);
  G_OBJECT_CLASS (lostrave_object_reference_parent_class)->finalize (object);
}

static void
lostrave_object_reference_class_init (LostraveObjectReferenceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = object_reference_set_property;
  object_class->get_property = object_reference_get_property;
  object_class->dispose = object_reference_dispose;
  object_class->finalize = object_reference_finalize;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (
      object_class, PROP_NAME, g_param_spec_string ("name", "", "", NULL, flags));
  g_object_class_install_property (object_class, PROP_ID, g_param_spec_string ("id", "", "", NULL, flags));
  g_object_class_install_property (object_class, PROP_WORKSPACE,
      g_param_spec_object ("workspace", "", "", LOSTRAVE_TYPE_WORKSPACE, flags));
}

// The id is required; name and workspace may be NULL. Leaving the workspace property out has the
// same result as its NULL default.
LostraveObjectReference *
lostrave_object_reference_new (const gchar *id, const gchar *name, LostraveWorkspace *workspace)
{
  g_return_val_if_fail (id != NULL, NULL);
  if (workspace != NULL)
    return LOSTRAVE_OBJECT_REFERENCE (
        g_object_new (LOSTRAVE_TYPE_OBJECT_REFERENCE, "id", id, "name", name, "workspace", workspace, NULL));
  return LOSTRAVE_OBJECT_REFERENCE (
      g_object_new (LOSTRAVE_TYPE_OBJECT_REFERENCE, "id", id, "name", name, NULL));
}

LostraveWorkspace *
lostrave_object_reference_get_workspace (LostraveObjectReference *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  // The caller gets a reference of its own and must unref it, unlike the borrowed strings of the
  // name and id getters.
  return self->workspace != NULL ? LOSTRAVE_WORKSPACE (g_object_ref (self->workspace)) : NULL;
}
