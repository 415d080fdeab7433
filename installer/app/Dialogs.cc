/*
 * Talks to the user during an installation: message boxes, prompts and the progress window go
 * through GTK, with the console as fallback when no display opens. A message box is a local
 * SfxDialog whose Run blocks in a nested GTK loop and whose destructor removes the window.
 * Progress travels through gProgress: a worker stores numbers under its lock, and a timer on the
 * GTK loop turns them into widget updates. DialogsAvailable has to run on the main thread before a
 * worker starts, because it records the thread that OnMainThread compares with.
 */
#include "Dialogs.h"

#include <gtk/gtk.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Memory.h"
#include "Settings.h"
#include "SystemError.h"
#include "Variables.h"

namespace jamorin {

namespace {

// Stays kUnknown until the first DialogsAvailable call; the outcome is then kept for the rest of
// the run, so a failed start of GTK is not retried.
enum class DisplayState {
  kUnknown,
  kOpen,
  kNone
};
DisplayState gDisplay = DisplayState::kUnknown;
// Set by the first ShowErrorBox and not cleared again, so one run reports one error and drops the
// ones that follow from it.
bool gErrorShown = false;
// While set, ConfirmCancel(true) agrees without asking, and Cancel in the progress window ends it
// at once.
bool gDialogListRun = false;
// Sends errors and warnings to the console even when a display is open; warnings are then answered
// No. The other prompts do not look at it.
bool gUnattended = false;
std::thread::id gMainThread;

// Runs a dialog call on the main thread, which owns every window; the
// extraction worker waits for the answer.
bool OnMainThread(const std::function<bool()> &call) {
  // A caller already on the main thread must not queue and wait: it would be waiting for the loop
  // that it is itself holding up.
  if (std::this_thread::get_id() == gMainThread)
    return call();
  // Lives on the caller's stack, which works because the caller does not leave before finished is
  // set.
  struct Pending {
    const std::function<bool()> *call;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool result = false;
  } pending;
  pending.call = &call;
  g_main_context_invoke(
      nullptr,
      [](gpointer p) -> gboolean {
        Pending *w = static_cast<Pending *>(p);
        bool r = (*w->call)();
        std::lock_guard<std::mutex> l(w->lock);
        w->result = r;
        w->finished = true;
        // Notified with the lock still held, so the waiter cannot return and destroy the structure
        // while done is in use.
        w->done.notify_all();
        return G_SOURCE_REMOVE;
      },
      &pending);
  // Taken only after the invoke: GLib may run the function right away on this thread, and that
  // function takes the same non-recursive mutex.
  std::unique_lock<std::mutex> l(pending.lock);
  // The predicate also covers an answer that came before the wait began, whose notification nobody
  // heard.
  pending.done.wait(l, [&] { return pending.finished; });
  return pending.result;
}

// Response ids of the two buttons (the identifiers of the layout).
constexpr gint kButtonOk = 1203;
// GTK's own responses, such as GTK_RESPONSE_DELETE_EVENT, are negative, so a positive button id
// cannot be mistaken for a closed window.
constexpr gint kButtonCancel = 1204;

std::string Utf8(const WideString &w) {
  return WideToUtf8(w);
}

// Expands the title and turns each control character into a space, which keeps a caption on one
// line: "Setup\nDisk" becomes "Setup Disk".
WideString Caption(const WideString &title) {
  WideString c = ExpandWindowText(title);
  for (Int32 i = 0; i < c.Len(); i++)
    if (c[i] < 32)
      c.MutablePtr()[i] = u' ';
  return c;
}

// A message box on the console: its caption, which names what it is
// ("Title: error"), and its text; KIND stands in for an empty caption.
void PrintBox(const char *kind, const WideString &title, const WideString &text) {
  // Closes an open progress line first; otherwise the message would continue behind the percentage
  // on the same line.
  EndProgressLine();
  WideString caption = Caption(title);
  std::string head = caption.IsEmpty() ? std::string(kind) : Utf8(caption);
  std::fprintf(stderr, "%s: %s\n", head.c_str(), Utf8(text).c_str());
}

// The mask 28 keeps bits 2 to 4, where the icon is stored, and drops the button bits below them.
// Null means a dialog without an icon.
const char *IconName(Int32 type) {
  switch (type & 28) {
  case kIconProgram:
    return "system-software-install";
  case kIconQuestion:
    return "dialog-question";
  case kIconError:
    return "dialog-error";
  case kIconInformation:
    return "dialog-information";
  case kIconWarning:
    return "dialog-warning";
  default:
    return nullptr;
  }
}

// One modal dialog of the installer: icon, message text, optional extra
// widgets, and the one or two buttons of its type.
struct SfxDialog {
  // The only widget destroyed by hand; the others sit in its tree and go with it.
  GtkWidget *dialog = nullptr;
  GtkWidget *content = nullptr; // box below the message text
  // Either button pointer is null when the dialog type lacks that button; StartCountdown and Run
  // test for this.
  GtkWidget *ok = nullptr;
  GtkWidget *cancel = nullptr;
  bool confirmCancel = false; // Cancel asks the cancel question first
  // Count-down.
  GtkWidget *countButton = nullptr;
  // The label without the seconds. Each tick builds the shown label from it, so suffixes do not
  // pile up.
  std::string countText;
  Int32 secondsLeft = 0;
  // GLib source id, 0 when no timer runs. It must be zeroed as soon as the source is gone, since
  // removing a finished source is an error in GLib.
  guint timer = 0;

