// Perl 5 source.  Perl cannot be split into tokens without context, so the
// colouriser keeps quote, here-document and number state across characters
// and looks back at the styles it has already written to tell patterns,
// input symbols, variables and here-documents from operators.  Variables
// inside interpolating constructs get their own styles.  Folds braces,
// comment runs, POD with its heading levels, packages, here-documents and
// explicit "#{" / "#}" markers.  A class lexer with typed options.
#include <algorithm>
#include <cstring>

#include "CharacterSet.h"
#include "ClassLexerOptions.h"
#include "ILexer.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// A variable inside an interpolating construct has the construct's style
// plus this.
constexpr int varOffset = JARNEL_PERL_STRING_VAR - JARNEL_PERL_STRING;

// Kinds of number.
enum {
  // The order counts: the colouriser tests for kinds up to NUM_FLOAT_EXP to find the numbers that
  // cannot hold a point.
  NUM_BINARY = 1,
  NUM_HEX = 2,
  NUM_OCTAL = 3,
  NUM_FLOAT_EXP = 4,
  NUM_DECIMAL = 5,
  NUM_VECTOR = 6,
  NUM_V_VECTOR = 7,
  NUM_BAD = 8
};

// What came last before the current token, white space and comments aside.
enum {
  // Lex keeps this value together with backPos, the position just behind that token. BarewordHints
  // uses the pair to look at the characters before a word; with BACK_NONE it gives no hints.
  BACK_NONE = 0,
  BACK_OPERATOR = 1,
  BACK_KEYWORD = 2
};

// Lex treats a delimiter that reaches this length as an error, so the longest one accepted has 254
// characters.
constexpr int maxHereDocDelimiter = 255;

// char may be signed, so the byte 0xE9 could come out as -23 and match no style and no character
// set.
int Unsigned(char c) {
  return static_cast<unsigned char>(c);
}

int StyleAt(LexAccessor &styler, unsigned int pos) {
  return Unsigned(styler.StyleAt(static_cast<int>(pos)));
}

int CharAt(LexAccessor &styler, unsigned int pos) {
  return Unsigned(styler.SafeGetCharAt(static_cast<int>(pos)));
}

bool IsHereDocStyle(int style) {
  return style == JARNEL_PERL_HERE_Q || style == JARNEL_PERL_HERE_QQ || style == JARNEL_PERL_HERE_QX;
}

// Whether the text from start to end, cut to 30 characters, is in the list.
bool IsWordInList(LexAccessor &styler, unsigned int start, unsigned int end, const WordList &list) {
  // The buffer holds 30 characters and the terminator, so a longer word is looked up by its first
  // 30 characters.
  char s[31];
  unsigned int i = 0;
  for (; i < end - start && i < 30; i++)
    s[i] = styler.SafeGetCharAt(static_cast<int>(start + i));
  s[i] = '\0';
  return list.InList(s);
}

// The class of the POD line from pos: 0 blank, JARNEL_PERL_POD paragraph text,
// JARNEL_PERL_POD_VERB indented (verbatim).  Leaves pos at the line end.
int ClassifyPodLine(LexAccessor &styler, unsigned int &pos, unsigned int endPos) {
  // -1 means that nothing has been read yet. A blank at the start moves to 0, and text after that
  // makes the line verbatim; text at the start makes it paragraph text, which later blanks do not
  // change. A line of blanks alone stays at 0. For "\r\n" pos ends on the '\n'.
  int state = -1;
  while (pos < endPos) {
    const int ch = CharAt(styler, pos);
    if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && CharAt(styler, pos + 1) == '\n')
        pos++;
      break;
    }
    if (ch == ' ' || ch == '\t') {
      if (state == -1)
        state = 0;
    } else if (state == 0 || state == JARNEL_PERL_POD_VERB) {
      state = JARNEL_PERL_POD_VERB;
    } else {
      state = JARNEL_PERL_POD;
    }
    pos++;
  }
  return state == -1 ? 0 : state;
}

// Moves back from pos over white space and comments, not below 0.
unsigned int SkipBackOverBlanks(LexAccessor &styler, unsigned int pos) {
  // The test goes by written styles, not by characters. Within Lex the styles collected so far
  // therefore have to be flushed with sc.Complete() before this is called for positions just
  // behind the current one.
  while (pos > 0) {
    const int style = StyleAt(styler, pos);
    if (style != JARNEL_PERL_DEFAULT && style != JARNEL_PERL_COMMENTLINE)
      break;
    pos--;
  }
  return pos;
}

// Hints about the bareword from start to end.  Bit 0: it names a
// subroutine ("&name", "->name", "sub name"); bit 1: it is a hash key,
// directly before "=>" or alone between braces.
int BarewordHints(LexAccessor &styler, unsigned int start, unsigned int end, int backFlag, unsigned int backPos,
                  unsigned int endPos) {
  int result = 0;
  // Without a position behind a token, backPos - 1 below would wrap round.
  if (backFlag == BACK_NONE || backPos == 0)
    return result;
  // True when the token before the word stands on an earlier line. A '{' there does not count as a
  // subscript brace, so a block that holds one bareword on a line of its own is not taken for a
  // hash key.
  const bool moreBack =
      backPos <= static_cast<unsigned int>(styler.LineStart(styler.LineFromPosition(static_cast<int>(start))));
  const unsigned int cPos = backPos - 1;
  const int c = CharAt(styler, cPos);
  bool brace = false;
  if (c == '{' && !moreBack) {
    brace = true;
  } else if ((c == '&' && (cPos == 0 || CharAt(styler, cPos - 1) != '&')) ||
             (cPos >= 1 && styler.Match(static_cast<int>(cPos - 1), "->")) ||
             (cPos >= 2 && styler.Match(static_cast<int>(cPos - 2), "sub"))) {
    result |= 1;
  }
  // In "$h{key}" the brace stands before the word and '}' after it; in "(key => 1)" the "=>"
  // decides. Blanks between the word and what follows are skipped, line ends are not.
  if ((c == '{' || c == '(' || c == '[' || c == ',') && end < endPos) {
    unsigned int pos = end;
    while (pos < endPos && (CharAt(styler, pos) == ' ' || CharAt(styler, pos) == '\t'))
      pos++;
    if ((brace && CharAt(styler, pos) == '}') || styler.Match(static_cast<int>(pos), "=>"))
      result |= 2;
  }
  return result;
}

// For "\r\n" this is true at the '\n' alone, so each line break is met once.
bool IsLineEndAt(LexAccessor &styler, unsigned int pos) {
  const int ch = CharAt(styler, pos);
  return ch == '\n' || (ch == '\r' && CharAt(styler, pos + 1) != '\n');
}

// The style is tested as well, so a '#' that begins a line of a string or a here-document does not
// make it a comment line.
bool IsCommentOnlyLine(LexAccessor &styler, int line) {
  const int pos = styler.LineStart(line);
  const int eol = styler.LineStart(line + 1) - 1;
  for (int i = pos; i < eol; i++) {
    const char ch = styler.SafeGetCharAt(i);
    if (ch == '#' && StyleAt(styler, i) == JARNEL_PERL_COMMENTLINE)
      return true;
    if (ch != ' ' && ch != '\t')
      return false;
  }
  return false;
}

// The word has to stand in the first column. Fold asks this about two lines in a row, so that in a
// run of package lines only the last one opens a fold.
bool StartsWithPackage(LexAccessor &styler, int line) {
  const int pos = styler.LineStart(line);
  return StyleAt(styler, pos) == JARNEL_PERL_WORD && styler.Match(pos, "package");
}

// Objects come from LexerFactoryPerl on the heap and go away through Release; the private
// destructor rules out other ways of ending them. The object keeps settings: character sets,
// keywords and options. All scanning state lives in locals of Lex and Fold, so each call has to
// rebuild it from the text, styles, line states and levels in the document.
class LexerPerl : public ILexer {
public:
  LexerPerl()
      : wordStartSet(CharacterSet::setAlpha, "_", 0x80, true), wordSet(CharacterSet::setAlphaNum, "_", 0x80, true),
        specialVarSet(CharacterSet::setNone, "\"`$;<>&'+,./\\%:=~!?@[]"),
        controlVarSet(CharacterSet::setNone, "ACDEFHILMNOPRSTVWX") {}

