/* Presents the provider's records to the Enchant 2 broker: the broker's
 * provider and dictionary records forward to the provider's own, and the
 * broker services answer as the older broker did.  String lists are made
 * with GLib's allocator, so the Enchant 2 broker's g_strfreev() releases
 * them as the provider's free_string_list would.  */
#include "provider-v1.h"

#include <enchant-provider.h>
#include <gmodule.h>
#include <glib.h>

#include <cstring>

namespace {

MuhebraProviderV1 *
v1_of (EnchantProvider *me)
{
  return static_cast<MuhebraProviderV1 *> (me->user_data);
}

int
compat_check (EnchantDict *me, const char *const word, size_t len)
{
  MuhebraDictV1 *dict = static_cast<MuhebraDictV1 *> (me->user_data);
  return dict->check (dict, word, len);
}

char **
compat_suggest (EnchantDict *me, const char *const word, size_t len, size_t *out_n_suggs)
{
  MuhebraDictV1 *dict = static_cast<MuhebraDictV1 *> (me->user_data);
  return dict->suggest (dict, word, len, out_n_suggs);
}

EnchantDict *
compat_request_dict (EnchantProvider *me, const char *const tag)
{
  MuhebraProviderV1 *provider = v1_of (me);
  provider->owner = me->owner;
  MuhebraDictV1 *dict = provider->request_dict (provider, tag);
  if (dict == nullptr)
    return nullptr;
  EnchantDict *wrapped = g_new0 (EnchantDict, 1);
  wrapped->user_data = dict;
  if (dict->check != nullptr)
    wrapped->check = compat_check;
  if (dict->suggest != nullptr)
    wrapped->suggest = compat_suggest;
  return wrapped;
}

void
compat_dispose_dict (EnchantProvider *me, EnchantDict *dict)
{
  MuhebraProviderV1 *provider = v1_of (me);
  provider->dispose_dict (provider, static_cast<MuhebraDictV1 *> (dict->user_data));
  g_free (dict);
}

int
compat_dictionary_exists (EnchantProvider *me, const char *const tag)
{
  MuhebraProviderV1 *provider = v1_of (me);
  return provider->dictionary_exists (provider, tag);
}

const char *
compat_identify (EnchantProvider *me)
{
  MuhebraProviderV1 *provider = v1_of (me);
  return provider->identify (provider);
}

const char *
compat_describe (EnchantProvider *me)
{
  MuhebraProviderV1 *provider = v1_of (me);
  return provider->describe (provider);
}

char **
compat_list_dicts (EnchantProvider *me, size_t *out_n_dicts)
{
  MuhebraProviderV1 *provider = v1_of (me);
  return provider->list_dicts (provider, out_n_dicts);
}

void
compat_dispose (EnchantProvider *me)
{
  MuhebraProviderV1 *provider = v1_of (me);
  provider->dispose (provider);
  g_free (me);
}

} // namespace

char *
muhebra_broker_get_prefix_dir (void)
{
  /* The Enchant 2 broker always answers the prefix it was built for; the
   * older one answered only when it had been moved elsewhere.  */
  char *prefix = enchant_get_prefix_dir ();
  if (prefix != nullptr && strcmp (prefix, MUHEBRA_ENCHANT_BUILD_PREFIX) == 0)
    {
      g_free (prefix);
      return nullptr;
    }
  return prefix;
}

void
muhebra_provider_set_error (MuhebraProviderV1 *provider, const char *err)
{
  enchant_provider_set_error (static_cast<EnchantProvider *> (provider->enchant_private_data), err);
}

extern "C" G_MODULE_EXPORT EnchantProvider *init_enchant_provider (void);

EnchantProvider *
init_enchant_provider (void)
{
  MuhebraProviderV1 *provider = muhebra_provider_new ();
  EnchantProvider *wrapped = g_new0 (EnchantProvider, 1);
  wrapped->user_data = provider;
  provider->enchant_private_data = wrapped;
  wrapped->dispose = compat_dispose;
  wrapped->request_dict = compat_request_dict;
  wrapped->dispose_dict = compat_dispose_dict;
  wrapped->dictionary_exists = compat_dictionary_exists;
  wrapped->identify = compat_identify;
  wrapped->describe = compat_describe;
  wrapped->list_dicts = compat_list_dicts;
  return wrapped;
}
