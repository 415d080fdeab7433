// The editing component used from another program: an editor driven by
// messages, and a document styled by a lexer found in the catalogue.
#include <gtkjarnel/Document.h>
#include <gtkjarnel/Editor.h>
#include <gtkjarnel/LexerModule.h>
#include <gtkjarnel/gtkjarnel-lexer-styles.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The smallest host of an editor: no window, no clipboard, no timers.
class Host : public Editor {
public:
  // Inside this constructor the virtual call resolves to Host's own empty Initialise; the base
  // constructor could not have reached an override.
  Host ()
  {
    Initialise ();
  }
  long
  Send (unsigned int message, unsigned long wParam = 0, long lParam = 0)
  {
    return WndProc (message, wParam, lParam);
  }
  // The pointer travels in the long parameter, so long must be as wide as a pointer. wParam has no
  // default here, and a literal 0 as third argument would be ambiguous between the two overloads.
  long
  Send (unsigned int message, unsigned long wParam, const char *text)
  {
    return WndProc (message, wParam, reinterpret_cast<long> (text));
  }

protected:
  void
  Initialise () override
  {
  }
  void
  SetVerticalScrollPos () override
  {
  }
  void
  SetHorizontalScrollPos () override
  {
  }
  bool
  ModifyScrollBars (int, int) override
  {
    return false;
  }
  void
  Copy () override
  {
  }
  void
  Paste () override
  {
  }
  void
  ClaimSelection () override
  {
  }
  void
  NotifyChange () override
  {
  }
  void
  NotifyParent (ZoqNotification) override
  {
  }
  void
  CopyToClipboard (const SelectionText &) override
  {
  }
  void
  SetTicking (bool) override
  {
  }
  void
  SetMouseCapture (bool) override
  {
  }
  bool
  HaveMouseCapture () override
  {
    return false;
  }
  long
  DefWndProc (unsigned int, unsigned long, long) override
  {
    return 0;
  }
};

int
Fail (const char *what)
{
  std::fprintf (stderr, "gtkjarnel consumer: %s\n", what);
  return 1;
}

// The length is asked for first and one byte is added for the terminating NUL, so 21 characters
// need a buffer of 22. The terminator is then popped, or comparisons with a literal would fail.
std::string
Text (Host &host)
{
  std::string text (static_cast<size_t> (host.Send (msgGetLength)) + 1, '\0');
  host.Send (msgGetText, text.size (), text.data ());
  text.pop_back ();
  return text;
}

} // namespace

int
main ()
{
  const char text[] = "int x = 1;\nreturn x;\n";
  const int length = static_cast<int> (std::strlen (text));

  Host host;
  host.Send (msgSetText, 0, text);
  // Two newlines make three lines, because the empty line after the last newline counts.
  if (host.Send (msgGetLength) != length || host.Send (msgGetLineCount) != 3)
    return Fail ("the text was not set");
  // Positions 4 to 5 cover just the x of "int x".
  host.Send (msgSetSel, 4, 5);
  host.Send (msgReplaceSel, 0, "answer");
  if (Text (host) != "int answer = 1;\nreturn x;\n")
    return Fail ("replacing the selection failed");
  // One undo has to take back both the removal of x and the insertion of "answer".
  host.Send (msgUndo);
  if (Text (host) != text)
    return Fail ("undo did not restore the text");

  const LexerModule *module = Catalogue::Find ("cpp");
  if (!module)
    return Fail ("the catalogue has no cpp lexer");
  Document *doc = new Document ();
  doc->AddRef ();
  doc->InsertString (0, text, length);
  ILexer *lexer = module->Create ();
  // The words must be set before Lex runs: int and return are styled as words by this list, while
  // x is not in it and becomes an identifier.
  lexer->WordListSet (0, "int return");
  lexer->Lex (0, length, 0, doc);
  lexer->Release ();
  // Offsets 0, 4, 8 and 11 are the starts of int, x, 1 and return. The styles are read before
  // Release gives up the reference taken above.
  const bool styled = doc->StyleAt (0) == JARNEL_CPP_WORD && doc->StyleAt (4) == JARNEL_CPP_IDENTIFIER
                      && doc->StyleAt (8) == JARNEL_CPP_NUMBER && doc->StyleAt (11) == JARNEL_CPP_WORD;
  doc->Release ();
  if (!styled)
    return Fail ("the lexer did not style the document");
  return 0;
}
