// The editor hosted by the editing widget: it fills the platform slots of
// the editor core with GTK windows, scroll bars, timers, keyboard, input
// methods, the clipboard and the primary selection.
#ifndef JARNEL_JARNELGTK_H
#define JARNEL_JARNELGTK_H

#include <string>

#include "JarnelBase.h"
#include "JarnelWidget.h"
#include "KeyMap.h"
#include "gtkjarnelenums.h"
#include "PlatGTK.h"

// Notification of a key the editor did not use.
enum {
  notifyKey = 2005,
  notifyURIDropped = 2015
};

// GTK calls plain function pointers, so its handlers are static members. Those ending in a
// JarnelGTK pointer get the editor as user data; those given just a widget need FromWidget to
// reach it.
class JarnelGTK : public JarnelBase {
  JarnelObject *owner;
  Window textArea;
  Window verticalScrollBar;
  Window horizontalScrollBar;
  // Null at first, so code that can run before the adjustments are assigned must test for it.
  GtkAdjustment *verticalAdjustment = nullptr;
  GtkAdjustment *horizontalAdjustment = nullptr;
  int scrollBarWidth = 30;
  int scrollBarHeight = 30;
  SelectionText primarySelectionText;
  // Held by value. A plain struct copy takes no reference on the window or device inside, so those
  // pointers are good just as long as GDK keeps the objects.
  GdkEventButton lastButtonEvent{};
  bool mouseCaptured = false;
  bool dragDropped = false;
  int rectangularSelectionModifier = JARNEL_MOD_ALT;
  // Stored per editor, since the static ClassInit has no instance to put it in.
  GtkContainerClass *parentClass = nullptr;
  // Selection contents arrive in a later callback, so the state of a request has to live in the
  // object and not in a local variable.
  GdkAtom soughtTarget = GDK_NONE;
  GdkAtom columnSelectFormat = GDK_NONE;
  Window preeditWindow;
  Window preeditArea;
  GtkIMContext *imContext = nullptr;
  int wheelLinesPerScroll = 0;
  // GDK event times are in milliseconds, so they need scaling before a comparison: a quarter
  // second is 250000 here but 250 there.
  gint64 lastWheelTime = 0; // microseconds
  int lastWheelDirection = 0;
  int wheelIntensity = 0;
  // Null while no region is held. A list obtained from cairo is released with
  // cairo_rectangle_list_destroy, not with free or delete.
  cairo_rectangle_list_t *rgnUpdate = nullptr;

  // GDK interns atoms, so one name gives one value throughout the process. The editors can
  // therefore share these and compare them with == instead of comparing strings.
  static GdkAtom atomClipboard;
  static GdkAtom atomUTF8;
  static GdkAtom atomString;
  static GdkAtom atomUriList;
  static GdkAtom atomDROPFILES_DND;

public:
  explicit JarnelGTK(JarnelObject *sci_);
  JarnelGTK(const JarnelGTK &) = delete;
  JarnelGTK &operator=(const JarnelGTK &) = delete;
  ~JarnelGTK() override;

  static void ClassInit(GObjectClass *object_class, GtkWidgetClass *widget_class, GtkContainerClass *container_class);
  static long DirectFunction(JarnelGTK *sci, unsigned int iMessage, unsigned long wParam, long lParam);

  long WndProc(unsigned int iMessage, unsigned long wParam, long lParam) override;
  // Separate from the destructor because it needs the whole object: a virtual call made from the
  // JarnelBase destructor would no longer reach this override.
  void Finalise() override;

