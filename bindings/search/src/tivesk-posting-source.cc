/* Posting sources.  */
#include "tivesk-private.h"

#include <limits>

/* What a posting source has when its concrete type installs no engine
   source: it matches nothing and ends at once.  */
class GenericPostingSource : public Xapian::PostingSource {
public:
  explicit GenericPostingSource (XapianPostingSource *owner) : owner_ (owner)
  {
  }

  Xapian::doccount
  get_termfreq_min () const override
  {
    return std::numeric_limits<Xapian::doccount>::max ();
  }
  Xapian::doccount
  get_termfreq_est () const override
  {
    return std::numeric_limits<Xapian::doccount>::max ();
  }
  Xapian::doccount
  get_termfreq_max () const override
  {
    return std::numeric_limits<Xapian::doccount>::max ();
  }
  Xapian::docid
  get_docid () const override
  {
    return std::numeric_limits<Xapian::docid>::max ();
  }
  void
  next (double) override
  {
  }
  // True from the start, so a caller that steps with next and then tests for the end stops after
  // the first step without reading a document id.
  bool
  at_end () const override
  {
    return true;
  }
  void
  init (const Xapian::Database &) override
  {
  }

private:
  // A plain pointer without a reference: the owner deletes this object in its finalize, and a
  // reference back would keep the owner from ever getting there.
  [[maybe_unused]] XapianPostingSource *owner_;
};

typedef struct {
  // Owned by the instance and deleted in finalize. GObject zeroes private data, so it is NULL
  // until a subtype or constructed installs a source.
  Xapian::PostingSource *source;
} XapianPostingSourcePrivate;

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (XapianPostingSource, xapian_posting_source, G_TYPE_OBJECT)

static XapianPostingSourcePrivate *
source_priv (XapianPostingSource *source)
{
  return static_cast<XapianPostingSourcePrivate *> (xapian_posting_source_get_instance_private (source));
}

// Runs at the end of object construction, after the construct properties are set but before
// GInitable initialisation. A source installed earlier is kept; the value sources below install
// theirs later, so they hold the generic one for a short time and then replace it.
static void
xapian_posting_source_constructed (GObject *object)
{
  G_OBJECT_CLASS (xapian_posting_source_parent_class)->constructed (object);
  XapianPostingSource *source = XAPIAN_POSTING_SOURCE (object);
  if (!source_priv (source)->source)
    source_priv (source)->source = new GenericPostingSource (source);
}

static void
xapian_posting_source_finalize (GObject *object)
{
  delete source_priv (XAPIAN_POSTING_SOURCE (object))->source;
  G_OBJECT_CLASS (xapian_posting_source_parent_class)->finalize (object);
}

static void
xapian_posting_source_class_init (XapianPostingSourceClass *klass)
{
  G_OBJECT_CLASS (klass)->constructed = xapian_posting_source_constructed;
  G_OBJECT_CLASS (klass)->finalize = xapian_posting_source_finalize;
}

static void
xapian_posting_source_init (XapianPostingSource *)
{
}

// The pointer stays owned by SOURCE and is valid only until the next
// xapian_posting_source_set_internal with another source, or finalize.
Xapian::PostingSource *
xapian_posting_source_get_internal (XapianPostingSource *source)
{
  return source_priv (source)->source;
}

// Takes ownership of S and deletes the source it replaces.
void
xapian_posting_source_set_internal (XapianPostingSource *source, Xapian::PostingSource *s)
{
  XapianPostingSourcePrivate *priv = source_priv (source);
  // Setting the same pointer again must not delete it, or the field would be left pointing at
  // freed memory.
  if (priv->source != s)
    delete priv->source;
  priv->source = s;
}

/* XapianValuePostingSource.  */

typedef struct {
  // Fixed at construction; the engine source is built from it once, in the GInitable step.
  guint slot;
} XapianValuePostingSourcePrivate;

// GObject reserves property id 0, so the real ids start at 1 and entry 0 of the property array
// stays NULL.
enum {
  PROP_VPS_0,
  PROP_VPS_SLOT,
  N_VPS_PROPS
};

static GParamSpec *value_source_props[N_VPS_PROPS];

static void xapian_value_posting_source_initable_iface_init (GInitableIface *iface);

G_DEFINE_TYPE_WITH_CODE (XapianValuePostingSource, xapian_value_posting_source, XAPIAN_TYPE_POSTING_SOURCE,
    G_ADD_PRIVATE (XapianValuePostingSource)
        G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, xapian_value_posting_source_initable_iface_init))

static XapianValuePostingSourcePrivate *
value_source_priv (XapianValuePostingSource *self)
{
  return static_cast<XapianValuePostingSourcePrivate *> (
      xapian_value_posting_source_get_instance_private (self));
}

