#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/ini_file.h"
#include "score-reporter/score_posting.h"
#include "score-reporter/tovo_scores_form.h"
#include "score-reporter/tovo_udp_monitor_setup_form.h"
#include "tests/support/program_state_fixture.h"

namespace {

class SetupFormTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ini = WriteDataFile("Tallyfeed.ini",
                            "[ExternalBroadcast]\nDestinationPort=0\nDestinationIPs=127.0.0.1 192.0.2.9\n"
                            "UpdateTime=15\nScorePostURL=http://a.example/post\nScoreReadURL=http://a.example/\n"
                            "UseProxy=1\nProxyAddress=proxy.example:3128\nWasSendRunning=False\n");
        form = std::make_unique<TovoScoresForm>(ini);
        QTest::mouseClick(form->SetupButton, Qt::LeftButton);
        dialog = form->SetupDialog();
        ASSERT_NE(dialog, nullptr);
    }

    QByteArray FileText() {
        QFile f(ini);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QString ini;
    std::unique_ptr<TovoScoresForm> form;
    TovoUDPMonitorSetupForm* dialog = nullptr;
};

TEST_F(SetupFormTest, ShowsTheRunningSettings) {
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Tallyfeeder Setup");
    QStringList offered;
    for (int i = 0; i < dialog->cbUpdateTime->count(); ++i) offered << dialog->cbUpdateTime->itemText(i);
    EXPECT_EQ(offered, QStringList({"Manual", "2", "5", "10", "15", "30", "60"}));
    EXPECT_EQ(dialog->cbUpdateTime->currentText(), "15");
    EXPECT_EQ(dialog->tbURL->text(), "http://a.example/post");
    EXPECT_EQ(dialog->tbScoreReadURL->text(), "http://a.example/");
    EXPECT_EQ(dialog->tbListeningIP->text(), "127.0.0.1");
    EXPECT_EQ(dialog->tbListeningPort->text(), "0");
    EXPECT_FALSE(dialog->tbListeningIP->isEnabled());
    EXPECT_FALSE(dialog->tbListeningPort->isEnabled());
    EXPECT_TRUE(dialog->chkUseProxy->isChecked());
    EXPECT_EQ(dialog->tbProxyAddress->text(), "proxy.example:3128");

    form->Settings().UpdateTime = "7";  // not offered: no choice shown
    QTest::mouseClick(form->SetupButton, Qt::LeftButton);
    EXPECT_EQ(form->SetupDialog()->cbUpdateTime->currentIndex(), -1);
}

TEST_F(SetupFormTest, OkWritesEverySettingAndMakesItCurrent) {
    dialog->cbUpdateTime->setCurrentText("Manual");
    dialog->tbURL->setText("http://b.example/post");
    dialog->tbScoreReadURL->setText("http://b.example/read");
    dialog->chkUseProxy->setChecked(false);
    dialog->tbProxyAddress->setText("other.example:8080");
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    const ReporterSettings& s = form->Settings();
    EXPECT_EQ(s.UpdateTime, "Manual");
    EXPECT_EQ(s.ScorePostURL, "http://b.example/post");
    EXPECT_EQ(s.ScoreReadURL, "http://b.example/read");
    EXPECT_EQ(s.UseProxy, 0);
    EXPECT_EQ(s.ProxyAddress, "other.example:8080");
    EXPECT_EQ(FileText(),
              "[ExternalBroadcast]\nDestinationPort=0\nDestinationIPs=127.0.0.1 192.0.2.9\n"
              "UpdateTime=Manual\nScorePostURL=http://b.example/post\nScoreReadURL=http://b.example/read\n"
              "UseProxy=0\nProxyAddress=other.example:8080\nWasSendRunning=False\n");

    // A fresh start reads back what the dialog wrote.
    TovoScoresForm again(ini);
    QTest::mouseClick(again.SetupButton, Qt::LeftButton);
    EXPECT_EQ(again.SetupDialog()->cbUpdateTime->currentText(), "Manual");
    EXPECT_EQ(again.SetupDialog()->tbScoreReadURL->text(), "http://b.example/read");
    EXPECT_FALSE(again.SetupDialog()->chkUseProxy->isChecked());
}

TEST_F(SetupFormTest, DefaultsThenCancelChangesNothing) {
    const QByteArray before = FileText();
    QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
    EXPECT_EQ(dialog->cbUpdateTime->currentText(), "5");
    EXPECT_EQ(dialog->tbURL->text(), ScorePosting::kDefaultScorePostURL);
    EXPECT_EQ(dialog->tbScoreReadURL->text(), ScorePosting::kDefaultScoreReadURL);
    EXPECT_TRUE(dialog->chkUseProxy->isChecked()) << "the proxy is not part of the defaults";
    QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(form->Settings().UpdateTime, "15");
    EXPECT_EQ(form->Settings().ScorePostURL, "http://a.example/post");
}

}  // namespace
