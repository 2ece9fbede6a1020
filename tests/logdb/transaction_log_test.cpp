// The transaction log: written as contacts are stored, imported back into a log.

#include <gtest/gtest.h>

#include <QFile>

#include "core/startup_settings.h"
#include "logdb/network_record.h"
#include "logdb/transaction_log.h"
#include "platform/msg_box.h"
#include "tests/logdb/contact_log_fixture.h"

namespace {

using namespace TovoLoggerCommon;

// Checks the journal that storing contacts writes, and its import back into the log. Tests store
// contacts through the fixture, read the file back as lines, or hand a file to
// ImportTransactionLog and compare the resulting rows and message boxes. The start date set before
// each test is part of the journal's file name, so JournalPath depends on it. The journal switch
// and the recorded boxes are global state, which is why they are reset around each test.
class TransactionLogTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        InstallContactRecordHooks();
        log->SetStartDate(At(QStringLiteral("2026-11-28 00:00:00")));
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        CloseTransactionLog();
        // A test that ended early with the journal switched off would otherwise leave it off for
        // the tests after it.
        gIsKeepTransactionLog = true;
        Platform::MsgBoxRecorder::Clear();
        ContactLogTest::TearDown();
    }

    QString JournalPath() const { return DataFile(QStringLiteral("hamDB - TEST - 2026-11-28 - 1.TRN")); }

    // A journal that cannot be opened gives an empty list, the same as an empty one, so callers
    // check the size before indexing.
    QStringList JournalLines() {
        QFile f(JournalPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // The closing line end leaves an empty last piece: "a\r\nb\r\n" splits into "a", "b" and
        // "". An empty file splits into one empty piece, so removeLast always has something to
        // take.
        lines.removeLast();
        return lines;
    }

    // Every row of the log, every column.
    QStringList Rows() {
        QStringList rows;
        // The fixed order lets two snapshots be compared as lists, and "<null>" keeps a null
        // column distinct from an empty text.
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS, Call"));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs.FieldCount(); ++i)
                values << (rs.Field(i).isNull() ? QStringLiteral("<null>") : rs.Field(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Builds a journal line by hand: the kind, the time field that holds the former time in an
    // edit's line, then the contact itself.
    QString RecordLine(const QString& kind, const QString& call, const QString& contestName) {
        auto c = Make(call, QStringLiteral("2026-11-28 12:00:00"));
        c->SetContestName(contestName);
        return kind + QStringLiteral("%1899-12-30 00:00:00%") + QSOString(*c);
    }
};

TEST_F(TransactionLogTest, FileIsNamedAfterDatabaseContestStartAndLog) {
    DBInterface::gDatabaseName = QStringLiteral("/logs/ham.db");
    SetContest(QStringLiteral("CQWWCW"), 2);
    // The name takes its number from here: 5, not the 2 given to SetContest.
    log->SetContestNR(5);
    EXPECT_EQ(TransactionLogFileName(), "/logs/hamDB - CQWWCW - 2026-11-28 - 5.TRN");
}

TEST_F(TransactionLogTest, StoredContactsImportBackIntoAnEmptyLog) {
    for (const auto& [call, ts] : {std::pair{"DL1ABC", "2026-11-28 10:00:00"}, std::pair{"K1AR", "2026-11-28 10:01:00"},
                                   std::pair{"JA1XYZ", "2026-11-28 10:03:00"}}) {
        auto c = Make(QString::fromLatin1(call), QString::fromLatin1(ts), 7012.34);
        c->SetContestName(QStringLiteral("TEST"));
        // The tilde here and the umlaut in the name would show up as a difference between the row
        // snapshots if the journal lost or altered them.
        c->SetComment(QStringLiteral("tilde ~ kept"));
        c->Setname(QStringLiteral("Jörg"));
        c->SetZN(14);
        ASSERT_TRUE(Log(*c));
    }
    // An edit moves K1AR to another minute and changes its comment.
    {
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where Call = ?"), {QStringLiteral("K1AR")});
        auto c = std::make_shared<Contact>();
        c->FromRow(rs, true);
        rs.Edit();
        c->SetTimestamp(At(QStringLiteral("2026-11-28 10:02:00")));
        c->SetComment(QStringLiteral("edited"));
        ASSERT_TRUE(c->ToRow(&rs, true, false, true));
    }
    const QStringList lines = JournalLines();
    ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("QSO%1900-01-01 00:00:00%2026-11-28 10:00:00%DL1ABC%")));
    // An edit's line carries the old time before the new one, here 10:01 and then 10:02.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("ReEditQSO%2026-11-28 10:01:00%2026-11-28 10:02:00%K1AR%")));

    const QStringList before = Rows();
    ASSERT_EQ(before.size(), 3);
    // Deleting by plain SQL adds no journal line, so the count at the end stays predictable.
    db->Execute(QStringLiteral("delete from ZUZOR"));

    // The journal being imported is the one the import itself appends to.
    ImportTransactionLog(JournalPath());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join("\n").toStdString();
    EXPECT_EQ(Rows(), before);
    // Four lines from the first round and four appended by the replay. The import therefore ended
    // with the original lines and did not go on to read its own additions.
    EXPECT_EQ(JournalLines().size(), 8);
}

TEST_F(TransactionLogTest, ImportStopsAtMissingFileUnknownLineAndOtherContest) {
    const QString good = RecordLine(QStringLiteral("qso"), QStringLiteral("DL1ABC"), QStringLiteral("TEST"));
    const QString other = RecordLine(QStringLiteral("QSO"), QStringLiteral("DL1ABC"), QStringLiteral("CQWW"));
    // The lower-case "qso" must be accepted. mid(4) drops "qso%", so the second case differs from
    // the first in its kind alone. In the third, a good line follows the bad one: zero rows proves
    // that the import stops there instead of skipping ahead.
    struct Case {
        QStringList lines;
        QString box;  // "" when none
        int rows;
    } cases[] = {
        {QStringList{good}, QString(), 1},
        {QStringList{QStringLiteral("XYZ%") + good.mid(4)}, QStringLiteral("Error in input file: XYZ%"), 0},
        {QStringList{other, good}, QStringLiteral("Importing into wrong type of contest: QSO%"), 0},
    };
    for (const Case& c : cases) {
        // The contact stored by the first case would otherwise be counted in the later ones.
        db->Execute(QStringLiteral("delete from ZUZOR"));
        Platform::MsgBoxRecorder::Clear();
        const QString path = WriteDataFile(QStringLiteral("in.TRN"), (c.lines.join(QStringLiteral("\r\n")) +
                                                                      QStringLiteral("\r\n")).toUtf8());
        ImportTransactionLog(path);
        const QStringList boxes = Platform::MsgBoxRecorder::Texts();
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
        } else {
            ASSERT_EQ(boxes.size(), 1) << c.box.toStdString();
            EXPECT_TRUE(boxes[0].startsWith(c.box)) << boxes[0].toStdString();
            EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\r\nAborting import")));
        }
        EXPECT_EQ(Count(QStringLiteral("select count(*) from ZUZOR")), c.rows) << c.box.toStdString();
    }

    Platform::MsgBoxRecorder::Clear();
    ImportTransactionLog(DataFile(QStringLiteral("none.TRN")));
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text, DataFile(QStringLiteral("none.TRN")) + " not found.");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "File not found");
    // Masking tests the critical icon's bits whatever other style bits are set.
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].style & vbCritical, vbCritical);
}

TEST_F(TransactionLogTest, NoFileWhenJournalIsOff) {
    gIsKeepTransactionLog = false;
    Logged(QStringLiteral("DL1ABC"), QStringLiteral("2026-11-28 10:00:00"));
    EXPECT_FALSE(QFile::exists(JournalPath()));
    gIsKeepTransactionLog = true;
    Logged(QStringLiteral("K1AR"), QStringLiteral("2026-11-28 10:01:00"));
    // The contact stored while the switch was off is not added later, so the single line is
    // K1AR's.
    EXPECT_EQ(JournalLines().size(), 1);
}

}  // namespace
