// Markdown text: headers, list items, block quotes, rules, code blocks and
// spans, strong, emphasised and struck-out text, and links.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"

namespace {

enum {
  MD_DEFAULT = 0, MD_LINE_BEGIN = 1, MD_STRONG1 = 2, MD_STRONG2 = 3, MD_EM1 = 4, MD_EM2 = 5, MD_HEADER1 = 6,
  MD_PRECHAR = 12, MD_ULIST_ITEM = 13, MD_OLIST_ITEM = 14, MD_BLOCKQUOTE = 15, MD_STRIKEOUT = 16, MD_HRULE = 17,
  MD_LINK = 18, MD_CODE = 19, MD_CODE2 = 20, MD_CODEBK = 21
};

bool IsNewline(int ch) {
  return ch == '\n' || ch == '\r';
}

// The character before is read from the document: at the start of a range
// the context has not seen it.
bool AtTermStart(StyleContext &sc) {
  return sc.currentPos == 0 || isspacechar(sc.GetRelative(-1));
}

// Whether the line before the cursor's line holds anything but blanks.
bool HasPrevLineContent(StyleContext &sc) {
  const int pos = static_cast<int>(sc.currentPos);
  int i = 0;
  while (--i + pos >= 0 && !IsNewline(sc.GetRelative(i))) {
  }
  // A carriage return and line feed end one line.
  if (i + pos >= 1 && sc.GetRelative(i) == '\n' && sc.GetRelative(i - 1) == '\r')
    i--;
  while (--i + pos >= 0) {
    const int ch = sc.GetRelative(i);
    if (IsNewline(ch))
      break;
    if (!IsASpaceOrTab(ch))
      return true;
  }
  return false;
}

// A run of the character at the cursor that reaches the line end, blanks
// allowed after it, becomes the given style.
bool FollowToLineEnd(int ch, int state, unsigned int endPos, StyleContext &sc) {
  unsigned int i = 0;
  while (sc.currentPos + i + 1 < endPos && sc.GetRelative(static_cast<int>(i) + 1) == ch)
    i++;
  i++;
  while (sc.currentPos + i < endPos && IsASpaceOrTab(sc.GetRelative(static_cast<int>(i))))
    i++;
  if (sc.currentPos + i >= endPos || IsNewline(sc.GetRelative(static_cast<int>(i)))) {
    sc.SetState(state);
    sc.Forward(static_cast<int>(i));
    sc.SetState(MD_LINE_BEGIN);
    return true;
  }
  return false;
}

// A header of the given style: its "#" marks, and "#" runs later on the line.
void SetStateAndZoom(int state, int length, int token, StyleContext &sc) {
  sc.SetState(state);
  sc.Forward(length);
  sc.SetState(MD_DEFAULT);
  if (!IsNewline(sc.ch))
    sc.Forward();
  bool started = false;
  while (sc.More() && !IsNewline(sc.ch)) {
    if (sc.ch == token && !started) {
      sc.SetState(state);
      started = true;
    } else if (sc.ch != token) {
      sc.SetState(MD_DEFAULT);
      started = false;
    }
    sc.Forward();
  }
  sc.SetState(MD_LINE_BEGIN);
}

// Three or more "-", "*" or "_" alone on a line under a blank line.
bool IsValidHrule(unsigned int endPos, StyleContext &sc) {
  int count = 1;
  unsigned int i = 0;
  for (;;) {
    ++i;
    const int c = sc.GetRelative(static_cast<int>(i));
    if (sc.currentPos + i >= endPos || IsNewline(c)) {
      if (count > 2 && !HasPrevLineContent(sc)) {
        sc.SetState(MD_HRULE);
        sc.Forward(static_cast<int>(i));
        sc.SetState(MD_LINE_BEGIN);
        return true;
      }
      sc.SetState(MD_DEFAULT);
      return false;
    }
    if (c == sc.ch) {
      ++count;
    } else if (!IsASpaceOrTab(c)) {
      sc.SetState(MD_DEFAULT);
      return false;
    }
  }
}

void ColouriseMarkdownDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  int precharCount = 0;
  // Examine the character under the cursor again, in the new state.
  bool freezeCursor = false;

