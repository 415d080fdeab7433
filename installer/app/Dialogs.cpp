/*
 * Shows the installer's messages, questions and extraction progress with stock GTK dialogs, or
 * writes to the console when no display can be opened. Most boxes are built by MessageDialog and
 * handed to RunDialog, which waits for the answer, destroys the widget and returns the response.
 * Progress is passed through gProgress: reports store numbers under its lock, and a 50 ms timer
 * copies them into the window that RunProgressDialog keeps open. Dialogs run on the thread that
 * asks for them, so these calls belong on the GTK thread, while the progress reports may come from
 * another one.
 */
#include "Dialogs.h"

#include <gtk/gtk.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "Memory.h"
#include "Settings.h"
#include "SystemError.h"

namespace jamorin {

namespace {

// Remembers the single attempt to start GTK: kUnknown before it, then kOpen or kNone for the rest
// of the run.
enum class DisplayState { kUnknown, kOpen, kNone };
DisplayState gDisplay = DisplayState::kUnknown;
// Stays set after the first error, so later ones are neither shown nor printed.
bool gErrorShown = false;

std::string Utf8(const WideString& w) { return WideToUtf8(w); }

// The kind comes first, then title and text: "warning: Title: text" on standard error.
void PrintBox(const char* kind, const WideString& title, const WideString& text) {
  std::fprintf(stderr, "%s: %s: %s\n", kind, Utf8(title).c_str(), Utf8(text).c_str());
}

// The dialog's texts never act as markup; '&' is shown as it is.
GtkWidget* MessageDialog(GtkMessageType type, GtkButtonsType buttons, const WideString& title,
                         const WideString& text) {
  // The text is passed as an argument to "%s", so a percent sign in it is not read as a format.
  GtkWidget* d = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, buttons, "%s", Utf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(d), Utf8(title).c_str());
  gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);
  return d;
}

// Runs a dialog; an optional count-down closes it with the default answer.
struct Countdown {
  // The structure sits on RunDialog's stack and the timer holds its address, so the timer must be
  // gone before RunDialog returns.
  GtkWidget* dialog;
  Int32 left;
  gint answer;
};

