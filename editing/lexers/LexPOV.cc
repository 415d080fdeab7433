// Ray-tracer scene descriptions: nested block comments whose depth goes from
// line to line in the line state, line comments, "#" directives checked
// against a list, strings with escapes and a length limit, numbers and
// identifiers of seven lists; folds brace blocks and, optionally, comments.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"

namespace {

enum {
  POV_DEFAULT = 0,
  POV_COMMENT = 1,
  POV_COMMENTLINE = 2,
  POV_NUMBER = 3,
  POV_OPERATOR = 4,
  POV_IDENTIFIER = 5,
  POV_STRING = 6,
  POV_STRINGEOL = 7,
  POV_DIRECTIVE = 8,
  POV_BADDIRECTIVE = 9,
  POV_WORD2 = 10
};

constexpr int maxStringLength = 256;

bool IsAsciiAlpha(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsWordChar(int ch) {
  return IsAsciiAlpha(ch) || IsDigit(ch) || ch == '_';
}
bool IsNumberChar(int ch) {
  return IsDigit(ch) || ch == 'e' || ch == 'E' || ch == '.' || ch == '-' || ch == '+';
}

void ColourisePovDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &directives = *keywordlists[0];
  const int startLine = styler.LineFromPosition(static_cast<int>(startPos));
  int depth = 0;
  if (initStyle == POV_COMMENT && startLine > 0)
    depth = styler.GetLineState(startLine - 1);
  if (initStyle == POV_COMMENTLINE || initStyle == POV_STRINGEOL)
    initStyle = POV_DEFAULT;
  int stringLength = 0;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // The state of the line before, also where a token that ended just
    // before its line end stepped over it.
    if (sc.atLineStart && sc.currentPos > startPos)
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)) - 1,
                          sc.state == POV_COMMENT ? depth : 0);
    if (sc.atLineStart && sc.state == POV_STRING)
      sc.SetState(POV_STRING);

    if (sc.state == POV_OPERATOR) {
      sc.SetState(POV_DEFAULT);
    } else if (sc.state == POV_NUMBER) {
      if (!IsNumberChar(sc.ch))
        sc.SetState(POV_DEFAULT);
    } else if (sc.state == POV_IDENTIFIER) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        for (int list = 1; list <= 7; list++) {
          if (keywordlists[list]->InList(s)) {
            sc.ChangeState(POV_WORD2 + list - 1);
            break;
          }
        }
        sc.SetState(POV_DEFAULT);
      }
    } else if (sc.state == POV_DIRECTIVE) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        const char *p = s + 1;
        while (*p == ' ' || *p == '\t')
          p++;
        if (!directives.InList(p))
          sc.ChangeState(POV_BADDIRECTIVE);
        sc.SetState(POV_DEFAULT);
      }
    } else if (sc.state == POV_COMMENT) {
      if (sc.Match('/', '*')) {
        depth++;
        sc.Forward();
      } else if (sc.Match('*', '/') && depth > 0) {
        depth--;
        sc.Forward();
        if (depth == 0)
          sc.ForwardSetState(POV_DEFAULT);
      }
    } else if (sc.state == POV_COMMENTLINE) {
      if (sc.atLineEnd)
        sc.ForwardSetState(POV_DEFAULT);
    } else if (sc.state == POV_STRING) {
      if (sc.ch == '\\') {
        stringLength++;
        if (sc.chNext > 0 && sc.chNext < 0x80 && std::strchr("abfnrtuv0'\"", sc.chNext))
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(POV_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(POV_STRINGEOL);
        sc.ForwardSetState(POV_DEFAULT);
      } else {
        stringLength++;
      }
      if (sc.state == POV_STRING && stringLength > maxStringLength)
        sc.SetState(POV_STRINGEOL);
    } else if (sc.state == POV_STRINGEOL) {
      if (sc.ch == '\\') {
        if (sc.chNext == '\\' || sc.chNext == '"')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(POV_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ForwardSetState(POV_DEFAULT);
      }
    }

    if (sc.state == POV_DEFAULT) {
      if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(POV_NUMBER);
      } else if (IsAsciiAlpha(sc.ch)) {
        sc.SetState(POV_IDENTIFIER);
      } else if (sc.Match('/', '*')) {
        sc.SetState(POV_COMMENT);
        depth = 1;
        sc.Forward();
      } else if (sc.Match('/', '/')) {
        sc.SetState(POV_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(POV_STRING);
        stringLength = 0;
      } else if (sc.ch == '#') {
        sc.SetState(POV_DIRECTIVE);
        while ((sc.chNext == ' ' || sc.chNext == '\t') && sc.More())
          sc.Forward();
        if (sc.chNext == '\r' || sc.chNext == '\n')
          sc.SetState(POV_DEFAULT);
      } else if (isoperator(sc.ch)) {
        sc.SetState(POV_OPERATOR);
      }
    }
  }
  const int lastPos = static_cast<int>(startPos) + length - 1;
  if (length > 0 && (styler.SafeGetCharAt(lastPos) == '\n' || styler.SafeGetCharAt(lastPos) == '\r'))
    styler.SetLineState(styler.LineFromPosition(lastPos), sc.state == POV_COMMENT ? depth : 0);
  sc.Complete();
}

void FoldPovDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  LineFolder folder(styler, startPos);
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  char chNext = styler[static_cast<int>(startPos)];
  int stylePrev = StyleBefore(styler, startPos);
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (foldComment && style == POV_COMMENT) {
      if (stylePrev != POV_COMMENT)
        folder.Raise();
      else if (styleNext != POV_COMMENT && !atEOL)
        folder.Lower();
    }
    if (foldComment && style == POV_COMMENTLINE && ch == '/' && chNext == '/') {
      const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      if (chNext2 == '{')
        folder.Raise();
      else if (chNext2 == '}')
        folder.Lower();
    }
    if (style == POV_OPERATOR) {
      if (ch == '{')
        folder.Raise();
      else if (ch == '}')
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    if (atEOL)
      folder.EndLine(foldCompact);
    stylePrev = style;
  }
  folder.Finish();
}

const char *const povWordListDesc[] = {"Language directives",
                                       "Objects & CSG & Appearance",
                                       "Types & Modifiers & Items",
                                       "Predefined Identifiers",
                                       "Predefined Functions",
                                       "User defined 1",
                                       "User defined 2",
                                       "User defined 3",
                                       nullptr};

} // namespace

LexerModule lmPOV(39, ColourisePovDoc, "pov", FoldPovDoc, povWordListDesc, 5);
