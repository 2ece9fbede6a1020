#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QUrl>
#include <memory>

#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "score-reporter/score_posting.h"
#include "score-reporter/tovo_scores_form.h"
#include "tests/score-reporter/http_recorder.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/reserved_ports.h"

using Platform::IniFile;
using TestSupport::HttpRecorder;

namespace {

const QByteArray kDocument =
    "<?xml version=\"1.0\"?>\r\n"
    "<!DOCTYPE dynamicresults SYSTEM \"http://scores.tovologger.example/dynamicresults.dtd\">\r\n"
    "<dynamicresults>\r\n\t<call>N0CALL</call>\r\n\t<club>Caf\xe9 Club</club>\r\n"
    "\t<score>1234</score>\r\n</dynamicresults>\r\n";
const QByteArray kStop = "<TovoReportingProgram><stopprogram></stopprogram></TovoReportingProgram>";

quint16 FreeUdpPort() { return TestSupport::ReservedPort(); }

class ScoresFormTest : public TestSupport::ProgramStateTest {
protected:
    // A form on its own settings file; the upload timer is driven by hand.
    std::unique_ptr<TovoScoresForm> MakeForm(const QByteArray& extraSettings = {}) {
        port = FreeUdpPort();
        const QString ini = WriteDataFile(
            "Tallyfeed.ini", "[ExternalBroadcast]\nDestinationPort=" + QByteArray::number(port) +
                                 "\nDestinationIPs=127.0.0.1 192.0.2.9\nScorePostURL=" +
                                 server.Url("/postscore.aspx").toUtf8() + "\n" + extraSettings);
        auto form = std::make_unique<TovoScoresForm>(ini);
        EXPECT_TRUE(form->UploadTimer.isActive());
        EXPECT_EQ(form->UploadTimer.interval(), 1000);
        form->UploadTimer.stop();
        return form;
    }

    void Send(const QByteArray& datagram) {
        QUdpSocket sender;
        sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }

    QString Setting(const QString& section, const QString& key) {
        return IniFile::ReadValue(DataFile("Tallyfeed.ini"), section, key, "<absent>");
    }

    // The document the service receives, decoded from the form body.
    static QByteArray Posted(const TestSupport::RecordedRequest& r) {
        EXPECT_TRUE(r.body.startsWith("xml=")) << r.body.toStdString();
        return QByteArray::fromPercentEncoding(r.body.mid(4));
    }

    HttpRecorder server;
    quint16 port = 0;
};

TEST_F(ScoresFormTest, DatagramFromLoopbackIsPostedOnTheCountdown) {
    auto form = MakeForm("UpdateTime=10\n");
    ASSERT_TRUE(form->IsListening());
    EXPECT_EQ(form->windowTitle(), "Tallyfeeder");
    EXPECT_TRUE(form->IsSending()) << "automatic posting is on by default";
    EXPECT_EQ(form->btnRun->text(), "Stop Send");

    Send(kDocument);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->LastScoreXml().isEmpty(); }, 5000));
    EXPECT_EQ(form->LastScoreXml().toLatin1(), kDocument);

    form->UploadTimer_Timer();  // the first tick after start posts
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InetStateLabel->text() == "Response Completed"; }, 5000))
        << form->InetStateLabel->text().toStdString();
    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_EQ(r.requestLine, "POST /postscore.aspx HTTP/1.1");
    EXPECT_EQ(r.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Posted(r), kDocument.mid(kDocument.indexOf("<dynamicresults>")));
    EXPECT_TRUE(r.body.contains("Caf%E9%20Club"));
    EXPECT_EQ(form->LastResponse(), "Score received");
    EXPECT_EQ(form->Countdown(), 600);

    form->UploadTimer_Timer();
    EXPECT_EQ(form->Countdown(), 599);
    EXPECT_EQ(form->CountdownLabel->text(), "599");
    QTest::qWait(50);
    EXPECT_EQ(server.requests.size(), 1) << "nothing is posted before the countdown runs out";
}

