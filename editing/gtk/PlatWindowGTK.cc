// Windows, the autocompletion list box and the pop-up menu on GTK 3.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "JarnelWidget.h"
#include "PlatGTK.h"
#include "Window.h"
#include "XPM.h"

namespace {

// A WindowID carries the GtkWidget pointer itself, so a plain cast recovers it. The cast tests
// neither the type nor for null, which leaves both to the caller.
GtkWidget *Widget(WindowID wid) {
  return static_cast<GtkWidget *>(wid);
}

// A cursor kind without a case of its own falls back to the left pointer, so an unlisted kind
// still shows a usable cursor.
GdkCursorType CursorType(Window::Cursor curs) {
  switch (curs) {
  case Window::cursorText:
    return GDK_XTERM;
  case Window::cursorUp:
    return GDK_CENTER_PTR;
  case Window::cursorWait:
    return GDK_WATCH;
  case Window::cursorReverseArrow:
    return GDK_RIGHT_PTR;
  case Window::cursorHand:
    return GDK_HAND2;
  default:
    return GDK_LEFT_PTR;
  }
}

// The point is in root coordinates, not widget ones. The widget serves just to pick the display,
// and a null widget selects the default display. With no display or no monitor the result is a
// rectangle of zeros rather than an error.
GdkRectangle MonitorGeometryAt(GtkWidget *widget, int x, int y) {
  GdkDisplay *display = widget ? gtk_widget_get_display(widget) : gdk_display_get_default();
  GdkRectangle rect{0, 0, 0, 0};
  // GDK answers with a nearby monitor when the point lies on none of them, so a point past the
  // screen edge still gets a real geometry.
  GdkMonitor *monitor = display ? gdk_display_get_monitor_at_point(display, x, y) : nullptr;
  if (monitor)
    gdk_monitor_get_geometry(monitor, &rect);
  return rect;
}

} // namespace

// ---- Window ----

namespace {

// The window operations on GTK widgets.  Messages go to the editing
// widget's message entry; any other widget answers 0.
class GtkWindowOperationsImpl : public WindowOperations {
public:
  void Destroy(WindowID wid) override { gtk_widget_destroy(Widget(wid)); }

  bool HasFocus(WindowID wid) override { return gtk_widget_has_focus(Widget(wid)); }

  PRectangle GetPosition(WindowID wid) override {
    PRectangle rc(0, 0, 1000, 1000);
    GtkAllocation allocation;
    gtk_widget_get_allocation(Widget(wid), &allocation);
    rc.left = static_cast<XYPOSITION>(allocation.x);
    rc.top = static_cast<XYPOSITION>(allocation.y);
    // Until the widget is wider than 20 pixels, right and bottom both keep the default of 1000. An
    // allocation of 1 by 1 at (5, 5) gives (5, 5, 1000, 1000), while one of 300 by 200 gives (5,
    // 5, 305, 205).
    if (allocation.width > 20) {
      rc.right = rc.left + static_cast<XYPOSITION>(allocation.width);
      rc.bottom = rc.top + static_cast<XYPOSITION>(allocation.height);
    }
    return rc;
  }

  // This allocates the widget directly, without asking its parent, so a later layout pass of the
  // parent can replace the position. Fractions in rc are cut off, not rounded.
  void SetPosition(WindowID wid, PRectangle rc) override {
    GtkAllocation alloc;
    alloc.x = static_cast<int>(rc.left);
    alloc.y = static_cast<int>(rc.top);
    alloc.width = static_cast<int>(rc.Width());
    alloc.height = static_cast<int>(rc.Height());
    gtk_widget_size_allocate(Widget(wid), &alloc);
  }

