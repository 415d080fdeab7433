/* A back-end module of the contact aggregation library: loading it adds
 * the library's dummy back-end, which has no real contact source, to the
 * back-end store. */
#include <folks/folks-dummy.h>
#include <folks/folks.h>

G_MODULE_EXPORT void module_init (FolksBackendStore *backend_store);
G_MODULE_EXPORT void module_finalize (FolksBackendStore *backend_store);

void
module_init (FolksBackendStore *backend_store)
{
  g_return_if_fail (backend_store != NULL);
  FolksDummyBackend *backend = folks_dummy_backend_new ();
  folks_backend_store_add_backend (backend_store, FOLKS_BACKEND (backend));
  /* The store keeps the only reference. */
  g_object_unref (backend);
}

void
module_finalize (FolksBackendStore *backend_store)
{
  g_return_if_fail (backend_store != NULL);
}
