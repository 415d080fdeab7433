// MetaPost and MetaFun: character classes, commands from the word list of
// the interface the first line names, TeX material between "btex" and
// "etex", strings and comments; folding on start and stop words.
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

bool IsSpecial(int ch) {
  return ch == '[' || ch == ']' || ch == '(' || ch == ')' || ch == '=' || ch == '<' || ch == '>' || ch == '{' ||
         ch == '}' || ch == '\'';
}
bool IsGroup(int ch) {
  return ch == ';' || ch == '$' || ch == '@' || ch == '#';
}
bool IsSymbol(int ch) {
  return ch == '.' || ch == '-' || ch == '+' || ch == '/' || ch == '*' || ch == ',' || ch == '|' || ch == '`' ||
         ch == '!' || ch == '?' || ch == '^' || ch == '&';
}
// Digits are left out, so "z1" is read as the word "z" followed by plain text.
bool IsIdentifierChar(int ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}
bool IsLineEndChar(int ch) {
  return ch == '\r' || ch == '\n';
}

// Reads the document's first line, wherever styling starts, and returns the interface number: 0
// for none, 1 for MetaPost, 2 for MetaFun, or the given default. The line counts only if it opens
// with "%".
int CheckMETAPOSTInterface(unsigned int startPos, int length, Accessor &styler, int defaultInterface) {
  if (styler.SafeGetCharAt(0) != '%')
    return defaultInterface;
  char lineBuffer[1024];
  unsigned int linePos = 0;
  for (unsigned int i = 0; i < startPos + length; i++) {
    const char ch = styler.SafeGetCharAt(static_cast<int>(i));
    lineBuffer[linePos++] = ch;
    // The line is judged at its end or after 1023 characters, which leaves the last of the 1024
    // places for the terminating zero.
    if (IsLineEndChar(static_cast<unsigned char>(ch)) || linePos >= sizeof(lineBuffer) - 1) {
      lineBuffer[linePos] = '\0';
      if (std::strstr(lineBuffer, "interface=none"))
        return 0;
      if (std::strstr(lineBuffer, "interface=metapost") || std::strstr(lineBuffer, "interface=mp"))
        return 1;
      if (std::strstr(lineBuffer, "interface=metafun"))
        return 2;
      if (styler.SafeGetCharAt(1) == 'D' && std::strstr(lineBuffer, "%D \\module"))
        return 2;
      return defaultInterface;
    }
  }
  return defaultInterface;
}

// The incoming style is ignored and the flags start out false; this works from a line start
// because a line end clears them. Letters are gathered in the command style and get their real
// style when the word ends.
void ColouriseMETAPOSTDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  const bool processComment = styler.GetPropertyInt("lexer.metapost.comment.process", 0) == 1;
  const int defaultInterface = styler.GetPropertyInt("lexer.metapost.interface.default", 1);
  // Interface 1 selects keywordlists[0], the list already held in keywords, so nothing gets the
  // extra style; 2 selects keywordlists[1], the MetaFun words.
  const int currentInterface = CheckMETAPOSTInterface(startPos, length, styler, defaultInterface);
  const WordList &keywords = *keywordlists[0];
  // Interface 0 has no extra list.
  const WordList *extra =
      (currentInterface >= 1 && currentInterface <= 8) ? keywordlists[currentInterface - 1] : nullptr;

  bool inTeX = false;
  bool inComment = false;
  bool inString = false;
  bool inClause = false;
  auto clearFlags = [&]() { inTeX = inComment = inString = inClause = false; };

  StyleContext sc(startPos, length, JARNEL_METAPOST_TEXT, styler);
  // The step after the last character classifies a word that ends there.
  for (bool going = sc.More(); going; sc.Forward()) {
    if (!sc.More())
      going = false;
    // A lone ":" is one character in the command style. Its run must be closed before the word
    // test below, or letters after the colon would join it and be looked up together with it.
    if (inClause) {
      sc.SetState(JARNEL_METAPOST_TEXT);
      inClause = false;
    }
    if (inComment) {
      if (sc.atLineEnd) {
        sc.SetState(JARNEL_METAPOST_TEXT);
        clearFlags();
      }
      continue;
    }
    if (inString) {
      if (sc.ch == '"') {
        // The character after the closing quote is classified below.
        sc.SetState(JARNEL_METAPOST_SPECIAL);
        sc.ForwardSetState(JARNEL_METAPOST_TEXT);
        inString = false;
        if (!sc.More())
          continue;
      } else {
        if (sc.atLineEnd) {
          sc.SetState(JARNEL_METAPOST_TEXT);
          clearFlags();
        }
        continue;
      }
    }
    // A word is complete at the first character that is not a letter or "_", and ChangeState then
    // restyles the run just gathered. "btex" and "verbatimtex" are tested before the lists, and
    // inside TeX material the lists are not asked.
    if (!IsIdentifierChar(sc.ch) && sc.LengthCurrent() > 0 && sc.state == JARNEL_METAPOST_COMMAND) {
      char key[100];
      sc.GetCurrent(key, sizeof(key));
      if (!std::strcmp(key, "btex") || !std::strcmp(key, "verbatimtex")) {
        sc.ChangeState(JARNEL_METAPOST_GROUP);
        inTeX = true;
      } else if (inTeX) {
        if (!std::strcmp(key, "etex")) {
          sc.ChangeState(JARNEL_METAPOST_GROUP);
          inTeX = false;
        } else {
          sc.ChangeState(JARNEL_METAPOST_TEXT);
        }
      } else if (keywords.InList(key)) {
        sc.ChangeState(JARNEL_METAPOST_COMMAND);
      } else if (extra && extra->InList(key)) {
        sc.ChangeState(JARNEL_METAPOST_EXTRA);
      } else {
        sc.ChangeState(JARNEL_METAPOST_TEXT);
      }
    }
    // Inside TeX material "%", quotes and symbols are plain text; letters pass on to the word
    // branch so that "etex" can be found.
    if (inTeX && !IsIdentifierChar(sc.ch)) {
      sc.SetState(JARNEL_METAPOST_TEXT);
      if (sc.atLineEnd)
        clearFlags();
    } else if (sc.ch == '%') {
      sc.SetState(JARNEL_METAPOST_SYMBOL);
      // A "%" at the line end leaves no comment text behind it.
      if (!IsLineEndChar(sc.chNext) && sc.More())
        sc.ForwardSetState(JARNEL_METAPOST_DEFAULT);
      // With comment processing on, the flag stays false and the text behind the "%" is styled
      // like code.
      inComment = !processComment;
    } else if (sc.ch == '"') {
      sc.SetState(JARNEL_METAPOST_SPECIAL);
      // Moves onto the first character of the string unless that is a quote or a line end, which
      // the string test above has to see itself. In an empty string the cursor stays on the first
      // quote and the next step closes it.
      if (sc.chNext != '"' && !IsLineEndChar(sc.chNext) && sc.More())
        sc.ForwardSetState(JARNEL_METAPOST_TEXT);
      inString = true;
    } else if (sc.ch == ':') {
      if (sc.chNext != '=') {
        sc.SetState(JARNEL_METAPOST_COMMAND);
        inClause = true;
      } else {
        sc.SetState(JARNEL_METAPOST_SPECIAL);
      }
    } else if (IsSpecial(sc.ch)) {
      sc.SetState(JARNEL_METAPOST_SPECIAL);
    } else if (IsGroup(sc.ch)) {
      sc.SetState(JARNEL_METAPOST_GROUP);
    } else if (IsSymbol(sc.ch)) {
      sc.SetState(JARNEL_METAPOST_SYMBOL);
    } else if (IsIdentifierChar(sc.ch)) {
      if (sc.state != JARNEL_METAPOST_COMMAND) {
        sc.SetState(JARNEL_METAPOST_TEXT);
        sc.ChangeState(JARNEL_METAPOST_COMMAND);
      }
    } else if (sc.atLineEnd) {
      sc.SetState(JARNEL_METAPOST_TEXT);
      clearFlags();
    } else {
      sc.SetState(JARNEL_METAPOST_TEXT);
    }
  }
  sc.Complete();
}

