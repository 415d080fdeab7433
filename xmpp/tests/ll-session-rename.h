// A link-local session made with a JID and renamed, as both variants of
// the library must handle it.
#pragma once

#include "test-common.h"

#include <string>

namespace {

/* Renames a link-local session made as "first@desk" and checks that its
 * meta porter's user follows without a warning, that a message to the new
 * JID arrives through the porter to oneself, and that the meta porter's
 * own setter still refuses to replace a JID. */
inline void
expect_ll_session_renamed ()
{
  MuvexSession *session = muvex_session_new_ll ("first@desk");
  ASSERT_NE (nullptr, session);
  MuvexPorter *porter = muvex_session_get_porter (session);
  ASSERT_TRUE (MUVEX_IS_META_PORTER (porter));
  muvex_session_start (session);
  std::string got;
  muvex_porter_register_handler_from_anyone (
      porter, MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_NONE, MUVEX_PORTER_HANDLER_PRIORITY_NORMAL,
      +[] (MuvexPorter *, MuvexStanza *s, gpointer d) -> gboolean {
        MuvexContact *c = muvex_stanza_get_from_contact (s);
        gchar *jid = c != nullptr ? muvex_contact_dup_jid (c) : nullptr;
        const gchar *body = muvex_node_get_content_from_child (muvex_stanza_get_top_node (s), "body");
        *static_cast<std::string *> (d) = std::string (jid ? jid : "?") + " " + (body ? body : "");
        g_free (jid);
        return TRUE;
      },
      &got, 0);

  {
    MuvexLog log;
    /* Also with the session's own string, which the setter replaces. */
    muvex_session_set_jid (session, muvex_session_get_jid (session));
    muvex_session_set_jid (session, "second@desk");
    EXPECT_FALSE (log.any_at (G_LOG_LEVEL_MASK)) << (log.lines.empty () ? "" : log.lines[0]);
  }
  EXPECT_STREQ ("second@desk", muvex_session_get_jid (session));
  EXPECT_STREQ ("second@desk", muvex_porter_get_full_jid (porter));
  EXPECT_STREQ ("second@desk", muvex_porter_get_bare_jid (porter));

  {
    MuvexLog log;
    muvex_meta_porter_set_jid (MUVEX_META_PORTER (porter), "third@desk");
    EXPECT_TRUE (log.saw_failed_check ("self->priv->jid == NULL"));
  }
  EXPECT_STREQ ("second@desk", muvex_porter_get_full_jid (porter));

  /* Until the porter to oneself is attached a message to oneself finds no
     way and is dropped: one is sent every 100 ms until one arrives. */
  MuvexLLContact *me
      = muvex_contact_factory_ensure_ll_contact (muvex_session_get_contact_factory (session), "second@desk");
  gint64 next = 0;
  EXPECT_TRUE (poll_until (
      [&] {
        if (got.empty () && g_get_monotonic_time () >= next)
          {
            next = g_get_monotonic_time () + 100000;
            MuvexStanza *s
                = muvex_stanza_build_to_contact (MUVEX_STANZA_TYPE_MESSAGE, MUVEX_STANZA_SUB_TYPE_CHAT,
                    nullptr, MUVEX_CONTACT (me), '(', "body", '$', "note to self", ')', 0);
            muvex_porter_send (porter, s);
            g_object_unref (s);
          }
        return !got.empty ();
      },
      30000));
  EXPECT_EQ ("second@desk note to self", got);
  g_object_unref (me);

  Pending p;
  muvex_porter_force_close_async (porter, nullptr, on_done, &p);
  p.wait ();
  g_object_unref (session);
  test_support::drain ();
}

} // namespace
