// Ruby source.  The grammar is ambiguous without a parser, so the
// colouriser keeps a flag for whether a regular expression may start here,
// looks at the styles already written to tell statement modifiers from
// block keywords, nests string interpolation up to five levels, and starts
// at a line that lies safely outside any multi-line construct.
#include <cctype>
#include <cstring>
#include <string>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Readers of words stop one short of this, at 199 characters, which bounds the text they gather
// from a very long run.
constexpr int maxKeywordLength = 200;
constexpr int maxHereDocDelimiter = 255;
// Limits the saved outer states; a "#{" found with five interpolations already open stays part of
// the string's text.
constexpr int innerStackSize = 5;

// Keeps the low six bits of the style byte, so comparisons with lexer styles ignore whatever the
// upper two hold.
int ActualStyle(int style) {
  return style & 63;
}

int StyleAt(Accessor &styler, int pos) {
  return ActualStyle(static_cast<unsigned char>(styler.StyleAt(pos)));
}

// The cast makes bytes from 0x80 up read as 128 to 255 instead of negative values, which the tests
// for ch >= 0x80 and the C character functions depend on.
int CharAt(Accessor &styler, int pos) {
  return static_cast<unsigned char>(styler.SafeGetCharAt(pos));
}

// High bytes count as letters, so a name holding UTF-8 text stays one word. The ch < 0x80 test
// keeps isalpha to the ASCII range.
bool isSafeAlpha(int ch) {
  return ch >= 0x80 || (ch < 0x80 && std::isalpha(ch)) || ch == '_';
}

bool isSafeWordcharOrHigh(int ch) {
  return ch >= 0x80 || (ch < 0x80 && std::isalnum(ch)) || ch == '_';
}

bool isEOLChar(int ch) {
  return ch == '\r' || ch == '\n';
}

bool isBlankOrEOL(int ch) {
  return ch == ' ' || ch == '\t' || isEOLChar(ch);
}

bool isRbOperator(int ch) {
  return ch == '.' || (ch < 0x80 && isoperator(ch));
}

// Tracks one quoted construct. count is how many openers await their closer: "%q(a (b) c)" goes 1,
// 2, 1, 0 and ends at 0. With a quote such as '"' opener and closer are equal, so the colouriser
// must test for the closer first, or the construct would nest instead of ending.
struct QuoteCls {
  int count = 0;
  int opener = 0;
  int closer = 0;
  void New() {
    count = 0;
    opener = 0;
    closer = 0;
  }
  void Open(int u) {
    count++;
    opener = u;
    switch (u) {
    case '(':
      closer = ')';
      break;
    case '[':
      closer = ']';
      break;
    case '{':
      closer = '}';
      break;
    case '<':
      closer = '>';
      break;
    default:
      closer = u;
      break;
    }
  }
};

// The line to start at: the one after the nearest earlier line that ends
// in the default style without a continuation and holds no here-document
// delimiter; the start of the document near its beginning.
void Resynchronise(unsigned int &startPos, int &length, int &initStyle, Accessor &styler) {
  // The end of the range is kept while its start moves back, so length grows by the distance
  // moved. All three values are changed in the caller, and both the colouriser and the folder
  // depend on that.
  const unsigned int endPos = startPos + length;
  const int line = styler.LineFromPosition(static_cast<int>(startPos));
  int newStart = styler.LineStart(line);
  for (int prev = line - 1; prev >= 0; prev--) {
    // Becomes the first character of the line end: with "\r\n" it steps back from "\n" to "\r", so
    // that eol - 1 is the line's last text character.
    int eol = styler.LineStart(prev + 1) - 1;
    if (eol > 0 && CharAt(styler, eol) == '\n' && CharAt(styler, eol - 1) == '\r')
      eol--;
    // This close to the top, searching on gains nothing: the scan simply starts at 0.
    if (eol < 11) {
      newStart = 0;
      break;
    }
    // The delimiter's text lives in the colouriser's local variables, so a scan that began just
    // below the introducer would not know where the body ends.
    bool holdsDelimiter = false;
    for (int pos = styler.LineStart(prev); pos < eol; pos++) {
      if (StyleAt(styler, pos) == JARNEL_RUBY_HERE_DELIM) {
        holdsDelimiter = true;
        break;
      }
    }
    // The line state holds how many interpolations are open at the line's
    // end: code inside "#{...}" is default text too.
    if (CharAt(styler, eol - 1) != '\\' && StyleAt(styler, eol) == JARNEL_RUBY_DEFAULT && !holdsDelimiter &&
        styler.GetLineState(prev) == 0)
      break;
    // Set after the checks, so when an earlier line passes them the loop leaves newStart at the
    // line after it.
    newStart = styler.LineStart(prev);
  }
  startPos = static_cast<unsigned int>(newStart);
  length = static_cast<int>(endPos - startPos);
  initStyle = JARNEL_RUBY_DEFAULT;
}

// Whether the text before pos, blanks aside, is a "." operator.
bool FollowsDot(int pos, Accessor &styler) {
  // Reads styles already written, so callers flush first. Blanks in the default style are skipped,
  // but a line end stops the search with false.
  for (; pos >= 1; pos--) {
    const int style = StyleAt(styler, pos);
    const int ch = CharAt(styler, pos);
    if (style == JARNEL_RUBY_DEFAULT) {
      if (ch == ' ' || ch == '\t')
        continue;
      return false;
    }
    return style == JARNEL_RUBY_OPERATOR && ch == '.';
  }
  return false;
}

