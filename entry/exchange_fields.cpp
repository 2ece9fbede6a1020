// The exchange boxes of the entry window: each writes one field of the window's contact as
// it changes, lets the contest react and re-runs the dupe and colour step; plus the exchange
// frame's caption, the info line under the boxes and the default zones.

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "contest/contest.h"
#include "core/digital_window_active.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/widget_colors.h"
#include "entry/entry_fields.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"

namespace {

constexpr int kMaxNumber = 32767;

// The numeric value of a box, never above what the number columns hold.
int BoxNumber(const QString& text) { return std::min(kMaxNumber, VB::ValInt(text)); }

QString Whole(double value) { return QString::number(qint64(VB::Round(value))); }

}  // namespace

namespace EntryFields {

QString SweepstakesExchange(const Contact& contact, bool nameForPrecedence) {
    const int check = qint16(contact.CK());
    const QString head = contact.NR() > 0 ? QString::number(contact.NR()) + contact.Prec()
                                          : (nameForPrecedence ? contact.name() : contact.Prec());
    QString text;
    if (check >= 0)
        text = head + (check < 10 ? QStringLiteral(" 0") : QStringLiteral(" ")) + QString::number(check) +
               QLatin1Char(' ') + contact.Sect();
    else
        text = head + QLatin1Char(' ') + contact.Sect();
    return text.trimmed();
}

}  // namespace EntryFields

// ================================================================ change

void EntryWindow::ExchangeField_Change(QLineEdit* box) {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact || !box) return;
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const QString contestName = contest ? contest->name() : QString();
    const QString text = box->text();
    const QString trimmed = text.trimmed();
    QString checkField;

    if (box == Exchange1Text) {
        // A serial number typed into a number-less exchange is cut to what the operator meant.
        if (VB::IsNumeric(text) && VB::Val(text) > kMaxNumber && text.size() > 4 &&
            !QStringList{"JADOMESTIC", "RFCHAMPCW", "CME"}.contains(contestName)) {
            box->setText(text.left(4));
            return;  // the change of the cut text does the rest
        }
        contact->SetExchange1(trimmed);
        if (contest) contest->Exchange1Changed(*contact, box);
        SetMultColor(false);
        checkField = QStringLiteral("Exchange1");
    } else if (box == SSExchange) {
        contact->SetCallSign(CallSign->text());
        if (contest) contest->Exchange1Changed(*contact, box);
        contact->SetExchange1(EntryFields::SweepstakesExchange(*contact, contestName.startsWith(QLatin1String("RR"))));
        if (contest) {
            ZUZORFrame->setTitle(contest->FrameText());
            SetLabelColor(ZUZORFrame, contact->NR() >= 10 && contact->NR() <= 99 ? gColorBlue : gColorBlack);
        }
    } else if (box == GridSquareText) {
        contact->SetGridSquare(text);
        LastTypedGrid = text;
        if (CallSign->text().isEmpty() && gEntryFieldHooks.LogRefreshDupeTable)
            gEntryFieldHooks.LogRefreshDupeTable(QString());
        if (text.size() == 4 || text.size() == 6) ShowCallInfoLine();
        checkField = QStringLiteral("GridSquare");
    } else if (box == NameText) {
        contact->Setname(text);
        if (contest) contest->NameChanged(*contact, box);
        checkField = QStringLiteral("Name");
    } else if (box == SectionText) {
        if (contact->Sect() != trimmed) contact->SetSect(trimmed);
        SetMultColor(false);
        checkField = QStringLiteral("Sect");
    } else if (box == MiscText) {
        if (contact->MiscText() != trimmed) contact->SetMiscText(trimmed);
        checkField = QStringLiteral("MiscText");
    } else if (box == SNTText) {
        if (contact->SNT() != trimmed) contact->SetSNT(trimmed);
    } else if (box == RCVText) {
        if (contact->RCV() != trimmed) contact->SetRCV(trimmed);
    } else if (box == SntNrText) {
        contact->SetSentNR(BoxNumber(text));
    } else if (box == RcvNrText) {
        if (VB::Val(text) > kMaxNumber)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Invalid Number!"), false, false, m_radioNr);
        contact->SetNR(BoxNumber(text));
        if (contestName.startsWith(QLatin1String("WAE")) && text.isEmpty()) contact->SetNR(-1);
    } else if (box == CQZoneText) {
        const int zone = BoxNumber(text);
        if (contact->ZN() != zone) contact->SetZN(zone);
    } else if (box == PowerText) {
        contact->SetPower(text);
    } else if (box == CommentText) {
        contact->SetComment(text);
    }

    CheckDupeAndColor(false);

    // Only a contact with a call can be a multiplier: the wipe after a logged contact clears the
    // zone of the next, still empty one, which has no country to ask about.
    if (box == CQZoneText && !contact->CallSign().isEmpty()) {
        const int mults = contact->MultCount();
        if (mults == 0)
            SetDupeColor();
        else
            SetCallColor(mults == 1 ? gColorRed : gColorGreen);
    }
    if (!checkField.isEmpty()) {
        if (!IsWiping && gCheckWindow && !text.isEmpty() && !SkipCheckUpdate)
            gCheckWindow->Update(CallSign->text(), Exchange1Text->text(), GridSquareText->text(), SectionText->text(),
                                 MiscText->text(), NameText->text(), checkField);
        SkipCheckUpdate = false;
    }
}

