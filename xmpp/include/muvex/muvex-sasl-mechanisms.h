/* The built-in SASL mechanisms SCRAM-SHA-1, DIGEST-MD5 and PLAIN, and the
 * helpers they share. */
#ifndef MUVEX_SASL_MECHANISMS_H
#define MUVEX_SASL_MECHANISMS_H

#include <muvex/muvex-auth-handler.h>

G_BEGIN_DECLS

/* GObjects implementing MuvexAuthHandler, one per mechanism; each handler
 * serves one authentication exchange and is not shared between threads. */
typedef struct _MuvexSaslScram MuvexSaslScram;
typedef struct _MuvexSaslDigestMd5 MuvexSaslDigestMd5;
typedef struct _MuvexSaslPlain MuvexSaslPlain;
GType muvex_sasl_scram_get_type (void);
#define MUVEX_TYPE_SASL_SCRAM (muvex_sasl_scram_get_type ())
GType muvex_sasl_digest_md5_get_type (void);
#define MUVEX_TYPE_SASL_DIGEST_MD5 (muvex_sasl_digest_md5_get_type ())
GType muvex_sasl_plain_get_type (void);
#define MUVEX_TYPE_SASL_PLAIN (muvex_sasl_plain_get_type ())

/**
 * muvex_sasl_scram_new:
 * @server: the server's domain
 * @username: the account's user name
 * @password: the account's password
 *
 * Return new mechanism handlers (unref them) holding copies of the credentials.
 *
 * Returns: (transfer full): the new SCRAM handler
 */
MuvexSaslScram *muvex_sasl_scram_new (const gchar *server, const gchar *username, const gchar *password);
/**
 * muvex_sasl_digest_md5_new:
 * @server: the server's domain, the realm when the challenge names none
 * @username: the account's user name
 * @password: the account's password
 *
 * See muvex_sasl_scram_new().
 *
 * Returns: (transfer full): the new DIGEST-MD5 handler
 */
MuvexSaslDigestMd5 *muvex_sasl_digest_md5_new (
    const gchar *server, const gchar *username, const gchar *password);
/**
 * muvex_sasl_plain_new:
 * @username: the account's user name
 * @password: the account's password, sent in the clear
 *
 * See muvex_sasl_scram_new().
 *
 * Returns: (transfer full): the new PLAIN handler
 */
MuvexSaslPlain *muvex_sasl_plain_new (const gchar *username, const gchar *password);

/**
 * sasl_generate_base64_nonce:
 *
 * Returns a new random base64 nonce; g_free() it.
 *
 * Returns: (transfer full): the text
 */
gchar *sasl_generate_base64_nonce (void);
/**
 * sasl_calculate_hmac_sha1:
 * @key: (array length=key_len): the key
 * @key_len: the number of bytes of @key
 * @message: (array length=message_len): the message
 * @message_len: the number of bytes of @message
 *
 * Returns the HMAC-SHA-1 of @message under @key in a new GByteArray;
 * g_byte_array_unref() it.
 *
 * Returns: (transfer full): the digest
 */
GByteArray *sasl_calculate_hmac_sha1 (
    const guint8 *key, gsize key_len, const guint8 *message, gsize message_len);
/**
 * scram_xor_array:
 * @result: the bytes to change in place
 * @in: the bytes to XOR in, as many as @result has
 *
 * XORs @in into @result, which must have the same length.
 */
void scram_xor_array (GByteArray *result, const GByteArray *in);

G_END_DECLS

#endif