  int Version() const override { return 0; }
  void Release() override { delete this; }
  const char *PropertyNames() override { return optionTable.PropertyNames(); }
  int PropertyType(const char *name) override { return optionTable.PropertyType(name); }
  const char *DescribeProperty(const char *name) override { return optionTable.DescribeProperty(name); }
  int PropertySet(const char *key, const char *val) override {
    return optionTable.PropertySet(&optionValues, key, val) ? 0 : -1;
  }
  const char *DescribeWordListSets() override { return optionTable.DescribeWordListSets(); }
  // There is one keyword list, so an index other than 0 is refused with -1 and changes nothing.
  int WordListSet(int n, const char *wl) override {
    if (n != 0)
      return -1;
    return SetWordListIfChanged(keywordList, wl);
  }
  void Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void *PrivateCall(int, void *) override { return nullptr; }

  static ILexer *LexerFactoryPerl() { return new LexerPerl(); }

  // Styles n characters that hold no backslash and no delimiter, switching
  // between the construct's style and its variable style.
  void InterpolateSegment(StyleContext &sc, int n, bool isPattern = false);

private:
  virtual ~LexerPerl() = default;

  CharacterSet wordStartSet;
  CharacterSet wordSet;
  // The characters that form a two-character variable after '$' inside an interpolating construct,
  // such as "$&". controlVarSet does the same for the letter after "$^", as in "$^W".
  CharacterSet specialVarSet;
  CharacterSet controlVarSet;
  WordList keywordList;
  OptionsPerl optionValues;
  OptionSetPerl optionTable;
};

// Lex moves the stage on while it reads the introducing line, and the body starts at that line's
// end. Until then the rest of the line is coloured as ordinary code.
struct HereDocRecord {
  int stage = 0; // 0 "<<" seen, 1 collecting the delimiter, 2 in the body, 3 after a format's "="
  // The character that came after "<<". For an unquoted delimiter it matters when it is a
  // backslash, which makes the body one without interpolation.
  int quote = 0;
  bool quoted = false;
  int length = 0;
  char delimiter[maxHereDocDelimiter + 1] = {};
  // The text is terminated after each character, because the body compares the start of every line
  // with it. Characters beyond the limit are dropped.
  void Append(int ch) {
    if (length < maxHereDocDelimiter) {
      delimiter[length++] = static_cast<char>(ch);
      delimiter[length] = '\0';
    }
  }
};

// Tracks the delimiters of one quote-like construct. rep is the number of parts still to be read,
// 2 for "s" and "tr", and count the nesting depth of the delimiters. down stays 0 until the
// opening delimiter is known, which tells the quote states to take the next character that is no
// white space as that delimiter.
struct QuoteRecord {
  int rep = 0;
  int count = 0;
  int up = 0;
  int down = 0;
  void New(int r = 1) {
    rep = r;
    count = 0;
    up = 0;
    down = 0;
  }
  void Open(int u) {
    count++;
    up = u;
    switch (u) {
    case '(':
      down = ')';
      break;
    case '[':
      down = ']';
      break;
    case '{':
      down = '}';
      break;
    case '<':
      down = '>';
      break;
    default:
      down = u;
      break;
    }
  }
};

// At each position this tries named variables first, then digits and punctuation variables;
// varLength is 0 when neither fits. Exactly n characters are consumed, and the state on return is
// the construct's own style, so that the delimiter after the segment is styled as part of the
// construct.
void LexerPerl::InterpolateSegment(StyleContext &sc, int n, bool isPattern) {
  while (n > 0) {
    int varLength = 0;
    if (n > 1 && (sc.ch == '$' || sc.ch == '@')) {
      // i counts the characters that belong to the variable so far. "$$x" passes a second '$' and
      // ends with 3; "$#{a}" goes to 2 for "$#", 3 for the brace, 4 for the name and 5 for the
      // closing brace.
      int i = 1;
      if (sc.ch == '$' && sc.chNext == '#')
        i = 2;
      while (i < n && sc.GetRelative(i) == '$')
        i++;
      bool braces = false;
      if (i < n && sc.GetRelative(i) == '{') {
        braces = true;
        i++;
      }
      bool isVar = false;
      if (i < n && wordStartSet.Contains(sc.GetRelative(i))) {
        i++;
        while (i < n && wordSet.Contains(sc.GetRelative(i)))
          i++;
        isVar = true;
      } else if (braces && i < n && IsADigit(sc.GetRelative(i))) {
        i++;
        isVar = true;
      }
      if (braces) {
        // A brace without its partner within the segment means no variable, and the '$' is styled
        // as plain text.
        if (isVar && i < n && sc.GetRelative(i) == '}')
          i++;
        else
          isVar = false;
      }
      if (isVar)
        varLength = i;
    }
    if (varLength == 0 && n > 1) {
      const int c = sc.chNext;
      if (sc.ch == '$') {
        if (IsADigit(c)) {
          varLength = 2;
          while (varLength < n && IsADigit(sc.GetRelative(varLength)))
            varLength++;
        } else if (specialVarSet.Contains(c)) {
          varLength = 2;
        } else if (!isPattern && (c == '(' || c == ')' || c == '|')) {
          varLength = 2;
        } else if (c == '^' && n > 2 && controlVarSet.Contains(sc.GetRelative(2))) {
          varLength = 3;
        }
      } else if (sc.ch == '@' && !isPattern && (c == '+' || c == '-')) {
        varLength = 2;
      }
    }
    if (varLength > 0) {
      // Both comparisons depend on the style numbers: the constructs' own styles lie below
      // JARNEL_PERL_SUB_PROTOTYPE and their variable styles above JARNEL_PERL_FORMAT. Two
      // variables in a row stay in the variable style, as the offset is added just once.
      if (sc.state < JARNEL_PERL_SUB_PROTOTYPE)
        sc.SetState(sc.state + varOffset);
      sc.Forward(varLength);
      n -= varLength;
    } else {
      if (sc.state > JARNEL_PERL_FORMAT)
        sc.SetState(sc.state - varOffset);
      sc.Forward();
      n--;
    }
  }
  if (sc.state > JARNEL_PERL_FORMAT)
    sc.SetState(sc.state - varOffset);
}

