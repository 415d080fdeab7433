// EScript, a C-like language with keyword-delimited blocks: comments,
// strings, numbers, words of three lists, operators and braces; folds
// comments, "//{" "//}" markers and the block keywords of the third list.
#include <cctype>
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

// Styles EScript text one character at a time and then sets fold levels from the stored styles.
// The colouriser ends the current style first and looks for a new one in the same pass, so
// adjoining tokens need no gap. Words are looked up in three lists, and only those from the third
// can change the fold level. The folder reads the styles written before it, and so has to run
// after the colouriser on the same text.
bool IsAsciiAlnum(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}
bool IsDigit(int ch) {
  return ch >= '0' && ch <= '9';
}
bool IsEScriptOperator(int ch) {
  // The ch > 0 test is needed because strchr also finds the terminating null, which would make
  // character 0 an operator.
  return ch > 0 && ch < 0x80 && std::strchr("+-*/=<>&|!?:", ch) != nullptr;
}

void ColouriseESCRIPTDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  // Unless this is set, words are lowered before the lookup, so the lists are matched against
  // lower-case text.
  const bool caseSensitive = styler.GetPropertyInt("escript.case.sensitive") != 0;
  // A word continued from the line before is styled as a whole.
  BackUpOverContinuations(styler, startPos, length, initStyle);

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    // The continue skips the switch, so the current style survives the line end. A "//" comment
    // ending in a backslash therefore goes on over the next line.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    switch (sc.state) {
    case JARNEL_ESCRIPT_OPERATOR:
    case JARNEL_ESCRIPT_BRACE:
    case JARNEL_ESCRIPT_NUMBER:
      // These styles last one character and are taken up again below when the next one qualifies.
      // In "12.5" each digit starts a number anew, and so does the '.' because a digit follows it.
      sc.SetState(JARNEL_ESCRIPT_DEFAULT);
      break;
    case JARNEL_ESCRIPT_IDENTIFIER:
      // A '#' can begin a word but not continue one, so "a#b" is read as "a" and "#b".
      if (!IsAsciiAlnum(sc.ch) && sc.ch != '_') {
        char s[100];
        if (caseSensitive)
          sc.GetCurrent(s, sizeof(s));
        else
          sc.GetCurrentLowered(s, sizeof(s));
        // The first list that holds the word decides; a word in none of them stays an identifier.
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_ESCRIPT_WORD);
        else if (keywords2.InList(s))
          sc.ChangeState(JARNEL_ESCRIPT_WORD2);
        else if (keywords3.InList(s))
          sc.ChangeState(JARNEL_ESCRIPT_WORD3);
        sc.SetState(JARNEL_ESCRIPT_DEFAULT);
      }
      break;
    case JARNEL_ESCRIPT_COMMENT:
    case JARNEL_ESCRIPT_COMMENTDOC:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_ESCRIPT_DEFAULT);
      }
      break;
    case JARNEL_ESCRIPT_COMMENTLINE:
      // Ends the comment before the line end characters, so these have the default style. The
      // folder relies on this to close the comment on its own line.
      if (sc.atLineEnd)
        sc.SetState(JARNEL_ESCRIPT_DEFAULT);
      break;
    case JARNEL_ESCRIPT_STRING:
      // Only an escaped quote or backslash is passed over. Line ends are not tested, so a string
      // runs on until its closing quote.
      if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_ESCRIPT_DEFAULT);
      }
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_ESCRIPT_DEFAULT) {
      // Comes before the word test, because IsAsciiAlnum accepts digits as well.
      if (IsDigit(sc.ch) || (sc.ch == '.' && IsDigit(sc.chNext))) {
        sc.SetState(JARNEL_ESCRIPT_NUMBER);
      } else if (IsAsciiAlnum(sc.ch) || sc.ch == '_' || sc.ch == '#') {
        sc.SetState(JARNEL_ESCRIPT_IDENTIFIER);
      } else if (sc.Match('/', '*')) {
        sc.SetState(JARNEL_ESCRIPT_COMMENT);
        sc.Forward();
      } else if (sc.Match('/', '/')) {
        sc.SetState(JARNEL_ESCRIPT_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_ESCRIPT_STRING);
      } else if (IsEScriptOperator(sc.ch)) {
        sc.SetState(JARNEL_ESCRIPT_OPERATOR);
      } else if (sc.ch == '{' || sc.ch == '}') {
        sc.SetState(JARNEL_ESCRIPT_BRACE);
      }
    }
  }
  sc.Complete();
}

