// A meta porter of the link-local library listening in a process of its
// own, for tests that give it a lowered descriptor limit:
//
//   muvex-ll-listener JID PEER-JID PEER-PORT FILES HEADER-TIMEOUT SPARE
//
// The process's descriptor limit is set to FILES before it listens, and
// the porter's "header-timeout" to HEADER-TIMEOUT seconds; PEER-JID is a
// contact at 127.0.0.1, PEER-PORT.  When SPARE is not negative, the
// process then takes descriptors until only SPARE are free, as a program
// whose other parts use the rest.  It prints "port N" once it listens and
// ends when its standard input closes.
#include "ll-contact.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int
main (int argc, char **argv)
{
  if (argc != 7)
    {
      fprintf (stderr, "usage: %s JID PEER-JID PEER-PORT FILES HEADER-TIMEOUT SPARE\n", argv[0]);
      return 2;
    }
  rlimit files{};
  getrlimit (RLIMIT_NOFILE, &files);
  files.rlim_cur = strtoul (argv[4], nullptr, 10);
  if (setrlimit (RLIMIT_NOFILE, &files) != 0)
    {
      perror ("setrlimit");
      return 2;
    }
  muvex_init ();
  MuvexContactFactory *factory = muvex_contact_factory_new ();
  MuvexLLContact *peer = contact_with_ports (argv[2], { guint16 (atoi (argv[3])) });
  muvex_contact_factory_add_ll_contact (factory, peer);
  MuvexPorter *porter = muvex_meta_porter_new (argv[1], factory);
  g_object_set (porter, "header-timeout", guint (atoi (argv[5])), NULL);
  muvex_porter_start (porter);
  const guint16 port = muvex_meta_porter_get_port (MUVEX_META_PORTER (porter));
  if (port == 0)
    return 1;

  std::vector<int> taken;
  if (atoi (argv[6]) >= 0)
    {
      for (int fd; (fd = open ("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back (fd);
      for (int i = 0; i < atoi (argv[6]) && !taken.empty (); i++)
        {
          close (taken.back ());
          taken.pop_back ();
        }
    }

  printf ("port %u\n", port);
  fflush (stdout);
  GMainLoop *loop = g_main_loop_new (nullptr, FALSE);
  g_unix_fd_add (
      0, GIOCondition (G_IO_IN | G_IO_HUP | G_IO_ERR),
      +[] (gint fd, GIOCondition, gpointer data) -> gboolean {
        char c;
        if (read (fd, &c, 1) > 0)
          return G_SOURCE_CONTINUE;
        g_main_loop_quit (static_cast<GMainLoop *> (data));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run (loop);
  g_main_loop_unref (loop);
  for (int fd : taken)
    close (fd);
  g_object_unref (porter);
  g_object_unref (peer);
  g_object_unref (factory);
  muvex_deinit ();
  return 0;
}
