// Request handles: the source object, callback, proxy and pending call of
// one D-Bus call, with keyed data destroyed with the request.
#include "private.h"

#include <cstdarg>
#include <vector>

namespace {

struct Entry {
  GQuark key;
  GDestroyNotify destroy;
  gpointer data;
};

} // namespace

struct _ModemRequest {
  GObject *source;
  GCallback callback;
  gpointer user_data;
  DBusGProxy *proxy;
  DBusGProxyCall *call;
  std::vector<Entry> entries;
};

GQuark
modem_request_dummy_quark (void)
{
  static GQuark q;
  if (G_UNLIKELY (q == 0))
    q = g_quark_from_static_string ("modem_request_dummy_quark");
  return q;
}

GQuark
modem_request_cancel_quark (void)
{
  static GQuark q;
  if (G_UNLIKELY (q == 0))
    q = g_quark_from_static_string ("modem_request_cancel");
  return q;
}

ModemRequest *
_modem_request_new (gpointer source, DBusGProxy *proxy, GCallback callback, gpointer user_data)
{
  auto *request = new ModemRequest ();
  request->entries.reserve (4);
  request->source = source ? G_OBJECT (g_object_ref (source)) : nullptr;
  request->callback = callback;
  request->user_data = user_data;
  request->proxy = proxy ? DBUS_G_PROXY (g_object_ref (proxy)) : nullptr;
  request->call = nullptr;
  return request;
}

void
_modem_request_add_proxy_call (ModemRequest *request, DBusGProxyCall *call)
{
  g_return_if_fail (request != NULL);
  request->call = call;
}

gpointer
_modem_request_source (ModemRequest const *request)
{
  return request ? request->source : nullptr;
}

DBusGProxy *
_modem_request_proxy (ModemRequest const *request)
{
  return request ? request->proxy : nullptr;
}

DBusGProxyCall *
_modem_request_proxy_call (ModemRequest const *request)
{
  return request ? request->call : nullptr;
}

GCallback
_modem_request_callback (ModemRequest const *request)
{
  return request ? request->callback : nullptr;
}

gpointer
_modem_request_user_data (ModemRequest const *request)
{
  return request ? request->user_data : nullptr;
}

void
_modem_request_destroy_notify (gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  if (request == nullptr)
    return;
  GObject *source = request->source;
  DBusGProxy *proxy = request->proxy;
  request->source = nullptr;
  request->proxy = nullptr;
  request->call = nullptr;
  // A destroy function may look at the request; walk by index.
  for (size_t i = 0; i < request->entries.size (); i++)
    {
      Entry e = request->entries[i];
      request->entries[i].key = 0;
      request->entries[i].destroy = nullptr;
      request->entries[i].data = nullptr;
      if (e.destroy)
        e.destroy (e.data);
    }
  if (proxy)
    g_object_unref (proxy);
  if (source)
    g_object_unref (source);
  delete request;
}

static void
request_add_entry (ModemRequest *request, GQuark quark, gpointer data, GDestroyNotify destroy)
{
  for (auto &e : request->entries)
    if (e.key == quark)
      {
        GDestroyNotify old_destroy = e.destroy;
        gpointer old_data = e.data;
        e.destroy = destroy;
        e.data = data;
        if (old_destroy)
          old_destroy (old_data);
        return;
      }
  request->entries.push_back ({ quark, destroy, data });
}

void
modem_request_add_qdata_full (ModemRequest *request, GQuark quark, gpointer user_data, GDestroyNotify destroy)
{
  g_return_if_fail (request != NULL);
  g_assert (quark != modem_request_dummy_quark () && "quark != DUMMYQ");
  request_add_entry (request, quark, user_data, destroy);
}

void
modem_request_add_qdata (ModemRequest *request, GQuark quark, gpointer user_data)
{
  modem_request_add_qdata_full (request, quark, user_data, nullptr);
}

void
modem_request_add_qdatas (
    ModemRequest *request, GQuark quark, gpointer user_data, GDestroyNotify destroy, ...)
{
  g_return_if_fail (request != NULL);
  va_list ap;
  va_start (ap, destroy);
  while (quark != 0)
    {
      modem_request_add_qdata_full (request, quark, user_data, destroy);
      quark = va_arg (ap, GQuark);
      if (quark == 0)
        break;
      user_data = va_arg (ap, gpointer);
      destroy = va_arg (ap, GDestroyNotify);
    }
  va_end (ap);
}

void
modem_request_add_notifys (ModemRequest *request, GDestroyNotify notify, gpointer data, ...)
{
  g_return_if_fail (request != NULL);
  va_list ap;
  va_start (ap, data);
  while (notify != nullptr)
    {
      request->entries.push_back ({ modem_request_dummy_quark (), notify, data });
      notify = va_arg (ap, GDestroyNotify);
      if (notify == nullptr)
        break;
      data = va_arg (ap, gpointer);
    }
  va_end (ap);
}

gpointer
modem_request_get_qdata (ModemRequest *request, GQuark quark)
{
  g_return_val_if_fail (request != NULL, NULL);
  if (quark == 0)
    return nullptr;
  for (auto &e : request->entries)
    if (e.key == quark)
      return e.data;
  return nullptr;
}

gpointer
modem_request_steal_qdata (ModemRequest *request, GQuark quark)
{
  g_return_val_if_fail (request != NULL, NULL);
  g_assert (quark != modem_request_dummy_quark () && "quark != DUMMYQ");
  if (quark == 0)
    return nullptr;
  for (auto it = request->entries.begin (); it != request->entries.end (); ++it)
    if (it->key == quark)
      {
        gpointer data = it->data;
        request->entries.erase (it);
        return data;
      }
  return nullptr;
}

void
modem_request_add_data_full (
    ModemRequest *request, char const *key, gpointer user_data, GDestroyNotify destroy)
{
  g_return_if_fail (key != NULL);
  modem_request_add_qdata_full (request, g_quark_from_string (key), user_data, destroy);
}

void
modem_request_add_data (ModemRequest *request, char const *key, gpointer user_data)
{
  modem_request_add_data_full (request, key, user_data, nullptr);
}

gpointer
modem_request_get_data (ModemRequest *request, char const *key)
{
  g_return_val_if_fail (key != NULL, NULL);
  return modem_request_get_qdata (request, g_quark_try_string (key));
}

gpointer
modem_request_steal_data (ModemRequest *request, char const *key)
{
  g_return_val_if_fail (key != NULL, NULL);
  return modem_request_steal_qdata (request, g_quark_try_string (key));
}

void
modem_request_add_cancel_notify (ModemRequest *request, ModemRequestCancelNotify notify)
{
  modem_request_add_qdata (request, modem_request_cancel_quark (), reinterpret_cast<gpointer> (notify));
}

void
modem_request_cancel (ModemRequest *request)
{
  g_return_if_fail (request != NULL);
  auto notify = reinterpret_cast<ModemRequestCancelNotify> (
      modem_request_steal_qdata (request, modem_request_cancel_quark ()));
  if (notify)
    {
      notify (request);
      return;
    }
  if (request->call && request->proxy)
    dbus_g_proxy_cancel_call (request->proxy, request->call);
  else
    _modem_request_destroy_notify (request);
}
