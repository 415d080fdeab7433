// C, C++ and related languages: a class lexer that follows preprocessor
// conditionals, styles literals of many kinds and folds on braces, comments
// and directives.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CFamily.h"
#include "CharacterSet.h"
#include "ILexer.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "LineFolder.h"
#include "LineRestart.h"
#include "OptionSet.h"
#include "SparseState.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// Whether the text at pos is s, every byte of it (a raw string's delimiter
// may hold any byte).
bool MatchesHere(LexAccessor &styler, unsigned int pos, const std::string &s) {
  // An empty s matches at every position, because the loop body never runs. The raw string case in
  // Lex tests for an empty terminator before it calls this.
  for (size_t k = 0; k < s.size(); k++)
    if (styler.SafeGetCharAt(static_cast<int>(pos + k)) != s[k])
      return false;
  return true;
}

// The inactive mark is a flag laid over the ordinary style. Comparing a style without taking it
// off would fail in every section greyed out by the preprocessor, so Lex and Fold pass styles
// through here before testing them.
int StripInactive(int style) {
  return style & ~JARNEL_CPP_INACTIVE;
}

// Default text and comments count as blank, so a search for the previous significant character
// passes over them. Styles that carry the inactive flag match no case here; strip them first.
bool IsBlankStyle(int style) {
  switch (style) {
  case JARNEL_CPP_DEFAULT:
  case JARNEL_CPP_COMMENT:
  case JARNEL_CPP_COMMENTLINE:
  case JARNEL_CPP_COMMENTDOC:
  case JARNEL_CPP_COMMENTLINEDOC:
  case JARNEL_CPP_COMMENTDOCKEYWORD:
  case JARNEL_CPP_COMMENTDOCKEYWORDERROR:
    return true;
  default:
    return false;
  }
}

// The two documentation keyword styles are counted here although they also occur inside line
// documentation comments. Fold therefore looks at the neighbouring style as well before it treats
// a change as the start or end of a block comment.
bool IsBlockCommentStyle(int style) {
  return style == JARNEL_CPP_COMMENT || style == JARNEL_CPP_COMMENTDOC || style == JARNEL_CPP_COMMENTDOCKEYWORD ||
         style == JARNEL_CPP_COMMENTDOCKEYWORDERROR;
}

bool IsSpaceEquiv(int state) {
  return IsBlankStyle(state);
}

// Collects text up to the line end. The '\n' fallback also stops the loop at the end of the
// document. Without allowSpace only the space character is dropped, so " FOO " gives "FOO" while a
// tab would stay in the result.
std::string RestOfLine(LexAccessor &styler, int start, bool allowSpace) {
  std::string restOfLine;
  int i = 0;
  char ch = styler.SafeGetCharAt(start, '\n');
  while ((ch != '\r') && (ch != '\n')) {
    if (allowSpace || (ch != ' '))
      restOfLine += ch;
    i++;
    ch = styler.SafeGetCharAt(start + i, '\n');
  }
  return restOfLine;
}

// Empty text gives no pieces at all, otherwise there is one piece more than there are separators:
// "a  b" split at a space gives "a", "" and "b". The callers skip the empty pieces that runs of
// blanks leave.
std::vector<std::string> StringSplit(const std::string &text, int separator) {
  std::vector<std::string> vs(text.empty() ? 0 : 1);
  for (const char ch : text) {
    if (ch == separator)
      vs.push_back(std::string());
    else
      vs.back() += ch;
  }
  return vs;
}

// A definition found while styling, kept with its line so that Lex can drop it when styling starts
// again at or above that line.
struct PPDefinition {
  int line;
  std::string key;
  std::string value;
  PPDefinition(int line_, const std::string &key_, const std::string &value_) : line(line_), key(key_), value(value_) {}
};

// Holds, for each line, the conditional state in force where that line begins, so styling can
// resume in the middle of a document without reading the directives above.
class PPStates {
  std::vector<LinePPState> vlls;

public:
  LinePPState ForLine(int line) const {
    if ((line > 0) && (vlls.size() > static_cast<size_t>(line)))
      return vlls[line];
    return LinePPState();
  }
  void Add(int line, LinePPState lls) {
    vlls.resize(line + 1);
    vlls[line] = lls;
  }
};

struct OptionsCPP {
  bool stylingWithinPreprocessor = false;
  bool identifiersAllowDollars = true;
  bool trackPreprocessor = true;
  bool updatePreprocessor = true;
  bool triplequotedStrings = false;
  bool hashquotedStrings = false;
  bool fold = false;
  bool foldSyntaxBased = true;
  bool foldComment = false;
  bool foldCommentMultiline = true;
  bool foldCommentExplicit = true;
  // The two marker strings work as a pair. While either is empty, Fold keeps to the built-in //{
  // and //} markers.
  std::string foldExplicitStart;
  std::string foldExplicitEnd;
  bool foldExplicitAnywhere = false;
  bool foldPreprocessor = false;
  bool foldCompact = false;
  bool foldAtElse = false;
};

// The position in this list is the number WordListSet takes, so the order here and the cases there
// must be changed together.
const char *const cppWordLists[] = {"Primary keywords and identifiers", "Secondary keywords and identifiers",
                                    "Documentation comment keywords",   "Global classes and typedefs",
                                    "Preprocessor definitions",         nullptr};

