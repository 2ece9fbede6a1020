// The exchange boxes of the entry window: each writes one field of the window's contact as
// it changes, lets the contest react and re-runs the dupe and colour step; plus the exchange
// frame's caption, the info line under the boxes and the default zones.

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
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

// The largest signed 16-bit value. A received number above it brings a message in the status bar,
// but the change handler still stores it.
constexpr int kMaxNumber = 32767;

// The numeric value of a box as typed: a number beyond what the number columns hold stays
// beyond them (never wrapped or cut to their limit), and logging refuses it.
int BoxNumber(const QString& text) { return VB::ValLong(text); }

// Rounds before the cast, because the cast alone would cut the fraction off: 1234.7 gives 1235,
// not 1234.
QString Whole(double value) { return QString::number(qint64(VB::Round(value))); }

}  // namespace

namespace EntryFields {

// Joins number, precedence, check and section into one text. Number 123, precedence A, check 5 and
// section CT give "123A 05 CT". Without a number the text starts with the precedence, or with the
// name if nameForPrecedence is set. The check is padded to two digits, so 0 reads "00", and a
// negative check is left out: "123A CT". The final trim removes the blanks that empty parts leave
// at the ends.
QString SweepstakesExchange(const Contact& contact, bool nameForPrecedence) {
    // Read as a signed 16-bit value, so a check stored as 65535 counts as -1 and is left out like
    // other negative ones.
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
    // The station's contact for this radio comes first; the window's own m_contact serves only
    // while there is no station. The other methods here pick the contact the same way, so that
    // they work on the same one.
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact || !box) return;
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const QString contestName = contest ? contest->name() : QString();
    const QString text = box->text();
    const QString trimmed = text.trimmed();
    QString checkField;

    // Exactly one branch runs, chosen by comparing the box pointer. A branch that names a
    // checkField also lets the check window follow the change at the end of the method.
    if (box == Exchange1Text) {
        // A number too large for the log stays as typed (no digits are cut): logging refuses it.
        contact->SetExchange1(trimmed);
        if (contest) contest->Exchange1Changed(*contact, box);
        SetMultColor(false);
        checkField = QStringLiteral("Exchange1");
    } else if (box == SSExchange) {
        // The typed text is not taken apart here. The call is stored first and the contest then
        // handles the box; only after that is Exchange1 composed from the contact's number,
        // precedence, check and section. Composing it earlier would use the parts as they stood
        // before this change.
        contact->SetCallSign(CallSign->text());
        if (contest) contest->Exchange1Changed(*contact, box);
        contact->SetExchange1(EntryFields::SweepstakesExchange(*contact, contestName.startsWith(QLatin1String("RR"))));
        if (contest) {
            SetExchangeCaption(contest->FrameText());
            // Blue marks a number of exactly two digits: 10 and 99 turn the frame blue, 9 and 100
            // leave it black.
            SetLabelColor(ZUZORFrame, contact->NR() >= 10 && contact->NR() <= 99 ? gColorBlue : gColorBlack);
        }
    } else if (box == GridSquareText) {
        contact->SetGridSquare(text);
        LastTypedGrid = text;
        // The dupe table is refreshed from here only while no call is entered.
        if (CallSign->text().isEmpty() && gEntryFieldHooks.LogRefreshDupeTable)
            gEntryFieldHooks.LogRefreshDupeTable(QString());
        // Only the two full locator lengths refresh the info line, so typing a fifth character
        // does not recompute distance and bearing from half a subsquare.
        if (text.size() == 4 || text.size() == 6) ShowCallInfoLine();
        checkField = QStringLiteral("GridSquare");
    } else if (box == NameText) {
        contact->Setname(text);
        if (contest) contest->NameChanged(*contact, box);
        checkField = QStringLiteral("Name");
    } else if (box == SectionText) {
        // The setter runs only when the trimmed text differs from the stored value, so a blank
        // typed at the end does not write the field again. The boxes below that use the same test
        // follow this rule too.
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
        // Must follow the plain conversion above, which would otherwise overwrite the -1. In
        // contests whose name starts with WAE, the -1 keeps an empty box apart from a typed 0.
        if (contestName.startsWith(QLatin1String("WAE")) && text.isEmpty()) contact->SetNR(-1);
    } else if (box == CQZoneText) {
        const int zone = BoxNumber(text);
        if (contact->ZN() != zone) contact->SetZN(zone);
    } else if (box == PowerText) {
        contact->SetPower(text);
    } else if (box == CommentText) {
        contact->SetComment(text);
    }