// Each pass ends or continues the current state, then sees to formats and here-documents, and then
// opens a new token if the default state is left. One character can thus end a token and start the
// next. Since decisions look back at written styles, the range is first widened backwards to a
// point from which the state can be worked out again, and the styles are flushed before each look
// back.
void LexerPerl::Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  LexAccessor styler(pAccess);

  WordList patternAfter;
  // After these words a '/' starts a pattern whatever follows it. In "split / /" the blank after
  // the slash would otherwise make it a division.
  patternAfter.Set("elsif if split while");
  const CharacterSet setSingleCharOp(CharacterSet::setNone, "rwxoRWXOezsfdlpSbctugkTBMAC");
  const CharacterSet setPerlOperator(CharacterSet::setNone, "^&\\()-+=|{}[]:;>,?!.~");
  const CharacterSet setQuoteDelim(CharacterSet::setNone, "qrwx");
  const CharacterSet setModifiers(CharacterSet::setAlpha);
  const CharacterSet setPreferPattern(CharacterSet::setNone, "*/<%");
  const CharacterSet setVar(CharacterSet::setAlphaNum, "#$_'", 0x80, true);
  const CharacterSet setArray(CharacterSet::setAlpha, "#$_+-", 0x80, true);
  const CharacterSet setHash(CharacterSet::setAlpha, "#$_!^+-", 0x80, true);
  const CharacterSet &setPOD = setModifiers;
  // "<<" directly before one of these is a shift: "<<2", "<<=" or "<<$n".
  const CharacterSet setNonHereDoc(CharacterSet::setDigits, "=$@");
  const CharacterSet setHereDocDelim(CharacterSet::setAlphaNum, "_");
  const CharacterSet setSubPrototype(CharacterSet::setNone, "\\[$@%&*+];");
  const CharacterSet setFormatStart(CharacterSet::setAlpha, "_=");

  HereDocRecord hereDoc;
  QuoteRecord quote;
  int numberKind = NUM_DECIMAL;
  int dotCount = 0;
  int backFlag = BACK_NONE;
  unsigned int backPos = 0;

  const unsigned int endPos = startPos + length;
  initStyle &= 0xff;

  // Restart where the state can be rebuilt from the text: at the line of a
  // here-document's introducer, at the start of a quote, a number, a word,
  // or a POD block.
  // A line that introduces a here-document or a format is read again from
  // its start, also where a quote of the line goes on over its end, so that
  // the restart learns what the next lines hold.
  for (;;) {
    // One move back can land inside or behind another construct that needs a restart of its own,
    // so the steps repeat until startPos stays put. None of them moves it forward, so the loop
    // ends.
    const unsigned int before = startPos;
    if (IsHereDocStyle(initStyle) || initStyle == JARNEL_PERL_FORMAT || initStyle == JARNEL_PERL_HERE_QQ + varOffset ||
        initStyle == JARNEL_PERL_HERE_QX + varOffset) {
      const int delimStyle = initStyle == JARNEL_PERL_FORMAT ? JARNEL_PERL_FORMAT_IDENT : JARNEL_PERL_HERE_DELIM;
      while (startPos > 0 && StyleAt(styler, startPos) != delimStyle)
        startPos--;
      startPos = styler.LineStart(styler.LineFromPosition(static_cast<int>(startPos)));
      initStyle = startPos > 0 ? StyleAt(styler, startPos - 1) : JARNEL_PERL_DEFAULT;
    }
    // A restart inside a variable of a string has to be treated like one in the string itself.
    const int baseStyle = initStyle >= JARNEL_PERL_STRING + varOffset ? initStyle - varOffset : initStyle;
    if (baseStyle == JARNEL_PERL_STRING || baseStyle == JARNEL_PERL_STRING_QQ || baseStyle == JARNEL_PERL_STRING_QX ||
        baseStyle == JARNEL_PERL_STRING_QR || baseStyle == JARNEL_PERL_BACKTICKS || baseStyle == JARNEL_PERL_REGEX ||
        baseStyle == JARNEL_PERL_REGSUBST) {
      // The delimiter and the nesting depth of a quote are stored nowhere, so the whole construct
      // is read again from its first character, over both of its styles. The state is then the
      // default one, in which the construct opens anew.
      while (startPos > 0 &&
             (StyleAt(styler, startPos - 1) == baseStyle || StyleAt(styler, startPos - 1) == baseStyle + varOffset))
        startPos--;
      initStyle = JARNEL_PERL_DEFAULT;
    } else if (initStyle == JARNEL_PERL_STRING_Q || initStyle == JARNEL_PERL_STRING_QW ||
               initStyle == JARNEL_PERL_XLAT || initStyle == JARNEL_PERL_CHARACTER || initStyle == JARNEL_PERL_NUMBER ||
               initStyle == JARNEL_PERL_IDENTIFIER || initStyle == JARNEL_PERL_ERROR ||
               initStyle == JARNEL_PERL_SUB_PROTOTYPE) {
      while (startPos > 0 && StyleAt(styler, startPos - 1) == initStyle)
        startPos--;
      initStyle = JARNEL_PERL_DEFAULT;
    } else if (initStyle == JARNEL_PERL_POD || initStyle == JARNEL_PERL_POD_VERB) {
      int ln = styler.LineFromPosition(static_cast<int>(startPos));
      if (ln == 0) {
        startPos = 0;
        initStyle = JARNEL_PERL_DEFAULT;
      } else {
        ln--;
        const int firstStyle = StyleAt(styler, styler.LineStart(ln));
        if (firstStyle == JARNEL_PERL_POD || firstStyle == JARNEL_PERL_POD_VERB) {
          // How blank lines after a verbatim paragraph are styled depends on the text that follows
          // them. So the restart goes back over lines with state 0 and begins with the first blank
          // line after the last line of text.
          while (ln > 0 && styler.GetLineState(ln) == 0)
            ln--;
        }
        startPos = styler.LineStart(++ln);
        initStyle = startPos > 0 ? StyleAt(styler, startPos - 1) : JARNEL_PERL_DEFAULT;
      }
    }
    if (startPos > 0) {
      const unsigned int lineStart = styler.LineStart(styler.LineFromPosition(static_cast<int>(startPos)));
      for (unsigned int i = lineStart; i < startPos; i++) {
        const int style = StyleAt(styler, i);
        if (style == JARNEL_PERL_HERE_DELIM || style == JARNEL_PERL_FORMAT_IDENT) {
          startPos = lineStart;
          initStyle = startPos > 0 ? StyleAt(styler, startPos - 1) : JARNEL_PERL_DEFAULT;
          break;
        }
      }
    }
    if (startPos == before)
      break;
  }
  if (startPos > 0) {
    const unsigned int pos = SkipBackOverBlanks(styler, startPos - 1);
    const int style = StyleAt(styler, pos);
    // Rebuilds what the main loop would have remembered at this point: the kind of the last token
    // before the range and the position just behind it.
    backFlag = style == JARNEL_PERL_OPERATOR ? BACK_OPERATOR : style == JARNEL_PERL_WORD ? BACK_KEYWORD : BACK_NONE;
    backPos = pos + 1;
  }

  // endPos was fixed before startPos moved back, so the length is worked out again to cover the
  // added text.
  StyleContext sc(startPos, endPos - startPos, initStyle, styler, static_cast<char>(0xff));
  // The last scan for the ">" of an input symbol: from where, and where it
  // stopped (the ">", the line end or the range end); none yet.
  unsigned int inputScanFrom = 1;
  unsigned int inputScanEnd = 0;

  for (; sc.More(); sc.Forward()) {
    // A: the current state ends or goes on.
    switch (sc.state) {
    case JARNEL_PERL_OPERATOR:
      sc.SetState(JARNEL_PERL_DEFAULT);
      backFlag = BACK_OPERATOR;
      backPos = sc.currentPos;
      break;
    case JARNEL_PERL_IDENTIFIER:
      // A quote can be part of a name as the old package separator. An input symbol such as
      // "<STDIN>" has this style too and ends behind its '>', even if a word character follows
      // directly.
      if ((!wordSet.Contains(sc.ch) && sc.ch != '\'') || sc.chPrev == '>')
        sc.SetState(JARNEL_PERL_DEFAULT);
      break;
    case JARNEL_PERL_WORD:
      if (!wordSet.Contains(sc.ch)) {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // No step handles the data section style, so it runs on to the end of the range. Both
        // names reach this test only when they are in the keyword list, as other words have become
        // identifiers by then.
        if (std::strcmp(s, "__DATA__") == 0 || std::strcmp(s, "__END__") == 0) {
          sc.ChangeState(JARNEL_PERL_DATASECTION);
        } else {
          if (std::strcmp(s, "format") == 0) {
            sc.SetState(JARNEL_PERL_FORMAT_IDENT);
            hereDoc.stage = 0;
          } else {
            sc.SetState(JARNEL_PERL_DEFAULT);
          }
          backFlag = BACK_KEYWORD;
          backPos = sc.currentPos;
        }
      }
      break;
    case JARNEL_PERL_SCALAR:
    case JARNEL_PERL_ARRAY:
    case JARNEL_PERL_HASH:
    case JARNEL_PERL_SYMBOLTABLE:
      if (sc.Match(':', ':')) {
        sc.Forward();
      } else if (!setVar.Contains(sc.ch)) {
        // A special variable such as "$;", but never a line end.
        if (sc.LengthCurrent() == 1 && sc.ch != '\r' && sc.ch != '\n')
          sc.Forward();
        sc.SetState(JARNEL_PERL_DEFAULT);
      }
      break;
    case JARNEL_PERL_NUMBER: {
      bool complete = false;
      if (sc.ch == '.') {
        // In "1..5" the first point belongs to the range operator. After a hexadecimal, octal,
        // binary or exponent number a point joins strings, so it becomes an operator at once.
        if (sc.chNext == '.') {
          complete = true;
        } else if (numberKind <= NUM_FLOAT_EXP) {
          sc.SetState(JARNEL_PERL_OPERATOR);
        } else {
          dotCount++;
          // "1.5" has one point and stays decimal. In "1.2.3" the second point has a digit after
          // it, which makes the number a version string; without such a digit the number ends
          // before the second point.
          if (numberKind == NUM_DECIMAL) {
            if (dotCount > 1) {
              if (IsADigit(sc.chNext))
                numberKind = NUM_VECTOR;
              else
                complete = true;
            }
          } else if (!IsADigit(sc.chNext)) {
            complete = true;
          }
        }
      } else if (sc.ch == '_') {
        // digit separator
      } else if (numberKind == NUM_DECIMAL && (sc.ch == 'e' || sc.ch == 'E')) {
        numberKind = NUM_FLOAT_EXP;
        if (sc.chNext == '+' || sc.chNext == '-')
          sc.Forward();
      } else if (numberKind == NUM_DECIMAL && IsADigit(sc.ch)) {
      } else if (numberKind == NUM_HEX && IsADigit(sc.ch, 16)) {
      } else if ((numberKind == NUM_VECTOR || numberKind == NUM_V_VECTOR) && IsADigit(sc.ch)) {
      } else if ((numberKind == NUM_VECTOR || numberKind == NUM_V_VECTOR) && wordSet.Contains(sc.ch) && dotCount == 0) {
        // "v1beta" starts like a version string, but a letter before any point shows that it is a
        // name.
        sc.ChangeState(JARNEL_PERL_IDENTIFIER);
      } else if (numberKind == NUM_FLOAT_EXP && IsADigit(sc.ch)) {
      } else if (numberKind == NUM_OCTAL && IsADigit(sc.ch)) {
        if (sc.ch > '7')
          numberKind = NUM_BAD;
      } else if (numberKind == NUM_BINARY && IsADigit(sc.ch)) {
        // "0b12" becomes a bad number at the '2' but goes on to its last digit, so that the error
        // style covers all of it.
        if (sc.ch > '1')
          numberKind = NUM_BAD;
      } else if (numberKind == NUM_BAD && IsADigit(sc.ch)) {
      } else {
        complete = true;
      }
      if (complete) {
        // Version strings such as "v5.10" are string values in Perl and get the string style.
        if (numberKind == NUM_VECTOR || numberKind == NUM_V_VECTOR)
          sc.ChangeState(JARNEL_PERL_STRING);
        else if (numberKind == NUM_BAD)
          sc.ChangeState(JARNEL_PERL_ERROR);
        sc.SetState(JARNEL_PERL_DEFAULT);
      }
      break;
    }
    case JARNEL_PERL_COMMENTLINE:
      if (sc.atLineEnd)
        sc.SetState(JARNEL_PERL_DEFAULT);
      break;
    case JARNEL_PERL_HERE_DELIM:
      if (hereDoc.stage == 0) {
        // The state opened on the first '<', so sc is now on the second and chNext is what follows
        // the operator. For << "EOT" one blank is counted, and blanks + 1 steps lead to the quote;
        // the loop then moves on to the delimiter's first character.
        int d = sc.chNext;
        int blanks = 0;
        if (d == ' ' || d == '\t') {
          unsigned int i = sc.currentPos + 1;
          while (i < endPos && (d == ' ' || d == '\t')) {
            i++;
            d = CharAt(styler, i);
          }
          blanks = static_cast<int>(i - sc.currentPos - 1);
        }
        hereDoc.quoted = false;
        hereDoc.length = 0;
        hereDoc.delimiter[0] = '\0';
        if (d == '\'' || d == '"' || d == '`') {
          sc.Forward(blanks + 1);
          hereDoc.quote = d;
          hereDoc.quoted = true;
          hereDoc.stage = 1;
        } else if ((blanks == 0 && setNonHereDoc.Contains(d)) || blanks > 0) {
          sc.ChangeState(JARNEL_PERL_OPERATOR);
          sc.ForwardSetState(JARNEL_PERL_DEFAULT);
          backFlag = BACK_OPERATOR;
          backPos = sc.currentPos;
        } else {
          hereDoc.quote = d;
          if (d == '\\')
            sc.Forward();
          hereDoc.stage = 1;
        }
      } else if (hereDoc.stage == 1) {
        backFlag = BACK_NONE;
        if (hereDoc.quoted) {
          if (sc.ch == hereDoc.quote) {
            sc.ForwardSetState(JARNEL_PERL_DEFAULT);
          } else if (!sc.atLineEnd) {
            // The backslash is dropped and the quote after it becomes part of the delimiter
            // instead of closing it.
            if (sc.Match('\\', static_cast<char>(hereDoc.quote)))
              sc.Forward();
            if (sc.ch != '\r')
              hereDoc.Append(sc.ch);
          }
        } else if (setHereDocDelim.Contains(sc.ch)) {
          hereDoc.Append(sc.ch);
        } else {
          sc.SetState(JARNEL_PERL_DEFAULT);
        }
        if (hereDoc.length >= maxHereDocDelimiter) {
          // Too long for a delimiter: an error, and no here-document.
          sc.ChangeState(JARNEL_PERL_ERROR);
          sc.ForwardSetState(JARNEL_PERL_DEFAULT);
          hereDoc.stage = 0;
        }
      }
      break;
    case JARNEL_PERL_HERE_Q:
    case JARNEL_PERL_HERE_QQ:
    case JARNEL_PERL_HERE_QX: {
      // Each pass here starts at a line start.
      sc.Complete();
      // The line must hold the delimiter from its first column and nothing after it, so "EOT;"
      // does not close "EOT". An empty delimiter is matched by the first empty line.
      const bool atDelimiter = hereDoc.length == 0 || styler.Match(static_cast<int>(sc.currentPos), hereDoc.delimiter);
      const int after = sc.GetRelative(hereDoc.length);
      if (atDelimiter && (after == '\r' || after == '\n') && sc.currentPos + hereDoc.length < endPos) {
        sc.Forward(hereDoc.length);
        sc.SetState(JARNEL_PERL_DEFAULT);
        if (!sc.atLineEnd)
          sc.Forward();
        hereDoc.stage = 0;
        backFlag = BACK_NONE;
        break;
      }
      if (sc.state == JARNEL_PERL_HERE_Q) {
        while (!sc.atLineEnd)
          sc.Forward();
        break;
      }
      // Text is handed over in pieces that stop at a backslash, and the escaped character is then
      // stepped over. That way "\$x" is not styled as a variable. An escaped line end is left
      // alone, so that this pass still stops at the end of its line.
      while (!sc.atLineEnd) {
        int n = 0;
        while (sc.currentPos + n < endPos && !IsLineEndAt(styler, sc.currentPos + n) &&
               CharAt(styler, sc.currentPos + n) != '\\')
          n++;
        if (n > 0)
          InterpolateSegment(sc, n);
        if (sc.ch == '\\') {
          sc.Forward();
          if (!sc.atLineEnd)
            sc.Forward();
        }
      }
      break;
    }
    case JARNEL_PERL_POD:
    case JARNEL_PERL_POD_VERB: {
      // Each pass here starts at a line start, but for the first line.
      const int ln = styler.LineFromPosition(static_cast<int>(sc.currentPos));
      // The four characters of "=cut" keep the POD style and the rest of the line goes back to
      // code.
      if (sc.atLineStart && sc.Match("=cut")) {
        sc.SetState(JARNEL_PERL_POD);
        sc.Forward(4);
        sc.SetState(JARNEL_PERL_DEFAULT);
        styler.SetLineState(ln, JARNEL_PERL_POD);
        break;
      }
      unsigned int fw = sc.currentPos;
      int pod = ClassifyPodLine(styler, fw, endPos);
      styler.SetLineState(ln, pod);
      if (pod == 0) {
        // Reads ahead over blank lines and stores a state for each. If paragraph text follows, the
        // blank lines get the paragraph style and the pass stops behind the last of them. If
        // verbatim text or the range end follows, all that was read stays verbatim, including the
        // line the search stopped on.
        if (sc.state == JARNEL_PERL_POD_VERB) {
          // Blank lines end a verbatim paragraph only when text follows.
          unsigned int lastBlankEnd = fw;
          int lnScan = ln;
          unsigned int scan = fw;
          while (pod == 0 && scan + 1 < endPos) {
            lastBlankEnd = scan;
            scan++;
            lnScan++;
            pod = ClassifyPodLine(styler, scan, endPos);
            styler.SetLineState(lnScan, pod);
          }
          if (pod == JARNEL_PERL_POD) {
            sc.SetState(JARNEL_PERL_POD);
            fw = lastBlankEnd;
          } else {
            fw = scan;
          }
        }
      } else {
        // A line takes on the kind of the line above unless a blank line lies between them: an
        // indented line directly below paragraph text is still paragraph text, and the other way
        // round. This reads the state of the line before, so each line has to store its own.
        if (pod == JARNEL_PERL_POD_VERB && ln > 0 && styler.GetLineState(ln - 1) == JARNEL_PERL_POD)
          pod = JARNEL_PERL_POD;
        else if (pod == JARNEL_PERL_POD && ln > 0 && styler.GetLineState(ln - 1) == JARNEL_PERL_POD_VERB)
          pod = JARNEL_PERL_POD_VERB;
        styler.SetLineState(ln, pod);
        sc.SetState(pod);
      }
      if (fw > sc.currentPos)
        sc.Forward(static_cast<int>(fw - sc.currentPos));
      break;
    }
    case JARNEL_PERL_STRING:
    case JARNEL_PERL_CHARACTER:
    case JARNEL_PERL_BACKTICKS:
    case JARNEL_PERL_STRING_Q:
    case JARNEL_PERL_STRING_QQ:
    case JARNEL_PERL_STRING_QX:
    case JARNEL_PERL_STRING_QW: {
      // Blanks may stand between the operator and its delimiter, as in "q {a}".
      if (quote.down == 0 && !IsASpace(sc.ch)) {
        quote.Open(sc.ch);
        break;
      }
      unsigned int i = sc.currentPos;
      int endType = 0; // 1 escape, 2 close
      // The scan stops at white space, so line ends are seen by the main loop, where a
      // here-document introduced on the same line can begin. In "q{a{b}c}" the count goes 1, 2, 1,
      // 0. The closing character is tested before the opening one, so when both are the same the
      // second one closes.
      while (i < endPos) {
        const int c = CharAt(styler, i);
        if (IsASpace(c))
          break;
        if (c == '\\' && quote.up != '\\') {
          endType = 1;
          break;
        }
        if (c == quote.down) {
          quote.count--;
          if (quote.count == 0) {
            endType = 2;
            break;
          }
        } else if (c == quote.up) {
          quote.count++;
        }
        i++;
      }
      const int n = static_cast<int>(i - sc.currentPos);
      if (n > 0) {
        // Single quotes take the interpolation away from "qx"; "q", "qw" and character strings
        // never have it.
        if (sc.state == JARNEL_PERL_STRING || sc.state == JARNEL_PERL_BACKTICKS || sc.state == JARNEL_PERL_STRING_QQ ||
            (sc.state == JARNEL_PERL_STRING_QX && quote.up != '\''))
          InterpolateSegment(sc, n);
        else
          sc.Forward(n);
      }
      // This step lands on the escaped character and the loop's own step passes it, so an escaped
      // delimiter is not counted.
      if (endType == 1)
        sc.Forward();
      else if (endType == 2)
        sc.ForwardSetState(JARNEL_PERL_DEFAULT);
      break;
    }
    case JARNEL_PERL_REGEX:
    case JARNEL_PERL_STRING_QR:
    case JARNEL_PERL_REGSUBST:
    case JARNEL_PERL_XLAT: {
      // All parts are closed. The letters that follow, such as "gi", are modifiers and keep the
      // style.
      if (quote.rep <= 0) {
        if (!setModifiers.Contains(sc.ch))
          sc.SetState(JARNEL_PERL_DEFAULT);
        break;
      }
      if (quote.down == 0 && !IsASpace(sc.ch)) {
        quote.Open(sc.ch);
        break;
      }
      const bool twoParts = sc.state == JARNEL_PERL_REGSUBST || sc.state == JARNEL_PERL_XLAT;
      const bool isPattern = !twoParts || quote.rep > 1;
      unsigned int i = sc.currentPos;
      int endType = 0; // 1 escape, 3 comment between the parts
      while (i < endPos) {
        const int c = CharAt(styler, i);
        if (c == '\\' && quote.up != '\\') {
          endType = 1;
          break;
        }
        if (twoParts && quote.count == 0 && quote.rep == 1) {
          // Between the two parts of s{...}{...} or tr[...][...].
          if (IsASpace(c)) {
            i++;
            continue;
          }
          if (c == '#' && i > 0 && IsASpaceOrTab(CharAt(styler, i - 1))) {
            endType = 3;
            break;
          }
          quote.Open(c);
          break;
        }
        if (IsASpace(c))
          break;
        if (c == quote.down) {
          quote.count--;
          if (quote.count == 0) {
            quote.rep--;
            // In "s/a/b/" the middle slash closes the pattern and opens the replacement, so the
            // count goes back to 1 at once. In "s{a}{b}" it stays 0, and the branch for the gap
            // above looks for the second opening delimiter.
            if (twoParts && quote.up == quote.down)
              quote.count++;
            break;
          }
        } else if (c == quote.up) {
          quote.count++;
        }
        i++;
      }
      const int n = static_cast<int>(i - sc.currentPos);
      if (n > 0) {
        // Transliterations do not interpolate, nor does any part in single quotes. isPattern is
        // false for the replacement, where "$)" and "$|" are variables again.
        if (sc.state != JARNEL_PERL_XLAT && quote.up != '\'')
          InterpolateSegment(sc, n, isPattern);
        else
          sc.Forward(n);
      }
      if (endType == 1)
        sc.Forward();
      else if (endType == 3)
        sc.SetState(JARNEL_PERL_DEFAULT);
      break;
    }
    case JARNEL_PERL_SUB_PROTOTYPE: {
      int i = 0;
      // A prototype is made of sigils and a few signs up to the ')', as in "($$;@)". In "($x, $y)"
      // the scan stops at 'x', so the parenthesis becomes an operator and the contents are
      // coloured as code.
      while (setSubPrototype.Contains(sc.GetRelative(i)) && sc.currentPos + i < endPos)
        i++;
      if (sc.GetRelative(i) == ')' && sc.currentPos + i < endPos) {
        sc.Forward(i);
        sc.ForwardSetState(JARNEL_PERL_DEFAULT);
      } else {
        sc.ChangeState(JARNEL_PERL_OPERATOR);
        sc.SetState(JARNEL_PERL_DEFAULT);
      }
      break;
    }
    case JARNEL_PERL_FORMAT: {
      // Each pass here starts at a line start.
      sc.Complete();
      // A picture ends at a line that holds a single point and nothing else.
      if (sc.Match('.')) {
        const int c = sc.GetRelative(1);
        if ((c == '\n' || c == '\r') && sc.currentPos + 1 < endPos) {
          sc.ForwardSetState(JARNEL_PERL_DEFAULT);
          break;
        }
      }
      while (!sc.atLineEnd)
        sc.Forward();
      break;
    }
    default:
      break;
    }

    // B: format names and here-document stages.
    if (sc.state == JARNEL_PERL_FORMAT_IDENT) {
      if (IsASpaceOrTab(sc.ch)) {
        // Gives the blanks between "format" and the name the default style and starts the name
        // style anew behind them.
        sc.ChangeState(JARNEL_PERL_DEFAULT);
        while (IsASpaceOrTab(sc.ch) && !sc.atLineEnd)
          sc.Forward();
        sc.SetState(JARNEL_PERL_FORMAT_IDENT);
      }
      if (setFormatStart.Contains(sc.ch)) {
        if (sc.ch != '=') {
          sc.Forward();
          while (setHereDocDelim.Contains(sc.ch) && sc.More())
            sc.Forward();
        }
        while (IsASpaceOrTab(sc.ch) && sc.More())
          sc.Forward();
        // "format STDOUT =" is a format, and the name may be missing. Its text starts at the end
        // of this line, for which stage 3 waits. Without the '=' the word after "format" is an
        // ordinary identifier.
        if (sc.ch == '=') {
          sc.ForwardSetState(JARNEL_PERL_DEFAULT);
          hereDoc.stage = 3;
        } else {
          sc.ChangeState(JARNEL_PERL_IDENTIFIER);
          sc.SetState(JARNEL_PERL_DEFAULT);
        }
      } else {
        sc.ChangeState(JARNEL_PERL_DEFAULT);
      }
      backFlag = BACK_NONE;
    }
    if (hereDoc.stage == 1 && sc.atLineEnd && sc.More()) {
      // An unquoted delimiter and one in double quotes both give a body that interpolates, so that
      // is the default.
      int body = JARNEL_PERL_HERE_QQ;
      if (hereDoc.quoted) {
        if (hereDoc.quote == '\'')
          body = JARNEL_PERL_HERE_Q;
        else if (hereDoc.quote == '`')
          body = JARNEL_PERL_HERE_QX;
        // Still inside the quoted delimiter at the line end means that its closing quote is
        // missing.
        if (sc.state == JARNEL_PERL_HERE_DELIM)
          sc.ChangeState(JARNEL_PERL_ERROR);
      } else if (hereDoc.quote == '\\') {
        body = JARNEL_PERL_HERE_Q;
      }
      sc.SetState(body);
      hereDoc.stage = 2;
    } else if (hereDoc.stage == 3 && sc.atLineEnd && sc.More()) {
      sc.SetState(JARNEL_PERL_FORMAT);
      hereDoc.stage = 0;
    }

    // C: a new token.
    if (sc.state != JARNEL_PERL_DEFAULT || !sc.More())
      continue;
    if (IsADigit(sc.ch) || (IsADigit(sc.chNext) && (sc.ch == '.' || sc.ch == 'v'))) {
      sc.SetState(JARNEL_PERL_NUMBER);
      backFlag = BACK_NONE;
      numberKind = NUM_DECIMAL;
      dotCount = 0;
      if (sc.ch == '0') {
        if (sc.chNext == 'x' || sc.chNext == 'X')
          numberKind = NUM_HEX;
        else if (sc.chNext == 'b' || sc.chNext == 'B')
          numberKind = NUM_BINARY;
        else if (IsADigit(sc.chNext))
          numberKind = NUM_OCTAL;
        // Steps over the 'x' or 'b' of the prefix, which the number state would take for the end
        // of the number.
        if (numberKind != NUM_DECIMAL)
          sc.Forward();
      } else if (sc.ch == 'v') {
        numberKind = NUM_V_VECTOR;
      }
    } else if (wordSet.Contains(sc.ch)) {
      const unsigned int wordStart = sc.currentPos;
      sc.SetState(JARNEL_PERL_WORD);
      if (wordStart >= 2 && sc.chPrev == ':' && CharAt(styler, wordStart - 2) == ':')
        sc.ChangeState(JARNEL_PERL_IDENTIFIER);
      const int ch2 = sc.chNext;
      const int ch3 = sc.GetRelative(2);
      // The one-letter operators count only when no word character follows, so "sort" or "my" is
      // not cut up. A construct with two parts starts with New(2).
      if (sc.ch == 's' && !wordSet.Contains(ch2)) {
        sc.ChangeState(JARNEL_PERL_REGSUBST);
        quote.New(2);
      } else if (sc.ch == 'm' && !wordSet.Contains(ch2)) {
        sc.ChangeState(JARNEL_PERL_REGEX);
        quote.New();
      } else if (sc.ch == 'q' && !wordSet.Contains(ch2)) {
        sc.ChangeState(JARNEL_PERL_STRING_Q);
        quote.New();
      } else if (sc.ch == 'y' && !wordSet.Contains(ch2)) {
        sc.ChangeState(JARNEL_PERL_XLAT);
        quote.New(2);
      } else if (sc.ch == 't' && ch2 == 'r' && !wordSet.Contains(ch3)) {
        sc.ChangeState(JARNEL_PERL_XLAT);
        quote.New(2);
        // The second letter of the operator has to be passed, or it would be taken for the
        // delimiter.
        sc.Forward();
      } else if (sc.ch == 'q' && setQuoteDelim.Contains(ch2) && !wordSet.Contains(ch3)) {
        sc.ChangeState(ch2 == 'q'   ? JARNEL_PERL_STRING_QQ
                       : ch2 == 'x' ? JARNEL_PERL_STRING_QX
                       : ch2 == 'r' ? JARNEL_PERL_STRING_QR
                                    : JARNEL_PERL_STRING_QW);
        quote.New();
        sc.Forward();
      } else if (sc.ch == 'x' && (ch2 == '=' || !wordSet.Contains(ch2) || (IsADigit(sc.chPrev) && IsADigit(ch2)))) {
        sc.ChangeState(JARNEL_PERL_OPERATOR);
      }
      unsigned int wordEnd = wordStart;
      while (wordSet.Contains(CharAt(styler, wordEnd)) && static_cast<int>(wordEnd) < styler.Length())
        wordEnd++;
      if (sc.state == JARNEL_PERL_WORD && !IsWordInList(styler, wordStart, wordEnd, keywordList))
        sc.ChangeState(JARNEL_PERL_IDENTIFIER);
      // This comes after the quote operators were recognised and takes the decision back where the
      // word is a name. In "$h{y}" the 'y' stands alone between braces and becomes an identifier
      // instead of opening a transliteration; the same goes for "sub y".
      if (sc.state != JARNEL_PERL_IDENTIFIER && wordStart > 0 &&
          BarewordHints(styler, wordStart, wordEnd, backFlag, backPos, endPos) != 0)
        sc.ChangeState(JARNEL_PERL_IDENTIFIER);
      backFlag = BACK_NONE;
    } else if (sc.ch == '#') {
      sc.SetState(JARNEL_PERL_COMMENTLINE);
    } else if (sc.ch == '"' || sc.ch == '`' || sc.ch == '\'') {
      // In "&'name" the quote is the old package separator and opens no string.
      if (sc.ch == '\'' && sc.chPrev == '&' && wordStartSet.Contains(sc.chNext)) {
        sc.SetState(JARNEL_PERL_IDENTIFIER);
      } else {
        sc.SetState(sc.ch == '"' ? JARNEL_PERL_STRING : sc.ch == '`' ? JARNEL_PERL_BACKTICKS : JARNEL_PERL_CHARACTER);
        quote.New();
        quote.Open(sc.ch);
      }
      backFlag = BACK_NONE;
    } else if (sc.ch == '$') {
      sc.SetState(JARNEL_PERL_SCALAR);
      if (sc.chNext == '{') {
        // The brace gets the operator style, so that the block inside is coloured as code and the
        // brace takes part in folding.
        sc.ForwardSetState(JARNEL_PERL_OPERATOR);
      } else if (sc.chNext == '\r' || sc.chNext == '\n') {
        // A lone "$" before a line end: the line end is left to the loop,
        // where a here-document introduced on the line starts.
      } else if (IsASpace(sc.chNext)) {
        sc.ForwardSetState(JARNEL_PERL_DEFAULT);
      } else {
        sc.Forward();
        if (sc.Match('`', '`') || sc.Match(':', ':'))
          sc.Forward();
      }
      backFlag = BACK_NONE;
    } else if (sc.ch == '@') {
      sc.SetState(JARNEL_PERL_ARRAY);
      // Nothing to do here: the name begins with the next character, and the array state reads it.
      if (setArray.Contains(sc.chNext)) {
      } else if (sc.chNext == ':' && sc.GetRelative(2) == ':') {
        sc.Forward(2);
      } else if (sc.chNext == '{' || sc.chNext == '[') {
        sc.ForwardSetState(JARNEL_PERL_OPERATOR);
      } else {
        sc.ChangeState(JARNEL_PERL_OPERATOR);
      }
      backFlag = BACK_NONE;
    } else if (setPreferPattern.Contains(sc.ch)) {
      // Pattern, variable or here-document, or an operator?  Decided by
      // what the styles written so far show before this character.
      sc.Complete();
      bool prefer = false;
      unsigned int bk = sc.currentPos > 0 ? sc.currentPos - 1 : 0;
      const bool spaceBefore = sc.currentPos > 0 && StyleAt(styler, bk) == JARNEL_PERL_DEFAULT;
      bk = SkipBackOverBlanks(styler, bk);
      // The checks a bare identifier before the character makes.
      const auto bareIdentifier = [&sc]() {
        // What follows the character hints at its meaning: "foo /x/" looks like a pattern, "foo /
        // 2" and "foo /2" like a division. In the same way "foo *x" is a glob but "foo ** 2" a
        // power, and "foo <$fh>" an input symbol but "foo <= 2" a comparison.
        if (sc.ch == '/')
          return !(IsASpace(sc.chNext) || sc.chNext == '/' || IsADigit(sc.chNext));
        if (sc.ch == '*' || sc.ch == '%')
          return !(IsASpace(sc.chNext) || IsADigit(sc.chNext) || sc.Match('*', '*'));
        if (sc.ch == '<')
          return !(IsASpace(sc.chNext) || sc.chNext == '=');
        return true;
      };
      if (bk == 0) {
        prefer = true;
      } else {
        const int bkStyle = StyleAt(styler, bk);
        const int bkch = CharAt(styler, bk);
        switch (bkStyle) {
        case JARNEL_PERL_OPERATOR:
          // After an operator a value is expected, so the character starts a pattern or a
          // variable. The exceptions are operators that themselves end a value: ')' and ']', a
          // postfix "++" or "--", and some closing braces.
          prefer = true;
          if (bkch == ')' || bkch == ']') {
            prefer = false;
          } else if ((bkch == '+' || bkch == '-') && bk >= 1 && CharAt(styler, bk - 1) == bkch &&
                     (bk < 2 || CharAt(styler, bk - 2) != bkch)) {
            prefer = false; // postfix "++" or "--"
          } else if (bkch == '}') {
            // After a subscript or dereference block "/" divides.
            int braces = 1;
            // Walks back to the matching '{', counting only characters in the operator style, so
            // braces in strings do not matter. A ';' on the way shows a block of statements and
            // ends the search with the count above 0. For "$h{a} / 2" the token before the brace
            // is a variable, so the slash divides.
            unsigned int p = bk;
            while (p > 0) {
              p--;
              if (StyleAt(styler, p) != JARNEL_PERL_OPERATOR)
                continue;
              const int c = CharAt(styler, p);
              if (c == ';')
                break;
              if (c == '}') {
                braces++;
              } else if (c == '{' && --braces == 0) {
                break;
              }
            }
            if (braces == 0 && p > 0) {
              const unsigned int before = SkipBackOverBlanks(styler, p - 1);
              const int style = StyleAt(styler, before);
              if (style == JARNEL_PERL_OPERATOR || (style >= JARNEL_PERL_SCALAR && style <= JARNEL_PERL_SYMBOLTABLE))
                prefer = false;
            }
          }
          break;
        case JARNEL_PERL_IDENTIFIER: {
          if (bkch == '>')
            break; // after an input symbol
          // Looks at what precedes the name. After "->name" the slash divides, as a method call
          // gives a value.
          while (bk > 0 && StyleAt(styler, bk) == JARNEL_PERL_IDENTIFIER)
            bk--;
          prefer = true;
          while (bk > 0) {
            const int style = StyleAt(styler, bk);
            if (style == JARNEL_PERL_DEFAULT || style == JARNEL_PERL_COMMENTLINE) {
            } else if (style == JARNEL_PERL_OPERATOR) {
              if (bk >= 1 &&
                  (styler.Match(static_cast<int>(bk - 1), "->") || styler.Match(static_cast<int>(bk - 1), "::"))) {
                prefer = false;
                break;
              }
            } else {
              prefer = bareIdentifier();
              break;
            }
            bk--;
          }
          break;
        }
        case JARNEL_PERL_SCALAR:
          // "print $fh <<EOT" has a blank before "<<" and may open a here-document, while "$x<<1"
          // is a shift. The delimiter state checks once more what follows.
          prefer = sc.Match('<', '<') && spaceBefore;
          break;
        case JARNEL_PERL_WORD:
          if (sc.ch == '/') {
            unsigned int wordStart = bk;
            while (wordStart > 0 && StyleAt(styler, wordStart - 1) == JARNEL_PERL_WORD)
              wordStart--;
            prefer = IsWordInList(styler, wordStart, bk + 1, patternAfter) || bareIdentifier();
          } else {
            prefer = bareIdentifier();
          }
          break;
        case JARNEL_PERL_POD:
        case JARNEL_PERL_HERE_Q:
        case JARNEL_PERL_HERE_QQ:
        case JARNEL_PERL_HERE_QX:
          prefer = true;
          break;
        // After other styles, numbers and strings among them, a value has just ended and the
        // character is an operator.
        default:
          break;
        }
      }
      backFlag = BACK_NONE;
      if (sc.Match('<', '<')) {
        if (prefer) {
          sc.SetState(JARNEL_PERL_HERE_DELIM);
          hereDoc.stage = 0;
        } else {
          sc.SetState(JARNEL_PERL_OPERATOR);
          sc.Forward();
        }
      } else if (sc.ch == '*') {
        if (prefer) {
          sc.SetState(JARNEL_PERL_SYMBOLTABLE);
          if (sc.chNext == ':' && sc.GetRelative(2) == ':')
            sc.Forward(2);
          else if (sc.chNext == '{')
            sc.ForwardSetState(JARNEL_PERL_OPERATOR);
          else if (sc.chNext != '\r' && sc.chNext != '\n')
            sc.Forward();
        } else {
          sc.SetState(JARNEL_PERL_OPERATOR);
          if (sc.chNext == '*')
            sc.Forward();
        }
      } else if (sc.ch == '%') {
        if (prefer) {
          sc.SetState(JARNEL_PERL_HASH);
          if (setHash.Contains(sc.chNext))
            sc.Forward();
          else if (sc.chNext == ':' && sc.GetRelative(2) == ':')
            sc.Forward(2);
          else if (sc.chNext == '{')
            sc.ForwardSetState(JARNEL_PERL_OPERATOR);
          else
            sc.ChangeState(JARNEL_PERL_OPERATOR);
        } else {
          sc.SetState(JARNEL_PERL_OPERATOR);
        }
      } else if (sc.ch == '<') {
        sc.SetState(JARNEL_PERL_OPERATOR);
        if (prefer) {
          // An input symbol such as <STDIN> or <$fh>, all on one line.
          // Every "<" between a scan's start and where it stopped stops at
          // the same place, so a line of many "<" is read once.
          unsigned int i = sc.currentPos + 1;
          if (i >= inputScanFrom && i <= inputScanEnd) {
            i = inputScanEnd;
          } else {
            inputScanFrom = i;
            while (i < endPos && !IsLineEndAt(styler, i) && CharAt(styler, i) != '>')
              i++;
            inputScanEnd = i;
          }
          // The '>' of "<=>" does not close an input symbol, so the comparison operator is kept
          // out.
          if (i < endPos && CharAt(styler, i) == '>' &&
              !(i >= 2 && CharAt(styler, i - 1) == '=' && CharAt(styler, i - 2) == '<')) {
            sc.ChangeState(JARNEL_PERL_IDENTIFIER);
            sc.Forward(static_cast<int>(i - sc.currentPos));
          }
        }
      } else { // "/"
        if (prefer) {
          sc.SetState(JARNEL_PERL_REGEX);
          // The slash at hand is the opening delimiter, so it is opened at once and the pattern
          // state starts with a count of 1.
          quote.New();
          quote.Open(sc.ch);
        } else {
          sc.SetState(JARNEL_PERL_OPERATOR);
          if (sc.chNext == '/')
            sc.Forward();
        }
      }
    } else if (sc.ch == '=' && (sc.atLineStart || sc.currentPos == 0) && setPOD.Contains(sc.chNext)) {
      sc.SetState(JARNEL_PERL_POD);
      backFlag = BACK_NONE;
    } else if (sc.ch == '-' && wordStartSet.Contains(sc.chNext)) {
      const unsigned int bk = sc.currentPos;
      // "-e $file" is a file test: one letter from the set with no word character after it.
      if (setSingleCharOp.Contains(sc.chNext) && !wordSet.Contains(sc.GetRelative(2))) {
        sc.SetState(JARNEL_PERL_WORD);
        sc.Forward();
      } else {
        sc.SetState(JARNEL_PERL_OPERATOR);
        unsigned int fw = bk + 1;
        while (wordSet.Contains(CharAt(styler, fw)) && static_cast<int>(fw) < styler.Length())
          fw++;
        // In "(-width => 5)" the minus sign belongs to a hash key and takes the identifier style
        // like the word.
        if (BarewordHints(styler, bk, fw, backFlag, backPos, endPos) & 2)
          sc.ChangeState(JARNEL_PERL_IDENTIFIER);
      }
      backFlag = BACK_NONE;
    } else if (sc.ch == '(' && sc.currentPos > 0) {
      sc.Complete();
      bool prototype = false;
      // Looks back for a name with "sub" before it. The parenthesis behind "sub" without a name is
      // an operator.
      unsigned int bk = SkipBackOverBlanks(styler, sc.currentPos - 1);
      if (bk > 0 && StyleAt(styler, bk) == JARNEL_PERL_IDENTIFIER) {
        while (bk > 0 && StyleAt(styler, bk) == JARNEL_PERL_IDENTIFIER)
          bk--;
        bk = SkipBackOverBlanks(styler, bk);
        prototype = bk >= 2 && StyleAt(styler, bk) == JARNEL_PERL_WORD && styler.Match(static_cast<int>(bk - 2), "sub");
      }
      if (prototype) {
        sc.SetState(JARNEL_PERL_SUB_PROTOTYPE);
        backFlag = BACK_NONE;
      } else {
        sc.SetState(JARNEL_PERL_OPERATOR);
      }
    } else if (setPerlOperator.Contains(sc.ch)) {
      sc.SetState(JARNEL_PERL_OPERATOR);
      // The points are taken as one operator. Left over, the last point of "1..5" would be read
      // together with the 5 as the number ".5".
      if (sc.Match("..."))
        sc.Forward(2);
      else if (sc.Match('.', '.'))
        sc.Forward();
    } else if (sc.ch == 4 || sc.ch == 26) {
      sc.SetState(JARNEL_PERL_DATASECTION);
    }
  }
  sc.Complete();
  // A here-document or format still open at the range end reaches into the text after it, so that
  // text is reported as changed up to the document's end.
  if (IsHereDocStyle(sc.state) || sc.state == JARNEL_PERL_FORMAT)
    styler.ChangeLexerState(static_cast<int>(sc.currentPos), styler.Length());
  sc.Complete();
}

