/*
 * Shows the text of up to 24 search channels, one line per channel with number, frequency,
 * received text and call, and turns clicks into tuning or into a call for the entry window.
 * InitializeHostForm ties it to an engine window, then Load reads the settings, makes the text
 * processor and builds the lines. Received text goes to that processor; mouse events come back
 * through eventFilter to the click handlers, which act on the host's modem and move the highlight.
 * The colours stored in a line are also state: a red number label stands for reversed tones.
 */
#include "digital/engines/mmvari_rx_browser.h"
#include "digital/engines/rx_word_click.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextEdit>

#include "core/call_checks.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/mmvari_engine_window.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"

namespace {

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

// Serves both as the window's object name and as the name under which its open state is saved.
const QString kMmvariBrowserSection = QStringLiteral("MMVARIRXBrowser");

int MmvariBrowserPx(int twips) { return SharedCode::TwipsToPixels(twips); }

// Flags are stored as text: "True" in whatever case means on, and anything else, an empty value
// included, means off.
bool MmvariBrowserFlag(const QString& key) {
    return GetSetting(key, false).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QColor MmvariBrowserColour(int value) { return DigitalSetup::ColorFromValue(value); }

// The text boxes paint their background from Base and the labels from Window, so both roles are
// set. Without the automatic fill a label would not paint its own background.
void MmvariBrowserSetBack(QWidget* w, int value) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, MmvariBrowserColour(value));
    p.setColor(QPalette::Window, MmvariBrowserColour(value));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Text taken from a channel into an entry window: no line ends, no blanks around, upper case.
QString MmvariBrowserScrub(QString word) {
    word.remove(QLatin1Char('\r'));
    word.remove(QLatin1Char('\n'));
    return word.trimmed().toUpper();
}

bool MmvariBrowserIsValidCall(QString word) { return TovoLoggerCommon::IsValidCall(word); }

}  // namespace

// The window deletes itself on closing, so a holder of its pointer has to let go when Closed
// arrives. No settings are read and no lines exist until Load.
MMVARIRXBrowser::MMVARIRXBrowser(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(kMmvariBrowserSection);
    setAttribute(Qt::WA_DeleteOnClose, true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(MmvariBrowserPx(6405), MmvariBrowserPx(4755));
    BuildMenus();
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
}

MMVARIRXBrowser::~MMVARIRXBrowser() = default;

void MMVARIRXBrowser::BuildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    m_setupMenu = bar->addMenu(QStringLiteral("Setup"));
    m_onTopAction = m_setupMenu->addAction(QStringLiteral("Set On Top"), this, [this] {
        CommonWithVemb::Guard(this, "mnuSetOnTop_Click", [&] { mnuSetOnTop_Click(); });
    });
    m_onTopAction->setCheckable(true);
    m_setupMenu->addAction(QStringLiteral("Set AFC Width"), this,
                           [this] { CommonWithVemb::Guard(this, "mnuAFCWidth_Click", [&] { mnuAFCWidth_Click(); }); });
    m_setupMenu->addAction(QStringLiteral("Set AFC Level"), this,
                           [this] { CommonWithVemb::Guard(this, "mnuAFCLevel_Click", [&] { mnuAFCLevel_Click(); }); });
    m_setupMenu->addAction(QStringLiteral("Set Squelch Level"), this,
                           [this] { CommonWithVemb::Guard(this, "mnuSquelch_Click", [&] { mnuSquelch_Click(); }); });
    m_setupMenu->addAction(QStringLiteral("Set Channel Background Color"), this,
                           [this] { CommonWithVemb::Guard(this, "mnuColour_Click", [&] { mnuColour_Click(0); }); });
    m_setupMenu->addAction(QStringLiteral("Set Channel Text color"), this,
                           [this] { CommonWithVemb::Guard(this, "mnuColour_Click", [&] { mnuColour_Click(1); }); });
    m_setupMenu->addAction(QStringLiteral("Set Channel Highlight Color"), this,
                           [this] { CommonWithVemb::Guard(this, "mnuColour_Click", [&] { mnuColour_Click(2); }); });
    m_dxpeditionAction = m_setupMenu->addAction(QStringLiteral("Dxpedition Mode"), this, [this] {
        CommonWithVemb::Guard(this, "mnuDxpeditionMode_Click", [&] { mnuDxpeditionMode_Click(); });
    });
    m_dxpeditionAction->setCheckable(true);
    bar->addAction(QStringLiteral("CLEAR"), this,
                   [this] { CommonWithVemb::Guard(this, "mnuClear_Click", [&] { mnuClear_Click(); }); });
    // The bar sits in no layout, so it has to be sized by hand once its entries are in.
    bar->adjustSize();
}

