// The editing widget in a window on a private Xvfb display: messages,
// signals, layout, scrolling, keys, input-method text and the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Editor.h"
#include "JarnelGTK.h"
#include "JarnelWidget.h"
#include "xvfb-environment.h"

namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. Registering it while
// globals are initialised puts it in place before the tests run, and the pointer is kept so that
// the fixture can ask whether the display came up.
test_support::XvfbEnvironment *xvfb = static_cast<test_support::XvfbEnvironment *>(
    ::testing::AddGlobalTestEnvironment(new test_support::XvfbEnvironment));

// What the signal handlers saw, in order of arrival. OnNotify adds one entry to both notifications
// and texts each time, so the same index in the two belongs to the same event. That pairing is
// lost once a test clears only one of them, so a test that reads texts by index must clear both or
// neither.
struct Recorded {
  std::vector<int> commands;
  std::vector<ZoqNotification> notifications;
  std::vector<std::string> texts; // the text of each notification, copied during the emission
  std::vector<std::string> uriLists;
};

void OnCommand(GtkWidget *, int command, GtkWidget *, Recorded *recorded) {
  recorded->commands.push_back(command);
}

void OnNotify(GtkWidget *, int, ZoqNotification *zn, Recorded *recorded) {
  // This copies the struct but not the characters its text pointer refers to. Tests read the words
  // from texts and not through the saved pointer, which may be stale once the emission is over.
  recorded->notifications.push_back(*zn);
  // A dropped list is read up to its terminating NUL, while the texts entry below takes exactly
  // length bytes.
  if (zn->code == notifyURIDropped) {
    recorded->uriLists.emplace_back(zn->text);
  }
  // A notification without text still adds an empty string, which keeps texts in step with
  // notifications.
  recorded->texts.emplace_back(zn->text ? std::string(zn->text, static_cast<size_t>(zn->length)) : "");
}

// Each test gets a new window and widget, not yet shown. Messages work at once, but a test that
// needs coordinates, keys, drawing or the clipboard calls ShowAndWait first. A failed assertion in
// SetUp skips the test body but not TearDown, which is why window starts as null.
class WidgetTest : public ::testing::Test {
protected:
  GtkWidget *window = nullptr;
  GtkWidget *widget = nullptr;
  Recorded recorded;

  void SetUp() override {
    ASSERT_TRUE(xvfb->ready) << "no X display from Xvfb";
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    widget = jarnel_new();
    ASSERT_NE(JARNEL(widget)->editor, nullptr);
    gtk_container_add(GTK_CONTAINER(window), widget);
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 200);
    // G_CALLBACK casts away the handler's type, so the compiler does not check OnCommand and
    // OnNotify against the signals' arguments. The handlers get the address of a fixture member,
    // which outlives the widget because TearDown destroys the window first.
    g_signal_connect(widget, "command", G_CALLBACK(OnCommand), &recorded);
    g_signal_connect(widget, "javek-notify", G_CALLBACK(OnNotify), &recorded);
  }

  // A test that destroys the window itself must set the pointer to null, or it would be destroyed
  // twice. The last Pump handles leftover events here rather than in the next test.
  void TearDown() override {
    if (window)
      gtk_widget_destroy(window);
    Pump();
  }

  void ShowAndWait() {
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    // Mapping needs answers from the X server, so the loop polls without blocking, up to 200
    // rounds with a pause of one millisecond in each.
    for (int i = 0; i < 200 && !gtk_widget_get_mapped(widget); i++)
      gtk_main_iteration_do(FALSE), g_usleep(1000);
    Pump();
  }

  // Returns as soon as nothing is pending and does not wait for events still on their way. Results
  // that arrive later, such as pasted text, need PumpUntil.
  static void Pump() {
    while (gtk_events_pending())
      gtk_main_iteration();
  }

  // Runs the main loop until the condition holds or many rounds passed.
  template <typename Condition> static bool PumpUntil(Condition condition) {
    // 2000 rounds of half a millisecond give at least one second before giving up. The condition
    // runs many times, so it should only look at state and not change it.
    for (int i = 0; i < 2000 && !condition(); i++) {
      gtk_main_iteration_do(FALSE);
      g_usleep(500);
    }
    // Asked once more so that a condition met by the very last round still counts.
    return condition();
  }

  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return jarnel_send_message(JARNEL(widget), message, wParam, lParam);
  }
  // The pointer travels as a long, which works where a long is as wide as a pointer, as on 64-bit
  // Linux.
  long SendText(unsigned int message, unsigned long wParam, const char *text) {
    return Send(message, wParam, reinterpret_cast<long>(text));
  }

  std::string Text() {
    const long length = Send(msgGetLength);
    // The buffer has one byte more than the text for the terminating NUL, and the message is told
    // that larger size. For "abc" the length is 3, the buffer and the size passed are 4, and the
    // string is cut back to 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendText(msgGetText, static_cast<unsigned long>(length + 1), &text[0]);
    text.resize(static_cast<size_t>(length));
    return text;
  }

  // Counts what was recorded since the list was last cleared; each comparison adds 0 or 1.
  int Count(int code) const {
    int n = 0;
    for (const ZoqNotification &zn : recorded.notifications)
      n += zn.code == code;
    return n;
  }

  // Sends a press and then a release straight to the widget, then pumps so that text delivered
  // through the main loop has arrived when the caller checks. The widget must be realised, since
  // the event needs its GDK window.
  void Key(guint keyval, GdkModifierType state = static_cast<GdkModifierType>(0)) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent *event = gdk_event_new(type);
      // gdk_event_free drops a reference to the event's window, so the event must be given one of
      // its own.
      event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
      event->key.send_event = TRUE;
      event->key.time = GDK_CURRENT_TIME;
      event->key.keyval = keyval;
      event->key.state = state;
      GdkKeymapKey *keys = nullptr;
      gint nKeys = 0;
      // The event also carries the hardware key code, taken from the first keymap entry that
      // produces this symbol. If the keymap has no entry, the code stays 0 and only the symbol is
      // sent.
      if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys,
                                            &nKeys) &&
          nKeys > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      // The keymap call allocates the array and the caller frees it; g_free accepts null when
      // nothing was found.
      g_free(keys);
      // GDK expects input events to name their device, and an event built by hand has none until
      // it is set.
      gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_widget_event(widget, event);
      gdk_event_free(event);
    }
    Pump();
  }
};

