// The WAE QTC panel of the digital window, worked as an operator works it in an RTTY WAE log:
// Ctrl+Z in the entry window opens the receive panel, lines clicked in the received text fill
// it, Save QTC logs the group and steps on to the send panel, which is filled from the log,
// sends its group and logs it too.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "core/settings_store.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/window/digital_logger_if.h"
#include "digital/window/digital_window.h"
#include "digital/window/qtc_panel.h"
#include "digital/window/rx_box.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "entry/entry_keys.h"
#include "entry/entry_fields.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/log_queries.h"
#include "platform/ini_file.h"
#include "radio/radio_interface.h"
#include "tests/digital_window/tx_fixture.h"
#include "tests/support/recording_digital_logger.h"
#include "tests/entry/logging_road_fixture.h"
#include "windows/log_window.h"

namespace {

using Platform::MsgBoxRecorder;

class QtcPanelTest : public LoggingRoadTest::RoadTest {
protected:
    void BeforeStart() override {
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write("Radio", "Digital 1 Type", "Soundcard");
        // Not the machine's fldigi: without a display it would start and end, and its box come
        // at any moment of a test. The missing program is told at once, while the window opens.
        for (const char* key : {"Fldigi1Path", "Fldigi2Path"})
            Platform::IniFile(DataFile("Tovo Logger.ini")).Write("Radio", key, "/nonexistent/fldigi");
        // The sound-card engine set to its RTTY entry: the window starts in RTTY, where QTCs
        // are exchanged.
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write("Configurer", "PSKMODE1", "5");
    }
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        ASSERT_NE(gDigitalEntryTargets, nullptr);
        CtyRowList rows;
        CountryFile::LoadCountryLines(CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") +
                                                             QStringLiteral("/tests/logdb/fixtures/country_small.dat")),
                                      rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        OpenLog("WAERTTY");
        if (HasFatalFailure()) return;
        // An RTTY log: the digital windows keep their mode.
        db->Execute("update ContestInstance set ModeCategory = 'RTTY' where ContestNR = ?", {kLogNr});
        gStation->ContestChanged("WAERTTY", kLogNr);
        Tune(1, 14085, "RTTY");
        SetContinent("NA");
        w->show();
        LogWindow::ShowLog();
        dw = DigitalWindows::Show(1);
        ASSERT_NE(dw, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dw));
        ASSERT_EQ(gDigitalMode1, 1);
        w->activateWindow();
        QCoreApplication::processEvents();
        MsgBoxRecorder::Clear();
        // The digital windows' door records what the panel hands to the transmit path.
        m_qtcProgramLogger = gDigitalLogger;
        TestSupport::InstallRecordingDigitalLogger();
    }
    void TearDown() override {
        if (m_qtcProgramLogger) gDigitalLogger = m_qtcProgramLogger;
        for (int n : {2, 1})
            if (DigitalWindow* d = DigitalWindows::Loaded(n)) delete d;
        QCoreApplication::processEvents();
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        ContactHooks::QTCState = nullptr;
        ContactHooks::IsQTCSntRcvd = nullptr;
        LogQueryHooks::SetQTCInfo = nullptr;
        gQTCState = "QSO";
        gDigitalMode1 = gDigitalMode2 = 0;
        gTwoWindow = false;
        DigitalMMTYIo::QTCSaveOverride = false;
        if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
        RoadTest::TearDown();
        CountryTables::Invalidate();
    }
    DigitalLoggerIf* m_qtcProgramLogger = nullptr;
    // The texts the entry window's sender handed to the digital windows' door, in order.
    static QStringList Sent() {
        QStringList texts;
        if (auto* door = dynamic_cast<RecordingDigitalLogger*>(gDigitalLogger))
            for (const auto& call : door->Calls)
                if (call.route == QLatin1String("RouteSendRequest") && call.caption.isEmpty() && call.number == 0)
                    texts << call.text;
        return texts;
    }
    void SetContinent(const QString& continent) {
        auto own = std::make_shared<Country>();
        own->SetContinent(continent);
        gStation->SetMyCountry(own);
    }
    void LogContacts(const QStringList& calls) {
        int nr = 101;
        for (const QString& call : calls) {
            now = now.addSecs(60);
            ASSERT_TRUE(Log(call, {{w->RcvNrText, QString::number(nr++)}}))
                << call.toStdString() << " " << Status().toStdString() << " " << MsgBoxRecorder::Texts().join("|").toStdString();
        }
        now = now.addSecs(60);
    }
    // QTC rows already exchanged with the call.
    void Exchanged(const QString& call, int n) {
        for (int i = 0; i < n; ++i)
            db->Execute("insert into ZUZOR (TS, Call, Exchange1, MiscText, ContestNR, ContactType) values "
                        "(?, ?, 'SQTC', '1/7', ?, '')",
                        {QStringLiteral("2026-05-30 11:0%1:00").arg(i), call, kLogNr});
    }
    void SetCall(const QString& call) {
        w->CallSign->setText(call);
        QCoreApplication::processEvents();
    }
    void CtrlZ() {
        w->CallSign->setFocus();
        QTest::keyClick(w->CallSign, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // The partner's call in the entry window, then Ctrl+Z: the receive panel.
    void OpenReceive(const QString& call) {
        SetCall(call);
        CtrlZ();
        ASSERT_EQ(gQTCState, "RQTC");
        ASSERT_TRUE(dw->frQTC->isVisible());
    }
    QStringList Line(int i) const {
        return {dw->QTCLinesA[size_t(i)]->text(), dw->QTCLinesB[size_t(i)]->text(), dw->QTCLinesC[size_t(i)]->text()};
    }
    static bool Red(const QWidget* box) { return box->palette().color(QPalette::Text) == QColor(Qt::red); }
    static bool RedButton(const QPushButton* b) { return b->palette().color(QPalette::Button) == QColor(Qt::red); }
    // A click on line k of the main RX box: the caret goes into the line, and the box's click
    // code takes the line as a received QTC.
    void ClickRxLine(int k) {
        RxBox* box = dw->rtfRX[4];
        QTextCursor at(box->document()->findBlockByNumber(k));
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
        box->setTextCursor(at);
        dw->SelectRXLineAsQTC(box->Index());
    }
    // One column of the log's QTC rows, read back by sqlite3 from the file.
    QStringList Sqlite(const QString& exchange, const QString& columns) const {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {QStringLiteral("-separator"), QStringLiteral("|"), db->Path(),
                      QStringLiteral("select ") + columns + QStringLiteral(" from ZUZOR where Exchange1 = '") + exchange +
                          QStringLiteral("' and ContestNR = 7 order by TS")});
        if (!sqlite.waitForFinished(30000)) return {QStringLiteral("sqlite3 did not finish")};
        return QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    DigitalWindow* dw = nullptr;
};

// The digital windows' door that also notes, at each text the panel hands over, which window's
// starting flag was up then ("1", "2", "-" for none).
class QtcStartingDoor : public RecordingDigitalLogger {
public:
    QStringList starting;
    void RouteSendRequest(const QString& text, const QString& caption, int index) override {
        starting << (gStartingXmit1 ? QStringLiteral("1") : gStartingXmit2 ? QStringLiteral("2") : QStringLiteral("-"));
        RecordingDigitalLogger::RouteSendRequest(text, caption, index);
    }
};

// The lines of the panel that hold anything, as "time|call|serial".
QStringList QtcFilled(const DigitalWindow* dw) {
    QStringList lines;
    for (int i = 0; i < 10; ++i) {
        const QString line = dw->QTCLinesA[size_t(i)]->text() + '|' + dw->QTCLinesB[size_t(i)]->text() + '|' +
                             dw->QTCLinesC[size_t(i)]->text();
        if (line != "||") lines << QString::number(i) + ':' + line;
    }
    return lines;
}

TEST_F(QtcPanelTest, ReceivedLinesClickedInTheRxBoxBecomeRqtcRowsAndTheModeStepsToSending) {
    LogContacts({"K1AAA", "W2BBB", "VE3CCC"});
    OpenReceive("DL9XYZ");
    EXPECT_EQ(dw->frQTC->title(), "Receive QTC");
    EXPECT_EQ(dw->RXReady->text(), "RX Ready");
    EXPECT_EQ(dw->AllAgn->text(), "All AGN");
    EXPECT_EQ(dw->QTCAgn[0]->text(), "AGN # 1");
    EXPECT_EQ(dw->QTCAgn[9]->text(), "AGN # 10");
    EXPECT_EQ(dw->cmdSaveQTC->text(), "Save QTC");
    EXPECT_EQ(dw->cmdCancel->text(), "Cancel");
    EXPECT_EQ(dw->ClearQTC->text(), "Clear");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(dw->QTCLinesA[size_t(i)]->isEnabled()) << i;
    EXPECT_EQ(Status(), "RQTC Mode");

    QString received = "CQ TEST DE DL9XYZ\nQTC 1/3\n1234-K1ABC-005\n1235 DL1XYZ 12\n1236/G4ABC/7\n";
    dw->RxComData(received, dw->rtfRX[4]->Index());
    for (int k : {1, 2, 3, 4, 2}) ClickRxLine(k);
    EXPECT_EQ(dw->QTCHeader->text(), "QTC: 1/3");
    EXPECT_EQ(QtcFilled(dw), (QStringList{"0:1234|K1ABC|005", "1:1235|DL1XYZ|012", "2:1236|G4ABC|007"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Red(dw->QTCLinesA[size_t(i)]) || Red(dw->QTCLinesB[size_t(i)]) || Red(dw->QTCLinesC[size_t(i)])) << i;
        EXPECT_FALSE(RedButton(dw->QTCAgn[size_t(i)])) << i;
    }

    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Sqlite("RQTC", "Call, Exchange1, MiscText, SNT, RCV, SentNR, NR"),
              (QStringList{"DL9XYZ|RQTC|1/3|1234|K1ABC|5|0", "DL9XYZ|RQTC|1/3|1235|DL1XYZ|12|0",
                           "DL9XYZ|RQTC|1/3|1236|G4ABC|7|0"}));
    EXPECT_EQ(Sqlite("RQTC", "TS"), (QStringList{"2026-05-30 12:04:00", "2026-05-30 12:04:01", "2026-05-30 12:04:02"}));
    EXPECT_TRUE(Sent().contains("{TX}\r\nR R R ALL OK BK{RX}")) << Sent().join(" / ").toStdString();
    EXPECT_FALSE(DigitalMMTYIo::QTCFormatError);

    // Received, the station may take QTCs in return: the send panel holds the log's contacts.
    EXPECT_EQ(gQTCState, "SQTC");
    EXPECT_EQ(dw->frQTC->title(), "Send QTC");
    EXPECT_EQ(dw->QTCHeader->text(), "QTC: 1/3 - DL9XYZ");
    EXPECT_EQ(QtcFilled(dw), (QStringList{"0:1201|K1AAA|101", "1:1202|W2BBB|102", "2:1203|VE3CCC|103"}));
}

TEST_F(QtcPanelTest, TheSendPanelSendsItsGroupBetweenTxAndRxAndLogsItAsSqtcRows) {
    LogContacts({"K1AAA", "W2BBB", "VE3CCC", "K4DDD"});
    Exchanged("DL9XYZ", 7);
    OpenReceive("DL9XYZ");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(dw->QTCLinesA[size_t(i)]->isEnabled(), i < 3) << i;

    CtrlZ();
    ASSERT_EQ(gQTCState, "SQTC");
    EXPECT_EQ(dw->frQTC->title(), "Send QTC");
    EXPECT_EQ(dw->RXReady->text(), "R U QRV");
    EXPECT_EQ(dw->AllAgn->text(), "Send All");
    EXPECT_EQ(dw->QTCAgn[0]->text(), "Snd # 1");
    EXPECT_EQ(w->QTCsToSend, 3);
    EXPECT_EQ(dw->QTCHeader->text(), "QTC: 2/3 - DL9XYZ");
    EXPECT_EQ(QtcFilled(dw), (QStringList{"0:1201|K1AAA|101", "1:1202|W2BBB|102", "2:1203|VE3CCC|103"}));
    EXPECT_FALSE(dw->QTCLinesA[3]->isEnabled());

    QTest::mouseClick(dw->AllAgn, Qt::LeftButton);
    const QString myCall = gStation->MyCall();
    ASSERT_FALSE(Sent().isEmpty());
    EXPECT_EQ(Sent().last(), "{TX}\r\nQTC: 2/3 QTC: 2/3\r\n1201-K1AAA-101\r\n1202-W2BBB-102\r\n1203-VE3CCC-103\r\n"
                             "\r\nQSL?? BK DE " + myCall + " K{RX}\r");
    EXPECT_TRUE(dw->QTCSent);

    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("|").toStdString();
    const QStringList sqtc{"DL9XYZ|2/3|1201|K1AAA|101|1", "DL9XYZ|2/3|1202|W2BBB|102|2", "DL9XYZ|2/3|1203|VE3CCC|103|3"};
    EXPECT_EQ(Sqlite("SQTC", "Call, MiscText, SNT, RCV, SentNR, NR").mid(7), sqtc);
    EXPECT_TRUE(Sent().last().startsWith("{TX}\r\n")) << Sent().last().toStdString();
    EXPECT_EQ(gQTCState, "QSO");
    EXPECT_FALSE(dw->frQTC->isVisible());
    // Those three are sent: the next group offers the fourth contact only.
    EXPECT_EQ(DBInterface::GetUnsentQTCs(*gStation->CurrentContact(1)).RecordCount(), 1);
}

TEST_F(QtcPanelTest, AddRXQTCTakesTheThreeFormsOnceAndSkipsWhatIsNoQtc) {
    OpenReceive("DL9XYZ");
    struct Case {
        QString text;
        QStringList filled;  // the panel's lines afterwards
        QString header;
    };
    const QStringList one{"0:1234|K1ABC|005"};
    const QStringList two = one + QStringList{"1:1235|DL1XYZ|012"};
    const QStringList three = two + QStringList{"2:1236|G4ABC|007"};
    const QStringList four = three + QStringList{"3:1237|W1AW|001"};
    const QStringList five = four + QStringList{"4:0123|N2XX|045"};
    const Case cases[] = {
        {"1234-K1ABC-005", one, ""},
        {"1234-K1ABC-005", one, ""},  // the same line again
        {"  1235 DL1XYZ 12 ", two, ""},
        {"1236/G4ABC/7", three, ""},
        {"12:37-w1aw-1", four, ""},
        {"123 - N2XX - 45 K", five, ""},
        {"QTC: 5/10", five, "QTC: 5/10"},
        {"de DL9XYZ QTC 6/10 sri", five, "QTC: 6/10"},
        {"RST 599", five, "QTC: 6/10"},
        {"K1ABC", five, "QTC: 6/10"},
        {"TIME-K2XX-NR", five, "QTC: 6/10"},
        {QString::fromLatin1("\x01\x02-\x03-\x04"), five, "QTC: 6/10"},
        {QString::fromLatin1("1238-\xC9\xC8\xFF-8"), five, "QTC: 6/10"},
        {"1239-" + QString(10000, 'A') + "-9", five, "QTC: 6/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        dw->AddRXQTC(c.text);
        EXPECT_EQ(QtcFilled(dw), c.filled);
        EXPECT_EQ(dw->QTCHeader->text(), c.header);
    }

    // The caret put in line 8 takes the next line; the empty lines before it hold their place
    // with "." and are filled first afterwards.
    dw->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dw));
    dw->QTCLinesB[8]->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(dw->QTCLineNum, 8);
    dw->AddRXQTC("1240-K3XX-050");
    const QStringList held = five + QStringList{"5:.||", "6:.||", "7:.||", "8:1240|K3XX|050"};
    EXPECT_EQ(QtcFilled(dw), held);
    EXPECT_EQ(dw->QTCLineNum, -1);
    dw->AddRXQTC("1241-K4XX-051");
    EXPECT_EQ(dw->QTCLinesA[5]->text(), "1241");
    // A call that is no call is taken, shown red, with the line's button red.
    dw->AddRXQTC("1242-12345-052");
    EXPECT_EQ(Line(6), (QStringList{"1242", "12345", "052"}));
    EXPECT_TRUE(Red(dw->QTCLinesB[6]));
    EXPECT_FALSE(Red(dw->QTCLinesA[6]));
    EXPECT_TRUE(RedButton(dw->QTCAgn[6]));
}

