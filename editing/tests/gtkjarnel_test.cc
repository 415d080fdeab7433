// The wrapper widget GtkJarnel in a window on a private Xvfb display: its
// defaults, hand-written functions, signals, properties, style properties
// and per-message functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gtkjarnel.h"
#include "log-capture.h"
#include "xvfb-environment.h"

namespace {

// Runs during static initialization, so the environment is registered before the tests start.
// GoogleTest owns and deletes it; the pointer is kept so that SetUp can read whether the display
// came up. The cast is needed because the call returns the base class.
test_support::XvfbEnvironment *xvfb = static_cast<test_support::XvfbEnvironment *>(
    ::testing::AddGlobalTestEnvironment(new test_support::XvfbEnvironment));

// Messages logged without a domain while a test runs.
struct LogCapture : test_support::LogCapture {
  // A null domain is GLib's default one. GLib passes a message marked fatal only to handlers whose
  // levels include G_LOG_FLAG_FATAL, so the flag is added to the level mask.
  LogCapture() : test_support::LogCapture(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL)) {}
};

// Gives every test a fresh top-level window holding one new GtkJarnel. The window is not shown
// here: tests that need sizes, painting or pop-ups call gtk_widget_show_all and Pump themselves.
class GtkJarnelTest : public ::testing::Test {
protected:
  GtkWidget *window = nullptr;
  GtkJarnel *javek = nullptr;

  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test creates widgets
    // without a display.
    ASSERT_TRUE(xvfb->ready) << "no X display from Xvfb";
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    javek = GTK_JARNEL(gtk_jarnel_new());
    // The container takes over the widget's floating reference, so the window owns javek and the
    // fixture has nothing of its own to unref.
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(javek));
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 200);
  }

  void TearDown() override {
    // Destroying the window takes javek along; the events and idle work left over are run
    // afterwards, so that they do not spill into the next test.
    gtk_widget_destroy(window);
    Pump();
  }

  // Runs the main loop until nothing is ready. The check comes before each iteration because
  // gtk_main_iteration blocks when there is no event to handle.
  static void Pump() {
    while (gtk_events_pending())
      gtk_main_iteration();
  }

  // An empty document gives a null pointer instead of an empty string, so null is turned into ""
  // to let tests compare the result directly. The returned text belongs to the caller, and g_free
  // accepts null.
  std::string Text() {
    gchar *text = gtk_jarnel_get_text(javek);
    std::string s = text ? text : "";
    g_free(text);
    return s;
  }
};

TEST_F(GtkJarnelTest, TypeDerivesFromTheEditorWidget) {
  EXPECT_EQ(gtk_jarnel_get_type(), gtk_jarnel_get_type());
  EXPECT_STREQ(g_type_name(gtk_jarnel_get_type()), "GtkJarnel");
  EXPECT_EQ(g_type_parent(gtk_jarnel_get_type()), jarnel_get_type());
  EXPECT_EQ(javek->accelTarget, nullptr);
  // Slots 0 and 25 of the id array are compared with the ids found by name, so a signal added or
  // dropped between these two without its slot in step shifts the second one.
  EXPECT_EQ(g_signal_lookup("style-needed", GTK_TYPE_JARNEL), _gtk_jarnel_signals[0]);
  EXPECT_EQ(g_signal_lookup("auto-completion-char-deleted", GTK_TYPE_JARNEL), _gtk_jarnel_signals[25]);
  // Both widget signals stay available on the subclass.
  EXPECT_NE(g_signal_lookup("javek-notify", GTK_TYPE_JARNEL), 0u);
}

// Reads the defaults twice, by the C getters and by the GObject properties, so the two ways have
// to agree without the test setting anything first.
TEST_F(GtkJarnelTest, ANewWidgetIsSetUpAsACodeEditor) {
  EXPECT_TRUE(gtk_jarnel_get_line_numbers_visible(javek));
  EXPECT_TRUE(gtk_jarnel_get_folding_enabled(javek));
  EXPECT_EQ(gtk_jarnel_get_fold_style(javek), GTK_JARNEL_FOLD_STYLE_BOX);
  EXPECT_STREQ(gtk_jarnel_get_font(javek), "Monospace 10");
  gboolean lines = FALSE;
  gboolean folding = FALSE;
  int style = 0;
  // A string property is handed out as a copy that the caller frees, unlike the result of
  // gtk_jarnel_get_font above, which is used without freeing.
  gchar *font = nullptr;
  g_object_get(javek, "line-numbers-visible", &lines, "folding-enabled", &folding, "fold-style", &style, "font", &font,
               nullptr);
  EXPECT_TRUE(lines);
  EXPECT_TRUE(folding);
  EXPECT_EQ(style, GTK_JARNEL_FOLD_STYLE_BOX);
  EXPECT_STREQ(font, "Monospace 10");
  g_free(font);
  // GTK 3 widgets other than windows start out hidden and the fixture shows nothing, so the flag
  // has to come from creating the widget.
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(javek)));
}

// Style NONE turns folding off as a side effect, yet folding-enabled can be set again afterwards
// on its own.
TEST_F(GtkJarnelTest, FoldStyleNoneSwitchesFoldingOff) {
  gtk_jarnel_set_fold_style(javek, GTK_JARNEL_FOLD_STYLE_NONE);
  EXPECT_FALSE(gtk_jarnel_get_folding_enabled(javek));
  g_object_set(javek, "folding-enabled", TRUE, nullptr);
  EXPECT_TRUE(gtk_jarnel_get_folding_enabled(javek));
  // The capture starts only now, so the message found must come from setting the arrow style,
  // whose number is the 1 in the text.
  LogCapture log;
  g_object_set(javek, "fold-style", GTK_JARNEL_FOLD_STYLE_ARROW, nullptr);
  EXPECT_TRUE(log.has("Fold style 1 is not yet implemented."));
}

