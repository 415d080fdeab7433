// Hypertext: HTML, XML and PHP documents with embedded client scripts
// (JavaScript, VBScript, Python), server blocks and two template syntaxes.
// One colouriser styles and folds; what a later run needs comes from the
// line state of the line before and from the styles already in the document.
#include <algorithm>
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// The values are kept in four-bit fields of the line state and may come from the
// "asp.default.language" property. They must stay below 16, and a changed order changes the
// meaning of both.
enum ScriptType {
  eScriptNone = 0,
  eScriptJS,
  eScriptVBS,
  eScriptPython,
  eScriptPHP,
  eScriptXML,
  eScriptSGML,
  eScriptSGMLblock,
  eScriptComment
};
// Takes two bits of the line state. The two PreProc modes tell where a block was opened: when it
// ends, eNonHtmlScriptPreProc goes back to eNonHtmlScript and eNonHtmlPreProc to eHtml.
enum ScriptMode {
  eHtml = 0,
  eNonHtmlScript,
  eNonHtmlPreProc,
  eNonHtmlScriptPreProc
};

// What the server styles add to the client ones.
constexpr int offsetJS = 15, offsetVBS = 10, offsetPython = 15;

// Includes the closing zero, so at most 199 characters of a here-document identifier are kept.
constexpr int phpDelimiterSize = 200;

bool IsASCIIAlpha(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsASCIIAlnum(int ch) {
  return IsASCIIAlpha(ch) || (ch >= '0' && ch <= '9');
}
int LowerCase(int ch) {
  return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
}
bool IsLineEnd(int ch) {
  return ch == '\r' || ch == '\n';
}
// The dot counts, so "document.write" is read and looked up as one word, and "1.5" is one number.
bool IsAWordChar(int ch) {
  return IsASCIIAlnum(ch) || ch == '.' || ch == '_';
}
// Digits count as a start. In the script languages other than PHP a number is therefore first read
// as a word, and the Classify function tells it apart by its first character.
bool IsAWordStart(int ch) {
  return IsASCIIAlnum(ch) || ch == '_';
}
// The zero test is needed because strchr also finds the closing zero of its string.
bool IsOperator(int ch) {
  return ch < 0x80 && std::strchr("%^&*()-+=|{}[]:;<>,/?!.~", ch) != nullptr && ch != 0;
}
// Bytes from 0x7f up count as name characters, so names in a multi-byte encoding are not cut.
bool IsPhpWordStart(int ch) {
  return IsASCIIAlpha(ch) || ch == '_' || ch >= 0x7f;
}
bool IsPhpWordChar(int ch) {
  return IsADigit(ch) || IsPhpWordStart(ch);
}
bool IsSgmlWordChar(int ch) {
  return ch >= 0x80 || IsASCIIAlnum(ch) || ch == '!' || ch == '.' || ch == ':' || ch == '_' || ch == '[' || ch == '#';
}

// The text from start through end, at most len - 1 characters, capitals
// lowered.
void GetTextSegment(Accessor &styler, unsigned int start, unsigned int end, char *s, size_t len) {
  // Both ends are included. For an empty range, with end one before start, the unsigned sum end -
  // start + 1 is 0 and s becomes an empty string.
  size_t i = 0;
  for (; i < end - start + 1 && i < len - 1; i++)
    s[i] = static_cast<char>(LowerCase(static_cast<unsigned char>(styler[start + i])));
  s[i] = '\0';
}

// The first characters of a word, case kept.
void GetWord(Accessor &styler, unsigned int start, unsigned int end, char *s, size_t len) {
  // Callers with a buffer of 30 + 1 look up only the first 30 characters of a longer word.
  size_t i = 0;
  for (; i < end - start + 1 && i < len - 1; i++)
    s[i] = styler[start + i];
  s[i] = '\0';
}

// Guesses a language from words found anywhere in the first 99 characters, and gives prevValue
// when nothing fits. "src" is tried first because a script read from elsewhere has no code in the
// element. "text/vbscript" holds "vbs" and gives VBScript; "language" holds none of them and
// changes nothing.
ScriptType ScriptIndicator(Accessor &styler, unsigned int start, unsigned int end, ScriptType prevValue) {
  char s[100];
  GetTextSegment(styler, start, end, s, sizeof(s));
  if (std::strstr(s, "src"))
    return eScriptNone;
  if (std::strstr(s, "vbs"))
    return eScriptVBS;
  if (std::strstr(s, "pyth"))
    return eScriptPython;
  if (std::strstr(s, "javas") || std::strstr(s, "jscr"))
    return eScriptJS;
  if (std::strstr(s, "php"))
    return eScriptPHP;
  if (const char *xml = std::strstr(s, "xml")) {
    // "xml" counts only after nothing but blanks. In "application/xml" other characters stand
    // before it, so prevValue is kept.
    for (const char *t = s; t < xml; t++) {
      if (!IsASpace(static_cast<unsigned char>(*t)))
        return prevValue;
    }
    return eScriptXML;
  }
  return prevValue;
}

// Looks at the first character only: "#ff0000", "-1" and ".5" all count as numbers.
bool IsNumber(Accessor &styler, unsigned int start) {
  const int ch = static_cast<unsigned char>(styler[start]);
  return IsADigit(ch) || ch == '.' || ch == '-' || ch == '#';
}

// The state machine works with the client styles alone. This adds the offset for the server styles
// when text is coloured, in every mode but eNonHtmlScript. States outside the three script ranges
// are returned unchanged.
int StatePrintForState(int state, ScriptMode inScriptType) {
  const int server = inScriptType == eNonHtmlScript ? 0 : 1;
  if (state >= JARNEL_HTML_PY_START && state <= JARNEL_HTML_PY_IDENTIFIER)
    return state + server * offsetPython;
  if (state >= JARNEL_HTML_VBS_START && state <= JARNEL_HTML_VBS_STRINGEOL)
    return state + server * offsetVBS;
  if (state >= JARNEL_HTML_JS_START && state <= JARNEL_HTML_JS_REGEX)
    return state + server * offsetJS;
  return state;
}

// The inverse of StatePrintForState, used when a state is read back from styled text. It drops the
// difference between server and client, which has to come from the line state.
int StateForPrintState(int style) {
  if (style >= JARNEL_HTML_ASPPY_START && style <= JARNEL_HTML_ASPPY_IDENTIFIER)
    return style - offsetPython;
  if (style >= JARNEL_HTML_ASPVBS_START && style <= JARNEL_HTML_ASPVBS_STRINGEOL)
    return style - offsetVBS;
  if (style >= JARNEL_HTML_ASPJS_START && style <= JARNEL_HTML_ASPJS_REGEX)
    return style - offsetJS;
  return style;
}

// Relies on the styles of each language being one unbroken range. A state outside these ranges,
// such as one within a tag, gives eScriptNone.
ScriptType ScriptOfState(int state) {
  if (state >= JARNEL_HTML_PY_START && state <= JARNEL_HTML_PY_IDENTIFIER)
    return eScriptPython;
  if (state >= JARNEL_HTML_VBS_START && state <= JARNEL_HTML_VBS_STRINGEOL)
    return eScriptVBS;
  if (state >= JARNEL_HTML_JS_START && state <= JARNEL_HTML_JS_REGEX)
    return eScriptJS;
  if (state >= JARNEL_HTML_PHP_DEFAULT && state <= JARNEL_HTML_PHP_COMMENTLINE)
    return eScriptPHP;
  if (state >= JARNEL_HTML_SGML_DEFAULT && state < JARNEL_HTML_SGML_BLOCK_DEFAULT)
    return eScriptSGML;
  if (state == JARNEL_HTML_SGML_BLOCK_DEFAULT)
    return eScriptSGMLblock;
  return eScriptNone;
}

// The state in which code of a language starts. JavaScript is the fallback, so eScriptNone gives
// it as well.
int StateForScript(ScriptType scriptLanguage) {
  switch (scriptLanguage) {
  case eScriptVBS:
    return JARNEL_HTML_VBS_START;
  case eScriptPython:
    return JARNEL_HTML_PY_START;
  case eScriptPHP:
    return JARNEL_HTML_PHP_DEFAULT;
  case eScriptXML:
    return JARNEL_HTML_TAGUNKNOWN;
  case eScriptSGML:
    return JARNEL_HTML_SGML_DEFAULT;
  case eScriptComment:
    return JARNEL_HTML_COMMENT;
  default:
    return JARNEL_HTML_JS_START;
  }
}

bool InTagState(int state) {
  return state == JARNEL_HTML_TAG || state == JARNEL_HTML_TAGUNKNOWN || state == JARNEL_HTML_SCRIPT ||
         state == JARNEL_HTML_ATTRIBUTE || state == JARNEL_HTML_ATTRIBUTEUNKNOWN || state == JARNEL_HTML_NUMBER ||
         state == JARNEL_HTML_OTHER || state == JARNEL_HTML_DOUBLESTRING || state == JARNEL_HTML_SINGLESTRING;
}

bool IsSgmlState(int state) {
  return state >= JARNEL_HTML_SGML_DEFAULT && state <= JARNEL_HTML_SGML_BLOCK_DEFAULT;
}

// Variables inside a string count as part of it. "<?", "<%" and "?>" are therefore not taken as
// block marks there either.
bool IsPHPStringState(int state) {
  return state == JARNEL_HTML_PHP_HSTRING || state == JARNEL_HTML_PHP_SIMPLESTRING ||
         state == JARNEL_HTML_PHP_HSTRING_VARIABLE || state == JARNEL_HTML_PHP_COMPLEX_VARIABLE;
}

bool IsStringState(int state) {
  switch (state) {
  case JARNEL_HTML_JS_DOUBLESTRING:
  case JARNEL_HTML_JS_SINGLESTRING:
  case JARNEL_HTML_VBS_STRING:
  case JARNEL_HTML_PY_STRING:
  case JARNEL_HTML_PY_CHARACTER:
  case JARNEL_HTML_PY_TRIPLE:
  case JARNEL_HTML_PY_TRIPLEDOUBLE:
    return true;
  default:
    return IsPHPStringState(state);
  }
}

// Lists both client and server styles because it is called with the state in one place and with
// the printed style in another.
bool IsScriptCommentState(int state) {
  return state == JARNEL_HTML_JS_COMMENT || state == JARNEL_HTML_JS_COMMENTLINE || state == JARNEL_HTML_ASPJS_COMMENT ||
         state == JARNEL_HTML_ASPJS_COMMENTLINE || state == JARNEL_HTML_VBS_COMMENTLINE ||
         state == JARNEL_HTML_ASPVBS_COMMENTLINE;
}

// In these states "<%" is comment text and opens no server block.
bool IsCommentASPState(int state) {
  return state == JARNEL_HTML_JS_COMMENT || state == JARNEL_HTML_JS_COMMENTLINE || state == JARNEL_HTML_JS_COMMENTDOC ||
         state == JARNEL_HTML_VBS_COMMENTLINE || state == JARNEL_HTML_PY_COMMENTLINE ||
         state == JARNEL_HTML_PHP_COMMENT || state == JARNEL_HTML_PHP_COMMENTLINE;
}

bool StateAllowsTermination(int state) {
  return !IsStringState(state) && state != JARNEL_HTML_VBS_COMMENTLINE && state != JARNEL_HTML_PHP_COMMENT &&
         state != JARNEL_HTML_PY_COMMENTLINE && state != JARNEL_HTML_ASPPY_COMMENTLINE;
}

// What closes a block depends on how it was opened: "<%" without a name needs "%>", the four tags
// named here need "/>", a "%" line ends with its line, "${" ends at "}", and other named tags end
// at ">".
bool IsMakoBlockEnd(int ch, int chNext, const char *blockType) {
  if (blockType[0] == '\0')
    return ch == '%' && chNext == '>';
  if (!std::strcmp(blockType, "inherit") || !std::strcmp(blockType, "namespace") ||
      !std::strcmp(blockType, "include") || !std::strcmp(blockType, "page"))
    return ch == '/' && chNext == '>';
  if (!std::strcmp(blockType, "%"))
    return (ch == '/' && IsLineEnd(chNext)) || IsLineEnd(ch);
  if (!std::strcmp(blockType, "{"))
    return ch == '}';
  return ch == '>';
}

// An empty type matches nothing, so outside an opened block no end is found.
bool IsDjangoBlockEnd(int ch, int chNext, const char *blockType) {
  if (!std::strcmp(blockType, "%"))
    return ch == '%' && chNext == '}';
  if (!std::strcmp(blockType, "{"))
    return ch == '}' && chNext == '}';
  return false;
}

// The word after a template block start: a word start then word characters.
void GetNextWord(Accessor &styler, unsigned int start, char *s, size_t len) {
  size_t i = 0;
  // Leaves s empty when no word starts at the given place. For "<%" followed by a blank,
  // IsMakoBlockEnd then waits for "%>".
  for (; i < len - 1; i++) {
    const int ch = static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(start + i)));
    if (i == 0 ? !IsAWordStart(ch) : !IsAWordChar(ch))
      break;
    s[i] = static_cast<char>(ch);
  }
  s[i] = '\0';
}