// Ties each property name to a field of OptionsCPP through a member pointer, so PropertySet can
// write to the right field of the lexer's options from the name alone.
struct OptionSetCPP : public OptionSet<OptionsCPP> {
  OptionSetCPP() {
    DefineProperty("styling.within.preprocessor", &OptionsCPP::stylingWithinPreprocessor,
                   "For C++ code, determines whether all preprocessor code is styled in the preprocessor style "
                   "(0, the default) or only from the initial # to the end of the command word(1).");
    DefineProperty("lexer.cpp.allow.dollars", &OptionsCPP::identifiersAllowDollars,
                   "Set to 0 to disallow the '$' character in identifiers with the cpp lexer.");
    DefineProperty("lexer.cpp.track.preprocessor", &OptionsCPP::trackPreprocessor,
                   "Set to 1 to interpret #if/#else/#endif to grey out code that is not active.");
    DefineProperty("lexer.cpp.update.preprocessor", &OptionsCPP::updatePreprocessor,
                   "Set to 1 to update preprocessor definitions when #define found.");
    DefineProperty("lexer.cpp.triplequoted.strings", &OptionsCPP::triplequotedStrings,
                   "Set to 1 to enable highlighting of triple-quoted strings.");
    DefineProperty("lexer.cpp.hashquoted.strings", &OptionsCPP::hashquotedStrings,
                   "Set to 1 to enable highlighting of hash-quoted strings.");
    DefineProperty("fold", &OptionsCPP::fold);
    DefineProperty("fold.cpp.syntax.based", &OptionsCPP::foldSyntaxBased,
                   "Set this property to 0 to disable syntax based folding.");
    DefineProperty("fold.comment", &OptionsCPP::foldComment,
                   "This option enables folding multi-line comments and explicit fold points when using the C++ "
                   "lexer. Explicit fold points allows adding extra folding by placing a //{ comment at the start "
                   "and a //} at the end of a section that should fold.");
    DefineProperty("fold.cpp.comment.multiline", &OptionsCPP::foldCommentMultiline,
                   "Set this property to 0 to disable folding multi-line comments when fold.comment=1.");
    DefineProperty("fold.cpp.comment.explicit", &OptionsCPP::foldCommentExplicit,
                   "Set this property to 0 to disable folding explicit fold points when fold.comment=1.");
    DefineProperty("fold.cpp.explicit.start", &OptionsCPP::foldExplicitStart,
                   "The string to use for explicit fold start points, replacing the standard //{.");
    DefineProperty("fold.cpp.explicit.end", &OptionsCPP::foldExplicitEnd,
                   "The string to use for explicit fold end points, replacing the standard //}.");
    DefineProperty("fold.cpp.explicit.anywhere", &OptionsCPP::foldExplicitAnywhere,
                   "Set this property to 1 to enable explicit fold points anywhere, not just in line comments.");
    DefineProperty("fold.preprocessor", &OptionsCPP::foldPreprocessor,
                   "This option enables folding preprocessor directives when using the C++ lexer. Includes C#'s "
                   "explicit #region and #endregion folding directives.");
    DefineProperty("fold.compact", &OptionsCPP::foldCompact);
    DefineProperty("fold.at.else", &OptionsCPP::foldAtElse,
                   "This option enables C++ folding on a \"} else {\" line of an if statement.");
    DefineWordListSets(cppWordLists);
  }
};

// The members carry what one Lex call must leave for the next: the conditional state of each line,
// the definitions found so far and the raw strings still open at line ends. A call that starts at
// a later line relies on earlier calls having covered the lines above it.
class LexerCPP : public ILexer {
  bool caseSensitive;
  // The '.' is here for numbers such as 1.5. Identifiers must not contain it, so Lex tests for it
  // separately when it ends one.
  CharacterSet setWord;
  CharacterSet setNegationOp;
  CharacterSet setArithmethicOp;
  CharacterSet setRelOp;
  CharacterSet setLogicalOp;
  PPStates vlls;
  // Kept in rising line order. Lex finds the first entry at or after its starting line and erases
  // from there to the end, which would lose the wrong entries if the order were broken.
  std::vector<PPDefinition> ppDefineHistory;
  WordList keywords;
  WordList keywords2;
  WordList keywords3;
  WordList keywords4;
  WordList ppDefinitions;
  // The definitions given through the word list. Each Lex call starts from a copy of these and
  // lays the history over it.
  std::map<std::string, std::string> preprocessorDefinitionsStart;
  OptionsCPP options;
  OptionSetCPP osCPP;
  // For a line that ends inside a raw string, the text that will close the string. The style alone
  // cannot tell which delimiter was used.
  SparseState<std::string> rawStringTerminators;

public:
  explicit LexerCPP(bool caseSensitive_)
      : caseSensitive(caseSensitive_), setWord(CharacterSet::setAlphaNum, "._", 0x80, true),
        setNegationOp(CharacterSet::setNone, "!"), setArithmethicOp(CharacterSet::setNone, "+-/*%"),
        setRelOp(CharacterSet::setNone, "=!<>"), setLogicalOp(CharacterSet::setNone, "|&") {}
  int Version() const override { return 0; }
  // The object deletes itself and the destructor is private, so it must come from new, as in the
  // factories below, and must not be used after this call.
  void Release() override { delete this; }
  const char *PropertyNames() override { return osCPP.PropertyNames(); }
  int PropertyType(const char *name) override { return osCPP.PropertyType(name); }
  const char *DescribeProperty(const char *name) override { return osCPP.DescribeProperty(name); }
  int PropertySet(const char *key, const char *val) override { return osCPP.PropertySet(&options, key, val) ? 0 : -1; }
  const char *DescribeWordListSets() override { return osCPP.DescribeWordListSets(); }
  int WordListSet(int n, const char *wl) override;
  void Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) override;
  void *PrivateCall(int, void *) override { return nullptr; }

  static ILexer *LexerFactoryCPP() { return new LexerCPP(true); }
  static ILexer *LexerFactoryCPPInsensitive() { return new LexerCPP(false); }

private:
  virtual ~LexerCPP() = default;
  void EvaluateTokens(std::vector<std::string> &tokens);
  bool EvaluateExpression(const std::string &expr, const std::map<std::string, std::string> &preprocessorDefinitions);
};

// Returns 0 if the list changed, and -1 if n is unknown or the words are the same as before, in
// which case nothing is touched.
int LexerCPP::WordListSet(int n, const char *wl) {
  WordList *wordListN = nullptr;
  switch (n) {
  case 0:
    wordListN = &keywords;
    break;
  case 1:
    wordListN = &keywords2;
    break;
  case 2:
    wordListN = &keywords3;
    break;
  case 3:
    wordListN = &keywords4;
    break;
  case 4:
    wordListN = &ppDefinitions;
    break;
  default:
    return -1;
  }
  WordList wlNew;
  wlNew.Set(wl);
  if (!(*wordListN != wlNew))
    return -1;
  wordListN->Set(wl);
  // Definitions are wanted as names with values, not just as a set of words. "DEBUG LEVEL=3" gives
  // DEBUG the value "1" and LEVEL the value "3"; when a name is repeated, the last one wins.
  if (n == 4) {
    // Rebuild the base definitions in the order the words were given.
    preprocessorDefinitionsStart.clear();
    std::string text(wl);
    for (char &c : text) {
      if (c == '\t' || c == '\r' || c == '\n')
        c = ' ';
    }
    for (const std::string &word : StringSplit(text, ' ')) {
      if (word.empty())
        continue;
      // Only the first '=' divides the word, so "A=B=C" defines A as "B=C", and "A=" defines A
      // with an empty value.
      const size_t equal = word.find('=');
      if (equal == std::string::npos)
        preprocessorDefinitionsStart[word] = "1";
      else
        preprocessorDefinitionsStart[word.substr(0, equal)] = word.substr(equal + 1);
    }
  }
  return 0;
}