TEST_F(GtkJarnelTest, TextLinesAndRanges) {
  // This null for an empty document is what Text() turns into "".
  EXPECT_EQ(gtk_jarnel_get_text(javek), nullptr);
  gtk_jarnel_set_text(javek, "first\nsecond");
  EXPECT_EQ(Text(), "first\nsecond");
  gchar *line = gtk_jarnel_get_line(javek, 1);
  EXPECT_STREQ(line, "second");
  g_free(line);
  // An empty range gives null too, not an allocated empty string.
  EXPECT_EQ(gtk_jarnel_get_text_range(javek, 2, 2), nullptr);
  // Ranges leave out their end: 1 to 4 of "first" covers the bytes 1, 2 and 3, "irs".
  gchar *range = gtk_jarnel_get_text_range(javek, 1, 4);
  EXPECT_STREQ(range, "irs");
  g_free(range);
  // The second line starts at 6, after five letters and the line end; an end of -1 stands for the
  // end of the text.
  range = gtk_jarnel_get_text_range(javek, 6, -1);
  EXPECT_STREQ(range, "second");
  g_free(range);
  gtk_jarnel_insert_text(javek, 0, ">");
  // The number here is the length of the added text, whereas in gtk_jarnel_insert_text above it is
  // the position.
  gtk_jarnel_append_text(javek, 1, "!");
  EXPECT_EQ(Text(), ">first\nsecond!");
  EXPECT_EQ(gtk_jarnel_get_char_at(javek, 0), '>');
  gtk_jarnel_clear_all(javek);
  EXPECT_EQ(gtk_jarnel_get_length(javek), 0);
}

// Every row makes one call with a bad argument and expects the failed condition in the log. The
// conditions are compared as source text, so rewording a check or renaming a variable in it means
// changing its row here.
TEST_F(GtkJarnelTest, ArgumentChecksRefuseBadRequests) {
  gtk_jarnel_set_text(javek, "abc");
  struct Case {
    const char *condition;
    void (*call)(GtkJarnel *);
  };
  // The bad values are measured against "abc", three bytes long: a start of 5 lies past its end,
  // and 2 to 1 runs backwards. An end of -1, which plain ranges accept, is refused for styled
  // ones. The lambdas capture nothing, so they convert to the plain function pointer in Case.
  const Case cases[] = {
      {"start <= last_pos", [](GtkJarnel *j) { EXPECT_EQ(gtk_jarnel_get_text_range(j, 5, -1), nullptr); }},
      {"end_pos == -1 || start <= end_pos",
       [](GtkJarnel *j) { EXPECT_EQ(gtk_jarnel_get_text_range(j, 2, 1), nullptr); }},
      {"static_cast<glong>(end_pos) <= last_pos",
       [](GtkJarnel *j) { EXPECT_EQ(gtk_jarnel_get_styled_text_range(j, 0, -1), nullptr); }},
      {"bits <= 8", [](GtkJarnel *j) { gtk_jarnel_set_style_bits(j, 9); }},
      {"text != NULL", [](GtkJarnel *j) { gtk_jarnel_set_text(j, nullptr); }},
      {"font_desc != NULL", [](GtkJarnel *j) { gtk_jarnel_set_font(j, nullptr); }},
      {"len != 0", [](GtkJarnel *j) { EXPECT_EQ(gtk_jarnel_target_as_utf8(j), nullptr); }},
  };
  for (const Case &c : cases) {
    // A new capture for each row keeps the message of an earlier row from satisfying a later
    // check.
    LogCapture log;
    c.call(javek);
    EXPECT_TRUE(log.has(c.condition)) << c.condition;
  }
  // None of the refused calls, setting a null text among them, may have touched the document.
  EXPECT_EQ(Text(), "abc");
}

// An empty document has no last byte: every range of it is refused, none
// is taken for a range of the whole address space.
TEST_F(GtkJarnelTest, StyledRangeOfAnEmptyDocumentIsRefused) {
  gtk_jarnel_set_text(javek, "");
  LogCapture log;
  // G_MAXUINT is 4294967295; cast to a 64-bit glong it stays positive and so lies beyond any int
  // position.
  EXPECT_EQ(gtk_jarnel_get_styled_text_range(javek, 1, G_MAXUINT), nullptr);
  EXPECT_TRUE(log.has("static_cast<glong>(end_pos) <= last_pos"));
}

// A target that ends before it starts holds no text, in single-byte and in
// Unicode documents: its text is refused like an empty target's, without a
// failure status and without asking for a buffer of negative size.
TEST_F(GtkJarnelTest, ATargetEndingBeforeItsStartHasNoText) {
  // Code page 0 is the single-byte case and 65001 is UTF-8. Both run on the same widget, so text
  // and target are set anew in each round.
  for (const int codePage : {0, 65001}) {
    SCOPED_TRACE(codePage);
    gtk_jarnel_set_code_page(javek, static_cast<gulong>(codePage));
    gtk_jarnel_set_text(javek, "abcdef");
    // The end is set after the start and below it, which leaves a target from 4 to 1.
    gtk_jarnel_set_target_start(javek, 4);
    gtk_jarnel_set_target_end(javek, 1);
    // With no buffer given, the message answers only the length of the text, here 0, not the -3
    // that end minus start would give.
    EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_TARGETASUTF8, 0, 0), 0);
    {
      LogCapture log;
      EXPECT_EQ(gtk_jarnel_target_as_utf8(javek), nullptr);
      EXPECT_TRUE(log.has("len != 0"));
    }
    // The status is read after the refused request and before the next valid one, so a failure
    // recorded by the request would still be seen.
    EXPECT_EQ(gtk_jarnel_get_status(javek), GTK_JARNEL_STATUS_OK);
    // The right way round, 1 to 4 of "abcdef" gives "bcd", which shows that the earlier refusal
    // left nothing behind.
    gtk_jarnel_set_target_start(javek, 1);
    gtk_jarnel_set_target_end(javek, 4);
    gchar *text = gtk_jarnel_target_as_utf8(javek);
    EXPECT_STREQ(text, "bcd");
    g_free(text);
  }
}

TEST_F(GtkJarnelTest, StyleBitsAreLimitedToEight) {
  gtk_jarnel_set_style_bits(javek, 5);
  EXPECT_EQ(gtk_jarnel_get_style_bits(javek), 5);
  {
    LogCapture log;
    // The function has its own check, tested above; this goes by way of the property. The proof is
    // the value read back: it is still 5.
    g_object_set(javek, "style-bits", 9, nullptr);
  }
  int bits = 0;
  g_object_get(javek, "style-bits", &bits, nullptr);
  EXPECT_EQ(bits, 5);
}

TEST_F(GtkJarnelTest, EmptySearchTextIsNotSent) {
  EXPECT_EQ(gtk_jarnel_search_in_target(javek, ""), -1);
}

