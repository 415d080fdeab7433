// D source: nestable "/+ +/" comments, documentation comments and keywords,
// four kinds of string, and folding on braces, comments and explicit
// markers.  A class lexer with typed options.
#include <cstring>
#include <string>

#include "CFamily.h"
#include "CharacterSet.h"
#include "ClassLexerOptions.h"
#include "ILexer.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Characters from 0x80 up count as letters, so a name with letters outside ASCII stays one word.
bool IsWordStart(int ch) {
  return ch >= 0x80 || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool IsWord(int ch) {
  return IsWordStart(ch) || (ch >= '0' && ch <= '9');
}

bool IsAsciiWord(int ch) {
  return ch < 0x80 && IsWord(ch);
}

// Capitals and digits are not accepted, so they end a documentation keyword.
bool IsDoxygen(int ch) {
  return (ch >= 'a' && ch <= 'z') || ch == '$' || ch == '@' || ch == '\\' || ch == '&' || ch == '#' || ch == '<' ||
         ch == '>' || ch == '{' || ch == '}' || ch == '[' || ch == ']';
}

// A D string may carry one of these letters right after its closing quote to give its character
// type; the lexer styles it as part of the string.
bool IsStringSuffix(int ch) {
  return ch == 'c' || ch == 'w' || ch == 'd';
}

// Nestable comments are left out on purpose: Fold counts them from the line states, and listing
// their style here would count them twice.
bool IsStreamCommentStyle(int style) {
  return style == JARNEL_D_COMMENT || style == JARNEL_D_COMMENTDOC || style == JARNEL_D_COMMENTDOCKEYWORD ||
         style == JARNEL_D_COMMENTDOCKEYWORDERROR;
}

// One object keeps its options and word lists between calls. Lex writes the styles and, as the
// state of each line, the depth of nested comments; Fold reads both, so a range has to be lexed
// before it is folded.
class LexerD : public ILexer {
public:
  explicit LexerD(bool caseSensitive_) : caseSensitive(caseSensitive_) {}

  int Version() const override { return 0; }
  // The object deletes itself, so it has to come from new, as in LexerFactoryD, and must not be
  // used after this call. The private destructor keeps other code from deleting it directly.
  void Release() override { delete this; }
  const char *PropertyNames() override { return osD.PropertyNames(); }
  int PropertyType(const char *name) override { return osD.PropertyType(name); }
  const char *DescribeProperty(const char *name) override { return osD.DescribeProperty(name); }
  // Returns 0 when the option set reports a change and -1 when it does not.
  int PropertySet(const char *key, const char *val) override { return osD.PropertySet(&options, key, val) ? 0 : -1; }
  const char *DescribeWordListSets() override { return osD.DescribeWordListSets(); }
  int WordListSet(int n, const char *wl) override {
    // The limit must match the size of keywords; an index outside 0 to 6 is refused with -1 before
    // the array is touched.
    if (n < 0 || n >= 7)
      return -1;
    return SetWordListIfChanged(keywords[n], wl);
  }
  void Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void *PrivateCall(int, void *) override { return nullptr; }

  static ILexer *LexerFactoryD() { return new LexerD(true); }

private:
  virtual ~LexerD() = default;

  bool caseSensitive;
  // Primary and secondary keywords, documentation keywords, type names and
  // keyword lists 5 to 7.
  WordList keywords[7];
  OptionsD options;
  OptionSetD osD;
};

void LexerD::Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  LexAccessor styler(pAccess);
  int styleBeforeDCKeyword = JARNEL_D_DEFAULT;
  StyleContext sc(startPos, length, initStyle, styler);

  int curLine = styler.LineFromPosition(static_cast<int>(startPos));
  // The state of the line before holds the comment depth at its end, so lexing can resume inside a
  // nested comment. The first line has none before it and starts at depth 0.
  int curNcLevel = curLine > 0 ? styler.GetLineState(curLine - 1) : 0;
  bool numFloat = false; // a "." was seen in the number
  bool numHex = false;   // the number started with "0x"

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart) {
      curLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
      // The depth is stored at each line start, even when no comment opens or closes there, so a
      // line wholly inside a nested comment still hands it on to the next.
      styler.SetLineState(curLine, curNcLevel);
    }

    switch (sc.state) {
    case JARNEL_D_OPERATOR:
      sc.SetState(JARNEL_D_DEFAULT);
      break;
    case JARNEL_D_NUMBER:
      // Letters are accepted, which covers "0x1F" and "10uL". A sign goes on with the number only
      // after an exponent letter, and "e" is a digit in hexadecimal: "1e+2" and "0x1p-3" are one
      // number each, while "0x1e+2" ends before the "+".
      if (IsAsciiWord(sc.ch) || sc.ch == '_') {
        // continues
      } else if (sc.ch == '.' && sc.chNext != '.' && !numFloat) {
        // One "." is allowed, and not when another follows: "1..5" gives the number "1", the
        // operator ".." and the number "5".
        numFloat = true;
      } else if ((sc.ch == '+' || sc.ch == '-') &&
                 ((!numHex && (sc.chPrev == 'e' || sc.chPrev == 'E')) || sc.chPrev == 'p' || sc.chPrev == 'P')) {
        // the sign of an exponent
      } else {
        sc.SetState(JARNEL_D_DEFAULT);
      }
      break;
    case JARNEL_D_IDENTIFIER:
      if (!IsWord(sc.ch)) {
        char s[1000];
        if (caseSensitive)
          sc.GetCurrent(s, sizeof(s));
        else
          sc.GetCurrentLowered(s, sizeof(s));
        // The first list that holds the word decides. Index 2 is passed over because it holds the
        // documentation keywords, and a word in no list stays an identifier.
        if (keywords[0].InList(s))
          sc.ChangeState(JARNEL_D_WORD);
        else if (keywords[1].InList(s))
          sc.ChangeState(JARNEL_D_WORD2);
        else if (keywords[3].InList(s))
          sc.ChangeState(JARNEL_D_TYPEDEF);
        else if (keywords[4].InList(s))
          sc.ChangeState(JARNEL_D_WORD5);
        else if (keywords[5].InList(s))
          sc.ChangeState(JARNEL_D_WORD6);
        else if (keywords[6].InList(s))
          sc.ChangeState(JARNEL_D_WORD7);
        sc.SetState(JARNEL_D_DEFAULT);
      }
      break;
    case JARNEL_D_COMMENT:
      if (sc.Match('*', '/')) {
        // This stands on the "/" and ForwardSetState passes it, so the closing mark keeps the
        // comment style.
        sc.Forward();
        sc.ForwardSetState(JARNEL_D_DEFAULT);
      }
      break;
    case JARNEL_D_COMMENTDOC:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_D_DEFAULT);
      } else if (StartsBlockDocKeyword(sc)) {
        styleBeforeDCKeyword = JARNEL_D_COMMENTDOC;
        sc.SetState(JARNEL_D_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_D_COMMENTLINE:
    case JARNEL_D_STRINGEOL:
      if (sc.atLineStart)
        sc.SetState(JARNEL_D_DEFAULT);
      break;
    case JARNEL_D_COMMENTLINEDOC:
      // The comment ends at the start of the next line and not at the line end, so the line end
      // characters share its style.
      if (sc.atLineStart) {
        sc.SetState(JARNEL_D_DEFAULT);
      } else if (StartsLineDocKeyword(sc)) {
        styleBeforeDCKeyword = JARNEL_D_COMMENTLINEDOC;
        sc.SetState(JARNEL_D_COMMENTDOCKEYWORD);
      }
      break;
    case JARNEL_D_COMMENTDOCKEYWORD:
      // Checked first because "*" is not a keyword character and would end the keyword in the
      // ordinary way, without closing the comment.
      if (styleBeforeDCKeyword == JARNEL_D_COMMENTDOC && sc.Match('*', '/')) {
        sc.ChangeState(JARNEL_D_COMMENTDOCKEYWORDERROR);
        sc.Forward();
        sc.ForwardSetState(JARNEL_D_DEFAULT);
      } else if (!IsDoxygen(sc.ch)) {
        char s[100];
        if (caseSensitive)
          sc.GetCurrent(s, sizeof(s));
        else
          sc.GetCurrentLowered(s, sizeof(s));
        // The + 1 skips the opening mark. A listed keyword must also be followed by white space,
        // or it is marked as an error.
        if (!IsASpace(sc.ch) || !keywords[2].InList(s + 1))
          sc.ChangeState(JARNEL_D_COMMENTDOCKEYWORDERROR);
        sc.SetState(styleBeforeDCKeyword);
      }
      break;
    case JARNEL_D_COMMENTNESTED:
      if (sc.Match('+', '/')) {
        // In "/+ a /+ b +/ c +/" the depth runs 1, 2, 1, 0, and the comment ends only at the last
        // mark. The test keeps the depth from going below zero.
        if (curNcLevel > 0)
          curNcLevel -= 1;
        curLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
        // The value stored at the line start is now out of date. It is written again at each
        // change, so the state ends up as the depth at the end of the line.
        styler.SetLineState(curLine, curNcLevel);
        sc.Forward();
        if (curNcLevel == 0)
          sc.ForwardSetState(JARNEL_D_DEFAULT);
      } else if (sc.Match('/', '+')) {
        curNcLevel += 1;
        curLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
        styler.SetLineState(curLine, curNcLevel);
        // Steps onto the "+" so that it cannot also serve as the start of a closing "+/".
        sc.Forward();
      }
      break;
    case JARNEL_D_STRING:
      if (sc.ch == '\\') {
        if (sc.chNext == '"' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '"') {
        // In '"ab"w;' this moves from the quote to the "w", and the next call moves to the ";", so
        // the suffix takes the string style.
        if (IsStringSuffix(sc.chNext))
          sc.Forward();
        sc.ForwardSetState(JARNEL_D_DEFAULT);
      }
      break;
    case JARNEL_D_CHARACTER:
      // A character literal cannot cross a line. The whole run from its opening quote is renamed
      // to STRINGEOL, which the case above ends at the next line start.
      if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_D_STRINGEOL);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '\'') {
        sc.ForwardSetState(JARNEL_D_DEFAULT);
      }
      break;
    case JARNEL_D_STRINGB:
    case JARNEL_D_STRINGR: {
      // The two raw kinds differ only in the closing mark. Backslashes are ordinary characters
      // here, so a quote after one still closes the string.
      const int closer = sc.state == JARNEL_D_STRINGB ? '`' : '"';
      if (sc.ch == closer) {
        if (IsStringSuffix(sc.chNext))
          sc.Forward();
        sc.ForwardSetState(JARNEL_D_DEFAULT);
      }
      break;
    }
    }

    if (sc.state == JARNEL_D_DEFAULT) {
      if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        sc.SetState(JARNEL_D_NUMBER);
        // A number such as ".5" has used up its one point already, so a further "." ends it.
        numFloat = sc.ch == '.';
        numHex = sc.ch == '0' && (sc.chNext == 'x' || sc.chNext == 'X');
      } else if ((sc.ch == 'r' || sc.ch == 'x' || sc.ch == 'q') && sc.chNext == '"') {
        // A raw, hexadecimal or delimited string: the prefix is part of it.
        sc.SetState(JARNEL_D_STRINGR);
        // Steps onto the opening quote, which would otherwise be taken for the closing one on the
        // next turn. The prefix test stands before the word test because "r", "x" and "q" are
        // letters too.
        sc.Forward();
      } else if (IsWordStart(sc.ch) || sc.ch == '$') {
        sc.SetState(JARNEL_D_IDENTIFIER);
      } else if (sc.Match('/', '+')) {
        curNcLevel += 1;
        curLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
        // The depth is stored before the comment state begins, so a comment that stays open to the
        // line end is already counted for its line.
        styler.SetLineState(curLine, curNcLevel);
        sc.SetState(JARNEL_D_COMMENTNESTED);
        sc.Forward();
      } else if (sc.Match('/', '*')) {
        if (sc.Match("/**") || sc.Match("/*!"))
          sc.SetState(JARNEL_D_COMMENTDOC);
        else
          sc.SetState(JARNEL_D_COMMENT);
        sc.Forward(); // the "*" must not close the comment
      } else if (sc.Match('/', '/')) {
        // Exactly three slashes, or "//!", open a documentation comment; a row of four or more is
        // an ordinary one.
        if ((sc.Match("///") && !sc.Match("////")) || sc.Match("//!"))
          sc.SetState(JARNEL_D_COMMENTLINEDOC);
        else
          sc.SetState(JARNEL_D_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_D_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_D_CHARACTER);
      } else if (sc.ch == '`') {
        sc.SetState(JARNEL_D_STRINGB);
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_D_OPERATOR);
        if (sc.Match('.', '.'))
          sc.Forward(); // ".." is one operator
      }
    }
  }
  sc.Complete();
}

