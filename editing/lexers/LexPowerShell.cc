// PowerShell scripts: comments and block comments, strings, numbers,
// variables, operators and five word lists; brace and comment folding.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Bytes from 0x80 up count as word characters, so a name with non-ASCII letters is not cut in two.
// The '-' lets a name such as get-item reach the word lists whole.
bool IsAWordChar(int ch) {
  return ch >= 0x80 || (ch >= 0 && (IsAlphaNumeric(ch) || ch == '-' || ch == '_'));
}

// Each pass of the loop first ends the state that the current character closes, then, if that
// leaves the default state, opens the one it starts. Strings and block comments have no line-end
// test, so they reach a later range through initStyle. The styles set here are what
// FoldPowerShellDoc reads.
void ColourisePowerShellDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                            Accessor &styler) {
  StyleContext sc(startPos, length, initStyle, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.state == JARNEL_POWERSHELL_COMMENT) {
      if (sc.atLineEnd)
        sc.SetState(JARNEL_POWERSHELL_DEFAULT);
    } else if (sc.state == JARNEL_POWERSHELL_COMMENTSTREAM) {
      // ForwardSetState moves on before switching, so the closing '>' keeps the comment style.
      if (sc.ch == '>' && sc.chPrev == '#')
        sc.ForwardSetState(JARNEL_POWERSHELL_DEFAULT);
    } else if (sc.state == JARNEL_POWERSHELL_STRING) {
      if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_POWERSHELL_DEFAULT);
    } else if (sc.state == JARNEL_POWERSHELL_CHARACTER) {
      if (sc.ch == '\'')
        sc.ForwardSetState(JARNEL_POWERSHELL_DEFAULT);
    } else if (sc.state == JARNEL_POWERSHELL_NUMBER) {
      // 1.5 becomes two adjacent number runs: the '.' ends the first, then opens the second
      // because a digit follows it.
      if (!IsADigit(sc.ch))
        sc.SetState(JARNEL_POWERSHELL_DEFAULT);
    } else if (sc.state == JARNEL_POWERSHELL_VARIABLE) {
      if (!IsAWordChar(sc.ch))
        sc.SetState(JARNEL_POWERSHELL_DEFAULT);
    } else if (sc.state == JARNEL_POWERSHELL_OPERATOR) {
      if (!isoperator(sc.ch))
        sc.SetState(JARNEL_POWERSHELL_DEFAULT);
    } else if (sc.state == JARNEL_POWERSHELL_IDENTIFIER) {
      if (!IsAWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrentLowered(s, sizeof(s));
        // The first list that holds the word wins. The style is found by adding the list index, so
        // the five keyword styles must be consecutive and in list order. The word was lowered
        // first, so list entries must be lower case.
        for (int n = 0; n < 5; n++) {
          if (keywordlists[n]->InList(s)) {
            sc.ChangeState(JARNEL_POWERSHELL_KEYWORD + n);
            break;
          }
        }
        sc.SetState(JARNEL_POWERSHELL_DEFAULT);
      }
    }

    // This is a separate test, not an else, so the character that ended one token can open the
    // next. In 'it''s' the second quote closes the string and the third reopens it at once.
    if (sc.state == JARNEL_POWERSHELL_DEFAULT) {
      if (sc.ch == '"') {
        sc.SetState(JARNEL_POWERSHELL_STRING);
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_POWERSHELL_COMMENT);
      } else if (sc.ch == '$') {
        sc.SetState(JARNEL_POWERSHELL_VARIABLE);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_POWERSHELL_CHARACTER);
      } else if (sc.ch == '<' && sc.chNext == '#') {
        // This must come before the operator test, which would otherwise take the '<'.
        sc.SetState(JARNEL_POWERSHELL_COMMENTSTREAM);
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_POWERSHELL_NUMBER);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_POWERSHELL_OPERATOR);
      } else if (IsAWordChar(sc.ch)) {
        sc.SetState(JARNEL_POWERSHELL_IDENTIFIER);
      }
    }
  }
  sc.Complete();
}

// Each line's level word keeps the level of the following line in its high
// half, so folding can resume from any line start.
void FoldPowerShellDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 0) != 0;
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  int style = initStyle;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    // Testing the style keeps braces in strings and comments from counting.
    if (style == JARNEL_POWERSHELL_OPERATOR) {
      if (ch == '{')
        folder.OpenBrace();
      else if (ch == '}')
        folder.Lower();
    } else if (foldComment && style == JARNEL_POWERSHELL_COMMENTSTREAM) {
      // The level rises at a comment's first character and falls at its last, so one that opens
      // and closes on a line leaves the level unchanged.
      if (stylePrev != JARNEL_POWERSHELL_COMMENTSTREAM)
        folder.Raise();
      else if (styleNext != JARNEL_POWERSHELL_COMMENTSTREAM)
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    // The last character of the range also ends a line, so a range that stops in mid-line still
    // gets its level stored.
    if (AtFoldLineEnd(ch, chNext) || (i == endPos - 1))
      folder.EndLine(foldCompact, foldAtElse);
  }
}

// The order must match the indexes the colouriser uses for its keyword lists.
const char *const powershellWordListDesc[] = {"Commands", "Cmdlets", "Aliases", "Functions", "User1", nullptr};

} // namespace

LexerModule lmPowerShell(88, ColourisePowerShellDoc, "powershell", FoldPowerShellDoc, powershellWordListDesc);