  // The rectangle is relative to the top left of relativeTo, while gtk_window_move needs root
  // coordinates, so the origin is added first and the result is then fitted to the monitor. The
  // widget must be a top-level window for the move to work.
  void SetPositionRelative(WindowID wid, PRectangle rc, WindowID relativeTo) override {
    int ox = 0;
    int oy = 0;
    if (relativeTo) {
      GdkWindow *other = gtk_widget_get_window(Widget(relativeTo));
      // A widget that is not realized has no GdkWindow. The origin then stays (0, 0) and rc is
      // used as root coordinates.
      if (other)
        gdk_window_get_origin(other, &ox, &oy);
    }
    ox += static_cast<int>(rc.left);
    oy += static_cast<int>(rc.top);
    if (ox < 0)
      ox = 0;
    if (oy < 0)
      oy = 0;
    const int sizex = static_cast<int>(rc.right - rc.left);
    const int sizey = static_cast<int>(rc.bottom - rc.top);
    const GdkRectangle screen = MonitorGeometryAt(Widget(wid), ox, oy);
    // These are the right and bottom edges in root coordinates, not sizes: a monitor at x 1920
    // that is 1280 wide gives 3200.
    const int screenWidth = screen.x + screen.width;
    const int screenHeight = screen.y + screen.height;
    // A window that would cross the right edge is moved left until it just fits. With ox 1850, a
    // width of 200 and an edge at 1920, ox becomes 1720. The bottom edge is handled the same way
    // below.
    if (sizex > screenWidth)
      ox = 0;
    else if (ox + sizex > screenWidth)
      ox = screenWidth - sizex;
    if (oy + sizey > screenHeight)
      oy = screenHeight - sizey;
    gtk_window_move(GTK_WINDOW(Widget(wid)), ox, oy);
    gtk_widget_set_size_request(Widget(wid), sizex, sizey);
  }

  // Only true has an effect; false leaves the widget's visibility as it was.
  void Show(WindowID wid, bool show) override {
    if (show)
      gtk_widget_show(Widget(wid));
  }

  void InvalidateAll(WindowID wid) override { gtk_widget_queue_draw(Widget(wid)); }

  void InvalidateRectangle(WindowID wid, PRectangle rc) override {
    gtk_widget_queue_draw_area(Widget(wid), static_cast<int>(rc.left), static_cast<int>(rc.top),
                               static_cast<int>(rc.Width()), static_cast<int>(rc.Height()));
  }

  void SetCursor(WindowID wid, int cursor) override {
    GdkWindow *window = gtk_widget_get_window(Widget(wid));
    // Before the widget is realized there is no window to hold a cursor, so the request is dropped
    // and not remembered for later.
    if (!window)
      return;
    GdkCursor *gdkCurs = gdk_cursor_new_for_display(gtk_widget_get_display(Widget(wid)),
                                                    CursorType(static_cast<Window::Cursor>(cursor)));
    gdk_window_set_cursor(window, gdkCurs);
    // The window takes its own reference to the cursor, so the one created here is released.
    // Creation can give null, which g_object_unref would reject.
    if (gdkCurs)
      g_object_unref(gdkCurs);
  }

  void SetTitle(WindowID wid, const char *s) override {
    if (GTK_IS_WINDOW(Widget(wid)))
      gtk_window_set_title(GTK_WINDOW(Widget(wid)), s);
  }

  // The point and the result are both relative to the widget's window, so the origin is added for
  // the lookup and subtracted again afterwards. With the window at (300, 200) on a 1920 by 1080
  // monitor at (0, 0), the result is (-300, -200, 1620, 880).
  PRectangle GetMonitorRect(WindowID wid, Point pt) override {
    int xOrigin = 0;
    int yOrigin = 0;
    if (gtk_widget_get_window(Widget(wid)))
      gdk_window_get_origin(gtk_widget_get_window(Widget(wid)), &xOrigin, &yOrigin);
    const GdkRectangle rect =
        MonitorGeometryAt(Widget(wid), xOrigin + static_cast<int>(pt.x), yOrigin + static_cast<int>(pt.y));
    return PRectangle(static_cast<XYPOSITION>(rect.x - xOrigin), static_cast<XYPOSITION>(rect.y - yOrigin),
                      static_cast<XYPOSITION>(rect.x - xOrigin + rect.width),
                      static_cast<XYPOSITION>(rect.y - yOrigin + rect.height));
  }

