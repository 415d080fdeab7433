// Markdown text: headers, list items, block quotes, rules, code blocks and
// spans, strong, emphasised and struck-out text, and links.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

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
    sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
    return true;
  }
  return false;
}

// A header of the given style: its "#" marks, and "#" runs later on the line.
void SetStateAndZoom(int state, int length, int token, StyleContext &sc) {
  sc.SetState(state);
  sc.Forward(length);
  sc.SetState(JARNEL_MARKDOWN_DEFAULT);
  if (!IsNewline(sc.ch))
    sc.Forward();
  bool started = false;
  while (sc.More() && !IsNewline(sc.ch)) {
    if (sc.ch == token && !started) {
      sc.SetState(state);
      started = true;
    } else if (sc.ch != token) {
      sc.SetState(JARNEL_MARKDOWN_DEFAULT);
      started = false;
    }
    sc.Forward();
  }
  sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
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
        sc.SetState(JARNEL_MARKDOWN_HRULE);
        sc.Forward(static_cast<int>(i));
        sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
        return true;
      }
      sc.SetState(JARNEL_MARKDOWN_DEFAULT);
      return false;
    }
    if (c == sc.ch) {
      ++count;
    } else if (!IsASpaceOrTab(c)) {
      sc.SetState(JARNEL_MARKDOWN_DEFAULT);
      return false;
    }
  }
}

void ColouriseMarkdownDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  int precharCount = 0;
  // Examine the character under the cursor again, in the new state.
  bool freezeCursor = false;

  // A link is read whole and may hold line ends: resume before it.
  BackUpToResumableLine(styler, startPos, length, initStyle,
                        [](int style, int) { return style != JARNEL_MARKDOWN_LINK; });
  const unsigned int endPos = startPos + length;
  StyleContext sc(startPos, length, initStyle, styler);

  while (sc.More()) {
    if (sc.ch == '\\') {
      sc.Forward();
      continue;
    }
    freezeCursor = false;

    if (sc.state == JARNEL_MARKDOWN_BLOCKQUOTE)
      sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);

    if (sc.state == JARNEL_MARKDOWN_CODE2) {
      if (sc.Match("``") && sc.GetRelative(-2) != ' ') {
        sc.Forward(2);
        sc.SetState(JARNEL_MARKDOWN_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == JARNEL_MARKDOWN_CODE) {
      if (sc.ch == '`' && sc.chPrev != ' ') {
        sc.ForwardSetState(JARNEL_MARKDOWN_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == JARNEL_MARKDOWN_STRONG1 || sc.state == JARNEL_MARKDOWN_STRONG2 ||
               sc.state == JARNEL_MARKDOWN_STRIKEOUT) {
      const char *closer = sc.state == JARNEL_MARKDOWN_STRONG1   ? "**"
                           : sc.state == JARNEL_MARKDOWN_STRONG2 ? "__"
                                                                 : "~~";
      if (sc.Match(closer) && sc.chPrev != ' ') {
        sc.Forward(2);
        sc.SetState(JARNEL_MARKDOWN_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == JARNEL_MARKDOWN_EM1 || sc.state == JARNEL_MARKDOWN_EM2) {
      if (sc.ch == (sc.state == JARNEL_MARKDOWN_EM1 ? '*' : '_') && sc.chPrev != ' ') {
        sc.ForwardSetState(JARNEL_MARKDOWN_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == JARNEL_MARKDOWN_CODEBK) {
      if (sc.atLineStart && sc.Match("~~~")) {
        while (sc.More() && !IsNewline(sc.ch))
          sc.Forward();
        sc.SetState(JARNEL_MARKDOWN_DEFAULT);
        freezeCursor = true;
      }
    } else if (sc.state == JARNEL_MARKDOWN_LINE_BEGIN) {
      if (sc.Match("######")) {
        SetStateAndZoom(JARNEL_MARKDOWN_HEADER6, 6, '#', sc);
      } else if (sc.Match("#####")) {
        SetStateAndZoom(JARNEL_MARKDOWN_HEADER5, 5, '#', sc);
      } else if (sc.Match("####")) {
        SetStateAndZoom(JARNEL_MARKDOWN_HEADER4, 4, '#', sc);
      } else if (sc.Match("###")) {
        SetStateAndZoom(JARNEL_MARKDOWN_HEADER3, 3, '#', sc);
      } else if (sc.Match("##")) {
        SetStateAndZoom(JARNEL_MARKDOWN_HEADER2, 2, '#', sc);
      } else if (sc.ch == '#') {
        if (sc.chNext == '.' && IsASpaceOrTab(sc.GetRelative(2))) {
          // "#." numbers a list item.
          sc.SetState(JARNEL_MARKDOWN_PRECHAR);
          precharCount = 0;
          freezeCursor = true;
        } else {
          SetStateAndZoom(JARNEL_MARKDOWN_HEADER1, 1, '#', sc);
        }
      } else if (sc.Match("~~~")) {
        if (!HasPrevLineContent(sc)) {
          sc.SetState(JARNEL_MARKDOWN_CODEBK);
        } else {
          sc.SetState(JARNEL_MARKDOWN_DEFAULT);
          freezeCursor = true;
        }
      } else if (sc.ch == '=') {
        // A line of "=" under text underlines it as a header.
        sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
        if (!(HasPrevLineContent(sc) && FollowToLineEnd('=', JARNEL_MARKDOWN_HEADER1, endPos, sc))) {
          sc.SetState(JARNEL_MARKDOWN_DEFAULT);
          freezeCursor = true;
        }
      } else if (sc.ch == '-') {
        sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
        if (!(HasPrevLineContent(sc) && FollowToLineEnd('-', JARNEL_MARKDOWN_HEADER2, endPos, sc))) {
          precharCount = 0;
          sc.SetState(JARNEL_MARKDOWN_PRECHAR);
          freezeCursor = true;
        }
      } else if (IsNewline(sc.ch)) {
        // stays at a line begin
      } else {
        precharCount = 0;
        sc.SetState(JARNEL_MARKDOWN_PRECHAR);
        freezeCursor = true;
      }
    } else if (sc.state >= JARNEL_MARKDOWN_HEADER1 && sc.state <= JARNEL_MARKDOWN_HEADER6) {
      if (IsNewline(sc.ch))
        sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
    } else if (sc.state == JARNEL_MARKDOWN_PRECHAR) {
      if (sc.ch == '>' && precharCount < 5) {
        sc.SetState(JARNEL_MARKDOWN_BLOCKQUOTE);
      } else {
        if ((sc.ch == '-' || sc.ch == '*' || sc.ch == '_') && IsValidHrule(endPos, sc)) {
          // the rule took the rest of the line
        } else if ((sc.ch == '-' || sc.ch == '*' || sc.ch == '+') && IsASpaceOrTab(sc.chNext)) {
          sc.SetState(JARNEL_MARKDOWN_ULIST_ITEM);
          sc.ForwardSetState(JARNEL_MARKDOWN_DEFAULT);
          freezeCursor = true;
        } else if (IsADigit(sc.ch)) {
          int digitCount = 0;
          while (IsADigit(sc.GetRelative(++digitCount))) {
          }
          if (sc.GetRelative(digitCount) == '.' && IsASpaceOrTab(sc.GetRelative(digitCount + 1))) {
            sc.SetState(JARNEL_MARKDOWN_OLIST_ITEM);
            sc.Forward(digitCount + 1);
            sc.SetState(JARNEL_MARKDOWN_DEFAULT);
          } else {
            sc.SetState(JARNEL_MARKDOWN_DEFAULT);
          }
          freezeCursor = true;
        } else if (sc.ch == '#' && sc.chNext == '.' && IsASpaceOrTab(sc.GetRelative(2))) {
          sc.SetState(JARNEL_MARKDOWN_OLIST_ITEM);
          sc.Forward(2);
          sc.SetState(JARNEL_MARKDOWN_DEFAULT);
          freezeCursor = true;
        } else if (sc.ch != ' ' || precharCount > 2) {
          sc.SetState(JARNEL_MARKDOWN_DEFAULT);
          freezeCursor = true;
        } else {
          ++precharCount;
        }
      }
    } else if (sc.state == JARNEL_MARKDOWN_DEFAULT) {
      if (sc.atLineStart && sc.ch == '#') {
        sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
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
          sc.SetState(JARNEL_MARKDOWN_LINK);
          sc.Forward(k ? k : j);
          sc.ForwardSetState(JARNEL_MARKDOWN_DEFAULT);
          freezeCursor = true;
        }
      } else if (sc.Match("``") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(JARNEL_MARKDOWN_CODE2);
        sc.Forward();
      } else if (sc.ch == '`' && sc.chNext != ' ' && AtTermStart(sc)) {
        sc.SetState(JARNEL_MARKDOWN_CODE);
      } else if (sc.Match("**") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(JARNEL_MARKDOWN_STRONG1);
        sc.Forward();
      } else if (sc.Match("__") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(JARNEL_MARKDOWN_STRONG2);
        sc.Forward();
      } else if (sc.ch == '*' && sc.chNext != ' ' && AtTermStart(sc)) {
        sc.SetState(JARNEL_MARKDOWN_EM1);
      } else if (sc.ch == '_' && sc.chNext != ' ' && AtTermStart(sc)) {
        sc.SetState(JARNEL_MARKDOWN_EM2);
      } else if (sc.Match("~~") && sc.GetRelative(2) != ' ' && AtTermStart(sc)) {
        sc.SetState(JARNEL_MARKDOWN_STRIKEOUT);
        sc.Forward();
      } else if (IsNewline(sc.ch)) {
        sc.SetState(JARNEL_MARKDOWN_LINE_BEGIN);
      }
    }

    if (!freezeCursor)
      sc.Forward();
  }
  sc.Complete();
}

} // namespace

LexerModule lmMarkdown(98, ColouriseMarkdownDoc, "markdown");