TEST_F(GtkJarnelTest, NotificationsBecomeNamedSignals) {
  struct Seen {
    std::vector<std::string> names;
    int modifiedPosition = -1;
    int modifiedLength = -1;
    std::string modifiedText;
  } seen;
  // Both save-point signals share this recorder and leave the same name, so the later check holds
  // as soon as either of them has come.
  auto record = [](GtkJarnel *, gpointer data) { static_cast<Seen *>(data)->names.emplace_back("save-point"); };
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast; a
  // closure object could not be cast.
  g_signal_connect(javek, "save-point-left", G_CALLBACK(+record), &seen);
  g_signal_connect(javek, "save-point-reached", G_CALLBACK(+record), &seen);
  g_signal_connect(javek, "modified",
                   G_CALLBACK(+[](GtkJarnel *, gint position, gint flags, gpointer text, gint length, gint, gint, gint,
                                  gint, gpointer data) {
                     auto *s = static_cast<Seen *>(data);
                     // The signal covers other changes besides insertions, and the flags are a bit
                     // set, so the handler picks out insertions by their bit.
                     if (flags & GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT) {
                       s->modifiedPosition = position;
                       s->modifiedLength = length;
                       // Exactly length bytes are copied, so the handler does not depend on a NUL
                       // after the inserted text. The copy also lets the test look at the text
                       // after the signal has ended.
                       s->modifiedText.assign(static_cast<const char *>(text), static_cast<size_t>(length));
                     }
                   }),
                   &seen);
  gtk_jarnel_set_text(javek, "hello");
  EXPECT_EQ(seen.modifiedPosition, 0);
  EXPECT_EQ(seen.modifiedLength, 5);
  EXPECT_EQ(seen.modifiedText, "hello");
  gtk_jarnel_set_save_point(javek);
  EXPECT_FALSE(seen.names.empty());

  // A code without a signal is only logged.
  LogCapture log;
  // Empty braces set the fields that the test does not fill to zero, so the forwarding code reads
  // no stray values.
  ZoqNotification zn = {};
  zn.code = 2012;
  gtk_jarnel_forward_signals(javek, &zn);
  EXPECT_TRUE(log.has("GtkJarnel: Unhandled notification (2012)."));
}

// Sends one key notification and records who hears of it, in order. The accelerator has to come
// first and, as it answers FALSE for not handled, the "key" signal has to follow.
TEST_F(GtkJarnelTest, UnusedKeysAreOfferedToTheAcceleratorsFirst) {
  GtkAccelGroup *accel = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(window), accel);
  struct Order {
    std::vector<std::string> events;
  } order;
  GClosure *closure = g_cclosure_new(G_CALLBACK(+[](GtkAccelGroup *, GObject *, guint, GdkModifierType, gpointer d) {
                                       static_cast<Order *>(d)->events.emplace_back("accelerator");
                                       return FALSE;
                                     }),
                                     &order, nullptr);
  // Connecting hands the closure over to the group, so the test does not unref it.
  gtk_accel_group_connect(accel, GDK_KEY_F5, GDK_CONTROL_MASK, static_cast<GtkAccelFlags>(0), closure);
  g_signal_connect(javek, "key", G_CALLBACK(+[](GtkJarnel *, gint ch, gint modifiers, gpointer d) {
                     static_cast<Order *>(d)->events.push_back("key " + std::to_string(ch) + " " +
                                                               std::to_string(modifiers));
                   }),
                   &order);
  // The field is null in a new widget. The window carries the accelerator group, so pointing the
  // field at it brings the group within reach.
  javek->accelTarget = G_OBJECT(window);
  ZoqNotification zn = {};
  zn.code = 2005;
  zn.character = GDK_KEY_F5;
  // The editor and GDK number their modifiers differently: Ctrl is 2 here but GDK_CONTROL_MASK is
  // 4. The accelerator fires only if the value is translated, while the "key" signal still reports
  // the editor's 2.
  zn.modifiers = GTK_JARNEL_KEY_MOD_CTRL;
  // Emitting the widget's own notification signal takes the path of a real key without needing
  // keyboard focus.
  g_signal_emit_by_name(javek, "javek-notify", 0, &zn);
  const std::vector<std::string> expected = {"accelerator", "key " + std::to_string(GDK_KEY_F5) + " 2"};
  EXPECT_EQ(order.events, expected);
  // Gives back only the test's reference; the window holds its own from
  // gtk_window_add_accel_group.
  g_object_unref(accel);
}

TEST_F(GtkJarnelTest, PropertiesReadAndWriteTheEditor) {
  gtk_jarnel_set_text(javek, "some text\nto edit");
  struct Case {
    const char *name;
    int value;
  };
  // The rows run in order on one widget, and nothing is reset between them, so a later row starts
  // from what the earlier ones set.
  const Case cases[] = {
      {"current-pos", 4},   {"anchor", 2},
      {"tab-width", 4},     {"eol-mode", 1},
      {"code-page", 65001}, {"selection-mode", 1},
      {"multi-paste", 1},   {"mod-event-mask", 3},
      {"status", 1},        {"virtual-space-options", 2},
      {"caret-sticky", 1},  {"rectangular-selection-modifier", 8},
  };
  for (const Case &c : cases) {
    g_object_set(javek, c.name, c.value, nullptr);
    // Starts at a number that no row uses, so a property that leaves the variable alone cannot
    // pass.
    int value = -12345;
    g_object_get(javek, c.name, &value, nullptr);
    EXPECT_EQ(value, c.value) << c.name;
  }
  const char *booleans[] = {"undo-collection", "read-only", "multiple-selection", "paste-convert-endings"};
  for (const char *name : booleans) {
    // Going through FALSE and then TRUE makes at least one of the two writes a real change
    // whatever the default is. It also leaves read-only switched on after the loop.
    for (gboolean b : {gboolean(FALSE), gboolean(TRUE)}) {
      g_object_set(javek, name, b, nullptr);
      gboolean value = !b;
      g_object_get(javek, name, &value, nullptr);
      EXPECT_EQ(value, b) << name;
    }
  }
  int length = 0;
  int lines = 0;
  g_object_get(javek, "length", &length, "line-count", &lines, nullptr);
  // Nine letters, the line end and seven letters more make 17.
  EXPECT_EQ(length, 17);
  EXPECT_EQ(lines, 2);
  // Properties are set in the order given: read-only has to go off before the text is replaced,
  // because the loop above left it on.
  g_object_set(javek, "read-only", FALSE, "text", "replaced", nullptr);
  gchar *text = nullptr;
  g_object_get(javek, "text", &text, nullptr);
  EXPECT_STREQ(text, "replaced");
  g_free(text);
}