  long SendJarnel(WindowID wid, unsigned int iMessage, unsigned long wParam, long lParam) override {
    // The type test has to come first, because the editor field exists only in that widget type. A
    // widget whose editor is null answers 0 as well.
    if (!IS_JARNEL(Widget(wid)) || !JARNEL(Widget(wid))->editor)
      return 0;
    return jarnel_send_message(JARNEL(Widget(wid)), iMessage, wParam, lParam);
  }
};

} // namespace

WindowOperations &GtkWindowOperations() {
  // The object has no state, so one instance serves all callers. It is built on the first call and
  // must not be deleted by them.
  static GtkWindowOperationsImpl operations;
  return operations;
}

// ---- List box ----

namespace {

// These numbers index the list store's columns, so their order must match the types given to
// gtk_list_store_new in Create.
enum {
  pixbufColumn,
  textColumn,
  nColumns
};

// Create builds a pop-up window, frame, scroller and tree view, and the rows live in the tree
// view's store. Append fills that store and also records the longest text and the widest image,
// from which GetDesiredRect and CaretFromEdge later derive their answers. Images have to be
// registered before the rows that use them are appended, since Append looks them up at once.
class ListBoxX : public ListBox {
  GtkWidget *treeView = nullptr;
  GtkWidget *scrolledWindow = nullptr;
  GtkCellRenderer *pixbufRenderer = nullptr;
  // Registered images by type; each list row holds its own pixbuf copy.
  std::map<int, std::unique_ptr<RGBAImage>> images;
  int visibleRows = 5;
  unsigned int maxItemCharacters = 0;
  unsigned int aveCharWidth = 1;
  void (*doubleClickAction)(void *) = nullptr;
  void *doubleClickActionData = nullptr;

  // GTK calls this from C code, so no exception may leave it. TRUE ends the handling of a double
  // click once the action has run. For everything else FALSE lets the tree view go on, which is
  // what makes a single click select a row.
  static gboolean ButtonPress(GtkWidget *, GdkEventButton *event, gpointer p) {
    auto *lb = static_cast<ListBoxX *>(p);
    if (event->type == GDK_2BUTTON_PRESS && lb->doubleClickAction) {
      try {
        lb->doubleClickAction(lb->doubleClickActionData);
        return TRUE;
      } catch (...) {
        return FALSE;
      }
    }
    return FALSE;
  }

  // The tree view holds the reference to the store, so the store is fetched from it each time.
  // Callers must make sure that treeView is not null.
  GtkListStore *Store() const { return GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(treeView))); }

  // One height stands for all rows, as Create puts the tree view in fixed-height mode.
  int RowHeight() {
    GtkTreeViewColumn *column = gtk_tree_view_get_column(GTK_TREE_VIEW(treeView), 0);
    int rowHeight = 0;
    gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &rowHeight);
    return rowHeight;
  }

