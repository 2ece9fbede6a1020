// The real program with radio 1 on hamlib's TS-2000 emulation: the entry window's caption
// follows the dummy's dial and mode, and a call typed and entered is logged with the dummy's
// frequency, band and mode, read back with sqlite3.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;

QString FollowWalkSqlite(const QString& database, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"), database, sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

class RadioFollowWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        ProgramWalk::SetUp();
    }
    // The log's contacts as "Call|Freq|Band|Mode", from whichever table holds them.
    QString Contacts() {
        const QString db = home.filePath("ham.db");
        const QStringList tables =
            FollowWalkSqlite(db, "select m.name from sqlite_master m where m.type = 'table' and exists "
                                 "(select 1 from pragma_table_info(m.name) where name = 'Freq') and exists "
                                 "(select 1 from pragma_table_info(m.name) where name = 'Call') and exists "
                                 "(select 1 from pragma_table_info(m.name) where name = 'Band') and exists "
                                 "(select 1 from pragma_table_info(m.name) where name = 'Mode')")
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QString rows;
        for (const QString& table : tables)
            rows += FollowWalkSqlite(db, QStringLiteral("select Call, Freq, Band, Mode from \"%1\"").arg(table));
        return rows;
    }
};

TEST_F(RadioFollowWalk, TheCaptionFollowsTheDialAndAContactIsLoggedWithTheRadiosFrequency) {
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(14025.12, "CW")) << rig.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig.RadioDevice());

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(CaptionShows(program, "14025.12 CW TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // The operator turns the dial: the caption follows.
    ASSERT_TRUE(rig.Dummy({"F", "14026500"}));
    EXPECT_TRUE(CaptionShows(program, "14026.50 CW TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    ASSERT_TRUE(rig.SetMode("USB"));
    ASSERT_TRUE(rig.Dummy({"F", "21250000"}));
    EXPECT_TRUE(CaptionShows(program, "21250.00 USB TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // A call typed and entered is logged on the radio's frequency, band and mode.
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("dl1abc"));
    program.Key(QStringLiteral("Return"));
    QString rows;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && !rows.contains(QLatin1String("DL1ABC"))) {
        QJsonObject s = program.State();
        // The exchange a log asks for is answered with Enter as it stands.
        if (!ProgramDriver::ModalClass(s).isEmpty()) program.Key(QStringLiteral("Return"));
        rows = Contacts();
    }
    EXPECT_EQ(rows.toStdString(), "DL1ABC|21250.0|21.0|USB");
    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