// Adds hand-made pointer events to the fixture. They go directly to the widget's handlers, not
// through the X server, so their times and positions are exactly the ones the test chose.
class MouseTest : public WidgetTest {
protected:
  // Event time in milliseconds, moved on by each button event and independent of real time. A
  // default press comes 1000 after the previous event, far enough to be a new single click, and a
  // small advance makes a multiple click however slowly the test runs.
  guint32 clock = 1000;

  // Sends one button event to the widget's own window; the answer of the
  // widget's handlers.
  gboolean Button(GdkEventType type, double x, double y, guint button = 1,
                  GdkModifierType state = static_cast<GdkModifierType>(0), guint32 advance = 1000) {
    clock += advance;
    GdkEvent *event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->button.send_event = TRUE;
    event->button.time = clock;
    event->button.x = x;
    event->button.y = y;
    event->button.button = button;
    event->button.state = state;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // TRUE means a handler claimed the event. Tests use the FALSE answer to see that the widget
    // left an event alone.
    const gboolean handled = gtk_widget_event(widget, event);
    gdk_event_free(event);
    return handled;
  }
  void Click(double x, double y, GdkModifierType state = static_cast<GdkModifierType>(0), guint32 advance = 1000) {
    Button(GDK_BUTTON_PRESS, x, y, 1, state, advance);
    // The release follows its press by one millisecond, so two clicks with an advance of 100 have
    // their presses 101 apart.
    Button(GDK_BUTTON_RELEASE, x, y, 1, state, 1);
  }
  // Moves with the button held; the editor follows every second move, so
  // each move is sent twice.
  void Move(double x, double y) {
    MoveOnce(x, y);
    MoveOnce(x, y);
  }
  void MoveOnce(double x, double y) {
    GdkEvent *event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->motion.send_event = TRUE;
    event->motion.x = x;
    event->motion.y = y;
    // The held button has to be in the state mask, as it would be in a real drag; the press sent
    // earlier does not put it there.
    event->motion.state = GDK_BUTTON1_MASK;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(widget, event);
    gdk_event_free(event);
  }
  // Only direction and modifiers are set, so the event's position stays at 0, 0. The answer tells
  // whether the widget took the wheel or left it to GTK.
  gboolean Wheel(GdkScrollDirection direction, GdkModifierType state = static_cast<GdkModifierType>(0)) {
    GdkEvent *event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->scroll.send_event = TRUE;
    event->scroll.direction = direction;
    event->scroll.state = state;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    const gboolean handled = gtk_widget_event(widget, event);
    gdk_event_free(event);
    return handled;
  }
  // Where position pos is drawn, a little inside its character.
  double X(long pos) { return static_cast<double>(Send(msgPointXFromPosition, 0, pos)) + 1; }
  // The position goes in the second parameter and the first is unused. The view must be laid out
  // and pos scrolled into it for the point to be one that can be clicked.
  double Y(long pos) { return static_cast<double>(Send(msgPointYFromPosition, 0, pos)) + 2; }

  GtkAdjustment *VerticalAdjustment() {
    GtkWidget *vbar = nullptr;
    // gtk_container_forall also visits children a container treats as internal, which
    // gtk_container_foreach leaves out. The lambda captures nothing, so that it converts to a C
    // callback, and hands its find back through the data pointer.
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget *child, gpointer data) {
          if (GTK_IS_SCROLLBAR(child) &&
              gtk_orientable_get_orientation(GTK_ORIENTABLE(child)) == GTK_ORIENTATION_VERTICAL)
            *static_cast<GtkWidget **>(data) = child;
        },
        &vbar);
    return gtk_range_get_adjustment(GTK_RANGE(vbar));
  }
};

// In "alpha beta gamma" position 6 is the b of beta and 10 is the space after it. The plain click
// puts caret and anchor at 6; the shift click moves only the caret, leaving 6 to 10 selected.
TEST_F(MouseTest, ClicksPlaceTheCaretAndShiftExtends) {
  ShowAndWait();
  SendText(msgSetText, 0, "alpha beta gamma");
  Click(X(6), Y(6));
  EXPECT_EQ(Send(msgGetCurrentPos), 6);
  EXPECT_EQ(Send(msgGetAnchor), 6);
  Click(X(10), Y(10), GDK_SHIFT_MASK);
  EXPECT_EQ(Send(msgGetSelectionStart), 6);
  EXPECT_EQ(Send(msgGetSelectionEnd), 10);
}

// The presses come at 2000, 2101, 2202 and 2803 on the test's clock. Gaps of 101 carry the count
// on to two and three, while the gap of 601 starts again at one. Beta spans 6 to 10, and the first
// line is 16 characters plus its line feed, so the triple click ends at 17.
TEST_F(MouseTest, DoubleClickSelectsAWordAndTripleTheLine) {
  ShowAndWait();
  SendText(msgSetText, 0, "alpha beta gamma\nnext");
  recorded.notifications.clear();
  Click(X(7), Y(7));
  Click(X(7), Y(7), static_cast<GdkModifierType>(0), 100);
  EXPECT_EQ(Send(msgGetSelectionStart), 6);
  EXPECT_EQ(Send(msgGetSelectionEnd), 10);
  // Two clicks give exactly one notification with this code.
  EXPECT_EQ(Count(2006), 1);
  Click(X(7), Y(7), static_cast<GdkModifierType>(0), 100);
  EXPECT_EQ(Send(msgGetSelectionStart), 0);
  EXPECT_EQ(Send(msgGetSelectionEnd), 17);
  // A press that comes too late is a new single click.
  Click(X(7), Y(7), static_cast<GdkModifierType>(0), 600);
  EXPECT_EQ(Send(msgGetSelectionStart), Send(msgGetSelectionEnd));
}

