// A log of 100,000 contacts as an operator makes and uses one: File > Import ADIF of a big
// file into a new CQ WW CW log, Tools > Rescore Current Contest, File > Generate Cabrillo File.
// Through each step the windows keep answering, as a window manager's ping asks them: the
// program's own watch on its windows' thread (the control line's "stall") tells the longest
// time it went without its events. The bound is on the processor time that thread used in
// such a gap, which a busy machine's other work cannot stretch: one second, the time after
// which an operator takes the program for frozen. By the clock the bound is five seconds, the
// time after which a window manager calls a window hung, so that a loaded two-core machine
// does not fail the walk; bench_long_work holds the clock's own figure (its stall_ms). Each
// step shows its bar (or its box), and the log holds every contact.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QTextStream>
#include <csignal>

#include "tests/support/program_driver.h"
#include "tests/support/program_walk.h"

namespace BigLogWalk {

using EndToEnd::ProgramDriver;

constexpr int kBigLogContacts = 100000;
constexpr int kBigLogStepMs = 15 * 60 * 1000;

// The contacts 7 seconds apart from the contest's start, each call once.
void WriteBigLogAdif(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    out << "big log\n<EOH>\n";
    const char* const prefixes[] = {"DL", "K", "JA", "UA", "G", "F", "I", "VE", "PY", "VK"};
    const char* const bands[][2] = {{"14.025", "20M"}, {"7.012", "40M"}, {"21.030", "15M"}, {"3.510", "80M"}};
    const QDateTime start(QDate(2024, 11, 30), QTime(0, 0), Qt::UTC);
    auto field = [&](const char* name, const QString& value) {
        out << '<' << name << ':' << value.size() << '>' << value;
    };
    for (int i = 0; i < kBigLogContacts; ++i) {
        const QDateTime ts = start.addSecs(qint64(i) * 7);
        field("CALL", QString::fromLatin1(prefixes[i % 10]) + QString::number(i % 9 + 1) + QStringLiteral("A") +
                          QString::number(i, 36).toUpper());
        field("QSO_DATE", ts.toString(QStringLiteral("yyyyMMdd")));
        field("TIME_ON", ts.toString(QStringLiteral("HHmmss")));
        field("MODE", QStringLiteral("CW"));
        field("FREQ", QString::fromLatin1(bands[i % 4][0]));
        field("BAND", QString::fromLatin1(bands[i % 4][1]));
        field("RST_SENT", QStringLiteral("599"));
        field("RST_RCVD", QStringLiteral("599"));
        field("CQZ", QString::number(i % 40 + 1));
        out << "<EOR>\n";
    }
}

bool BigLogBarShows(const QJsonObject& s) {
    return s.value(QStringLiteral("modal")).toObject().value(QStringLiteral("name")).toString() ==
           QLatin1String("LongWorkProgress");
}

class LongWorkProgramWalk : public EndToEnd::ProgramWalk {
protected:
    // Waits until the step has ended (the entry window ready again); answers each box it shows
    // with answer(its text), until that gives "". True once ended; barSeen tells whether its
    // progress bar showed.
    static bool RunToEnd(ProgramDriver& program, bool* barSeen,
                         const std::function<bool(const QJsonObject&)>& answer = {}) {
        for (int box = 0; box < 12; ++box) {
            const bool ended = program.WaitFor(
                [&](const QJsonObject& s) {
                    if (BigLogBarShows(s)) {
                        *barSeen = true;
                        return false;
                    }
                    return EndToEnd::IsEntryWindowReady(s) ||
                           (answer && !ProgramDriver::ModalClass(s).isEmpty() && s.value("pending").toInt() == 0);
                },
                kBigLogStepMs);
            if (!ended) return false;
            if (EndToEnd::IsEntryWindowReady(program.LastState())) return true;
            const QString text = ProgramDriver::ModalText(program.LastState());
            if (!answer(program.LastState())) return false;
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
        }
        return false;
    }

    // The step's longest wait of the windows, against the bounds above.
    static void ExpectAnswered(ProgramDriver& program, const char* step) {
        const QJsonObject stall = program.Stall();
        ASSERT_TRUE(stall.contains(QStringLiteral("cpu"))) << step;
        const double cpu = stall.value(QStringLiteral("cpu")).toDouble(), wall = stall.value(QStringLiteral("wall")).toDouble();
        std::printf("[ stall    ] %s: %.0f ms by the clock, %.0f ms of the windows' thread\n", step, wall, cpu);
        EXPECT_LE(cpu, 1000) << step;
        EXPECT_LE(wall, 5000) << step;
    }
};

TEST_F(LongWorkProgramWalk, ImportRescoreAndCabrilloOfAHundredThousandContactsKeepTheWindowsAnswering) {
    const QString adif = home.filePath(QStringLiteral("big.adi"));
    WriteBigLogAdif(adif);
    if (HasFatalFailure()) return;

    ProgramDriver program(home.path());
    StartUntilReady(program);
    if (HasFatalFailure()) return;
    NewLog(program, QStringLiteral("CQWWCW"));
    if (HasFatalFailure()) return;

    // File > Import ADIF from file.
    program.Stall();
    Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnu_FileImport"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("pending")).toInt() == 0 && s.value(QStringLiteral("popup")).toObject().contains("class");
    }));
    program.Click(QStringLiteral("mnu_FileImportADIF"));
    // A log that holds contacts asks first; this one is new.
    program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); });
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("QFileDialog"); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    ASSERT_TRUE(program.ChooseFile(adif)) << program.Error().toStdString();
    bool bar = false;
    ASSERT_TRUE(RunToEnd(program, &bar)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    EXPECT_TRUE(bar) << "the import showed no bar";
    ExpectAnswered(program, "import");
    ASSERT_EQ(Sqlite(QStringLiteral("select count(*) from ZUZOR where ContestNR > 0")).toInt(), kBigLogContacts);

    // Tools > Rescore Current Contest, on scores made wrong first.
    Sqlite(QStringLiteral("update ZUZOR set Points = 99"));
    program.Stall();
    Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ToolsRescoreContest"));
    bar = false;
    ASSERT_TRUE(RunToEnd(program, &bar)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    EXPECT_TRUE(bar) << "the rescore showed no bar";
    ExpectAnswered(program, "rescore");
    EXPECT_EQ(Sqlite(QStringLiteral("select count(*) from ZUZOR where Points = 99")).toInt(), 0);

    // File > Generate Cabrillo File: its questions answered as they come, the editor declined.
    const QString cabrillo = home.filePath(QStringLiteral("big.log"));
    program.Stall();
    Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnu_FileExportCabrillo"));
    bar = false;
    bool saved = false;
    ASSERT_TRUE(RunToEnd(program, &bar, [&](const QJsonObject& s) {
        if (ProgramDriver::ModalClass(s) == QLatin1String("QFileDialog")) {
            saved = program.ChooseFile(cabrillo);
            return saved;
        }
        const QString text = ProgramDriver::ModalText(s);
        program.Key(text.contains(QLatin1String("Export complete")) ? QStringLiteral("Escape") : QStringLiteral("Return"));
        return true;
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(bar) << "the Cabrillo export showed no bar";
    ExpectAnswered(program, "Cabrillo export");
    QFile file(cabrillo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\nQSO: "), kBigLogContacts);

    ASSERT_TRUE(program.Signal(SIGTERM, 60000));
}

}  // namespace BigLogWalk
