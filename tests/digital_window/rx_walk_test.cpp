// The operator's walk through received text: the program started on a fresh data folder with
// a log opened, a CQ received character by character in the digital window, the call coloured
// and offered, Grab into the entry window, and {LOGTHENGRAB} logging it and grabbing the next.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QLabel>
#include <QTextDocument>

#include "contest/contest.h"
#include "platform/msg_box.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/widget_colors.h"
#include "digital/window/digital_logger_if.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"
#include "entry/entry_window.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "messages/macro_expander.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "station/station.h"
#include "tests/digital_window/frame_fixture.h"

namespace RxWalkTest {

using FrameTest::DigitalFrameTest;

// The colour of the last occurrence of word in the box.
// A call's status colour as the box shows it: the shade of it that reads on the box.
inline QColor RxWalkShown(RxBox* box, const QColor& status) {
    return ReadableOn(status, box->palette().color(QPalette::Base), RxBox::kCallContrast);
}

inline QColor RxWalkColourOf(RxBox* box, const QString& word) {
    const int p = int(box->toPlainText().lastIndexOf(word));
    if (p < 0) return {};
    QTextCursor c(box->document());
    c.setPosition(p + 1);
    return c.charFormat().foreground().color();
}

class RxWalkTest : public DigitalFrameTest {
protected:
    void SetUp() override {
        DigitalFrameTest::SetUp();
        CW::SetUtcNowSource([this] { return now; });
    }
    void TearDown() override {
        DigitalFrameTest::TearDown();
        CW::SetUtcNowSource({});
    }
    QDateTime now = QDateTime(QDate(2026, 5, 30), QTime(12, 0, 0), Qt::UTC);
    static void Receive(DigitalWindow* w, const QString& text) {
        for (QChar c : text) {
            QString piece(c);
            w->RxComData(piece, 4);
        }
    }
};

TEST_F(RxWalkTest, AReceivedCallIsColouredOfferedGrabbedAndLogThenGrabTakesTheNext) {
    Start();
    auto db = DBInterface::gLogDatabase;
    ASSERT_NE(db, nullptr);
    constexpr int kLogNr = 7;
    db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, "
                               "PowerCategory, ModeCategory, StationCategory, SentExchange, SubType, ContestNR) values "
                               "('CQWPXRTTY', '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', 'RTTY', 'FIXED', 'NONE', "
                               "'NONE', ?)"),
                {kLogNr});
    gStation->ContestChanged(QStringLiteral("CQWPXRTTY"), kLogNr);
    ASSERT_EQ(gStation->CurrentContest()->name(), QStringLiteral("CQWPXRTTY"));
    gStation->SetMyCall(QStringLiteral("DL1XYZ"));
    const auto radio = gStation->RadioFor(1);
    radio->SetVFOAFrequency(14085);
    radio->SetMode(QStringLiteral("RTTY"));
    auto* e = dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(1));
    ASSERT_NE(e, nullptr);

    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    e->RunBox->setChecked(true);  // the operator runs
    RxBox* box = w->rtfRX[4];
    Receive(w, QStringLiteral("CQ CQ DE K1ABC K1ABC K"));
    EXPECT_TRUE(box->toPlainText().endsWith(QStringLiteral("CQ CQ DE K1ABC K1ABC K")));
    EXPECT_EQ(RxWalkColourOf(box, QStringLiteral("K1ABC")), RxWalkShown(box, gColorRed)) << "a new prefix: one multiplier";
    ASSERT_EQ(w->Calltext->count(), 1);
    EXPECT_EQ(w->Calltext->item(0)->text(), QStringLiteral("K1ABC"));
    EXPECT_EQ(w->Calltext->currentRow(), 0);

    QTest::mouseClick(w->Callsend, Qt::LeftButton);
    EXPECT_EQ(e->CallSign->text(), QStringLiteral("K1ABC"));
    EXPECT_EQ(w->Calltext->count(), 0);

    // The next station calls meanwhile; the exchange is copied and {LOGTHENGRAB} is sent.
    // The call being worked is not offered again, but its colour is the one kept last.
    Receive(w, QStringLiteral(" W1AW W1AW K1ABC "));
    ASSERT_EQ(w->Calltext->count(), 1);
    EXPECT_EQ(w->Calltext->item(0)->text(), QStringLiteral("W1AW"));
    e->RcvNrText->setText(QStringLiteral("5"));
    TovoLoggerCommon::StringSubstitutions(QStringLiteral("{LOGTHENGRAB}"));
    EXPECT_FALSE(e->LogFailed) << e->StatusPanels[0]->text().toStdString() << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from ZUZOR where ContestNR = ? and Call = 'K1ABC'"), {kLogNr}).toInt(), 1);
    EXPECT_EQ(e->CallSign->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(w->Calltext->count(), 0);

    // Logged, the call is a dupe now: the kept colour is forgotten with the logging. The own
    // call has its own colour and is never offered.
    now = now.addSecs(20);  // the station calls again a little later
    Receive(w, QStringLiteral(" K1ABC "));
    EXPECT_EQ(RxWalkColourOf(box, QStringLiteral("K1ABC")), RxWalkShown(box, gColorGrayText));
    ASSERT_GE(w->Calltext->count(), 1);
    EXPECT_EQ(w->Calltext->item(0)->text(), QStringLiteral("K1ABC")) << "dupes are offered unless the option says no";
    CommonWithVemb::SaveSetting(QStringLiteral("DigitalGrabnoDupes"), QStringLiteral("True"));
    w->Calltext->clear();
    Receive(w, QStringLiteral(" K1ABC "));
    EXPECT_EQ(w->Calltext->count(), 0);
    Receive(w, QStringLiteral("DE DL1XYZ "));
    EXPECT_EQ(RxWalkColourOf(box, QStringLiteral("DL1XYZ")), RxWalkShown(box, QColor(0x80, 0x40, 0x00))) << "the shipped own-call colour";
    for (int i = 0; i < w->Calltext->count(); ++i) EXPECT_NE(w->Calltext->item(i)->text(), QStringLiteral("DL1XYZ"));
}

}  // namespace RxWalkTest
