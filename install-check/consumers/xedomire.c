/* Fingerprints, service names and answers without any network.  */
#include <string.h>
#include <xedomire/lowarth-ean.h>

int
main (void)
{
  char *hash = generate_hash ("", -1);
  int ok = strcmp (hash, "D41D8CD9-8F00-B204-E980-0998ECF8427E") == 0;
  g_free (hash);

  LowarthEan *ean = lowarth_ean_new ("amz-com");
  ok = ok && ean != NULL;
  g_object_unref (ean);

  /* Both start as NULL because an earlier failure skips the parser, and g_free accepts NULL. */
  char *title = NULL, *image = NULL;
  ok = ok && _rl_parse_lookup_response ("<response title=\"T\" imageUrl=\"I\"/>", &title, &image)
       && strcmp (title, "T") == 0 && strcmp (image, "I") == 0;
  g_free (title);
  g_free (image);

  char *url = _sign_query ("https://h/onca/xml?b=1,2", "t", "k", NULL);
  /* The comma in the value must come out percent-encoded as %2C; strstr looks for that piece
     alone, leaving the rest of the signed URL uncompared. */
  ok = ok && url && strstr (url, "b=1%2C2") != NULL;
  g_free (url);
  return ok ? 0 : 1;
}
