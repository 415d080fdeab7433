// The Basic dialects BlitzBasic, PureBasic and FreeBasic: one class lexer
// that differs per dialect in its comment character, its fold keywords and
// its word-list descriptions.
#include <cstring>
#include <string>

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

// Character classes of the first 128 characters; nothing above belongs to
// any of them.
enum : unsigned char {
  // Each class is one bit, because a character can belong to several: "a" is 4 + 16 = 20 and "1"
  // is 4 + 8 + 16 + 32 = 60.
  C_SPACE = 1,
  C_OPERATOR = 2,
  C_IDENTIFIER = 4,
  C_DIGIT = 8,
  C_HEXDIGIT = 16,
  C_BINDIGIT = 32
};

struct CharClasses {
  unsigned char table[128] = {};
  CharClasses() {
    for (int ch : {'\t', '\n', '\r', ' '})
      table[ch] |= C_SPACE;
    // The double quote and the underscore are left out: the first opens strings, the second
    // belongs to names.
    for (const char *p = "!#$%&'()*+,-./:;<=>?@[\\]^`{|}~"; *p; p++)
      table[static_cast<unsigned char>(*p)] |= C_OPERATOR;
    for (int ch = 'a'; ch <= 'z'; ch++)
      table[ch] |= C_IDENTIFIER;
    for (int ch = 'A'; ch <= 'Z'; ch++)
      table[ch] |= C_IDENTIFIER;
    table[static_cast<unsigned char>('_')] |= C_IDENTIFIER;
    for (int ch = '0'; ch <= '9'; ch++)
      table[ch] |= C_IDENTIFIER | C_DIGIT | C_HEXDIGIT;
    // Counting the dot as a digit keeps "3.14" one number. It is an operator as well, so the order
    // of the tests in Lex decides what it becomes.
    table[static_cast<unsigned char>('.')] |= C_DIGIT;
    for (int ch = 'a'; ch <= 'f'; ch++)
      table[ch] |= C_HEXDIGIT;
    for (int ch = 'A'; ch <= 'F'; ch++)
      table[ch] |= C_HEXDIGIT;
    table[static_cast<unsigned char>('0')] |= C_BINDIGIT;
    table[static_cast<unsigned char>('1')] |= C_BINDIGIT;
  }
  // The range check comes before the lookup, so negative values and bytes from 128 up give false
  // without touching the table.
  bool Is(int ch, unsigned char cls) const { return ch >= 0 && ch < 128 && (table[ch] & cls) != 0; }
};

const CharClasses &Classes() {
  // Built on the first call and shared from then on by the lexers of the three dialects.
  static const CharClasses classes;
  return classes;
}

bool IsSpace(int ch) {
  return Classes().Is(ch, C_SPACE);
}
bool IsOperator(int ch) {
  return Classes().Is(ch, C_OPERATOR);
}
// Digits count here as well, so Lex has to try IsDigit first when a token starts.
bool IsIdentifier(int ch) {
  return Classes().Is(ch, C_IDENTIFIER);
}
bool IsDigit(int ch) {
  return Classes().Is(ch, C_DIGIT);
}
bool IsHexDigit(int ch) {
  return Classes().Is(ch, C_HEXDIGIT);
}
bool IsBinDigit(int ch) {
  return Classes().Is(ch, C_BINDIGIT);
}

// Changes A to Z and nothing else, independent of the locale.
int LowerCaseAscii(int ch) {
  return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
}

// Marks the current line as a fold header through the caller's level and returns the change that
// Fold applies from the next line on.
int Opens(int &level) {
  level |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
  return 1;
}

// The token must be in lower case with single blanks between words. The result is 1 for an opener,
// -1 for a closer and 0 otherwise. The comparison covers the whole token, so "end function" does
// not match "function".
int FoldKeywordBlitzBasic(const char *token, int &level) {
  if (!std::strcmp(token, "function") || !std::strcmp(token, "type"))
    return Opens(level);
  if (!std::strcmp(token, "end function") || !std::strcmp(token, "end type"))
    return -1;
  return 0;
}

// The closers of this dialect are single words, so no second word has to be joined on.
int FoldKeywordPureBasic(const char *token, int &level) {
  if (!std::strcmp(token, "procedure") || !std::strcmp(token, "enumeration") || !std::strcmp(token, "interface") ||
      !std::strcmp(token, "structure"))
    return Opens(level);
  if (!std::strcmp(token, "endprocedure") || !std::strcmp(token, "endenumeration") ||
      !std::strcmp(token, "endinterface") || !std::strcmp(token, "endstructure"))
    return -1;
  return 0;
}

