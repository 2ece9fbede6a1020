// Real-sized logs made through the logging road, written by the File > Export commands and
// read back by outside readers: the published adif-parser-ts package for ADIF, and a small
// reader of the Cabrillo and REG1TEST formats (tests/tools) that shares no code with the
// program. The ADIF file then goes back into an empty log through File > Import ADIF.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

#include "contest/cabrillo_file.h"
#include "contest/log_export.h"
#include "core/band_plan.h"
#include "core/settings_store.h"
#include "entry/entry_menus.h"
#include "logdb/adif_import.h"
#include "logdb/contact_persistence.h"
#include "logdb/recordset.h"
#include "platform/file_dialog.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/tools/contest_file_reader.h"
#include "tests/support/peer_skip.h"

namespace LoggingRoadTest {
namespace {

using Platform::FileDialogRecorder;

QString SourceDir() { return qEnvironmentVariable("TOVO_SOURCE_DIR"); }

// Calls for a real-sized log: the partial-call list of the hamradio-files package when it is
// there, otherwise made-up calls of the usual shapes.
QStringList Calls(int n) {
    QStringList calls;
    QFile scp(QStringLiteral("/usr/share/hamradio-files/MASTER.SCP"));
    if (scp.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&scp);
        // Every 7th call, so the log spreads over many countries.
        for (int i = 0; !in.atEnd() && calls.size() < n; ++i) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.size() > 10) continue;
            if (i % 7 == 0) calls << line;
        }
    }
    static const char* prefixes[] = {"DL", "K", "G", "JA", "VK", "PY", "UA", "F", "I", "EA"};
    for (int i = 0; calls.size() < n; ++i)
        calls << QString::fromLatin1(prefixes[i % 10]) + QString::number(i % 10) + QChar('A' + i % 26) +
                     QChar('A' + (i / 26) % 26) + QChar('A' + (i / 676) % 26);
    return calls;
}

// The records as adif-parser-ts reads them; skips the test without node or the package.
QJsonArray ParseWithAdifParser(const QString& path, QString* skip) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString script = SourceDir() + QStringLiteral("/tests/tools/read_adif.js");
    if (node.isEmpty()) {
        *skip = QStringLiteral("node is not installed: the ADIF file is not read by adif-parser-ts");
        return {};
    }
    if (!QFile::exists(SourceDir() + QStringLiteral("/tests/tools/node_modules/adif-parser-ts/package.json"))) {
        *skip = QStringLiteral("adif-parser-ts is not installed (scripts/install-deps installs it with npm)");
        return {};
    }
    QProcess p;
    p.start(node, {script, path});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("records")).toArray();
}

QString Mhz(double kHz) { return QString::number(kHz / 1000.0, 'f', 5); }

class LogFilesTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        FileDialogRecorder::Clear();
        CabrilloFile::OpenInTextEditor = [](const QString&) {};
        gStation->SetMyCall(QStringLiteral("DL1OWN"));
    }
    void TearDown() override {
        CabrilloFile::OpenInTextEditor = nullptr;
        FileDialogRecorder::Clear();
        RoadTest::TearDown();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // The rows of a log in time order, as maps of column to value.
    QList<QVariantMap> Rows(int logNr, const QString& where = QString()) const {
        QList<QVariantMap> rows;
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ? ") + where +
                                        QStringLiteral(" order by TS"),
                                    {logNr});
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantMap row;
            for (const QString& f : rs.FieldNames()) row.insert(f.toLower(), rs.Field(f));
            rows << row;
        }
        return rows;
    }

    // A new empty log of the same contest becomes the current one.
    void OpenEmptyLog(const QString& contest, int nr) {
        db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, "
                                   "BandCategory, PowerCategory, ModeCategory, StationCategory, SentExchange, SubType, "
                                   "ContestNR) values (?, '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', 'MIXED', 'FIXED', "
                                   "'NONE', 'NONE', ?)"),
                    {contest, nr});
        gStation->ContestChanged(contest, nr);
    }

    // About 3,000 contacts of the IARU contest through the entry window: six bands, CW and SSB
    // on both sides of 14 MHz, every 9th contact split, zones and society exchanges.
    void LogRealSizedLog(int n) {
        OpenEmptyLog(QStringLiteral("IARU"), kLogNr);
        const QStringList calls = Calls(n);
        const double bands[] = {1830, 3530, 7030, 14030, 21030, 28030};
        const double phone[] = {1850, 3750, 7150, 14250, 21300, 28500};
        QLineEdit* section = w->ExchangeField(QStringLiteral("SectionText"));
        ASSERT_NE(section, nullptr);
        const auto radio = gStation->RadioFor(1);
        static const char* societies[] = {"DARC", "ARRL", "RSGB", "JARL", "R1", "AC"};
        int logged = 0;
        for (int i = 0; i < n; ++i) {
            const int b = i % 6;
            const bool ssb = (i / 6) % 3 == 0;
            const double kHz = ssb ? phone[b] : bands[b] + (i % 17) * 0.5;
            Tune(1, kHz, ssb ? (kHz < 10000 ? QStringLiteral("LSB") : QStringLiteral("USB")) : QStringLiteral("CW"));
            const bool split = i % 9 == 4;
            radio->SetIsSplit(split);
            radio->SetVFOBFrequency(split ? kHz + (ssb ? 5 : 1.5) : 0);
            const QString exchange = i % 11 == 3 ? QString::fromLatin1(societies[i % 6]) : QString::number(1 + i % 75);
            now = now.addSecs(7 + i % 13);
            if (Log(calls[i], {{section, exchange}})) ++logged;
        }
        radio->SetIsSplit(false);
        EXPECT_GT(logged, n * 9 / 10);
        // Edited afterwards: a name with an accented letter and a comment.
        db->Execute(QStringLiteral("update ZUZOR set Name = 'José', Comment = 'QSB; op Renée' where rowid = "
                                   "(select min(rowid) from ZUZOR where ContestNR = ?)"),
                    {kLogNr});
    }

    QTemporaryDir dir;
};

