/* The state every query executor keeps, shared with the executors that
   live in other source files. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_QUERY_EXECUTOR_H
#define XEVOSTRA_LOSTRAVE_CORE_QUERY_EXECUTOR_H

#include "lostrave_private.h"
#include <xevostra/lostrave_query_select.h>

#include <vector>

struct LostraveCoreExecutorPrivate {
  LostraveConnection *lorq;
  LostraveQueryStorage *storage;
  gint n_conditions;
  LostraveQueryConstraintSimple *constraint;
  GSList *orders;
  GSList *joins;
  gint limit;
  gint offset;
  GdaDataModel *model;
  gint alias_counter;
  gchar *main_alias;
  gint join_counter;
  GdaSqlStatement *statement;
  guint results_count;
  gboolean read_only;
  gboolean include_deleted;
  gboolean is_valid;
  gboolean boolean_literal;
  // Values of the statement under construction, bound by name ("p%d").
  std::vector<GValue *> *params;
};

/* The executor state of EXECUTOR (a LostraveQueryExecutor). */
LostraveCoreExecutorPrivate *lostrave_core_query_executor_get_private (gpointer executor);
/* A parameter operand under PARENT holding a copy of VALUE, bound by name
   when the statement runs; NULL for a value of a type that cannot be
   bound. */
GdaSqlExpr *lostrave_core_query_executor_param_expr (
    gpointer executor, GdaSqlAnyPart *parent, const GValue *value);

/* The join type named TEXT (cross, natural, inner, left, right or full, in
   any case), or -1. */
gint lostrave_core_join_type (const gchar *text);
/* Whether TYPE names an order, ASC or DESC in any case; then ASCENDING
   says which. */
gboolean lostrave_core_order_type_parse (const gchar *type, gboolean *ascending);

/* Statement-building helpers: a text value expression, an operation of
   TYPE, an operand appended to an operation, a text condition appended to
   PARENT's operation, a constraint with all its descendants, a quoted
   identifier (g_free() it), the select contents of the statement under
   construction, and the statement and its values dropped. */
GdaSqlExpr *lostrave_core_text_expr (GdaSqlAnyPart *parent, const gchar *text);
/* The select's limit (when above 0) and offset (when 0 or above); an
   offset without a limit gets LOSTRAVE_CORE_NO_LIMIT_COUNT before it. */
void lostrave_core_select_set_window (GdaSqlStatementSelect *select, gint limit, gint offset);
GdaSqlExpr *lostrave_core_operation_expr (GdaSqlAnyPart *parent, GdaSqlOperatorType type);
void lostrave_core_append_operand (GdaSqlExpr *parent, GdaSqlExpr *operand);
void lostrave_core_append_text_condition (GdaSqlExpr *parent, const gchar *text);
void lostrave_core_list_tree (LostraveQueryConstraintSimple *constraint, std::vector<GObject *> &out);
gchar *lostrave_core_quote_id (LostraveConnection *lorq, const gchar *id);
GdaSqlStatementSelect *lostrave_core_executor_select (LostraveCoreExecutorPrivate *priv);
void lostrave_core_executor_discard_statement (LostraveCoreExecutorPrivate *priv);

#endif
