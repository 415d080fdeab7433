// Objective Caml and Standard ML source: identifiers and three keyword
// lists, tag names, line-number directives, operators, numbers with bases
// and suffixes, character and string literals, and nested "(* *)" comments
// whose depth is part of the style.  "caml" switches to Standard ML rules
// when its first list holds "andalso"; "SML" is Standard ML only.  Neither
// folds.
#include <cctype>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Colours with a hand-driven state machine in place of the usual SetState calls. In each step the
// current state's case may choose a next state, the last position the old style covers, and
// whether the cursor moves; the end of the loop then colours, switches and advances in that order.
// Both colourisers work this way and share the helpers for words, nested comments and resuming.
// Comment depth is held in a counter that KeepNesting stores at line ends and ResumedNesting reads
// back, since the styles can show just four depths.
bool InSet(const char *set, int ch) {
  return ch > 0 && ch < 0x80 && std::strchr(set, ch) != nullptr;
}

// The apostrophe is not included although names may contain it; the callers test for it
// themselves.
bool iscaml(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_');
}

// For the first character of a name, which cannot be a digit.
bool iscamlf(int ch) {
  return ch < 0x80 && (std::isalpha(ch) || ch == '_');
}

bool IsDecimal(int ch) {
  return ch >= '0' && ch <= '9';
}

// Colours an identifier token of length n ending before the cursor by the
// word lists.
void ClassifyIdentifier(StyleContext &sc, int n, WordList *keywordlists[]) {
  // The buffer takes 23 characters and the terminator. A longer name is not looked up and keeps
  // the identifier style.
  if (n >= 24)
    return;
  char t[24];
  // Copies the token from behind the cursor: for "let" n is 3, and i runs from -3 to -1 to fill
  // t[0] to t[2].
  for (int i = -n; i < 0; i++)
    t[n + i] = static_cast<char>(sc.GetRelative(i));
  t[n] = '\0';
  // A lone "_" counts as a keyword without being listed. A word in more than one list takes the
  // first.
  if ((n == 1 && sc.chPrev == '_') || keywordlists[0]->InList(t))
    sc.ChangeState(JARNEL_CAML_KEYWORD);
  else if (keywordlists[1]->InList(t))
    sc.ChangeState(JARNEL_CAML_KEYWORD2);
  else if (keywordlists[2]->InList(t))
    sc.ChangeState(JARNEL_CAML_KEYWORD3);
}

// Ends an escaped-white-space run at its closing backslash: the run is
// written out and the literal it interrupted resumes.
void EndEscapedWhite(StyleContext &sc, Accessor &styler) {
  styler.ColourTo(sc.currentPos, JARNEL_CAML_WHITE);
  // The styles just set must be written out before StyleAt can read them in the loop below.
  styler.Flush();
  int p = static_cast<int>(sc.currentPos) - 2;
  // Walks back over the white run to the literal it interrupted, whose style tells a character
  // from a string. If there is nothing before the run, a string is assumed.
  while (p >= 0 && styler.StyleAt(p) == JARNEL_CAML_WHITE)
    p--;
  sc.ChangeState(p >= 0 ? static_cast<int>(static_cast<unsigned char>(styler.StyleAt(p)))
                        : static_cast<int>(JARNEL_CAML_STRING));
  // The next step sees this as chPrev. With the backslash left in place, a quote directly after it
  // would be taken as escaped.
  sc.ch = ' ';
}

// Opens a comment nested one deeper at "(*".  Nesting deeper than the
// styles can show stays at the deepest style while the counter goes on.
int NestedComment(StyleContext &sc, int &nesting) {
  nesting++;
  // Depth counts from 0, the outermost comment. Five openings in a row give counters 0, 1, 2, 3, 4
  // and styles JARNEL_CAML_COMMENT plus 0, 1, 2, 3, 3.
  const int depthStyle = JARNEL_CAML_COMMENT + (nesting < 3 ? nesting : 3);
  // A comment inside a magic one keeps the magic bit.
  return depthStyle | (sc.state & JARNEL_CAML_MAGIC);
}

// Must be called with nesting above 0, since closing the outermost comment returns to the default
// state instead. Going from 4 to 3 leaves the deepest style, going from 3 to 2 shows the next one
// up.
int ClosedComment(int &nesting) {
  nesting--;
  return JARNEL_CAML_COMMENT + (nesting < 3 ? nesting : 3);
}

