// AviSynth scripts: nestable "/* */" and "[* *]" block comments, line
// comments, numbers, plain and triple-quoted strings, operators and six
// classes of words; folding on block comments and braces.
#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// ColouriseAvsDoc counts the depth of nested block comments and stores it as the line state at
// line ends, so styling that restarts inside a comment can read it back from the line before. A
// word is collected first and given its class only when it ends, by the classify lambda.
// FoldAvsDoc then works from the comment and operator styles, so it has to run after styling, and
// braces in strings or comments do not count.
bool IsAWordChar(int ch) {
  return ch < 0x80 && (IsAlphaNumeric(ch) || ch == '_');
}

// Signs belong to a number and letters do not: 1+2 is styled as one number, and 1e5 as the number
// 1 followed by the word e5.
bool IsANumberChar(int ch) {
  return ch < 0x80 && (IsADigit(ch) || ch == '.' || ch == '-' || ch == '+');
}

void ColouriseAvsDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  int currentLine = styler.LineFromPosition(static_cast<int>(startPos));
  // The nesting depth of a block comment carried over from the line before.
  int blockCommentLevel = 0;
  if ((initStyle == JARNEL_AVS_COMMENTBLOCK || initStyle == JARNEL_AVS_COMMENTBLOCKN) && currentLine > 0)
    blockCommentLevel = styler.GetLineState(currentLine - 1);
  if (initStyle == JARNEL_AVS_COMMENTLINE)
    initStyle = JARNEL_AVS_DEFAULT;

  auto classify = [&](StyleContext &sc) {
    char s[100];
    sc.GetCurrentLowered(s, sizeof(s));
    // The first list that holds the word wins, and list n gives JARNEL_AVS_KEYWORD + n, so those
    // six styles must be consecutive and in list order. A word in no list stays an identifier.
    for (int n = 0; n < 6; n++) {
      if (keywordlists[n]->InList(s)) {
        sc.ChangeState(JARNEL_AVS_KEYWORD + n);
        break;
      }
    }
  };

  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineEnd) {
      currentLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
      const bool inComment = sc.state == JARNEL_AVS_COMMENTBLOCK || sc.state == JARNEL_AVS_COMMENTBLOCKN;
      styler.SetLineState(currentLine, inComment ? blockCommentLevel : 0);
    }

    switch (sc.state) {
    case JARNEL_AVS_COMMENTBLOCK:
    case JARNEL_AVS_COMMENTBLOCKN: {
      const char open = sc.state == JARNEL_AVS_COMMENTBLOCK ? '/' : '[';
      const char close = sc.state == JARNEL_AVS_COMMENTBLOCK ? '/' : ']';
      if (sc.Match(open, '*')) {
        sc.Forward();
        blockCommentLevel++;
      } else if (sc.Match('*', close) && blockCommentLevel > 0) {
        blockCommentLevel--;
        sc.Forward();
        if (blockCommentLevel == 0)
          sc.ForwardSetState(JARNEL_AVS_DEFAULT);
      }
      break;
    }
    case JARNEL_AVS_COMMENTLINE:
      if (sc.atLineEnd)
        sc.ForwardSetState(JARNEL_AVS_DEFAULT);
      break;
    case JARNEL_AVS_OPERATOR:
      sc.SetState(JARNEL_AVS_DEFAULT);
      break;
    case JARNEL_AVS_NUMBER:
      if (!IsANumberChar(sc.ch))
        sc.SetState(JARNEL_AVS_DEFAULT);
      break;
    case JARNEL_AVS_IDENTIFIER:
      if (!IsAWordChar(sc.ch)) {
        // Has to precede SetState, which ends the run that classify reads and restyles.
        classify(sc);
        sc.SetState(JARNEL_AVS_DEFAULT);
      }
      break;
    case JARNEL_AVS_STRING:
      if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_AVS_DEFAULT);
      break;
    case JARNEL_AVS_TRIPLESTRING:
      if (sc.Match("\"\"\"")) {
        sc.Forward();
        sc.Forward();
        sc.ForwardSetState(JARNEL_AVS_DEFAULT);
      }
      break;
    default:
      break;
    }

    if (sc.state == JARNEL_AVS_DEFAULT) {
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_AVS_NUMBER);
      } else if (sc.ch == ',' && IsADigit(sc.chNext)) {
        // Leaves the comma in the default style: in a,5 the number starts at the 5.
        sc.Forward();
        sc.SetState(JARNEL_AVS_NUMBER);
      } else if (sc.Match('/', '*')) {
        blockCommentLevel = 1;
        sc.SetState(JARNEL_AVS_COMMENTBLOCK);
        sc.Forward();
      } else if (sc.Match('[', '*')) {
        blockCommentLevel = 1;
        sc.SetState(JARNEL_AVS_COMMENTBLOCKN);
        sc.Forward();
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_AVS_COMMENTLINE);
      } else if (sc.ch == '"') {
        // Three quotes are tested for first; otherwise the first two would pass for an empty plain
        // string.
        sc.SetState(sc.Match("\"\"\"") ? JARNEL_AVS_TRIPLESTRING : JARNEL_AVS_STRING);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_AVS_OPERATOR);
      } else if (!isspacechar(sc.ch) && sc.ch != '(' && sc.ch != ',' && sc.ch != '.') {
        sc.SetState(JARNEL_AVS_IDENTIFIER);
      }
    }
  }

  // A word running to the end of the range.
  if (sc.state == JARNEL_AVS_IDENTIFIER && !IsAWordChar(sc.ch))
    classify(sc);
  sc.Complete();
}

void FoldAvsDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (foldComment && (style == JARNEL_AVS_COMMENTBLOCK || style == JARNEL_AVS_COMMENTBLOCKN)) {
      // A comment raises the level on its first character and lowers it on its last, whatever its
      // nesting depth. Because style starts from initStyle, a range that begins inside a comment
      // does not raise the level again.
      if (stylePrev == style) {
        if (styleNext != style && !atEOL)
          folder.Lower();
      } else {
        folder.Raise();
      }
    } else if (style == JARNEL_AVS_OPERATOR) {
      if (ch == '{')
        folder.Raise();
      else if (ch == '}')
        folder.Lower();
    }
    if (atEOL)
      folder.EndLine(foldCompact);
    folder.See(ch);
  }
  folder.Finish();
}

// The order matters: entry n names the list that classify looks up as keywordlists[n]. The null
// pointer ends the table.
const char *const avsWordLists[] = {
    "Keywords", "Filters", "Plugins", "Functions", "Clip properties", "User defined functions", nullptr};

} // namespace

LexerModule lmAVS(104, ColouriseAvsDoc, "avs", FoldAvsDoc, avsWordLists);
