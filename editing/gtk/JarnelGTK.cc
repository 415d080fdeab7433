// The editing widget and the editor it hosts.
#include "JarnelGTK.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "CaseFolder.h"
#include "CaseMapping.h"
#include "ExternalLexer.h"
#include "KeyMap.h"
#include "LexerModule.h"
#include "Platform.h"

namespace {

// Targets offered and accepted; info 3 asks for UTF-8 text.
enum {
  // These numbers travel as the info value of a target entry and come back in
  // ClipboardGetSelection and GetSelection, which choose the reply format by them. The entries in
  // the target tables and those comparisons have to keep using the same constants.
  targetString = 0,
  targetUtf8 = 3,
  targetUriList = 4,
  targetColumnSelect = 5
};

// Order is preference: GTK walks the destination's list from the front, so a source that offers
// both a URI list and text delivers the URI list, and ReceivedDrop then notifies the container
// instead of inserting text.
const GtkTargetEntry dropTargets[] = {
    {const_cast<char *>("text/uri-list"), 0, targetUriList},
    {const_cast<char *>("UTF8_STRING"), 0, targetUtf8},
    {const_cast<char *>("STRING"), 0, targetString},
};
// StoreOnClipboard also passes this list as the storable set, even for a rectangular copy, and
// RealizeThis offers it for the primary selection.
const GtkTargetEntry copyTargets[] = {
    {const_cast<char *>("UTF8_STRING"), 0, targetUtf8},
    {const_cast<char *>("STRING"), 0, targetString},
};
// A rectangular copy also offers this empty target: its presence on the
// clipboard marks the text as rectangular.
const GtkTargetEntry copyTargetsRectangular[] = {
    {const_cast<char *>("UTF8_STRING"), 0, targetUtf8},
    {const_cast<char *>("STRING"), 0, targetString},
    {const_cast<char *>("MSDEVColumnSelect"), 0, targetColumnSelect},
};

// The constructor interns this name as columnSelectFormat, which ClipboardMarkedRectangular looks
// for on paste. It must stay equal to the literal in copyTargetsRectangular, or rectangular copies
// come back as plain text.
const char *columnSelectName = "MSDEVColumnSelect";

// Yields null both for an empty Window and for a widget that is not realized yet, so callers test
// the result before drawing.
GdkWindow *WidgetWindow(const Window &w) {
  GtkWidget *widget = static_cast<GtkWidget *>(w.GetID());
  return widget ? gtk_widget_get_window(widget) : nullptr;
}

GtkWidget *WidgetOf(const Window &w) {
  return static_cast<GtkWidget *>(w.GetID());
}

// GTK expects a container to map just its visible children. Hidden scroll bars are therefore
// skipped here, and a child that is already mapped is not mapped twice.
void MapWidget(GtkWidget *widget) {
  if (widget && gtk_widget_get_visible(widget) && !gtk_widget_get_mapped(widget))
    gtk_widget_map(widget);
}

// A widget without a window is passed over. The window takes its own reference to the cursor, so
// the one created here is released straight away.
void SetWindowCursor(GdkWindow *window, GdkCursorType type) {
  if (!window)
    return;
  GdkCursor *cursor = gdk_cursor_new_for_display(gdk_window_get_display(window), type);
  gdk_window_set_cursor(window, cursor);
  g_object_unref(cursor);
}

// Keypad and function keys as component key codes.
int KeyTranslate(guint keyIn) {
  // Keypad navigation keys and their main-block twins fold onto one code, so a single key binding
  // serves both. Shift+Tab arrives from X as ISO_Left_Tab and is turned back into Tab; the shift
  // state reaches KeyDown separately.
  switch (keyIn) {
  case GDK_KEY_ISO_Left_Tab:
    return JARNEL_KEY_TAB;
  case GDK_KEY_KP_Down:
    return JARNEL_KEY_DOWN;
  case GDK_KEY_KP_Up:
    return JARNEL_KEY_UP;
  case GDK_KEY_KP_Left:
    return JARNEL_KEY_LEFT;
  case GDK_KEY_KP_Right:
    return JARNEL_KEY_RIGHT;
  case GDK_KEY_KP_Home:
    return JARNEL_KEY_HOME;
  case GDK_KEY_KP_End:
    return JARNEL_KEY_END;
  case GDK_KEY_KP_Page_Up:
    return JARNEL_KEY_PRIOR;
  case GDK_KEY_KP_Page_Down:
    return JARNEL_KEY_NEXT;
  case GDK_KEY_KP_Delete:
    return JARNEL_KEY_DELETE;
  case GDK_KEY_KP_Insert:
    return JARNEL_KEY_INSERT;
  case GDK_KEY_KP_Enter:
    return JARNEL_KEY_RETURN;
  case GDK_KEY_Down:
    return JARNEL_KEY_DOWN;
  case GDK_KEY_Up:
    return JARNEL_KEY_UP;
  case GDK_KEY_Left:
    return JARNEL_KEY_LEFT;
  case GDK_KEY_Right:
    return JARNEL_KEY_RIGHT;
  case GDK_KEY_Home:
    return JARNEL_KEY_HOME;
  case GDK_KEY_End:
    return JARNEL_KEY_END;
  case GDK_KEY_Page_Up:
    return JARNEL_KEY_PRIOR;
  case GDK_KEY_Page_Down:
    return JARNEL_KEY_NEXT;
  case GDK_KEY_Delete:
    return JARNEL_KEY_DELETE;
  case GDK_KEY_Insert:
    return JARNEL_KEY_INSERT;
  case GDK_KEY_Escape:
    return JARNEL_KEY_ESCAPE;
  case GDK_KEY_BackSpace:
    return JARNEL_KEY_BACK;
  case GDK_KEY_Tab:
    return JARNEL_KEY_TAB;
  case GDK_KEY_Return:
    return JARNEL_KEY_RETURN;
  // KeyThis turns the keypad operators into their ASCII characters when Ctrl is up, so these three
  // cases are reached from there with Ctrl held.
  case GDK_KEY_KP_Add:
    return JARNEL_KEY_ADD;
  case GDK_KEY_KP_Subtract:
    return JARNEL_KEY_SUBTRACT;
  case GDK_KEY_KP_Divide:
    return JARNEL_KEY_DIVIDE;
  case GDK_KEY_Super_L:
    return JARNEL_KEY_WIN;
  case GDK_KEY_Super_R:
    return JARNEL_KEY_RWIN;
  case GDK_KEY_Menu:
    return JARNEL_KEY_MENU;
  default:
    // Unlisted keys keep their GDK value, which lets them still be reported or bound by number.
    return static_cast<int>(keyIn);
  }
}

// Copies len bytes into a new NUL-terminated buffer.
char *CopyOfBytes(const char *s, size_t len) {
  // The caller owns the result and releases it with delete[]. The extra byte holds the terminator,
  // so len 0 gives a valid empty string, and s may then be null because nothing is copied.
  char *copy = new char[len + 1];
  if (len)
    memcpy(copy, s, len);
  copy[len] = '\0';
  return copy;
}

// The signal ids are filled in once by jarnel_class_init and read by the Notify methods. Both stay
// 0 until the class has been initialised.
guint signalCommand = 0;
guint signalNotify = 0;
GtkWidgetClass *parentWidgetClass = nullptr;
// Saved by jarnel_class_init so that Destroy can chain to the parent's finalize, which has to run
// for GObject to complete its own cleanup.
GObjectClass *parentObjectClass = nullptr;

} // namespace

// The atoms are shared by all instances and interned in ClassInit, which GObject runs before it
// creates the first instance.
GdkAtom JarnelGTK::atomClipboard = nullptr;
GdkAtom JarnelGTK::atomUTF8 = nullptr;
GdkAtom JarnelGTK::atomString = nullptr;
GdkAtom JarnelGTK::atomUriList = nullptr;
GdkAtom JarnelGTK::atomDROPFILES_DND = nullptr;

// ---- Construction and destruction ----

JarnelGTK::JarnelGTK(JarnelObject *sci_) : owner(sci_) {
  // Initialise builds the child widgets inside the owner, so the owner must already be a
  // constructed GTK container instance. The object's editor pointer is still null while this runs;
  // see jarnel_init.
  mainWindow = GTK_WIDGET(owner);
  rectangularSelectionModifier = JARNEL_MOD_ALT;
  columnSelectFormat = gdk_atom_intern(columnSelectName, FALSE);
  Initialise();
}

JarnelGTK::~JarnelGTK() {
  // Idle sources hold a bare pointer to this object. Each call removes one source at most, hence
  // the loop: both the idle-work and the styling source may be pending. The tick timer is a
  // timeout, not an idle source, and is removed by SetTicking(false) in Finalise.
  while (g_idle_remove_by_data(this)) {
  }
  DestroyPreeditWindow();
  primarySelectionText.Free();
  // The children hold the only references to themselves once the widget
  // goes: releasing them from the widget lets them die with it.
  for (Window *child : {&horizontalScrollBar, &verticalScrollBar, &textArea}) {
    // The parent check keeps a child that has already left the widget from being unparented a
    // second time. Clearing the Window afterwards leaves no pointer to a widget that may just have
    // been freed.
    GtkWidget *childWidget = WidgetOf(*child);
    if (childWidget && gtk_widget_get_parent(childWidget) == GTK_WIDGET(owner))
      gtk_widget_unparent(childWidget);
    *child = nullptr;
  }
  // A draw normally hands the list back through PaintScope; this covers one still held when the
  // editor goes.
  if (rgnUpdate)
    cairo_rectangle_list_destroy(rgnUpdate);
  // Balances the g_object_ref_sink in Initialise. The scroll bars hold their own references, so
  // the order relative to the unparenting above does not matter.
  if (verticalAdjustment)
    g_object_unref(verticalAdjustment);
  if (horizontalAdjustment)
    g_object_unref(horizontalAdjustment);
  // Balances the g_type_class_ref at the start of Initialise. UnRealizeThis and SelectionClear
  // chain through this pointer, so it has to last as long as the editor.
  if (parentClass)
    g_type_class_unref(parentClass);
}

void JarnelGTK::Initialise() {
  // Holding a class reference keeps the container class loaded for the editor's lifetime; the
  // destructor gives it back.
  parentClass = static_cast<GtkContainerClass *>(g_type_class_ref(gtk_container_get_type()));

  GtkWidget *widget = GTK_WIDGET(owner);
  gtk_widget_set_can_focus(widget, TRUE);
  gtk_widget_set_sensitive(widget, TRUE);
  // The widget's own window collects the input. Pointer motion is requested with hints, which is
  // why Motion has to be ready to query the position instead of reading it from the event.
  gtk_widget_set_events(widget, GDK_EXPOSURE_MASK | GDK_POINTER_MOTION_MASK | GDK_POINTER_MOTION_HINT_MASK |
                                    GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK |
                                    GDK_KEY_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK |
                                    GDK_STRUCTURE_MASK | GDK_SCROLL_MASK);

  textArea = gtk_drawing_area_new();
  GtkWidget *widtxt = WidgetOf(textArea);
  gtk_widget_set_parent(widtxt, widget);
  gtk_widget_show(widtxt);
  // The text area is drawn through this signal, while the widget's own draw handler propagates
  // just to the two scroll bars. Removing the connection would leave the text blank.
  g_signal_connect(G_OBJECT(widtxt), "draw", G_CALLBACK(DrawTextA), this);
  // The area asks for exposure alone, so pointer events over it pass on to the widget's window,
  // the one that Press and Motion accept.
  gtk_widget_set_events(widtxt, GDK_EXPOSURE_MASK);
  // The editor paints through one surface per draw and skips what lies
  // outside the damaged rectangles itself.
  gtk_widget_set_double_buffered(widtxt, FALSE);
  gtk_widget_set_size_request(widtxt, 100, 100);

  // A new adjustment has a floating reference. Sinking it gives the editor a reference of its own,
  // so the pointer stays valid even when the scroll bar dies first. The ranges given here are
  // placeholders until ModifyScrollBars sets the real ones.
  verticalAdjustment = GTK_ADJUSTMENT(g_object_ref_sink(gtk_adjustment_new(0.0, 0.0, 201.0, 1.0, 20.0, 20.0)));
  verticalScrollBar = gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, verticalAdjustment);
  // The bars must not take the keyboard focus: a click on one would otherwise steal typing from
  // the text.
  gtk_widget_set_can_focus(WidgetOf(verticalScrollBar), FALSE);
  // Moving the thumb and setting the value from code both arrive at ScrollSignal, because the
  // connection is on the adjustment and not on the scroll bar.
  g_signal_connect(G_OBJECT(verticalAdjustment), "value_changed", G_CALLBACK(ScrollSignal), this);
  gtk_widget_set_parent(WidgetOf(verticalScrollBar), widget);
  gtk_widget_show(WidgetOf(verticalScrollBar));

  horizontalAdjustment = GTK_ADJUSTMENT(g_object_ref_sink(gtk_adjustment_new(0.0, 0.0, 101.0, 1.0, 20.0, 20.0)));
  horizontalScrollBar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, horizontalAdjustment);
  gtk_widget_set_can_focus(WidgetOf(horizontalScrollBar), FALSE);
  g_signal_connect(G_OBJECT(horizontalAdjustment), "value_changed", G_CALLBACK(ScrollHSignal), this);
  gtk_widget_set_parent(WidgetOf(horizontalScrollBar), widget);
  gtk_widget_show(WidgetOf(horizontalScrollBar));

  gtk_widget_grab_focus(widget);

  // With the default flags GTK handles highlighting, checks the targets, requests the data on a
  // drop and finishes the drag, which is why Drop itself fetches nothing and the text turns up in
  // DragDataReceived.
  gtk_drag_dest_set(widget, GTK_DEST_DEFAULT_ALL, dropTargets, G_N_ELEMENTS(dropTargets),
                    static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE));

  // The caret blinks when the desktop asks for it.
  GtkSettings *settings = gtk_settings_get_default();
  // A property is looked up before it is read, since g_object_get warns about a name the class
  // does not have. With no default settings object, blink stays FALSE and the caret is steady.
  GObjectClass *settingsClass = settings ? G_OBJECT_GET_CLASS(settings) : nullptr;
  gboolean blink = FALSE;
  if (settingsClass && g_object_class_find_property(settingsClass, "gtk-cursor-blink"))
    g_object_get(G_OBJECT(settings), "gtk-cursor-blink", &blink, nullptr);
  if (blink && g_object_class_find_property(settingsClass, "gtk-cursor-blink-time")) {
    // The setting is the length of a whole blink cycle, on and off together, in milliseconds,
    // while the editor wants one phase. A setting of 1200 gives 1200 / 1.75 = 685 after
    // truncation.
    gint value = 500;
    g_object_get(G_OBJECT(settings), "gtk-cursor-blink-time", &value, nullptr);
    caretBlink.period = static_cast<int>(value / 1.75);
  } else {
    // A period of 0 means a caret that does not blink.
    caretBlink.period = 0;
  }

  // This comes after the blink period is known, because SetTicking loads the countdown from
  // caretBlink.period.
  SetTicking(true);
}