  SfxDialog(Int32 type, const WideString &title, const WideString &text) {
    InstallerSettings &s = Settings();
    dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), Utf8(Caption(title)).c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    if (!(s.guiFlags & 512))
      gtk_window_set_icon_name(GTK_WINDOW(dialog), "system-software-install");
    GtkWidget *area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(area), 8);
    GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 11);
    if (const char *icon = IconName(type))
      gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG), FALSE, FALSE, 0);
    // gtk_label_new takes plain text, so '<' and '&' in a message are shown as they are and need
    // no escaping.
    GtkWidget *label = gtk_label_new(Utf8(ExpandWindowText(text)).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_selectable(GTK_LABEL(label), FALSE);
    gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(area), row, FALSE, FALSE, 0);
    content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 5);
    gtk_box_pack_start(GTK_BOX(area), content, FALSE, FALSE, 0);
    // The low two bits select the buttons: kBoxOk leaves out Cancel, kBoxCancel leaves out OK, and
    // the other values get both. Only kBoxYesNo takes its labels from messages 27 and 28.
    Int32 buttons = type & 3;
    const WChar *okText = buttons == kBoxYesNo ? LoadMessage(27) : LoadMessage(25);
    const WChar *cancelText = buttons == kBoxYesNo ? LoadMessage(28) : LoadMessage(26);
    if (buttons != kBoxCancel)
      ok = gtk_dialog_add_button(GTK_DIALOG(dialog), Utf8(okText).c_str(), kButtonOk);
    if (buttons != kBoxOk)
      cancel = gtk_dialog_add_button(GTK_DIALOG(dialog), Utf8(cancelText).c_str(), kButtonCancel);
    // Enter means OK wherever that button exists. Callers that want a refusal as the default
    // change this after construction.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), ok ? kButtonOk : kButtonCancel);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnUserInput), this);
    g_signal_connect(dialog, "button-press-event", G_CALLBACK(OnUserInput), this);
  }
  ~SfxDialog() {
    // Must come before the destroy: the timer holds a pointer to this object, and restoring the
    // label needs a living button.
    StopCountdown();
    if (dialog)
      gtk_widget_destroy(dialog);
    // Lets GTK take the window off the screen now, as the caller may go on with work that serves
    // no events.
    while (gtk_events_pending())
      gtk_main_iteration();
  }
  // The signal handlers and the timer keep the address of this object, so it can be neither copied
  // nor moved.
  SfxDialog(const SfxDialog &) = delete;
  SfxDialog &operator=(const SfxDialog &) = delete;

  // The sign picks the button that counts: 10 presses OK after ten seconds, -10 presses Cancel,
  // and 0 starts nothing. Nothing starts either when the type has no such button.
  void StartCountdown(Int32 seconds) {
    if (seconds == 0)
      return;
    countButton = seconds > 0 ? ok : cancel;
    if (!countButton)
      return;
    secondsLeft = seconds > 0 ? seconds : -seconds;
    countText = gtk_button_get_label(GTK_BUTTON(countButton));
    // Enter and the end of the count-down then give the same answer.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), countButton == ok ? kButtonOk : kButtonCancel);
    ShowSeconds();
    timer = g_timeout_add(1000, OnTick, this);
  }
  // May be called at any time, also twice: with timer and secondsLeft at 0 both steps are skipped.
  // After an early stop the button gets its plain label back.
  void StopCountdown() {
    if (timer)
      g_source_remove(timer);
    timer = 0;
    if (countButton && secondsLeft > 0)
      gtk_button_set_label(GTK_BUTTON(countButton), countText.c_str());
    secondsLeft = 0;
  }
  void ShowSeconds() {
    char buf[64];
    // With the label "OK" and 9 seconds left the button reads "OK (9", then message 29, then ")".
    std::snprintf(buf, sizeof buf, " (%d%s)", static_cast<int>(secondsLeft), Utf8(LoadMessage(29)).c_str());
    gtk_button_set_label(GTK_BUTTON(countButton), (countText + buf).c_str());
  }
  static gboolean OnTick(gpointer p) {
    SfxDialog *d = static_cast<SfxDialog *>(p);
    // Starting from 3, the first two ticks show 2 and 1, and the third answers the dialog, about
    // three seconds after the start.
    if (--d->secondsLeft > 0) {
      d->ShowSeconds();
      return G_SOURCE_CONTINUE;
    }
    // The source ends with this return, so the id is dropped first; otherwise the destructor would
    // try to remove it again.
    d->timer = 0;
    // Set by whichever dialog runs out of time, not just the begin prompt, which is why
    // AskBeginPrompt clears it before it starts.
    Settings().promptTimedOut = true;
    gtk_dialog_response(GTK_DIALOG(d->dialog), d->countButton == d->ok ? kButtonOk : kButtonCancel);
    return G_SOURCE_REMOVE;
  }
  // A key or mouse press ends the count-down for good. Returning FALSE passes the event on, so the
  // press still reaches the button or entry.
  static gboolean OnUserInput(GtkWidget *, GdkEvent *, gpointer p) {
    static_cast<SfxDialog *>(p)->StopCountdown();
    return FALSE;
  }

  // 1 for OK/Yes, 0 otherwise; a cancel that the user does not confirm
  // keeps the dialog open.
  Int32 Run() {
    Settings().backPressed = false;
    gtk_widget_show_all(dialog);
    for (;;) {
      // Runs a nested main loop, so the count-down and calls queued by OnMainThread still work
      // while the box is open.
      gint r = gtk_dialog_run(GTK_DIALOG(dialog));
      if (r == kButtonOk)
        return 1;
      // A box without a Cancel button was merely closed, so there is nothing to confirm. With a
      // Cancel button, closing the window counts as pressing it.
      if (r == GTK_RESPONSE_DELETE_EVENT && !cancel)
        return 0;
      // Starts another round only when the user takes the cancel back. A count-down that has
      // already ended is not started again.
      if (confirmCancel && !ConfirmCancel(true))
        continue;
      return 0;
    }
  }
};