    // Runs after the branch has stored the new value, so that the check works on the contact as it
    // is now.
    CheckDupeAndColor(false);

    // Only a contact with a call can be a multiplier: the wipe after a logged contact clears the
    // zone of the next, still empty one, which has no country to ask about.
    if (box == CQZoneText && !contact->CallSign().isEmpty()) {
        // Comes after the general colour step, so that the zone has the last word on the call's
        // colour: no multiplier falls back to the dupe colour, one gives red, and two or more give
        // green.
        const int mults = contact->MultCount();
        if (mults == 0)
            SetDupeColor();
        else
            SetCallColor(mults == 1 ? gColorRed : gColorGreen);
    }
    // Boxes without a checkField, such as the reports, zone, power and comment, skip this block
    // and leave SkipCheckUpdate as it is. The flag lasts for one change: the next change in a box
    // with a checkField clears it, even if the box is empty or a wipe is running.
    if (!checkField.isEmpty()) {
        if (!IsWiping && gCheckWindow && !text.isEmpty() && !SkipCheckUpdate)
            gCheckWindow->Update(CallSign->text(), Exchange1Text->text(), GridSquareText->text(), SectionText->text(),
                                 MiscText->text(), NameText->text(), checkField);
        SkipCheckUpdate = false;
    }
}

// ================================================================ focus