bool IsCommentStyle(int style) {
  return style == JARNEL_ESCRIPT_COMMENT || style == JARNEL_ESCRIPT_COMMENTLINE || style == JARNEL_ESCRIPT_COMMENTDOC;
}

// How a block keyword changes the level, given the word before it on the line.
int ClassifyFoldPointESCRIPT(const char *s, const char *prevWord) {
  if (std::strcmp(prevWord, "end") == 0)
    return 0;
  if ((std::strcmp(prevWord, "else") == 0 && std::strcmp(s, "if") == 0) || std::strcmp(s, "elseif") == 0)
    return -1;
  static const char *const openers[] = {"for", "foreach", "program", "function", "while", "case", "if"};
  static const char *const closers[] = {"endfor",   "endforeach", "endprogram", "endfunction",
                                        "endwhile", "endcase",    "endif"};
  for (const char *w : openers) {
    if (std::strcmp(s, w) == 0)
      return 1;
  }
  for (const char *w : closers) {
    if (std::strcmp(s, w) == 0)
      return -1;
  }
  return 0;
}

// Walks the range with the styles of the previous, current and next character, so that the start
// and end of a comment or word show up as style changes.
void FoldESCRIPTDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  LineFolder folder(styler, startPos);
  const unsigned int endPos = startPos + static_cast<unsigned int>(length);
  char chNext = styler[static_cast<int>(startPos)];
  int style = StyleBefore(styler, startPos);
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  unsigned int wordStart = startPos;
  // Holds the last word styled from the third list on this line, lowered; words of other styles
  // are not recorded here.
  char prevWord[32] = "";
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);

    // A "//" comment is raised at its first slash and lowered at its last character, which leaves
    // the line balanced. A block comment stays raised over its lines until its closing slash.
    if (IsCommentStyle(style)) {
      if (!IsCommentStyle(stylePrev))
        folder.Raise();
      else if (!IsCommentStyle(styleNext) && !atEOL)
        folder.Lower();
    }
    // Adds to the comment's own raise and lower: "//{" ends up at +1 for its line and "//}" at -1.
    if (style == JARNEL_ESCRIPT_COMMENTLINE && ch == '/' && chNext == '/') {
      const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
      if (chNext2 == '{')
        folder.Raise();
      else if (chNext2 == '}')
        folder.Lower();
    }
    if (style == JARNEL_ESCRIPT_WORD3) {
      if (stylePrev != style) // the word starts where its run does
        wordStart = i;
      // The word is complete when the next character cannot belong to it, and only then is it
      // classified, so "for" inside "foreach" is not counted.
      if (iswordchar(static_cast<unsigned char>(ch)) && !iswordchar(static_cast<unsigned char>(chNext))) {
        char s[32];
        unsigned int n = 0;
        // Copies at most 31 characters, leaving room for the null. A longer word is cut, and its
        // first 31 characters match none of the block keywords.
        for (unsigned int j = wordStart; j <= i && n < sizeof(s) - 1; j++)
          s[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(styler[static_cast<int>(j)])));
        s[n] = '\0';
        const int change = ClassifyFoldPointESCRIPT(s, prevWord);
        if (change > 0)
          folder.Raise();
        else if (change < 0)
          folder.Lower();
        // Fits without a check, as both buffers hold 32 bytes.
        std::strcpy(prevWord, s);
      }
    }
    folder.See(static_cast<unsigned char>(ch));
    if (atEOL) {
      folder.EndLine(foldCompact);
      // Pairs such as "else if" count only within one line.
      prevWord[0] = '\0';
    }
  }
  folder.Finish();
}

// Names the lists in the order in which the colouriser indexes them, closed by a null pointer. The
// third one supplies the block keywords that fold.
const char *const ESCRIPTWordLists[] = {"Primary keywords and identifiers", "Intrinsic functions",
                                        "Extended and user defined functions", nullptr};

} // namespace

LexerModule lmESCRIPT(41, ColouriseESCRIPTDoc, "escript", FoldESCRIPTDoc, ESCRIPTWordLists, 5);