// Second stage of construction: the slot property is already set, so the engine source can be
// built from it and takes the place of the generic one. If building it throws,
// xapian_posting_source_set_internal is not reached, the generic source stays, and the result is
// FALSE with ERROR filled.
static gboolean
xapian_value_posting_source_initable_init (GInitable *initable, GCancellable *, GError **error)
{
  auto *self = XAPIAN_VALUE_POSTING_SOURCE (initable);
  return tirmol_reported (error, FALSE, [&] {
    xapian_posting_source_set_internal (
        XAPIAN_POSTING_SOURCE (self), new Xapian::ValuePostingSource (value_source_priv (self)->slot));
    return TRUE;
  });
}

static void
xapian_value_posting_source_initable_iface_init (GInitableIface *iface)
{
  iface->init = xapian_value_posting_source_initable_init;
}

// Reached only while the object is being constructed, because slot is a construct-only property.
// The engine source therefore cannot fall out of step with the stored slot.
static void
xapian_value_posting_source_set_property (
    GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  auto *priv = value_source_priv (XAPIAN_VALUE_POSTING_SOURCE (object));
  switch (prop_id)
    {
    case PROP_VPS_SLOT:
      priv->slot = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_value_posting_source_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  auto *priv = value_source_priv (XAPIAN_VALUE_POSTING_SOURCE (object));
  switch (prop_id)
    {
    case PROP_VPS_SLOT:
      g_value_set_uint (value, priv->slot);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_value_posting_source_class_init (XapianValuePostingSourceClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = xapian_value_posting_source_set_property;
  gobject_class->get_property = xapian_value_posting_source_get_property;
  // The default of 0 is applied when a caller gives no slot, since construct properties are set on
  // each new object.
  value_source_props[PROP_VPS_SLOT]
      = g_param_spec_uint ("slot", "Slot", "Slot in the database entries to use for source", 0, G_MAXUINT, 0,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY));
  g_object_class_install_properties (gobject_class, N_VPS_PROPS, value_source_props);
}

static void
xapian_value_posting_source_init (XapianValuePostingSource *)
{
}

// g_initable_new creates the object and then runs the init function above. On failure it drops the
// object and returns NULL with ERROR set. Plain g_object_new would skip that step and leave the
// generic source, which matches nothing.
XapianValuePostingSource *
xapian_value_posting_source_new (unsigned int slot, GError **error)
{
  return static_cast<XapianValuePostingSource *> (
      g_initable_new (XAPIAN_TYPE_VALUE_POSTING_SOURCE, NULL, error, "slot", slot, NULL));
}

guint
xapian_value_posting_source_get_slot (XapianValuePostingSource *self)
{
  // The 0 returned for a wrong object is also a valid slot, so the result alone does not tell the
  // two apart.
  g_return_val_if_fail (XAPIAN_IS_VALUE_POSTING_SOURCE (self), 0);
  return value_source_priv (self)->slot;
}

/* XapianValueWeightPostingSource.  */

static void xapian_value_weight_posting_source_initable_iface_init (GInitableIface *iface);

// Implements GInitable again, so that g_initable_new calls this type's init function in place of
// the parent's. The parent's is not chained to: it would build a plain value source only to have
// it replaced.
G_DEFINE_TYPE_WITH_CODE (XapianValueWeightPostingSource, xapian_value_weight_posting_source,
    XAPIAN_TYPE_VALUE_POSTING_SOURCE,
    G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, xapian_value_weight_posting_source_initable_iface_init))

static gboolean
xapian_value_weight_posting_source_initable_init (GInitable *initable, GCancellable *, GError **error)
{
  auto *self = XAPIAN_VALUE_POSTING_SOURCE (initable);
  // The private data belongs to the parent type, so the slot is read through its public getter.
  const guint slot = xapian_value_posting_source_get_slot (self);
  return tirmol_reported (error, FALSE, [&] {
    xapian_posting_source_set_internal (
        XAPIAN_POSTING_SOURCE (self), new Xapian::ValueWeightPostingSource (slot));
    return TRUE;
  });
}

static void
xapian_value_weight_posting_source_initable_iface_init (GInitableIface *iface)
{
  iface->init = xapian_value_weight_posting_source_initable_init;
}

static void
xapian_value_weight_posting_source_class_init (XapianValueWeightPostingSourceClass *)
{
}

static void
xapian_value_weight_posting_source_init (XapianValueWeightPostingSource *)
{
}

// Goes through the same two stages as the plain value source; slot is the property inherited from
// it.
XapianValueWeightPostingSource *
xapian_value_weight_posting_source_new (unsigned int slot, GError **error)
{
  return static_cast<XapianValueWeightPostingSource *> (
      g_initable_new (XAPIAN_TYPE_VALUE_WEIGHT_POSTING_SOURCE, NULL, error, "slot", slot, NULL));
}
