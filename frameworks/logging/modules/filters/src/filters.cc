// Filters that can be chained on any appender.
#include <xelumin/xeltor-filters.h>

#include <cstring>

// Implements four filters that judge a logging event by returning accept, deny or neutral from the
// decide hook of their class. Three of them hold settings that arrive through write-only GObject
// properties and are read again at each decision; the fourth has no state. A criterion that is
// unset, or that the event has no data for, never causes a denial by itself. The types are
// dynamic, so the module entry point at the end has to register them before any can be
// instantiated.
#define WRITE_ONLY static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_STATIC_STRINGS)

// A level-valued property: the text names the level, nothing clears it.
static void
set_level (XeltorLevel **slot, const GValue *value)
{
  // A NULL string leaves the slot empty, which the decide functions treat as "not configured".
  // Otherwise the slot holds a reference of its own, released by the next set or by dispose.
  const char *text = g_value_get_string (value);
  g_clear_object (slot);
  if (text)
    *slot = XELTOR_LEVEL (g_object_ref (xeltor_level_string_to_level (text)));
}

// ---- Deny all -------------------------------------------------------------

typedef struct {
  XeltorFilter parent_instance;
} XeltorDenyAllFilter;
// No hooks are added, so the base class struct serves under the name that G_DEFINE_DYNAMIC_TYPE
// expects. That is also why class_init can assign klass->decide without a cast. The other filters
// do the same.
typedef XeltorFilterClass XeltorDenyAllFilterClass;
G_DEFINE_DYNAMIC_TYPE (XeltorDenyAllFilter, xeltor_deny_all_filter, XELTOR_TYPE_FILTER)
static int
deny_all_decide (XeltorFilter *, XeltorLoggingEvent *)
{
  return XELTOR_FILTER_DENY;
}
static void
xeltor_deny_all_filter_class_init (XeltorDenyAllFilterClass *klass)
{
  klass->decide = deny_all_decide;
}
// G_DEFINE_DYNAMIC_TYPE requires this function; it is empty because class_init allocates nothing
// that would need releasing.
static void
xeltor_deny_all_filter_class_finalize (XeltorDenyAllFilterClass *)
{
}
static void
xeltor_deny_all_filter_init (XeltorDenyAllFilter *)
{
}
void
xeltor_deny_all_filter_register (GTypeModule *module)
{
  xeltor_deny_all_filter_register_type (module);
}

// ---- Level range ----------------------------------------------------------

typedef struct {
  // Must stay the first member: GObject treats the instance as its parent type, and the RANGE
  // macro casts between the two without a runtime check.
  XeltorFilter parent_instance;
  gboolean accept_on_range;
  // Owned references; NULL means that side of the range is open.
  XeltorLevel *level_min;
  XeltorLevel *level_max;
} XeltorLevelRangeFilter;
typedef XeltorFilterClass XeltorLevelRangeFilterClass;
G_DEFINE_DYNAMIC_TYPE (XeltorLevelRangeFilter, xeltor_level_range_filter, XELTOR_TYPE_FILTER)
#define RANGE(o) reinterpret_cast<XeltorLevelRangeFilter *> (o)
enum {
  // GObject reserves property id 0, so the real ids start at 1.
  RANGE_PROP_0,
  RANGE_PROP_MIN,
  RANGE_PROP_MAX,
  RANGE_PROP_ACCEPT
};

