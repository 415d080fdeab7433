// The widget shown at a real size with folding on, a real source file
// colourised and edited: every part of the view it asks GTK to redraw must
// be one GTK takes, so any critical or warning GLib logs fails the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Editor.h"
#include "JarnelGTK.h"
#include "JarnelWidget.h"
#include "gtkjarnelenums.h"
#include "xvfb-environment.h"

namespace {

test_support::XvfbEnvironment *xvfb = static_cast<test_support::XvfbEnvironment *>(
    ::testing::AddGlobalTestEnvironment(new test_support::XvfbEnvironment));

// A critical or a warning logged anywhere in the program aborts it, as
// GLib's own tests make them.
const bool criticalsFatal = [] {
  g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  return true;
}();

std::string ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FoldingRedraw : public ::testing::Test {
protected:
  GtkWidget *window = nullptr;
  GtkWidget *widget = nullptr;

  void SetUp() override {
    ASSERT_TRUE(criticalsFatal);
    ASSERT_TRUE(xvfb->ready) << xvfb->why;
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    widget = jarnel_new();
    gtk_container_add(GTK_CONTAINER(window), widget);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    ASSERT_TRUE(PumpUntil([&] {
      GtkAllocation allocation;
      gtk_widget_get_allocation(widget, &allocation);
      return gtk_widget_get_mapped(widget) && allocation.height > 100;
    }));
  }

  void TearDown() override {
    if (window)
      gtk_widget_destroy(window);
    while (gtk_events_pending())
      gtk_main_iteration();
  }

  template <typename Condition> static bool PumpUntil(Condition condition) {
    for (int i = 0; i < 4000 && !condition(); i++) {
      gtk_main_iteration_do(FALSE);
      g_usleep(500);
    }
    return condition();
  }

  // Runs the main loop until the widget has drawn what it asked for.
  void Settle() {
    while (gtk_events_pending())
      gtk_main_iteration();
    GdkWindow *gdkWindow = gtk_widget_get_window(widget);
    if (gdkWindow)
      gdk_window_process_updates(gdkWindow, TRUE);
    while (gtk_events_pending())
      gtk_main_iteration();
  }

  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return jarnel_send_message(JARNEL(widget), message, wParam, lParam);
  }
  long SendText(unsigned int message, unsigned long wParam, const char *text) {
    return Send(message, wParam, reinterpret_cast<long>(text));
  }
  long SendPair(unsigned int message, const char *key, const char *value) {
    return Send(message, reinterpret_cast<unsigned long>(key), reinterpret_cast<long>(value));
  }
};

TEST_F(FoldingRedraw, ColourisedFoldedSourceIsRedrawnWithinTheView) {
  const std::string source = ReadFile(JARNEL_REDRAW_SOURCE);
  ASSERT_GT(source.size(), 20000u) << JARNEL_REDRAW_SOURCE;

  SendText(GTK_JARNEL_MSG_SETLEXERLANGUAGE, 0, "cpp");
  SendPair(GTK_JARNEL_MSG_SETPROPERTY, "fold", "1");
  // A fold margin with the box markers, as an application shows folds.
  Send(GTK_JARNEL_MSG_SETMARGINTYPEN, 2, GTK_JARNEL_MARGIN_TYPE_SYMBOL);
  Send(GTK_JARNEL_MSG_SETMARGINMASKN, 2, static_cast<long>(0xFE000000u) /* the fold markers, 25 to 31 */);
  Send(GTK_JARNEL_MSG_SETMARGINWIDTHN, 2, 16);
  Send(GTK_JARNEL_MSG_SETMARGINSENSITIVEN, 2, 1);
  Settle();

  Send(GTK_JARNEL_MSG_ADDTEXT, source.size(), reinterpret_cast<long>(source.data()));
  Send(GTK_JARNEL_MSG_COLOURISE, 0, -1);
  Settle();
  const long lines = Send(GTK_JARNEL_MSG_GETLINECOUNT);
  ASSERT_GT(lines, 200);
  // Folding is on: some line heads a fold.
  bool headers = false;
  for (long line = 0; line < lines && !headers; line++)
    headers =
        (Send(GTK_JARNEL_MSG_GETFOLDLEVEL, static_cast<unsigned long>(line)) & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG) != 0;
  EXPECT_TRUE(headers);

  // Edits at the top, in the view, and far below it, each changing the
  // fold structure of the lines after them; then a scroll to the middle
  // and a fold closed there.
  for (const long at : {0L, Send(GTK_JARNEL_MSG_POSITIONFROMLINE, 10), Send(GTK_JARNEL_MSG_POSITIONFROMLINE, lines / 2),
                        Send(GTK_JARNEL_MSG_POSITIONFROMLINE, lines - 2)}) {
    SendText(GTK_JARNEL_MSG_INSERTTEXT, static_cast<unsigned long>(at), "{\n");
    Send(GTK_JARNEL_MSG_COLOURISE, 0, -1);
    Settle();
    Send(GTK_JARNEL_MSG_SETSEL, static_cast<unsigned long>(at), at + 2);
    Send(GTK_JARNEL_MSG_CLEAR);
    Send(GTK_JARNEL_MSG_COLOURISE, 0, -1);
    Settle();
  }
  Send(GTK_JARNEL_MSG_GOTOLINE, static_cast<unsigned long>(lines / 2));
  Settle();
  for (long line = lines / 2; line < lines; line++) {
    if (Send(GTK_JARNEL_MSG_GETFOLDLEVEL, static_cast<unsigned long>(line)) & GTK_JARNEL_FOLD_LEVEL_HEADERFLAG) {
      Send(GTK_JARNEL_MSG_TOGGLEFOLD, static_cast<unsigned long>(line));
      break;
    }
  }
  Settle();
  EXPECT_EQ(Send(GTK_JARNEL_MSG_GETLENGTH), static_cast<long>(source.size()));
}

} // namespace