// The folder entry with its browse button, for the path dialogs.
struct PathRow {
  // Belongs to the dialog's widget tree and is usable from Add until the dialog is destroyed. The
  // row must keep its address too, as the click handler holds it.
  GtkWidget *entry;
  // An accepted folder goes straight into Settings().targetFolder, before the outer dialog has
  // been answered.
  static void OnBrowse(GtkWidget *, gpointer p) {
    PathRow *row = static_cast<PathRow *>(p);
    GtkWidget *chooser =
        gtk_file_chooser_dialog_new(nullptr, GTK_WINDOW(gtk_widget_get_toplevel(row->entry)),
                                    GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, Utf8(LoadMessage(26)).c_str(),
                                    GTK_RESPONSE_CANCEL, Utf8(LoadMessage(25)).c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
      // The caller owns the returned string and frees it with g_free; it is null when the
      // selection has no local path.
      gchar *folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
      if (folder) {
        Settings().targetFolder = Utf8ToWide(folder);
        row->Fill();
        g_free(folder);
      }
    }
    gtk_widget_destroy(chooser);
  }
  void Fill() {
    gtk_entry_set_text(GTK_ENTRY(entry), Utf8(Settings().targetFolder).c_str());
    gtk_widget_grab_focus(entry);
    // Position -1 is the end of the text. This comes after the focus change because an entry
    // taking the focus selects its whole content, and typing would then replace the path.
    gtk_editable_set_position(GTK_EDITABLE(entry), -1);
  }
  // secondText is the label above the entry; null leaves it out, for a dialog whose main message
  // already asks for the folder.
  void Add(SfxDialog &d, const WideString *secondText) {
    if (secondText) {
      GtkWidget *l = gtk_label_new(Utf8(ExpandWindowText(*secondText)).c_str());
      gtk_label_set_xalign(GTK_LABEL(l), 0);
      gtk_box_pack_start(GTK_BOX(d.content), l, FALSE, FALSE, 0);
    }
    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    entry = gtk_entry_new();
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    // The entry asks for 60 pixels less than the setting, 340 for a width of 400, with the browse
    // button next to it.
    gtk_widget_set_size_request(entry, Settings().extractPathWidth - 60, -1);
    GtkWidget *browse = gtk_button_new_from_icon_name("folder-open", GTK_ICON_SIZE_BUTTON);
    g_signal_connect(browse, "clicked", G_CALLBACK(OnBrowse), this);
    gtk_box_pack_start(GTK_BOX(box), entry, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), browse, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(d.content), box, FALSE, FALSE, 0);
    Fill();
  }
  // Called only after OK, so a path typed by hand is dropped when the dialog is cancelled.
  void Take() { Settings().targetFolder = Utf8ToWide(gtk_entry_get_text(GTK_ENTRY(entry))); }
};

} // namespace

