// The editor layer that shows pop-up windows and hosts the document's
// lexer: autocompletion and user lists, call tips, the context menu and
// lexer selection through messages.  The platform widget derives from it.
#ifndef JARNEL_JARNELBASE_H
#define JARNEL_JARNELBASE_H

#include "AutoComplete.h"
#include "CallTip.h"
#include "Editor.h"

class LexState;

class JarnelBase : public Editor {
protected:
  // Notification codes of lists and tips.
  enum {
    notifyUserListSelection = 2014,
    notifyCallTipClick = 2021,
    notifyAutoCSelection = 2022,
    notifyAutoCCancelled = 2025,
    notifyAutoCCharDeleted = 2026
  };

  bool displayPopupMenu = true;
  Menu popup;
  AutoComplete ac;
  CallTip ct;
  int listType = 0;     // 0 for autocompletion, the caller's type for a user list
  int maxListWidth = 0; // in average character widths; 0 for no limit

  JarnelBase() = default;
  ~JarnelBase() override = default;

  void Finalise() override;
  // The platform creates (or resizes) and shows the call tip's window.
  virtual void CreateCallTipWindow(PRectangle rc) = 0;
  virtual void AddToPopUp(const char *label, int cmd = 0, bool enabled = true) = 0;

  // Typed text, presses and mode changes reach an open list or tip first.
  void AddCharUTF(const char *s, unsigned int len, bool treatAsDBCS = false) override;
  void CancelModes() override;
  void ButtonDown(Point pt, unsigned int curTime, bool shift, bool ctrl, bool alt) override;
  // A key command; an open list or tip reacts first.
  long KeyCommand(unsigned int iMessage) override;

  // Autocompletion and user lists.
  void AutoCompleteStart(int lenEntered, const char *list);
  void AutoCompleteCancel();
  void AutoCompleteMove(int delta);
  int AutoCompleteGetCurrent();
  int AutoCompleteGetCurrentText(char *buffer);
  void AutoCompleteCharacterAdded(char ch);
  void AutoCompleteCharacterDeleted();
  void AutoCompleteCompleted();
  void AutoCompleteMoveToCurrentWord();
  static void AutoCompleteDoubleClick(void *p);

  // Call tips.
  void CallTipClick();
  void CallTipShow(Point pt, const char *defn);

  // The document's lexer.
  LexState *DocumentLexState();
  void NotifyStyleToNeeded(int endStyleNeeded) override;
  void NotifyLexerChanged(Document *doc, void *userData) override;

public:
  JarnelBase(const JarnelBase &) = delete;
  JarnelBase &operator=(const JarnelBase &) = delete;
  long WndProc(unsigned int iMessage, unsigned long wParam, long lParam) override;
};

#endif