// The property table as gtkjarnelproperties.def lists it: how each entry is
// read and written.
enum class Access {
  // On a side marked kNone the entry has no access, and its message number is a mere 0. The tests
  // that go through messages skip these entries and the function ones.
  kNone,
  kMessage,
  kMessageLParam,
  kFunction
};
// Each of these macros expands to two initializers, an Access and a message number, which fill one
// pair of fields in Property. An entry's MSG(GETLENGTH), for instance, becomes Access::kMessage
// and GTK_JARNEL_MSG_GETLENGTH.
#define JARNEL_ACCESS_NONE Access::kNone, 0u
#define JARNEL_ACCESS_MSG(M) Access::kMessage, static_cast<guint>(GTK_JARNEL_MSG_##M)
#define JARNEL_ACCESS_MSG_L(M) Access::kMessageLParam, static_cast<guint>(GTK_JARNEL_MSG_##M)
// The function's name is dropped: the tests have no message to compare such an entry with, so they
// check only its flags and kind of access.
#define JARNEL_ACCESS_FN(F) Access::kFunction, 0u
// The table fills this by position, so the fields must stay in the order in which JARNEL_PROPERTY
// lists them: name, flags, the read pair, the write pair.
struct Property {
  const char *name;
  GParamFlags flags;
  Access read;
  guint readMessage;
  Access write;
  guint writeMessage;
};
// Including the .def file with JARNEL_PROPERTY defined for this table turns every entry into a
// row. An entry added there is thus covered by the loops below without a change here.
const Property properties[] = {
#define JARNEL_PROPERTY(ID, NAME, NICK, BLURB, SPEC, FLAGS, READ, WRITE)                                               \
  {NAME, FLAGS, JARNEL_ACCESS_##READ, JARNEL_ACCESS_##WRITE},
#include "gtkjarnelproperties.def"
#undef JARNEL_PROPERTY
};

// Warnings GObject logs while a test runs.
struct ObjectWarnings : test_support::LogCapture {
  // Tells refused property accesses apart from the widget's own messages, which LogCapture
  // collects from the default domain.
  ObjectWarnings() : test_support::LogCapture("GLib-GObject", G_LOG_LEVEL_MASK) {}
};

// A value a property can take that differs from what it holds; the editor
// limits some of them to a few values and keeps others as they are (the
// palette and Unicode keys are always off, one selection is the main one,
// and the view cannot scroll a short text).
bool OtherValue(const char *name, glong now, bool boolean, glong *other) {
  // Two accepted values per property: when the current one equals a, b is taken, otherwise a. As a
  // and b differ in every row, the choice differs from the current value even when that is neither
  // of them.
  static const struct {
    const char *name;
    glong a, b;
  } limited[] = {
      {"eol-mode", 0, 1},     {"code-page", 0, 65001},   {"cursor", -1, 4},       {"zoom", 3, 4},
      {"caret-style", 0, 2},  {"selection-mode", 1, 2},  {"wrap-mode", 1, 2},     {"print-wrap-mode", 0, 1},
      {"caret-sticky", 1, 2}, {"target-end", 2, 3},      {"selection-end", 2, 3}, {"current-pos", 1, 2},
      {"anchor", 1, 2},       {"selection-start", 1, 2}, {"target-start", 1, 2},  {"tab-width", 4, 3},
  };
  static const char *const kept[] = {"use-palette", "keys-unicode",       "main-selection",
                                     "x-offset",    "first-visible-line", "status"};
  // For these the function returns before writing to other, so the caller must not use the value
  // after a false result.
  for (const char *k : kept)
    if (strcmp(k, name) == 0)
      return false;
  *other = boolean ? !now : now == 3 ? 4 : 3;
  // Replaces the general choice made above, which is the opposite for booleans and 3, or 4 if the
  // value is 3 already. For zoom at 3 the table gives 4; for eol-mode at 1 it gives 0.
  for (const auto &l : limited)
    if (strcmp(l.name, name) == 0)
      *other = now == l.a ? l.b : l.a;
  return true;
}

// Writes through the property and then asks the editor directly, so a setter and a getter that
// share the same mistake cannot hide it from the test.
TEST_F(GtkJarnelTest, EveryPropertyWrittenByAMessageReachesTheEditor) {
  gtk_jarnel_set_text(javek, "some words\non two lines\n");
  for (const Property &p : properties) {
    if (p.write != Access::kMessage && p.write != Access::kMessageLParam)
      continue;
    // The check needs a message that reads the value back, so an entry read by a function is left
    // out even if a message writes it.
    if (p.read != Access::kMessage)
      continue;
    SCOPED_TRACE(p.name);
    const GType type = G_PARAM_SPEC_VALUE_TYPE(g_object_class_find_property(G_OBJECT_GET_CLASS(javek), p.name));
    // Asked anew for each entry, because earlier writes to the same widget may have moved this
    // value too, as a position can move the selection.
    const glong before = gtk_jarnel_send_message(javek, p.readMessage, 0, 0);
    if (type != G_TYPE_BOOLEAN && type != G_TYPE_INT)
      continue; // the pointer entry has its own test
    glong wanted = 0;
    if (!OtherValue(p.name, before, type == G_TYPE_BOOLEAN, &wanted))
      continue;
    // g_object_set takes variable arguments and reads each by the property's type, so the glong
    // has to be cast to exactly the type it expects.
    if (type == G_TYPE_BOOLEAN)
      g_object_set(javek, p.name, static_cast<gboolean>(wanted), nullptr);
    else
      g_object_set(javek, p.name, static_cast<gint>(wanted), nullptr);
    EXPECT_EQ(gtk_jarnel_send_message(javek, p.readMessage, 0, 0), wanted);
    GValue value = G_VALUE_INIT;
    g_value_init(&value, type);
    g_object_get_property(G_OBJECT(javek), p.name, &value);
    EXPECT_EQ(type == G_TYPE_BOOLEAN ? g_value_get_boolean(&value) : g_value_get_int(&value), wanted);
    g_value_unset(&value);
  }
}

// Compares each property with the answer of the message that its table entry names, which finds an
// entry wired to the wrong message as long as the two answers differ.
TEST_F(GtkJarnelTest, EveryPropertyReadByAMessageAnswersWhatTheEditorSays) {
  gtk_jarnel_set_text(javek, "some words\non two lines\n");
  // Gives the selection and the status values other than zero; on an untouched widget many answers
  // would be 0 and a mix-up would go unseen.
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_SETSEL, 3, 7);
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_SETSTATUS, 1, 0);
  int checked = 0;
  for (const Property &p : properties) {
    if (p.read != Access::kMessage)
      continue;
    SCOPED_TRACE(p.name);
    GParamSpec *spec = g_object_class_find_property(G_OBJECT_GET_CLASS(javek), p.name);
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_PARAM_SPEC_VALUE_TYPE(spec));
    g_object_get_property(G_OBJECT(javek), p.name, &value);
    const glong answer = gtk_jarnel_send_message(javek, p.readMessage, 0, 0);
    // The answer is a glong and is narrowed to the property's type before comparing. Any type
    // other than these three fails the test, so an entry of a new kind is not passed over in
    // silence.
    if (G_VALUE_HOLDS_BOOLEAN(&value))
      EXPECT_EQ(g_value_get_boolean(&value), static_cast<gboolean>(answer));
    else if (G_VALUE_HOLDS_INT(&value))
      EXPECT_EQ(g_value_get_int(&value), static_cast<gint>(answer));
    else if (G_VALUE_HOLDS_POINTER(&value))
      EXPECT_EQ(g_value_get_pointer(&value), reinterpret_cast<gpointer>(answer));
    else
      ADD_FAILURE() << "unexpected type " << G_VALUE_TYPE_NAME(&value);
    g_value_unset(&value);
    checked++;
  }
  // The selection and the text give a few of them answers other than zero.
  gint start = 0, end = 0, length = 0, status = 0;
  g_object_get(javek, "selection-start", &start, "selection-end", &end, "length", &length, "status", &status, nullptr);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 7);
  // Ten letters and spaces, a line end, twelve more and a second line end make 24.
  EXPECT_EQ(length, 24);
  EXPECT_EQ(status, 1);
  // Without this the loop would pass even if no entry of the table were read by a message.
  EXPECT_GT(checked, 0);
}

