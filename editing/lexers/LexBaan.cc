// Baan 4GL source: "|" comments, "dllusage" documentation blocks, strings
// continued with "^", preprocessor lines; folds on braces and, optionally,
// comments.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsBaanWordStart(int ch) {
  return IsAsciiAlnum(ch) || ch == '_';
}
bool IsBaanWordChar(int ch) {
  return IsAsciiAlnum(ch) || ch == '.' || ch == '_' || ch == '$' || ch == ':';
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}

void ColouriseBaanDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const bool stylingWithinPreprocessor = styler.GetPropertyInt("styling.within.preprocessor") != 0;
  // A string goes on to a line that starts with "^", and one left open is
  // restyled as a whole: resume at a line that no string goes on to.
  BackUpToResumableLine(styler, startPos, length, initStyle, [&styler](int style, int lineStart) {
    return (style != JARNEL_BAAN_STRING && style != JARNEL_BAAN_STRINGEOL) || styler.SafeGetCharAt(lineStart) != '^';
  });
  if (initStyle == JARNEL_BAAN_STRINGEOL)
    initStyle = JARNEL_BAAN_DEFAULT;
  int visibleChars = 0;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_BAAN_OPERATOR) {
      sc.SetState(JARNEL_BAAN_DEFAULT);
    } else if (sc.state == JARNEL_BAAN_NUMBER) {
      if (!IsBaanWordChar(sc.ch))
        sc.SetState(JARNEL_BAAN_DEFAULT);
    } else if (sc.state == JARNEL_BAAN_IDENTIFIER) {
      if (!IsBaanWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_BAAN_WORD);
        else if (keywords2.InList(s))
          sc.ChangeState(JARNEL_BAAN_WORD2);
        sc.SetState(JARNEL_BAAN_DEFAULT);
      }
    } else if (sc.state == JARNEL_BAAN_PREPROCESSOR) {
      if (stylingWithinPreprocessor) {
        if (IsASpace(sc.ch))
          sc.SetState(JARNEL_BAAN_DEFAULT);
      } else if (sc.atLineEnd && sc.chNext != '^') {
        sc.SetState(JARNEL_BAAN_DEFAULT);
      }
    } else if (sc.state == JARNEL_BAAN_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(JARNEL_BAAN_DEFAULT);
    } else if (sc.state == JARNEL_BAAN_COMMENTDOC) {
      if (sc.MatchIgnoreCase("enddllusage")) {
        sc.Forward(11);
        sc.SetState(JARNEL_BAAN_DEFAULT);
      }
    } else if (sc.state == JARNEL_BAAN_STRING) {
      if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_BAAN_DEFAULT);
      } else if (sc.atLineEnd && sc.chNext != '^') {
        sc.ChangeState(JARNEL_BAAN_STRINGEOL);
        sc.ForwardSetState(JARNEL_BAAN_DEFAULT);
        visibleChars = 0;
      }
    }

    if (sc.state == JARNEL_BAAN_DEFAULT) {
      if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(JARNEL_BAAN_NUMBER);
      } else if (sc.MatchIgnoreCase("dllusage")) {
        // The rest of the line belongs to the block, so its end is looked
        // for from the next line on.
        sc.SetState(JARNEL_BAAN_COMMENTDOC);
        while (!sc.atLineEnd && sc.More())
          sc.Forward();
      } else if (IsBaanWordStart(sc.ch)) {
        sc.SetState(JARNEL_BAAN_IDENTIFIER);
      } else if (sc.ch == '|') {
        sc.SetState(JARNEL_BAAN_COMMENT);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_BAAN_STRING);
      } else if (sc.ch == '#' && visibleChars == 0) {
        sc.SetState(JARNEL_BAAN_PREPROCESSOR);
        while ((sc.chNext == ' ' || sc.chNext == '\t') && sc.More())
          sc.Forward();
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_BAAN_OPERATOR);
      }
    }

    if (sc.atLineEnd)
      visibleChars = 0;
    else if (!IsASpace(sc.ch))
      visibleChars++;
  }
  sc.Complete();
}

void FoldBaanDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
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
    if (foldComment && (style == JARNEL_BAAN_COMMENT || style == JARNEL_BAAN_COMMENTDOC)) {
      if (style != stylePrev)
        folder.Raise();
      if (style != styleNext && !atEOL)
        folder.Lower();
    }
    if (style == JARNEL_BAAN_OPERATOR) {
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

} // namespace

LexerModule lmBaan(31, ColouriseBaanDoc, "baan", FoldBaanDoc);