// Each line is six letters and a line feed, so the lines start at 0, 7 and 14, and position 17 is
// column 3 of the third line. A rectangular drag from 1 to 17 therefore covers columns 1 to 3 on
// three lines, which is three selections; the same drag as a stream is one run of text.
TEST_F(MouseTest, DraggingSelectsAndAltMakesItRectangular) {
  ShowAndWait();
  SendText(msgSetText, 0, "abcdef\nghijkl\nmnopqr");
  Button(GDK_BUTTON_PRESS, X(1), Y(1));
  Move(X(4), Y(4));
  Button(GDK_BUTTON_RELEASE, X(4), Y(4), 1, static_cast<GdkModifierType>(0), 1);
  EXPECT_EQ(Send(msgGetSelectionStart), 1);
  EXPECT_EQ(Send(msgGetSelectionEnd), 4);
  EXPECT_EQ(Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_STREAM);

  Click(X(0), Y(0)); // a press inside the selection would start a drag
  Button(GDK_BUTTON_PRESS, X(1), Y(1), 1, GDK_MOD1_MASK);
  Move(X(17), Y(17));
  Button(GDK_BUTTON_RELEASE, X(17), Y(17), 1, GDK_MOD1_MASK, 1);
  EXPECT_EQ(Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_RECTANGLE);
  EXPECT_EQ(Send(msgGetSelections), 3);

  // With the super key chosen as the rectangular modifier, alt is plain.
  Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONMODIFIER, JARNEL_MOD_SUPER);
  Click(X(0), Y(0));
  Button(GDK_BUTTON_PRESS, X(1), Y(1), 1, GDK_MOD1_MASK);
  Move(X(17), Y(17));
  Button(GDK_BUTTON_RELEASE, X(17), Y(17), 1, GDK_MOD1_MASK, 1);
  EXPECT_EQ(Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_STREAM);
  Click(X(0), Y(0));
  Button(GDK_BUTTON_PRESS, X(1), Y(1), 1, GDK_MOD4_MASK);
  Move(X(17), Y(17));
  Button(GDK_BUTTON_RELEASE, X(17), Y(17), 1, GDK_MOD4_MASK, 1);
  EXPECT_EQ(Send(msgGetSelectionMode), GTK_JARNEL_SELECTION_MODE_RECTANGLE);
}

TEST_F(MouseTest, RepeatedPressEventsAreNotNewClicks) {
  ShowAndWait();
  SendText(msgSetText, 0, "alpha beta");
  // GDK's own double-click events are left alone: the editor counts clicks.
  Button(GDK_BUTTON_PRESS, X(7), Y(7));
  // GDK sends this event in addition to the ordinary second press, so counting it would count one
  // click twice. It comes one millisecond after the press: had it counted, beta would now be
  // selected and the start and end below would differ.
  EXPECT_FALSE(Button(GDK_2BUTTON_PRESS, X(7), Y(7), 1, static_cast<GdkModifierType>(0), 1));
  Button(GDK_BUTTON_RELEASE, X(7), Y(7), 1, static_cast<GdkModifierType>(0), 1);
  EXPECT_EQ(Send(msgGetSelectionStart), Send(msgGetSelectionEnd));
}

// Selecting "abc" makes it the primary selection without a copy. The middle click lands 20 pixels
// past the last character, which resolves to the end of the text at 7, so the paste gives "abc
// defabc".
TEST_F(MouseTest, MiddleClickPastesThePrimarySelectionAtThePointer) {
  ShowAndWait();
  SendText(msgSetText, 0, "abc def");
  Send(msgSetSel, 0, 3);
  Button(GDK_BUTTON_PRESS, X(7) + 20, Y(7), 2);
  Button(GDK_BUTTON_RELEASE, X(7) + 20, Y(7), 2, static_cast<GdkModifierType>(0), 1);
  // The selection's owner is asked for the text through the main loop, so the paste is finished
  // only some time after the click.
  EXPECT_TRUE(PumpUntil([&] { return Send(msgGetLength) > 7; }));
  EXPECT_EQ(Text(), "abc defabc");
}

TEST_F(MouseTest, WheelScrollsAndButtonsFourAndFiveStayInRange) {
  ShowAndWait();
  std::string text;
  for (int i = 0; i < 100; i++)
    text += "line\n";
  SendText(msgSetText, 0, text.c_str());
  GtkAdjustment *adjustment = VerticalAdjustment();
  EXPECT_TRUE(Wheel(GDK_SCROLL_DOWN));
  // The adjustment counts lines, not pixels, so one turn of the wheel moves the view by four
  // lines.
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), 4);
  // Turning the wheel the other way starts again from the base amount.
  EXPECT_TRUE(Wheel(GDK_SCROLL_UP));
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), 0);
  // Shift leaves the wheel to GTK.
  EXPECT_FALSE(Wheel(GDK_SCROLL_DOWN, GDK_SHIFT_MASK));
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), 0);
  // Control zooms instead of scrolling.
  EXPECT_TRUE(Wheel(GDK_SCROLL_DOWN, GDK_CONTROL_MASK));
  // The event is claimed although the view stays put, which tells zooming apart from the shift
  // case, where the answer is FALSE.
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), 0);

  // Starting one line from the edge shows the clamping: a step of more than one line must stop at
  // 0 here, and at the last value further down.
  gtk_adjustment_set_value(adjustment, 1);
  Button(GDK_BUTTON_PRESS, 10, 10, 4);
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), 0);
  // The largest value an adjustment can take is its upper bound less one page, when the last page
  // fills the view.
  const int last = static_cast<int>(gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment));
  gtk_adjustment_set_value(adjustment, last - 1);
  Button(GDK_BUTTON_PRESS, 10, 10, 5);
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), last);
}

TEST_F(MouseTest, PressesOutsideTheTextAreNotHandled) {
  ShowAndWait();
  GtkAllocation all;
  gtk_widget_get_allocation(widget, &all);
  // The bottom right pixel is in the corner where the two scroll bars meet, outside the text area.
  EXPECT_FALSE(Button(GDK_BUTTON_PRESS, all.width - 1, all.height - 1));
}

