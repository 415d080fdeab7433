// Txt2tags markup: titles, lists, quotes, separators, inline marks, links,
// table cells, code, comments, settings and processing lines.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsNewline(int ch) {
  return ch == '\n' || ch == '\r';
}

// Whether the line before the current one has anything but blanks.
bool HasPrevLineContent(StyleContext &sc) {
  int i = 0;
  while (static_cast<int>(sc.currentPos) + --i >= 0 && !IsNewline(sc.GetRelative(i))) {
  }
  while (static_cast<int>(sc.currentPos) + --i >= 0) {
    if (IsNewline(sc.GetRelative(i)))
      break;
    if (!IsASpaceOrTab(sc.GetRelative(i)))
      return true;
  }
  return false;
}

// A line that holds nothing more after "%" marks and blanks ends here: the
// run takes the state, and the line end starts a new line.
bool FollowToLineEnd(int c, int state, unsigned int endPos, StyleContext &sc) {
  // A line with nothing after its "%" ends at its line end too.
  if (IsNewline(sc.ch)) {
    sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
    return true;
  }
  unsigned int i = 0;
  while (sc.GetRelative(++i) == c && sc.currentPos + i < endPos) {
  }
  while (IsASpaceOrTab(sc.GetRelative(i)) && sc.currentPos + i < endPos)
    ++i;
  if (IsNewline(sc.GetRelative(i)) || sc.currentPos + i >= endPos) {
    sc.Forward(i);
    sc.ChangeState(state);
    sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
    return true;
  }
  return false;
}

// From "[" (or "!["): the text to the first "]" on the line, with an
// address in parentheses or brackets after it on the same line.
bool MatchLink(unsigned int endPos, StyleContext &sc) {
  const int len = static_cast<int>(endPos - sc.currentPos);
  auto findClose = [&](int i, int close) {
    while (i < len) {
      const int c = sc.GetRelative(++i);
      if (IsNewline(c) || (c == close && sc.GetRelative(i - 1) != '\\'))
        break;
    }
    return i;
  };
  int i = findClose(0, ']');
  if (sc.GetRelative(i) != ']' || i <= 1)
    return false;
  const int j = i;
  int k = 0;
  if (sc.GetRelative(i + 1) == '(') {
    i = findClose(i + 1, ')');
    if (sc.GetRelative(i) == ')')
      k = i;
  } else if (sc.GetRelative(i + 1) == '[' || (!IsNewline(sc.GetRelative(i + 1)) && sc.GetRelative(i + 2) == '[')) {
    i = findClose(sc.GetRelative(i + 1) == '[' ? i + 1 : i + 2, ']');
    if (sc.GetRelative(i) == ']')
      k = i;
  }
  sc.SetState(JARNEL_TXT2TAGS_LINK);
  sc.Forward(k ? k : j);
  sc.ForwardSetState(JARNEL_TXT2TAGS_DEFAULT);
  return true;
}

