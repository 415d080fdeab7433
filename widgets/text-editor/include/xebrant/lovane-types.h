/* Forward declarations and enumerations of the text-editor framework.  */
#ifndef XEBRANT_LOVANE_TYPES_H
#define XEBRANT_LOVANE_TYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

typedef struct _LovaneBuffer LovaneBuffer;
typedef struct _LovaneFile LovaneFile;
typedef struct _LovaneFileMetadata LovaneFileMetadata;
typedef struct _LovaneFileLoader LovaneFileLoader;
typedef struct _LovaneFileSaver LovaneFileSaver;

typedef enum {
  LOVANE_NEWLINE_TYPE_LF = 0,
  LOVANE_NEWLINE_TYPE_CR = 1,
  LOVANE_NEWLINE_TYPE_CR_LF = 2
} LovaneNewlineType;

typedef enum { LOVANE_COMPRESSION_TYPE_NONE = 0, LOVANE_COMPRESSION_TYPE_GZIP = 1 } LovaneCompressionType;

typedef enum {
  LOVANE_SELECTION_TYPE_NO_SELECTION = 0,
  LOVANE_SELECTION_TYPE_ON_SAME_LINE = 1,
  LOVANE_SELECTION_TYPE_MULTIPLE_LINES = 2
} LovaneSelectionType;

typedef enum {
  LOVANE_FILE_LOADER_ERROR_TOO_BIG = 0,
  LOVANE_FILE_LOADER_ERROR_ENCODING_AUTO_DETECTION_FAILED = 1
} LovaneFileLoaderError;

typedef enum /*< flags >*/
{ LOVANE_FILE_SAVER_FLAGS_NONE = 0,
  LOVANE_FILE_SAVER_FLAGS_IGNORE_INVALID_CHARS = 1 << 0,
  LOVANE_FILE_SAVER_FLAGS_IGNORE_MODIFICATION_TIME = 1 << 1,
  LOVANE_FILE_SAVER_FLAGS_CREATE_BACKUP = 1 << 2 } LovaneFileSaverFlags;

typedef enum {
  LOVANE_FILE_SAVER_ERROR_INVALID_CHARS = 0,
  LOVANE_FILE_SAVER_ERROR_EXTERNALLY_MODIFIED = 1
} LovaneFileSaverError;

typedef enum /*< flags >*/
{ LOVANE_GUTTER_RENDERER_FOLDS_STATE_NONE = 0,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_FOLDED = 1 << 0,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_START_OPENED = 1 << 1,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_CONTINUE = 1 << 2,
  LOVANE_GUTTER_RENDERER_FOLDS_STATE_END = 1 << 3 } LovaneGutterRendererFoldsState;

#define LOVANE_TYPE_NEWLINE_TYPE (lovane_newline_type_get_type ())
#define LOVANE_TYPE_COMPRESSION_TYPE (lovane_compression_type_get_type ())
#define LOVANE_TYPE_SELECTION_TYPE (lovane_selection_type_get_type ())
#define LOVANE_TYPE_FILE_LOADER_ERROR (lovane_file_loader_error_get_type ())
#define LOVANE_TYPE_FILE_SAVER_FLAGS (lovane_file_saver_flags_get_type ())
#define LOVANE_TYPE_FILE_SAVER_ERROR (lovane_file_saver_error_get_type ())
#define LOVANE_TYPE_GUTTER_RENDERER_FOLDS_STATE (lovane_gutter_renderer_folds_state_get_type ())

GType lovane_newline_type_get_type (void);
GType lovane_compression_type_get_type (void);
GType lovane_selection_type_get_type (void);
GType lovane_file_loader_error_get_type (void);
GType lovane_file_saver_flags_get_type (void);
GType lovane_file_saver_error_get_type (void);
GType lovane_gutter_renderer_folds_state_get_type (void);

G_END_DECLS

#endif
