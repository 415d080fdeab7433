// Helpers shared by the node editor tests: the private X display, model
// nodes with integer and string docks, a window with an editor in it, and
// pointer events sent to the editor as the X server would deliver them.
#ifndef XEQUINT_TESTS_EDITOR_TEST_SUPPORT_H
#define XEQUINT_TESTS_EDITOR_TEST_SUPPORT_H

#include <xequint/lowenda-node-view.h>

#include <gtest/gtest.h>

#include "log-capture.h"
#include "model-test-support.h"
#include "xvfb-environment.h"

#include <functional>
#include <string>
#include <vector>

namespace editor_test {

// The tests' private X display with GTK on it.
using Environment = test_support::XvfbEnvironment;

Environment *environment ();

// Text size of a layout made the way the renderers make theirs, for the
// hand computations of positions and sizes.
inline void
markup_size (const char *markup, int *width, int *height)
{
  GtkWidget *label = gtk_label_new ("");
  g_object_ref_sink (label);
  PangoLayout *layout = gtk_widget_create_pango_layout (label, "");
  pango_layout_set_markup (layout, markup, -1);
  pango_layout_get_pixel_size (layout, width, height);
  g_object_unref (layout);
  gtk_widget_destroy (label);
  g_object_unref (label);
}

// Unexpected warnings of the toolkit and of the two libraries fail the
// test; a test that expects one clears it from the capture.
struct QuietLogs {
  LogCapture gtk{ "Gtk" }, gdk{ "Gdk" }, gobject{ "GLib-GObject" }, editor{ "liblowenda" },
      model{ "liblopryx" };

  void
  expect_quiet ()
  {
    for (LogCapture *c : { &gtk, &gdk, &gobject, &editor, &model })
      for (const std::string &line : c->lines)
        ADD_FAILURE () << "unexpected log line: " << line;
  }
  void
  clear ()
  {
    for (LogCapture *c : { &gtk, &gdk, &gobject, &editor, &model })
      c->lines.clear ();
  }
};

// A model node with the given docks: "+name" is an integer source, "-name"
// an integer sink, "-name$" a string sink.
inline LopryxNode *
model_node (const char *name, std::vector<std::string> docks)
{
  LopryxNode *node = LOPRYX_NODE (lopryx_simple_node_new ());
  lopryx_node_set_name (node, name);
  for (const std::string &d : docks)
    {
      std::string dock_name = d.substr (1);
      bool text = !dock_name.empty () && dock_name.back () == '$';
      if (text)
        dock_name.pop_back ();
      if (d[0] == '+')
        {
          LopryxSimpleSource *s = model_test::int_source (0, dock_name.c_str ());
          lopryx_node_add_source (node, LOPRYX_SOURCE (s), nullptr);
          g_object_unref (s);
        }
      else
        {
          LopryxSimpleSink *s = text ? model_test::string_sink ("") : model_test::int_sink (0);
          lopryx_dock_set_name (LOPRYX_DOCK (s), dock_name.c_str ());
          lopryx_node_add_sink (node, LOPRYX_SINK (s), nullptr);
          g_object_unref (s);
        }
    }
  return node;
}

// The dock @name of @node, borrowed.
inline LopryxDock *
dock (LopryxNode *node, const char *name)
{
  LopryxDock *d = lopryx_node_get_dock (node, name);
  g_object_unref (d);
  return d;
}

inline cairo_surface_t *
white_surface (int width, int height)
{
  cairo_surface_t *surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
  cairo_t *cr = cairo_create (surface);
  cairo_set_source_rgb (cr, 1, 1, 1);
  cairo_paint (cr);
  cairo_destroy (cr);
  return surface;
}

struct Rgb {
  int r, g, b;
};

inline Rgb
pixel (cairo_surface_t *surface, int x, int y)
{
  cairo_surface_flush (surface);
  unsigned char *data = cairo_image_surface_get_data (surface);
  int stride = cairo_image_surface_get_stride (surface);
  uint32_t p = *reinterpret_cast<uint32_t *> (data + y * stride + 4 * x);
  return Rgb{ int ((p >> 16) & 0xff), int ((p >> 8) & 0xff), int (p & 0xff) };
}

// A toplevel window holding an editor, shown and realized.
class Editor : public ::testing::Test {
protected:
  QuietLogs logs;
  GtkWidget *window = nullptr;
  LowendaNodeView *view = nullptr;