// The replacement runs after the expansion, so a percent sign it produces is not read as the start
// of a variable: "50%^" coming out of the expansion ends as "50%".
WideString ExpandWindowText(const WideString &text) {
  WideString t = ExpandVariables(text);
  ReplaceAll(t, u"%^", u"%");
  return t;
}

// Gives the title, label or entry text depending on the widget's class. Null, a pointer that is no
// widget, another widget class and an unset title all give an empty string.
WideString ReadWindowText(void *window) {
  if (!window || !GTK_IS_WIDGET(window))
    return WideString();
  GtkWidget *w = GTK_WIDGET(window);
  const char *text = nullptr;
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
  // The requested amount is ignored. The question may come from the worker, as ShowWarningBox
  // passes it on; without a display or in an unattended run the answer is No.
  SetMemoryQuestion([](UInt64) { return ShowWarningBox(LoadMessage(43)); });
}

bool DialogsAvailable() {
  if (gDisplay == DisplayState::kUnknown) {
    // The first call comes from the main thread, before any worker runs.
    gMainThread = std::this_thread::get_id();
    bool hasDisplay = g_getenv("DISPLAY") || g_getenv("WAYLAND_DISPLAY");
    // The environment is tested first, so GTK is not started without a display named there.
    // gtk_init_check reports a failure, where gtk_init would end the program.
    gDisplay = hasDisplay && gtk_init_check(nullptr, nullptr) ? DisplayState::kOpen : DisplayState::kNone;
  }
  return gDisplay == DisplayState::kOpen;
}

void SetDialogListRun(bool on) {
  gDialogListRun = on;
}

void SetUnattended(bool on) {
  gUnattended = on;
}

// Returns 1 only for OK or Yes. A box that could not be shown, for lack of a display, title or
// text, gives 0 just like a refusal.
Int32 ShowDialog(Int32 type, const WideString &title, const WideString &text, Int32 countdown) {
  if (title.IsEmpty() || text.IsEmpty())
    return 0;
  if (!DialogsAvailable())
    return 0;
  SfxDialog d(type, title, text);
  d.StartCountdown(countdown);
  return d.Run();
}

// Fixed English sentences, not taken from the message table; codes without a case share the
// default sentence.
WideString SystemErrorText(UInt32 error) {
  const char *t;
  switch (error) {
  case 0:
    t = "The operation completed successfully.";
    break;
  case kErrorFileNotFound:
    t = "The system cannot find the file specified.";
    break;
  case kErrorPathNotFound:
    t = "The system cannot find the path specified.";
    break;
  case kErrorAccessDenied:
    t = "Access is denied.";
    break;
  case kErrorNotEnoughMemory:
    t = "Not enough memory resources are available to process this command.";
    break;
  // What a decoder reports when its window or buffers are refused.
  case kErrorOutOfMemory:
    t = "Not enough memory resources are available to complete this operation.";
    break;
  case kErrorFileExists:
    t = "The file exists.";
    break;
  case kErrorDiskFull:
    t = "There is not enough space on the disk.";
    break;
  // A file past the size the file system or the process's limit allows.
  case kErrorFileTooLarge:
    t = "File too large.";
    break;
  case kErrorSharingViolation:
    t = "The file is in use by another process.";
    break;
  case kErrorInvalidParameter:
    t = "The parameter is incorrect.";
    break;
  case kErrorAlreadyExists:
    t = "Cannot create a file when that file already exists.";
    break;
  case 16:
    t = "The directory cannot be removed.";
    break;
  default:
    t = "A device attached to the system is not functioning.";
    break;
  }
  return Utf8ToWide(t);
}

void ReportError(bool withSystemText, Int32 number, std::initializer_list<MessageArg> args) {
  // Read before anything else, since loading or formatting the message could change the last
  // error.
  UInt32 err = GetLastSystemError();
  WideString text = FormatText(LoadMessage(number), args);
  // The limit covers the message alone. The system text is added afterwards and stays whole: 1500
  // characters become 1024, a line break and the system sentence.
  if (text.Len() > 1024)
    text = text.Left(1024);
  if (withSystemText) {
    text += u"\n";
    text += SystemErrorText(err);
  }
  ShowErrorBox(text);
}

