// Specman e files: code between "<'" and "'>", plain text outside; "//"
// and "--" comments, strings, signal names in single quotes, numbers,
// "$" tags, "#" preprocessor lines, keywords of four lists and operators.
// Folds braces and, optionally, "//{" / "//}" comment markers.
#include <cctype>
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

// Characters of 0x80 and above are refused before isalnum is called, whose argument must fit an
// unsigned char. The apostrophe keeps a literal such as 8'hff in one token.
bool IsSpecmanWordChar(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_' || ch == '\'');
}

// Unlike the test above, this takes a backquote and no apostrophe, because a quote in code starts
// a signal name or the "'>" mark. Digits pass too, but numbers are tested before words.
bool IsSpecmanWordStart(int ch) {
  return ch < 0x80 && (std::isalnum(ch) || ch == '_' || ch == '`');
}

void ColouriseSpecmanDoc(unsigned int startPos, int length, int initStyle, WordList *keywordlists[], Accessor &styler) {
  const WordList &keywords = *keywordlists[0];
  const WordList &keywords2 = *keywordlists[1];
  const WordList &keywords3 = *keywordlists[2];
  const WordList &keywords4 = *keywordlists[3];
  // A line joined to the one before by a backslash is styled from the
  // first line of the statement.
  const unsigned int endPos = startPos + length;
  int line = styler.LineFromPosition(static_cast<int>(startPos));
  if (static_cast<unsigned int>(styler.LineStart(line)) == startPos) {
    // Tells whether the line before l ends in a backslash. If l starts at 10 after "\", "\r", "\n"
    // at 7 to 9, pos goes from 9 to 8 and the character at 7 is tested.
    const auto joined = [&styler](int l) {
      int pos = styler.LineStart(l) - 1;
      if (pos > 0 && styler.SafeGetCharAt(pos) == '\n' && styler.SafeGetCharAt(pos - 1) == '\r')
        pos--;
      return pos > 0 && styler.SafeGetCharAt(pos - 1) == '\\';
    };
    // Walks back through a whole chain of joined lines, not just one.
    while (line > 0 && joined(line))
      line--;
    if (static_cast<unsigned int>(styler.LineStart(line)) != startPos) {
      startPos = styler.LineStart(line);
      length = static_cast<int>(endPos - startPos);
      // The style before the new start replaces the one passed in, which belonged to the old
      // start.
      initStyle = startPos > 0 ? static_cast<unsigned char>(styler.StyleAt(static_cast<int>(startPos) - 1)) : 0;
    }
  }
  if (initStyle == JARNEL_SPECMAN_STRINGEOL)
    initStyle = JARNEL_SPECMAN_CODE;
  // Counts the non-blank characters seen so far on the line; "#" starts a preprocessor word only
  // while this is 0.
  int visibleChars = 0;
  StyleContext sc(startPos, length, initStyle, styler);
  for (; sc.More(); sc.Forward()) {
    if (sc.atLineStart && sc.state == JARNEL_SPECMAN_STRING)
      sc.SetState(JARNEL_SPECMAN_STRING);
    // A backslash before a line end joins the lines.
    if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
      sc.Forward();
      if (sc.ch == '\r' && sc.chNext == '\n')
        sc.Forward();
      continue;
    }

    // Ends the current token if sc.ch does not belong to it. The block after the switch then
    // starts a new token, often at the same character.
    switch (sc.state) {
    case JARNEL_SPECMAN_OPERATOR:
      // Each operator is one character long, so the state ends at the next character.
      sc.SetState(JARNEL_SPECMAN_CODE);
      break;
    case JARNEL_SPECMAN_NUMBER:
      if (!IsSpecmanWordChar(sc.ch))
        sc.SetState(JARNEL_SPECMAN_CODE);
      break;
    case JARNEL_SPECMAN_IDENTIFIER:
      if (!IsSpecmanWordChar(sc.ch) || sc.ch == '.') {
        char s[100];
        sc.GetCurrent(s, sizeof(s));
        // The lists are asked in order and the first match gives the style. A word in none of them
        // stays an identifier.
        if (keywords.InList(s))
          sc.ChangeState(JARNEL_SPECMAN_WORD);
        else if (keywords2.InList(s))
          sc.ChangeState(JARNEL_SPECMAN_WORD2);
        else if (keywords3.InList(s))
          sc.ChangeState(JARNEL_SPECMAN_WORD3);
        else if (keywords4.InList(s))
          sc.ChangeState(JARNEL_SPECMAN_USER);
        sc.SetState(JARNEL_SPECMAN_CODE);
      }
      break;
    case JARNEL_SPECMAN_PREPROCESSOR:
      // The style covers the directive word up to the first blank, and the rest of the line is
      // styled as code.
      if (IsASpace(sc.ch))
        sc.SetState(JARNEL_SPECMAN_CODE);
      break;
    case JARNEL_SPECMAN_DEFAULT:
      if (sc.Match('<', '\'')) {
        sc.Forward();
        // The "<'" mark keeps the style of plain text, and code begins with the character after
        // it.
        sc.ForwardSetState(JARNEL_SPECMAN_CODE);
      }
      break;
    case JARNEL_SPECMAN_COMMENTLINE:
    case JARNEL_SPECMAN_COMMENTLINEBANG:
      if (sc.atLineEnd) {
        sc.SetState(JARNEL_SPECMAN_CODE);
        visibleChars = 0;
      }
      break;
    case JARNEL_SPECMAN_STRING:
      // Passes the backslash here and the escaped character with the loop's Forward, so \" does
      // not end the string.
      if (sc.ch == '\\' && (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')) {
        sc.Forward();
      } else if (sc.ch == '"') {
        sc.ForwardSetState(JARNEL_SPECMAN_CODE);
      } else if (sc.atLineEnd) {
        // An unclosed string is restyled from its beginning, and code resumes after the line end
        // character.
        sc.ChangeState(JARNEL_SPECMAN_STRINGEOL);
        sc.ForwardSetState(JARNEL_SPECMAN_CODE);
        visibleChars = 0;
      }
      break;
    case JARNEL_SPECMAN_SIGNAL:
      if (sc.atLineEnd) {
        sc.ChangeState(JARNEL_SPECMAN_STRINGEOL);
        sc.ForwardSetState(JARNEL_SPECMAN_CODE);
        visibleChars = 0;
      } else if (sc.ch == '\\' && (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\')) {
        sc.Forward();
      } else if (sc.ch == '\'') {
        sc.ForwardSetState(JARNEL_SPECMAN_CODE);
      }
      break;
    case JARNEL_SPECMAN_REGEXTAG:
      if (!IsADigit(sc.ch))
        sc.SetState(JARNEL_SPECMAN_CODE);
      break;
    default:
      break;
    }

    // ForwardSetState above may have reached the end of the range, hence the check of More.
    if (sc.state == JARNEL_SPECMAN_CODE && sc.More()) {
      if (sc.ch == '$' && IsADigit(sc.chNext)) {
        sc.SetState(JARNEL_SPECMAN_REGEXTAG);
        sc.Forward();
      } else if (IsADigit(sc.ch)) {
        sc.SetState(JARNEL_SPECMAN_NUMBER);
      } else if (IsSpecmanWordStart(sc.ch)) {
        sc.SetState(JARNEL_SPECMAN_IDENTIFIER);
      } else if (sc.Match('\'', '>')) {
        sc.SetState(JARNEL_SPECMAN_DEFAULT);
        sc.Forward();
      } else if (sc.Match('/', '/') || sc.Match('-', '-')) {
        // The third character decides: "//!" and "--!" get the second comment style, which
        // FoldSpecmanDoc does not search for fold markers.
        sc.SetState(sc.GetRelative(2) == '!' ? JARNEL_SPECMAN_COMMENTLINEBANG : JARNEL_SPECMAN_COMMENTLINE);
      } else if (sc.ch == '"') {
        sc.SetState(JARNEL_SPECMAN_STRING);
      } else if (sc.ch == '\'') {
        sc.SetState(JARNEL_SPECMAN_SIGNAL);
      } else if (sc.ch == '#' && visibleChars == 0) {
        sc.SetState(JARNEL_SPECMAN_PREPROCESSOR);
        sc.Forward();
        // Passes blanks between "#" and the directive, as in "#  define". Otherwise the
        // preprocessor case above would end the style at the first of them.
        while ((sc.ch == ' ' || sc.ch == '\t') && sc.More())
          sc.Forward();
        if (sc.atLineEnd)
          sc.SetState(JARNEL_SPECMAN_CODE);
      } else if (isoperator(sc.ch) || sc.ch == '@') {
        sc.SetState(JARNEL_SPECMAN_OPERATOR);
      }
    }

    if (sc.atLineEnd)
      visibleChars = 0;
    else if (!IsASpace(sc.ch))
      visibleChars++;
  }
  sc.Complete();
}

// Works from the styles as well as the text, so the range has to be coloured first. Braces count
// only in the operator style, which leaves out those in strings, comments and plain text.
void FoldSpecmanDoc(unsigned int startPos, int length, int, WordList *[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 0) != 0;
  const unsigned int endPos = startPos + length;
  SplitLineFolder folder(styler, startPos);
  char chNext = styler.SafeGetCharAt(static_cast<int>(startPos));
  int styleNext = styler.StyleAt(static_cast<int>(startPos));
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const int style = styleNext;
    styleNext = styler.StyleAt(static_cast<int>(i) + 1);
    if (foldComment && style == JARNEL_SPECMAN_COMMENTLINE) {
      // Tested at every character of the comment, so a marker also counts further along, as in "//
      // end //}".
      if ((ch == '/' && chNext == '/') || (ch == '-' && chNext == '-')) {
        const char chNext2 = styler.SafeGetCharAt(static_cast<int>(i) + 2);
        if (chNext2 == '{')
          folder.Raise();
        else if (chNext2 == '}')
          folder.Lower();
      }
    } else if (style == JARNEL_SPECMAN_OPERATOR) {
      if (ch == '{')
        folder.OpenBrace();
      else if (ch == '}')
        folder.Lower();
    }
    if (AtFoldLineEnd(ch, chNext))
      folder.EndLine(foldCompact, foldAtElse);
    folder.See(ch);
  }
}

// The first four names match the lists ColouriseSpecmanDoc reads, in the same order; it does not
// read a fifth.
const char *const specmanWordListDesc[] = {"Primary keywords and identifiers",
                                           "Secondary keywords and identifiers",
                                           "Sequence keywords and identifiers",
                                           "User defined keywords and identifiers",
                                           "Unused",
                                           nullptr};

} // namespace

LexerModule lmSpecman(59, ColouriseSpecmanDoc, "specman", FoldSpecmanDoc, specmanWordListDesc);
