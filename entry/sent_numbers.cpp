// The entry window's side of serial numbering: the number reserved for the window's contact,
// the sent-number box, and the number given back when the window's call was abandoned.

#include <QLabel>
#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/log_queries.h"
#include "station/station.h"

// Keeps the sent-number box, the contact being entered and the table of reserved numbers in step.
// Once a call is typed and the radio holds no number, one is reserved, and ShowSentNr copies it
// into both the box and the contact. The state shared by these steps is gReservedQSONr, indexed by
// radio number, where 0 means nothing is reserved. A rejected number is replaced at once, and an
// unused one is given up only under the conditions tested further down.
void EntryWindow::ReserveSerialNr() {
    if (gQTCState.endsWith(QStringLiteral("QTC")) || (gQuickEditRadioNr != 0 && gQuickEditRadioNr == m_radioNr))
        return;
    if (!CallSign->text().isEmpty() && gReservedQSONr[m_radioNr] == 0) TovoLoggerCommon::ReserveQSONr(m_radioNr);
    ShowSentNr();
}

void EntryWindow::ShowSentNr() {
    auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr;
    if (!contact) return;
    // Box and contact are written together, so even the gray number shown for an empty call lands
    // in the current contact.
    auto setBox = [&](int nr, const QColor& color) {
        const QString text = QString::number(nr);
        if (SntNrText->text() != text) SntNrText->setText(text);
        QPalette p = SntNrText->palette();
        p.setColor(QPalette::Text, color);
        SntNrText->setPalette(p);
        contact->SetSentNR(nr);
    };
    if (CallSign->text().isEmpty()) {
        const auto& last = gLastLoggedContact[m_radioNr];
        setBox(last ? last->SentNR() : 0, gColorGrayText);
        return;
    }
    const int reserved = gReservedQSONr[m_radioNr];
    // With a call typed but nothing reserved yet, the box and the contact keep what they had.
    if (reserved <= 0) return;
    setBox(reserved, gColorBlue);
    const auto contest = stn->CurrentContest();
    const QString name = contest ? contest->name() : QString();
    const bool sending = gSending && gSending->IsSending();
    // The preview is padded to three digits, so 7 reads 007. It is held back while sending, and
    // above 999 these contests show none.
    if ((name == QStringLiteral("LZOPEN") || name == QStringLiteral("LZFIELD60") ||
         name == QStringLiteral("LZDOMESTIC")) &&
        reserved >= 1 && reserved <= 999 && !sending) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Sent Exchange will be: ") +
                                               QStringLiteral("%1").arg(reserved, 3, 10, QLatin1Char('0')) +
                                               DBInterface::GetLastExchange(),
                                           false, false, m_radioNr);
    } else if (name == QStringLiteral("RFCHAMPCW") && contact->SentNR() > 0 && Exchange1Text->text().length() == 1 &&
               !sending) {
        const auto log = stn->CurrentContestInstance();
        // Three digits up to 999 and four from 1000 on: 45 gives 045 and 1234 stays as it is.
        const int width = reserved < 1000 ? 3 : 4;
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Sent Exchange will be: ") +
                                               (log ? log->SentExchange() : QString()) +
                                               QStringLiteral("%1").arg(reserved, width, 10, QLatin1Char('0')),
                                           false, false, m_radioNr);
    }
}

void EntryWindow::RemoveUnusedSerialNrFromQSONrs() {
    if (gMultiOpMode || TovoLoggerCommon::IsNumberedByBand() || SntNrText->isHidden()) return;
    const int reserved = gReservedQSONr[m_radioNr];
    // The number must exceed the last numbers of both radios. With 41 and 40 a reserved 42 is
    // released, but with 41 and 42 it is kept.
    if (reserved > gLastQSONr[1] && reserved > gLastQSONr[2]) {
        gReservedQSONr[m_radioNr] = 0;
        TovoLoggerCommon::LoadQSONrsFromLog(false);
    }
}

void EntryWindow::stn_RejectedQSONr(int radioNr) {
    if (radioNr != m_radioNr) return;
    // The slot is cleared before the new request because 0 is what marks it as free.
    gReservedQSONr[m_radioNr] = 0;
    TovoLoggerCommon::ReserveQSONr(m_radioNr);
    ShowSentNr();
}

void EntryWindow::mnu_ToolsBumpNR_Click() {
    bool ok = false;
    if (!RcvNrText->isHidden()) {
        // A visible received-number box wins, but only with a positive number in it. Blank, zero
        // or non-numeric text falls through to the first exchange box, where 59 becomes 60.
        const int nr = RcvNrText->text().trimmed().toInt(&ok);
        if (ok && nr > 0) {
            RcvNrText->setText(QString::number(nr + 1));
            return;
        }
    }
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (!Exchange1Text->isHidden() && !(contest && contest->name() == QStringLiteral("AGCW"))) {
        const int nr = Exchange1Text->text().trimmed().toInt(&ok);
        if (ok && nr > 0) Exchange1Text->setText(QString::number(nr + 1));
    }
}