void JarnelGTK::Finalise() {
  // The timer goes first, so that no Tick can arrive while the base class is shutting down. A
  // second call is harmless here: SetTicking does nothing to a timer that is already stopped.
  SetTicking(false);
  JarnelBase::Finalise();
}

// ---- Messages ----

long JarnelGTK::DirectFunction(JarnelGTK *sci, unsigned int iMessage, unsigned long wParam, long lParam) {
  // This is a plain function that a container can call with the pointer from the GETDIRECTPOINTER
  // message, bypassing the lookup in jarnel_send_message. It ends in the same WndProc, so the
  // exception handling there applies as well.
  return sci->WndProc(iMessage, wParam, lParam);
}

long JarnelGTK::WndProc(unsigned int iMessage, unsigned long wParam, long lParam) {
  // Callers reach this from C, and an exception must not unwind through their frames. Any failure
  // ends here, is recorded in status, and the message answers 0; a container tells a real 0 from a
  // failed message by the status.
  try {
    switch (iMessage) {
    case GTK_JARNEL_MSG_GETDIRECTFUNCTION:
      // This and the next reply are pointers carried in a long. The two belong together: the
      // function expects the pointer as its first argument.
      return reinterpret_cast<long>(DirectFunction);
    case GTK_JARNEL_MSG_GETDIRECTPOINTER:
      return reinterpret_cast<long>(this);
    case GTK_JARNEL_MSG_GRABFOCUS:
      gtk_widget_grab_focus(GTK_WIDGET(owner));
      return 0;
    case GTK_JARNEL_MSG_TARGETASUTF8:
      // lParam may be null, in which case the reply is just the number of bytes needed. A caller
      // asks once for the length, allocates, and asks again for the text.
      return TargetAsUTF8(reinterpret_cast<char *>(lParam));
    case GTK_JARNEL_MSG_ENCODEDFROMUTF8:
      return EncodedFromUTF8(reinterpret_cast<char *>(wParam), reinterpret_cast<char *>(lParam));
    case GTK_JARNEL_MSG_SETRECTANGULARSELECTIONMODIFIER:
      rectangularSelectionModifier = static_cast<int>(wParam);
      return 0;
    case GTK_JARNEL_MSG_GETRECTANGULARSELECTIONMODIFIER:
      return rectangularSelectionModifier;
    case GTK_JARNEL_MSG_LOADLEXERLIBRARY:
      // Like the editor's other string messages, no string loads nothing.
      if (lParam)
        LexerManager::GetInstance()->Load(reinterpret_cast<const char *>(lParam));
      return 0;
    default:
      // Messages that are not specific to GTK go to the base class inside the same try block, so
      // its exceptions are also turned into a status.
      return JarnelBase::WndProc(iMessage, wParam, lParam);
    }
  } catch (std::bad_alloc &) {
    status = GTK_JARNEL_STATUS_BADALLOC;
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
  return 0;
}

// There is no window procedure below this one to hand a message to, so an unhandled message simply
// answers 0.
long JarnelGTK::DefWndProc(unsigned int, unsigned long, long) {
  return 0;
}

bool JarnelGTK::ValidCodePage(int codePage) const {
  // 0 is handled as a single-byte code page and 65001 as UTF-8, with the remaining values treated
  // as double-byte sets; CaseFolderForEncoding splits them the same way. A new code page has to
  // fit one of those three groups.
  return codePage == 0 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         codePage == 1361 || codePage == 65001;
}

// ---- Notifications ----

void JarnelGTK::NotifyParent(ZoqNotification zn) {
  // zn is taken by value, so the sender fields can be filled in here for every kind of
  // notification. The signal gets the address of this local: the struct is valid just while the
  // handlers run, and a handler that needs it later must copy it.
  zn.sourceWidget = GTK_WIDGET(owner);
  zn.sourceId = static_cast<unsigned long>(GetCtrlID());
  g_signal_emit(G_OBJECT(owner), signalNotify, 0, GetCtrlID(), &zn);
}

void JarnelGTK::NotifyChange() {
  // Packs two values into one int: 768 in the upper half marks a change, and the control id sits
  // in the lower. Id 5 gives 768 * 65536 + 5 = 50331653. An id from 0 to 32767 leaves the upper
  // half readable.
  const int command = (768 << 16) | static_cast<int>(static_cast<short>(GetCtrlID()));
  g_signal_emit(G_OBJECT(owner), signalCommand, 0, command, GTK_WIDGET(owner));
}

void JarnelGTK::NotifyFocus(bool focus) {
  // Packed as in NotifyChange, with 512 in the upper half for focus gained and 256 for focus lost.
  const int command = ((focus ? 512 : 256) << 16) | static_cast<int>(static_cast<short>(GetCtrlID()));
  g_signal_emit(G_OBJECT(owner), signalCommand, 0, command, GTK_WIDGET(owner));
}

void JarnelGTK::NotifyKey(int key, int modifiers) {
  // Zeroing the whole struct means fields that do not apply to this notification read as 0 and not
  // as leftover stack contents.
  ZoqNotification zn = {};
  zn.code = notifyKey;
  zn.character = key;
  zn.modifiers = modifiers;
  NotifyParent(zn);
}

void JarnelGTK::NotifyURIDropped(const char *list) {
  ZoqNotification zn = {};
  zn.code = notifyURIDropped;
  // The text is lent, not given: ReceivedDrop frees the list when this call returns.
  zn.text = list;
  NotifyParent(zn);
}

int JarnelGTK::KeyDefault(int key, int modifiers) {
  // A key without a binding is passed on to the container as a notification.
  NotifyKey(key, modifiers);
  return 0;
}

// ---- Encodings ----

char *JarnelGTK::ConvertTextEncoding(int *lenResult, const char *s, size_t len, const char *charSetDest,
                                     const char *charSetSource, bool transliterations, bool silent) {
  *lenResult = 0;
  char *destForm = nullptr;
  Converter conv(charSetDest, charSetSource, transliterations);
  if (conv.Opened()) {
    // Three output bytes are allowed for each input byte, and one byte more is allocated than the
    // converter is told about. For 4 input bytes it may write 13 into a buffer of 14, so the
    // terminator fits even when the space is used up.
    const size_t outLeftStart = len * 3 + 1;
    destForm = new char[outLeftStart + 1];
    char *pin = const_cast<char *>(s);
    gsize inLeft = len;
    char *pout = destForm;
    gsize outLeft = outLeftStart;
    // Convert advances pout as it writes, so the distance from the start of the buffer is the
    // length of the result. It returns -1 on a failure such as a byte sequence that is invalid in
    // the source encoding.
    const gsize conversions = conv.Convert(&pin, &inLeft, &pout, &outLeft);
    if (conversions == static_cast<gsize>(-1)) {
      // Silent mode is for callers that expect failures, such as the case folder, which tries
      // characters the target set may not have.
      if (!silent)
        fprintf(stderr, "iconv %s->%s failed for %s\n", charSetSource, charSetDest, s);
      delete[] destForm;
      destForm = nullptr;
    } else {
      *pout = '\0';
      *lenResult = static_cast<int>(pout - destForm);
    }
  } else {
    fprintf(stderr, "Can not iconv %s %s\n", charSetDest, charSetSource);
  }
  if (!destForm) {
    // Both failure routes meet here, a converter that did not open and a conversion that broke
    // off.
    destForm = new char[1];
    destForm[0] = '\0';
    *lenResult = 0;
  }
  return destForm;
}

const char *JarnelGTK::CharacterSetID() const {
  // The encoding is derived from the default style's character set, not stored: changing that
  // style changes how text is converted from then on. An empty name means no conversion is
  // available, and callers test for it before converting.
  return ::CharacterSetID(vs.styles[JARNEL_STYLE_DEFAULT].characterSet);
}

int JarnelGTK::TargetAsUTF8(char *text) {
  // A target whose end lies before its start holds no text.
  const int targetLength = std::max(0, targetEnd - targetStart);
  // In Unicode mode the document bytes are already UTF-8 and go out as they are.
  if (IsUnicodeMode()) {
    if (text)
      pdoc->GetCharRange(text, targetStart, targetLength);
    return targetLength;
  }
  const char *charSetBuffer = CharacterSetID();
  if (*charSetBuffer) {
    // The range is first copied into a string of the exact size, because the conversion needs the
    // whole input at once and the output may be longer. A target of 3 accented Latin-1 letters
    // reports 6 bytes.
    std::string s(static_cast<size_t>(targetLength), '\0');
    pdoc->GetCharRange(&s[0], targetStart, targetLength);
    int utfLength = 0;
    std::unique_ptr<char[]> tmputf(ConvertTextEncoding(&utfLength, s.c_str(), s.size(), "UTF-8", charSetBuffer, false));
    if (text)
      memcpy(text, tmputf.get(), static_cast<size_t>(utfLength));
    // The length comes from the conversion, with or without a buffer, so the two calls a container
    // makes agree as long as the document is unchanged. The copy above does not include a
    // terminator.
    return utfLength;
  }
  if (text)
    pdoc->GetCharRange(text, targetStart, targetLength);
  return targetLength;
}

int JarnelGTK::EncodedFromUTF8(char *utf8, char *encoded) const {
  // A negative lengthForEncode means that utf8 is NUL-terminated and is measured here. Otherwise
  // the set length is trusted and the input may contain NUL bytes.
  const int inputLength = lengthForEncode >= 0 ? lengthForEncode : static_cast<int>(strlen(utf8));
  if (!IsUnicodeMode()) {
    const char *charSetBuffer = CharacterSetID();
    if (*charSetBuffer) {
      int outLength = 0;
      // Transliteration is asked for, so a character the document's set lacks may be replaced by a
      // similar one. If the conversion still fails, the reply is 0 and nothing is copied.
      std::unique_ptr<char[]> tmpEncoded(
          ConvertTextEncoding(&outLength, utf8, static_cast<size_t>(inputLength), charSetBuffer, "UTF-8", true));
      if (encoded)
        memcpy(encoded, tmpEncoded.get(), static_cast<size_t>(outLength));
      return outLength;
    }
  }
  // Reached in Unicode mode or when the character set has no name: the bytes are handed back
  // unchanged.
  if (encoded)
    memcpy(encoded, utf8, static_cast<size_t>(inputLength));
  return inputLength;
}

// ---- Case mapping and folding ----

std::string JarnelGTK::CaseMapString(const std::string &s, int caseMapping) {
  // Mixed case means leave the text as it is, so no conversion round trip can alter it.
  if (s.empty() || caseMapping == JARNEL_CASE_MIXED)
    return s;
  const char *charSetBuffer = CharacterSetID();
  // GLib's case functions work on UTF-8. Text in another encoding makes a round trip: to UTF-8,
  // mapped, and back. The result can differ in length from s, as when a German sharp s becomes SS,
  // so a caller must not overwrite in place.
  const bool direct = IsUnicodeMode() || !*charSetBuffer;
  std::string utf;
  if (direct) {
    utf = s;
  } else {
    int lenUtf = 0;
    std::unique_ptr<char[]> converted(
        ConvertTextEncoding(&lenUtf, s.c_str(), s.length(), "UTF-8", charSetBuffer, false));
    utf.assign(converted.get(), static_cast<size_t>(lenUtf));
  }
  gchar *mapped = caseMapping == JARNEL_CASE_UPPER ? g_utf8_strup(utf.c_str(), static_cast<gssize>(utf.length()))
                                                   : g_utf8_strdown(utf.c_str(), static_cast<gssize>(utf.length()));
  std::string result;
  if (direct) {
    result = mapped;
  } else {
    int lenMapped = 0;
    // mapped belongs to GLib and is freed with g_free after its last use here, while the converted
    // buffer is a C++ array released by its unique_ptr.
    std::unique_ptr<char[]> back(
        ConvertTextEncoding(&lenMapped, mapped, strlen(mapped), charSetBuffer, "UTF-8", false));
    result.assign(back.get(), static_cast<size_t>(lenMapped));
  }
  g_free(mapped);
  return result;
}

// Returns a new folder that the caller owns. Searches that ignore case compare text after folding
// both sides.
CaseFolder *JarnelGTK::CaseFolderForEncoding() {
  if (pdoc->CodePage() == 65001)
    return new CaseFolderUTF8();
  const char *charSetBuffer = CharacterSetID();
  if (pdoc->CodePage() == 0) {
    // A single-byte set needs just a table of 256 entries: ASCII comes ready-made and the upper
    // half is worked out below by sending each byte through UTF-8.
    auto *pcf = new CaseFolderTable();
    pcf->StandardASCII();
    for (int i = 0x80; i < 0x100; i++) {
      const char sCharacter[2] = {static_cast<char>(i), '\0'};
      int lenUtf = 0;
      std::unique_ptr<char[]> utf(ConvertTextEncoding(&lenUtf, sCharacter, 1, "UTF-8", charSetBuffer, false));
      // The byte stands for nothing in this character set, so it keeps folding to itself.
      if (lenUtf == 0)
        continue;
      gchar *folded = g_utf8_casefold(utf.get(), lenUtf);
      int lenBack = 0;
      std::unique_ptr<char[]> back(
          ConvertTextEncoding(&lenBack, folded, strlen(folded), charSetBuffer, "UTF-8", false, true));
      // A table entry maps one byte to one byte, so a folding that grows is left out. In Latin-1,
      // 0xC9 folds to 0xE9 and is entered, while 0xDF folds to the two letters ss and keeps its
      // own value.
      if (lenBack == 1 && back[0] != sCharacter[0])
        pcf->SetTranslation(sCharacter[0], back[0]);
      g_free(folded);
    }
    return pcf;
  }
  // A lead byte has no meaning alone, so double-byte sets cannot use the table and get a folder
  // that converts through the named character set.
  return new CaseFolderDBCS(charSetBuffer);
}

// ---- Geometry and scroll bars ----

PRectangle JarnelGTK::GetClientRectangle() {
  // The rectangle starts as the widget's position within its parent and ends up relative to its
  // own origin. A widget at (10, 20) to (410, 320) with both bars 15 wide gives (0, 0) to (385,
  // 285).
  PRectangle rc = mainWindow.GetClientPosition();
  if (verticalScrollBarVisible)
    rc.right -= static_cast<XYPOSITION>(scrollBarWidth);
  if (horizontalScrollBarVisible && wrapMode == 0)
    rc.bottom -= static_cast<XYPOSITION>(scrollBarHeight);
  // Left and top are subtracted before they are zeroed; the other order would lose the offset.
  rc.right -= rc.left;
  rc.bottom -= rc.top;
  rc.left = 0;
  rc.top = 0;
  return rc;
}

void JarnelGTK::ScrollText(int linesToMove) {
  GtkWidget *wi = WidgetOf(textArea);
  if (wi && gtk_widget_get_realized(wi)) {
    // The two minus signs cancel: with a line height of 15 and linesToMove 3, diff is -45 and the
    // window contents move down by 45 pixels. A negative count moves them up.
    const int diff = static_cast<int>(vs.lineHeight) * -linesToMove;
    GdkWindow *window = gtk_widget_get_window(wi);
    gdk_window_scroll(window, 0, -diff);
    // The strip uncovered by the scroll is painted at once, so a series of quick scrolls does not
    // pile up stale areas.
    gdk_window_process_updates(window, FALSE);
  }
}

void JarnelGTK::SetVerticalScrollPos() {
  DwellEnd(true);
  // Setting a different value emits value_changed, which runs ScrollSignal and brings the same
  // line back to ScrollTo. GTK emits nothing when the value stays the same, and that ends the
  // circle.
  gtk_adjustment_set_value(verticalAdjustment, static_cast<gdouble>(topLine));
}

void JarnelGTK::SetHorizontalScrollPos() {
  DwellEnd(true);
  // The horizontal adjustment holds half the pixel offset, and ScrollHSignal doubles it again: an
  // offset of 120 is stored as 60 and comes back as 120. Code that touches this adjustment has to
  // keep that scale, as PressThis does.
  gtk_adjustment_set_value(horizontalAdjustment, static_cast<gdouble>(xOffset / 2));
}

bool JarnelGTK::ModifyScrollBars(int nMax, int nPage) {
  bool modified = false;
  const int pageScroll = LinesToScroll();
  if (gtk_adjustment_get_upper(verticalAdjustment) != nMax + 1 ||
      gtk_adjustment_get_page_size(verticalAdjustment) != nPage ||
      gtk_adjustment_get_page_increment(verticalAdjustment) != pageScroll) {
    // Configuring announces the change once.
    gtk_adjustment_configure(verticalAdjustment, gtk_adjustment_get_value(verticalAdjustment), 0, nMax + 1,
                             gtk_adjustment_get_step_increment(verticalAdjustment), pageScroll, nPage);
    modified = true;
  }

  const PRectangle rcText = GetTextRectangle();
  int horizEndPreferred = scrollWidth;
  // A negative scroll width counts as nothing to scroll.
  if (horizEndPreferred < 0)
    horizEndPreferred = 0;
  const int pageWidth = static_cast<int>(rcText.Width());
  // A click in the trough moves by a third of the visible width: 200 pixels for a view of 600.
  const int pageIncrement = pageWidth / 3;
  const int charWidth = static_cast<int>(vs.styles[JARNEL_STYLE_DEFAULT].aveCharWidth);
  if (gtk_adjustment_get_upper(horizontalAdjustment) != horizEndPreferred ||
      gtk_adjustment_get_page_size(horizontalAdjustment) != pageWidth ||
      gtk_adjustment_get_page_increment(horizontalAdjustment) != pageIncrement ||
      gtk_adjustment_get_step_increment(horizontalAdjustment) != charWidth) {
    gtk_adjustment_configure(horizontalAdjustment, gtk_adjustment_get_value(horizontalAdjustment), 0, horizEndPreferred,
                             charWidth, pageIncrement, pageWidth);
    modified = true;
  }
  // Tells the caller whether either bar changed, which is why the current settings are compared
  // before anything is configured.
  return modified;
}

void JarnelGTK::ReconfigureScrollBars() {
  // A bar that appears or disappears changes the room left for the text, so the whole layout is
  // done again at the present size.
  const PRectangle rc = mainWindow.GetClientPosition();
  Resize(static_cast<int>(rc.Width()), static_cast<int>(rc.Height()));
}

void JarnelGTK::Resize(int width, int height) {
  GtkRequisition requisition;
  // The second argument of the size query is the minimum, not wanted here, and the third is the
  // natural size. Measuring comes first because every rectangle below depends on the thickness of
  // both bars, which the theme decides.
  gtk_widget_get_preferred_size(WidgetOf(verticalScrollBar), nullptr, &requisition);
  scrollBarWidth = requisition.width;
  gtk_widget_get_preferred_size(WidgetOf(horizontalScrollBar), nullptr, &requisition);
  scrollBarHeight = requisition.height;

  // A bar laid out shorter than its steppers and slider make GTK hand its
  // parts negative sizes: in a small widget it keeps its least length and
  // the widget's window clips it.
  int leastWidth = 0;
  int leastHeight = 0;
  gtk_widget_get_preferred_width(WidgetOf(horizontalScrollBar), &leastWidth, nullptr);
  gtk_widget_get_preferred_height(WidgetOf(verticalScrollBar), &leastHeight, nullptr);

  // Wrapped text has no horizontal extent to scroll, so wrapping hides that bar whatever the
  // setting. GetClientRectangle applies the same test; the two must agree or the text is clipped
  // wrongly.
  const bool showSBHorizontal = horizontalScrollBarVisible && wrapMode == 0;
  GtkAllocation alloc;
  if (showSBHorizontal) {
    gtk_widget_show(WidgetOf(horizontalScrollBar));
    // The widget has a window of its own, so the children are placed relative to (0, 0) and not to
    // the allocation's position in the parent.
    alloc.x = 0;
    alloc.y = height - scrollBarHeight;
    alloc.width = std::max({1, width - scrollBarWidth, leastWidth});
    alloc.height = scrollBarHeight;
    gtk_widget_size_allocate(WidgetOf(horizontalScrollBar), &alloc);
  } else {
    gtk_widget_hide(WidgetOf(horizontalScrollBar));
  }

  if (verticalScrollBarVisible) {
    gtk_widget_show(WidgetOf(verticalScrollBar));
    alloc.x = width - scrollBarWidth;
    alloc.y = 0;
    alloc.width = scrollBarWidth;
    alloc.height = std::max(1, height - scrollBarHeight);
    if (!showSBHorizontal)
      alloc.height += scrollBarWidth - 1;
    alloc.height = std::max(alloc.height, leastHeight);
    gtk_widget_size_allocate(WidgetOf(verticalScrollBar), &alloc);
  } else {
    gtk_widget_hide(WidgetOf(verticalScrollBar));
  }
  // Until the widget is mapped there is no point in laying out text for this size; MapThis calls
  // ChangeSize itself.
  if (gtk_widget_get_mapped(GTK_WIDGET(owner)))
    ChangeSize();

  alloc.x = 0;
  alloc.y = 0;
  // Starts from the area with both bars shown and gives back the space of a hidden one. At 400 by
  // 300 with bars of 15 the text gets 385 by 285, and 385 by 300 without the horizontal bar. The
  // lower limit of 1 keeps GTK from receiving an empty or negative size.
  alloc.width = std::max(1, width - scrollBarWidth);
  alloc.height = std::max(1, height - scrollBarHeight);
  if (!showSBHorizontal)
    alloc.height += scrollBarHeight;
  if (!verticalScrollBarVisible)
    alloc.width += scrollBarWidth;
  gtk_widget_size_allocate(WidgetOf(textArea), &alloc);
}

void JarnelGTK::DisplayCursor(Window::Cursor c) {
  // An override of -1 means none is set and the cursor follows the mouse position; any other value
  // wins until it is cleared.
  if (cursorOverride == -1)
    textArea.SetCursor(c);
  else
    textArea.SetCursor(static_cast<Window::Cursor>(cursorOverride));
}

// ---- Painting ----

bool JarnelGTK::PaintContains(PRectangle rc) const {
  // Outside a paint nothing limits the area, so everything counts as contained.
  if (paintPhase == paintNone)
    return true;
  if (!(rc.left >= paintRect.left && rc.right <= paintRect.right && rc.top >= paintRect.top &&
        rc.bottom <= paintRect.bottom))
    return false;
  // Without a rectangle list the bounding rectangle is all that is known, and it has just been
  // checked.
  if (!rgnUpdate)
    return true;
  // rc must fit inside a single rectangle. With damage at y 0 to 20 and y 20 to 40, an area from
  // 10 to 30 is covered by the two together but is still refused. That errs on the cautious side:
  // a refusal can cost a repaint, never a missing piece.
  for (int r = 0; r < rgnUpdate->num_rectangles; r++) {
    const cairo_rectangle_t &grc = rgnUpdate->rectangles[r];
    if (rc.left >= grc.x && grc.x + grc.width >= rc.right && rc.top >= grc.y && grc.y + grc.height >= rc.bottom)
      return true;
  }
  return false;
}

void JarnelGTK::FullPaint() {
  textArea.InvalidateAll();
}

namespace {

// Shared edges count as inside, so a rectangle contains itself. A paint that covers exactly the
// client area is therefore recognised as painting the whole text.
bool RectangleContains(PRectangle outer, PRectangle inner) {
  return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

// Ends a draw, also when it was cut short: the next draw finds no rectangle
// list and the paint state back at rest.
class PaintScope {
  // These are references to the editor's own members: the destructor resets them in place, so a
  // scope must not outlive the editor it was made for.
  int &phase;
  cairo_rectangle_list_t *&region;

public:
  PaintScope(int &phase_, cairo_rectangle_list_t *&region_) : phase(phase_), region(region_) {}
  // A copy would destroy the same rectangle list a second time.
  PaintScope(const PaintScope &) = delete;
  PaintScope &operator=(const PaintScope &) = delete;
  ~PaintScope() {
    phase = 0;
    if (region)
      cairo_rectangle_list_destroy(region);
    region = nullptr;
  }
};

} // namespace

void JarnelGTK::SyncPaint(PRectangle rc) {
  // Paints rc at once, without waiting for GTK to send a draw. The state, the rectangle and the
  // whole-text flag are set before Paint, because PaintContains answers from them while it runs.
  paintPhase = paintPainting;
  paintRect = rc;
  paintingWholeText = RectangleContains(rc, GetClientRectangle());
  GdkWindow *window = WidgetWindow(textArea);
  if (window) {
    std::unique_ptr<Surface> surface(Surface::Allocate(0));
    if (surface) {
      cairo_t *cr = gdk_cairo_create(window);
      static_cast<SurfaceImpl *>(surface.get())->Init(cr, WidgetOf(textArea));
      Paint(surface.get(), rc);
      // The surface draws through cr, so it lets go before the context is destroyed.
      surface->Release();
      cairo_destroy(cr);
    }
  }
  // Painting can be abandoned when something outside the area turns out to need redrawing. The
  // whole text area is then invalidated, and a later draw covers it. This has to be tested before
  // the phase is reset.
  if (paintPhase == paintAbandoned)
    textArea.InvalidateAll();
  paintPhase = paintNone;
}

gboolean JarnelGTK::DrawTextThis(cairo_t *cr) {
  try {
    paintPhase = paintPainting;
    paintRect = GetClientRectangle();
    if (rgnUpdate != nullptr)
      Platform::Assert("rgnUpdate == NULL", __FILE__, __LINE__);
    // Created before the clip list is fetched, so the list is released and the phase reset on
    // every way out, including an exception from Paint.
    PaintScope scope(paintPhase, rgnUpdate);
    // The damaged area arrives as separate rectangles, which lets PaintContains refuse the gaps
    // between them. Cairo reports a clip it cannot express as whole rectangles through the status;
    // the list is then dropped and the bounding extents below are used alone.
    rgnUpdate = cairo_copy_clip_rectangle_list(cr);
    if (rgnUpdate && rgnUpdate->status != CAIRO_STATUS_SUCCESS) {
      fprintf(stderr, "DrawTextThis failed to copy update region %d [%d]\n", rgnUpdate->status,
              rgnUpdate->num_rectangles);
      cairo_rectangle_list_destroy(rgnUpdate);
      rgnUpdate = nullptr;
    }
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    // Replaces the provisional client rectangle with the bounding box of the damage, in the text
    // area's coordinates.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    paintRect = PRectangle(static_cast<XYPOSITION>(x1), static_cast<XYPOSITION>(y1), static_cast<XYPOSITION>(x2),
                           static_cast<XYPOSITION>(y2));
    paintingWholeText = RectangleContains(paintRect, GetClientRectangle());
    std::unique_ptr<Surface> surface(Surface::Allocate(0));
    if (surface) {
      static_cast<SurfaceImpl *>(surface.get())->Init(cr, WidgetOf(textArea));
      // The surface has to know the encoding before Paint, since it is handed the document's bytes
      // as they are.
      surface->SetUnicodeMode(IsUnicodeMode());
      surface->SetDBCSMode(CodePage());
      Paint(surface.get(), paintRect);
      surface->Release();
    }
    // Still inside the scope's lifetime, while the phase says how the paint ended; the scope
    // resets it on leaving the block.
    if (paintPhase == paintAbandoned)
      textArea.InvalidateAll();
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

gboolean JarnelGTK::DrawThis(cairo_t *cr) {
  try {
    // The bars are children without a draw call of their own from GTK here, because the widget
    // replaces the container's draw handler. The text area is not in this list: it paints from its
    // own draw signal.
    gtk_container_propagate_draw(GTK_CONTAINER(owner), WidgetOf(horizontalScrollBar), cr);
    gtk_container_propagate_draw(GTK_CONTAINER(owner), WidgetOf(verticalScrollBar), cr);
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

// ---- Timers and idle work ----

void JarnelGTK::SetTicking(bool on) {
  // A call that repeats the present state leaves the timer alone, so there is never a second
  // timeout and a stopped one is not removed twice.
  if (tickTimer.timerRunning != on) {
    tickTimer.timerRunning = on;
    if (on) {
      // Ticks come every 100 milliseconds and call Tick through TimeOut. The handle has to be
      // kept, as removing the source by its id is how the timer stops.
      tickTimer.timerHandle = GUINT_TO_POINTER(g_timeout_add(100, TimeOut, this));
    } else {
      g_source_remove(GPOINTER_TO_UINT(tickTimer.timerHandle));
      tickTimer.timerHandle = nullptr;
    }
  }
  // Runs on every call, even one that changes nothing, so the caret starts a full phase each time.
  tickTimer.ticksLeft = caretBlink.period;
}

bool JarnelGTK::SetIdle(bool on) {
  if (on) {
    // The state flag limits this to one idle source however often idle work is asked for.
    if (!idleState.state) {
      idleState.state = true;
      idleState.idleHandle = GUINT_TO_POINTER(g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, IdleCallback, this, nullptr));
    }
  } else if (idleState.state) {
    idleState.state = false;
    g_source_remove(GPOINTER_TO_UINT(idleState.idleHandle));
    idleState.idleHandle = nullptr;
  }
  return true;
}

void JarnelGTK::QueueStyling(int upTo) {
  // The base class takes note of how far to style before the callback is queued.
  Editor::QueueStyling(upTo);
  // While a styling callback is pending, further requests add no second source. Its priority is
  // above that of ordinary idle work, so it runs ahead of IdleCallback.
  if (!pendingStyling.active) {
    pendingStyling.active = true;
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, StyleIdle, this, nullptr);
  }
}

gboolean JarnelGTK::TimeOut(gpointer ptt) {
  auto *sciThis = static_cast<JarnelGTK *>(ptt);
  try {
    sciThis->Tick();
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  // TRUE keeps the timeout running, even after a Tick that failed; SetTicking(false) is what ends
  // it.
  return TRUE;
}

gboolean JarnelGTK::IdleCallback(gpointer pSci) {
  auto *sciThis = static_cast<JarnelGTK *>(pSci);
  bool ret = false;
  // GLib calls idle functions without the GDK lock, so it is taken here. The exception handler
  // sits inside the locked region so that the lock is released on every path.
  gdk_threads_enter();
  try {
    ret = sciThis->Idle();
    // When no work is left, the state flag is cleared along with the source, so that a later
    // SetIdle(true) can start a new one.
    if (!ret)
      sciThis->SetIdle(false);
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  gdk_threads_leave();
  return ret;
}

gboolean JarnelGTK::StyleIdle(gpointer pSci) {
  auto *sciThis = static_cast<JarnelGTK *>(pSci);
  gdk_threads_enter();
  try {
    sciThis->IdleStyling();
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  gdk_threads_leave();
  // FALSE makes this a one-shot: QueueStyling has to queue it again for more work.
  return FALSE;
}

// ---- Mouse capture ----

void JarnelGTK::SetMouseCapture(bool on) {
  // The GTK grab sends pointer events to the widget while a button is held, even when the pointer
  // leaves it. A container can turn the grab off, but mouseCaptured is still tracked, as
  // MouseRelease relies on it.
  if (mouseDownCaptures) {
    if (on)
      gtk_grab_add(WidgetOf(mainWindow));
    else
      gtk_grab_remove(WidgetOf(mainWindow));
  }
  mouseCaptured = on;
}

bool JarnelGTK::HaveMouseCapture() {
  return mouseCaptured;
}

bool JarnelGTK::DragThreshold(Point ptStart, Point ptNow) {
  // Uses the desktop's own drag distance, so a slightly shaky click is not taken for a drag.
  return gtk_drag_check_threshold(GTK_WIDGET(owner), static_cast<gint>(ptStart.x), static_cast<gint>(ptStart.y),
                                  static_cast<gint>(ptNow.x), static_cast<gint>(ptNow.y));
}

Surface *JarnelGTK::CreateMeasuringSurface() {
  // Text is measured with the fonts of the widget's own Pango context.
  auto *surface = static_cast<SurfaceImpl *>(Editor::CreateMeasuringSurface());
  // Besides the fonts, the surface needs the document's encoding, or multi-byte text would be
  // measured byte by byte.
  if (surface) {
    surface->Init(GTK_WIDGET(owner));
    surface->SetUnicodeMode(CodePage() == 65001);
    surface->SetDBCSMode(CodePage());
  }
  return surface;
}

// ---- Mouse input and the context menu ----

namespace {

// The GDK modifier that makes a press rectangular, from a component modifier.
guint RectangularModifierMask(int modifier) {
  // A modifier of 0 or an unknown one gives the mask 0, and PressThis tests the mask first, so
  // rectangular selection by mouse is then switched off.
  switch (modifier) {
  case JARNEL_MOD_SHIFT:
    return GDK_SHIFT_MASK;
  case JARNEL_MOD_CTRL:
    return GDK_CONTROL_MASK;
  case JARNEL_MOD_ALT:
    return GDK_MOD1_MASK;
  case JARNEL_MOD_SUPER:
    return GDK_MOD4_MASK;
  default:
    return 0;
  }
}

// Context-menu commands and the messages they send.
struct MenuCommand {
  int command;
  unsigned int message;
};
// The command numbers are the ones ContextMenu gives its items; a new item needs an entry in both
// places, or choosing it does nothing.
const MenuCommand menuCommands[] = {
    {10, GTK_JARNEL_MSG_UNDO},  {11, GTK_JARNEL_MSG_REDO},  {12, GTK_JARNEL_MSG_CUT},       {13, GTK_JARNEL_MSG_COPY},
    {14, GTK_JARNEL_MSG_PASTE}, {15, GTK_JARNEL_MSG_CLEAR}, {16, GTK_JARNEL_MSG_SELECTALL},
};

} // namespace

void JarnelGTK::SetAdjustmentValue(GtkAdjustment *adjustment, int value) {
  // The highest useful value is the one at which the last page is in view. The upper limit is
  // applied first and zero second, so content shorter than a page ends at 0: with upper 10 and
  // page 20, a value of 3 becomes -10 and then 0.
  const int maxValue =
      static_cast<int>(gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment));
  if (value > maxValue)
    value = maxValue;
  if (value < 0)
    value = 0;
  gtk_adjustment_set_value(adjustment, value);
}

// pt is in screen coordinates; PressThis adds the window's origin before calling.
void JarnelGTK::ContextMenu(Point pt) {
  if (!displayPopupMenu)
    return;
  // Goes through WndProc like any container's request. Items that change the text need a writable
  // document in addition to their own condition, while Copy and Select All also work on a
  // read-only one.
  const bool writable = !WndProc(GTK_JARNEL_MSG_GETREADONLY, 0, 0);
  popup.CreatePopUp();
  AddToPopUp("Undo", 10, writable && pdoc->CanUndo());
  AddToPopUp("Redo", 11, writable && pdoc->CanRedo());
  AddToPopUp("");
  AddToPopUp("Cut", 12, writable && !selection.Empty());
  AddToPopUp("Copy", 13, !selection.Empty());
  AddToPopUp("Paste", 14, writable && WndProc(GTK_JARNEL_MSG_CANPASTE, 0, 0));
  AddToPopUp("Delete", 15, writable && !selection.Empty());
  AddToPopUp("");
  AddToPopUp("Select All", 16);
  popup.Show(pt, mainWindow);
}

void JarnelGTK::Command(int cmdId) {
  // The menu and the keyboard end in the same messages. A number that is not in the table is
  // ignored.
  for (const MenuCommand &mc : menuCommands) {
    if (mc.command == cmdId) {
      WndProc(mc.message, 0, 0);
      return;
    }
  }
}

void JarnelGTK::AddToPopUp(const char *label, int cmd, bool enabled) {
  // An empty label makes a separator line.
  GtkWidget *menuItem = *label ? gtk_menu_item_new_with_label(label) : gtk_separator_menu_item_new();
  gtk_menu_shell_append(GTK_MENU_SHELL(popup.GetID()), menuItem);
  // The command number is attached to the item itself, and PopUpCB reads it back, so one callback
  // serves the whole menu.
  g_object_set_data(G_OBJECT(menuItem), "CmdNum", GINT_TO_POINTER(cmd));
  g_signal_connect(G_OBJECT(menuItem), "activate", G_CALLBACK(PopUpCB), this);
  if (cmd)
    gtk_widget_set_sensitive(menuItem, enabled);
}

void JarnelGTK::CreateCallTipWindow(PRectangle rc) {
  // The window is built on first use and then kept; later tips just resize it, so the signals are
  // connected once per window.
  if (!ct.tipWindow.Created()) {
    GtkWidget *tipWindow = gtk_window_new(GTK_WINDOW_POPUP);
    GtkWidget *drawArea = gtk_drawing_area_new();
    ct.tipWindow = tipWindow;
    ct.drawWindow = drawArea;
    gtk_container_add(GTK_CONTAINER(tipWindow), drawArea);
    // The draw handler receives the call tip and the press handler the editor, because a click has
    // to be reported by the editor. The data argument must match the last parameter of each
    // handler.
    g_signal_connect(G_OBJECT(drawArea), "draw", G_CALLBACK(DrawCT), &ct);
    g_signal_connect(G_OBJECT(drawArea), "button_press_event", G_CALLBACK(PressCT), this);
    gtk_widget_set_events(drawArea, GDK_EXPOSURE_MASK | GDK_BUTTON_PRESS_MASK);
  }
  GtkWidget *drawArea = static_cast<GtkWidget *>(ct.drawWindow.GetID());
  gtk_widget_set_size_request(drawArea, static_cast<int>(rc.Width()), static_cast<int>(rc.Height()));
  gtk_widget_show(drawArea);
  // A pop-up that has not been realized has no window to resize yet; the size request above then
  // decides its first size.
  GdkWindow *window = gtk_widget_get_window(static_cast<GtkWidget *>(ct.tipWindow.GetID()));
  if (window)
    gdk_window_resize(window, static_cast<int>(rc.Width()), static_cast<int>(rc.Height()));
}

gboolean JarnelGTK::DrawCT(GtkWidget *widget, cairo_t *cr, CallTip *ctip) {
  try {
    std::unique_ptr<Surface> surface(Surface::Allocate(0));
    if (surface) {
      // Draws from the tip's own code page, not the editor's, so the handler needs nothing but the
      // CallTip passed as its data.
      static_cast<SurfaceImpl *>(surface.get())->Init(cr, widget);
      surface->SetUnicodeMode(ctip->codePage == 65001);
      surface->SetDBCSMode(ctip->codePage);
      ctip->PaintCT(surface.get());
      surface->Release();
    }
  } catch (...) {
    // A failed paint leaves the tip as it was.
  }
  return TRUE;
}

gboolean JarnelGTK::PressCT(GtkWidget *widget, GdkEventButton *event, JarnelGTK *sciThis) {
  try {
    // GDK sends a double click as an additional event of another type after the plain press.
    // Accepting just the plain type keeps one click from being counted twice.
    if (event->window != gtk_widget_get_window(widget) || event->type != GDK_BUTTON_PRESS)
      return FALSE;
    const Point pt(static_cast<XYPOSITION>(static_cast<int>(event->x)),
                   static_cast<XYPOSITION>(static_cast<int>(event->y)));
    // The tip records which part was hit before CallTipClick reports it, so the order matters.
    sciThis->ct.MouseClick(pt);
    sciThis->CallTipClick();
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  return TRUE;
}

void JarnelGTK::PopUpCB(GtkMenuItem *menuItem, JarnelGTK *sciThis) {
  const int cmd = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(menuItem), "CmdNum"));
  if (cmd)
    sciThis->Command(cmd);
}

gboolean JarnelGTK::PressThis(GdkEventButton *event) {
  try {
    // The extra events GDK sends for double and triple clicks are refused here. The plain presses
    // still come through with their times, which ButtonDown receives.
    if (event->type != GDK_BUTTON_PRESS)
      return FALSE;
    // Kept because a drag starts later, from a motion, while GTK wants the button event that began
    // it; StartDrag uses this copy.
    lastButtonEvent = *event;
    const Point pt(static_cast<XYPOSITION>(static_cast<int>(event->x)),
                   static_cast<XYPOSITION>(static_cast<int>(event->y)));
    const PRectangle rcClient = GetClientRectangle();
    // The scroll bars lie beyond the client rectangle, so a press there is not meant for the text.
    if (pt.x > rcClient.right || pt.y > rcClient.bottom) {
      Platform::DebugPrintf("Bad location\n");
      return FALSE;
    }
    const bool ctrl = (event->state & GDK_CONTROL_MASK) != 0;
    gtk_widget_grab_focus(GTK_WIDGET(owner));
    if (event->button == 1) {
      // The modifier can be changed by a message, so its mask is looked up at each press.
      const guint rectangularMask = RectangularModifierMask(rectangularSelectionModifier);
      ButtonDown(pt, event->time, (event->state & GDK_SHIFT_MASK) != 0, ctrl,
                 rectangularMask && (event->state & rectangularMask) != 0);
    } else if (event->button == 2) {
      const bool virtualSpace = (virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE) != 0;
      const SelectionPosition pos = SPositionFromLocation(pt, false, false, virtualSpace);
      // The middle button pastes the primary selection, which may be this editor's own. Its text
      // is saved before the selection is cleared in the next step; otherwise nothing would be left
      // to paste.
      if (OwnPrimarySelection() && primarySelectionText.s == nullptr)
        CopySelectionRange(&primarySelectionText);
      selection.Clear();
      SetEmptySelection(pos);
      soughtTarget = atomUTF8;
      // The request is asynchronous: the text arrives in ReceivedSelection and goes in at the
      // caret just set. UTF-8 is asked for first, and soughtTarget records that, so an empty
      // answer can be followed by a second request.
      gtk_selection_convert(GTK_WIDGET(owner), GDK_SELECTION_PRIMARY, soughtTarget, event->time);
    } else if (event->button == 3) {
      // A right click inside the selection keeps it, so that Cut and Copy in the menu apply to it;
      // outside, the caret moves to the click.
      if (!PointInSelection(pt))
        SetEmptySelection(PositionFromLocation(pt));
      if (!displayPopupMenu)
        return FALSE;
      gint ox = 0;
      gint oy = 0;
      // The menu is placed in screen coordinates, while the event is relative to the window.
      gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(owner)), &ox, &oy);
      ContextMenu(Point(pt.x + static_cast<XYPOSITION>(ox), pt.y + static_cast<XYPOSITION>(oy)));
    } else if (event->button == 4) {
      if (ctrl)
        SetAdjustmentValue(horizontalAdjustment, xOffset / 2 - 6);
      else
        SetAdjustmentValue(verticalAdjustment, topLine - 3);
    } else if (event->button == 5) {
      if (ctrl)
        SetAdjustmentValue(horizontalAdjustment, xOffset / 2 + 6);
      else
        SetAdjustmentValue(verticalAdjustment, topLine + 3);
    }
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
  return TRUE;
}

gboolean JarnelGTK::Press(GtkWidget *widget, GdkEventButton *event) {
  // Presses on a child's window, such as a scroll bar's, can travel up to the widget; they are
  // left to the child.
  if (event->window != gtk_widget_get_window(widget))
    return FALSE;
  JarnelGTK *sciThis = FromWidget(widget);
  return sciThis ? sciThis->PressThis(event) : FALSE;
}

gboolean JarnelGTK::MouseRelease(GtkWidget *widget, GdkEventButton *event) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (!sciThis)
    return FALSE;
  try {
    // A release matters just when a press started something here, which the capture flag records.
    if (sciThis->HaveMouseCapture() && event->button == 1) {
      // During a grab the release can be reported on another window, whose coordinates would mean
      // something else. The last known mouse point stands in for it then.
      Point pt = sciThis->lastMousePoint;
      if (event->window == gtk_widget_get_window(widget))
        pt = Point(static_cast<XYPOSITION>(static_cast<int>(event->x)),
                   static_cast<XYPOSITION>(static_cast<int>(event->y)));
      sciThis->ButtonUp(pt, event->time, (event->state & GDK_CONTROL_MASK) != 0);
    }
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

gboolean JarnelGTK::Motion(GtkWidget *widget, GdkEventMotion *event) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (!sciThis)
    return FALSE;
  try {
    if (event->window != gtk_widget_get_window(widget))
      return FALSE;
    int x = 0;
    int y = 0;
    // A hint tells that the pointer moved without saying reliably where to, so the position is
    // asked for.
    if (event->is_hint) {
      GdkModifierType state;
      gdk_window_get_device_position(event->window, event->device, &x, &y, &state);
    } else {
      x = static_cast<int>(event->x);
      y = static_cast<int>(event->y);
    }
    sciThis->ButtonMove(Point(static_cast<XYPOSITION>(x), static_cast<XYPOSITION>(y)));
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

gboolean JarnelGTK::ScrollEvent(GtkWidget *widget, GdkEventScroll *event) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (!sciThis || !event)
    return FALSE;
  try {
    // Quick turns of the wheel in one direction scroll faster and faster.
    const gint64 now = g_get_real_time();
    const gint64 sinceLast = now - sciThis->lastWheelTime;
    // The clock is wall time and can be set back, which gives a negative interval. That, like any
    // gap of a second or more, counts as a full second and so restarts the acceleration.
    const gint64 sinceLastCapped = (sinceLast >= 0 && sinceLast < G_USEC_PER_SEC) ? sinceLast : G_USEC_PER_SEC;
    // A turn in a new direction or after a quarter of a second starts at the configured number of
    // lines, or 4 if it is 0. Quicker turns add one line each up to 12: from 4, the next scroll by
    // 5, 6, 7 and so on.
    if (event->direction != sciThis->lastWheelDirection || sinceLastCapped >= 250000) {
      sciThis->wheelIntensity = sciThis->wheelLinesPerScroll ? sciThis->wheelLinesPerScroll : 4;
    } else if (sciThis->wheelIntensity <= 11) {
      sciThis->wheelIntensity++;
    }
    int lines = sciThis->wheelIntensity;
    if (event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_LEFT)
      lines = -lines;
    sciThis->lastWheelTime = now;
    sciThis->lastWheelDirection = event->direction;
    // With Shift held the event is declined so that a parent can use it, but the time and
    // direction have been recorded already.
    if (event->state & GDK_SHIFT_MASK)
      return FALSE;
    if (event->direction == GDK_SCROLL_LEFT || event->direction == GDK_SCROLL_RIGHT) {
      sciThis->HorizontalScrollTo(sciThis->xOffset + lines);
    } else if (event->state & GDK_CONTROL_MASK) {
      // Ctrl with the wheel zooms, one step per event: the sign of lines gives the direction and
      // its size plays no part.
      sciThis->WndProc(lines < 0 ? GTK_JARNEL_MSG_ZOOMIN : GTK_JARNEL_MSG_ZOOMOUT, 0, 0);
    } else {
      sciThis->ScrollTo(sciThis->topLine + lines);
    }
    return TRUE;
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

// ---- Realising, mapping and focus ----

void JarnelGTK::RealizeThis(GtkWidget *widget) {
  // GTK expects a realize handler to set the flag and to provide the widget's window itself, which
  // the steps below do.
  gtk_widget_set_realized(widget, TRUE);
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  GdkWindowAttr attrs{};
  attrs.window_type = GDK_WINDOW_CHILD;
  attrs.x = allocation.x;
  attrs.y = allocation.y;
  attrs.width = allocation.width;
  attrs.height = allocation.height;
  attrs.wclass = GDK_INPUT_OUTPUT;
  attrs.visual = gtk_widget_get_visual(widget);
  attrs.event_mask = gtk_widget_get_events(widget) | GDK_EXPOSURE_MASK;
  GdkDisplay *display = gtk_widget_get_display(widget);
  GdkCursor *cursor = gdk_cursor_new_for_display(display, GDK_XTERM);
  // The window takes its own reference to the cursor; the one created here is dropped after the
  // window is shown.
  attrs.cursor = cursor;
  GdkWindow *window =
      gdk_window_new(gtk_widget_get_parent_window(widget), &attrs, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL | GDK_WA_CURSOR);
  gtk_widget_set_window(widget, window);
  // Registering ties the window to the widget, so GTK can route the window's events to it.
  gtk_widget_register_window(widget, window);
  GtkStyleContext *styleContext = gtk_widget_get_style_context(widget);
  if (styleContext) {
    GdkRGBA colour;
    gtk_style_context_get_background_color(styleContext, GTK_STATE_FLAG_NORMAL, &colour);
    gdk_window_set_background_rgba(window, &colour);
  }
  gdk_window_show(window);
  g_object_unref(cursor);

  // A widget realised again gets a fresh pop-up in place of the old one.
  DestroyPreeditWindow();
  // Holds the text an input method is still composing. It is a window of its own, so it can float
  // over the caret and reach beyond the widget's edge.
  preeditWindow = gtk_window_new(GTK_WINDOW_POPUP);
  preeditArea = gtk_drawing_area_new();
  GtkWidget *predrw = WidgetOf(preeditArea);
  g_signal_connect(G_OBJECT(predrw), "draw", G_CALLBACK(DrawPreedit), this);
  gtk_container_add(GTK_CONTAINER(WidgetOf(preeditWindow)), predrw);
  gtk_widget_realize(WidgetOf(preeditWindow));
  gtk_widget_realize(predrw);
  gtk_widget_show(predrw);

  // Made anew on each realize and released in UnRealizeThis, because it is bound to the client
  // window created above. Between the two, imContext is null.
  imContext = gtk_im_multicontext_new();
  g_signal_connect(G_OBJECT(imContext), "commit", G_CALLBACK(Commit), this);
  g_signal_connect(G_OBJECT(imContext), "preedit_changed", G_CALLBACK(PreeditChanged), this);
  gtk_im_context_set_client_window(imContext, window);

  GtkWidget *widtxt = WidgetOf(textArea);
  // Both handlers remove the text area's background and are connected before the area is realized,
  // so the first realize already runs them.
  g_signal_connect_after(G_OBJECT(widtxt), "style_set", G_CALLBACK(StyleSetText), nullptr);
  g_signal_connect_after(G_OBJECT(widtxt), "realize", G_CALLBACK(RealizeText), nullptr);
  gtk_widget_realize(widtxt);
  gtk_widget_realize(WidgetOf(verticalScrollBar));
  gtk_widget_realize(WidgetOf(horizontalScrollBar));

  // The text area and the bars have windows of their own once realized, and so need their cursors
  // set separately.
  SetWindowCursor(gtk_widget_get_window(widtxt), GDK_XTERM);
  SetWindowCursor(gtk_widget_get_window(WidgetOf(verticalScrollBar)), GDK_LEFT_PTR);
  SetWindowCursor(gtk_widget_get_window(WidgetOf(horizontalScrollBar)), GDK_LEFT_PTR);

  gtk_selection_add_targets(widget, GDK_SELECTION_PRIMARY, copyTargets, G_N_ELEMENTS(copyTargets));
}

// The pre-edit pop-up is a top-level window of its own: it does not die
// with the widget and has to be destroyed; its drawing area goes with it.
void JarnelGTK::DestroyPreeditWindow() {
  // The area's pointer is cleared first, since destroying the window takes the area with it.
  // Realize and the destructor both call this, and it leaves preeditArea null in either case.
  preeditArea = nullptr;
  preeditWindow.Destroy();
}

void JarnelGTK::UnRealizeThis(GtkWidget *widget) {
  try {
    // Balances the targets added in RealizeThis, which would otherwise be added again at the next
    // realize.
    gtk_selection_clear_targets(widget, GDK_SELECTION_PRIMARY);
    if (gtk_widget_get_mapped(widget))
      gtk_widget_unmap(widget);
    gtk_widget_set_realized(widget, FALSE);
    gtk_widget_unrealize(WidgetOf(textArea));
    gtk_widget_unrealize(WidgetOf(verticalScrollBar));
    gtk_widget_unrealize(WidgetOf(horizontalScrollBar));
    gtk_widget_unrealize(WidgetOf(preeditWindow));
    gtk_widget_unrealize(WidgetOf(preeditArea));
    g_object_unref(imContext);
    // The focus and key release handlers test this pointer and do nothing with the input method
    // while it is null.
    imContext = nullptr;
    // The parent's handler destroys the widget's window, so it comes after the children and the
    // input method have let go of theirs.
    if (GTK_WIDGET_CLASS(parentClass)->unrealize)
      GTK_WIDGET_CLASS(parentClass)->unrealize(widget);
    Finalise();
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::MapThis() {
  try {
    // The flag is set before the children are mapped, and the window is shown last, so it appears
    // with its contents in place.
    gtk_widget_set_mapped(GTK_WIDGET(owner), TRUE);
    MapWidget(WidgetOf(textArea));
    MapWidget(WidgetOf(horizontalScrollBar));
    MapWidget(WidgetOf(verticalScrollBar));
    mainWindow.SetCursor(Window::cursorArrow);
    verticalScrollBar.SetCursor(Window::cursorArrow);
    horizontalScrollBar.SetCursor(Window::cursorArrow);
    // Resize skips this while the widget is unmapped, so it is made up for here.
    ChangeSize();
    gdk_window_show(gtk_widget_get_window(GTK_WIDGET(owner)));
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::UnMapThis() {
  try {
    gtk_widget_set_mapped(GTK_WIDGET(owner), FALSE);
    // Drawing resources are given up while nothing is visible and have to be made again on the
    // next paint.
    DropGraphics();
    gdk_window_hide(gtk_widget_get_window(GTK_WIDGET(owner)));
    gtk_widget_unmap(WidgetOf(textArea));
    gtk_widget_unmap(WidgetOf(horizontalScrollBar));
    gtk_widget_unmap(WidgetOf(verticalScrollBar));
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::FocusInThis(GtkWidget *) {
  try {
    SetFocusState(true);
    // The context exists just between realize and unrealize, while focus can arrive outside that
    // time.
    if (imContext) {
      gchar *str = nullptr;
      gint cursor_pos = 0;
      gtk_im_context_get_preedit_string(imContext, &str, nullptr, &cursor_pos);
      if (WidgetOf(preeditWindow)) {
        // Shown again just if a composition is still in progress; an empty pop-up would be a stray
        // box on the screen.
        if (str && *str)
          gtk_widget_show(WidgetOf(preeditWindow));
        else
          gtk_widget_hide(WidgetOf(preeditWindow));
      }
      g_free(str);
      gtk_im_context_focus_in(imContext);
    }
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::FocusOutThis(GtkWidget *) {
  try {
    SetFocusState(false);
    // The composing text is hidden, not discarded: FocusInThis brings the pop-up back if the input
    // method still has some.
    if (WidgetOf(preeditWindow))
      gtk_widget_hide(WidgetOf(preeditWindow));
    if (imContext)
      gtk_im_context_focus_out(imContext);
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

// ---- Keyboard and input methods ----

gboolean JarnelGTK::KeyThis(GdkEventKey *event) {
  try {
    // The input method sees each key first. If it takes the key, the text arrives later through
    // Commit, and handling the key here as well would enter it twice.
    if (gtk_im_context_filter_keypress(imContext, event))
      return TRUE;
    if (!event->keyval)
      return TRUE;
    const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
    const bool ctrl = (event->state & GDK_CONTROL_MASK) != 0;
    const bool alt = (event->state & GDK_MOD1_MASK) != 0;
    guint key = event->keyval;
    // Shortcuts are bound to capital letters, so Ctrl+c and Ctrl+C are made to look alike; Shift
    // is passed on separately.
    if ((ctrl || alt) && key < 128)
      key = static_cast<guint>(toupper(static_cast<int>(key)));
    else if (!ctrl && key >= GDK_KEY_KP_Multiply && key <= GDK_KEY_KP_9)
      key &= 0x7F;
    else if (key >= 0xFE00)
      key = static_cast<guint>(KeyTranslate(key));

    bool consumed = false;
    // KeyDown can report a key as dealt with in two ways, through its result or through consumed.
    // Either one stops GTK from passing the key on.
    const bool added = KeyDown(static_cast<int>(key), shift, ctrl, alt, &consumed) != 0;
    if (!consumed)
      consumed = added;
    // A key event can carry text without a key symbol. That text replaces the selection, and the
    // caret moves on only if the document accepted the insertion.
    if (event->keyval == GDK_KEY_VoidSymbol && event->length > 0) {
      ClearSelection();
      if (pdoc->InsertCString(CurrentPosition(), event->string))
        MovePositionTo(CurrentPosition() + event->length);
    }
    return consumed;
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

void JarnelGTK::CommitThis(char *str) {
  try {
    if (IsUnicodeMode()) {
      // The input method delivers UTF-8, so a Unicode document takes the whole string as it
      // stands.
      AddCharUTF(str, static_cast<unsigned int>(strlen(str)));
      return;
    }
    const char *source = CharacterSetID();
    if (!*source)
      return;
    // Other documents need the text in their own character set; a set without a name, or one the
    // converter cannot open, enters nothing.
    Converter conv(source, "UTF-8", true);
    if (!conv.Opened())
      return;
    char localeVal[4] = "";
    char *pin = str;
    gsize inLeft = strlen(str);
    char *pout = localeVal;
    gsize outLeft = sizeof(localeVal);
    const gsize conversions = conv.Convert(&pin, &inLeft, &pout, &outLeft);
    if (conversions == static_cast<gsize>(-1)) {
      fprintf(stderr, "Conversion failed '%s'\n", str);
      return;
    }
    // The loop is bounded by what was written: four output bytes fill the buffer and leave no
    // terminator to stop at.
    for (char *p = localeVal; p < pout && *p; p++)
      AddChar(*p);
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::PreeditChangedThis() {
  try {
    gchar *str = nullptr;
    PangoAttrList *attrs = nullptr;
    gint cursor_pos = 0;
    gtk_im_context_get_preedit_string(imContext, &str, &attrs, &cursor_pos);
    if (str && *str) {
      PangoLayout *layout = gtk_widget_create_pango_layout(WidgetOf(textArea), str);
      // The attributes carry the input method's underlining and highlights, so the size is
      // measured with the same look that DrawPreeditThis paints.
      pango_layout_set_attributes(layout, attrs);
      gint w = 0;
      gint h = 0;
      pango_layout_get_pixel_size(layout, &w, &h);
      g_object_unref(layout);
      gint x = 0;
      gint y = 0;
      // The pop-up is a top-level window and is placed in screen coordinates: the text area's
      // origin plus the caret. A caret scrolled out to the left or above counts as 0, which keeps
      // the pop-up from leaving the text area on that side.
      gdk_window_get_origin(WidgetWindow(textArea), &x, &y);
      const Point pt = PointMainCaret();
      gtk_window_move(GTK_WINDOW(WidgetOf(preeditWindow)), x + static_cast<int>(std::max(pt.x, 0.0f)),
                      y + static_cast<int>(std::max(pt.y, 0.0f)));
      gtk_window_resize(GTK_WINDOW(WidgetOf(preeditWindow)), w, h);
      gtk_widget_show(WidgetOf(preeditWindow));
      // The text may have changed without changing the size, in which case the resize alone would
      // not cause a redraw.
      gtk_widget_queue_draw_area(WidgetOf(preeditArea), 0, 0, w, h);
    } else {
      gtk_widget_hide(WidgetOf(preeditWindow));
    }
    g_free(str);
    if (attrs)
      pango_attr_list_unref(attrs);
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

gboolean JarnelGTK::DrawPreeditThis(GtkWidget *, cairo_t *cr) {
  try {
    gchar *str = nullptr;
    PangoAttrList *attrs = nullptr;
    gint cursor_pos = 0;
    // The string is fetched again and not stored, so the drawing always matches the input method's
    // present state. The string and the attribute list belong to the caller and are released
    // below.
    gtk_im_context_get_preedit_string(imContext, &str, &attrs, &cursor_pos);
    PangoLayout *layout = gtk_widget_create_pango_layout(WidgetOf(textArea), str);
    pango_layout_set_attributes(layout, attrs);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    g_free(str);
    if (attrs)
      pango_attr_list_unref(attrs);
    g_object_unref(layout);
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
  return TRUE;
}

// ---- Clipboard and primary selection ----

bool JarnelGTK::ClipboardMarkedRectangular() {
  GtkClipboard *clipboard = gtk_widget_get_clipboard(GTK_WIDGET(owner), atomClipboard);
  // This wait runs the main loop until the clipboard's owner answers, so timers and other handlers
  // can run before it returns. Do not carry positions or pointers into the document across the
  // call.
  return clipboard && gtk_clipboard_wait_is_target_available(clipboard, columnSelectFormat);
}

void JarnelGTK::Copy() {
  // With nothing selected the clipboard keeps what it had.
  if (!selection.Empty()) {
    auto *clipText = new SelectionText();
    CopySelectionRange(clipText);
    StoreOnClipboard(clipText);
  }
}

void JarnelGTK::CopyToClipboard(const SelectionText &selectedText) {
  auto *clipText = new SelectionText();
  // len counts the terminator, hence the minus one: a text of 5 characters has len 6, and 5 bytes
  // are copied. A len of 0 becomes an empty string with len 1. The copy is needed because the
  // clipboard keeps the text long after the caller's is gone.
  clipText->Set(CopyOfBytes(selectedText.s, selectedText.len > 0 ? static_cast<size_t>(selectedText.len - 1) : 0),
                selectedText.len > 0 ? selectedText.len : 1, selectedText.codePage, selectedText.characterSet,
                selectedText.rectangular, selectedText.lineCopy);
  StoreOnClipboard(clipText);
}

void JarnelGTK::StoreOnClipboard(SelectionText *clipText) {
  // Takes ownership of clipText: it is either deleted here on failure or handed to the clipboard,
  // which later returns it through ClipboardClearSelection. Callers must not touch it afterwards.
  GtkClipboard *clipBoard = gtk_widget_get_clipboard(GTK_WIDGET(owner), atomClipboard);
  if (!clipBoard) {
    delete clipText;
    return;
  }
  // A rectangular copy marks the clipboard with one more target.
  const GtkTargetEntry *targets = clipText->rectangular ? copyTargetsRectangular : copyTargets;
  const guint nTargets = clipText->rectangular ? G_N_ELEMENTS(copyTargetsRectangular) : G_N_ELEMENTS(copyTargets);
  if (gtk_clipboard_set_with_data(clipBoard, targets, nTargets, ClipboardGetSelection, ClipboardClearSelection,
                                  clipText)) {
    // Allows a clipboard manager to keep the text once the program exits. The text targets alone
    // are listed, so the rectangular mark is not stored with it.
    gtk_clipboard_set_can_store(clipBoard, copyTargets, G_N_ELEMENTS(copyTargets));
  } else {
    delete clipText;
  }
}

void JarnelGTK::Paste() {
  // The clipboard answers a window: a view not realized yet has none to
  // receive the text, and pastes nothing.
  if (!gtk_widget_get_realized(GTK_WIDGET(owner)))
    return;
  soughtTarget = atomUTF8;
  // Just asks: the text arrives later in ReceivedSelection. soughtTarget is set first, as the
  // reply is judged by it.
  gtk_selection_convert(GTK_WIDGET(owner), atomClipboard, soughtTarget, GDK_CURRENT_TIME);
}

bool JarnelGTK::OwnPrimarySelection() {
  // GDK answers null when another program owns the selection, and the widget's window is null
  // before it is realized. Without the null test those two would compare equal and look like
  // ownership.
  GdkWindow *ownerWindow = gdk_selection_owner_get(GDK_SELECTION_PRIMARY);
  GdkWindow *own = gtk_widget_get_window(GTK_WIDGET(owner));
  return ownerWindow != nullptr && ownerWindow == own;
}

void JarnelGTK::ClaimSelection() {
  if (!selection.Empty() && gtk_widget_get_realized(GTK_WIDGET(owner))) {
    ownsPrimarySelection = true;
    gtk_selection_owner_set(GTK_WIDGET(owner), GDK_SELECTION_PRIMARY, GDK_CURRENT_TIME);
    // Dropping the saved text means it is copied from the live selection when somebody asks, in
    // SelectionGet, so extending a selection with the mouse does not copy it over and over.
    primarySelectionText.Free();
  } else if (OwnPrimarySelection()) {
    ownsPrimarySelection = true;
    // The selection has become empty. If a copy was saved, it can still be served and ownership
    // stays; if not, there is nothing to offer and ownership is given up.
    if (primarySelectionText.s == nullptr)
      gtk_selection_owner_set(nullptr, GDK_SELECTION_PRIMARY, GDK_CURRENT_TIME);
  } else {
    ownsPrimarySelection = false;
    primarySelectionText.Free();
  }
}

void JarnelGTK::UnclaimSelection(GdkEventSelection *selection_event) {
  try {
    // The notice can arrive after the editor has claimed the selection again, so the present owner
    // is checked before anything is dropped.
    if (selection_event->selection == GDK_SELECTION_PRIMARY && !OwnPrimarySelection()) {
      primarySelectionText.Free();
      ownsPrimarySelection = false;
      FullPaint();
    }
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::GetGtkSelectionText(GtkSelectionData *selectionData, SelectionText &selText) {
  const char *data = reinterpret_cast<const char *>(gtk_selection_data_get_data(selectionData));
  int len = gtk_selection_data_get_length(selectionData);
  GdkAtom selectionTypeData = gtk_selection_data_get_data_type(selectionData);
  // GTK reports a failed retrieval as length -1; it is treated as empty text.
  if (len < 0 || !data)
    len = 0;

  if (selectionTypeData == GDK_TARGET_STRING || selectionTypeData == atomUTF8) {
    const bool isRectangular = ClipboardMarkedRectangular();
    int lenConverted = 0;
    // Line ends are brought to the document's own mode before any recoding, so pasted text does
    // not mix styles.
    char *converted =
        Document::TransformLineEnds(&lenConverted, data ? data : "", static_cast<size_t>(len), pdoc->eolMode);
    if (selectionTypeData == GDK_TARGET_STRING) {
      // STRING data is Latin-1 by convention, so a Unicode document needs it as UTF-8. The
      // converted buffer is freed here because a second one is handed to selText; in the other
      // branch it is handed over itself.
      if (IsUnicodeMode()) {
        const std::string utf = UTF8FromLatin1(converted, lenConverted);
        delete[] converted;
        selText.Set(CopyOfBytes(utf.c_str(), utf.length()), static_cast<int>(utf.length()) + 1, 65001, 0, isRectangular,
                    false);
      } else {
        selText.Set(converted, lenConverted + 1, pdoc->CodePage(), vs.styles[JARNEL_STYLE_DEFAULT].characterSet,
                    isRectangular, false);
      }
    } else {
      selText.Set(converted, lenConverted + 1, 65001, 0, isRectangular, false);
      const char *charSetBuffer = CharacterSetID();
      if (!IsUnicodeMode() && *charSetBuffer) {
        int lenEncoded = 0;
        // Built from the UTF-8 text already held in selText, and put in its place only when
        // complete. The - 1 leaves out the terminator that len includes.
        char *encoded = ConvertTextEncoding(&lenEncoded, selText.s, static_cast<size_t>(selText.len - 1), charSetBuffer,
                                            "UTF-8", true);
        selText.Set(encoded, lenEncoded + 1, pdoc->CodePage(), vs.styles[JARNEL_STYLE_DEFAULT].characterSet,
                    isRectangular, false);
      }
    }
  } else {
    // Any other type gives a valid empty text, so callers can use s and len without a check.
    selText.Set(CopyOfBytes("", 0), 1, 65001, 0, false, false);
  }
}

void JarnelGTK::ReceivedSelection(GtkSelectionData *selection_data) {
  try {
    GdkAtom selectionAtom = gtk_selection_data_get_selection(selection_data);
    if (selectionAtom == atomClipboard || selectionAtom == GDK_SELECTION_PRIMARY) {
      // The owner had no UTF-8 to give, so plain STRING is tried once. soughtTarget has changed by
      // then, so a second empty reply falls through and the requests cannot go round for ever.
      if (soughtTarget == atomUTF8 && gtk_selection_data_get_length(selection_data) <= 0) {
        soughtTarget = atomString;
        gtk_selection_convert(GTK_WIDGET(owner), selectionAtom, soughtTarget, GDK_CURRENT_TIME);
        return;
      }
      GdkAtom type = gtk_selection_data_get_data_type(selection_data);
      if (gtk_selection_data_get_length(selection_data) > 0 && (type == GDK_TARGET_STRING || type == atomUTF8)) {
        SelectionText selText;
        // Done before the undo group opens and before any position is read, since fetching can run
        // the main loop.
        GetGtkSelectionText(selection_data, selText);
        // Clearing the selection and inserting the text form one step for undo.
        pdoc->BeginUndoAction();
        // A clipboard paste replaces the selection. For the primary selection, PressThis has
        // already set an empty one at the click, so nothing is cleared.
        if (selectionAtom != GDK_SELECTION_PRIMARY)
          ClearSelection(multiPasteMode == GTK_JARNEL_MULTI_PASTE_EACH);
        const SelectionPosition selStart =
            selection.IsRectangular() ? selection.Rectangular().Start() : selection.Range(selection.Main()).Start();
        if (selText.rectangular)
          PasteRectangular(selStart, selText.s, selText.len - 1);
        else
          InsertPaste(selStart, selText.s, selText.len - 1);
        pdoc->EndUndoAction();
        EnsureCaretVisible();
      }
    }
    Redraw();
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::ReceivedDrop(GtkSelectionData *selection_data) {
  // Tells DragEnd that the text went somewhere, in case this editor is also the source; otherwise
  // it would collapse the selection.
  dragDropped = true;
  GdkAtom type = gtk_selection_data_get_data_type(selection_data);
  const int length = gtk_selection_data_get_length(selection_data);
  if (type == atomUriList || type == atomDROPFILES_DND) {
    // The data is a counted block, while the notification carries a plain string, so a terminated
    // copy is made. A failed transfer with a negative length gives an empty list.
    std::unique_ptr<char[]> list(
        CopyOfBytes(reinterpret_cast<const char *>(gtk_selection_data_get_data(selection_data)),
                    length > 0 ? static_cast<size_t>(length) : 0));
    NotifyURIDropped(list.get());
  } else if (type == GDK_TARGET_STRING || type == atomUTF8) {
    if (length > 0) {
      SelectionText selText;
      GetGtkSelectionText(selection_data, selText);
      DropAt(dropPosition, selText.s, false, selText.rectangular);
    }
  }
  Redraw();
}

void JarnelGTK::GetSelection(GtkSelectionData *selection_data, guint info, SelectionText *text) {
  // Other applications receive LF line ends; the bytes are not recoded.
  SelectionText converted;
  // The converted text goes into a local object and text itself stays unchanged, as the clipboard
  // may ask again. GTK copies what it is given, so the local can go when this returns.
  if (text->s) {
    int lenConverted = 0;
    char *lf = Document::TransformLineEnds(&lenConverted, text->s, static_cast<size_t>(std::max(text->len - 1, 0)),
                                           GTK_JARNEL_END_OF_LINE_LF);
    converted.Set(lf, lenConverted + 1, 65001, 0, text->rectangular, false);
  }
  const char *textData = converted.s ? converted.s : "";
  const int len = static_cast<int>(strlen(textData));
  // GTK's text setter converts to whichever target was requested; the other branch sends the bytes
  // as they are, labelled STRING.
  if (info == targetUtf8)
    gtk_selection_data_set_text(selection_data, textData, len);
  else
    gtk_selection_data_set(selection_data, GDK_TARGET_STRING, 8, reinterpret_cast<const guchar *>(textData), len);
}

void JarnelGTK::ClipboardGetSelection(GtkClipboard *, GtkSelectionData *selection_data, guint info, void *data) {
  try {
    // The mark has no content: being able to answer for the target is the whole message, so zero
    // bytes are sent.
    if (info == targetColumnSelect)
      gtk_selection_data_set(selection_data, gtk_selection_data_get_target(selection_data), 8,
                             reinterpret_cast<const guchar *>(""), 0);
    else
      GetSelection(selection_data, info, static_cast<SelectionText *>(data));
  } catch (...) {
  }
}

void JarnelGTK::ClipboardClearSelection(GtkClipboard *, void *data) {
  try {
    // GTK calls this when other data replaces the text, which makes it the end of the ownership
    // that StoreOnClipboard handed over.
    auto *obj = static_cast<SelectionText *>(data);
    obj->Free();
    delete obj;
  } catch (...) {
  }
}

// ---- Drag and drop ----

void JarnelGTK::StartDrag() {
  dragDropped = false;
  dragDropState = ddDragging;
  // GTK keeps its own reference to the list for the length of the drag, so this one is released
  // right after the call.
  GtkTargetList *tl = gtk_target_list_new(copyTargets, G_N_ELEMENTS(copyTargets));
  // The coordinates of -1 tell GTK to take the starting point from the event. The data is not sent
  // yet: it is asked for through DragDataGet when the drop happens.
  gtk_drag_begin_with_coordinates(GTK_WIDGET(owner), tl, static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE),
                                  static_cast<gint>(lastButtonEvent.button),
                                  reinterpret_cast<GdkEvent *>(&lastButtonEvent), -1, -1);
  gtk_target_list_unref(tl);
}

gboolean JarnelGTK::DragMotionThis(GdkDragContext *context, gint x, gint y, guint dragtime) {
  try {
    const Point npt(static_cast<XYPOSITION>(x), static_cast<XYPOSITION>(y));
    const bool virtualSpace = (virtualSpaceOptions & GTK_JARNEL_VIRTUAL_SPACE_USERACCESSIBLE) != 0;
    SetDragPosition(SPositionFromLocation(npt, false, false, virtualSpace));
    GdkDragAction preferredAction = gdk_drag_context_get_suggested_action(context);
    const GdkDragAction actions = gdk_drag_context_get_actions(context);
    const SelectionPosition pos = SPositionFromLocation(npt);
    // Dropping a selection onto itself would change nothing, so it is refused by offering no
    // action.
    if ((dragDropState == ddDragging) && PositionInSelection(pos.Position())) {
      preferredAction = static_cast<GdkDragAction>(0);
    } else if (actions == static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE)) {
      preferredAction = GDK_ACTION_MOVE;
    }
    gdk_drag_status(context, preferredAction, dragtime);
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

// ---- The widget type ----

JarnelGTK *JarnelGTK::FromWidget(GtkWidget *widget) {
  // The result is null while the editor is being constructed, after its construction failed, and
  // once Destroy has deleted it. GTK can call a handler at such times, so handlers test it.
  return static_cast<JarnelGTK *>(JARNEL(widget)->editor);
}

void JarnelGTK::ForAll(GtkCallback callback, gpointer data) {
  try {
    callback(WidgetOf(textArea), data);
    if (WidgetOf(verticalScrollBar))
      callback(WidgetOf(verticalScrollBar), data);
    if (WidgetOf(horizontalScrollBar))
      callback(WidgetOf(horizontalScrollBar), data);
  } catch (...) {
    status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::MainForAll(GtkContainer *container, gboolean include_internals, GtkCallback callback,
                           gpointer callback_data) {
  JarnelGTK *sciThis = FromWidget(GTK_WIDGET(container));
  // The children were made by the widget itself and not added by a container, so they are internal
  // and are shown just to callers that ask for those.
  if (callback && include_internals && sciThis)
    sciThis->ForAll(callback, callback_data);
}

void JarnelGTK::Destroy(GObject *object) {
  try {
    JarnelObject *scio = JARNEL(object);
    auto *sciThis = static_cast<JarnelGTK *>(scio->editor);
    if (sciThis) {
      // The editor goes before the parent's finalize, because its destructor still works with the
      // widget. Clearing the pointer makes FromWidget answer null if GTK comes back during the
      // rest of the teardown.
      sciThis->Finalise();
      delete sciThis;
      scio->editor = nullptr;
    }
    parentObjectClass->finalize(object);
  } catch (...) {
  }
}

void JarnelGTK::SizeRequest(GtkWidget *widget, GtkRequisition *requisition) {
  JarnelGTK *sciThis = FromWidget(widget);
  // The widget asks for a single pixel whatever its children want, so the container alone decides
  // the size and may shrink it freely; Resize copes with small sizes.
  requisition->width = 1;
  requisition->height = 1;
  if (!sciThis)
    return;
  GtkRequisition child_requisition;
  gtk_widget_get_preferred_size(WidgetOf(sciThis->horizontalScrollBar), nullptr, &child_requisition);
  gtk_widget_get_preferred_size(WidgetOf(sciThis->verticalScrollBar), nullptr, &child_requisition);
}

void JarnelGTK::GetPreferredWidth(GtkWidget *widget, gint *minimalWidth, gint *naturalWidth) {
  GtkRequisition requisition;
  SizeRequest(widget, &requisition);
  *minimalWidth = *naturalWidth = requisition.width;
}

void JarnelGTK::GetPreferredHeight(GtkWidget *widget, gint *minimalHeight, gint *naturalHeight) {
  GtkRequisition requisition;
  SizeRequest(widget, &requisition);
  *minimalHeight = *naturalHeight = requisition.height;
}

void JarnelGTK::SizeAllocate(GtkWidget *widget, GtkAllocation *allocation) {
  JarnelGTK *sciThis = FromWidget(widget);
  try {
    gtk_widget_set_allocation(widget, allocation);
    // Without a window the allocation is just stored, and RealizeThis reads it back when it
    // creates the window.
    if (gtk_widget_get_realized(widget))
      gdk_window_move_resize(gtk_widget_get_window(widget), allocation->x, allocation->y, allocation->width,
                             allocation->height);
    // The allocation's position was used for the window above; the children are laid out inside
    // it, so just the size is passed on.
    if (sciThis)
      sciThis->Resize(allocation->width, allocation->height);
  } catch (...) {
    if (sciThis)
      sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

gboolean JarnelGTK::DrawMain(GtkWidget *widget, cairo_t *cr) {
  JarnelGTK *sciThis = FromWidget(widget);
  return sciThis ? sciThis->DrawThis(cr) : FALSE;
}

gboolean JarnelGTK::DrawTextA(GtkWidget *, cairo_t *cr, JarnelGTK *sciThis) {
  return sciThis->DrawTextThis(cr);
}

gboolean JarnelGTK::RealizeText(GtkWidget *widget, void *) {
  // The editor paints every pixel; no background is cleared first.
  GdkWindow *window = gtk_widget_get_window(widget);
  // Clearing a background before each paint would show as flicker, since the text is painted over
  // it a moment later.
  if (window && gdk_window_get_background_pattern(window))
    gdk_window_set_background_pattern(window, nullptr);
  return FALSE;
}

gboolean JarnelGTK::StyleSetText(GtkWidget *widget, GtkStyle *, void *) {
  // A style change can set a background again, so it is removed in the same way as on realize.
  return RealizeText(widget, nullptr);
}

void JarnelGTK::Realize(GtkWidget *widget) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis)
    sciThis->RealizeThis(widget);
}

void JarnelGTK::UnRealize(GtkWidget *widget) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis)
    sciThis->UnRealizeThis(widget);
}

void JarnelGTK::Map(GtkWidget *widget) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis)
    sciThis->MapThis();
}

void JarnelGTK::UnMap(GtkWidget *widget) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis)
    sciThis->UnMapThis();
}

gboolean JarnelGTK::FocusIn(GtkWidget *widget, GdkEventFocus *) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis)
    sciThis->FocusInThis(widget);
  return FALSE;
}

gboolean JarnelGTK::FocusOut(GtkWidget *widget, GdkEventFocus *) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis)
    sciThis->FocusOutThis(widget);
  return FALSE;
}

void JarnelGTK::ScrollSignal(GtkAdjustment *adj, JarnelGTK *sciThis) {
  try {
    // The line has come from the scroll bar, directly or through SetVerticalScrollPos.
    sciThis->ScrollTo(static_cast<int>(gtk_adjustment_get_value(adj)), false);
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::ScrollHSignal(GtkAdjustment *adj, JarnelGTK *sciThis) {
  try {
    // Doubles the value to undo the halving in SetHorizontalScrollPos.
    sciThis->HorizontalScrollTo(static_cast<int>(gtk_adjustment_get_value(adj) * 2));
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

gboolean JarnelGTK::KeyPress(GtkWidget *widget, GdkEventKey *event) {
  JarnelGTK *sciThis = FromWidget(widget);
  return sciThis ? sciThis->KeyThis(event) : FALSE;
}

gboolean JarnelGTK::KeyRelease(GtkWidget *widget, GdkEventKey *event) {
  JarnelGTK *sciThis = FromWidget(widget);
  // Input methods follow releases as well as presses, so the context gets both; any release it
  // does not take is left to others.
  if (sciThis && sciThis->imContext && gtk_im_context_filter_keypress(sciThis->imContext, event))
    return TRUE;
  return FALSE;
}

void JarnelGTK::Commit(GtkIMContext *, char *str, JarnelGTK *sciThis) {
  sciThis->CommitThis(str);
}

void JarnelGTK::PreeditChanged(GtkIMContext *, JarnelGTK *sciThis) {
  sciThis->PreeditChangedThis();
}

gboolean JarnelGTK::DrawPreedit(GtkWidget *widget, cairo_t *cr, JarnelGTK *sciThis) {
  return sciThis->DrawPreeditThis(widget, cr);
}

void JarnelGTK::SelectionReceived(GtkWidget *widget, GtkSelectionData *selection_data, guint) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis)
    sciThis->ReceivedSelection(selection_data);
}

void JarnelGTK::SelectionGet(GtkWidget *widget, GtkSelectionData *selection_data, guint info, guint) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (!sciThis)
    return;
  try {
    if (gtk_selection_data_get_selection(selection_data) == GDK_SELECTION_PRIMARY) {
      // The copy is made on the first request after a claim and then reused for later ones, until
      // ClaimSelection or UnclaimSelection frees it.
      if (sciThis->primarySelectionText.s == nullptr)
        sciThis->CopySelectionRange(&sciThis->primarySelectionText);
      GetSelection(selection_data, info, &sciThis->primarySelectionText);
    }
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

gboolean JarnelGTK::SelectionClear(GtkWidget *widget, GdkEventSelection *selection_event) {
  JarnelGTK *sciThis = FromWidget(widget);
  if (sciThis) {
    sciThis->UnclaimSelection(selection_event);
    if (GTK_WIDGET_CLASS(sciThis->parentClass)->selection_clear_event)
      return GTK_WIDGET_CLASS(sciThis->parentClass)->selection_clear_event(widget, selection_event);
  }
  return TRUE;
}

void JarnelGTK::DragDataGet(GtkWidget *widget, GdkDragContext *context, GtkSelectionData *selection_data, guint info,
                            guint) {
  JarnelGTK *sciThis = FromWidget(widget);
  try {
    sciThis->dragDropped = true;
    // The reply comes from dragText, not from the document, so it does not matter that a move
    // deletes the selection below.
    if (!sciThis->selection.Empty())
      GetSelection(selection_data, info, &sciThis->dragText);
    if (gdk_drag_context_get_selected_action(context) == GDK_ACTION_MOVE) {
      // Deleting the dragged text shifts what follows it, so the drop point is adjusted first.
      // With characters 10 to 15 selected, a drop at 20 becomes 15, and one at 12, inside the
      // range, becomes 10, where the range began. A drop before the range is unchanged.
      for (size_t r = 0; r < sciThis->selection.Count(); r++) {
        const SelectionRange &range = sciThis->selection.Range(r);
        if (sciThis->dropPosition >= range.Start()) {
          if (sciThis->dropPosition > range.End())
            sciThis->dropPosition.Add(-range.Length());
          else
            sciThis->dropPosition.Add(-SelectionRange(sciThis->dropPosition, range.Start()).Length());
        }
      }
      // Follows the loop, because the loop still needs the ranges that this removes.
      sciThis->ClearSelection();
    }
    sciThis->SetDragPosition(SelectionPosition(-1));
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::DragEnd(GtkWidget *widget, GdkDragContext *) {
  JarnelGTK *sciThis = FromWidget(widget);
  try {
    // The drag ended without a drop, so it is treated as a click and the caret goes to the last
    // drag position.
    if (!sciThis->dragDropped)
      sciThis->SetEmptySelection(sciThis->dragPosition);
    sciThis->SetDragPosition(SelectionPosition(-1));
    // DragMotionThis refuses drops onto the selection while this says dragging, so it has to
    // return to rest after every drag, successful or not.
    sciThis->dragDropState = ddNone;
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

gboolean JarnelGTK::DragMotion(GtkWidget *widget, GdkDragContext *context, gint x, gint y, guint dragtime) {
  JarnelGTK *sciThis = FromWidget(widget);
  return sciThis->DragMotionThis(context, x, y, dragtime);
}

void JarnelGTK::DragLeave(GtkWidget *widget, GdkDragContext *, guint) {
  JarnelGTK *sciThis = FromWidget(widget);
  try {
    sciThis->SetDragPosition(SelectionPosition(-1));
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

gboolean JarnelGTK::Drop(GtkWidget *widget, GdkDragContext *, gint, gint, guint) {
  JarnelGTK *sciThis = FromWidget(widget);
  try {
    // Just the drag caret is removed; GTK's default drop handling requests the data, which
    // DragDataReceived inserts.
    sciThis->SetDragPosition(SelectionPosition(-1));
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
  return FALSE;
}

void JarnelGTK::DragDataReceived(GtkWidget *widget, GdkDragContext *, gint, gint, GtkSelectionData *selection_data,
                                 guint, guint) {
  JarnelGTK *sciThis = FromWidget(widget);
  try {
    sciThis->ReceivedDrop(selection_data);
    sciThis->SetDragPosition(SelectionPosition(-1));
  } catch (...) {
    sciThis->status = GTK_JARNEL_STATUS_FAILURE;
  }
}

void JarnelGTK::ClassInit(GObjectClass *object_class, GtkWidgetClass *widget_class,
                          GtkContainerClass *container_class) {
  // Runs once per process, before the first instance exists, so platform and lexers are ready when
  // an editor is constructed.
  Platform_Initialise();
  Jarnel_LinkLexers();
  atomClipboard = gdk_atom_intern("CLIPBOARD", FALSE);
  atomUTF8 = gdk_atom_intern("UTF8_STRING", FALSE);
  atomString = GDK_SELECTION_TYPE_STRING;
  atomUriList = gdk_atom_intern("text/uri-list", FALSE);
  atomDROPFILES_DND = gdk_atom_intern("DROPFILES_DND", FALSE);

  // Despite its name Destroy is installed as finalize: it runs when the last reference goes, and
  // not at gtk_widget_destroy, which can come earlier.
  object_class->finalize = Destroy;
  widget_class->get_preferred_width = GetPreferredWidth;
  widget_class->get_preferred_height = GetPreferredHeight;
  widget_class->size_allocate = SizeAllocate;
  widget_class->draw = DrawMain;
  widget_class->button_press_event = Press;
  widget_class->button_release_event = MouseRelease;
  widget_class->motion_notify_event = Motion;
  widget_class->scroll_event = ScrollEvent;
  widget_class->key_press_event = KeyPress;
  widget_class->key_release_event = KeyRelease;
  widget_class->focus_in_event = FocusIn;
  widget_class->focus_out_event = FocusOut;
  widget_class->selection_received = SelectionReceived;
  widget_class->selection_get = SelectionGet;
  widget_class->selection_clear_event = SelectionClear;
  widget_class->drag_data_received = DragDataReceived;
  widget_class->drag_motion = DragMotion;
  widget_class->drag_leave = DragLeave;
  widget_class->drag_end = DragEnd;
  widget_class->drag_drop = Drop;
  widget_class->drag_data_get = DragDataGet;
  widget_class->realize = Realize;
  widget_class->unrealize = UnRealize;
  widget_class->map = Map;
  widget_class->unmap = UnMap;
  container_class->forall = MainForAll;
}

// ---- Entry points ----

namespace {

void jarnel_class_init(gpointer g_class, gpointer) {
  try {
    auto *klass = static_cast<JarnelClass *>(g_class);
    GObjectClass *object_class = G_OBJECT_CLASS(klass);
    GtkWidgetClass *widget_class = GTK_WIDGET_CLASS(klass);
    GtkContainerClass *container_class = GTK_CONTAINER_CLASS(klass);
    // Taken before ClassInit puts Destroy in place, which chains to this class.
    parentObjectClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    parentWidgetClass = GTK_WIDGET_CLASS(parentObjectClass);
    const GSignalFlags sigflags = static_cast<GSignalFlags>(G_SIGNAL_ACTION | G_SIGNAL_RUN_LAST);
    // The offset names the class slot for a default handler, left empty below. The marshaller and
    // the two parameter types must match what the Notify methods emit: an int and a pointer.
    signalCommand =
        g_signal_new("command", G_TYPE_FROM_CLASS(object_class), sigflags, G_STRUCT_OFFSET(JarnelClass, command),
                     nullptr, nullptr, jarnel_marshal_VOID__INT_POINTER, G_TYPE_NONE, 2, G_TYPE_INT, G_TYPE_POINTER);
    signalNotify =
        g_signal_new("javek-notify", G_TYPE_FROM_CLASS(object_class), sigflags, G_STRUCT_OFFSET(JarnelClass, notify),
                     nullptr, nullptr, jarnel_marshal_VOID__INT_POINTER, G_TYPE_NONE, 2, G_TYPE_INT, G_TYPE_POINTER);
    klass->command = nullptr;
    klass->notify = nullptr;
    JarnelGTK::ClassInit(object_class, widget_class, container_class);
  } catch (...) {
  }
}

void jarnel_init(GTypeInstance *instance, gpointer) {
  try {
    auto *sci = reinterpret_cast<JarnelObject *>(instance);
    gtk_widget_set_can_focus(GTK_WIDGET(sci), TRUE);
    // The constructor below calls GTK, which can call back into this widget's handlers before the
    // assignment. They see null and do nothing. It also stays null if the constructor throws.
    sci->editor = nullptr;
    sci->editor = new JarnelGTK(sci);
  } catch (...) {
  }
}

} // namespace

extern "C" {

GType jarnel_get_type() {
  static GType jarnel_type = 0;
  try {
    if (!jarnel_type) {
      // The type may already be registered under this name by another copy of the component in the
      // process; registering it again would fail, so the existing one is used.
      jarnel_type = g_type_from_name("Jarnel");
      if (!jarnel_type) {
        static const GTypeInfo jarnel_info = {
            sizeof(JarnelClass),  nullptr, nullptr,     jarnel_class_init, nullptr, nullptr,
            sizeof(JarnelObject), 0,       jarnel_init, nullptr,
        };
        // The instance size given above covers JarnelObject alone: the editor is a separate C++
        // object that jarnel_init allocates.
        jarnel_type = g_type_register_static(GTK_TYPE_CONTAINER, "Jarnel", &jarnel_info, static_cast<GTypeFlags>(0));
      }
    }
  } catch (...) {
  }
  return jarnel_type;
}

GtkWidget *jarnel_new() {
  // Like any new widget it carries a floating reference, which the container it is added to takes
  // over.
  return GTK_WIDGET(g_object_new(jarnel_get_type(), nullptr));
}

glong jarnel_send_message(JarnelObject *sci, guint iMessage, gulong wParam, glong lParam) {
  // The widget must hold an editor: it is to be called between successful creation and the release
  // of the last reference.
  auto *psci = static_cast<JarnelGTK *>(sci->editor);
  return psci->WndProc(iMessage, wParam, lParam);
}

void jarnel_set_id(JarnelObject *sci, guintptr id) {
  auto *psci = static_cast<JarnelGTK *>(sci->editor);
  // Sent as a message, so the id lands where GetCtrlID reads it for the notifications.
  psci->WndProc(msgSetCtrlID, static_cast<unsigned long>(id), 0);
}

void jarnel_release_resources() {
  try {
    // The counterpart of Platform_Initialise in ClassInit. Call it when no more editors are in
    // use, as class initialisation will not run a second time to set things up again.
    Platform_Finalise();
  } catch (...) {
  }
}

void jarnel_marshal_VOID__INT_POINTER(GClosure *closure, GValue *, guint n_param_values, const GValue *param_values,
                                      gpointer, gpointer marshal_data) {
  typedef void (*GMarshalFunc_VOID__INT_POINTER)(gpointer data1, gint arg_1, gpointer arg_2, gpointer data2);
  GCClosure *cc = reinterpret_cast<GCClosure *>(closure);
  // The three values are the emitting widget followed by the signal's int and pointer.
  g_return_if_fail(n_param_values == 3);
  gpointer data1;
  gpointer data2;
  // A handler connected as swapped expects its user data first and the widget last, so the two
  // change places.
  if (G_CCLOSURE_SWAP_DATA(closure)) {
    data1 = closure->data;
    data2 = g_value_peek_pointer(param_values + 0);
  } else {
    data1 = g_value_peek_pointer(param_values + 0);
    data2 = closure->data;
  }
  // For a class handler GObject passes the function in marshal_data; for a connected one it is in
  // the closure itself.
  auto callback = reinterpret_cast<GMarshalFunc_VOID__INT_POINTER>(marshal_data ? marshal_data : cc->callback);
  callback(data1, g_value_get_int(param_values + 1), g_value_get_pointer(param_values + 2), data2);
}

} // extern "C"