TEST_F(QtcPanelTest, TheLimitOfTenAndTheSameContinentRefuseOrEndTheReceivePanel) {
    Exchanged("DL9XYZ", 7);
    OpenReceive("DL9XYZ");
    dw->AddRXQTC("1234-K1ABC-005");
    dw->AddRXQTC("1235-K2ABC-006");
    EXPECT_EQ(Status(), "RQTC Mode");
    dw->AddRXQTC("1236-K3ABC-007");
    EXPECT_EQ(Status(), "QTC Limit Reached");
    EXPECT_TRUE(StatusIsRed());
    // No fourth line: the lines past the limit stay shut.
    dw->AddRXQTC("1237-K4ABC-008");
    EXPECT_EQ(QtcFilled(dw).size(), 3);
    QTest::mouseClick(dw->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(gQTCState, "QSO");
    EXPECT_FALSE(dw->frQTC->isVisible());
    EXPECT_EQ(Status(), "QSO Mode");

    // Ten exchanged: the panel refuses at once.
    Exchanged("DL8AAA", 10);
    SetCall("DL8AAA");
    CtrlZ();
    QTRY_COMPARE_WITH_TIMEOUT(gQTCState, QString("QSO"), 5000);
    EXPECT_FALSE(dw->frQTC->isVisible());

    // The own continent: refused, and after a second the mode is left.
    SetContinent("EU");
    SetCall("DL7BBB");
    CtrlZ();
    EXPECT_EQ(gQTCState, "RQTC");
    EXPECT_EQ(Status(), "Cant TX/RX QTC with same Continent");
    QTRY_COMPARE_WITH_TIMEOUT(gQTCState, QString("QSO"), 5000);
    EXPECT_FALSE(dw->frQTC->isVisible());
}

TEST_F(QtcPanelTest, TypedAndPastedBoxesAreCheckedAndAgnEmptiesWhatTheSettingSays) {
    OpenReceive("DL9XYZ");
    dw->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dw));
    QTest::mouseClick(dw->QTCLinesA[0], Qt::LeftButton);
    QTest::keyClicks(dw->QTCLinesA[0], "123");
    QTest::keyClick(dw->QTCLinesA[0], Qt::Key_Tab);
    QTest::keyClicks(dw->QTCLinesB[0], "k1abc");
    QTest::keyClick(dw->QTCLinesB[0], Qt::Key_Tab);
    QTest::keyClicks(dw->QTCLinesC[0], "x");
    QTest::keyClick(dw->QTCLinesC[0], Qt::Key_Tab);
    EXPECT_EQ(Line(0), (QStringList{"0123", "K1ABC", "x"}));
    EXPECT_FALSE(Red(dw->QTCLinesA[0]));
    EXPECT_FALSE(Red(dw->QTCLinesB[0]));
    EXPECT_TRUE(Red(dw->QTCLinesC[0]));

    // The clipboard pastes into the box clicked; a time loses its ":".
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("12:45");
    QTest::mouseClick(dw->QTCLinesA[1], Qt::LeftButton);
    EXPECT_EQ(dw->QTCLinesA[1]->text(), "1245");
    EXPECT_TRUE(clipboard->text().isEmpty());
    clipboard->setText(" g4abc ");
    QTest::mouseClick(dw->QTCLinesB[1], Qt::LeftButton);
    EXPECT_EQ(dw->QTCLinesB[1]->text(), "g4abc");
    clipboard->setText("7");
    QTest::mouseClick(dw->QTCLinesC[1], Qt::LeftButton);
    EXPECT_EQ(dw->QTCLinesC[1]->text(), "007");
    clipboard->setText("QTC 3/9");
    QTest::mouseClick(dw->QTCHeader, Qt::LeftButton);
    EXPECT_EQ(dw->QTCHeader->text(), "QTC 3/9");

    // "WAERequestAction" 1: an AGN request empties only the red boxes of the line.
    QTest::mouseClick(dw->QTCLinesA[2], Qt::LeftButton);
    dw->AddRXQTC("1250-12345-008");
    ASSERT_EQ(Line(2), (QStringList{"1250", "12345", "008"}));
    CommonWithVemb::SaveSetting("WAERequestAction", 1);
    QTest::mouseClick(dw->QTCAgn[2], Qt::LeftButton);
    EXPECT_EQ(Sent().last(), "{TX}\r\nAGN QTC:  3  3  3 \r\n{RX}");
    EXPECT_EQ(Line(2), (QStringList{"1250", "", "008"}));
    EXPECT_FALSE(RedButton(dw->QTCAgn[2]));
    // 0: the whole line.
    CommonWithVemb::SaveSetting("WAERequestAction", 0);
    QTest::mouseClick(dw->QTCAgn[2], Qt::LeftButton);
    EXPECT_EQ(Line(2), (QStringList{"", "", ""}));

    QTest::mouseClick(dw->RXReady, Qt::LeftButton);
    QTest::mouseClick(dw->AllAgn, Qt::LeftButton);
    const QStringList texts{"{TX}\r\nI AM QRV BK{RX}", "{TX}\r\nALL AGN ALL AGN BK{RX}"};
    EXPECT_EQ(Sent().mid(Sent().size() - 2), texts);

    QTest::mouseClick(dw->ClearQTC, Qt::LeftButton);
    EXPECT_TRUE(QtcFilled(dw).isEmpty());
    EXPECT_TRUE(dw->QTCHeader->text().isEmpty());
    EXPECT_EQ(dw->QTCLineNum, -1);
    EXPECT_EQ(Status(), " ");
}

