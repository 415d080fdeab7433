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

namespace {

enum {
  CSOUND_DEFAULT = 0,
  CSOUND_COMMENT = 1,
  CSOUND_NUMBER = 2,
  CSOUND_OPERATOR = 3,
  CSOUND_IDENTIFIER = 5,
  CSOUND_OPCODE = 6,
  CSOUND_HEADERSTMT = 7,
  CSOUND_USERKEYWORD = 8,
  CSOUND_PARAM = 10,
  CSOUND_ARATE_VAR = 11,
  CSOUND_KRATE_VAR = 12,
  CSOUND_IRATE_VAR = 13,
  CSOUND_GLOBAL_VAR = 14,
  CSOUND_STRINGEOL = 15
};

bool IsLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsWordChar(int ch) {
  return IsLetter(ch) || IsDigit(ch) || ch == '.' || ch == '_' || ch == '?';
}
bool IsWordStart(int ch) {
  return IsLetter(ch) || IsDigit(ch) || ch == '_' || ch == '.' || ch == '%' || ch == '@' || ch == '$' || ch == '?';
}
bool IsCsoundOperator(int ch) {
  return ch > 0 && ch < 0x80 && std::strchr("*/-+()=^[]<&>,|~%:", ch) != nullptr;
}

void ColouriseCsoundDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &opcodes = *keywordlists[0];
  const WordList &headerStatements = *keywordlists[1];
  const WordList &userKeywords = *keywordlists[2];
  // A word continued from the line before is styled as a whole.
  BackUpOverContinuations(styler, startPos, length, initStyle);
  if (initStyle == CSOUND_STRINGEOL)
    initStyle = CSOUND_DEFAULT;

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // A backslash at the line end continues the line in the same state.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    switch (sc.state) {
    case CSOUND_OPERATOR:
      if (!IsCsoundOperator(sc.ch))
        sc.SetState(CSOUND_DEFAULT);
      break;
    case CSOUND_NUMBER:
    case CSOUND_ARATE_VAR:
    case CSOUND_KRATE_VAR:
    case CSOUND_IRATE_VAR:
      if (!IsWordChar(sc.ch))
        sc.SetState(CSOUND_DEFAULT);
      break;
    case CSOUND_IDENTIFIER:
      if (!IsWordChar(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        if (opcodes.InList(s)) {
          sc.ChangeState(CSOUND_OPCODE);
        } else if (headerStatements.InList(s)) {
          sc.ChangeState(CSOUND_HEADERSTMT);
        } else if (userKeywords.InList(s)) {
          sc.ChangeState(CSOUND_USERKEYWORD);
        } else {
          switch (s[0]) {
          case 'p':
            sc.ChangeState(CSOUND_PARAM);
            break;
          case 'a':
            sc.ChangeState(CSOUND_ARATE_VAR);
            break;
          case 'k':
            sc.ChangeState(CSOUND_KRATE_VAR);
            break;
          case 'i':
            sc.ChangeState(CSOUND_IRATE_VAR);
            break;
          case 'g':
            sc.ChangeState(CSOUND_GLOBAL_VAR);
            break;
          default:
            break;
          }
        }
        sc.SetState(CSOUND_DEFAULT);
      }
      break;
    case CSOUND_COMMENT:
      if (sc.atLineEnd)
        sc.SetState(CSOUND_DEFAULT);
      break;
    default:
      break;
    }

    if (sc.state == CSOUND_DEFAULT) {
      if (sc.ch == ';')
        sc.SetState(CSOUND_COMMENT);
      else if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext)))
        sc.SetState(CSOUND_NUMBER);
      else if (IsWordStart(sc.ch))
        sc.SetState(CSOUND_IDENTIFIER);
      else if (IsCsoundOperator(sc.ch))
        sc.SetState(CSOUND_OPERATOR);
    }
  }
  sc.Complete();
}

void FoldCsoundDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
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
    if (style == CSOUND_OPCODE && stylePrev != CSOUND_OPCODE) {
      char s[20];
      unsigned int n = 0;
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

const char *const csoundWordListDesc[] = {"Opcodes", "Header Statements", "User keywords", nullptr};

} // namespace

LexerModule lmCsound(74, ColouriseCsoundDoc, "csound", FoldCsoundDoc, csoundWordListDesc, 5);
