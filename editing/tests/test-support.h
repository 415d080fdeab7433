// Helpers shared by the document tests: a watcher that records every
// notification, and text access.
#ifndef JARNEL_DOC_TEST_SUPPORT_H
#define JARNEL_DOC_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "Document.h"

// One record serves all kinds of notification. Fields that a kind does not set keep their
// defaults, so read kind before trusting the others.
struct Notification {
  std::string kind; // "modified", "savepoint", "attempt", "deleted", "error", "lexer"
  int flags = 0;
  int position = 0;
  int length = 0;
  int lineDelta = 0;
  std::string text;
  // Tells a null text pointer from an empty text, which would both leave text empty.
  bool hasText = false;
  int line = 0;
  int annotationLineDelta = 0;
  int token = 0;
  int foldLevelNew = 0;
  int foldLevelOld = 0;
  bool atSavePoint = false;
  void *userData = nullptr;
};

// Records go into one log in the order of the calls, so tests can check the sequence across
// different kinds. The log is never cleared here; a test that wants only later events clears it
// itself.
class RecordingWatcher : public DocWatcher {
public:
  std::vector<Notification> log;
  // Optional hook run inside NotifyModified.
  void (*onModified)(Document *, const DocModification &, void *) = nullptr;
  // Passed to onModified as its last argument. It is separate from the userData that the document
  // hands to the callbacks, and onAttempt does not receive it.
  void *hookData = nullptr;
  // Optional hook run inside NotifyModifyAttempt.
  void (*onAttempt)(Document *) = nullptr;

  void NotifyModifyAttempt(Document *doc, void *userData) override {
    Notification n;
    n.kind = "attempt";
    n.userData = userData;
    // Logged before the hook runs, so anything the hook causes appears after the attempt.
    log.push_back(n);
    if (onAttempt)
      onAttempt(doc);
  }
  void NotifySavePoint(Document *, void *userData, bool atSavePoint) override {
    Notification n;
    n.kind = "savepoint";
    n.atSavePoint = atSavePoint;
    n.userData = userData;
    log.push_back(n);
  }
  void NotifyModified(Document *doc, DocModification mh, void *userData) override {
    Notification n;
    n.kind = "modified";
    n.flags = mh.modificationFlags;
    n.position = mh.position;
    n.length = mh.length;
    n.lineDelta = mh.lineDelta;
    if (mh.text) {
      n.hasText = true;
      // Copies the bytes, so the record stays valid after the notification returns. The explicit
      // length means the text need not be terminated, and a negative length is taken as 0.
      n.text.assign(mh.text, mh.length > 0 ? mh.length : 0);
    }
    n.line = mh.line;
    n.annotationLineDelta = mh.annotationLineDelta;
    n.token = mh.token;
    n.foldLevelNew = mh.foldLevelNew;
    n.foldLevelOld = mh.foldLevelOld;
    n.userData = userData;
    // The record is stored before the hook, so if the hook edits the document, the nested
    // notifications follow the one that triggered them.
    log.push_back(n);
    if (onModified)
      onModified(doc, mh, hookData);
  }
  void NotifyDeleted(Document *, void *userData) override {
    Notification n;
    n.kind = "deleted";
    n.userData = userData;
    log.push_back(n);
  }
  // Styling requests leave no trace in the log, so expected sequences need not account for them.
  void NotifyStyleNeeded(Document *, void *, int) override {}
  void NotifyLexerChanged(Document *, void *userData) override {
    Notification n;
    n.kind = "lexer";
    n.userData = userData;
    log.push_back(n);
  }
  void NotifyErrorOccurred(Document *, void *userData, int status) override {
    Notification n;
    n.kind = "error";
    // An error has no modification flags, so its status is kept in that field.
    n.flags = status;
    n.userData = userData;
    log.push_back(n);
  }

  // Returns copies in log order; notifications that arrive later do not show up in a result
  // already taken.
  std::vector<Notification> Modified() const {
    std::vector<Notification> v;
    for (const auto &n : log)
      if (n.kind == "modified")
        v.push_back(n);
    return v;
  }
};

inline std::string TextOf(const Document &doc) {
  // The string is sized first because GetCharRange writes straight into its storage. Zero bytes in
  // the document are kept.
  std::string s(doc.Length(), '\0');
  doc.GetCharRange(s.data(), 0, doc.Length());
  return s;
}

// Gives the line starts as the document reports them, to compare with ExpectedLineStarts over the
// same text.
inline std::vector<int> LineStartsOf(const Document &doc) {
  std::vector<int> v;
  for (int line = 0; line < doc.LinesTotal(); line++)
    v.push_back(doc.LineStart(line));
  return v;
}

// Works out the starts from the text alone, independent of the document's own line bookkeeping. A
// start at 0 is present even for empty text, and a final line end opens one more, empty line.
inline std::vector<int> ExpectedLineStarts(const std::string &s) {
  std::vector<int> starts{0};
  for (size_t i = 0; i < s.size(); i++) {
    // A carriage return followed by a line feed is one line end, counted at the line feed. For
    // "a\r\nb\rc\n" the starts are 0, 3, 5 and 7.
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')))
      starts.push_back(static_cast<int>(i) + 1);
  }
  return starts;
}

namespace flags {
// These are plain ints like Notification::flags, so they can be combined and compared with it
// directly.
inline constexpr int INSERT = GTK_JARNEL_MODIFICATION_FLAGS_INSERT_TEXT;
inline constexpr int DELETE = GTK_JARNEL_MODIFICATION_FLAGS_DELETE_TEXT;
inline constexpr int USER = GTK_JARNEL_MODIFICATION_FLAGS_USER;
inline constexpr int UNDO = GTK_JARNEL_MODIFICATION_FLAGS_UNDO;
inline constexpr int REDO = GTK_JARNEL_MODIFICATION_FLAGS_REDO;
inline constexpr int MULTI = GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_UNDO_REDO;
// The short name differs from the constant behind it: this is the flag MULTI_STEP_IN_UNDO_REDO,
// while MULTI stands for MULTI_STEP_UNDO_REDO.
inline constexpr int LAST = GTK_JARNEL_MODIFICATION_FLAGS_MULTI_STEP_IN_UNDO_REDO;
inline constexpr int BEFORE_INSERT = GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_INSERT;
inline constexpr int BEFORE_DELETE = GTK_JARNEL_MODIFICATION_FLAGS_BEFORE_DELETE;
inline constexpr int MULTILINE = GTK_JARNEL_MODIFICATION_FLAGS_MULTI_LINE_UNDO_REDO;
inline constexpr int START = GTK_JARNEL_MODIFICATION_FLAGS_START_ACTION;
inline constexpr int CONTAINER = GTK_JARNEL_MODIFICATION_FLAGS_CONTAINER;
inline constexpr int MARKER = GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARKER;
inline constexpr int FOLD = GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_FOLD;
inline constexpr int STYLE = GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_STYLE;
inline constexpr int LINESTATE = GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_LINE_STATE;
inline constexpr int MARGIN = GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_MARGIN;
inline constexpr int ANNOTATION = GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_ANNOTATION;
inline constexpr int INDICATOR = GTK_JARNEL_MODIFICATION_FLAGS_CHANGE_INDICATOR;
} // namespace flags

#endif