gboolean CountdownTick(gpointer data) {
  Countdown* c = static_cast<Countdown*>(data);
  // From 3 the ticks leave 2, 1 and 0, and the third one answers the dialog. The source then
  // removes itself.
  if (--c->left <= 0) {
    gtk_dialog_response(GTK_DIALOG(c->dialog), c->answer);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// Takes over the dialog: it is destroyed before the return, so callers must not touch it
// afterwards. A timeout of 0 or less waits for the user without limit.
gint RunDialog(GtkWidget* d, Int32 timeoutSeconds = 0, gint timeoutAnswer = GTK_RESPONSE_NONE,
               bool* timedOut = nullptr) {
  Countdown c{d, timeoutSeconds, timeoutAnswer};
  guint timer = 0;
  if (timeoutSeconds > 0) timer = g_timeout_add(1000, CountdownTick, &c);
  gint r = gtk_dialog_run(GTK_DIALOG(d));
  // With left at 0 the tick has already removed its own source, and removing it twice is an error
  // in GLib.
  if (timeoutSeconds > 0 && c.left > 0) g_source_remove(timer);
  if (timedOut) *timedOut = timeoutSeconds > 0 && c.left <= 0;
  gtk_widget_destroy(d);
  while (gtk_events_pending()) gtk_main_iteration();
  return r;
}

}  // namespace

// Picks the text by widget class: title, label, entry content or button caption. A null pointer, a
// non-widget, another class or a missing text gives an empty string.
WideString ReadWindowText(void* window) {
  if (!window || !GTK_IS_WIDGET(window)) return WideString();
  GtkWidget* w = GTK_WIDGET(window);
  const char* text = nullptr;
  if (GTK_IS_WINDOW(w))
    text = gtk_window_get_title(GTK_WINDOW(w));
  else if (GTK_IS_LABEL(w))
    text = gtk_label_get_text(GTK_LABEL(w));
  else if (GTK_IS_ENTRY(w))
    text = gtk_entry_get_text(GTK_ENTRY(w));
  else if (GTK_IS_BUTTON(w))
    text = gtk_button_get_label(GTK_BUTTON(w));
  return Utf8ToWide(text ? text : "");
}

void InstallMemoryQuestion() {
  // The amount of memory is not shown; the answer is that of the warning box, which is No without
  // a display.
  SetMemoryQuestion([](UInt64) { return ShowWarningBox(LoadMessage(43)); });
}

bool DialogsAvailable() {
  if (gDisplay == DisplayState::kUnknown) {
    bool hasDisplay = g_getenv("DISPLAY") || g_getenv("WAYLAND_DISPLAY");
    // GTK is started only if the environment names a display, and gtk_init_check returns a failure
    // instead of ending the program.
    gDisplay = hasDisplay && gtk_init_check(nullptr, nullptr) ? DisplayState::kOpen : DisplayState::kNone;
  }
  return gDisplay == DisplayState::kOpen;
}

// Maps a few known codes to fixed English sentences; the rest share the default one.
WideString SystemErrorText(UInt32 error) {
  const char* t;
  switch (error) {
    case 0: t = "The operation completed successfully."; break;
    case kErrorFileNotFound: t = "The system cannot find the file specified."; break;
    case kErrorPathNotFound: t = "The system cannot find the path specified."; break;
    case kErrorAccessDenied: t = "Access is denied."; break;
    case kErrorNotEnoughMemory: t = "Not enough memory resources are available to process this command."; break;
    case kErrorFileExists: t = "The file exists."; break;
    case kErrorDiskFull: t = "There is not enough space on the disk."; break;
    case kErrorSharingViolation: t = "The file is in use by another process."; break;
    case kErrorInvalidParameter: t = "The parameter is incorrect."; break;
    case kErrorAlreadyExists: t = "Cannot create a file when that file already exists."; break;
    case 16: t = "The directory cannot be removed."; break;
    default: t = "A device attached to the system is not functioning."; break;
  }
  return Utf8ToWide(t);
}

void ReportError(bool withSystemText, Int32 number, std::initializer_list<MessageArg> args) {
  // Fetched first, because the calls below could overwrite the last error.
  UInt32 err = GetLastSystemError();
  WideString text = FormatText(LoadMessage(number), args);
  if (withSystemText) {
    text += u"\n\n";
    text += SystemErrorText(err);
  }
  ShowErrorBox(text);
}

void ShowErrorBox(const WideString& text) {
  if (gErrorShown) return;
  // Set before the dialog runs, so an error raised from its nested loop is not shown on top of it.
  gErrorShown = true;
  InstallerSettings& s = Settings();
  if (!DialogsAvailable()) {
    PrintBox("error", s.errorTitle, text);
    return;
  }
  RunDialog(MessageDialog(GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, s.errorTitle, text));
}

bool ShowWarningBox(const WideString& text) {
  InstallerSettings& s = Settings();
  if (!DialogsAvailable()) {
    // Nobody can agree: the safe answer is No.
    PrintBox("warning", s.warningTitle, text);
    return false;
  }
  GtkWidget* d = MessageDialog(GTK_MESSAGE_WARNING, GTK_BUTTONS_YES_NO, s.warningTitle, text);
  // Enter chooses No, so agreeing to a warning takes a deliberate answer.
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_NO);
  // Closing the window gives neither button's response and so counts as No.
  return RunDialog(d) == GTK_RESPONSE_YES;
}

bool AskBeginPrompt(const WideString& title, const WideString& text, bool& shiftDown) {
  InstallerSettings& s = Settings();
  shiftDown = false;
  s.promptTimedOut = false;
  if (!DialogsAvailable()) {
    PrintBox("question", title, text);
    return false;
  }
  // Bit 4096 selects OK/Cancel instead of Yes/No. The agreeing response differs between the two
  // sets, so the default, the timeout and the final comparison all use the same variable.
  bool okCancel = (s.guiFlags & 4096) != 0;
  GtkWidget* d = MessageDialog(GTK_MESSAGE_QUESTION, okCancel ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_YES_NO,
                               title, text);
  gint yes = okCancel ? GTK_RESPONSE_OK : GTK_RESPONSE_YES;
  gtk_dialog_set_default_response(GTK_DIALOG(d), yes);
  bool timedOut = false;
  // When the time runs out, the prompt answers yes by itself, and promptTimedOut tells the caller
  // that nobody pressed the button.
  gint r = RunDialog(d, s.beginPromptTimeout, yes, &timedOut);
  s.promptTimedOut = timedOut;
  GdkDisplay* display = gdk_display_get_default();
  if (display) {
    GdkKeymap* km = gdk_keymap_get_for_display(display);
    // The keyboard is read after the answer, so this is whether Shift is held when the dialog
    // closes.
    shiftDown = (gdk_keymap_get_modifier_state(km) & GDK_SHIFT_MASK) != 0;
  }
  return r == yes;
}

