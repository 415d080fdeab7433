// Shell scripts: keywords only in command position, test and arithmetic
// expressions, quoting with nesting, variables, parameter expansions,
// command substitutions, numbers with an explicit base, and here-documents.
#include <cstdlib>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Where the colouriser is in a command.
enum {
  // The value 0 doubles as the line state of a line that starts inside a string, here-document or
  // other construct, so no rescan begins there. While this state holds, list keywords and
  // structure words are styled as identifiers.
  CMD_BODY = 0,
  // The line state that ColouriseBashDoc looks for when it backs up to a restart point.
  CMD_START = 1,
  // Holds between "for", "case" or "select" and the "in", "do" or delimiter that ends the part.
  CMD_WORD = 2,
  // Inside "test", "[" or "[[". Words such as "-f" keep the word style here.
  CMD_TEST = 3,
  // Inside "((" and "))". Single parentheses and semicolons do not end a command here.
  CMD_ARITH = 4,
  // Lasts for one operator: the OPERATOR case turns it into CMD_START at the character after it.
  CMD_DELIM = 5
};

// These share numBase with real bases, which run from 2 to 64, so their values must stay above 64.
enum {
  BASE_ERROR = 65,
  BASE_DECIMAL = 66,
  BASE_HEX = 67
};

// Counts the terminating null. The buffer for a body line has the same size, so a line cut to fit
// it holds 255 characters and cannot equal a delimiter, which has at most 254.
const int HERE_DELIM_MAX = 256;

// Returns the digit's value in the notation for bases above 36, where lower and upper case differ:
// "a" is 10, "A" is 36, "@" is 62 and "_" is 63. The result is -1 for a character that is no
// digit. The caller corrects capitals for smaller bases.
int TranslateBashDigit(int ch) {
  if (ch >= '0' && ch <= '9')
    return ch - '0';
  if (ch >= 'a' && ch <= 'z')
    return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'Z')
    return ch - 'A' + 36;
  if (ch == '@')
    return 62;
  if (ch == '_')
    return 63;
  return -1;
}

// A character without a mirrored partner, such as a double quote or backtick, closes itself.
// QuoteCls then has Up equal to Down, which is why the colouriser has to test Down before Up.
int OpposingQuote(int ch) {
  switch (ch) {
  case '(':
    return ')';
  case '[':
    return ']';
  case '{':
    return '}';
  case '<':
    return '>';
  default:
    return ch;
  }
}

// An opening quote or bracket, its partner and how deeply it nests.
struct QuoteCls {
  int Count = 0;
  int Up = '\0';
  int Down = '\0';
  // Count begins at 1 because the opening character has already been seen; the construct ends when
  // Count falls to 0.
  void Start(int u) {
    Count = 1;
    Up = u;
    Down = OpposingQuote(u);
  }
};

// There is a single record, filled while the delimiter is read and used until the body ends. State
// goes back to 0 at the closing line, and a nonzero State keeps line starts from being marked as
// restart points.
struct HereDocCls {
  int State = 0; // 0 "<<" seen, 1 collecting the delimiter, 2 in the body
  // The first character after "<<", whatever it is; it is compared with later characters only when
  // Quoted is set.
  int Quote = '\0';
  bool Quoted = false;
  // Set by "<<-". It lets the closing line have blanks before the delimiter.
  bool Indent = false;
  int DelimiterLength = 0;
  char Delimiter[HERE_DELIM_MAX] = {};
  // Needs DelimiterLength below HERE_DELIM_MAX - 1 on entry. The colouriser keeps to this by
  // giving up on the delimiter as soon as the length reaches 255, when the null sits in the last
  // element.
  void Append(int ch) {
    Delimiter[DelimiterLength++] = static_cast<char>(ch);
    Delimiter[DelimiterLength] = '\0';
  }
};

// A backslash directly before the line end that ends just before pos.
bool ContinuedFromLineBefore(Accessor &styler, int pos) {
  // A carriage return and line feed count as one line end. With "a", a blank, a backslash, CR and
  // LF, the next line starts at 5 and the backslash is found at 5 - 3 = 2; with LF alone it starts
  // at 4 and 4 - 2 gives 2 again.
  int back = pos - 2;
  if (styler.SafeGetCharAt(pos - 1) == '\n' && styler.SafeGetCharAt(pos - 2) == '\r')
    back = pos - 3;
  return back >= 0 && styler.SafeGetCharAt(back) == '\\';
}