TEST_F(ScoresFormTest, IgnoresForeignSendersAndMalformedScores) {
    auto form = MakeForm();
    form->show();
    auto datagram = [](const QByteArray& data, const char* from) {
        QNetworkDatagram d(data);
        d.setSender(QHostAddress(from), 12060);
        return d;
    };
    const QByteArray other = kDocument;
    QByteArray changed = kDocument;
    changed.replace("1234", "5678");

    form->ReceiveDatagram(datagram(kDocument, "192.0.2.7"));
    EXPECT_TRUE(form->LastScoreXml().isEmpty()) << "a host that is not configured";
    form->ReceiveDatagram(datagram(kDocument, "192.0.2.9"));
    EXPECT_EQ(form->LastScoreXml().toLatin1(), kDocument) << "a configured host";

    const QByteArray ignored[] = {
        "<contactinfo><call>K1ABC</call></contactinfo>",
        "<dynamicresults><score>9</score>",
        "<dynamicresults><club>A&B</club></dynamicresults>",
        "<appinfo><dbname>dynamicresults.db</dbname></appinfo>",
    };
    for (const QByteArray& d : ignored) {
        form->ReceiveDatagram(datagram(d, "127.0.0.1"));
        EXPECT_EQ(form->LastScoreXml().toLatin1(), kDocument) << d.toStdString();
    }
    form->ReceiveDatagram(datagram(changed, "127.0.0.1"));
    EXPECT_EQ(form->LastScoreXml().toLatin1(), changed);

    form->ReceiveDatagram(datagram(kStop, "192.0.2.7"));
    EXPECT_TRUE(form->isVisible()) << "a stop from a foreign host is ignored";
}

TEST_F(ScoresFormTest, StopDatagramSavesThePlacementAndCloses) {
    auto form = MakeForm("[TovoScoresForm]\nLeft=1500\nTop=3000\nWidth=6000\nHeight=2250\n");
    EXPECT_EQ(form->pos(), QPoint(100, 200));
    form->show();
    form->move(40, 60);
    form->resize(480, 200);
    const QSize outer = form->frameGeometry().size();
    ASSERT_TRUE(form->IsSending());

    Send(kStop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    EXPECT_FALSE(form->IsListening());
    EXPECT_EQ(Setting("TovoScoresForm", "Left"), "600");
    EXPECT_EQ(Setting("TovoScoresForm", "Top"), "900");
    EXPECT_EQ(Setting("TovoScoresForm", "Width"), QString::number(outer.width() * 15));
    EXPECT_EQ(Setting("TovoScoresForm", "Height"), QString::number(outer.height() * 15));
    EXPECT_EQ(Setting("TovoScoresForm", "WindowState"), "0");
}

TEST_F(ScoresFormTest, SendScoreTogglesOrPostsByUpdateTime) {
    {
        auto form = MakeForm("UpdateTime=10\nWasSendRunning=False\n");
        EXPECT_FALSE(form->IsSending());
        EXPECT_EQ(form->btnRun->text(), "Send Score");
        form->HandleDatagram(QString::fromLatin1(kDocument));
        QTest::mouseClick(form->btnRun, Qt::LeftButton);
        EXPECT_TRUE(form->IsSending());
        EXPECT_EQ(form->btnRun->text(), "Stop Send");
        EXPECT_EQ(Setting("ExternalBroadcast", "WasSendRunning"), "True");
        EXPECT_EQ(server.requests.size(), 0) << "turning posting on waits for the next tick";
        form->UploadTimer_Timer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
        QTest::mouseClick(form->btnRun, Qt::LeftButton);
        EXPECT_FALSE(form->IsSending());
        EXPECT_EQ(Setting("ExternalBroadcast", "WasSendRunning"), "False");
    }
    server.requests.clear();
    {
        auto form = MakeForm("UpdateTime=Manual\nWasSendRunning=True\n");
        QTest::mouseClick(form->btnRun, Qt::LeftButton);
        EXPECT_EQ(form->InetStateLabel->text(), "No Data");
        form->HandleDatagram(QString::fromLatin1(kDocument));
        QTest::mouseClick(form->btnRun, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 5000));
        EXPECT_FALSE(form->IsSending());
        EXPECT_EQ(form->btnRun->text(), "Send Score");
        EXPECT_EQ(form->CountdownLabel->text(), "Manual");
        EXPECT_EQ(Setting("ExternalBroadcast", "WasSendRunning"), "False");
    }
}

