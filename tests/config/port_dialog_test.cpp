// The per-port dialog on one station port: what it shows for each kind of port, the rules
// between its controls, the refusals of OK (which leave the port untouched), the addresses in
// hexadecimal and the serial advice of each radio model.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "config/configurer_dialog.h"
#include "config/globals.h"
#include "config/radio_models.h"
#include "core/globals.h"
#include "platform/msg_box.h"
#include "radio/tovo_port.h"
#include "tests/support/program_state_fixture.h"

namespace {

using Platform::MsgBoxRecorder;

// Runs the port dialog alone on a port that the test owns, without the program's main window. The
// dialog works through a plain pointer to that port, so each test keeps the port in a named
// variable for as long as it uses the dialog.
class PortDialogTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        // The tests start from a station with two radios. A test that needs another station mode
        // sets these flags again before it calls Open, so that the dialog is filled under the new
        // mode.
        gSO2R = true;
        gSO1V = false;
        gConfigSO2R = true;
    }
    // Builds a fresh dialog on the given port. The port is assigned before Initialize, which fills
    // the controls from it. Each call destroys the dialog of the call before, so a reference from
    // an earlier Open must not be used afterwards.
    ConfigurerDialog& Open(TovoPort& p) {
        dialog = std::make_unique<ConfigurerDialog>();
        dialog->port = &p;
        dialog->Initialize();
        return *dialog;
    }
    // Asks isHidden rather than isVisible because most tests never show the dialog: a child of an
    // unshown window is not visible, yet it counts as hidden only when it has been hidden itself.
    static bool Shown(const QWidget* w) { return !w->isHidden(); }
    std::unique_ptr<ConfigurerDialog> dialog;
};

// Makes a port with a radio model and nothing else set. Numbers count from zero: port 2 opens
// under the title Com3.
TovoPort RadioPort(int number, int type) {
    TovoPort p(number);
    p.SetRadioType(type);
    return p;
}

// Makes a port without a radio, with the defaults for such ports loaded. Numbers 8 and 9 are
// printer ports here; 9 opens as LPT2.
TovoPort OtherPort(int number) {
    TovoPort p(number);
    p.SetIsOtherPort(true);
    p.SetOtherDefaults();
    return p;
}

TEST_F(PortDialogTest, WhatEachKindOfPortShows) {
    TovoPort lpt = OtherPort(9);
    // These flags have no place on a printer port. They are set before opening so that the checks
    // below can see the dialog clear them in the port itself, without OK being pressed.
    lpt.SetIsWinKey(true);
    lpt.SetIsPTTviaRadioCw(true);
    lpt.SetIsHdwAndSoftPtt(true);
    ConfigurerDialog& d = Open(lpt);
    EXPECT_EQ(d.windowTitle(), "LPT2");
    EXPECT_EQ(d.DTRLabel->text(), "Pin 17");
    EXPECT_EQ(d.RTSLabel->text(), "Pin 16");
    EXPECT_EQ(d.FSLabel->text(), "FootSwitch (pin 15)");
    EXPECT_FALSE(d.DTR->isEnabled());
    EXPECT_FALSE(d.RTS->isEnabled());
    EXPECT_TRUE(Shown(d.DVK));
    EXPECT_TRUE(Shown(d.PortAddress));
    // The element type is spelled out because the members point to different widget classes, and a
    // bare braced list would give the compiler no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{d.Winkey, d.TwoRadioProtocolCombo, d.RadioCwPTT, d.RadioSsbPTT,
                                                      d.RadioDigitalPTT, d.HdwAndSoftPtt, d.DigitalAccPtt, d.PortDevice,
                                                      d.BaudRate, d.IcomCode})
        EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
    // Its Winkey and PTT flags go as soon as it opens; its address is the standard one.
    EXPECT_FALSE(lpt.IsWinKey());
    EXPECT_FALSE(lpt.IsPTTviaRadioCw());
    EXPECT_FALSE(lpt.IsHdwAndSoftPtt());
    EXPECT_EQ(d.PortAddress->text(), "278");
    EXPECT_EQ(d.Label1->text(), " Note: When DVK is checked,  Pin 16 PTT is disabled for\r\n            the selected Radio(s).");

    // The opposite mix: a radio port that carries a voice keyer flag. Opening it must hide the
    // voice keyer box and clear the flag.
    TovoPort com = RadioPort(2, 300);
    com.SetIsDVK(true);
    ConfigurerDialog& r = Open(com);
    EXPECT_EQ(r.windowTitle(), "Com3");
    EXPECT_EQ(r.DTRLabel->text(), "DTR (pin 4)");
    EXPECT_EQ(r.FSLabel->text(), "FootSwitch (pin 6)");
    EXPECT_TRUE(Shown(r.IcomCode));
    // The helper stores no Icom code, so the 48 is what the dialog offers by itself for model 300.
    // The box holds hexadecimal digits.
    EXPECT_EQ(r.IcomCode->text(), "48");
    EXPECT_TRUE(Shown(r.PortDevice));
    EXPECT_FALSE(Shown(r.DVK));
    EXPECT_FALSE(Shown(r.Winkey));
    EXPECT_FALSE(com.IsDVK());
    // A radio port in SO2R offers radio 1 or 2.
    EXPECT_EQ(r.RadioNr->itemText(1), "2");
    EXPECT_EQ(r.RadioNr->itemText(2), "Not Used");
    EXPECT_EQ(r.Label9->text(), "  Radio Nr");
}

