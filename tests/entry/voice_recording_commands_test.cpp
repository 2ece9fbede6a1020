// Recording voice messages and contacts from the entry window into the program's own audio
// control, whose sound system is the in-memory fake: the keys and the menu, the files and
// folders they write, the free-space rule, and the names of recorded contacts.

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtEndian>

#include "audio-control/fake_audio.h"
#include "audio-control/tovo_v5_wave.h"
#include "core/help_pages.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "logdb/log_tool_services.h"
#include "messages/voice_recording.h"
#include "platform/data_folder.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using TovoV5WAVELib::FakeAudioBackend;
namespace VK = Platform::VK;
// Records made-up sound through the entry window's keys, menu item and stop button, and compares
// the wave files byte for byte with what was fed in. A test puts a message on a key, starts a
// recording, feeds the fake microphone with Speak, ends the recording and waits for the save
// before it reads the file. The last two tests make no recording: they check the MP3 names of
// contacts and the opening of a key's wave file.
constexpr int kCtrlShift = Platform::kShiftMask | Platform::kCtrlMask;

// The fixture shares the fake backend with the audio control, so a test can feed input and count
// device openings while the control records.
class VoiceRecordingTest : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        backend = std::make_shared<FakeAudioBackend>();
        // The fake becomes the default before the base set-up runs, so that a control built from
        // then on finds it. The tear-down goes the other way round and drops the default after the
        // base fixture is gone.
        TovoV5WAVELib::SetDefaultAudioSystem(backend, std::make_shared<TovoV5WAVELib::UnavailableMixer>());
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        OpenLog("CQWWSSB");
        VoiceRecording::Install();
        ASSERT_NE(gWaveControl, nullptr) << "the hidden main window's control";
    }
    void TearDown() override {
        // The free-space source is a global that outlives the test, so an empty function takes the
        // place of any fixed answer a test has set.
        VoiceRecording::SetFreeBytesSource({});
        gLogToolServices = nullptr;
        RoadTest::TearDown();
        TovoV5WAVELib::SetDefaultAudioSystem(nullptr, nullptr);
    }
    // Keys count from 1 and buttons from 0: key 3 (F3, code F1 + 2) has its message in the Tag of
    // sendBtn[2].
    void SetKey(int keyNr, const QString& message) { w->sendBtn[size_t(keyNr - 1)]->setProperty("Tag", message); }
    void Key(int code, int shift) { w->Form_KeyDown(code, shift); }
    QString Status() const { return w->StatusPanels[0]->text(); }
    // Sound at the fake microphone, taken by the running recording.
    QByteArray Speak(int frames) {
        QByteArray pcm(frames * 2, Qt::Uninitialized);
        // A sawtooth of 16-bit little-endian samples between -10000 and 9999: frame 0 is -10000,
        // frame 1 is -9963, and frame 541 wraps to -9983. Lost or shifted samples therefore show
        // up in a comparison.
        for (int i = 0; i < frames; ++i) qToLittleEndian<qint16>(qint16((i * 37) % 20000 - 10000), pcm.data() + 2 * i);
        backend->FeedInput(pcm);
        // Without this wait, a stop right after the call could cut off sound that the recording
        // has not taken yet.
        EXPECT_TRUE(backend->WaitInputTaken(5000));
        return pcm;
    }
    static QByteArray WaveData(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        // The samples start after a 44-byte wave header. A file that cannot be opened gives an
        // empty array, which no comparison here expects.
        return f.readAll().mid(44);
    }
    static bool PollFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The condition is asked once more after the loop, so a change made by the last round of
        // events still counts.
        return done();
    }

    std::shared_ptr<FakeAudioBackend> backend;
};

TEST_F(VoiceRecordingTest, CtrlShiftFKeyRecordsTheMessagesFileAndAnyFKeyEndsIt) {
    // The message names the file; marks and logging macros are no part of the name, and a
    // folder named in it is made in the data folder first.
    SetKey(1, QStringLiteral(" sub/name.wav ! {LOG}"));
    Key(VK::F1, kCtrlShift);
    EXPECT_EQ(Status(), "Recording Started: sub/name.wav");
    EXPECT_EQ(w->RecordingKeyNr, 1);
    EXPECT_TRUE(QFileInfo(Platform::DataFolder() + "/sub").isDir());
    const TovoV5WAVELib::PcmFormat format = backend->LastFormat(true);
    EXPECT_EQ(format.samplesPerSecond, 22050);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(gWaveControl->RecordMaxLengthSeconds(), 60);
    // 22050 frames are one second at the checked rate, or 44100 bytes, far below the limit of 60
    // seconds.
    const QByteArray spoken = Speak(22050);

    // Another key's Ctrl+Shift ends it: the key is not compared.
    Key(VK::F1 + 4, kCtrlShift);
    EXPECT_EQ(Status(), "Recording saved in sub/name.wav");
    EXPECT_EQ(w->RecordingKeyNr, 0);
    // The status already says saved while the file may still be being written, so the file is read
    // only after this wait.
    ASSERT_TRUE(gWaveControl->WaitForSaves(5000));
    const QString file = Platform::DataFolder() + "/sub/name.wav";
    EXPECT_EQ(WaveData(file), spoken);
    // An outside tool reads the rate, sample size and channel count from the header, which
    // WaveData skips. If the tool is absent the test fails rather than skips.
    if (const QString soxi = QStandardPaths::findExecutable("soxi"); !soxi.isEmpty()) {
        QProcess p;
        p.start(soxi, {"-r", file});
        p.waitForFinished(5000);
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "22050");
        p.start(soxi, {"-b", file});
        p.waitForFinished(5000);
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "16");
        p.start(soxi, {"-c", file});
        p.waitForFinished(5000);
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "1");
    } else {
        ADD_FAILURE() << "soxi (package sox) is not installed";
    }
}