public:
  ListBoxX() = default;
  ~ListBoxX() override = default;

  // This has no effect before Create, because there is no tree view to style yet; the font is not
  // kept for later.
  void SetFont(Font &font) override {
    const FontRecord *record = static_cast<const FontRecord *>(font.GetID());
    if (!wid || !treeView || !record || !record->description)
      return;
    GtkCssProvider *provider = gtk_css_provider_new();
    // A Pango description may lack a family, and building a std::string from null is undefined,
    // hence the empty fallback.
    const std::string family = pango_font_description_get_family(record->description)
                                   ? pango_font_description_get_family(record->description)
                                   : "";
    // Pango stores sizes multiplied by PANGO_SCALE, which is 1024, so 10240 becomes 10pt.
    const int size = pango_font_description_get_size(record->description) / PANGO_SCALE;
    const std::string css = "treeview { font-family: \"" + family + "\"; font-size: " + std::to_string(size) + "pt; }";
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(treeView), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context keeps its own reference to the provider.
    g_object_unref(provider);
  }

  void Create(Window &, int, Point, int, bool, int) override {
    wid = gtk_window_new(GTK_WINDOW_POPUP);
    GtkWidget *frame = gtk_frame_new(nullptr);
    gtk_widget_show(frame);
    gtk_container_add(GTK_CONTAINER(Widget(wid)), frame);
    gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_OUT);
    gtk_container_set_border_width(GTK_CONTAINER(frame), 0);

    scrolledWindow = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_container_set_border_width(GTK_CONTAINER(scrolledWindow), 0);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolledWindow), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    // The scroller's natural height follows the list's requested height.
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolledWindow), TRUE);
    gtk_container_add(GTK_CONTAINER(frame), scrolledWindow);
    gtk_widget_show(scrolledWindow);

    GtkListStore *store = gtk_list_store_new(nColumns, GDK_TYPE_PIXBUF, G_TYPE_STRING);
    treeView = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    // The tree view now holds the store, so dropping this reference ties the store's life to the
    // tree view.
    g_object_unref(store);
    GtkTreeSelection *selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(treeView));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(treeView), FALSE);
    gtk_tree_view_set_reorderable(GTK_TREE_VIEW(treeView), FALSE);

    GtkTreeViewColumn *column = gtk_tree_view_column_new();
    // Fixed-height mode, set further down, requires fixed sizing on every column, so this must be
    // in place first.
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_title(column, "Autocomplete");
    pixbufRenderer = gtk_cell_renderer_pixbuf_new();
    // The image cell starts with no width, so a list without images has no gap at the left. Append
    // widens it when an image needs room.
    gtk_cell_renderer_set_fixed_size(pixbufRenderer, 0, -1);
    gtk_tree_view_column_pack_start(column, pixbufRenderer, FALSE);
    gtk_tree_view_column_add_attribute(column, pixbufRenderer, "pixbuf", pixbufColumn);
    GtkCellRenderer *renderer = gtk_cell_renderer_text_new();
    // The height of one text line is taken from the font, which spares GTK from measuring each
    // row's text.
    gtk_cell_renderer_text_set_fixed_height_from_font(GTK_CELL_RENDERER_TEXT(renderer), 1);
    gtk_tree_view_column_pack_start(column, renderer, TRUE);
    gtk_tree_view_column_add_attribute(column, renderer, "text", textColumn);
    gtk_tree_view_append_column(GTK_TREE_VIEW(treeView), column);
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(treeView), "fixed-height-mode"))
      g_object_set(G_OBJECT(treeView), "fixed-height-mode", TRUE, nullptr);

    gtk_container_add(GTK_CONTAINER(scrolledWindow), treeView);
    gtk_widget_show(treeView);
    // The handler receives this object as a bare pointer, so the object has to stay alive for as
    // long as the tree view can emit the signal.
    g_signal_connect(G_OBJECT(treeView), "button_press_event", G_CALLBACK(ButtonPress), this);
    gtk_widget_realize(treeView);
  }

  void SetAverageCharWidth(int width) override { aveCharWidth = static_cast<unsigned int>(width); }
  void SetVisibleRows(int rows) override { visibleRows = rows; }
  int GetVisibleRows() const override { return visibleRows; }

  PRectangle GetDesiredRect() override {
    PRectangle rc(0, 0, 100, 100);
    if (!wid)
      return rc;
    int rows = Length();
    // An empty list is measured as if it were full, so it still gets a usable height. Otherwise
    // the count is capped at visibleRows.
    if (rows == 0 || rows > visibleRows)
      rows = visibleRows;
    const int rowHeight = RowHeight();
    GtkStyleContext *styleContext = gtk_widget_get_style_context(treeView);
    GtkBorder padding;
    gtk_style_context_get_padding(styleContext, GTK_STATE_FLAG_NORMAL, &padding);
    const int height = rows * rowHeight + padding.top + padding.bottom +
                       2 * (static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(treeView))) + 1);
    GtkRequisition req;
    gtk_widget_get_preferred_size(treeView, nullptr, &req);
    // The wanted height is forced on the tree view for a moment, so that the scroller can report
    // its own natural height with its borders included. The request is reset to -1 afterwards, or
    // the list would be stuck at this height.
    gtk_widget_set_size_request(treeView, req.width, height);
    gtk_widget_get_preferred_size(scrolledWindow, nullptr, &req);
    rc.bottom = static_cast<XYPOSITION>(req.height);
    gtk_widget_set_size_request(treeView, -1, -1);
    // Each character counts as the average width plus a third, and at least 12 characters are
    // assumed. For a longest item of 5 and an average width of 6 that is 12 * (6 + 2) = 96.
    int width = static_cast<int>(std::max(maxItemCharacters, 12u) * (aveCharWidth + aveCharWidth / 3));
    // More items than rows means a vertical scroll bar, so 16 pixels are added for it.
    if (Length() > rows)
      width += 16;
    rc.right = static_cast<XYPOSITION>(width);
    return rc;
  }

  // The text starts after the image cell, so this value grows once Append has widened that cell.
  int CaretFromEdge() override {
    gint renderWidth = 0;
    gtk_cell_renderer_get_fixed_size(pixbufRenderer, &renderWidth, nullptr);
    return 4 + renderWidth;
  }

  // The longest length is reset with the rows, but registered images and the width of the image
  // cell are kept.
  void Clear() override {
    if (treeView)
      gtk_list_store_clear(Store());
    maxItemCharacters = 0;
  }

  void Append(const char *s, int type) override {
    if (!treeView)
      return;
    GtkTreeIter iter;
    GtkListStore *store = Store();
    gtk_list_store_append(store, &iter);
    // A negative type means no image, and a type that was not registered is treated alike: the row
    // gets text only.
    const auto it = type >= 0 ? images.find(type) : images.end();
    if (it != images.end()) {
      const RGBAImage &image = *it->second;
      GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.GetWidth(), image.GetHeight());
      const int rowStride = gdk_pixbuf_get_rowstride(pixbuf);
      guchar *pixels = gdk_pixbuf_get_pixels(pixbuf);
      // Rows are copied one at a time, because a GdkPixbuf may pad its rows, so that rowStride can
      // exceed the 4 bytes per pixel of the source.
      for (int row = 0; row < image.GetHeight(); row++)
        std::memcpy(pixels + row * rowStride, image.Pixels() + row * image.GetWidth() * 4,
                    static_cast<size_t>(image.GetWidth()) * 4);
      gtk_list_store_set(store, &iter, pixbufColumn, pixbuf, textColumn, s, -1);
      // The store holds its own reference to the pixbuf.
      g_object_unref(pixbuf);
      gint renderWidth = 0;
      gtk_cell_renderer_get_fixed_size(pixbufRenderer, &renderWidth, nullptr);
      // The cell only ever grows here, so that it fits the widest image appended so far.
      if (image.GetWidth() > renderWidth)
        gtk_cell_renderer_set_fixed_size(pixbufRenderer, image.GetWidth(), -1);
    } else {
      gtk_list_store_set(store, &iter, textColumn, s, -1);
    }
    // strlen counts bytes, so text with multi-byte UTF-8 characters counts as longer than it looks
    // and makes the list wider.
    maxItemCharacters = std::max(maxItemCharacters, static_cast<unsigned int>(std::strlen(s)));
  }

  int Length() override {
    if (!wid || !treeView)
      return 0;
    return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(Store()), nullptr);
  }

  void Select(int n) override {
    if (!treeView)
      return;
    GtkTreeIter iter;
    GtkTreeModel *model = GTK_TREE_MODEL(Store());
    GtkTreeSelection *selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(treeView));
    // A negative or too large index clears the selection and leaves the scroll position alone.
    if (n < 0 || !gtk_tree_model_iter_nth_child(model, &iter, nullptr, n)) {
      gtk_tree_selection_unselect_all(selection);
      return;
    }
    gtk_tree_selection_select_iter(selection, &iter);
    GtkAdjustment *adj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(treeView));
    const int total = Length();
    const double lower = gtk_adjustment_get_lower(adj);
    const double upper = gtk_adjustment_get_upper(adj);
    const double pageSize = gtk_adjustment_get_page_size(adj);
    // This puts the top of row n in the middle of the page. With 20 rows of 20 pixels, a page of
    // 100 and n = 10, it is 200 - 50 = 150.
    double value = static_cast<double>(n) / total * (upper - lower) + lower - pageSize / 2;
    const int rows = (total && total <= visibleRows) ? total : visibleRows;
    // With an odd number of visible rows the middle of the page falls inside a row, so half a row
    // is added. In the example above, 5 visible rows give 160, and row 10 is exactly centred.
    if (rows & 1)
      value += RowHeight() / 2.0;
    // Near either end of the list the row can't be centred, so the value is held between 0 and the
    // last full page.
    if (value < 0)
      value = 0;
    if (value > upper - pageSize)
      value = upper - pageSize;
    gtk_adjustment_set_value(adj, value);
  }

  int GetSelection() override {
    if (!treeView)
      return -1;
    GtkTreeIter iter;
    GtkTreeModel *model;
    GtkTreeSelection *selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(treeView));
    if (!gtk_tree_selection_get_selected(selection, &model, &iter))
      return -1;
    GtkTreePath *path = gtk_tree_model_get_path(model, &iter);
    // The list is flat, so the first index of the path is the row number. The indices belong to
    // the path and must be read before it is freed.
    const int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return index;
  }

  // Returns the first row in list order that starts with the prefix, or -1. The comparison is
  // case-sensitive, and an empty prefix matches the first row.
  int Find(const char *prefix) override {
    if (!treeView)
      return -1;
    GtkTreeIter iter;
    GtkTreeModel *model = GTK_TREE_MODEL(Store());
    const size_t lenPrefix = std::strlen(prefix);
    int i = 0;
    for (gboolean valid = gtk_tree_model_get_iter_first(model, &iter); valid;
         valid = gtk_tree_model_iter_next(model, &iter), i++) {
      gchar *s = nullptr;
      gtk_tree_model_get(model, &iter, textColumn, &s, -1);
      const bool match = s && std::strncmp(prefix, s, lenPrefix) == 0;
      // The model hands out a copy of the string, which has to be freed on every pass, match or
      // not.
      g_free(s);
      if (match)
        return i;
    }
    return -1;
  }

  void GetValue(int n, char *value, int len) override {
    if (len <= 0)
      return;
    // The buffer is made an empty string first, so the early returns below still leave the caller
    // something valid.
    value[0] = '\0';
    if (!treeView)
      return;
    GtkTreeIter iter;
    GtkTreeModel *model = GTK_TREE_MODEL(Store());
    if (!gtk_tree_model_iter_nth_child(model, &iter, nullptr, n))
      return;
    gchar *text = nullptr;
    gtk_tree_model_get(model, &iter, textColumn, &text, -1);
    if (text) {
      // At most len - 1 bytes are copied and a terminator is added, so longer text is cut off.
      g_strlcpy(value, text, static_cast<gsize>(len));
      g_free(text);
    }
  }

  void RegisterImage(int type, const char *xpm_data) override {
    g_return_if_fail(xpm_data);
    const XPM xpmImage(xpm_data);
    // Registering a type again replaces its image for later rows; rows already in the list keep
    // the pixels they were given.
    images[type] = std::make_unique<RGBAImage>(xpmImage);
  }

  void RegisterRGBAImage(int type, int width, int height, const unsigned char *pixelsImage) override {
    images[type] = std::make_unique<RGBAImage>(width, height, pixelsImage);
  }

  void ClearRegisteredImages() override { images.clear(); }

  void SetDoubleClickAction(void (*action)(void *), void *data) override {
    doubleClickAction = action;
    doubleClickActionData = data;
  }

  // The text is split inside a private copy by writing terminators over the separators. With a
  // space as separator and '?' as typesep, "foo?2 bar" gives "foo" with type 2 and "bar" with type
  // -1, which is no image.
  void SetList(const char *listText, char separator, char typesep) override {
    Clear();
    std::string words(listText);
    char *startword = words.data();
    char *numword = nullptr;
    for (size_t i = 0; i < words.size(); i++) {
      if (words[i] == separator) {
        words[i] = '\0';
        if (numword)
          *numword = '\0';
        Append(startword, numword ? std::atoi(numword + 1) : -1);
        startword = words.data() + i + 1;
        numword = nullptr;
      } else if (words[i] == typesep) {
        // A later typesep in the same word replaces an earlier one, so "a?b?3" is the text "a?b"
        // with type 3.
        numword = words.data() + i;
      }
    }
    // No separator follows the last word, so it is added here, after the loop.
    if (startword) {
      if (numword)
        *numword = '\0';
      Append(startword, numword ? std::atoi(numword + 1) : -1);
    }
  }
};

} // namespace