TEST_F(GtkJarnelTest, ReadOnlyAndWriteOnlyPropertiesRefuseTheOtherAccess) {
  gtk_jarnel_set_text(javek, "abc");
  for (const Property &p : properties) {
    SCOPED_TRACE(p.name);
    GParamSpec *spec = g_object_class_find_property(G_OBJECT_GET_CLASS(javek), p.name);
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(spec, nullptr);
    // Other bits of the spec's flags, such as those for static strings, are masked out, so the
    // table has to state read and write access only.
    EXPECT_EQ(spec->flags & G_PARAM_READWRITE, static_cast<guint>(p.flags));
    // Each readable entry says how it is read, each writable one how it is written.
    EXPECT_EQ((p.flags & G_PARAM_READABLE) != 0, p.read != Access::kNone);
    EXPECT_EQ((p.flags & G_PARAM_WRITABLE) != 0, p.write != Access::kNone);
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_PARAM_SPEC_VALUE_TYPE(spec));
    // Lives for one property, so the count starts at zero each time. Both branches below expect
    // one line, which fits an entry that lacks one kind of access but not both.
    ObjectWarnings warnings;
    if (!(p.flags & G_PARAM_WRITABLE)) {
      const std::string text = Text();
      // The default has the right type and lies in the valid range, so the one warning can only be
      // about the missing write access.
      g_param_value_set_default(spec, &value);
      g_object_set_property(G_OBJECT(javek), p.name, &value);
      EXPECT_EQ(warnings.lines.size(), 1u);
      EXPECT_EQ(Text(), text);
    }
    if (!(p.flags & G_PARAM_READABLE)) {
      g_object_get_property(G_OBJECT(javek), p.name, &value);
      EXPECT_EQ(warnings.lines.size(), 1u);
    }
    g_value_unset(&value);
  }
  // The write-only word characters still reach the editor: a word ends
  // where they do.
  gtk_jarnel_set_text(javek, "abcxyz");
  // At first all six characters of "abcxyz" count as word characters, so the word ends at 6. Once
  // only a, b and c do, it ends at 3.
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_WORDENDPOSITION, 0, 1), 6);
  g_object_set(javek, "word-chars", "abc", nullptr);
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_WORDENDPOSITION, 0, 1), 3);
}

// Pointer values must not pass through an int on their way in or out: that would cut a 64-bit
// address to its lower half.
TEST_F(GtkJarnelTest, TheDocumentPointerKeepsAllItsBits) {
  gpointer document = nullptr;
  g_object_get(javek, "doc-pointer", &document, nullptr);
  const glong answer = gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_GETDOCPOINTER, 0, 0);
  EXPECT_EQ(document, reinterpret_cast<gpointer>(answer));
  // A heap address on a 64-bit system lies above 4 GiB; the document lives there.
  ASSERT_GT(reinterpret_cast<guintptr>(document), G_GUINT64_CONSTANT(0xFFFFFFFF));
  GtkJarnel *other = GTK_JARNEL(gtk_jarnel_new());
  // This widget goes into no container, so the test takes over the floating reference itself and
  // gives it back at the end.
  g_object_ref_sink(other);
  g_object_set(other, "doc-pointer", document, nullptr);
  EXPECT_EQ(gtk_jarnel_send_message(other, GTK_JARNEL_MSG_GETDOCPOINTER, 0, 0), answer);
  // Both widgets now show one document, so a text set through the second is read through the
  // first.
  gtk_jarnel_set_text(other, "shared");
  EXPECT_EQ(Text(), "shared");
  // Destroying ends the widget's use but does not drop the test's own reference; the unref after
  // it does.
  gtk_widget_destroy(GTK_WIDGET(other));
  g_object_unref(other);
}

TEST_F(GtkJarnelTest, StyleProperties) {
  GtkWidgetClass *klass = GTK_WIDGET_GET_CLASS(javek);
  guint n = 0;
  // The list also holds the style properties of the parent classes, so the loop counts only those
  // whose owner is this type.
  GParamSpec **specs = gtk_widget_class_list_style_properties(klass, &n);
  guint own = 0;
  for (guint i = 0; i < n; i++)
    own += specs[i]->owner_type == GTK_TYPE_JARNEL;
  // Only the array belongs to the caller; the specs in it belong to the class and stay valid.
  g_free(specs);
  EXPECT_EQ(own, 12u);
  GParamSpec *alpha = gtk_widget_class_find_style_property(klass, "selection-bg-alpha");
  ASSERT_NE(alpha, nullptr);
  // The upper limit has to be 256, not 255, because 256 is a value in use: the alpha read below
  // holds it by default.
  EXPECT_EQ(G_PARAM_SPEC_UINT(alpha)->maximum, 256u);
  guint value = 0;
  gboolean highlight = FALSE;
  gtk_widget_style_get(GTK_WIDGET(javek), "current-line-bg-alpha", &value, "current-line-highlight-enabled", &highlight,
                       nullptr);
  EXPECT_EQ(value, 256u);
  EXPECT_TRUE(highlight);
  EXPECT_EQ(G_PARAM_SPEC_VALUE_TYPE(gtk_widget_class_find_style_property(klass, "brace-bad-fg-color")), GDK_TYPE_COLOR);
}