void ShowErrorBox(const WideString &text) {
  if (gErrorShown)
    return;
  // Set before the box opens, so an error raised while it is on screen is dropped as well.
  gErrorShown = true;
  InstallerSettings &s = Settings();
  if (gUnattended || !DialogsAvailable()) {
    PrintBox("error", s.errorTitle, text);
    return;
  }
  // Capturing by reference works because OnMainThread returns only after the call has finished.
  // The true is there just for the signature; nobody reads it.
  OnMainThread([&] {
    ShowDialog(kBoxOk | kIconError, s.errorTitle, text);
    return true;
  });
}

bool ShowWarningBox(const WideString &text) {
  InstallerSettings &s = Settings();
  if (gUnattended || !DialogsAvailable()) {
    // Nobody can agree: the safe answer is No.
    PrintBox("warning", s.warningTitle, text);
    return false;
  }
  return OnMainThread([&] {
    SfxDialog d(kBoxYesNo | kIconWarning, s.warningTitle, text);
    // Enter must not agree to a warning by accident, so the default moves from Yes to No.
    gtk_dialog_set_default_response(GTK_DIALOG(d.dialog), kButtonCancel);
    return d.Run() == 1;
  });
}

bool AskBeginPrompt(const WideString &title, const WideString &text, bool &shiftDown) {
  InstallerSettings &s = Settings();
  shiftDown = false;
  s.promptTimedOut = false;
  if (!DialogsAvailable()) {
    PrintBox("question", title, text);
    return false;
  }
  // Bit 4096 replaces Yes/No by OK/Cancel, and bit 2048 puts the program icon in place of the
  // usual one. With 4096 alone the box has OK/Cancel and the information icon; with both it has
  // OK/Cancel and the program icon.
  Int32 type = kBoxYesNo | kIconQuestion;
  if (s.guiFlags & 4096)
    type = kBoxOkCancel | kIconInformation;
  if (s.guiFlags & 2048)
    type = (s.guiFlags & 4096) ? (kBoxOkCancel | kIconProgram) : (kBoxYesNo | kIconProgram);
  if (title.IsEmpty() || text.IsEmpty())
    return false;
  SfxDialog d(type, title, text);
  d.confirmCancel = true;
  PathRow row{};
  // Bit 64 puts the folder entry into this prompt, so one dialog asks both questions.
  bool withPath = (s.guiFlags & 64) != 0;
  if (withPath)
    row.Add(d, &s.extractPathText);
  d.StartCountdown(s.beginPromptTimeout);
  Int32 r = d.Run();
  if (r == 1 && withPath)
    row.Take();
  GdkDisplay *display = gdk_display_get_default();
  if (display) {
    GdkKeymap *km = gdk_keymap_get_for_display(display);
    // Read once the dialog has been answered, so it tells whether Shift is held at that moment,
    // whatever the answer was.
    shiftDown = (gdk_keymap_get_modifier_state(km) & GDK_SHIFT_MASK) != 0;
  }
  return r == 1;
}

bool AskExtractionPath() {
  InstallerSettings &s = Settings();
  if (!DialogsAvailable())
    return false;
  Int32 type = (s.guiFlags & 1024) ? (kBoxOkCancel | kIconProgram) : kBoxOkCancel;
  // Empty texts do not suppress this dialog, as they do the begin prompt; a space takes their
  // place.
  WideString title = s.extractPathTitle.IsEmpty() ? WideString(u" ") : s.extractPathTitle;
  WideString text = s.extractPathText.IsEmpty() ? WideString(u" ") : s.extractPathText;
  SfxDialog d(type, title, text);
  d.confirmCancel = true;
  PathRow row{};
  row.Add(d, nullptr);
  Int32 r = d.Run();
  if (r == 1)
    row.Take();
  return r == 1;
}

void ShowFinishMessage(const WideString &title, const WideString &text, Int32 timeoutSeconds) {
  if (!DialogsAvailable()) {
    PrintBox("finish", title, text);
    return;
  }
  // Timeouts of 1 and less, negative ones included, leave the box open until it is answered; 5
  // presses OK after five seconds.
  ShowDialog(kBoxOk | kIconInformation, title, text, timeoutSeconds > 1 ? timeoutSeconds : 0);
}

void ShowHelpText(const WideString &title, const WideString &text) {
  if (!DialogsAvailable()) {
    // Help is requested output, so it goes to standard output without a title, unlike the boxes on
    // standard error.
    std::printf("%s\n", Utf8(text).c_str());
    return;
  }
  ShowDialog(kBoxOk | kIconInformation, title, text);
}

// ---- progress

