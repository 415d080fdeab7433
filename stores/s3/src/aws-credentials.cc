// Credentials and HMAC signing.
#include <xeoptra/aws-credentials.h>

#include <glib/gi18n-lib.h>

#include <cstring>

struct _AwsCredentialsPrivate {
  gchar *access_key;
  gchar *secret_key;
};

namespace {

enum {
  PROP_0,
  PROP_ACCESS_KEY,
  PROP_SECRET_KEY,
  N_PROPS
};

GParamSpec *props[N_PROPS];

/* Overwrites a key before releasing it, so no copy stays in freed memory. */
void
wipe_free (gchar *key)
{
  if (!key)
    return;
  volatile gchar *p = key;
  while (*p)
    *p++ = '\0';
  g_free (key);
}

} // namespace

G_DEFINE_TYPE_WITH_PRIVATE (AwsCredentials, aws_credentials, G_TYPE_OBJECT)

static void
aws_credentials_init (AwsCredentials *self)
{
  self->priv = static_cast<AwsCredentialsPrivate *> (aws_credentials_get_instance_private (self));
  self->priv->access_key = g_strdup ("");
  self->priv->secret_key = g_strdup ("");
}

static void
aws_credentials_finalize (GObject *object)
{
  AwsCredentialsPrivate *priv = AWS_CREDENTIALS (object)->priv;
  wipe_free (priv->access_key);
  wipe_free (priv->secret_key);
  G_OBJECT_CLASS (aws_credentials_parent_class)->finalize (object);
}

static void
aws_credentials_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  AwsCredentials *self = AWS_CREDENTIALS (object);
  switch (id)
    {
    case PROP_ACCESS_KEY:
      aws_credentials_set_access_key (self, g_value_get_string (value));
      break;
    case PROP_SECRET_KEY:
      aws_credentials_set_secret_key (self, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
aws_credentials_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  AwsCredentialsPrivate *priv = AWS_CREDENTIALS (object)->priv;
  switch (id)
    {
    case PROP_ACCESS_KEY:
      g_value_set_string (value, priv->access_key);
      break;
    case PROP_SECRET_KEY:
      g_value_set_string (value, priv->secret_key);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
aws_credentials_class_init (AwsCredentialsClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = aws_credentials_finalize;
  object_class->set_property = aws_credentials_set_property;
  object_class->get_property = aws_credentials_get_property;
  const auto flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  props[PROP_ACCESS_KEY]
      = g_param_spec_string ("access-key", _ ("Access Key"), _ ("Amazon AWS Access Key."), "", flags);
  props[PROP_SECRET_KEY]
      = g_param_spec_string ("secret-key", _ ("Secret Key"), _ ("Amazon AWS Secret Key."), "", flags);
  g_object_class_install_properties (object_class, N_PROPS, props);
}

AwsCredentials *
aws_credentials_new (const gchar *access_key, const gchar *secret_key)
{
  return AWS_CREDENTIALS (
      g_object_new (AWS_TYPE_CREDENTIALS, "access-key", access_key, "secret-key", secret_key, nullptr));
}

const gchar *
aws_credentials_get_access_key (AwsCredentials *credentials)
{
  g_return_val_if_fail (AWS_IS_CREDENTIALS (credentials), nullptr);
  return credentials->priv->access_key;
}

const gchar *
aws_credentials_get_secret_key (AwsCredentials *credentials)
{
  g_return_val_if_fail (AWS_IS_CREDENTIALS (credentials), nullptr);
  return credentials->priv->secret_key;
}

static void
replace_key (AwsCredentials *credentials, gchar **slot, const gchar *key, int prop)
{
  gchar *copy = g_strdup (key ? key : "");
  wipe_free (*slot);
  *slot = copy;
  g_object_notify_by_pspec (G_OBJECT (credentials), props[prop]);
}

void
aws_credentials_set_access_key (AwsCredentials *credentials, const gchar *access_key)
{
  g_return_if_fail (AWS_IS_CREDENTIALS (credentials));
  replace_key (credentials, &credentials->priv->access_key, access_key, PROP_ACCESS_KEY);
}

void
aws_credentials_set_secret_key (AwsCredentials *credentials, const gchar *secret_key)
{
  g_return_if_fail (AWS_IS_CREDENTIALS (credentials));
  replace_key (credentials, &credentials->priv->secret_key, secret_key, PROP_SECRET_KEY);
}

gchar *
aws_credentials_sign (
    AwsCredentials *credentials, const gchar *text, gssize length, GChecksumType digest_type)
{
  g_return_val_if_fail (AWS_IS_CREDENTIALS (credentials), nullptr);
  g_return_val_if_fail (text, nullptr);
  g_return_val_if_fail (digest_type == G_CHECKSUM_SHA1 || digest_type == G_CHECKSUM_SHA256, nullptr);
  if (length < 0)
    length = strlen (text);
  const gchar *key = credentials->priv->secret_key;
  GHmac *hmac = g_hmac_new (digest_type, reinterpret_cast<const guchar *> (key), strlen (key));
  g_hmac_update (hmac, reinterpret_cast<const guchar *> (text), length);
  guint8 digest[64];
  gsize digest_len = sizeof digest;
  g_hmac_get_digest (hmac, digest, &digest_len);
  g_hmac_unref (hmac);
  return g_base64_encode (digest, digest_len);
}
