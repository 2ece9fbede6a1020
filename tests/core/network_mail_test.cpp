// Name look-ups, downloads from a web server, the documentation pages and the problem-report
// mail: against a real web server (python3 -m http.server), a real SMTP server (aiosmtpd,
// storing into a maildir) and a scripted SMTP responder of this test, all on 127.0.0.1.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include "core/globals.h"
#include "core/help_pages.h"
#include "core/network_helpers.h"
#include "windows/problem_report.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "station/station.h"
#include "core/version.h"
#include "entry/globals.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/fake_entry_window.h"
#include "tests/support/peer_skip.h"
#include "tests/support/reserved_ports.h"

namespace {

using Platform::MsgBoxRecorder;

// The message boxes shown, input boxes left out.
std::vector<Platform::RecordedBox> MessageBoxes() {
    // Each call builds a new list, so indexing it reads a snapshot. Report answers a question
    // through an input box, which is recorded as well and would upset the checks that no box was
    // shown.
    std::vector<Platform::RecordedBox> boxes;
    for (const auto& b : MsgBoxRecorder::Boxes())
        if (!b.isInput) boxes.push_back(b);
    return boxes;
}

quint16 FreePort() { return TestSupport::ReservedPort(); }

// A started process is not yet a listening one, so the port is tried until a connection succeeds.
// The limit is checked between tries, so the wait can run a little past ms. The server sees each
// successful probe as a client that connects and leaves without a word.
bool WaitForListener(quint16 port, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(200)) return true;
        QThread::msleep(50);
    }
    return false;
}

// A program of the test machine, or "" with a message for the skip.
QString Python() { return QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}); }

// Owns one server process. The destructor also runs when an ASSERT leaves the test early, so the
// server does not stay behind holding its port.
class Peer {
public:
    ~Peer() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    bool Start(const QStringList& args, quint16 port) {
        // Error output is merged into standard output, so the readAll in the ASSERT messages can
        // show why a server did not come up.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(Python(), args);
        // waitForStarted only tells that the program runs; the second condition waits until it
        // accepts connections.
        return process.waitForStarted(5000) && WaitForListener(port);
    }
    QProcess process;
};

// ---------------------------------------------------------------- names and addresses

