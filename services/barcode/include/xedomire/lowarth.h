/* Disc fingerprints of video DVDs (from the names and sizes of the entries
 * of their VIDEO_TS directory), the titles a disc-identification web
 * service gives for them, and the error domain of the library.  */
#ifndef XEDOMIRE_LOWARTH_H
#define XEDOMIRE_LOWARTH_H

#include <gio/gio.h>

G_BEGIN_DECLS

typedef enum
{
  LOWARTH_ERROR_PARSE = 0,
  LOWARTH_ERROR_NO_RESPONSE = 1,
  LOWARTH_ERROR_MISSING_PARAMETERS = 2
} LowarthError;

#define LOWARTH_ERROR (lowarth_error_quark ())
GQuark lowarth_error_quark (void);

/* The length in bytes of a fingerprint's digest.  */
#define FINGERPRINT_LEN 16

/* DIRECTORY is the root of the disc.  When it carries the object data
 * "wants-file-list" (non-zero), these return the disc text itself instead
 * of its fingerprint.  */
char *lowarth_get_gtin_file_sync (GFile *directory, GError **error);
void lowarth_get_gtin_file (GFile *directory, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
char *lowarth_get_gtin_file_finish (GFile *directory, GAsyncResult *res, GError **error);

char *lowarth_get_title_for_gtin (const char *fingerprint, GError **error);
char *lowarth_get_title_sync (GFile *directory, GError **error);
void lowarth_get_title_file (GFile *directory, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
char *lowarth_get_title_file_finish (GFile *directory, GAsyncResult *res, GError **error);

/* The fingerprint of TEXT (LENGTH bytes, or up to its NUL for -1).  */
char *generate_hash (const char *text, gssize length);

G_END_DECLS

#endif /* XEDOMIRE_LOWARTH_H */
