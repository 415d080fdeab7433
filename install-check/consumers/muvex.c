/* The XMPP library, run against each of its two variants (muvex-mudrak
   and muvex-mulpen): a node, and a link-local session made with a JID
   that is renamed: its meta porter's user is the new JID and a message to
   oneself arrives through the porter to oneself, while the meta porter's
   own setter still refuses a JID where one is set.  */
#include <string.h>
#include <muvex/muvex-meta-porter.h>
#include <muvex/muvex-node.h>
#include <muvex/muvex-session.h>
#include <muvex/muvex-stanza.h>

static int criticals;

static void
count_critical (const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer data)
{
  (void) domain, (void) level, (void) message, (void) data;
  criticals++;
}

static gboolean
got_note (MuvexPorter *porter, MuvexStanza *stanza, gpointer data)
{
  (void) porter;
  const gchar *body = muvex_node_get_content_from_child (muvex_stanza_get_top_node (stanza), "body");
  *(gboolean *) data = body != NULL && strcmp (body, "note to self") == 0;
  return TRUE;
}

typedef struct {
  MuvexPorter *porter;
  MuvexLLContact *me;
} Note;

/* Until the porter to oneself is attached, a message to oneself finds no
   way and is dropped: one is sent at each tick until one arrives. */
static gboolean
send_note (gpointer data)
{
  Note *n = data;
  MuvexStanza *note = muvex_stanza_build_to_contact (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT,
      NULL, MUVEX_CONTACT (n->me), '(', "body", '$', "note to self", ')', 0);
  muvex_porter_send (n->porter, note);
  g_object_unref (note);
  return G_SOURCE_CONTINUE;
}

static gboolean
give_up (gpointer data)
{
  *(gboolean *) data = TRUE;
  return G_SOURCE_REMOVE;
}

int
main (void)
{
  MuvexNode *node = muvex_node_new ("message", "jabber:client");
  int ok = node != NULL;
  muvex_node_free (node);

  MuvexSession *session = muvex_session_new_ll ("first@desk");
  MuvexPorter *porter = muvex_session_get_porter (session);
  muvex_session_start (session);
  guint handler = g_log_set_handler ("muvex", G_LOG_LEVEL_CRITICAL, count_critical, NULL);
  muvex_session_set_jid (session, "second@desk");
  ok = ok && criticals == 0 && strcmp (muvex_session_get_jid (session), "second@desk") == 0
       && strcmp (muvex_porter_get_full_jid (porter), "second@desk") == 0;

  /* The public setter keeps its precondition. */
  muvex_meta_porter_set_jid (MUVEX_META_PORTER (porter), "third@desk");
  ok = ok && criticals == 1 && strcmp (muvex_porter_get_full_jid (porter), "second@desk") == 0;
  g_log_remove_handler ("muvex", handler);

  gboolean arrived = FALSE, late = FALSE;
  muvex_porter_register_handler_from_anyone (porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE,
      MUVEX_PORTER_HANDLER_PRIORITY_NORMAL, got_note, &arrived, 0);
  MuvexLLContact *me
      = muvex_contact_factory_ensure_ll_contact (muvex_session_get_contact_factory (session), "second@desk");
  Note n = { porter, me };
  guint ticks = g_timeout_add (100, send_note, &n);
  guint timeout = g_timeout_add_seconds (30, give_up, &late);
  while (!arrived && !late)
    g_main_context_iteration (NULL, TRUE);
  g_source_remove (ticks);
  if (!late)
    g_source_remove (timeout);
  ok = ok && arrived;
  g_object_unref (me);
  g_object_unref (session);
  return ok ? 0 : 1;
}
