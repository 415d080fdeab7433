// Window handles: each operation goes to the installed platform operations
// and answers the neutral value when there is no native window.
#include "Window.h"

namespace {

WindowOperations *installedOperations = nullptr;

} // namespace

void Window::SetOperations(WindowOperations *operations) {
  installedOperations = operations;
}

WindowOperations *Window::Operations() {
  return installedOperations;
}

void Window::Destroy() {
  if (wid && installedOperations)
    installedOperations->Destroy(wid);
  wid = nullptr;
}

bool Window::HasFocus() {
  return wid && installedOperations && installedOperations->HasFocus(wid);
}

PRectangle Window::GetPosition() {
  if (wid && installedOperations)
    return installedOperations->GetPosition(wid);
  return PRectangle(0, 0, 1000, 1000);
}

PRectangle Window::GetClientPosition() {
  return GetPosition();
}

void Window::SetPosition(PRectangle rc) {
  if (wid && installedOperations)
    installedOperations->SetPosition(wid, rc);
}

void Window::SetPositionRelative(PRectangle rc, Window &relativeTo) {
  if (wid && installedOperations)
    installedOperations->SetPositionRelative(wid, rc, relativeTo.wid);
}

void Window::Show(bool show) {
  if (wid && installedOperations)
    installedOperations->Show(wid, show);
}

void Window::InvalidateAll() {
  if (wid && installedOperations)
    installedOperations->InvalidateAll(wid);
}

void Window::InvalidateRectangle(PRectangle rc) {
  // The platform takes only rectangles with a positive size.
  if (!(rc.right > rc.left && rc.bottom > rc.top))
    return;
  if (wid && installedOperations)
    installedOperations->InvalidateRectangle(wid, rc);
}

void Window::SetCursor(Cursor curs) {
  if (curs == cursorLast)
    return;
  switch (curs) {
  case cursorText:
  case cursorArrow:
  case cursorUp:
  case cursorWait:
  case cursorReverseArrow:
  case cursorHand:
    cursorLast = curs;
    break;
  default:
    cursorLast = cursorArrow;
    break;
  }
  if (wid && installedOperations)
    installedOperations->SetCursor(wid, cursorLast);
}

void Window::SetTitle(const char *s) {
  if (wid && installedOperations && s)
    installedOperations->SetTitle(wid, s);
}

PRectangle Window::GetMonitorRect(Point pt) {
  if (wid && installedOperations)
    return installedOperations->GetMonitorRect(wid, pt);
  return PRectangle();
}