// Reads a here- or now-document identifier after "<<<" at i.  Answers the
// position the cursor is left on: the last character before the line end,
// or on failure (an empty delimiter) the last "<" of "<<<".
int FindPhpStringDelimiter(char *delimiter, int i, int lengthDoc, Accessor &styler, bool &isSimpleString) {
  // The caller passes the position after "<<<", so this is the last "<". Returning it lets the
  // caller treat the mark as an operator.
  const int beginning = i - 1;
  delimiter[0] = '\0';
  isSimpleString = false;
  while (i < lengthDoc && (styler[i] == ' ' || styler[i] == '\t'))
    i++;
  int ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
  if (!IsPhpWordStart(ch)) {
    // A single quote makes it a now-document, in which variables are not recognised.
    if (ch == '\'' && IsPhpWordStart(static_cast<unsigned char>(styler.SafeGetCharAt(i + 1)))) {
      i++;
      isSimpleString = true;
    } else {
      return beginning;
    }
  }
  int length = 0;
  bool closedQuote = false;
  int j = i;
  for (; j < lengthDoc && !IsLineEnd(static_cast<unsigned char>(styler[j])); j++) {
    const int c = static_cast<unsigned char>(styler[j]);
    if (!IsPhpWordChar(c)) {
      // The closing quote is accepted only as the last character of the line. The extra step makes
      // the result the quote's position, while without quotes it is the last letter: "T" for
      // "<<<EOT".
      if (isSimpleString && c == '\'' && (j + 1 >= lengthDoc || IsLineEnd(styler.SafeGetCharAt(j + 1)))) {
        closedQuote = true;
        j++;
        break;
      }
      delimiter[0] = '\0';
      return beginning;
    }
    // An identifier that is too long is cut, but the scan still runs to the line end, so the
    // returned position stays right.
    if (length < phpDelimiterSize - 1)
      delimiter[length++] = static_cast<char>(c);
  }
  if (isSimpleString && !closedQuote) {
    delimiter[0] = '\0';
    return beginning;
  }
  delimiter[length] = '\0';
  return j - 1;
}

// Colours the tag name and tells the caller what sort of tag it is. The result can be SCRIPT or
// COMMENT although the name itself was coloured as a plain tag; the caller turns that into a
// change of language.
int ClassifyTagHTML(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler, bool &tagDontFold,
                    bool caseSensitive, bool isXml, bool allowScripts) {
  // The name is stored between two blanks so that strstr matches whole names: " br " is found in
  // the list below, while " b " is not.
  char withSpace[30 + 2] = " ";
  const char *s = withSpace + 1;
  unsigned int i = 1;
  // Drops "<" and "/", so "</p>" and "<p" both give "p". At most 29 characters are kept.
  for (unsigned int cPos = start; cPos <= end && i < 30; cPos++) {
    const char ch = styler[cPos];
    if (ch != '<' && ch != '/')
      withSpace[i++] = caseSensitive ? ch : static_cast<char>(LowerCase(static_cast<unsigned char>(ch)));
  }
  withSpace[i] = ' ';
  withSpace[i + 1] = '\0';
  // Elements without content do not fold in HTML.
  tagDontFold = !isXml && i > 1 &&
                std::strstr(" area base basefont br col command embed frame hr img input isindex keygen link meta "
                            "param source track wbr ",
                            withSpace) != nullptr;
  // Puts the end of the string in place of the trailing blank, because s is now compared as a bare
  // name.
  withSpace[i] = '\0';

  // With an empty keyword list each name counts as known, except one that starts with "!".
  int chAttr = JARNEL_HTML_TAGUNKNOWN;
  if (s[0] == '!')
    chAttr = JARNEL_HTML_SGML_DEFAULT;
  else if (keywords.Length() == 0 || keywords.InList(s))
    chAttr = JARNEL_HTML_TAG;
  styler.ColourTo(end, chAttr);
  if (chAttr == JARNEL_HTML_TAG) {
    if (allowScripts && !std::strcmp(s, "script")) {
      // A script tag closed by "/>" holds no script.
      bool isSelfClose = false;
      // Looks ahead for "/>" before the first ">", over no more than about a hundred characters. A
      // longer tag is taken as one that has content.
      for (unsigned int cPos = end; cPos <= end + 100; cPos++) {
        const char ch = styler.SafeGetCharAt(static_cast<int>(cPos), '\0');
        if (ch == '\0' || ch == '>')
          break;
        if (ch == '/' && styler.SafeGetCharAt(static_cast<int>(cPos) + 1, '\0') == '>') {
          isSelfClose = true;
          break;
        }
      }
      if (!isSelfClose)
        chAttr = JARNEL_HTML_SCRIPT;
    } else if (!isXml && !std::strcmp(s, "comment")) {
      chAttr = JARNEL_HTML_COMMENT;
    }
  }
  return chAttr;
}

// The name is lowered before the lookup, so the list has to be in lower case. An empty list makes
// each attribute known.
void ClassifyAttribHTML(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler) {
  int chAttr = JARNEL_HTML_ATTRIBUTEUNKNOWN;
  if (IsNumber(styler, start)) {
    chAttr = JARNEL_HTML_NUMBER;
  } else {
    char s[100];
    GetTextSegment(styler, start, end, s, sizeof(s));
    if (keywords.Length() == 0 || keywords.InList(s))
      chAttr = JARNEL_HTML_ATTRIBUTE;
  }
  styler.ColourTo(end, chAttr);
}

// The lookup keeps the case. A word is a number if it starts with a digit, or with a dot and a
// digit as in ".5"; a lone "." is not one.
void ClassifyWordHTJS(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler,
                      ScriptMode inScriptType) {
  char s[30 + 1];
  GetWord(styler, start, end, s, sizeof(s));
  int chAttr = JARNEL_HTML_JS_WORD;
  if (IsADigit(static_cast<unsigned char>(s[0])) || (s[0] == '.' && IsADigit(static_cast<unsigned char>(s[1]))))
    chAttr = JARNEL_HTML_JS_NUMBER;
  else if (keywords.InList(s))
    chAttr = JARNEL_HTML_JS_KEYWORD;
  styler.ColourTo(end, StatePrintForState(chAttr, inScriptType));
}

// Returns the state to go on in. "Rem" is lowered, found as "rem" and gives the comment state, so
// the rest of the line becomes a comment; other words give the default state.
int ClassifyWordHTVB(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler,
                     ScriptMode inScriptType) {
  int chAttr = JARNEL_HTML_VBS_IDENTIFIER;
  const int first = static_cast<unsigned char>(styler[start]);
  if (IsADigit(first) || first == '.') {
    chAttr = JARNEL_HTML_VBS_NUMBER;
  } else {
    char s[100];
    GetTextSegment(styler, start, end, s, sizeof(s));
    if (keywords.InList(s))
      chAttr = std::strcmp(s, "rem") ? JARNEL_HTML_VBS_WORD : JARNEL_HTML_VBS_COMMENTLINE;
  }
  styler.ColourTo(end, StatePrintForState(chAttr, inScriptType));
  return chAttr == JARNEL_HTML_VBS_COMMENTLINE ? JARNEL_HTML_VBS_COMMENTLINE : JARNEL_HTML_VBS_DEFAULT;
}

// The word before decides first: in "def run" the lookup of "def" leaves it in prevWord, and "run"
// is then coloured as a function name without being looked up.
void ClassifyWordHTPy(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler, char *prevWord,
                      ScriptMode inScriptType, bool isMako) {
  char s[30 + 1];
  GetWord(styler, start, end, s, sizeof(s));
  int chAttr = JARNEL_HTML_PY_IDENTIFIER;
  if (!std::strcmp(prevWord, "class"))
    chAttr = JARNEL_HTML_PY_CLASSNAME;
  else if (!std::strcmp(prevWord, "def"))
    chAttr = JARNEL_HTML_PY_DEFNAME;
  else if (IsADigit(static_cast<unsigned char>(s[0])))
    chAttr = JARNEL_HTML_PY_NUMBER;
  else if (keywords.InList(s))
    chAttr = JARNEL_HTML_PY_WORD;
  else if (isMako && !std::strcmp(s, "block"))
    chAttr = JARNEL_HTML_PY_WORD;
  styler.ColourTo(end, StatePrintForState(chAttr, inScriptType));
  // At most 30 characters are copied, well within the caller's buffer. This must come last, as the
  // tests above need the old value.
  std::strcpy(prevWord, s);
}

void ClassifyWordHTPHP(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler) {
  int chAttr = JARNEL_HTML_PHP_DEFAULT;
  const int first = static_cast<unsigned char>(styler[start]);
  // The second character is read only if it belongs to the word; a lone "." gives 0 here and is no
  // number.
  const int second = start + 1 <= end ? static_cast<unsigned char>(styler[start + 1]) : 0;
  if (IsADigit(first) || (first == '.' && IsADigit(second))) {
    chAttr = JARNEL_HTML_PHP_NUMBER;
  } else {
    char s[100];
    GetTextSegment(styler, start, end, s, sizeof(s));
    if (keywords.InList(s))
      chAttr = JARNEL_HTML_PHP_WORD;
  }
  styler.ColourTo(end, chAttr);
}

// Unlike the HTML names, the text is compared with its case kept.
bool IsWordHSGML(unsigned int start, unsigned int end, const WordList &keywords, Accessor &styler) {
  char s[30 + 1];
  GetWord(styler, start, end, s, sizeof(s));
  return keywords.InList(s);
}

// Called with the position after "<!", so the full mark is "<![CDATA[".
bool IsWordCdata(unsigned int start, Accessor &styler) {
  return styler.Match(static_cast<int>(start), "[CDATA[");
}

