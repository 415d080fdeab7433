// Conversion between GErrors and XMPP stanza and stream error elements.
#include "muvex/muvex-xmpp-error.h"
#include "muvex/muvex-enumtypes.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstdlib>

namespace {

// Translates errors in both directions between GError values and XMPP error elements. A static
// table indexed by the core error code supplies the description, default type and legacy numeric
// codes. More specific error sets hang off it as domains in a shared list, which
// muvex_xmpp_error_init fills and muvex_xmpp_error_deinit empties. Parsing and serialising both
// search that list, so a domain must be registered before its errors can be recognised or written.
// An error domain's quark string doubles as the XML namespace of its elements, which lets one
// number serve for both comparisons.
struct XmppErrorInfo {
  const gchar *description;
  MuvexXmppErrorType type;
  // The first code is the one written to outgoing errors; the others are accepted on input too. A
  // zero ends the list early, but a row may fill all three places and then has no zero.
  guint16 legacy_errors[3];
};

// Rows are found by casting the error code to an index, so their order must match the enum's
// values. Row 0 is also the fallback condition.
const XmppErrorInfo xmpp_errors[NUM_MUVEX_XMPP_ERRORS] = {
  { "application-specific condition", MUVEX_XMPP_ERROR_TYPE_CANCEL, { 500, 0 } },
  { "the recipient or server is redirecting requests for this information "
    "to another entity",
      MUVEX_XMPP_ERROR_TYPE_MODIFY, { 302, 0 } },
  { "the recipient or server can no longer be contacted at this address", MUVEX_XMPP_ERROR_TYPE_MODIFY,
      { 302, 0 } },
  { "the sender has sent XML that is malformed or that cannot be processed", MUVEX_XMPP_ERROR_TYPE_MODIFY,
      { 400, 0 } },
  { "the recipient or server understood the request but was not expecting "
    "it at this time",
      MUVEX_XMPP_ERROR_TYPE_WAIT, { 400, 0 } },
  { "the sending entity has provided or communicated an XMPP address or "
    "aspect thereof (e.g., a resource identifier) that does not adhere to "
    "the syntax defined in Addressing Scheme (Section 3)",
      MUVEX_XMPP_ERROR_TYPE_MODIFY, { 400, 0 } },
  { "the sender must provide proper credentials before being allowed to "
    "perform the action, or has provided improper credentials",
      MUVEX_XMPP_ERROR_TYPE_AUTH, { 401, 0 } },
  { "the requesting entity is not authorized to access the requested "
    "service because payment is required",
      MUVEX_XMPP_ERROR_TYPE_AUTH, { 402, 0 } },
  { "the requesting entity does not possess the required permissions to "
    "perform the action",
      MUVEX_XMPP_ERROR_TYPE_AUTH, { 403, 0 } },
  { "the addressed JID or item requested cannot be found", MUVEX_XMPP_ERROR_TYPE_CANCEL, { 404, 0 } },
  { "the intended recipient is temporarily unavailable", MUVEX_XMPP_ERROR_TYPE_WAIT, { 404, 0 } },
  { "a remote server or service specified as part or all of the JID of the "
    "intended recipient does not exist",
      MUVEX_XMPP_ERROR_TYPE_CANCEL, { 404, 0 } },
  { "the recipient or server does not allow any entity to perform the "
    "action",
      MUVEX_XMPP_ERROR_TYPE_CANCEL, { 405, 0 } },
  { "the recipient or server understands the request but is refusing to "
    "process it because it does not meet criteria defined by the recipient "
    "or server (e.g., a local policy regarding acceptable words in "
    "messages)",
      MUVEX_XMPP_ERROR_TYPE_MODIFY, { 406, 0 } },
  { "the requesting entity is not authorized to access the requested "
    "service because registration is required",
      MUVEX_XMPP_ERROR_TYPE_AUTH, { 407, 0 } },
  { "the requesting entity is not authorized to access the requested "
    "service because a subscription is required",
      MUVEX_XMPP_ERROR_TYPE_AUTH, { 407, 0 } },
  { "a remote server or service specified as part or all of the JID of the "
    "intended recipient (or required to fulfill a request) could not be "
    "contacted within a reasonable amount of time",
      MUVEX_XMPP_ERROR_TYPE_WAIT, { 504, 408, 0 } },
  { "access cannot be granted because an existing resource or session "
    "exists with the same name or address",
      MUVEX_XMPP_ERROR_TYPE_CANCEL, { 409, 0 } },
  { "the server could not process the stanza because of a misconfiguration "
    "or an otherwise-undefined internal server error",
      MUVEX_XMPP_ERROR_TYPE_WAIT, { 500, 0 } },
  { "the server or recipient lacks the system resources necessary to "
    "service the request",
      MUVEX_XMPP_ERROR_TYPE_WAIT, { 500, 0 } },
  { "the feature requested is not implemented by the recipient or server "
    "and therefore cannot be processed",
      MUVEX_XMPP_ERROR_TYPE_CANCEL, { 501, 0 } },
  { "the server or recipient does not currently provide the requested "
    "service",
      MUVEX_XMPP_ERROR_TYPE_CANCEL, { 503, 502, 510 } },
  { "the entity has violated some local service policy (e.g., a message "
    "contains words that are prohibited by the service)",
      MUVEX_XMPP_ERROR_TYPE_MODIFY, { 406, 0 } },
};

// Indexed by the domain's error code, like the core table. With FALSE in the third column,
// muvex_stanza_error_to_node ignores the type beside it and takes the core condition's own type.
MuvexXmppErrorSpecialization jingle_errors[] = {
  { "The request cannot occur at this point in the state machine (e.g., "
    "session-initiate after session-accept).",
      MUVEX_XMPP_ERROR_UNEXPECTED_REQUEST, FALSE, MUVEX_XMPP_ERROR_TYPE_CANCEL },
  { "The request is rejected because it was sent while the initiator was "
    "awaiting a reply on a similar request.",
      MUVEX_XMPP_ERROR_CONFLICT, FALSE, MUVEX_XMPP_ERROR_TYPE_CANCEL },
  { "The 'sid' attribute specifies a session that is unknown to the "
    "recipient (e.g., no longer live according to the recipient's state "
    "machine because the recipient previously terminated the session).",
      MUVEX_XMPP_ERROR_ITEM_NOT_FOUND, FALSE, MUVEX_XMPP_ERROR_TYPE_CANCEL },
  { "The recipient does not support the informational payload of a "
    "session-info action.",
      MUVEX_XMPP_ERROR_FEATURE_NOT_IMPLEMENTED, FALSE, MUVEX_XMPP_ERROR_TYPE_CANCEL },
};

// TRUE makes the row's type win over that of the core condition, so the two rows share one core
// condition yet are sent with different types, cancel and modify.
MuvexXmppErrorSpecialization si_errors[] = {
  { "None of the available streams are acceptable.", MUVEX_XMPP_ERROR_BAD_REQUEST, TRUE,
      MUVEX_XMPP_ERROR_TYPE_CANCEL },
  { "The profile is not understood or invalid. The profile MAY supply a "
    "profile-specific error condition.",
      MUVEX_XMPP_ERROR_BAD_REQUEST, TRUE, MUVEX_XMPP_ERROR_TYPE_MODIFY },
};

// Filled in by muvex_xmpp_error_init, since quarks and GTypes are known only at run time.
MuvexXmppErrorDomain jingle_domain = { 0, 0, NULL };
MuvexXmppErrorDomain si_domain = { 0, 0, NULL };

// Holds borrowed pointers: the list owns its links but not the domains.
GList *registered_domains = NULL;

MuvexXmppErrorDomain *
xmpp_error_find_domain (GQuark domain)
{
  for (GList *l = registered_domains; l != NULL; l = l->next)
    {
      MuvexXmppErrorDomain *d = static_cast<MuvexXmppErrorDomain *> (l->data);
      // A parsed node's namespace may be a peer's own number instead of a quark, so the comparison
      // goes through the helper and not "==". The newest registration is met first.
      if (_muvex_node_ns_equal (d->domain, domain))
        return d;
    }
  return NULL;
}

gboolean
enum_has_value (GType enum_type, gint value)
{
  return muvex_enum_to_nick (enum_type, value) != NULL;
}

MuvexXmppError
xmpp_error_from_code (const gchar *code_str, MuvexXmppErrorType *type)
{
  // On this and every other path without a match *type is left untouched, so the caller must
  // preset it.
  if (code_str == NULL)
    return MUVEX_XMPP_ERROR_UNDEFINED_CONDITION;

  /* The code comes from the peer: a value beyond the int range must not
   * wrap around onto one of the legacy codes. */
  gint64 parsed = g_ascii_strtoll (code_str, NULL, 10);
  // Text without leading digits parses as 0 and ends here too. The upper bound is that of the
  // table's guint16 codes: 4294967700, which is 2^32 + 404, is refused instead of being cut down
  // to 404.
  if (parsed <= 0 || parsed > G_MAXUINT16)
    return MUVEX_XMPP_ERROR_UNDEFINED_CONDITION;
  gint code = static_cast<gint> (parsed);
  // Row 0 is skipped because it lists 500 as well; starting there would hide the internal server
  // error row, whose type is wait. Where rows share a code the first wins: 302 gives row 1, never
  // row 2.
  for (guint i = 1; i < NUM_MUVEX_XMPP_ERRORS; i++)
    {
      for (guint j = 0; j < 3; j++)
        {
          guint16 legacy = xmpp_errors[i].legacy_errors[j];
          if (legacy == 0)
            break;
          if (legacy == code)
            {
              if (type != NULL)
                *type = xmpp_errors[i].type;
              return static_cast<MuvexXmppError> (i);
            }
        }
    }

  return MUVEX_XMPP_ERROR_UNDEFINED_CONDITION;
}

} // namespace