TEST_F(QtcPanelTest, SaveWithRedFieldsLogsAndTellsCtrlSuppressesItAndAnUnsentGroupAsksFirst) {
    LogContacts({"K1AAA", "W2BBB"});
    // No header and a red call: the format error is reported, the line logged all the same.
    OpenReceive("DL9XYZ");
    dw->AddRXQTC("1234-12345-005");
    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    EXPECT_TRUE(DigitalMMTYIo::QTCFormatError);
    EXPECT_EQ(Sqlite("RQTC", "RCV, SNT"), QStringList{"12345|1234"});
    ASSERT_EQ(gQTCState, "SQTC");
    CtrlZ();
    ASSERT_EQ(gQTCState, "QSO");

    // Ctrl + Save QTC: no format error.
    OpenReceive("DL9XYZ");
    dw->AddRXQTC("1235-12346-006");
    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(DigitalMMTYIo::QTCFormatError);
    EXPECT_FALSE(DigitalMMTYIo::QTCSaveOverride);
    EXPECT_EQ(Sqlite("RQTC", "RCV").size(), 2);

    // The send panel's group not sent: the question, answered No, saves nothing.
    ASSERT_EQ(gQTCState, "SQTC");
    ASSERT_EQ(QtcFilled(dw).size(), 2);
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbNo);
    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"QTC NOT SENT! Do you want to Save?"});
    EXPECT_TRUE(Sqlite("SQTC", "RCV").isEmpty());
    EXPECT_EQ(gQTCState, "SQTC");
    EXPECT_EQ(QtcFilled(dw).size(), 2);
    // Yes saves.
    MsgBoxRecorder::QueueAnswer(vbYes);
    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    EXPECT_EQ(Sqlite("SQTC", "RCV"), (QStringList{"K1AAA", "W2BBB"}));
    EXPECT_EQ(gQTCState, "QSO");
}