// The caller owns the returned object, which has no window until Create is called.
ListBox *ListBox::Allocate() {
  return new ListBoxX();
}

// ---- Menu ----

Point PlacePopUp(Point pt, int width, int height, int screenWidth, int screenHeight) {
  // The menu is shifted back just far enough to fit: x 1900 with a width of 100 on a screen ending
  // at 1920 becomes 1820.
  if (pt.x + width > screenWidth)
    pt.x = static_cast<XYPOSITION>(screenWidth - width);
  if (pt.y + height > screenHeight)
    pt.y = static_cast<XYPOSITION>(screenHeight - height);
  return pt;
}

void Menu::CreatePopUp() {
  // An earlier menu is released first, so repeated calls do not pile up references.
  Destroy();
  GtkWidget *menu = gtk_menu_new();
  // A new menu has a floating reference. Sinking it makes this object an owner, which is what
  // Destroy gives back.
  g_object_ref_sink(menu);
  mid = menu;
}

void Menu::Destroy() {
  if (mid)
    g_object_unref(G_OBJECT(mid));
  // Clearing the pointer makes a second Destroy harmless and lets Show see that there is no menu.
  mid = nullptr;
}

namespace {
void MenuPositionFunc(GtkMenu *, gint *x, gint *y, gboolean *, gpointer userData) {
  // Show packs both coordinates into the pointer argument, x in the low 16 bits and y above them.
  // For (1820, 500) the value is 32769820, which splits back into 1820 and 500. This needs an x
  // that fits in 16 bits.
  const uintptr_t packed = reinterpret_cast<uintptr_t>(userData);
  *x = static_cast<gint>(packed & 0xffff);
  *y = static_cast<gint>(packed >> 16);
}
} // namespace

void Menu::Show(Point pt, Window &) {
  if (!mid)
    return;
  GtkMenu *widget = static_cast<GtkMenu *>(mid);
  // The items have to be visible before the size is measured, since hidden ones add nothing to it.
  gtk_widget_show_all(GTK_WIDGET(widget));
  GtkRequisition requisition;
  gtk_widget_get_preferred_size(GTK_WIDGET(widget), nullptr, &requisition);
  const GdkRectangle screen = MonitorGeometryAt(GTK_WIDGET(widget), static_cast<int>(pt.x), static_cast<int>(pt.y));
  const int screenWidth = screen.x + screen.width;
  const int screenHeight = screen.y + screen.height;
  pt = PlacePopUp(pt, requisition.width, requisition.height, screenWidth, screenHeight);
  // GTK calls the position function when it places the menu, so the fitted point travels in the
  // user data and no storage has to outlive this call. The button argument is 0 because no mouse
  // button press is named as the trigger.
  gtk_menu_popup(widget, nullptr, nullptr, MenuPositionFunc,
                 reinterpret_cast<void *>((static_cast<uintptr_t>(pt.y) << 16) | static_cast<uintptr_t>(pt.x)), 0,
                 gtk_get_current_event_time());
}