TEST_F(WidgetTest, TypeIsRegisteredOnceUnderItsName) {
  const GType type = jarnel_get_type();
  // Asking again must return the type already registered, because GObject refuses to register the
  // same name twice. g_signal_lookup below answers 0 for a signal the type does not have.
  EXPECT_EQ(type, jarnel_get_type());
  EXPECT_EQ(g_type_from_name("Jarnel"), type);
  EXPECT_TRUE(g_type_is_a(type, GTK_TYPE_CONTAINER));
  EXPECT_NE(g_signal_lookup("command", type), 0u);
  EXPECT_NE(g_signal_lookup("javek-notify", type), 0u);
}

TEST_F(WidgetTest, WidgetMessagesAndTheDirectEntry) {
  // An unknown message is answered with 0.
  EXPECT_EQ(Send(9999), 0);
  EXPECT_EQ(Send(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONMODIFIER), JARNEL_MOD_ALT);
  // The modifier is stored as given: 77 comes back unchanged.
  Send(GTK_JARNEL_MSG_SETRECTANGULARSELECTIONMODIFIER, 77);
  EXPECT_EQ(Send(GTK_JARNEL_MSG_GETRECTANGULARSELECTIONMODIFIER), 77);

  SendText(msgSetText, 0, "direct");
  // The function arrives as a plain number. The signature in the cast must match the real one
  // exactly, since calling through a different function type is undefined. Its first argument is
  // the editor pointer, not the widget.
  auto direct =
      reinterpret_cast<long (*)(void *, unsigned int, unsigned long, long)>(Send(GTK_JARNEL_MSG_GETDIRECTFUNCTION));
  void *pointer = reinterpret_cast<void *>(Send(GTK_JARNEL_MSG_GETDIRECTPOINTER));
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(pointer, JARNEL(widget)->editor);
  EXPECT_EQ(direct(pointer, msgGetLength, 0, 0), Send(msgGetLength));
  EXPECT_EQ(direct(pointer, msgGetLength, 0, 0), 6);
}

TEST_F(WidgetTest, LoadingALexerLibraryWithoutAPathLoadsNothing) {
  // A library that cannot be opened still joins the list of libraries.
  SendText(GTK_JARNEL_MSG_LOADLEXERLIBRARY, 0, "/nonexistent/liblexers.so");
  // A null path is answered with 0 and leaves the status at OK, even with a failed library already
  // in the list.
  EXPECT_EQ(Send(GTK_JARNEL_MSG_LOADLEXERLIBRARY, 0, 0), 0);
  EXPECT_EQ(Send(GTK_JARNEL_MSG_GETSTATUS), GTK_JARNEL_STATUS_OK);
}

TEST_F(WidgetTest, PlatformMessagesReachTheWidget) {
  SendText(msgSetText, 0, "abc");
  EXPECT_EQ(Platform::SendJarnel(widget, msgGetLength), 3);
  GtkWidget *label = gtk_label_new("x");
  // A new label has a floating reference. Sinking it makes the test the owner, so the unref below
  // destroys it. The label shows that a widget of another type is answered with 0.
  g_object_ref_sink(label);
  EXPECT_EQ(Platform::SendJarnel(label, msgGetLength), 0);
  g_object_unref(label);
}

TEST_F(WidgetTest, CommandWordsCarryTheControlIdentifier) {
  jarnel_set_id(JARNEL(widget), 5);
  EXPECT_EQ(Send(msgGetCtrlID), 5);
  SendText(msgSetText, 0, "x");
  ASSERT_FALSE(recorded.commands.empty());
  // The notification code sits above bit 16 and the control identifier below it: 768 * 65536 + 5 =
  // 50331653.
  EXPECT_EQ(recorded.commands.back(), (768 << 16) | 5);

  ShowAndWait();
  // Showing the window may already have reported commands, so the list is emptied before the two
  // focus events whose exact order is compared.
  recorded.commands.clear();
  GdkEvent *event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->focus_change.in = TRUE;
  gtk_widget_send_focus_change(widget, event);
  event->focus_change.in = FALSE;
  gtk_widget_send_focus_change(widget, event);
  gdk_event_free(event);
  // Focus in reports 512 and focus out 256, each with identifier 5 in the low half.
  const std::vector<int> expected = {(512 << 16) | 5, (256 << 16) | 5};
  EXPECT_EQ(recorded.commands, expected);
}

TEST_F(WidgetTest, NotificationsNameTheirSender) {
  jarnel_set_id(JARNEL(widget), 9);
  SendText(msgSetText, 0, "hello");
  ASSERT_GT(Count(Editor::notifyModified), 0);
  // A reference into the vector, valid only while nothing is recorded. A message sent before its
  // last use could add an entry and move the storage.
  const ZoqNotification &zn = recorded.notifications.back();
  EXPECT_EQ(zn.sourceWidget, widget);
  EXPECT_EQ(zn.sourceId, 9u);
  bool inserted = false;
  for (size_t i = 0; i < recorded.notifications.size(); i++) {
    const ZoqNotification &n = recorded.notifications[i];
    // The code covers several kinds of change, so the flag bit picks out the insertion. Nothing
    // was cleared before this loop, so texts[i] belongs to notification i.
    if (n.code == Editor::notifyModified && (n.modificationFlags & 1)) {
      inserted = true;
      EXPECT_EQ(n.length, 5);
      EXPECT_EQ(recorded.texts[i], "hello");
    }
  }
  EXPECT_TRUE(inserted);
}