TEST(NetworkHelpers, AddressesAndNames) {
    struct Case {
        const char* text;
        bool isAddress;
    };
    for (const Case& c : {Case{"192.168.1.10", true}, Case{"192.168.1.256", false}, Case{"192.168.1", false},
                          Case{"1.2.3.4.5", false}, Case{"a.b.c.d", false}, Case{"0.0.0.0", true}, Case{"", false}})
        EXPECT_EQ(SharedCode::IsIPAddress(QString::fromLatin1(c.text)), c.isAddress) << c.text;

    QStringList asked;
    // The resolver is program-wide and this one holds a reference to the local list, so it has to
    // be taken out before the test returns. The empty function set below does that, and the checks
    // after it use the system's look-up.
    SharedCode::SetHostResolver([&](const QString& name) {
        asked << name;
        return name == QLatin1String("station2") ? QStringLiteral("10.0.0.2") : QString();
    });
    // An address is its own answer, without a look-up.
    EXPECT_EQ(SharedCode::ResolveIPAddress(QStringLiteral("10.0.0.5")), QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(asked.isEmpty());
    // A full name that does not resolve falls back to its host part.
    EXPECT_EQ(SharedCode::ResolveIPAddress(QStringLiteral("station2.example")), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(asked, (QStringList{"station2.example", "station2"}));
    EXPECT_EQ(SharedCode::HostAddress(QStringLiteral("nowhere.example")), QString());
    SharedCode::SetHostResolver({});

    // The system's own look-up and interfaces.
    EXPECT_EQ(SharedCode::HostAddress(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(TovoLoggerCommon::LocalIPAddresses().contains(QStringLiteral("127.0.0.1")));
    // The address goes in as four raw bytes. The length 4 is given explicitly because the second
    // byte is zero and would otherwise end the text; 0x7f is 127.
    EXPECT_EQ(SharedCode::DottedAddress(QString::fromLatin1("\x7f\x00\x00\x01", 4)), QStringLiteral("127.0.0.1"));
}

// ---------------------------------------------------------------- downloads and help pages

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        MsgBoxRecorder::Clear();
        if (Python().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "python3 is missing";
        // The port comes first, as the server's arguments and the base address are both built from
        // it.
        port = FreePort();
        QByteArray big(5000, '\0');
        // 7 has no common factor with 256, so each byte value occurs, NUL and line ends included.
        // A download that treated the data as text would not compare equal.
        for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7 + 3);
        Write(QStringLiteral("file5000.bin"), big);
        ASSERT_TRUE(server.Start({QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                                  QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                                  site.path()},
                                 port))
            << server.process.readAll().toStdString();
        base = QStringLiteral("http://127.0.0.1:%1").arg(port);
        CommonWithVemb::SetGalleryAddress(base + QStringLiteral("/downloads"));
        // The recorder takes the place of opening anything on the desktop. It captures this
        // fixture, so TearDown must remove it before the fixture is gone.
        TovoLoggerCommon::SetShellOpenRecorder([this](const QUrl& url) { opened << url; });
    }
    void TearDown() override {
        CommonWithVemb::SetGalleryAddress(QString());
        TovoLoggerCommon::SetShellOpenRecorder({});
        MsgBoxRecorder::Clear();
    }
    void Write(const QString& name, const QByteArray& bytes) {
        // Names such as downloads/RevisionHistory.htm need their folder first. An ASSERT in this
        // helper leaves only the helper; the calling test goes on.
        QDir(site.path()).mkpath(QFileInfo(site.filePath(name)).path());
        QFile f(site.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        // The marker keeps a file that cannot be opened distinct from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Members are destroyed in reverse order, so the server, declared after the folders, is
    // stopped before the folder it serves is removed.
    QTemporaryDir site, target;
    Peer server;
    quint16 port = 0;
    QString base;
    QList<QUrl> opened;
};

TEST_F(WebTest, DownloadsInBlocksAndRefusesFailedRequests) {
    QList<std::int64_t> progress;
    const QString path = target.filePath(QStringLiteral("got.bin"));
    QString error;
    SharedCode::DownloadUrl(base + QStringLiteral("/file5000.bin"), path, &error,
                            [&](std::int64_t total) { progress << total; });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The callback gets running totals, not block sizes: two blocks of 2048 bytes, then the
    // remaining 904.
    EXPECT_EQ(progress, (QList<std::int64_t>{2048, 4096, 5000}));
    EXPECT_EQ(Read(path), Read(site.filePath(QStringLiteral("file5000.bin"))));

    // A missing resource writes nothing and says so; an existing file stays as it was.
    const QString kept = target.filePath(QStringLiteral("kept.bin"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // One target does not exist and the other does. Opening the target before the server's status
    // is known would create the first and empty the second, so both cases are needed. The progress
    // list is cleared because the earlier download filled it.
    for (const QString& file : {target.filePath(QStringLiteral("new.bin")), kept}) {
        progress.clear();
        SharedCode::DownloadUrl(base + QStringLiteral("/nothing-here"), file, &error,
                                [&](std::int64_t total) { progress << total; });
        EXPECT_TRUE(error.contains(QStringLiteral("404"))) << error.toStdString();
        EXPECT_TRUE(progress.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("new.bin"))));
    EXPECT_EQ(Read(kept), QByteArray("old"));
    // The two files are got.bin and kept.bin. Hidden files are counted as well, so a temporary
    // file with a leading dot would be noticed.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary file was left";

    // Without a path the text comes back; nobody listening gives "" and a reason.
    Write(QStringLiteral("page.htm"), "hello page");
    EXPECT_EQ(SharedCode::DownloadUrl(base + QStringLiteral("/page.htm"), QString(), &error, [](std::int64_t) {}),
              QStringLiteral("hello page"));
    // Nothing listens on a freshly reserved port, so the connection is refused and no HTTP status
    // exists; the error text must be filled all the same.
    EXPECT_EQ(SharedCode::DownloadUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(FreePort()), QString(), &error,
                                      [](std::int64_t) {}),
              QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(WebTest, FindsAndDownloadsTheLatestReleaseWithoutRunningIt) {
    Write(QStringLiteral("downloads/RevisionHistory.htm"),
          "<html><a href=\"x\">TovoSetup_2_4_1.zip</a> older: TovoSetup_2_3.zip</html>");
    Write(QStringLiteral("downloads/TovoSetup_2_4_1.zip"), "PK release");
    // The name is taken from the page's text: the link's own target is just "x".
    EXPECT_EQ(CommonWithVemb::FindLatestVersionFile(), QStringLiteral("TovoSetup_2_4_1.zip"));

    QTemporaryDir data;
    // Sends the download to a temporary folder. The variable belongs to the whole process and has
    // to be removed again, as the folder disappears at the end of the test.
    qputenv("TOVO_LOGGER_HOME", data.path().toLocal8Bit());
    CommonWithVemb::DownloadLatestVersion();
    EXPECT_EQ(Read(data.filePath(QStringLiteral("TovoSetup_2_4_1.zip"))), QByteArray("PK release"));
    // The folder is shown, the download itself is not opened.
    ASSERT_EQ(opened.size(), 1);
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(opened[0].toLocalFile()).canonicalPath(), QDir(data.path()).canonicalPath());
    EXPECT_TRUE(MessageBoxes().empty());
    qunsetenv("TOVO_LOGGER_HOME");

    // No "zip" within 30 characters of the name, or no page at all: one box each.
    Write(QStringLiteral("downloads/RevisionHistory.htm"), "TovoSetup of the year two thousand and twenty.zip");
    // In this page "zip" starts 46 characters after the start of the name, or 37 after its end, so
    // it is too far away by either count.
    EXPECT_EQ(CommonWithVemb::FindLatestVersionFile(), QString());
    CommonWithVemb::SetGalleryAddress(base + QStringLiteral("/missing"));
    EXPECT_EQ(CommonWithVemb::FindLatestVersionFile(), QString());
    // One box comes from the page without a usable name, the other from the missing page.
    ASSERT_EQ(MessageBoxes().size(), 2u);
    for (const auto& box : MessageBoxes()) {
        EXPECT_EQ(box.text, QStringLiteral("Latest version not found"));
        EXPECT_EQ(box.title, QStringLiteral("Not found"));
    }
}

TEST(HelpPages, ContextNumbersOpenTheirPages) {
    QList<QUrl> opened;
    TovoLoggerCommon::SetShellOpenRecorder([&](const QUrl& url) { opened << url; });
    const QString site = CommonWithVemb::kProgramWebSite;
    const QMap<int, QString> pages = {
        {1, "Entry+Window"}, {5, "Log+Window"}, {11, "The+Contest+Setup+Dialog"}, {13, "Configurer+Window"},
        {16, "Key+Assignments+%28Keyboard+Shortcuts%29"}, {17, "Visual+Dupesheet+Window"}};
    // Each number must open exactly one page. 14 leads to the web site itself; the numbers listed
    // in pages are compared in full, the rest only by the start of their address.
    for (int n = 1; n <= 17; ++n) {
        opened.clear();
        TovoLoggerCommon::ShowHelpPage(n);
        ASSERT_EQ(opened.size(), 1);
        // The fully encoded form keeps %28 and %29 as they are; a decoded form could show
        // parentheses and fail the comparison.
        const QString url = opened[0].toString(QUrl::FullyEncoded);
        if (n == 14) {
            EXPECT_EQ(url, site);
        } else {
            EXPECT_TRUE(url.startsWith(site + QStringLiteral("help?page="))) << n;
            if (pages.contains(n)) {
                EXPECT_EQ(url, site + QStringLiteral("help?page=") + pages[n]);
            }
        }
    }
    EXPECT_EQ(TovoLoggerCommon::HelpPageAddress(99), site);

    // -1: the page of the active window.
    QWidget window;
    TovoLoggerCommon::SetHelpContext(&window, 5);
    window.show();
    window.activateWindow();
    // Activation is granted by the window system some time after the request. Asking for page -1
    // before that would find no active window, or a different one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    opened.clear();
    TovoLoggerCommon::ShowHelpPage(-1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), site + QStringLiteral("help?page=Log+Window"));
    // The recorder holds a reference to the local list and must not outlive it.
    TovoLoggerCommon::SetShellOpenRecorder({});
}

// ---------------------------------------------------------------- the problem report

class MailTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        MsgBoxRecorder::Clear();
        // 0 does not mean giving up at once: the test against the real server runs with it and
        // still gets its replies. It is set here and in TearDown so that the 400 ms of the
        // scripted cases does not carry over.
        TovoLoggerCommon::SetSmtpReplyTimeout(0);
        ini = home.filePath(QStringLiteral("Tovo Logger.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\r\nOperator=DL1ABC\r\n");
        f.close();
        savedIni = gIniFilePath;
        gIniFilePath = ini;
        // The defaults have to be in the data folder before LoadDefaultSettings looks for them.
        // The source path comes from TOVO_SOURCE_DIR, which the test run must set.
        QFile::copy(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data/Default Settings.txt"),
                    DataFile(TovoLoggerCommon::kDefaultSettingsFileName));
        TovoLoggerCommon::LoadDefaultSettings();
        station.SetMyCall(QStringLiteral("DL1ABC"));
        gStation = &station;
        gEntryWindow1 = &window;
    }
    void TearDown() override {
        // Both globals point at members of this fixture and are cleared before those are
        // destroyed. The base class comes last, mirroring SetUp.
        gStation = nullptr;
        gEntryWindow1 = nullptr;
        gIniFilePath = savedIni;
        TovoLoggerCommon::SetSmtpReplyTimeout(0);
        MsgBoxRecorder::Clear();
        LogDatabaseTest::TearDown();
    }
    // The three questions of the command, answered.
    void Report(const QString& server, const QString& description) {
        // The two addresses are supplied as saved settings and the description as a queued input.
        // The input must be queued before the command runs, since the box is answered from the
        // queue.
        CommonWithVemb::SaveSetting(QStringLiteral("emailAddress"), QStringLiteral("op@example.org"));
        CommonWithVemb::SaveSetting(QStringLiteral("smtpAddress"), server);
        MsgBoxRecorder::QueueInput(description);
        TovoLoggerCommon::EmailProblemReport(QString());
    }

    QTemporaryDir home;
    QString ini, savedIni;
    Station station;
    TestSupport::StatusWindow window;
};

TEST_F(MailTest, AReportReachesARealServerWhole) {
    if (Python().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "python3 is missing";
    QProcess probe;
    probe.start(Python(), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    // The import ends with a non-zero exit code when the module is not installed. A probe that
    // does not finish within ten seconds is treated the same way and skips the test.
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        TOVO_SKIP_WITHOUT_PEER() << "aiosmtpd is missing (scripts/install-deps installs python3-aiosmtpd)";
    const QString maildir = home.filePath(QStringLiteral("maildir"));
    const quint16 port = FreePort();
    Peer smtp;
    // The Mailbox handler stores each message as a file under maildir. The option -n keeps
    // aiosmtpd from trying to switch to another user, which needs special rights.
    ASSERT_TRUE(smtp.Start({QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                            QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-c"),
                            QStringLiteral("aiosmtpd.handlers.Mailbox"), maildir},
                           port))
        << smtp.process.readAll().toStdString();

    // Lines that would end or bend the message if sent as they are.
    Report(QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("It stopped.\r\n.\r\n.x after a dot\r\nend"));
    EXPECT_TRUE(MessageBoxes().empty()) << MessageBoxes()[0].text.toStdString();
    EXPECT_EQ(window.text, QStringLiteral("Mail Sent"));

    // A maildir puts fully delivered messages into "new", so a half-written one is not picked up
    // here.
    QDir newMail(maildir + QStringLiteral("/new"));
    const QStringList files = newMail.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile f(newMail.filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The added first line end lets the search below find "From:" at the very start of the mail.
    // Line ends are reduced to LF so that the comparisons do not depend on how the server stored
    // them.
    const QString mail =
        QLatin1Char('\n') + QString::fromLatin1(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Headers in their order, the date with the computer's own offset.
    const QStringList order = {QStringLiteral("From: \"DL1ABC - "), QStringLiteral("Date: "),
                               QStringLiteral("X-Mailer: Tovo Logger"),
                               QStringLiteral("To: ") + TovoLoggerCommon::kSupportMailbox, QStringLiteral("Subject: ")};
    // A missing header gives -1, which is not greater than any earlier position or this start
    // value, so absence fails the same check as wrong order.
    qsizetype at = -1;
    for (const QString& h : order) {
        const qsizetype next = mail.indexOf(QLatin1Char('\n') + h);
        EXPECT_GT(next, at) << h.toStdString();
        at = next;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // Only the first 12 characters are compared, because the clock has moved on since the mail was
    // built.
    EXPECT_TRUE(mail.contains(QStringLiteral("Date: ") + TovoLoggerCommon::MailDateText(now).left(12)));
    // Seconds become minutes, and the sign is printed apart from the digits. An offset of -12600 s
    // is -210 minutes and gives -0330; without qAbs the minus would appear again in front of the
    // hours and minutes.
    const int offset = now.offsetFromUtc() / 60;
    EXPECT_TRUE(mail.contains(QString::asprintf(" %c%02d%02d\n", offset < 0 ? '-' : '+', qAbs(offset) / 60,
                                                qAbs(offset) % 60)));
    // The text must arrive as typed. On the way a leading dot is doubled by SmtpData and the
    // receiving server takes one away again, so the line with a single dot does not end the
    // message.
    EXPECT_TRUE(mail.contains(QStringLiteral("\nIt stopped.\n.\n.x after a dot\nend\n"))) << mail.toStdString();
    EXPECT_TRUE(mail.contains(QStringLiteral("Operating System: ")));
    // IniFileText puts a lone CR after the path. SmtpData turns it into CR LF, and the replacement
    // above makes it the line end expected here.
    EXPECT_TRUE(mail.contains(ini + QStringLiteral("\n[Settings]\nOperator=DL1ABC")));
    EXPECT_TRUE(mail.contains(QStringLiteral("Packet Spots in PacketSpotManager: ")));
}

// A scripted SMTP peer: greets, then answers each command by its first word.
class Responder : public QObject {
public:
    explicit Responder(QMap<QString, QByteArray> script, QByteArray greeting = "220 ready\r\n")
        : m_script(std::move(script)), m_greeting(std::move(greeting)) {
        // Port 0 lets the system choose a free one, which Address reads back. The responder lives
        // in the test's own thread, so it answers only while that thread processes events during
        // the mail command.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            // An empty greeting plays a server that accepts the connection and then stays silent.
            if (!m_greeting.isEmpty()) s->write(m_greeting);
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                m_buffer += s->readAll();
                qsizetype end;
                // One read may bring part of a command or several at once. Complete lines are cut
                // off the front and an unfinished rest stays in the buffer for the next read.
                while ((end = m_buffer.indexOf("\r\n")) >= 0) {
                    const QByteArray line = m_buffer.left(end);
                    m_buffer.remove(0, end + 2);
                    if (m_inData) {
                        // Inside the mail text lines are swallowed without a reply. Only a line
                        // that is exactly one dot ends it, so a doubled dot from the text does
                        // not, and the answer is looked up under ".".
                        if (line == ".") m_inData = false; else continue;
                        s->write(m_script.value(QStringLiteral("."), "250 queued\r\n"));
                        continue;
                    }
                    // "MAIL FROM:<a@b>" becomes "mail", so the keys of a script must be in lower
                    // case. A command without an entry is answered with 250 ok.
                    const QString verb = QString::fromLatin1(line.split(' ').value(0)).toLower();
                    commands << verb;
                    if (verb == QLatin1String("data")) m_inData = true;
                    s->write(m_script.value(verb, "250 ok\r\n"));
                }
            });
        });
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QStringList commands;

private:
    QTcpServer m_server;
    QMap<QString, QByteArray> m_script;
    QByteArray m_greeting;
    QByteArray m_buffer;
    bool m_inData = false;
};

TEST_F(MailTest, RefusedOrMissingRepliesEndTheDialogueWithoutMailSent) {
    struct Case {
        const char* what;
        QMap<QString, QByteArray> script;
        QByteArray greeting;
        const char* box;  // start of the box text; "" = no box
        bool sent;
    };
    // The first case scripts "data" because a server must answer it with 354, which the default
    // 250 does not provide. The others stop earlier. 450 is reported as transient and 550 as
    // permanent, each with the server's own line behind it.
    const QList<Case> cases = {
        {"a 250- HELO reply is taken", {{"helo", "250-first line\r\n250 last\r\n"}, {"data", "354 go\r\n"}, {"quit", "221 bye\r\n"}},
         "220 ready\r\n", "", true},
        {"550 to RCPT", {{"rcpt", "550 no such user\r\n"}}, "220 ready\r\n",
         "SMTP service error: 550 permanent error.\r\nServer said: 550 no such user", false},
        {"450 to MAIL", {{"mail", "450 try later\r\n"}}, "220 ready\r\n",
         "SMTP service error: 450 transient error.\r\nServer said: 450 try later", false},
        {"silence", {}, "", "SMTP service error, timed out while waiting for response", false},
        {"a wrong greeting", {}, "500 go away\r\n",
         "SMTP service error, impromper response code. Code should have been: 220 Code recieved: 500 go away", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgBoxRecorder::Clear();
        window.text.clear();
        // A short limit keeps the silent case from waiting long; the other peers answer well
        // before it.
        TovoLoggerCommon::SetSmtpReplyTimeout(400);
        // A new responder for each case starts with an empty buffer and outside the data phase,
        // whatever the case before left behind.
        Responder peer(c.script, c.greeting);
        Report(peer.Address(), QStringLiteral("help"));
        if (QString::fromLatin1(c.box).isEmpty()) {
            EXPECT_TRUE(MessageBoxes().empty());
            // The complete dialogue, each command once and in this order. A two-line HELO reply
            // must not cause a repeated or skipped command.
            EXPECT_EQ(peer.commands, (QStringList{"helo", "mail", "rcpt", "data", "quit"}));
        } else {
            ASSERT_EQ(MessageBoxes().size(), 1u);
            // The box shows the reply as it came, line end included.
            EXPECT_EQ(MessageBoxes()[0].text.trimmed(), QString::fromLatin1(c.box));
            EXPECT_EQ(MessageBoxes()[0].title, QStringLiteral("Mail Error"));
        }
        EXPECT_EQ(window.text, c.sent ? QStringLiteral("Mail Sent") : QStringLiteral("Mail not sent"));
        // MailSocket is shared between reports, so it has to be closed after a failure too, or the
        // next case would start on an old connection.
        EXPECT_EQ(TovoLoggerCommon::MailSocket().state(), QAbstractSocket::UnconnectedState);
    }
}

TEST_F(MailTest, QuestionsSenderAndIniText) {
    // A cancelled question ends the command without a word.
    CommonWithVemb::SaveSetting(QStringLiteral("emailAddress"), QString());
    // With no saved address the command has to ask, and an empty answer counts as cancelling. The
    // single box recorded shows that no further question follows.
    MsgBoxRecorder::QueueInput(QString());
    TovoLoggerCommon::EmailProblemReport(QString());
    EXPECT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].isInput);
    EXPECT_TRUE(window.text.isEmpty());

    // No station yet: "Unknown Call " and no subject.
    gStation = nullptr;
    const QStringList pieces = TovoLoggerCommon::ProblemReportPieces(
        QStringLiteral("Unknown Call "), QStringLiteral("a@b"), QStringLiteral("c@d"), QString(), QStringLiteral("x"),
        QDateTime::currentDateTime());
    EXPECT_TRUE(pieces[0].startsWith(QStringLiteral("From: \"Unknown Call \" <a@b>\r\n")));
    // An empty subject still gets its header line. The blank line after it separates the headers
    // from the text, and another one follows the text.
    EXPECT_TRUE(pieces[0].contains(QStringLiteral("\r\nSubject: \r\n\r\nx\r\n\r\n")));
    EXPECT_TRUE(pieces[6].startsWith(QStringLiteral("RAM: ")));
    gStation = &station;

    // The ini text is cut at 500,000 characters; a missing file gives its box and the path.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(600000, 'a'));
    f.close();
    // The result is the path, one CR and the first 500,000 of the 600,000 characters.
    EXPECT_EQ(TovoLoggerCommon::IniFileText().size(), ini.size() + 1 + 500000);
    QFile::remove(ini);
    // Path and CR are returned even without a file, so a report can still be put together.
    EXPECT_EQ(TovoLoggerCommon::IniFileText(), ini + QLatin1Char('\r'));
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes().back().text, ini + QStringLiteral(" not found."));

    // The data phase: line ends made CR LF, leading dots doubled.
    EXPECT_EQ(TovoLoggerCommon::SmtpData(QStringLiteral(".a\r\nb\n.\rc")), QByteArray("..a\r\nb\r\n..\r\nc"));
    // The value depends on the machine, so only its sign can be checked.
    EXPECT_GT(SharedCode::ProcessorSpeedPercent(), 0.0f);
}

}  // namespace