  // Text conversions between the document's encoding and others.
  static char *ConvertTextEncoding(int *lenResult, const char *s, size_t len, const char *charSetDest,
                                   const char *charSetSource, bool transliterations, bool silent = false);
  const char *CharacterSetID() const;
  // No buffer size is passed, so the caller must make enough room first. Text can grow: a Latin-1
  // e acute is one byte but takes two in UTF-8.
  int TargetAsUTF8(char *text);
  int EncodedFromUTF8(char *utf8, char *encoded) const;

private:
  void Initialise() override;
  PRectangle GetClientRectangle() override;
  void ScrollText(int linesToMove) override;
  void SetVerticalScrollPos() override;
  void SetHorizontalScrollPos() override;
  bool ModifyScrollBars(int nMax, int nPage) override;
  void ReconfigureScrollBars() override;
  void Copy() override;
  void Paste() override;
  void ClaimSelection() override;
  void NotifyChange() override;
  void NotifyFocus(bool focus) override;
  void NotifyParent(ZoqNotification zn) override;
  std::string CaseMapString(const std::string &s, int caseMapping) override;
  int KeyDefault(int key, int modifiers) override;
  CaseFolder *CaseFolderForEncoding() override;
  // GTK asks for clipboard contents when someone pastes, possibly long after this returns, so the
  // text offered must outlive selectedText.
  void CopyToClipboard(const SelectionText &selectedText) override;
  void DisplayCursor(Window::Cursor c) override;
  void StartDrag() override;
  void SetTicking(bool on) override;
  bool SetIdle(bool on) override;
  void SetMouseCapture(bool on) override;
  bool HaveMouseCapture() override;
  void QueueStyling(int upTo) override;
  // Receives no cairo context, so the answer can rest just on rc and on state stored in the
  // editor.
  bool PaintContains(PRectangle rc) const override;
  bool ValidCodePage(int codePage) const override;
  long DefWndProc(unsigned int iMessage, unsigned long wParam, long lParam) override;
  bool DragThreshold(Point ptStart, Point ptNow) override;
  Surface *CreateMeasuringSurface() override;

  // The context menu: filled through AddToPopUp and shown at pt (screen
  // coordinates); Command runs the command of a chosen item.
  void ContextMenu(Point pt);
  void Command(int cmdId);
  // Default arguments follow the static type of the call, so these must agree with the base
  // declaration. Given a label alone, the item is enabled and has command 0.
  void AddToPopUp(const char *label, int cmd = 0, bool enabled = true) override;
  // The call tip's pop-up window: made on first use, sized to rc.
  void CreateCallTipWindow(PRectangle rc) override;
  // Takes the CallTip as user data, whereas PressCT takes the editor. Signal connections do not
  // check this type, so swapping the two pointers would compile and then misread memory.
  static gboolean DrawCT(GtkWidget *widget, cairo_t *cr, CallTip *ctip);
  static gboolean PressCT(GtkWidget *widget, GdkEventButton *event, JarnelGTK *sciThis);
  static void PopUpCB(GtkMenuItem *menuItem, JarnelGTK *sciThis);
  // GTK limits an adjustment to upper minus page size: with a range of 0 to 100 and a page of 20,
  // the last position is 80. A changed value also emits value-changed.
  static void SetAdjustmentValue(GtkAdjustment *adjustment, int value);
  gboolean PressThis(GdkEventButton *event);
  static gboolean Press(GtkWidget *widget, GdkEventButton *event);
  static gboolean MouseRelease(GtkWidget *widget, GdkEventButton *event);
  static gboolean Motion(GtkWidget *widget, GdkEventMotion *event);
  static gboolean ScrollEvent(GtkWidget *widget, GdkEventScroll *event);

  void FullPaint();
  void SyncPaint(PRectangle rc);
  void NotifyKey(int key, int modifiers);
  void NotifyURIDropped(const char *list);
  void ForAll(GtkCallback callback, gpointer data);
  void Resize(int width, int height);

  // Clipboard and primary selection.
  void StoreOnClipboard(SelectionText *clipText);
  bool OwnPrimarySelection();
  // The primary selection has one owner at a time; GTK reports its loss to another owner through a
  // selection clear event.
  void UnclaimSelection(GdkEventSelection *selection_event);
  void GetGtkSelectionText(GtkSelectionData *selectionData, SelectionText &selText);
  void ReceivedSelection(GtkSelectionData *selection_data);
  void ReceivedDrop(GtkSelectionData *selection_data);
  // Static and handed its text, so the same code can answer from the primary selection, a
  // clipboard copy or dragged text.
  static void GetSelection(GtkSelectionData *selection_data, guint info, SelectionText *text);
  bool ClipboardMarkedRectangular();