// As for BlitzBasic, with "sub" and "end sub" added.
int FoldKeywordFreeBasic(const char *token, int &level) {
  if (!std::strcmp(token, "function") || !std::strcmp(token, "sub") || !std::strcmp(token, "type"))
    return Opens(level);
  if (!std::strcmp(token, "end function") || !std::strcmp(token, "end sub") || !std::strcmp(token, "end type"))
    return -1;
  return 0;
}

// The dialect is fixed at construction by the comment character, the fold function and the
// descriptions; Lex and Fold are otherwise the same code for the three.
class LexerBasic : public ILexer {
public:
  LexerBasic(char comment_char_, int (*CheckFoldPoint_)(const char *, int &), const char *const wordListDescriptions[])
      : comment_char(comment_char_), CheckFoldPoint(CheckFoldPoint_), osBasic(wordListDescriptions) {}

  int Version() const override { return 0; }
  // The object comes from new in a factory and ends here; the private destructor keeps outside
  // code from deleting it directly.
  void Release() override { delete this; }
  const char *PropertyNames() override { return osBasic.PropertyNames(); }
  int PropertyType(const char *name) override { return osBasic.PropertyType(name); }
  const char *DescribeProperty(const char *name) override { return osBasic.DescribeProperty(name); }
  int PropertySet(const char *key, const char *val) override {
    // In the ILexer convention 0 asks for styling again from the start of the document and -1 for
    // nothing.
    return osBasic.PropertySet(&options, key, val) ? 0 : -1;
  }
  const char *DescribeWordListSets() override { return osBasic.DescribeWordListSets(); }
  int WordListSet(int n, const char *wl) override {
    // There are four lists, and an index outside 0 to 3 changes nothing.
    if (n < 0 || n >= 4)
      return -1;
    return SetWordListIfChanged(keywordlists[n], wl);
  }
  void Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void *PrivateCall(int, void *) override { return nullptr; }

  static ILexer *LexerFactoryBlitzBasic() { return new LexerBasic(';', FoldKeywordBlitzBasic, blitzbasicWordListDesc); }
  static ILexer *LexerFactoryPureBasic() { return new LexerBasic(';', FoldKeywordPureBasic, purebasicWordListDesc); }
  static ILexer *LexerFactoryFreeBasic() { return new LexerBasic('\'', FoldKeywordFreeBasic, freebasicWordListDesc); }

private:
  virtual ~LexerBasic() = default;

  char comment_char;
  int (*CheckFoldPoint)(const char *, int &);
  // The index of a list selects its style in Lex, so the order must match keywordStyles there.
  WordList keywordlists[4];
  OptionsBasic options;
  OptionSetBasic osBasic;
};

