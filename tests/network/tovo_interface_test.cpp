// The broadcaster of the running program: each document reaches exactly the targets its
// setting names (explicit entries, the default addresses, the score reporter's own listening
// addresses), one well-formed datagram per target; a malformed target is told once; the rotor
// commands name the rotors of the radio's antenna; the companion programs count as running
// while their locks are held.

#include <gtest/gtest.h>

#include <QFile>
#include <QHostInfo>
#include <QLocale>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <map>

#include "core/error_handler.h"
#include "core/settings_store.h"
#include "core/window_persistence.h"
#include "entry/entry_menus.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_network.h"
#include "entry/entry_wiring.h"
#include "logdb/country_file.h"
#include "logdb/network_record.h"
#include "network/rotor_commands.h"
#include "network/spot_filter.h"
#include "network/tovo_interface.h"
#include "platform/ini_file.h"
#include "radio/globals.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/xml_lint.h"

namespace {

using Platform::MsgBoxRecorder;

// A UDP listener on one loopback address.
struct UdpListenerForTest {
    QUdpSocket socket;
    // Port 0 lets the system choose a free port, which Port() then reports. DontShareAddress makes
    // a second bind to the same address and port fail, so a test stops at its ASSERT instead of
    // sharing datagrams with another listener.
    bool Bind(const char* address, quint16 port = 0) {
        return socket.bind(QHostAddress(QString::fromLatin1(address)), port, QUdpSocket::DontShareAddress);
    }
    quint16 Port() const { return socket.localPort(); }
    // Every datagram that has arrived (loopback delivers at once), after a short wait.
    QList<QByteArray> Take(int waitMs = 100) {
        QList<QByteArray> got;
        // The wait ends at the first datagram, and the loop then drains only what is queued by
        // that time. Callers that expect several datagrams therefore send all of them before
        // calling this.
        if (!socket.hasPendingDatagrams()) socket.waitForReadyRead(waitMs);
        while (socket.hasPendingDatagrams()) got << socket.receiveDatagram().data();
        return got;
    }
};

// An antenna map with rotors for antenna 3 only.
class UdpTestAntennaMap : public AntennaMapServices {
public:
    void init() override {}
    QString PortFor(int code) const override {
        // The comma separates two rotor names, so one command for antenna 3 must give two
        // datagrams. The second name holds &, < and >, which must arrive escaped in the XML.
        if (code == 3) return QStringLiteral("Tower,Stack & <Co>");
        return AntennaMapServices::PortFor(code);
    }
    QString OffsetFor(int code) const override { return code == 3 ? QStringLiteral("12.5") : QStringLiteral("0"); }
    bool BidirectionalFor(int code) const override { return code == 3; }
};

// A process that sleeps under the given program name, as the system names it.
struct UdpTestNamedProcess {
    // The copy of sleep carries the wanted file name, so the running process has that name too.
    // The 30 seconds are an upper bound on its life, should the destructor not run.
    UdpTestNamedProcess(const QString& folder, const QString& name) {
        const QString path = folder + '/' + name;
        QFile::copy("/bin/sleep", path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process.start(path, {"30"});
        process.waitForStarted(5000);
    }
    // Killing and then waiting ensures the process has ended before the QProcess member is
    // destroyed and before the test's temporary folder is removed.
    ~UdpTestNamedProcess() {
        process.kill();
        process.waitForFinished(5000);
    }
    QProcess process;
};

// Runs the broadcaster that the entry window creates, with loopback listeners in place of the
// receiving programs. Tests write settings, let the broadcaster read them again through
// Settings(), trigger a send and compare the datagrams. The antenna map, locale, companion folder
// and entry hooks are global, so TearDown puts them back before the base fixture closes.
class TovoInterfaceTest : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        LoggingRoadTest::RoadTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this check is
        // needed to stop before the globals are used.
        if (HasFatalFailure()) return;
        udp = dynamic_cast<TovoInterface*>(gTovoInterface);
        ASSERT_NE(udp, nullptr) << "the entry window's load makes the broadcaster";
    }
    void TearDown() override {
        // A test may have pointed this global at a map on its own stack, which is gone by now; the
        // saved pointer must be back before the base TearDown runs.
        gAntennaMap = savedMap;
        TovoLoggerCommon::SetCompanionProgramFolder({});
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        QLocale::setDefault(savedLocale);
        LoggingRoadTest::RoadTest::TearDown();
    }
    // Settings as the operator leaves them, then read again as at start-up.
    void Settings(const std::map<QString, QString>& values) {
        // Only the keys given are written. A key saved by an earlier call in the same test keeps
        // its value, and Initialize makes the broadcaster take up the new ones.
        for (const auto& [key, value] : values) CommonWithVemb::SaveSetting(key, value);
        udp->Initialize(nullptr);
    }
    // A log that does not exist yet reads as empty text, so counting a message in it gives 0
    // instead of failing.
    QString ErrorLogText() {
        QFile f(DataFile("ErrorLog.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TovoInterface* udp = nullptr;
    // Member initialisers run when the fixture is constructed, before SetUp, so this and the
    // locale below hold the state from before the test.
    AntennaMapServices* savedMap = gAntennaMap;
    QLocale savedLocale;
};

TEST_F(TovoInterfaceTest, DocumentsReachExactlyTheConfiguredTargets) {
    // a and b stand for explicit entries, c1 and c2 for the default addresses, s1 and s2 for the
    // score reporter's addresses.
    UdpListenerForTest a, b, c1, c2, s1, s2;
    ASSERT_TRUE(a.Bind("127.0.0.1") && b.Bind("127.0.0.2"));
    // The default targets are a list of addresses with one port for all, so both listeners need
    // the same number. The first takes any free port and the second asks for that port on the
    // other address, which fails if it is in use there.
    ASSERT_TRUE(c1.Bind("127.0.0.1") && c2.Bind("127.0.0.2", c1.Port())) << "no common port on both addresses";
    ASSERT_TRUE(s1.Bind("127.0.0.1") && s2.Bind("127.0.0.2", s1.Port())) << "no common port on both addresses";
    const QString pa = QString::number(a.Port()), pb = QString::number(b.Port());
    // The score reporter listens where its own settings say, not where this program's go.
    Platform::IniFile(DataFile("Tallyfeed.ini")).Write("ExternalBroadcast", "DestinationIPs", "127.0.0.1 127.0.0.2");
    Platform::IniFile(DataFile("Tallyfeed.ini")).Write("ExternalBroadcast", "DestinationPort", QString::number(s1.Port()));

    Contact contact;
    contact.SetCallSign("DL1ABC");
    // The markup characters and quotes here, and the non-ASCII letter in the name, make the byte
    // comparison below depend on correct escaping and on UTF-8.
    contact.SetComment("R&D <beam> \"ok\"");
    contact.Setname(QString::fromUtf8("Jörg"));
    const QString document = TovoLoggerCommon::ContactInfoDocument(contact, "W1AW");
    const QByteArray bytes = document.toUtf8();
    // The document is checked once here; each datagram is later compared byte for byte with it, so
    // well-formedness need not be checked again per target.
    ASSERT_EQ(TestSupport::XmlLintVerdict(bytes), "");

    using Send = void (TovoInterface::*)(const QString&);
    struct Case {
        const char* what;
        Send send;
        const char* key;  // the target list set for the case ("" none)
        QString value;
        std::vector<UdpListenerForTest*> reached;
    } cases[] = {
        {"contact, two entries", &TovoInterface::BroadcastContact, "BroadcastContactAddr",
         "127.0.0.1:" + pa + " 127.0.0.2:" + pb, {&a, &b}},
        {"contact, default", &TovoInterface::BroadcastContact, "BroadcastContactAddr", "Use_Default", {&c1, &c2}},
        {"radio, one entry", &TovoInterface::BroadcastRadio, "BroadcastRadioAddr", "127.0.0.2:" + pb, {&b}},
        {"radio, default", &TovoInterface::BroadcastRadio, "BroadcastRadioAddr", "Use_Default", {&c1, &c2}},
        {"app, default", &TovoInterface::BroadcastApp, "BroadcastAppAddr", "Use_Default", {&c1, &c2}},
        {"app, one entry", &TovoInterface::BroadcastApp, "BroadcastAppAddr", "127.0.0.1:" + pa, {&a}},
        {"score, default: the reporter's addresses", &TovoInterface::BroadcastScore, "BroadcastScoreAddr",
         "Use_Default", {&s1, &s2}},
        {"score, one entry", &TovoInterface::BroadcastScore, "BroadcastScoreAddr", "127.0.0.1:" + pa, {&a}},
        {"plain broadcast", &TovoInterface::Broadcast, "", {}, {&c1, &c2}},
    };
    for (const Case& c : cases) {
        // The default targets are written for each case, also where an explicit list is used, so a
        // send that wrongly went to the defaults as well would show up at c1 and c2.
        std::map<QString, QString> settings{{"DestinationIPs", "127.0.0.1 127.0.0.2"},
                                            {"DestinationPort", QString::number(c1.Port())}};
        if (*c.key) settings[c.key] = c.value;
        Settings(settings);
        (udp->*c.send)(document);
        // All six listeners are read in each case, not just the expected ones. For the two-entry
        // contact, a and b must each hold one datagram and the other four none; reading them also
        // empties the queues for the next case.
        for (UdpListenerForTest* l : {&a, &b, &c1, &c2, &s1, &s2}) {
            const bool expected = std::find(c.reached.begin(), c.reached.end(), l) != c.reached.end();
            // An expected datagram may take up to 2 seconds, but returns as soon as it arrives.
            // Silence can only be shown by waiting, so that wait is kept short.
            const QList<QByteArray> got = l->Take(expected ? 2000 : 50);
            ASSERT_EQ(got.size(), expected ? 1 : 0) << c.what << " at " << l->socket.localAddress().toString().toStdString();
            if (expected) {
                EXPECT_EQ(got[0], bytes) << c.what;
            }
        }
    }
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(TovoInterfaceTest, AMalformedTargetIsToldOnceAndTheEntriesBeforeItAreServed) {
    UdpListenerForTest a, b;
    ASSERT_TRUE(a.Bind("127.0.0.1") && b.Bind("127.0.0.2"));
    const QString pa = QString::number(a.Port()), pb = QString::number(b.Port());
    const QString message = "BroadcastRadioAddr must be in the format IP_Address:PortNumber, such as 192.168.1.2:12040";
    // The second entry has no port. The list is served up to that entry, so the third, though well
    // formed, gets nothing.
    Settings({{"BroadcastRadioAddr", "127.0.0.1:" + pa + " 127.0.0.2 127.0.0.2:" + pb}});
    // As on every stats tick: no box, the first entry served each time, the fault told once.
    for (int tick = 0; tick < 3; ++tick) udp->BroadcastRadio("<RadioInfo/>");
    // Three ticks with one good leading entry give three datagrams: the fault does not switch off
    // the entries before it.
    EXPECT_EQ(a.Take().size(), 3);
    EXPECT_TRUE(b.Take(50).isEmpty());
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(w->StatusPanels[0]->text(), message);
    EXPECT_EQ(ErrorLogText().count(message), 1) << ErrorLogText().toStdString();

    // Another value is told again; an address without a port sends nothing at all.
    Settings({{"BroadcastRadioAddr", "127.0.0.1"}});
    udp->BroadcastRadio("<RadioInfo/>");
    udp->BroadcastRadio("<RadioInfo/>");
    EXPECT_TRUE(a.Take(50).isEmpty());
    // The count covers the whole log: one line from the first value and one from this value,
    // although it was sent to twice.
    EXPECT_EQ(ErrorLogText().count(message), 2);

    // The rotor list alike, under its own name.
    Settings({{"BroadcastRotorAddr", "127.0.0.1:" + pa + " rotor"}});
    // Two different bearings give two datagrams to the good first entry, while the bad second
    // entry is logged only once.
    TovoLoggerCommon::mnu_TurnRotorClick("90", 1, false);
    TovoLoggerCommon::mnu_TurnRotorClick("91", 1, false);
    EXPECT_EQ(a.Take().size(), 2);
    EXPECT_EQ(ErrorLogText().count("BroadcastRotorAddr must be in the format IP_Address:PortNumber"), 1);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

// Each case sets the radio's antenna, gives one command and compares the full list of datagrams,
// in order. The German default locale would write 45.0 as 45,0, so the expected decimal points
// show that numbers are formatted independently of the locale.
TEST_F(TovoInterfaceTest, RotorCommandsTurnEachRotorOfTheRadiosAntenna) {
    UdpListenerForTest rotor;
    ASSERT_TRUE(rotor.Bind("127.0.0.1"));
    Settings({{"RotorStartPort", QString::number(rotor.Port())}});
    UdpTestAntennaMap map;
    gAntennaMap = &map;
    // Numbers are read by the rotor program the same way everywhere.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto radio = gStation->RadioFor(1);
    // These are the two names from the test map after splitting at the comma, the second one
    // escaped for XML.
    const QString tower = "<rotor>Tower</rotor>", stack = "<rotor>Stack &amp; &lt;Co&gt;</rotor>";
    struct Case {
        int antenna;
        const char* command;
        QStringList sent;
    } cases[] = {
        {3, "GA:045",
         {"<TovoRotor>" + tower + "<goazi>45.0</goazi><offset>12.5</offset><bidirectional>-1</bidirectional>"
                                  "<freqband>14.0</freqband></TovoRotor>",
          "<TovoRotor>" + stack + "<goazi>45.0</goazi><offset>12.5</offset><bidirectional>-1</bidirectional>"
                                  "<freqband>14.0</freqband></TovoRotor>"}},
        {3, "AR:0",
         {"<TovoRotor><stop>" + tower + "<freqband>14.0</freqband></stop></TovoRotor>",
          "<TovoRotor><stop>" + stack + "<freqband>14.0</freqband></stop></TovoRotor>"}},
        // No antenna, or one without rotors: the rotor program's selected rotor.
        {-1, "GA:270",
         {"<TovoRotor><rotor>*</rotor><goazi>270.0</goazi><offset>0.0</offset><bidirectional>0</bidirectional>"
          "<freqband>14.0</freqband></TovoRotor>"}},
        {5, "AR:0", {"<TovoRotor><stop><rotor>*</rotor><freqband>14.0</freqband></stop></TovoRotor>"}},
    };
    for (const Case& c : cases) {
        radio->SetAntennaCode(c.antenna);
        TovoLoggerCommon::RotorCommand("", c.command, 1);
        QStringList got;
        // One command sends the datagrams for all its rotors before this read, so a single Take
        // collects both of antenna 3's.
        for (const QByteArray& d : rotor.Take(2000)) {
            got << QString::fromUtf8(d);
            EXPECT_EQ(TestSupport::XmlLintVerdict(d), "") << d.constData();
        }
        EXPECT_EQ(got, c.sent) << c.antenna << " " << c.command;
    }
}

TEST_F(TovoInterfaceTest, TurnRotorReadsBearingsAndCalls) {
    // A call can only be turned into a heading with country data in the log database, so the small
    // fixture file is imported before the contact is made.
    CountryFile::ImportInto(*db, qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat");
    UdpListenerForTest rotor;
    ASSERT_TRUE(rotor.Bind("127.0.0.1"));
    Settings({{"RotorStartPort", QString::number(rotor.Port())}});
    Contact vk;
    vk.SetCallSign("VK2ABC");
    ASSERT_FALSE(vk.CountryPrefix().isEmpty()) << "the country fixture knows VK";
    const int shortPath = qRound(vk.Heading()), longPath = qRound(vk.LPHeading());
    // Opposite bearings differ by 180 degrees modulo 360: a short path of 300 gives (300 + 180) %
    // 360 = 120. One degree of slack is allowed because the two headings are rounded separately.
    ASSERT_LE(std::abs((shortPath + 180) % 360 - longPath % 360), 1) << "the long path is the other way round";
    struct Case {
        const char* text;
        bool longPath;
        int bearing;  // -1: nothing sent
        const char* status;
    } cases[] = {
        {"45", false, 45, ""},          {"0", false, 0, ""},   {"360", false, 360, ""},
        {"361", false, -1, ""},         {"-1", false, -1, ""}, {"VK2ABC", false, shortPath, ""},
        {"VK2ABC", true, longPath, ""}, {"DL", false, -1, "Enter full callsign"},
    };
    for (const Case& c : cases) {
        // The panel is emptied for each case, so a status left by an earlier one cannot satisfy
        // the comparison below.
        w->StatusPanels[0]->setText("");
        TovoLoggerCommon::mnu_TurnRotorClick(c.text, 1, c.longPath);
        const QList<QByteArray> got = rotor.Take(c.bearing < 0 ? 50 : 2000);
        if (c.bearing < 0) {
            EXPECT_TRUE(got.isEmpty()) << c.text;
        } else {
            ASSERT_EQ(got.size(), 1) << c.text;
            // The bearing is sent with one decimal, so 45 is looked for as 45.0. Both 0 and 360
            // are accepted and sent as given; 360 is not folded to 0.
            EXPECT_TRUE(got[0].contains("<goazi>" + QByteArray::number(c.bearing) + ".0</goazi>")) << got[0].constData();
        }
        EXPECT_EQ(w->StatusPanels[0]->text(), c.status) << c.text;
    }

    // From the keyboard: Alt+L by the long path, Ctrl+Alt+J stops.
    EntryWiring::Install();
    w->show();
    w->activateWindow();
    // Key clicks reach the window's shortcuts dependably only once it is active, so the test stops
    // here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->CallSign->setFocus();
    w->CallSign->setText("VK2ABC");
    // The key must give the same bearing as the direct call with the long path flag did in the
    // table above.
    QTest::keyClick(w->CallSign, Qt::Key_L, Qt::AltModifier);
    QList<QByteArray> got = rotor.Take(2000);
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].contains("<goazi>" + QByteArray::number(longPath) + ".0</goazi>")) << got[0].constData();
    QTest::keyClick(w->CallSign, Qt::Key_J, Qt::AltModifier | Qt::ControlModifier);
    got = rotor.Take(2000);
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].startsWith("<TovoRotor><stop>")) << got[0].constData();
}

TEST_F(TovoInterfaceTest, TheCompanionProgramsRunWhileTheirLocksAreHeld) {
    UdpListenerForTest rotor, score;
    ASSERT_TRUE(rotor.Bind("127.0.0.1") && score.Bind("127.0.0.1"));
    Settings({{"RotorStartPort", QString::number(rotor.Port())},
              {"BroadcastScoreAddr", "127.0.0.1:" + QString::number(score.Port())}});
    // One folder holds the fake programs that run; the other stays empty and is where the logger
    // looks for programs to start, so a start attempt must fail.
    QTemporaryDir bin, installed;
    TovoLoggerCommon::SetCompanionProgramFolder(installed.path());  // neither program is there
    UdpTestNamedProcess rotorProgram(bin.path(), "tovorotor");
    UdpTestNamedProcess other(bin.path(), "notarotor");
    // The lock names a process id, a program and a host on three lines. The program line always
    // says tovorotor, so only the process id tells the two cases apart: the id of notarotor must
    // not count as the rotor program. The file is closed, and so written out, when the lambda
    // returns.
    auto lockBy = [&](QProcess& p) {
        QFile lock(DataFile("TovoRotor.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(p.processId()) + "\ntovorotor\n" + QHostInfo::localHostName().toUtf8() + "\n");
    };

    // A lock of another program, or none, is no rotor program: nothing is told.
    lockBy(other.process);
    EXPECT_FALSE(TovoLoggerCommon::IsRotorProgramRunning());
    udp->RegisterEntryWindow(1);
    EXPECT_TRUE(rotor.Take(50).isEmpty());
    // Not running and not installed: only the error log hears of the failed start.
    udp->StartRotorProgram();
    EXPECT_EQ(ErrorLogText().count("StartRotorProgram"), 1) << ErrorLogText().toStdString();

    lockBy(rotorProgram.process);
    ASSERT_TRUE(TovoLoggerCommon::IsRotorProgramRunning());
    // The registration carries the window's native id as a decimal number, the same id in each of
    // the three ways of sending it below.
    const QByteArray hwnd = "<TovoRotor><hwnd>" + QByteArray::number(quint64(w->winId())) + "</hwnd></TovoRotor>";
    udp->RegisterEntryWindow(1);
    EXPECT_EQ(rotor.Take(), QList<QByteArray>{hwnd});
    // Window > Rotor brings the running one to the front (any command does) and starts none.
    EntryMenus::Click(*w, "mnu_WindowRotor");
    EXPECT_EQ(rotor.Take(), QList<QByteArray>{hwnd});
    udp->StartRotorProgram();
    // The count is still the 1 from the failed start above. With the rotor program running, no new
    // start was tried, since the empty folder would have added a second line.
    EXPECT_EQ(ErrorLogText().count("StartRotorProgram"), 1);
    // The first stats tick registers the focus window when the rotor program runs with this one.
    udp->SetIsStartRotorProgram(true);
    ASSERT_NE(EntryNetwork::First(), nullptr);
    EntryNetwork::First()->StatsTimer_Timer();
    EXPECT_EQ(rotor.Take(), QList<QByteArray>{hwnd});
    EntryNetwork::First()->StatsTimer_Timer();
    EXPECT_TRUE(rotor.Take(50).isEmpty()) << "only the first tick";
    // Switched off again so that the automatic start setting does not stay on for the rest of the
    // test.
    udp->SetIsStartRotorProgram(false);
    udp->StopRotorProgram(16);
    EXPECT_EQ(rotor.Take(), QList<QByteArray>{"<TovoRotor><stopprogram></stopprogram></TovoRotor>"});

    // The score reporter hears its stop only while score broadcasts are on.
    udp->StopReportingProgram();
    // The score address has been set since the start of the test, so the silence comes from the
    // switch and not from a missing target.
    EXPECT_TRUE(score.Take(50).isEmpty());
    udp->SetIsBroadcastScore(true);
    udp->StopReportingProgram();
    EXPECT_EQ(score.Take(), QList<QByteArray>{"<TovoReportingProgram><stopprogram></stopprogram></TovoReportingProgram>"});
    ASSERT_TRUE(MsgBoxRecorder::Boxes().empty());
    // A missing score reporter is told in a message box, unlike the missing rotor program, which
    // only reaches the error log. The check just before ensures that the single box counted next
    // comes from this call.
    udp->StartReportingProgram();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Tallyfeeder program is not installed");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Tovo Logger");
}

TEST_F(TovoInterfaceTest, TheClusterHelpersLookUpByNodeKindAndShowTheFilters) {
    EXPECT_EQ(TovoLoggerCommon::ClusterLookupCommand(), "sh/buck ");
    CommonWithVemb::SaveSetting("DXSpider", true);
    EXPECT_EQ(TovoLoggerCommon::ClusterLookupCommand(), "sh/qrz ");

    ASSERT_NE(gSpotFilter, nullptr);
    TovoLoggerCommon::ShowSpotFilterDescription();
    QWidget* form = SharedCode::FindLoadedForm("MsgForm", QString());
    ASSERT_NE(form, nullptr);
    auto* text = form->findChild<QPlainTextEdit*>("MsgText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The text box returns plain \n line ends. The pair \r\n must be replaced before a lone \r, or
    // each line end would turn into two.
    EXPECT_EQ(text->toPlainText(), gSpotFilter->Description().replace("\r\n", "\n").replace('\r', '\n'));
    // The form is deleted so that a later search for a loaded form of this name does not find it.
    delete form;
}

}  // namespace