// Every caption, list entry and note line shows whole inside the dialog, and the model note
// ends above OK and Cancel, whatever the port and its radio.
TEST_F(PortDialogTest, EveryTextShowsWholeAndTheNoteStandsAboveOk) {
    // Two radio ports with different models, a serial port without a radio and a printer port, so
    // that different sets of controls and notes are measured.
    TovoPort ports[] = {RadioPort(0, 225), RadioPort(1, 320), OtherPort(2), OtherPort(9)};
    for (TovoPort& port : ports) {
        ConfigurerDialog& d = Open(port);
        SCOPED_TRACE(d.windowTitle().toStdString() + " " + std::to_string(port.RadioType()));
        d.show();
        // Sizes and positions count only once the window is really up, so the measuring waits for
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Direct children alone are taken, because geometry is given in the parent's coordinates.
        // The inner parts of a list or an edit box could not be compared with the dialog's own
        // rectangle.
        for (QWidget* w : d.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden()) continue;
            EXPECT_TRUE(d.rect().contains(w->geometry())) << w->objectName().toStdString();
            const auto* list = qobject_cast<QComboBox*>(w);
            // Labels, check boxes and lists that cannot be typed into go on to the size checks.
            // Other widgets, such as edit boxes and editable lists, are held only to the bounds
            // check above.
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w) && !(list && !list->isEditable())) continue;
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
            // The height is compared for the note label alone, since its number of lines changes
            // with the model. For the other widgets the bound is 0, which any height meets.
            EXPECT_GE(w->height(), w == d.Label1 ? w->sizeHint().height() : 0) << w->objectName().toStdString();
        }
        EXPECT_LT(d.Label1->geometry().bottom(), d.cmdOk->y());
        EXPECT_LT(d.Label1->geometry().bottom(), d.cmdCancel->y());
        d.hide();
    }
}

TEST_F(PortDialogTest, RadioNumberAndDigitalWindowByStationMode) {
    // One radio with one receiver. The port below still names radio 2 and digital window 2, as if
    // kept from a larger set-up, and the dialog must show 1 for both.
    gConfigSO2R = false;
    gSO1V = true;
    gSO2R = false;
    TovoPort radio = RadioPort(0, 130);
    radio.SetAssociatedRadioNr(2);
    radio.SetIsDigitalPort(true);
    radio.SetAssociatedDigWndNr(2);
    ConfigurerDialog& d = Open(radio);
    EXPECT_EQ(d.RadioNr->currentIndex(), 0);
    EXPECT_EQ(d.RadioNr->itemText(1), "Not Used");
    EXPECT_EQ(d.RadioNr->itemText(2), "Not Used");
    EXPECT_EQ(d.DigitalWndNr->currentText(), "1");
    // The entry can be picked although it reads Not Used. The choice is undone when another
    // control changes and the rules run again.
    d.RadioNr->setCurrentIndex(1);
    d.RadioSsbPTT->setChecked(true);  // a refresh puts radio 1 back
    EXPECT_EQ(d.RadioNr->currentIndex(), 0);

    // Without SO2R a voice keyer serves both radios.
    TovoPort lpt = OtherPort(8);
    ConfigurerDialog& v = Open(lpt);
    EXPECT_EQ(v.RadioNr->itemText(2), "Both");
    EXPECT_EQ(v.Label9->text(), "Radio Nr");
    v.DVK->setChecked(true);
    QTest::mouseClick(v.cmdOk, Qt::LeftButton);
    // No radio was picked in this dialog: ticking the voice keyer and pressing OK stores 0, the
    // number that stands for both radios.
    EXPECT_EQ(lpt.AssociatedRadioNr(), 0);
    EXPECT_TRUE(lpt.IsDVK());
}

