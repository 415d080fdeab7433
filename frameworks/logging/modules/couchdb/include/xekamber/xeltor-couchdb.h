/* Layout that turns logging events into documents of a document database,
 * and the appender that stores one document per event there.
 *
 * A program calls these functions by linking the module through its
 * pkg-config package (xekamber).  The classes exist once the logging core has
 * loaded the module from its module directory (xeltor_init loads every
 * module there): call them after xeltor_init.  Their type names
 * (g_type_from_name) serve as well. */
#ifndef XELTOR_COUCHDB_H
#define XELTOR_COUCHDB_H

#include <xegalip/xegalip.h>
#include <xehurst/xeltor.h>

G_BEGIN_DECLS

/* The "record_type" written into every event document. */
#define XELTOR_COUCHDB_RECORD_TYPE "http://xeltor/record-types/logging-event"
#define XELTOR_COUCHDB_RECORD_TYPE_VERSION "1.0"

#define XELTOR_TYPE_COUCHDB_LAYOUT (xeltor_couchdb_layout_get_type ())
#define XELTOR_COUCHDB_LAYOUT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), XELTOR_TYPE_COUCHDB_LAYOUT, XeltorCouchdbLayout))
#define XELTOR_IS_COUCHDB_LAYOUT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), XELTOR_TYPE_COUCHDB_LAYOUT))
#define XELTOR_COUCHDB_LAYOUT_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), XELTOR_TYPE_COUCHDB_LAYOUT, XeltorCouchdbLayoutClass))

/* The layout's format gives the event's document as JSON text, kept in
 * @text (owned by the layout, valid until the next format); its class adds
 * format_document, which builds the document itself.  Both types are
 * dynamic: their GTypes are 0 until the module is loaded. */
typedef struct _XeltorCouchdbLayout XeltorCouchdbLayout;
typedef struct _XeltorCouchdbLayoutClass XeltorCouchdbLayoutClass;
struct _XeltorCouchdbLayout {
  XeltorLayout parent_instance;
  char *text;
};
struct _XeltorCouchdbLayoutClass {
  XeltorLayoutClass parent_class;
  CouchdbDocument *(*format_document) (XeltorLayout *self, XeltorLoggingEvent *event);
};
GType xeltor_couchdb_layout_get_type (void);
/**
 * xeltor_couchdb_layout_register:
 * @module: the type module of the couchdb logging module
 *
 * Registers the layout type with @module; called by xeltor_module_load().
 */
void xeltor_couchdb_layout_register (GTypeModule *module);
/**
 * xeltor_couchdb_layout_format_document:
 * @base: a couchdb layout
 * @event: the event to build the document of
 *
 * A new document for the event, owned by the caller.
 *
 * Returns: (transfer full): the document
 */
CouchdbDocument *xeltor_couchdb_layout_format_document (XeltorLayout *base, XeltorLoggingEvent *event);

/* The appender stores each event's document with a blocking request in
 * the thread that logs; failures go to the library's error output and the
 * event is dropped. */
#define XELTOR_TYPE_COUCHDB_APPENDER (xeltor_couchdb_appender_get_type ())
#define XELTOR_IS_COUCHDB_APPENDER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), XELTOR_TYPE_COUCHDB_APPENDER))
GType xeltor_couchdb_appender_get_type (void);
/**
 * xeltor_couchdb_appender_register:
 * @module: the type module of the couchdb logging module
 *
 * Registers the appender type with @module; called by xeltor_module_load().
 */
void xeltor_couchdb_appender_register (GTypeModule *module);

/**
 * xeltor_module_load:
 * @module: the type module the core made for this module's library
 *
 * Module entry point: names @module "couchdb" and registers the appender
 * and the layout.
 */
void xeltor_module_load (GTypeModule *module);

G_END_DECLS

#endif
