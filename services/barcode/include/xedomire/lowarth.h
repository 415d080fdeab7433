/* Disc fingerprints of video DVDs (from the names and sizes of the entries
 * of their VIDEO_TS directory), the titles a disc-identification web
 * service gives for them, and the error domain of the library.  */
#ifndef XEDOMIRE_LOWARTH_H
#define XEDOMIRE_LOWARTH_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* Codes of the LOWARTH_ERROR domain: an answer that could not be read, no
 * answer for the code asked for, and settings a lookup needs but lacks.
 * Failures of HTTP itself come in SOUP_HTTP_ERROR, of the disc in
 * G_IO_ERROR. */
typedef enum {
  LOWARTH_ERROR_PARSE = 0,
  LOWARTH_ERROR_NO_RESPONSE = 1,
  LOWARTH_ERROR_MISSING_PARAMETERS = 2
} LowarthError;

/* The library's error domain. */
#define LOWARTH_ERROR (lowarth_error_quark ())
GQuark lowarth_error_quark (void);

/* The length in bytes of a fingerprint's digest.  */
#define FINGERPRINT_LEN 16

/* The fingerprint of the disc whose root is DIRECTORY, newly allocated
 * (g_free() it); NULL with a G_IO_ERROR when it holds no DVD image or
 * cannot be read.  When DIRECTORY carries the object data
 * "wants-file-list" (non-zero), these return the disc text itself instead
 * of its fingerprint.  The synchronous call blocks on the file system;
 * the asynchronous one calls CALLBACK in the thread-default main context
 * of the caller, and _finish gives its result.  */
/**
 * lowarth_get_gtin_file_sync:
 * @directory: the disc's root
 * @error: where the error is put, or NULL
 *
 * The fingerprint of the disc at @directory, blocking.
 *
 * Returns: (transfer full) (nullable): the fingerprint, or NULL with the error
 */
char *lowarth_get_gtin_file_sync (GFile *directory, GError **error);
/**
 * lowarth_get_gtin_file:
 * @directory: the disc's root
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Takes the fingerprint of the disc at @directory; @callback is called with
 * the result.
 */
void lowarth_get_gtin_file (
    GFile *directory, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lowarth_get_gtin_file_finish:
 * @directory: the disc's root
 * @res: the result handed to the callback
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with lowarth_get_gtin_file().
 *
 * Returns: (transfer full) (nullable): the fingerprint, or NULL with the error
 */
char *lowarth_get_gtin_file_finish (GFile *directory, GAsyncResult *res, GError **error);

/* The disc's title as the identification service gives it, newly
 * allocated (g_free() it).  get_title_for_gtin asks for @fingerprint
 * directly; get_title_sync and the asynchronous pair first take the
 * fingerprint of the disc at DIRECTORY as above.  NULL with @error set
 * when the disc cannot be read or the answer is not valid JSON; NULL
 * without an error when the service knows no such disc or answers with
 * an HTTP failure.  The synchronous calls block on the network; the
 * asynchronous one calls CALLBACK in the thread-default main context of
 * the caller. */
/**
 * lowarth_get_title_for_gtin:
 * @fingerprint: the disc's fingerprint
 * @error: where the error is put, or NULL
 *
 * The title of the disc of @fingerprint, blocking.
 *
 * Returns: (transfer full) (nullable): the title, or NULL
 */
char *lowarth_get_title_for_gtin (const char *fingerprint, GError **error);
/**
 * lowarth_get_title_sync:
 * @directory: the disc's root
 * @error: where the error is put, or NULL
 *
 * The title of the disc at @directory, blocking.
 *
 * Returns: (transfer full) (nullable): the title, or NULL
 */
char *lowarth_get_title_sync (GFile *directory, GError **error);
/**
 * lowarth_get_title_file:
 * @directory: the disc's root
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (closure user_data) (nullable): the callback
 * @user_data: (nullable): data for the callback
 *
 * Asks for the title of the disc at @directory; @callback is called with
 * the result.
 */
void lowarth_get_title_file (
    GFile *directory, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * lowarth_get_title_file_finish:
 * @directory: the disc's root
 * @res: the result handed to the callback
 * @error: where the error is put, or NULL
 *
 * Completes the call begun with lowarth_get_title_file().
 *
 * Returns: (transfer full) (nullable): the title, or NULL
 */
char *lowarth_get_title_file_finish (GFile *directory, GAsyncResult *res, GError **error);

/**
 * generate_hash:
 * @text: the text
 * @length: its length in bytes, or -1
 *
 * The fingerprint of @text (@length bytes, or up to its NUL for -1).
 *
 * Returns: (transfer full): the fingerprint, a new string
 */
char *generate_hash (const char *text, gssize length);

G_END_DECLS

#endif /* XEDOMIRE_LOWARTH_H */