// The start style is ignored, since the scan backs up to a line where a command starts and begins
// there in the default style. In each step the switch ends or extends the current token, a
// finished token updates cmdState, and the last block opens a new token at the same character.
// Line states written on the way are the restart points of later calls, so a line that begins
// inside a construct must not be stored as CMD_START.
void ColouriseBashDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  WordList cmdDelimiter, bashStruct, bashStruct_in;
  // After one of these a new command starts, so keywords are recognised again. The list also
  // decides which characters besides white space may directly follow a keyword.
  cmdDelimiter.Set("| || |& & && ; ;; ( ) { }");
  bashStruct.Set("if elif fi while until else then do done esac eval");
  bashStruct_in.Set("for case select");

  const CharacterSet setWordStart(CharacterSet::setAlpha, "_");
  // With the dot, plus and minus inside words, "do-it" is read as one word and does not match
  // "do".
  const CharacterSet setWord(CharacterSet::setAlphaNum, "._+-");
  const CharacterSet setBashOperator(CharacterSet::setNone, "^&%()-+=|{}[]:;>,*/<?!.~@");
  const CharacterSet setSingleCharOp(CharacterSet::setNone, "rwxoRWXOezsfdlpSbctugkTBMACahGLNn");
  const CharacterSet setParam(CharacterSet::setAlphaNum, "$_");
  // The first character of a delimiter may be a backslash but not a digit, because a digit there
  // means a shift. Later characters, in setHereDoc2, may be digits.
  const CharacterSet setHereDoc(CharacterSet::setAlpha, "_\\-+!");
  const CharacterSet setHereDoc2(CharacterSet::setAlphaNum, "_-+!");
  const CharacterSet setLeftShift(CharacterSet::setDigits, "=$");

  HereDocCls HereDoc;
  QuoteCls Quote;
  // Either one of the BASE_ values or, after "#", the literal's own base.
  int numBase = 0;
  // Changes when a token ends, when an operator opens, and at the start of a line that does not
  // continue the one above.
  int cmdState = CMD_START;
  // Which form opened the test, and so what closes it: 0 for "test", which ends at a command
  // delimiter, 1 for "[[" and 2 for "[".
  int testExprType = 0;

  // Restart at a line where a command starts.
  const unsigned int endPos = startPos + length;
  int ln = styler.LineFromPosition(static_cast<int>(startPos));
  while (ln > 0 && styler.GetLineState(ln) != CMD_START)
    ln--;
  // endPos was computed before this move, so the range grows at the front and keeps its end: a
  // request for 100 to 150 that backs up to 80 becomes a length of 70.
  startPos = styler.LineStart(ln);

  StyleContext sc(startPos, endPos - startPos, JARNEL_BASH_DEFAULT, styler);

  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart) {
      const int line = styler.LineFromPosition(static_cast<int>(sc.currentPos));
      if (sc.state == JARNEL_BASH_STRING || sc.state == JARNEL_BASH_BACKTICKS || sc.state == JARNEL_BASH_CHARACTER ||
          sc.state == JARNEL_BASH_HERE_Q || sc.state == JARNEL_BASH_COMMENTLINE || sc.state == JARNEL_BASH_PARAM ||
          sc.state == JARNEL_BASH_HERE_DELIM || HereDoc.State != 0) {
        // Inside a construct, a here-document's delimiter still being read
        // among them: no command can start on this line.
        styler.SetLineState(line, 0);
      } else {
        // A continued line keeps the state of the line above, so a word after "echo \" is still an
        // argument.
        if (!ContinuedFromLineBefore(styler, static_cast<int>(sc.currentPos)))
          cmdState = CMD_START;
        // On a continued line this is often not CMD_START, and a later rescan then backs up past
        // it to the line where the command began.
        styler.SetLineState(line, cmdState);
      }
    }

    // The state to take over if a token ends in this step. By default a finished token moves the
    // command on to its body; tests, arithmetic and word lists last until something closes them.
    int cmdStateNew = CMD_BODY;
    if (cmdState == CMD_TEST || cmdState == CMD_ARITH || cmdState == CMD_WORD)
      cmdStateNew = cmdState;
    // Kept so that the end of a token can be told below from default text that simply goes on.
    const int stylePrev = sc.state;

    switch (sc.state) {
    case JARNEL_BASH_OPERATOR:
      // An operator is complete by now, since a two-character one was stepped over when it opened.
      // In "a | b" the bar set CMD_DELIM, and the blank after it brings CMD_START, so "b" may be a
      // keyword.
      sc.SetState(JARNEL_BASH_DEFAULT);
      if (cmdState == CMD_DELIM)
        cmdStateNew = CMD_START;
      else if (sc.chPrev == '\\') // a line continuation
        cmdStateNew = cmdState;
      break;
    case JARNEL_BASH_WORD:
      // The word is judged once its end is reached. ChangeState gives the pending text another
      // style, and SetState then writes it out and starts the next stretch at the current
      // character.
      if (!setWord.Contains(sc.ch)) {
        char s[500];
        const char s2[2] = {static_cast<char>(sc.ch), '\0'};
        sc.GetCurrent(s, sizeof(s));
        // A keyword must be followed by white space or a command delimiter, so in "if=1" the "if"
        // becomes an identifier.
        const bool keywordEnds = IsASpace(sc.ch) || cmdDelimiter.InList(s2);
        if (cmdState == CMD_WORD) {
          // The word list of for, case or select.
          if (std::strcmp(s, "in") == 0 && keywordEnds)
            cmdStateNew = CMD_BODY;
          else if (std::strcmp(s, "do") == 0 && keywordEnds)
            cmdStateNew = CMD_START;
          else
            sc.ChangeState(JARNEL_BASH_IDENTIFIER);
          sc.SetState(JARNEL_BASH_DEFAULT);
          break;
        }
        if (std::strcmp(s, "test") == 0) {
          if (cmdState == CMD_START && keywordEnds) {
            // The word "test" has no closing bracket: a command delimiter or the next line ends
            // it.
            cmdStateNew = CMD_TEST;
            testExprType = 0;
          } else {
            sc.ChangeState(JARNEL_BASH_IDENTIFIER);
          }
        } else if (bashStruct.InList(s)) {
          // Another command may follow at once, so in "if test -f x" both "if" and "test" are
          // recognised.
          if (cmdState == CMD_START && keywordEnds)
            cmdStateNew = CMD_START;
          else
            sc.ChangeState(JARNEL_BASH_IDENTIFIER);
        } else if (bashStruct_in.InList(s)) {
          // What follows is a name and not a command: in "for x in a b; do", "x" is an identifier,
          // "in" leads to the body, ";" starts a command and "do" is then a structure word.
          if (cmdState == CMD_START && keywordEnds)
            cmdStateNew = CMD_WORD;
          else
            sc.ChangeState(JARNEL_BASH_IDENTIFIER);
        } else if (s[0] == '-') {
          // A file-test operator only inside a test.
          if (cmdState != CMD_TEST)
            sc.ChangeState(JARNEL_BASH_IDENTIFIER);
        } else if (cmdState != CMD_START || !(keywords.InList(s) && keywordEnds)) {
          // A listed keyword counts only in command position. In "echo echo" the first word has
          // moved cmdState to the body, so the second is an identifier.
          sc.ChangeState(JARNEL_BASH_IDENTIFIER);
        }
        sc.SetState(JARNEL_BASH_DEFAULT);
      }
      break;
    case JARNEL_BASH_IDENTIFIER:
      // Words that turn into identifiers are finished on the spot, so this state is entered from a
      // backslash. The escaped character is taken along with it, and an escaped quote therefore
      // opens no string.
      if (sc.chPrev == '\\') {
        // An escaped character.
        sc.ForwardSetState(JARNEL_BASH_DEFAULT);
      } else if (!setWord.Contains(sc.ch)) {
        sc.SetState(JARNEL_BASH_DEFAULT);
      }
      break;
    case JARNEL_BASH_NUMBER: {
      const int digit = TranslateBashDigit(sc.ch);
      bool ends = false;
      if (numBase == BASE_DECIMAL) {
        // The digits read so far are the base: "16#ff" sets numBase to 16, and the digits after
        // "#" are checked against it. "1#" and "100#" are errors. Text longer than the small
        // buffer is refused too, as more than two characters already are.
        if (sc.ch == '#') {
          char s[10];
          sc.GetCurrent(s, sizeof(s));
          numBase = std::atoi(s);
          if (std::strlen(s) > 2 || numBase > 64 || numBase < 2) {
            // No such base.
            sc.ChangeState(JARNEL_BASH_ERROR);
            sc.SetState(JARNEL_BASH_DEFAULT);
          }
        } else if (!IsADigit(sc.ch)) {
          ends = true;
        }
      } else if (numBase == BASE_HEX) {
        if (!IsADigit(sc.ch, 16))
          ends = true;
      } else if (numBase == BASE_ERROR) {
        // A digit too large for the base was met. Further decimal digits are still taken in, so
        // the error style covers the literal as a whole.
        if (!IsADigit(sc.ch))
          ends = true;
      } else {
        int value = digit;
        // Up to base 36 capitals equal small letters: "F" is 41 by the table but 15 in "16#FF". In
        // base 64 it stays 41.
        if (numBase <= 36 && sc.ch >= 'A' && sc.ch <= 'Z')
          value = sc.ch - 'A' + 10;
        if (value >= 0 && value < numBase) {
          // continues
        } else if (IsADigit(sc.ch)) {
          // In "2#1012" the last digit is not below 2 and turns the literal into an error. In
          // "8#7a" the "a" is no decimal digit, so the number simply ends before it.
          numBase = BASE_ERROR;
        } else {
          ends = true;
        }
      }
      if (ends) {
        if (numBase == BASE_ERROR)
          sc.ChangeState(JARNEL_BASH_ERROR);
        sc.SetState(JARNEL_BASH_DEFAULT);
      }
      break;
    }
    case JARNEL_BASH_COMMENTLINE:
      if (sc.atLineEnd && sc.chPrev != '\\')
        sc.SetState(JARNEL_BASH_DEFAULT);
      break;
    case JARNEL_BASH_HERE_DELIM:
      if (HereDoc.State == 0) {
        // Runs again for as long as State is 0, after a "-" or a blank too. Indent is not reset
        // here, so "<<- EOF" keeps it.
        HereDoc.Quote = sc.ch;
        HereDoc.Quoted = false;
        HereDoc.DelimiterLength = 0;
        HereDoc.Delimiter[0] = '\0';
        if (sc.ch == '\'' || sc.ch == '"') {
          HereDoc.Quoted = true;
          HereDoc.State = 1;
          break; // the quote itself is not part of the delimiter
        } else if (!HereDoc.Indent && sc.ch == '-') {
          // State stays 0, so the next character is again looked at as a possible first one.
          HereDoc.Indent = true;
        } else if (setHereDoc.Contains(sc.ch)) {
          // Falls through to the block below, which stores this same character.
          HereDoc.State = 1;
        } else if (sc.ch == '<') {
          // "<<<": a here-string.
          sc.ForwardSetState(JARNEL_BASH_DEFAULT);
        } else if (IsASpace(sc.ch)) {
          // passed over
        } else if (setLeftShift.Contains(sc.ch)) {
          // "<<=" and "<<" with a number are shifts.
          sc.ChangeState(JARNEL_BASH_OPERATOR);
          // State is still 0, so no body is expected at the line end.
          sc.ForwardSetState(JARNEL_BASH_DEFAULT);
        } else {
          // An empty delimiter.
          HereDoc.State = 1;
        }
      }
      if (HereDoc.State == 1 && sc.state == JARNEL_BASH_HERE_DELIM) {
        // For "<<\EOF" the backslash is passed over, "E" is taken because a backslash precedes it,
        // and the delimiter becomes "EOF".
        if (setHereDoc2.Contains(sc.ch) || sc.chPrev == '\\') {
          HereDoc.Append(sc.ch);
        } else if (HereDoc.Quoted && sc.ch == HereDoc.Quote) {
          sc.ForwardSetState(JARNEL_BASH_DEFAULT);
        } else if (sc.ch == '\\') {
          // passed over: the next character is taken as it is
        } else if (sc.atLineEnd) {
          // The body starts below.
        } else {
          // State stays 1 while the rest of the line is coloured as ordinary commands, as in "cat
          // <<EOF | sort"; the body waits for the line end.
          sc.SetState(JARNEL_BASH_DEFAULT);
        }
        // State must return to 0 here, or the line end below would open a body for a delimiter
        // that was given up.
        if (HereDoc.DelimiterLength >= HERE_DELIM_MAX - 1) {
          sc.ChangeState(JARNEL_BASH_ERROR);
          sc.SetState(JARNEL_BASH_DEFAULT);
          HereDoc.State = 0;
        }
      }
      break;
    case JARNEL_BASH_HERE_Q:
      if (sc.atLineStart) {
        // Setting the same state again writes out the earlier text, so GetCurrent below returns
        // this line alone.
        sc.SetState(JARNEL_BASH_HERE_Q);
        int prefixws = 0;
        // A body line is consumed whole in one step. The blanks are split off from the text to be
        // compared, and their count decides whether an indented match is allowed.
        while (!sc.atLineEnd && IsASpaceOrTab(sc.ch)) {
          sc.Forward();
          prefixws++;
        }
        if (prefixws > 0)
          sc.SetState(JARNEL_BASH_HERE_Q);
        while (!sc.atLineEnd)
          sc.Forward();
        char s[HERE_DELIM_MAX];
        sc.GetCurrent(s, sizeof(s));
        const size_t len = std::strlen(s);
        if (len > 0 && s[len - 1] == '\r')
          s[len - 1] = '\0';
        // The whole line must equal the delimiter. With an empty delimiter the first empty line
        // ends the body.
        if (std::strcmp(HereDoc.Delimiter, s) == 0 && (prefixws == 0 || HereDoc.Indent)) {
          sc.SetState(JARNEL_BASH_DEFAULT);
          HereDoc.State = 0;
        }
      }
      break;
    case JARNEL_BASH_SCALAR:
      if (!setParam.Contains(sc.ch)) {
        // Just the "$" has been read, so in "$?" the question mark belongs to the variable, while
        // in "$foo/" the slash ends it.
        if (sc.LengthCurrent() == 1) {
          // A special variable: "$" and one punctuation character.
          sc.ForwardSetState(JARNEL_BASH_DEFAULT);
        } else {
          sc.SetState(JARNEL_BASH_DEFAULT);
        }
      }
      break;
    case JARNEL_BASH_STRING:
    case JARNEL_BASH_PARAM:
    case JARNEL_BASH_BACKTICKS:
      // The escaped character is skipped, so a quote or bracket behind a backslash is not counted.
      if (sc.ch == '\\' && Quote.Up != '\\') {
        sc.Forward();
      } else if (sc.ch == Quote.Down) {
        // In "$(a (b) c)" Count goes 1, 2, 1, 0 and the last parenthesis ends the token. For equal
        // quotes this branch comes first, so the second quote closes.
        Quote.Count--;
        if (Quote.Count == 0)
          sc.ForwardSetState(JARNEL_BASH_DEFAULT);
      } else if (sc.ch == Quote.Up) {
        Quote.Count++;
      }
      break;
    case JARNEL_BASH_CHARACTER:
      // No escapes here: a backslash in single quotes is plain text, and the next single quote
      // ends the string.
      if (sc.ch == Quote.Down) {
        Quote.Count--;
        if (Quote.Count == 0)
          sc.ForwardSetState(JARNEL_BASH_DEFAULT);
      }
      break;
    }

    // The line holding "<<" ends: the body follows.
    if (HereDoc.State == 1 && sc.atLineEnd) {
      // Must come before the next line starts, because the HERE_Q case does its work at line
      // starts.
      HereDoc.State = 2;
      if (HereDoc.Quoted && sc.state == JARNEL_BASH_HERE_DELIM) {
        // The delimiter's closing quote is missing.
        sc.ChangeState(JARNEL_BASH_ERROR);
      }
      sc.SetState(JARNEL_BASH_HERE_Q);
    }

    // Has to precede the block below, which reads cmdState to decide whether an operator opens a
    // test or arithmetic or ends a command.
    if (stylePrev != JARNEL_BASH_DEFAULT && sc.state == JARNEL_BASH_DEFAULT)
      cmdState = cmdStateNew;

    // Not an alternative to the switch: the character that ended one token can open the next in
    // the same step.
    if (sc.state == JARNEL_BASH_DEFAULT) {
      if (sc.ch == '\\') {
        sc.SetState(JARNEL_BASH_IDENTIFIER);
        if (sc.chNext == '\r' || sc.chNext == '\n')
          sc.ChangeState(JARNEL_BASH_OPERATOR); // a line continuation
      } else if (IsADigit(sc.ch)) {
        sc.SetState(JARNEL_BASH_NUMBER);
        numBase = BASE_DECIMAL;
        if (sc.ch == '0') {
          if (sc.chNext == 'x' || sc.chNext == 'X') {
            numBase = BASE_HEX;
            // Steps onto the "x", which is no hexadecimal digit and would otherwise end the number
            // after "0".
            sc.Forward();
          } else if (IsADigit(sc.chNext)) {
            numBase = BASE_HEX;
          }
        }
      } else if (setWordStart.Contains(sc.ch)) {
        sc.SetState(JARNEL_BASH_WORD);
      } else if (sc.ch == '#') {
        sc.SetState(JARNEL_BASH_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_BASH_STRING);
        Quote.Start(sc.ch);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_BASH_CHARACTER);
        Quote.Start(sc.ch);
      } else if (sc.ch == '`') {
        sc.SetState(JARNEL_BASH_BACKTICKS);
        Quote.Start(sc.ch);
      } else if (sc.ch == '$') {
        if (sc.Match("$((")) {
          // The "$" becomes a token of its own; the next step sees "((" and enters CMD_ARITH
          // there.
          sc.SetState(JARNEL_BASH_OPERATOR); // the parentheses follow as arithmetic
        } else {
          sc.SetState(JARNEL_BASH_SCALAR);
          if (sc.chNext == '{') {
            // Steps onto the bracket, so Quote.Start gets "{" and the token runs to the matching
            // "}".
            sc.Forward();
            sc.ChangeState(JARNEL_BASH_PARAM);
            Quote.Start(sc.ch);
          } else if (sc.chNext == '\'' || sc.chNext == '"') {
            sc.Forward();
            sc.ChangeState(JARNEL_BASH_STRING);
            Quote.Start(sc.ch);
          } else if (sc.chNext == '(' || sc.chNext == '`') {
            sc.Forward();
            sc.ChangeState(JARNEL_BASH_BACKTICKS);
            Quote.Start(sc.ch);
          }
        }
      } else if (sc.Match('<', '<')) {
        sc.SetState(JARNEL_BASH_HERE_DELIM);
        HereDoc.State = 0;
        HereDoc.Indent = false;
        // Steps onto the second "<", so the HERE_DELIM case first sees the character after the
        // pair.
        sc.Forward();
      } else if (sc.ch == '-' && setSingleCharOp.Contains(sc.chNext) && !setWord.Contains(sc.GetRelative(2)) &&
                 IsASpace(sc.chPrev)) {
        // A file-test operator such as "-f".
        sc.SetState(JARNEL_BASH_WORD);
        // The word holds the minus and its letter and ends in the next step. The WORD case keeps
        // its style only within a test.
        sc.Forward();
      } else if (setBashOperator.Contains(sc.ch)) {
        sc.SetState(JARNEL_BASH_OPERATOR);
        bool done = false;
        if (cmdState == CMD_BODY || cmdState == CMD_START) {
          // Must be tried before the delimiter lookup, where a single "(" would count as the start
          // of a new command.
          if (sc.Match('(', '(')) {
            cmdState = CMD_ARITH;
            sc.Forward();
          } else if (sc.Match('[', '[') && IsASpace(sc.GetRelative(2))) {
            cmdState = CMD_TEST;
            testExprType = 1;
            sc.Forward();
          } else if (sc.ch == '[' && IsASpace(sc.chNext)) {
            cmdState = CMD_TEST;
            testExprType = 2;
          }
        } else if (cmdState == CMD_WORD && sc.Match('(', '(')) {
          cmdState = CMD_ARITH;
          sc.Forward();
          done = true;
        }
        if (!done && (cmdState == CMD_BODY || cmdState == CMD_START || cmdState == CMD_WORD ||
                      (cmdState == CMD_TEST && testExprType == 0))) {
          char s[3] = {static_cast<char>(sc.ch), '\0', '\0'};
          bool isCmdDelim = false;
          // The longer form goes first, so "&&" is one delimiter and not two. When the pair is not
          // listed, the first character is looked up alone.
          if (setBashOperator.Contains(sc.chNext)) {
            s[1] = static_cast<char>(sc.chNext);
            isCmdDelim = cmdDelimiter.InList(s);
            if (isCmdDelim)
              sc.Forward();
          }
          if (!isCmdDelim) {
            s[1] = '\0';
            isCmdDelim = cmdDelimiter.InList(s);
          }
          if (isCmdDelim)
            cmdState = CMD_DELIM;
        }
        if (!done) {
          if (cmdState == CMD_ARITH && sc.Match(')', ')')) {
            cmdState = CMD_BODY;
            sc.Forward();
          } else if (cmdState == CMD_TEST && IsASpace(sc.chPrev)) {
            // The closing form must match the opening one and have white space before it, so the
            // bracket in "[[ a[0] ]]" that follows the "0" leaves the test open.
            if (sc.Match(']', ']') && testExprType == 1) {
              sc.Forward();
              cmdState = CMD_BODY;
            } else if (sc.ch == ']' && testExprType == 2) {
              cmdState = CMD_BODY;
            }
          }
        }
      }
    }
  }
  sc.Complete();
}