// ================================================================ focus

void EntryWindow::ExchangeField_GotFocus(QLineEdit* box) {
    auto body = [&] {
        if (stn) stn->SetFocusWindowNr(m_radioNr);
        if (gEntryFieldHooks.ReserveSerialNr) gEntryFieldHooks.ReserveSerialNr(*this);
        LastControl = box;
        const auto contest = stn ? stn->CurrentContest() : nullptr;
        const QString contestName = contest ? contest->name() : QString();
        if (box == SectionText && contestName == QLatin1String("IOTA")) {
            const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
            if (contact && contest)
                contest->SpacePressed(*contact, !lbl_Dupe->isHidden(), Exchange1Text, SectionText, CQZoneText,
                                      GridSquareText);
        } else if (box == SNTText) {
            if (box->text().isEmpty() && !CallSign->text().isEmpty() && gQTCState == QLatin1String("QSO") &&
                gEntryFieldHooks.TabPressed)
                gEntryFieldHooks.TabPressed(*this);
        }
        SelectExchangeText(box);
        if (gEntryFieldHooks.RefreshEsmHint) gEntryFieldHooks.RefreshEsmHint(*this);
    };
    if (box == SNTText)
        CommonWithVemb::Guard(kEntryWindowName, "SNTText_GotFocus", body);
    else
        body();
}

bool EntryWindow::SelectExchangeText(QLineEdit* box) {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const QString contestName = contest ? contest->name() : QString();
    const bool receivingQTC = gQTCState == QLatin1String("RQTC");
    if (box == Exchange1Text) {
        if (contestName == QLatin1String("RFCHAMPCW"))
            box->setCursorPosition(1);
        else if (contestName == QLatin1String("VESKCUP"))
            box->end(false);
        else if (contestName == QLatin1String("RDAC"))
            box->setSelection(2, 3);
        else
            box->selectAll();
    } else if (box == SSExchange) {
        box->end(false);
    } else if (box == SectionText && contestName == QLatin1String("IOTA")) {
        box->setSelection(2, 3);
    } else if (box == SNTText) {
        if (receivingQTC)
            box->selectAll();
        else
            box->setSelection(1, 1);
    } else if (box == RCVText) {
        if (receivingQTC) return false;
        box->setSelection(1, 1);
    } else if (box == CommentText || box == CallSign) {
        return false;
    } else {
        box->selectAll();
    }
    return true;
}

void EntryWindow::SectionText_LostFocus() {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (contest && contact && contest->IsCQWWRTTY())
        contest->SpacePressed(*contact, !lbl_Dupe->isHidden(), Exchange1Text, SectionText, CQZoneText, GridSquareText);
}

// ================================================================ defaults and caption

void EntryWindow::SetDefaultZones() {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    if (!CQZoneText->isHidden() && CQZoneText->text().isEmpty() && !ExchangeTyped)
        contact->SetZN(contact->ZoneForCurrentContest());
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const QString name = contest ? contest->name() : QString();
    if ((name == QLatin1String("IARU") || name == QLatin1String("WRTC") || name == QLatin1String("RRTCT")) &&
        SectionText->text().isEmpty() && !CallSign->text().isEmpty() && !ExchangeTyped)
        contact->SetSect(QString::number(contact->Country().DefaultIARUZone(*contact)));
}

QString EntryWindow::AdjustedFrameText() {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (!contest) return QString();
    const QString frameText = contest->FrameText();
    const QString name = contest->name();
    // The "RR" contests keep their text too while no digital window is loaded.
    if (name.startsWith(QLatin1String("SS")) ||
        (name.startsWith(QLatin1String("RR")) && !TovoLoggerCommon::IsDigitalWindowLoaded()))
        return frameText;
    return CommonWithVemb::GuardValue(kEntryWindowName, "AdjustedFrameText", frameText, [&] {
        QList<QLineEdit*> boxes;
        for (QLineEdit* box : m_fields)
            if (!box->isHidden()) boxes << box;
        std::sort(boxes.begin(), boxes.end(), [](QLineEdit* a, QLineEdit* b) { return a->x() < b->x(); });
        const QFontMetrics metrics(ZUZORFrame->font());
        QString result;
        qsizetype next = 0;
        for (const QString& word : frameText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (next >= boxes.size()) continue;
            QString padded = word;
            const int width = boxes[next++]->width();
            while (metrics.horizontalAdvance(padded) < width) padded += QLatin1Char(' ');
            result += padded;
        }
        return result;
    });
}