// Each line's level word keeps the level of the following line in its high
// half, so folding can resume from any line start.
void LexerD::Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  // With folding off, the levels already stored are left as they are.
  if (!options.fold)
    return;
  LexAccessor styler(pAccess);
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  int style = initStyle;
  // A value of 0 or more in foldAtElseInt overrides foldAtElse; a negative one leaves the decision
  // to it.
  const bool foldAtElse = options.foldAtElseInt >= 0 ? options.foldAtElseInt != 0 : options.foldAtElse;
  // Both markers must be given. With only one set, the built-in "//{" and "//}" are used.
  const bool userDefinedFoldMarkers = !options.foldExplicitStart.empty() && !options.foldExplicitEnd.empty();
  const bool foldStreamComments = options.foldComment && options.foldCommentMultiline;
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    // The level rises on the first character of a comment and falls on its last, so a comment
    // within one line changes nothing overall. At the start of the range, initStyle stands in for
    // the style before it.
    if (foldStreamComments && IsStreamCommentStyle(style)) {
      if (!IsStreamCommentStyle(stylePrev))
        folder.Raise();
      else if (!IsStreamCommentStyle(styleNext) && !atEOL)
        folder.Lower();
    }
    // Markers count in plain line comments unless foldExplicitAnywhere is set, in which case the
    // style is not looked at.
    if (options.foldComment && options.foldCommentExplicit &&
        (style == JARNEL_D_COMMENTLINE || options.foldExplicitAnywhere)) {
      if (userDefinedFoldMarkers) {
        if (styler.Match(i, options.foldExplicitStart.c_str()))
          folder.Raise();
        else if (styler.Match(i, options.foldExplicitEnd.c_str()))
          folder.Lower();
      } else if (ch == '/' && chNext == '/') {
        const char chNext2 = styler.SafeGetCharAt(i + 2);
        if (chNext2 == '{')
          folder.Raise();
        else if (chNext2 == '}')
          folder.Lower();
      }
    }
    // Going by the operator style keeps braces in strings, characters and comments out of the
    // count.
    if (options.foldSyntaxBased && style == JARNEL_D_OPERATOR) {
      if (ch == '{')
        folder.OpenBrace();
      else if (ch == '}')
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    // The last character of the range closes its line too, so a final line without a line end
    // still gets a level.
    if (atEOL || (i == endPos - 1)) {
      if (foldStreamComments) {
        // Nested comments opened or closed on this line.
        const int nc = styler.GetLineState(folder.line);
        // Only the depths at the two line ends are compared: from 1 to 3 raises twice, from 3 to 0
        // lowers three times, and a comment opened and closed on one line does not count.
        const int ncp = folder.line > 0 ? styler.GetLineState(folder.line - 1) : 0;
        for (int n = ncp; n < nc; n++)
          folder.Raise();
        for (int n = nc; n < ncp; n++)
          folder.Lower();
      }
      folder.EndLine(options.foldCompact, options.foldSyntaxBased && foldAtElse);
    }
  }
}

} // namespace

// The module is given a factory instead of a pair of functions, so each lexer made from it has its
// own options and word lists.
LexerModule lmD(79, LexerD::LexerFactoryD, "d", dWordListDesc);
