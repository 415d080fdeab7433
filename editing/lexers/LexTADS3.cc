// TADS 3: code, strings with embedded expressions, message parameters,
// library directives and HTML tags inside strings; folding by braces,
// brackets, strings, block comments and brace-less object definitions.
#include <algorithm>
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

// Line state bits.
constexpr int T3_SINGLE_QUOTE = 1;
// Set while the code between "<<" and ">>" of a double-quoted string is lexed.
constexpr int T3_INT_EXPRESSION = 2;
// Set with the bit above when the expression began inside an attribute value, so its end returns
// there and not to plain string text.
constexpr int T3_INT_EXPRESSION_IN_TAG = 4;
constexpr int T3_HTML_SQUOTE = 8;
constexpr int T3_BRACKET_SHIFT = 16;

// Folder state bits, kept above the level in the high half of a level word.
constexpr int T3_SEENSTART = 1 << 12;
// Shifted up by 16, the three bits end at bit 30, so a level word stays non-negative and shifting
// it back down brings in no sign bits.
constexpr int T3_EXPECTINGIDENTIFIER = 1 << 13;
constexpr int T3_EXPECTINGPUNCTUATION = 1 << 14;

bool IsEOL(int ch, int chNext) {
  return (ch == '\r' && chNext != '\n') || ch == '\n';
}

// At the start of a line end: moves to its last character and answers true.
bool IsEOLSkip(StyleContext &sc) {
  if (sc.ch == '\r' && sc.chNext == '\n') {
    sc.Forward();
    return true;
  }
  return IsEOL(sc.ch, sc.chNext);
}

