#pragma once
// The program's tool windows, found by window name. Each window registers how it is made and
// loaded (by its settings-section name: "Log", "ScoreSummary", "VisibleDupesheet 1" ...); the
// menus and the start-up restore ask here, so the entry window never needs to know the
// window classes. A loaded top-level window of that name is used as it stands.
//
// Tool windows reach the entry windows through ToolWindowServices, installed once at start.

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace WindowRegistry {

// Makes and loads the window (or returns the one already loaded); nullptr when it cannot.
using Opener = std::function<QWidget*()>;

// Registers (or replaces) the window of that name.
void Register(const QString& name, Opener open);
bool IsRegistered(const QString& name);
// The registered names (tests).
void Clear();

// The window of that name: a loaded top-level window of that object name, else the one its
// opener makes and loads; nullptr when neither. Not shown.
QWidget* Window(const QString& name);
// Window(name) shown in normal state; false when there is none.
bool Show(const QString& name);
// Window(name), a dialog, run modally over the parent until it closes, then deleted; false
// when there is no such dialog.
bool Exec(const QString& name, QWidget* parent);
// The window that owns the tool windows made below the windows' own folder: the hidden main
// window while it is loaded, nullptr before (such a window is then a top-level one of its own).
QWidget* Owner();
// The hidden main window names itself the owner at its load (nullptr: no owner).
void SetOwner(QWidget* owner);
// Unloads every window the openers made that is still loaded (the end of the run: windows
// restored before the hidden main window existed have no owner to take them along).
void UnloadAll();

// Every top-level window loaded now, whoever made it, in the order they became windows (the
// desktop excepted). Kept up to date by watching widgets become windows and go, so that a
// question asked per keystroke walks a few windows, not every widget of the program.
QList<QWidget*> LoadedWindows();

// The one window of tool-window class W: made with its owner at the first Instance() and that
// window while it lives; Loaded() is it only while it is loaded.
template <typename W>
class OneWindow {
public:
    static W* Instance(QWidget* owner) {
        QPointer<W>& window = Slot();
        if (!window) window = new W(owner);
        return window;
    }
    static W* Loaded() { return Slot().data(); }

private:
    static QPointer<W>& Slot() {
        static QPointer<W> window;
        return window;
    }
};

}  // namespace WindowRegistry

// What the tool windows need of the entry windows.
class ToolWindowServices {
public:
    virtual ~ToolWindowServices() = default;
    // A key pressed in a tool window, handled by the focus entry window (handle-all true);
    // the key code as the entry window leaves it (0 when it took the key).
    virtual int HandleKey(int keyCode, int shift) = 0;
    // The keyboard focus goes back to the focus entry window.
    virtual void RefocusEntryWindow() = 0;
    // The help page of that help context number.
    virtual void ShowHelpPage(int helpContext) = 0;
    // The focus entry window's exchange field of that name ("Exchange1", "GridSquare", "Sect",
    // "MiscText", "Name"): true when the window shows it, with its text.
    virtual bool EntryFieldShown(const QString& field, QString* text) {
        (void)field, (void)text;
        return false;
    }
    // Puts listed data into that field of the focus entry window (as its Populate... member does).
    virtual void PopulateEntryField(const QString& field, const QString& data) { (void)field, (void)data; }
    // The call goes into the focus entry window's call field.
    virtual void SetFocusCall(const QString& call) { (void)call; }
    // The configuration dialog, modal.
    virtual void ShowConfiguration() {}
    // The entry window of that radio remembers the frequency Alt+F8 returns to.
    virtual void SetLastChangedRadioFreq(int radioNr, double kHz) { (void)radioNr, (void)kHz; }
    // The entry window of that radio exists (the second one is made when absent).
    virtual void EnsureEntryWindow(int radioNr) { (void)radioNr; }
    // ---- for the Log window ----
    // Quick edit of the Log window's current row in the focus entry window, or in the active
    // one (a double-click on the partial-match grid).
    virtual void QuickEdit(bool activeWindow) { (void)activeWindow; }
    // The focus entry window's call-frame call and the text of its call field.
    virtual QString CallFrameCall() const { return {}; }
    virtual QString CallSignText() const { return {}; }
    // Shows the call as the focus entry window's prospective call.
    virtual void SetProspectiveCall(const QString& call) { (void)call; }
    // The score texts of the radio-1 entry window are shown again.
    virtual void UpdateContactCounts() {}
};
// Unset (tests of a window alone): the calls do nothing.
inline ToolWindowServices* gToolWindowServices = nullptr;