void EntryWindow::ExchangeField_GotFocus(QLineEdit* box) {
    // The steps sit in a lambda so that the report box can run them inside Guard while the other
    // boxes run the same steps directly. The station focus is taken before a serial number is
    // reserved, and the selection is made after the contest or hook has had its turn.
    auto body = [&] {
        TakeStationFocus();
        if (gEntryFieldHooks.ReserveSerialNr) gEntryFieldHooks.ReserveSerialNr(*this);
        LastControl = box;
        const auto contest = stn ? stn->CurrentContest() : nullptr;
        const QString contestName = contest ? contest->name() : QString();
        // Entering the section box in IOTA makes the same contest call as a space would. The
        // second argument is true while the dupe label is showing.
        if (box == SectionText && contestName == QLatin1String("IOTA")) {
            const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
            if (contact && contest)
                contest->SpacePressed(*contact, !lbl_Dupe->isHidden(), Exchange1Text, SectionText, CQZoneText,
                                      GridSquareText);
        } else if (box == SNTText) {
            // Runs the Tab step when the user lands in an empty report box with a call already
            // entered, outside QTC traffic. It stands before the selection below, so that any
            // report the hook puts in is there to be selected.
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

// Marks the part of the box that the user is most likely to overtype, and returns false where the
// selection is left alone. Positions count from 0 and the second number is a length:
// setSelection(2, 3) on "EU005" marks "005", and setSelection(1, 1) on "599" marks the middle 9.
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
        // The cursor goes to the end with nothing marked, so that typing adds to the exchange
        // instead of replacing it.
        box->end(false);
    } else if (box == SectionText && contestName == QLatin1String("IOTA")) {
        box->setSelection(2, 3);
    } else if (box == SNTText) {
        // While QTCs are received, the sent report box is marked whole and the received one below
        // is left untouched; otherwise both mark only their second character.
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

// In CQ WW RTTY, leaving the section box makes the contest call that IOTA makes on entering it. In
// other contests leaving the box does nothing here.
void EntryWindow::SectionText_LostFocus() {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (contest && contact && contest->IsCQWWRTTY())
        contest->SpacePressed(*contact, !lbl_Dupe->isHidden(), Exchange1Text, SectionText, CQZoneText, GridSquareText);
}

// ================================================================ defaults and caption

void EntryWindow::SetDefaultZones() {
    // Both defaults go into the contact, not into the boxes. Each applies only while its box is
    // empty and ExchangeTyped is false, so that a value the user entered is not replaced. The
    // second one stores the IARU zone as text in the section field.
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    // The zone box asks for the CQ zone in every contest that shows it (its caption says so and
    // the space bar fills that one in), also where the zone is no multiplier but gives the points.
    if (!CQZoneText->isHidden() && CQZoneText->text().isEmpty() && !ExchangeTyped)
        contact->SetZN(contact->Country().DefaultCQZone(*contact));
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const QString name = contest ? contest->name() : QString();
    if ((name == QLatin1String("IARU") || name == QLatin1String("WRTC") || name == QLatin1String("RRTCT")) &&
        SectionText->text().isEmpty() && !CallSign->text().isEmpty() && !ExchangeTyped)
        contact->SetSect(QString::number(contact->Country().DefaultIARUZone(*contact)));
}

namespace {

// A contest whose frame text is one caption, kept as its rules wrote it.
bool KeepsFrameTextWhole(const Contest& contest) {
    // For ARRLRR the answer changes when a digital window opens or closes, though the contest
    // stays the same. Callers therefore ask each time and must not keep the result.
    return contest.IsARRLSS() || (contest.IsARRLRR() && !TovoLoggerCommon::IsDigitalWindowLoaded());
}

// The captions follow their boxes: a box that comes, goes, moves or changes width, and the
// window coming to the front (a digital window may have opened or closed meanwhile), place
// them anew, once for a whole run of such events.
class CaptionFollower : public QObject {
public:
    // Parented to the window, so it is deleted along with it and needs no other owner.
    explicit CaptionFollower(EntryWindow* w) : QObject(w), m_window(w) {}

protected:
    // Returns false in every case, so the boxes and the window still handle their events as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            // The ToParent events also arrive when a box is shown or hidden while the window
            // itself is not visible; plain show and hide events would miss that.
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowActivate:
                // If one layout pass moves five boxes, the first event queues the call and the
                // other four find m_pending set. The queued call runs once control is back in the
                // event loop, when the boxes have their new places.
                if (!m_pending) {
                    m_pending = true;
                    QMetaObject::invokeMethod(this, [this] {
                        // Cleared before the captions are placed, so that a box event raised
                        // during the placing can queue another run. The caption labels are not
                        // watched themselves, so placing them does not start an endless round.
                        m_pending = false;
                        m_window->PlaceExchangeCaptions();
                    }, Qt::QueuedConnection);
                }
                break;
            default: break;
        }
        return false;
    }

private:
    EntryWindow* m_window;
    bool m_pending = false;
};

}  // namespace

// Pairs the caption's words with the exchange boxes in tab order, starting after the call box.
// With the text "RST Nr Name" and two boxes, the first gets "RST", the second "Nr", and "Name" is
// dropped. Spare boxes get no entry, and an empty text or no reachable box gives an empty list.
QList<QPair<QLineEdit*, QString>> EntryWindow::ExchangeCaptionWords(const QString& text) {
    QList<QPair<QLineEdit*, QString>> words;
    if (text.trimmed().isEmpty() || !CallSign) return words;
    QList<QLineEdit*> boxes;
    // The walk stops at the first widget that is not registered in m_fields under its own name.
    // The test for a box already in the list ends it when the tab order closes into a ring, which
    // would otherwise loop for ever.
    for (QLineEdit* box = NextAnyTab(CallSign); box && m_fields.value(box->objectName()) == box && !boxes.contains(box);
         box = NextAnyTab(box))
        boxes << box;
    if (boxes.isEmpty()) return words;
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (contest && KeepsFrameTextWhole(*contest)) {
        // Kept whole: its parts stand apart by wider gaps; each box takes the next part and the
        // last box the rest, as the text reads.
        static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
        QString rest = text.trimmed();
        for (qsizetype i = 0; i < boxes.size() && !rest.isEmpty(); ++i) {
            const QRegularExpressionMatch m = gap.match(rest);
            // "NR P  CK  SEC" over three boxes gives "NR P", "CK" and "SEC"; over two it gives "NR
            // P" and "CK  SEC". Single blanks stay inside a part, and nothing of the text is lost.
            if (i + 1 == boxes.size() || !m.hasMatch()) {
                words.append({boxes[i], rest});
                break;
            }
            words.append({boxes[i], rest.left(m.capturedStart())});
            rest = rest.mid(m.capturedEnd());
        }
        return words;
    }
    qsizetype next = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (next >= boxes.size()) break;
        words.append({boxes[next++], word});
    }
    return words;
}