// The keyword-style word ending at pos.
std::string PreviousWord(int pos, Accessor &styler) {
  // pos must lie on the word's last character. The walk goes back while the characters before it
  // share the keyword style: from the final "e" of "while" it moves four places to the "w".
  int start = pos;
  while (start > 0 && StyleAt(styler, start - 1) == JARNEL_RUBY_WORD && pos - start < maxKeywordLength - 1)
    start--;
  std::string word;
  for (int p = start; p <= pos; p++)
    word += static_cast<char>(CharAt(styler, p));
  return word;
}

// Whether a "do" at pos belongs to a "while" or "until" on its line.
bool KeywordDoStartsLoop(int pos, Accessor &styler) {
  // In "while x do" the loop word has already opened the block, so its "do" must not open a second
  // one. Keywords other than "while" and "until" are passed over and the search goes on leftwards.
  const int lineStart = styler.LineStart(styler.LineFromPosition(pos));
  for (pos--; pos >= lineStart; pos--) {
    const int style = StyleAt(styler, pos);
    if (style == JARNEL_RUBY_DEFAULT) {
      if (isEOLChar(CharAt(styler, pos)))
        return false;
    } else if (style == JARNEL_RUBY_WORD) {
      const std::string word = PreviousWord(pos, styler);
      if (word == "while" || word == "until")
        return true;
      // Moves to the word's first character; the loop's own decrement then steps off it.
      pos -= static_cast<int>(word.size()) - 1;
    }
  }
  return false;
}

// Whether the word starting at pos modifies the statement before it
// ("return if x") rather than opening a block.
bool KeywordIsModifier(const char *word, int pos, Accessor &styler) {
  if (std::strcmp(word, "do") == 0)
    return KeywordDoStartsLoop(pos, styler);
  // Walks up to the first of the joined lines, which sets the limit for the backwards search
  // below.
  int line = styler.LineFromPosition(pos);
  // Lines joined by a backslash count as one.
  while (line > 0) {
    int eol = styler.LineStart(line) - 1;
    if (CharAt(styler, eol) == '\n' && eol > 0 && CharAt(styler, eol - 1) == '\r')
      eol--;
    if (eol > 0 && CharAt(styler, eol - 1) == '\\')
      line--;
    else
      break;
  }
  const int lineStartPosn = styler.LineStart(line);
  int style = JARNEL_RUBY_DEFAULT;
  pos--;
  while (pos >= lineStartPosn) {
    style = StyleAt(styler, pos);
    if (style != JARNEL_RUBY_DEFAULT)
      break;
    const int ch = CharAt(styler, pos);
    // A line end met here lies between joined lines. If a backslash stands before it the search
    // resumes to the left of the backslash; otherwise the statement has ended and the word starts
    // a new one.
    if (isEOLChar(ch)) {
      int before = pos - 1;
      if (ch == '\n' && before >= 0 && CharAt(styler, before) == '\r')
        before--;
      if (before >= 0 && CharAt(styler, before) == '\\') {
        pos = before - 1;
        continue;
      }
      return false;
    }
    pos--;
  }
  // Nothing but blanks came before, so the word opens the statement and its block.
  if (pos < lineStartPosn)
    return false;
  // The style of the nearest character to the left decides. After a finished value, such as an
  // identifier, a number or a string, the word is a modifier.
  switch (style) {
  case JARNEL_RUBY_DEFAULT:
  case JARNEL_RUBY_COMMENTLINE:
  case JARNEL_RUBY_POD:
  case JARNEL_RUBY_CLASSNAME:
  case JARNEL_RUBY_DEFNAME:
  case JARNEL_RUBY_MODULE_NAME:
    return false;
  case JARNEL_RUBY_OPERATOR: {
    const int ch = CharAt(styler, pos);
    // A closing bracket ends an expression, so "foo(x) if y" holds a modifier; after another
    // operator, as in "a = if y", the word opens a block.
    return ch == ')' || ch == ']' || ch == '}';
  }
  case JARNEL_RUBY_WORD:
    // A keyword before it normally means a modifier, as in "return if x". For "else if" the "if"
    // opens a block of its own.
    return !(std::strcmp(word, "if") == 0 && PreviousWord(pos, styler) == "else");
  default:
    return true;
  }
}

// These words can either open a block or modify a statement. Other keywords skip the costlier look
// at the text before them.
bool KeywordIsAmbiguous(const char *word) {
  return std::strcmp(word, "if") == 0 || std::strcmp(word, "do") == 0 || std::strcmp(word, "while") == 0 ||
         std::strcmp(word, "unless") == 0 || std::strcmp(word, "until") == 0;
}

// Colours the word from start to end and returns its style; prevWord
// becomes the word when it is a keyword.
int ClassifyWordRb(int start, int end, const WordList &keywords, Accessor &styler, std::string &prevWord,
                   std::string &word) {
  word.clear();
  // The copy is cut at 199 characters, yet ColourTo below still colours the word to its real end.
  for (int i = start; i <= end && i - start < maxKeywordLength - 1; i++)
    word += static_cast<char>(CharAt(styler, i));
  // The checks below read styles back from the document, so those still buffered have to be
  // written first.
  styler.Flush();
  int chAttr;
  // A name after "class", "module" or "def" is styled before the keyword list is consulted, so
  // "def end" makes "end" a method name and not a block end.
  if (prevWord == "class") {
    chAttr = JARNEL_RUBY_CLASSNAME;
  } else if (prevWord == "module") {
    chAttr = JARNEL_RUBY_MODULE_NAME;
  } else if (prevWord == "def") {
    // After a dot a keyword is a method name: in "x.class" the word becomes an identifier and
    // opens no fold.
    chAttr = JARNEL_RUBY_DEFNAME;
  } else if (keywords.InList(word.c_str()) && (start == 0 || !FollowsDot(start - 1, styler))) {
    chAttr = KeywordIsAmbiguous(word.c_str()) && KeywordIsModifier(word.c_str(), start, styler)
                 ? JARNEL_RUBY_WORD_DEMOTED
                 : JARNEL_RUBY_WORD;
  } else {
    chAttr = JARNEL_RUBY_IDENTIFIER;
  }
  styler.ColourTo(end, chAttr);
  // Cleared for everything but true keywords, so "def" affects just the next word: once "foo" in
  // "def foo" is styled, nothing is left over.
  prevWord = chAttr == JARNEL_RUBY_WORD ? word : std::string();
  return chAttr;
}