void LexerBasic::Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  LexAccessor styler(pAccess);
  // Remembers whether the current name was the first thing on its line; by the time the name ends,
  // isfirst has been cleared.
  bool wasfirst = true;
  bool isfirst = true; // true while no visible character on the line yet
  StyleContext sc(startPos, length, initStyle, styler);

  // The character at the end of the range is examined too, so that a token
  // ending there is finished; nothing past the range gets a style.
  for (;; sc.Forward()) {
    if (sc.state == JARNEL_BASIC_IDENTIFIER) {
      if (!IsIdentifier(sc.ch)) {
        // A colon makes a label only after a name that came first on the line. The colon gets the
        // label style too.
        if (wasfirst && sc.Match(':')) {
          sc.ChangeState(JARNEL_BASIC_LABEL);
          sc.ForwardSetState(JARNEL_BASIC_DEFAULT);
        } else {
          static const int keywordStyles[] = {JARNEL_BASIC_KEYWORD, JARNEL_BASIC_KEYWORD2, JARNEL_BASIC_KEYWORD3,
                                              JARNEL_BASIC_KEYWORD4};
          char s[100];
          // The lists are searched with the lowered text, so entries have to be in lower case to
          // match.
          sc.GetCurrentLowered(s, sizeof(s));
          // The loop does not stop at a match, so a later list wins: a word in the first and the
          // third list gets KEYWORD3.
          for (int i = 0; i < 4; i++) {
            if (keywordlists[i].InList(s))
              sc.ChangeState(keywordStyles[i]);
          }
          // A type suffix after the name is an operator.
          if (sc.ch == '.' || sc.ch == '$' || sc.ch == '%' || sc.ch == '#')
            sc.SetState(JARNEL_BASIC_OPERATOR);
          else
            sc.SetState(JARNEL_BASIC_DEFAULT);
        }
      }
    } else if (sc.state == JARNEL_BASIC_OPERATOR) {
      // Adjacent operators form one stretch, but "#" ends it so that a constant can start there.
      if (!IsOperator(sc.ch) || sc.Match('#'))
        sc.SetState(JARNEL_BASIC_DEFAULT);
    } else if (sc.state == JARNEL_BASIC_LABEL || sc.state == JARNEL_BASIC_CONSTANT) {
      if (!IsIdentifier(sc.ch))
        sc.SetState(JARNEL_BASIC_DEFAULT);
    } else if (sc.state == JARNEL_BASIC_NUMBER) {
      if (!IsDigit(sc.ch))
        sc.SetState(JARNEL_BASIC_DEFAULT);
    } else if (sc.state == JARNEL_BASIC_HEXNUMBER) {
      if (!IsHexDigit(sc.ch))
        sc.SetState(JARNEL_BASIC_DEFAULT);
    } else if (sc.state == JARNEL_BASIC_BINNUMBER) {
      if (!IsBinDigit(sc.ch))
        sc.SetState(JARNEL_BASIC_DEFAULT);
    } else if (sc.state == JARNEL_BASIC_STRING) {
      // The closing quote is included by moving one character on. That character may be the line
      // end, which is why the next check also looks at the state.
      if (sc.ch == '"')
        sc.ForwardSetState(JARNEL_BASIC_DEFAULT);
      if (sc.atLineEnd && sc.state == JARNEL_BASIC_STRING) {
        // Left open at the line end.
        sc.ChangeState(JARNEL_BASIC_ERROR);
        sc.SetState(JARNEL_BASIC_DEFAULT);
      }
    } else if (sc.state == JARNEL_BASIC_COMMENT || sc.state == JARNEL_BASIC_PREPROCESSOR) {
      if (sc.atLineEnd)
        sc.SetState(JARNEL_BASIC_DEFAULT);
    }

    // Stands between ending and opening tokens: at the end of the range a token may still be
    // closed, but none may start.
    if (!sc.More())
      break;

    if (sc.atLineStart)
      isfirst = true;

    // The error style has no branch of its own above; it lasts until a new token starts here.
    if (sc.state == JARNEL_BASIC_DEFAULT || sc.state == JARNEL_BASIC_ERROR) {
      if (isfirst && sc.Match('.')) {
        sc.SetState(JARNEL_BASIC_LABEL);
      } else if (isfirst && sc.Match('#')) {
        // At the line start "#" begins a name and not a constant, so the text looked up in the
        // lists includes the "#".
        wasfirst = isfirst;
        sc.SetState(JARNEL_BASIC_IDENTIFIER);
      } else if (sc.Match(comment_char)) {
        // A "'" directly followed by "$" is a FreeBasic directive.
        if (comment_char == '\'' && sc.Match(comment_char, '$'))
          sc.SetState(JARNEL_BASIC_PREPROCESSOR);
        else
          sc.SetState(JARNEL_BASIC_COMMENT);
      } else if (sc.Match('"')) {
        sc.SetState(JARNEL_BASIC_STRING);
      } else if (IsDigit(sc.ch)) {
        // Comes before the operator and identifier tests, since the dot is also an operator and 0
        // to 9 are also identifier characters.
        sc.SetState(JARNEL_BASIC_NUMBER);
      } else if (sc.Match('$')) {
        // A "$" directly after a name was already taken as its suffix above, so here it opens a
        // hexadecimal number such as "$ff". The same goes for "%" and binary numbers.
        sc.SetState(JARNEL_BASIC_HEXNUMBER);
      } else if (sc.Match('%')) {
        sc.SetState(JARNEL_BASIC_BINNUMBER);
      } else if (sc.Match('#')) {
        sc.SetState(JARNEL_BASIC_CONSTANT);
      } else if (IsOperator(sc.ch)) {
        sc.SetState(JARNEL_BASIC_OPERATOR);
      } else if (IsIdentifier(sc.ch)) {
        wasfirst = isfirst;
        sc.SetState(JARNEL_BASIC_IDENTIFIER);
      } else if (!IsSpace(sc.ch)) {
        // Reached by characters without a class, such as bytes from 128 up.
        sc.SetState(JARNEL_BASIC_ERROR);
      }
    }

    // Blanks leave isfirst set, so an indented label or directive is still recognised.
    if (!IsSpace(sc.ch))
      isfirst = false;
  }
  sc.Complete();
}

