// The factory: keys of contest names to rules classes, and its fallbacks.

#include <gtest/gtest.h>

#include <QSet>
#include <iostream>

#include "contests/contest_factory.h"
#include "contests/dx/c_dx.h"
#include "platform/msg_box.h"
#include "tests/support/dx_contest_rows.h"
#include "tests/support/program_state_fixture.h"

namespace {

class FactoryTest : public TestSupport::ProgramStateTest {
protected:
    void TearDown() override {
        SetupContests::gUserDefinedContests = {};
        ProgramStateTest::TearDown();
    }

    static bool IsGeneralLogging(const std::unique_ptr<IContest>& rules) {
        return rules && dynamic_cast<CDx*>(rules.get()) != nullptr;
    }

    // User-defined contest files, each named by the Name key of its [Contest] section.
    void UseUserDefinedFiles(const QStringList& contestNames) {
        QStringList paths;
        for (int i = 0; i < contestNames.size(); ++i)
            paths << WriteDataFile(QString("UserDefinedContests/test%1.udc").arg(i),
                                   "[Contest]\r\nName=" + contestNames[i].toUtf8() + "\r\n");
        SetupContests::gUserDefinedContests.fileNames = [paths] { return paths; };
        SetupContests::gUserDefinedContests.load = [this](const QString& path) {
            loaded << path;
            return SetupContests::CreateGeneralLoggingContest();
        };
    }

    QStringList loaded;
};

TEST_F(FactoryTest, TableHoldsEveryKeyOnceAndRegistersAllButFiveClasses) {
    const auto& keys = SetupContests::FactoryKeys();
    QSet<QString> names, classes;
    for (const auto& k : keys) {
        names.insert(k.key);
        classes.insert(k.className);
    }
    EXPECT_EQ(keys.size(), 215u);
    EXPECT_EQ(names.size(), 215);
    EXPECT_EQ(classes.size(), 133);

    const QStringList& order = SetupContests::RegistrationOrder();
    EXPECT_EQ(order.size(), 128);
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 128);
    QSet<QString> unregistered = classes;
    for (const QString& c : order) {
        EXPECT_TRUE(classes.contains(c)) << c.toStdString();
        unregistered.remove(c);
    }
    EXPECT_EQ(unregistered, (QSet<QString>{"CAA", "CArrl10m", "CArrlDx", "CArrlSs", "CFd"}));
    EXPECT_EQ(order.first(), "C9ACW");
    EXPECT_EQ(order.last(), "CYV");
    EXPECT_EQ(SetupContests::ClassOfKey("CQWWCW"), "CCqWw");
    EXPECT_EQ(SetupContests::ClassOfKey("ARRL-SCR"), "cArrlSru");
    EXPECT_EQ(SetupContests::ClassOfKey("cqwwcw"), "");
}

// Every key the factory lists has its rules class: File > New offers none that cannot be scored.
TEST_F(FactoryTest, EveryFactoryKeyHasItsRulesClass) {
    const QStringList missing = SetupContests::KeysWithoutClass();
    EXPECT_TRUE(missing.isEmpty()) << "factory keys without a rules class: " << missing.join(", ").toStdString();
    for (const auto& k : SetupContests::FactoryKeys())
        EXPECT_EQ(SetupContests::IsClassBuilt(k.className), !missing.contains(k.key)) << k.key;

    // The worldwide contests' keys name the class their table row names; a class listed as still
    // being written fails here once it is written, until it leaves that list.
    QSet<QString> dxKeys;
    for (const auto& row : TestSupport::DxContestRows()) {
        const QString key = QString::fromLatin1(row.key);
        const QString className = SetupContests::ClassOfKey(key);
        if (className.isEmpty()) {
            // Registered by a class beside its own contests, never a log type of its own.
            EXPECT_TRUE(TestSupport::DxKeysNotOffered().contains(key)) << row.key << " is no factory key";
            continue;
        }
        dxKeys << key;
        EXPECT_EQ(className, QString::fromLatin1(row.className)) << row.key;
        const bool writing = TestSupport::DxClassesStillBeingWritten().contains(className);
        EXPECT_EQ(missing.contains(key), writing)
            << row.key << (writing ? ": its class is written, take it off the list of classes still being written"
                                   : ": a worldwide contest key without its rules class");
    }
    EXPECT_EQ(dxKeys.size(), 117);
}

TEST_F(FactoryTest, GeneralLoggingNamesAndTheEmptyNameGiveTheGeneralClassSilently) {
    for (const char* name : {"DX", "DXSERIAL", "DXSATELLIT", "VHFDX", "RSGBCLUB", "MINITESTCW", "DELETEDQS", ""}) {
        EXPECT_TRUE(IsGeneralLogging(SetupContests::CreateContestObject(name))) << name;
    }
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(FactoryTest, TheKeyIsTheFirstWordOfTheName) {
    // A user-defined file carrying the whole name must not be consulted: "DX" decides.
    UseUserDefinedFiles({"DX Mine"});
    EXPECT_TRUE(IsGeneralLogging(SetupContests::CreateContestObject("  DX Mine")));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(FactoryTest, UnknownNameWithoutUserDefinedFilesCannotBeConfigured) {
    EXPECT_TRUE(IsGeneralLogging(SetupContests::CreateContestObject("MYTEST")));
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    const auto& box = Platform::MsgBoxRecorder::Boxes().front();
    EXPECT_EQ(box.text,
              "This contest can not be configured. Perhaps User Defined Contest file for MYTEST contest is missing.");
    EXPECT_EQ(box.title, "Contest not found.");
    EXPECT_EQ(box.style, vbCritical);
}

TEST_F(FactoryTest, KeysAreCaseSensitiveAndUnknownOnesSearchTheUserDefinedFiles) {
    UseUserDefinedFiles({"Club Sprint", "cqwwcw2"});
    EXPECT_TRUE(IsGeneralLogging(SetupContests::CreateContestObject("cqwwcw")));
    EXPECT_TRUE(loaded.isEmpty());
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().text, "User Defined Contest file for cqwwcw contest is missing.");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().title, "File was not found.");

    // The whole name is compared with each file's Name upper-cased, as table Contest keeps the
    // names; a missing file is passed over.
    Platform::MsgBoxRecorder::Clear();
    auto files = SetupContests::gUserDefinedContests.fileNames();
    SetupContests::gUserDefinedContests.fileNames = [files] { return QStringList{"gone.udc"} + files; };
    EXPECT_TRUE(SetupContests::CreateContestObject("CLUB SPRINT"));
    EXPECT_EQ(loaded, QStringList{files.first()});
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(FactoryTest, UserDefinedFileWithoutNameKeyIsNamedDefault) {
    const QString path = WriteDataFile("UserDefinedContests/plain.udc", "[Contest]\r\nMode=CW\r\n");
    SetupContests::gUserDefinedContests.fileNames = [path] { return QStringList{path}; };
    SetupContests::gUserDefinedContests.load = [this](const QString& p) {
        loaded << p;
        return SetupContests::CreateGeneralLoggingContest();
    };
    SetupContests::CreateContestObject("DEFAULT");
    EXPECT_EQ(loaded, QStringList{path});
}

}  // namespace