TEST_F(GtkJarnelTest, PerMessageFunctions) {
  EXPECT_EQ(gtk_jarnel_get_length(javek), 0);
  gtk_jarnel_set_text(javek, "abc");
  EXPECT_EQ(gtk_jarnel_get_length(javek), 3);
  // Setting the text marks the document as modified. The save point clears the mark, and the
  // insertion after it sets it again.
  gtk_jarnel_set_save_point(javek);
  EXPECT_EQ(gtk_jarnel_get_modify(javek), 0);
  gtk_jarnel_insert_text(javek, 3, "d");
  EXPECT_EQ(gtk_jarnel_get_modify(javek), 1);
  EXPECT_EQ(gtk_jarnel_count_characters(javek, 0, 4), 4);
  gtk_jarnel_goto_pos(javek, 2);
  EXPECT_EQ(gtk_jarnel_get_current_pos(javek), 2);
  gtk_jarnel_set_sel(javek, 1, 3);
  EXPECT_EQ(gtk_jarnel_get_selection_start(javek), 1);
  EXPECT_EQ(gtk_jarnel_get_selection_end(javek), 3);
  // A new widget switches folding on.
  gchar *value = gtk_jarnel_get_lexer_property(javek, "fold");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "1");
  g_free(value);
  gchar *language = gtk_jarnel_get_lexer_language(javek);
  ASSERT_NE(language, nullptr);
  g_free(language);
  EXPECT_EQ(gtk_jarnel_get_rectangular_selection_modifier(javek), GTK_JARNEL_KEY_MOD_ALT);
}

} // namespace

// ---- Painting and printing onto cairo images ----

// The page record of FORMATRANGE.
struct PageRecord {
  // The record reaches the editor as a bare address inside a glong, so the compiler checks
  // nothing: the order and types of these fields have to match what FORMATRANGE reads.
  void *hdc;
  void *hdcTarget;
  // Edges in the order left, top, right, bottom; {0, 0, 300, 2} is a page two pixels high.
  int rc[4];
  int rcPage[4];
  // The positions to print run from cpMin up to cpMax. The call returns the position at which the
  // next page would start.
  int cpMin;
  int cpMax;
};

// Pixels of an image surface in the rows top..bottom that are not white.
static int InkedPixels(cairo_surface_t *image, int top, int bottom) {
  // Cairo may hold drawing back, so it has to be flushed before the pixel memory is read directly.
  cairo_surface_flush(image);
  const unsigned char *data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int width = cairo_image_surface_get_width(image);
  int inked = 0;
  // The row numbered bottom is not counted, so y to y + 1 is a single row. Rows are found by the
  // stride, counted in bytes, which may be more than four times the width.
  for (int y = top; y < bottom; y++) {
    // An RGB24 pixel fills 32 bits and its upper eight are unused, hence the mask in the
    // comparison below.
    const auto *row = reinterpret_cast<const uint32_t *>(data + y * stride);
    for (int x = 0; x < width; x++)
      if ((row[x] & 0xffffff) != 0xffffff)
        inked++;
  }
  return inked;
}

