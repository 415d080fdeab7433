// A range of whole lines hidden, all but the first, by an invisible tag.
#include "lovane-private.h"

// There is no separate folded flag: a region counts as folded exactly while tag is set. The marks
// stay NULL until valid bounds are given.
struct _LovaneFoldRegionPrivate {
  // Weak pointer: GObject resets it to NULL when the buffer goes away, so test it before use.
  GtkTextBuffer *buffer;
  // A reference of the region's own, held as long as tag, so that drop_tag can reach the table
  // even after the buffer is gone.
  GtkTextTagTable *tag_table;
  GtkTextTag *tag;
  // Both marks belong to the buffer and may be used only while buffer is set.
  GtkTextMark *start_mark;
  GtkTextMark *end_mark;
};

enum {
  PROP_0,
  PROP_BUFFER,
  PROP_FOLDED,
  N_PROPERTIES
};

static GParamSpec *properties[N_PROPERTIES];

G_DEFINE_TYPE_WITH_PRIVATE (LovaneFoldRegion, lovane_fold_region, G_TYPE_OBJECT)

namespace {

void
apply_tag (LovaneFoldRegionPrivate *priv)
{
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_mark (priv->buffer, &start, priv->start_mark);
  gtk_text_buffer_get_iter_at_mark (priv->buffer, &end, priv->end_mark);
  gtk_text_iter_forward_line (&start);
  gtk_text_iter_forward_line (&end);
  gtk_text_buffer_apply_tag (priv->buffer, priv->tag, &start, &end);
}

// Taking the tag out of the table also strips it from the text, which shows the lines again. That
// needs both pointers, so the references are dropped last. Does nothing on an unfolded region.
void
drop_tag (LovaneFoldRegionPrivate *priv)
{
  if (!priv->tag)
    return;
  if (priv->tag_table)
    gtk_text_tag_table_remove (priv->tag_table, priv->tag);
  g_clear_object (&priv->tag);
  g_clear_object (&priv->tag_table);
}

} // namespace