TEST_F(VoiceRecordingTest, NamesTheMessageGivesAndEscOrTheStopButtonEndIt) {
    const struct {
        const char* message;
        const char* name;    // as shown; "" for a refused name
        const char* folder;  // made in the data folder
    } cases[] = {
        {"CQ.wav", "CQ.wav", ""},
        {"calls\\k1.wav", "calls/k1.wav", "calls"},   // "\" as the old files write it
        {"./dot/x.wav #", "./dot/x.wav", "dot"},
        {"!", "", ""},                                 // only marks: nothing to record into
        {" # @ {FORCELOG} ", "", ""},
    };
    bool byEsc = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SetKey(3, QString::fromLatin1(c.message));
        // The count is taken before the key press, so a refused name can be shown to leave the
        // input device unopened.
        const int opened = backend->OpenCount(true);
        Key(VK::F1 + 2, kCtrlShift);
        if (!*c.name) {
            EXPECT_EQ(Status(), "Invalid recording filename, abort");
            EXPECT_EQ(w->RecordingKeyNr, 0);
            EXPECT_EQ(backend->OpenCount(true), opened);
            continue;
        }
        EXPECT_EQ(Status(), QStringLiteral("Recording Started: ") + c.name);
        if (*c.folder) EXPECT_TRUE(QFileInfo(Platform::DataFolder() + "/" + c.folder).isDir());
        Speak(512);
        if (byEsc)
            Key(VK::Escape, 0);
        else
            w->btn_stop_Click();
        // Only accepted names reach this flip, so the three recordings end by Esc, the stop button
        // and Esc.
        byEsc = !byEsc;
        EXPECT_EQ(Status(), QStringLiteral("Recording saved in ") + c.name);
        EXPECT_EQ(w->RecordingKeyNr, 0);
        ASSERT_TRUE(gWaveControl->WaitForSaves(5000));
        // 512 frames of two bytes each make 1024 bytes.
        EXPECT_EQ(WaveData(QDir(Platform::DataFolder()).absoluteFilePath(c.name)).size(), 1024);
    }
}