bool AskExtractionPath() {
  InstallerSettings& s = Settings();
  if (!DialogsAvailable()) return false;
  GtkWidget* d = gtk_dialog_new_with_buttons(Utf8(s.extractPathTitle).c_str(), nullptr, GTK_DIALOG_MODAL,
                                             Utf8(LoadMessage(25)).c_str(), GTK_RESPONSE_OK,
                                             Utf8(LoadMessage(26)).c_str(), GTK_RESPONSE_CANCEL, nullptr);
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(d));
  GtkWidget* label = gtk_label_new(Utf8(s.extractPathText).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), Utf8(s.targetFolder).c_str());
  // Enter in the entry presses the default button, which is OK here.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_widget_set_size_request(entry, s.extractPathWidth, -1);
  gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 4);
  gtk_box_pack_start(GTK_BOX(area), entry, FALSE, FALSE, 4);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_OK);
  gtk_widget_show_all(d);
  // Run directly and not through RunDialog, which would destroy the entry before its text could be
  // read.
  gint r = gtk_dialog_run(GTK_DIALOG(d));
  // The target folder changes only on OK; cancelling or closing leaves it as it was.
  if (r == GTK_RESPONSE_OK) s.targetFolder = Utf8ToWide(gtk_entry_get_text(GTK_ENTRY(entry)));
  gtk_widget_destroy(d);
  while (gtk_events_pending()) gtk_main_iteration();
  return r == GTK_RESPONSE_OK;
}

void ShowFinishMessage(const WideString& title, const WideString& text, Int32 timeoutSeconds) {
  if (!DialogsAvailable()) {
    PrintBox("finish", title, text);
    return;
  }
  // A positive timeout closes the message as if OK had been pressed; 0 or less leaves it open.
  RunDialog(MessageDialog(GTK_MESSAGE_INFO, GTK_BUTTONS_OK, title, text), timeoutSeconds, GTK_RESPONSE_OK);
}

void ShowHelpText(const WideString& title, const WideString& text) {
  if (!DialogsAvailable()) {
    // Help goes to standard output without its title, so it can be piped like ordinary program
    // output.
    std::printf("%s\n", Utf8(text).c_str());
    return;
  }
  RunDialog(MessageDialog(GTK_MESSAGE_INFO, GTK_BUTTONS_OK, title, text));
}

// True means that cancelling may proceed, which is also the answer when bit 256 is off or no
// dialog can be shown.
bool ConfirmCancel() {
  InstallerSettings& s = Settings();
  if ((s.guiFlags & 256) == 0 || !DialogsAvailable()) return true;
  GtkWidget* d = MessageDialog(GTK_MESSAGE_QUESTION, GTK_BUTTONS_YES_NO, s.title, s.cancelPrompt);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_NO);
  return RunDialog(d) == GTK_RESPONSE_YES;
}

// ---- progress

namespace {

// Shared by the reporting thread and the GTK loop. Its lock must be free while a dialog runs, as
// the refresh timer takes it on the GTK thread.
struct ProgressState {
  std::mutex lock;
  UInt64 total = 0;
  UInt64 done = 0;
  // Only a request: ProgressRefresh acts on it in the window, and the polling loop does without
  // one.
  bool ended = false;
  GtkWidget* window = nullptr;
  GtkWidget* bar = nullptr;
  GMainLoop* loop = nullptr;
  // 1 for a run that went through, 0 after a confirmed cancel.
  Int32 result = 1;
  // Simulation.
  bool simulating = false;
  Int32 ticks = 0;
};

ProgressState gProgress;
// Atomic, so ProgressDialogExists can be asked from another thread without the lock.
std::atomic<bool> gProgressExists{false};

gboolean ProgressRefresh(gpointer) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  if (gProgress.bar) {
    // A total of 0, before any report, shows an empty bar instead of dividing by zero.
    double f = gProgress.total ? static_cast<double>(gProgress.done) / static_cast<double>(gProgress.total) : 0;
    if (f > 1) f = 1;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(gProgress.bar), f);
    InstallerSettings& s = Settings();
    char pct[16];
    // The fraction is cut, not rounded: 2 of 3 shows 66%.
    std::snprintf(pct, sizeof pct, "%d%%", static_cast<int>(f * 100));
    std::string caption = Utf8(s.extractTitle);
    // Bit 2 leaves the title alone; otherwise bit 1 puts the percentage behind it, and without bit
    // 1 it stands in front.
    if ((s.guiFlags & 2) == 0) caption = (s.guiFlags & 1) ? caption + " " + pct : std::string(pct) + " " + caption;
    gtk_window_set_title(GTK_WINDOW(gProgress.window), caption.c_str());
  }
  if (gProgress.ended && gProgress.loop) g_main_loop_quit(gProgress.loop);
  // Goes on even after the quit, since RunProgressDialog removes this timer by id.
  return G_SOURCE_CONTINUE;
}