// Each turn of the main loop first sees whether the current character ends the running state,
// then, if the state is back to default, whether the same character starts a new one, and then
// moves on by one. Cases that consume more characters step ahead themselves and must leave the
// last step to the loop.
void LexerCPP::Lex(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  LexAccessor styler(pAccess);
  // A token may run on over a continued line: resume at the logical line's
  // first line.
  BackUpOverContinuations(styler, startPos, length, initStyle);

  const CharacterSet setOKBeforeRE(CharacterSet::setNone, "([{=,:;!%^&*|?~+-");
  const CharacterSet setCouldBePostOp(CharacterSet::setNone, "+-");
  const CharacterSet setDoxygen(CharacterSet::setAlpha, "$@\\&<>#{}[]");
  CharacterSet setWordStart(CharacterSet::setAlpha, "_", 0x80, true);
  if (options.identifiersAllowDollars) {
    setWordStart.Add('$');
    setWord.Add('$');
  }

  int chPrevNonWhite = ' ';
  int visibleChars = 0;
  // Set after the keyword uuid, so that the next number or word is styled as a whole identifier
  // value instead of as an ordinary token.
  bool lastWordWasUUID = false;
  int styleBeforeDCKeyword = JARNEL_CPP_DEFAULT;
  bool continuationLine = false;
  bool isIncludePreprocessor = false;

  int lineCurrent = styler.LineFromPosition(startPos);
  // These three styles end at a line start unless the line before continues. When the range begins
  // at such a line the loop has not seen the backslash, so the flag has to be worked out here.
  if ((StripInactive(initStyle) == JARNEL_CPP_PREPROCESSOR) || (StripInactive(initStyle) == JARNEL_CPP_COMMENTLINE) ||
      (StripInactive(initStyle) == JARNEL_CPP_COMMENTLINEDOC)) {
    if (lineCurrent > 0) {
      if (PreviousLineContinues(styler, static_cast<int>(startPos)))
        continuationLine = true;
    }
  }

  // The last significant character before the range, for regular expressions.
  if (startPos > 0) {
    // Steps back over blanks and comments. Only an operator is remembered; after anything else the
    // blank set above stays, and a '/' at the start of the range is then not taken for a regular
    // expression on account of it.
    int back = static_cast<int>(startPos);
    while (--back && IsSpaceEquiv(StripInactive(styler.StyleAt(back)))) {
    }
    if (StripInactive(styler.StyleAt(back)) == JARNEL_CPP_OPERATOR)
      chPrevNonWhite = static_cast<unsigned char>(styler.SafeGetCharAt(back));
  }

  StyleContext sc(startPos, length, initStyle, styler, static_cast<char>(0x7f));
  LinePPState preproc = vlls.ForLine(lineCurrent);

  bool definitionsChanged = false;

  // Definitions from this line on are redone by this pass.
  if (!options.updatePreprocessor)
    ppDefineHistory.clear();

  std::vector<PPDefinition>::iterator itInvalid = ppDefineHistory.end();
  for (auto it = ppDefineHistory.begin(); it != ppDefineHistory.end(); ++it) {
    if (it->line > lineCurrent - 1) {
      itInvalid = it;
      break;
    }
  }
  if (itInvalid != ppDefineHistory.end()) {
    ppDefineHistory.erase(itInvalid, ppDefineHistory.end());
    definitionsChanged = true;
  }

  // History entries are applied in line order after the base ones, so a later definition of a name
  // replaces an earlier one.
  std::map<std::string, std::string> preprocessorDefinitions = preprocessorDefinitionsStart;
  for (const PPDefinition &def : ppDefineHistory)
    preprocessorDefinitions[def.key] = def.value;

  // If the line before ended inside a raw string, its closing text is taken up again here; the raw
  // string case would otherwise not know where to stop.
  std::string rawStringTerminator = rawStringTerminators.ValueAt(lineCurrent - 1);
  SparseState<std::string> rawSTNew(lineCurrent);

  // This value is joined to every style the loop sets, which keeps greyed-out text in its normal
  // kind of style with just the flag added.
  int activitySet = preproc.IsInactive() ? JARNEL_CPP_INACTIVE : 0;

  // Must run exactly once for each line end that is passed. The count goes up first, so the state
  // is stored for the line about to begin. A missed call would leave lineCurrent behind and attach
  // later states, definitions and raw strings to the wrong lines.
  auto recordLine = [&]() {
    lineCurrent++;
    vlls.Add(lineCurrent, preproc);
  };

  for (; sc.More();) {
    if (sc.atLineStart) {
      // Keep a later change to an unterminated style from reaching back.
      if ((sc.state == JARNEL_CPP_STRING) || (sc.state == JARNEL_CPP_CHARACTER))
        sc.SetState(sc.state);
      // An #if with a false condition does not change activitySet itself. It takes effect here at
      // the next line start, so the directive's own line keeps its active look and the lines below
      // it turn grey.
      if (preproc.IsInactive()) {
        activitySet = JARNEL_CPP_INACTIVE;
        sc.SetState(sc.state | activitySet);
      }
      visibleChars = 0;
      lastWordWasUUID = false;
      isIncludePreprocessor = false;
    }

    if (sc.atLineEnd) {
      recordLine();
      // recordLine has already moved to the next line, so the line that just ended is lineCurrent
      // - 1. Lex reads the same slot when it later starts on the line after.
      if (rawStringTerminator != "")
        rawSTNew.Set(lineCurrent - 1, rawStringTerminator);
    }

    // Handle line continuation generically.
    if (sc.ch == '\\') {
      // Steps over the backslash and the whole line end, \r\n included, without passing through
      // the switch, so a string, directive or line comment stays open. The line is recorded here
      // because the test for line ends above never sees it.
      if (sc.chNext == '\n' || sc.chNext == '\r') {
        recordLine();
        sc.Forward();
        if (sc.ch == '\r' && sc.chNext == '\n')
          sc.Forward();
        continuationLine = true;
        sc.Forward();
        continue;
      }
    }

    // Cases in the switch may step forward on to a line end. Comparing with this value afterwards
    // shows whether that happened, so that the line is neither missed nor counted twice.
    const bool atLineEndBeforeSwitch = sc.atLineEnd;

    // Determine if the current state should terminate.
    switch (StripInactive(sc.state)) {
    // An operator lasts one character. The state goes back to default here and the same character
    // is then looked at afresh below, so "==" is styled as two operators in a row.
    case JARNEL_CPP_OPERATOR:
      sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      break;
    // A sign belongs to the number only right after an exponent letter: 1e-5 stays one number,
    // while in 1-5 the '-' ends it.
    case JARNEL_CPP_NUMBER:
      if (!setWord.Contains(sc.ch) && !((sc.ch == '+' || sc.ch == '-') && (sc.chPrev == 'e' || sc.chPrev == 'E')))
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      break;
    case JARNEL_CPP_IDENTIFIER:
      // The word is looked up only once it is complete, and its style is then changed from its
      // first character on. In foo.bar the '.' ends foo, so both parts are looked up separately.
      if (!setWord.Contains(sc.ch) || (sc.ch == '.')) {
        char s[1000];
        if (caseSensitive)
          sc.GetCurrent(s, sizeof(s));
        else
          sc.GetCurrentLowered(s, sizeof(s));
        if (keywords.InList(s)) {
          lastWordWasUUID = std::strcmp(s, "uuid") == 0;
          sc.ChangeState(JARNEL_CPP_WORD | activitySet);
        } else if (keywords2.InList(s)) {
          sc.ChangeState(JARNEL_CPP_WORD2 | activitySet);
        } else if (keywords4.InList(s)) {
          sc.ChangeState(JARNEL_CPP_GLOBALCLASS | activitySet);
        }
        // A word that touches a quote may be the prefix of a literal, such as L or u8. It then
        // belongs to the string and not to the code before it.
        const bool literalString = sc.ch == '"';
        if (literalString || sc.ch == '\'') {
          size_t lenS = std::strlen(s);
          // A final R marks a raw string and is cut off so that the rest can be checked as an
          // encoding prefix. For u8R\" that leaves "u8", and for a lone R it leaves nothing, which
          // is valid too.
          const bool raw = literalString && sc.chPrev == 'R';
          if (raw)
            s[--lenS] = '\0';
          const bool valid = (lenS == 0) || ((lenS == 1) && ((s[0] == 'L') || (s[0] == 'u') || (s[0] == 'U'))) ||
                             ((lenS == 2) && literalString && (s[0] == 'u') && (s[1] == '8'));
          // Restyling the prefix also passes a message on: when the quote itself is handled below,
          // the style of the R tells whether a raw string is starting.
          if (valid) {
            if (literalString)
              sc.ChangeState((raw ? JARNEL_CPP_STRINGRAW : JARNEL_CPP_STRING) | activitySet);
            else
              sc.ChangeState(JARNEL_CPP_CHARACTER | activitySet);
          }
        }
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_PREPROCESSOR:
      if (sc.atLineStart && !continuationLine) {
        // With this option only the command word has the directive style, and the rest of the line
        // is styled as ordinary code. Without it the style runs on to the line end, broken only by
        // comments.
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      } else if (options.stylingWithinPreprocessor) {
        if (IsASpace(sc.ch))
          sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      } else {
        if (sc.Match('/', '*') || sc.Match('/', '/'))
          sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_COMMENT:
      if (sc.Match('*', '/')) {
        // One step passes the '*' and the next the '/', so both still get the comment style and
        // the default state begins after them.
        sc.Forward();
        sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_COMMENTDOC:
      if (sc.Match('*', '/')) {
        sc.Forward();
        sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
      } else if (sc.ch == '@' || sc.ch == '\\') {
        // A documentation keyword after a blank or "*".
        if ((IsASpace(sc.chPrev) || sc.chPrev == '*') && (!IsASpace(sc.chNext))) {
          // The same keyword style serves block and line comments, so the style to go back to has
          // to be remembered.
          styleBeforeDCKeyword = JARNEL_CPP_COMMENTDOC;
          sc.SetState(JARNEL_CPP_COMMENTDOCKEYWORD | activitySet);
        }
      }
      break;
    case JARNEL_CPP_COMMENTLINE:
      if (sc.atLineStart && !continuationLine)
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      break;
    case JARNEL_CPP_COMMENTLINEDOC:
      if (sc.atLineStart && !continuationLine) {
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      } else if (sc.ch == '@' || sc.ch == '\\') {
        if ((IsASpace(sc.chPrev) || sc.chPrev == '/' || sc.chPrev == '!') && (!IsASpace(sc.chNext))) {
          styleBeforeDCKeyword = JARNEL_CPP_COMMENTLINEDOC;
          sc.SetState(JARNEL_CPP_COMMENTDOCKEYWORD | activitySet);
        }
      }
      break;
    case JARNEL_CPP_COMMENTDOCKEYWORD:
      if ((styleBeforeDCKeyword == JARNEL_CPP_COMMENTDOC) && sc.Match('*', '/')) {
        sc.ChangeState(JARNEL_CPP_COMMENTDOCKEYWORDERROR | activitySet);
        sc.Forward();
        sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
      } else if (!setDoxygen.Contains(sc.ch)) {
        char s[100];
        if (caseSensitive)
          sc.GetCurrent(s, sizeof(s));
        else
          sc.GetCurrentLowered(s, sizeof(s));
        // s + 1 skips the leading '@' or backslash, so "@param" is looked up as "param". A word
        // counts as known only if a blank follows it and it is in the list.
        if (!IsASpace(sc.ch) || !keywords3.InList(s + 1))
          sc.ChangeState(JARNEL_CPP_COMMENTDOCKEYWORDERROR | activitySet);
        sc.SetState(styleBeforeDCKeyword | activitySet);
      }
      break;
    case JARNEL_CPP_STRING:
      // The string was not closed on its line, so all of it since its start is restyled. A
      // backslash before the line end never gets here, as continuations are handled earlier.
      if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_CPP_STRINGEOL | activitySet);
      } else if (isIncludePreprocessor) {
        if (sc.ch == '>') {
          sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
          isIncludePreprocessor = false;
        }
      } else if (sc.ch == '\\') {
        // Steps on to the escaped character, and the loop's own step then passes it, so \" does
        // not close the string. In \\" the two backslashes are used up as a pair and the quote
        // does close it.
        if (sc.chNext == '\"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '\"') {
        sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_HASHQUOTEDSTRING:
      if (sc.ch == '\\') {
        if (sc.chNext == '\"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '\"') {
        sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_STRINGRAW:
      // An empty terminator would match everywhere and end the string at once, so in that case
      // only a zero byte ends it.
      if (rawStringTerminator.empty() ? sc.ch == 0 : MatchesHere(styler, sc.currentPos, rawStringTerminator)) {
        // The whole closing text keeps the raw string style: for R"x(ab)x" the terminator is )x"
        // and three steps are taken.
        for (size_t termPos = rawStringTerminator.size(); termPos; termPos--)
          sc.Forward();
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
        // Must be emptied, or the following line ends would be recorded as lying inside a raw
        // string.
        rawStringTerminator = "";
        // What follows comes after the closing quote, not after the text.
        chPrevNonWhite = ' ';
      }
      break;
    case JARNEL_CPP_CHARACTER:
      if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_CPP_STRINGEOL | activitySet);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '\"' || sc.chNext == '\'' || sc.chNext == '\\')
          sc.Forward();
      } else if (sc.ch == '\'') {
        sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_REGEX:
      if (sc.atLineStart) {
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      } else if (sc.ch == '/') {
        sc.Forward();
        while ((sc.ch < 0x80) && IsLowerCase(sc.ch))
          sc.Forward(); // gobble regex flags
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      } else if (sc.ch == '\\') {
        if (sc.chNext == '/' || sc.chNext == '\\')
          sc.Forward();
      }
      break;
    case JARNEL_CPP_STRINGEOL:
      // The style is held to the end of the line so that the whole remainder shows the unclosed
      // literal, and normal styling starts again on the next line.
      if (sc.atLineStart)
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      break;
    case JARNEL_CPP_VERBATIM:
      if (sc.ch == '\"') {
        // A doubled quote stands for one quote inside the text, so @"a""b" is a single string.
        if (sc.chNext == '\"')
          sc.Forward();
        else
          sc.ForwardSetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_TRIPLEVERBATIM:
      if (sc.Match("\"\"\"")) {
        // Takes in the whole run of quotes, so a text that itself ends in a quote, closed by four
        // in a row, leaves no stray quote to open a new string.
        while (sc.Match('"'))
          sc.Forward();
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      }
      break;
    case JARNEL_CPP_UUID:
      if (sc.ch == '\r' || sc.ch == '\n' || sc.ch == ')')
        sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
      break;
    }

    if (sc.atLineEnd && !atLineEndBeforeSwitch) {
      // A line end consumed while ending the token.
      recordLine();
    }

    // Determine if a new state should be entered.
    if (StripInactive(sc.state) == JARNEL_CPP_DEFAULT) {
      // The order of these tests matters. The openings made of several characters come before the
      // single '@', '"' and '#' they begin with or contain, which would otherwise claim them.
      if (sc.Match('@', '\"')) {
        sc.SetState(JARNEL_CPP_VERBATIM | activitySet);
        sc.Forward();
      } else if (options.triplequotedStrings && sc.Match("\"\"\"")) {
        sc.SetState(JARNEL_CPP_TRIPLEVERBATIM | activitySet);
        // Together with the loop's own step this passes all three opening quotes, which would
        // otherwise be read as the closing ones.
        sc.Forward(2);
      } else if (options.hashquotedStrings && sc.Match('#', '\"')) {
        sc.SetState(JARNEL_CPP_HASHQUOTEDSTRING | activitySet);
        sc.Forward();
      } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
        if (lastWordWasUUID) {
          sc.SetState(JARNEL_CPP_UUID | activitySet);
          lastWordWasUUID = false;
        } else {
          sc.SetState(JARNEL_CPP_NUMBER | activitySet);
        }
      } else if (setWordStart.Contains(sc.ch) || (sc.ch == '@')) {
        if (lastWordWasUUID) {
          sc.SetState(JARNEL_CPP_UUID | activitySet);
          lastWordWasUUID = false;
        } else {
          sc.SetState(JARNEL_CPP_IDENTIFIER | activitySet);
        }
      } else if (sc.Match('/', '*')) {
        if (sc.Match("/**") || sc.Match("/*!"))
          sc.SetState(JARNEL_CPP_COMMENTDOC | activitySet);
        else
          sc.SetState(JARNEL_CPP_COMMENT | activitySet);
        sc.Forward(); // Eat the * so it isn't used for the end of the comment
      } else if (sc.Match('/', '/')) {
        // Exactly three slashes start a documentation comment; a row of four or more, as in a
        // divider line, is an ordinary one.
        if ((sc.Match("///") && !sc.Match("////")) || sc.Match("//!"))
          sc.SetState(JARNEL_CPP_COMMENTLINEDOC | activitySet);
        else
          sc.SetState(JARNEL_CPP_COMMENTLINE | activitySet);
      } else if (sc.ch == '/' && (setOKBeforeRE.Contains(chPrevNonWhite) || FollowsReturnKeyword(sc, styler)) &&
                 (!setCouldBePostOp.Contains(chPrevNonWhite) || !FollowsPostfixOperator(sc, styler))) {
        // A '/' begins an expression only where a value could not have come just before: in "a =
        // /x/" it does, in "a / b" it does not. After '+' or '-' it could be either, so "i++ / 2"
        // is told apart by looking for a postfix operator.
        sc.SetState(JARNEL_CPP_REGEX | activitySet);
      } else if (sc.ch == '\"') {
        if (sc.chPrev == 'R') {
          // Styles are written through a buffer, so the style of the R just set must be flushed
          // before it can be read back. A name that merely ends in R does not have the raw style
          // and starts a plain string.
          styler.Flush();
          if (StripInactive(styler.StyleAt(sc.currentPos - 1)) == JARNEL_CPP_STRINGRAW) {
            sc.SetState(JARNEL_CPP_STRINGRAW | activitySet);
            rawStringTerminator = ")";
            // Reads ahead for the delimiter between the quote and the '(' and builds the closing
            // text from it: R"x( gives )x". The '(' fallback ends the loop at the end of the
            // document.
            for (int termPos = sc.currentPos + 1;; termPos++) {
              const char chTerminator = styler.SafeGetCharAt(termPos, '(');
              if (chTerminator == '(')
                break;
              rawStringTerminator += chTerminator;
            }
            rawStringTerminator += '\"';
          } else {
            sc.SetState(JARNEL_CPP_STRING | activitySet);
          }
        } else {
          sc.SetState(JARNEL_CPP_STRING | activitySet);
        }
        // For a file name in quotes the flag is dropped, so the string ends at its quote and not
        // at a '>'.
        isIncludePreprocessor = false;
      } else if (isIncludePreprocessor && sc.ch == '<') {
        sc.SetState(JARNEL_CPP_STRING | activitySet);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_CPP_CHARACTER | activitySet);
      } else if (sc.ch == '#' && visibleChars == 0) {
        // Preprocessor commands are alone on their line.
        sc.SetState(JARNEL_CPP_PREPROCESSOR | activitySet);
        // Passes the '#' and any blanks after it, so that "#  if" is matched like "#if", and these
        // blanks do not end the directive style.
        do {
          sc.Forward();
        } while ((sc.ch == ' ' || sc.ch == '\t') && sc.More());
        if (sc.atLineEnd) {
          sc.SetState(JARNEL_CPP_DEFAULT | activitySet);
          // The step at the end of the loop passes over this line end, which
          // the loop's start would have counted.
          if (sc.More())
            recordLine();
        } else if (sc.Match("include")) {
          isIncludePreprocessor = true;
        } else if (options.trackPreprocessor) {
          // Match only compares the start of the text, so "ifdef" and "ifndef" must be tested
          // before "if", which would accept both.
          if (sc.Match("ifdef") || sc.Match("ifndef")) {
            const bool isIfDef = sc.Match("ifdef");
            const int i = isIfDef ? 5 : 6;
            const std::string restOfLine = RestOfLine(styler, sc.currentPos + i + 1, false);
            const bool foundDef = preprocessorDefinitions.find(restOfLine) != preprocessorDefinitions.end();
            // The section is active if the name is found for #ifdef or not found for #ifndef;
            // comparing the two flags covers both.
            preproc.StartSection(isIfDef == foundDef);
          } else if (sc.Match("if")) {
            const std::string restOfLine = RestOfLine(styler, sc.currentPos + 2, true);
            const bool ifGood = EvaluateExpression(restOfLine, preprocessorDefinitions);
            preproc.StartSection(ifGood);
          } else if (sc.Match("else")) {
            // If no branch was taken yet, #else switches the section on. If the branch above was
            // the active one, it switches it off. In the remaining case an earlier branch was
            // taken and the section stays inactive.
            if (!preproc.BranchTaken()) {
              preproc.InvertCurrentLevel();
              activitySet = preproc.IsInactive() ? JARNEL_CPP_INACTIVE : 0;
              // The '#' was given the inactive style before the directive was understood, so it is
              // restyled as active here.
              if (!activitySet)
                sc.ChangeState(JARNEL_CPP_PREPROCESSOR | activitySet);
            } else if (!preproc.IsInactive()) {
              preproc.InvertCurrentLevel();
              activitySet = preproc.IsInactive() ? JARNEL_CPP_INACTIVE : 0;
              if (!activitySet)
                sc.ChangeState(JARNEL_CPP_PREPROCESSOR | activitySet);
            }
          } else if (sc.Match("elif")) {
            // Ensure only one chosen out of #if .. #elif .. #elif .. #else .. #endif
            if (!preproc.BranchTaken()) {
              // Only the first true branch is active.
              const std::string restOfLine = RestOfLine(styler, sc.currentPos + 4, true);
              const bool ifGood = EvaluateExpression(restOfLine, preprocessorDefinitions);
              if (ifGood) {
                preproc.InvertCurrentLevel();
                activitySet = preproc.IsInactive() ? JARNEL_CPP_INACTIVE : 0;
                if (!activitySet)
                  sc.ChangeState(JARNEL_CPP_PREPROCESSOR | activitySet);
              }
            } else if (!preproc.IsInactive()) {
              preproc.InvertCurrentLevel();
              activitySet = preproc.IsInactive() ? JARNEL_CPP_INACTIVE : 0;
              if (!activitySet)
                sc.ChangeState(JARNEL_CPP_PREPROCESSOR | activitySet);
            }
          } else if (sc.Match("endif")) {
            // The section is closed before the activity is read, so the #endif line takes the look
            // of the code around the section and not of the branch it ends.
            preproc.CloseSection();
            activitySet = preproc.IsInactive() ? JARNEL_CPP_INACTIVE : 0;
            sc.ChangeState(JARNEL_CPP_PREPROCESSOR | activitySet);
          } else if (sc.Match("define")) {
            // A definition inside an inactive branch must not count, or the branch not taken could
            // change the result of later conditions.
            if (options.updatePreprocessor && !preproc.IsInactive()) {
              std::string restOfLine = RestOfLine(styler, sc.currentPos + 6, true);
              if (restOfLine.find(')') == std::string::npos) {
                // Functions are not handled.
                for (char &c : restOfLine) {
                  if (c == '\t')
                    c = ' ';
                }
                std::vector<std::string> tokens;
                for (const std::string &word : StringSplit(restOfLine, ' ')) {
                  if (!word.empty())
                    tokens.push_back(word);
                }
                if (!tokens.empty()) {
                  const std::string key = tokens[0];
                  // Only the first word after the name is kept as the value. A name without one
                  // gets "1", so that a plain #if on it is true.
                  const std::string value = tokens.size() >= 2 ? tokens[1] : "1";
                  preprocessorDefinitions[key] = value;
                  // preprocessorDefinitions lasts only for this call; the history is what lets a
                  // later call that starts further down know the definition.
                  ppDefineHistory.push_back(PPDefinition(lineCurrent, key, value));
                  definitionsChanged = true;
                }
              }
            }
          }
        }
      } else if (isoperator(sc.ch)) {
        sc.SetState(JARNEL_CPP_OPERATOR | activitySet);
      }
    }

    if (!IsASpace(sc.ch) && !IsSpaceEquiv(StripInactive(sc.state))) {
      // Only an operator can go before a regular expression: a character
      // inside a string or a number counts as none, as it does when
      // styling starts after it; comments count as blanks, in inactive
      // code too.
      chPrevNonWhite = StripInactive(sc.state) == JARNEL_CPP_OPERATOR ? sc.ch : ' ';
      // Blanks and comments do not count, so a '#' after a leading comment still starts a
      // directive, while one after code does not.
      visibleChars++;
    }
    // The flag matters only at the first character of a continued line, where the cases above test
    // for a line start. If it stayed set, the next real line start would be missed.
    continuationLine = false;
    sc.Forward();
  }
  // Merge must run whether or not definitions changed, so its result is taken first and not inside
  // the condition. Either change can alter the styling of text beyond this range.
  const bool rawStringsChanged = rawStringTerminators.Merge(rawSTNew, lineCurrent);
  if (definitionsChanged || rawStringsChanged)
    styler.ChangeLexerState(startPos, startPos + length);
  sc.Complete();
}

// Reads the styles set by Lex, so that must have run over the range first. It goes through the
// text with one character of look-ahead, raising or lowering the level at each fold point, and
// settles the level of a line when it reaches its end.
void LexerCPP::Fold(unsigned int startPos, int length, int initStyle, IDocument *pAccess) {
  if (!options.fold)
    return;
  LexAccessor styler(pAccess);
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler[startPos];
  int styleNext = StripInactive(styler.StyleAt(startPos));
  int style = StripInactive(initStyle);
  const bool userDefinedFoldMarkers = !options.foldExplicitStart.empty() && !options.foldExplicitEnd.empty();
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(i + 1);
    const int stylePrev = style;
    style = styleNext;
    styleNext = StripInactive(styler.StyleAt(i + 1));
    const bool atEOL = AtFoldLineEnd(ch, chNext);
    if (options.foldComment && options.foldCommentMultiline && IsBlockCommentStyle(style)) {
      // The line documentation style is excluded because a keyword in a /// comment has a style
      // that also counts as a block comment. Without this test each such keyword would open a
      // fold.
      if (!IsBlockCommentStyle(stylePrev) && (stylePrev != JARNEL_CPP_COMMENTLINEDOC)) {
        folder.Raise();
      } else if (!IsBlockCommentStyle(styleNext) && (styleNext != JARNEL_CPP_COMMENTLINEDOC) && !atEOL) {
        // Comments don't end at end of line and the next character may be unstyled.
        folder.Lower();
      }
    }
    if (options.foldComment && options.foldCommentExplicit &&
        ((style == JARNEL_CPP_COMMENTLINE) || options.foldExplicitAnywhere)) {
      if (userDefinedFoldMarkers) {
        if (styler.Match(i, options.foldExplicitStart.c_str()))
          folder.Raise();
        else if (styler.Match(i, options.foldExplicitEnd.c_str()))
          folder.Lower();
      } else if ((ch == '/') && (chNext == '/')) {
        const char chNext2 = styler.SafeGetCharAt(i + 2);
        if (chNext2 == '{')
          folder.Raise();
        else if (chNext2 == '}')
          folder.Lower();
      }
    }
    if (options.foldPreprocessor && (style == JARNEL_CPP_PREPROCESSOR)) {
      if (ch == '#') {
        unsigned int j = i + 1;
        // Skips the blanks after '#', as Lex does, so that indented directives fold as well.
        while ((j < endPos) && IsASpaceOrTab(styler.SafeGetCharAt(j)))
          j++;
        // Only the beginning is compared: "if" also covers ifdef and ifndef, and "end" covers both
        // endif and endregion.
        if (styler.Match(j, "region") || styler.Match(j, "if"))
          folder.Raise();
        else if (styler.Match(j, "end"))
          folder.Lower();
      }
    }
    // Relying on the style keeps braces in strings, characters and comments from changing the
    // level.
    if (options.foldSyntaxBased && (style == JARNEL_CPP_OPERATOR)) {
      if (ch == '{')
        folder.OpenBrace();
      else if (ch == '}')
        folder.Lower();
    }
    folder.See(static_cast<unsigned char>(ch));
    // The range may stop in the middle of a line, and that last line needs a level as well.
    if (atEOL || (i == endPos - 1)) {
      folder.EndLine(options.foldCompact, options.foldSyntaxBased && options.foldAtElse);
      // The loop never reaches the empty last line, so its level is set here, with the same level
      // in the low and the high half because nothing on it opens or closes a fold.
      if (atEOL && (i == static_cast<unsigned int>(styler.Length() - 1))) {
        // There is an empty line at end of file so give it same level and empty
        styler.SetLevel(folder.line,
                        (folder.levelCurrent | folder.levelCurrent << 16) | GTK_JARNEL_FOLD_LEVEL_WHITEFLAG);
      }
    }
  }
}

// With VERSION as 3 and X as 1, "VERSION >= 2 && defined(X)" becomes the tokens 3 >= 2 && defined
// ( 1 ). EvaluateTokens reduces these to 1 >= ... step by step, ending in a single "1", which is
// true.
bool LexerCPP::EvaluateExpression(const std::string &expr,
                                  const std::map<std::string, std::string> &preprocessorDefinitions) {
  // Break into tokens, replacing defined names by their values.
  std::vector<std::string> tokens;
  const char *cp = expr.c_str();
  std::string word;
  // The closing zero byte goes through the loop too, so that a word at the very end of the
  // expression is still added before the loop stops.
  for (;;) {
    const int ch = static_cast<unsigned char>(*cp);
    if (ch && setWord.Contains(ch)) {
      word += static_cast<char>(ch);
    } else {
      const auto it = preprocessorDefinitions.find(word);
      if (it != preprocessorDefinitions.end()) {
        tokens.push_back(it->second);
      } else if (!word.empty() && ((word[0] >= '0' && word[0] <= '9') || (word == "defined"))) {
        // A name that is not defined adds no token. So defined(FOO) arrives as "defined", "(" and
        // ")", which EvaluateTokens reads as 0, and an expression of just FOO leaves no tokens and
        // is false.
        tokens.push_back(word);
      }
      word = "";
      if (!ch)
        break;
      if ((ch == ' ') || (ch == '\t')) {
        cp++;
        continue;
      }
      char chOp[3] = {static_cast<char>(ch), 0, 0};
      const int chNext = static_cast<unsigned char>(cp[1]);
      // Joins two characters of the same set into one operator, such as "<=" or "&&", and steps
      // over the second so it is not read again.
      if ((setRelOp.Contains(ch) && setRelOp.Contains(chNext)) ||
          (setLogicalOp.Contains(ch) && setLogicalOp.Contains(chNext))) {
        chOp[1] = static_cast<char>(chNext);
        cp++;
      }
      tokens.push_back(chOp);
    }
    cp++;
  }

  EvaluateTokens(tokens);

  // "0" or "" -> false else true
  const bool isFalse = tokens.empty() || ((tokens.size() == 1) && ((tokens[0] == "") || tokens[0] == "0"));
  return !isFalse;
}

// Shortens the list in place. The order is fixed: defined() first, since its brackets must not be
// taken for grouping, then brackets, negation and finally the operators with two operands.
void LexerCPP::EvaluateTokens(std::vector<std::string> &tokens) {
  // Evaluate defined statements to either 0 or 1.
  for (size_t i = 0; (i + 2) < tokens.size();) {
    // An empty pair of brackets means the name was unknown and gives 0; a value between them means
    // it was defined and gives 1, even if that value is 0.
    if ((tokens[i] == "defined") && (tokens[i + 1] == "(")) {
      const char *val = "0";
      if (tokens[i + 2] == ")") {
        // defined()
        tokens.erase(tokens.begin() + i + 1, tokens.begin() + i + 3);
      } else if (((i + 3) < tokens.size()) && (tokens[i + 3] == ")")) {
        // defined(<int>)
        tokens.erase(tokens.begin() + i + 1, tokens.begin() + i + 4);
        val = "1";
      }
      tokens[i] = val;
    } else {
      i++;
    }
  }

  // Find bracketed subexpressions and recurse on them.
  auto findFirst = [&](const char *t) { return std::find(tokens.begin(), tokens.end(), t); };
  auto itBracket = findFirst("(");
  auto itEndBracket = findFirst(")");
  while (itBracket != tokens.end() && itEndBracket != tokens.end() && itEndBracket > itBracket) {
    // For ( 1 + 2 ) * 3 the inner tokens are reduced to 3 and inserted before the bracket; then
    // the bracketed part is erased, leaving 3 * 3. Each turn removes a closing bracket, so the
    // loop comes to an end.
    std::vector<std::string> inBracket(itBracket + 1, itEndBracket);
    EvaluateTokens(inBracket);
    // The insertion invalidates the iterators, so they are found again.
    tokens.insert(itBracket, inBracket.begin(), inBracket.end());
    itBracket = findFirst("(");
    itEndBracket = findFirst(")");
    tokens.erase(itBracket, itEndBracket + 1);
    itBracket = findFirst("(");
    itEndBracket = findFirst(")");
  }

  // Evaluate logical negations.
  for (size_t j = 0; (j + 1) < tokens.size();) {
    // "!=" begins with the same character but takes two operands, so it is left for the relation
    // pass. An empty token, as from a name defined with no value, is harmless here: its first
    // character reads as zero.
    if (setNegationOp.Contains(static_cast<unsigned char>(tokens[j][0])) && tokens[j] != "!=") {
      int isTrue = std::atoi(tokens[j + 1].c_str());
      // Two negations written together arrive as the one token "!!", which changes the operand to
      // 1 or 0 without inverting it.
      if (tokens[j] == "!")
        isTrue = !isTrue;
      tokens.erase(tokens.begin() + j, tokens.begin() + j + 2);
      tokens.insert(tokens.begin() + j, isTrue ? "1" : "0");
    } else {
      j++;
    }
  }

  // Evaluate expressions in precedence order.
  const CharacterSet *const precedence[] = {&setArithmethicOp, &setRelOp, &setLogicalOp};
  // One pass for each group, so 3 + 1 > 2 && 0 goes to 4 > 2 && 0, then 1 && 0, then 0.
  for (const CharacterSet *set : precedence) {
    for (size_t k = 0; (k + 2) < tokens.size();) {
      const char chOp = tokens[k + 1].empty() ? '\0' : tokens[k + 1][0];
      if (chOp && set->Contains(static_cast<unsigned char>(chOp))) {
        const int valA = std::atoi(tokens[k].c_str());
        int valB = std::atoi(tokens[k + 2].c_str());
        const std::string &op = tokens[k + 1];
        // Arithmetic wraps on overflow, as 32-bit integers do.
        const unsigned int ua = static_cast<unsigned int>(valA), ub = static_cast<unsigned int>(valB);
        int result = 0;
        if (op == "+") {
          result = static_cast<int>(ua + ub);
        } else if (op == "-") {
          result = static_cast<int>(ua - ub);
        } else if (op == "*") {
          result = static_cast<int>(ua * ub);
        } else if (op == "/" || op == "%") {
          // A zero divisor is replaced by 1, since dividing by zero would bring the program down
          // while someone is typing a condition: 7 / 0 gives 7 and 7 % 0 gives 0.
          if (valB == 0)
            valB = 1;
          // The smallest int divided by -1 does not fit in an int, so the wrapped result is given
          // directly and the division is not carried out.
          const bool overflow = valA == -2147483647 - 1 && valB == -1;
          if (op == "/")
            result = overflow ? valA : valA / valB;
          else
            result = overflow ? 0 : valA % valB;
        } else if (op == "<") {
          result = valA < valB;
        } else if (op == "<=") {
          result = valA <= valB;
        } else if (op == ">") {
          result = valA > valB;
        } else if (op == ">=") {
          result = valA >= valB;
        } else if (op == "==") {
          result = valA == valB;
        } else if (op == "!=") {
          result = valA != valB;
        } else if (op == "||") {
          result = valA || valB;
        } else if (op == "&&") {
          result = valA && valB;
        }
        // The result takes the place of the three tokens and k stays put, so chains work from the
        // left: 10 - 3 - 2 becomes 7 - 2 and then 5.
        tokens.erase(tokens.begin() + k, tokens.begin() + k + 3);
        tokens.insert(tokens.begin() + k, std::to_string(result));
      } else {
        k++;
      }
    }
  }
}

} // namespace

LexerModule lmCPP(3, LexerCPP::LexerFactoryCPP, "cpp", cppWordLists);
// Uses the same class but lowers words before looking them up, so its keyword lists must be in
// lower case. Names in preprocessor conditions keep their case in both lexers.
LexerModule lmCPPNoCase(35, LexerCPP::LexerFactoryCPPInsensitive, "cppnocase", cppWordLists);
