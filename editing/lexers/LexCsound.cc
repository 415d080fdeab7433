// Csound orchestra and score text: ";" comments, numbers, operators,
// opcodes, header statements, user keywords and variables by their rate
// prefix; folds "instr" ... "endin" blocks.
#include <cstring>

#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"

namespace {

bool IsLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsWordChar(int ch) {
  return IsLetter(ch) || IsDigit(ch) || ch == '.' || ch == '_' || ch == '?';
}
// Wider than IsWordChar: "%", "@" and "$" can open a word but not continue one, so "$abc" is one
// word while "a$b" is split before the "$".
bool IsWordStart(int ch) {
  return IsLetter(ch) || IsDigit(ch) || ch == '_' || ch == '.' || ch == '%' || ch == '@' || ch == '$' || ch == '?';
}
// strchr would also match a null character against the end of the set, so zero is ruled out first.
bool IsCsoundOperator(int ch) {
  return ch > 0 && ch < 0x80 && std::strchr("*/-+()=^[]<&>,|~%:", ch) != nullptr;
}

// Each turn may end the current token and then start another on the same character. Words are read
// as IDENTIFIER and get their real style only when they end, by lookup and then by first letter.
void ColouriseCsoundDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &opcodes = *keywordlists[0];
  const WordList &headerStatements = *keywordlists[1];
  const WordList &userKeywords = *keywordlists[2];
  // A word continued from the line before is styled as a whole.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  // The switch has no case for STRINGEOL, so a pass started in that style would keep it to the end
  // of the range.
  if (initStyle == JARNEL_CSOUND_STRINGEOL)
    initStyle = JARNEL_CSOUND_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // A backslash at the line end continues the line in the same state.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      // These steps end on the last character of the line end and the loop's Forward passes it, so
      // a comment does not see the line end and goes on into the next line.
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    switch (sc.state) {
    case JARNEL_CSOUND_OPERATOR:
      // Operators that stand together form one run, so "<=" is a single token.
      if (!IsCsoundOperator(sc.ch))
        sc.SetState(JARNEL_CSOUND_DEFAULT);
      break;
    case JARNEL_CSOUND_NUMBER:
    case JARNEL_CSOUND_ARATE_VAR:
    case JARNEL_CSOUND_KRATE_VAR:
    case JARNEL_CSOUND_IRATE_VAR:
      if (!IsWordChar(sc.ch))
        sc.SetState(JARNEL_CSOUND_DEFAULT);
      break;
    case JARNEL_CSOUND_IDENTIFIER:
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // The order settles words found in several lists: opcodes win over header statements, and
        // those over user keywords. The first letter counts only for a word in none of them, so a
        // listed opcode that begins with "k" is not taken for a variable.
        if (opcodes.InList(s)) {
          sc.ChangeState(JARNEL_CSOUND_OPCODE);
        } else if (headerStatements.InList(s)) {
          sc.ChangeState(JARNEL_CSOUND_HEADERSTMT);
        } else if (userKeywords.InList(s)) {
          sc.ChangeState(JARNEL_CSOUND_USERKEYWORD);
        } else {
          // An unlisted "p4" becomes a parameter, "kenv" a k-rate variable and "gkamp" a global,
          // since only the first letter is looked at. Words with another first letter, capitals
          // included, stay identifiers.
          switch (s[0]) {
          case 'p':
            sc.ChangeState(JARNEL_CSOUND_PARAM);
            break;
          case 'a':
            sc.ChangeState(JARNEL_CSOUND_ARATE_VAR);
            break;
          case 'k':
            sc.ChangeState(JARNEL_CSOUND_KRATE_VAR);
            break;
          case 'i':
            sc.ChangeState(JARNEL_CSOUND_IRATE_VAR);
            break;
          case 'g':
            sc.ChangeState(JARNEL_CSOUND_GLOBAL_VAR);
            break;
          default:
            break;
          }
        }
        sc.SetState(JARNEL_CSOUND_DEFAULT);
      }
      break;
    case JARNEL_CSOUND_COMMENT:
      // The comment stops before the line end, so the line end characters are in the default
      // style.
      if (sc.atLineEnd)
        sc.SetState(JARNEL_CSOUND_DEFAULT);
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_CSOUND_DEFAULT) {
      // Numbers must be tried before words, because IsWordStart accepts digits and "." too.
      if (sc.ch == ';')
        sc.SetState(JARNEL_CSOUND_COMMENT);
      else if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext)))
        sc.SetState(JARNEL_CSOUND_NUMBER);
      else if (IsWordStart(sc.ch))
        sc.SetState(JARNEL_CSOUND_IDENTIFIER);
      else if (IsCsoundOperator(sc.ch))
        sc.SetState(JARNEL_CSOUND_OPERATOR);
    }
  }
  sc.Complete();
}

// The folding goes by the styles that ColouriseCsoundDoc has set, so "instr" and "endin" count
// only where they were styled as opcodes. The same words in a comment change nothing.
void FoldCsoundDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  LineFolder folder(styler, startPos);
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  char chNext = styler[static_cast<int>(startPos)];
  // The style before the range tells whether its first character continues an opcode; such a word
  // is not counted a second time.
  int stylePrev = StyleBefore(styler, startPos);
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    // True on the first character of an opcode only, so each word is read and compared once.
    if (style == JARNEL_CSOUND_OPCODE && stylePrev != JARNEL_CSOUND_OPCODE) {
      char s[20];
      unsigned int n = 0;
      // At most 19 characters are copied, which leaves room for the terminator. A longer word is
      // cut short, but it still cannot equal either five-letter word.
      while (n < sizeof(s) - 1) {
        const char c = styler.SafeGetCharAt(static_cast<int>(i + n));
        if (!(IsLetter(static_cast<unsigned char>(c)) || IsDigit(static_cast<unsigned char>(c)) || c == '.' ||
              c == '_'))
          break;
        s[n++] = c;
      }
      s[n] = '\0';
      if (std::strcmp(s, "instr") == 0)
        folder.Raise();
      else if (std::strcmp(s, "endin") == 0)
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(true);
    stylePrev = style;
  }
  folder.Finish();
}

// The order matches the indexes 0 to 2 that ColouriseCsoundDoc reads.
const char *const csoundWordListDesc[] = {"Opcodes", "Header Statements", "User keywords", nullptr};

} // namespace

LexerModule lmCsound(74, ColouriseCsoundDoc, "csound", FoldCsoundDoc, csoundWordListDesc, 5);
