// A second instance: joins the application named by argv[1], prints whether
// another instance runs, sends the command argv[2] with the text argv[3]
// (or, with a fourth argument "filename", that file name) and prints the
// response.
#include <xeferrin/lorvel.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int
main (int argc, char **argv)
{
  if (argc < 3)
    return 2;
  gtk_init (&argc, &argv);
  LorvelApp *app = lorvel_app_new_with_commands (argv[1], "second-startup", "quit", 1, "refresh", 2, NULL);
  printf ("running=%d\n", lorvel_app_is_running (app));
  gint command = lorvel_command_from_string (app, argv[2]);
  if (command == 0)
    command = atoi (argv[2]);
  LorvelMessageData *message = lorvel_message_data_new ();
  // With a fourth argument "filename" the text goes as a file name, bytes
  // as they are.
  if (argc > 4 && strcmp (argv[4], "filename") == 0)
    lorvel_message_data_set_filename (message, argv[3]);
  else if (argc > 3)
    lorvel_message_data_set_text (message, argv[3], -1);
  LorvelResponse response = lorvel_app_send_message (app, command, message);
  printf ("response=%s\n", lorvel_response_to_string (response));
  lorvel_message_data_free (message);
  g_object_unref (app);
  return 0;
}
