/*
 * Shows the running score in a small tool window and keeps it current as the log changes. The
 * constructor builds the label and its menu and ends in Form_Load, which restores the window's
 * place, fills it and then connects to the station. Station signals lead by two ways to ShowScore:
 * most rebuild the score first through RefreshScoreSummary, while a newly logged contact only
 * shows gScore as it stands. ShowScore writes the text and title and lets FitToText enlarge the
 * window. Form_Unload does its work once, from closeEvent or the destructor, and ends the
 * connections.
 */
#include "windows/score_summary_window.h"
#include "core/help_pages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include "contest/contest.h"
#include "contest/score.h"
#include "contest/score_summary_sheet.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "platform/key_codes.h"
#include "windows/hidden_main_window.h"

namespace {

const QString kScoreSummaryName = QStringLiteral("ScoreSummary");

using ScoreSummaryWindowOne = WindowRegistry::OneWindow<ScoreSummary>;

// 100 twips, the margin the label leaves.
int Margin() { return SharedCode::TwipsToPixels(100); }

}  // namespace

ScoreSummary::ScoreSummary(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(kScoreSummaryName);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    setAttribute(Qt::WA_DeleteOnClose);
    Scorelbl = new QLabel(this);
    Scorelbl->setObjectName(QStringLiteral("Scorelbl"));
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    Scorelbl->setFont(font);
    Scorelbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps line breaks and runs of spaces as they are, and FitToText counts lines and
    // characters on that basis.
    Scorelbl->setTextFormat(Qt::PlainText);
    Scorelbl->installEventFilter(this);

    mnu_Tools = new QMenu(QStringLiteral("Tools"), this);
    mnu_Tools->setObjectName(QStringLiteral("mnu_Tools"));
    mnu_ToolsCopyAll = mnu_Tools->addAction(QStringLiteral("Copy all"));
    mnu_ToolsCopyAll->setObjectName(QStringLiteral("mnu_ToolsCopyAll"));
    mnu_PrintToFile = mnu_Tools->addAction(QStringLiteral("Print to file"));
    mnu_PrintToFile->setObjectName(QStringLiteral("mnu_PrintToFile"));
    mnu_Help = mnu_Tools->addAction(QStringLiteral("Help"));
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    connect(mnu_ToolsCopyAll, &QAction::triggered, this, [this] {
        CommonWithVemb::Guard(this, "mnu_ToolsCopyAll_Click", [&] {
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            clipboard->setText(Scorelbl->text());
        });
    });
    connect(mnu_PrintToFile, &QAction::triggered, this, [] { DBInterface::PrintScoreSummary(); });
    connect(mnu_Help, &QAction::triggered, this, [] {
        if (gToolWindowServices) gToolWindowServices->ShowHelpPage(kHelpContext);
    });
    Form_Load();
}

// Covers a window destroyed without being closed, for instance along with its parent.
ScoreSummary::~ScoreSummary() {
    if (!m_unloaded) Form_Unload();
}

void ScoreSummary::Form_Load() {
    setWindowTitle(QStringLiteral("Score Summary"));
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        resize(SharedCode::TwipsToPixels(5000), SharedCode::TwipsToPixels(2500));
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        SharedCode::RestoreWindowState(this);
        SharedCode::SaveWindowIsOpen(true, kScoreSummaryName);
        // The stored size must be in place before the first refresh: FitToText grows the window
        // from its current size, and a later restore could undo that growth.
        RefreshScoreSummary();
        Subscribe();
    });
}

void ScoreSummary::Subscribe() {
    stn = gStation;
    // Without a station the window still shows the score once but gets no updates.
    if (!stn) return;
    connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
            &ScoreSummary::stn_ContestChanged);
    connect(stn, &Station::ContactDeleted, this, &ScoreSummary::stn_ContactDeleted);
    connect(stn, &Station::ContactChanged, this, &ScoreSummary::stn_ContactChanged);
    connect(stn, &Station::ContactLogged, this, &ScoreSummary::stn_ContactLogged);
    connect(stn, &Station::ResyncCompleted, this, &ScoreSummary::stn_ResyncCompleted);
}

void ScoreSummary::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void ScoreSummary::Form_Unload() {
    if (m_unloaded) return;
    // Set before saving, since closing is followed by deletion (WA_DeleteOnClose) and the
    // destructor must not save a second time.
    m_unloaded = true;
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowState(this);
        SharedCode::SaveWindowSize(this);
    });
    // A closed window lives on until Qt carries out the deferred delete; a signal in that time
    // must no longer start a refresh.
    if (stn) disconnect(stn, nullptr, this, nullptr);
    stn = nullptr;
}

