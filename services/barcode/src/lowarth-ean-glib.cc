// The barcode look-up object: its service and parameters, and the
// synchronous and asynchronous look-ups at either service.
#include "lowarth-private.h"

#include <libxml/parser.h>

#include <cstring>

namespace {

const char *const services[] = {
  "rl-en_US",
  "rl-en_GB",
  "rl-fr_FR",
  "rl-de_DE",
  "rl-es_ES",
  "rl-it_IT",
  "amz-ca",
  "amz-cn",
  "amz-co.uk",
  "amz-com",
  "amz-de",
  "amz-es",
  "amz-fr",
  "amz-it",
  "amz-jp",
};

gboolean
service_is_valid (const char *service)
{
  for (const char *s : services)
    if (g_strcmp0 (s, service) == 0)
      return TRUE;
  return FALSE;
}

bool
is_barcode_service (LowarthEan *ean)
{
  return g_str_has_prefix (ean->priv->service, "rl-");
}

enum {
  PROP_0,
  PROP_SERVICE,
  PROP_PARAMETERS,
  N_PROPS
};

GParamSpec *props[N_PROPS];

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (LowarthEan, lowarth_ean, G_TYPE_OBJECT)

static void
lowarth_ean_finalize (GObject *object)
{
  LowarthEanPrivate *priv = LOWARTH_EAN (object)->priv;
  g_free (priv->service);
  g_free (priv->search_server);
  g_free (priv->access_key);
  g_free (priv->private_key);
  g_free (priv->associate_tag);
  G_OBJECT_CLASS (lowarth_ean_parent_class)->finalize (object);
}

static void
lowarth_ean_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case PROP_SERVICE:
      g_value_set_string (value, LOWARTH_EAN (object)->priv->service);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lowarth_ean_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LowarthEanPrivate *priv = LOWARTH_EAN (object)->priv;
  switch (id)
    {
      case PROP_SERVICE: {
        const char *service = g_value_get_string (value);
        if (!service_is_valid (service))
          {
            g_warning ("Invalid service '%s'", service ? service : "(null)");
            break;
          }
        g_free (priv->service);
        priv->service = g_strdup (service);
        break;
      }
      case PROP_PARAMETERS: {
        auto *parameters = static_cast<GHashTable *> (g_value_get_boxed (value));
        if (!parameters)
          break;
        std::pair<char **, const char *> fields[] = {
          { &priv->access_key, "access-key" },
          { &priv->private_key, "private-key" },
          { &priv->associate_tag, "associate-tag" },
        };
        for (auto &[field, key] : fields)
          {
            g_free (*field);
            *field = g_strdup (static_cast<const char *> (g_hash_table_lookup (parameters, key)));
          }
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lowarth_ean_class_init (LowarthEanClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = lowarth_ean_finalize;
  object_class->get_property = lowarth_ean_get_property;
  object_class->set_property = lowarth_ean_set_property;
  props[PROP_SERVICE] = g_param_spec_string ("service", "service name", "service identifier", "rl-en_US",
      GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS));
  props[PROP_PARAMETERS] = g_param_spec_boxed ("parameters", "service parameters", "service parameters",
      G_TYPE_HASH_TABLE, GParamFlags (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (object_class, N_PROPS, props);
}

static void
lowarth_ean_init (LowarthEan *ean)
{
  ean->priv = static_cast<LowarthEanPrivate *> (lowarth_ean_get_instance_private (ean));
  ean->priv->service = g_strdup ("rl-en_US");
}

LowarthEan *
lowarth_ean_new (const char *service)
{
  return lowarth_ean_new_full (service, nullptr);
}

LowarthEan *
lowarth_ean_new_full (const char *service, GHashTable *parameters)
{
  g_return_val_if_fail (!service || service_is_valid (service), nullptr);
  return LOWARTH_EAN (g_object_new (
      LOWARTH_TYPE_EAN, "service", service ? service : "rl-en_US", "parameters", parameters, nullptr));
}

/* ---- Answers ---- */

gboolean
lowarth_check_answer (SoupMessage *msg, const char *what, bool reason, GError **error)
{
  if (SOUP_STATUS_IS_SUCCESSFUL (msg->status_code) && msg->response_body->length > 0)
    return TRUE;
  if (reason)
    g_set_error (error, SOUP_HTTP_ERROR, msg->status_code, "%s: %s", what,
        msg->reason_phrase ? msg->reason_phrase : soup_status_get_phrase (msg->status_code));
  else
    g_set_error_literal (error, SOUP_HTTP_ERROR, msg->status_code, what);
  return FALSE;
}

void *
lowarth_read_xml (const char *text, gsize length)
{
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlReadMemory (text, int (length), nullptr, nullptr, options);
  if (!doc)
    doc = xmlReadMemory (text, int (length), nullptr, nullptr, options | XML_PARSE_RECOVER);
  return doc;
}

// A title equal to the barcode: the service knows nothing about it.
static gboolean
finish_title (const char *barcode, char **title, char **image_url, GError **error)
{
  if (g_strcmp0 (*title, barcode) != 0)
    return TRUE;
  g_clear_pointer (title, g_free);
  g_clear_pointer (image_url, g_free);
  g_set_error_literal (error, LOWARTH_ERROR, LOWARTH_ERROR_NO_RESPONSE, "No response for requested barcode");
  return FALSE;
}

/* ---- Synchronous look-ups ---- */

gboolean
lowarth_ean_lookup_sync (LowarthEan *ean, const char *barcode, char **title, char **image_url, GError **error)
{
  g_return_val_if_fail (LOWARTH_IS_EAN (ean), FALSE);
  g_return_val_if_fail (barcode != NULL, FALSE);
  g_return_val_if_fail (title != NULL, FALSE);
  *title = nullptr;
  if (image_url)
    *image_url = nullptr;
  if (!is_barcode_service (ean) && !lowarth_amz_check_parameters (ean, error))
    return FALSE;

  SoupSession *session = lowarth_session_new ();
  char *found = nullptr, *image = nullptr;
  gboolean ok = FALSE;
  if (is_barcode_service (ean))
    {
      if (!ean->priv->logged_in)
        {
          SoupMessage *login = lowarth_rl_login_message ();
          soup_session_send_message (session, login);
          ok = lowarth_check_answer (login, "Could not login to EAN service", false, error)
               && lowarth_rl_read_login (ean, login, error);
          g_object_unref (login);
        }
      else
        ok = TRUE;
      if (ok)
        {
          SoupMessage *search = lowarth_rl_search_message (ean, barcode);
          soup_session_send_message (session, search);
          ok = lowarth_check_answer (search, "Could not query EAN service", false, error)
               && lowarth_rl_read_search (search, &found, &image, error);
          g_object_unref (search);
        }
    }
  else
    {
      SoupMessage *query = lowarth_amz_message (ean, barcode);
      soup_session_send_message (session, query);
      ok = lowarth_check_answer (query, "Could not query EAN service", false, error)
           && lowarth_amz_read (query, &found, &image, error);
      g_object_unref (query);
    }
  g_object_unref (session);
  if (ok)
    ok = finish_title (barcode, &found, &image, error);
  if (!ok)
    return FALSE;
  *title = found;
  if (image_url)
    *image_url = image;
  else
    g_free (image);
  return TRUE;
}

/* ---- Asynchronous look-ups ---- */

namespace {

struct LookupOp {
  LowarthEan *ean;
  SoupSession *session;
  char *barcode;
};

void
lookup_op_free (gpointer data)
{
  auto *op = static_cast<LookupOp *> (data);
  g_object_unref (op->ean);
  g_object_unref (op->session);
  g_free (op->barcode);
  g_free (op);
}

void
complete_lookup (GTask *task, gboolean ok, char *title, char *image, GError *error)
{
  auto *op = static_cast<LookupOp *> (g_task_get_task_data (task));
  if (ok)
    ok = finish_title (op->barcode, &title, &image, &error);
  if (!ok)
    {
      g_free (title);
      g_free (image);
      lowarth_task_return_in_idle (task, nullptr, error);
      return;
    }
  g_object_set_data_full (G_OBJECT (task), "image-url", image, g_free);
  lowarth_task_return_in_idle (task, title, nullptr);
}

void
answer_cb (SoupSession *, SoupMessage *msg, gpointer data)
{
  auto *task = static_cast<GTask *> (data);
  auto *op = static_cast<LookupOp *> (g_task_get_task_data (task));
  GError *error = nullptr;
  char *title = nullptr, *image = nullptr;
  gboolean ok = lowarth_check_answer (msg, "Could not query EAN service", true, &error);
  if (ok)
    ok = is_barcode_service (op->ean) ? lowarth_rl_read_search (msg, &title, &image, &error)
                                      : lowarth_amz_read (msg, &title, &image, &error);
  complete_lookup (task, ok, title, image, error);
}

void
search (GTask *task)
{
  auto *op = static_cast<LookupOp *> (g_task_get_task_data (task));
  soup_session_queue_message (op->session, lowarth_rl_search_message (op->ean, op->barcode), answer_cb, task);
}

void
login_cb (SoupSession *, SoupMessage *msg, gpointer data)
{
  auto *task = static_cast<GTask *> (data);
  auto *op = static_cast<LookupOp *> (g_task_get_task_data (task));
  GError *error = nullptr;
  if (lowarth_check_answer (msg, "Could not login to EAN service", true, &error)
      && lowarth_rl_read_login (op->ean, msg, &error))
    search (task);
  else
    complete_lookup (task, FALSE, nullptr, nullptr, error);
}

} // namespace

void
lowarth_ean_lookup (LowarthEan *ean, const char *barcode, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOWARTH_IS_EAN (ean));
  g_return_if_fail (barcode != NULL);
  GTask *task = g_task_new (ean, nullptr, callback, user_data);
  g_task_set_source_tag (task, reinterpret_cast<gpointer> (lowarth_ean_lookup));
  g_object_set_data_full (G_OBJECT (task), "barcode", g_strdup (barcode), g_free);
  auto *op = g_new0 (LookupOp, 1);
  op->ean = LOWARTH_EAN (g_object_ref (ean));
  op->session = lowarth_session_new ();
  op->barcode = g_strdup (barcode);
  g_task_set_task_data (task, op, lookup_op_free);
  (void) cancellable; // accepted, not used

  if (is_barcode_service (ean))
    {
      if (ean->priv->logged_in)
        search (task);
      else
        soup_session_queue_message (op->session, lowarth_rl_login_message (), login_cb, task);
      return;
    }
  GError *error = nullptr;
  if (!lowarth_amz_check_parameters (ean, &error))
    {
      lowarth_task_return_in_idle (task, nullptr, error);
      return;
    }
  soup_session_queue_message (op->session, lowarth_amz_message (ean, barcode), answer_cb, task);
}

char *
lowarth_ean_lookup_finish (LowarthEan *ean, GAsyncResult *res, char **image_url, GError **error)
{
  g_return_val_if_fail (LOWARTH_IS_EAN (ean), nullptr);
  if (image_url)
    *image_url = nullptr;
  if (!lowarth_check_result (res, ean, reinterpret_cast<gpointer> (lowarth_ean_lookup), "lowarth_ean_lookup"))
    return nullptr;
  auto *title = static_cast<char *> (g_task_propagate_pointer (G_TASK (res), error));
  if (image_url && !g_task_had_error (G_TASK (res)))
    *image_url = g_strdup (static_cast<const char *> (g_object_get_data (G_OBJECT (res), "image-url")));
  return title;
}

char *
lowarth_ean_lookup_get_barcode (LowarthEan *ean, GAsyncResult *res)
{
  g_return_val_if_fail (LOWARTH_IS_EAN (ean), nullptr);
  g_return_val_if_fail (res != NULL, nullptr);
  return g_strdup (static_cast<const char *> (g_object_get_data (G_OBJECT (res), "barcode")));
}