// The letters of the word at pos, at most 99.
void ParseMetapostWord(unsigned int pos, Accessor &styler, char *word) {
  // word needs room for 100 characters, the zero included. It comes back empty when pos holds no
  // letter, and the folder then skips the lookup.
  int length = 0;
  char ch = styler.SafeGetCharAt(static_cast<int>(pos));
  while (((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) && length < 99) {
    word[length++] = ch;
    ch = styler.SafeGetCharAt(static_cast<int>(pos) + length);
  }
  word[length] = '\0';
}

void FoldMETAPOSTDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  const WordList &startWords = *keywordlists[3];
  const WordList &stopWords = *keywordlists[4];
  const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
  const unsigned int endPos = startPos + length;
  int visibleChars = 0;
  int lineCurrent = styler.LineFromPosition(static_cast<int>(startPos));
  int levelPrev = styler.LevelAt(lineCurrent) & GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  int levelCurrent = levelPrev;
  char chNext = styler[startPos];
  char chPrev = startPos > 0 ? styler.SafeGetCharAt(static_cast<int>(startPos) - 1) : ' ';
  char word[100];
  for (unsigned int i = startPos; i < endPos; i++) {
    const char ch = chNext;
    chNext = styler.SafeGetCharAt(static_cast<int>(i) + 1);
    const bool atEOL = (ch == '\r' && chNext != '\n') || (ch == '\n');
    // A word is tried only where it can begin: at the document start or after a line end, a space,
    // "(" or "$". So the "fig" in "beginfig" is not looked up.
    if (i == 0 || chPrev == '\r' || chPrev == '\n' || chPrev == ' ' || chPrev == '(' || chPrev == '$') {
      ParseMetapostWord(i, styler, word);
      if (word[0]) {
        if (startWords.InList(word))
          levelCurrent++;
        else if (stopWords.InList(word))
          levelCurrent--;
      }
    }
    if (atEOL) {
      // The line is stored with its starting level, so a line with a start word stays at the outer
      // level and the lines after it go one deeper; the line of the stop word still counts as
      // inside.
      const int lev = levelPrev | FoldLineFlags(levelPrev, levelCurrent, visibleChars, foldCompact);
      if (lev != styler.LevelAt(lineCurrent))
        styler.SetLevel(lineCurrent, lev);
      lineCurrent++;
      levelPrev = levelCurrent;
      visibleChars = 0;
    }
    if (!isspacechar(static_cast<unsigned char>(ch)))
      visibleChars++;
    chPrev = ch;
  }
  // The line after the range gets its level number while its old flags stay, so that a later call
  // starting there reads the right number back at the top.
  const int flagsNext = styler.LevelAt(lineCurrent) & ~GTK_JARNEL_FOLD_LEVEL_NUMBERMASK;
  styler.SetLevel(lineCurrent, levelPrev | flagsNext);
}

const char *const metapostWordListDesc[] = {"MetaPost", "MetaFun", nullptr};

} // namespace

LexerModule lmMETAPOST(50, ColouriseMETAPOSTDoc, "metapost", FoldMETAPOSTDoc, metapostWordListDesc);