// The nesting a pass starting in a comment of style s resumes: the deepest
// style stands for any deeper nesting, which the line before keeps in its
// line state.
int ResumedNesting(Accessor &styler, unsigned int startPos, int s) {
  if (s < JARNEL_CAML_COMMENT)
    return 0;
  const int line = styler.LineFromPosition(static_cast<int>(startPos));
  const int kept = line > 0 ? styler.GetLineState(line - 1) : 0;
  // The stored count matters just for the deepest style: with 5 kept, that style resumes at 5,
  // whereas JARNEL_CAML_COMMENT + 1 gives 1 whatever was stored.
  return s == JARNEL_CAML_COMMENT3 && kept > s - JARNEL_CAML_COMMENT ? kept : s - JARNEL_CAML_COMMENT;
}

// Keeps the nesting at a line end for a pass that starts on the next line.
void KeepNesting(StyleContext &sc, Accessor &styler, int nesting) {
  // Runs at line ends outside comments too, where it stores 0 and so clears a count left by
  // earlier text.
  if (sc.atLineEnd)
    styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)), nesting);
}

void ColouriseCamlDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const bool isSML = keywordlists[0]->InList("andalso");
  const bool useMagic = styler.GetPropertyInt("lexer.caml.magic", 0) != 0;
  // The low four bits hold the state; the magic bit is masked off for the comparisons but stays in
  // initStyle.
  const int s = initStyle & 0x0f;
  int nesting = ResumedNesting(styler, startPos, s);
  // These tokens are not carried into a new pass, so scanning restarts from the default state.
  // Under Standard ML rules a string ends at its line end, which is why it joins them there.
  if (s <= JARNEL_CAML_CHAR || (isSML && s == JARNEL_CAML_STRING))
    initStyle = JARNEL_CAML_DEFAULT;
  StyleContext sc(startPos, length, initStyle, styler);
  unsigned int chToken = 0;
  int chBase = 10;
  // Set once an escape shows that the token is a character literal, which stops the later test
  // from turning it into an identifier.
  bool chLit = false;
  while (sc.More()) {
    // Defaults for a step: -1 keeps the state, the old style would end just before the cursor, and
    // the cursor moves on. A case that includes the current character raises chColor; one that
    // wants it examined again clears advance.
    int state2 = -1;
    unsigned int chColor = sc.currentPos - 1;
    bool advance = true;
    switch (sc.state & 0x0f) {
    case JARNEL_CAML_DEFAULT:
      // Follows the cursor while no token is open, so it holds the token's first position once one
      // starts.
      chToken = sc.currentPos;
      if (iscamlf(sc.ch)) {
        state2 = JARNEL_CAML_IDENTIFIER;
      } else if (!isSML && sc.Match('`') && iscamlf(sc.chNext)) {
        state2 = JARNEL_CAML_TAGNAME;
      } else if (!isSML && sc.Match('#') && IsDecimal(sc.chNext)) {
        state2 = JARNEL_CAML_LINENUM;
      } else if (IsDecimal(sc.ch)) {
        state2 = JARNEL_CAML_NUMBER;
        chBase = 10;
        if (sc.Match('0')) {
          // The base letter is stepped over here, as the number case would not accept it as a
          // digit.
          if (!isSML && InSet("bBoOxX", sc.chNext)) {
            const int letter = std::tolower(sc.chNext);
            chBase = letter == 'b' ? 2 : letter == 'o' ? 8 : 16;
            sc.Forward();
          } else if (isSML) {
            // Standard ML has "0w", "0x" and "0wx". For "0wxFF" the first step lands on "w", then
            // "x" sets base 16 and is passed too; "0w12" stays in base 10.
            if (sc.chNext == 'w')
              sc.Forward();
            if (sc.chNext == 'x') {
              chBase = 16;
              sc.Forward();
            }
          }
        }
      } else if (!isSML && sc.Match('\'')) {
        // May still prove to be a type variable, which the character case finds out.
        state2 = JARNEL_CAML_CHAR;
        chLit = false;
      } else if (isSML && sc.Match('#', '"')) {
        state2 = JARNEL_CAML_CHAR;
        chLit = false;
        // Moves onto the opening quote, which would otherwise be taken for the closing one in the
        // next step.
        sc.Forward();
      } else if (sc.Match('"')) {
        state2 = JARNEL_CAML_STRING;
      } else if (sc.Match('(', '*')) {
        // Tested before the operators, whose set contains "(".
        state2 = JARNEL_CAML_COMMENT;
        sc.Forward();
        sc.ch = ' '; // so "(*)" does not close
      } else if (InSet("!?~=<>@^|&+-*/$%()[]{};,:.#", sc.ch) || (isSML && (sc.ch == '\\' || sc.ch == '`'))) {
        state2 = JARNEL_CAML_OPERATOR;
      }
      break;
    case JARNEL_CAML_IDENTIFIER:
      if (!(iscaml(sc.ch) || sc.Match('\''))) {
        // The cursor is on the first character past the name, so the difference is the name's
        // length. That character is not consumed and goes through the default case next.
        ClassifyIdentifier(sc, static_cast<int>(sc.currentPos - chToken), keywordlists);
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_TAGNAME:
    case JARNEL_CAML_LINENUM:
      if (!((sc.state == JARNEL_CAML_TAGNAME && (iscaml(sc.ch) || sc.Match('\''))) ||
            (sc.state == JARNEL_CAML_LINENUM && IsDecimal(sc.ch)))) {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_OPERATOR:
      if (InSet(")]};,", sc.ch)) {
        // "()" and "[]" are single values and take the keyword style. The opening bracket is still
        // pending at this point, so both characters are recoloured.
        if ((sc.Match(')') && sc.chPrev == '(') || (sc.Match(']') && sc.chPrev == '['))
          sc.ChangeState(JARNEL_CAML_KEYWORD);
        chColor++;
        state2 = JARNEL_CAML_DEFAULT;
      } else if (iscaml(sc.ch) || IsASpace(sc.ch) || InSet("'\"#", sc.ch) || (!isSML && sc.ch == '`')) {
        state2 = JARNEL_CAML_DEFAULT;
        // An operator run also stops at characters outside this set. Because "(" is missing from
        // it, "+(*" returns to the default case, which then finds the comment.
        advance = false;
      } else if (!(InSet("!$%&*+-./:<=>?@^|~", sc.ch) || (isSML && (sc.ch == '\\' || sc.ch == '`')))) {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_NUMBER:
      // The empty branches accept a character as part of the number. "1.5e-3" passes "." after a
      // digit, "e" after a digit and "-" after "e". The base 10 tests make "0x1e+2" end before
      // "+", since there "e" is a digit.
      if ((!isSML && sc.Match('_')) || IsADigit(sc.ch, chBase)) {
      } else if (!isSML && (sc.Match('l') || sc.Match('L') || sc.Match('n')) &&
                 (sc.chPrev == '_' || IsADigit(sc.chPrev, chBase))) {
      } else if (chBase == 10 && sc.Match('.') && (IsDecimal(sc.chPrev) || (!isSML && sc.chPrev == '_'))) {
      } else if (chBase == 10 && (sc.Match('e') || sc.Match('E')) &&
                 (IsDecimal(sc.chPrev) || (!isSML && (sc.chPrev == '.' || sc.chPrev == '_')))) {
      } else if (chBase == 10 && (sc.chPrev == 'e' || sc.chPrev == 'E') &&
                 ((!isSML && (sc.Match('+') || sc.Match('-'))) || (isSML && sc.Match('~')))) {
      } else {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_CHAR:
      if (!isSML) {
        if (sc.Match('\\')) {
          chLit = true;
          if (sc.chPrev == '\\')
            sc.ch = ' ';
        } else if (sc.Match('\'') && sc.chPrev != '\\') {
          state2 = JARNEL_CAML_DEFAULT;
          chLit = true;
          chColor++;
        } else if (sc.atLineEnd) {
          // A literal does not run past its line; without a closing quote it is coloured as an
          // identifier.
          state2 = JARNEL_CAML_DEFAULT;
          chLit = true;
          if (sc.Match('\''))
            chColor++;
          else
            sc.ChangeState(JARNEL_CAML_IDENTIFIER);
        } else if (!chLit && sc.currentPos - chToken >= 2) {
          // A type variable such as 'a, not a literal.
          sc.ChangeState(JARNEL_CAML_IDENTIFIER);
          // In "'a list" the blank is at distance 2 from the quote, so the run becomes an
          // identifier and the blank is examined again under that state. In "'a'" the quote at
          // distance 2 has already closed the literal.
          advance = false;
        }
        break;
      }
      [[fallthrough]];
    case JARNEL_CAML_STRING:
      // A backslash before white space opens a gap that may span lines. It is tested before the
      // line-end rule, so a string with a gap survives its line.
      if (isSML && sc.Match('\\') && sc.chPrev != '\\' && IsASpace(sc.chNext)) {
        state2 = JARNEL_CAML_WHITE;
      } else if (sc.Match('\\') && sc.chPrev == '\\') {
        sc.ch = ' ';
      } else if (sc.Match('"') && sc.chPrev != '\\') {
        state2 = JARNEL_CAML_DEFAULT;
        chColor++;
      } else if (isSML && sc.atLineEnd) {
        state2 = JARNEL_CAML_DEFAULT;
      }
      break;
    case JARNEL_CAML_WHITE:
      if (sc.Match('\\'))
        EndEscapedWhite(sc, styler);
      break;
    case JARNEL_CAML_COMMENT:
    case JARNEL_CAML_COMMENT + 1:
    case JARNEL_CAML_COMMENT + 2:
    case JARNEL_CAML_COMMENT3:
      if (sc.Match('(', '*')) {
        state2 = NestedComment(sc, nesting);
        // Moved to the inner opening, so that the magic mark is looked for in each nested comment
        // separately.
        chToken = sc.currentPos;
        sc.Forward();
        sc.ch = ' ';
      } else if (sc.Match(')') && sc.chPrev == '*') {
        state2 = nesting > 0 ? ClosedComment(nesting) : JARNEL_CAML_DEFAULT;
        chColor++;
      } else if (useMagic && sc.currentPos - chToken == 4 && sc.Match('c') && sc.chPrev == 'r' &&
                 sc.GetRelative(-2) == '@') {
        // Matches "(*@rc": with "(" at distance 0, the "c" is at 4. The run is still uncoloured,
        // so the bit applies from the opening on.
        sc.state |= JARNEL_CAML_MAGIC;
      }
      break;
    default:
      break;
    }
    if (state2 >= 0) {
      // Uses the old state, perhaps already changed by a case above, and so must come before the
      // switch to the new one.
      styler.ColourTo(chColor, sc.state);
      sc.ChangeState(state2);
    }
    // Has to run before the cursor leaves the line end.
    KeepNesting(sc, styler, nesting);
    if (advance)
      sc.Forward();
  }
  sc.Complete();
}

void ColouriseSMLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const bool useMagic = styler.GetPropertyInt("lexer.caml.magic", 0) != 0;
  // Unlike the shared colouriser in its Standard ML mode, this one lets a string go on over line
  // ends, so the string style is resumed.
  if (initStyle < JARNEL_CAML_STRING)
    initStyle = JARNEL_CAML_DEFAULT;
  int nesting = ResumedNesting(styler, startPos, initStyle & 0x0f);
  StyleContext sc(startPos, length, initStyle, styler);
  unsigned int chToken = 0;
  int chBase = 10;
  bool chLit = false;
  while (sc.More()) {
    int state2 = -1;
    unsigned int chColor = sc.currentPos - 1;
    bool advance = true;
    switch (sc.state & 0x0f) {
    case JARNEL_CAML_DEFAULT:
      chToken = sc.currentPos;
      if (iscamlf(sc.ch)) {
        state2 = JARNEL_CAML_IDENTIFIER;
      } else if (sc.Match('`') && iscamlf(sc.chNext)) {
        state2 = JARNEL_CAML_TAGNAME;
      } else if (sc.Match('#') && IsDecimal(sc.chNext)) {
        state2 = JARNEL_CAML_LINENUM;
      } else if (sc.Match('#', '"')) {
        state2 = JARNEL_CAML_CHAR;
        chLit = false;
        // Steps onto the opening quote, so that it is not read as the end of the literal.
        sc.Forward();
      } else if (IsDecimal(sc.ch)) {
        state2 = JARNEL_CAML_NUMBER;
        chBase = 10;
        // Hexadecimal is the one prefix handled; other numbers are read in base 10.
        if (sc.Match('0') && (sc.chNext == 'x' || sc.chNext == 'X')) {
          chBase = 16;
          sc.Forward();
        }
      } else if (sc.Match('"') && sc.chPrev != '#') {
        state2 = JARNEL_CAML_STRING;
      } else if (sc.Match('(', '*')) {
        state2 = JARNEL_CAML_COMMENT;
        sc.Forward();
        sc.ch = ' '; // so "(*)" does not close
      } else if (InSet("!~=<>@^+-*/()[];,:.#", sc.ch)) {
        state2 = JARNEL_CAML_OPERATOR;
      }
      break;
    case JARNEL_CAML_IDENTIFIER:
      if (!(iscaml(sc.ch) || sc.Match('\''))) {
        ClassifyIdentifier(sc, static_cast<int>(sc.currentPos - chToken), keywordlists);
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_TAGNAME:
      if (!(iscaml(sc.ch) || sc.Match('\''))) {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_LINENUM:
      if (!IsDecimal(sc.ch)) {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_OPERATOR:
      // Names and blanks are tested first here; they end the operator and are examined again.
      if (iscaml(sc.ch) || IsASpace(sc.ch)) {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      } else if (InSet(")]};,", sc.ch)) {
        if ((sc.Match(')') && sc.chPrev == '(') || (sc.Match(']') && sc.chPrev == '['))
          sc.ChangeState(JARNEL_CAML_KEYWORD);
        chColor++;
        state2 = JARNEL_CAML_DEFAULT;
      } else if (InSet("'\"`#", sc.ch) || !InSet("!$%&*+-./:<=>?@^|~", sc.ch)) {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_NUMBER:
      // Follows the same scheme as the Caml number case, but accepts "_", the suffixes and a
      // signed exponent unconditionally, with no test of the dialect.
      if (IsDecimal(sc.ch) || sc.Match('_') || IsADigit(sc.ch, chBase)) {
      } else if ((sc.Match('l') || sc.Match('L') || sc.Match('n')) &&
                 (IsDecimal(sc.chPrev) || sc.chPrev == '_' || IsADigit(sc.chPrev, chBase))) {
      } else if (chBase == 10 && sc.Match('.') && (IsDecimal(sc.chPrev) || sc.chPrev == '_')) {
      } else if (chBase == 10 && (sc.Match('e') || sc.Match('E')) &&
                 (IsDecimal(sc.chPrev) || sc.chPrev == '.' || sc.chPrev == '_')) {
      } else if (chBase == 10 && (sc.Match('+') || sc.Match('-')) && (sc.chPrev == 'e' || sc.chPrev == 'E')) {
      } else {
        state2 = JARNEL_CAML_DEFAULT;
        advance = false;
      }
      break;
    case JARNEL_CAML_CHAR:
      if (sc.Match('\\')) {
        chLit = true;
        if (sc.chPrev == '\\')
          sc.ch = ' ';
      } else if ((sc.Match('"') && sc.chPrev != '\\') || sc.atLineEnd) {
        state2 = JARNEL_CAML_DEFAULT;
        chLit = true;
        if (sc.Match('"'))
          chColor++;
        else
          sc.ChangeState(JARNEL_CAML_IDENTIFIER);
      } else if (!chLit && sc.currentPos - chToken >= 3) {
        // The distance is 3 as the token opens with two characters: in #"a" the closing quote is
        // at 3. Anything else there, with no escape seen, makes the run an identifier.
        sc.ChangeState(JARNEL_CAML_IDENTIFIER);
        advance = false;
      }
      break;
    case JARNEL_CAML_STRING:
      if (sc.Match('\\') && sc.chPrev == '\\') {
        // Hides the second backslash of a pair from the test of the following quote.
        sc.ch = ' ';
      } else if (sc.Match('"') && sc.chPrev != '\\') {
        state2 = JARNEL_CAML_DEFAULT;
        chColor++;
      }
      break;
    case JARNEL_CAML_COMMENT:
    case JARNEL_CAML_COMMENT + 1:
    case JARNEL_CAML_COMMENT + 2:
    case JARNEL_CAML_COMMENT3:
      if (sc.Match('(', '*')) {
        state2 = NestedComment(sc, nesting);
        chToken = sc.currentPos;
        sc.Forward();
        sc.ch = ' ';
      } else if (sc.Match(')') && sc.chPrev == '*') {
        state2 = nesting > 0 ? ClosedComment(nesting) : JARNEL_CAML_DEFAULT;
        chColor++;
      } else if (useMagic && sc.currentPos - chToken == 4 && sc.Match('c') && sc.chPrev == 'r' &&
                 sc.GetRelative(-2) == '@') {
        sc.state |= JARNEL_CAML_MAGIC;
      }
      break;
    default:
      break;
    }
    if (state2 >= 0) {
      styler.ColourTo(chColor, sc.state);
      sc.ChangeState(state2);
    }
    KeepNesting(sc, styler, nesting);
    if (advance)
      sc.Forward();
  }
  sc.Complete();
}

// Leaves the fold levels untouched; both modules below are registered with it.
void FoldNothing(unsigned int, int, int, WordList *[], Accessor &) {}

const char *const camlWordListDesc[] = {"Keywords", "Keywords2", "Keywords3", nullptr};

} // namespace

// The two modules share their styles, folder and list descriptions and differ in the colouriser.
LexerModule lmCaml(65, ColouriseCamlDoc, "caml", FoldNothing, camlWordListDesc);
LexerModule lmSML(97, ColouriseSMLDoc, "SML", FoldNothing, camlWordListDesc);
