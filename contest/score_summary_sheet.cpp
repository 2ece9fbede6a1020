/*
 * Turns a score table and the open log into the text of a fixed-width form and saves it to a file
 * the operator picks. The text builder reads the current contest and log through gStation and the
 * bonus figures from globals, and touches neither files nor dialogs. The command around it
 * rebuilds the score, settles the file name with the operator, and only then replaces gScore and
 * has the text built. The finished string is converted to bytes and written in one piece.
 */
#include "contest/score_summary_sheet.h"

#include <QSaveFile>
#include <QStringList>
#include <cmath>

#include "contest/cabrillo_file.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/score.h"
#include "core/ansi_text.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/version.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

namespace DBInterface {
namespace {

const QString kScoreSummarySheetCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("Print Score Summary");

// Each entry becomes one line of the sheet, so the line breaks of the declaration are set here.
const QStringList kDeclaration = {
    QStringLiteral("  I have observed all competition rules as well as all regulations"),
    QStringLiteral("  established for amateur radio in my country. My report is"),
    QStringLiteral("  correct and true to the best of my knowledge. I agree to be"),
    QStringLiteral("  bound by the decisions of the Contest Committee."),
};

// The title centred over the 50-column form: right-aligned in 25 + (length + 20) / 2
// columns, halves rounded to even.
QString TitleLine(const QString& name) {
    // A name of 4 letters gives 25 + 24 / 2 = 37 columns, so its 18-character title gets 19 blanks
    // in front. With 5 letters 37.5 becomes 38, and with 7 letters 38.5 becomes 38 too. From 43
    // letters on the title is wider than its columns and loses characters at its start.
    const int width = int(std::nearbyint(25.0 + double(name.size() + 20) / 2.0));
    const QString text = name + QStringLiteral(" Summary Sheet");
    return text.size() >= width ? text.right(width) : text.rightJustified(width, QLatin1Char(' '));
}

}  // namespace

QString ScoreSummarySheet(const Score& table, const QDate& today) {
    if (!gStation) throw ObjectNotSetError();
    const auto contest = gStation->CurrentContest();
    const auto log = gStation->CurrentContestInstance();
    // Checked before the first line is built, so a caller gets either a whole sheet or an
    // exception.
    if (!contest || !log) throw ObjectNotSetError();
    const Station& s = *gStation;
    const bool isQsoParty = log->ContestName() == QLatin1String("QSOPARTY");

    QStringList lines;
    // The QSO parties share one contest name, so the log's subtype goes in front to tell which
    // party the sheet is for.
    const QString name = isQsoParty ? log->SubType() + QLatin1Char(' ') + contest->name() : contest->name();
    lines << TitleLine(name) << QString();
    lines << QStringLiteral("       Start Date : ") + log->StartDate().toString(QStringLiteral("yyyy-MM-dd")) << QString();
    lines << QStringLiteral("    CallSign Used : ") + s.MyCall();
    lines << QStringLiteral("      Operator(s) : ") + log->Operators() << QString();
    lines << QStringLiteral("Operator Category : ") + log->OperatorCategory();
    lines << QStringLiteral("             Band : ") + log->BandCategory();
    lines << QStringLiteral("            Power : ") + log->PowerCategory();
    lines << QStringLiteral("             Mode : ") + log->ModeCategory();
    if (log->OverlayCategory() != QLatin1String("N/A"))
        lines << QStringLiteral("Overlay Category : ") + log->OverlayCategory();
    lines << QStringLiteral(" Default Exchange : ") + log->SentExchange();
    lines << QStringLiteral("       Gridsquare : ") + s.GridSquare() << QString();
    lines << QStringLiteral("             Name : ") + s.name();
    lines << QStringLiteral("          Address : ") + s.Street1();
    if (!s.Street2().isEmpty()) lines << QString(19, QLatin1Char(' ')) + s.Street2();
    lines << QStringLiteral("   City/State/Zip : ") + s.City() + QStringLiteral("  ") + s.State() + QStringLiteral("  ") +
                 s.Zip();
    lines << QStringLiteral("          Country : ") + s.Country() << QString();
    lines << QStringLiteral("     ARRL Section : ") + s.ARRLSection();
    lines << QStringLiteral("        Club/Team : ") + s.Club();
    lines << QStringLiteral("         Software : ") + CommonWithVemb::VersionString() << QString();

    // The score breakdown comes ready-made from the table and goes in whole between the two halves
    // of the form. The list is then emptied and reused for the second half.
    QString text = lines.join(kScoreSummarySheetCrLf) + kScoreSummarySheetCrLf + table.PrintDescription() + kScoreSummarySheetCrLf;
    lines.clear();

    // Points without calls print only the points line; calls without points print all three, with
    // 0 points.
    if (isQsoParty && (!gBonusStationCalls.isEmpty() || gBonusPoints > 0)) {
        lines << QString() << QString() << QStringLiteral("      Bonus Station Summary");
        if (!gBonusStationCalls.isEmpty()) {
            lines << QStringLiteral("        Callsign(s) : ") + gBonusStationCalls;
            lines << QStringLiteral("               QSOs : ") + QString::number(gBonusStationQsos);
        }
        lines << QStringLiteral("             Bonus Points : ") + QString::number(gBonusPoints);
        lines << QString() << QString();
    }
    lines << QStringLiteral("              Rig : ") << QString() << QStringLiteral("         Antennas : ") << QString()
          << QStringLiteral("          Soapbox : ");
    // A log keeps an empty soapbox as one blank.
    const QString soapbox = log->Soapbox().trimmed().isEmpty() ? QString() : log->Soapbox();
    // Cut by length alone, so a word may be split: 130 characters give lines of 60, 60 and 10. An
    // empty soapbox adds no line.
    for (qsizetype i = 0; i < soapbox.size(); i += 60) lines << QStringLiteral("  ") + soapbox.mid(i, 60);
    lines << QString() << QString() << kDeclaration << QString() << QString() << QString();
    lines << QStringLiteral("  Date : ") + today.toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral("        Signature : ");
    lines << QString();
    return text + lines.join(kScoreSummarySheetCrLf) + kScoreSummarySheetCrLf;
}

void PrintScoreSummary() {
    // The returns below leave only this lambda.
    CommonWithVemb::Guard("EntryWindow", "PrintScoreSummary", [&] {
        // The sheet's score is the log's as it stands: the running table is rebuilt for it.
        std::shared_ptr<Score> table = ScoreFramework::BuildScore(false);
        if (table->count() == 0) {
            MsgBox(QStringLiteral("Nothing to print!"), vbOKOnly);
            return;
        }
        // Without a station the proposed name is plain ScoreSummary.TXT.
        const QString myCall = gStation ? gStation->MyCallAsFileName() : QString();
        const QString path =
            TovoLoggerCommon::AnyFileDialog(myCall + QStringLiteral("ScoreSummary.TXT"), true, kTitle);
        if (path.isEmpty()) return;
        // The second button, No, is the default, so pressing Enter keeps the existing file.
        if (QFile::exists(path) &&
            MsgBox(QStringLiteral("File: ") + path + QStringLiteral(" already exists.  Overwrite?"),
                   vbYesNo | vbDefaultButton2, QStringLiteral("Save File")) != vbYes)
            return;
        // Replaced only after the last question, so an empty score, Cancel or a refused overwrite
        // leaves gScore as it was. A failed write does not bring the former table back.
        gScore = table;
        // The sheet carries the operator's local date: 01:30 UTC is still the day before at five
        // hours behind UTC.
        const QString text = ScoreSummarySheet(*table, CW::UtcNow().toLocalTime().date());
        // Written aside and put in place only when complete: a failed write leaves no partial
        // sheet behind, and the operator learns that there is none.
        QSaveFile file(path);
        const QByteArray bytes = Ansi::FromUnicode(text);
        // The order matters: commit runs only after a full write, and a short write counts as a
        // failure. Returning without a commit makes QSaveFile drop its temporary file and keep the
        // old one.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            MsgBox(path + QStringLiteral(" was not written: ") + file.errorString(), vbCritical, kTitle);
            return;
        }
        MsgBox(path + QStringLiteral(" created."), vbInformation, kTitle);
        // Reached only once the sheet is in place.
        TovoLoggerCommon::ShowSpecialInstructions();
    });
}

}  // namespace DBInterface