// Each panel button that sends holds the window's starting flag while it sends and makes the
// window's radio active, which a transmission on the air would otherwise refuse; the flag is
// down again afterwards, also after "QTC NOT SENT!" answered No. Window 2's group buttons do
// neither outside two-window mode.
TEST_F(QtcPanelTest, PanelSendsHoldTheStartingFlagAndMakeTheWindowsRadioActive) {
    LogContacts({"K1AAA"});
    QtcStartingDoor door;
    gDigitalLogger = &door;
    // With window 2 open, window 1's radio is radio 1 whichever radio is active.
    DigitalWindow* two = DigitalWindows::Instance(2);
    ASSERT_NE(two, nullptr);
    OpenReceive("DL9XYZ");
    const auto radio1 = gStation->leftradio();
    ASSERT_NE(radio1, nullptr);
    auto radio2Active = [&] {
        if (gStation->ActiveRadio() == radio1) gStation->SwapRadios();
        ASSERT_NE(gStation->ActiveRadio(), radio1);
        gStation->SetFocusWindowNr(1);
    };
    gDigitalXmitOn = true;  // another transmission is on the air
    radio2Active();
    radio1->MakeActiveRadio();
    ASSERT_NE(gStation->ActiveRadio(), radio1) << "a swap while on the air needs the starting flag";

    struct Press {
        const char* name;
        std::function<void()> click;
    };
    const Press presses[] = {
        {"RX Ready", [&] { QTest::mouseClick(dw->RXReady, Qt::LeftButton); }},
        {"All AGN", [&] { QTest::mouseClick(dw->AllAgn, Qt::LeftButton); }},
        {"AGN # 1", [&] { QTest::mouseClick(dw->QTCAgn[0], Qt::LeftButton); }},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        radio2Active();
        door.starting.clear();
        p.click();
        EXPECT_EQ(door.starting, QStringList{"1"});
        EXPECT_EQ(gStation->ActiveRadio(), radio1);
        EXPECT_FALSE(gStartingXmit1);
    }
    // Save QTC in the receive panel: its closing text under the flag, then the send panel.
    dw->AddRXQTC("1234-K1ABC-005");
    radio2Active();
    door.starting.clear();
    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    EXPECT_EQ(door.starting, QStringList{"1"});
    EXPECT_EQ(gStation->ActiveRadio(), radio1);
    EXPECT_FALSE(gStartingXmit1);
    ASSERT_EQ(gQTCState, "SQTC");
    // The group not sent and Save answered No: nothing sent, the flag down again.
    radio2Active();
    door.starting.clear();
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbNo);
    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"QTC NOT SENT! Do you want to Save?"});
    EXPECT_TRUE(door.starting.isEmpty());
    EXPECT_EQ(gStation->ActiveRadio(), radio1);
    EXPECT_FALSE(gStartingXmit1);

    // Window 2 outside two-window mode: its Send All works for radio 1's entry window and
    // leaves the radios and its flag alone; its R U QRV holds its flag.
    gTwoWindow = false;
    radio2Active();
    door.starting.clear();
    two->AllAgn_Click();
    two->RXReady_Click();
    EXPECT_EQ(door.starting, (QStringList{"-", "2"}));
    EXPECT_FALSE(gStartingXmit2);
    gDigitalXmitOn = false;
}

