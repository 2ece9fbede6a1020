// The Edit Contact dialog on its own: what its boxes let through, a contact without a row,
// and a time stamp that the short date cannot carry whole.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "logdb/edit_contact.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/modal_dialog.h"

namespace {

using ContactTest::ContactLogTest;
using Platform::MsgBoxRecorder;

class EditContactTest : public ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // The default locale belongs to the whole process. A test that sets German dates must not
        // change how later tests read and show them.
        QLocale::setDefault(QLocale::c());
        MsgBoxRecorder::Clear();
        ContactLogTest::TearDown();
    }
};

TEST_F(EditContactTest, BoxesLetThroughOnlyTheirKeys) {
    Contact c;
    c.SetCallSign(QStringLiteral("DL1AAA"));
    c.SetFreq(14025);
    c.SetMode(QStringLiteral("CW"));
    // Seventy characters typed into the comment box must come out as sixty.
    const QByteArray tooLong(70, 'x'), cut(60, 'x');
    struct Case {
        // A pointer to member lets the table name a box before any dialog exists; the loop applies
        // it to the open one.
        QLineEdit* EditContact::*box;
        const char* typed;
        const char* shown;
    };
    // Characters a box does not accept are dropped while the rest stay: the call loses its space
    // and comma and turns to capitals, and the number loses "a" and the point. The frequency keeps
    // both comma and point. Prec refuses x but takes b as B, while the name keeps its small
    // letters.
    const Case cases[] = {{&EditContact::CallSign, "dl1 a,b/p", "DL1AB/P"},
                          {&EditContact::NR, "1a2.3", "123"},
                          {&EditContact::Freq, "14,0x25.5", "14,025.5"},
                          {&EditContact::Prec, "x", ""},
                          {&EditContact::Prec, "b", "B"},
                          {&EditContact::Sect, "ct", "CT"},
                          {&EditContact::NameBox, "joe", "joe"},
                          {&EditContact::Comment, tooLong.constData(), cut.constData()}};
    // The checks sit in a callback that runs only if the dialog opens. Without this flag the test
    // would pass when no dialog came up.
    bool seen = false;
    TestSupport::OnModalDialog<EditContact>([&](EditContact* d) {
        seen = true;
        EXPECT_FALSE(d->PreviousBtn->isEnabled());
        EXPECT_FALSE(d->NextBtn->isEnabled());
        EXPECT_FALSE(d->IsChanged());
        for (const Case& k : cases) {
            QLineEdit* box = d->*k.box;
            // Typing adds to what is in the box, so the value loaded from the contact has to go
            // first.
            box->clear();
            QTest::keyClicks(box, QLatin1String(k.typed));
            EXPECT_EQ(box->text(), QLatin1String(k.shown)) << k.typed;
        }
        EXPECT_TRUE(d->IsChanged());
        // Without a row the edit stays in the contact.
        d->CallSign->setText(QStringLiteral("DL1AAA"));
        // The loop left 14,025.5 and B in these boxes. Plain values go back before Update is
        // clicked, so the contact is saved with ordinary entries.
        d->Freq->setText(QStringLiteral("14025"));
        d->Prec->setText(QString());
        d->UpdateBtn->click();
    });
    // The callback has to be set up before this call, which does not return until the dialog is
    // closed.
    c.EditData(false);
    ASSERT_TRUE(seen);
    // The message box texts are printed on failure, because a refused entry would show its reason
    // there.
    EXPECT_EQ(c.Comment(), QString(60, QLatin1Char('x'))) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_EQ(c.Sect(), QStringLiteral("CT"));
    // The contact was changed in memory, and the log table must still be empty.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from ZUZOR")), 0);
}

TEST_F(EditContactTest, AnUneditedTimeStampIsSavedAsItWas) {
    // A two-digit year reads 31 as 1931.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2031-01-01 10:00:00"));
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = 1"));
    rs.MoveFirst();
    Contact c;
    TestSupport::OnModalDialog<EditContact>([&](EditContact* d) {
        // The box shows only the year 31. Reading that text back would give 1931, so a stamp the
        // operator left alone must not be rebuilt from it.
        EXPECT_EQ(d->Timestamp->text(), QStringLiteral("01.01.31 10:00:00"));
        d->Comment->setText(QStringLiteral("kept"));
        d->UpdateBtn->click();
    });
    c.EditRow(rs);
    // The row is looked up by its full 2031 time, so the comment is found only if the time stamp
    // was kept.
    EXPECT_EQ(Column(QStringLiteral("Comment"), QStringLiteral("DL1AAA"), QStringLiteral("2031-01-01 10:00:00")).toString(),
              QStringLiteral("kept"));
    EXPECT_TRUE(journal.last().startsWith(QStringLiteral("ReEditQSO%2031-01-01 10:00:00%"))) << journal.last().toStdString();
}

// A contact moved onto a second at which its computer logged another contact takes the next
// free second: the networked computers know a row by its second and its computer.
TEST_F(EditContactTest, AContactMovedOntoATakenSecondTakesTheNextFreeOne) {
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2031-01-01 10:00:00"));
    Logged(QStringLiteral("OK1CCC"), QStringLiteral("2031-01-01 10:00:01"));
    Logged(QStringLiteral("DL2BBB"), QStringLiteral("2031-01-01 10:00:05"));
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = 1 and Call = 'DL2BBB'"));
    rs.MoveFirst();
    Contact c;
    TestSupport::OnModalDialog<EditContact>([&](EditContact* d) {
        // Only the time part of the text is replaced, so the test does not depend on how the
        // locale writes the date.
        QString shown = d->Timestamp->text();
        ASSERT_TRUE(shown.contains(QStringLiteral("10:00:05"))) << shown.toStdString();
        // 10:00:00 belongs to DL1AAA and 10:00:01 to OK1CCC, so the moved contact must land on
        // 10:00:02.
        d->Timestamp->setText(shown.replace(QStringLiteral("10:00:05"), QStringLiteral("10:00:00")));
        d->UpdateBtn->click();
    });
    c.EditRow(rs);
    // The inner query sorts by time and the outer one joins the rows, so one string checks times,
    // calls and order together.
    EXPECT_EQ(db->Scalar(QStringLiteral("select group_concat(TS || ' ' || Call, ',') from (select * from ZUZOR where "
                                        "ContestNR = 1 order by TS)"))
                  .toString(),
              QStringLiteral("2031-01-01 10:00:00 DL1AAA,2031-01-01 10:00:01 OK1CCC,2031-01-01 10:00:02 DL2BBB"))
        << MsgBoxRecorder::Texts().join(" | ").toStdString();
}

}  // namespace