// A new image surface starts out as zeros, which is black in this format; unless it is painted
// white first, every pixel would count as ink. The caller destroys the surface.
static cairo_surface_t *WhiteImage(int width, int height) {
  cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t *cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

// The rows in which an image has ink, from the top.
static std::vector<int> InkedRows(cairo_surface_t *image) {
  // Rows are collected in rising order, so front() is the topmost inked row and back() the lowest.
  std::vector<int> rows;
  for (int y = 0; y < cairo_image_surface_get_height(image); y++)
    if (InkedPixels(image, y, y + 1) > 0)
      rows.push_back(y);
  return rows;
}

TEST_F(GtkJarnelTest, FormatRangePrintsOnePageOntoACairoContext) {
  gtk_widget_show_all(window);
  Pump();
  gtk_jarnel_set_text(javek, "MMMM\nWWWW\nMMMM");
  cairo_surface_t *image = WhiteImage(300, 200);
  cairo_t *cr = cairo_create(image);
  // The text is 14 bytes long: three lines of four letters and two line ends. Getting 14 back
  // means that the whole text fitted on the page.
  PageRecord record = {cr, cr, {0, 0, 300, 200}, {0, 0, 300, 200}, 0, 14};
  // Measuring draws nothing and finds the same page end as drawing.
  EXPECT_EQ(gtk_jarnel_format_range(javek, 0, reinterpret_cast<glong>(&record)), 14);
  EXPECT_TRUE(InkedRows(image).empty());
  EXPECT_EQ(gtk_jarnel_format_range(javek, 1, reinterpret_cast<glong>(&record)), 14);
  const std::vector<int> rows = InkedRows(image);
  ASSERT_FALSE(rows.empty());
  // A page two pixels high holds no line: nothing is drawn and the next
  // page would start where this one did.
  cairo_surface_t *tiny = WhiteImage(300, 200);
  cairo_t *crTiny = cairo_create(tiny);
  // Starts at 5, where the second line begins. The same 5 comes back, so a caller that loops until
  // the end is reached has to notice a page without progress.
  PageRecord tinyRecord = {crTiny, crTiny, {0, 0, 300, 2}, {0, 0, 300, 2}, 5, 14};
  EXPECT_EQ(gtk_jarnel_format_range(javek, 1, reinterpret_cast<glong>(&tinyRecord)), 5);
  EXPECT_TRUE(InkedRows(tiny).empty());
  cairo_destroy(crTiny);
  cairo_surface_destroy(tiny);
  // Printing from the second line draws its rows where the first page's
  // first line was.
  cairo_surface_t *second = WhiteImage(300, 200);
  cairo_t *crSecond = cairo_create(second);
  // Position 10 is where the last "MMMM" begins, two lines of five bytes in. One line is left to
  // print, so its ink starts level with the first page's but ends higher up.
  PageRecord secondRecord = {crSecond, crSecond, {0, 0, 300, 200}, {0, 0, 300, 200}, 10, 14};
  EXPECT_EQ(gtk_jarnel_format_range(javek, 1, reinterpret_cast<glong>(&secondRecord)), 14);
  const std::vector<int> secondRows = InkedRows(second);
  ASSERT_FALSE(secondRows.empty());
  EXPECT_EQ(secondRows.front(), rows.front());
  EXPECT_LT(secondRows.back(), rows.back());
  cairo_destroy(crSecond);
  cairo_surface_destroy(second);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}

// Draws the text area onto images in memory, once empty and once with text, and compares the ink.
// The widget has to be shown and pumped first, or the area has no size.
TEST_F(GtkJarnelTest, DrawingTheTextAreaPaintsItsTextAndReportsIt) {
  int painted = 0;
  g_signal_connect(javek, "painted", G_CALLBACK(+[](GtkJarnel *, gpointer data) { ++*static_cast<int *>(data); }),
                   &painted);
  gtk_widget_show_all(window);
  Pump();
  // The text area is the drawing-area child of the widget.
  GtkWidget *textArea = nullptr;
  // gtk_container_forall also visits internal children, which gtk_container_foreach leaves out.
  // The callback captures nothing, so the result travels through the data pointer.
  gtk_container_forall(
      GTK_CONTAINER(javek),
      [](GtkWidget *child, gpointer data) {
        if (GTK_IS_DRAWING_AREA(child))
          *static_cast<GtkWidget **>(data) = child;
      },
      &textArea);
  ASSERT_NE(textArea, nullptr);
  const int width = gtk_widget_get_allocated_width(textArea);
  const int height = gtk_widget_get_allocated_height(textArea);
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  cairo_surface_t *before = WhiteImage(width, height);
  cairo_t *cr = cairo_create(before);
  // Paints at once into the given context, so the result can be read without waiting for the
  // window to be redrawn. This first picture shows what ink there is without text.
  gtk_widget_draw(textArea, cr);
  cairo_destroy(cr);
  gtk_jarnel_set_text(javek, "MMMMMMMM MMMMMMMM\nMMMMMMMM");
  cairo_surface_t *after = WhiteImage(width, height);
  cr = cairo_create(after);
  // Showing the window and drawing the first image may have counted already, so the counter
  // restarts just before the draw that is checked.
  painted = 0;
  gtk_widget_draw(textArea, cr);
  cairo_destroy(cr);
  EXPECT_GE(painted, 1);
  // The text has to add more than 50 pixels, so a small difference elsewhere in the area cannot
  // pass for it.
  EXPECT_GT(InkedPixels(after, 0, height), InkedPixels(before, 0, height) + 50);
  cairo_surface_destroy(before);
  cairo_surface_destroy(after);
}

// ---- Lists and call tips through messages ----

namespace {

std::string CurrentListText(GtkJarnel *javek) {
  // The message is given no buffer size, so an entry has to fit into these 1000 bytes with its
  // NUL. Zeroing them gives an empty string if nothing is written.
  char buffer[1000] = {};
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<glong>(buffer));
  return buffer;
}

// The shown pop-up window holding a drawing area: the call tip's.
GtkWidget *ShownTipArea() {
  GtkWidget *area = nullptr;
  GList *toplevels = gtk_window_list_toplevels();
  for (GList *l = toplevels; l; l = l->next) {
    GtkWidget *child = gtk_bin_get_child(GTK_BIN(l->data));
    // GTK lists hidden windows as well, so visibility is checked too: a tip that was cancelled but
    // not destroyed must not be found. If no window fits, the result stays null.
    if (gtk_window_get_window_type(GTK_WINDOW(l->data)) == GTK_WINDOW_POPUP &&
        gtk_widget_get_visible(GTK_WIDGET(l->data)) && child && GTK_IS_DRAWING_AREA(child))
      area = child;
  }
  // Frees only the list; the windows in it carry no reference for the caller.
  g_list_free(toplevels);
  return area;
}

TEST_F(GtkJarnelTest, TheSetUpReachesTheEditorsMarginsMarkersAndStyles) {
  // The fold margin: symbols, fold markers only, 12 pixels, clickable.
  EXPECT_EQ(gtk_jarnel_get_margin_type_n(javek, 2), GTK_JARNEL_MARGIN_TYPE_SYMBOL);
  // The mask has its top bit set, so as a 32-bit gint it is negative, and widening to glong keeps
  // the sign: the expected value is -33554432, not 0xFE000000.
  EXPECT_EQ(gtk_jarnel_get_margin_mask(javek, 2), static_cast<glong>(static_cast<gint>(0xFE000000u)));
  EXPECT_EQ(gtk_jarnel_get_margin_width_n(javek, 2), 12);
  EXPECT_EQ(gtk_jarnel_get_margin_sensitive(javek, 2), 1);
  EXPECT_EQ(gtk_jarnel_marker_symbol_defined(javek, GTK_JARNEL_MARKER_OUTLINE_FOLDEROPEN),
            GTK_JARNEL_MARKER_SYMBOL_BOXMINUS);
  EXPECT_EQ(gtk_jarnel_marker_symbol_defined(javek, GTK_JARNEL_MARKER_OUTLINE_FOLDER),
            GTK_JARNEL_MARKER_SYMBOL_BOXPLUS);
  // The line-number margin has room for the numbers.
  EXPECT_GT(gtk_jarnel_get_margin_width_n(javek, 0), 0);
  // Every style uses the widget's font.
  char face[32] = {};
  // The answer is the length of the name, ten characters with the leading "!", which is part of
  // the name as the editor holds it. The size of 10 read below comes from the default font
  // "Monospace 10".
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_STYLEGETFONT, 200, reinterpret_cast<glong>(face)), 10);
  EXPECT_STREQ(face, "!Monospace");
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_STYLEGETSIZE, 200, 0), 10);
  EXPECT_GT(gtk_jarnel_text_height(javek, 0), 0);

  // Folding through the widget's functions.
  gtk_jarnel_set_text(javek, "a\nb\nc");
  gtk_jarnel_set_fold_level(javek, 0, GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  gtk_jarnel_set_fold_level(javek, 1, GTK_JARNEL_FOLD_LEVEL_BASE + 1);
  gtk_jarnel_set_fold_level(javek, 2, GTK_JARNEL_FOLD_LEVEL_BASE);
  gtk_jarnel_toggle_fold(javek, 0);
  EXPECT_EQ(gtk_jarnel_get_line_visible(javek, 1), 0);
  EXPECT_EQ(gtk_jarnel_get_line_visible(javek, 2), 1);
  Pump();
}

} // namespace

