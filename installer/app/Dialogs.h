// The installer's dialogs and message boxes.  Without a display (or when
// the run is silent) texts go to standard error and questions take their
// safe answer.
#pragma once

#include <functional>
#include <initializer_list>

#include "Messages.h"
#include "Strings.h"

namespace jamorin {

// Opens the display when there is one; false when dialogs cannot be shown.
bool DialogsAvailable();

// Formats message number with args, appends the text of the last system
// error when asked, and shows it in the error box.
void ReportError(bool withSystemText, Int32 number, std::initializer_list<MessageArg> args);
// At most one error box per run.
void ShowErrorBox(const WideString& text);
bool ShowWarningBox(const WideString& text);
// True when the user accepts; shiftDown receives whether Shift was held.
bool AskBeginPrompt(const WideString& title, const WideString& text, bool& shiftDown);
// The extraction-path dialog; edits targetFolder.  True on acceptance.
bool AskExtractionPath();
void ShowFinishMessage(const WideString& title, const WideString& text, Int32 timeoutSeconds);
void ShowHelpText(const WideString& title, const WideString& text);
bool ConfirmCancel();

// Progress of an extraction running on another thread.  The worker
// reports through these; RunProgressDialog runs on the main thread until
// EndProgressDialog is called.  Returns 1 when it ended normally, 0 on
// cancel.
struct ProgressSimulation {
  bool enabled = false;
  Int32 tickMs = 100;
};
Int32 RunProgressDialog(const ProgressSimulation& sim);
void ReportProgressTotal(UInt64 total);
void ReportProgressCompleted(UInt64 done);
void EndProgressDialog();
bool ProgressDialogExists();

// The text a window shows: its title for a top-level window, the text of
// a label, an entry or a button; empty for anything else.
WideString ReadWindowText(void* window);

// Answers the decoders' memory question with the warning box (message 43).
void InstallMemoryQuestion();

// The system's text for an error number of the installer's numbering.
WideString SystemErrorText(UInt32 error);

}  // namespace jamorin