bool IsATADS3Operator(int ch) {
  return ch == '=' || ch == '{' || ch == '}' || ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == ',' ||
         ch == ':' || ch == ';' || ch == '+' || ch == '-' || ch == '*' || ch == '/' || ch == '%' || ch == '?' ||
         ch == '!' || ch == '<' || ch == '>' || ch == '|' || ch == '@' || ch == '&' || ch == '~';
}
bool IsAsciiLetter(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsAWordChar(int ch) {
  return IsAsciiLetter(ch) || IsADigit(ch) || ch == '_';
}
bool IsAWordStart(int ch) {
  return IsAsciiLetter(ch) || ch == '_';
}
bool IsAnHTMLChar(int ch) {
  return IsAsciiLetter(ch) || IsADigit(ch) || ch == '-' || ch == '_' || ch == '.';
}
bool IsADirectiveChar(int ch) {
  return IsAsciiLetter(ch) || IsADigit(ch) || isspacechar(ch) || ch == '-' || ch == '/';
}
// A dot straight after a digit starts nothing: in "1.2.3" the number "1.2" stops at the second
// dot, which is passed as plain text, and "3" is a number of its own.
bool IsANumberStart(StyleContext &sc) {
  return IsADigit(sc.ch) || (!IsADigit(sc.chPrev) && sc.ch == '.' && IsADigit(sc.chNext));
}

void ColouriseTADS3Operator(StyleContext &sc) {
  const int initState = sc.state;
  sc.SetState((sc.ch == '{' || sc.ch == '}') ? JARNEL_TADS3_BRACE : JARNEL_TADS3_OPERATOR);
  sc.ForwardSetState(initState);
}

// Works in two ways. Entered on a quote, it starts an attribute value; entered in the HTML string
// state, after a line end or an embedded expression, it rebuilds the quotes from lineState, as no
// local variable outlives the return.
void ColouriseTADSHTMLString(StyleContext &sc, int &lineState) {
  int endState = sc.state;
  int chQuote = sc.ch;
  int chString = (lineState & T3_SINGLE_QUOTE) ? '\'' : '"';
  if (endState == JARNEL_TADS3_HTML_STRING) {
    if (lineState & T3_SINGLE_QUOTE) {
      endState = JARNEL_TADS3_S_STRING;
      chString = '\'';
    } else if (lineState & T3_INT_EXPRESSION) {
      endState = JARNEL_TADS3_X_STRING;
      chString = '"';
    } else {
      endState = JARNEL_TADS3_HTML_DEFAULT;
      chString = '"';
    }
    chQuote = (lineState & T3_HTML_SQUOTE) ? '\'' : '"';
  } else {
    sc.SetState(JARNEL_TADS3_HTML_STRING);
    sc.Forward();
  }
  // Which quote opened the value must be kept in lineState, since a return at a line end or at
  // "<<" loses chQuote.
  if (chQuote == '"')
    lineState &= ~T3_HTML_SQUOTE;
  else
    lineState |= T3_HTML_SQUOTE;

  while (sc.More()) {
    // The line end is left unread: the main loop has to see it to record lineState for the line.
    if (IsEOL(sc.ch, sc.chNext))
      return;
    if (sc.ch == chQuote) {
      sc.ForwardSetState(endState);
      return;
    }
    if (sc.Match('\\', static_cast<char>(chQuote))) {
      sc.Forward(2);
      sc.SetState(endState);
      return;
    }
    if (sc.ch == chString) {
      // The string's own quote ends the whole string, itself included.
      sc.ForwardSetState(JARNEL_TADS3_DEFAULT);
      return;
    }
    if (sc.Match('<', '<')) {
      // The callers return on the expression state, which brings control back to the main loop,
      // where the embedded code is lexed.
      lineState |= T3_INT_EXPRESSION | T3_INT_EXPRESSION_IN_TAG;
      sc.SetState(JARNEL_TADS3_X_DEFAULT);
      sc.Forward(2);
      return;
    }
    if (sc.Match('\\', static_cast<char>(chString)) || sc.Match('\\', '\\'))
      sc.Forward(2);
    else
      sc.Forward();
  }
}

void ColouriseTADS3HTMLTagStart(StyleContext &sc) {
  sc.SetState(JARNEL_TADS3_HTML_TAG);
  sc.Forward();
  if (sc.ch == '/')
    sc.Forward();
  while (sc.More() && IsAnHTMLChar(sc.ch))
    sc.Forward();
}

// chQuote is the enclosing string's own quote and chString the other one, which can quote an
// attribute bare: inside "..." a value is written 'x' or \"x\". In the default tag state the
// enclosing string is rebuilt from lineState, for a tag that goes on over a line end.
void ColouriseTADS3HTMLTag(StyleContext &sc, int &lineState) {
  int endState = sc.state;
  int chQuote = '"';
  int chString = '\'';
  switch (endState) {
  case JARNEL_TADS3_S_STRING:
    ColouriseTADS3HTMLTagStart(sc);
    sc.SetState(JARNEL_TADS3_HTML_DEFAULT);
    chQuote = '\'';
    chString = '"';
    break;
  case JARNEL_TADS3_D_STRING:
  case JARNEL_TADS3_X_STRING:
    ColouriseTADS3HTMLTagStart(sc);
    sc.SetState(JARNEL_TADS3_HTML_DEFAULT);
    break;
  case JARNEL_TADS3_HTML_DEFAULT:
    if (lineState & T3_SINGLE_QUOTE) {
      endState = JARNEL_TADS3_S_STRING;
      chQuote = '\'';
      chString = '"';
    } else if (lineState & T3_INT_EXPRESSION) {
      endState = JARNEL_TADS3_X_STRING;
    } else {
      endState = JARNEL_TADS3_D_STRING;
    }
    break;
  default:
    break;
  }

  while (sc.More()) {
    if (IsEOL(sc.ch, sc.chNext))
      return;
    if (sc.Match('/', '>')) {
      sc.SetState(JARNEL_TADS3_HTML_TAG);
      sc.Forward(2);
      sc.SetState(endState);
      return;
    }
    if (sc.ch == '>') {
      sc.SetState(JARNEL_TADS3_HTML_TAG);
      sc.ForwardSetState(endState);
      return;
    }
    if (sc.ch == chQuote) {
      // The quote is not consumed: the tag is cut short and ColouriseTADS3String, given the string
      // state back, closes the string on it.
      sc.SetState(endState);
      return;
    }
    if (sc.Match('\\', static_cast<char>(chQuote))) {
      // An escaped string quote quotes an attribute value.
      sc.Forward();
      ColouriseTADSHTMLString(sc, lineState);
      if (sc.state == JARNEL_TADS3_X_DEFAULT)
        return;
    } else if (sc.ch == chString) {
      ColouriseTADSHTMLString(sc, lineState);
      if (sc.state == JARNEL_TADS3_X_DEFAULT)
        return;
    } else if (sc.ch == '=') {
      ColouriseTADS3Operator(sc);
    } else {
      sc.Forward();
    }
  }
}

// Words are compared as written, without lowering. Keywords win over the user lists, and of these
// the third is tried first, so a word in user lists 1 and 3 gets the style of 3.
void ColouriseTADS3Keyword(StyleContext &sc, WordList *keywordlists[], unsigned int endPos) {
  const WordList &keywords = *keywordlists[0];
  const WordList &userwords1 = *keywordlists[1];
  const WordList &userwords2 = *keywordlists[2];
  const WordList &userwords3 = *keywordlists[3];
  const int initState = sc.state;
  sc.SetState(JARNEL_TADS3_IDENTIFIER);
  while (sc.More() && IsAWordChar(sc.ch))
    sc.Forward();
  char s[250];
  sc.GetCurrent(s, sizeof(s));
  if (!std::strcmp(s, "is") || !std::strcmp(s, "not")) {
    // "is in" and "not in" are one keyword.
    int n = 0;
    while (sc.currentPos + n < endPos && IsASpaceOrTab(sc.GetRelative(n)))
      n++;
    // At least one blank must lie between the words, and both must fit in the range. For "is  in"
    // with two blanks n is 2 and Forward(4) takes the rest; on failure "is" stays a plain
    // identifier.
    if (n > 0 && sc.GetRelative(n) == 'i' && sc.GetRelative(n + 1) == 'n' && sc.currentPos + n + 2 <= endPos) {
      sc.Forward(n + 2);
      sc.ChangeState(JARNEL_TADS3_KEYWORD);
    }
  } else if (keywords.InList(s)) {
    sc.ChangeState(JARNEL_TADS3_KEYWORD);
  } else if (userwords3.InList(s)) {
    sc.ChangeState(JARNEL_TADS3_USER3);
  } else if (userwords2.InList(s)) {
    sc.ChangeState(JARNEL_TADS3_USER2);
  } else if (userwords1.InList(s)) {
    sc.ChangeState(JARNEL_TADS3_USER1);
  }
  sc.SetState(initState);
}

void ColouriseTADS3MsgParam(StyleContext &sc, int &lineState) {
  int endState = sc.state;
  int chQuote = '"';
  switch (endState) {
  case JARNEL_TADS3_S_STRING:
    sc.SetState(JARNEL_TADS3_MSG_PARAM);
    sc.Forward();
    chQuote = '\'';
    break;
  case JARNEL_TADS3_D_STRING:
  case JARNEL_TADS3_X_STRING:
    sc.SetState(JARNEL_TADS3_MSG_PARAM);
    sc.Forward();
    break;
  case JARNEL_TADS3_MSG_PARAM:
    if (lineState & T3_SINGLE_QUOTE) {
      endState = JARNEL_TADS3_S_STRING;
      chQuote = '\'';
    } else if (lineState & T3_INT_EXPRESSION) {
      endState = JARNEL_TADS3_X_STRING;
    } else {
      endState = JARNEL_TADS3_D_STRING;
    }
    break;
  default:
    break;
  }
  while (sc.More() && sc.ch != '}' && sc.ch != chQuote) {
    if (IsEOL(sc.ch, sc.chNext))
      return;
    // A backslash escapes the next character, but not a line end, which the
    // caller records the line state at.
    if (sc.ch == '\\') {
      sc.Forward();
      if (IsEOL(sc.ch, sc.chNext))
        return;
    }
    sc.Forward();
  }
  // A closing brace belongs to the parameter; the string's quote does not and is left for
  // ColouriseTADS3String to close the string with.
  if (sc.ch == chQuote)
    sc.SetState(endState);
  else
    sc.ForwardSetState(endState);
}

// In an X string none of the cases applies: "<" is no directive character, so the last branch
// passes it as string text.
void ColouriseTADS3LibDirective(StyleContext &sc, int &lineState) {
  int initState = sc.state;
  int chQuote = '"';
  switch (initState) {
  case JARNEL_TADS3_S_STRING:
    sc.SetState(JARNEL_TADS3_LIB_DIRECTIVE);
    sc.Forward(2);
    chQuote = '\'';
    break;
  case JARNEL_TADS3_D_STRING:
    sc.SetState(JARNEL_TADS3_LIB_DIRECTIVE);
    sc.Forward(2);
    break;
  case JARNEL_TADS3_LIB_DIRECTIVE:
    // Resumed on a new line: what this line shows cannot re-label the line
    // before, which a pass ending at its line end has already styled.
    if (sc.atLineStart)
      sc.SetState(JARNEL_TADS3_LIB_DIRECTIVE);
    if (lineState & T3_SINGLE_QUOTE) {
      initState = JARNEL_TADS3_S_STRING;
      chQuote = '\'';
    } else {
      initState = JARNEL_TADS3_D_STRING;
    }
    break;
  default:
    break;
  }
  while (sc.More() && IsADirectiveChar(sc.ch)) {
    // Needed because IsADirectiveChar accepts spaces, line ends among them.
    if (IsEOL(sc.ch, sc.chNext))
      return;
    sc.Forward();
  }
  if (sc.ch == '>' || !sc.More()) {
    sc.ForwardSetState(initState);
  } else if (sc.ch == chQuote) {
    sc.SetState(initState);
  } else {
    // Not a directive after all: in "<.p*" the asterisk fits no directive, so the text since "<"
    // is relabelled as string. The step forward keeps the loop from meeting the same character
    // again.
    sc.ChangeState(initState);
    sc.Forward();
  }
}

// Entered on a quote from code, it opens a string and remembers the state to return to; entered in
// a string state, it goes on with that string and derives both quote and end state anew. The
// closing quote is part of the string.
void ColouriseTADS3String(StyleContext &sc, int &lineState) {
  int chQuote = sc.ch;
  int endState = sc.state;
  switch (sc.state) {
  case JARNEL_TADS3_DEFAULT:
  case JARNEL_TADS3_X_DEFAULT:
    if (chQuote == '"') {
      // Inside an embedded expression a double-quoted string gets a style of its own, by which the
      // loop below knows not to open another "<<" expression in it.
      sc.SetState(sc.state == JARNEL_TADS3_DEFAULT ? JARNEL_TADS3_D_STRING : JARNEL_TADS3_X_STRING);
      lineState &= ~T3_SINGLE_QUOTE;
    } else {
      sc.SetState(JARNEL_TADS3_S_STRING);
      lineState |= T3_SINGLE_QUOTE;
    }
    sc.Forward();
    break;
  case JARNEL_TADS3_S_STRING:
    chQuote = '\'';
    endState = (lineState & T3_INT_EXPRESSION) ? JARNEL_TADS3_X_DEFAULT : JARNEL_TADS3_DEFAULT;
    break;
  case JARNEL_TADS3_D_STRING:
    chQuote = '"';
    endState = JARNEL_TADS3_DEFAULT;
    break;
  case JARNEL_TADS3_X_STRING:
    chQuote = '"';
    endState = JARNEL_TADS3_X_DEFAULT;
    break;
  default:
    break;
  }
  while (sc.More()) {
    if (IsEOL(sc.ch, sc.chNext))
      return;
    if (sc.ch == chQuote) {
      sc.ForwardSetState(endState);
      return;
    }
    // Must precede the tag test, which would take the first "<". The return leaves the code to the
    // main loop; the string resumes at ">>".
    if (sc.state == JARNEL_TADS3_D_STRING && sc.Match('<', '<')) {
      lineState |= T3_INT_EXPRESSION;
      sc.SetState(JARNEL_TADS3_X_DEFAULT);
      sc.Forward(2);
      return;
    }
    if (sc.Match('\\', static_cast<char>(chQuote)) || sc.Match('\\', '\\')) {
      sc.Forward(2);
    } else if (sc.ch == '{') {
      ColouriseTADS3MsgParam(sc, lineState);
    } else if (sc.Match('<', '.')) {
      ColouriseTADS3LibDirective(sc, lineState);
    } else if (sc.ch == '<') {
      ColouriseTADS3HTMLTag(sc, lineState);
      if (sc.state == JARNEL_TADS3_X_DEFAULT)
        return;
    } else {
      sc.Forward();
    }
  }
}

void ColouriseTADS3Comment(StyleContext &sc, int endState) {
  if (sc.state != JARNEL_TADS3_BLOCK_COMMENT) {
    sc.SetState(JARNEL_TADS3_BLOCK_COMMENT);
    sc.Forward(2);
  }
  while (sc.More()) {
    if (IsEOL(sc.ch, sc.chNext))
      return;
    if (sc.Match('*', '/')) {
      sc.Forward(2);
      sc.SetState(endState);
      return;
    }
    sc.Forward();
  }
}

// The rest of the line in initState; a backslash at the line end carries
// it onto the next line.
void ColouriseToEndOfLine(StyleContext &sc, int initState, int endState) {
  sc.SetState(initState);
  while (sc.More()) {
    // The character after a backslash is skipped, so two backslashes before a line end do not
    // continue the line. When it is continued, the function returns on the line end still in
    // initState, which the main loop uses to come back here.
    if (sc.ch == '\\') {
      sc.Forward();
      if (IsEOLSkip(sc))
        return;
    }
    if (IsEOL(sc.ch, sc.chNext)) {
      sc.SetState(endState);
      return;
    }
    sc.Forward();
  }
}

void ColouriseTADS3Doc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  int visibleChars = 0;
  int bracketLevel = 0;
  int lineState = 0;
  const unsigned int endPos = startPos + length;
  const int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // The depth of parentheses in an embedded expression goes on over line
  // ends with the line's state.
  if (lineCurrent > 0) {
    // The state at the end of the previous line is where this one begins, so a pass is expected to
    // start at a line start.
    lineState = styler.GetLineState(lineCurrent - 1);
    bracketLevel = (lineState >> T3_BRACKET_SHIFT) & 0xFF;
    lineState &= ~(0xFF << T3_BRACKET_SHIFT);
  }
  StyleContext sc(startPos, length, initStyle, styler);

  while (sc.More()) {
    // Every line end met records the line's state, empty lines too.
    while (sc.More() && IsEOL(sc.ch, sc.chNext)) {
      // The colouring functions stop on a line end and leave it to this loop, as the state is
      // stored here alone. A depth above 255 is stored as 255 to stay within its eight bits.
      styler.SetLineState(styler.LineFromPosition(static_cast<int>(sc.currentPos)),
                          lineState | (std::min(bracketLevel, 0xFF) << T3_BRACKET_SHIFT));
      visibleChars = 0;
      sc.Forward();
    }
    if (!sc.More())
      break;

    switch (sc.state) {
    case JARNEL_TADS3_PREPROCESSOR:
    case JARNEL_TADS3_LINE_COMMENT:
      ColouriseToEndOfLine(sc, sc.state,
                           (lineState & T3_INT_EXPRESSION) ? JARNEL_TADS3_X_DEFAULT : JARNEL_TADS3_DEFAULT);
      break;
    case JARNEL_TADS3_S_STRING:
    case JARNEL_TADS3_D_STRING:
    case JARNEL_TADS3_X_STRING:
      ColouriseTADS3String(sc, lineState);
      visibleChars++;
      break;
    case JARNEL_TADS3_MSG_PARAM:
      ColouriseTADS3MsgParam(sc, lineState);
      break;
    case JARNEL_TADS3_LIB_DIRECTIVE:
      ColouriseTADS3LibDirective(sc, lineState);
      break;
    case JARNEL_TADS3_HTML_DEFAULT:
      ColouriseTADS3HTMLTag(sc, lineState);
      break;
    case JARNEL_TADS3_HTML_STRING:
      ColouriseTADSHTMLString(sc, lineState);
      break;
    case JARNEL_TADS3_BLOCK_COMMENT:
      ColouriseTADS3Comment(sc, (lineState & T3_INT_EXPRESSION) ? JARNEL_TADS3_X_DEFAULT : JARNEL_TADS3_DEFAULT);
      break;
    case JARNEL_TADS3_DEFAULT:
    case JARNEL_TADS3_X_DEFAULT:
      if (IsASpaceOrTab(sc.ch)) {
        sc.Forward();
      } else if (sc.ch == '#' && visibleChars == 0) {
        ColouriseToEndOfLine(sc, JARNEL_TADS3_PREPROCESSOR, sc.state);
      } else if (sc.Match('/', '*')) {
        ColouriseTADS3Comment(sc, sc.state);
        visibleChars++;
      } else if (sc.Match('/', '/')) {
        ColouriseToEndOfLine(sc, JARNEL_TADS3_LINE_COMMENT, sc.state);
      } else if (sc.ch == '"') {
        bracketLevel = 0;
        ColouriseTADS3String(sc, lineState);
        visibleChars++;
      } else if (sc.ch == '\'') {
        ColouriseTADS3String(sc, lineState);
        visibleChars++;
      } else if (sc.state == JARNEL_TADS3_X_DEFAULT && bracketLevel == 0 && sc.Match('>', '>')) {
        // The end of an embedded expression.
        sc.Forward(2);
        // The flags are read before they are cleared. T3_SINGLE_QUOTE goes too, since an
        // apostrophe string inside the expression may have set it.
        sc.SetState((lineState & T3_INT_EXPRESSION_IN_TAG) ? JARNEL_TADS3_HTML_STRING : JARNEL_TADS3_D_STRING);
        lineState &= ~(T3_SINGLE_QUOTE | T3_INT_EXPRESSION | T3_INT_EXPRESSION_IN_TAG);
      } else if (IsATADS3Operator(sc.ch)) {
        // Depth decides what ">>" means: in "<<(a >> 2)>>" the first pair meets depth 1 and is
        // taken as operators, the second meets 0 and ends the expression.
        if (sc.state == JARNEL_TADS3_X_DEFAULT) {
          if (sc.ch == '(')
            bracketLevel++;
          else if (sc.ch == ')' && bracketLevel > 0)
            bracketLevel--;
        }
        ColouriseTADS3Operator(sc);
        visibleChars++;
      } else if (IsANumberStart(sc)) {
        const int endState = sc.state;
        bool inHexNumber = false;
        bool seenE = false;
        bool seenDot = sc.ch == '.';
        sc.SetState(JARNEL_TADS3_NUMBER);
        sc.Forward();
        if (sc.chPrev == '0' && (sc.ch == 'x' || sc.ch == 'X')) {
          inHexNumber = true;
          sc.Forward();
        }
        while (sc.More()) {
          if (inHexNumber) {
            if (!IsADigit(sc.ch, 16))
              break;
          } else if (!IsADigit(sc.ch)) {
            // Once an exponent is seen no dot is accepted, so "1e5.2" ends after "1e5". A sign is
            // passed only straight after the "e", as in "1.5e+3". Hexadecimal digits never get
            // here, so the "E" of "0x1E" is a digit.
            if (!seenE && (sc.ch == 'e' || sc.ch == 'E')) {
              seenE = true;
              seenDot = true;
              if (sc.chNext == '+' || sc.chNext == '-')
                sc.Forward();
            } else if (!seenDot && sc.ch == '.') {
              seenDot = true;
            } else {
              break;
            }
          }
          sc.Forward();
        }
        sc.SetState(endState);
        visibleChars++;
      } else if (IsAWordStart(sc.ch)) {
        ColouriseTADS3Keyword(sc, keywordlists, endPos);
        visibleChars++;
      } else if (sc.Match("...")) {
        sc.SetState(JARNEL_TADS3_IDENTIFIER);
        sc.Forward(3);
        sc.SetState(JARNEL_TADS3_DEFAULT);
      } else {
        sc.Forward();
        visibleChars++;
      }
      break;
    default:
      // Reached when a pass begins after a token style that is not a state to resume, such as an
      // operator. Moving one character on keeps the loop from standing still.
      sc.SetState(JARNEL_TADS3_DEFAULT);
      sc.Forward();
      break;
    }
  }
  sc.Complete();
}