// Each case opens a new port, changes controls in order and checks what the rules made of the
// others. The order matters, because the control changed last wins over the ones it conflicts
// with.
TEST_F(PortDialogTest, RulesFollowEachOtherAsValuesChange) {
    struct Case {
        const char* name;
        // A function rather than a port, so that each case starts from a port no other case has
        // touched.
        std::function<TovoPort()> port;
        std::function<void(ConfigurerDialog&)> act;
        std::function<void(ConfigurerDialog&)> check;
    };
    const Case cases[] = {
        {"PTT on both lines", [] { return OtherPort(1); },
         [](ConfigurerDialog& d) {
             d.Winkey->setChecked(true);
             d.RTS->setCurrentText("PTT");
             // Checked in the middle of the steps, since it is the RTS choice alone that must
             // untick Winkey. After the DTR change one could not tell which line had done it.
             EXPECT_FALSE(d.Winkey->isChecked());
             d.DTR->setCurrentText("PTT");
         },
         [](ConfigurerDialog& d) {
             EXPECT_EQ(d.DTR->currentText(), "PTT");
             EXPECT_EQ(d.RTS->currentText(), "Always Off");
             EXPECT_FALSE(d.PTTDelay->isHidden());
         }},
        {"RTS PTT while DTR is PTT", [] { TovoPort p = OtherPort(1); p.SetDTRFunction("PTT"); p.SetRTSFunction("Always Off"); return p; },
         [](ConfigurerDialog& d) { d.RTS->setCurrentText("PTT"); },
         [](ConfigurerDialog& d) { EXPECT_EQ(d.DTR->currentText(), "Always Off"); }},
        {"Winkey", [] { return OtherPort(1); },
         [](ConfigurerDialog& d) {
             // MK2R brings up the voice keyer box, which gives the Winkey tick something to undo:
             // the protocol falls back to None and the box is hidden again.
             d.TwoRadioProtocolCombo->setCurrentText("MK2R");
             EXPECT_FALSE(d.DVK->isHidden());
             d.Winkey->setChecked(true);
         },
         [](ConfigurerDialog& d) {
             EXPECT_EQ(d.DTR->currentText(), "Always On");
             EXPECT_EQ(d.RTS->currentText(), "Always Off");
             EXPECT_EQ(d.TwoRadioProtocolCombo->currentText(), "None");
             EXPECT_TRUE(d.DVK->isHidden());
         }},
        {"OTRSP", [] { TovoPort p = OtherPort(1); p.SetTwoRadioProtocol("MK2R"); p.SetIsDVK(true); p.SetPortStopBits("2"); return p; },
         [](ConfigurerDialog& d) {
             // Winkey is ticked first so that choosing OTRSP has to clear it, along with the voice
             // keyer flag the port came with.
             d.Winkey->setChecked(true);
             d.TwoRadioProtocolCombo->setCurrentText("OTRSP");
         },
         [](ConfigurerDialog& d) {
             EXPECT_EQ(d.BaudRate->currentText(), "9600");
             EXPECT_FALSE(d.Winkey->isChecked());
             EXPECT_FALSE(d.DVK->isChecked());
             EXPECT_TRUE(d.DVK->isHidden());
         }},
        {"accessory-jack PTT against digital command PTT", [] { return RadioPort(0, 120); },
         [](ConfigurerDialog& d) {
             d.RadioDigitalPTT->setChecked(true);
             d.DigitalAccPtt->setChecked(true);
         },
         [](ConfigurerDialog& d) {
             EXPECT_FALSE(d.RadioDigitalPTT->isChecked());
             // The check itself makes a further change, to prove the exclusion in the other
             // direction: the first half cleared the command PTT, this one clears the
             // accessory-jack box.
             d.RadioDigitalPTT->setChecked(true);
             EXPECT_FALSE(d.DigitalAccPtt->isChecked());
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The port needs a name of its own here, because the dialog keeps its address after Open
        // returns.
        TovoPort port = k.port();
        ConfigurerDialog& d = Open(port);
        k.act(d);
        k.check(d);
    }

    // The accessory-jack box only for the models that key by it.
    for (int type : {118, 120, 145, 130, 181, 300}) {
        TovoPort port = RadioPort(0, type);
        // The flag is set for every model in the list, so for 130, 181 and 300 the box must be not
        // just hidden but also unticked, in spite of what the port says.
        port.SetIsDigitalAccPtt(true);
        ConfigurerDialog& d = Open(port);
        const bool supported = type == 118 || type == 120 || type == 145;
        EXPECT_EQ(!d.DigitalAccPtt->isHidden(), supported) << type;
        EXPECT_EQ(d.DigitalAccPtt->isChecked(), supported) << type;
    }
}

TEST_F(PortDialogTest, OkStoresEveryControlAndOtrspFixesTheFraming) {
    TovoPort port = OtherPort(1);
    ConfigurerDialog& d = Open(port);
    d.TwoRadioProtocolCombo->setCurrentText("OTRSP");
    // Speed and data bits are changed after OTRSP was chosen, so its values cannot come from the
    // choice alone: OK must still store 9600, 8 and 1.
    d.BaudRate->setCurrentText("1200");
    d.DataBits->setCurrentText("7");
    d.FootSwitch->setCurrentText("Switch Radios");
    d.PortAddress->setText("E800");
    d.RadioNr->setCurrentIndex(1);
    d.PortDevice->setCurrentText("/dev/ttyUSB3");
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty()) << MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(port.TwoRadioProtocol(), "OTRSP");
    // The flag holds for OTRSP as well, not just for the MK2R protocol.
    EXPECT_TRUE(port.IsMK2RPort());
    EXPECT_EQ(port.PortSpeed(), "9600");
    EXPECT_EQ(port.PortDataBits(), "8");
    EXPECT_EQ(port.PortStopBits(), "1");
    EXPECT_EQ(port.FSFunction(), "Switch Radios");
    // The address is kept as a signed 16-bit value: hexadecimal E800 is 59392, and 59392 - 65536 =
    // -6144. Opening the port again must turn this back into E800.
    EXPECT_EQ(port.PortAddress(), -6144);
    // The list index counts from zero and the radio number from one, so index 1 is radio 2.
    EXPECT_EQ(port.AssociatedRadioNr(), 2);
    EXPECT_EQ(port.PortDevice(), "/dev/ttyUSB3");
    EXPECT_EQ(Open(port).PortAddress->text(), "E800");
    // Read through the fixture's member, because the Open in the line above has destroyed the
    // dialog that d refers to.
    EXPECT_EQ(dialog->PortDevice->currentText(), "/dev/ttyUSB3");

    // Empty boxes store 0; the next opening offers the standard values again.
    TovoPort icom = RadioPort(3, 376);
    // A radio port that is also marked as another kind of port, so that the Icom code and the port
    // address can both be tried on one dialog.
    icom.SetIsOtherPort(true);
    ConfigurerDialog& i = Open(icom);
    EXPECT_EQ(i.IcomCode->text(), "1E");
    EXPECT_EQ(i.PortAddress->text(), "2E8");
    i.IcomCode->clear();
    i.PortAddress->clear();
    QTest::mouseClick(i.cmdOk, Qt::LeftButton);
    EXPECT_EQ(icom.IcomCode(), 0);
    EXPECT_EQ(icom.PortAddress(), 0);
    // A stored 0 counts as no value, so the box shows the model's own code again rather than 0.
    EXPECT_EQ(Open(icom).IcomCode->text(), "1E");
    EXPECT_EQ(dialog->PortAddress->text(), "2E8");
}

// Each case makes one invalid edit on top of two valid ones, then presses OK. The valid edits show
// whether OK checks everything before it stores anything.
TEST_F(PortDialogTest, RefusalsNameTheProblemAndLeaveThePortAsItWas) {
    struct Case {
        const char* name;
        std::function<void(ConfigurerDialog&)> edit;
        const char* text;
        const char* title;
    };
    // The bounds differ: an Icom code ends at 7FFF, or 32767, so 8000 is the first value refused,
    // while a port address may go up to FFFF. A trailing h, as in 3F8h, is refused too.
    const Case cases[] = {
        {"both lines PTT",
         [](ConfigurerDialog& d) {
             // The rules keep the two apart, so the second is forced past them.
             const QSignalBlocker quiet(d.RTS);
             // DTR goes first with its own rule live. RTS follows with its signals blocked, so no
             // rule answers by putting DTR back to Always Off.
             d.DTR->setCurrentText("PTT");
             d.RTS->setCurrentText("PTT");
         },
         "RTS & DTR are both set to PTT. This is not a valid configuration.", "Error"},
        {"one line Handshake", [](ConfigurerDialog& d) { d.DTR->setCurrentText("Always On"); },
         "If either RTS or DTR are Handshake, both must be Handshake", "Error"},
        {"hardware and accessory PTT",
         [](ConfigurerDialog& d) {
             d.DigitalAccPtt->setChecked(true);
             d.DTR->setCurrentText("PTT");
             // Both lines start as Handshake. Leaving RTS there would make the pair invalid for a
             // second reason, and this case is about the PTT conflict.
             d.RTS->setCurrentText("Always Off");
         },
         "Selected hardware PTT and digital command PTT. This is not a valid configuration.", "Multiple PTT Selection"},
        {"Icom code past 7FFF", [](ConfigurerDialog& d) { d.IcomCode->setText("8000"); },
         "Icom Code (hex) must be a hexadecimal number from 0 to 7FFF.", "Error"},
        {"Icom code not hexadecimal", [](ConfigurerDialog& d) { d.IcomCode->setText("5G"); },
         "Icom Code (hex) must be a hexadecimal number from 0 to 7FFF.", "Error"},
        {"Icom code past 32 bits", [](ConfigurerDialog& d) { d.IcomCode->setText("1234567890"); },
         "Icom Code (hex) must be a hexadecimal number from 0 to 7FFF.", "Error"},
        {"port address not hexadecimal", [](ConfigurerDialog& d) { d.PortAddress->setText("3F8h"); },
         "CW/PTT Port Addr must be a hexadecimal number from 0 to FFFF.", "Error"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MsgBoxRecorder::Clear();
        // The model is not an Icom, so the cases with a bad code also show that OK tests that box
        // whatever the radio is.
        TovoPort port = RadioPort(0, 120);
        port.SetIsOtherPort(true);
        ConfigurerDialog& d = Open(port);
        d.BaudRate->setCurrentText("38400");
        d.PTTDelay->setText("99");
        k.edit(d);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        // Exactly one box: the first problem found ends the attempt. The check is fatal because
        // the next lines read the first entry.
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, k.text);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, k.title);
        // A QDialog that was never closed also has this result, so the line proves that OK did not
        // accept the dialog, not that it was closed.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // Nothing of the edit reached the port.
        EXPECT_EQ(port.PortSpeed(), "4800");
        EXPECT_EQ(port.PTTDelay(), 30);
        EXPECT_EQ(port.DTRFunction(), "Handshake");
        EXPECT_FALSE(port.IsDigitalAccPtt());
        EXPECT_EQ(port.IcomCode(), 0);
    }
}

