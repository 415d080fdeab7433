// Words, word parts, brackets, line ends, columns and indentation.
#include <cctype>
#include <string>

#include "Document.h"

namespace {

bool IsSpaceOrTab(int ch) {
  return ch == ' ' || ch == '\t';
}

// The range test has to come first, because std::islower is undefined for most values outside
// unsigned char. It also keeps bytes from 0x80 up out of the ASCII classes and leaves them to
// IsHigh.
bool IsLowerCase(int ch) {
  return ch >= 0 && ch < 0x80 && std::islower(ch);
}
bool IsUpperCase(int ch) {
  return ch >= 0 && ch < 0x80 && std::isupper(ch);
}
bool IsDigit(int ch) {
  return ch >= 0 && ch < 0x80 && std::isdigit(ch);
}
bool IsPunctuation(int ch) {
  return ch >= 0 && ch < 0x80 && std::ispunct(ch);
}
// Takes in the controls 0x09 to 0x0d as well, among them tab, line feed and carriage return, so a
// run of such characters can cross a line end.
bool IsSpaceChar(int ch) {
  return ch == ' ' || (ch >= 0x09 && ch <= 0x0d);
}
bool IsHigh(int ch) {
  return ch >= 0x80;
}

// NUL stands for "no bracket", which BraceMatch takes as its sign to give up.
char BraceOpposite(char ch) {
  switch (ch) {
  case '(':
    return ')';
  case ')':
    return '(';
  case '[':
    return ']';
  case ']':
    return '[';
  case '{':
    return '}';
  case '}':
    return '{';
  case '<':
    return '>';
  case '>':
    return '<';
  default:
    return '\0';
  }
}

} // namespace

// ---- Words -----------------------------------------------------------------

int Document::ExtendWordSelect(int pos, int delta, bool onlyWordCharacters) const {
  // The class to extend over stays classWord with onlyWordCharacters; otherwise it comes from the
  // character beside pos on the side of travel. If blanks are classSpace, "foo  bar" from 3 going
  // forwards ends at 5, but stays at 3 with onlyWordCharacters.
  CharClassify::cc ccStart = CharClassify::classWord;
  if (delta < 0) {
    if (!onlyWordCharacters)
      ccStart = WordCharClass(CharAt(pos - 1));
    while (pos > 0 && (WordCharClass(CharAt(pos - 1)) == ccStart))
      pos--;
  } else {
    if (!onlyWordCharacters && pos < Length())
      ccStart = WordCharClass(CharAt(pos));
    while (pos < Length() && (WordCharClass(CharAt(pos)) == ccStart))
      pos++;
  }
  // The scan went byte by byte, so it may have stopped inside a multi-byte character; move out of
  // it in the direction of travel.
  return MovePositionOutsideChar(pos, delta, true);
}

// Backwards passes blanks first and then one run of a single class; forwards passes the run first
// and then the blanks. In "ab  cd" 0 therefore goes to 4, and 4 goes back to 0.
int Document::NextWordStart(int pos, int delta) const {
  if (delta < 0) {
    while (pos > 0 && (WordCharClass(CharAt(pos - 1)) == CharClassify::classSpace))
      pos--;
    if (pos > 0) {
      const CharClassify::cc ccStart = WordCharClass(CharAt(pos - 1));
      while (pos > 0 && (WordCharClass(CharAt(pos - 1)) == ccStart))
        pos--;
    }
  } else {
    const CharClassify::cc ccStart = WordCharClass(CharAt(pos));
    while (pos < Length() && (WordCharClass(CharAt(pos)) == ccStart))
      pos++;
    while (pos < Length() && (WordCharClass(CharAt(pos)) == CharClassify::classSpace))
      pos++;
  }
  return pos;
}