// A quote that opens or closes a string of code, not one of the pieces
// inside a string.
bool IsStringTransition(int s1, int s2) {
  // Called with the neighbour before the quote to find an opening and with the one after it to
  // find a close. A D string beside embedded code is excepted, as the string goes on after ">>".
  return s1 != s2 &&
         (s1 == JARNEL_TADS3_S_STRING || s1 == JARNEL_TADS3_X_STRING ||
          (s1 == JARNEL_TADS3_D_STRING && s2 != JARNEL_TADS3_X_DEFAULT)) &&
         s2 != JARNEL_TADS3_LIB_DIRECTIVE && s2 != JARNEL_TADS3_MSG_PARAM && s2 != JARNEL_TADS3_HTML_TAG &&
         s2 != JARNEL_TADS3_HTML_STRING;
}

bool IsATADS3Punctuation(int ch) {
  return ch == ':' || ch == ',' || ch == '(' || ch == ')';
}

bool IsAnIdentifier(int style) {
  return style == JARNEL_TADS3_IDENTIFIER || style == JARNEL_TADS3_USER1 || style == JARNEL_TADS3_USER2 ||
         style == JARNEL_TADS3_USER3;
}

bool IsAnOperator(int style) {
  return style == JARNEL_TADS3_OPERATOR || style == JARNEL_TADS3_BRACE;
}

