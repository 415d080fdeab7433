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
#include "gtkjarnel-lexer-styles.h"

namespace {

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
  if (initStyle == JARNEL_POV_COMMENT && startLine > 0)
    depth = styler.GetLineState(startLine - 1);
  if (initStyle == JARNEL_POV_COMMENTLINE || initStyle == JARNEL_POV_STRINGEOL)
    initStyle = JARNEL_POV_DEFAULT;
  int stringLength = 0;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // The state of the line before, also where a token that ended just
    // before its line end stepped over it.
    if (sc.atLineStart && sc.currentPos > startPos)
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)) - 1,
                          sc.state == JARNEL_POV_COMMENT ? depth : 0);
    if (sc.atLineStart && sc.state == JARNEL_POV_STRING)
      sc.SetState(JARNEL_POV_STRING);

    if (sc.state == JARNEL_POV_OPERATOR) {
      sc.SetState(JARNEL_POV_DEFAULT);
    } else if (sc.state == JARNEL_POV_NUMBER) {
      if (!IsNumberChar(sc.ch))
        sc.SetState(JARNEL_POV_DEFAULT);
    } else if (sc.state == JARNEL_POV_IDENTIFIER) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        for (int list = 1; list <= 7; list++) {
          if (keywordlists[list]->InList(s)) {
            sc.ChangeState(JARNEL_POV_WORD2 + list - 1);
            break;
          }
        }
        sc.SetState(JARNEL_POV_DEFAULT);
      }
    } else if (sc.state == JARNEL_POV_DIRECTIVE) {
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        const char *p = s + 1;
        while (*p == ' ' || *p == '\t')
          p++;
        if (!directives.InList(p))
          sc.ChangeState(JARNEL_POV_BADDIRECTIVE);
        sc.SetState(JARNEL_POV_DEFAULT);
      }
    } else if (sc.state == JARNEL_POV_COMMENT) {
      if (sc.Match('/', '*')) {
        depth++;
        sc.Forward();
      } else if (sc.Match('*', '/') && depth > 0) {
        depth--;
        sc.Forward();
        if (depth == 0)
          sc.ForwardSetState(JARNEL_POV_DEFAULT);
      }
    } else if (sc.state == JARNEL_POV_COMMENTLINE) {
      if (sc.atLineEnd)
        sc.ForwardSetState(JARNEL_POV_DEFAULT);
    } else if (sc.state == JARNEL_POV_STRING) {
      if (sc.ch == '\\') {
        stringLength++;
        if (sc.chNext > 0 && sc.chNext < 0x80 && std::strchr("abfnrtuv0'\"", sc.chNext))
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_POV_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_POV_STRINGEOL);
        sc.ForwardSetState(JARNEL_POV_DEFAULT);
      } else {
        stringLength++;
      }
      if (sc.state == JARNEL_POV_STRING && stringLength > maxStringLength)
        sc.SetState(JARNEL_POV_STRINGEOL);
    } else if (sc.state == JARNEL_POV_STRINGEOL) {
      if (sc.ch == '\\') {
        if (sc.chNext == '\\' || sc.chNext == '"')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_POV_DEFAULT);
      } else if (sc.atLineEnd) {
        sc.ForwardSetState(JARNEL_POV_DEFAULT);
      }
    }

    if (sc.state == JARNEL_POV_DEFAULT) {
      if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(JARNEL_POV_NUMBER);
      } else if (IsAsciiAlpha(sc.ch)) {
        sc.SetState(JARNEL_POV_IDENTIFIER);
      } else if (sc.Match('/', '*')) {
        sc.SetState(JARNEL_POV_COMMENT);
        depth = 1;
        sc.Forward();
      } else if (sc.Match('/', '/')) {
        sc.SetState(JARNEL_POV_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_POV_STRING);
        stringLength = 0;
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_POV_DIRECTIVE);
        while ((sc.chNext == ' ' || sc.chNext == '\t') && sc.More())
          sc.Forward();
        if (sc.chNext == '\r' || sc.chNext == '\n')
          sc.SetState(JARNEL_POV_DEFAULT);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_POV_OPERATOR);
      }
    }
  }
  const int lastPos = static_cast<int>(startPos) + length - 1;
  if (length > 0 && (styler.SafeGetCharAt(lastPos) == '\n' || styler.SafeGetCharAt(lastPos) == '\r'))
    styler.SetLineState(styler.LineFromPosition(lastPos), sc.state == JARNEL_POV_COMMENT ? depth : 0);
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
    if (foldComment && style == JARNEL_POV_COMMENT) {
      if (stylePrev != JARNEL_POV_COMMENT)
        folder.Raise();
      else if (styleNext != JARNEL_POV_COMMENT && !atEOL)
        folder.Lower();
    }
    if (foldComment && style == JARNEL_POV_COMMENTLINE && ch == '/' && chNext == '/') {
      const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      if (chNext2 == '{')
        folder.Raise();
      else if (chNext2 == '}')
        folder.Lower();
    }
    if (style == JARNEL_POV_OPERATOR) {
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
