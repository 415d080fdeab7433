/* The provider and dictionary records as the provider is written against
 * them (the older Enchant layout, with the string-list release operation in
 * the provider), and the two broker services the provider calls.  The
 * layer in enchant2-compat.cc presents them to the Enchant 2 broker.  */
#ifndef MUHEBRA_PROVIDER_V1_H
#define MUHEBRA_PROVIDER_V1_H

#include <cstddef>

struct MuhebraDictV1 {
  void *user_data;
  void *enchant_private_data;
  int (*check) (MuhebraDictV1 *me, const char *word, size_t len);
  /* Returns a NULL-terminated list of UTF-8 strings.  */
  char **(*suggest) (MuhebraDictV1 *me, const char *word, size_t len, size_t *out_n_suggs);
  void (*add_to_personal) (MuhebraDictV1 *me, const char *word, size_t len);
  void (*add_to_session) (MuhebraDictV1 *me, const char *word, size_t len);
  void (*store_replacement) (
      MuhebraDictV1 *me, const char *mis, size_t mis_len, const char *cor, size_t cor_len);
  void (*add_to_exclude) (MuhebraDictV1 *me, const char *word, size_t len);
  void *reserved[5];
};

struct MuhebraProviderV1 {
  void *user_data;
  void *enchant_private_data;
  void *owner;
  void (*dispose) (MuhebraProviderV1 *me);
  MuhebraDictV1 *(*request_dict) (MuhebraProviderV1 *me, const char *tag);
  void (*dispose_dict) (MuhebraProviderV1 *me, MuhebraDictV1 *dict);
  int (*dictionary_exists) (MuhebraProviderV1 *me, const char *tag);
  const char *(*identify) (MuhebraProviderV1 *me);
  const char *(*describe) (MuhebraProviderV1 *me);
  void (*free_string_list) (MuhebraProviderV1 *me, char **str_list);
  char **(*list_dicts) (MuhebraProviderV1 *me, size_t *out_n_dicts);
  void *reserved[5];
};

/* The Hebrew provider: a new zeroed record with its eight operations.  */
MuhebraProviderV1 *muhebra_provider_new (void);

/* Broker services.  The prefix directory is answered only for an Enchant
 * installation that was moved from where it was built (the older broker's
 * answer); a new string or NULL.  */
char *muhebra_broker_get_prefix_dir (void);
void muhebra_provider_set_error (MuhebraProviderV1 *provider, const char *err);

#endif