// Has to run before Load, which uses InterfaceNumber to pick the Dxpedition setting and to write
// the title.
int MMVARIRXBrowser::InitializeHostForm(PskEngineWindow* hostform, int interfacenum) {
    Hostform = hostform;
    InterfaceNumber = interfacenum;
    return interfacenum;
}

bool MMVARIRXBrowser::IsHostLoaded() const { return Hostform && Hostform->IsLoaded(); }

// Reads the application palette, not the window's own, and returns the colour in the same integer
// form as the stored ones, so it can be compared with them.
int MMVARIRXBrowser::ButtonFaceColour() const {
    return int(DigitalSetup::ValueFromColor(QPalette().color(QPalette::Button)));
}

// Meant for one call per window, since SetupControls appends to m_lines without emptying it. The
// processor and LineBackColor must be ready before SetupControls, which uses both. m_loaded is set
// last, so a window closed earlier does not overwrite the saved position and size.
void MMVARIRXBrowser::Load() {
    // A stored 40 gives 24 channels and a stored -3 gives none.
    NumberofChannels = qBound(0, int(VB::Val(GetSetting(QStringLiteral("PSKMultiRXNumofChannels"), 10))), 24);
    // The stored on-top choice goes through the menu action, which toggles it.
    m_isOnTop = !MmvariBrowserFlag(QStringLiteral("PSKMultiRXSetonTop"));
    // With "True" stored, m_isOnTop has just been set to false; the click flips it to true, sets
    // the window flag and the check mark, and saves the same value again.
    mnuSetOnTop_Click();
    // Each interface keeps its own Dxpedition setting. The handler takes the opposite of the check
    // mark, which is still unset here, so the call turns the mode on.
    if (HasHostInterface() && MmvariBrowserFlag(InterfaceNumber == 1 ? QStringLiteral("PSKMultiRXDxpeditionMode")
                                                                     : QStringLiteral("PSKMultiRXDxpeditionMode2")))
        mnuDxpeditionMode_Click();
    IsSendSpaceOnCallClick = MmvariBrowserFlag(QStringLiteral("DigitalSendSpaceonCallClick"));
    m_processor = Installed(gMmvariMultiRXServices).CreateTextProcessor(*this);
    SharedCode::RestoreWindowPosition(this);
    // Of the restored size just the width lasts: SetupControls then sets the height from the
    // number of channels.
    SharedCode::RestoreWindowSize(this);
    SharedCode::SaveWindowIsOpen(true, kMmvariBrowserSection);
    LineBackColor = int(VB::Val(GetSetting(QStringLiteral("MultiRXLinebackcolor"), 0xFFFFFF)));
    gMultiRXLineForecolor = int(VB::Val(GetSetting(QStringLiteral("MultiRXLineForecolor"), 0)));
    HighlightColor = int(VB::Val(GetSetting(QStringLiteral("MultiRXHighlightcolor"), 0xFFFF)));
    SetupControls();
    setWindowTitle(QStringLiteral("MMVARI Multi-RX Browser-%1").arg(InterfaceNumber));
    m_loaded = true;
}