// Colours and folds in one pass. Each character goes first through the folding rules, then through
// a chain of tests for marks that open or close blocks, and only then to the rule of the current
// state. A branch that handles a mark mostly ends in continue, with state, scriptLanguage and
// inScriptType set together; a change to one of them usually needs the others.
void ColouriseHyperTextDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler,
                           bool isXml, bool isPhpScript) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];
  const WordList &keywords5 = *keywordlists[4];
  const WordList &keywords6 = *keywordlists[5];

  char prevWord[200] = "";
  char phpStringDelimiter[phpDelimiterSize] = "";
  char makoBlockType[200] = "";
  char djangoBlockType[2] = "";
  bool makoComment = false;
  int makoCommentState = JARNEL_HTML_DEFAULT;

  // The level of a line comes from the line before, which a change after it
  // leaves settled: restart one line earlier, as the folders do.
  if (startPos > 0) {
    const int line = styler.LineFromPosition(static_cast<int>(startPos));
    if (line > 0) {
      // The length grows by as much as the start moves back, so the end of the range stays where
      // it was.
      const unsigned int back = styler.LineStart(line - 1);
      length += startPos - back;
      startPos = back;
      initStyle = startPos > 0 ? static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)) : 0;
    }
  }
  // The internal state is always the client one; inScriptType, read from the line state below,
  // says whether it is printed with a server style.
  int state = StateForPrintState(initStyle);

  // Goes back a line at a time while the style before the start is of one
  // kind, and gives the state that the text before the new start leaves.
  const auto backUpOverLinesOf = [&](bool (*kind)(int)) {
    while (startPos > 0 && kind(static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)))) {
      const unsigned int backLineStart = styler.LineStart(styler.LineFromPosition(static_cast<int>(startPos) - 1));
      length += startPos - backLineStart;
      startPos = backLineStart;
    }
    return startPos > 0 ? StateForPrintState(static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)))
                        : static_cast<int>(JARNEL_HTML_DEFAULT);
  };
  // Inside a tag the tag may be a script tag: re-read from the start of the
  // line where the tag began, so that language attributes are seen.  That
  // line starts in the state the text before leaves, which is not always
  // the default (an SGML declaration may run over line ends).
  if (InTagState(state))
    state = backUpOverLinesOf(InTagState);
  // An SGML declaration is re-read from the start of the line where it
  // began: a token in it that ends at a line end gives the line end its
  // style, which is then not the state after it.
  if (IsSgmlState(state))
    state = backUpOverLinesOf(IsSgmlState);
  // A string can be a here-document, whose delimiter must be read again:
  // re-read from the start of the line where the string began.
  if (IsPHPStringState(state)) {
    // Both tests are needed: the first leaves the string, the second goes on to the start of that
    // line, where "<<<" and its identifier can be read again.
    while (startPos > 0 && (IsPHPStringState(StateForPrintState(
                                static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)))) ||
                            !IsLineEnd(static_cast<unsigned char>(styler[startPos - 1])))) {
      startPos--;
      length++;
    }
    state = startPos > 0
                ? StateForPrintState(static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)))
                : JARNEL_HTML_DEFAULT;
  }
  // A pure PHP file has no opening "<?php" that could start the language.
  if (isPhpScript && startPos == 0)
    state = JARNEL_HTML_PHP_DEFAULT;
  // A regular expression ends at its line end, which it takes along.
  if (state == JARNEL_HTML_JS_REGEX && startPos > 0 && IsLineEnd(static_cast<unsigned char>(styler[startPos - 1])))
    state = JARNEL_HTML_JS_DEFAULT;
  styler.StartAt(startPos, static_cast<char>(0xff));

  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int lineState;
  if (lineCurrent > 0) {
    lineState = styler.GetLineState(lineCurrent - 1);
  } else {
    // There is no line before the first one, so the defaults are packed as a line state:
    // JavaScript for client scripts and the property's language for server blocks. With JavaScript
    // for both the value is (1 << 8) | (1 << 4), or 272.
    lineState = eScriptJS << 8;
    lineState |= (styler.GetPropertyInt("asp.default.language", eScriptJS) & 0x0F) << 4;
  }
  const bool isMako = styler.GetPropertyInt("lexer.html.mako", 0) != 0;
  ScriptMode inScriptType = static_cast<ScriptMode>(lineState & 0x03);
  bool tagOpened = (lineState >> 2) & 0x01;
  bool tagClosing = (lineState >> 3) & 0x01;
  bool tagDontFold = false;
  ScriptType aspScript = static_cast<ScriptType>((lineState >> 4) & 0x0F);
  ScriptType clientScript = static_cast<ScriptType>((lineState >> 8) & 0x0F);
  int beforePreProc = (lineState >> 12) & 0xFF;
  // An unclosed string that had reached the line end before the line's
  // text ended there; one that reached it only there goes on to that text.
  if (lineCurrent > 0 && ((lineState >> 29) & 1) && IsLineEnd(static_cast<unsigned char>(styler[startPos - 1])) &&
      !IsLineEnd(static_cast<unsigned char>(styler.SafeGetCharAt(static_cast<int>(startPos))))) {
    if (state == JARNEL_HTML_JS_STRINGEOL)
      state = JARNEL_HTML_JS_DEFAULT;
    else if (state == JARNEL_HTML_VBS_STRINGEOL)
      state = JARNEL_HTML_VBS_DEFAULT;
  }

  // A template comment line outside template blocks leaves the document as
  // it was.
  if (isMako && inScriptType == eHtml && state == JARNEL_HTML_PY_COMMENTLINE)
    state = JARNEL_HTML_DEFAULT;
  ScriptType scriptLanguage = ScriptOfState(state);
  // A tag whose name starts with "!" leaves the text in SGML styles without
  // a declaration to end at ">": the language at the line end tells which.
  if (lineCurrent > 0)
    scriptLanguage = static_cast<ScriptType>((lineState >> 20) & 0x0F);
  if (inScriptType == eNonHtmlScript && state == JARNEL_HTML_COMMENT)
    scriptLanguage = eScriptComment;
  // A server comment or directive carries on in its block.
  if ((inScriptType == eNonHtmlPreProc || inScriptType == eNonHtmlScriptPreProc) &&
      (state == JARNEL_HTML_XCCOMMENT || state == JARNEL_HTML_ASPAT))
    scriptLanguage = eScriptVBS;
  // So does the code of a server block, whatever its language: "<%" sets
  // the language code to VBScript for the whole block.
  if ((inScriptType == eNonHtmlPreProc || inScriptType == eNonHtmlScriptPreProc) && startPos > 0) {
    // A style that StateForPrintState changes is a server style, which shows that the text before
    // belongs to a server block.
    const int printed = static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1));
    if (printed != StateForPrintState(printed))
      scriptLanguage = eScriptVBS;
  }
  // The language to go back to after a server block, as the line before
  // left it.
  ScriptType beforeLanguage =
      lineCurrent > 0 ? static_cast<ScriptType>((lineState >> 25) & 0x0F) : ScriptOfState(beforePreProc);

  const bool foldHTML = styler.GetPropertyInt("fold.html", 0) != 0;
  // Levels are written only if both properties are set; the preprocessor option alone just moves
  // the counter.
  const bool fold = foldHTML && styler.GetPropertyInt("fold", 0) != 0;
  const bool foldHTMLPreprocessor = foldHTML && styler.GetPropertyInt("fold.html.preprocessor", 1) != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldComment = fold && styler.GetPropertyInt("fold.hypertext.comment", 0) != 0;
  const bool foldHeredoc = fold && styler.GetPropertyInt("fold.hypertext.heredoc", 0) != 0;
  const bool caseSensitive = styler.GetPropertyInt("html.tags.case.sensitive", 0) != 0;
  const bool allowScripts = styler.GetPropertyInt("lexer.xml.allow.scripts", 1) != 0;
  const bool isDjango = styler.GetPropertyInt("lexer.html.django", 0) != 0;

  const CharacterSet setHTMLWord(CharacterSet::setAlphaNum, ".-_:!#", 0x80, true);
  const CharacterSet setTagContinue(CharacterSet::setAlphaNum, ".-_:!#[", 0x80, true);
  const CharacterSet setAttributeContinue(CharacterSet::setAlphaNum, ".-_:!#/", 0x80, true);
  // A "/" starts a regular expression only after one of these. In "x = /a/" the last character
  // before it is "=", in "a / b" it is "a", and that "/" is an operator.
  const CharacterSet setOKBeforeJSRE(CharacterSet::setNone, "(=,");

  // The level of the first line was stored when the line before it was folded. A stored value
  // below the base is raised to it.
  int levelPrev = std::max(styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK,
                           static_cast<int>(GTK_JARNEL_FOLD_LEVEL_BASE));
  int levelCurrent = levelPrev;
  int visibleChars = 0;
  int lineStartVisibleChars = 0;

  // The history starts with blanks, so a rule that needs two or three characters in a row cannot
  // be met by text before the start.
  int chPrev = ' ';
  int ch = ' ';
  int chPrevNonWhite = ' ';
  // Whether a "/" may start a JavaScript regular expression carries over
  // line ends, as the last character other than a blank before it.
  if (lineCurrent > 0 && ((lineState >> 24) & 1))
    chPrevNonWhite = ',';

  styler.StartSegment(startPos);
  const int lengthDoc = static_cast<int>(startPos) + length;
  // Styles through pos, never past the end of the range.
  auto colourTo = [&](int pos, int style) {
    // Many rules colour one or two characters ahead, which could pass the end of the range when a
    // mark is cut by it.
    styler.ColourTo(static_cast<unsigned int>(std::min(pos, lengthDoc - 1)), style);
  };
  // Moves over the character after a backslash unless it ends the line.
  auto skipEscaped = [&](int &i, int chNext) {
    if (!IsLineEnd(chNext) && i + 1 < lengthDoc)
      i++;
  };
  auto writeLineState = [&](int line) {
    // Layout from the low end: 2 bits of mode, tagOpened, tagClosing, 4 bits each for aspScript
    // and clientScript, 8 for beforePreProc, 4 for scriptLanguage, the regular-expression bit, 4
    // for beforeLanguage and the string bit at 29. The unpacking at the top must shift by the same
    // amounts.
    int bits = (inScriptType & 0x03) | ((tagOpened ? 1 : 0) << 2) | ((tagClosing ? 1 : 0) << 3);
    bits |= ((aspScript & 0x0F) << 4) | ((clientScript & 0x0F) << 8) | ((beforePreProc & 0xFF) << 12);
    bits |= (scriptLanguage & 0x0F) << 20;
    // What the next line's start needs of what came before: whether a "/"
    // may start a regular expression, the language to go back to after a
    // server block, and whether an unclosed string reached this line end
    // before it.
    bits |= (setOKBeforeJSRE.Contains(chPrevNonWhite) ? 1 : 0) << 24;
    bits |= (beforeLanguage & 0x0F) << 25;
    bits |= (state == JARNEL_HTML_JS_STRINGEOL || state == JARNEL_HTML_VBS_STRINGEOL ? 1 : 0) << 29;
    styler.SetLineState(line, bits);
  };
  auto endTag = [&](int i) {
    // Colours the ">" with the tag. In a script element the mode was set when the name was read,
    // so the state changes here to the start of that language.
    colourTo(i, JARNEL_HTML_TAG);
    state = inScriptType == eNonHtmlScript ? StateForScript(scriptLanguage) : JARNEL_HTML_DEFAULT;
    tagOpened = false;
    if (!tagDontFold)
      levelCurrent += tagClosing ? -1 : 1;
    // Cleared only after the level was changed by it: "<p>" adds one, "</p>" takes one off, and
    // "<br>" does neither in HTML.
    tagClosing = false;
  };

  for (int i = static_cast<int>(startPos); i < lengthDoc; i++) {
    // The history is taken from ch, not from the text. A rule that moves i on must therefore leave
    // in ch the character which the next turn should see as the one before.
    const int chPrev2 = chPrev;
    chPrev = ch;
    if (!IsASpace(ch) && state != JARNEL_HTML_JS_COMMENT && state != JARNEL_HTML_JS_COMMENTLINE &&
        state != JARNEL_HTML_JS_COMMENTDOC)
      chPrevNonWhite = ch;
    ch = static_cast<unsigned char>(styler[i]);
    int chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
    const int chNext2 = static_cast<unsigned char>(styler.SafeGetCharAt(i + 2));

    // A double-byte character is passed over as a whole, because its second byte may have the
    // value of a quote, a backslash or another mark.
    if (styler.IsLeadByte(static_cast<char>(ch)) && i + 1 < lengthDoc && !IsLineEnd(chNext)) {
      chPrev = ' ';
      i += 1;
      continue;
    }

    // There are two counters: this one decides whether a line folds as blank, the next one tells a
    // template whether "%" is the first visible character of its line.
    if ((!IsASpace(ch) || !foldCompact) && fold)
      visibleChars++;
    if (!IsASpace(ch))
      lineStartVisibleChars++;

    // Taken before the rules change the state: it is the style for the text up to this character.
    int StateToPrint = StatePrintForState(state, inScriptType);

    // Script folding.
    switch (scriptLanguage) {
    // Braces count only outside strings and comments. Server blocks carry the VBScript code as
    // their language and so do not come here.
    case eScriptJS:
    case eScriptPHP:
      if (state != JARNEL_HTML_PHP_COMMENT && state != JARNEL_HTML_PHP_COMMENTLINE && state != JARNEL_HTML_JS_COMMENT &&
          state != JARNEL_HTML_JS_COMMENTLINE && state != JARNEL_HTML_JS_COMMENTDOC && !IsStringState(state)) {
        if (ch == '#') {
          int j = i + 1;
          while (j < lengthDoc && IsASpaceOrTab(static_cast<unsigned char>(styler.SafeGetCharAt(j))))
            j++;
          // "end" covers both "#endregion" and "#endif". Blanks after the "#" were skipped, so "#
          // region" counts as well.
          if (styler.Match(j, "region") || styler.Match(j, "if"))
            levelCurrent++;
          else if (styler.Match(j, "end"))
            levelCurrent--;
        } else if (ch == '{' || ch == '}' || (foldComment && ch == '/' && chNext == '*')) {
          levelCurrent += (ch == '{' || ch == '/') ? 1 : -1;
        }
      } else if ((state == JARNEL_HTML_PHP_COMMENT || state == JARNEL_HTML_JS_COMMENT) && foldComment && ch == '*' &&
                 chNext == '/') {
        levelCurrent--;
      }
      break;
    case eScriptPython:
      if (state != JARNEL_HTML_PY_COMMENTLINE && !isMako) {
        // A colon as the last character of a line opens a block. The drop back is found from the
        // indentation of the following line.
        if (ch == ':' && (chNext == '\n' || (chNext == '\r' && chNext2 == '\n'))) {
          levelCurrent++;
        } else if (ch == '\n' && !(chNext == '\r' && chNext2 == '\n') && chNext != '\n') {
          // Each level counts eight columns of the next line's indentation.
          int findLevel = (levelCurrent & ~GTK_JARNEL_FOLD_LEVEL_BASE) * 8;
          // At depth 2 findLevel starts at 16. If the next line is indented by 8 blanks, 8 remain
          // and one level is dropped; a tab counts as eight blanks.
          for (int j = 0; findLevel > 0; j++) {
            const char chTmp = styler.SafeGetCharAt(i + j + 1);
            if (chTmp == '\t')
              findLevel -= 8;
            else if (chTmp == ' ')
              findLevel--;
            else
              break;
          }
          if (findLevel > 0) {
            levelCurrent -= findLevel / 8;
            // An indentation between two steps also closes a level: with depth 2 and 12 blanks, 4
            // remain, 4 / 8 is 0, and the remainder takes one off.
            if (findLevel % 8)
              levelCurrent--;
          }
        }
      }
      break;
    default:
      break;
    }

    // In CR LF only the LF gets here, so a line is closed once.
    if ((ch == '\r' && chNext != '\n') || ch == '\n') {
      if (fold) {
        // Unmatched closers never take the level below the base.
        if (levelCurrent < GTK_JARNEL_FOLD_LEVEL_BASE)
          levelCurrent = GTK_JARNEL_FOLD_LEVEL_BASE;
        // A line carries the depth at its start. If the depth at its end is greater, it is the
        // header of what follows.
        int lev = levelPrev;
        if (visibleChars == 0)
          lev |= GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
        if (levelCurrent > levelPrev && visibleChars > 0)
          lev |= GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
        styler.SetLevel(lineCurrent, lev);
        visibleChars = 0;
        levelPrev = levelCurrent;
      }
      // Done before the state's rule sees this character. With CR LF the CR has already turned an
      // unclosed string into STRINGEOL, so the bit is set; with a lone LF the state is still the
      // string and the bit stays clear.
      writeLineState(lineCurrent);
      lineCurrent++;
      lineStartVisibleChars = 0;
    }

    // Template comment lines.
    if (isMako && ch == '#' && chNext == '#' && !makoComment) {
      // The state is saved because the rules below go on running over the text of the comment and
      // may change it.
      makoComment = true;
      makoCommentState = state;
    } else if (isMako && makoComment && IsLineEnd(ch)) {
      makoComment = false;
      colourTo(i, JARNEL_HTML_PY_COMMENTLINE);
      // Inside a template block the line ends in Python; outside it the
      // document carries on as it was.
      state = scriptLanguage == eScriptPython ? JARNEL_HTML_PY_DEFAULT : makoCommentState;
    }

    if (IsLineEnd(ch) && (!isMako || std::strcmp(makoBlockType, "%") != 0)) {
      // A line end goes straight to the state's own rule.
    } else if (inScriptType == eNonHtmlScript && ch == '<' && chNext == '/') {
      // The end of a client script element.
      bool embedded = false;
      // In strings and most comments "</" is ordinary text and does not end the element.
      switch (state) {
      case JARNEL_HTML_DOUBLESTRING:
      case JARNEL_HTML_SINGLESTRING:
      case JARNEL_HTML_JS_COMMENT:
      case JARNEL_HTML_JS_COMMENTDOC:
      case JARNEL_HTML_VBS_COMMENTLINE:
      case JARNEL_HTML_ASPVBS_COMMENTLINE:
      case JARNEL_HTML_JS_DOUBLESTRING:
      case JARNEL_HTML_JS_SINGLESTRING:
      case JARNEL_HTML_JS_REGEX:
      case JARNEL_HTML_VBS_STRING:
      case JARNEL_HTML_ASPVBS_STRING:
      case JARNEL_HTML_PY_STRING:
      case JARNEL_HTML_PY_TRIPLE:
      case JARNEL_HTML_PY_TRIPLEDOUBLE:
      case JARNEL_HTML_PHP_HSTRING:
      case JARNEL_HTML_PHP_SIMPLESTRING:
      case JARNEL_HTML_PHP_COMMENT:
      case JARNEL_HTML_PHP_COMMENTLINE:
        embedded = true;
        break;
      default:
        break;
      }
      if (!embedded) {
        // In most states any "</" ends the script. A JavaScript line comment and XML need
        // "</script", and a comment element needs "</comment", compared without regard to case.
        bool ends = true;
        const char *tag = (state == JARNEL_HTML_JS_COMMENTLINE || isXml) ? "script"
                          : state == JARNEL_HTML_COMMENT                 ? "comment"
                                                                         : nullptr;
        if (tag) {
          for (int j = 0; tag[j]; j++) {
            if (tag[j] != LowerCase(static_cast<unsigned char>(styler.SafeGetCharAt(i + 2 + j)))) {
              ends = false;
              break;
            }
          }
        }
        if (ends) {
          colourTo(i - 1, StateToPrint);
          // The "<" stays in the open run, so the closing tag's name is later classified from
          // there.
          state = JARNEL_HTML_TAGUNKNOWN;
          inScriptType = eHtml;
          scriptLanguage = eScriptNone;
          // The language named by one script element does not carry over to the next; that starts
          // from JavaScript again.
          clientScript = eScriptJS;
          i += 1;
          ch = '/';
          visibleChars += 2;
          // Has endTag take a level off when the ">" is reached.
          tagClosing = true;
          tagOpened = true;
          continue;
        }
      }
    } else if (state != JARNEL_HTML_ASPAT && !IsPHPStringState(state) && state != JARNEL_HTML_PHP_COMMENT &&
               state != JARNEL_HTML_PHP_COMMENTLINE && ch == '<' && chNext == '?' && !IsScriptCommentState(state)) {
      // A processing-instruction block: PHP, or an XML declaration.
      beforeLanguage = scriptLanguage;
      // Reads the five characters after "<?". "php" and "xml" decide for themselves; for other
      // text the kind of document does.
      scriptLanguage = ScriptIndicator(styler, i + 2, i + 6, isXml ? eScriptXML : eScriptPHP);
      if (scriptLanguage != eScriptPHP && IsStringState(state))
        continue;
      colourTo(i - 1, StateToPrint);
      // The state to return to at the "?>". It is also packed in the line state, so the return
      // works if a later run starts inside the block.
      beforePreProc = state;
      i++;
      visibleChars++;
      // At this point i is on the "?", and a following "php" in any case is made part of the
      // opening mark: three more characters, up to the last "p".
      if (LowerCase(static_cast<unsigned char>(styler.SafeGetCharAt(i + 1))) == 'p' &&
          LowerCase(static_cast<unsigned char>(styler.SafeGetCharAt(i + 2))) == 'h' &&
          LowerCase(static_cast<unsigned char>(styler.SafeGetCharAt(i + 3))) == 'p' && i + 3 < lengthDoc) {
        i += 3;
        visibleChars += 3;
      }
      colourTo(i, scriptLanguage == eScriptXML ? JARNEL_HTML_XMLSTART : JARNEL_HTML_QUESTION);
      state = StateForScript(scriptLanguage);
      // Remembers whether the block stands inside a client script, because its end has to restore
      // that mode.
      inScriptType = inScriptType == eNonHtmlScript ? eNonHtmlScriptPreProc : eNonHtmlPreProc;
      // The end of the block has the same test, so openings and closings balance.
      if (foldHTMLPreprocessor && scriptLanguage != eScriptXML)
        levelCurrent++;
      // The cursor has moved, so ch is read again to become the right chPrev of the next turn.
      ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
      continue;
    } else if (isMako && scriptLanguage == eScriptNone &&
               ((ch == '<' && chNext == '%') || (lineStartVisibleChars == 1 && ch == '%') ||
                (lineStartVisibleChars == 1 && ch == '/' && chNext == '%') || (ch == '$' && chNext == '{') ||
                (ch == '<' && chNext == '/' && chNext2 == '%'))) {
      // The start of a template block.
      if (ch == '%' || ch == '/')
        std::strcpy(makoBlockType, "%");
      else if (ch == '$')
        std::strcpy(makoBlockType, "{");
      else if (chNext == '/')
        GetNextWord(styler, i + 3, makoBlockType, sizeof(makoBlockType));
      else
        GetNextWord(styler, i + 2, makoBlockType, sizeof(makoBlockType));
      // The type stored just above tells IsMakoBlockEnd what will close this block. The text
      // before the mark is coloured in the old state before that state is replaced.
      colourTo(i - 1, StateToPrint);
      beforePreProc = state;
      inScriptType = inScriptType == eNonHtmlScript ? eNonHtmlScriptPreProc : eNonHtmlPreProc;
      // Moves to the last character of the mark: two further for "</%", one for "<%", "${" and
      // "/%", none for a "%" at the start of a line.
      if (chNext == '/') {
        i += 2;
        visibleChars += 2;
      } else if (ch != '%') {
        i++;
        visibleChars++;
      }
      state = JARNEL_HTML_PY_START;
      scriptLanguage = eScriptPython;
      colourTo(i, JARNEL_HTML_ASP);
      if (ch == '<') {
        // From the "%" the length of the name leads to its last letter. The name is coloured at
        // once, as a Python keyword if it is in that list.
        const int wordLength = static_cast<int>(std::strlen(makoBlockType));
        i += wordLength;
        visibleChars += wordLength;
        colourTo(i, keywords4.InList(makoBlockType) ? JARNEL_HTML_PY_WORD : JARNEL_HTML_TAGUNKNOWN);
      }
      ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
      continue;
    } else if (isDjango && state != JARNEL_HTML_COMMENT && ch == '{' && chNext == '#') {
      // A template comment.
      colourTo(i - 1, StateToPrint);
      beforePreProc = state;
      beforeLanguage = scriptLanguage;
      inScriptType = inScriptType == eNonHtmlScript ? eNonHtmlScriptPreProc : eNonHtmlPreProc;
      i += 1;
      visibleChars += 1;
      // This language code keeps "-->" from ending the comment; only "#}" does.
      scriptLanguage = eScriptComment;
      state = JARNEL_HTML_COMMENT;
      colourTo(i, JARNEL_HTML_ASP);
      ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
      continue;
    } else if (isDjango && state == JARNEL_HTML_COMMENT && ch == '#' && chNext == '}') {
      colourTo(i - 1, StateToPrint);
      i += 1;
      visibleChars += 1;
      colourTo(i, JARNEL_HTML_ASP);
      // Goes back to the state and language saved at "{#", so a comment inside a tag or a script
      // leaves them as they were.
      state = beforePreProc;
      inScriptType = inScriptType == eNonHtmlScriptPreProc ? eNonHtmlScript : eHtml;
      scriptLanguage = beforeLanguage;
      ch = '}';
      continue;
    } else if (isDjango && scriptLanguage != eScriptPython && ch == '{' && (chNext == '%' || chNext == '{')) {
      // The start of a template block.
      std::strcpy(djangoBlockType, chNext == '%' ? "%" : "{");
      colourTo(i - 1, StateToPrint);
      beforePreProc = state;
      inScriptType = inScriptType == eNonHtmlScript ? eNonHtmlScriptPreProc : eNonHtmlPreProc;
      i += 1;
      visibleChars += 1;
      state = JARNEL_HTML_PY_START;
      // Saved before the language is replaced by Python; the end of the block puts it back.
      beforeLanguage = scriptLanguage;
      scriptLanguage = eScriptPython;
      colourTo(i, JARNEL_HTML_ASP);
      ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
      continue;
    } else if (!isMako && !isDjango && !IsCommentASPState(state) && ch == '<' && chNext == '%' &&
               !IsPHPStringState(state)) {
      // A server block; the language in force comes back at its end.
      colourTo(i - 1, StateToPrint);
      // State and language are saved together: a block may stand in the middle of an attribute
      // value or a client script, which then goes on after "%>".
      beforePreProc = state;
      beforeLanguage = scriptLanguage;
      inScriptType = inScriptType == eNonHtmlScript ? eNonHtmlScriptPreProc : eNonHtmlPreProc;
      // Tells four forms apart: "<%@" for a directive, "<%--" for a comment, "<%=" for an
      // expression and "<%" for code. The longer marks are tested first because the last one fits
      // them all.
      if (chNext2 == '@') {
        i += 2;
        visibleChars += 2;
        // When the directive ends, its text goes to ScriptIndicator, and the result in aspScript
        // sets the language of the server blocks that follow.
        state = JARNEL_HTML_ASPAT;
      } else if (chNext2 == '-' && styler.SafeGetCharAt(i + 3) == '-') {
        i += 3;
        visibleChars += 3;
        state = JARNEL_HTML_XCCOMMENT;
      } else {
        if (chNext2 == '=') {
          i += 2;
          visibleChars += 2;
        } else {
          i++;
          visibleChars++;
        }
        // The real language of the code is in the state alone; scriptLanguage gets one fixed code
        // for each kind of server block.
        state = StateForScript(aspScript);
      }
      scriptLanguage = eScriptVBS;
      colourTo(i, JARNEL_HTML_ASP);
      if (foldHTMLPreprocessor)
        levelCurrent++;
      ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
      continue;
    } else if ((scriptLanguage == eScriptNone || scriptLanguage == eScriptXML) && chPrev == '<' && ch == '!' &&
               StateToPrint != JARNEL_HTML_CDATA && StateToPrint != JARNEL_HTML_COMMENT &&
               StateToPrint != JARNEL_HTML_SGML_COMMENT && !IsScriptCommentState(StateToPrint)) {
      // A comment, a CDATA section or an SGML declaration.
      beforePreProc = state;
      // The test is made on the "!", so the run before ends two characters back and the "<"
      // belongs to the new mark.
      colourTo(i - 2, StateToPrint);
      if (chNext == '-' && chNext2 == '-') {
        state = JARNEL_HTML_COMMENT;
        // Covers "<!--" as a whole. Only one "-" goes into the history, so "<!-->" does not close
        // the comment it has just opened.
        colourTo(i + 2, JARNEL_HTML_COMMENT);
        i += 2;
        ch = '-';
      } else if (IsWordCdata(i + 1, styler)) {
        state = JARNEL_HTML_CDATA;
      } else {
        // Anything else after "<!" is a declaration: the mark gets the SGML style and the word
        // that follows is read as its command.
        colourTo(i, JARNEL_HTML_SGML_DEFAULT);
        scriptLanguage = eScriptSGML;
        state = JARNEL_HTML_SGML_COMMAND;
      }
      // Comments and CDATA sections add a level whatever the preprocessor option says, because
      // their own end rules take it off without asking for it.
      if (foldHTMLPreprocessor || state == JARNEL_HTML_COMMENT || state == JARNEL_HTML_CDATA)
        levelCurrent++;
      continue;
    } else if (isMako && (inScriptType == eNonHtmlPreProc || inScriptType == eNonHtmlScriptPreProc) &&
               scriptLanguage != eScriptNone && StateAllowsTermination(state) &&
               IsMakoBlockEnd(ch, chNext, makoBlockType)) {
      // The end of a template block.
      if (state == JARNEL_HTML_PY_WORD)
        ClassifyWordHTPy(styler.GetStartSegment(), i - 1, keywords4, styler, prevWord, inScriptType, isMako);
      else
        colourTo(i - 1, StateToPrint);
      if (makoBlockType[0] != '%' && makoBlockType[0] != '{' && ch != '>') {
        i++;
        visibleChars++;
      } else if (makoBlockType[0] == '%' && ch == '/') {
        i++;
        visibleChars++;
      }
      if (makoBlockType[0] != '%' || ch == '/')
        colourTo(i, JARNEL_HTML_ASP);
      state = beforePreProc;
      inScriptType = inScriptType == eNonHtmlScriptPreProc ? eNonHtmlScript : eHtml;
      scriptLanguage = eScriptNone;
      ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
      if (!IsLineEnd(ch))
        continue;
      // A "%" line ended by its line end: the line end belongs to what
      // follows, and so does the state recorded for the line.
      colourTo(i, StatePrintForState(state, inScriptType));
      // The line's state was already written, and lineCurrent moved on, before the block was found
      // to end here. It is written again for the line before with the restored state; the test
      // picks the last character of a CR LF.
      if (ch == '\n' || chNext != '\n')
        writeLineState(lineCurrent - 1);
    } else if (isDjango && (inScriptType == eNonHtmlPreProc || inScriptType == eNonHtmlScriptPreProc) &&
               scriptLanguage != eScriptNone && StateAllowsTermination(state) &&
               IsDjangoBlockEnd(ch, chNext, djangoBlockType)) {
      // A word that touches the end mark has not been classified yet, as nothing after it ended
      // it.
      if (state == JARNEL_HTML_PY_WORD)
        ClassifyWordHTPy(styler.GetStartSegment(), i - 1, keywords4, styler, prevWord, inScriptType, isMako);
      else
        colourTo(i - 1, StateToPrint);
      // Both "%}" and "}}" are two characters long.
      i += 1;
      visibleChars += 1;
      colourTo(i, JARNEL_HTML_ASP);
      state = beforePreProc;
      inScriptType = inScriptType == eNonHtmlScriptPreProc ? eNonHtmlScript : eHtml;
      scriptLanguage = beforeLanguage;
      ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
      continue;
    } else if ((!isMako && !isDjango && (inScriptType == eNonHtmlPreProc || inScriptType == eNonHtmlScriptPreProc) &&
                scriptLanguage != eScriptNone && StateAllowsTermination(state) && (ch == '%' || ch == '?') &&
                chNext == '>') ||
               (scriptLanguage == eScriptSGML && ch == '>' && state != JARNEL_HTML_SGML_COMMENT)) {
      // The end of a server block, a PHP block or an SGML declaration.
      if (state == JARNEL_HTML_ASPAT)
        aspScript = ScriptIndicator(styler, styler.GetStartSegment(), i - 1, aspScript);
      // A word touching the mark, as in "<%=total%>", is still open and has to go through its own
      // language's keyword list.
      switch (state) {
      case JARNEL_HTML_JS_WORD:
        ClassifyWordHTJS(styler.GetStartSegment(), i - 1, keywords2, styler, inScriptType);
        break;
      case JARNEL_HTML_VBS_WORD:
        ClassifyWordHTVB(styler.GetStartSegment(), i - 1, keywords3, styler, inScriptType);
        break;
      case JARNEL_HTML_PY_WORD:
        ClassifyWordHTPy(styler.GetStartSegment(), i - 1, keywords4, styler, prevWord, inScriptType, isMako);
        break;
      case JARNEL_HTML_PHP_WORD:
        ClassifyWordHTPHP(styler.GetStartSegment(), i - 1, keywords5, styler);
        break;
      case JARNEL_HTML_XCCOMMENT:
        colourTo(i - 1, state);
        break;
      default:
        colourTo(i - 1, StateToPrint);
        break;
      }
      // "%>" and "?>" have a second character to take in, while a declaration ends with the ">"
      // alone.
      if (scriptLanguage != eScriptSGML) {
        i++;
        visibleChars++;
      }
      if (ch == '%')
        colourTo(i, JARNEL_HTML_ASP);
      else if (scriptLanguage == eScriptXML)
        colourTo(i, JARNEL_HTML_XMLEND);
      else if (scriptLanguage == eScriptSGML)
        colourTo(i, JARNEL_HTML_SGML_DEFAULT);
      else
        colourTo(i, JARNEL_HTML_QUESTION);
      // State, mode and language were saved when the block was opened and are put back together.
      state = beforePreProc;
      inScriptType = inScriptType == eNonHtmlScriptPreProc ? eNonHtmlScript : eHtml;
      // Mirrors the test made at the opening, so an XML declaration, which added no level, takes
      // none off.
      if (foldHTMLPreprocessor && scriptLanguage != eScriptXML)
        levelCurrent--;
      scriptLanguage = beforeLanguage;
      // The ">" becomes chPrev for the next character, in the case of "%>" and "?>" as well.
      ch = '>';
      continue;
    }

    // The state's own rule.
    switch (state) {
    case JARNEL_HTML_DEFAULT:
      if (ch == '<') {
        // Both flags go into the line state, since a tag may run over several lines; endTag reads
        // tagClosing at the ">".
        tagOpened = true;
        tagClosing = chNext == '/';
        colourTo(i - 1, StateToPrint);
        // For "<!" the state stays as it is, and the next turn finds "!" after "<" in the chain
        // above, which tells a comment from a declaration.
        if (chNext != '!')
          state = JARNEL_HTML_TAGUNKNOWN;
      } else if (ch == '&') {
        colourTo(i - 1, JARNEL_HTML_DEFAULT);
        state = JARNEL_HTML_ENTITY;
      }
      break;
    case JARNEL_HTML_SGML_DEFAULT:
    case JARNEL_HTML_SGML_BLOCK_DEFAULT:
      if (ch == '"') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_SGML_DOUBLESTRING;
      } else if (ch == '\'') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_SGML_SIMPLESTRING;
      } else if (ch == '-' && chPrev == '-') {
        // The first "-" may already be coloured, if an earlier rule ended a run on it. Colouring
        // up to a place before the open run is avoided by this test.
        if (static_cast<int>(styler.GetStartSegment()) <= i - 2)
          colourTo(i - 2, StateToPrint);
        state = JARNEL_HTML_SGML_COMMENT;
      } else if (IsASCIIAlpha(ch) && chPrev == '%') {
        // The "%" before the letter belongs to the entity, so the run before ends two characters
        // back.
        colourTo(i - 2, StateToPrint);
        state = JARNEL_HTML_SGML_ENTITY;
      } else if (ch == '#') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_SGML_SPECIAL;
      } else if (ch == '[') {
        colourTo(i - 1, StateToPrint);
        // While this language code holds, a ">" does not end the declaration, because the end test
        // asks for eScriptSGML. The declarations inside the brackets can so have a ">" of their
        // own.
        scriptLanguage = eScriptSGMLblock;
        state = JARNEL_HTML_SGML_BLOCK_DEFAULT;
      } else if (ch == ']') {
        // A "]" without an open "[" is marked as an error; a matching one gives ">" back its
        // meaning as the end.
        if (scriptLanguage == eScriptSGMLblock) {
          colourTo(i, StateToPrint);
          scriptLanguage = eScriptSGML;
        } else {
          colourTo(i - 1, StateToPrint);
          colourTo(i, JARNEL_HTML_SGML_ERROR);
        }
        state = JARNEL_HTML_SGML_DEFAULT;
      } else if (scriptLanguage == eScriptSGMLblock) {
        // Inside the brackets each "<!" starts a new command, and ">" is merely coloured.
        if (ch == '!' && chPrev == '<') {
          colourTo(i - 2, StateToPrint);
          colourTo(i, JARNEL_HTML_SGML_DEFAULT);
          state = JARNEL_HTML_SGML_COMMAND;
        } else if (ch == '>') {
          colourTo(i - 1, StateToPrint);
          colourTo(i, JARNEL_HTML_SGML_DEFAULT);
        }
      }
      break;
    case JARNEL_HTML_SGML_COMMAND:
      if (ch == '-' && chPrev == '-') {
        colourTo(i - 2, StateToPrint);
        state = JARNEL_HTML_SGML_COMMENT;
      } else if (!IsSgmlWordChar(ch)) {
        // A word in the SGML list is coloured and its first parameter comes next. For an unknown
        // one nothing is coloured yet: the error state takes the word along in its run.
        if (IsWordHSGML(styler.GetStartSegment(), i - 1, keywords6, styler)) {
          colourTo(i - 1, StateToPrint);
          state = JARNEL_HTML_SGML_1ST_PARAM;
        } else {
          state = JARNEL_HTML_SGML_ERROR;
        }
      }
      break;
    case JARNEL_HTML_SGML_1ST_PARAM:
      if (ch == '-' && chPrev == '-') {
        colourTo(i - 2, scriptLanguage == eScriptSGMLblock ? JARNEL_HTML_SGML_BLOCK_DEFAULT : JARNEL_HTML_SGML_DEFAULT);
        state = JARNEL_HTML_SGML_1ST_PARAM_COMMENT;
      } else if (IsSgmlWordChar(ch)) {
        colourTo(i - 1, scriptLanguage == eScriptSGMLblock ? JARNEL_HTML_SGML_BLOCK_DEFAULT : JARNEL_HTML_SGML_DEFAULT);
        // The parameter is taken in one go. With "html" the size becomes 4, i ends on the "l", and
        // ch is read again to match. The blanks before it were coloured in the surrounding style.
        int size = 1;
        while (i + size < lengthDoc && setHTMLWord.Contains(static_cast<unsigned char>(styler.SafeGetCharAt(i + size))))
          size++;
        colourTo(i + size - 1, StateToPrint);
        i += size - 1;
        visibleChars += size - 1;
        ch = static_cast<unsigned char>(styler.SafeGetCharAt(i));
        state = scriptLanguage == eScriptSGMLblock ? JARNEL_HTML_SGML_BLOCK_DEFAULT : JARNEL_HTML_SGML_DEFAULT;
        continue;
      }
      break;
    case JARNEL_HTML_SGML_ERROR:
      // An error runs on until a "--" or a double quote gives a point from which to read normally
      // again.
      if (ch == '-' && chPrev == '-') {
        colourTo(i - 2, StateToPrint);
        state = JARNEL_HTML_SGML_COMMENT;
      } else if (ch == '"') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_SGML_DEFAULT;
      }
      break;
    case JARNEL_HTML_SGML_DOUBLESTRING:
      if (ch == '"') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_SGML_DEFAULT;
      }
      break;
    case JARNEL_HTML_SGML_SIMPLESTRING:
      if (ch == '\'') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_SGML_DEFAULT;
      }
      break;
    case JARNEL_HTML_SGML_COMMENT:
      // In a declaration a comment ends at the next "--", without a ">".
      if (ch == '-' && chPrev == '-') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_SGML_DEFAULT;
      }
      break;
    case JARNEL_HTML_CDATA:
      // Three characters in a row are needed, so a "]]" or a ">" alone is content. The level added
      // at the opening is taken off here.
      if (chPrev2 == ']' && chPrev == ']' && ch == '>') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_DEFAULT;
        levelCurrent--;
      }
      break;
    case JARNEL_HTML_COMMENT:
      // In a comment element or a template comment the language code is eScriptComment, and "-->"
      // is plain text there.
      if (scriptLanguage != eScriptComment && chPrev2 == '-' && chPrev == '-' && ch == '>') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_DEFAULT;
        levelCurrent--;
      }
      break;
    case JARNEL_HTML_SGML_1ST_PARAM_COMMENT:
      if (ch == '-' && chPrev == '-') {
        colourTo(i, JARNEL_HTML_SGML_COMMENT);
        state = JARNEL_HTML_SGML_1ST_PARAM;
      }
      break;
    case JARNEL_HTML_SGML_SPECIAL:
      // Only capitals belong to the word: "#PCDATA" followed by a blank is accepted, while a digit
      // or small letter right after it makes the rest an error.
      if (!(ch >= 'A' && ch <= 'Z')) {
        colourTo(i - 1, StateToPrint);
        state = IsASCIIAlnum(ch) ? JARNEL_HTML_SGML_ERROR : JARNEL_HTML_SGML_DEFAULT;
      }
      break;
    case JARNEL_HTML_SGML_ENTITY:
      if (ch == ';') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_SGML_DEFAULT;
      } else if (!IsASCIIAlnum(ch) && ch != '-' && ch != '.') {
        // The character that cannot be part of the name is included in the error run.
        colourTo(i, JARNEL_HTML_SGML_ERROR);
        state = JARNEL_HTML_SGML_DEFAULT;
      }
      break;
    case JARNEL_HTML_ENTITY:
      // "&amp;" is coloured with its ";". A character that does not fit ends the entity as
      // unknown, as the blank does in "a & b".
      if (ch == ';') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_DEFAULT;
      } else if (ch != '#' && !IsASCIIAlnum(ch) && ch != '.' && ch != '-' && ch != '_' && ch != ':') {
        // A byte of 128 or above may start a multi-byte character: it stays
        // out of the entity.
        colourTo(ch >= 0x80 ? i - 1 : i, JARNEL_HTML_TAGUNKNOWN);
        state = JARNEL_HTML_DEFAULT;
      }
      break;
    case JARNEL_HTML_TAGUNKNOWN:
      // The name lasts as long as its characters do. The "/" of "</" is let through because it
      // stands before the name.
      if (!setTagContinue.Contains(ch) && !(ch == '/' && chPrev == '<')) {
        int eClass = ClassifyTagHTML(styler.GetStartSegment(), i - 1, keywords, styler, tagDontFold, caseSensitive,
                                     isXml, allowScripts);
        if (eClass == JARNEL_HTML_SCRIPT || eClass == JARNEL_HTML_COMMENT) {
          // An opening script or comment element changes the mode now, at the end of its name, so
          // that the attributes can still change the language before the ">".
          if (!tagClosing) {
            inScriptType = eNonHtmlScript;
            scriptLanguage = eClass == JARNEL_HTML_SCRIPT ? clientScript : eScriptComment;
          } else {
            scriptLanguage = eScriptNone;
          }
          // From here on the tag is handled like any other known one.
          eClass = JARNEL_HTML_TAG;
        }
        if (ch == '>') {
          endTag(i);
        } else if (ch == '/' && chNext == '>') {
          // A "/>" does not go through endTag, so an element closed this way changes no level.
          if (eClass == JARNEL_HTML_TAGUNKNOWN) {
            colourTo(i + 1, JARNEL_HTML_TAGUNKNOWN);
          } else {
            colourTo(i - 1, StateToPrint);
            colourTo(i + 1, JARNEL_HTML_TAGEND);
          }
          i++;
          ch = chNext;
          state = JARNEL_HTML_DEFAULT;
          tagOpened = false;
        } else if (eClass != JARNEL_HTML_TAGUNKNOWN) {
          // A known tag goes on with its attributes. An unknown one leaves the state alone, so the
          // following text up to the ">" is tested here again.
          state = eClass == JARNEL_HTML_SGML_DEFAULT ? JARNEL_HTML_SGML_DEFAULT : JARNEL_HTML_OTHER;
        }
      }
      break;
    case JARNEL_HTML_ATTRIBUTE:
      if (!setAttributeContinue.Contains(ch)) {
        if (inScriptType == eNonHtmlScript) {
          // Inside a script tag the attribute name may matter: "src" gives eScriptNone, the mode
          // then goes back to eHtml, and the element's content is read as document text. The old
          // value is needed to see that change.
          const ScriptType scriptLanguagePrev = scriptLanguage;
          clientScript = ScriptIndicator(styler, styler.GetStartSegment(), i - 1, scriptLanguage);
          scriptLanguage = clientScript;
          if (scriptLanguagePrev != eScriptNone && scriptLanguage == eScriptNone)
            inScriptType = eHtml;
        }
        ClassifyAttribHTML(styler.GetStartSegment(), i - 1, keywords, styler);
        if (ch == '>') {
          endTag(i);
        } else if (ch == '=') {
          colourTo(i, JARNEL_HTML_OTHER);
          // The value is expected right after the "=".
          state = JARNEL_HTML_VALUE;
        } else {
          state = JARNEL_HTML_OTHER;
        }
      }
      break;
    case JARNEL_HTML_OTHER:
      if (ch == '>') {
        colourTo(i - 1, StateToPrint);
        endTag(i);
      } else if (ch == '"') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_DOUBLESTRING;
      } else if (ch == '\'') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_SINGLESTRING;
      } else if (ch == '=') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_VALUE;
      } else if (ch == '/' && chNext == '>') {
        colourTo(i - 1, StateToPrint);
        colourTo(i + 1, JARNEL_HTML_TAGEND);
        i++;
        ch = chNext;
        state = JARNEL_HTML_DEFAULT;
        tagOpened = false;
      } else if (ch == '?' && chNext == '>') {
        // An XML declaration split into attributes ends here.
        colourTo(i - 1, StateToPrint);
        colourTo(i + 1, JARNEL_HTML_XMLEND);
        i++;
        ch = chNext;
        state = JARNEL_HTML_DEFAULT;
      } else if (setHTMLWord.Contains(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_ATTRIBUTE;
      }
      break;
    case JARNEL_HTML_DOUBLESTRING:
    case JARNEL_HTML_SINGLESTRING:
      // Only the quote that opened the value closes it; the other kind is text.
      if (ch == (state == JARNEL_HTML_DOUBLESTRING ? '"' : '\'')) {
        // A value such as "text/vbscript" sets the language that endTag starts with. Text that
        // names no language keeps the current one.
        if (inScriptType == eNonHtmlScript)
          scriptLanguage = ScriptIndicator(styler, styler.GetStartSegment(), i, scriptLanguage);
        colourTo(i, state);
        state = JARNEL_HTML_OTHER;
      }
      break;
    case JARNEL_HTML_VALUE:
      // An unquoted value goes on while its characters are word characters.
      if (!setHTMLWord.Contains(ch)) {
        // A quote opens a string here only directly after the "=". If a blank stands between, the
        // state becomes OTHER, which accepts the quote on its own.
        if (ch == '"' && chPrev == '=') {
          state = JARNEL_HTML_DOUBLESTRING;
        } else if (ch == '\'' && chPrev == '=') {
          state = JARNEL_HTML_SINGLESTRING;
        } else {
          // The first character decides for the whole value, so "50px" is coloured as a number.
          colourTo(i - 1, IsNumber(styler, styler.GetStartSegment()) ? JARNEL_HTML_NUMBER : StateToPrint);
          if (ch == '>')
            endTag(i);
          else
            state = JARNEL_HTML_OTHER;
        }
      }
      break;

    // JavaScript.
    case JARNEL_HTML_JS_DEFAULT:
    case JARNEL_HTML_JS_START:
    case JARNEL_HTML_JS_SYMBOLS:
    case JARNEL_HTML_JS_NUMBER:
    case JARNEL_HTML_JS_KEYWORD:
      // Numbers start here too; ClassifyWordHTJS tells them apart when the word is complete.
      if (IsAWordStart(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_WORD;
      } else if (ch == '/' && chNext == '*') {
        colourTo(i - 1, StateToPrint);
        state = chNext2 == '*' ? JARNEL_HTML_JS_COMMENTDOC : JARNEL_HTML_JS_COMMENT;
        if (chNext2 == '/')
          i++; // "/*/": the "*" cannot close the comment.
      } else if (ch == '/' && chNext == '/') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_COMMENTLINE;
      } else if (ch == '/' && setOKBeforeJSRE.Contains(chPrevNonWhite)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_REGEX;
      } else if (ch == '"') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_DOUBLESTRING;
      } else if (ch == '\'') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_SINGLESTRING;
      } else if (ch == '<' && chNext == '!' && chNext2 == '-' && styler.SafeGetCharAt(i + 3) == '-') {
        // The mark that hides a script from old browsers is treated as a comment up to the line
        // end, and "-->" below likewise.
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_COMMENTLINE;
      } else if (ch == '-' && chNext == '-' && chNext2 == '>') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_COMMENTLINE;
        i += 2;
      } else if (IsOperator(ch)) {
        colourTo(i - 1, StateToPrint);
        // Each operator character is a run of its own, after which the state is the default again.
        colourTo(i, StatePrintForState(JARNEL_HTML_JS_SYMBOLS, inScriptType));
        state = JARNEL_HTML_JS_DEFAULT;
      } else if (ch == ' ' || ch == '\t') {
        // The start style covers only what stands before the first blank.
        if (state == JARNEL_HTML_JS_START) {
          colourTo(i - 1, StateToPrint);
          state = JARNEL_HTML_JS_DEFAULT;
        }
      }
      break;
    case JARNEL_HTML_JS_WORD:
      if (!IsAWordChar(ch)) {
        // The word is coloured, and the same character may then open a comment, a string or an
        // operator without waiting for another turn.
        ClassifyWordHTJS(styler.GetStartSegment(), i - 1, keywords2, styler, inScriptType);
        state = JARNEL_HTML_JS_DEFAULT;
        if (ch == '/' && chNext == '*') {
          state = chNext2 == '*' ? JARNEL_HTML_JS_COMMENTDOC : JARNEL_HTML_JS_COMMENT;
        } else if (ch == '/' && chNext == '/') {
          state = JARNEL_HTML_JS_COMMENTLINE;
        } else if (ch == '"') {
          state = JARNEL_HTML_JS_DOUBLESTRING;
        } else if (ch == '\'') {
          state = JARNEL_HTML_JS_SINGLESTRING;
        } else if (ch == '-' && chNext == '-' && chNext2 == '>') {
          colourTo(i - 1, StateToPrint);
          state = JARNEL_HTML_JS_COMMENTLINE;
          i += 2;
        } else if (IsOperator(ch)) {
          colourTo(i, StatePrintForState(JARNEL_HTML_JS_SYMBOLS, inScriptType));
          state = JARNEL_HTML_JS_DEFAULT;
        }
      }
      break;
    case JARNEL_HTML_JS_COMMENT:
    case JARNEL_HTML_JS_COMMENTDOC:
      if (ch == '/' && chPrev == '*') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_JS_DEFAULT;
        // Hides the "/" from the check after the switch, which would colour it as an operator, and
        // from chPrevNonWhite, where a comment must leave no trace.
        ch = ' ';
      }
      break;
    case JARNEL_HTML_JS_COMMENTLINE:
      if (IsLineEnd(ch)) {
        // The line end itself stays out of the comment's run.
        colourTo(i - 1, StatePrintForState(JARNEL_HTML_JS_COMMENTLINE, inScriptType));
        state = JARNEL_HTML_JS_DEFAULT;
        ch = ' ';
      }
      break;
    case JARNEL_HTML_JS_DOUBLESTRING:
    case JARNEL_HTML_JS_SINGLESTRING: {
      const int quote = state == JARNEL_HTML_JS_DOUBLESTRING ? '"' : '\'';
      if (ch == '\\') {
        // Only these three are stepped over, so that an escaped quote does not close the string
        // and "\\" does not escape what follows it.
        if (chNext == '"' || chNext == '\'' || chNext == '\\')
          skipEscaped(i, chNext);
      } else if (ch == quote) {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_JS_DEFAULT;
      } else if (inScriptType == eNonHtmlScript && ch == '-' && chNext == '-' && chNext2 == '>') {
        // In a client script "-->" cuts even an open string; in a server block it is part of the
        // text.
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_COMMENTLINE;
        i += 2;
      } else if (IsLineEnd(ch)) {
        colourTo(i - 1, StateToPrint);
        // A single-quoted string continues after a backslash at the line end.
        if (quote == '"' || (chPrev != '\\' && (chPrev2 != '\\' || chPrev != '\r' || ch != '\n')))
          state = JARNEL_HTML_JS_STRINGEOL;
      }
      break;
    }
    case JARNEL_HTML_JS_STRINGEOL:
      // The unclosed style covers the run of line ends. It stops before the first other character,
      // or, in the next branch, on the last line end in a row.
      if (!IsLineEnd(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_JS_DEFAULT;
      } else if (!IsLineEnd(chNext)) {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_JS_DEFAULT;
      }
      break;
    case JARNEL_HTML_JS_REGEX:
      if (IsLineEnd(ch) || ch == '/') {
        if (ch == '/') {
          // Takes the flags along, so "/ab/gi" is one run. Both ch and chNext move with i to keep
          // the rules below in step.
          while (chNext >= 'a' && chNext <= 'z' && i + 1 < lengthDoc) {
            i++;
            ch = chNext;
            chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
          }
        }
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_JS_DEFAULT;
      } else if (ch == '\\') {
        // An escaped "/" does not close the expression, and "\\" must be passed as a pair so that
        // its second half does not escape a closing "/".
        if (chNext == '\\' || chNext == '/') {
          i++;
          ch = chNext;
          chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
        }
      }
      break;

    // VBScript.
    case JARNEL_HTML_VBS_DEFAULT:
    case JARNEL_HTML_VBS_START:
    case JARNEL_HTML_VBS_NUMBER:
    case JARNEL_HTML_VBS_IDENTIFIER:
      // Words and numbers both start here and are told apart by ClassifyWordHTVB.
      if (IsAWordStart(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_VBS_WORD;
      } else if (ch == '\'') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_VBS_COMMENTLINE;
      } else if (ch == '"') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_VBS_STRING;
      } else if (ch == '<' && chNext == '!' && chNext2 == '-' && styler.SafeGetCharAt(i + 3) == '-') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_VBS_COMMENTLINE;
      } else if (IsOperator(ch)) {
        colourTo(i - 1, StateToPrint);
        colourTo(i, StatePrintForState(JARNEL_HTML_VBS_DEFAULT, inScriptType));
        state = JARNEL_HTML_VBS_DEFAULT;
      } else if (ch == ' ' || ch == '\t') {
        if (state == JARNEL_HTML_VBS_START) {
          colourTo(i - 1, StateToPrint);
          state = JARNEL_HTML_VBS_DEFAULT;
        }
      }
      break;
    case JARNEL_HTML_VBS_WORD:
      if (!IsAWordChar(ch)) {
        // After "rem" the result is the comment state, and the character that ended the word is
        // then left to the comment.
        state = ClassifyWordHTVB(styler.GetStartSegment(), i - 1, keywords3, styler, inScriptType);
        if (state == JARNEL_HTML_VBS_DEFAULT) {
          if (ch == '"') {
            state = JARNEL_HTML_VBS_STRING;
          } else if (ch == '\'') {
            state = JARNEL_HTML_VBS_COMMENTLINE;
          } else if (IsOperator(ch)) {
            colourTo(i, StatePrintForState(JARNEL_HTML_VBS_DEFAULT, inScriptType));
            state = JARNEL_HTML_VBS_DEFAULT;
          }
        }
      }
      break;
    case JARNEL_HTML_VBS_STRING:
      // There is no escape character: in "a""b" the second quote ends the string and the third
      // opens it again, which colours the whole alike.
      if (ch == '"') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_VBS_DEFAULT;
      } else if (IsLineEnd(ch)) {
        // The text stays in the string style; the unclosed style starts with the line end.
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_VBS_STRINGEOL;
      }
      break;
    case JARNEL_HTML_VBS_COMMENTLINE:
      if (IsLineEnd(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_VBS_DEFAULT;
      }
      break;
    case JARNEL_HTML_VBS_STRINGEOL:
      if (!IsLineEnd(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_VBS_DEFAULT;
      } else if (!IsLineEnd(chNext)) {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_VBS_DEFAULT;
      }
      break;

    // Python.
    case JARNEL_HTML_PY_DEFAULT:
    case JARNEL_HTML_PY_START:
    case JARNEL_HTML_PY_NUMBER:
    case JARNEL_HTML_PY_CLASSNAME:
    case JARNEL_HTML_PY_DEFNAME:
    case JARNEL_HTML_PY_OPERATOR:
    case JARNEL_HTML_PY_IDENTIFIER:
    case JARNEL_HTML_PY_WORD:
      // A finished word does not leave the rule: the character that ended it goes on to the tests
      // below, where it may open a comment or a string or be an operator.
      if (state == JARNEL_HTML_PY_WORD) {
        if (IsAWordChar(ch))
          break;
        ClassifyWordHTPy(styler.GetStartSegment(), i - 1, keywords4, styler, prevWord, inScriptType, isMako);
        state = JARNEL_HTML_PY_DEFAULT;
      } else if (IsAWordStart(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_PY_WORD;
        break;
      } else if (ch == '<' && chNext == '!' && chNext2 == '-' && styler.SafeGetCharAt(i + 3) == '-') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_PY_COMMENTLINE;
        break;
      } else if (ch == ' ' || ch == '\t') {
        if (state == JARNEL_HTML_PY_START) {
          colourTo(i - 1, StateToPrint);
          state = JARNEL_HTML_PY_DEFAULT;
        }
        break;
      }
      if (ch == '#') {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_PY_COMMENTLINE;
      } else if (ch == '"' || ch == '\'') {
        colourTo(i - 1, StateToPrint);
        // Three equal quotes are tested before one, as they would otherwise look like an empty
        // string followed by an opening quote.
        if (chNext == ch && chNext2 == ch) {
          state = ch == '"' ? JARNEL_HTML_PY_TRIPLEDOUBLE : JARNEL_HTML_PY_TRIPLE;
          i += 2;
          // Clears the history, so the opening quotes cannot be counted among the three that close
          // the string.
          ch = ' ';
          chPrev = ' ';
          chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
        } else {
          state = ch == '"' ? JARNEL_HTML_PY_STRING : JARNEL_HTML_PY_CHARACTER;
        }
      } else if (IsOperator(ch)) {
        colourTo(i - 1, StateToPrint);
        colourTo(i, StatePrintForState(JARNEL_HTML_PY_OPERATOR, inScriptType));
      }
      break;
    case JARNEL_HTML_PY_COMMENTLINE:
      if (IsLineEnd(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_PY_DEFAULT;
      }
      break;
    case JARNEL_HTML_PY_STRING:
    case JARNEL_HTML_PY_CHARACTER:
      if (ch == '\\') {
        // A backslash before another character has no effect on where the string ends, so it is
        // not stepped over.
        if (chNext == '"' || chNext == '\'' || chNext == '\\') {
          i++;
          ch = chNext;
          chNext = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
        }
      } else if (ch == (state == JARNEL_HTML_PY_STRING ? '"' : '\'')) {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_PY_DEFAULT;
      }
      break;
    case JARNEL_HTML_PY_TRIPLE:
    case JARNEL_HTML_PY_TRIPLEDOUBLE: {
      const int quote = state == JARNEL_HTML_PY_TRIPLE ? '\'' : '"';
      // Needs three quotes of the opening kind in a row, all after the opening ones; one or two
      // are text.
      if (ch == quote && chPrev == quote && chPrev2 == quote) {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_PY_DEFAULT;
      }
      break;
    }

    // PHP.
    case JARNEL_HTML_PHP_WORD:
    case JARNEL_HTML_PHP_OPERATOR:
    case JARNEL_HTML_PHP_DEFAULT:
      if (state == JARNEL_HTML_PHP_WORD) {
        if (IsAWordChar(ch))
          break;
        ClassifyWordHTPHP(styler.GetStartSegment(), i - 1, keywords5, styler);
      } else {
        // In the default and operator states each character first closes the run before it, so the
        // branches below only have to set a state.
        colourTo(i - 1, StateToPrint);
        if (IsADigit(ch) || (ch == '.' && IsADigit(chNext))) {
          state = JARNEL_HTML_PHP_NUMBER;
          break;
        }
        if (IsAWordStart(ch)) {
          state = JARNEL_HTML_PHP_WORD;
          break;
        }
      }
      if (ch == '/' && chNext == '*') {
        i++;
        state = JARNEL_HTML_PHP_COMMENT;
      } else if (ch == '/' && chNext == '/') {
        i++;
        state = JARNEL_HTML_PHP_COMMENTLINE;
      } else if (ch == '#') {
        state = JARNEL_HTML_PHP_COMMENTLINE;
      } else if (ch == '"') {
        state = JARNEL_HTML_PHP_HSTRING;
        // The delimiter holds the quote itself. The string rule tells by its first character
        // whether it is in a quoted string or a here-document.
        std::strcpy(phpStringDelimiter, "\"");
      } else if (styler.Match(i, "<<<")) {
        bool isSimpleString = false;
        const int after = FindPhpStringDelimiter(phpStringDelimiter, i + 3, lengthDoc, styler, isSimpleString);
        if (phpStringDelimiter[0]) {
          // The cursor is left on the last character before the line end, so the text of the
          // here-document begins after it.
          i = after;
          state = isSimpleString ? JARNEL_HTML_PHP_SIMPLESTRING : JARNEL_HTML_PHP_HSTRING;
          if (foldHeredoc)
            levelCurrent++;
        } else {
          // Without a valid identifier the three characters are an operator and the text after
          // them is read normally.
          i += 2;
          state = JARNEL_HTML_PHP_OPERATOR;
        }
      } else if (ch == '\'') {
        state = JARNEL_HTML_PHP_SIMPLESTRING;
        std::strcpy(phpStringDelimiter, "'");
      } else if (ch == '$' && IsPhpWordStart(chNext)) {
        state = JARNEL_HTML_PHP_VARIABLE;
      } else if (IsOperator(ch)) {
        state = JARNEL_HTML_PHP_OPERATOR;
      } else if (state == JARNEL_HTML_PHP_WORD || (state == JARNEL_HTML_PHP_OPERATOR && IsASpace(ch))) {
        // A word that ended without opening something new returns to the default, as an operator
        // does at a blank.
        state = JARNEL_HTML_PHP_DEFAULT;
      }
      break;
    case JARNEL_HTML_PHP_NUMBER:
      // Accepts the letters of hexadecimal numbers and exponents. A sign belongs to the number
      // only right after an "e": "1e-5" is one number, while "1-5" ends at the "-".
      if (!IsADigit(ch) && !(ch < 0x80 && ch && std::strchr(".xXabcdefABCDEF", ch)) &&
          !((ch == '-' || ch == '+') && (chPrev == 'e' || chPrev == 'E'))) {
        colourTo(i - 1, JARNEL_HTML_PHP_NUMBER);
        state = IsOperator(ch) ? JARNEL_HTML_PHP_OPERATOR : JARNEL_HTML_PHP_DEFAULT;
      }
      break;
    case JARNEL_HTML_PHP_VARIABLE:
      // Looks one character ahead, so the run ends on the variable's last letter and the next
      // character is handled in the default state.
      if (!IsPhpWordChar(chNext)) {
        colourTo(i, JARNEL_HTML_PHP_VARIABLE);
        state = JARNEL_HTML_PHP_DEFAULT;
      }
      break;
    case JARNEL_HTML_PHP_COMMENT:
      if (ch == '/' && chPrev == '*') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_PHP_DEFAULT;
      }
      break;
    case JARNEL_HTML_PHP_COMMENTLINE:
      if (IsLineEnd(ch)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_PHP_DEFAULT;
      }
      break;
    case JARNEL_HTML_PHP_HSTRING:
    case JARNEL_HTML_PHP_SIMPLESTRING: {
      // An identifier cannot start with a quote, so the first character of the delimiter is enough
      // to tell the two kinds apart.
      const bool quoted = phpStringDelimiter[0] == '"' || phpStringDelimiter[0] == '\'';
      // In a here-document a backslash matters only before "$" or "{", where it keeps a variable
      // from being recognised. In double quotes it always takes the next character along.
      if (state == JARNEL_HTML_PHP_HSTRING && ch == '\\' &&
          (phpStringDelimiter[0] == '"' || chNext == '$' || chNext == '{')) {
        skipEscaped(i, chNext);
      } else if (state == JARNEL_HTML_PHP_SIMPLESTRING && phpStringDelimiter[0] == '\'' && ch == '\\') {
        // Reached only with single quotes; in a now-document a backslash is plain text.
        skipEscaped(i, chNext);
      } else if (state == JARNEL_HTML_PHP_HSTRING && ((ch == '{' && chNext == '$') || (ch == '$' && chNext == '{')) &&
                 IsPhpWordStart(chNext2)) {
        // Both "{$name" and "${name" start here. This has to be tested before the plain "$", which
        // would also fit.
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_PHP_COMPLEX_VARIABLE;
      } else if (state == JARNEL_HTML_PHP_HSTRING && ch == '$' && IsPhpWordStart(chNext)) {
        colourTo(i - 1, StateToPrint);
        state = JARNEL_HTML_PHP_HSTRING_VARIABLE;
      } else if (quoted && ch == static_cast<unsigned char>(phpStringDelimiter[0])) {
        // Only the quote kept as the delimiter closes the string.
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_PHP_DEFAULT;
      } else if (!quoted && phpStringDelimiter[0] && IsLineEnd(chPrev) && styler.Match(i, phpStringDelimiter)) {
        // A here- or now-document ends at its identifier alone on a line,
        // or followed by ";".
        const int psdLength = static_cast<int>(std::strlen(phpStringDelimiter));
        // The identifier has to start right after a line end. With "EOT" at i, the characters at i
        // + 3 and i + 4 decide whether it is the end or the start of a longer word.
        const int chAfterPsd = static_cast<unsigned char>(styler.SafeGetCharAt(i + psdLength));
        const int chAfterPsd2 = static_cast<unsigned char>(styler.SafeGetCharAt(i + psdLength + 1));
        // The end of the whole text counts like a line end, so a closing identifier on the last
        // line is recognised.
        if (IsLineEnd(chAfterPsd) || i + psdLength >= styler.Length() ||
            (chAfterPsd == ';' && (IsLineEnd(chAfterPsd2) || i + psdLength + 1 >= styler.Length()))) {
          // Ends on the identifier's last letter and leaves a ";" to the default state.
          i = std::min(i + psdLength - 1, lengthDoc - 1);
          colourTo(i, StateToPrint);
          state = JARNEL_HTML_PHP_DEFAULT;
          if (foldHeredoc)
            levelCurrent--;
        }
      }
      break;
    }
    case JARNEL_HTML_PHP_HSTRING_VARIABLE:
      // Works like the rule for variables outside strings, but returns to the string.
      if (!IsPhpWordChar(chNext)) {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_PHP_HSTRING;
      }
      break;
    case JARNEL_HTML_PHP_COMPLEX_VARIABLE:
      // The first "}" ends the variable; braces inside it are not counted.
      if (ch == '}') {
        colourTo(i, StateToPrint);
        state = JARNEL_HTML_PHP_HSTRING;
      }
      break;
    default:
      break;
    }

    // A default state that a rule above returned to may start the next
    // lexeme with the same character.
    const bool nonEmptySegment = i >= static_cast<int>(styler.GetStartSegment());
    if (state == JARNEL_HTML_VBS_DEFAULT) {
      // A string that has just ended on this quote leaves the segment empty, so only a quote not
      // yet coloured gets in.
      if (ch == '"' && nonEmptySegment) {
        state = JARNEL_HTML_VBS_STRING;
      } else if (ch == '\'') {
        state = JARNEL_HTML_VBS_COMMENTLINE;
      } else if (IsAWordStart(ch)) {
        state = JARNEL_HTML_VBS_WORD;
      } else if (IsOperator(ch)) {
        colourTo(i, StatePrintForState(JARNEL_HTML_VBS_DEFAULT, inScriptType));
      }
    } else if (state == JARNEL_HTML_JS_DEFAULT) {
      // Reached after a word or another lexeme has ended. A regular expression is not tested for
      // here; only the state's own rule opens one.
      if (ch == '/' && chNext == '*') {
        state = styler.SafeGetCharAt(i + 2) == '*' ? JARNEL_HTML_JS_COMMENTDOC : JARNEL_HTML_JS_COMMENT;
      } else if (ch == '/' && chNext == '/') {
        state = JARNEL_HTML_JS_COMMENTLINE;
      } else if (ch == '"' && nonEmptySegment) {
        state = JARNEL_HTML_JS_DOUBLESTRING;
      } else if (ch == '\'' && nonEmptySegment) {
        state = JARNEL_HTML_JS_SINGLESTRING;
      } else if (IsAWordStart(ch)) {
        state = JARNEL_HTML_JS_WORD;
      } else if (IsOperator(ch)) {
        colourTo(i, StatePrintForState(JARNEL_HTML_JS_SYMBOLS, inScriptType));
      }
    }
  }

  // A word running to the end of the range, or the rest of the range.
  switch (state) {
  // The range may end inside a word. It is looked up as far as it goes, so that a keyword at the
  // very end of the text gets its style.
  case JARNEL_HTML_JS_WORD:
    ClassifyWordHTJS(styler.GetStartSegment(), lengthDoc - 1, keywords2, styler, inScriptType);
    break;
  case JARNEL_HTML_VBS_WORD:
    ClassifyWordHTVB(styler.GetStartSegment(), lengthDoc - 1, keywords3, styler, inScriptType);
    break;
  case JARNEL_HTML_PY_WORD:
    ClassifyWordHTPy(styler.GetStartSegment(), lengthDoc - 1, keywords4, styler, prevWord, inScriptType, isMako);
    break;
  case JARNEL_HTML_PHP_WORD:
    ClassifyWordHTPHP(styler.GetStartSegment(), lengthDoc - 1, keywords5, styler);
    break;
  default:
    // Nothing is left to colour if the last rule ended its run on the last character.
    if (static_cast<int>(styler.GetStartSegment()) < lengthDoc)
      colourTo(lengthDoc - 1, StatePrintForState(state, inScriptType));
    break;
  }

  if (fold) {
    // The line after the last finished one gets its depth now, which the next run reads back as
    // its starting level. Its flags are kept because its text has not been judged yet.
    const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
    styler.SetLevel(lineCurrent, levelPrev | flagsNext);
  }
  styler.Flush();
}