TEST_F(LogFilesTest, ARealSizedLogIsReadByOutsideReadersAndComesBackThroughTheImport) {
    constexpr int kContacts = 3000;
    LogRealSizedLog(kContacts);
    // A QTC traffic row, as the QTC window stores one: never a record of the file.
    db->Execute(QStringLiteral("insert into ZUZOR (Call, TS, Freq, QSXFreq, Mode, ContestName, ContestNR, Band, "
                               "Exchange1, Points) values ('DL9QTC', '2026-05-30 11:00:00', 14030, 14030, 'CW', "
                               "'IARU', ?, 14, 'SQTC', 0)"),
                {kLogNr});
    const QList<QVariantMap> rows = Rows(kLogNr, QStringLiteral("and Exchange1 <> 'SQTC'"));
    ASSERT_GT(rows.size(), 2700);

    // File > Export > Export ADIF to file...
    const QString adif = Path(QStringLiteral("iaru.adi"));
    FileDialogRecorder::QueueAnswer(adif);
    EntryMenus::Click(*w, QStringLiteral("mnu_FileExportADIF"));
    ASSERT_TRUE(QFile::exists(adif)) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Exported ") + QString::number(rows.size()) + QStringLiteral(" contacts to ") +
                            adif);
    EXPECT_FALSE(QFile::exists(adif + QStringLiteral(".part")));

    // adif-parser-ts: one record per non-QTC row, its fields equal to the row.
    QString skip;
    const QJsonArray records = ParseWithAdifParser(adif, &skip);
    if (skip.isEmpty()) {
        ASSERT_EQ(records.size(), rows.size());
        int splits = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject r = records[i].toObject();
            const QVariantMap& row = rows[i];
            const QDateTime ts = row["ts"].toDateTime();
            const QString mode = row["mode"].toString();
            SCOPED_TRACE(i);
            EXPECT_EQ(r["call"].toString(), row["call"].toString());
            EXPECT_EQ(r["qso_date"].toString(), row["ts"].toString().left(10).remove('-'));
            EXPECT_EQ(r["time_on"].toString(), row["ts"].toString().mid(11).remove(':'));
            EXPECT_EQ(r["band"].toString(), TovoLoggerCommon::BandNameFromFreq(row["freq"].toDouble()));
            EXPECT_EQ(r["freq"].toString(), Mhz(row["qsxfreq"].toDouble()));
            EXPECT_EQ(r["freq_rx"].toString(), Mhz(row["freq"].toDouble()));
            EXPECT_EQ(r["mode"].toString(), mode == "USB" || mode == "LSB" ? QStringLiteral("SSB") : mode);
            EXPECT_EQ(r["rst_rcvd"].toString(), row["rcv"].toString());
            EXPECT_EQ(r["rst_sent"].toString(), row["snt"].toString());
            EXPECT_EQ(r["stx"].toString(), row["sentnr"].toInt() > 0 ? row["sentnr"].toString() : QString());
            EXPECT_EQ(r["srx"].toString(), row["nr"].toInt() > 0 ? row["nr"].toString() : QString());
            EXPECT_EQ(r["contest_id"].toString(), gStation->CurrentContest()->CabrilloName());
            if (row["freq"] != row["qsxfreq"]) ++splits;
            Q_UNUSED(ts);
        }
        EXPECT_GT(splits, 300);
        int lowSsb = 0, highSsb = 0;
        for (const QVariantMap& row : rows) {
            lowSsb += row["mode"] == "LSB";
            highSsb += row["mode"] == "USB";
        }
        EXPECT_GT(lowSsb, 300);
        EXPECT_GT(highSsb, 300);
        EXPECT_EQ(records[0].toObject()["name"].toString(), QStringLiteral("José"));
    } else {
        TestSupport::PartLeftOutWithoutPeer(skip.toStdString());
    }

    // The Cabrillo file of the same log agrees contact by contact: call, kHz, date and time, mode.
    const QString cabrillo = Path(QStringLiteral("iaru.log"));
    {
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ? order by TS"), {kLogNr});
        ASSERT_TRUE(CabrilloFile::ExportCabrilloToFile(rs, cabrillo));
    }
    const auto qsos = ContestFileReader::ReadCabrillo(cabrillo.toStdString(), 2);
    // The Cabrillo file keeps the QTC row (it is the sponsor's traffic); compare the contacts.
    std::vector<ContestFileReader::CabrilloQso> contacts;
    for (const auto& q : qsos)
        if (q.call != "DL9QTC") contacts.push_back(q);
    ASSERT_EQ(int(contacts.size()), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto& q = contacts[size_t(i)];
        const QVariantMap& row = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(QString::fromStdString(q.call), row["call"].toString());
        // Typed-in contacts (no radio interface) carry their band's frequency in this contest.
        const double kHz = row["freq"].toDouble();
        EXPECT_EQ(QString::fromStdString(q.freq).toInt(),
                  row["radiointerfaced"].toInt() != 0 ? int(std::floor(kHz))
                                                      : int(TovoLoggerCommon::BandKHzFromFreq(kHz)));
        EXPECT_EQ(QString::fromStdString(q.date), row["ts"].toString().left(10));
        EXPECT_EQ(QString::fromStdString(q.time), row["ts"].toString().mid(11, 5).remove(':'));
        const QString mode = row["mode"].toString();
        EXPECT_EQ(QString::fromStdString(q.mode), mode == "CW" ? QStringLiteral("CW") : QStringLiteral("PH"));
        if (skip.isEmpty()) {
            const QJsonObject r = records[i].toObject();
            EXPECT_EQ(QString::fromStdString(q.call), r["call"].toString());
            EXPECT_EQ(QString::fromStdString(q.date).remove('-'), r["qso_date"].toString());
            EXPECT_EQ(QString::fromStdString(q.time), r["time_on"].toString().left(4));
        }
    }

    // File > Import ADIF into an empty log of the same contest: every column the record
    // carries comes back; after a rescore, points and multiplier flags equal the originals.
    // The log's key (time and call) is unique in the whole database: the original rows leave
    // it, as if the file went to another database.
    db->Execute(QStringLiteral("delete from ZUZOR where ContestNR = ?"), {kLogNr});
    constexpr int kCopyNr = 8;
    OpenEmptyLog(QStringLiteral("IARU"), kCopyNr);
    MsgBoxRecorder::Clear();
    FileDialogRecorder::QueueAnswer(adif);
    EntryMenus::Click(*w, QStringLiteral("mnu_FileImportADIF"));
    EXPECT_EQ(Status(), QString::number(rows.size()) + QStringLiteral(" rows read, 0 rej/dupes"));
    const QList<QVariantMap> copy = Rows(kCopyNr);
    ASSERT_EQ(copy.size(), rows.size()) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    const QStringList carried = {"call", "ts",    "freq",      "qsxfreq", "mode",      "snt",      "rcv",
                                 "name", "comment", "nr",      "sect",    "zn",        "sentnr",   "points",
                                 "band", "exchange1", "radionr", "continent", "contacttype", "run1run2",
                                 "radiointerfaced", "networkedcompnr", "gridsquare", "operator", "misctext"};
    for (int i = 0; i < rows.size(); ++i)
        for (const QString& column : carried)
            ASSERT_EQ(copy[i][column].toString(), rows[i][column].toString()) << column.toStdString() << " row " << i;

    DBInterface::RescoreContacts(*gStation->CurrentContest(), 0, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    const QList<QVariantMap> rescored = Rows(kCopyNr);
    for (int i = 0; i < rows.size(); ++i)
        for (const char* column : {"points", "ismultiplier1", "ismultiplier2", "ismultiplier3", "contacttype"})
            ASSERT_EQ(rescored[i][column].toString(), rows[i][column].toString()) << column << " row " << i;

    // A copy with one wrong CONTEST_ID stores nothing, and the message names its record.
    QFile in(adif);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    const int header = int(lines.indexOf(QByteArray("<EOH>\r"))) + 2;  // the empty line follows
    const int wrongRecord = 1500;
    const int wrongLine = header + wrongRecord;  // 1-based
    QByteArray& line = lines[wrongLine - 1];
    ASSERT_TRUE(line.contains("<CONTEST_ID:7>IARU-HF")) << line.toStdString();
    line.replace("<CONTEST_ID:7>IARU-HF", "<CONTEST_ID:9>CQ-WW-SSB");
    const QString wrong = Path(QStringLiteral("wrong.adi"));
    QFile out(wrong);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    out.close();
    constexpr int kRefusedNr = 9;
    OpenEmptyLog(QStringLiteral("IARU"), kRefusedNr);
    MsgBoxRecorder::Clear();
    FileDialogRecorder::QueueAnswer(wrong);
    EntryMenus::Click(*w, QStringLiteral("mnu_FileImportADIF"));
    EXPECT_EQ(Rows(kRefusedNr).size(), 0);
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    const auto& box = MsgBoxRecorder::Boxes().back();
    EXPECT_EQ(box.title, QStringLiteral("ADIF Import Error"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("This file must be imported into a contest of type: CQ-WW-SSB")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Record ") + QString::number(wrongRecord) + QStringLiteral(", line ") +
                                  QString::number(wrongLine)))
        << box.text.toStdString();
}