TEST_F(PortDialogTest, AdviceTextOfEachModelFamily) {
    // The order in these texts is speed, parity, data bits, stop bits, DTR and RTS.
    const QString kenwood = "4800, N, 8, 2, Handshake, Handshake";
    const QString yaesuPowered = "DTR and / or RTS should be Always On with a COM port\r\n  powered interface.";
    const struct {
        int type;
        // The printer port flag changes the text only where there is no radio: type 0 gives an
        // empty text without it and the voice keyer note with it, while 130 gives the same advice
        // either way.
        bool lpt;
        QString text;
    } cases[] = {
        {100, false,
         "Suggested Kenwood Settings:\r\n" + kenwood +
             "\r\n\r\nUse the TS-940 radio option for:\r\n       TS-50, TS-140, TS-440, TS-680, TS-711, TS-811"},
        {101, false,
         "Suggested Kenwood Settings:\r\n" + kenwood +
             "\r\nThis selection is for the Kenwood rigs with the old\r\nversion EPROM. Use this only if radio control "
             "doesn't\r\nfunction with the Kenwood selection."},
        {118, false, "Suggested TS-480 Kenwood Settings:\r\n38400, N, 8, 1, Handshake, Handshake\r\n\r\nThe radio can not be in Memory or Call mode."},
        {145, false, "Suggested TS-990 Kenwood Settings:\r\n38400, N, 8, 1, Handshake, Handshake\r\n\r\nThe radio can not be in Memory or Call mode."},
        {130, false, "Suggested TS-2000 Kenwood Settings:\r\n38400, N, 8, 2, Handshake, Handshake\r\n\r\nThe radio can not be in Memory or Call mode."},
        {140, false,
         "Suggested TS-940 Settings:\r\n" + kenwood +
             "\r\nThis radio selection also works with:\r\n       TS-50, TS-140, TS-440, TS-680, TS-711, TS-811"},
        {180, false,
         "Suggested Elecraft K2 Settings:\r\n4800, N, 8, 1, Always On, Always On\r\n\r\nDo not use 2 stop bits.\r\nDTR && "
         "RTS lines can also be set to Always Off."},
        {182, false, "Suggested Elecraft K3 Settings:\r\n19200 - 38400, N, 8, 1, Always Off, Always Off"},
        {280, false, "Suggested Yaesu Settings:\r\n4800, N, 8, 2, Always Off, Always Off\r\n\r\n" + yaesuPowered},
        {233, false,
         "Suggested Yaesu Settings:\r\n9600, N, 8, 2, Always Off, Always Off\r\nDTR or RTS should be Always On with a COM "
         "port powered interface.\r\nTry faster or slower baud rate (computer && interface dependent).\r\nThe FT-847 "
         "should also work with this selection, it lacks split && RIT."},
        {290, false, "Suggested Yaesu Settings:\r\n19200 - 38400, N, 8, 2, Always Off, Always Off\r\n" + yaesuPowered},
        {245, false, "Suggested Yaesu Settings:\r\n4800, N, 8, 2, Always Off, Always Off\r\n" + yaesuPowered},
        {320, false,
         "IC-735 specific information:\r\n9600,  N,  8,  1,  Always On, Always On,  Icom Hex Code 04\r\nSet radio DIP "
         "Switch # 1 to: \r\n       9600 baud & CI-V Transceive to OFF\r\nSee the Supported Radio section of the Tovo "
         "manual for limitations.\r\n"},
        {376, false,
         "IC-761 specific information:\r\n9600,  N,  8,  1,  Always On, Always On,  Icom Hex Code 1E\r\nSet radio DIP "
         "Switch # 1 to: 9600 baud, non-IC-735 mode, and\r\n     CI-V Transceive to OFF\r\nSee the Supported Radio "
         "section of the Tovo manual for limitations.\r\n"},
        {398, false,
         "Suggested Icom Settings:\r\n9600 - 19200,  N,  8,  1,  Always Off, Always Off,  Icom Hex Code\r\nDTR & RTS "
         "should be Always On with a COM port powered interface.\r\nSet the radio to the same speed or auto-baud.\r\nSet "
         "the radio CI-V Transceive option to OFF."},
        {399, false, "Suggested OmniVI Settings:\r\n1200, N, 8, 1, Always On, Always On, Hex Code\r\n"},
        {510, false, "Suggested Ten-Tec Eagle Settings:\r\n\r\n38400, N, 8, 1, Handshake, Handshake"},
        {525, false, "Suggested TenTec Settings:\r\nOrion: 57600, N, 8, 1, Handshake, Handshake\r\n"},
        {600, false, "Suggested Alinco DX-77 Settings:\r\n\r\n9600, N, 8, 2, Handshake, Handshake"},
        {611, false, "Suggested Flex Settings:\r\n\r\n38400, N, 8, 1, Always Off, Always Off"},
        {0, false, ""},
        {0, true, " Note: When DVK is checked,  Pin 16 PTT is disabled for\r\n            the selected Radio(s)."},
        {130, true, "Suggested TS-2000 Kenwood Settings:\r\n38400, N, 8, 2, Handshake, Handshake\r\n\r\nThe radio can not be in Memory or Call mode."},
    };
    // The function is called on the class, with no dialog or port. On failure the model and the
    // flag are printed without a space, so 1301 means model 130 on a printer port.
    for (const auto& c : cases) EXPECT_EQ(ConfigurerDialog::AdviceText(c.type, c.lpt), c.text) << c.type << c.lpt;
    // Every model of the radio lists has its advice.
    for (const RadioModel& m : RadioModels())
        if (m.code != 0) EXPECT_FALSE(ConfigurerDialog::AdviceText(m.code, false).isEmpty()) << m.name;
}

}  // namespace