// Whether "<<" at pos, where a regular expression is preferred, starts a
// here-document: not after "undef", "def" or "alias" at the line start.
bool SureThisIsHeredoc(int pos, Accessor &styler) {
  styler.Flush();
  int j = styler.LineStart(styler.LineFromPosition(pos));
  while (j < pos && (CharAt(styler, j) == ' ' || CharAt(styler, j) == '\t'))
    j++;
  if (j >= pos)
    return true;
  const int style = StyleAt(styler, j);
  // A line that starts with something other than a word, such as a bracket or a variable, cannot
  // begin with one of the three words, so the here-document stands.
  if (style != JARNEL_RUBY_WORD && style != JARNEL_RUBY_WORD_DEMOTED && style != JARNEL_RUBY_IDENTIFIER)
    return true;
  std::string first;
  while (j < pos && isSafeWordcharOrHigh(CharAt(styler, j)) && first.size() < maxKeywordLength - 1)
    first += static_cast<char>(CharAt(styler, j++));
  // After these words "<<" can be the name of the operator itself, as in "def <<(x)".
  return !(first == "undef" || first == "def" || first == "alias");
}

// Whether "<<" at pos, where no regular expression is preferred, is surely
// a shift: it is a here-document only after "name" or "name.name <<" at the
// line start, with a target that one of the next 50 lines starts with.
bool SureThisIsNotHeredoc(int pos, Accessor &styler) {
  // Makes the caller's operator styling of "<<" readable; the test of pos + 1 below relies on it.
  styler.Flush();
  const int line = styler.LineFromPosition(pos);
  int j = styler.LineStart(line);
  while (j < pos && (CharAt(styler, j) == ' ' || CharAt(styler, j) == '\t'))
    j++;
  if (j >= pos || StyleAt(styler, j) != JARNEL_RUBY_IDENTIFIER)
    return true;
  while (j < pos && StyleAt(styler, j) == JARNEL_RUBY_IDENTIFIER)
    j++;
  // Walks a receiver chain such as "a.b::c", where each separator must be followed by an
  // identifier.
  for (;;) {
    if (CharAt(styler, j) == '.' && StyleAt(styler, j) == JARNEL_RUBY_OPERATOR) {
      j++;
    } else if (CharAt(styler, j) == ':' && CharAt(styler, j + 1) == ':' && StyleAt(styler, j) == JARNEL_RUBY_OPERATOR) {
      j += 2;
    } else {
      break;
    }
    if (StyleAt(styler, j) != JARNEL_RUBY_IDENTIFIER)
      return true;
    while (j < pos && StyleAt(styler, j) == JARNEL_RUBY_IDENTIFIER)
      j++;
  }
  while (j < pos && (CharAt(styler, j) == ' ' || CharAt(styler, j) == '\t'))
    j++;
  // The walk must land exactly on "<<". In "a b <<X" it stops at "b", and the operator is taken
  // for a shift.
  if (j != pos || StyleAt(styler, pos + 1) != JARNEL_RUBY_OPERATOR)
    return true;
  // A "<<" on the last line has no lines below it that could hold a body.
  const int lines = styler.LineFromPosition(styler.Length()) + 1;
  if (line + 1 >= lines)
    return true;
  j = pos + 2;
  bool allowIndent = false;
  if (CharAt(styler, j) == '-') {
    allowIndent = true;
    j++;
  }
  int quote = 0;
  if (CharAt(styler, j) == '"' || CharAt(styler, j) == '\'' || CharAt(styler, j) == '`')
    quote = CharAt(styler, j++);
  std::string target;
  // Collects ASCII letters and digits; if none follow, there is no target to search for.
  while (CharAt(styler, j) < 0x80 && std::isalnum(CharAt(styler, j)))
    target += static_cast<char>(CharAt(styler, j++));
  if (target.empty())
    return true;
  if (quote) {
    if (CharAt(styler, j) != quote)
      return true;
    j++;
  }
  while (j < styler.Length() && (CharAt(styler, j) == ' ' || CharAt(styler, j) == '\t'))
    j++;
  // Just a comment, the line end or the end of the text may follow the target, so "a <<B + 1"
  // counts as a shift.
  if (!(CharAt(styler, j) == '#' || isEOLChar(CharAt(styler, j)) || j >= styler.Length()))
    return true;
  // The look-ahead is bounded, so a shift in a long document does not cause a scan to its end. For
  // "puts <<EOT", a later line starting with "EOT" gives false, meaning a here-document.
  for (int next = line + 1; next <= line + 50 && next < lines; next++) {
    int p = styler.LineStart(next);
    if (allowIndent) {
      while (p < styler.Length() && (CharAt(styler, p) == ' ' || CharAt(styler, p) == '\t'))
        p++;
    }
    if (styler.Match(p, target.c_str()))
      return false;
  }
  return true;
}

// What must be restored when an interpolation closes: the string's style, the brace count outside
// it and its quote nesting.
struct InnerExpression {
  int state = 0;
  int braceCount = 0;
  QuoteCls quote;
};

void ColouriseRbDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  // An empty range has no last character, and the code after the loop reads and colours lengthDoc
  // - 1.
  if (length <= 0)
    return;
  const WordList &keywords = *keywordlists[0];
  Resynchronise(startPos, length, initStyle, styler);
  // Despite its name this is the position just past the range, taken after Resynchronise has moved
  // the start.
  const int lengthDoc = static_cast<int>(startPos) + length;
  // A run that would take characters past the range end stops at it.
  const auto colourTo = [&styler, lengthDoc](int pos, int style) {
    styler.ColourTo(static_cast<unsigned int>(pos < lengthDoc ? pos : lengthDoc - 1), style);
  };

  // Nothing here is kept between calls; it survives a restart because Resynchronise backs up past
  // introducers.
  struct {
    int state = 0; // 0 "<<" seen, 1 collecting the delimiter, 2 in the body
    int quote = 0;
    bool quoted = false;
    bool canBeIndented = false;
    std::string delimiter;
  } hereDoc;
  QuoteCls quote;
  InnerExpression inner[innerStackSize];
  int innerCount = 0;
  int braceCount = 0;
  std::string prevWord;
  std::string word;
  // The previous word lives on over line ends ("def" and the name on the
  // next line): take it from the last word styled before the start.
  for (int pos = static_cast<int>(startPos) - 1; pos >= 0; pos--) {
    const int style = StyleAt(styler, pos);
    if (style == JARNEL_RUBY_WORD) {
      prevWord = PreviousWord(pos, styler);
      break;
    }
    // Some other word came last, so no keyword is pending and prevWord stays empty.
    if (style == JARNEL_RUBY_IDENTIFIER || style == JARNEL_RUBY_CLASSNAME || style == JARNEL_RUBY_DEFNAME ||
        style == JARNEL_RUBY_MODULE_NAME || style == JARNEL_RUBY_WORD_DEMOTED)
      break;
  }
  // True where an expression may begin, false after a complete value. It decides whether "/" opens
  // a regular expression or divides, and it also steers "<<", "%" and a lone ":".
  bool preferRE = true;
  bool isRealNumber = true;
  int numDots = 0;
  int state = initStyle;

  styler.StartAt(startPos, 127);
  styler.StartSegment(startPos);

  for (int i = static_cast<int>(startPos); i < lengthDoc; i++) {
    const int ch = CharAt(styler, i);
    const int chNext = CharAt(styler, i + 1);
    const int chNext2 = CharAt(styler, i + 2);
    const int chPrev = i > 0 ? CharAt(styler, i - 1) : ' ';
    // Reaching a line's first character stores the number of open interpolations for the line just
    // left. With "\r\n" this waits until the "\n" has passed, so the pair counts as one line end.
    // Resynchronise reads the value.
    if (i > static_cast<int>(startPos) && (chPrev == '\n' || (chPrev == '\r' && ch != '\n')))
      styler.SetLineState(styler.LineFromPosition(i - 1), innerCount);
    // The second byte of a double-byte character can equal a quote or backslash, so it is skipped
    // with its lead byte.
    if (styler.IsLeadByte(static_cast<char>(ch))) {
      i++;
      continue;
    }
    // The line end after a here-document's introducer starts its body.
    if (hereDoc.state == 1 && isEOLChar(ch)) {
      hereDoc.state = 2;
      colourTo(i - 1, state);
      state = JARNEL_RUBY_HERE_Q;
    }
    // Offsets the loop's increment, so the same character is examined again under the new state.
    // The state must change before the next round, or the loop would stay on that character.
    const auto redo = [&]() { i--; };
    // Saves the enclosing string and restarts in the default state with a zero brace count. The
    // "{" is stepped over without being counted, so the matching "}" takes the count to -1, which
    // is the sign to return. Callers check that the stack has room first.
    const auto enterInterpolation = [&]() {
      colourTo(i - 1, state);
      colourTo(i + 1, JARNEL_RUBY_OPERATOR);
      inner[innerCount].state = state;
      inner[innerCount].braceCount = braceCount;
      inner[innerCount].quote = quote;
      innerCount++;
      state = JARNEL_RUBY_DEFAULT;
      braceCount = 0;
      preferRE = true;
      i++;
    };

    if (state == JARNEL_RUBY_DEFAULT) {
      if (IsADigit(ch)) {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_NUMBER;
        isRealNumber = true;
        numDots = 0;
      } else if (isSafeAlpha(ch)) {
        // Words start in the keyword style for the time being; ClassifyWordRb picks the final
        // style when the word ends.
        colourTo(i - 1, state);
        state = JARNEL_RUBY_WORD;
      } else if (ch == '#') {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_COMMENTLINE;
      } else if (ch == '=') {
        colourTo(i - 1, state);
        // "=begin" has to stand at a line start and end there as a word: i + 6 is the character
        // just after its "n". Otherwise "=" is an ordinary operator.
        if ((i == 0 || isEOLChar(chPrev)) && styler.Match(i + 1, "begin") &&
            !isSafeWordcharOrHigh(CharAt(styler, i + 6))) {
          state = JARNEL_RUBY_POD;
        } else {
          colourTo(i, JARNEL_RUBY_OPERATOR);
          preferRE = true;
        }
      } else if (ch == '"' || ch == '\'' || ch == '`') {
        colourTo(i - 1, state);
        state = ch == '"' ? JARNEL_RUBY_STRING : ch == '\'' ? JARNEL_RUBY_CHARACTER : JARNEL_RUBY_BACKTICKS;
        quote.New();
        quote.Open(ch);
      } else if (ch == '@' && chNext == '@') {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_CLASS_VAR;
        i++;
      } else if (ch == '@') {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_INSTANCE_VAR;
      } else if (ch == '$') {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_GLOBAL;
      } else if (ch == '/' && preferRE) {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_REGEX;
        quote.New();
        quote.Open(ch);
      } else if (ch == '<' && chNext == '<' && chNext2 != '=') {
        // A here-document or a shift.
        colourTo(i - 1, state);
        i++;
        // Both characters are coloured before the here-document checks run, since those read the
        // styles of this line. Afterwards i is on the second "<", hence the i - 1 passed below.
        colourTo(i, JARNEL_RUBY_OPERATOR);
        if (chNext2 == '"' || chNext2 == '\'' || chNext2 == '`' || chNext2 == '_' || chNext2 == '-' ||
            (chNext2 < 0x80 && std::isalpha(chNext2))) {
          const bool isHereDoc = preferRE ? SureThisIsHeredoc(i - 1, styler) : !SureThisIsNotHeredoc(i - 1, styler);
          if (isHereDoc) {
            state = JARNEL_RUBY_HERE_DELIM;
            hereDoc.state = 0;
            hereDoc.canBeIndented = false;
          }
        }
        preferRE = state != JARNEL_RUBY_HERE_DELIM;
      } else if (ch == ':') {
        colourTo(i - 1, state);
        if (chNext == ':') {
          colourTo(i + 1, JARNEL_RUBY_OPERATOR);
          i++;
          preferRE = false;
        } else if (isSafeWordcharOrHigh(chNext)) {
          // The colon is already part of the symbol's run, as colouring stopped just before it.
          state = JARNEL_RUBY_SYMBOL;
        } else if (chNext && std::strchr("[*!~+-/%=<>&^|", chNext)) {
          // Operator symbols such as :<=> and :[]=.
          bool doColoring = true;
          switch (chNext) {
          case '[':
            if (chNext2 == ']')
              i += CharAt(styler, i + 3) == '=' ? 3 : 2;
            else
              doColoring = false;
            break;
          case '*':
            i += chNext2 == '*' ? 2 : 1;
            break;
          case '!':
            i += (chNext2 == '=' || chNext2 == '~') ? 2 : 1;
            break;
          case '<':
            if (chNext2 == '<')
              i += 2;
            else if (chNext2 == '=')
              i += CharAt(styler, i + 3) == '>' ? 3 : 2;
            else
              i++;
            break;
          default:
            i++;
            break;
          }
          if (doColoring)
            colourTo(i, JARNEL_RUBY_SYMBOL);
          preferRE = false;
        } else {
          colourTo(i, preferRE ? JARNEL_RUBY_OPERATOR : JARNEL_RUBY_SYMBOL);
        }
      } else if (ch == '%') {
        colourTo(i - 1, state);
        const char *kinds = "qQrwWx";
        // The character after the letter must not be part of a word: "%w(a b)" is a list, but
        // "%width" is not taken for one. The null test is needed because strchr would match the
        // terminator.
        if (chNext && std::strchr(kinds, chNext) && !isSafeWordcharOrHigh(chNext2)) {
          switch (chNext) {
          case 'q':
            state = JARNEL_RUBY_STRING_Q;
            break;
          case 'Q':
            state = JARNEL_RUBY_STRING_QQ;
            break;
          case 'r':
            state = JARNEL_RUBY_STRING_QR;
            break;
          case 'x':
            state = JARNEL_RUBY_STRING_QX;
            break;
          default:
            state = JARNEL_RUBY_STRING_QW;
            break;
          }
          quote.New();
          quote.Open(chNext2);
          // Leaves i on the opening delimiter, already counted by Open, so the next step begins
          // with the first character of the text.
          i += 2;
        } else if (!isSafeWordcharOrHigh(chNext) && (preferRE || !isBlankOrEOL(chNext))) {
          state = JARNEL_RUBY_STRING_QQ;
          quote.New();
          quote.Open(chNext);
          i++;
        } else {
          colourTo(i, JARNEL_RUBY_OPERATOR);
          preferRE = true;
        }
      } else if (ch == '?') {
        colourTo(i - 1, state);
        // "a ? b" has a blank after the mark and is the conditional operator; "?x" is a character
        // code, coloured as a number.
        if (isBlankOrEOL(chNext)) {
          colourTo(i, JARNEL_RUBY_OPERATOR);
          preferRE = true;
        } else {
          state = JARNEL_RUBY_NUMBER;
          isRealNumber = false;
        }
      } else if (isRbOperator(ch)) {
        colourTo(i - 1, state);
        colourTo(i, JARNEL_RUBY_OPERATOR);
        if (ch == '{') {
          braceCount++;
          preferRE = true;
        } else if (ch == '}') {
          braceCount--;
          // Braces opened inside the interpolation have all been closed, so this one ends it. The
          // string resumes with its own style, brace count and quote nesting; the brace keeps its
          // operator style.
          if (braceCount < 0 && innerCount > 0) {
            innerCount--;
            state = inner[innerCount].state;
            braceCount = inner[innerCount].braceCount;
            quote = inner[innerCount].quote;
          }
          preferRE = false;
        } else {
          // After a closing bracket a value is complete, and after "." a method name follows, so
          // "/" would be a division there.
          preferRE = std::strchr(")}].", ch) == nullptr;
        }
      } else if (isEOLChar(ch)) {
        // A line end starts a new statement unless a backslash joins the lines. With "\r\n" the
        // decision falls at the "\r", so the "\n" must not override it.
        if ((ch == '\r' && chPrev != '\\') || (ch == '\n' && chPrev != '\\' && chPrev != '\r'))
          preferRE = true;
      }
    } else if (state == JARNEL_RUBY_WORD) {
      if (ch == '.' || !isSafeWordcharOrHigh(ch)) {
        styler.Flush();
        // Colouring stopped just before the word, so the open segment begins at its first
        // character.
        const int wordStart = static_cast<int>(styler.GetStartSegment());
        // The "=" is kept in "def size=(v)" or "a.size = 1", but in "size = 1" it ends the word.
        if (ch == '=' && isSafeWordcharOrHigh(chPrev) && (chNext == '(' || isBlankOrEOL(chNext)) &&
            (prevWord == "def" || FollowsDot(wordStart - 1, styler))) {
          // "def name=" : the "=" belongs to the name.
        } else if ((ch == '?' || ch == '!') && isSafeWordcharOrHigh(chPrev) && !isSafeWordcharOrHigh(chNext)) {
          // "empty?", "save!"
        } else if (isEOLChar(ch) && i >= 7 && styler.Match(i - 7, "__END__")) {
          colourTo(i, JARNEL_RUBY_DATASECTION);
          state = JARNEL_RUBY_DATASECTION;
        } else {
          const int wordStyle = ClassifyWordRb(wordStart, i - 1, keywords, styler, prevWord, word);
          switch (wordStyle) {
          case JARNEL_RUBY_IDENTIFIER:
            // Names starting with "print" are often followed by an argument without parentheses,
            // so "print /x/" gets a regular expression. After other identifiers on the same line
            // "/" divides.
            preferRE = isEOLChar(ch) || word.compare(0, 5, "print") == 0;
            break;
          case JARNEL_RUBY_WORD_DEMOTED:
            preferRE = true;
            break;
          case JARNEL_RUBY_WORD: {
            // An expression can follow these keywords directly. After the rest, such as "end" or
            // "self", a slash is read as a division.
            static const char *const reWords[] = {"and",  "begin",  "break", "case",   "do",    "else", "elsif", "if",
                                                  "next", "return", "when",  "unless", "until", "not",  "or"};
            preferRE = false;
            for (const char *w : reWords) {
              if (word == w)
                preferRE = true;
            }
            break;
          }
          default:
            preferRE = false;
            break;
          }
          if (ch == '.')
            preferRE = false;
          state = JARNEL_RUBY_DEFAULT;
          // The character that ended the word has not been coloured yet and may start a token
          // itself.
          redo();
        }
      }
    } else if (state == JARNEL_RUBY_NUMBER) {
      if (!isRealNumber) {
        // A character code: ?x, ?\n, ?\C-x, ?\M-x, ?\cx
        if (ch == '\\') {
          if (chNext && std::strchr("ntrfvaebs", chNext)) {
            // the escape ends with the next character
          } else if ((chNext == 'C' || chNext == 'M') && chNext2 == '-') {
            // Lands on the "-", so the next step sees the coded character. "?\M-\C-x" works the
            // same way, passing through this test twice.
            i += 2;
          } else if (chNext == 'c') {
            i++;
          } else {
            // Other escapes are a backslash and one character, and both are coloured here at once.
            colourTo(i + 1, JARNEL_RUBY_NUMBER);
            state = JARNEL_RUBY_DEFAULT;
            preferRE = false;
            i++;
          }
        } else {
          // The coded character itself ends the token.
          colourTo(i, JARNEL_RUBY_NUMBER);
          state = JARNEL_RUBY_DEFAULT;
          preferRE = false;
        }
      } else if (isSafeWordcharOrHigh(ch)) {
      } else if (ch == '.' && chNext == '.') {
        colourTo(i - 1, JARNEL_RUBY_NUMBER);
        state = JARNEL_RUBY_DEFAULT;
        preferRE = false;
        redo();
      } else if (ch == '.' && ++numDots == 1) {
      } else {
        colourTo(i - 1, JARNEL_RUBY_NUMBER);
        state = JARNEL_RUBY_DEFAULT;
        preferRE = false;
        redo();
      }
    } else if (state == JARNEL_RUBY_COMMENTLINE) {
      if (isEOLChar(ch)) {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_DEFAULT;
        redo();
      }
    } else if (state == JARNEL_RUBY_HERE_DELIM) {
      if (hereDoc.state == 0) {
        // "<<-" allows the closing delimiter to be indented; the state stays 0 so that the next
        // character is still read as the delimiter's start.
        if (ch == '-') {
          hereDoc.canBeIndented = true;
        } else if (isEOLChar(ch)) {
          colourTo(i - 1, state);
          state = JARNEL_RUBY_DEFAULT;
          redo();
        } else {
          // An unquoted delimiter already includes this first character, while a quoted one starts
          // empty after its quote.
          hereDoc.quote = ch;
          if (ch == '\'' || ch == '"' || ch == '`') {
            hereDoc.quoted = true;
            hereDoc.delimiter.clear();
          } else {
            hereDoc.quoted = false;
            hereDoc.delimiter.assign(1, static_cast<char>(ch));
          }
          hereDoc.state = 1;
        }
      } else if (hereDoc.state == 1) {
        if (hereDoc.quoted) {
          if (ch == hereDoc.quote) {
            colourTo(i, state);
            // The token is over but hereDoc.state stays 1, so that the coming line end opens the
            // body.
            state = JARNEL_RUBY_DEFAULT;
          } else {
            // The character after a backslash joins the delimiter without being tested, so an
            // escaped quote does not end it.
            if (ch == '\\' && !isEOLChar(chNext)) {
              i++;
              hereDoc.delimiter += static_cast<char>(chNext);
            } else {
              hereDoc.delimiter += static_cast<char>(ch);
            }
          }
        } else if (isSafeWordcharOrHigh(ch)) {
          hereDoc.delimiter += static_cast<char>(ch);
        } else {
          colourTo(i - 1, state);
          state = JARNEL_RUBY_DEFAULT;
          redo();
        }
        if (hereDoc.delimiter.size() >= static_cast<size_t>(maxHereDocDelimiter)) {
          // Too long for a delimiter: the rest is an error.
          colourTo(lengthDoc - 1, JARNEL_RUBY_ERROR);
          styler.Flush();
          return;
        }
      }
    } else if (state == JARNEL_RUBY_HERE_Q) {
      const int len = static_cast<int>(hereDoc.delimiter.size());
      if (!hereDoc.canBeIndented) {
        // The delimiter alone on its line ends the body; an empty one (<<"")
        // is an empty line, which leaves nothing to step over.
        if (i > 0 && isEOLChar(chPrev) && styler.Match(i, hereDoc.delimiter.c_str()) &&
            isEOLChar(CharAt(styler, i + len))) {
          colourTo(i - 1, state);
          if (len > 0) {
            // Moves to the delimiter's last character: with "EOT" at 40, i becomes 42, and the
            // loop goes on at the line end.
            i += len - 1;
            colourTo(i, JARNEL_RUBY_HERE_DELIM);
          }
          state = JARNEL_RUBY_DEFAULT;
          // Without this reset the next line end would not be treated correctly for a later "<<",
          // which begins again from state 0.
          hereDoc.state = 0;
          hereDoc.canBeIndented = false;
          preferRE = false;
        }
      } else if (isEOLChar(chNext) && i - len + 1 >= 0 && styler.Match(i - len + 1, hereDoc.delimiter.c_str())) {
        const int delimStart = i - len + 1;
        const int lineStart = styler.LineStart(styler.LineFromPosition(delimStart));
        bool onlyBlanks = true;
        // Nothing but blanks may come before it, so "  EOT" closes the body and "x EOT" does not.
        for (int p = lineStart; p < delimStart; p++) {
          if (CharAt(styler, p) != ' ' && CharAt(styler, p) != '\t')
            onlyBlanks = false;
        }
        if (onlyBlanks && delimStart >= lineStart) {
          colourTo(delimStart - 1, state);
          colourTo(i, JARNEL_RUBY_HERE_DELIM);
          state = JARNEL_RUBY_DEFAULT;
          hereDoc.state = 0;
          hereDoc.canBeIndented = false;
          preferRE = false;
        }
      }
    } else if (state == JARNEL_RUBY_CLASS_VAR || state == JARNEL_RUBY_INSTANCE_VAR || state == JARNEL_RUBY_SYMBOL) {
      // The ending character is examined again in the default state, so in "@a+1" the "+" gets its
      // operator style.
      if (!isSafeWordcharOrHigh(ch)) {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_DEFAULT;
        preferRE = false;
        redo();
      }
    } else if (state == JARNEL_RUBY_GLOBAL) {
      if (!isSafeWordcharOrHigh(ch)) {
        // Right after "$" a character outside words is the variable's whole name, so "$!" ends
        // here. For "$-a" one more character is taken. In "$name" the ending character is instead
        // handed back to the default state.
        if (chPrev == '$') {
          // Special globals: "$!", "$-a"
          if (ch == '-')
            i++;
          colourTo(i, state);
          state = JARNEL_RUBY_DEFAULT;
        } else {
          colourTo(i - 1, state);
          state = JARNEL_RUBY_DEFAULT;
          redo();
        }
        preferRE = false;
      }
    } else if (state == JARNEL_RUBY_POD) {
      // "=end" fills i - 4 to i - 1 and must follow a line end at i - 5, so the same letters
      // further along a line do not end the block.
      if ((ch == ' ' || ch == '\t' || isEOLChar(ch)) && i >= 5 && isEOLChar(CharAt(styler, i - 5)) &&
          styler.Match(i - 4, "=end")) {
        colourTo(i - 1, state);
        state = JARNEL_RUBY_DEFAULT;
        preferRE = false;
        redo();
      }
    } else if (state == JARNEL_RUBY_REGEX || state == JARNEL_RUBY_STRING_QR) {
      // The next character is skipped, whatever it is, unless the backslash itself serves as the
      // delimiter.
      if (ch == '\\' && quote.opener != '\\') {
        i++;
      } else if (ch == quote.closer) {
        quote.count--;
        if (quote.count == 0) {
          // Options after the closing character.
          while (CharAt(styler, i + 1) < 0x80 && std::isalpha(CharAt(styler, i + 1)))
            i++;
          colourTo(i, state);
          state = JARNEL_RUBY_DEFAULT;
          preferRE = false;
        }
      } else if (ch == quote.opener) {
        quote.count++;
      } else if (ch == '#' && chNext == '{' && innerCount < innerStackSize) {
        enterInterpolation();
      } else if (ch == '#') {
        // A comment inside the expression, up to the line end or the
        // closing character.
        colourTo(i - 1, state);
        int j = i + 1;
        while (j < lengthDoc) {
          const int c = CharAt(styler, j);
          if (isEOLChar(c) || c == quote.closer)
            break;
          // An escaped closing character does not end the comment. The step of two may overshoot
          // the range, hence the limit set below.
          j += c == '\\' ? 2 : 1;
        }
        if (j > lengthDoc)
          j = lengthDoc;
        colourTo(j - 1, JARNEL_RUBY_COMMENTLINE);
        // Stops just before the closing character or line end, which the next step handles under
        // the unchanged expression state.
        i = j - 1;
      }
    } else if (state == JARNEL_RUBY_STRING || state == JARNEL_RUBY_CHARACTER || state == JARNEL_RUBY_BACKTICKS ||
               state == JARNEL_RUBY_STRING_Q || state == JARNEL_RUBY_STRING_QQ || state == JARNEL_RUBY_STRING_QX ||
               state == JARNEL_RUBY_STRING_QW) {
      if (!quote.closer) {
        if (!isspacechar(ch))
          quote.Open(ch);
      } else if (ch == '\\' && quote.opener != '\\') {
        i++;
      } else if (ch == quote.closer) {
        quote.count--;
        if (quote.count == 0) {
          colourTo(i, state);
          state = JARNEL_RUBY_DEFAULT;
          preferRE = false;
        }
      } else if (ch == quote.opener) {
        // Nested openers have to be matched, so "%w[a [b] c]" ends at the outer bracket.
        quote.count++;
      } else if (ch == '#' && chNext == '{' && innerCount < innerStackSize && state != JARNEL_RUBY_CHARACTER &&
                 state != JARNEL_RUBY_STRING_Q) {
        enterInterpolation();
      }
    }
  }
  // The loop stores a line's count when it reaches the following line, which lies beyond the range
  // here, so the last line is stored separately.
  const int chLast = CharAt(styler, lengthDoc - 1);
  if (chLast == '\n' || chLast == '\r')
    styler.SetLineState(styler.LineFromPosition(lengthDoc - 1), innerCount);
  // A word cut off by the end of the range has met no ending character, so it is classified here;
  // otherwise it would keep the provisional keyword style.
  if (state == JARNEL_RUBY_WORD) {
    styler.Flush();
    ClassifyWordRb(static_cast<int>(styler.GetStartSegment()), lengthDoc - 1, keywords, styler, prevWord, word);
  } else {
    colourTo(lengthDoc - 1, state);
  }
  styler.Flush();
}

