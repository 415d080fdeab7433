/* A node of the XMPP library's second variant.  */
#include <muvex/muvex-node.h>

int
main (void)
{
  MuvexNode *node = muvex_node_new ("presence", "jabber:client");
  int ok = node != NULL;
  muvex_node_free (node);
  return ok ? 0 : 1;
}
