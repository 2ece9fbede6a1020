#include "contest/report_viewer.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "contest/log_check_reports.h"
#include "core/station_services.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/log_window_services.h"
#include "logdb/recordset.h"
#include "logdb/call_matcher.h"
#include "core/station_services.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "platform/fixed_font.h"

namespace LogCheck {

namespace {

class ReportWindow : public QWidget {
public:
    ReportWindow() : QWidget(nullptr, Qt::Window) {
        setObjectName(QStringLiteral("MsgForm"));
        setAttribute(Qt::WA_DeleteOnClose);
        MsgText = new QPlainTextEdit(this);
        MsgText->setObjectName(QStringLiteral("MsgText"));
        MsgText->setReadOnly(true);
        MsgText->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(MsgText);
        resize(640, 480);
        SharedCode::RestoreWindowPosition(this, kSection);
        SharedCode::RestoreWindowSize(this, kSection);
    }
    QPlainTextEdit* MsgText;

    // A report is read in lines: it never opens smaller than a dozen of them, and wide enough
    // for the start of each.
    QSize minimumSizeHint() const override {
        const QFontMetrics metrics(MsgText->font());
        return QSize(metrics.horizontalAdvance(QLatin1Char('0')) * 48, metrics.lineSpacing() * 12) + QSize(24, 24);
    }

    // The message editor shares the name: each keeps its own place and size.
    static inline const QString kSection = QStringLiteral(" Report");

protected:
    void closeEvent(QCloseEvent* event) override {
        SharedCode::SaveWindowPosition(this, kSection);
        SharedCode::SaveWindowSize(this, kSection);
        QWidget::closeEvent(event);
    }
    // Esc closes the report and the operator is back at the entry window.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
            if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

QPointer<ReportWindow>& Window() {
    static QPointer<ReportWindow> window;
    return window;
}

class ProgramCallSources : public DBInterface::LogCheckCallSources {
public:
    QString ReadMasterDTA(const QString& call, bool fromEnd, int maxChars) override {
        return DBInterface::ReadMasterDTA(call, fromEnd, maxChars);
    }
    QString Checkcallsign(const QString& call, double band, const QString& mode) override {
        return gBustedCallChecker ? gBustedCallChecker->Checkcallsign(call, QString::number(band, 'g', 12), mode)
                                  : QStringLiteral("OK");
    }
    void SetCopiedCall(const QString& call) override {
        if (!gCallMatcher) gCallMatcher = std::make_shared<CallMatcher>();
        gCallMatcher->SetCopiedCall(call);
    }
    QStringList NearLoggedCalls() override { return DBInterface::AppendNPlus1LoggedCalls({}); }
    QStringList PartialMatchCalls() override {
        // None while the Log window is not loaded.
        return gLogWindowServices ? gLogWindowServices->DupeTableCalls() : QStringList();
    }
};

// The Log window follows into time order, as the reports read the log; the reports read the
// log itself, so a Log window not yet filled cannot hide contacts from them.
DBInterface::Recordset LogWindowInTimeOrder() {
    if (gLogWindowServices) gLogWindowServices->ForceTS();
    return DBInterface::LogInTimeOrder();
}

}  // namespace

QString ReportText(const QString& item, bool gridFieldShown) {
    using namespace DBInterface;
    if (item == QLatin1String("mnu_ViewPassedQSOs")) return PassedQSOsReport();
    Recordset log = LogWindowInTimeOrder();
    if (item == QLatin1String("mnu_ViewMaxRates")) return MaxRatesReport(log);
    if (item == QLatin1String("mnu_ViewOffTimes")) return TimeOff(log).text;
    if (item == QLatin1String("mnu_ViewRuns")) return RunsReport(log);
    if (item == QLatin1String("mnu_ViewNotes")) return NotesReport(log);
    if (item == QLatin1String("mnu_ViewSuspectCalls")) return SuspectCallsReport(log);
    if (item == QLatin1String("mnu_ViewSuspectZones")) return SuspectZonesReport();
    if (item == QLatin1String("mnu_ViewVaryingZones")) return VaryingZonesReport();
    if (item == QLatin1String("mnu_ViewCrossCheck")) return CrossCheckReport(gridFieldShown);
    if (item == QLatin1String("mnu_UniqueCalls")) return UniqueCallsReport();
    return {};
}

void InstallCallSources() {
    static ProgramCallSources sources;
    DBInterface::SetLogCheckCallSources(&sources);
}

QWidget* ShowReportText(const QString& text, bool fixedFont) {
    if (!Window()) Window() = new ReportWindow;
    ReportWindow* w = Window();
    QFont font = fixedFont ? Platform::FixedPitchFont() : QFont();
    w->MsgText->setFont(font);
    w->MsgText->setPlainText(text);
    // The report's first line names it in the title bar and the task bar.
    qsizetype end = 0;
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
    w->setWindowTitle(text.left(end).trimmed());
    w->showNormal();
    w->raise();
    w->activateWindow();
    return w;
}

}  // namespace LogCheck
