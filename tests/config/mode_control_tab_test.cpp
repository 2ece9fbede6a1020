// The "Mode Control" tab: the stored rules shown and stored again through the mode object, the
// radio-mode lists offering what the dialog's radio model has a command for (with the real
// command tables, never touching the running radio's commands), and the advice after OK when a
// chosen mode cannot be carried out by the radios as set up.

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include "config/drop_down_combo_box.h"
#include "core/mode.h"
#include "radio/radio_codes.h"
#include "tests/config/config_fixture.h"

namespace {

using ConfigTest::PortsTest;
using Platform::MsgBoxRecorder;

const QStringList kModeCtlAlways = {"No Change", "LSB", "USB"};
const QString kModeCtlAdviceTitle = "Invalid RTTY or PSK Radio Modes Selected";

class ModeControlTabTest : public PortsTest {
protected:
    void SetUp() override {
        PortsTest::SetUp();
        mode.Initialize([](const QString& key, const QString& fallback) {
            return CommonWithVemb::GetSetting(key, fallback);
        });
        gMode = &mode;
    }
    void TearDown() override {
        gMode = nullptr;
        PortsTest::TearDown();
    }
    void Radio(int portNumber, int model, int radioNr) {
        Live(portNumber).SetRadioType(model);
        Live(portNumber).SetAssociatedRadioNr(radioNr);
    }
    // What the list offers once the operator opens it.
    static QStringList Offered(QComboBox* list) {
        list->showPopup();
        list->hidePopup();
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        return entries;
    }
    // The digital modes whose slot the model's table fills, in list order.
    static QStringList TableModes(int model, int radioNr) {
        const RadioCodes::RadioCodeSet codes = RadioCodes::ModelCodes(model, radioNr);
        QStringList modes;
        for (const QString& m : RadioCodes::DigitalRadioModes())
            if ((codes.*RadioCodes::DigitalModeSlot(m)).HasCommand()) modes << m;
        return modes;
    }
    static QList<QByteArray> Snapshot(int radioNr) {
        QList<QByteArray> codes;
        for (const RadioCodes::SlotInfo& s : RadioCodes::Slots()) {
            const RadioCodes::CatCode& c = RadioCodes::Codes(radioNr).*s.slot;
            codes << QByteArray::number(c.kind()) + ":" + c.Data();
        }
        return codes;
    }
    void SetModes(Configurer& c, const QString& rtty1, const QString& psk1, const QString& rtty2, const QString& psk2) {
        c.RadioModeCombo1->setCurrentText(rtty1);
        c.RadioModeCombo2->setCurrentText(psk1);
        c.RadioModeCombo3->setCurrentText(rtty2);
        c.RadioModeCombo4->setCurrentText(psk2);
    }
    int AdviceCount() const {
        int n = 0;
        for (const auto& box : MsgBoxRecorder::Boxes()) n += box.title == kModeCtlAdviceTitle;
        return n;
    }