  // A link is read whole and may hold line ends: resume before it.
  BackUpToResumableLine(styler, startPos, length, initStyle, [](int style, int) { return style != MD_LINK; });
  const unsigned int endPos = startPos + length;
  StyleContext sc(startPos, length, initStyle, styler);

  while (sc.More()) {
    if (sc.ch == '\\') {
      sc.Forward();
      continue;
    }
    freezeCursor = false;

    if (sc.state == MD_BLOCKQUOTE)
      sc.SetState(MD_LINE_BEGIN);

    if (sc.state == MD_CODE2) {
      if (sc.Match("``") && sc.GetRelative(-2) != ' ') {
        sc.Forward(2);
        sc.SetState(MD_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == MD_CODE) {
      if (sc.ch == '`' && sc.chPrev != ' ') {
        sc.ForwardSetState(MD_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == MD_STRONG1 || sc.state == MD_STRONG2 || sc.state == MD_STRIKEOUT) {
      const char *closer = sc.state == MD_STRONG1 ? "**" : sc.state == MD_STRONG2 ? "__" : "~~";
      if (sc.Match(closer) && sc.chPrev != ' ') {
        sc.Forward(2);
        sc.SetState(MD_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == MD_EM1 || sc.state == MD_EM2) {
      if (sc.ch == (sc.state == MD_EM1 ? '*' : '_') && sc.chPrev != ' ') {
        sc.ForwardSetState(MD_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == MD_CODEBK) {
      if (sc.atLineStart && sc.Match("~~~")) {
        while (sc.More() && !IsNewline(sc.ch))
          sc.Forward();
        sc.SetState(MD_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == MD_LINE_BEGIN) {
      if (sc.Match("######")) {
        SetStateAndZoom(MD_HEADER1 + 5, 6, '#', sc);
      } else if (sc.Match("#####")) {
        SetStateAndZoom(MD_HEADER1 + 4, 5, '#', sc);
      } else if (sc.Match("####")) {
        SetStateAndZoom(MD_HEADER1 + 3, 4, '#', sc);
      } else if (sc.Match("###")) {
        SetStateAndZoom(MD_HEADER1 + 2, 3, '#', sc);
      } else if (sc.Match("##")) {
        SetStateAndZoom(MD_HEADER1 + 1, 2, '#', sc);
      } else if (sc.ch == '#') {
        if (sc.chNext == '.' && IsASpaceOrTab(sc.GetRelative(2))) {
          // "#." numbers a list item.
          sc.SetState(MD_PRECHAR);
          precharCount = 0;
          freezeCursor = true;
        } else {
          SetStateAndZoom(MD_HEADER1, 1, '#', sc);
        }
      } else if (sc.Match("~~~")) {
        if (!HasPrevLineContent(sc)) {
          sc.SetState(MD_CODEBK);
        } else {
          sc.SetState(MD_DEFAULT);
          freezeCursor = true;
        }
      } else if (sc.ch == '=') {
        // A line of "=" under text underlines it as a header.
        sc.SetState(MD_LINE_BEGIN);
        if (!(HasPrevLineContent(sc) && FollowToLineEnd('=', MD_HEADER1, endPos, sc))) {
          sc.SetState(MD_DEFAULT);
          freezeCursor = true;
        }
      } else if (sc.ch == '-') {
        sc.SetState(MD_LINE_BEGIN);
        if (!(HasPrevLineContent(sc) && FollowToLineEnd('-', MD_HEADER1 + 1, endPos, sc))) {
          precharCount = 0;
          sc.SetState(MD_PRECHAR);
          freezeCursor = true;
        }
      } else if (IsNewline(sc.ch)) {
        // stays at a line begin
      } else {
        precharCount = 0;
        sc.SetState(MD_PRECHAR);
        freezeCursor = true;
      }
    } else if (sc.state >= MD_HEADER1 && sc.state <= MD_HEADER1 + 5) {
      if (IsNewline(sc.ch))
        sc.SetState(MD_LINE_BEGIN);
    } else if (sc.state == MD_PRECHAR) {
      if (sc.ch == '>' && precharCount < 5) {
        sc.SetState(MD_BLOCKQUOTE);
      } else {
        if ((sc.ch == '-' || sc.ch == '*' || sc.ch == '_') && IsValidHrule(endPos, sc)) {
          // the rule took the rest of the line
        } else if ((sc.ch == '-' || sc.ch == '*' || sc.ch == '+') && IsASpaceOrTab(sc.chNext)) {
          sc.SetState(MD_ULIST_ITEM);
          sc.ForwardSetState(MD_DEFAULT);
          freezeCursor = true;
        } else if (IsADigit(sc.ch)) {
          int digitCount = 0;
          while (IsADigit(sc.GetRelative(++digitCount))) {
          }
          if (sc.GetRelative(digitCount) == '.' && IsASpaceOrTab(sc.GetRelative(digitCount + 1))) {
            sc.SetState(MD_OLIST_ITEM);
            sc.Forward(digitCount + 1);
            sc.SetState(MD_DEFAULT);
          } else {
            sc.SetState(MD_DEFAULT);
          }
          freezeCursor = true;
        } else if (sc.ch == '#' && sc.chNext == '.' && IsASpaceOrTab(sc.GetRelative(2))) {
          sc.SetState(MD_OLIST_ITEM);
          sc.Forward(2);
          sc.SetState(MD_DEFAULT);
          freezeCursor = true;
        } else if (sc.ch != ' ' || precharCount > 2) {
          sc.SetState(MD_DEFAULT);
          freezeCursor = true;
        } else {
          ++precharCount;
        }
      }
    } else if (sc.state == MD_DEFAULT) {
      if (sc.atLineStart && sc.ch == '#') {
        sc.SetState(MD_LINE_BEGIN);
        freezeCursor = true;
      } else if (sc.Match("![") || sc.ch == '[') {
        // Bracketed text, then a "(target)" or, after at most one
        // character, a "[reference]".
        const int len = static_cast<int>(endPos - sc.currentPos);
        int i = 0;
        int j = 0;
        int k = 0;
        while (i < len && (sc.GetRelative(++i) != ']' || sc.GetRelative(i - 1) == '\\')) {
        }
        if (i < len && sc.GetRelative(i) == ']') {
          j = i;
          if (sc.GetRelative(++i) == '(') {
            while (i < len && (sc.GetRelative(++i) != ')' || sc.GetRelative(i - 1) == '\\')) {
            }
            if (i < len && sc.GetRelative(i) == ')')
              k = i;
          } else if (sc.GetRelative(i) == '[' || sc.GetRelative(++i) == '[') {
            while (i < len && (sc.GetRelative(++i) != ']' || sc.GetRelative(i - 1) == '\\')) {
            }
            if (i < len && sc.GetRelative(i) == ']')
              k = i;
          }
        }
        if (j) {
          sc.SetState(MD_LINK);
          sc.Forward(k ? k : j);
          sc.ForwardSetState(MD_DEFAULT);
          freezeCursor = true;
        }
      } else if (sc.Match("``") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(MD_CODE2);
        sc.Forward();
      } else if (sc.ch == '`' && sc.chNext != ' ' && AtTermStart(sc)) {
        sc.SetState(MD_CODE);
      } else if (sc.Match("**") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(MD_STRONG1);
        sc.Forward();
      } else if (sc.Match("__") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(MD_STRONG2);
        sc.Forward();
      } else if (sc.ch == '*' && sc.chNext != ' ' && AtTermStart(sc)) {
        sc.SetState(MD_EM1);
      } else if (sc.ch == '_' && sc.chNext != ' ' && AtTermStart(sc)) {
        sc.SetState(MD_EM2);
      } else if (sc.Match("~~") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(MD_STRIKEOUT);
        sc.Forward();
      } else if (IsNewline(sc.ch)) {
        sc.SetState(MD_LINE_BEGIN);
      }
    }

    if (!freezeCursor)
      sc.Forward();
  }
  sc.Complete();
}

} // namespace

LexerModule lmMarkdown(98, ColouriseMarkdownDoc, "markdown");