TEST_F(WidgetTest, ConvertTextEncoding) {
  struct Case {
    const char *in;
    size_t len;
    const char *dest;
    const char *source;
    std::string expected;
  };
  // The first case grows from 3 bytes to 5, because each é is one byte in ISO-8859-1 and two in
  // UTF-8.
  const Case cases[] = {
      {"\xe9t\xe9", 3, "UTF-8", "ISO-8859-1", "\xc3\xa9t\xc3\xa9"},
      {"", 0, "UTF-8", "ISO-8859-1", ""},
      {"abc", 3, "UTF-8", "", ""},                // no source: nothing converted
      {"\xff\xfe", 2, "ISO-8859-1", "UTF-8", ""}, // invalid input
  };
  for (const Case &c : cases) {
    // Starting at -1 shows that the length is written in every case, including those that convert
    // nothing.
    int len = -1;
    testing::internal::CaptureStderr();
    // The caller owns the returned array and must release it with delete[], hence
    // unique_ptr<char[]>. There is a buffer even when nothing was converted: its length is 0 and a
    // NUL still follows.
    std::unique_ptr<char[]> out(JarnelGTK::ConvertTextEncoding(&len, c.in, c.len, c.dest, c.source, false));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(out.get(), static_cast<size_t>(len)), c.expected) << c.in;
    EXPECT_EQ(out[static_cast<size_t>(len)], '\0');
    if (!*c.source) {
      EXPECT_EQ(errors, "Can not iconv UTF-8 \n");
    } else if (c.len == 0) {
      EXPECT_EQ(errors, "");
    }
  }
  // The missing source is reported even when asked to be silent.
  int len = -1;
  testing::internal::CaptureStderr();
  std::unique_ptr<char[]> out(JarnelGTK::ConvertTextEncoding(&len, "a", 1, "UTF-8", "", false, true));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can not iconv UTF-8 \n");
  EXPECT_EQ(len, 0);
}

TEST_F(WidgetTest, TargetAndEncodingInAUnicodeDocument) {
  Send(msgSetCodePage, 65001);
  SendText(msgSetText, 0, "gr\xc3\xbc\xc3\x9f");
  // The target is empty on a new document.
  EXPECT_EQ(Send(GTK_JARNEL_MSG_TARGETASUTF8), 0);
  char in[] = "ab\0cd";
  // A length of -1 measures the input up to its first NUL, giving 2 for "ab\0cd". With an explicit
  // 5 the NUL and the letters after it count as well.
  Send(msgSetLengthForEncode, static_cast<unsigned long>(-1));
  char out[8] = {};
  EXPECT_EQ(Send(GTK_JARNEL_MSG_ENCODEDFROMUTF8, reinterpret_cast<unsigned long>(in), reinterpret_cast<long>(out)), 2);
  EXPECT_STREQ(out, "ab");
  Send(msgSetLengthForEncode, 5);
  // With no output buffer the message only reports the size needed.
  EXPECT_EQ(Send(GTK_JARNEL_MSG_ENCODEDFROMUTF8, reinterpret_cast<unsigned long>(in), 0), 5);
}

// The scroll bars get their preferred thickness and the text area the rest. If both bars were 15
// thick in a widget of 300 by 200, the text would be 285 by 185, the vertical bar would start at x
// 285 and the horizontal one at y 185. The corner square belongs to neither bar.
TEST_F(WidgetTest, ChildrenShareTheAllocation) {
  ShowAndWait();
  GtkAllocation all;
  gtk_widget_get_allocation(widget, &all);
  ASSERT_GT(all.width, 50);
  std::vector<GtkWidget *> children;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget *child, gpointer data) { static_cast<std::vector<GtkWidget *> *>(data)->push_back(child); },
      &children);
  // Stops the test before the indexing below if a child is missing. The order is text area,
  // vertical bar, horizontal bar.
  ASSERT_EQ(children.size(), 3u);
  EXPECT_TRUE(GTK_IS_DRAWING_AREA(children[0]));
  EXPECT_TRUE(GTK_IS_SCROLLBAR(children[1]));
  EXPECT_TRUE(GTK_IS_SCROLLBAR(children[2]));
  GtkRequisition vreq;
  GtkRequisition hreq;
  gtk_widget_get_preferred_size(children[1], nullptr, &vreq);
  gtk_widget_get_preferred_size(children[2], nullptr, &hreq);
  GtkAllocation text;
  GtkAllocation vbar;
  GtkAllocation hbar;
  gtk_widget_get_allocation(children[0], &text);
  gtk_widget_get_allocation(children[1], &vbar);
  gtk_widget_get_allocation(children[2], &hbar);
  EXPECT_EQ(text.x, 0);
  EXPECT_EQ(text.y, 0);
  EXPECT_EQ(text.width, all.width - vreq.width);
  EXPECT_EQ(text.height, all.height - hreq.height);
  EXPECT_EQ(hbar.y, all.height - hreq.height);
  EXPECT_EQ(hbar.width, all.width - vreq.width);
  EXPECT_EQ(vbar.x, all.width - vreq.width);
  EXPECT_EQ(vbar.height, all.height - hreq.height);
  // Nothing is left over for the editor's own window: the widget asks for
  // one pixel.
  int minimum = 0;
  int natural = 0;
  gtk_widget_get_preferred_width(widget, &minimum, &natural);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(natural, 1);
}

// A window being resized or a pane collapsed gives the widget any size down
// to one pixel; its scroll bars must still get at least the room they need,
// or GTK logs criticals while laying them out (fatal here).
TEST_F(WidgetTest, EverySmallSizeLaysOutWithoutCriticals) {
  ShowAndWait();
  SendText(msgSetText, 0, "a few lines\nof text\nto scroll\n");
  // The call returns the previous mask, which is put back at the end because the setting holds for
  // the whole process.
  const GLogLevelFlags fatal =
      g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));
  // First widths 1 to 100 at height 200, then heights 1 to 100 at width 300. Such sizes can be
  // reached because the widget itself asks for only one pixel.
  for (const bool across : {true, false}) {
    for (int size = 1; size <= 100; size++) {
      const int width = across ? size : 300;
      const int height = across ? 200 : size;
      gtk_window_resize(GTK_WINDOW(window), width, height);
      // A resize goes through the X server and takes effect later, so each size is awaited for up
      // to 20 seconds. The main loop is not allowed to block, or the limit could not be checked,
      // and the comma expression sleeps only while the size is still wrong.
      const gint64 end = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
      GtkAllocation now{};
      do {
        gtk_main_iteration_do(FALSE);
        gtk_widget_get_allocation(widget, &now);
      } while ((now.width != width || now.height != height) && g_get_monotonic_time() < end && (g_usleep(200), true));
      ASSERT_EQ(now.width, width) << width << " x " << height;
      ASSERT_EQ(now.height, height) << width << " x " << height;
      // Drawn at that size too.
      gtk_widget_queue_draw(window);
      Pump();
    }
  }
  g_log_set_always_fatal(fatal);
}