// The group reaches the engine itself: window 1 runs MMTTY (on its recording control) and the
// program's own door takes the entry window's text to it. "Send All" hands MMTTY exactly the
// heading, the lines and the ending, expanded, with the CR after {RX}, and stops it after the
// text; Save QTC logs the SQTC rows and sends the closing text.
TEST_F(QtcPanelTest, SendAllReachesTheEngineThroughTheProgramsDoorAndSaveLogsTheGroup) {
    gDigitalLogger = m_qtcProgramLogger;
    ASSERT_NE(dynamic_cast<DigitalWindowRoutes*>(gDigitalLogger), nullptr);
    LogContacts({"K1AAA", "W2BBB", "VE3CCC"});
    Exchanged("DL9XYZ", 7);
    OpenReceive("DL9XYZ");
    CtrlZ();
    ASSERT_EQ(gQTCState, "SQTC");

    RecordingMmttyEngines engines;
    TxTest::TxMmttyHost host;
    MmttyEngines* const programEngines = gMmttyEngines;
    gMmttyEngines = &engines;
    MmttyAdapter adapter(1, host);
    struct Detach {
        DigitalWindow* w;
        QString engine;
        MmttyEngines* engines;
        ~Detach() {
            w->Mmtty = nullptr;
            w->InterfaceType = engine;
            gMmttyEngines = engines;
        }
    } detach{dw, dw->InterfaceType, programEngines};
    ASSERT_TRUE(adapter.AcquireEngine());
    dw->InterfaceType = QStringLiteral("MMTTY");
    dw->Mmtty = &adapter;
    RecordingMmttyControl* control = engines.Last(1);
    ASSERT_NE(control, nullptr);
    control->ClearCalls();

    QTest::mouseClick(dw->AllAgn, Qt::LeftButton);
    const QString myCall = gStation->MyCall();
    const QString group = "\r\nQTC: 2/3 QTC: 2/3\r\n1201-K1AAA-101\r\n1202-W2BBB-102\r\n1203-VE3CCC-103\r\n"
                          "\r\nQSL?? BK DE " + myCall + " K\r";
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->Calls().contains("31 1"); }, 5000))
        << control->Calls().join(" | ").toStdString();
    EXPECT_EQ(control->Calls(), (QStringList{"33 " + group, "31 1"}));
    EXPECT_FALSE(gStartingXmit1);

    // MMTTY reports the group sent; Save QTC logs it and sends the closing text.
    dw->SetXmitStopRequested(false);
    control->ClearCalls();
    QTest::mouseClick(dw->cmdSaveQTC, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(Sqlite("SQTC", "Call, MiscText, SNT, RCV, SentNR, NR").mid(7),
              (QStringList{"DL9XYZ|2/3|1201|K1AAA|101|1", "DL9XYZ|2/3|1202|W2BBB|102|2", "DL9XYZ|2/3|1203|VE3CCC|103|3"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->Calls().contains("31 1"); }, 5000))
        << control->Calls().join(" | ").toStdString();
    EXPECT_EQ(control->Calls(), (QStringList{"33 \r\nGL DE " + myCall, "31 1"}));
    EXPECT_EQ(gQTCState, "QSO");
}