// Builds the caption as a single line, each word padded to the width of its box. A caption that is
// kept whole comes back unchanged; no contest, or no box to pair with, gives an empty text.
QString EntryWindow::AdjustedFrameText() {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (!contest) return QString();
    const QString frameText = contest->FrameText();
    if (KeepsFrameTextWhole(*contest)) return frameText;
    return CommonWithVemb::GuardValue(kEntryWindowName, "AdjustedFrameText", frameText, [&] {
        QString result;
        for (const auto& [box, word] : ExchangeCaptionWords(frameText)) result += PadToControlWidth(word, box);
        return result;
    });
}

void EntryWindow::ShowContestFrameText() {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    // The contest is null whenever the station is, so testing it first also protects the call
    // through stn. Without a contact in focus the caption is cleared.
    SetExchangeCaption(contest && stn->FocusContact() ? contest->FrameText() : QString());
}

void EntryWindow::SetExchangeCaption(const QString& text) {
    m_exchangeCaption = text;
    // The property makes sure that the follower is created only once, however often the caption
    // changes. It watches the boxes that m_fields holds at the first call, so they must be
    // registered before that.
    if (!property("CaptionsFollowBoxes").toBool()) {
        setProperty("CaptionsFollowBoxes", true);
        auto* follower = new CaptionFollower(this);
        installEventFilter(follower);
        for (QLineEdit* box : m_fields) box->installEventFilter(follower);
    }
    PlaceExchangeCaptions();
}

void EntryWindow::PlaceExchangeCaptions() {
    if (!ZUZORFrame) return;
    const QList<QPair<QLineEdit*, QString>> words = ExchangeCaptionWords(m_exchangeCaption);
    // One caption per box, over that box; the frame's own title only while no box shows.
    ZUZORFrame->setTitle(words.isEmpty() ? m_exchangeCaption : QString());
    // A box without a word of its own is named by the frame's caption.
    for (QLineEdit* box : m_fields) box->setAccessibleName(m_exchangeCaption.simplified());
    const QFont frameFont = ZUZORFrame->font();
    const int height = QFontMetrics(frameFont).height();
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Labels are kept and reused from one caption to the next. The list grows by one when the
        // words outnumber it and never shrinks; labels left over are hidden at the end.
        if (i == m_captionLabels.size()) {
            auto* label = new QLabel(ZUZORFrame);
            // Clicks and tooltips belong to the frame.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setAutoFillBackground(true);
            m_captionLabels << label;
        }
        QLabel* label = m_captionLabels[i];
        const auto& [box, word] = words[i];
        // A word wider than its box takes a smaller size of the frame's font, so that it never
        // stands over the next box.
        QFont font = frameFont;
        // Shrinks in steps of half a point and stops at 6 points. A frame font set in pixels
        // reports a point size of -1 and so keeps its size.
        while (QFontMetrics(font).horizontalAdvance(word) > box->width() && font.pointSizeF() > 6)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
        label->setText(word);
        label->setObjectName(QStringLiteral("Caption") + box->objectName());
        label->setProperty("captionFor", box->objectName());
        box->setAccessibleName(word);
        // box->x() counts from the box's parent, so the caption stands over its box only if that
        // box is a direct child of the frame. Height 0 puts the label in the frame's title line,
        // which is empty while captions show.
        label->setGeometry(box->x(), 0, box->width(), height);
        label->show();
    }
    for (qsizetype i = words.size(); i < m_captionLabels.size(); ++i) {
        m_captionLabels[i]->hide();
        // An invalid QVariant removes the property, so a hidden label no longer claims to belong
        // to a box.
        m_captionLabels[i]->setProperty("captionFor", QVariant());
    }
}

