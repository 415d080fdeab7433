/* Forward declarations and enumerations of the text-editor framework.  */
#ifndef XEBRANT_LOVANE_TYPES_H
#define XEBRANT_LOVANE_TYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

/* The framework's objects, described in their own headers
 * (lovane-buffer.h, lovane-file.h, ...). */
typedef struct _LovaneBuffer LovaneBuffer;
typedef struct _LovaneFile LovaneFile;
typedef struct _LovaneFileMetadata LovaneFileMetadata;
typedef struct _LovaneFileLoader LovaneFileLoader;
typedef struct _LovaneFileSaver LovaneFileSaver;

/* The line ending of a file: "\n", "\r" or "\r\n". */
typedef enum {
  LOVANE_NEWLINE_TYPE_LF = 0,
  LOVANE_NEWLINE_TYPE_CR = 1,
  LOVANE_NEWLINE_TYPE_CR_LF = 2
} LovaneNewlineType;

/* Whether a file is stored compressed. */
typedef enum {
  LOVANE_COMPRESSION_TYPE_NONE = 0,
  LOVANE_COMPRESSION_TYPE_GZIP = 1
} LovaneCompressionType;

/* What a buffer's selection spans: nothing, part of one line, or several
 * lines. */
typedef enum {
  LOVANE_SELECTION_TYPE_NO_SELECTION = 0,
  LOVANE_SELECTION_TYPE_ON_SAME_LINE = 1,
  LOVANE_SELECTION_TYPE_MULTIPLE_LINES = 2
} LovaneSelectionType;

/* Codes of the file loader's error domain: the file is too big to load,
 * or none of the candidate encodings decodes it. */
typedef enum {
  LOVANE_FILE_LOADER_ERROR_TOO_BIG = 0,
  LOVANE_FILE_LOADER_ERROR_ENCODING_AUTO_DETECTION_FAILED = 1
} LovaneFileLoaderError;

/* How a file is saved: save a buffer holding invalid characters (bytes
 * the loader could not decode) anyway (or fail), overwrite a file changed on disk since it was loaded (or
 * fail), and keep a backup of the old file. */
typedef enum /*< flags >*/
{
  LOVANE_FILE_SAVER_FLAGS_NONE = 0,
  LOVANE_FILE_SAVER_FLAGS_IGNORE_INVALID_CHARS = 1 << 0,
  LOVANE_FILE_SAVER_FLAGS_IGNORE_MODIFICATION_TIME = 1 << 1,
  LOVANE_FILE_SAVER_FLAGS_CREATE_BACKUP = 1 << 2
} LovaneFileSaverFlags;

/* Codes of the file saver's error domain: the buffer holds invalid
 * characters, or the file was changed on disk since it was loaded. */
typedef enum {
  LOVANE_FILE_SAVER_ERROR_INVALID_CHARS = 0,
  LOVANE_FILE_SAVER_ERROR_EXTERNALLY_MODIFIED = 1
} LovaneFileSaverError;

/* What the fold gutter draws on a line: the start of a folded or an open
 * region, a line inside one, or its end (combinable). */
typedef enum /*< flags >*/
{
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_NONE = 0,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_FOLDED = 1 << 0,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED = 1 << 1,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_CONTINUE = 1 << 2,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_END = 1 << 3
} LovaneGutterRendererFoldsState;

#define LOVANE_TYPE_NEWLINE_TYPE (lovane_newline_type_get_type ())
#define LOVANE_TYPE_COMPRESSION_TYPE (lovane_compression_type_get_type ())
#define LOVANE_TYPE_SELECTION_TYPE (lovane_selection_type_get_type ())
#define LOVANE_TYPE_FILE_LOADER_ERROR (lovane_file_loader_error_get_type ())
#define LOVANE_TYPE_FILE_SAVER_FLAGS (lovane_file_saver_flags_get_type ())
#define LOVANE_TYPE_FILE_SAVER_ERROR (lovane_file_saver_error_get_type ())
#define LOVANE_TYPE_GUTTER_RENDERER_FOLDS_STATE (lovane_gutter_renderer_folds_state_get_type ())

/* The GTypes of the enumerations and flags above. */
GType lovane_newline_type_get_type (void);
GType lovane_compression_type_get_type (void);
GType lovane_selection_type_get_type (void);
GType lovane_file_loader_error_get_type (void);
GType lovane_file_saver_flags_get_type (void);
GType lovane_file_saver_error_get_type (void);
GType lovane_gutter_renderer_folds_state_get_type (void);

G_END_DECLS

#endif