// Counterpart of NextWordStart with the two steps swapped: in "ab  cd" 0 goes forwards to 2, and 6
// goes back over "cd" and the blanks to 2 as well.
int Document::NextWordEnd(int pos, int delta) const {
  if (delta < 0) {
    if (pos > 0) {
      const CharClassify::cc ccStart = WordCharClass(CharAt(pos - 1));
      if (ccStart != CharClassify::classSpace) {
        while (pos > 0 && WordCharClass(CharAt(pos - 1)) == ccStart)
          pos--;
      }
      while (pos > 0 && WordCharClass(CharAt(pos - 1)) == CharClassify::classSpace)
        pos--;
    }
  } else {
    while (pos < Length() && WordCharClass(CharAt(pos)) == CharClassify::classSpace)
      pos++;
    if (pos < Length()) {
      const CharClassify::cc ccStart = WordCharClass(CharAt(pos));
      while (pos < Length() && WordCharClass(CharAt(pos)) == ccStart)
        pos++;
    }
  }
  return pos;
}

// A start needs a word or punctuation character whose class differs from that of the character
// before it, so a blank does not start a word. Position 0 counts as a start whatever stands there.
bool Document::IsWordStartAt(int pos) const {
  if (pos > 0) {
    const CharClassify::cc ccPos = WordCharClass(CharAt(pos));
    return (ccPos == CharClassify::classWord || ccPos == CharClassify::classPunctuation) &&
           (ccPos != WordCharClass(CharAt(pos - 1)));
  }
  return true;
}

// Judges the character before pos; the end of the document counts as a word end without a look at
// the text.
bool Document::IsWordEndAt(int pos) const {
  if (pos < Length()) {
    const CharClassify::cc ccPrev = WordCharClass(CharAt(pos - 1));
    return (ccPrev == CharClassify::classWord || ccPrev == CharClassify::classPunctuation) &&
           (ccPrev != WordCharClass(CharAt(pos)));
  }
  return true;
}

// Tests the two ends and nothing between them, so "foo bar" passes as a whole.
bool Document::IsWordAt(int start, int end) const {
  return IsWordStartAt(start) && IsWordEndAt(end);
}

// A separator is punctuation that has been classed as a word character, for instance an underscore
// where it belongs to words.
bool Document::IsWordPartSeparator(char ch) const {
  const unsigned char uch = static_cast<unsigned char>(ch);
  return (WordCharClass(uch) == CharClassify::classWord) && IsPunctuation(uch);
}

// Passes separators first, then lets the class of the character it reached choose the run to walk
// back over. In "fooBar" from 6 the lower-case run ends at 4, and the capital before it is taken
// in, which gives 3.
int Document::WordPartLeft(int pos) const {
  if (pos <= 0)
    return pos;
  pos -= 1;
  // char may be signed; the cast keeps bytes from 0x80 up positive so that IsHigh can recognise
  // them.
  auto at = [this](int p) { return static_cast<unsigned char>(CharAt(p)); };
  if (IsWordPartSeparator(CharAt(pos))) {
    while (pos > 0 && IsWordPartSeparator(CharAt(pos)))
      pos--;
  }
  if (pos <= 0)
    return 0;
  const int c = at(pos);
  auto runBack = [&](bool (*same)(int)) {
    while (pos > 0 && same(at(pos - 1)))
      pos--;
  };
  if (IsLowerCase(c)) {
    runBack(IsLowerCase);
    if (pos > 0 && IsUpperCase(at(pos - 1)))
      pos--;
  } else if (IsUpperCase(c)) {
    runBack(IsUpperCase);
  } else if (IsDigit(c)) {
    runBack(IsDigit);
  } else if (IsPunctuation(c)) {
    runBack(IsPunctuation);
  } else if (IsSpaceChar(c)) {
    runBack(IsSpaceChar);
  } else if (IsHigh(c)) {
    runBack(IsHigh);
  }
  return pos;
}