    Mode mode;
};

TEST_F(ModeControlTabTest, StoredRulesShownAndOkStoresThemThroughTheModeObject) {
    WriteIni("[Radio]\nLog Mode Rule=4\nForced Log Mode=PSK63\nRTTY Radio Mode1=RTTY-R\nPSK Radio Mode2=LSB\n"
             "PSK Radio Mode1=Nonsense\n");
    mode.Initialize([](const QString& key, const QString& fallback) { return CommonWithVemb::GetSetting(key, fallback); });
    Configurer& c = Open();
    EXPECT_TRUE(c.LogMode[4]->isChecked());
    EXPECT_EQ(c.LogModeCombo->currentText(), "PSK63");
    EXPECT_EQ(c.RadioModeCombo1->currentText(), "RTTY-R");
    EXPECT_EQ(c.RadioModeCombo3->currentText(), "RTTY");
    EXPECT_EQ(c.RadioModeCombo4->currentText(), "LSB");
    // A stored mode no list has leaves the list without a choice, and OK keeps it as it is.
    EXPECT_EQ(c.RadioModeCombo2->currentIndex(), -1);
    EXPECT_EQ(c.RadioModeCombo1->count(), 9);

    c.LogMode[1]->setChecked(true);
    c.LogModeCombo->setCurrentText("CW");
    c.RadioModeCombo1->setCurrentText("No Change");
    c.RadioModeCombo3->setCurrentText("AFSK");
    c.cmdOk->click();
    ASSERT_TRUE(c.IsSaved());
    EXPECT_EQ(mode.LogModeRule(), 1);
    EXPECT_EQ(mode.ForcedLogMode(), "CW");
    EXPECT_EQ(mode.RTTYRadioMode(1), "No Change");
    EXPECT_EQ(mode.RTTYRadioMode(2), "AFSK");
    EXPECT_EQ(mode.PSKRadioMode(1), "Nonsense");
    EXPECT_EQ(mode.PSKRadioMode(2), "LSB");
    EXPECT_EQ(Ini("Radio", "Log Mode Rule"), "1");
    EXPECT_EQ(Ini("Radio", "Forced Log Mode"), "CW");
    EXPECT_EQ(Ini("Radio", "RTTY Radio Mode1"), "No Change");
    EXPECT_EQ(Ini("Radio", "RTTY Radio Mode2"), "AFSK");
    EXPECT_EQ(Ini("Radio", "PSK Radio Mode2"), "LSB");
    // The spots' modes are worked out again by the new rules.
    EXPECT_TRUE(targets.Steps().contains("ClearCachedMode"));
}

TEST_F(ModeControlTabTest, ListsOfferWhatTheDialogsRadioModelHasLeavingTheRunningRadiosCommands) {
    // The running radios: an IC-756PROII as radio 1 and 2.
    RadioCodes::SetUpRadioCodes(373, 1);
    RadioCodes::SetUpRadioCodes(373, 2);
    const auto live1 = Snapshot(1);
    const auto live2 = Snapshot(2);

    // The TS-590 table keys RTTY and RTTY-R but no PSK or AFSK; the K2 only AFSK and AFSK-R.
    ASSERT_EQ(TableModes(120, 1), QStringList({"RTTY", "RTTY-R"}));
    ASSERT_EQ(TableModes(180, 2), QStringList({"AFSK", "AFSK-R"}));

    struct Case {
        const char* name;
        int so2r;  // option: 0 SO2V, 1 SO2R, 2 SO1V
        std::vector<std::tuple<int, int, int>> radios;  // port number, model, radio number
        QStringList radio1, radio2;  // offered after the always-offered three
    };
    const Case cases[] = {
        {"no radio port", 1, {}, {}, {}},
        {"TS-590 on radio 1, SO2R without a second radio", 1, {{2, 120, 1}}, {"RTTY", "RTTY-R"}, {}},
        {"SO2R with a K2 for radio 2", 1, {{2, 120, 1}, {4, 180, 2}}, {"RTTY", "RTTY-R"}, {"AFSK", "AFSK-R"}},
        {"SO2R with the only radio serving radio 2", 1, {{2, 120, 2}}, {}, {"RTTY", "RTTY-R"}},
        {"SO2V: the second VFO is the first radio's", 0, {{2, 180, 1}}, {"AFSK", "AFSK-R"}, {"AFSK", "AFSK-R"}},
        {"an IC-756PROII", 0, {{0, 373, 1}}, TableModes(373, 1), TableModes(373, 1)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int n = 0; n <= 10; ++n) Live(n) = TovoPort(n);
        for (const auto& [port, model, nr] : k.radios) Radio(port, model, nr);
        gSO2R = k.so2r == 1;
        gSO1V = k.so2r == 2;
        Configurer& c = Open();
        EXPECT_EQ(Offered(c.RadioModeCombo1), kModeCtlAlways + k.radio1);
        EXPECT_EQ(Offered(c.RadioModeCombo2), kModeCtlAlways + k.radio1);
        EXPECT_EQ(Offered(c.RadioModeCombo3), kModeCtlAlways + k.radio2);
        EXPECT_EQ(Offered(c.RadioModeCombo4), kModeCtlAlways + k.radio2);
        EXPECT_EQ(Snapshot(1), live1);
        EXPECT_EQ(Snapshot(2), live2);
    }
}

TEST_F(ModeControlTabTest, AChoiceStaysWhileOfferedAndTheListsFollowTheGridAndStationMode) {
    Radio(2, 120, 1);
    gSO2R = false;
    gSO1V = false;
    Configurer& c = Open();
    c.RadioModeCombo1->setCurrentText("RTTY-R");
    c.RadioModeCombo2->setCurrentText("PSK");
    Offered(c.RadioModeCombo1);
    Offered(c.RadioModeCombo2);
    EXPECT_EQ(c.RadioModeCombo1->currentText(), "RTTY-R");
    EXPECT_EQ(c.RadioModeCombo2->currentIndex(), -1);

    // A model chosen in the grid counts at once, before OK.
    c.RadioCombo[2]->setCurrentText("Elecraft K2");
    EXPECT_EQ(Offered(c.RadioModeCombo1), kModeCtlAlways + QStringList({"AFSK", "AFSK-R"}));
    EXPECT_EQ(Live(2).RadioType(), 120);

    // SO1V has no radio 2 to set a mode on.
    EXPECT_TRUE(c.RadioModeCombo3->isEnabled());
    c.so2r[2]->click();
    EXPECT_FALSE(c.RadioModeCombo3->isEnabled());
    EXPECT_FALSE(c.RadioModeCombo4->isEnabled());
    c.so2r[1]->click();
    EXPECT_TRUE(c.RadioModeCombo3->isEnabled());
    EXPECT_TRUE(c.RadioModeCombo4->isEnabled());
}

TEST_F(ModeControlTabTest, AdviceAfterOkWhenTheRadiosAsSetUpCannotTakeAChosenMode) {
    struct Case {
        const char* name;
        bool radioPort;
        bool so1v;
        QMap<int, int> live;  // radio number -> model under CAT
        QStringList modes;    // RTTY 1, PSK 1, RTTY 2, PSK 2
        int advice;
    };
    const Case cases[] = {
        {"AFSK-R on a TS-590", true, false, {{1, 120}, {2, 120}}, {"AFSK-R", "USB", "RTTY", "USB"}, 1},
        {"what the TS-590 has", true, false, {{1, 120}, {2, 120}}, {"RTTY-R", "USB", "RTTY", "LSB"}, 0},
        {"No Change, LSB and USB never count", true, false, {}, {"No Change", "LSB", "USB", "No Change"}, 0},
        {"a mode chosen for a radio without CAT control", true, false, {{2, 120}}, {"RTTY-R", "USB", "RTTY", "USB"}, 1},
        // The defaults of a fresh data folder are no choice of the operator's: the SO2R set-up
        // with radio 2 worked by hand asks nothing on any OK.
        {"the defaults with a radio without CAT control", true, false, {{2, 120}}, {"RTTY", "USB", "RTTY", "USB"}, 0},
        {"no radio port at all", false, false, {}, {"AFSK-R", "PSK", "RTTY", "PSK-R"}, 0},
        {"radio 2's PSK in SO2V", true, false, {{1, 120}, {2, 120}}, {"RTTY", "USB", "RTTY", "PSK"}, 1},
        {"radio 2 is not tested in SO1V", true, true, {{1, 120}}, {"RTTY", "USB", "AFSK-R", "PSK"}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Live(2) = TovoPort(2);
        if (k.radioPort) Radio(2, 120, 1);
        gSO2R = false;
        gSO1V = k.so1v;
        targets.liveRadioTypes = k.live;
        MsgBoxRecorder::Clear();
        Configurer& c = Open();
        SetModes(c, k.modes[0], k.modes[1], k.modes[2], k.modes[3]);
        c.cmdOk->click();
        ASSERT_TRUE(c.IsSaved());
        EXPECT_EQ(AdviceCount(), k.advice) << MsgBoxRecorder::Texts().join("|").toStdString();
        if (k.advice) {
            for (const auto& box : MsgBoxRecorder::Boxes())
                if (box.title == kModeCtlAdviceTitle) {
                    EXPECT_EQ(box.style, vbInformation);
                    EXPECT_EQ(box.text,
                              "The Configurer, Mode tab, RTTY & PSK radio mode selections are not valid for the "
                              "selected radio(s). To correct, re-visit the Configurer Mode tab and select one of the "
                              "available radio modes for RTTY & PSK.\r\rTo disable the radio mode change, choose  "
                              "'No Change' in the dropdown selector boxes.");
                }
        }
    }

    // The default picked by the operator in the list is his choice: advised.
    {
        Live(2) = TovoPort(2);
        Radio(2, 120, 1);
        gSO2R = false;
        gSO1V = false;
        targets.liveRadioTypes = {{2, 120}};
        MsgBoxRecorder::Clear();
        Configurer& c = Open();
        SetModes(c, "RTTY", "USB", "RTTY", "USB");
        emit c.RadioModeCombo1->activated(c.RadioModeCombo1->currentIndex());
        c.cmdOk->click();
        EXPECT_EQ(AdviceCount(), 1) << "a default picked by hand";
    }

    // A stored AFSK-R that the opened list no longer offers is kept, and advised again.
    WriteIni("[Radio]\nRTTY Radio Mode1=AFSK-R\n");
    mode.Initialize([](const QString& key, const QString& fallback) { return CommonWithVemb::GetSetting(key, fallback); });
    targets.liveRadioTypes = {{1, 120}, {2, 120}};
    MsgBoxRecorder::Clear();
    Configurer& c = Open();
    EXPECT_EQ(c.RadioModeCombo1->currentText(), "AFSK-R");
    Offered(c.RadioModeCombo1);
    EXPECT_EQ(c.RadioModeCombo1->currentIndex(), -1);
    c.cmdOk->click();
    EXPECT_EQ(mode.RTTYRadioMode(1), "AFSK-R");
    EXPECT_EQ(AdviceCount(), 1);
}

}  // namespace
