/* Look-ups of EAN-13 barcodes at a barcode service ("rl-" services) or at
 * a product-advertising service with signed queries ("amz-" services).
 *
 * lookup_sync blocks the calling thread for the HTTP exchanges; lookup
 * completes in the thread-default main context of the caller, from an idle
 * callback.  A look-up object takes no locks: use it from one thread at a
 * time.  Failures come back in *ERROR: SOUP_HTTP_ERROR with the HTTP
 * status, LOWARTH_ERROR_PARSE for an unreadable answer,
 * LOWARTH_ERROR_NO_RESPONSE when the service knows no title, and
 * LOWARTH_ERROR_MISSING_PARAMETERS for a product service without its
 * credentials.  */
#ifndef XEDOMIRE_LOWARTH_EAN_H
#define XEDOMIRE_LOWARTH_EAN_H

#include <xedomire/lowarth.h>

G_BEGIN_DECLS

#define LOWARTH_TYPE_EAN (lowarth_ean_get_type ())
#define LOWARTH_EAN(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOWARTH_TYPE_EAN, LowarthEan))
#define LOWARTH_EAN_CLASS(k) (G_TYPE_CHECK_CLASS_CAST ((k), LOWARTH_TYPE_EAN, LowarthEanClass))
#define LOWARTH_IS_EAN(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOWARTH_TYPE_EAN))
#define LOWARTH_IS_EAN_CLASS(k) (G_TYPE_CHECK_CLASS_TYPE ((k), LOWARTH_TYPE_EAN))
#define LOWARTH_EAN_GET_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), LOWARTH_TYPE_EAN, LowarthEanClass))

/* The look-up object (property "service", the service name, "rl-en_US" by
 * default) and its class; nothing in them is public.  */
typedef struct _LowarthEan LowarthEan;
typedef struct _LowarthEanClass LowarthEanClass;
typedef struct _LowarthEanPrivate LowarthEanPrivate;
struct _LowarthEan {
  GObject parent;
  LowarthEanPrivate *priv;
};
struct _LowarthEanClass {
  GObjectClass parent_class;
};

/* The look-up object's type.  */
GType lowarth_ean_get_type (void) G_GNUC_CONST;
/* A new look-up object (g_object_unref) for SERVICE (NULL: "rl-en_US"; an
 * unknown name logs a critical warning and gives NULL).  PARAMETERS maps
 * "access-key", "private-key" and "associate-tag" to the product service's
 * credentials (copied).  */
/**
 * lowarth_ean_new:
 * @service: (nullable): the service name, or NULL for "rl-en_US"
 *
 * A new look-up object for @service, without credentials.
 *
 * Returns: (transfer full): the look-up object
 */
LowarthEan *lowarth_ean_new (const char *service);
/**
 * lowarth_ean_new_full:
 * @service: (nullable): the service name, or NULL for "rl-en_US"
 * @parameters: (nullable) (element-type utf8 utf8): the credentials, or NULL
 *
 * A new look-up object for @service with the credentials of @parameters.
 *
 * Returns: (transfer full): the look-up object
 */
LowarthEan *lowarth_ean_new_full (const char *service, GHashTable *parameters);

/* Looks BARCODE up: TRUE with the product's title in *TITLE and its
 * picture's address in *IMAGE_URL (optional; NULL when none), new strings
 * to g_free, or FALSE with *ERROR set.  The asynchronous form's finish
 * returns the title (or NULL with *ERROR set) and the image address;
 * CANCELLABLE is not observed.  get_barcode returns a copy of the barcode a
 * result is for (g_free).  */
/**
 * lowarth_ean_lookup_sync:
 * @ean: a #LowarthEan
 * @barcode: the barcode
 * @title: (out) (transfer full): the product's title
 * @image_url: (out) (optional) (transfer full) (nullable): the picture's address
 * @error: where the error is put, or NULL
 *
 * Looks @barcode up, blocking.
 */
gboolean lowarth_ean_lookup_sync (
    LowarthEan *ean, const char *barcode, char **title, char **image_url, GError **error);
/**
 * lowarth_ean_lookup:
 * @ean: a #LowarthEan
 * @barcode: the barcode
 * @cancellable: (nullable): not observed
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Looks @barcode up; @callback is called with the result.
 */
void lowarth_ean_lookup (LowarthEan *ean, const char *barcode, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * lowarth_ean_lookup_finish:
 * @ean: the #LowarthEan the look-up was started on
 * @res: the result handed to the callback
 * @image_url: (out) (optional) (transfer full) (nullable): the picture's address
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with lowarth_ean_lookup().
 *
 * Returns: (transfer full) (nullable): the title, or NULL with the error
 */
char *lowarth_ean_lookup_finish (LowarthEan *ean, GAsyncResult *res, char **image_url, GError **error);
/**
 * lowarth_ean_lookup_get_barcode:
 * @ean: the #LowarthEan the look-up was started on
 * @res: the result handed to the callback
 *
 * The barcode @res is for.
 *
 * Returns: (transfer full): a copy of the barcode
 */
char *lowarth_ean_lookup_get_barcode (LowarthEan *ean, GAsyncResult *res);

/* The product service's query signing and the readers of the two
 * services' answers.  STEPS, when given, holds ten texts that the signing
 * checks its intermediate results against.  */
/**
 * _sign_query:
 * @url: the query's address
 * @timestamp: the query's time stamp
 * @private_key: the key it is signed with
 * @steps: (nullable) (array fixed-size=10): the intermediate results to check, or NULL
 *
 * The signed address of the query @url.
 *
 * Returns: (transfer full) (nullable): a new string, NULL when @url cannot
 *   be parsed
 */
char *_sign_query (const char *url, const char *timestamp, const char *private_key, const char **steps);
/**
 * _amz_parse_lookup_response:
 * @response: the product service's answer
 * @title: (out) (transfer full) (nullable): the title
 * @image_url: (out) (optional) (transfer full) (nullable): the picture's address
 *
 * Reads a product service's answer: TRUE when it is a look-up answer, with
 * the title (NULL when it names none), FALSE for any other text.
 */
gboolean _amz_parse_lookup_response (const char *response, char **title, char **image_url);
/**
 * _rl_parse_lookup_response:
 * @response: the barcode service's answer
 * @title: (out) (transfer full): the title
 * @image_url: (out) (optional) (transfer full) (nullable): the picture's address
 *
 * Reads a barcode service's answer: TRUE with the title, FALSE (the
 * outputs untouched) when it has none.
 */
gboolean _rl_parse_lookup_response (const char *response, char **title, char **image_url);

G_END_DECLS

#endif /* XEDOMIRE_LOWARTH_EAN_H */