gboolean SimulationTick(gpointer) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.total = 100;
  gProgress.done = static_cast<UInt64>(++gProgress.ticks);
  // The hundredth tick fills the bar, and the next one ends the run, so the full bar is seen for
  // one interval.
  if (gProgress.ticks > 100) {
    gProgress.ended = true;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void OnCancel(GtkWidget*, gpointer) {
  // Asked before the lock is taken, because the question's nested loop keeps calling
  // ProgressRefresh, which needs it.
  if (!ConfirmCancel()) return;
  // A real extraction is only told to stop; the window stays until EndProgressDialog is called.
  Settings().cancelled = true;
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.result = 0;
  // A simulated progress has no worker to notice the cancel.
  if (gProgress.simulating) gProgress.ended = true;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  if (Settings().guiMode == 0) OnCancel(nullptr, nullptr);
  // TRUE keeps GTK from destroying a window that RunProgressDialog still uses.
  return TRUE;
}

}  // namespace

bool ProgressDialogExists() { return gProgressExists.load(); }

void ReportProgressTotal(UInt64 total) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.total = total;
}

void ReportProgressCompleted(UInt64 done) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.done = done;
}

// Sets the flag and returns without waiting for the window to close.
void EndProgressDialog() {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.ended = true;
}

Int32 RunProgressDialog(const ProgressSimulation& sim) {
  InstallerSettings& s = Settings();
  {
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.result = 1;
    gProgress.ticks = 0;
    gProgress.simulating = sim.enabled;
    // An end left over from before would stop the simulation at its first check.
    if (sim.enabled) gProgress.ended = false;
  }
  if (!DialogsAvailable()) {
    // No window: wait for the end the worker reports.
    gProgressExists = true;
    for (;;) {
      {
        std::lock_guard<std::mutex> l(gProgress.lock);
        if (gProgress.ended) break;
        // Nothing else counts the ticks without a window: the loop sleeps 100 times and leaves at
        // the 101st.
        if (sim.enabled && ++gProgress.ticks > 100) break;
      }
      g_usleep(static_cast<gulong>(sim.enabled ? sim.tickMs * 1000 : 20000));
    }
    gProgressExists = false;
    return 1;
  }
  GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(w), s.extractDialogWidth, -1);
  gtk_window_set_position(GTK_WINDOW(w), GTK_WIN_POS_CENTER);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(box), 10);
  if (!s.extractDialogText.IsEmpty())
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new(Utf8(s.extractDialogText).c_str()), FALSE, FALSE, 0);
  GtkWidget* bar = gtk_progress_bar_new();
  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
  // Only mode 0 offers a Cancel button, and OnDelete ignores the close button in the other modes.
  if (s.guiMode == 0) {
    WideString cancelText = s.extractCancelText.IsEmpty() ? WideString(LoadMessage(26)) : s.extractCancelText;
    GtkWidget* cancel = gtk_button_new_with_label(Utf8(cancelText).c_str());
    g_signal_connect(cancel, "clicked", G_CALLBACK(OnCancel), nullptr);
    gtk_box_pack_end(GTK_BOX(box), cancel, FALSE, FALSE, 0);
  }
  gtk_container_add(GTK_CONTAINER(w), box);
  g_signal_connect(w, "delete-event", G_CALLBACK(OnDelete), nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  {
    // Stored under the lock before the timers start, since ProgressRefresh reads these pointers
    // under it.
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.window = w;
    gProgress.bar = bar;
    gProgress.loop = loop;
  }
  gtk_widget_show_all(w);
  s.progressWindow = w;
  gProgressExists = true;
  guint refresh = g_timeout_add(50, ProgressRefresh, nullptr);
  guint simTimer = sim.enabled ? g_timeout_add(static_cast<guint>(sim.tickMs), SimulationTick, nullptr) : 0;
  g_main_loop_run(loop);
  g_source_remove(refresh);
  if (simTimer) {
    std::lock_guard<std::mutex> l(gProgress.lock);
    // Above 100 ticks the simulation timer has removed itself; otherwise a cancel ended the loop
    // early and it is still running.
    if (gProgress.ticks <= 100) g_source_remove(simTimer);
  }
  gProgressExists = false;
  s.progressWindow = nullptr;
  {
    // The pointers are cleared before the window is destroyed, so nothing finds a dead widget
    // through them.
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.window = nullptr;
    gProgress.bar = nullptr;
    gProgress.loop = nullptr;
  }
  gtk_widget_destroy(w);
  g_main_loop_unref(loop);
  while (gtk_events_pending()) gtk_main_iteration();
  std::lock_guard<std::mutex> l(gProgress.lock);
  return gProgress.result;
}

}  // namespace jamorin
