// A headless host of the editor layer with lists, call tips and lexers: its
// windows, the call tip's window and the list box record what is done to
// them.  A test binary using it defines the list box and menu of its
// platform with JARNEL_TEST_POPUPS.
#ifndef JARNEL_BASE_HOST_H
#define JARNEL_BASE_HOST_H

#include <string>
#include <vector>

#include "JarnelBase.h"
#include "editor-host.h"

// A list box holding its items in memory; its window is a RecordedWindow.
class TestListBox : public ListBox {
public:
  struct Item {
    std::string text;
    int type;
  };
  std::vector<Item> items;
  int selection = -1;
  int visibleRows = 5;
  int aveCharWidth = 8;
  int lineHeight = 15;
  RecordedWindow window;
  void (*doubleClickAction)(void *) = nullptr;
  void *doubleClickData = nullptr;

  void SetFont(Font &) override {}
  void Create(Window &, int, Point, int lineHeight_, bool, int) override {
    lineHeight = lineHeight_;
    window.calls.emplace_back("Create");
    wid = &window;
  }
  void SetAverageCharWidth(int width) override { aveCharWidth = width; }
  void SetVisibleRows(int rows) override { visibleRows = rows; }
  int GetVisibleRows() const override { return visibleRows; }
  // As wide as the longest item and as high as the shown rows.
  PRectangle GetDesiredRect() override {
    size_t widest = 0;
    for (const Item &item : items)
      widest = std::max(widest, item.text.size());
    const int rows = std::min(static_cast<int>(items.size()), visibleRows);
    return PRectangle(0, 0, static_cast<XYPOSITION>(static_cast<int>(widest) * aveCharWidth + 10),
                      static_cast<XYPOSITION>(rows * lineHeight));
  }
  int CaretFromEdge() override { return 4; }
  void Clear() override {
    items.clear();
    selection = -1;
  }
  void Append(const char *s, int type = -1) override { items.push_back({s, type}); }
  int Length() override { return static_cast<int>(items.size()); }
  void Select(int n) override { selection = n < static_cast<int>(items.size()) ? n : -1; }
  int GetSelection() override { return selection; }
  int Find(const char *prefix) override {
    for (size_t i = 0; i < items.size(); i++)
      if (items[i].text.rfind(prefix, 0) == 0)
        return static_cast<int>(i);
    return -1;
  }
  void GetValue(int n, char *value, int len) override {
    if (n < 0 || n >= static_cast<int>(items.size()) || len <= 0) {
      if (len > 0)
        value[0] = '\0';
      return;
    }
    const std::string &text = items[static_cast<size_t>(n)].text;
    const size_t count = std::min(text.size(), static_cast<size_t>(len - 1));
    text.copy(value, count);
    value[count] = '\0';
  }
  void RegisterImage(int, const char *) override {}
  void RegisterRGBAImage(int, int, int, const unsigned char *) override {}
  void ClearRegisteredImages() override {}
  void SetDoubleClickAction(void (*action)(void *), void *data) override {
    doubleClickAction = action;
    doubleClickData = data;
  }
  // Items separated by separator, each with an optional type after typesep.
  void SetList(const char *list, char separator, char typesep) override {
    Clear();
    std::string item;
    const std::string text = list;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(separator, start);
      if (end == std::string::npos)
        end = text.size();
      item = text.substr(start, end - start);
      int type = -1;
      const size_t sep = item.find(typesep);
      if (sep != std::string::npos) {
        type = std::atoi(item.c_str() + sep + 1);
        item.resize(sep);
      }
      if (!item.empty())
        Append(item.c_str(), type);
      start = end + 1;
    }
  }
};

#define JARNEL_TEST_POPUPS                                                                                             \
  ListBox *ListBox::Allocate() {                                                                                       \
    return new TestListBox();                                                                                          \
  }                                                                                                                    \
  void Menu::Destroy() {                                                                                               \
    mid = nullptr;                                                                                                     \
  }

