/* A node of the XMPP library.  */
#include <string.h>
#include <muvex/muvex-node.h>

int
main (void)
{
  MuvexNode *node = muvex_node_new ("message", "jabber:client");
  int ok = node != NULL;
  muvex_node_free (node);
  return ok ? 0 : 1;
}
