// The public headers compile as C++ too.
#include <libjamet-glib-2/nebrill-binding.h>
#include <libjamet-glib-2/nebrill-core.h>
#include <libjamet-glib-2/nebrill-audio.h>
#include <libjamet-glib-2/nebrill-time.h>
#include <libjamet-glib-2/nebrill-gsm.h>
#include <libjamet-glib-2/nebrill-pim.h>

int
main ()
{
  return nebrill_pim_contact_get_type () == 0;
}