class HeadlessBase : public JarnelBase {
public:
  std::vector<ZoqNotification> notifications;
  // Texts of the list and selection notifications, kept past the emission.
  std::vector<std::string> notifiedTexts;
  RecordedWindow window;
  RecordedWindow tipWindow;
  std::vector<std::string> calls;
  // Run for each notification, after it is recorded.
  void (*onNotify)(HeadlessBase &, const ZoqNotification &) = nullptr;

  HeadlessBase() {
    TestSurface::Install();
    static RecordingWindowOperations operations(
        [](Editor *editor, unsigned int message, unsigned long wParam, long lParam) {
          return static_cast<HeadlessBase *>(editor)->Send(message, wParam, lParam);
        });
    Window::SetOperations(&operations);
    window.receiver = this;
    mainWindow = &window;
  }
  // The tip's window is a member of this host: it goes first.
  ~HeadlessBase() override { ct.CallTipCancel(); }
  HeadlessBase(const HeadlessBase &) = delete;
  HeadlessBase &operator=(const HeadlessBase &) = delete;
  long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return WndProc(message, wParam, lParam);
  }
  long Send(unsigned int message, unsigned long wParam, const char *text) {
    return WndProc(message, wParam, reinterpret_cast<long>(text));
  }
  long SendPair(unsigned int message, const char *key, const char *value) {
    return WndProc(message, reinterpret_cast<unsigned long>(key), reinterpret_cast<long>(value));
  }
  std::string Text() {
    const long length = Send(msgGetLength);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Send(msgGetText, static_cast<unsigned long>(length) + 1, reinterpret_cast<long>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
  }
  // Sets the text and puts the caret at its end.
  void SetTextAtEnd(const char *text) {
    Send(msgSetText, 0, text);
    Send(msgEmptyUndoBuffer);
    Send(msgGotoPos, static_cast<unsigned long>(Send(msgGetLength)));
  }
  void Type(const char *s) {
    for (; *s; s++)
      AddCharUTF(s, 1);
  }
  void Press(Point pt) { ButtonDown(pt, 0, false, false, false); }
  int Caret() const { return selection.MainCaret(); }
  Document *Doc() { return pdoc; }
  TestListBox &List() { return *static_cast<TestListBox *>(ac.lb); }
  CallTip &Tip() { return ct; }
  ViewStyle &Style() {
    RefreshStyleData();
    return vs;
  }
  int Count(int code) const {
    int n = 0;
    for (const ZoqNotification &zn : notifications)
      if (zn.code == code)
        n++;
    return n;
  }
  void ClickTip(Point pt) {
    ct.MouseClick(pt);
    CallTipClick();
  }
  void SetClient(PRectangle rc) { window.client = rc; }

protected:
  void Initialise() override {}
  void Copy() override {}
  void Paste() override {}
  void ClaimSelection() override {}
  void SetVerticalScrollPos() override {}
  void SetHorizontalScrollPos() override {}
  bool ModifyScrollBars(int, int) override { return false; }
  void SetTicking(bool) override {}
  void SetMouseCapture(bool) override {}
  bool HaveMouseCapture() override { return false; }
  void NotifyChange() override {}
  void NotifyParent(ZoqNotification zn) override {
    notifications.push_back(zn);
    notifiedTexts.emplace_back(zn.text && (zn.code == 2014 || zn.code == 2022) ? zn.text : "");
    if (onNotify)
      onNotify(*this, zn);
  }
  void CopyToClipboard(const SelectionText &) override {}
  long DefWndProc(unsigned int message, unsigned long, long) override {
    calls.push_back("DefWndProc " + std::to_string(message));
    return 0;
  }
  void CreateCallTipWindow(PRectangle rc) override {
    calls.push_back("CreateCallTipWindow " + RectText(rc));
    tipWindow.client = PRectangle(0, 0, rc.Width(), rc.Height());
    ct.tipWindow = &tipWindow;
  }
  void AddToPopUp(const char *, int, bool) override {}
};

#endif