TEST_F(LogFilesTest, DamagedAdifFilesAndValuesTooLongAreToldWithCountsAndReasons) {
    // Files as other loggers or a broken download leave them: a header of three lines, then
    // one record per line (record k on line 3 + k).
    const QByteArray header = "made by hand\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";
    auto record = [](int minute, int k, const QByteArray& comment = {}) {
        const QByteArray call = "DL" + QByteArray::number(k % 10) + QByteArray(1, char('A' + k)) + "AB";
        QByteArray r = "<CALL:" + QByteArray::number(call.size()) + ">" + call +
                       " <QSO_DATE:8>20260530 <TIME_ON:6>12" + QByteArray::number(minute).rightJustified(2, '0') +
                       QByteArray::number(k).rightJustified(2, '0') + " <FREQ:6>14.025 <MODE:2>CW";
        if (!comment.isNull()) r += " <COMMENT:" + QByteArray::number(comment.size()) + ">" + comment;
        return r;
    };
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    int logNr = 20;
    // Imports the file through the menu into a new empty log of the contest; the log's number.
    auto import = [&](const QString& path) {
        OpenEmptyLog(QStringLiteral("IARU"), ++logNr);
        MsgBoxRecorder::Clear();
        FileDialogRecorder::QueueAnswer(path);
        EntryMenus::Click(*w, QStringLiteral("mnu_FileImportADIF"));
        return logNr;
    };
    auto lastBox = [] { return MsgBoxRecorder::Boxes().empty() ? Platform::RecordedBox{} : MsgBoxRecorder::Boxes().back(); };

    // 50 KB of random bytes after the header: no record, said so.
    QByteArray random(50 * 1024, '\0');
    quint32 seed = 777;
    for (char& b : random) {
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 16);
    }
    const QString junk = write("junk.adi", header + random);
    int nr = import(junk);
    EXPECT_EQ(Rows(nr).size(), 0);
    EXPECT_EQ(lastBox().title, QStringLiteral("ADIF Import Error")) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_TRUE(lastBox().text.contains(junk) && lastBox().text.contains(QStringLiteral("Nothing was imported.")))
        << lastBox().text.toStdString();

    // Thirteen records, the last one's comment says 100 characters where the file ends after
    // 9: the whole file is refused, the message names the record, its line and what it read.
    QByteArray cut = header;
    for (int k = 1; k <= 12; ++k) cut += record(1, k) + " <EOR>\r\n";
    cut += record(1, 13) + " <COMMENT:100>only this";
    const QString cutPath = write("cut.adi", cut);
    nr = import(cutPath);
    EXPECT_EQ(Rows(nr).size(), 0);
    EXPECT_EQ(lastBox().title, QStringLiteral("ADIF Import Error"));
    EXPECT_EQ(lastBox().text, QStringLiteral("The file ends inside the field COMMENT of this record: its length is 100 "
                                             "characters, only 9 are left, and the record has no <EOR>.\r\rRecord 13, "
                                             "line 16 of ") +
                                  cutPath +
                                  QStringLiteral(". Nothing was imported. The 12 records read before it are not stored "
                                                 "either."));
    // Without its end the same record is refused the same way.
    cut.chop(int(qstrlen(" <COMMENT:100>only this")));
    write("cut.adi", cut);
    nr = import(cutPath);
    EXPECT_EQ(Rows(nr).size(), 0);
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("The file ends inside this record: it is not closed by "
                                                         "<EOR>.\r\rRecord 13, line 16 of ")))
        << lastBox().text.toStdString();

    // A comment of 1 MB in record 5 and a name of 25 characters in record 9: every record is
    // stored, the values cut to their columns, and the operator is told which.
    QByteArray full = header;
    const QByteArray longComment = QByteArray(1024 * 1024 - 4, 'c') + " end";
    for (int k = 1; k <= 13; ++k) {
        QByteArray r = record(2, k, k == 5 ? longComment : QByteArray());
        if (k == 9) r += " <NAME:25>Maximilian Alexander Joey";
        full += r + " <EOR>\r\n";
    }
    const QString fullPath = write("long.adi", full);
    nr = import(fullPath);
    const QList<QVariantMap> rows = Rows(nr);
    ASSERT_EQ(rows.size(), 13) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_EQ(rows[4]["comment"].toString(), QString(60, 'c'));
    EXPECT_EQ(rows[8]["name"].toString(), QStringLiteral("Maximilian Alexander"));
    EXPECT_EQ(Status(), QStringLiteral("13 rows read, 0 rej/dupes"));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_EQ(lastBox().title, QStringLiteral("ADIF Import"));
    EXPECT_EQ(lastBox().text, QStringLiteral("13 QSOs read, all imported.\r\r2 values were cut to fit their columns:\r"
                                             "COMMENT of record 5, line 8: 1048576 characters, 60 kept\r"
                                             "NAME of record 9, line 12: 25 characters, 20 kept"));

    // The same file again into another log of this database: every record's time and call
    // are taken; the box says so and names the first five.
    nr = import(fullPath);
    EXPECT_EQ(Rows(nr).size(), 0);
    EXPECT_EQ(lastBox().title, QStringLiteral("ADIF Import"));
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("Every QSO read contains an error.")));
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("\r\rRefused (the first 5):\rRecord 1, line 4: DL1BAB at "
                                                       "2026-05-30 12:02:01 is already in this database\rRecord 2, "
                                                       "line 5: DL2CAB at 2026-05-30 12:02:02 is already in this "
                                                       "database\r")))
        << lastBox().text.toStdString();
    EXPECT_EQ(Status(), QStringLiteral("13 rows read, 13 rej/dupes"));
}