bool IsSpaceEquivalent(int ch, int style) {
  return isspacechar(ch) || style == JARNEL_TADS3_BLOCK_COMMENT || style == JARNEL_TADS3_LINE_COMMENT ||
         style == JARNEL_TADS3_PREPROCESSOR;
}

// The kind of the next significant character: 'a' an identifier, ':'
// punctuation, '{', '*' anything else, ' ' nothing.
char PeekAhead(unsigned int startPos, unsigned int endPos, Accessor &styler) {
  // The search ends at endPos, so a blank result can also mean that the next text lies past the
  // range.
  for (unsigned int i = startPos; i < endPos; i++) {
    const int style = styler.StyleAt(static_cast<int>(i));
    const char ch = styler[i];
    if (!IsSpaceEquivalent(static_cast<unsigned char>(ch), style)) {
      if (IsAnIdentifier(style))
        return 'a';
      if (IsATADS3Punctuation(ch))
        return ':';
      if (ch == '{')
        return '{';
      return '*';
    }
  }
  return ' ';
}

void FoldTADS3Doc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const unsigned int endPos = startPos + length;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // The end of a line at the top level after the start of an object looks
  // at the text after it, which a range ending there did not reach: fold
  // such lines again with the text that follows them now.
  while (lineCurrent > 0) {
    // The high half of a level word holds the level after the line together with the folder bits,
    // so this shows whether a definition was still open there.
    const int before = styler.LevelAt(lineCurrent - 1) >> 16;
    if (!(before & T3_SEENSTART) || (before & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK) != GTK_JARNEL_FOLD_LEVEL_BASE)
      break;
    lineCurrent--;
  }
  if (styler.LineStart(lineCurrent) < static_cast<int>(startPos)) {
    startPos = static_cast<unsigned int>(styler.LineStart(lineCurrent));
    initStyle = startPos > 0 ? styler.StyleAt(static_cast<int>(startPos) - 1) : 0;
  }
  int levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
  if (lineCurrent > 0)
    levelCurrent = styler.LevelAt(lineCurrent - 1) >> 16;
  int seenStart = levelCurrent & T3_SEENSTART;
  int expectingIdentifier = levelCurrent & T3_EXPECTINGIDENTIFIER;
  int expectingPunctuation = levelCurrent & T3_EXPECTINGPUNCTUATION;
  levelCurrent &= GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  // Becomes the level of the line itself. For "} else {" entered at 2 above the base, the closing
  // brace lowers levelNext to 1, the opening one copies 1 here and raises levelNext to 2: the line
  // is a header at 1. A lone "}" keeps 2 and so folds with its block.
  int levelMinCurrent = levelCurrent;
  int levelNext = levelCurrent;
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  int style = initStyle;
  char ch = chNext;
  int stylePrev = style;
  bool redo = false;
  for (unsigned int i = startPos; i < endPos; i++) {
    if (redo) {
      // The same character once more.
      redo = false;
      i--;
    } else {
      ch = chNext;
      chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
      stylePrev = style;
      style = styleNext;
      styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    }
    const bool atEOL = IsEOL(ch, chNext);

    if (levelNext == GTK_JARNEL_FOLD_LEVEL_BASE) {
      // At the top level an object definition has no braces.
      if (IsSpaceEquivalent(static_cast<unsigned char>(ch), style)) {
        // After a complete name a blank leaves only punctuation possible: in "Foo Bar" the second
        // word then begins the body.
        if (expectingPunctuation)
          expectingIdentifier = 0;
        if (style == JARNEL_TADS3_BLOCK_COMMENT)
          levelNext++;
      } else if (ch == '{') {
        levelNext++;
        // The braces now delimit the body, so no ";" is awaited to end it.
        seenStart = 0;
      } else if (ch == '\'' || ch == '"' || ch == '[') {
        levelNext++;
        // With an object open, the first pass raises the level for its body and the second for the
        // string or bracket, giving 2 above the base; the closing quote returns to 1, where the
        // body goes on until ";".
        if (seenStart)
          redo = true;
      } else if (ch == ';') {
        seenStart = 0;
        expectingIdentifier = 0;
        expectingPunctuation = 0;
      } else if (expectingIdentifier && expectingPunctuation) {
        if (IsATADS3Punctuation(ch)) {
          // A parameter list followed by "{" is left to the brace; otherwise the body starts here
          // without one.
          if (ch == ')' && PeekAhead(i + 1, endPos, styler) != '{')
            levelNext++;
          else
            expectingPunctuation = 0;
        } else if (!IsAnIdentifier(style)) {
          levelNext++;
        }
      } else if (expectingIdentifier && !expectingPunctuation) {
        if (!IsAnIdentifier(style))
          levelNext++;
        else
          expectingPunctuation = T3_EXPECTINGPUNCTUATION;
      } else if (!expectingIdentifier && expectingPunctuation) {
        if (!IsATADS3Punctuation(ch)) {
          levelNext++;
        } else if (ch == ')' && PeekAhead(i + 1, endPos, styler) != '{') {
          levelNext++;
        } else {
          expectingIdentifier = T3_EXPECTINGIDENTIFIER;
          expectingPunctuation = 0;
        }
      } else if (IsAnIdentifier(style)) {
        seenStart = T3_SEENSTART;
        expectingIdentifier = T3_EXPECTINGIDENTIFIER;
        expectingPunctuation = T3_EXPECTINGPUNCTUATION;
      }
      // Once the body begins, the header rules no longer apply. A block comment raises the level
      // only for its own length, so the flags must outlast it.
      if (levelNext != GTK_JARNEL_FOLD_LEVEL_BASE && style != JARNEL_TADS3_BLOCK_COMMENT) {
        expectingIdentifier = 0;
        expectingPunctuation = 0;
      }
    } else if (levelNext == GTK_JARNEL_FOLD_LEVEL_BASE + 1 && seenStart && ch == ';' && IsAnOperator(style)) {
      // This ends a brace-less body. Semicolons in nested braces occur at higher levels, and the
      // style test keeps out those in strings and comments.
      levelNext--;
      seenStart = 0;
    } else if (style == JARNEL_TADS3_BLOCK_COMMENT) {
      if (stylePrev != JARNEL_TADS3_BLOCK_COMMENT)
        levelNext++;
      else if (styleNext != JARNEL_TADS3_BLOCK_COMMENT && !atEOL)
        levelNext--;
    } else if (ch == '\'' || ch == '"') {
      if (IsStringTransition(style, stylePrev)) {
        if (levelMinCurrent > levelNext)
          levelMinCurrent = levelNext;
        levelNext++;
      } else if (IsStringTransition(style, styleNext)) {
        levelNext--;
      }
    } else if (IsAnOperator(style)) {
      if (ch == '{' || ch == '[') {
        if (levelMinCurrent > levelNext)
          levelMinCurrent = levelNext;
        levelNext++;
      } else if (ch == '}' || ch == ']') {
        levelNext--;
      }
    }

    if (atEOL) {
      if (seenStart && levelNext == GTK_JARNEL_FOLD_LEVEL_BASE) {
        // For "Foo: Bar" followed by a line "name = 5", the line end finds a complete name and an
        // identifier next: the body begins there, and this line becomes a header. A comma next
        // would continue the heading instead.
        switch (PeekAhead(i + 1, endPos, styler)) {
        case '*':
          levelNext++;
          break;
        case 'a':
          if (expectingPunctuation)
            levelNext++;
          break;
        case ':':
          if (expectingIdentifier)
            levelNext++;
          break;
        default:
          break;
        }
        if (levelNext != GTK_JARNEL_FOLD_LEVEL_BASE) {
          expectingIdentifier = 0;
          expectingPunctuation = 0;
        }
      }
      // The low half is this line's level and flags, the high half the start of the next line,
      // read back at the top of this function. The shift binds tighter than "|", so
      // levelMinCurrent is not shifted.
      int lev = levelMinCurrent | (levelNext | expectingIdentifier | expectingPunctuation | seenStart) << 16;
      if (levelMinCurrent < levelNext)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelCurrent = levelNext;
      levelMinCurrent = levelCurrent;
    }
  }
}

const char *const tads3WordList[] = {"TADS3 Keywords", "User defined 1", "User defined 2", "User defined 3", nullptr};

} // namespace

LexerModule lmTADS3(70, ColouriseTADS3Doc, "tads3", FoldTADS3Doc, tads3WordList);
