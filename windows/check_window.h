#pragma once
// The check window ("Check"): while the operator types a call, every call that fits it: calls
// already logged (with their dupe state on the current band and mode), calls of the
// partial-call file, and "N+1" calls that differ in one character (that character bold).
// When nothing fits it says "Unique" with the busted-call checker's message. While an
// exchange field is typed it shows the reverse look-up. Clicking a listed call, or stepping
// through the list from the entry window, puts the call into the entry window.

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include "windows/check_window_services.h"

class QAction;
class QMenu;
class QTextCursor;
class QTextEdit;
class Station;

class SuperCheckPartial : public QWidget, public CheckWindowServices {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1140;

    explicit SuperCheckPartial(QWidget* parent = nullptr);
    ~SuperCheckPartial() override;

    // ---- CheckWindowServices ----
    void Update(const QString& call, const QString& exchange1, const QString& grid, const QString& section,
                const QString& misc, const QString& name, const QString& fieldName) override;
    QColor DetermineColor(const QString& call) override;
    // The scheduler's check-window task; the list is rebuilt by Update alone.
    void RefreshCalls(const QString& call);

    void stn_LoadNextCheckCall(const QString& call, bool reverse);
    void stn_NeededMults(const QString& text);

    // The list as plain text.
    QString ListText() const;

    QTextEdit* CallsText = nullptr;
    QMenu* mnu_Popup = nullptr;
    QAction* mnu_SetThreshold = nullptr;
    QAction* mnu_LookupWildcard = nullptr;
    QAction* mnu_ShowLookup = nullptr;
    QAction* mnu_NPlus1 = nullptr;
    QAction* mnu_SetFont = nullptr;
    QAction* mnu_Help = nullptr;

    // Menu handlers.
    void mnu_SetThreshold_Click();
    void mnu_LookupWildcard_Click();
    void mnu_ShowLookup_Click();
    void mnu_NPlus1_Click();
    void mnu_SetFont_Click();
    // A click at that character position of the list (the list's mouse-up).
    void CallsText_Click(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct LogCalls {
        QStringList calls;     // distinct, in the query's order
        QSet<QString> dupes;   // those that are dupes under the contest's rule
        bool opened = false;
    };

    void Form_Load();
    void Form_Unload();
    void ShowFileNotice();
    void SetCheckMarks();
    void UpdateFromFocusContact();
    void DoUpdate(const QString& call, const QStringList& texts, const QString& typedField);
    LogCalls QueryLog(const QString& call, const QStringList& others) const;
    void ShowReverseLookup(const QString& call, const QStringList& texts, const QString& typedField);
    QString BustedCallMessage(const QString& call) const;

    void Write(const QString& text, const QColor& color, bool bold, double size);
    void WriteNPlus1(const QString& call, int position, const QColor& color);
    void ClearList();
    void PopulateFromData(const QString& data);

    QPointer<Station> stn;
    double m_baseSize = 8.25;
    bool m_nothingShown = false;
    bool m_unloaded = false;
};

namespace CheckWindow {
// The one window, made and loaded (not shown) on first use.
SuperCheckPartial* Instance();
// The window when it is loaded; nullptr otherwise.
SuperCheckPartial* LoadedInstance();
// Registers "SuperCheckPartial" in the window registry.
void Register();
}  // namespace CheckWindow