int Document::WordPartRight(int pos) const {
  const int length = Length();
  auto at = [this](int p) { return static_cast<unsigned char>(CharAt(p)); };
  while (pos < length && IsWordPartSeparator(CharAt(pos)))
    pos++;
  if (pos >= length)
    return pos;
  const int c = at(pos);
  auto runForward = [&](bool (*same)(int)) {
    while (pos < length && same(at(pos)))
      pos++;
  };
  if (IsHigh(c)) {
    runForward(IsHigh);
  } else if (IsLowerCase(c)) {
    runForward(IsLowerCase);
  } else if (IsUpperCase(c)) {
    // A capital followed by lower case is one part: "FooBar" from 0 passes F, then "oo", and stops
    // at 3.
    if (pos + 1 < length && IsLowerCase(at(pos + 1))) {
      pos++;
      runForward(IsLowerCase);
    } else {
      runForward(IsUpperCase);
      // The last capital of a run belongs to the next part when lower case follows. In "XMLFile"
      // the run from 0 reaches 4, then steps back to 3 so that "File" stays whole.
      if (pos < length && IsLowerCase(at(pos)) && pos > 0)
        pos--;
    }
  } else if (IsDigit(c)) {
    runForward(IsDigit);
  } else if (IsPunctuation(c)) {
    runForward(IsPunctuation);
  } else if (IsSpaceChar(c)) {
    runForward(IsSpaceChar);
  } else {
    // Other control characters fit none of the classes, so take one step to make sure the position
    // still advances.
    pos++;
  }
  return pos;
}

// Walks towards the side where the partner must lie and counts nesting. In "(a(b))" from 0 the
// depth runs 1, 2, 1, 0 and the result is 5. Gives -1 if the character is no bracket or has no
// partner.
int Document::BraceMatch(int position, int /*maxReStyle*/) const {
  const char chBrace = CharAt(position);
  const char chSeek = BraceOpposite(chBrace);
  if (chSeek == '\0')
    return -1;
  // The bits above the style bits can hold indicators, so they are masked off before styles are
  // compared.
  const int styBrace = static_cast<unsigned char>(StyleAt(position)) & styleBitsMask;
  const int direction = (chBrace == '(' || chBrace == '[' || chBrace == '{' || chBrace == '<') ? 1 : -1;
  int depth = 1;
  position = NextPosition(position, direction);
  while ((position >= 0) && (position < Length())) {
    const char chAtPos = CharAt(position);
    const int styAtPos = static_cast<unsigned char>(StyleAt(position)) & styleBitsMask;
    // A bracket in another style, say inside a string, does not count. Beyond the styled end the
    // styles say nothing yet, so brackets there count whatever their style.
    if ((position > GetEndStyled()) || (styAtPos == styBrace)) {
      if (chAtPos == chBrace)
        depth++;
      if (chAtPos == chSeek)
        depth--;
      if (depth == 0)
        return position;
    }
    const int positionBeforeMove = position;
    position = NextPosition(position, direction);
    // An unmoved position means there is nowhere left to go; without this test the loop would not
    // end.
    if (position == positionBeforeMove)
      break;
  }
  return -1;
}

// ---- Line ends and blank lines --------------------------------------------

int Document::LineEndPosition(int position) const {
  return LineEnd(LineFromPosition(position));
}

bool Document::IsLineEndPosition(int position) const {
  return LineEnd(LineFromPosition(position)) == position;
}

// Switches between the first non-blank character and the real line start: in "    x" position 4
// gives 0, and other positions on the line give 4.
int Document::VCHomePosition(int position) const {
  const int line = LineFromPosition(position);
  const int startPosition = LineStart(line);
  const int endLine = LineEnd(line);
  int startText = startPosition;
  while (startText < endLine && IsSpaceOrTab(CharAt(startText)))
    startText++;
  if (position == startText)
    return startPosition;
  return startText;
}

// An empty line counts as blank too, since the loop finds nothing to reject.
bool Document::IsWhiteLine(int line) const {
  int currentChar = LineStart(line);
  const int endLine = LineEnd(line);
  while (currentChar < endLine) {
    if (!IsSpaceOrTab(CharAt(currentChar)))
      return false;
    ++currentChar;
  }
  return true;
}

int Document::ParaUp(int pos) const {
  int line = LineFromPosition(pos);
  line--;
  while (line >= 0 && IsWhiteLine(line))
    line--;
  while (line >= 0 && !IsWhiteLine(line))
    line--;
  // The loop above stops one line too far, at -1 for a paragraph at the top, so step back down.
  line++;
  return LineStart(line);
}