void ColouriseTxt2tagsDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  int precharCount = 0;
  // The document starts at the beginning of a line.
  if (startPos == 0)
    initStyle = JARNEL_TXT2TAGS_LINE_BEGIN;
  StyleContext sc(startPos, length, initStyle, styler);

  while (sc.More()) {
    if (sc.ch == '\\') {
      sc.Forward();
      if (!sc.More())
        break;
    }

    if (sc.state == JARNEL_TXT2TAGS_OPTION || sc.state == JARNEL_TXT2TAGS_POSTPROC ||
        sc.state == JARNEL_TXT2TAGS_PREPROC || sc.state == JARNEL_TXT2TAGS_COMMENT) {
      if (FollowToLineEnd('%', sc.state, endPos, sc))
        continue;
    }

    switch (sc.state) {
    case JARNEL_TXT2TAGS_LINE_BEGIN:
      if (sc.Match("======") || sc.Match("++++++")) {
        sc.SetState(JARNEL_TXT2TAGS_HEADER6);
        sc.Forward();
      } else if (sc.Match("=====") || sc.Match("+++++")) {
        sc.SetState(JARNEL_TXT2TAGS_HEADER5);
        sc.Forward();
      } else if (sc.Match("====") || sc.Match("++++")) {
        sc.SetState(JARNEL_TXT2TAGS_HEADER4);
        sc.Forward();
      } else if (sc.Match("===") || sc.Match("+++")) {
        sc.SetState(JARNEL_TXT2TAGS_HEADER3);
        sc.Forward();
      } else if (sc.Match("==") || sc.Match("++")) {
        sc.SetState(JARNEL_TXT2TAGS_HEADER2);
        sc.Forward();
      } else if (sc.Match("=.") && IsASpaceOrTab(sc.GetRelative(2))) {
        sc.SetState(JARNEL_TXT2TAGS_PRECHAR);
        precharCount = 0;
      } else if (sc.ch == '=') {
        sc.SetState(JARNEL_TXT2TAGS_HEADER1);
        sc.Forward();
      } else if (sc.Match("+ ") && IsASpaceOrTab(sc.GetRelative(2))) {
        sc.SetState(JARNEL_TXT2TAGS_OLIST_ITEM);
        sc.Forward(2);
        sc.SetState(JARNEL_TXT2TAGS_DEFAULT);
      } else if (sc.ch == '+') {
        sc.SetState(JARNEL_TXT2TAGS_HEADER1);
        sc.Forward();
      } else if (sc.Match("```")) {
        sc.SetState(HasPrevLineContent(sc) ? JARNEL_TXT2TAGS_DEFAULT : JARNEL_TXT2TAGS_CODEBK);
      } else if (sc.Match("%!preproc")) {
        sc.SetState(JARNEL_TXT2TAGS_PREPROC);
      } else if (sc.Match("%!postproc")) {
        sc.SetState(JARNEL_TXT2TAGS_POSTPROC);
      } else if (sc.Match("%!")) {
        sc.SetState(JARNEL_TXT2TAGS_OPTION);
      } else if (IsNewline(sc.ch)) {
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
      } else if (sc.ch == '%') {
        sc.SetState(JARNEL_TXT2TAGS_COMMENT);
      } else if (sc.ch == ':') {
        sc.SetState(JARNEL_TXT2TAGS_OLIST_ITEM);
        sc.ForwardSetState(JARNEL_TXT2TAGS_PRECHAR);
        precharCount = 0;
      } else {
        sc.SetState(JARNEL_TXT2TAGS_PRECHAR);
        precharCount = 0;
      }
      break;
    case JARNEL_TXT2TAGS_STRONG1:
    case JARNEL_TXT2TAGS_STRIKEOUT:
      if (IsNewline(sc.ch)) {
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
      } else if (sc.Match(sc.state == JARNEL_TXT2TAGS_STRONG1 ? "**" : "--") && !IsASpaceOrTab(sc.chPrev)) {
        sc.Forward(2);
        sc.SetState(JARNEL_TXT2TAGS_DEFAULT);
      }
      break;
    case JARNEL_TXT2TAGS_EM1:
    case JARNEL_TXT2TAGS_EM2:
      if (IsNewline(sc.ch)) {
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
      } else if (sc.Match(sc.state == JARNEL_TXT2TAGS_EM1 ? "//" : "__") && !IsASpaceOrTab(sc.chPrev)) {
        sc.Forward(2);
        sc.SetState(JARNEL_TXT2TAGS_DEFAULT);
      }
      break;
    case JARNEL_TXT2TAGS_CODE:
      if (IsNewline(sc.ch)) {
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
      } else if (sc.ch == '|' && !IsASpaceOrTab(sc.chPrev)) {
        sc.ForwardSetState(JARNEL_TXT2TAGS_DEFAULT);
      }
      break;
    case JARNEL_TXT2TAGS_CODE2:
      if (IsNewline(sc.ch)) {
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
      } else if (sc.Match("``") && !IsASpaceOrTab(sc.GetRelative(-2))) {
        sc.Forward(2);
        sc.SetState(JARNEL_TXT2TAGS_DEFAULT);
      }
      break;
    case JARNEL_TXT2TAGS_CODEBK:
      // A code block runs over lines to the next line starting "```".
      if (sc.atLineStart && sc.Match("```")) {
        unsigned int i = 1;
        while (!IsNewline(sc.GetRelative(i)) && sc.currentPos + i < endPos)
          i++;
        sc.Forward(i);
        sc.SetState(JARNEL_TXT2TAGS_DEFAULT);
      }
      break;
    default:
      if (sc.state >= JARNEL_TXT2TAGS_HEADER1 && sc.state <= JARNEL_TXT2TAGS_HEADER6 && IsNewline(sc.ch))
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
      break;
    }

    if (sc.state == JARNEL_TXT2TAGS_PRECHAR) {
      if (precharCount <= 4 && sc.Match("\"\"\"")) {
        // A quote marker; what follows it begins the line anew.
        sc.SetState(JARNEL_TXT2TAGS_BLOCKQUOTE);
        sc.Forward(3);
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
        continue;
      }
      if (sc.ch == '-') {
        // A separator: 20 or more "-" alone on a line after a blank line.
        int dashes = 0;
        unsigned int i = 0;
        while (sc.currentPos + i < endPos && (sc.GetRelative(i) == '-' || IsASpaceOrTab(sc.GetRelative(i)))) {
          if (sc.GetRelative(i) == '-')
            dashes++;
          i++;
        }
        if ((IsNewline(sc.GetRelative(i)) || sc.currentPos + i >= endPos) && dashes >= 20 && !HasPrevLineContent(sc)) {
          sc.SetState(JARNEL_TXT2TAGS_HRULE);
          sc.Forward(i);
          sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
          continue;
        }
      }
      if (sc.ch == '-' && IsASpaceOrTab(sc.chNext)) {
        sc.SetState(JARNEL_TXT2TAGS_ULIST_ITEM);
        sc.ForwardSetState(JARNEL_TXT2TAGS_DEFAULT);
      } else if (IsADigit(sc.ch)) {
        int digitCount = 0;
        while (IsADigit(sc.GetRelative(++digitCount))) {
        }
        if (sc.GetRelative(digitCount) == '.' && IsASpaceOrTab(sc.GetRelative(digitCount + 1))) {
          sc.SetState(JARNEL_TXT2TAGS_OLIST_ITEM);
          sc.Forward(digitCount + 2);
        }
        sc.SetState(JARNEL_TXT2TAGS_DEFAULT);
      } else if (sc.ch == '+' && sc.chNext == ' ' && IsASpaceOrTab(sc.GetRelative(2))) {
        // Still the leading part.
      } else if (sc.ch != ' ' || precharCount > 2) {
        sc.SetState(JARNEL_TXT2TAGS_DEFAULT);
      } else {
        ++precharCount;
      }
    }

    if (sc.state == JARNEL_TXT2TAGS_DEFAULT) {
      if ((sc.Match("![") || sc.ch == '[') && MatchLink(endPos, sc)) {
        // The link is styled; carry on after it.
      } else if (sc.Match("``") && !IsASpaceOrTab(sc.GetRelative(3))) {
        sc.SetState(JARNEL_TXT2TAGS_CODE2);
        sc.Forward();
      } else if (sc.ch == '|' && !IsASpaceOrTab(sc.GetRelative(3))) {
        sc.SetState(JARNEL_TXT2TAGS_CODE);
      } else if (sc.Match("**") && !IsASpaceOrTab(sc.GetRelative(2))) {
        sc.SetState(JARNEL_TXT2TAGS_STRONG1);
      } else if (sc.Match("//") && !IsASpaceOrTab(sc.GetRelative(2))) {
        sc.SetState(JARNEL_TXT2TAGS_EM1);
      } else if (sc.Match("__") && !IsASpaceOrTab(sc.GetRelative(2))) {
        sc.SetState(JARNEL_TXT2TAGS_EM2);
      } else if (sc.Match("--") && !IsASpaceOrTab(sc.GetRelative(2))) {
        sc.SetState(JARNEL_TXT2TAGS_STRIKEOUT);
        sc.Forward();
      } else if (IsNewline(sc.ch)) {
        sc.SetState(JARNEL_TXT2TAGS_LINE_BEGIN);
      }
    }

    if (sc.More())
      sc.Forward();
  }
  sc.Complete();
}

} // namespace

LexerModule lmTxt2tags(99, ColouriseTxt2tagsDoc, "txt2tags");