TEST_F(WidgetTest, VerticalAdjustmentFollowsTheDocument) {
  ShowAndWait();
  std::string text;
  for (int i = 0; i < 200; i++)
    text += "line " + std::to_string(i) + "\n";
  SendText(msgSetText, 0, text.c_str());
  Pump();
  GtkWidget *vbar = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget *child, gpointer data) {
        if (GTK_IS_SCROLLBAR(child) &&
            gtk_orientable_get_orientation(GTK_ORIENTABLE(child)) == GTK_ORIENTATION_VERTICAL)
          *static_cast<GtkWidget **>(data) = child;
      },
      &vbar);
  ASSERT_NE(vbar, nullptr);
  GtkAdjustment *adjustment = gtk_range_get_adjustment(GTK_RANGE(vbar));
  // 200 lines and the empty last one.
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_upper(adjustment)), 201);
  // Moving the thumb scrolls the view; the caret line is shown again by
  // moving the view back.
  gtk_adjustment_set_value(adjustment, 50);
  Pump();
  const long firstShown = Send(msgPositionFromPoint, 1, 1);
  EXPECT_EQ(Send(msgLineFromPosition, static_cast<unsigned long>(firstShown)), 50);
  Send(msgGotoLine, 0);
  EXPECT_EQ(static_cast<int>(gtk_adjustment_get_value(adjustment)), 0);
}

TEST_F(WidgetTest, KeysReachTheEditor) {
  ShowAndWait();
  gtk_widget_grab_focus(widget);
  SendText(msgSetText, 0, "abc");
  Send(msgGotoPos, 3);
  Key(GDK_KEY_BackSpace);
  EXPECT_EQ(Text(), "ab");
  Key(GDK_KEY_Return);
  // A new document ends lines with CR LF, so Return adds two bytes and selecting everything below
  // ends at 4.
  EXPECT_EQ(Text(), "ab\r\n");
  // Ctrl+A arrives as "A" with ctrl and selects everything.
  Key(GDK_KEY_a, GDK_CONTROL_MASK);
  EXPECT_EQ(Send(msgGetSelectionStart), 0);
  EXPECT_EQ(Send(msgGetSelectionEnd), 4);
}

// The keys are one continuous walk, so each row starts from the caret the previous one left and
// reordering rows changes the results. The lines start at 0, 8 and 18, and the text ends at 22.
// Column 2 on the first line is position 2, then 8 + 2 = 10 and 18 + 2 = 20 on the lines below.
TEST_F(WidgetTest, ArrowAndMovementKeysMoveTheCaret) {
  ShowAndWait();
  gtk_widget_grab_focus(widget);
  Send(msgSetEOLMode, GTK_JARNEL_END_OF_LINE_LF);
  // The lines share their first letters, so columns line up in any font.
  SendText(msgSetText, 0, "abcdefg\nabcdefghi\nabcd");
  Send(msgGotoPos, 0);
  struct Case {
    guint keyval;
    GdkModifierType state;
    long anchor;
    long caret;
  };
  const GdkModifierType none = static_cast<GdkModifierType>(0);
  const Case cases[] = {
      {GDK_KEY_Right, none, 1, 1},
      {GDK_KEY_Right, none, 2, 2},
      {GDK_KEY_Down, none, 10, 10},
      {GDK_KEY_Down, none, 20, 20},
      {GDK_KEY_Up, none, 10, 10},
      {GDK_KEY_Left, none, 9, 9},
      {GDK_KEY_End, none, 17, 17},
      {GDK_KEY_Down, none, 22, 22}, // the end of the shorter line
      {GDK_KEY_Up, none, 17, 17},   // back at the remembered column
      {GDK_KEY_Home, none, 8, 8},
      {GDK_KEY_Right, GDK_SHIFT_MASK, 8, 9},
      {GDK_KEY_Right, GDK_SHIFT_MASK, 8, 10},
      {GDK_KEY_Left, none, 8, 8}, // the selection collapses to its start
      {GDK_KEY_Right, GDK_CONTROL_MASK, 17, 17},
      {GDK_KEY_End, GDK_CONTROL_MASK, 22, 22},
      {GDK_KEY_Home, GDK_CONTROL_MASK, 0, 0},
  };
  for (const Case &c : cases) {
    Key(c.keyval, c.state);
    EXPECT_EQ(Send(msgGetAnchor), c.anchor) << c.keyval;
    EXPECT_EQ(Send(msgGetCurrentPos), c.caret) << c.keyval;
  }
  Key(GDK_KEY_Delete, GDK_CONTROL_MASK); // the word to the right
  // From 0 the word "abcdefg" is deleted, but the line feed after it stays.
  EXPECT_EQ(Text(), "\nabcdefghi\nabcd");
}

TEST_F(WidgetTest, KeysTheEditorDoesNotUseAreReported) {
  ShowAndWait();
  gtk_widget_grab_focus(widget);
  struct Case {
    guint keyval;
    GdkModifierType state;
    int code;
    int modifiers;
  };
  // Function and keypad keys are reported with their GDK codes, others are translated to the
  // editor's own, and a letter is reported in upper case.
  const Case cases[] = {
      {GDK_KEY_F5, static_cast<GdkModifierType>(0), GDK_KEY_F5, 0},
      {GDK_KEY_KP_7, GDK_CONTROL_MASK, GDK_KEY_KP_7, JARNEL_MOD_CTRL},
      {GDK_KEY_Super_R, GDK_CONTROL_MASK, JARNEL_KEY_RWIN, JARNEL_MOD_CTRL},
      {GDK_KEY_Menu, GDK_SHIFT_MASK, JARNEL_KEY_MENU, JARNEL_MOD_SHIFT},
      {GDK_KEY_q, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_MOD1_MASK), 'Q',
       JARNEL_MOD_CTRL | JARNEL_MOD_ALT},
  };
  for (const Case &c : cases) {
    recorded.notifications.clear();
    Key(c.keyval, c.state);
    // Key sends a press and a release, but only one of them may be reported.
    ASSERT_EQ(Count(notifyKey), 1) << c.keyval;
    for (const ZoqNotification &zn : recorded.notifications) {
      if (zn.code == notifyKey) {
        EXPECT_EQ(zn.character, c.code) << c.keyval;
        EXPECT_EQ(zn.modifiers, c.modifiers) << c.keyval;
      }
    }
  }
}