static void
range_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorLevelRangeFilter *self = RANGE (object);
  switch (id)
    {
    case RANGE_PROP_MIN:
      set_level (&self->level_min, value);
      break;
    case RANGE_PROP_MAX:
      set_level (&self->level_max, value);
      break;
    case RANGE_PROP_ACCEPT:
      self->accept_on_range = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
// The bounds are tested first and accept_on_range is consulted only for an event that passed both.
// With neither bound set, an event that has a level counts as inside the range.
static int
range_decide (XeltorFilter *base, XeltorLoggingEvent *event)
{
  XeltorLevelRangeFilter *self = RANGE (base);
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  // Returning here also keeps a NULL level out of the comparisons below.
  if (!level)
    return XELTOR_FILTER_NEUTRAL;
  if (self->level_min && !xeltor_level_is_greater_or_equal (level, self->level_min))
    return XELTOR_FILTER_DENY;
  // The upper bound is inclusive, like the lower one: with a maximum whose integer value is 40, a
  // level of 40 passes and 41 is denied.
  if (self->level_max && xeltor_level_to_int (level) > xeltor_level_to_int (self->level_max))
    return XELTOR_FILTER_DENY;
  // FALSE does not turn the range into a deny rule; it gives neutral and so leaves the event
  // undecided. The two match filters differ here, as their flag chooses between accept and deny.
  return self->accept_on_range ? XELTOR_FILTER_ACCEPT : XELTOR_FILTER_NEUTRAL;
}
// Dispose can run more than once on an object. g_clear_object sets each slot to NULL, so a
// repeated run does not drop a reference twice.
static void
range_dispose (GObject *object)
{
  g_clear_object (&RANGE (object)->level_min);
  g_clear_object (&RANGE (object)->level_max);
  G_OBJECT_CLASS (xeltor_level_range_filter_parent_class)->dispose (object);
}
static void
xeltor_level_range_filter_class_init (XeltorLevelRangeFilterClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = range_set_property;
  object_class->dispose = range_dispose;
  klass->decide = range_decide;
  // These properties cannot be read back, which is why no get_property is installed.
  // G_PARAM_STATIC_STRINGS makes GObject keep pointers to the name and description literals
  // instead of copying them.
  g_object_class_install_property (object_class, RANGE_PROP_MIN,
      g_param_spec_string ("level-min", "Minimum Level", "Minimum log level to match", nullptr, WRITE_ONLY));
  g_object_class_install_property (object_class, RANGE_PROP_MAX,
      g_param_spec_string ("level-max", "Maximum Level", "Maximum log level to match", nullptr, WRITE_ONLY));
  g_object_class_install_property (object_class, RANGE_PROP_ACCEPT,
      g_param_spec_boolean (
          "accept-on-range", "Accept on Range", "Accept or deny on log level range match", TRUE, WRITE_ONLY));
}
static void
xeltor_level_range_filter_class_finalize (XeltorLevelRangeFilterClass *)
{
}
static void
xeltor_level_range_filter_init (XeltorLevelRangeFilter *self)
{
  // The TRUE default in the param spec is not applied on construction, because the property lacks
  // G_PARAM_CONSTRUCT. This assignment is what sets the initial value, so keep the two in step.
  self->accept_on_range = TRUE;
}
void
xeltor_level_range_filter_register (GTypeModule *module)
{
  xeltor_level_range_filter_register_type (module);
}

// ---- Level match ----------------------------------------------------------

typedef struct {
  XeltorFilter parent_instance;
  gboolean accept_on_match;
  // Owned reference; while it is NULL the filter is neutral for every event.
  XeltorLevel *level_to_match;
} XeltorLevelMatchFilter;
typedef XeltorFilterClass XeltorLevelMatchFilterClass;
G_DEFINE_DYNAMIC_TYPE (XeltorLevelMatchFilter, xeltor_level_match_filter, XELTOR_TYPE_FILTER)
#define LMATCH(o) reinterpret_cast<XeltorLevelMatchFilter *> (o)
enum {
  LMATCH_PROP_0,
  LMATCH_PROP_LEVEL,
  LMATCH_PROP_ACCEPT
};

static void
lmatch_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorLevelMatchFilter *self = LMATCH (object);
  switch (id)
    {
    case LMATCH_PROP_LEVEL:
      set_level (&self->level_to_match, value);
      break;
    case LMATCH_PROP_ACCEPT:
      self->accept_on_match = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
static int
lmatch_decide (XeltorFilter *base, XeltorLoggingEvent *event)
{
  XeltorLevelMatchFilter *self = LMATCH (base);
  XeltorLevel *level = xeltor_logging_event_get_level (event);
  // Both pointers are checked before the comparison, so an unset criterion or an event without a
  // level falls through to neutral. With accept_on_match FALSE, a matching event is denied while
  // the others still stay undecided.
  if (self->level_to_match && level && xeltor_level_equals (level, self->level_to_match))
    return self->accept_on_match ? XELTOR_FILTER_ACCEPT : XELTOR_FILTER_DENY;
  return XELTOR_FILTER_NEUTRAL;
}
static void
lmatch_dispose (GObject *object)
{
  g_clear_object (&LMATCH (object)->level_to_match);
  G_OBJECT_CLASS (xeltor_level_match_filter_parent_class)->dispose (object);
}
static void
xeltor_level_match_filter_class_init (XeltorLevelMatchFilterClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lmatch_set_property;
  object_class->dispose = lmatch_dispose;
  klass->decide = lmatch_decide;
  g_object_class_install_property (object_class, LMATCH_PROP_LEVEL,
      g_param_spec_string ("level-to-match", "Level to Match", "Log level to match", nullptr, WRITE_ONLY));
  g_object_class_install_property (object_class, LMATCH_PROP_ACCEPT,
      g_param_spec_boolean (
          "accept-on-match", "Accept on Match", "Accept or deny on log level match", TRUE, WRITE_ONLY));
}
static void
xeltor_level_match_filter_class_finalize (XeltorLevelMatchFilterClass *)
{
}
static void
xeltor_level_match_filter_init (XeltorLevelMatchFilter *self)
{
  self->accept_on_match = TRUE;
}
void
xeltor_level_match_filter_register (GTypeModule *module)
{
  xeltor_level_match_filter_register_type (module);
}

// ---- String match ---------------------------------------------------------

typedef struct {
  XeltorFilter parent_instance;
  gboolean accept_on_match;
  // Owned copy, freed when replaced and in finalize.
  char *string_to_match;
} XeltorStringMatchFilter;
typedef XeltorFilterClass XeltorStringMatchFilterClass;
G_DEFINE_DYNAMIC_TYPE (XeltorStringMatchFilter, xeltor_string_match_filter, XELTOR_TYPE_FILTER)
#define SMATCH(o) reinterpret_cast<XeltorStringMatchFilter *> (o)
enum {
  SMATCH_PROP_0,
  SMATCH_PROP_STRING,
  SMATCH_PROP_ACCEPT
};

static void
smatch_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  XeltorStringMatchFilter *self = SMATCH (object);
  switch (id)
    {
    case SMATCH_PROP_STRING:
      g_free (self->string_to_match);
      // g_value_dup_string returns NULL for a NULL value, so setting the property to NULL switches
      // matching off.
      self->string_to_match = g_value_dup_string (value);
      break;
    case SMATCH_PROP_ACCEPT:
      self->accept_on_match = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}
static int
smatch_decide (XeltorFilter *base, XeltorLoggingEvent *event)
{
  XeltorStringMatchFilter *self = SMATCH (base);
  const char *message = xeltor_logging_event_get_rendered_message (event);
  // strstr does a case-sensitive, literal substring search: "error" is found in "disk error 5" but
  // not in "Error 5". The NULL checks must come first, as strstr accepts no NULL argument.
  if (message && self->string_to_match && strstr (message, self->string_to_match))
    return self->accept_on_match ? XELTOR_FILTER_ACCEPT : XELTOR_FILTER_DENY;
  return XELTOR_FILTER_NEUTRAL;
}
// The string is plain memory and not an object reference, so it is freed here, where GObject runs
// the code once, and not in dispose.
static void
smatch_finalize (GObject *object)
{
  g_free (SMATCH (object)->string_to_match);
  G_OBJECT_CLASS (xeltor_string_match_filter_parent_class)->finalize (object);
}
static void
xeltor_string_match_filter_class_init (XeltorStringMatchFilterClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = smatch_set_property;
  object_class->finalize = smatch_finalize;
  klass->decide = smatch_decide;
  g_object_class_install_property (object_class, SMATCH_PROP_STRING,
      g_param_spec_string ("string-to-match", "String to Match", "Log string to match", nullptr, WRITE_ONLY));
  g_object_class_install_property (object_class, SMATCH_PROP_ACCEPT,
      g_param_spec_boolean (
          "accept-on-match", "Accept on Match", "Accept or deny on log level match", TRUE, WRITE_ONLY));
}
static void
xeltor_string_match_filter_class_finalize (XeltorStringMatchFilterClass *)
{
}
static void
xeltor_string_match_filter_init (XeltorStringMatchFilter *self)
{
  self->accept_on_match = TRUE;
}
void
xeltor_string_match_filter_register (GTypeModule *module)
{
  xeltor_string_match_filter_register_type (module);
}

// The header declares this function between G_BEGIN_DECLS and G_END_DECLS, so it has C linkage and
// can be looked up by its unmangled name. A new filter type needs its register call added here,
// otherwise its get_type keeps returning 0.
void
xeltor_module_load (GTypeModule *module)
{
  g_type_module_set_name (module, "core-filters");
  xeltor_deny_all_filter_register (module);
  xeltor_level_range_filter_register (module);
  xeltor_level_match_filter_register (module);
  xeltor_string_match_filter_register (module);
}
