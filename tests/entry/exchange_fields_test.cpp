/*
 * Puts text into the entry window's exchange boxes and checks what follows from it: the fields of
 * the current contact, the info line, the colour of the call, and the selection or caret when a
 * box gets the focus. Most tests choose a contest first, because the same text or focus change has
 * different results under different contest names. The boxes react to text set by code, so setText
 * stands in for the operator nearly everywhere. Hooks and a recording check window catch what the
 * entry window reports to other parts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

#include "contest/contest_rules_base.h"
#include "core/grid_square.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "tests/entry/entry_fields_fixture.h"

using EntryFieldsTest::Fixture;

namespace {

class ExchangeFieldsTest : public Fixture {};

// Sweepstakes-type rules: the one-line exchange is read token by token, as the rules do;
// a number with letters behind it is the serial number and precedence.
class SweepstakesRules : public ContestRulesBase {
public:
    // Object names of the boxes handed to the rules, in call order, so a test can tell which box
    // was passed on.
    QStringList boxes;
    void Exchange1Changed(Contact& c, QLineEdit* box) override {
        boxes << box->objectName();
        // The fields are cleared first, so a token deleted from the box also disappears from the
        // contact. A missing check is -1 because the token "00" reads as 0.
        c.SetNR(0);
        c.SetPrec(QString());
        c.SetCK(-1);
        c.SetSect(QString());
        // Skipping empty parts means repeated spaces give no empty token, so t[0] and t.back()
        // below have a character to read.
        for (const QString& t : box->text().split(' ', Qt::SkipEmptyParts)) {
            // Has to be tested before the two-character check: "5A" also has two characters and
            // starts with a digit, and would otherwise be stored as check 5. In "5A 7 XX" this
            // branch takes number 5 and precedence A, 7 becomes the check and XX the section.
            if (t[0].isDigit() && t.back().isLetter()) {
                c.SetNR(int(VB::Val(t)));
                c.SetPrec(t.right(1));
            } else if (t.size() == 2 && t[0].isDigit()) {
                c.SetCK(int(VB::Val(t)));
            } else if (t.size() == 1 && t[0].isDigit()) {
                c.SetCK(int(VB::Val(t)));
            } else if (t.size() == 1) {
                c.SetPrec(t);
            } else {
                // Whatever fits no other form is the section; if there are several such tokens,
                // the last one wins.
                c.SetSect(t);
            }
        }
    }
    QString FrameText(Contact&) override { return QStringLiteral("Nr Prec Ck Sect"); }
};

TEST_F(ExchangeFieldsTest, SweepstakesExchangeIsRebuiltFromTheParsedFields) {
    auto rules = std::make_shared<SweepstakesRules>();
    // The contest shares the rules object with the test, which keeps its own pointer to read the
    // recorded box names.
    gStation->CurrentContest()->Setcontestobj(rules);
    gStation->CurrentContest()->Setname("SSCW");
    w->CallSign->setText("K1ABC");

    w->SSExchange->setText("5A 7 XX");
    EXPECT_EQ(rules->boxes.last(), "SSExchange");
    EXPECT_EQ(Current()->CallSign(), "K1ABC");
    // The exchange is built again from the parsed fields and not copied from the box, so check 7
    // comes back as 07.
    EXPECT_EQ(Current()->Exchange1(), "5A 07 XX");
    EXPECT_EQ(w->ExchangeCaption(), "Nr Prec Ck Sect");
    EXPECT_EQ(w->ZUZORFrame->palette().color(QPalette::WindowText), gColorBlack);

    w->SSExchange->setText("12A 61 CT");
    EXPECT_EQ(Current()->Exchange1(), "12A 61 CT");
    EXPECT_EQ(w->ZUZORFrame->palette().color(QPalette::WindowText), gColorBlue);  // a two-digit number

    // The four forms, and the name that stands for the precedence in the "RR" contests.
    struct Case {
        // Number 0 and check -1 mean that the field is missing, and it then leaves no trace in the
        // expected text.
        int nr;
        const char* prec;
        int ck;
        const char* name;
        bool nameForPrec;
        const char* expected;
    } const cases[] = {
        {5, "A", 7, "", false, "5A 07 XX"},  {5, "A", 10, "", false, "5A 10 XX"},
        {0, "A", 7, "", false, "A 07 XX"},   {0, "A", 7, "BOB", true, "BOB 07 XX"},
        {5, "A", -1, "", false, "5A XX"},    {0, "A", -1, "", false, "A XX"},
        {0, "", -1, "BOB", true, "BOB XX"},  {0, "", -1, "", false, "XX"},
    };
    // One contact serves all the cases, so each case sets all four changing fields; only the
    // section stays XX.
    Contact c;
    c.SetSect("XX");
    for (const Case& k : cases) {
        c.SetNR(k.nr);
        c.SetPrec(k.prec);
        c.SetCK(k.ck);
        c.Setname(k.name);
        // For example, number 0, precedence A, check 7 and name BOB give "BOB 07 XX" with the flag
        // set, as the name takes the place of A. With nothing but the section, the result is "XX"
        // without a leading space.
        EXPECT_EQ(EntryFields::SweepstakesExchange(c, k.nameForPrec), k.expected) << k.expected;
    }
}

TEST_F(ExchangeFieldsTest, BoxesWriteTheirContactFields) {
    UseContest("DX");
    // Keeps the updates sent to the check window, so the test can read the latest field name and
    // value.
    EntryFieldsTest::RecordingCheckWindow check;
    gCheckWindow = &check;
    w->CallSign->setText("DL1ABC");

    w->NameText->setText("HANS");
    EXPECT_EQ(Current()->name(), "HANS");
    EXPECT_EQ(check.updates.last().field, "Name");
    EXPECT_EQ(check.updates.last().name, "HANS");
    w->SectionText->setText(" NH ");
    // Blanks around the typed text do not reach the contact, while the box itself is not checked
    // here.
    EXPECT_EQ(Current()->Sect(), "NH");
    w->MiscText->setText("X ");
    EXPECT_EQ(Current()->MiscText(), "X");
    w->SNTText->setText("579");
    w->RCVText->setText("559");
    EXPECT_EQ(Current()->SNT(), "579");
    EXPECT_EQ(Current()->RCV(), "559");
    w->SntNrText->setText("99999");
    EXPECT_EQ(Current()->SentNR(), 99999);  // as typed: logging judges it
    w->PowerText->setText("100");
    EXPECT_EQ(Current()->Power(), "100");
    w->CommentText->setText("hello");
    EXPECT_EQ(Current()->Comment(), "hello");

    // A received number too big for the log: told, and held as typed (logging refuses it,
    // never a number wrapped or cut to the limit).
    w->RcvNrText->setText("40000");
    // As a signed 16-bit number 40000 would read -25536; the contact has to hold 40000 itself.
    EXPECT_EQ(Current()->NR(), 40000);
    EXPECT_EQ(w->StatusPanels[0]->text(), "Invalid Number!");
    // Emptying the box has to bring the number back to 0, or the refused 40000 would stay in the
    // contact.
    w->RcvNrText->setText("");
    EXPECT_EQ(Current()->NR(), 0);

    // An exchange typed as a long serial number keeps every digit (logging refuses what the log
    // cannot hold), in every contest.
    struct Case {
        const char* contest;
        const char* typed;
        const char* kept;
    } const cases[] = {
        {"DX", "123456", "123456"}, {"DX", "99999", "99999"},    {"DX", "32767", "32767"},
        {"DX", "ABCDEF", "ABCDEF"}, {"CME", "123456", "123456"}, {"JADOMESTIC", "654321", "654321"},
    };
    for (const Case& c : cases) {
        gStation->CurrentContest()->Setname(c.contest);
        // QLineEdit reports a change only when the text differs, so neighbouring cases need
        // different texts; a repeated one would not reach the handler.
        w->Exchange1Text->setText(c.typed);
        EXPECT_EQ(w->Exchange1Text->text(), c.kept) << c.contest << " " << c.typed;
        EXPECT_EQ(Current()->Exchange1(), c.kept);
    }
    EXPECT_EQ(check.updates.last().field, "Exchange1");
}

TEST_F(ExchangeFieldsTest, ZoneBoxAndDefaultZoneColourTheCall) {
    UseContest("CQWWCW");
    // This one contact, country K in zone 5, decides the colours below: VE1ABC is a new country
    // and W1ABC is not, zone 5 is worked and zone 6 is new.
    LogRow("K1ABC", "K", 5);
    w->CallSign->setText("VE1ABC");
    EXPECT_EQ(Current()->ZN(), 5);  // the country's zone while the box is empty

    w->CQZoneText->setText("5");
    EXPECT_EQ(w->CallColor(), gColorRed);  // the country only
    w->CQZoneText->setText("6");
    EXPECT_EQ(w->CallColor(), gColorGreen);  // country and zone
    w->CQZoneText->setText("");
    w->CallSign->setText("W1ABC");
    w->CQZoneText->setText("5");
    Tick();
    EXPECT_EQ(w->CallColor(), gColorBlue);  // nothing new

    // A zone the operator typed stays his.
    w->CQZoneText->setText("");
    // Marks the exchange as the operator's own. The flag is set directly because no key is pressed
    // here; with it, the new call's default zone must not replace 33.
    w->ExchangeTyped = true;
    Current()->SetZN(33);
    w->CallSign->setText("VU2ABC");
    EXPECT_EQ(Current()->ZN(), 33);
}

TEST_F(ExchangeFieldsTest, InfoLineFromTheGridSquare) {
    UseContest("VHFDX");
    gStation->SetGridSquare("JO62");
    SetIni("Configurer", "Call History Lookup", "True");
    w->CallSign->setText("DL1ABC");
    w->GridSquareText->setText("JO40");
    EXPECT_EQ(Current()->CallHist()->CallSign(), "DL1ABC");  // looked up, not found
    EXPECT_FALSE(Current()->CallHist()->CallHistoryValid());
    const QString line = w->BearingInfo->text();
    // Distance and bearing come from the program's own functions, so the test checks how the line
    // is put together and not the geography.
    const double km = Current()->KMDistance("JO62");
    const int bearing = int(VB::Round(TovoLoggerCommon::GridBearing("JO62", "JO40")));
    // The remainder keeps the reverse bearing below 360: a bearing of 200 would give 380 % 360 =
    // 20.
    EXPECT_EQ(line, QString("JO40  %1 km   %2°   Rev = %3°   ")
                        .arg(qint64(VB::Round(km)))
                        .arg(bearing)
                        .arg((180 + bearing) % 360));
    EXPECT_EQ(w->LastTypedGrid, "JO40");

    // The same grid again leaves the line alone.
    w->BearingInfo->setText("unchanged");
    w->GridSquareText->setText("JO4");
    w->GridSquareText->setText("JO40");
    EXPECT_EQ(w->BearingInfo->text(), "unchanged");

    // A matching call-history locator stands in front instead of the grid.
    DBInterface::gLogDatabase->ExecuteStrict(
        "insert into CallHist (Call, Locator1, Locator2, Name) values ('DL1ABC', 'JO30', 'JO31', 'Hans')");
    // The contact still holds the "not found" result for DL1ABC from before the insert. Looking up
    // another call displaces it, so the next grid change finds the new row.
    Current()->CallHist()->Lookup("X0XXXX");  // the record held is read again
    w->GridSquareText->setText("JO30");
    // JO30 equals the first stored locator, so both locators lead the line.
    EXPECT_TRUE(w->BearingInfo->text().startsWith(" JO30 JO31  ")) << w->BearingInfo->text().toStdString();
    EXPECT_TRUE(w->BearingInfo->text().endsWith("°   Hans"));
    w->GridSquareText->setText("JO50");
    // JO50 matches neither locator, so the stored ones appear under their own label, followed
    // directly by the name.
    EXPECT_TRUE(w->BearingInfo->text().contains(" Cl Hist = JO30 JO31Hans"));
}

TEST_F(ExchangeFieldsTest, InfoLineWithoutAGridIsRegionalBelow900MHzOnly) {
    UseContest("DX");
    // The frequency is in kHz: 1296100 is 1296.1 MHz, above the limit, and 14025 below is 14.025
    // MHz, under it.
    Tune(1296100, "CW");
    w->CallSign->setText("VU2ABD");
    w->ShowCallInfoLine();
    EXPECT_EQ(w->BearingInfo->text(), "");

    Tune(14025, "CW");
    w->CallSign->setText("VU2ABC");
    w->ShowCallInfoLine();
    const QString bearing = Current()->Country().BearingDescription("VU2ABC");
    // With an empty description the comparison below would accept a line that has no bearing in
    // it.
    ASSERT_FALSE(bearing.isEmpty());
    EXPECT_EQ(w->BearingInfo->text(), "Regional " + bearing + " ");
}

TEST_F(ExchangeFieldsTest, OtherWindowsPutTextIntoTheBoxes) {
    UseContest("DX");
    w->PopulateNameBox("");
    EXPECT_EQ(w->NameText->text(), "");
    w->PopulateNameBox("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Text is cut to the length each box allows: 26 letters to 20 here, then 10 characters to 8
    // for the section and 8 to 6 for the grid.
    EXPECT_EQ(w->NameText->text(), "ABCDEFGHIJKLMNOPQRST");
    w->PopulateSectBox("0123456789");
    EXPECT_EQ(w->SectionText->text(), "01234567");
    w->PopulateGridSqBox("JO40AB12");
    EXPECT_EQ(w->GridSquareText->text(), "JO40AB");

    // A clicked multiplier goes into the focus window's exchange box when it shows one.
    gStation->SetFocusWindowNr(1);
    gStation->RaiseMultClicked("DL");
    EXPECT_EQ(w->Exchange1Text->text(), "");  // hidden in this contest
    w->Exchange1Text->show();
    gStation->RaiseMultClicked("DL");
    EXPECT_EQ(w->Exchange1Text->text(), "DL");

    TovoLoggerCommon::SetInfoLine("beacon", false, 1);
    EXPECT_EQ(w->BearingInfo->text(), "beacon");
    int clicks = 0;
    gEntryFieldHooks.SpeakerClick = [&] { ++clicks; };
    // With window number 0 the text still reaches window 1, which was made the focus window above,
    // and the true flag brings one speaker click.
    TovoLoggerCommon::SetInfoLine("focus", true, 0);
    EXPECT_EQ(w->BearingInfo->text(), "focus");
    EXPECT_EQ(clicks, 1);

    const QColor cyan = gBackColorCyan;
    w->SetFieldBackColor(cyan);
    EXPECT_EQ(w->CallSign->palette().color(QPalette::Base), cyan);
    EXPECT_EQ(w->SNTText->palette().color(QPalette::Base), cyan);
    // The CW speed box is no entry field, so it must not take the colour.
    EXPECT_NE(w->CWSpeed->palette().color(QPalette::Base), cyan);
}

TEST_F(ExchangeFieldsTest, FocusSelectsByBox) {
    UseContest("DX");
    int reserved = 0, prefills = 0;
    gEntryFieldHooks.ReserveSerialNr = [&](EntryWindow&) { ++reserved; };
    // Plays the part of the prefill: the focus handler finds the report box empty and calls this
    // hook, which fills in 599 before the selection is made.
    gEntryFieldHooks.TabPressed = [&](EntryWindow& window) {
        ++prefills;
        window.SNTText->setText("599");
    };
    w->CallSign->setText("DL1ABC");
    w->SNTText->clear();
    w->ExchangeField_GotFocus(w->SNTText);
    EXPECT_EQ(prefills, 1);
    EXPECT_EQ(w->SNTText->selectionStart(), 1);
    // Of 599 only the middle digit, at position 1, is selected, so one typed digit changes it and
    // leaves the others.
    EXPECT_EQ(w->SNTText->selectedText(), "9");
    EXPECT_EQ(w->LastControl, w->SNTText);
    EXPECT_EQ(reserved, 1);

    w->Exchange1Text->setText("ABCDEF");
    struct Case {
        const char* contest;
        // QLineEdit gives -1 as the start when nothing is selected; those cases check the caret
        // alone.
        int start;
        const char* selected;
        int cursor;
    } const cases[] = {
        {"DX", 0, "ABCDEF", 6}, {"RDAC", 2, "CDE", 5}, {"RFCHAMPCW", -1, "", 1}, {"VESKCUP", -1, "", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest);
        gStation->CurrentContest()->Setname(c.contest);
        // Otherwise the CDE selected in the RDAC case would still be there for RFCHAMPCW, which
        // expects no selection.
        w->Exchange1Text->deselect();
        w->ExchangeField_GotFocus(w->Exchange1Text);
        // For RDAC the selection starts at 2 and takes three characters of ABCDEF, which is CDE,
        // and leaves the cursor at 5.
        EXPECT_EQ(w->Exchange1Text->selectionStart(), c.start);
        EXPECT_EQ(w->Exchange1Text->selectedText(), c.selected);
        EXPECT_EQ(w->Exchange1Text->cursorPosition(), c.cursor);
    }

    // Real focus changes reach the handlers; a caret placed by the handler survives Tab.
    QApplication::setActiveWindow(w);
    gStation->CurrentContest()->Setname("VESKCUP");
    // A hidden box cannot take the focus, and this one is hidden in the DX contest.
    w->Exchange1Text->show();
    // QLineEdit selects its whole text when Tab brings the focus, so an empty selection afterwards
    // shows that the handler's caret was kept.
    w->Exchange1Text->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w->LastControl, w->Exchange1Text);
    EXPECT_FALSE(w->Exchange1Text->hasSelectedText());
    EXPECT_EQ(w->Exchange1Text->cursorPosition(), 6);
    int hooks = 0;
    gStation->CurrentContest()->Setname("DX");
    w->SNTText->setText("599");
    // Focus goes to the call first, so that entering the report box is a real change. The hook is
    // set only after this move and therefore counts just the next one.
    w->CallSign->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->LastControl, w->CallSign);
    gEntryFieldHooks.RefreshEsmHint = [&](EntryWindow&) { ++hooks; };
    w->SNTText->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->LastControl, w->SNTText);
    EXPECT_EQ(w->SNTText->selectedText(), "9");
    EXPECT_EQ(hooks, 1);
}

}  // namespace