void FoldRbDoc(unsigned int startPos, int length, int initStyle, WordList *[], Accessor &styler) {
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  // Folding restarts from the same kind of line as colouring, and needs the styles and line states
  // that the colouriser has already written.
  Resynchronise(startPos, length, initStyle, styler);
  const unsigned int endPos = startPos + length;
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  // Counting is done without the base: a line stored as base + 2 resumes at 2, and the base is
  // added back when levels are written.
  int levelPrev = startPos == 0
                      ? 0
                      : (styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK & ~GTK_JARNEL_FOLD_LEVEL_BASE);
  int levelCurrent = levelPrev;
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  int styleNext = StyleAt(styler, static_cast<int>(startPos));
  int stylePrev = startPos <= 1 ? JARNEL_RUBY_DEFAULT : StyleAt(styler, static_cast<int>(startPos) - 1);
  bool bufferEndsWithEol = false;
  // Stops at 0, so an "end" or a closing bracket without an opener cannot push the level below the
  // base.
  const auto lower = [&levelCurrent]() {
    if (levelCurrent > 0)
      levelCurrent--;
  };
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styleNext;
    styleNext = StyleAt(styler, static_cast<int>(i) + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    if (style == JARNEL_RUBY_COMMENTLINE) {
      // Looks just at the first character of a comment: "#{" opens a fold and "#}" closes one.
      // This applies when fold.comment is set.
      if (foldComment && stylePrev != JARNEL_RUBY_COMMENTLINE) {
        if (chNext == '{')
          levelCurrent++;
        else if (chNext == '}')
          lower();
      }
    } else if (style == JARNEL_RUBY_OPERATOR) {
      if (ch == '[' || ch == '{' || ch == '(')
        levelCurrent++;
      else if (ch == ')' || ch == '}' || ch == ']')
        lower();
    } else if (style == JARNEL_RUBY_WORD && styleNext != JARNEL_RUBY_WORD) {
      const std::string word = PreviousWord(static_cast<int>(i), styler);
      if (word == "end") {
        lower();
      } else if (word == "if" || word == "def" || word == "class" || word == "module" || word == "begin" ||
                 word == "case" || word == "do" || word == "while" || word == "unless" || word == "until" ||
                 word == "for") {
        levelCurrent++;
      }
    } else if (style == JARNEL_RUBY_HERE_DELIM) {
      // A delimiter directly after "<<" opens the body's fold; one whose next character is in the
      // default style closes it.
      if (i >= 2 && stylePrev == JARNEL_RUBY_OPERATOR && styler.SafeGetCharAt(static_cast<int>(i) - 1) == '<' &&
          styler.SafeGetCharAt(static_cast<int>(i) - 2) == '<')
        levelCurrent++;
      else if (styleNext == JARNEL_RUBY_DEFAULT)
        lower();
    }
    if (atEOL) {
      // A line gets the level in force at its start; the level after it goes into the flags, which
      // can mark it as the head of a fold.
      const int lev = levelPrev | FoldLineFlags(levelPrev, levelCurrent, visibleChars, foldCompact);
      styler.SetLevel(lineCurrent, lev | GTK_JARNEL_FOLD_LEVEL_BASE);
      lineCurrent++;
      levelPrev = levelCurrent;
      visibleChars = 0;
      bufferEndsWithEol = true;
    } else if (!isspacechar(static_cast<unsigned char>(ch))) {
      visibleChars++;
      bufferEndsWithEol = false;
    }
    stylePrev = style;
  }
  if (!bufferEndsWithEol) {
    lineCurrent++;
    levelCurrent |= FoldLineFlags(levelPrev, levelCurrent, visibleChars, foldCompact);
  }
  // Writes the level carried out of the range. After a final line end it belongs to the next line,
  // where a later fold that begins there picks it up as its starting level.
  styler.SetLevel(lineCurrent, levelCurrent | GTK_JARNEL_FOLD_LEVEL_BASE);
}

const char *const rubyWordListDesc[] = {"Keywords", nullptr};

} // namespace

LexerModule lmRuby(22, ColouriseRbDoc, "ruby", FoldRbDoc, rubyWordListDesc, 6);