// Works from the written styles and needs Lex to have run before it. levelPrev is the level at
// which the line began and levelCurrent the level reached so far; the difference at the line end
// decides whether the line is a fold header.
void LexerPerl::Fold(unsigned int startPos, int length, int, IDocument *pAccess) {
  if (!optionValues.fold)
    return;
  LexAccessor styler(pAccess);
  const unsigned int endPos = startPos + length;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  if (startPos > 0 && lineCurrent > 0) {
    // Starts one line early, because comment runs and package lines look at the line after them,
    // so new text can change the line before it.
    lineCurrent--;
    startPos = styler.LineStart(lineCurrent);
  }
  int levelPrev = GTK_JARNEL_FOLD_LEVEL_BASE;
  // Each finished line keeps the level of the line after it in its upper 16 bits. Reading it back
  // gives the starting level without scanning from the top; the clamp keeps an unset value from
  // going below the base.
  if (lineCurrent > 0)
    levelPrev = std::clamp(styler.LevelAt(lineCurrent - 1) >> 16, static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE),
                           GTK_JARNEL_FOLD_LEVEL_NUMBERMASK - 1);
  int levelCurrent = levelPrev;
  int podHeading = 0;
  bool isPackageLine = false;
  int visibleChars = 0;
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  int styleNext = StyleAt(styler, startPos);
  int stylePrevCh = startPos == 0 ? 0 : StyleAt(styler, startPos - 1);
  const auto podHeadingAt = [&styler](unsigned int pos) {
    // "=head" has five characters, so the digit is at offset 5: "=head2" gives 2. Anything but 1
    // to 4 gives 0, which means no heading.
    const char digit = styler.SafeGetCharAt(static_cast<int>(pos) + 5);
    return (digit >= '1' && digit <= '4') ? digit - '0' : 0;
  };
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styleNext;
    styleNext = StyleAt(styler, i + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    const bool atLineStart = i == 0 || styler.SafeGetCharAt(static_cast<int>(i) - 1) == '\r' ||
                             styler.SafeGetCharAt(static_cast<int>(i) - 1) == '\n';
    if (optionValues.foldComment && atEOL && IsCommentOnlyLine(styler, lineCurrent)) {
      const bool before = IsCommentOnlyLine(styler, lineCurrent - 1);
      const bool after = IsCommentOnlyLine(styler, lineCurrent + 1);
      // The first line of a run raises the level and the last one lowers it. A comment line
      // standing alone does neither.
      if (!before && after)
        levelCurrent++;
      else if (before && !after)
        levelCurrent--;
    }
    if (style == JARNEL_PERL_OPERATOR) {
      if (ch == '{' || ch == '[') {
        // For "} else {" the closing brace takes levelCurrent one below levelPrev. Lowering
        // levelPrev as well makes the level rise over this line again, so the line becomes a
        // header of its own.
        if (optionValues.foldAtElse && levelCurrent < levelPrev)
          --levelPrev;
        levelCurrent++;
      } else if (ch == '}' || ch == ']') {
        levelCurrent--;
      }
    }
    if (optionValues.foldPOD && atLineStart) {
      if (style == JARNEL_PERL_POD) {
        if (stylePrevCh != JARNEL_PERL_POD && stylePrevCh != JARNEL_PERL_POD_VERB)
          levelCurrent++;
        else if (styler.Match(static_cast<int>(i), "=cut"))
          levelCurrent = (levelCurrent & ~0xF0) - 1;
        else if (styler.Match(static_cast<int>(i), "=head"))
          podHeading = podHeadingAt(i);
      } else if (style == JARNEL_PERL_DATASECTION) {
        if (ch == '=' && (IsUpperCase(Unsigned(chNext)) || IsLowerCase(Unsigned(chNext))) &&
            levelCurrent == GTK_JARNEL_FOLD_LEVEL_BASE)
          levelCurrent++;
        else if (styler.Match(static_cast<int>(i), "=cut") && levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
          levelCurrent = (levelCurrent & ~0xF0) - 1;
        else if (styler.Match(static_cast<int>(i), "=head"))
          podHeading = podHeadingAt(i);
        else if (stylePrevCh != JARNEL_PERL_DATASECTION)
          levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
      }
    }
    if (optionValues.foldPackage && atLineStart) {
      if (StartsWithPackage(styler, lineCurrent) && !StartsWithPackage(styler, lineCurrent + 1))
        isPackageLine = true;
    }
    // The styles of variables inside the body do not count as here-document styles. A variable
    // therefore lowers the level and raises it again, and the two cancel out within the line.
    if (IsHereDocStyle(style) && !IsHereDocStyle(stylePrevCh))
      levelCurrent++;
    else if (IsHereDocStyle(stylePrevCh) && !IsHereDocStyle(style))
      levelCurrent--;
    if (optionValues.foldCommentExplicit && style == JARNEL_PERL_COMMENTLINE && ch == '#') {
      if (chNext == '{')
        levelCurrent++;
      else if (chNext == '}' && levelCurrent > GTK_JARNEL_FOLD_LEVEL_BASE)
        levelCurrent--;
    }
    if (atEOL) {
      // Unmatched closers never take the levels below the base.
      levelPrev = std::max(levelPrev, static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE));
      levelCurrent = std::max(levelCurrent, static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE));
      int lev = levelPrev;
      if (podHeading > 0) {
        // The heading depth goes into bits 4 to 7: 0x10 for "=head1", 0x20 for "=head2". Text
        // below a heading gets that level and the heading line itself one less, so text folds
        // under its heading and deeper headings under shallower ones.
        levelCurrent = (lev & ~0xF0) | (podHeading << 4);
        lev = (levelCurrent - 1) | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        podHeading = 0;
      }
      if (isPackageLine) {
        // A package line goes back to the base whatever was open before it, so an unbalanced brace
        // does not carry over into the next package.
        lev = GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE + 1;
        isPackageLine = false;
      }
      // Stored for a later call that starts at the next line, which reads it back as its starting
      // level.
      lev |= levelCurrent << 16;
      if (visibleChars == 0 && optionValues.foldCompact)
        lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (levelCurrent > levelPrev && visibleChars > 0)
        lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      // A level that has not changed is not written again.
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelPrev = levelCurrent;
      visibleChars = 0;
    }
    if (!isspacechar(Unsigned(ch)))
      visibleChars++;
    stylePrevCh = style;
  }
  // The last line may end the text without a line end, after a closer
  // that took the level below the base.
  const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  styler.SetLevel(lineCurrent, std::max(levelPrev, static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE)) | flagsNext);
}

} // namespace

LexerModule lmPerl(6, LexerPerl::LexerFactoryPerl, "perl", perlWordListDesc);