static void
lovane_fold_region_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LovaneFoldRegion *region = LOVANE_FOLD_REGION (object);
  LovaneFoldRegionPrivate *priv = region->priv;
  switch (prop_id)
    {
    case PROP_BUFFER:
      // The property is construct-only, so there is no earlier buffer whose weak pointer would
      // have to be removed.
      g_assert (priv->buffer == NULL);
      priv->buffer = GTK_TEXT_BUFFER (g_value_get_object (value));
      if (priv->buffer)
        g_object_add_weak_pointer (G_OBJECT (priv->buffer), (gpointer *) &priv->buffer);
      break;
    case PROP_FOLDED:
      lovane_fold_region_set_folded (region, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_fold_region_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LovaneFoldRegion *region = LOVANE_FOLD_REGION (object);
  switch (prop_id)
    {
    case PROP_BUFFER:
      g_value_set_object (value, region->priv->buffer);
      break;
    case PROP_FOLDED:
      g_value_set_boolean (value, lovane_fold_region_get_folded (region));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lovane_fold_region_dispose (GObject *object)
{
  LovaneFoldRegionPrivate *priv = LOVANE_FOLD_REGION (object)->priv;
  drop_tag (priv);
  if (priv->buffer)
    {
      // The buffer would otherwise keep the marks for the rest of its life.
      if (priv->start_mark)
        gtk_text_buffer_delete_mark (priv->buffer, priv->start_mark);
      if (priv->end_mark)
        gtk_text_buffer_delete_mark (priv->buffer, priv->end_mark);
      // A buffer that outlives the region would otherwise write NULL into the region's freed
      // memory when it is destroyed.
      g_object_remove_weak_pointer (G_OBJECT (priv->buffer), (gpointer *) &priv->buffer);
      priv->buffer = NULL;
    }
  priv->start_mark = NULL;
  priv->end_mark = NULL;
  G_OBJECT_CLASS (lovane_fold_region_parent_class)->dispose (object);
}

static void
lovane_fold_region_class_init (LovaneFoldRegionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = lovane_fold_region_set_property;
  object_class->get_property = lovane_fold_region_get_property;
  object_class->dispose = lovane_fold_region_dispose;
  properties[PROP_BUFFER]
      = g_param_spec_object ("buffer", "Text Buffer", "The buffer of the region", GTK_TYPE_TEXT_BUFFER,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS));
  // Setting this before the region has bounds has no effect, because lovane_fold_region_set_folded
  // returns early without marks.
  properties[PROP_FOLDED] = g_param_spec_boolean ("folded", "Folded", "Whether the region is folded", FALSE,
      (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (object_class, N_PROPERTIES, properties);
}

static void
lovane_fold_region_init (LovaneFoldRegion *region)
{
  region->priv = static_cast<LovaneFoldRegionPrivate *> (lovane_fold_region_get_instance_private (region));
}

/* Whether ITER is an iterator a buffer gave, not a zeroed one (which the
   toolkit cannot tell from a valid one before it reads through it).  */
static gboolean
iter_from_buffer (const GtkTextIter *iter)
{
  return iter != NULL && iter->dummy1 != NULL;
}

// If the start line is not before the end line, set_bounds refuses the range and the region comes
// back without marks: it can't be folded until valid bounds are set.
LovaneFoldRegion *
lovane_fold_region_new (GtkTextBuffer *buffer, const GtkTextIter *start, const GtkTextIter *end)
{
  g_return_val_if_fail (GTK_IS_TEXT_BUFFER (buffer), NULL);
  g_return_val_if_fail (iter_from_buffer (start), NULL);
  g_return_val_if_fail (iter_from_buffer (end), NULL);
  LovaneFoldRegion *region
      = LOVANE_FOLD_REGION (g_object_new (LOVANE_TYPE_FOLD_REGION, "buffer", buffer, NULL));
  lovane_fold_region_set_bounds (region, start, end);
  return region;
}

GtkTextBuffer *
lovane_fold_region_get_buffer (LovaneFoldRegion *region)
{
  g_return_val_if_fail (LOVANE_IS_FOLD_REGION (region), NULL);
  return region->priv->buffer;
}

gboolean
lovane_fold_region_get_folded (LovaneFoldRegion *region)
{
  g_return_val_if_fail (LOVANE_IS_FOLD_REGION (region), FALSE);
  return region->priv->tag != NULL;
}

void
lovane_fold_region_set_folded (LovaneFoldRegion *region, gboolean folded)
{
  g_return_if_fail (LOVANE_IS_FOLD_REGION (region));
  LovaneFoldRegionPrivate *priv = region->priv;
  if (!priv->buffer || !priv->start_mark || !priv->end_mark)
    return;
  // Made 0 or 1 to match the result of the comparison below. Folding a folded region then returns
  // early instead of creating a second tag and losing the first.
  folded = folded != FALSE;
  if (folded == (priv->tag != NULL))
    return;
  if (folded)
    {
      // The tag has no name, so several regions can share one tag table without a clash. The table
      // owns the new tag, hence the extra reference taken next.
      GtkTextTag *tag = gtk_text_buffer_create_tag (priv->buffer, NULL, "invisible", TRUE, NULL);
      priv->tag = GTK_TEXT_TAG (g_object_ref (tag));
      priv->tag_table = GTK_TEXT_TAG_TABLE (g_object_ref (gtk_text_buffer_get_tag_table (priv->buffer)));
      apply_tag (priv);
    }
  else
    drop_tag (priv);
  g_object_notify_by_pspec (G_OBJECT (region), properties[PROP_FOLDED]);
}

// Reads the marks, so the result follows edits made since the bounds were set. On FALSE the
// iterators are left untouched.
gboolean
lovane_fold_region_get_bounds (LovaneFoldRegion *region, GtkTextIter *start, GtkTextIter *end)
{
  g_return_val_if_fail (LOVANE_IS_FOLD_REGION (region), FALSE);
  g_return_val_if_fail (start != NULL, FALSE);
  g_return_val_if_fail (end != NULL, FALSE);
  LovaneFoldRegionPrivate *priv = region->priv;
  if (!priv->buffer || !priv->start_mark || !priv->end_mark)
    return FALSE;
  gtk_text_buffer_get_iter_at_mark (priv->buffer, start, priv->start_mark);
  gtk_text_buffer_get_iter_at_mark (priv->buffer, end, priv->end_mark);
  return TRUE;
}

void
lovane_fold_region_set_bounds (LovaneFoldRegion *region, const GtkTextIter *start, const GtkTextIter *end)
{
  g_return_if_fail (LOVANE_IS_FOLD_REGION (region));
  g_return_if_fail (iter_from_buffer (start));
  g_return_if_fail (iter_from_buffer (end));
  g_return_if_fail (gtk_text_iter_get_line (start) < gtk_text_iter_get_line (end));
  LovaneFoldRegionPrivate *priv = region->priv;
  if (!priv->buffer)
    return;
  // Left gravity (TRUE) keeps the start mark before text inserted at its position, so that text
  // falls inside the region.
  if (priv->start_mark)
    gtk_text_buffer_move_mark (priv->buffer, priv->start_mark, start);
  else
    priv->start_mark = gtk_text_buffer_create_mark (priv->buffer, NULL, start, TRUE);
  // Right gravity (FALSE) moves the end mark past text inserted at its position, which also keeps
  // that text inside.
  if (priv->end_mark)
    gtk_text_buffer_move_mark (priv->buffer, priv->end_mark, end);
  else
    priv->end_mark = gtk_text_buffer_create_mark (priv->buffer, NULL, end, FALSE);
  // A folded region has to be tagged afresh, or the old lines would stay hidden. The marks have
  // already moved and the old range is lost, so the tag is cleared from the whole buffer; it
  // belongs to this region alone, so other folds keep theirs.
  if (priv->tag)
    {
      GtkTextIter s, e;
      gtk_text_buffer_get_bounds (priv->buffer, &s, &e);
      gtk_text_buffer_remove_tag (priv->buffer, priv->tag, &s, &e);
      apply_tag (priv);
    }
}
