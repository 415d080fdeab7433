// Windows, the list box and the menu under a private Xvfb display.
#include <gtest/gtest.h>

#include "PlatGTK.h"
#include "Platform.h"
#include "Window.h"
#include "xvfb-environment.h"

namespace {

test_support::XvfbEnvironment *xvfb = static_cast<test_support::XvfbEnvironment *>(
    ::testing::AddGlobalTestEnvironment(new test_support::XvfbEnvironment));

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb->ready) << "no X display from Xvfb";
    Platform_Initialise();
  }
  void TearDown() override { Platform_Finalise(); }

  static void Pump() {
    while (gtk_events_pending())
      gtk_main_iteration();
  }
};

TEST_F(WindowTest, PositionAndCursor) {
  Window none;
  EXPECT_TRUE(none.GetPosition() == PRectangle(0, 0, 1000, 1000));

  Window w;
  w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  w.Show();
  Pump();
  w.SetPosition(PRectangle(0, 0, 15, 40));
  EXPECT_EQ(w.GetPosition().right, 1000);
  w.SetPosition(PRectangle(0, 0, 200, 100));
  EXPECT_EQ(w.GetPosition().right, 200);
  EXPECT_EQ(w.GetPosition().bottom, 100);
  w.SetCursor(static_cast<Window::Cursor>(5));
  EXPECT_EQ(w.CurrentCursor(), Window::cursorArrow);
  w.SetCursor(Window::cursorText);
  EXPECT_EQ(w.CurrentCursor(), Window::cursorText);
  w.SetTitle("edit");
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w.GetID())), "edit");
  const PRectangle monitor = w.GetMonitorRect(Point(0, 0));
  EXPECT_GT(monitor.Width(), 0);
  // Redraws are queued on the widget; a widget that is no editor answers no messages.
  w.InvalidateRectangle(PRectangle(0, 0, 10, 10));
  w.InvalidateAll();
  Pump();
  EXPECT_EQ(Platform::SendJarnel(w.GetID(), 2006), 0);
  w.Destroy();
  EXPECT_FALSE(w.Created());
}

TEST_F(WindowTest, ListBoxItems) {
  Window parent;
  std::unique_ptr<ListBox> lb(ListBox::Allocate());
  lb->Create(parent, 0, Point(), 10, true, 0);
  lb->SetList("alpha?1 beta gamma?12", ' ', '?');
  ASSERT_EQ(lb->Length(), 3);
  char value[20];
  lb->GetValue(0, value, sizeof(value));
  EXPECT_STREQ(value, "alpha");
  lb->GetValue(2, value, 4);
  EXPECT_STREQ(value, "gam");
  lb->GetValue(7, value, sizeof(value));
  EXPECT_STREQ(value, "");
  EXPECT_EQ(lb->Find("be"), 1);
  EXPECT_EQ(lb->Find("Be"), -1);
  lb->Select(2);
  EXPECT_EQ(lb->GetSelection(), 2);
  lb->Select(-1);
  EXPECT_EQ(lb->GetSelection(), -1);

  lb->SetList("a b ", ' ', '?');
  ASSERT_EQ(lb->Length(), 3);
  lb->GetValue(2, value, sizeof(value));
  EXPECT_STREQ(value, "");
  lb->Destroy();
}

TEST_F(WindowTest, ListBoxDesiredSize) {
  Window parent;
  std::unique_ptr<ListBox> lb(ListBox::Allocate());
  lb->Create(parent, 0, Point(), 10, true, 0);
  lb->SetAverageCharWidth(7);
  lb->SetList("abcde", ' ', '?');
  EXPECT_EQ(lb->GetDesiredRect().right, 108);
  std::string many;
  for (int i = 0; i < 20; i++)
    many += "abcde ";
  many.pop_back();
  lb->SetList(many.c_str(), ' ', '?');
  EXPECT_EQ(lb->GetDesiredRect().right, 124);
  lb->SetList("a b c", ' ', '?');
  const XYPOSITION threeRows = lb->GetDesiredRect().bottom;
  lb->Clear();
  const XYPOSITION fiveRows = lb->GetDesiredRect().bottom;
  EXPECT_GT(fiveRows, threeRows);

  const unsigned char pixels[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  lb->RegisterRGBAImage(3, 2, 2, pixels);
  lb->Append("img", 3);
  EXPECT_EQ(lb->CaretFromEdge(), 4 + 2);
  lb->Destroy();
}

TEST_F(WindowTest, MenuStaysOnScreen) {
  Menu menu;
  menu.CreatePopUp();
  ASSERT_NE(menu.GetID(), nullptr);
  const Point placed = PlacePopUp(Point(1014, 10), 100, 50, 1024, 768);
  EXPECT_EQ(placed.x, 924);
  EXPECT_EQ(placed.y, 10);
  menu.Destroy();
  EXPECT_EQ(menu.GetID(), nullptr);
}

} // namespace