namespace {

// Meeting point of the worker, which reports numbers, and the GTK loop, which displays them. The
// lock is not recursive and must not be held while a dialog runs, because ProgressRefresh takes it
// on the same thread.
struct ProgressState {
  std::mutex lock;
  std::condition_variable released;
  UInt64 total = 0;
  UInt64 done = 0;
  // A request to finish; the window closes when ProgressRefresh sees it.
  bool ended = false;
  // While true, WaitWhileProgressHeld keeps the worker waiting for the cancel question.
  bool held = false;
  GtkWidget *window = nullptr;
  GtkWidget *bar = nullptr;
  GtkWidget *percent = nullptr;
  GMainLoop *loop = nullptr;
  // What RunProgressDialog returns for a window: 1 unless a cancel set it to 0.
  Int32 result = 1;
  bool simulating = false;
  Int32 ticks = 0;
  guint simTimer = 0;
  Int32 tickMs = 100;
  // Path being worked on; only the console's progress line shows it.
  std::string item;
};

ProgressState gProgress;
std::atomic<bool> gProgressExists{false};
// Whether the terminal's progress line is open (no newline after it yet).
std::atomic<bool> gProgressLineOpen{false};

// The percentage of the work done, rounded up, as the dialog shows it.
int ProgressPercent(UInt64 done, UInt64 total) {
  // Works in 30000 steps, 300 to a percent: 1 of 3 gives 10000, and (10000 + 299) / 300 is 34. An
  // unknown total of 0 gives 0 instead of a division by zero, and a count above the total is cut
  // to 100%.
  UInt64 p = total ? done * 30000 / total : 0;
  if (p > 30000)
    p = 30000;
  return static_cast<int>((p + 299) / 300);
}

// Rewrites the terminal's progress line when what it shows changed.
void PrintProgressLine(int percent, const std::string &item, int &shownPercent, std::string &shownItem) {
  if (percent == shownPercent && item == shownItem)
    return;
  shownPercent = percent;
  shownItem = item;
  // The carriage return goes back to the start of the line and the escape sequence clears its
  // rest, so a shorter path leaves no remains of a longer one.
  std::fprintf(stderr, "\r%3d%% %s\033[K", percent, item.c_str());
  std::fflush(stderr);
  gProgressLineOpen = true;
}

gboolean SimulationTick(gpointer);

// Called by a timer every 50 ms while the window is open. The worker needs no GTK calls this way,
// and many reports in between cost one redraw.
gboolean ProgressRefresh(gpointer) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  if (gProgress.bar) {
    InstallerSettings &s = Settings();
    UInt64 p = gProgress.total ? gProgress.done * 30000 / gProgress.total : 0;
    if (p > 30000)
      p = 30000;
    // The bar takes the unrounded share: for 1 of 3 it is filled to 0.3333 while the label says
    // 34%.
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(gProgress.bar), static_cast<double>(p) / 30000.0);
    char pct[16];
    std::snprintf(pct, sizeof pct, "%d%%", ProgressPercent(gProgress.done, gProgress.total));
    if (gProgress.percent)
      gtk_label_set_text(GTK_LABEL(gProgress.percent), pct);
    // Bit 2 keeps the percentage out of the window title. Otherwise bit 1 puts it last ("Title
    // 34%"), and without that bit it comes first ("34% Title").
    if (!(s.guiFlags & 2)) {
      std::string title = Utf8(Caption(s.extractTitle));
      std::string caption = (s.guiFlags & 1) ? title + " " + pct : std::string(pct) + " " + title;
      gtk_window_set_title(GTK_WINDOW(gProgress.window), caption.c_str());
    }
  }
  if (gProgress.ended && gProgress.loop)
    g_main_loop_quit(gProgress.loop);
  // Keeps the timer even after quitting the loop, because RunProgressDialog removes it by its id.
  return G_SOURCE_CONTINUE;
}

gboolean SimulationTick(gpointer) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.total = 100;
  gProgress.done = static_cast<UInt64>(++gProgress.ticks);
  // Ticks 1 to 100 move the bar, and tick 101 ends the run, so 100% stays visible for one
  // interval.
  if (gProgress.ticks > 100) {
    gProgress.ended = true;
    // This source removes itself, so its id must not be left for RunProgressDialog to remove.
    gProgress.simTimer = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// Only records the end; the window goes with the next refresh.
void EndWith(Int32 result) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.result = result;
  gProgress.ended = true;
}

void OnProgressCancel(GtkWidget *, gpointer) {
  InstallerSettings &s = Settings();
  if (gDialogListRun) {
    EndWith(0);
    return;
  }
  if (gProgress.simulating) {
    guint timer;
    {
      std::lock_guard<std::mutex> l(gProgress.lock);
      timer = gProgress.simTimer;
      // The simulated bar stands still during the question. Its ticks are kept, so it goes on from
      // the same percentage if the user stays.
      gProgress.simTimer = 0;
    }
    if (timer)
      g_source_remove(timer);
    if (ConfirmCancel(true)) {
      EndWith(0);
      return;
    }
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.simTimer = g_timeout_add(static_cast<guint>(gProgress.tickMs), SimulationTick, nullptr);
    return;
  }
  if (s.guiMode == 1)
    return;
  // Hold the worker at its next progress report while asking.
  {
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.held = true;
  }
  // Asked without the lock: the question's nested loop still runs ProgressRefresh, which would
  // otherwise block on it.
  bool confirmed = ConfirmCancel(true);
  {
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.held = false;
    // The window stays open until the worker reports its end; only the result is fixed here.
    if (confirmed)
      gProgress.result = 0;
  }
  gProgress.released.notify_all();
  if (confirmed)
    s.cancelled = true;
}