// Window 2 works with its own entry window: radio 1's outside two-window mode, radio 2's in it;
// with no such window it sends, steps and logs nothing.
TEST_F(QtcPanelTest, WindowTwoWorksForItsOwnEntryWindowAndDoesNothingWithoutOne) {
    DigitalWindow* two = DigitalWindows::Instance(2);
    ASSERT_NE(two, nullptr);
    SetCall("DL9XYZ");
    gQTCState = "RQTC";
    gTwoWindow = false;
    EXPECT_EQ(two->QTCEntryRadioNr(), 1);
    two->RXReady_Click();
    EXPECT_EQ(Sent(), QStringList{"{TX}\r\nI AM QRV BK{RX}"});

    // Two-window mode with no radio-2 entry window (the program makes it with the second radio).
    gTwoWindow = true;
    EntryWindowServices* const second = gEntryWindow2;
    gEntryWindow2 = nullptr;
    EXPECT_EQ(two->QTCEntryRadioNr(), 0);
    two->mnuRxQTC_Click(gStation->CurrentContact(1));
    EXPECT_FALSE(two->frQTC->isVisible());
    two->AddRXQTC("1234-K1ABC-005");
    two->RXReady_Click();
    two->AllAgn_Click();
    two->cmdSaveQTC_Click();
    two->cmdCancel_Click();
    gEntryWindow2 = second;
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(gQTCState, "RQTC");
    EXPECT_TRUE(Sqlite("RQTC", "RCV").isEmpty());
}

}  // namespace
