/* What the media plug-ins share: the names of the plug-in collection and
   the exported plug-in descriptor. */
#ifndef MEDIA_PLUGINS_H
#define MEDIA_PLUGINS_H

#include <gst/gst.h>

#define MEDIA_PLUGINS_SOURCE "kez-media-plugins"
#define MEDIA_PLUGINS_PACKAGE "kez media plug-ins"
#define MEDIA_PLUGINS_ORIGIN "Unknown package origin"
#define MEDIA_PLUGINS_AUTHOR "Media plug-in maintainers <media@localhost>"

/* The descriptor, exported as "gst_plugin_desc": GStreamer first looks for
   a function named after the library's file, finds none (the file is not
   named after the plug-in) and falls back to this symbol. */
#define MEDIA_GST_PLUGIN_DESC(name, description, init, licence, released)                    \
  G_BEGIN_DECLS                                                                              \
  GST_PLUGIN_EXPORT extern const GstPluginDesc gst_plugin_desc;                              \
  G_END_DECLS                                                                                \
  const GstPluginDesc gst_plugin_desc = { 1, 12, name, description, init, "1.12.0", licence, \
    MEDIA_PLUGINS_SOURCE, MEDIA_PLUGINS_PACKAGE, MEDIA_PLUGINS_ORIGIN, released, GST_PADDING_INIT };

#endif