// Keywords count only at the start of a line. The word there is collected in lower case and looked
// up, a match sets go, and the line end stores the level and applies go to the following lines.
void LexerBasic::Fold(unsigned int startPos, int length, int /* initStyle */, IDocument *pAccess) {
  if (!options.fold)
    return;
  LexAccessor styler(pAccess);
  const int endPos = static_cast<int>(startPos + length);
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  // A line's level follows from the line before it, whose closing keyword
  // its own level does not show: start one line back and scan that line
  // again.  The flags belong to the line's old text; the scan sets them anew.
  if (line > 0) {
    line--;
    startPos = styler.LineStart(line);
  }
  int level = styler.LevelAt(line) & ~(GTK_JARNEL_FOLD_LEVEL_HEADERFLAG | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
  // The level change waiting for the line end. Once it is nonzero, no further keyword is looked up
  // on the line.
  int go = 0;
  bool done = false;
  char word[256];
  int wordlen = 0;
  // Both markers have to be set; otherwise the comment character followed by a brace is the
  // marker.
  const bool userDefinedFoldMarkers = !options.foldExplicitStart.empty() && !options.foldExplicitEnd.empty();
  for (int i = static_cast<int>(startPos); i < endPos; i++) {
    const int c = static_cast<unsigned char>(styler.SafeGetCharAt(i, '\n'));
    // Past the end there is no line feed: a carriage return ending the text
    // ends its line.
    const int cNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1, ' '));

    if (options.foldSyntaxBased && !done && !go) {
      if (wordlen) {
        const int lc = LowerCaseAscii(c);
        if (IsIdentifier(lc)) {
          if (wordlen < 255)
            word[wordlen++] = static_cast<char>(lc);
        } else {
          // wordlen never passes 255, so the null fits in the buffer.
          word[wordlen] = '\0';
          // For "End Function" the blank gives "end", which is no fold word; a blank is added, and
          // at the next break "end function" returns -1. The line end is such a break too, so go
          // is known before the level is stored below.
          go = CheckFoldPoint(word, level);
          if (!go) {
            // "end" and "function" apart by one blank still form one token.
            if (IsSpace(lc) && IsIdentifier(word[wordlen - 1])) {
              if (wordlen < 255)
                word[wordlen++] = ' ';
            } else {
              done = true;
            }
          }
        }
      } else if (IsIdentifier(c)) {
        word[wordlen++] = static_cast<char>(LowerCaseAscii(c));
      } else if (!IsSpace(c)) {
        done = true;
      }
    }

    // Runs after the keyword check, so a marker on the same line replaces the keyword's change.
    if (options.foldCommentExplicit && (styler.StyleAt(i) == JARNEL_BASIC_COMMENT || options.foldExplicitAnywhere)) {
      if (userDefinedFoldMarkers) {
        if (styler.Match(i, options.foldExplicitStart.c_str())) {
          level |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
          go = 1;
        } else if (styler.Match(i, options.foldExplicitEnd.c_str())) {
          go = -1;
        }
      } else if (c == static_cast<unsigned char>(comment_char)) {
        // For example ";{" opens and ";}" closes in BlitzBasic and PureBasic, with an apostrophe
        // for ";" in FreeBasic.
        if (cNext == '{') {
          level |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
          go = 1;
        } else if (cNext == '}') {
          go = -1;
        }
      }
    }

    // In a CR LF pair the line feed does the work, so the line is counted once.
    if (c == '\n' || (c == '\r' && cNext != '\n')) {
      if (!done && wordlen == 0 && options.foldCompact)
        level |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      if (level != styler.LevelAt(line))
        styler.SetLevel(line, level);
      // The change starts on the next line: a "function" line at the base level is stored there
      // with the header flag, its body and "end function" one level higher, and the line after
      // that at the base again.
      level = (level + go) & ~(GTK_JARNEL_FOLD_LEVEL_HEADERFLAG | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
      // An unmatched closer never takes the level below the base.
      if (level < GTK_JARNEL_FOLD_LEVEL_BASE)
        level = GTK_JARNEL_FOLD_LEVEL_BASE;
      line++;
      go = 0;
      wordlen = 0;
      done = false;
    }
  }
}

} // namespace

// The factories differ only in what they pass to the constructor, so one class serves the three
// names.
LexerModule lmBlitzBasic(66, LexerBasic::LexerFactoryBlitzBasic, "blitzbasic", blitzbasicWordListDesc);
LexerModule lmPureBasic(67, LexerBasic::LexerFactoryPureBasic, "purebasic", purebasicWordListDesc);
LexerModule lmFreeBasic(75, LexerBasic::LexerFactoryFreeBasic, "freebasic", freebasicWordListDesc);