// ================================================================ info line

void EntryWindow::ShowCallInfoLine() {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    const QString typedGrid = GridSquareText->text();
    if (!typedGrid.isEmpty() && typedGrid == LastInfoGrid) return;
    BearingInfo->clear();

    const QString call = CallSign->text();
    CallHistory& record = *contact->CallHist();
    struct {
        QString locator1, locator2, name;
    } history;
    if (!call.isEmpty() &&
        CommonWithVemb::GetSetting(QStringLiteral("Call History Lookup"), QStringLiteral("False")).toUpper() ==
            QStringLiteral("TRUE")) {
        bool found = record.Lookup(call);
        const QString normalized = TovoLoggerCommon::NormalizedCall(call);
        if (!found && normalized != call) found = record.Lookup(normalized);
        if (found) history = {record.Locator1(), record.Locator2(), record.name()};
    }

    QString grid = contact->GridSquare();
    const QString own = stn ? stn->GridSquare() : QString();
    LastInfoGrid = grid;
    QString line;
    if (TovoLoggerCommon::IsValidGridSquare(grid, int(grid.size()))) {
        const double km = contact->KMDistance(own);
        const bool miles = stn && stn->MyCountry() && stn->MyCountry()->Continent() == QLatin1String("NA");
        const QString distance = miles ? Whole(km * 0.621371192237334) + QStringLiteral(" mi ")
                                       : Whole(km) + QStringLiteral(" km ");
        const int bearing = int(VB::Round(TovoLoggerCommon::GridBearing(own, grid)));
        const int reverse = (180 + bearing) % 360;
        const QString bearings = QStringLiteral("  ") + distance + QStringLiteral("  ") + QString::number(bearing) +
                                 QStringLiteral("°  ") + QStringLiteral(" Rev = ") + QString::number(reverse) +
                                 QStringLiteral("°   ");
        if (grid != history.locator1 && grid != history.locator2) {
            line = grid + bearings;
            if (history.locator1.size() > 3) line += QStringLiteral(" Cl Hist = ") + history.locator1;
            if (history.locator2.size() > 3) line += QLatin1Char(' ') + history.locator2;
            line += history.name;
        } else {
            if (history.locator1.size() > 3) line += QLatin1Char(' ') + history.locator1;
            if (history.locator2.size() > 3 && history.locator2 != history.locator1)
                line += QLatin1Char(' ') + history.locator2;
            line += bearings + history.name;
        }
    } else {
        const QString place = contact->Sect().isEmpty() ? call : contact->Sect();
        const QString text = contact->Country().BearingDescription(place) + QLatin1Char(' ') + record.DescriptionNoGridSq();
        // Above 900 MHz a country's bearing says nothing about the path.
        if (contact->Freq() < 900000 && !text.trimmed().isEmpty()) line = QStringLiteral("Regional ") + text;
    }
    BearingInfo->setText(line);
}

namespace TovoLoggerCommon {

void SetInfoLine(const QString& text, bool click, int radioNr) {
    EntryWindowServices* target = nullptr;
    if (gStation)
        target = radioNr == 0 ? gStation->FocusWindow() : gStation->EntryWindowFor(radioNr);
    else
        target = radioNr == 2 ? gEntryWindow2 : gEntryWindow1;
    if (auto* window = dynamic_cast<EntryWindow*>(target)) window->BearingInfo->setText(text);
    if (click && gEntryFieldHooks.SpeakerClick) gEntryFieldHooks.SpeakerClick();
}

}  // namespace TovoLoggerCommon

// ================================================================ other windows' entry points

void EntryWindow::SetFieldBackColor(const QColor& color) {
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (box->isHidden() || box == CWSpeed || box->objectName() == QLatin1String("InfoTextBox") ||
            box->objectName() == QLatin1String("CWSpeed"))
            continue;
        if (box->palette().color(QPalette::Base) == color) continue;
        QPalette p = box->palette();
        p.setColor(QPalette::Base, color);
        box->setPalette(p);
    }
}

void EntryWindow::PopulateExchangeBox(const QString& text) {
    if (!text.isEmpty()) Exchange1Text->setText(text.left(20));
}
void EntryWindow::PopulateNameBox(const QString& text) {
    if (!text.isEmpty()) NameText->setText(text.left(20));
}
void EntryWindow::PopulateMiscBox(const QString& text) {
    if (!text.isEmpty()) MiscText->setText(text.left(20));
}
void EntryWindow::PopulateSectBox(const QString& text) {
    if (!text.isEmpty()) SectionText->setText(text.left(8));
}
void EntryWindow::PopulateGridSqBox(const QString& text) {
    if (!text.isEmpty()) GridSquareText->setText(text.left(6));
}

void EntryWindow::stn_MultClicked(const QString& text) {
    if (stn && stn->FocusWindowNr() == m_radioNr && !Exchange1Text->isHidden()) Exchange1Text->setText(text);
}