gboolean OnProgressDelete(GtkWidget *, GdkEvent *, gpointer) {
  if (Settings().guiMode != 1)
    OnProgressCancel(nullptr, nullptr);
  // TRUE stops GTK from destroying the window; RunProgressDialog still uses it and destroys it
  // itself.
  return TRUE;
}

} // namespace

// True means go ahead with the cancel. That is also the answer without bit 256 or without a
// display, when nobody is asked.
bool ConfirmCancel(bool withOwner) {
  InstallerSettings &s = Settings();
  if ((s.guiFlags & 256) == 0)
    return true;
  if (gDialogListRun && withOwner)
    return true;
  if (!DialogsAvailable())
    return true;
  SfxDialog d(kBoxYesNo | kIconQuestion, s.title, s.cancelPrompt);
  gtk_dialog_set_default_response(GTK_DIALOG(d.dialog), kButtonCancel);
  return d.Run() == 1;
}

// For the worker only: held is cleared by OnProgressCancel on the GTK thread, so a call from there
// while it is set would never return.
void WaitWhileProgressHeld() {
  std::unique_lock<std::mutex> l(gProgress.lock);
  gProgress.released.wait(l, [] { return !gProgress.held; });
}

bool ProgressDialogExists() {
  return gProgressExists.load();
}

// Keeps the main thread serving GTK while a worker runs without a progress window; a worker
// waiting in OnMainThread needs this to get its dialog. It returns at most about 10 ms after
// finished is seen late.
void WaitServingDialogs(const std::atomic<bool> &finished) {
  while (!finished.load()) {
    if (DialogsAvailable())
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
    g_usleep(10000);
  }
}

void ReportProgressTotal(UInt64 total) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.total = total;
}

void ReportProgressCompleted(UInt64 done) {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.done = done;
}

void ReportProgressItem(const WideString &path) {
  // Converted before taking the lock, to keep the refresh from waiting for it.
  std::string item = Utf8(path);
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.item = item;
}

void EndProgressLine() {
  // The exchange lets just one caller write the line break, however many find the line open.
  if (gProgressLineOpen.exchange(false)) {
    ssize_t written = write(STDERR_FILENO, "\n", 1);
    (void)written;
  }
}

// May come before RunProgressDialog has opened its window; the flag is kept and ends that run at
// its first check.
void EndProgressDialog() {
  std::lock_guard<std::mutex> l(gProgress.lock);
  gProgress.ended = true;
}