TEST_F(WidgetTest, TypedTextArrivesThroughTheInputMethod) {
  ShowAndWait();
  gtk_widget_grab_focus(widget);
  Send(msgSetCodePage, 65001);
  Key(GDK_KEY_x);
  Key(GDK_KEY_eacute);
  EXPECT_EQ(Text(), "x\xc3\xa9");
  // é takes two bytes, yet there are two notifications and not three: one for each character
  // typed.
  EXPECT_EQ(Count(Editor::notifyCharAdded), 2);
}

// The selection 0 to 8 is "one\r\ntwo", offered with a bare line feed. Pasting "a\nb" inserts four
// bytes, since its line feed becomes CR LF, and the document grows from 10 to 14.
TEST_F(WidgetTest, CopyOffersLineFeedsAndPasteTakesTheDocumentsLineEnds) {
  ShowAndWait();
  SendText(msgSetText, 0, "one\r\ntwo\r\n");
  Send(msgSetSel, 0, 8);
  Send(msgCopy);
  GtkClipboard *clipboard = gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD);
  // Runs the main loop until the owner has answered and returns a new string, which the caller
  // frees.
  gchar *offered = gtk_clipboard_wait_for_text(clipboard);
  ASSERT_NE(offered, nullptr);
  EXPECT_STREQ(offered, "one\ntwo");
  g_free(offered);

  gtk_clipboard_set_text(clipboard, "a\nb", -1);
  Send(msgSetSel, 0, 0);
  Send(msgPaste);
  EXPECT_TRUE(PumpUntil([&] { return Send(msgGetLength) > 10; }));
  EXPECT_EQ(Text(), "a\r\nbone\r\ntwo\r\n");
  // A paste replaces the selection.
  Send(msgSetSel, 0, 4);
  Send(msgPaste);
  EXPECT_TRUE(PumpUntil([&] { return Text() == "a\r\nbone\r\ntwo\r\n"; }));
}

// The lines start at 0, 6 and 12. Anchor 1 and caret 9 are column 1 of the first line and column 3
// of the second, so the copy holds "bc" and "fg". Pasted at 12, "bc" goes before "ijkl" and "fg"
// needs a fourth line, which the paste adds.
TEST_F(WidgetTest, RectangularCopyPastesBackAsARectangle) {
  ShowAndWait();
  SendText(msgSetText, 0, "abcd\r\nefgh\r\nijkl");
  Send(msgSetRectangularSelectionAnchor, 1);
  Send(msgSetRectangularSelectionCaret, 9); // columns 1..3 of the first two lines
  Send(msgCopy);
  GtkClipboard *clipboard = gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD);
  // This extra target is what marks the copied text as a rectangle, so a later paste can tell it
  // from a stream.
  EXPECT_TRUE(gtk_clipboard_wait_is_target_available(clipboard, gdk_atom_intern("MSDEVColumnSelect", FALSE)));
  Send(msgSetEmptySelection, 12);
  const std::string before = Text();
  Send(msgPaste);
  EXPECT_TRUE(PumpUntil([&] { return Text() != before; }));
  EXPECT_EQ(Text(), "abcd\r\nefgh\r\nbcijkl\r\nfg");

  // Once another owner has replaced the clipboard the text is a stream.
  gtk_clipboard_set_text(clipboard, "x\ny", -1);
  EXPECT_FALSE(gtk_clipboard_wait_is_target_available(clipboard, gdk_atom_intern("MSDEVColumnSelect", FALSE)));
  SendText(msgSetText, 0, "12\r\n34");
  Send(msgSetEmptySelection, 1);
  Send(msgPaste);
  EXPECT_TRUE(PumpUntil([&] { return Send(msgGetLength) > 6; }));
  // Pasted as a stream at 1, the x stays on the first line and the y starts a new one in front of
  // the 2.
  EXPECT_EQ(Text(), "1x\r\ny2\r\n34");
}

// The two selections cover "aa" and "cc", given with the caret before the anchor. Each is replaced
// by one letter, so the length goes from 8 to 8 - 4 + 2 = 6, which is what the wait looks for.
TEST_F(WidgetTest, MultiPasteReplacesEverySelection) {
  ShowAndWait();
  SendText(msgSetText, 0, "aa bb cc");
  Send(msgSetMultiPaste, GTK_JARNEL_MULTI_PASTE_EACH);
  Send(msgSetSelection, 2, 0);
  Send(msgAddSelection, 8, 6);
  gtk_clipboard_set_text(gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD), "Z", -1);
  Send(msgPaste);
  EXPECT_TRUE(PumpUntil([&] { return Send(msgGetLength) == 6; }));
  EXPECT_EQ(Text(), "Z bb Z");
}

TEST_F(WidgetTest, LatinTextIntoAUnicodeDocumentBecomesUtf8) {
  ShowAndWait();
  Send(msgSetCodePage, 65001);
  GtkClipboard *clipboard = gtk_widget_get_clipboard(widget, GDK_SELECTION_CLIPBOARD);
  // An owner that only offers STRING: the widget asks for UTF-8 first and
  // falls back to STRING.
  static const GtkTargetEntry stringOnly[] = {{const_cast<char *>("STRING"), 0, 0}};
  gtk_clipboard_set_with_data(
      clipboard, stringOnly, 1,
      [](GtkClipboard *, GtkSelectionData *data, guint, gpointer) {
        // STRING stands for Latin-1 text, in units of 8 bits. The four bytes become five in the
        // document, because é takes two in UTF-8.
        gtk_selection_data_set(data, gdk_atom_intern("STRING", FALSE), 8, reinterpret_cast<const guchar *>("caf\xe9"),
                               4);
      },
      nullptr, nullptr);
  Send(msgPaste);
  EXPECT_TRUE(PumpUntil([&] { return Send(msgGetLength) > 0; }));
  EXPECT_EQ(Text(), "caf\xc3\xa9");
}