TEST_F(LogFilesTest, ByDateExportsMoveTheirTimestampOnlyOnceAFileIsWritten) {
    OpenEmptyLog(QStringLiteral("IARU"), kLogNr);
    QLineEdit* section = w->ExchangeField(QStringLiteral("SectionText"));
    ASSERT_TRUE(Log(QStringLiteral("DL1ABC"), {{section, QStringLiteral("28")}}));
    now = now.addSecs(60);
    ASSERT_TRUE(Log(QStringLiteral("G4ABC"), {{section, QStringLiteral("27")}}));
    const QString key = QStringLiteral("ADIF Export Timestamp");
    CommonWithVemb::SaveSetting(key, QStringLiteral("2026-05-30 12:00:30"));
    now = QDateTime(QDate(2026, 5, 31), QTime(8, 0, 0), Qt::UTC);

    // The start time is asked for, pre-filled with the stored one; the save dialog is cancelled.
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueInput(QStringLiteral("2026-05-30 12:00:30"));
    EntryMenus::Click(*w, QStringLiteral("mnu_FileExportADIFByDate"));
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, QStringLiteral("Export QSOs by Date"));
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().text.right(35), QStringLiteral("ONLY this contest will be exported."));
    EXPECT_EQ(CommonWithVemb::GetSetting(key, QStringLiteral("1900-01-01")), QStringLiteral("2026-05-30 12:00:30"));

    // Written: only the later contact, and the time stamp moves to now.
    const QString path = Path(QStringLiteral("since.adi"));
    MsgBoxRecorder::QueueInput(QStringLiteral("2026-05-30 12:00:30"));
    FileDialogRecorder::QueueAnswer(path);
    EntryMenus::Click(*w, QStringLiteral("mnu_FileExportADIFByDate"));
    EXPECT_EQ(CommonWithVemb::GetSetting(key, QStringLiteral("1900-01-01")), QStringLiteral("2026-05-31 08:00:00"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nContest Name: All Logs since 2026-05-30 12:00:30\r\n<EOH>\r\n\r\n <CALL:5>G4ABC")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("DL1ABC")));
    EXPECT_TRUE(text.contains(QStringLiteral("DL1OWN logs generated @ 2026-05-31 08:00:00Z\r\n")));

    // A file that cannot be made: the open error, no file, and the time stamp stays.
    CommonWithVemb::SaveSetting(key, QStringLiteral("2026-05-30 12:00:30"));
    const QString nowhere = Path(QStringLiteral("missing/folder.adi"));
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueInput(QStringLiteral("0"));  // the station number of this computer's contacts
    FileDialogRecorder::QueueAnswer(nowhere);
    EntryMenus::Click(*w, QStringLiteral("mnu_FileExportADIFByStationNr"));
    EXPECT_TRUE(MsgBoxRecorder::Texts().contains(QStringLiteral("Error opening ") + nowhere +
                                                 QStringLiteral(" -- Export aborted")))
        << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(CommonWithVemb::GetSetting(key, QStringLiteral("1900-01-01")), QStringLiteral("2026-05-30 12:00:30"));
}

TEST_F(LogFilesTest, AVhfLogBecomesOneEdiFilePerBandMatchingTheDatabase) {
    auto rules = std::make_shared<TestRules>();
    rules->boxes = QStringLiteral("GridSquareText 600");
    UseRules(QStringLiteral("VHFTEST"), rules);
    gStation->SetGridSquare(QStringLiteral("jo31ab"));
    QLineEdit* grid = w->ExchangeField(QStringLiteral("GridSquareText"));
    ASSERT_NE(grid, nullptr);
    const double bands[] = {144300, 432200, 1296200};
    const QStringList calls = Calls(300);
    for (int i = 0; i < 300; ++i) {
        Tune(1, bands[i % 3] + i % 7, i % 2 ? QStringLiteral("CW") : QStringLiteral("USB"));
        now = now.addSecs(31);
        const QString square = QStringLiteral("JO%1%2").arg(30 + i % 9).arg(QChar('A' + i % 5)) +
                               QChar('A' + i % 4);
        Log(calls[i], {{grid, square}});
    }

    // File > Export > Export EDI to file by band..., no rescore; a name without an extension.
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbNo);
    FileDialogRecorder::QueueAnswer(Path(QStringLiteral("vhf")));
    EntryMenus::Click(*w, QStringLiteral("mnu_FileExportREG1TESTByBand"));
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, QStringLiteral("Rescoring information"));
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().title, QStringLiteral("Entry Window - Export EDI File"))
        << MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("vhf.edi"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(','), QStringLiteral("vhf_1240.edi,vhf_144.edi,vhf_420.edi"));

    // The database's own counts, through the sqlite3 program.
    auto sqlite = [this](const QString& sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {db->Path(), sql});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const bool haveSqlite = !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
    for (const char* band : {"144", "420", "1240"}) {
        SCOPED_TRACE(band);
        const auto edi = ContestFileReader::ReadEdi(Path(QStringLiteral("vhf_%1.edi").arg(band)).toStdString());
        EXPECT_TRUE(edi.lineEndsCrLf);
        const QList<QVariantMap> rows = Rows(kLogNr, QStringLiteral("and Band = %1").arg(band));
        ASSERT_EQ(edi.declaredRecords, rows.size());
        ASSERT_EQ(int(edi.records.size()), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const auto& r = edi.records[size_t(i)];
            ASSERT_EQ(r.size(), 15u);
            const QString ts = rows[i]["ts"].toString();
            EXPECT_EQ(QString::fromStdString(r[0]), ts.mid(2, 8).remove('-'));
            EXPECT_EQ(QString::fromStdString(r[1]), ts.mid(11, 5).remove(':'));
            EXPECT_EQ(QString::fromStdString(r[2]), rows[i]["call"].toString());
            EXPECT_EQ(QString::fromStdString(r[3]), rows[i]["mode"] == "CW" ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(QString::fromStdString(r[9]), rows[i]["gridsquare"].toString());
        }
        EXPECT_EQ(edi.header.at("PCall"), "DL1OWN");
        EXPECT_EQ(edi.header.at("PWWLo"), "JO31AB");
        EXPECT_EQ(edi.header.at("TDate"), "20260530;20260531");
        EXPECT_EQ(edi.header.at("PBand"), std::string(band) == "420" ? "432 MHz" : std::string(band) == "1240" ? "1,3 GHz" : "144 MHz");
        if (!haveSqlite) continue;
        const QString where = QStringLiteral(" from ZUZOR where ContestNR = %1 and Band = %2 and ContactType = ''")
                                  .arg(kLogNr)
                                  .arg(band);
        EXPECT_EQ(QString::fromStdString(edi.header.at("CQSOs")), sqlite("select count(*)" + where) + ";1");
        EXPECT_EQ(QString::fromStdString(edi.header.at("CQSOP")), sqlite("select sum(Points)" + where));
        EXPECT_EQ(QString::fromStdString(edi.header.at("CWWLs")),
                  sqlite("select count(distinct substr(GridSquare, 1, 4))" + where) + ";0;1");
    }
    if (!haveSqlite) TestSupport::PartLeftOutWithoutPeer("sqlite3 counts: the sqlite3 program is not installed");
}

}  // namespace
}  // namespace LoggingRoadTest