void MMVARIRXBrowser::SetupControls() {
    const int menuHeight = findChild<QMenuBar*>() ? findChild<QMenuBar*>()->sizeHint().height() : 0;
    m_frame->move(MmvariBrowserPx(kFrameLeftTwips), menuHeight);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(9.75);
    const int face = ButtonFaceColour();
    for (int i = 1; i <= NumberofChannels; ++i) {
        ChannelLine line;
        // Positions are kept in twips and converted on use, so rounding does not add up from line
        // to line. The first line starts at 1, the second at 1 + kLineHeightTwips + 15.
        line.topTwips = i == 1 ? 1 : m_lines.last().topTwips + kLineHeightTwips + 15;
        line.number = new QLabel(QString::number(i), m_frame);
        line.number->setObjectName(QStringLiteral("ChannelNumber%1").arg(i));
        line.number->setFont(labelFont);
        line.number->setFrameShape(QFrame::Box);
        line.number->setAlignment(Qt::AlignCenter);
        line.number->setToolTip(QStringLiteral(
            "If DxpeditionMode is enabled and  in RTTY mode clicking on this channel number will reverse tones on this "
            "channel for copying someone who is reversed."));
        // Boxes for received text and calls come from the processor if it supplies them. The
        // frequency box, and a box the processor declines to make, is a plain QTextEdit.
        const auto box = [&](const char* name, bool printed) {
            QTextEdit* t = printed && m_processor ? m_processor->CreateLineBox(i, m_frame) : nullptr;
            if (!t) t = new QTextEdit(m_frame);
            t->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
            t->setReadOnly(true);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setLineWrapMode(QTextEdit::NoWrap);
            // A QTextEdit receives its mouse events on the viewport, so the filter belongs there
            // and eventFilter compares against the viewport. Tracking delivers moves with no
            // button held, which the word under the mouse depends on.
            t->viewport()->installEventFilter(this);
            t->viewport()->setMouseTracking(true);
            return t;
        };
        line.frequency = box("ChannelFrequency", false);
        line.frequency->setAlignment(Qt::AlignCenter);
        line.text = box("rtfRX", true);
        line.call = box("Callsign", true);
        // A label has no viewport, so the filter watches the label itself.
        line.number->installEventFilter(this);
        const int top = MmvariBrowserPx(line.topTwips);
        const int h = MmvariBrowserPx(kLineHeightTwips);
        const int labelLeft = kLabelLeftTwips;
        const int freqLeft = labelLeft + kLabelWidthTwips + 15;
        // These are starting places. ResizeLines later keeps the left edge of the text box but
        // sets its width, and moves the call box to follow it.
        const int textLeft = labelLeft + kLabelWidthTwips + 2 + kFrequencyWidthTwips + 10;
        const int callLeft = labelLeft + kLabelWidthTwips + 2 + kFrequencyWidthTwips + 2 + kTextWidthTwips + 10;
        line.number->setGeometry(MmvariBrowserPx(labelLeft), top, MmvariBrowserPx(kLabelWidthTwips), h);
        line.frequency->setGeometry(MmvariBrowserPx(freqLeft), top, MmvariBrowserPx(kFrequencyWidthTwips), h);
        line.text->setGeometry(MmvariBrowserPx(textLeft), top, MmvariBrowserPx(kTextWidthTwips), h);
        line.call->setGeometry(MmvariBrowserPx(callLeft), top, MmvariBrowserPx(kCallWidthTwips), h);
        line.labelBack = face;
        line.boxBack = face;
        line.textBack = LineBackColor;
        // The list takes a copy, so the line must be complete by now. PaintLine finds it again
        // through Line(i), which counts from 1 like the channel numbers.
        m_lines << line;
        PaintLine(i);
        // Qt does not show children by itself when they are added to a parent that is already
        // visible.
        for (QWidget* w : {static_cast<QWidget*>(line.number), static_cast<QWidget*>(line.frequency),
                           static_cast<QWidget*>(line.text), static_cast<QWidget*>(line.call)})
            w->show();
    }
    m_frameHeightTwips = NumberofChannels * kLineStepTwips + 124;
    m_windowHeightTwips = m_frameHeightTwips + kWindowExtraTwips;
    m_frame->resize(m_frame->width(), MmvariBrowserPx(m_frameHeightTwips));
    resize(width(), MmvariBrowserPx(m_windowHeightTwips));
    // A window not yet shown gets its resize event later, so the lines are fitted here directly.
    ResizeLines();
}

// Brings the widgets into step with the colours stored in the line. Code that changes a stored
// colour must call this afterwards, or the screen keeps the old one.
void MMVARIRXBrowser::PaintLine(int i) {
    ChannelLine& line = Line(i);
    MmvariBrowserSetBack(line.number, line.labelBack);
    MmvariBrowserSetBack(line.frequency, line.boxBack);
    MmvariBrowserSetBack(line.call, line.boxBack);
    MmvariBrowserSetBack(line.text, line.textBack);
}

void MMVARIRXBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The limit holds from the moment SetupControls has set the height; earlier resizes pass
    // through. A lower window is allowed and cuts off the last lines.
    if (m_windowHeightTwips > 0 && height() > MmvariBrowserPx(m_windowHeightTwips)) {
        // Taller than its lines serves nothing: the window snaps back.
        resize(width(), MmvariBrowserPx(m_windowHeightTwips));
        // The resize above raises its own resize event, and that one fits the lines.
        return;
    }
    ResizeLines();
}

void MMVARIRXBrowser::ResizeLines() {
    if (!m_frame) return;
    const int frameWidth = qMax(0, width() - MmvariBrowserPx(65));
    m_frame->resize(frameWidth, m_frame->height());
    for (ChannelLine& line : m_lines) {
        // The text box takes what the other columns leave, but at least one pixel. Of the 105
        // twips held back, 20 become the gap before the call box and about 85 stay free at the
        // right edge.
        const int w = qMax(1, frameWidth - line.text->x() - MmvariBrowserPx(105) - line.call->width());
        line.text->resize(w, line.text->height());
        line.call->move(line.text->x() + w + MmvariBrowserPx(20), line.call->y());
    }
}

// Text that arrives before Load has made the processor is dropped.
void MMVARIRXBrowser::RecieveDatafromMMVARI(const QString& text, int channel) {
    if (!m_processor) return;
    QString t = text;
    m_processor->RxComData(t, channel);
}

// Status 1 moves the highlight to the line at index, status 0 removes it everywhere and ignores
// index, and other values do nothing. Lines are first reset and then the chosen one is coloured,
// so at most one line is highlighted afterwards.
void MMVARIRXBrowser::HighlightChannelNumber(int index, int status) {
    if (status != 0 && status != 1) return;
    const int face = ButtonFaceColour();
    for (int i = 1; i <= m_lines.size(); ++i) {
        ChannelLine& line = Line(i);
        // A red label marks reversed tones and keeps its colour.
        if (status == 1 ? line.labelBack == HighlightColor : line.labelBack != kRed) line.labelBack = face;
        line.boxBack = face;
        line.textBack = LineBackColor;
        PaintLine(i);
    }
    // The old highlight is already gone here, so an index outside the lines leaves none
    // highlighted.
    if (status == 1 && index >= 1 && index <= m_lines.size()) {
        ChannelLine& line = Line(index);
        if (line.labelBack != kRed) line.labelBack = HighlightColor;
        line.boxBack = HighlightColor;
        line.textBack = HighlightColor;
        PaintLine(index);
    }
}

// Copies the carrier of a search channel to channel 0, so the main receiver moves to that signal
// while the search channel stays where it is.
void MMVARIRXBrowser::Retune(int channel) {
    if (!Hostform) return;
    MmvariModem& modem = Hostform->Modem();
    modem.SetRxCarrier(0, modem.RxCarrier(channel));
}

// ---------------------------------------------------------------- clicks

void MMVARIRXBrowser::ChannelNumber_Click(int i) {
    if (i < 1 || i > m_lines.size()) return;
    // Outside Dxpedition mode a click on the number tunes and highlights like the other columns.
    // In that mode it reverses tones instead, and does so just while gDigitalMode1 is 1.
    if (!m_isDxpeditionMode) {
        if (HasHostInterface() && IsHostLoaded()) Retune(i);
        HighlightChannelNumber(i, 1);
        return;
    }
    if (gDigitalMode1 != 1) return;
    ChannelLine& line = Line(i);
    // A label leaving red turns yellow if the text box of its line is yellow, so the line looks
    // uniform again; otherwise it gets the button colour.
    if (line.labelBack == kRed)
        line.labelBack = line.textBack == kYellow ? kYellow : ButtonFaceColour();
    else
        line.labelBack = kRed;
    PaintLine(i);
    // The tone reversal goes to the modem even while its window is reloading.
    if (!Hostform) return;
    MmvariModem& modem = Hostform->Modem();
    // The swap follows the mode the modem reports, not the label colour. A channel in a mode other
    // than these two keeps it.
    const QString mode = modem.ChannelMode(i);
    if (mode == QLatin1String("rtty-U"))
        modem.SetChannelMode(i, QStringLiteral("rtty-L"));
    else if (mode == QLatin1String("rtty-L"))
        modem.SetChannelMode(i, QStringLiteral("rtty-U"));
}

