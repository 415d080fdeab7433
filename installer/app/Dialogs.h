// The installer's dialogs and message boxes.  Without a display (or when
// the run is silent) texts go to standard error and questions take their
// safe answer.
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>

#include "Messages.h"
#include "Strings.h"

namespace jamorin {

// Opens the display when there is one; false when dialogs cannot be shown.
bool DialogsAvailable();

// Box types: buttons (type & 3: 0 Yes/No, 1 OK, 2 Cancel, 3 OK/Cancel)
// plus icon (type & 28: 4 program, 8 question, 12 error, 16 information,
// 20 warning).
inline constexpr Int32 kBoxYesNo = 0, kBoxOk = 1, kBoxCancel = 2, kBoxOkCancel = 3;
inline constexpr Int32 kIconProgram = 4, kIconQuestion = 8, kIconError = 12, kIconInformation = 16, kIconWarning = 20;

// Shows a message dialog; 1 for OK or Yes, 0 otherwise.  Title and text
// are expanded first; a missing title or text shows nothing and gives 0.
// countdown > 0 presses OK/Yes after that many seconds, < 0 presses
// Cancel/No.
Int32 ShowDialog(Int32 type, const WideString &title, const WideString &text, Int32 countdown = 0);
// The window-text expansion of dialog texts: variables, then "%^" -> "%".
WideString ExpandWindowText(const WideString &text);

// Formats message number with args, appends the text of the last system
// error when asked, and shows it in the error box.
void ReportError(bool withSystemText, Int32 number, std::initializer_list<MessageArg> args);
// At most one error box per run.
void ShowErrorBox(const WideString &text);
bool ShowWarningBox(const WideString &text);
// True when the user accepts; shiftDown receives whether Shift was held.
bool AskBeginPrompt(const WideString &title, const WideString &text, bool &shiftDown);
// The extraction-path dialog; edits targetFolder.  True on acceptance.
bool AskExtractionPath();
void ShowFinishMessage(const WideString &title, const WideString &text, Int32 timeoutSeconds);
void ShowHelpText(const WideString &title, const WideString &text);
// withOwner: asked from another dialog (the dialog-list test run then
// takes it as confirmed).
bool ConfirmCancel(bool withOwner = true);
// Marks the dialog-list test run.
void SetDialogListRun(bool on);
// An unattended (silent) run: errors and warnings never wait for a
// person, even with a display; they go to standard error.
void SetUnattended(bool on);
// The worker waits here while a cancel question is open.
void WaitWhileProgressHeld();

// Progress of an extraction running on another thread.  The worker
// reports through these; RunProgressDialog runs on the main thread until
// EndProgressDialog is called.  Returns 1 when it ended normally, 0 on
// cancel.
struct ProgressSimulation {
  bool enabled = false;
  Int32 tickMs = 100;
};
Int32 RunProgressDialog(const ProgressSimulation &sim);
void ReportProgressTotal(UInt64 total);
void ReportProgressCompleted(UInt64 done);
// The item being written, shown beside the percentage.
void ReportProgressItem(const WideString &path);
void EndProgressDialog();
// Without a display, the progress goes to a terminal on standard error as
// one line, "NN% item", rewritten as it changes; this ends that line (a
// newline) when one is open, so that what follows starts a line of its
// own.  Safe in a signal handler.
void EndProgressLine();
bool ProgressDialogExists();
// Without a progress dialog: waits until finished is set, meanwhile
// showing the boxes the worker asks for.
void WaitServingDialogs(const std::atomic<bool> &finished);

// The text a window shows: its title for a top-level window, the text of
// a label, an entry or a button; empty for anything else.
WideString ReadWindowText(void *window);

// Answers the decoders' memory question with the warning box (message 43).
void InstallMemoryQuestion();

// The system's text for an error number of the installer's numbering.
WideString SystemErrorText(UInt32 error);

} // namespace jamorin
