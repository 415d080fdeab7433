/* Stemmers, stop-word deciders and the term generator.  */
#include "tivesk-private.h"

/* XapianStem.  */

typedef struct {
  // Engine object owned by the wrapper. It stays NULL until the init step succeeds, so
  // xapian_stem_get_internal can return NULL and its callers have to test for that.
  Xapian::Stem *stem;
  // Owned copy of the "language" property. NULL means that no language was given and selects the
  // engine's default stemmer, which leaves words as they are.
  char *language;
} XapianStemPrivate;

// GObject property ids start at 1, so slot 0 is a placeholder and N_STEM_PROPS doubles as the
// array length passed to g_object_class_install_properties.
enum {
  PROP_STEM_0,
  PROP_STEM_LANGUAGE,
  N_STEM_PROPS
};

static GParamSpec *stem_props[N_STEM_PROPS];

static void xapian_stem_initable_iface_init (GInitableIface *iface);

// The type is initable because making a stemmer can fail: the engine throws on a language it
// doesn't know, and plain GObject construction has no way to return an error.
G_DEFINE_TYPE_WITH_CODE (XapianStem, xapian_stem, G_TYPE_OBJECT,
    G_ADD_PRIVATE (XapianStem) G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, xapian_stem_initable_iface_init))

static XapianStemPrivate *
stem_priv (XapianStem *stem)
{
  return static_cast<XapianStemPrivate *> (xapian_stem_get_instance_private (stem));
}

// Second step of construction, run by g_initable_new once the "language" property has been stored.
// It builds the engine stemmer from that property and turns an engine exception into the caller's
// GError with a FALSE result.
static gboolean
xapian_stem_initable_init (GInitable *initable, GCancellable *, GError **error)
{
  XapianStemPrivate *priv = stem_priv (XAPIAN_STEM (initable));
  delete priv->stem;
  // Cleared before the new engine object is made: if that constructor throws, the assignment below
  // doesn't happen, and a stale pointer here would be deleted a second time in finalize or in a
  // repeated init.
  priv->stem = NULL;
  return tirmol_reported (error, FALSE, [&] {
    // With "english" stored this builds an English stemmer, with NULL the default one. With
    // "klingon" the constructor throws, priv->stem stays NULL and the caller sees
    // XAPIAN_ERROR_INVALID_ARGUMENT.
    priv->stem = priv->language ? new Xapian::Stem (priv->language) : new Xapian::Stem ();
    return TRUE;
  });
}

static void
xapian_stem_initable_iface_init (GInitableIface *iface)
{
  iface->init = xapian_stem_initable_init;
}