// In Dxpedition mode this moves the highlight but leaves the receiver alone.
void MMVARIRXBrowser::ChannelFrequency_Click(int i) {
    if (i < 1 || i > m_lines.size()) return;
    if (!m_isDxpeditionMode && HasHostInterface() && IsHostLoaded()) Retune(i);
    HighlightChannelNumber(i, 1);
}

// In Dxpedition mode the click takes the word that the last mouse move stored in HoverWord;
// otherwise it tunes to the channel.
void MMVARIRXBrowser::rtfRX_Click(int i) {
    if (i < 1 || i > m_lines.size()) return;
    if (m_isDxpeditionMode) {
        TakeCall(i, false);
        return;
    }
    if (HasHostInterface() && IsHostLoaded()) Retune(i);
    HighlightChannelNumber(i, 1);
}

// Differs from a click on the text in that Dxpedition mode takes the whole content of the call
// box, not the word under the mouse.
void MMVARIRXBrowser::Callsign_Click(int i) {
    if (i < 1 || i > m_lines.size()) return;
    if (m_isDxpeditionMode) {
        TakeCall(i, true);
        return;
    }
    if (HasHostInterface() && IsHostLoaded()) Retune(i);
    HighlightChannelNumber(i, 1);
}

void MMVARIRXBrowser::TakeCall(int channel, bool fromCallBox) {
    const QString word = fromCallBox ? Callsign(channel)->toPlainText() : HoverWord;
    int radio = InterfaceNumber;
    const bool one = TovoLoggerCommon::IsDigitalWindowLoaded(1), two = TovoLoggerCommon::IsDigitalWindowLoaded(2);
    // When exactly one digital window is open and both global flags are set, the active radio gets
    // the call. For example, interface 1 open alone with radio 2 active sends it to radio 2.
    if (one != two && gTwoWindow && gSO2V) radio = Installed(gMmvariMultiRXServices).ActiveRadioNr();
    // A number, such as a report or a serial, ends the click here: no call is entered, the
    // receiver stays and the highlight does not move.
    if (VB::IsNumeric(word)) return;
    if ((fromCallBox || radio == 1) && !MmvariBrowserIsValidCall(word)) return;
    // A length outside 3 to 12 skips just the entry window; tuning and highlighting below still
    // take place. The length is measured before the scrub removes line ends and blanks.
    if (word.size() >= 3 && word.size() <= 12 && (radio == 1 || radio == 2))
        Installed(gMmvariMultiRXServices).PutCallInEntryWindow(radio, MmvariBrowserScrub(word), IsSendSpaceOnCallClick);
    if (IsHostLoaded() && HasHostInterface()) {
        // The channel's recent text goes to the digital window's main box, then the receiver follows.
        const QString recent = QStringLiteral("\r\n") + rtfRX(channel)->toPlainText().right(80);
        const int box = InterfaceNumber == 1 ? 0 : 5;
        // The handler is fed one character per call, at most 82 here: the line break and the last
        // 80 characters.
        for (const QChar c : recent) Hostform->Host().PSKTextHandler(QString(c), box);
        Retune(channel);
    }
    HighlightChannelNumber(channel, 1);
}

void MMVARIRXBrowser::rtfRX_MouseMove(int i, const QPoint& pos) {
    if (!m_isDxpeditionMode || i < 1 || i > m_lines.size() || !m_processor) return;
    // A text box would otherwise show the text cursor; the arrow tells that a click picks a word.
    rtfRX(i)->viewport()->setCursor(Qt::ArrowCursor);
    QString word = m_processor->RichWordOver(*rtfRX(i), pos).trimmed();
    word.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    word.remove(QLatin1Char('\n'));
    word.remove(QLatin1Char('"'));
    // Removes the characters from "$" to ".", among them brackets, comma and hyphen. The slash is
    // code 47 and stays, so "(N0CALL/P)," becomes "N0CALL/P".
    for (int code = 36; code <= 46; ++code) word.remove(QChar(code));
    const bool garbage = MmvariBrowserFlag(QStringLiteral("FindCallsinGarbage"));
    // The search inside the word runs when the setting is on and the word is not already a valid
    // call. Otherwise the word is kept as it is, valid or not, and TakeCall decides on the click.
    if (MmvariBrowserIsValidCall(word) || !garbage) {
        HoverWord = word;
        return;
    }
    // A word the search finds nothing in stays the word under the mouse.
    HoverWord = RxWordClick::CallInGarbage(
        word, [&](const QString& pair) { return m_processor->MasterMatchinGarbage(word, pair, i, true); });
}