int Document::ParaDown(int pos) const {
  int line = LineFromPosition(pos);
  while (line < LinesTotal() && !IsWhiteLine(line))
    line++;
  while (line < LinesTotal() && IsWhiteLine(line))
    line++;
  if (line < LinesTotal())
    return LineStart(line);
  // No paragraph follows, so go to the end of the last line; line equals LinesTotal() here, one
  // past it.
  return LineEnd(line - 1);
}

// ---- Columns and indentation ----------------------------------------------

int Document::GetColumn(int pos) const {
  int column = 0;
  const int line = LineFromPosition(pos);
  if ((line >= 0) && (line < LinesTotal())) {
    for (int i = LineStart(line); i < pos;) {
      const char ch = CharAt(i);
      if (ch == '\t') {
        // A tab goes to the next multiple of tabWidth: from column 5 with width 4, (5 / 4 + 1) * 4
        // is 8. A width of 0 would divide by zero, so the tab then counts as one column.
        column = tabWidth > 0 ? ((column / tabWidth) + 1) * tabWidth : column + 1;
        i++;
      } else if (ch == '\r' || ch == '\n' || i >= Length()) {
        return column;
      } else {
        column++;
        // Moving by whole characters makes a multi-byte character count as one column.
        i = NextPosition(i, 1);
      }
    }
  }
  return column;
}

int Document::FindColumn(int line, int column) const {
  int position = LineStart(line);
  if ((line >= 0) && (line < LinesTotal())) {
    int columnCurrent = 0;
    while ((columnCurrent < column) && (position < Length())) {
      const char ch = CharAt(position);
      if (ch == '\t') {
        columnCurrent = tabWidth > 0 ? ((columnCurrent / tabWidth) + 1) * tabWidth : columnCurrent + 1;
        // A column that falls inside a tab has no position of its own, so the place before the tab
        // is given: with width 8, column 3 of a line opening with a tab is the line's start.
        if (columnCurrent > column)
          return position;
        position++;
      } else if (ch == '\r' || ch == '\n') {
        return position;
      } else {
        columnCurrent++;
        position = NextPosition(position, 1);
      }
    }
  }
  return position;
}

int Document::GetLineIndentPosition(int line) const {
  if (line < 0)
    return 0;
  int pos = LineStart(line);
  const int length = Length();
  while ((pos < length) && IsSpaceOrTab(CharAt(pos)))
    pos++;
  return pos;
}

void Document::SetLineIndentation(int line, int indent) {
  const int indentOfLine = GetLineIndentation(line);
  if (indent < 0)
    indent = 0;
  // Leaving here keeps an unchanged line out of the undo history.
  if (indent == indentOfLine)
    return;
  std::string linebuf;
  if (useTabs && tabWidth > 0) {
    // With tabWidth 4 an indent of 10 becomes two tabs and two spaces. The limit of 999 characters
    // cuts off extreme requests.
    while (indent >= tabWidth && linebuf.size() < 999) {
      linebuf += '\t';
      indent -= tabWidth;
    }
  }
  while (indent > 0 && linebuf.size() < 999) {
    linebuf += ' ';
    indent--;
  }
  const int thisLineStart = LineStart(line);
  const int indentPos = GetLineIndentPosition(line);
  // Groups the removal and the insertion so that one undo restores the old indentation.
  UndoGroup ug(this);
  DeleteChars(thisLineStart, indentPos - thisLineStart);
  InsertString(thisLineStart, linebuf.c_str(), static_cast<int>(linebuf.size()));
}

void Document::Indent(bool forwards, int lineBottom, int lineTop) {
  for (int line = lineBottom; line >= lineTop; line--) {
    const int indentOfLine = GetLineIndentation(line);
    if (forwards) {
      // Lines without text are passed over, so that indenting does not leave blanks on them.
      if (LineStart(line) < LineEnd(line))
        SetLineIndentation(line, indentOfLine + indentSize);
    } else if (indentOfLine > 0) {
      // The result may be negative for a small indentation; SetLineIndentation raises it to 0.
      SetLineIndentation(line, indentOfLine - indentSize);
    }
  }
}