// ================================================================ info line

void EntryWindow::ShowCallInfoLine() {
    const auto contact = stn ? stn->CurrentContact(m_radioNr) : m_contact;
    if (!contact) return;
    const QString typedGrid = GridSquareText->text();
    // Returns before the line is cleared, so the text for an unchanged grid stays in place.
    // LastInfoGrid holds the contact's grid from the last full run, not the text of the box.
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
        // The call is looked up as typed first, and in its normalized form only if that fails and
        // the two differ. The history stays empty when the lookup is switched off or finds
        // nothing.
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
        // Miles are shown when the station's own country lies in North America, kilometres
        // otherwise or when the country is not known.
        const bool miles = stn && stn->MyCountry() && stn->MyCountry()->Continent() == QLatin1String("NA");
        const QString distance = miles ? Whole(km * 0.621371192237334) + QStringLiteral(" mi ")
                                       : Whole(km) + QStringLiteral(" km ");
        const int bearing = int(VB::Round(TovoLoggerCommon::GridBearing(own, grid)));
        // The modulo keeps the opposite direction below 360: a bearing of 250 gives 430 % 360 =
        // 70.
        const int reverse = (180 + bearing) % 360;
        const QString bearings = QStringLiteral("  ") + distance + QStringLiteral("  ") + QString::number(bearing) +
                                 QStringLiteral("°  ") + QStringLiteral(" Rev = ") + QString::number(reverse) +
                                 QStringLiteral("°   ");
        // A grid that the history does not know leads the line, and the history's locators follow
        // as a comparison. If it matches one of them, the locators lead and the grid is not
        // repeated. Locators shorter than four characters are left out.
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
        // Without a valid grid the line falls back on the country's description, looked up by
        // section if there is one and by call if not. The frequency limit below is in kHz: 14025
        // passes, 1296000 does not.
        const QString place = contact->Sect().isEmpty() ? call : contact->Sect();
        const QString text = contact->Country().BearingDescription(place) + QLatin1Char(' ') + record.DescriptionNoGridSq();
        // Above 900 MHz a country's bearing says nothing about the path.
        if (contact->Freq() < 900000 && !text.trimmed().isEmpty()) line = QStringLiteral("Regional ") + text;
    }
    BearingInfo->setText(line);
}

namespace TovoLoggerCommon {

// Radio 0 means the window in focus. Without a station there is no focus to ask for, so every
// number but 2 goes to the first window. If the target is not an EntryWindow the text is dropped,
// but a requested click still sounds.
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
        // isHidden() is true only for boxes hidden on purpose, so the boxes of a window not yet on
        // screen are coloured too. A hidden box keeps its old colour until a later call finds it
        // showing.
        if (box->isHidden() || box == CWSpeed || box->objectName() == QLatin1String("InfoTextBox") ||
            box->objectName() == QLatin1String("CWSpeed"))
            continue;
        // Skips boxes that already have the colour, which saves a palette change and repaint for
        // each of them.
        if (box->palette().color(QPalette::Base) == color) continue;
        QPalette p = box->palette();
        p.setColor(QPalette::Base, color);
        box->setPalette(p);
    }
}

// An empty text leaves the box as it is, so this cannot be used to clear it; a longer text is cut
// to its first 20 characters. The methods below work alike with their own lengths.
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
// Six characters keep a locator down to its subsquare: "JO62QM12" becomes "JO62QM".
void EntryWindow::PopulateGridSqBox(const QString& text) {
    if (!text.isEmpty()) GridSquareText->setText(text.left(6));
}

void EntryWindow::stn_MultClicked(const QString& text) {
    // Only the window in focus takes the clicked multiplier, so with two entry windows the text
    // does not land in both. It replaces the whole content of the box.
    if (stn && stn->FocusWindowNr() == m_radioNr && !Exchange1Text->isHidden()) Exchange1Text->setText(text);
}