extern "C" {

GQuark
muvex_xmpp_error_quark (void)
{
  return g_quark_from_static_string (MUVEX_NS_XMPP_STANZAS);
}

GQuark
muvex_xmpp_stream_error_quark (void)
{
  return g_quark_from_static_string (MUVEX_NS_STREAMS);
}

GQuark
muvex_jingle_error_quark (void)
{
  return g_quark_from_static_string (MUVEX_NS_JINGLE_ERRORS);
}

GQuark
muvex_si_error_quark (void)
{
  return g_quark_from_static_string (MUVEX_NS_SI);
}

const gchar *
muvex_xmpp_error_string (MuvexXmppError error)
{
  return muvex_enum_to_nick (MUVEX_TYPE_XMPP_ERROR, error);
}

const gchar *
muvex_xmpp_error_description (MuvexXmppError error)
{
  // The unsigned cast lets one comparison reject negative values as well: -1 becomes 4294967295.
  if (static_cast<guint> (error) < NUM_MUVEX_XMPP_ERRORS)
    return xmpp_errors[error].description;
  return NULL;
}

// The domain is not copied and must stay valid until muvex_xmpp_error_deinit. Its codes array
// needs a row for every value of its enum, as serialising indexes it by error code.
void
muvex_xmpp_error_register_domain (MuvexXmppErrorDomain *domain)
{
  registered_domains = g_list_prepend (registered_domains, domain);
}

void
muvex_xmpp_error_init (void)
{
  // A list with entries counts as initialised, so a repeated call adds no duplicates. For the same
  // reason, other domains have to be registered after this call, not before it.
  if (registered_domains != NULL)
    return;

  // The static struct keeps its values across a deinit, so a later init just links it in again.
  if (jingle_domain.domain == 0)
    {
      jingle_domain.domain = MUVEX_JINGLE_ERROR;
      jingle_domain.enum_type = MUVEX_TYPE_JINGLE_ERROR;
      jingle_domain.codes = jingle_errors;
    }
  muvex_xmpp_error_register_domain (&jingle_domain);

  if (si_domain.domain == 0)
    {
      si_domain.domain = MUVEX_SI_ERROR;
      si_domain.enum_type = MUVEX_TYPE_SI_ERROR;
      si_domain.codes = si_errors;
    }
  muvex_xmpp_error_register_domain (&si_domain);
}

void
muvex_xmpp_error_deinit (void)
{
  g_list_free (registered_domains);
  // Lets a later init register the domains again and keeps lookups off the freed links.
  registered_domains = NULL;
}

const gchar *
muvex_xmpp_stanza_error_to_string (GError *error)
{
  g_return_val_if_fail (error != NULL, NULL);

  if (error->domain == MUVEX_XMPP_ERROR)
    return muvex_xmpp_error_string (static_cast<MuvexXmppError> (error->code));

  MuvexXmppErrorDomain *domain = xmpp_error_find_domain (error->domain);
  // An unregistered domain yields NULL, so callers must be ready for it.
  if (domain == NULL)
    return NULL;
  return muvex_enum_to_nick (domain->enum_type, error->code);
}

// Any of the four outputs may be NULL. As g_set_error_literal requires, *core and *specialized
// must be NULL on entry; *specialized stays so when no registered condition is found. The node
// returned through specialized_node still belongs to the error's tree.
void
muvex_xmpp_error_extract (MuvexNode *error, MuvexXmppErrorType *type, GError **core, GError **specialized,
    MuvexNode **specialized_node)
{
  g_return_if_fail (error != NULL);
  g_return_if_fail (!muvex_strdiff (error->name, "error"));

  // Remembers that the peer gave a valid type, which must outrank one derived from the legacy
  // code.
  gboolean type_settled = FALSE;
  if (type != NULL)
    {
      gint t;
      if (muvex_enum_from_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, muvex_node_get_attribute (error, "type"), &t))
        {
          *type = static_cast<MuvexXmppErrorType> (t);
          type_settled = TRUE;
        }
      else
        {
          *type = MUVEX_XMPP_ERROR_TYPE_CANCEL;
        }
    }

  GQuark stanzas_ns = MUVEX_XMPP_ERROR;
  const gchar *message = NULL;
  gboolean have_core = FALSE;
  gint core_code = MUVEX_XMPP_ERROR_UNDEFINED_CONDITION;
  MuvexNode *specialized_child = NULL;
  MuvexXmppErrorDomain *specialized_domain = NULL;
  gint specialized_code = 0;

  for (GSList *l = error->children; l != NULL; l = l->next)
    {
      MuvexNode *child = static_cast<MuvexNode *> (l->data);

      if (_muvex_node_ns_equal (child->ns, stanzas_ns))
        {
          // The last text element wins, whereas the first recognised condition does. An unknown
          // name leaves have_core FALSE, so a later sibling can still match.
          if (!muvex_strdiff (child->name, "text"))
            message = child->content;
          else if (!have_core)
            have_core = muvex_enum_from_nick (MUVEX_TYPE_XMPP_ERROR, child->name, &core_code);
        }
      else if (specialized_child == NULL)
        {
          // Only the first child from another namespace is considered. It is handed back even if
          // its domain or name is unknown, so the caller can interpret it.
          specialized_child = child;
          MuvexXmppErrorDomain *d = xmpp_error_find_domain (child->ns);
          if (d != NULL && muvex_enum_from_nick (d->enum_type, child->name, &specialized_code))
            specialized_domain = d;
        }
    }

  if (!have_core)
    {
      // The numeric code matters only when no condition element was recognised. An error with just
      // code="408" becomes the remote timeout condition with type wait; adding type="cancel" keeps
      // cancel.
      MuvexXmppErrorType code_type = MUVEX_XMPP_ERROR_TYPE_CANCEL;
      core_code = xmpp_error_from_code (muvex_node_get_attribute (error, "code"), &code_type);
      if (type != NULL && !type_settled)
        *type = code_type;
    }

  // g_set_error_literal needs a message that is not NULL.
  if (message == NULL)
    message = "";

  g_set_error_literal (core, MUVEX_XMPP_ERROR, core_code, message);

  if (specialized_domain != NULL)
    g_set_error_literal (specialized, specialized_domain->domain, specialized_code, message);

  if (specialized_node != NULL)
    *specialized_node = specialized_child;
}

