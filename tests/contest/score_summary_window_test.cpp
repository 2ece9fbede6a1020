// The score summary window: what it shows, when it rebuilds the table and when it only shows
// the one the logging road keeps, and what the operator's mouse and keys do there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "windows/score_summary_window.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "platform/ini_file.h"
#include "platform/key_codes.h"
#include "tests/contest/score_fixture.h"

namespace {

using ScoreTest::Row;

struct RecordingEntryWindows : ToolWindowServices {
    QList<QPair<int, int>> keys;
    int refocused = 0;
    QList<int> help;
    int HandleKey(int keyCode, int shift) override {
        keys << qMakePair(keyCode, shift);
        return keyCode;
    }
    void RefocusEntryWindow() override { ++refocused; }
    void ShowHelpPage(int context) override { help << context; }
};

class ScoreSummaryWindowTest : public ScoreTest::ScoreStateTest {
protected:
    void SetUp() override {
        ScoreStateTest::SetUp();
        rules->nummults = 1;
        rules->scoreSql = QStringLiteral("TotalPoints * m1 as TotalScore");
        gToolWindowServices = &entry;
        gIniFilePath = DataFile("Tovo Logger.ini");
    }
    void TearDown() override {
        delete ScoreSummaryWindow::LoadedInstance();
        gToolWindowServices = nullptr;
        gIniFilePath.clear();
        ScoreStateTest::TearDown();
    }
    ScoreSummary* Open() {
        ScoreSummary* w = ScoreSummaryWindow::Instance();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // A contact as the logging road adds it to the kept table before telling the windows.
    void LogInTable(double band, const char* mode, int points, int mult) {
        auto c = std::make_shared<Contact>();
        c->SetBand(band);
        c->SetMode(QString::fromLatin1(mode));
        c->SetPoints(points);
        c->SetIsMultiplier1(mult);
        ASSERT_NE(gScore->AddContact(*c), nullptr);
        emit station->ContactLogged(c);
    }
    RecordingEntryWindows entry;
};

TEST_F(ScoreSummaryWindowTest, EmptyLogShowsHeaderTotalAndScore) {
    ScoreSummary* w = Open();
    EXPECT_EQ(w->Scorelbl->text(), " Band    QSOs    Pts  Cty\r\n Total       0       0    0\r\nScore: 0");
    EXPECT_EQ(w->windowTitle(), "Score - 0 Points");
    EXPECT_EQ(w->Scorelbl->font().family(), QFont("Courier New").family());
    // Opening records the window as open.
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("ScoreSummary", "IsOpen", ""), "True");
}

TEST_F(ScoreSummaryWindowTest, LoggedContactIsShownFromTheKeptTableDeletionsRebuildIt) {
    Insert({"2026-12-05 10:00:00", 14, "CW", 3, 1, 0, 0, QStringLiteral("")});
    ScoreSummary* w = Open();
    const std::shared_ptr<Score> kept = gScore;
    EXPECT_EQ(w->windowTitle(), "Score - 3 Points");

    // The road has added the contact: the window shows that table and queries nothing.
    Insert({"2026-12-05 10:01:00", 14, "CW", 3, 1, 0, 0, QStringLiteral("")});
    LogInTable(14, "CW", 3, 1);
    EXPECT_EQ(gScore, kept);
    EXPECT_EQ(w->windowTitle(), "Score - 12 Points");
    EXPECT_EQ(w->windowTitle(), "Score - " + gScore->ScoreString() + " Points");
    EXPECT_EQ(gScore->score(), rules->ComputeScore(6, 2, 0, 0));
    EXPECT_TRUE(w->Scorelbl->text().contains("    14       2       6    2"));

    // Deleting, editing, a contest change and a resync rebuild it from the log.
    const std::function<void()> events[] = {
        [&] { emit station->ContactDeleted("K1AA", 14000); },
        [&] { emit station->ContactChanged(std::make_shared<Contact>()); },
        [&] { emit station->ContestChanged(contest, true); },
        [&] { station->RaiseResyncCompleted(); },
    };
    int i = 0;
    for (const auto& event : events) {
        db->Execute("delete from ZUZOR where TS = (select max(TS) from ZUZOR)");
        Insert({"2026-12-05 11:00:00", 7, "CW", 1, 1, 0, 0, QStringLiteral("")});
        const std::shared_ptr<Score> before = gScore;
        event();
        EXPECT_NE(gScore, before) << i;
        EXPECT_EQ(w->windowTitle(), "Score - 8 Points") << i;  // 4 points, 2 multipliers
        ++i;
    }
}

// A log on every band: the window grows until the score, its last line, shows whole.
TEST_F(ScoreSummaryWindowTest, TheWholeTextShowsDownToTheScore) {
    QList<QByteArray> stamps;
    for (const double band : {1.8, 3.5, 7.0, 14.0, 21.0, 28.0, 50.0, 144.0})
        for (const char* mode : {"CW", "SSB"}) {
            stamps << QStringLiteral("2026-12-05 10:%1:00").arg(stamps.size(), 2, 10, QLatin1Char('0')).toLatin1();
            Insert({stamps.last().constData(), band, mode, 3, 1, 0, 0, QStringLiteral("")});
        }
    ScoreSummary* w = Open();
    ASSERT_TRUE(w->Scorelbl->text().endsWith("Score: " + gScore->ScoreString()));
    const QSize text = w->Scorelbl->sizeHint();
    EXPECT_GE(w->Scorelbl->height(), text.height());
    EXPECT_GE(w->Scorelbl->width(), text.width());
    EXPECT_TRUE(w->rect().contains(w->Scorelbl->geometry()));
}

TEST_F(ScoreSummaryWindowTest, SharesOfCwAndPhoneInTheTwoTeamContests) {
    Insert({"2026-12-05 10:00:00", 14, "CW", 3, 1, 0, 0, QStringLiteral("")});
    Insert({"2026-12-05 10:01:00", 14, "CW", 3, 1, 0, 0, QStringLiteral("")});
    Insert({"2026-12-05 10:02:00", 14, "CW", 3, 1, 0, 0, QStringLiteral("")});
    Insert({"2026-12-05 10:03:00", 14, "USB", 3, 1, 0, 0, QStringLiteral("")});
    for (const char* name : {"TEST", "WRTC", "RRTCT"}) {
        contest->Setname(name);
        ScoreSummary* w = Open();
        w->RefreshScoreSummary();
        EXPECT_EQ(w->Scorelbl->text().endsWith("\r\nCW = 75.0% SSB = 25.0%"), QString(name) != "TEST") << name;
    }
}

TEST_F(ScoreSummaryWindowTest, MouseKeysAndPopupItems) {
    ScoreSummary* w = Open();
    w->resize(400, 200);
    // The label leaves a margin of 100 twips.
    const int margin = SharedCode::TwipsToPixels(100);
    EXPECT_EQ(w->Scorelbl->size(), QSize(400 - margin, 200 - margin));

    // A right click on the background gives the keys back and opens no menu.
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(w->width() - 2, w->height() - 2));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(entry.refocused, 1);
    // On the label it opens the Tools menu.
    QTest::mouseClick(w->Scorelbl, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(QApplication::activePopupWidget(), w->mnu_Tools);
    w->mnu_Tools->close();

    w->mnu_ToolsCopyAll->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), w->Scorelbl->text());
    w->mnu_Help->trigger();
    EXPECT_EQ(entry.help, QList<int>{ScoreSummary::kHelpContext});

    // Keys go to the focus entry window (Ctrl itself included, as it is pressed).
    QTest::keyClick(w, Qt::Key_F1);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(entry.keys.isEmpty());
    EXPECT_EQ(entry.keys.first(), qMakePair(int(Platform::VK::F1), 0));
    EXPECT_EQ(entry.keys.last(), qMakePair(int('A'), 2));
}

TEST_F(ScoreSummaryWindowTest, PositionIsKeptAndTheRegistryFindsTheWindow) {
    ScoreSummaryWindow::Register();
    ASSERT_TRUE(WindowRegistry::Show("ScoreSummary"));
    ScoreSummary* w = ScoreSummaryWindow::LoadedInstance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(WindowRegistry::Window("ScoreSummary"), w);
    w->setGeometry(120, 90, 330, 150);
    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(ScoreSummaryWindow::LoadedInstance(), nullptr);
    ScoreSummary* again = Open();
    EXPECT_EQ(again->size(), QSize(330, 150));
}

}  // namespace
