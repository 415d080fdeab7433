// A C-like vector-graphics language: block and line comments, strings with
// escapes, identifiers of two lists, line continuations; folds brace blocks,
// optionally block comments, and runs of drawing lines.  A line's level word
// keeps the level the next line starts at in its high 16 bits.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

void ColouriseAsyDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const CharacterSet setWordStart(CharacterSet::setAlpha, "_", 0x80, true);
  const CharacterSet setWord(CharacterSet::setAlphaNum, "._", 0x80, true);
  // A word continued from the line before is styled as a whole.
  BackUpOverContinuations(styler, startPos, length, initStyle);

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart) {
      if (sc.state == JARNEL_ASYMPTOTE_STRING)
        sc.SetState(JARNEL_ASYMPTOTE_STRING);
      else if (sc.state == JARNEL_ASYMPTOTE_STRINGEOL)
        sc.SetState(JARNEL_ASYMPTOTE_DEFAULT); // an unclosed string ends with its line
    }

    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    switch (sc.state) {
    case JARNEL_ASYMPTOTE_OPERATOR:
      sc.SetState(JARNEL_ASYMPTOTE_DEFAULT);
      break;
    case JARNEL_ASYMPTOTE_NUMBER:
      if (!setWord.Contains(sc.ch))
        sc.SetState(JARNEL_ASYMPTOTE_DEFAULT);
      break;
    case JARNEL_ASYMPTOTE_IDENTIFIER:
      if (!setWord.Contains(sc.ch) || sc.ch == '.') {
        char s[1000];
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_ASYMPTOTE_WORD);
        else if (keywords2.InList(s))
          sc.ChangeState(JARNEL_ASYMPTOTE_WORD2);
        sc.SetState(JARNEL_ASYMPTOTE_DEFAULT);
      }
      break;
    case JARNEL_ASYMPTOTE_COMMENT:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_ASYMPTOTE_DEFAULT);
      }
      break;
    case JARNEL_ASYMPTOTE_COMMENTLINE:
      if (sc.atLineStart)
        sc.SetState(JARNEL_ASYMPTOTE_DEFAULT);
      break;
    case JARNEL_ASYMPTOTE_STRING:
    case JARNEL_ASYMPTOTE_CHARACTER: {
      const int quote = sc.state == JARNEL_ASYMPTOTE_STRING ? '"' : '\'';
      if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_ASYMPTOTE_STRINGEOL);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == quote) {
        sc.ForwardSetState(JARNEL_ASYMPTOTE_DEFAULT);
      }
      break;
    }
    default:
      break;
    }

    if (sc.state == JARNEL_ASYMPTOTE_DEFAULT) {
      if (setWordStart.Contains(sc.ch) || sc.ch == '@') {
        sc.SetState(JARNEL_ASYMPTOTE_IDENTIFIER);
      } else if (sc.Match('/', '*')) {
        sc.SetState(JARNEL_ASYMPTOTE_COMMENT);
        sc.Forward();
      } else if (sc.Match('/', '/')) {
        sc.SetState(JARNEL_ASYMPTOTE_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_ASYMPTOTE_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_ASYMPTOTE_CHARACTER);
      } else if (sc.ch == '#') {
        while ((sc.chNext == ' ' || sc.chNext == '\t') && sc.More())
          sc.Forward();
        if (sc.atLineEnd || sc.chNext == '\r' || sc.chNext == '\n')
          sc.SetState(JARNEL_ASYMPTOTE_DEFAULT);
        else
          sc.Forward(); // the character reached starts nothing
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_ASYMPTOTE_OPERATOR);
      }
    }
  }
  sc.Complete();
}

bool IsAsciiLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool IsDrawingLine(int line, Accessor &styler) {
  const int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i <= eolPos && i < styler.Length(); i++) {
    char word[101];
    int len = 0;
    while (len < 100 && i + len < styler.Length() && IsAsciiLetter(styler[i + len])) {
      word[len] = styler[i + len];
      len++;
    }
    word[len] = '\0';
    if (std::strncmp(word, "draw", 4) == 0 || std::strncmp(word, "pair", 4) == 0 || std::strncmp(word, "label", 5) == 0)
      return true;
    if (styler.SafeGetCharAt(i) != ' ')
      return false;
  }
  return false;
}

void FoldAsyDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else") != 0;
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[static_cast<int>(startPos)];
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  const auto isComment = [](int s) { return s == JARNEL_ASYMPTOTE_COMMENT || s == JARNEL_ASYMPTOTE_COMMENTLINEDOC; };
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (foldComment && style == JARNEL_ASYMPTOTE_COMMENT) {
      if (!isComment(stylePrev))
        folder.Raise();
      else if (!isComment(styleNext) && !atEOL)
        folder.Lower();
    } else if (style == JARNEL_ASYMPTOTE_OPERATOR) {
      if (ch == '{')
        folder.OpenBrace();
      else if (ch == '}')
        folder.Lower();
    }

    // Runs of drawing lines fold from the first to the last of them.
    const int line = folder.line;
    if (atEOL && IsDrawingLine(line, styler)) {
      if (line == 0) {
        if (IsDrawingLine(1, styler))
          folder.Raise();
      } else if (!IsDrawingLine(line - 1, styler) && IsDrawingLine(line + 1, styler)) {
        folder.Raise();
      } else if (IsDrawingLine(line - 1, styler) && !IsDrawingLine(line + 1, styler)) {
        folder.Lower();
      }
    }

    if (atEOL)
      folder.EndLine(foldCompact, foldAtElse);
    folder.See(static_cast<unsigned char>(ch));
  }
}

const char *const asyWordListDesc[] = {"Primary keywords and identifiers", "Secondary keywords and identifiers",
                                       nullptr};

} // namespace

LexerModule lmASY(85, ColouriseAsyDoc, "asy", FoldAsyDoc, asyWordListDesc, 5);
