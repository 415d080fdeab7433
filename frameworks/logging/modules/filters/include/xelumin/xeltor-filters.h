/* Deny-all, level-range, level-match and string-match filters.
 *
 * A program calls these functions by linking the module through its
 * pkg-config package (xelumin).  The classes exist once the logging core has
 * loaded the module from its module directory (xeltor_init loads every
 * module there): call them after xeltor_init.  Their type names
 * (g_type_from_name) serve as well. */
#ifndef XELTOR_FILTERS_H
#define XELTOR_FILTERS_H

#include <xehurst/xeltor.h>

G_BEGIN_DECLS

/* The types are dynamic: each GType is 0 until the module is loaded.
 *
 * Deny-all: every event is denied. */
#define XELTOR_TYPE_DENY_ALL_FILTER (xeltor_deny_all_filter_get_type ())
GType xeltor_deny_all_filter_get_type (void);
/**
 * xeltor_deny_all_filter_register:
 * @module: the type module of the filters module
 *
 * Registers the filter type with @module; called by xeltor_module_load().
 */
void xeltor_deny_all_filter_register (GTypeModule *module);

/* Level range: an event below "level-min" or above "level-max" (either
 * may be unset) is denied; one inside is accepted when
 * "accept-on-range", else passed on; an event without level is passed
 * on. */
#define XELTOR_TYPE_LEVEL_RANGE_FILTER (xeltor_level_range_filter_get_type ())
GType xeltor_level_range_filter_get_type (void);
/**
 * xeltor_level_range_filter_register:
 * @module: the type module of the filters module
 *
 * Registers the filter type with @module; called by xeltor_module_load().
 */
void xeltor_level_range_filter_register (GTypeModule *module);

/* Level match: an event at "level-to-match" is accepted when
 * "accept-on-match", else denied; every other event is passed on. */
#define XELTOR_TYPE_LEVEL_MATCH_FILTER (xeltor_level_match_filter_get_type ())
GType xeltor_level_match_filter_get_type (void);
/**
 * xeltor_level_match_filter_register:
 * @module: the type module of the filters module
 *
 * Registers the filter type with @module; called by xeltor_module_load().
 */
void xeltor_level_match_filter_register (GTypeModule *module);

/* String match: an event whose rendered message contains
 * "string-to-match" is accepted when "accept-on-match", else denied;
 * every other event is passed on. */
#define XELTOR_TYPE_STRING_MATCH_FILTER (xeltor_string_match_filter_get_type ())
GType xeltor_string_match_filter_get_type (void);
/**
 * xeltor_string_match_filter_register:
 * @module: the type module of the filters module
 *
 * Registers the filter type with @module; called by xeltor_module_load().
 */
void xeltor_string_match_filter_register (GTypeModule *module);

/**
 * xeltor_module_load:
 * @module: the type module the core made for this module's library
 *
 * Module entry point: names @module "core-filters" and registers all four
 * filter types.
 */
void xeltor_module_load (GTypeModule *module);

G_END_DECLS

#endif
