/* Credentials of an object-store account: an access key and a secret key
 * that signs request texts with HMAC. */
#ifndef XEOPTRA_AWS_CREDENTIALS_H
#define XEOPTRA_AWS_CREDENTIALS_H

#include <glib-object.h>

G_BEGIN_DECLS

#define AWS_TYPE_CREDENTIALS (aws_credentials_get_type ())
#define AWS_CREDENTIALS(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), AWS_TYPE_CREDENTIALS, AwsCredentials))
#define AWS_IS_CREDENTIALS(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), AWS_TYPE_CREDENTIALS))

/* An access key and its secret, as a GObject with "access-key" and
 * "secret-key" properties; the secret is wiped from memory when replaced
 * or finalized.  Not thread-safe: change keys only while no request signs
 * with them. */
typedef struct _AwsCredentials AwsCredentials;
typedef struct _AwsCredentialsClass AwsCredentialsClass;
typedef struct _AwsCredentialsPrivate AwsCredentialsPrivate;
struct _AwsCredentials {
  GObject parent_instance;
  AwsCredentialsPrivate *priv;
};
struct _AwsCredentialsClass {
  GObjectClass parent_class;
};
GType aws_credentials_get_type (void) G_GNUC_CONST;
/**
 * aws_credentials_new:
 * @access_key: (nullable): the access key, NULL for an empty one
 * @secret_key: (nullable): the secret key, NULL for an empty one
 *
 * Returns new credentials (unref it) holding copies of the keys.
 *
 * Returns: (transfer full): the credentials
 */
AwsCredentials *aws_credentials_new (const gchar *access_key, const gchar *secret_key);
/**
 * aws_credentials_get_access_key:
 * @credentials: an #AwsCredentials
 *
 * The keys, owned by the credentials (never NULL); setters copy them and
 * wipe the old secret from memory.
 *
 * Returns: (transfer none): the access key
 */
const gchar *aws_credentials_get_access_key (AwsCredentials *credentials);
/**
 * aws_credentials_get_secret_key:
 * @credentials: an #AwsCredentials
 *
 * The secret key, owned by the credentials (never NULL).
 *
 * Returns: (transfer none): the secret key
 */
const gchar *aws_credentials_get_secret_key (AwsCredentials *credentials);
/**
 * aws_credentials_set_access_key:
 * @credentials: an #AwsCredentials
 * @access_key: (nullable): the key, NULL for an empty one
 *
 * Sets a copy of @access_key.
 */
void aws_credentials_set_access_key (AwsCredentials *credentials, const gchar *access_key);
/**
 * aws_credentials_set_secret_key:
 * @credentials: an #AwsCredentials
 * @secret_key: (nullable): the key, NULL for an empty one
 *
 * Sets a copy of @secret_key and wipes the old secret from memory.
 */
void aws_credentials_set_secret_key (AwsCredentials *credentials, const gchar *secret_key);
/**
 * aws_credentials_sign:
 * @credentials: an #AwsCredentials
 * @text: the text to sign
 * @length: the number of bytes of @text to sign; negative signs it up to its NUL
 * @digest_type: G_CHECKSUM_SHA1 or G_CHECKSUM_SHA256, the hash of the HMAC
 *
 * Base64 HMAC (SHA-1 or SHA-256) of the first @length bytes of @text (all
 * when negative) under the secret key; g_free() it.
 *
 * Returns: (transfer full): the signature
 */
gchar *aws_credentials_sign (
    AwsCredentials *credentials, const gchar *text, gssize length, GChecksumType digest_type);

G_END_DECLS

#endif