  // The This halves of the GTK handlers.
  void RealizeThis(GtkWidget *widget);
  void UnRealizeThis(GtkWidget *widget);
  void DestroyPreeditWindow();
  void MapThis();
  void UnMapThis();
  gboolean DrawTextThis(cairo_t *cr);
  gboolean DrawThis(cairo_t *cr);
  void FocusInThis(GtkWidget *widget);
  void FocusOutThis(GtkWidget *widget);
  gboolean KeyThis(GdkEventKey *event);
  // The input method supplies UTF-8 and keeps ownership of str, so it must not be freed here. A
  // document in another encoding needs the text converted first.
  void CommitThis(char *str);
  void PreeditChangedThis();
  gboolean DrawPreeditThis(GtkWidget *widget, cairo_t *cr);
  gboolean DragMotionThis(GdkDragContext *context, gint x, gint y, guint dragtime);

  // The GTK handlers.
  static JarnelGTK *FromWidget(GtkWidget *widget);
  static void Destroy(GObject *object);
  // GTK also walks children this way to destroy them, so the callback may remove the child it is
  // given.
  static void MainForAll(GtkContainer *container, gboolean include_internals, GtkCallback callback,
                         gpointer callback_data);
  static void GetPreferredWidth(GtkWidget *widget, gint *minimalWidth, gint *naturalWidth);
  static void GetPreferredHeight(GtkWidget *widget, gint *minimalHeight, gint *naturalHeight);
  static void SizeRequest(GtkWidget *widget, GtkRequisition *requisition);
  static void SizeAllocate(GtkWidget *widget, GtkAllocation *allocation);
  static gboolean DrawMain(GtkWidget *widget, cairo_t *cr);
  static gboolean DrawTextA(GtkWidget *widget, cairo_t *cr, JarnelGTK *sciThis);
  static gboolean RealizeText(GtkWidget *widget, void *);
  // GTK passes a null previous style when the widget receives its first one.
  static gboolean StyleSetText(GtkWidget *widget, GtkStyle *previous, void *);
  static void Realize(GtkWidget *widget);
  static void UnRealize(GtkWidget *widget);
  static void Map(GtkWidget *widget);
  static void UnMap(GtkWidget *widget);
  static gboolean FocusIn(GtkWidget *widget, GdkEventFocus *event);
  static gboolean FocusOut(GtkWidget *widget, GdkEventFocus *event);
  static void ScrollSignal(GtkAdjustment *adj, JarnelGTK *sciThis);
  static void ScrollHSignal(GtkAdjustment *adj, JarnelGTK *sciThis);
  // GLib repeats a timeout or idle source while its callback returns TRUE; returning FALSE removes
  // the source, and its stored id must not be used afterwards.
  static gboolean TimeOut(gpointer ptt);
  static gboolean IdleCallback(gpointer pSci);
  static gboolean StyleIdle(gpointer pSci);
  static gboolean KeyPress(GtkWidget *widget, GdkEventKey *event);
  static gboolean KeyRelease(GtkWidget *widget, GdkEventKey *event);
  static void Commit(GtkIMContext *context, char *str, JarnelGTK *sciThis);
  static void PreeditChanged(GtkIMContext *context, JarnelGTK *sciThis);
  static gboolean DrawPreedit(GtkWidget *widget, cairo_t *cr, JarnelGTK *sciThis);
  static void SelectionReceived(GtkWidget *widget, GtkSelectionData *selection_data, guint time);
  static void SelectionGet(GtkWidget *widget, GtkSelectionData *selection_data, guint info, guint time);
  static gboolean SelectionClear(GtkWidget *widget, GdkEventSelection *selection_event);
  static void ClipboardGetSelection(GtkClipboard *clip, GtkSelectionData *selection_data, guint info, void *data);
  // GTK calls this when the clipboard contents are replaced or cleared, which ends the need for
  // data.
  static void ClipboardClearSelection(GtkClipboard *clip, void *data);
  static void DragDataGet(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *selection_data, guint info,
                          guint time);
  static void DragEnd(GtkWidget *widget, GdkDragContext *context);
  static gboolean DragMotion(GtkWidget *widget, GdkDragContext *context, gint x, gint y, guint dragtime);
  // GTK also emits drag-leave just before a drop, so this does not prove that the drag was
  // abandoned.
  static void DragLeave(GtkWidget *widget, GdkDragContext *context, guint time);
  static gboolean Drop(GtkWidget *widget, GdkDragContext *context, gint x, gint y, guint time);
  static void DragDataReceived(GtkWidget *widget, GdkDragContext *context, gint x, gint y,
                               GtkSelectionData *selection_data, guint info, guint time);
};

#endif
