#pragma once
// The score summary window: the score table of the current log as fixed-width text, kept
// current while the operator logs. A logged contact is shown from the table the logging road
// has already updated (no query); a deleted or edited contact, a contest change and a finished
// network resync rebuild the table from the log. Keys typed here go to the focus entry window.

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class Contact;
class Contest;
class Station;

class ScoreSummary : public QWidget {
    Q_OBJECT
public:
    // The window's help context number.
    static constexpr int kHelpContext = 10;

    explicit ScoreSummary(QWidget* parent = nullptr);
    ~ScoreSummary() override;

    void stn_ContactDeleted(const QString& call, double frequency);
    void stn_ContactChanged(const std::shared_ptr<Contact>& contact);
    void stn_ContactLogged(const std::shared_ptr<Contact>& contact);
    void stn_ContestChanged(const std::shared_ptr<Contest>& contest, bool flag);
    void stn_ResyncCompleted();
    // Shows the table now in gScore (the contact is already in it).
    void ContactLogged(const std::shared_ptr<Contact>& contact);
    // Rebuilds gScore from the log and shows it.
    void RefreshScoreSummary();

    QLabel* Scorelbl = nullptr;
    QMenu* mnu_Tools = nullptr;
    QAction* mnu_ToolsCopyAll = nullptr;
    QAction* mnu_PrintToFile = nullptr;
    QAction* mnu_Help = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void ShowScore();
    void FitToText();
    void Subscribe();

    QPointer<Station> stn;
    bool m_unloaded = false;
    // The text's extent the window was last fitted to: lines, and characters of the longest.
    int m_fittedLines = 0;
    int m_fittedLongest = 0;
};

namespace ScoreSummaryWindow {
// The one window, made and loaded (not shown) on first use.
ScoreSummary* Instance();
// The window when it is loaded; nullptr otherwise.
ScoreSummary* LoadedInstance();
// Registers "ScoreSummary" in the window registry.
void Register();
}  // namespace ScoreSummaryWindow