  void
  SetUp () override
  {
    ASSERT_TRUE (environment ()->ready) << environment ()->why;
    window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size (GTK_WINDOW (window), 640, 480);
    view = lowenda_node_view_new ();
    gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (view));
    gtk_widget_show_all (window);
    while (gtk_events_pending ())
      gtk_main_iteration ();
  }
  void
  TearDown () override
  {
    if (window)
      gtk_widget_destroy (window);
    while (gtk_events_pending ())
      gtk_main_iteration ();
    logs.expect_quiet ();
  }

  GtkAllocation
  allocation (LopryxNode *gnode)
  {
    GtkAllocation a;
    lowenda_node_view_get_node_allocation (view, gnode, &a);
    return a;
  }

  // Sends one pointer event to the editor's window.
  gboolean
  send (GdkEventType type, double x, double y, unsigned state = 0)
  {
    GdkWindow *w = gtk_widget_get_window (GTK_WIDGET (view));
    GdkEvent *event = gdk_event_new (type);
    GdkDevice *pointer = gdk_seat_get_pointer (gdk_display_get_default_seat (gdk_display_get_default ()));
    gdk_event_set_device (event, pointer);
    if (type == GDK_MOTION_NOTIFY)
      {
        event->motion.window = GDK_WINDOW (g_object_ref (w));
        event->motion.x = x;
        event->motion.y = y;
        event->motion.state = state;
      }
    else
      {
        event->button.window = GDK_WINDOW (g_object_ref (w));
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        event->button.state = state;
      }
    gboolean handled = gtk_widget_event (GTK_WIDGET (view), event);
    gdk_event_free (event);
    return handled;
  }
  gboolean
  press (double x, double y)
  {
    return send (GDK_BUTTON_PRESS, x, y);
  }
  void
  move (double x, double y)
  {
    send (GDK_MOTION_NOTIFY, x, y, GDK_BUTTON1_MASK);
  }
  gboolean
  release (double x, double y)
  {
    return send (GDK_BUTTON_RELEASE, x, y, GDK_BUTTON1_MASK);
  }
  // A press at (x0, y0), motion in steps of a few pixels to (x1, y1) and a
  // release there.
  void
  drag (int x0, int y0, int x1, int y1)
  {
    press (x0, y0);
    const int steps = 8;
    for (int i = 1; i <= steps; i++)
      move (x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    release (x1, y1);
  }

  // Where the default renderers put dock @index (in renderer order:
  // sources, then sinks) of @gnode, worked out by hand from the text sizes:
  // the title line is the title spacing (15) plus the larger of the bold
  // name's height and the close button (16); each dock row is the larger of
  // its label's height and the dock point (16) plus 3.
  GdkPoint
  dock_point (LopryxNode *gnode, LopryxDock *d)
  {
    GtkAllocation a = allocation (gnode);
    const int border = 10, h = 16;
    std::string title = std::string ("<b>") + lopryx_node_get_name (gnode) + "</b>";
    int tw = 0, th = 0;
    markup_size (title.c_str (), &tw, &th);
    int t = 15 + MAX (th, 16);
    std::vector<LopryxDock *> order;
    for (GList *l = lopryx_node_get_sources (gnode); l; l = l->next)
      order.push_back (LOPRYX_DOCK (l->data));
    for (GList *l = lopryx_node_get_sinks (gnode); l; l = l->next)
      order.push_back (LOPRYX_DOCK (l->data));
    for (size_t i = 0; i < order.size (); i++)
      {
        if (order[i] != d)
          continue;
        int lw = 0, lh = 0;
        markup_size (lopryx_dock_get_name (d), &lw, &lh);
        int row = MAX (lh, h) + 3;
        int x = LOPRYX_IS_SINK (d) ? a.x + border + h / 2 : a.x + a.width - border - h / 2;
        return GdkPoint{ x, a.y + border + t + h / 2 + int (i) * row };
      }
    ADD_FAILURE () << "dock not on node";
    return GdkPoint{ 0, 0 };
  }

  // Adds @gnode to the editor at (x, y).
  void
  add (LopryxNode *gnode, int x, int y)
  {
    lowenda_node_view_add_node (view, gnode);
    lowenda_node_view_set_node_position (view, gnode, x, y);
  }

  cairo_surface_t *
  render ()
  {
    // Lay the window out as its frame clock would before it draws.
    gtk_container_check_resize (GTK_CONTAINER (window));
    cairo_surface_t *surface = white_surface (640, 480);
    cairo_t *cr = cairo_create (surface);
    gtk_widget_draw (GTK_WIDGET (view), cr);
    cairo_destroy (cr);
    return surface;
  }
};

} // namespace editor_test

#endif