TEST_F(GtkJarnelTest, AutocompletionListChoosesAndReportsThroughSignals) {
  gtk_widget_show_all(window);
  Pump();
  std::string chosen;
  int cancelled = 0;
  g_signal_connect(javek, "auto-completion-selection", G_CALLBACK(+[](GtkJarnel *, gpointer text, gpointer data) {
                     *static_cast<std::string *>(data) = static_cast<const char *>(text);
                   }),
                   &chosen);
  g_signal_connect(javek, "auto-completion-cancelled",
                   G_CALLBACK(+[](GtkJarnel *, gpointer data) { ++*static_cast<int *>(data); }), &cancelled);
  gtk_jarnel_set_text(javek, "be");
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_GOTOPOS, 2, 0);
  // The 2 says how many characters before the caret are typed already. They are "be", so the list
  // opens on "beta", the first entry that starts that way.
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_AUTOCSHOW, 2, reinterpret_cast<glong>("alpha beta betamax gamma"));
  Pump();
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_AUTOCACTIVE, 0, 0), 1);
  EXPECT_EQ(CurrentListText(javek), "beta");
  // While the list is open this moves its selection; the document has one line, so the caret has
  // nowhere to go.
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_LINEDOWN, 0, 0);
  EXPECT_EQ(CurrentListText(javek), "betamax");
  // Completing replaces the typed "be" and does not add to it; otherwise the text would read
  // "bebetamax".
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_AUTOCCOMPLETE, 0, 0);
  EXPECT_EQ(Text(), "betamax");
  EXPECT_EQ(chosen, "betamax");
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_AUTOCACTIVE, 0, 0), 0);

  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_AUTOCSHOW, 0, reinterpret_cast<glong>("one two"));
  // The list was opened with no characters typed, so one step to the left takes the caret out of
  // its range and closes it. The count of one also shows that the completion above did not report
  // a cancel.
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_CHARLEFT, 0, 0);
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_AUTOCACTIVE, 0, 0), 0);
  EXPECT_EQ(cancelled, 1);
}

TEST_F(GtkJarnelTest, CallTipWindowPaintsAndReportsClicks) {
  gtk_widget_show_all(window);
  Pump();
  // Starts at -1, so that a click that is not reported differs from any position the signal may
  // carry.
  int clicked = -1;
  g_signal_connect(javek, "call-tip-click",
                   G_CALLBACK(+[](GtkJarnel *, gint position, gpointer data) { *static_cast<int *>(data) = position; }),
                   &clicked);
  gtk_jarnel_set_text(javek, "call(");
  // The byte \001 in front of the text becomes the up arrow's box. Position 5 is just behind
  // "call(".
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_CALLTIPSHOW, 5, reinterpret_cast<glong>("\001 call(int a)"));
  Pump();
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_CALLTIPACTIVE, 0, 0), 1);
  GtkWidget *area = ShownTipArea();
  ASSERT_NE(area, nullptr);
  const int width = gtk_widget_get_allocated_width(area);
  const int height = gtk_widget_get_allocated_height(area);
  // These limits keep the press at (8, 4) inside the area and leave rows to count once two are cut
  // off at the top and the bottom.
  ASSERT_GT(width, 20);
  ASSERT_GT(height, 4);
  cairo_surface_t *image = WhiteImage(width, height);
  cairo_t *cr = cairo_create(image);
  gtk_widget_draw(area, cr);
  cairo_destroy(cr);
  // The text and the arrow box leave ink inside the border.
  EXPECT_GT(InkedPixels(image, 2, height - 2), 20);
  cairo_surface_destroy(image);

  // A press on the up arrow (it starts 5 pixels in) is reported as 1.
  GdkEvent *event = gdk_event_new(GDK_BUTTON_PRESS);
  // gdk_event_free drops a reference on the event's window, so the event has to be given one of
  // its own.
  event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
  event->button.x = 8;
  event->button.y = 4;
  event->button.button = 1;
  // Delivers the press directly and runs the handlers before it returns, so clicked can be checked
  // without pumping.
  gtk_widget_event(area, event);
  gdk_event_free(event);
  EXPECT_EQ(clicked, 1);

  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_CALLTIPCANCEL, 0, 0);
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_CALLTIPACTIVE, 0, 0), 0);
  Pump();
  EXPECT_EQ(ShownTipArea(), nullptr);
}

// Chooses a lexer by name, lets a draw do the styling and then reads style numbers back. The test
// sends no message that asks for styling.
TEST_F(GtkJarnelTest, LexerChosenByNameStylesWhatThePaintShows) {
  gtk_widget_show_all(window);
  Pump();
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_SETLEXERLANGUAGE, 0, reinterpret_cast<glong>("cpp"));
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_GETLEXER, 0, 0), GTK_JARNEL_LEXER_CPP);
  // List 0 holds the words that get the keyword style. It is filled before the draw, because the
  // styles are worked out then.
  gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_SETKEYWORDS, 0, reinterpret_cast<glong>("int return"));
  gtk_jarnel_set_text(javek, "int main() { return 0; } // done\n");
  // Drawing the view styles the lines it shows through the lexer.
  GtkWidget *textArea = nullptr;
  gtk_container_forall(
      GTK_CONTAINER(javek),
      [](GtkWidget *child, gpointer data) {
        if (GTK_IS_DRAWING_AREA(child))
          *static_cast<GtkWidget **>(data) = child;
      },
      &textArea);
  ASSERT_NE(textArea, nullptr);
  cairo_surface_t *image =
      WhiteImage(gtk_widget_get_allocated_width(textArea), gtk_widget_get_allocated_height(textArea));
  cairo_t *cr = cairo_create(image);
  gtk_widget_draw(textArea, cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  // A keyword, an identifier, the second keyword and the line comment.
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_GETSTYLEAT, 0, 0), 5);
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_GETSTYLEAT, 4, 0), 11);
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_GETSTYLEAT, 13, 0), 5);
  EXPECT_EQ(gtk_jarnel_send_message(javek, GTK_JARNEL_MSG_GETSTYLEAT, 25, 0), 2);
}