static void
xapian_stem_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  XapianStemPrivate *priv = stem_priv (XAPIAN_STEM (object));
  switch (prop_id)
    {
    case PROP_STEM_LANGUAGE:
      // A construct-only property is set during construction even when the caller doesn't name it,
      // in which case the default NULL arrives here. Both g_free and g_value_dup_string accept
      // NULL.
      g_free (priv->language);
      priv->language = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_stem_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  XapianStemPrivate *priv = stem_priv (XAPIAN_STEM (object));
  switch (prop_id)
    {
    case PROP_STEM_LANGUAGE:
      g_value_set_string (value, priv->language);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_stem_finalize (GObject *object)
{
  XapianStemPrivate *priv = stem_priv (XAPIAN_STEM (object));
  // Either pointer may still be NULL, after a failed init or when no language was given; delete
  // and g_free both ignore NULL.
  delete priv->stem;
  g_free (priv->language);
  G_OBJECT_CLASS (xapian_stem_parent_class)->finalize (object);
}

static void
xapian_stem_class_init (XapianStemClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = xapian_stem_set_property;
  gobject_class->get_property = xapian_stem_get_property;
  gobject_class->finalize = xapian_stem_finalize;
  // Construct-only, because the engine stemmer is built from the language just once, in the init
  // step. A later change of the property would leave the two out of step.
  stem_props[PROP_STEM_LANGUAGE]
      = g_param_spec_string ("language", "Language", "The language used by the stemmer", NULL,
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (gobject_class, N_STEM_PROPS, stem_props);
}

static void
xapian_stem_init (XapianStem *)
{
}

// Returns a borrowed pointer that lives as long as the wrapper, or NULL if the init step hasn't
// succeeded.
Xapian::Stem *
xapian_stem_get_internal (XapianStem *stem)
{
  return stem_priv (stem)->stem;
}

XapianStem *
xapian_stem_new (void)
{
  // No language property is passed, so the init step takes the default-stemmer branch. There is no
  // error argument either: a failure shows up as a NULL result.
  return static_cast<XapianStem *> (g_initable_new (XAPIAN_TYPE_STEM, NULL, NULL, NULL));
}

XapianStem *
xapian_stem_new_for_language (const char *language, GError **error)
{
  g_return_val_if_fail (language != NULL, NULL);
  // When the init step fails, g_initable_new drops the half-made object and returns NULL, so the
  // caller doesn't receive a wrapper without its engine stemmer.
  return static_cast<XapianStem *> (
      g_initable_new (XAPIAN_TYPE_STEM, NULL, error, "language", language, NULL));
}

char *
xapian_stem_get_description (XapianStem *stem)
{
  g_return_val_if_fail (XAPIAN_IS_STEM (stem), NULL);
  Xapian::Stem *s = xapian_stem_get_internal (stem);
  if (!s)
    return NULL;
  // The result is a fresh copy that the caller frees. NULL is the fallback value if the engine
  // throws.
  return tirmol_guarded (G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (s->get_description ()); });
}

char **
xapian_stem_get_available_languages (void)
{
  // The engine gives the names as one string separated by spaces, so "danish dutch" becomes an
  // array of two names with a closing NULL. The limit of -1 means that the number of pieces isn't
  // capped. The caller frees the array with g_strfreev.
  return tirmol_guarded (G_STRFUNC, (char **) NULL,
      [&] { return g_strsplit (Xapian::Stem::get_available_languages ().c_str (), " ", -1); });
}

/* XapianStopper.  */

/* Lets the engine ask a stopper that the caller wrote in C.  */
class GenericStopper : public Xapian::Stopper {
public:
  explicit GenericStopper (XapianStopper *owner) : owner_ (owner)
  {
  }

  bool
  operator() (const std::string &term) const override
  {
    // The class is looked up from the instance on each call, so a subclass that replaced
    // is_stop_term in its class_init is the one that gets asked.
    XapianStopperClass *klass = XAPIAN_STOPPER_GET_CLASS (owner_);
    // A class whose slot is NULL stops nothing: the test short-circuits to false.
    return klass->is_stop_term && klass->is_stop_term (owner_, term.c_str ());
  }

  std::string
  get_description () const override
  {
    XapianStopperClass *klass = XAPIAN_STOPPER_GET_CLASS (owner_);
    // The class method hands over a heap string, freed below once it has been copied into the C++
    // result. A std::string can't be built from NULL, hence the empty text in that case.
    char *text = klass->get_description ? klass->get_description (owner_) : NULL;
    std::string out = text ? text : "";
    g_free (text);
    return out;
  }

private:
  // Borrowed, without a reference. The owner deletes this object in its finalize, so a counted
  // reference back would form a cycle and neither would be released.
  XapianStopper *owner_;
};

typedef struct {
  // Owned. Set by a subclass in its instance init, or else filled with a GenericStopper in
  // xapian_stopper_constructed.
  Xapian::Stopper *stopper;
} XapianStopperPrivate;

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (XapianStopper, xapian_stopper, G_TYPE_OBJECT)

static XapianStopperPrivate *
stopper_priv (XapianStopper *stopper)
{
  return static_cast<XapianStopperPrivate *> (xapian_stopper_get_instance_private (stopper));
}

// Default class method: a subclass that doesn't override it treats no word as a stop word.
static gboolean
xapian_stopper_real_is_stop_term (XapianStopper *, const char *)
{
  return FALSE;
}

static char *
xapian_stopper_real_get_description (XapianStopper *)
{
  // Duplicated although the text is constant, because GenericStopper passes the result to g_free.
  return g_strdup ("<Unimplemented XapianStopper::get_description()>");
}

// Runs after the instance init functions of the whole class chain. XapianSimpleStopper has by then
// installed its own engine stopper, which is kept; a stopper that installed none gets the adapter
// that calls back into its class methods.
static void
xapian_stopper_constructed (GObject *object)
{
  G_OBJECT_CLASS (xapian_stopper_parent_class)->constructed (object);
  XapianStopper *stopper = XAPIAN_STOPPER (object);
  if (!stopper_priv (stopper)->stopper)
    stopper_priv (stopper)->stopper = new GenericStopper (stopper);
}

static void
xapian_stopper_finalize (GObject *object)
{
  delete stopper_priv (XAPIAN_STOPPER (object))->stopper;
  G_OBJECT_CLASS (xapian_stopper_parent_class)->finalize (object);
}

static void
xapian_stopper_class_init (XapianStopperClass *klass)
{
  G_OBJECT_CLASS (klass)->constructed = xapian_stopper_constructed;
  G_OBJECT_CLASS (klass)->finalize = xapian_stopper_finalize;
  // Subclasses start from a copy of this class structure, so they inherit these defaults and
  // replace just the slots they care about.
  klass->is_stop_term = xapian_stopper_real_is_stop_term;
  klass->get_description = xapian_stopper_real_get_description;
}

static void
xapian_stopper_init (XapianStopper *)
{
}

Xapian::Stopper *
xapian_stopper_get_internal (XapianStopper *stopper)
{
  return stopper_priv (stopper)->stopper;
}

// Takes ownership of S and deletes the stopper held before.
void
xapian_stopper_set_internal (XapianStopper *stopper, Xapian::Stopper *s)
{
  XapianStopperPrivate *priv = stopper_priv (stopper);
  // Passing the stopper that is already held must not free it, or the wrapper would keep a
  // dangling pointer.
  if (priv->stopper != s)
    delete priv->stopper;
  priv->stopper = s;
}

gboolean
xapian_stopper_is_stop_term (XapianStopper *stopper, const char *term)
{
  g_return_val_if_fail (XAPIAN_IS_STOPPER (stopper), FALSE);
  g_return_val_if_fail (term != NULL, FALSE);
  Xapian::Stopper *s = xapian_stopper_get_internal (stopper);
  // Asks the engine object and not the class method, so one path serves both kinds: a
  // SimpleStopper looks in its word list, a GenericStopper comes back to the subclass's
  // is_stop_term. An engine exception yields FALSE.
  return tirmol_guarded (G_STRFUNC, FALSE, [&] { return (*s) (term) ? TRUE : FALSE; });
}

char *
xapian_stopper_get_description (XapianStopper *stopper)
{
  g_return_val_if_fail (XAPIAN_IS_STOPPER (stopper), NULL);
  Xapian::Stopper *s = xapian_stopper_get_internal (stopper);
  return tirmol_guarded (G_STRFUNC, (char *) NULL, [&] { return tirmol_strdup (s->get_description ()); });
}

/* XapianSimpleStopper.  */

G_DEFINE_TYPE (XapianSimpleStopper, xapian_simple_stopper, XAPIAN_TYPE_STOPPER)

static void
xapian_simple_stopper_class_init (XapianSimpleStopperClass *)
{
}

static void
xapian_simple_stopper_init (XapianSimpleStopper *stopper)
{
  // Must happen in instance init, ahead of xapian_stopper_constructed, which would otherwise
  // install the callback adapter.
  xapian_stopper_set_internal (XAPIAN_STOPPER (stopper), new Xapian::SimpleStopper ());
}

XapianSimpleStopper *
xapian_simple_stopper_new (void)
{
  return static_cast<XapianSimpleStopper *> (g_object_new (XAPIAN_TYPE_SIMPLE_STOPPER, NULL));
}

void
xapian_simple_stopper_add (XapianSimpleStopper *stopper, const gchar *word)
{
  g_return_if_fail (XAPIAN_IS_SIMPLE_STOPPER (stopper));
  g_return_if_fail (word != NULL);
  // The downcast relies on instance init having installed a Xapian::SimpleStopper. Giving such an
  // object another kind of stopper through xapian_stopper_set_internal would break it.
  auto *s = static_cast<Xapian::SimpleStopper *> (xapian_stopper_get_internal (XAPIAN_STOPPER (stopper)));
  tirmol_guarded_void (G_STRFUNC, [&] { s->add (word); });
}

/* XapianTermGenerator.  */

typedef struct {
  // Owned engine object, created in instance init and deleted in finalize, so it outlives the
  // references dropped in dispose.
  Xapian::TermGenerator *generator;
  // This and the stemmer and document below are counted references, NULL until set. They let the
  // properties return the same wrapper objects that the caller passed in.
  XapianWritableDatabase *database;
  XapianStem *stemmer;
  // Last strategy handed to the engine, kept here to answer property reads and to skip a change
  // that changes nothing.
  XapianStemStrategy strategy;
  XapianDocument *document;
} XapianTermGeneratorPrivate;

enum {
  PROP_TG_0,
  PROP_TG_STEMMER,
  PROP_TG_STEMMING_STRATEGY,
  PROP_TG_DATABASE,
  PROP_TG_DOCUMENT,
  PROP_TG_FLAGS,
  N_TG_PROPS
};

static GParamSpec *generator_props[N_TG_PROPS];

G_DEFINE_TYPE_WITH_PRIVATE (XapianTermGenerator, xapian_term_generator, G_TYPE_OBJECT)

static XapianTermGeneratorPrivate *
generator_priv (XapianTermGenerator *generator)
{
  return static_cast<XapianTermGeneratorPrivate *> (xapian_term_generator_get_instance_private (generator));
}

// Forwards to the public setters, so a property write gets the same argument checks, engine update
// and change notification as a direct call. Writing NULL to an object property therefore fails the
// setter's type check and keeps the old value.
static void
xapian_term_generator_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  XapianTermGenerator *generator = XAPIAN_TERM_GENERATOR (object);
  switch (prop_id)
    {
    case PROP_TG_STEMMER:
      xapian_term_generator_set_stemmer (generator, static_cast<XapianStem *> (g_value_get_object (value)));
      break;
    case PROP_TG_STEMMING_STRATEGY:
      xapian_term_generator_set_stemming_strategy (generator, XapianStemStrategy (g_value_get_enum (value)));
      break;
    case PROP_TG_DATABASE:
      xapian_term_generator_set_database (
          generator, static_cast<XapianWritableDatabase *> (g_value_get_object (value)));
      break;
    case PROP_TG_DOCUMENT:
      xapian_term_generator_set_document (
          generator, static_cast<XapianDocument *> (g_value_get_object (value)));
      break;
    case PROP_TG_FLAGS:
      xapian_term_generator_set_flags (generator, XapianTermGeneratorFeature (g_value_get_flags (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
xapian_term_generator_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  XapianTermGeneratorPrivate *priv = generator_priv (XAPIAN_TERM_GENERATOR (object));
  switch (prop_id)
    {
    case PROP_TG_STEMMER:
      g_value_set_object (value, priv->stemmer);
      break;
    case PROP_TG_STEMMING_STRATEGY:
      g_value_set_enum (value, priv->strategy);
      break;
    case PROP_TG_DATABASE:
      g_value_set_object (value, priv->database);
      break;
    case PROP_TG_DOCUMENT:
      g_value_set_object (value, priv->document);
      break;
    // "flags" has no case above since it is installed as write-only; GObject refuses a read of it
    // before reaching this function.
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

// Dispose may run more than once. g_clear_object sets each pointer to NULL after releasing it, so
// a second run finds nothing to release.
static void
xapian_term_generator_dispose (GObject *object)
{
  XapianTermGeneratorPrivate *priv = generator_priv (XAPIAN_TERM_GENERATOR (object));
  g_clear_object (&priv->stemmer);
  g_clear_object (&priv->database);
  g_clear_object (&priv->document);
  G_OBJECT_CLASS (xapian_term_generator_parent_class)->dispose (object);
}

static void
xapian_term_generator_finalize (GObject *object)
{
  delete generator_priv (XAPIAN_TERM_GENERATOR (object))->generator;
  G_OBJECT_CLASS (xapian_term_generator_parent_class)->finalize (object);
}

static void
xapian_term_generator_class_init (XapianTermGeneratorClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = xapian_term_generator_set_property;
  gobject_class->get_property = xapian_term_generator_get_property;
  gobject_class->dispose = xapian_term_generator_dispose;
  gobject_class->finalize = xapian_term_generator_finalize;

  const GParamFlags rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  generator_props[PROP_TG_STEMMER] = g_param_spec_object (
      "stemmer", "Stemmer", "The XapianStem instance used to stem data", XAPIAN_TYPE_STEM, rw);
  generator_props[PROP_TG_STEMMING_STRATEGY] = g_param_spec_enum ("stemming-strategy", "Stemming Strategy",
      "The stemming strategy to use with the stemmer", XAPIAN_TYPE_STEM_STRATEGY,
      XAPIAN_STEM_STRATEGY_STEM_NONE, rw);
  generator_props[PROP_TG_DATABASE] = g_param_spec_object (
      "database", "Database", "The database used store the indexed data", XAPIAN_TYPE_WRITABLE_DATABASE, rw);
  generator_props[PROP_TG_DOCUMENT]
      = g_param_spec_object ("document", "Document", "The current document", XAPIAN_TYPE_DOCUMENT, rw);
  // Write-only: the wrapper keeps no copy of the flags that it could report.
  generator_props[PROP_TG_FLAGS] = g_param_spec_flags ("flags", "Flags", "Flags affecting the term generator",
      XAPIAN_TYPE_TERM_GENERATOR_FEATURE, 0, GParamFlags (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (gobject_class, N_TG_PROPS, generator_props);
}

static void
xapian_term_generator_init (XapianTermGenerator *generator)
{
  XapianTermGeneratorPrivate *priv = generator_priv (generator);
  priv->generator = new Xapian::TermGenerator ();
  /* The stored strategy starts as "none": the engine is told so, so that
     the property and what the generator does agree.  */
  priv->strategy = XAPIAN_STEM_STRATEGY_STEM_NONE;
  priv->generator->set_stemming_strategy (Xapian::TermGenerator::STEM_NONE);
}

XapianTermGenerator *
xapian_term_generator_new (void)
{
  return static_cast<XapianTermGenerator *> (g_object_new (XAPIAN_TYPE_TERM_GENERATOR, NULL));
}

// Makes SLOT hold a counted reference to VALUE, which must not be NULL. Returns false, with the
// counts untouched, when it is the same object already; the setters use that to skip both the
// engine call and the notification.
template <typename T>
static bool
swap_reference (T **slot, T *value)
{
  if (*slot == value)
    return false;
  if (*slot)
    g_object_unref (*slot);
  *slot = static_cast<T *> (g_object_ref (value));
  return true;
}

void
xapian_term_generator_set_stemmer (XapianTermGenerator *generator, XapianStem *stemmer)
{
  g_return_if_fail (XAPIAN_IS_TERM_GENERATOR (generator));
  g_return_if_fail (XAPIAN_IS_STEM (stemmer));
  XapianTermGeneratorPrivate *priv = generator_priv (generator);
  Xapian::Stem *engine = xapian_stem_get_internal (stemmer);
  // The engine pointer is tested first, so a stemmer whose init step failed is ignored and doesn't
  // displace the one in use.
  if (!engine || !swap_reference (&priv->stemmer, stemmer))
    return;
  tirmol_guarded_void (G_STRFUNC, [&] { priv->generator->set_stemmer (*engine); });
  g_object_notify_by_pspec (G_OBJECT (generator), generator_props[PROP_TG_STEMMER]);
}

// Maps the C enumeration to the engine's by position: the table must list the strategies in the
// numeric order of XapianStemStrategy. The index isn't checked here, so callers must pass a valid
// member, as the setter below makes sure of.
Xapian::TermGenerator::stem_strategy
tirmol_term_generator_strategy (XapianStemStrategy strategy)
{
  static const Xapian::TermGenerator::stem_strategy strategies[] = { Xapian::TermGenerator::STEM_NONE,
    Xapian::TermGenerator::STEM_SOME, Xapian::TermGenerator::STEM_ALL, Xapian::TermGenerator::STEM_ALL_Z };
  return strategies[strategy];
}

void
xapian_term_generator_set_stemming_strategy (XapianTermGenerator *generator, XapianStemStrategy strategy)
{
  g_return_if_fail (XAPIAN_IS_TERM_GENERATOR (generator));
  g_return_if_fail (
      strategy >= XAPIAN_STEM_STRATEGY_STEM_NONE && strategy <= XAPIAN_STEM_STRATEGY_STEM_ALL_Z);
  XapianTermGeneratorPrivate *priv = generator_priv (generator);
  if (priv->strategy == strategy)
    return;
  priv->strategy = strategy;
  priv->generator->set_stemming_strategy (tirmol_term_generator_strategy (strategy));
  g_object_notify_by_pspec (G_OBJECT (generator), generator_props[PROP_TG_STEMMING_STRATEGY]);
}

void
xapian_term_generator_set_database (XapianTermGenerator *generator, XapianWritableDatabase *database)
{
  g_return_if_fail (XAPIAN_IS_TERM_GENERATOR (generator));
  g_return_if_fail (XAPIAN_IS_WRITABLE_DATABASE (database));
  XapianTermGeneratorPrivate *priv = generator_priv (generator);
  Xapian::WritableDatabase *engine = xapian_writable_database_get_internal (database);
  // As with the stemmer, a database without an engine object is turned away before the stored
  // reference changes.
  if (!engine || !swap_reference (&priv->database, database))
    return;
  tirmol_guarded_void (G_STRFUNC, [&] { priv->generator->set_database (*engine); });
  g_object_notify_by_pspec (G_OBJECT (generator), generator_props[PROP_TG_DATABASE]);
}

void
xapian_term_generator_set_document (XapianTermGenerator *generator, XapianDocument *document)
{
  g_return_if_fail (XAPIAN_IS_TERM_GENERATOR (generator));
  g_return_if_fail (XAPIAN_IS_DOCUMENT (document));
  XapianTermGeneratorPrivate *priv = generator_priv (generator);
  if (!swap_reference (&priv->document, document))
    return;
  // Xapian documents are counted handles, so the engine's copy shares its contents with the
  // caller's wrapper. Terms indexed later therefore appear in the document that was passed in.
  tirmol_guarded_void (
      G_STRFUNC, [&] { priv->generator->set_document (*xapian_document_get_internal (document)); });
  g_object_notify_by_pspec (G_OBJECT (generator), generator_props[PROP_TG_DOCUMENT]);
}

void
xapian_term_generator_set_flags (XapianTermGenerator *generator, XapianTermGeneratorFeature flags)
{
  g_return_if_fail (XAPIAN_IS_TERM_GENERATOR (generator));
  // The engine computes (old & mask) ^ toggle. With a mask of 0 the old flags drop out, so each
  // call replaces the setting: SPELLING turns spelling on, a value without that bit turns it off.
  generator_priv (generator)->generator->set_flags ((flags & XAPIAN_TERM_GENERATOR_FEATURE_SPELLING)
                                                        ? Xapian::TermGenerator::FLAG_SPELLING
                                                        : Xapian::TermGenerator::flags (0),
      Xapian::TermGenerator::flags (0));
}

// Adds the terms of DATA to the current document. WDF_INC is what each occurrence adds to a term's
// within-document frequency, and PREFIX is put before the terms; NULL counts as no prefix, since
// the engine takes a std::string.
void
xapian_term_generator_index_text_full (
    XapianTermGenerator *generator, const char *data, unsigned int wdf_inc, const char *prefix)
{
  g_return_if_fail (XAPIAN_IS_TERM_GENERATOR (generator));
  g_return_if_fail (data != NULL);
  tirmol_guarded_void (G_STRFUNC, [&] {
    generator_priv (generator)->generator->index_text (
        Xapian::Utf8Iterator (data), wdf_inc, prefix ? prefix : "");
  });
}

void
xapian_term_generator_index_text (XapianTermGenerator *generator, const char *data)
{
  // Each occurrence counts once and terms get no prefix. The argument checks are left to the full
  // version.
  xapian_term_generator_index_text_full (generator, data, 1, "");
}