void ScoreSummary::stn_ContactDeleted(const QString&, double) { RefreshScoreSummary(); }
void ScoreSummary::stn_ContactChanged(const std::shared_ptr<Contact>&) { RefreshScoreSummary(); }
// Nothing is rebuilt on this path, so gScore must already count the contact when the signal
// arrives.
void ScoreSummary::stn_ContactLogged(const std::shared_ptr<Contact>& contact) { ContactLogged(contact); }
void ScoreSummary::stn_ContestChanged(const std::shared_ptr<Contest>&, bool) { RefreshScoreSummary(); }
void ScoreSummary::stn_ResyncCompleted() { RefreshScoreSummary(); }

void ScoreSummary::RefreshScoreSummary() {
    CommonWithVemb::Guard(this, "RefreshScoreSummary", [&] {
        TovoLoggerCommon::TraceStart(QStringLiteral("Begin RefreshScoreSummary"), TovoLoggerCommon::kTraceScoreWindow);
        TovoLoggerCommon::CheckEscapeWhileSending();
        ScoreFramework::RebuildScore();
        ShowScore();
    });
}

void ScoreSummary::ContactLogged(const std::shared_ptr<Contact>&) {
    CommonWithVemb::Guard(this, "ContactLogged", [&] {
        ShowScore();
        // Paints at once instead of waiting for the event loop, so the new score is visible before
        // this call returns.
        Scorelbl->repaint();
    });
}

void ScoreSummary::ShowScore() {
    // The local shared pointer keeps the table alive while its texts are read, even if gScore is
    // replaced meanwhile. With no table the old text and title stay.
    const std::shared_ptr<Score> table = gScore;
    if (!table) return;
    QString text = table->Description();
    const QString caption = QStringLiteral("Score - ") + table->ScoreString() + QStringLiteral(" Points");
    const Contest* contest = gStation ? gStation->CurrentContest().get() : nullptr;
    if (contest && (contest->name() == QLatin1String("RRTCT") || contest->name() == QLatin1String("WRTC")))
        text += table->CW_SSB_Percentage();
    Scorelbl->setText(text);
    setWindowTitle(caption);
    FitToText();
}

// A log on many bands, or with more rows of its own, makes the text longer than the window
// first was: the window grows until the last line (the score) shows, as far as the screen allows.
void ScoreSummary::FitToText() {
    // The font has a fixed pitch: the text needs more room only when it has more lines or a
    // longer one than the window was last fitted to.
    const QString text = Scorelbl->text();
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    int longest = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) longest = std::max(longest, int(line.size()));
    // Leaving early also respects a window the operator has made smaller: it stays so until the
    // text outgrows the largest fitted so far.
    if (lines <= m_fittedLines && longest <= m_fittedLongest) return;
    // The two maxima are kept separately: after 12 lines of 40 characters, a text of 10 lines of
    // 45 stores 12 and 45.
    m_fittedLines = std::max(lines, m_fittedLines);
    m_fittedLongest = std::max(longest, m_fittedLongest);
    // Form_Resize takes the same margin off again, which leaves the label its full size hint.
    QSize need = Scorelbl->sizeHint() + QSize(Margin(), Margin());
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        // Title bar and borders lie outside size(): with 1000 pixels of free height and a frame of
        // 30, the content gets at most 970.
        const QSize frame = frameGeometry().size() - size();
        need = need.boundedTo(room.size() - frame);
    }
    // Each direction grows on its own and neither shrinks: a window of 500 by 300 that needs 420
    // by 360 becomes 500 by 360.
    const QSize grown = size().expandedTo(need);
    if (grown != size()) resize(grown);
}

void ScoreSummary::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void ScoreSummary::Form_Resize() {
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        // The label starts at the top left corner, so the margin is left at the right and bottom.
        // A window narrower than the margin gives 0 instead of a negative width.
        Scorelbl->setGeometry(0, 0, std::max(0, width() - Margin()), std::max(0, height() - Margin()));
    });
}

void ScoreSummary::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    if (gToolWindowServices && k.KeyCode != 0) {
        gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScoreSummary::mousePressEvent(QMouseEvent* event) {
    // A click on the window's background (around the label) only gives the keys back.
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
    QWidget::mousePressEvent(event);
}

bool ScoreSummary::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Scorelbl && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) mnu_Tools->popup(mouse->globalPosition().toPoint());
        // Every press on the label ends here, whatever the button, so mousePressEvent sees only
        // clicks beside it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

namespace ScoreSummaryWindow {

ScoreSummary* Instance() { return ScoreSummaryWindowOne::Instance(gMainWindow); }

ScoreSummary* LoadedInstance() { return ScoreSummaryWindowOne::Loaded(); }

void Register() {
    // Registers a function, not a window: Instance and its reading of gMainWindow wait until the
    // function is called.
    WindowRegistry::Register(kScoreSummaryName, []() -> QWidget* { return Instance(); });
}

}  // namespace ScoreSummaryWindow
