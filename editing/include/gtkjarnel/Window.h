// Handles of platform windows: the editor's own window, pop-ups, the
// autocompletion list and the context menu.  The operations on a window go
// through the WindowOperations that the platform layer installs, so the
// editing core runs and is tested without a toolkit.
#ifndef JARNEL_WINDOW_H
#define JARNEL_WINDOW_H

#include "Surface.h"

// Toolkit handles the platform layer passes around without the core
// looking inside (a GtkWidget pointer for windows on GTK); no ownership.
typedef void *WindowID;
typedef void *MenuID;

class Window;

// What a platform does with its windows.  The platform layer implements it
// on its toolkit and installs it with Window::SetOperations; a headless host
// may install one that records the calls.  Every operation receives a
// non-null window id.
class WindowOperations {
public:
  WindowOperations() = default;
  WindowOperations(const WindowOperations &) = delete;
  WindowOperations &operator=(const WindowOperations &) = delete;
  virtual ~WindowOperations() = default;
  virtual void Destroy(WindowID wid) = 0;
  virtual bool HasFocus(WindowID wid) = 0;
  // The allocated position; (0, 0, 1000, 1000) while the size is unknown.
  virtual PRectangle GetPosition(WindowID wid) = 0;
  virtual void SetPosition(WindowID wid, PRectangle rc) = 0;
  // Places a pop-up at rc relative to the window relativeTo (which may be
  // null), kept on the screen.
  virtual void SetPositionRelative(WindowID wid, PRectangle rc, WindowID relativeTo) = 0;
  virtual void Show(WindowID wid, bool show) = 0;
  virtual void InvalidateAll(WindowID wid) = 0;
  virtual void InvalidateRectangle(WindowID wid, PRectangle rc) = 0;
  // Shows a cursor shape, one of Window::Cursor.
  virtual void SetCursor(WindowID wid, int cursor) = 0;
  virtual void SetTitle(WindowID wid, const char *s) = 0;
  // The monitor holding pt, relative to the window's origin.
  virtual PRectangle GetMonitorRect(WindowID wid, Point pt) = 0;
  // Sends a message to the editor widget wid and answers its result.
  virtual long SendJarnel(WindowID wid, unsigned int iMessage, unsigned long wParam, long lParam) = 0;
};

class Window {
protected:
  WindowID wid = nullptr;

public:
  enum Cursor {
    cursorInvalid,
    cursorText,
    cursorArrow,
    cursorUp,
    cursorWait,
    cursorHoriz,
    cursorVert,
    cursorReverseArrow,
    cursorHand
  };

  Window() = default;
  Window(const Window &) = delete;
  Window &operator=(const Window &) = delete;
  virtual ~Window() = default;
  Window &operator=(WindowID wid_) {
    wid = wid_;
    return *this;
  }
  WindowID GetID() const { return wid; }
  bool Created() const { return wid != nullptr; }
  void Destroy();
  bool HasFocus();
  PRectangle GetPosition();
  void SetPosition(PRectangle rc);
  void SetPositionRelative(PRectangle rc, Window &relativeTo);
  PRectangle GetClientPosition();
  void Show(bool show = true);
  void InvalidateAll();
  void InvalidateRectangle(PRectangle rc);
  virtual void SetFont(Font &) {}
  void SetCursor(Cursor curs);
  Cursor CurrentCursor() const { return cursorLast; }
  void SetTitle(const char *s);
  PRectangle GetMonitorRect(Point pt);

  // The installed operations (not owned); null when none is installed, and
  // then every window behaves as one without a native window.
  static void SetOperations(WindowOperations *operations);
  static WindowOperations *Operations();

private:
  Cursor cursorLast = cursorInvalid;
};

// The autocompletion list.
class ListBox : public Window {
public:
  ListBox() = default;
  ~ListBox() override = default;
  static ListBox *Allocate();

  void SetFont(Font &font) override = 0;
  virtual void Create(Window &parent, int ctrlID, Point location, int lineHeight_, bool unicodeMode_,
                      int technology_) = 0;
  virtual void SetAverageCharWidth(int width) = 0;
  virtual void SetVisibleRows(int rows) = 0;
  virtual int GetVisibleRows() const = 0;
  virtual PRectangle GetDesiredRect() = 0;
  virtual int CaretFromEdge() = 0;
  virtual void Clear() = 0;
  virtual void Append(const char *s, int type = -1) = 0;
  virtual int Length() = 0;
  virtual void Select(int n) = 0;
  virtual int GetSelection() = 0;
  virtual int Find(const char *prefix) = 0;
  virtual void GetValue(int n, char *value, int len) = 0;
  virtual void RegisterImage(int type, const char *xpm_data) = 0;
  virtual void RegisterRGBAImage(int type, int width, int height, const unsigned char *pixelsImage) = 0;
  virtual void ClearRegisteredImages() = 0;
  virtual void SetDoubleClickAction(void (*action)(void *), void *data) = 0;
  virtual void SetList(const char *list, char separator, char typesep) = 0;
};

// A pop-up menu.
class Menu {
  MenuID mid = nullptr;

public:
  Menu() = default;
  Menu(const Menu &) = delete;
  Menu &operator=(const Menu &) = delete;
  ~Menu() { Destroy(); }
  MenuID GetID() const { return mid; }
  void CreatePopUp();
  void Destroy();
  void Show(Point pt, Window &w);
};

#endif
