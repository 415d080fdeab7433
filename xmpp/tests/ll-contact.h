// A link-local contact whose advertised addresses a test gives by hand.
#pragma once

#include <muvex/muvex.h>

#include <initializer_list>
#include <string>

namespace {

/* A link-local contact whose addresses the test gives by hand. */
typedef struct {
  MuvexLLContact parent;
} TestLLContact;
typedef struct {
  MuvexLLContactClass parent_class;
} TestLLContactClass;

GType test_ll_contact_get_type (void);
G_DEFINE_TYPE (TestLLContact, test_ll_contact, MUVEX_TYPE_LL_CONTACT)

GList *
test_ll_contact_get_addresses (MuvexLLContact *self)
{
  GList *list = nullptr;
  for (GList *l = static_cast<GList *> (g_object_get_data (G_OBJECT (self), "addresses")); l != nullptr;
       l = l->next)
    list = g_list_append (list, g_object_ref (l->data));
  return list;
}

void
test_ll_contact_init (TestLLContact *)
{
}

void
test_ll_contact_class_init (TestLLContactClass *klass)
{
  MUVEX_LL_CONTACT_CLASS (klass)->get_addresses = test_ll_contact_get_addresses;
}

MuvexLLContact *
contact_at (const char *jid, const char *ip, std::initializer_list<guint16> ports)
{
  MuvexLLContact *c = MUVEX_LL_CONTACT (g_object_new (test_ll_contact_get_type (), "jid", jid, NULL));
  GList *list = nullptr;
  for (guint16 port : ports)
    list = g_list_append (list, g_inet_socket_address_new_from_string (ip, port));
  g_object_set_data_full (G_OBJECT (c), "addresses", list,
      [] (gpointer l) { g_list_free_full (static_cast<GList *> (l), g_object_unref); });
  return c;
}

MuvexLLContact *
contact_with_ports (const char *jid, std::initializer_list<guint16> ports)
{
  return contact_at (jid, "127.0.0.1", ports);
}

} // namespace
