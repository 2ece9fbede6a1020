// The digital window's settings: what it reads at load and whenever an engine starts, and how
// the controls are fitted to the engine (LoadRTTYini for the RTTY-side engines, LoadPSKini for
// MMVARI).

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>
#include <functional>
#include <utility>
#include <vector>

#include "contest/contest.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "station/station.h"

using CommonWithVemb::GetSetting;

namespace {

// Only the word "True", in any case, switches a flag on. A stored "1", "Yes" or empty text reads
// as false, and so does " True", because nothing is trimmed here.
bool DigitalSettingsFlag(const QString& key, const char* fallback) {
    return GetSetting(key, QString::fromLatin1(fallback)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Changes two roles in a copy of the widget's own palette and sets it back, so its other colours
// stay as they were.
void DigitalSettingsColours(QWidget* w, const QColor& back, const QColor& fore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
    w->setPalette(p);
}

}  // namespace

// Turns a leading letter into a sign: "B500" becomes "+500" and "a200" becomes "-200". Only the
// first character is replaced; text that starts with anything else comes back merely trimmed,
// whether or not it is a number.
QString DigitalWindow::SFCText(const QString& stored) {
    QString text = stored.trimmed();
    if (text.startsWith(QLatin1Char('B'), Qt::CaseInsensitive))
        text.replace(0, 1, QLatin1Char('+'));
    else if (text.startsWith(QLatin1Char('A'), Qt::CaseInsensitive))
        text.replace(0, 1, QLatin1Char('-'));
    return text;
}

double DigitalWindow::SFCValue(const QString& stored) {
    // The letter is replaced before the number is read, so "B500" is +500 Hz and not 0.
    bool ok = false;
    const double value = SFCText(stored).toDouble(&ok);
    // Text that is no number, such as an empty setting or a lone "B", gives 0, so a caller cannot
    // tell it from a stored zero.
    return ok ? value : 0;
}

// Reads a colour stored either as hexadecimal with "&H" in front or as a plain decimal number. The
// red byte is the lowest: "65535" is 0x00FFFF, which gives red 255, green 255, blue 0, that is
// yellow. Bits above the lowest 24 are ignored.
QColor DigitalWindow::ColourSetting(const QString& key, const QString& fallback) {
    QString text = GetSetting(key, fallback).trimmed();
    bool ok = false;
    quint32 value = 0;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        text = text.mid(2);
        // The hexadecimal form may close with a second ampersand, as in "&HFFFFFF&"; toUInt would
        // reject the whole text if it stayed.
        if (text.endsWith(QLatin1Char('&'))) text.chop(1);
        value = text.toUInt(&ok, 16);
    } else {
        // Read as a signed 64-bit number and then cut to 32 bits, so negative values are accepted
        // too: "-1" becomes 0xFFFFFFFF and gives white.
        value = quint32(text.toLongLong(&ok));
    }
    // Unreadable text leads to a second pass with the fallback and an empty key, so that the bad
    // setting is not looked up again. The fallback goes through the same parsing and therefore has
    // to be a number in one of the two forms; an empty one is replaced by "0", black.
    if (!ok) return ColourSetting(QString(), fallback.isEmpty() ? QStringLiteral("0") : fallback);
    // Stored as blue, green, red from the high byte down.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// False as well when there is no station or no current contest. The name is compared by its first
// three letters, in capitals, so each contest whose name begins with "WAE" counts.
bool DigitalWindow::CurrentContestIsWAE() const {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest && contest->name().startsWith(QLatin1String("WAE"));
}

// Rebuilds the whole list of nine texts; the position in the list is what identifies a text, so
// the order must stay. With contestChange set, the text at index 7 gets another fallback and the
// spacing at index 8 is carried over instead of being read again.
void DigitalWindow::ReadWAETexts(bool contestChange) {
    // The call goes only into the fallback of the ending text at index 6; a text the operator has
    // stored is taken as it stands. Without a station the call is empty.
    const QString myCall = gStation ? gStation->MyCall() : QString();
    // Has to be fetched before the list is replaced below. A list that has not been filled yet has
    // no index 8, hence the size check and the default.
    const QString spacing = m_waeTexts.size() > 8 ? m_waeTexts[8] : QStringLiteral("{ENTERLF}");
    m_waeTexts = {
        GetSetting(QStringLiteral("WAERXReadyText"), QStringLiteral("{ENTERLF}I AM QRV BK")),
        GetSetting(QStringLiteral("WAEAllAgnText"), QStringLiteral("{ENTERLF}ALL AGN ALL AGN BK")),
        GetSetting(QStringLiteral("WAEAGNText"), QStringLiteral("{ENTERLF}AGN QTC: $ $ $ ")),
        GetSetting(QStringLiteral("WAESaveQTCText"), QStringLiteral("{ENTERLF}R R R ALL OK BK")),
        GetSetting(QStringLiteral("WAERUQRVText"), QStringLiteral("{ENTERLF}R U QRV BK")),
        GetSetting(QStringLiteral("WAESendAllHeadingText"), QStringLiteral("{ENTERLF}{QTC} {QTC}")),
        GetSetting(QStringLiteral("WAESendAllEndingText"), QStringLiteral("{ENTERLF}QSL?? BK DE ") + myCall + QStringLiteral(" K")),
        GetSetting(QStringLiteral("WAESSaveQTCText"),
                   contestChange ? QStringLiteral("{ENTERLF}  {F3} ") : QStringLiteral("{ENTERLF}GL DE {MYCALL}")),
        contestChange ? spacing : GetSetting(QStringLiteral("WAESQTCSpacing"), QStringLiteral("{ENTERLF}")),
    };
    (void)GetSetting(QStringLiteral("WAEQTCtoSend"), QStringLiteral("10"));
}

// Ticks one of four entries, but only when the two settings agree: switched on with order 0 to 2
// ticks that entry, switched off with order 3 ticks the last. Other pairs, such as on with 3 or
// off with 1, leave the ticks alone. With neither setting stored, the last entry is ticked.
void DigitalWindow::SetCallStackMenu() {
    const bool on = DigitalSettingsFlag(QStringLiteral("EnableDigCallstack"), "False");
    const int order = GetSetting(QStringLiteral("DCSLastInFirstOut"), 3).toInt();
    int entry = -1;
    if (on && order >= 0 && order <= 2) entry = order;
    if (!on && order == 3) entry = 3;
    if (entry < 0) return;
    for (int i = 0; i < 4; ++i) mnuEnableDigCallstack[i]->setChecked(i == entry);
}

// Any order other than 1 counts as 0. The list is emptied too, so entries placed under the former
// order do not mix with new ones; as both loads come through here, loading an engine's settings
// also clears it.
void DigitalWindow::SetSortOrder(int order) {
    GrabWindSortOrder = order == 1 ? 1 : 0;
    for (int i = 0; i < 2; ++i) mnuSortOrder[i]->setChecked(i == GrabWindSortOrder);
    Calltext->clear();
}

// The keys both sides read.
void DigitalWindow::ReadSharedSettings(bool rttySide) {
    const bool two = m_twin.n == 2;
    // The two receive colours are only remembered here. LoadRTTYini and LoadPSKini put them on the
    // boxes afterwards, so they must call this method first.
    m_rxTextColour = ColourSetting(QStringLiteral("DigiRXTextcolor"), QString::number(kDigiRXTextColourDefault));
    m_rxBackColour = ColourSetting(QStringLiteral("DigiRXBackcolor"), QString::number(kDigiRXBackColourDefault));
    SetCallStackMenu();
    m_isHoverMode = DigitalSettingsFlag(m_twin.hoverKey, "False");
    mnuHoverMode->setChecked(m_isHoverMode);
    if (DigitalSettingsFlag(m_twin.textOutputKey, "False")) StartTextOutput();
    mnuBringToForeground->setChecked(DigitalSettingsFlag(QStringLiteral("DI1BringToForground"), "False"));
    (void)GetSetting(QStringLiteral("UseMasterDTAFile"), QStringLiteral("False"));
    (void)ColourSetting(QString::fromLatin1(kMasterDtaHighlightColorKey), QStringLiteral("65535"));
    m_isRightClickReturn = DigitalSettingsFlag(m_twin.rightClickKey, "False");
    mnuRtClick->setChecked(m_isRightClickReturn);
    m_sfcEnabled = DigitalSettingsFlag(m_twin.sfcEnabledKey, "False");
    const QString sfc = GetSetting(m_twin.sfcFrequencyKey, QStringLiteral("0"));
    // Window 1 on the RTTY side keeps the signed text, so "B500" is held as "+500" and unreadable
    // text stays as it is. In the other cases the value passes through a number: "B500" becomes
    // "500", and unreadable text "0".
    m_sfcOffset = (!two && rttySide) ? SFCText(sfc) : QString::number(SFCValue(sfc));
    (void)GetSetting(QStringLiteral("FindCallsinGarbage"), QStringLiteral("False"));
    SetSortOrder(GetSetting(m_twin.sortOrderKey, 0).toInt());
    CallSignSpace = DigitalSettingsFlag(QStringLiteral("DigitalSendSpaceonCallClick"), "False");
    (void)GetSetting(QStringLiteral("DigitalSendSpaceonGrab"), QStringLiteral("False"));
    (void)GetSetting(QStringLiteral("DigitalGrabnoDupes"), QStringLiteral("False"));
    m_isClearGrabOnCQ = DigitalSettingsFlag(QStringLiteral("ClearGrabOnCQ"), "False");
    if (rttySide || two) (void)GetSetting(QStringLiteral("DigitalStripLinefeeds"), QStringLiteral("False"));
    AltGBandmap = DigitalSettingsFlag(QStringLiteral("SendAltOwithAltG"), "False");
    const QColor txBack = ColourSetting(QStringLiteral("DigiTXBackcolor"), QStringLiteral("&H00FFFFFF"));
    QPalette p = rtfTx->palette();
    // A text edit paints its background with the Base role, not with the Window role that
    // DigitalSettingsColours sets for the labels.
    p.setColor(QPalette::Base, txBack);
    rtfTx->setPalette(p);
    if (rttySide) (void)GetSetting(QStringLiteral("GiveMMTTYHelp"), QStringLiteral("False"));
    if (rttySide || two) (void)GetSetting(QStringLiteral("DisplayCaptionFreq"), QStringLiteral("Exact"));
    m_autoOffset = DigitalSettingsFlag(m_twin.autoOffsetKey, "False");
    mnuAutoTRXUpdateSwitch->setChecked(m_autoOffset);
    // With the automatic offset off, the radio's digital offset is set to zero, so that one
    // applied earlier does not linger. There may be no radio, hence the check.
    if (!m_autoOffset)
        if (const auto radio = DIRadio()) radio->SetDigiOffset(0);
    if (CurrentContestIsWAE()) ReadWAETexts(false);
    ReadRxProcessingSettings();
}

// Fits the window to one receive box, index 4, and then to the engine named in InterfaceType. The
// shared settings come first because the colours applied below are read there.
void DigitalWindow::LoadRTTYini() {
    TovoLoggerCommon::TraceStart(QStringLiteral("DigitalInterface LoadRTTY Variables"), TovoLoggerCommon::kTraceDigital);
    ReadSharedSettings(true);
    for (RxBox* box : rtfRX) {
        box->SetTextColour(m_rxTextColour);
        box->SetMaxLength(RxBox::kEngineLimit);
    }
    // Only box 4 gets the background colour, being the one box this side shows; text colour and
    // length limit went to all of them above.
    rtfRX[4]->SetBackColour(m_rxBackColour);
    Figstxt->show();
    // LoadPSKini does the opposite, showing boxes from index 0 and hiding box 4. Each load sets
    // both groups, so the window can change from one kind of engine to the other.
    for (int i = 0; i < 4; ++i) {
        rtfRX[i]->hide();
        Channelpause[i]->hide();
    }
    rtfRX[4]->show();
    Channelpause[4]->show();
    mnusendtxtfile->setVisible(true);
    mnuOpenRXWindows->setVisible(true);
    DigitalSettingsColours(letfigs, m_rxBackColour, m_rxTextColour);
    DigitalSettingsColours(MouseOver, m_rxBackColour, m_rxTextColour);
    TovoLoggerCommon::TraceEnd(m_twin.rttyTraceEnd, TovoLoggerCommon::kTraceDigital);

    const bool mmtty = InterfaceType == QLatin1String("MMTTY");
    const bool fldigi = InterfaceType == QLatin1String("Fldigi");
    const bool tnc = InterfaceType == QLatin1String("Other");
    const bool dxp = InterfaceType == QLatin1String("Dxp38");
    // The names are compared exactly, including case. For any other InterfaceType the block is
    // skipped, and the engine controls keep the state the last load gave them.
    if (mmtty || fldigi || tnc || dxp) {
        // With "Other" the transmit and abort buttons give way to macro buttons 24 and 25; with
        // the other three engines it is the reverse.
        cmdTx->setVisible(!tnc);
        cmdAbort->setVisible(!tnc);
        Macro[24]->setVisible(tnc);
        Macro[25]->setVisible(tnc);
        if (tnc) {
            // An empty palette drops the button's own colours, so it takes the inherited ones
            // again, while button 25 is given a green face.
            Macro[24]->setPalette(QPalette());
            QPalette green = Macro[25]->palette();
            green.setColor(QPalette::Button, QColor(0, 0xC0, 0));
            Macro[25]->setPalette(green);
        }
        // MMTTY and fldigi share these two buttons; only their captions and tool tips differ, so
        // these are set again at each load. The other engines hide them and leave the captions
        // alone.
        FldigiLockCtrl->setVisible(mmtty || fldigi);
        FldigiRevCtrl->setVisible(mmtty || fldigi);
        if (mmtty) {
            FldigiLockCtrl->setText(QStringLiteral("AFC"));
            FldigiLockCtrl->setToolTip(QStringLiteral("Turns the AFC in MMTTY Off and On"));
            FldigiRevCtrl->setText(QStringLiteral("HAM"));
            FldigiRevCtrl->setToolTip(QStringLiteral("Resets MMTTY to the Ham Default Profile"));
        } else if (fldigi) {
            FldigiLockCtrl->setText(QStringLiteral("Lock"));
            FldigiLockCtrl->setToolTip(QStringLiteral("Turns the Frequecy Lock in Fldigi Off and On"));
            FldigiRevCtrl->setText(QStringLiteral("Rev"));
            FldigiRevCtrl->setToolTip(QStringLiteral("Turns Reverse Off and On in Fldigi"));
        }
        Alignbtn->setVisible(mmtty || fldigi);
        mnusetupmmtty->setVisible(mmtty);
        mnusound->menuAction()->setVisible(mmtty);
        // fldigi has AFC and a frequency lock (its NET) too: the two options work for it as for
        // MMTTY, so that its lock can follow a change between Run and S&P.
        mnuNetOnOffwithRun->setVisible(mmtty || fldigi);
        mnuAFCwithCQ->setVisible(mmtty || fldigi);
        mnuTNC->menuAction()->setVisible(dxp);
        mnusendtxtfile->setVisible(true);
        Tuningind->hide();
        if (mmtty || fldigi) {
            mnuAFCwithCQ->setChecked(DigitalSettingsFlag(m_twin.afcWithCqKey, "False"));
            mnuNetOnOffwithRun->setChecked(DigitalSettingsFlag(m_twin.netWithRunKey, "False"));
        }
        if (mmtty) {
            (void)GetSetting(QStringLiteral("MMTTYSendHamDefault"), QStringLiteral("False"));
            (void)GetSetting(QStringLiteral("MMTTYTurnAFCoffWithSP"), QStringLiteral("False"));
            (void)GetSetting(m_twin.mmttyAfcKey, QStringLiteral("False"));
        }
        if (fldigi) m_autoOffset = DigitalSettingsFlag(m_twin.autoOffsetKey, "False");
    }
    // Must follow the engine block, since it overrides the sound menu that block may just have
    // shown for MMTTY.
    if (CW::IsVistaOrLater() || (m_twin.n == 2 && fldigi)) mnusound->menuAction()->setVisible(false);
    if (CurrentContestIsWAE()) ReadWAETexts(false);
    ApplyMinimumSize();
}

// The load is a list of named steps, so that the two windows can run the same work with different
// handling of failures. The order matters: "Settings" reads the colours that "Boxes" applies. The
// steps capture local variables by reference, which holds only because they run before this method
// returns.
void DigitalWindow::LoadPSKini() {
    TovoLoggerCommon::TraceStart(QStringLiteral("DigitalInterface LoadPSK Variables"), TovoLoggerCommon::kTraceDigital);
    // Box 0 serves as the model: "Boxes" changes only the family in this copy and gives it to all
    // receive boxes, which thus end up with box 0's size and style.
    QFont font = rtfRX[0]->font();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"MMTTY", [&] {
             if (MMTTYLoaded == 1) MMTTYLoaded = 0;  // no MMTTY runs here that could be told to exit
         }},
        {"Settings", [&] {
             Figstxt->show();
             ReadSharedSettings(false);
             (void)GetSetting(QStringLiteral("DigitalTextHighlighting"), QStringLiteral("Foreground"));
             ShortSquelchTail = DigitalSettingsFlag(QStringLiteral("PSKUseShortSquelchTail"), "False");
         }},
        {"Menus", [&] {
             mnuTextOutput->setVisible(true);
             mnuOpenRXWindows->setVisible(true);
         }},
        {"Channels", [&] {
             // The count is stored before it is checked, so m_channels can hold a value outside 1
             // to 5. The return then ends this step only, skipping the layout call as well, and
             // the later steps still run.
             m_channels = GetSetting(QStringLiteral("PSKNumberofChannels"), 1).toInt();
             if (m_channels < 1 || m_channels > 5) return;  // other counts leave the boxes as they are
             // A count of 3 shows boxes 0 to 2 and hides box 3; a count of 5 shows box 0 alone.
             const int shown = m_channels == 5 ? 1 : m_channels;
             for (int i = 0; i < 4; ++i) {
                 rtfRX[i]->setVisible(i < shown);
                 Channelpause[i]->setVisible(i < shown);
             }
             rtfRX[4]->hide();
             Channelpause[4]->hide();
             // Called after the boxes are shown or hidden, so that the layout meets the final set.
             Form_Resize();
         }},
        {"Controls", [&] {
             mnusendtxtfile->setVisible(true);
             Macro[24]->hide();
             Macro[25]->hide();
             mnusetupmmtty->setVisible(false);
             mnusound->menuAction()->setVisible(!CW::IsVistaOrLater() && InterfaceType != QLatin1String("Fldigi"));
             mnuNetOnOffwithRun->setVisible(true);
             mnuHoverMode->setVisible(true);
             Alignbtn->hide();
             cmdTx->show();
             cmdAbort->show();
             FldigiLockCtrl->hide();
             FldigiRevCtrl->hide();
         }},
        {"Boxes", [&] {
             font.setFamily(DigitalSetup::WindowFont().family());
             for (RxBox* box : rtfRX) {
                 box->setFont(font);
                 // Unlike on the RTTY side, each box gets the background colour, since several can
                 // be visible at once.
                 box->SetBackColour(m_rxBackColour);
                 box->SetTextColour(m_rxTextColour);
                 box->SetMaxLength(RxBox::kEngineLimit);
             }
             DigitalSettingsColours(letfigs, m_rxBackColour, m_rxTextColour);
             DigitalSettingsColours(MouseOver, m_rxBackColour, m_rxTextColour);
             QFont txFont = rtfTx->font();
             txFont.setFamily(font.family());
             // The stored size applies to the transmit box only. Text that is no number reads as
             // 0, which QFont refuses, so the box then keeps its present size.
             txFont.setPointSizeF(GetSetting(QStringLiteral("Digiwindowfontsize"), 10).toDouble());
             rtfTx->setFont(txFont);
         }},
        {"Engine menus", [&] {
             mnuAFCwithCQ->setChecked(DigitalSettingsFlag(m_twin.afcWithCqKey, "False"));
             mnuNetOnOffwithRun->setChecked(DigitalSettingsFlag(m_twin.netWithRunKey, "False"));
             if (m_twin.n == 1) (void)GetSetting(QStringLiteral("MMTTYTurnAFCoffWithSP"), QStringLiteral("False"));
             mnuTNC->menuAction()->setVisible(false);
             Tuningind->hide();
             TovoLoggerCommon::TraceEnd(QStringLiteral("DigitalInterface LoadPSK Variables"), TovoLoggerCommon::kTraceDigital);
         }},
        {"WAE", [&] {
             if (CurrentContestIsWAE()) ReadWAETexts(false);
         }},
    };
    if (m_twin.n == 1) {
        // Window 1 tells the operator what failed and stops there.
        try {
            // An exception in one step skips all later ones: if "Channels" throws, "Controls" and
            // "Boxes" do not run, while what the earlier steps did remains.
            for (const auto& step : steps) step.second();
        } catch (const std::exception& e) {
            MsgBox(QString::fromUtf8(e.what()));
        }
    } else {
        // Every step of window 2's load runs: a failing one is reported and the next one runs.
        for (const auto& step : steps) CommonWithVemb::GuardAlways(this, "LoadPSKini", step.second, QString::fromLatin1(step.first));
    }
    // Stands outside both branches, so it also runs after a failure that was reported above, once
    // the controls have been shown or hidden.
    ApplyMinimumSize();
}
