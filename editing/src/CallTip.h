// The call tip: a small pop-up window under or above the caret with a text
// of one or more lines, one highlighted range and optional up and down
// arrows.
#ifndef JARNEL_CALLTIP_H
#define JARNEL_CALLTIP_H

#include "Surface.h"
#include "Window.h"

class CallTip {
  int highlightStart = 0;
  int highlightEnd = 0;
  char *text = nullptr;
  Font font;
  PRectangle upArrowRect;
  PRectangle downArrowRect;
  int rowHeight = 1;
  int textLeft = 0;
  int tabWidth = 0;
  bool usesStyle = false;
  bool showAbove = false;

  void DrawChunk(Surface *surface, int &x, const char *s, int posStart, int posEnd, int ybase, PRectangle rcClient,
                 bool highlighted, bool draw);
  int PaintContents(Surface *surfaceWindow, bool draw);
  bool IsTabCharacter(char ch) const { return tabWidth > 0 && ch == '\t'; }

public:
  static constexpr int insetX = 5;
  static constexpr int widthArrow = 14;
  static constexpr int borderHeight = 2;
  static constexpr int verticalOffset = 1;

  Window tipWindow;
  Window drawWindow;
  bool active = false;
  int startPosition = 0;
  ColourDesired backColour = ColourDesired(0xff, 0xff, 0xff);
  ColourDesired textColour = ColourDesired(0x80, 0x80, 0x80);
  ColourDesired highlightColour = ColourDesired(0, 0, 0x80);
  ColourDesired shadeColour = ColourDesired(0, 0, 0);
  ColourDesired lightColour = ColourDesired(0xc0, 0xc0, 0xc0);
  int codePage = 0;
  int clickedArrow = 0;

  CallTip() = default;
  CallTip(const CallTip &) = delete;
  CallTip &operator=(const CallTip &) = delete;
  ~CallTip();

  // Starts a tip for position with its text at pt (the caret's point in
  // the parent window, the caret line textHeight high); answers the
  // rectangle its window must take in the parent's coordinates.
  PRectangle CallTipStart(int position, Point pt, int textHeight, const char *defn, const char *faceName, int size,
                          int codePage_, int characterSet, int technology, Window &parent);
  void PaintCT(Surface *surfaceWindow);
  // Records which arrow pt hit: 1 up, 2 down, 0 neither.
  void MouseClick(Point pt);
  void CallTipCancel();
  void SetHighlight(int start, int end);
  void SetTabSize(int width) {
    tabWidth = width;
    usesStyle = true;
  }
  void SetPosition(bool above) { showAbove = above; }
  void SetForeBack(ColourDesired fore, ColourDesired back) {
    backColour = back;
    textColour = fore;
  }
  bool UseStyleCallTip() const { return usesStyle; }
  int NextTabPos(int x) const;
  const char *Text() const { return text; }
  int HighlightStart() const { return highlightStart; }
  int HighlightEnd() const { return highlightEnd; }
  PRectangle UpArrow() const { return upArrowRect; }
  PRectangle DownArrow() const { return downArrowRect; }
};

#endif