MuvexNode *
muvex_stanza_error_to_node (const GError *error, MuvexNode *parent_node)
{
  g_return_val_if_fail (parent_node != NULL, NULL);

  // The element is attached before the checks below, so a failed one returns it bare, already
  // inside parent_node.
  MuvexNode *error_node = muvex_node_add_child (parent_node, "error");

  g_return_val_if_fail (error != NULL, error_node);

  MuvexXmppError core;
  MuvexXmppErrorType type;
  MuvexXmppErrorDomain *domain = NULL;

  if (error->domain == MUVEX_XMPP_ERROR)
    {
      g_return_val_if_fail (static_cast<guint> (error->code) < NUM_MUVEX_XMPP_ERRORS, error_node);
      core = static_cast<MuvexXmppError> (error->code);
      type = xmpp_errors[core].type;
    }
  else
    {
      domain = xmpp_error_find_domain (error->domain);
      g_return_val_if_fail (domain != NULL, error_node);
      // Must come before the codes lookup, which uses the error code as an array index.
      g_return_val_if_fail (enum_has_value (domain->enum_type, error->code), error_node);

      MuvexXmppErrorSpecialization *spec = &domain->codes[error->code];
      core = spec->specializes;
      type = spec->override_type ? spec->type : xmpp_errors[core].type;
    }

  // A remote timeout is sent as 504, never 408. Since conditions share codes, the number alone may
  // be ambiguous; the condition element added below is what identifies it exactly.
  gchar *code = g_strdup_printf ("%d", xmpp_errors[core].legacy_errors[0]);
  muvex_node_set_attribute (error_node, "code", code);
  g_free (code);
  muvex_node_set_attribute (error_node, "type", muvex_enum_to_nick (MUVEX_TYPE_XMPP_ERROR_TYPE, type));

  muvex_node_add_child_ns (error_node, muvex_xmpp_error_string (core), MUVEX_NS_XMPP_STANZAS);

  // The specialised element goes beside the core one, so a receiver that does not know this domain
  // can still act on the core condition.
  if (domain != NULL)
    muvex_node_add_child_ns (
        error_node, muvex_enum_to_nick (domain->enum_type, error->code), g_quark_to_string (domain->domain));

  // An empty message adds no text element; muvex_xmpp_error_extract turns the missing text back
  // into an empty string.
  if (error->message != NULL && *error->message != '\0')
    muvex_node_add_child_with_content_ns (error_node, "text", error->message, MUVEX_NS_XMPP_STANZAS);

  return error_node;
}

GError *
muvex_xmpp_stream_error_from_node (MuvexNode *error)
{
  // Stays the result when no child names a known stream error.
  gint code = MUVEX_XMPP_STREAM_ERROR_UNKNOWN;
  GQuark streams_ns = MUVEX_XMPP_STREAM_ERROR;

  for (GSList *l = error->children; l != NULL; l = l->next)
    {
      MuvexNode *child = static_cast<MuvexNode *> (l->data);
      gint value;
      if (_muvex_node_ns_equal (child->ns, streams_ns)
          && muvex_enum_from_nick (MUVEX_TYPE_XMPP_STREAM_ERROR, child->name, &value))
        {
          code = value;
          break;
        }
    }

  // Looked up separately from the loop, which stops at the first known condition, so the text may
  // stand before or after it.
  const gchar *message = muvex_node_get_content_from_child_ns (error, "text", MUVEX_NS_STREAMS);

  // The caller owns the returned error and frees it with g_error_free.
  return g_error_new_literal (MUVEX_XMPP_STREAM_ERROR, code, message != NULL ? message : "");
}

} // extern "C"