TEST_F(ScoresFormTest, CountdownReloadFallsBackToFiveMinutes) {
    struct Case { const char* updateTime; int countdown; const char* after; };
    const Case cases[] = {
        {"60", 3600, "60"}, {"2", 120, "2"}, {"Manual", 300, "5"}, {"0", 300, "5"}, {"1000", 300, "5"}, {"", 300, "5"},
    };
    for (const auto& c : cases) {
        auto form = MakeForm(QByteArray("UpdateTime=") + c.updateTime + "\n");
        form->UploadTimer_Timer();
        EXPECT_EQ(form->InetStateLabel->text(), "No Data") << c.updateTime;
        EXPECT_EQ(form->Countdown(), c.countdown) << c.updateTime;
        EXPECT_EQ(form->Settings().UpdateTime, c.after) << c.updateTime;
        EXPECT_EQ(Setting("ExternalBroadcast", "UpdateTime"), c.updateTime) << "the file keeps its value";
    }
}

TEST_F(ScoresFormTest, PostsThroughTheNamedProxy) {
    HttpRecorder proxy;
    auto form = MakeForm("UseProxy=1\nProxyAddress=127.0.0.1:" + QByteArray::number(proxy.Port()) + "\n");
    form->Settings().ScorePostURL = "http://scores.tovologger.example/postscore.aspx";
    form->HandleDatagram(QString::fromLatin1(kDocument));
    form->PostScore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.requests.size() == 1; }, 5000));
    EXPECT_EQ(proxy.requests[0].requestLine, "POST http://scores.tovologger.example/postscore.aspx HTTP/1.1");
    EXPECT_EQ(Posted(proxy.requests[0]), kDocument.mid(kDocument.indexOf("<dynamicresults>")));
    EXPECT_EQ(server.requests.size(), 0);
}

TEST_F(ScoresFormTest, FailedPostShowsErrorAndKeepsTheLastResponse) {
    auto form = MakeForm();
    form->HandleDatagram(QString::fromLatin1(kDocument));
    form->PostScore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InetStateLabel->text() == "Response Completed"; }, 5000));

    const quint16 closedPort = TestSupport::ReservedPort();
    form->Settings().ScorePostURL = QString("http://127.0.0.1:%1/postscore.aspx").arg(closedPort);
    form->PostScore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InetStateLabel->text() == "Error"; }, 5000));
    EXPECT_EQ(form->LastResponse(), "Score received");
}