TEST_F(VoiceRecordingTest, ASaveThatFailsIsShownWithTheFileAndLogged) {
    SetKey(2, QStringLiteral("gone/late.wav"));
    Key(VK::F1 + 1, kCtrlShift);
    Speak(256);
    // The folder was made when the recording started; removing it now makes the later save fail
    // although the stop itself succeeds.
    ASSERT_TRUE(QDir(Platform::DataFolder() + "/gone").removeRecursively());
    Key(VK::Escape, 0);
    EXPECT_EQ(Status(), "Recording saved in gone/late.wav");  // the control's stop went well
    // The failure arrives after the stop has returned, so events must run until it replaces the
    // saved message.
    ASSERT_TRUE(PollFor([&] { return Status() == "FileSaveError: gone/late.wav"; })) << Status().toStdString();
    QFile log(Platform::DataFolder() + "/ErrorLog.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("FileSaveError: gone/late.wav"));
}

TEST_F(VoiceRecordingTest, RecordQSOsRecordsIntoTheContestFolderAndKeepsTheContactUnderItsName) {
    QAction* item = w->MenuItem("mnu_RecordQSOs");
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(gRecordQSOs);
    // The default passed in is the opposite of the expected value, so a setting that was not
    // stored fails the check. The same holds for the check after switching off.
    EXPECT_EQ(CommonWithVemb::GetSetting("Record QSOs", "False"), "True");
    EXPECT_EQ(Status(), "Recording QSOs is On");
    const QString folder = SharedCode::ContestWavFolder();
    EXPECT_EQ(folder, Platform::DataFolder() + "/CQWWSSB/");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The contact's name is not known yet, so the sound goes under a temporary name until the
    // contact is finished.
    EXPECT_EQ(gWaveControl->RecordFileName(), folder + "temp.wav");
    const QByteArray spoken = Speak(4000);

    w->CallSign->setText("K1/ABC");
    const auto contact = gStation->CurrentContact(1);
    ASSERT_NE(contact, nullptr);
    contact->SetTimestamp(QDateTime(QDate(2014, 9, 1), QTime(13, 5, 9), Qt::UTC));
    contact->SetCallSign("K1/ABC");
    w->StopRecording(true);
    ASSERT_TRUE(gWaveControl->WaitForSaves(5000));
    // The slash of the call becomes a tilde, and 13:05:09 on 1 September 2014 becomes the time
    // followed by month, day and two-digit year.
    const QString name = folder + "K1~ABC 13 05 09 - 09-01-14.wav";
    EXPECT_EQ(SharedCode::ContactWavName(contact->Timestamp(), "K1/ABC"), name);
    EXPECT_EQ(LogTools().ContactWavName(contact->Timestamp(), "K1/ABC"), name) << "the edit dialog's renames";
    EXPECT_EQ(WaveData(name), spoken);

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(gRecordQSOs);
    EXPECT_EQ(CommonWithVemb::GetSetting("Record QSOs", "True"), "False");
    EXPECT_EQ(Status(), "Recording QSOs is Off");
}

TEST_F(VoiceRecordingTest, FewerThanFortyMillionFreeBytesRefuseTheContactRecording) {
    QAction* item = w->MenuItem("mnu_RecordQSOs");
    // The limit itself is enough: one byte less is refused, exactly the limit is accepted.
    for (qint64 free : {VoiceRecording::kMinimumFreeBytes - 1, VoiceRecording::kMinimumFreeBytes}) {
        SCOPED_TRACE(free);
        Platform::MsgBoxRecorder::Clear();
        // The value is captured by copy, because the stored function outlives this pass of the
        // loop.
        VoiceRecording::SetFreeBytesSource([free](const QString&) { return free; });
        const int opened = backend->OpenCount(true);
        item->trigger();
        const bool refused = free < VoiceRecording::kMinimumFreeBytes;
        EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
                  refused ? QStringList{"To record, you must have 40 mb of free space on the current drive"}
                          : QStringList{});
        EXPECT_EQ(gRecordQSOs, !refused);
        EXPECT_EQ(item->isChecked(), !refused);
        EXPECT_EQ(backend->OpenCount(true), refused ? opened : opened + 1);
        // The accepted pass is switched off again, so that the global flag does not stay on after
        // the test.
        if (!refused) item->trigger();
    }
}

TEST_F(VoiceRecordingTest, TheMP3NameOfA2010CQWWSSBContact) {
    gWavFilePath = "/rec/wav/";
    gStation->SetMyCall("W1XYZ");
    Contact c;
    c.SetTimestamp(QDateTime(QDate(2010, 10, 30), QTime(7, 4, 5), Qt::UTC));
    c.SetCallSign("K1/ABC");
    c.SetMode("USB");
    c.SetBand(14);
    // Unlike the wave name, the MP3 name turns the slash into a hyphen. The date and time are
    // written as 20101030 and 070405Z, and the band keeps its decimals only when it has some, as
    // 3.5 does below.
    EXPECT_EQ(LogTools().ContactMP3Name(c),
              "/rec/wav/CQWWSSB_2010/K1-ABC_de_W1XYZ_CQWWSSB_USB_20101030_070405Z_14MHz.mp3");
    c.SetBand(3.5);
    EXPECT_TRUE(LogTools().ContactMP3Name(c).endsWith("Z_3.5MHz.mp3"));
}

TEST_F(VoiceRecordingTest, CtrlAltFKeyOpensTheKeysWaveFileOnlyInAPhoneContest) {
    QList<QUrl> opened;
    TovoLoggerCommon::SetShellOpenRecorder([&](const QUrl& url) { opened << url; });
    gStation->SetMyCall("W1XYZ");
    SetKey(2, QStringLiteral("calls/{MYCALL}.wav"));
    // A CW log: the key is left to the voice keyer's pulses.
    EXPECT_FALSE(w->CheckForRecordMessage(Platform::VK::F1 + 1));
    // The category is changed in the database first, because ContestChanged then loads the contest
    // again with the new value.
    db->Execute(QStringLiteral("update ContestInstance set ModeCategory = 'SSB'"));
    gStation->ContestChanged(QStringLiteral("CQWWSSB"), kLogNr);
    Tune(1, 14200, "USB");
    SetKey(2, QStringLiteral("calls/{MYCALL}.wav"));  // the change loaded the contest's keys
    EXPECT_FALSE(w->CheckForRecordMessage(Platform::VK::F1 + 12)) << "F13 is no message key";
    EXPECT_TRUE(w->CheckForRecordMessage(Platform::VK::F1 + 1));
    // The recorder holds a reference to the local list, so it is removed before the assertion
    // below can leave the test.
    TovoLoggerCommon::SetShellOpenRecorder({});
    // One opening in all shows that neither the CW attempt nor F13 opened a file.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), Platform::DataFolder() + "/calls/W1XYZ.wav");
}

}  // namespace