// Selecting is enough to own the primary selection; no copy message is sent. Positions 2 to 10 are
// "ck\r\nthis", offered with a bare line feed as on the clipboard.
TEST_F(WidgetTest, SelectedTextIsThePrimarySelection) {
  ShowAndWait();
  SendText(msgSetText, 0, "pick\r\nthis");
  Send(msgSetSel, 2, 10);
  GtkClipboard *primary = gtk_widget_get_clipboard(widget, GDK_SELECTION_PRIMARY);
  gchar *text = gtk_clipboard_wait_for_text(primary);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "ck\nthis");
  g_free(text);
}

TEST_F(WidgetTest, DroppedUriListsAreReportedAndNotInserted) {
  ShowAndWait();
  SendText(msgSetText, 0, "text");
  // Selection data of the URI-list type, fetched from a clipboard we own.
  GtkClipboard *clipboard = gtk_widget_get_clipboard(widget, gdk_atom_intern("JARNEL_TEST_DROP", FALSE));
  static const GtkTargetEntry uriTarget[] = {{const_cast<char *>("text/uri-list"), 0, 0}};
  gtk_clipboard_set_with_data(
      clipboard, uriTarget, 1,
      [](GtkClipboard *, GtkSelectionData *data, guint, gpointer) {
        const char *list = "file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n";
        gtk_selection_data_set(data, gdk_atom_intern("text/uri-list", FALSE), 8, reinterpret_cast<const guchar *>(list),
                               static_cast<gint>(strlen(list)));
      },
      nullptr, nullptr);
  // GTK has no public way to build selection data directly, so it makes a round trip through a
  // selection with a name of its own, which leaves the real clipboard alone. The result must be
  // freed with gtk_selection_data_free.
  GtkSelectionData *data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern("text/uri-list", FALSE));
  ASSERT_NE(data, nullptr);
  recorded.notifications.clear();
  recorded.texts.clear();
  // Emits the drop signal by hand. The arguments go through a variable argument list without
  // conversion to the signal's types, so the info and time values have to be written as unsigned.
  g_signal_emit_by_name(widget, "drag-data-received", nullptr, 1, 1, data, 4u, 0u);
  gtk_selection_data_free(data);
  ASSERT_EQ(Count(notifyURIDropped), 1);
  ASSERT_EQ(recorded.uriLists.size(), 1u);
  EXPECT_EQ(recorded.uriLists[0], "file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n");
  EXPECT_EQ(Text(), "text");
}

TEST_F(WidgetTest, QueuedStylingRunsOnceWhenIdle) {
  ShowAndWait();
  recorded.notifications.clear();
  SendText(msgSetText, 0, "text\r\nmore");
  EXPECT_TRUE(PumpUntil([&] { return Count(Editor::notifyUpdateUI) > 0; }));
  // Gives a second idle run the chance to happen before the count is checked, so that a repeated
  // notification would be caught.
  Pump();
  EXPECT_EQ(Count(Editor::notifyUpdateUI), 1);
}

// The editor's document does not depend on the GDK windows, so text can still be set and measured
// after they are destroyed.
TEST_F(WidgetTest, UnrealizingFinalisesTheEditor) {
  ShowAndWait();
  gtk_widget_unrealize(widget);
  EXPECT_FALSE(gtk_widget_get_realized(widget));
  // The editor still answers messages after its windows are gone.
  SendText(msgSetText, 0, "after");
  EXPECT_EQ(Send(msgGetLength), 5);
}

// Counts the top-level windows of the whole program, shown or not, so callers compare counts and
// do not expect fixed numbers. The list is the caller's to free, but its windows carry no extra
// reference.
unsigned TopLevelCount() {
  GList *windows = gtk_window_list_toplevels();
  const unsigned n = g_list_length(windows);
  g_list_free(windows);
  return n;
}

// The first count already includes the window from SetUp. If that were the only one, the counts
// would be 1 before, 2 once realised, 2 after realising again and 0 at the end.
TEST_F(WidgetTest, InputMethodPopUpGoesWithTheWidget) {
  const unsigned before = TopLevelCount();
  ShowAndWait();
  // Realising adds the pop-up for pre-edit text.
  const unsigned realised = TopLevelCount();
  EXPECT_EQ(realised, before + 1);
  // Realised anew, the widget still has one pop-up.
  gtk_widget_unrealize(widget);
  gtk_widget_realize(widget);
  EXPECT_EQ(TopLevelCount(), realised);
  gtk_widget_destroy(window);
  // Tells TearDown that the window is already gone.
  window = nullptr;
  Pump();
  // The test's window and the pop-up are both gone.
  EXPECT_EQ(TopLevelCount(), before - 1);
}

// Counts each child as it is found and uncounts it through a weak reference, which GObject calls
// when the child is disposed. The test holds no reference of its own, since that would keep the
// children alive.
TEST_F(WidgetTest, ChildWidgetsDieWithTheWidget) {
  ShowAndWait();
  struct Watch {
    int alive = 0;
  } watch;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget *child, gpointer data) {
        auto *w = static_cast<Watch *>(data);
        w->alive++;
        g_object_weak_ref(
            G_OBJECT(child), [](gpointer d, GObject *) { static_cast<Watch *>(d)->alive--; }, w);
      },
      &watch);
  // The text area and the two scroll bars.
  EXPECT_EQ(watch.alive, 3);
  // The window has to go while watch is still in scope, because the weak callbacks write to it.
  gtk_widget_destroy(window);
  window = nullptr;
  Pump();
  EXPECT_EQ(watch.alive, 0);
}

} // namespace
