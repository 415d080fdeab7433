/* A Redis client, unconnected.  */
#include <xevandor/redis-client.h>

int
main (void)
{
  RedisClient *client = redis_client_new ();
  int ok = REDIS_IS_CLIENT (client);
  g_object_unref (client);
  return ok ? 0 : 1;
}