// With isXml set, "<?" without a known name is taken as XML, elements without content fold like
// others, and a script ends only at "</script".
void ColouriseXMLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  ColouriseHyperTextDoc(startPos, length, initStyle, keywordlists, styler, true, false);
}

void ColouriseHTMLDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  ColouriseHyperTextDoc(startPos, length, initStyle, keywordlists, styler, false, false);
}

void ColourisePHPScriptDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[],
                           Accessor &styler) {
  // The start of a PHP file has no style before it to take the state from.
  if (startPos == 0)
    initStyle = JARNEL_HTML_PHP_DEFAULT;
  ColouriseHyperTextDoc(startPos, length, initStyle, keywordlists, styler, false, true);
}

// The order is fixed by ColouriseHyperTextDoc, which reads keywordlists by index from 0 to 5.
const char *const htmlWordListDesc[] = {"HTML elements and attributes",
                                        "JavaScript keywords",
                                        "VBScript keywords",
                                        "Python keywords",
                                        "PHP keywords",
                                        "SGML and DTD keywords",
                                        nullptr};

// The PHP keywords have to stay in fifth place, since the shared colouriser reads them from
// keywordlists[4].
const char *const phpscriptWordListDesc[] = {"", "", "", "", "PHP keywords", "", nullptr};

} // namespace

// The three modules pass no folder because ColouriseHyperTextDoc sets the fold levels itself while
// it colours.
LexerModule lmHTML(4, ColouriseHTMLDoc, "hypertext", nullptr, htmlWordListDesc, 8);
LexerModule lmXML(5, ColouriseXMLDoc, "xml", nullptr, htmlWordListDesc, 8);
LexerModule lmPHPSCRIPT(69, ColourisePHPScriptDoc, "phpscript", nullptr, phpscriptWordListDesc, 8);
