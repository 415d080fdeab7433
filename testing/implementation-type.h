// Plain object types that implement one interface, for the tests that check
// an interface's wrapper functions against small implementations.
#ifndef TESTING_IMPLEMENTATION_TYPE_H
#define TESTING_IMPLEMENTATION_TYPE_H

#include <glib-object.h>

namespace test_support {

// Registers the object type @name, whose instances carry no state of their
// own and implement @iface as @iface_init fills it in.  Call it once a type,
// from that type's get_type function.
inline GType
register_implementation_type (const char *name, GType iface, GInterfaceInitFunc iface_init)
{
  GType type = g_type_register_static_simple (G_TYPE_OBJECT, g_intern_string (name), sizeof (GObjectClass),
      nullptr, sizeof (GObject), nullptr, static_cast<GTypeFlags> (0));
  const GInterfaceInfo info = { iface_init, nullptr, nullptr };
  g_type_add_interface_static (type, iface, &info);
  return type;
}

} // namespace test_support

#endif