TEST_F(ScoresFormTest, ShowResponseWritesTheExchangeInTheDataFolder) {
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    TestSupport::OpenedUrls opened;
    server.answer = "<html>thanks</html>";
    auto form = MakeForm();
    form->Settings().ScorePostURL = QString("http://user:secret@127.0.0.1:%1/postscore.aspx").arg(server.Port());
    form->HandleDatagram(QString::fromLatin1(kDocument));
    form->PostScore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->InetStateLabel->text() == "Response Completed"; }, 5000));

    QTest::mouseClick(form->ShowResponse, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(elsewhere.path() + "/scorereport.txt"));
    QFile report(DataFile("scorereport.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray expected = "===================Raw XML===================\r\n" + kDocument + "\r\n"
                                "===================posted===================\r\n"
                                "to:" + QString("http://user@127.0.0.1:%1/postscore.aspx").arg(server.Port()).toUtf8() +
                                "\r\n" + form->PostBody().toLatin1() + "\r\n"
                                "===================response===================\r\n<html>thanks</html>\r\n";
    EXPECT_EQ(report.readAll(), expected);
    QFile html(DataFile("scorereportresponse.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(html.readAll(), "<html>thanks</html>\r\n");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(DataFile("scorereportresponse.html")));
}

TEST_F(ScoresFormTest, GetScoresOpensOnlyWebPages) {
    TestSupport::OpenedUrls opened;
    auto form = MakeForm("ScoreReadURL=https://scores.tovologger.example/live\n");
    QTest::mouseClick(form->btnRXRun, Qt::LeftButton);
    form->Settings().ScoreReadURL = "file:///etc/passwd";
    QTest::mouseClick(form->btnRXRun, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl("https://scores.tovologger.example/live"));
}

TEST_F(ScoresFormTest, FormerServiceAddressIsReset) {
    auto form = MakeForm("ScoreReadURL=http://SCORE.tovo-logger.example/\n");
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes()[0].text.contains("reset"));
    EXPECT_EQ(form->Settings().ScorePostURL, ScorePosting::kDefaultScorePostURL);
    EXPECT_EQ(Setting("ExternalBroadcast", "ScorePostURL"), ScorePosting::kDefaultScorePostURL);
    EXPECT_EQ(Setting("ExternalBroadcast", "ScoreReadURL"), ScorePosting::kDefaultScoreReadURL);
}

TEST_F(ScoresFormTest, SaysSoWhenItCannotListen) {
    QUdpSocket holder;  // a port another program holds for itself
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress));
    const QByteArray taken = QByteArray::number(holder.localPort());
    const struct { QByteArray port; QByteArray ips; const char* reason; } cases[] = {
        {"99999", "127.0.0.1", "the port must be a number from 1 to 65534"},
        {"65535", "127.0.0.1", "the port must be a number from 1 to 65534"},
        {"0", "127.0.0.1", "the port must be a number from 1 to 65534"},
        {"-1", "127.0.0.1", "the port must be a number from 1 to 65534"},
        {"12O60", "127.0.0.1", "the port must be a number from 1 to 65534"},
        {"", "127.0.0.1", "the port must be a number from 1 to 65534"},
        {"12060", "::1", "the address \"::1\" is no IPv4 address or known host name"},
        {taken, "127.0.0.1", ""},  // the system's own reason
    };
    for (const auto& c : cases) {
        Platform::MsgBoxRecorder::Clear();
        const QByteArray settings = "[ExternalBroadcast]\nDestinationPort=" + c.port + "\nDestinationIPs=" + c.ips +
                                    "\nWasSendRunning=False\n";
        const QString ini = WriteDataFile("Tallyfeed.ini", settings);
        {
            TovoScoresForm form(ini);
            EXPECT_FALSE(form.IsListening()) << c.port.constData();
            ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u) << c.port.constData();
            const auto& box = Platform::MsgBoxRecorder::Boxes()[0];
            EXPECT_EQ(box.style, vbExclamation);
            EXPECT_EQ(box.title, "Tallyfeeder");
            EXPECT_TRUE(box.text.startsWith("Tallyfeeder cannot listen for score broadcasts on port \"" + c.port + "\""))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(c.reason)) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(ini)) << "names the file to mend";
            form.UploadTimer.stop();
        }
        EXPECT_EQ(IniFile::ReadValue(ini, "ExternalBroadcast", "DestinationPort"), QString(c.port));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), settings) << "the settings file is left as it was";
    }
    Platform::MsgBoxRecorder::Clear();
    auto form = MakeForm();
    EXPECT_TRUE(form->IsListening());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty()) << "a good port is not reported";
}

}  // namespace