// Finds the line and column of a watched widget by comparing pointers. Clicks count on release of
// the left button, and moves matter for the text column alone.
bool MMVARIRXBrowser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    for (int i = 1; i <= m_lines.size(); ++i) {
        const ChannelLine& line = Line(i);
        if (type == QEvent::MouseMove) {
            if (watched == line.text->viewport()) rtfRX_MouseMove(i, mouse->position().toPoint());
            continue;
        }
        if (mouse->button() != Qt::LeftButton) continue;
        if (watched == line.number)
            CommonWithVemb::Guard(this, "ChannelNumber_Click", [&] { ChannelNumber_Click(i); });
        else if (watched == line.frequency->viewport())
            CommonWithVemb::Guard(this, "ChannelFrequency_Click", [&] { ChannelFrequency_Click(i); });
        else if (watched == line.text->viewport())
            CommonWithVemb::Guard(this, "rtfRX_Click", [&] { rtfRX_Click(i); });
        else if (watched == line.call->viewport())
            CommonWithVemb::Guard(this, "Callsign_Click", [&] { Callsign_Click(i); });
        else
            continue;
        // False lets the widget handle the release as well, so selecting text in a box still ends
        // normally.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- menus

void MMVARIRXBrowser::mnuSetOnTop_Click() {
    m_isOnTop = !m_isOnTop;
    m_onTopAction->setChecked(m_isOnTop);
    SaveSetting(QStringLiteral("PSKMultiRXSetonTop"), m_isOnTop);
    // Changing a window flag hides a visible window in Qt, so the state is read first and the
    // window shown again. During Load it is still hidden and stays so.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_isOnTop);
    if (shown) show();
}

void MMVARIRXBrowser::mnuDxpeditionMode_Click() {
    if (!HasHostInterface()) return;
    m_isDxpeditionMode = !m_dxpeditionAction->isChecked();
    SaveSetting(
        InterfaceNumber == 1 ? QStringLiteral("PSKMultiRXDxpeditionMode") : QStringLiteral("PSKMultiRXDxpeditionMode2"),
        m_isDxpeditionMode);
    m_dxpeditionAction->setChecked(m_isDxpeditionMode);
}

// Asks again until the entry is a number from low to high, both included, or the user gives up.
// The answer is written just before returning true, so on false the caller's variable is
// untouched.
bool MMVARIRXBrowser::AskNumber(const QString& prompt, const QString& title, int current, int low, int high,
                                bool emptyLeaves, int& answer) {
    for (;;) {
        bool cancelled = false;
        const QString text = InputBox(prompt, title, QString::number(current), this, cancelled).trimmed();
        // Cancel always leaves the value as it is.
        if (cancelled) return false;
        // With emptyLeaves a blank or a zero means no change. The squelch passes false because 0
        // is a valid level there, and a blank then brings the question back.
        if (emptyLeaves && (text.isEmpty() || (VB::IsNumeric(text) && VB::Val(text) == 0))) return false;
        if (text.isEmpty() || !VB::IsNumeric(text)) continue;
        const double value = VB::Val(text);
        // The range is checked before the fraction is cut: with 1 to 20, an entry of 20.5 is
        // refused while 12.7 gives 12.
        if (value < low || value > high) continue;
        answer = int(value);
        return true;
    }
}

void MMVARIRXBrowser::mnuSquelch_Click() {
    const QString prompt = QStringLiteral(
        "This is the squelch level that is used\r\nfor each search channel.  (Default: 200)\r\n\r\nEnter a number "
        "between 0 and 1000.");
    int level = 0;
    if (!AskNumber(prompt, QStringLiteral("Seuelch Level"),
                   int(VB::Val(GetSetting(QStringLiteral("PSKMultiRXSquelchlevel"), 200))), 0, 1000, false, level))
        return;
    // The level goes to the search channels, which start at 1; channel 0 is left alone. With no
    // loaded host the value is still saved below.
    if (IsHostLoaded() && HasHostInterface())
        for (int i = 1; i <= NumberofChannels; ++i) Hostform->Modem().SetSquelch(i, level);
    SaveSetting(QStringLiteral("PSKMultiRXSquelchlevel"), level);
    if (Hostform) Hostform->Host().RefocusEntryWindow();
}

void MMVARIRXBrowser::mnuAFCLevel_Click() {
    if (!HasHostInterface() || !Hostform) return;
    const QString prompt = QStringLiteral(
        "This is the signal level that the AFC\r\n should search for in dB.   (Default: 12dB)\r\n\r\nEnter a number "
        "between 1 and 20.");
    int level = 0;
    // The present value is read from the modem, not from the settings, which is why a host is
    // required before asking.
    if (!AskNumber(prompt, QStringLiteral("AFC Level"), Hostform->Modem().Property(30).toInt(), 1, 20, true, level))
        return;
    SaveSetting(QStringLiteral("PSKMultiRXAFCLevel"), level);
    if (IsHostLoaded()) Hostform->Modem().SetAFCLevel(level);
}

void MMVARIRXBrowser::mnuAFCWidth_Click() {
    if (!HasHostInterface() || !Hostform) return;
    const QString prompt = QStringLiteral(
        "This is the frequency width that the AFC\r\nshould search for signals in.  (Default: 250hz)\r\n\r\nEnter a "
        "number "
        "between 100 and 500.");
    int width = 0;
    if (!AskNumber(prompt, QStringLiteral("AFC Search Range"), Hostform->Modem().Property(29).toInt(), 100, 500, true,
                   width))
        return;
    // Saved even if the engine window is not loaded at the moment; the modem is set just when it
    // is.
    SaveSetting(QStringLiteral("PSKMultiRXAFCSearch"), width);
    if (IsHostLoaded()) Hostform->Modem().SetAFCWidth(width);
}

void MMVARIRXBrowser::mnuColour_Click(int which) {
    // The pointer lets one routine serve the three colours: 0 is the background, 1 the text and 2
    // the highlight, in the same order as the keys below.
    int* colour = which == 0 ? &LineBackColor : which == 1 ? &gMultiRXLineForecolor : &HighlightColor;
    const std::optional<QColor> chosen = Platform::ShowColorDialog(MmvariBrowserColour(*colour), this);
    if (!chosen) return;
    *colour = int(DigitalSetup::ValueFromColor(*chosen));
    static const char* const keys[] = {"MultiRXLinebackcolor", "MultiRXLineForecolor", "MultiRXHighlightcolor"};
    SaveSetting(QString::fromLatin1(keys[qBound(0, which, 2)]), *colour);
    // A new background is painted at once. A new highlight colour shows the next time
    // HighlightChannelNumber colours a line.
    if (which != 0) return;
    for (int i = 1; i <= m_lines.size(); ++i) {
        Line(i).textBack = LineBackColor;
        PaintLine(i);
    }
}

void MMVARIRXBrowser::mnuClear_Click() {
    for (ChannelLine& line : m_lines) {
        line.frequency->clear();
        line.text->clear();
        line.call->clear();
    }
    // Status 0 makes the 1 meaningless: highlights go from all lines, and red labels stay because
    // the tones are still reversed.
    HighlightChannelNumber(1, 0);
}

void MMVARIRXBrowser::closeEvent(QCloseEvent* event) {
    // The flag is set before the host is called, so if that call closes this window again, the
    // steps inside run once.
    if (!m_closing) {
        m_closing = true;
        // Closing the browser ends multi-channel receive in its engine window.
        if (Hostform && Hostform->UseMultiRX) Hostform->mnuMultiChanRX_Click();
        if (m_loaded) {
            SharedCode::SaveWindowPosition(this);
            SharedCode::SaveWindowSize(this);
            SharedCode::SaveWindowIsOpen(false, kMmvariBrowserSection);
        }
        // Sent before the base class finishes the close, while the window still exists; the
        // deletion set up in the constructor follows.
        emit Closed();
    }
    QWidget::closeEvent(event);
}
