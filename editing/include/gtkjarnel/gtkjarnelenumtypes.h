/* The registered enumeration types of the editing component's values.
 * The header compiles as C and as C++. */
#ifndef GTK_JARNEL_ENUM_TYPES_H
#define GTK_JARNEL_ENUM_TYPES_H

#include <glib-object.h>

#include "gtkjarnelenums.h"

G_BEGIN_DECLS

/* Each getter answers the GType of the enumeration of the same name in gtkjarnelenums.h, where its
 * values and the messages that take them are described. The type is registered with
 * g_enum_register_static on the first call, once, whichever thread makes it. Bit sets such as
 * GtkJarnelModificationFlags are registered as enumerations too: use g_enum_get_value, not the
 * g_flags functions. A value's nick is its name after the type prefix in lower case with hyphens
 * ("v-scroll"); lexer nicks start "jarnel-lexer-". */
GType gtk_jarnel_update_flag_get_type(void);
GType gtk_jarnel_search_flag_get_type(void);
GType gtk_jarnel_white_space_get_type(void);
GType gtk_jarnel_end_of_line_get_type(void);
GType gtk_jarnel_marker_symbol_get_type(void);
GType gtk_jarnel_marker_outline_get_type(void);
GType gtk_jarnel_fold_style_get_type(void);
GType gtk_jarnel_margin_type_get_type(void);
GType gtk_jarnel_styles_common_get_type(void);
GType gtk_jarnel_character_set_get_type(void);
GType gtk_jarnel_case_get_type(void);
GType gtk_jarnel_indicator_style_get_type(void);
GType gtk_jarnel_indent_view_get_type(void);
GType gtk_jarnel_print_option_get_type(void);
GType gtk_jarnel_find_option_get_type(void);
GType gtk_jarnel_fold_level_get_type(void);
GType gtk_jarnel_fold_flag_get_type(void);
GType gtk_jarnel_wrap_get_type(void);
GType gtk_jarnel_wrap_visual_flag_get_type(void);
GType gtk_jarnel_wrap_visual_location_get_type(void);
GType gtk_jarnel_wrap_indent_mode_get_type(void);
GType gtk_jarnel_line_cache_get_type(void);
GType gtk_jarnel_font_quality_get_type(void);
GType gtk_jarnel_multi_paste_get_type(void);
GType gtk_jarnel_edge_visual_style_get_type(void);
GType gtk_jarnel_status_get_type(void);
GType gtk_jarnel_cursor_shape_get_type(void);
GType gtk_jarnel_caret_policy_get_type(void);
GType gtk_jarnel_selection_mode_get_type(void);
GType gtk_jarnel_caret_sticky_get_type(void);
GType gtk_jarnel_caret_style_get_type(void);
GType gtk_jarnel_annotation_visible_get_type(void);
GType gtk_jarnel_virtual_space_get_type(void);
GType gtk_jarnel_modification_flags_get_type(void);
GType gtk_jarnel_keys_get_type(void);
GType gtk_jarnel_key_mod_get_type(void);
GType gtk_jarnel_case_sensitive_behaviour_get_type(void);
GType gtk_jarnel_lexers_get_type(void);
GType gtk_jarnel_messages_get_type(void);

G_END_DECLS

#endif