// True when the first character other than a blank or tab is "#". Blank lines and negative line
// numbers give false, so a caller may ask about the line before the first.
bool IsCommentLine(int line, Accessor &styler) {
  if (line < 0)
    return false;
  const int pos = styler.LineStart(line);
  const int eolPos = styler.LineStart(line + 1) - 1;
  for (int i = pos; i < eolPos; i++) {
    const char ch = styler[i];
    if (ch == '#')
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

// A line's level is the level at its start.
void FoldBashDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  LineFolder folder(styler, startPos);
  // Character and style are read one position ahead and handed on, so each step has both the
  // current and the next one.
  char chNext = styler[startPos];
  int styleNext = styler.StyleAt(startPos);
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(i + 1);
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (foldComment && atEOL)
      FoldCommentRun(folder, [&](int line) { return IsCommentLine(line, styler); });
    // The style check leaves out braces in strings and in "${...}", which ColouriseBashDoc gives
    // other styles. A shift it restyled as an operator likewise opens no fold below.
    if (style == JARNEL_BASH_OPERATOR) {
      if (ch == '{')
        folder.Raise();
      else if (ch == '}')
        folder.Lower();
    }
    if (style == JARNEL_BASH_HERE_DELIM) {
      // Only the "<<" of a here-document: a here-string "<<<" has no body.
      if (ch == '<' && chNext == '<' && styler.SafeGetCharAt(i + 2) != '<' &&
          (i == 0 || styler.SafeGetCharAt(i - 1) != '<'))
        folder.Raise();
    } else if (style == JARNEL_BASH_HERE_Q && styleNext == JARNEL_BASH_DEFAULT &&
               static_cast<int>(i + 1) < styler.Length()) {
      // A body that runs to the end of the document has not ended.
      folder.Lower();
    }
    if (atEOL)
      folder.EndLine(foldCompact);
    folder.See(static_cast<unsigned char>(ch));
  }
  // Runs after the loop because the last line may have no line end to close it.
  folder.Finish();
}

// The one description belongs to keywordlists[0]; the null pointer ends the array.
const char *const bashWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmBash(62, ColouriseBashDoc, "bash", FoldBashDoc, bashWordListDesc);
