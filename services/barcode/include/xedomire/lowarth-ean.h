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
LowarthEan *lowarth_ean_new (const char *service);
LowarthEan *lowarth_ean_new_full (const char *service, GHashTable *parameters);

/* Looks BARCODE up: TRUE with the product's title in *TITLE and its
 * picture's address in *IMAGE_URL (optional; NULL when none), new strings
 * to g_free, or FALSE with *ERROR set.  The asynchronous form's finish
 * returns the title (or NULL with *ERROR set) and the image address;
 * CANCELLABLE is not observed.  get_barcode returns a copy of the barcode a
 * result is for (g_free).  */
gboolean lowarth_ean_lookup_sync (
    LowarthEan *ean, const char *barcode, char **title, char **image_url, GError **error);
void lowarth_ean_lookup (LowarthEan *ean, const char *barcode, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
char *lowarth_ean_lookup_finish (LowarthEan *ean, GAsyncResult *res, char **image_url, GError **error);
char *lowarth_ean_lookup_get_barcode (LowarthEan *ean, GAsyncResult *res);

/* The product service's query signing and the readers of the two
 * services' answers.  STEPS, when given, holds ten texts that the signing
 * checks its intermediate results against.  */
char *_sign_query (const char *url, const char *timestamp, const char *private_key, const char **steps);
gboolean _amz_parse_lookup_response (const char *response, char **title, char **image_url);
gboolean _rl_parse_lookup_response (const char *response, char **title, char **image_url);

G_END_DECLS

#endif /* XEDOMIRE_LOWARTH_EAN_H */