// Blocks until the end is reported, by the worker, the simulation or a cancel, and returns 0 for a
// cancel and 1 otherwise. Without a window the result is 1.
Int32 RunProgressDialog(const ProgressSimulation &sim) {
  InstallerSettings &s = Settings();
  {
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.result = 1;
    gProgress.ticks = 0;
    gProgress.simulating = sim.enabled;
    gProgress.tickMs = sim.tickMs > 0 ? sim.tickMs : 100;
    // Only a simulation starts from a cleared state. A real worker may already have reported its
    // total or even its end, and clearing those would leave the window waiting forever.
    if (sim.enabled) {
      gProgress.ended = false;
      gProgress.total = 100;
      gProgress.done = 0;
    }
  }
  if (!DialogsAvailable()) {
    // No window: wait for the end the worker reports, showing the progress
    // on a terminal as the dialog would.
    gProgressExists = true;
    // With standard error sent to a file, the loop still waits but writes no progress line.
    bool terminal = isatty(STDERR_FILENO) == 1;
    int shownPercent = -1;
    std::string shownItem;
    for (;;) {
      int percent;
      std::string item;
      bool ended;
      {
        std::lock_guard<std::mutex> l(gProgress.lock);
        // No GLib loop runs here, so this loop counts the simulated ticks itself: 1 to 100
        // advance, 101 ends.
        if (sim.enabled && ++gProgress.ticks <= 100)
          gProgress.done = static_cast<UInt64>(gProgress.ticks);
        ended = gProgress.ended || (sim.enabled && gProgress.ticks > 100);
        percent = ProgressPercent(gProgress.done, gProgress.total);
        item = gProgress.item;
      }
      if (terminal)
        PrintProgressLine(percent, item, shownPercent, shownItem);
      // Tested after printing, so the last percentage still reaches the terminal.
      if (ended)
        break;
      g_usleep(static_cast<gulong>(sim.enabled ? gProgress.tickMs * 1000 : 20000));
    }
    EndProgressLine();
    gProgressExists = false;
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.ended = false;
    return 1;
  }
  GtkWidget *w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(w), s.extractDialogWidth, -1);
  gtk_window_set_position(GTK_WINDOW(w), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(w), FALSE);
  gtk_window_set_title(GTK_WINDOW(w), Utf8(Caption(s.extractTitle)).c_str());
  if (!(s.guiFlags & 512))
    gtk_window_set_icon_name(GTK_WINDOW(w), "system-software-install");
  GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  GtkWidget *row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 11);
  if (s.guiFlags & 32)
    gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_icon_name("system-software-install", GTK_ICON_SIZE_DIALOG),
                       FALSE, FALSE, 0);
  if (!s.extractDialogText.IsEmpty()) {
    GtkWidget *l = gtk_label_new(Utf8(ExpandWindowText(s.extractDialogText)).c_str());
    gtk_label_set_xalign(GTK_LABEL(l), 0);
    gtk_label_set_line_wrap(GTK_LABEL(l), TRUE);
    gtk_box_pack_start(GTK_BOX(row), l, TRUE, TRUE, 0);
  }
  gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
  GtkWidget *percent = nullptr;
  if (s.guiFlags & 4) {
    percent = gtk_label_new("0%");
    if (s.guiFlags & 16) {
      PangoAttrList *attrs = pango_attr_list_new();
      // The list takes over the attribute, and the label keeps its own reference to the list, so
      // only this function's reference is given back.
      pango_attr_list_insert(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
      gtk_label_set_attributes(GTK_LABEL(percent), attrs);
      pango_attr_list_unref(attrs);
    }
    gtk_box_pack_start(GTK_BOX(box), percent, FALSE, FALSE, 0);
  }
  GtkWidget *bar = gtk_progress_bar_new();
  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
  if (s.guiMode != 1) {
    WideString cancelText = s.extractCancelText.IsEmpty() ? WideString(LoadMessage(26)) : s.extractCancelText;
    GtkWidget *buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    GtkWidget *cancel = gtk_button_new_with_label(Utf8(ExpandWindowText(cancelText)).c_str());
    g_signal_connect(cancel, "clicked", G_CALLBACK(OnProgressCancel), nullptr);
    gtk_box_set_center_widget(GTK_BOX(buttons), cancel);
    gtk_box_pack_end(GTK_BOX(box), buttons, FALSE, FALSE, 0);
    gtk_widget_grab_focus(cancel);
  } else {
    // In mode 1 the user cannot stop the extraction: there is no Cancel button, and the title bar
    // loses its close button.
    gtk_window_set_deletable(GTK_WINDOW(w), FALSE);
  }
  gtk_container_add(GTK_CONTAINER(w), box);
  g_signal_connect(w, "delete-event", G_CALLBACK(OnProgressDelete), nullptr);
  GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
  {
    // The timers read these pointers under the same lock; percent stays null when bit 4 is off.
    std::lock_guard<std::mutex> l(gProgress.lock);
    gProgress.window = w;
    gProgress.bar = bar;
    gProgress.percent = percent;
    gProgress.loop = loop;
    if (sim.enabled)
      gProgress.simTimer = g_timeout_add(static_cast<guint>(gProgress.tickMs), SimulationTick, nullptr);
  }
  gtk_widget_show_all(w);
  s.progressWindow = w;
  gProgressExists = true;
  guint refresh = g_timeout_add(50, ProgressRefresh, nullptr);
  g_main_loop_run(loop);
  // The loop has ended, but its timers have not; they must go before the widgets they update.
  g_source_remove(refresh);
  gProgressExists = false;
  s.progressWindow = nullptr;
  {
    std::lock_guard<std::mutex> l(gProgress.lock);
    // Still set when the window was ended before the last tick, as Cancel does in a dialog list
    // run.
    if (gProgress.simTimer)
      g_source_remove(gProgress.simTimer);
    gProgress.simTimer = 0;
    gProgress.window = nullptr;
    gProgress.bar = nullptr;
    gProgress.percent = nullptr;
    gProgress.loop = nullptr;
    // Cleared at the end because the next real run does not clear it at its start.
    gProgress.ended = false;
  }
  gtk_widget_destroy(w);
  g_main_loop_unref(loop);
  while (gtk_events_pending())
    gtk_main_iteration();
  std::lock_guard<std::mutex> l(gProgress.lock);
  return gProgress.result;
}

} // namespace jamorin
