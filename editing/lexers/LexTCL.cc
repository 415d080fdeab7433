// Tcl/Tk source: commands looked up only where a command is expected,
// substitutions, strings, comments and comment boxes.  The colouriser also
// writes the fold levels, from the nesting of braces.
#include <cstring>

#include "CharacterSet.h"
#include "LexAccessor.h"
#include "LexerModule.h"
#include "StyleContext.h"
#include "WordList.h"
#include "gtkjarnel-lexer-styles.h"
#include "gtkjarnelenums.h"

namespace {

// What the next line starts in, kept in the low bits of the line state.
enum {
  // The first four values fit under the mask and the last two are separate bits above it. A line
  // state of 18, for example, is 16 + 2: an open string with a command expected.
  LS_DEFAULT = 0,
  LS_OPEN_COMMENT = 1,
  LS_OPEN_DOUBLE_QUOTE = 2,
  LS_COMMENT_BOX = 3,
  LS_MASK_STATE = 0xf,
  LS_COMMAND_EXPECTED = 16,
  LS_BRACE_ONLY = 32
};

// Characters from 0x80 up count as letters, and the test for negative values comes before the
// character-class call. The colon keeps a namespaced name such as "::ns::cmd" in one run.
bool IsAWordChar(int ch) {
  return ch >= 0x80 || (ch >= 0 && (IsAlphaNumeric(ch) || ch == ':' || ch == '_' || ch == '.'));
}

bool IsAWordStart(int ch) {
  return ch >= 0x80 || (ch >= 0 && (ch == ':' || ch == '_' || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')));
}

// A loose set with no check of the grammar: "1e-5" stays one number, and so does "3-2".
bool IsANumberChar(int ch) {
  return ch >= 0 && ch < 0x80 && (IsADigit(ch, 16) || ch == 'e' || ch == 'E' || ch == '.' || ch == '-' || ch == '+');
}

bool IsCommentState(int state) {
  return state == JARNEL_TCL_COMMENT || state == JARNEL_TCL_COMMENTLINE || state == JARNEL_TCL_COMMENT_BOX ||
         state == JARNEL_TCL_BLOCK_COMMENT;
}

void ColouriseTCLDoc(unsigned int startPos, int length, int, WordList *keywordlists[], Accessor &styler) {
  const bool foldComment = styler.GetPropertyInt("fold.comment") != 0;
  bool commentLevel = false;  // a run of comment lines is folded
  bool subBrace = false;      // inside "${" ... "}"
  int lineState = LS_DEFAULT; // what the next line starts in
  bool prevSlash = false;
  int currentLevel = 0;
  bool expected = false; // a command word is expected
  bool subParen = false;

  // Restart at the line before, whose state and level carry what is needed.
  int currentLine = styler.LineFromPosition(static_cast<int>(startPos));
  if (currentLine > 0)
    currentLine--;
  // The length grows by as much as the start moves back, so the end stays put; it must be computed
  // before startPos changes. With start 50, length 10 and the line before starting at 30, the pass
  // covers 30 characters from 30 and still ends at 60.
  length += static_cast<int>(startPos) - styler.LineStart(currentLine);
  startPos = styler.LineStart(currentLine);

  if (currentLine > 0) {
    const int ls = styler.GetLineState(currentLine - 1);
    lineState = ls & LS_MASK_STATE;
    expected = (ls & LS_COMMAND_EXPECTED) != 0;
    subBrace = (ls & LS_BRACE_ONLY) != 0;
    // Undoes the packing done at each line end: the brace level sits from bit 17 up and the
    // comment flag in bit 16. Level 2 with the flag set is stored as 327680; shifted by 17 it
    // gives 2, and shifted by 16 it gives 5, whose low bit is 1.
    currentLevel = styler.LevelAt(currentLine - 1) >> 17;
    commentLevel = ((styler.LevelAt(currentLine - 1) >> 16) & 1) != 0;
  } else {
    styler.SetLevel(0, GTK_JARNEL_FOLD_LEVEL_BASE | GTK_JARNEL_FOLD_LEVEL_HEADERFLAG);
  }
  bool visibleChars = false;
  int previousLevel = currentLevel;

  // The line starts in the state the line end before it set.
  const int startState = lineState == LS_OPEN_DOUBLE_QUOTE ? JARNEL_TCL_IN_QUOTE
                         : lineState == LS_COMMENT_BOX     ? JARNEL_TCL_COMMENT_BOX
                                                           : JARNEL_TCL_DEFAULT;
  StyleContext sc(startPos, length, startState, styler);
  // A "continue" moves on one character, while "goto next" examines the current one again. The
  // jump is used after ForwardSetState, which has already moved; a "continue" there would step
  // over a character unseen.
  for (;; sc.Forward()) {
  next:
    // The carriage return of a pair: the line feed ends the line.
    if (sc.ch == '\r' && sc.chNext == '\n' && sc.More())
      continue;
    // Runs once at the start of a line, then clears lineState. A comment box goes on only if the
    // new line opens with "#" or with one space and "#"; otherwise the line starts in the default
    // state.
    if (lineState != LS_DEFAULT) {
      sc.SetState(JARNEL_TCL_DEFAULT);
      if (lineState == LS_OPEN_COMMENT)
        sc.SetState(JARNEL_TCL_COMMENTLINE);
      else if (lineState == LS_OPEN_DOUBLE_QUOTE)
        sc.SetState(JARNEL_TCL_IN_QUOTE);
      else if (lineState == LS_COMMENT_BOX && (sc.ch == '#' || (sc.ch == ' ' && sc.chNext == '#')))
        sc.SetState(JARNEL_TCL_COMMENT_BOX);
      lineState = LS_DEFAULT;
    }

    if (subBrace) {
      // "${": everything up to "}" is the name.
      if (sc.ch == '}') {
        subBrace = false;
        sc.SetState(JARNEL_TCL_OPERATOR);
        sc.ForwardSetState(JARNEL_TCL_DEFAULT);
        goto next;
      }
      // The line end must still reach the code that stores the line state, so only other
      // characters are skipped here. subBrace is stored with it, and a name may therefore span
      // lines.
      sc.SetState(JARNEL_TCL_SUB_BRACE);
      if (!sc.atLineEnd)
        continue;
    } else if (sc.state == JARNEL_TCL_DEFAULT || sc.state == JARNEL_TCL_OPERATOR) {
      // The expectation survives blanks, so in "{ set" the word is still looked up, but a digit or
      // another operator cancels it.
      expected = expected && (isspacechar(sc.ch) || IsAWordStart(sc.ch) || sc.ch == '#');
    } else if (sc.state == JARNEL_TCL_SUBSTITUTION) {
      if (sc.ch == '(') {
        subParen = true;
        sc.SetState(JARNEL_TCL_OPERATOR);
        sc.ForwardSetState(JARNEL_TCL_SUBSTITUTION);
        // A line end right after still ends its line.
        if (sc.atLineEnd)
          goto next;
        continue;
      } else if (sc.ch == ')') {
        sc.SetState(JARNEL_TCL_OPERATOR);
        subParen = false;
        continue;
      } else if (sc.ch == '$') {
        continue;
      } else if (sc.ch == ',') {
        sc.SetState(JARNEL_TCL_OPERATOR);
        // Inside parentheses, as in "$a(x,y)", the name resumes after the comma; outside them the
        // comma ends the substitution.
        if (subParen) {
          sc.ForwardSetState(JARNEL_TCL_SUBSTITUTION);
          if (sc.atLineEnd)
            goto next;
        }
        continue;
      } else if (!IsAWordChar(sc.ch)) {
        // The character is not consumed: it goes on through the steps below as ordinary text.
        sc.SetState(JARNEL_TCL_DEFAULT);
        subParen = false;
      }
    } else if (IsCommentState(sc.state)) {
      // nothing until the line ends
    } else if (!IsAWordChar(sc.ch)) {
      // An identifier is looked up only where a command may stand, while a word opened by "-" is
      // let through in any place.
      if ((sc.state == JARNEL_TCL_IDENTIFIER && expected) || sc.state == JARNEL_TCL_MODIFIER) {
        char w[100];
        sc.GetCurrent(w, sizeof(w));
        const size_t len = std::strlen(w);
        // The '\r' of a pair is skipped at the top of the loop and so becomes part of the run.
        // Without this, a command at the end of such a line would be compared as "set\r".
        if (len > 0 && w[len - 1] == '\r')
          w[len - 1] = '\0';
        const char *s = w;
        // Leading colons are dropped for the lookup, so "::set" is found as "set".
        while (*s == ':')
          s++;
        if (commentLevel || expected) {
          if (keywordlists[0]->InList(s)) {
            sc.ChangeState(JARNEL_TCL_WORD);
          } else if (keywordlists[1]->InList(s)) {
            sc.ChangeState(JARNEL_TCL_WORD2);
          } else if (keywordlists[2]->InList(s)) {
            sc.ChangeState(JARNEL_TCL_WORD3);
          } else if (keywordlists[3]->InList(s)) {
            // The fifth list counts only for a word wrapped directly in braces: the character
            // before the run must be "{" and the current one "}".
            sc.ChangeState(JARNEL_TCL_WORD4);
          } else if (styler.SafeGetCharAt(static_cast<int>(styler.GetStartSegment()) - 1) == '{' &&
                     keywordlists[4]->InList(s) && sc.ch == '}') {
            sc.ChangeState(JARNEL_TCL_EXPAND);
          }
        }
        // A separate chain, tested even when a list above has matched, so these four lists
        // override the earlier style.
        if (keywordlists[5]->InList(s))
          sc.ChangeState(JARNEL_TCL_WORD5);
        else if (keywordlists[6]->InList(s))
          sc.ChangeState(JARNEL_TCL_WORD6);
        else if (keywordlists[7]->InList(s))
          sc.ChangeState(JARNEL_TCL_WORD7);
        else if (keywordlists[8]->InList(s))
          sc.ChangeState(JARNEL_TCL_WORD8);
        // The command word is used up: in "set set" only the first one is looked up.
        expected = false;
        sc.SetState(JARNEL_TCL_DEFAULT);
      } else if (sc.state == JARNEL_TCL_MODIFIER || sc.state == JARNEL_TCL_IDENTIFIER) {
        sc.SetState(JARNEL_TCL_DEFAULT);
      }
    }

    // Tested after the word check, so that a word touching the end of the range is still looked up
    // before the loop stops.
    if (!sc.More())
      break;

    if (sc.atLineEnd) {
      if (foldComment &&
          (sc.state == JARNEL_TCL_COMMENTLINE || sc.state == JARNEL_TCL_COMMENT_BOX ||
           sc.state == JARNEL_TCL_BLOCK_COMMENT) &&
          currentLevel == 0) {
        ++currentLevel;
        commentLevel = true;
      } else if (visibleChars && commentLevel) {
        if (currentLevel > 0)
          --currentLevel;
        if (previousLevel > 0)
          --previousLevel;
        commentLevel = false;
      }
      int flag = 0;
      if (!visibleChars)
        flag = GTK_JARNEL_FOLD_LEVEL_WHITEFLAG;
      // The header flag replaces the white flag rather than joining it. In "proc f {} {" the
      // braces leave the level one higher than at the line start, so the line becomes a header.
      if (currentLevel > previousLevel)
        flag = GTK_JARNEL_FOLD_LEVEL_HEADERFLAG;
      currentLine = styler.LineFromPosition(static_cast<int>(sc.currentPos));
      // The visible level is the one from the line start, while the upper bits carry the level
      // after the line, which a later pass needs to resume.
      styler.SetLevel(currentLine,
                      flag + previousLevel + GTK_JARNEL_FOLD_LEVEL_BASE + (currentLevel << 17) + (commentLevel << 16));

      // An open string wins over a trailing backslash. A backslash carries a comment into the next
      // line as a plain comment line, and a comment box needs none to go on.
      if (sc.state == JARNEL_TCL_IN_QUOTE)
        lineState = LS_OPEN_DOUBLE_QUOTE;
      else if (prevSlash)
        lineState = IsCommentState(sc.state) ? LS_OPEN_COMMENT : LS_DEFAULT;
      else if (sc.state == JARNEL_TCL_COMMENT_BOX)
        lineState = LS_COMMENT_BOX;
      else
        lineState = LS_DEFAULT;

      styler.SetLineState(currentLine,
                          (subBrace ? LS_BRACE_ONLY : 0) | (expected ? LS_COMMAND_EXPECTED : 0) | lineState);
      if (lineState == LS_COMMENT_BOX)
        sc.ForwardSetState(JARNEL_TCL_COMMENT_BOX);
      else if (lineState == LS_OPEN_DOUBLE_QUOTE)
        sc.ForwardSetState(JARNEL_TCL_IN_QUOTE);
      else
        sc.ForwardSetState(JARNEL_TCL_DEFAULT);
      prevSlash = false;
      previousLevel = currentLevel;
      // An empty line never reaches the line-start step: it starts with no
      // visible character all the same.
      visibleChars = false;
      goto next;
    }

    // Skips the escaped character whole, so an escaped quote does not close a string, and the
    // second of two backslashes does not escape what follows it.
    if (prevSlash) {
      // An escaped character; "\#" and a number is a number.
      prevSlash = false;
      if (sc.ch == '#' && IsANumberChar(sc.chNext))
        sc.ForwardSetState(JARNEL_TCL_NUMBER);
      continue;
    }
    // Must stand before the comment test, because a comment line also needs to know at its end
    // whether a backslash came last.
    prevSlash = sc.ch == '\\';
    if (IsCommentState(sc.state))
      continue;

    if (sc.atLineStart) {
      visibleChars = false;
      // A string open from the line before must keep its state here; other text starts afresh, and
      // a letter or blank in front makes a command word expected.
      if (sc.state != JARNEL_TCL_IN_QUOTE) {
        sc.SetState(JARNEL_TCL_DEFAULT);
        expected = IsAWordStart(sc.ch) || isspacechar(sc.ch);
      }
    }

    switch (sc.state) {
    case JARNEL_TCL_NUMBER:
      if (!IsANumberChar(sc.ch))
        sc.SetState(JARNEL_TCL_DEFAULT);
      break;
    case JARNEL_TCL_IN_QUOTE:
      if (sc.ch == '"') {
        // The step past the quote bypasses the code below that marks visible text, so the mark is
        // set by hand.
        sc.ForwardSetState(JARNEL_TCL_DEFAULT);
        visibleChars = true;
        goto next;
      } else if (sc.ch == '[' || sc.ch == ']' || sc.ch == '$') {
        // The bracket or "$" is coloured alone as an operator and the string style resumes right
        // after it.
        sc.SetState(JARNEL_TCL_OPERATOR);
        expected = sc.ch == '[';
        sc.ForwardSetState(JARNEL_TCL_IN_QUOTE);
        goto next;
      }
      continue;
    case JARNEL_TCL_OPERATOR:
      // An operator run is one character long. The state is reset and the current character is
      // then classified by the code below.
      sc.SetState(JARNEL_TCL_DEFAULT);
      break;
    }

    // After other text a "#" is a comment only where a command could start: in "set a 1 ;# note"
    // the semicolon allows it, while in "set a #b" the expectation is already used up. As the
    // first visible character it opens a comment line, and a box needs it in the first column.
    if (sc.ch == '#') {
      if (visibleChars) {
        if (expected)
          sc.SetState(JARNEL_TCL_COMMENT);
      } else {
        sc.SetState(JARNEL_TCL_COMMENTLINE);
        if (sc.chNext == '~')
          sc.ChangeState(JARNEL_TCL_BLOCK_COMMENT);
        if (sc.atLineStart && (sc.chNext == '-' || sc.chNext == '#'))
          sc.ChangeState(JARNEL_TCL_COMMENT_BOX);
      }
    }

    if (!isspacechar(sc.ch))
      visibleChars = true;

    if (sc.ch == '\\')
      continue;

    if (sc.state == JARNEL_TCL_DEFAULT) {
      if (IsAWordStart(sc.ch)) {
        sc.SetState(JARNEL_TCL_IDENTIFIER);
      } else if (IsADigit(sc.ch) && !IsAWordChar(sc.chPrev)) {
        sc.SetState(JARNEL_TCL_NUMBER);
      } else {
        switch (sc.ch) {
        case '"':
          sc.SetState(JARNEL_TCL_IN_QUOTE);
          break;
        case '{':
          sc.SetState(JARNEL_TCL_OPERATOR);
          expected = true;
          ++currentLevel;
          break;
        case '}':
          sc.SetState(JARNEL_TCL_OPERATOR);
          // A command word may follow a closing brace too, as "else" does in "} else {".
          expected = true;
          // An unmatched closer never takes the level below the base.
          if (currentLevel > 0)
            --currentLevel;
          break;
        case '[':
          expected = true;
          sc.SetState(JARNEL_TCL_OPERATOR);
          break;
        case ']':
        case '(':
        case ')':
          sc.SetState(JARNEL_TCL_OPERATOR);
          break;
        case ';':
          expected = true;
          break;
        case '$':
          subParen = false;
          if (sc.chNext == '{') {
            sc.SetState(JARNEL_TCL_OPERATOR);
            subBrace = true;
            // Steps onto the "{" so that it shares the operator style of the "$". Without this
            // step the next round would colour the brace as part of the name.
            sc.Forward();
          } else {
            sc.SetState(JARNEL_TCL_SUBSTITUTION);
          }
          break;
        case '#':
          // Reached only by a "#" that opened no comment. After a blank or operator and before a
          // hex digit it starts a number, as in "-bg #ff0000".
          if ((isspacechar(sc.chPrev) || isoperator(sc.chPrev)) && IsADigit(sc.chNext, 16))
            sc.SetState(JARNEL_TCL_NUMBER);
          break;
        case '-':
          // The next character decides: "-5" is a number, and "-text" becomes a modifier that is
          // looked up with its dash once it ends.
          sc.SetState(IsADigit(sc.chNext) ? JARNEL_TCL_NUMBER : JARNEL_TCL_MODIFIER);
          break;
        default:
          if (isoperator(sc.ch))
            sc.SetState(JARNEL_TCL_OPERATOR);
        }
      }
    }
  }
  sc.Complete();
}

// Eight descriptions for the nine lists the colouriser reads: the fifth
// reads "expanduser1" and the last list has none.
const char *const tclWordListDesc[] = {"TCL Keywords", "TK Keywords", "iTCL Keywords", "tkCommands", "expanduser1",
                                       "user2",        "user3",       "user4",         nullptr};

} // namespace

// The null pointer stands where LexTAL.cc passes its fold function; here the levels come from the
// SetLevel calls in ColouriseTCLDoc.
LexerModule lmTCL(25, ColouriseTCLDoc, "tcl", nullptr, tclWordListDesc);
