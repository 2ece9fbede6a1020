// The WAE QTC panel of the digital window: a column beside the received text in which the
// operator receives a group of QTCs (typed, pasted or clicked from the received text) or sends
// one prepared from the log, and saves the group as QTC rows of the log.

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "core/call_checks.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "digital/window/digital_entry_targets.h"
#include "digital/window/digital_window.h"
#include "digital/window/qtc_panel.h"
#include "digital/window/rx_box.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

// Fills, checks and logs up to ten QTC lines, each made of a time, a call and a serial box, with
// gQTCState deciding whether a button acts for receiving or for sending. Received text reaches the
// boxes through AddRXQTC, the clipboard or typing; lines to send come from the log through
// FillSendQTCLines. Red text in a box is the mark of a failed check, and CheckQTCFormat reads that
// colour back before a save. The buttons that transmit or save run inside QTCSending, which may
// first make the window's radio active. SaveQTCs reads the boxes, so it has to run before
// QTCEmptyPanel.
const QString kQtcRQTC = QStringLiteral("RQTC");
// Both words are compared with gQTCState and are also written into Exchange1 of the logged rows,
// so changing one changes the stored log data as well.
const QString kQtcSQTC = QStringLiteral("SQTC");
// The operator's wait before a refused receive panel leaves the QTC mode.
constexpr int kQtcRefusalMs = 1000;
// A received QTC line is short; a longer "line" is noise or a run-on of the received text.
constexpr int kQtcLongestLine = 100;

// The boxes and buttons watched for the panel's focus, mouse and Ctrl handling.
class QtcBoxWatcher : public QObject {
public:
    using Handler = std::function<bool(QObject*, QEvent*)>;
    QtcBoxWatcher(QObject* parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}
    // The handler runs before the watched widget sees the event, and its result decides the rest:
    // true would swallow the event, false lets the box or button handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

QColor QtcSystemButtonColour() { return QApplication::palette().color(QPalette::Button); }

// Sets the colour for every state of the box, enabled or not. More than looks depend on it: red
// written here is what QtcIsRed later reads as a failed check.
void QtcSetFore(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}
void QtcSetBack(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}
bool QtcIsRed(const QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(Qt::red); }
// An invalid colour means "back to normal": the system's button colour returns and the filled
// background is switched off. Callers pass QColor() for that.
void QtcButtonColour(QPushButton* button, const QColor& colour) {
    QPalette p = button->palette();
    p.setColor(QPalette::Button, colour.isValid() ? colour : QtcSystemButtonColour());
    button->setPalette(p);
    button->setAutoFillBackground(colour.isValid());
}

bool QtcIsCall(const QString& text) {
    // The check works on a copy, so whatever it does to its argument stays out of the caller's
    // text.
    QString call = text;
    return TovoLoggerCommon::IsValidCall(call);
}

// The clipboard's text, taken once: the clipboard is emptied.
QString QtcTakeClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (!text.isEmpty()) clipboard->clear();
    return text;
}

// A line of the received text that can be a QTC: printable characters only, of a QTC line's
// length. Anything else is noise the panel skips.
bool QtcIsPlainLine(const QString& text) {
    // Exactly 100 characters still pass. Since only ASCII gets through, the digit tests in
    // AddRXQTC cannot meet digits of other scripts.
    if (text.size() > kQtcLongestLine) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// The text after "qtc" (any case): up to 7 characters, trimmed, up to the first blank.
QString QtcGroupAfterHeader(const QString& text) {
    // The seven characters include a leading blank: "QTC 12/10 K" gives " 12/10 ", trimmed to
    // "12/10". Without "qtc" in the text, or with nothing after it, the result is empty.
    const qsizetype at = text.indexOf(QLatin1String("qtc"), 0, Qt::CaseInsensitive);
    if (at < 0) return QString();
    return text.mid(at + 3, 7).trimmed().section(QLatin1Char(' '), 0, 0);
}

}  // namespace

// ================================================================ number texts

namespace DigitalMMTYIo {

bool IsQTCNumber(const QString& text) {
    // An empty text is no number. The limit below 0x80 is needed because isDigit also accepts the
    // digits of other scripts.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
}

// Brings a number to one form: leading zeros go, then zeros fill it up to minDigits. "0045" with 3
// becomes "45" and then "045"; "930" with 4 becomes "0930". The last digit is never stripped, so
// "0000" with 4 stays "0000". A text that is no number comes back exactly as given, blanks
// included, so the callers' own checks can still mark it red.
QString QTCNumberText(const QString& text, int minDigits) {
    const QString t = text.trimmed();
    if (!IsQTCNumber(t)) return text;
    qsizetype first = 0;
    while (first < t.size() - 1 && t[first] == QLatin1Char('0')) ++first;
    const QString digits = t.mid(first);
    return digits.size() >= minDigits ? digits : QString(minDigits - digits.size(), QLatin1Char('0')) + digits;
}

}  // namespace DigitalMMTYIo

using namespace DigitalMMTYIo;

// ================================================================ the panel's controls

void DigitalWindow::BuildQTCPanel() {
    // The frame's grid holds only the line boxes: the panel's own layout replaces it.
    delete frQTC->layout();
    // A widget holds one layout at a time, so the old grid has to be gone before this one is made.
    // Deleting a layout leaves its widgets alive, and the line boxes are added again below.
    auto* grid = new QGridLayout(frQTC);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    QTCHeader = new QLineEdit(frQTC);
    QTCHeader->setObjectName(QStringLiteral("QTCHeader"));
    grid->addWidget(QTCHeader, 0, 0, 1, 4);
    // Each button is as wide as the longer of its two forms' captions.
    auto button = [this](const QString& name, const QString& caption, const QString& other) {
        auto* b = new QPushButton(caption, frQTC);
        b->setObjectName(name);
        const QFontMetrics metrics(b->font());
        b->setMinimumWidth(std::max(metrics.horizontalAdvance(caption), metrics.horizontalAdvance(other)) + 10);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Focus by Tab only: clicking a button leaves the focus in the line box being edited, so
        // the click does not set off QTCBoxLostFocus.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    for (int i = 0; i < 10; ++i) {
        grid->addWidget(QTCLinesA[size_t(i)], i + 1, 0);
        grid->addWidget(QTCLinesB[size_t(i)], i + 1, 1);
        grid->addWidget(QTCLinesC[size_t(i)], i + 1, 2);
        // Index and caption differ by one: button 0 reads "AGN # 1". The captions given here are
        // repeated in QTCCaptions, and a change has to be made in both places or the reserved
        // width no longer fits.
        QTCAgn[size_t(i)] = button(QStringLiteral("QTCAgn%1").arg(i), QStringLiteral("AGN # %1").arg(i + 1),
                                   QStringLiteral("Snd # %1").arg(i + 1));
        grid->addWidget(QTCAgn[size_t(i)], i + 1, 3);
        connect(QTCAgn[size_t(i)], &QPushButton::clicked, this, [this, i] { QTCAgn_Click(i); });
        // With no context menu in the way, a press of the right button has the same effect as one
        // of the left: the watcher below reacts to a press of either and pastes.
        for (QLineEdit* box : {QTCLinesA[size_t(i)], QTCLinesB[size_t(i)], QTCLinesC[size_t(i)]})
            box->setContextMenuPolicy(Qt::NoContextMenu);
    }
    RXReady = button(QStringLiteral("RXReady"), QStringLiteral("RX Ready"), QStringLiteral("R U QRV"));
    AllAgn = button(QStringLiteral("AllAgn"), QStringLiteral("All AGN"), QStringLiteral("Send All"));
    cmdSaveQTC = button(QStringLiteral("cmdSaveQTC"), QStringLiteral("Save QTC"), QString());
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), QString());
    ClearQTC = button(QStringLiteral("ClearQTC"), QStringLiteral("Clear"), QString());
    auto* readyRow = new QHBoxLayout;
    readyRow->setSpacing(2);
    readyRow->addWidget(RXReady);
    readyRow->addWidget(AllAgn);
    auto* saveRow = new QHBoxLayout;
    saveRow->setSpacing(2);
    saveRow->addWidget(cmdSaveQTC);
    saveRow->addWidget(cmdCancel);
    saveRow->addWidget(ClearQTC);
    grid->addLayout(readyRow, 11, 0, 1, 4);
    grid->addLayout(saveRow, 12, 0, 1, 4);
    // The time, call and serial columns share the spare width as 4 to 5 to 3; the button column
    // gets only the width it needs.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 5);
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(3, 0);
    connect(RXReady, &QPushButton::clicked, this, [this] { RXReady_Click(); });
    connect(AllAgn, &QPushButton::clicked, this, [this] { AllAgn_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(ClearQTC, &QPushButton::clicked, this, [this] { ClearQTC_Click(); });
    // Save QTC reads the Ctrl key of its own click.
    connect(cmdSaveQTC, &QPushButton::clicked, this, [this] { cmdSaveQTC_Click(QTCSaveOverride); });

    // One watcher serves the save button, the header and the thirty line boxes, and tells them
    // apart by pointer. Its paths all return false, so the widgets still do their normal work
    // after the panel's handling.
    auto* watcher = new QtcBoxWatcher(this, [this](QObject* watched, QEvent* event) {
        const QEvent::Type type = event->type();
        if (watched == cmdSaveQTC) {
            // The press arrives before the button's clicked signal, so the flag is already set
            // when the click passes it on to cmdSaveQTC_Click.
            if (type == QEvent::MouseButtonPress &&
                (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier))
                QTCSaveOverride = true;
            if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
                QTCSaveOverride = true;
            return false;
        }
        if (watched == QTCHeader) {
            if (type == QEvent::MouseButtonPress) QTCHeaderMouseDown();
            if (type == QEvent::FocusOut) QTCHeaderLostFocus();
            return false;
        }
        // Finds the box by column and row; c is 0 for the time, 1 for the call and 2 for the
        // serial, the numbering the three QTCBox handlers expect.
        for (int c = 0; c < 3; ++c) {
            const auto& column = c == 0 ? QTCLinesA : c == 1 ? QTCLinesB : QTCLinesC;
            const auto at = std::find(column.begin(), column.end(), watched);
            if (at == column.end()) continue;
            const int i = int(at - column.begin());
            // On a click Qt moves the focus before it delivers the press. QTCBoxGotFocus therefore
            // clears the time box first, and QTCBoxMouseDown then pastes into it; the other order
            // would wipe the pasted time.
            if (type == QEvent::FocusIn) QTCBoxGotFocus(c, i);
            if (type == QEvent::MouseButtonPress) QTCBoxMouseDown(c, i);
            if (type == QEvent::FocusOut) {
                // Leaving the program's window is no leaving of the box.
                const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
                // Switching to another program in the middle of typing must not rewrite or mark a
                // half-typed box, and neither must a popup.
                if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) QTCBoxLostFocus(c, i);
            }
            return false;
        }
        return false;
    });
    m_qtcBoxWatcher = watcher;
    cmdSaveQTC->installEventFilter(watcher);
    QTCHeader->installEventFilter(watcher);
    for (int i = 0; i < 10; ++i)
        for (QLineEdit* box : {QTCLinesA[size_t(i)], QTCLinesB[size_t(i)], QTCLinesC[size_t(i)]}) box->installEventFilter(watcher);
}

// Changes captions only. What a button does is decided at the click from gQTCState, so the
// captions and the state have to be switched together by the callers.
void DigitalWindow::QTCCaptions(bool receive) {
    frQTC->setTitle(receive ? QStringLiteral("Receive QTC") : QStringLiteral("Send QTC"));
    RXReady->setText(receive ? QStringLiteral("RX Ready") : QStringLiteral("R U QRV"));
    AllAgn->setText(receive ? QStringLiteral("All AGN") : QStringLiteral("Send All"));
    for (int i = 0; i < 10; ++i)
        QTCAgn[size_t(i)]->setText((receive ? QStringLiteral("AGN # ") : QStringLiteral("Snd # ")) + QString::number(i + 1));
}

// Finds the radio whose entry window this panel works for. Window 1 follows the focus: radio 2
// when entry window 2 has it, otherwise radio 1. Window 2 works for radio 2 in two-window mode and
// for radio 1 outside it. The result is 0 when that entry window does not exist, and callers use
// it as a yes or no as well as a number.
int DigitalWindow::QTCEntryRadioNr() const {
    int radioNr = 1;
    if (m_twin.n == 1)
        radioNr = gStation && gStation->FocusWindowNr() == 2 ? 2 : 1;
    else
        radioNr = gTwoWindow ? 2 : 1;
    return gDigitalEntryTargets && gDigitalEntryTargets->Exists(radioNr) ? radioNr : 0;
}

void DigitalWindow::QTCStatus(const QString& text, bool red) {
    // A status message needs a real radio number, so a missing entry window, 0, is reported under
    // radio 1.
    TovoLoggerCommon::StatusBarMessage(text, red, red, std::max(QTCEntryRadioNr(), 1));
}

// Does nothing without an entry window. Callers that abandon a group set gQTCState to SQTC first
// and then step.
void DigitalWindow::QTCStepEntryMode() {
    if (const int radioNr = QTCEntryRadioNr()) gDigitalEntryTargets->StepQTCMode(radioNr);
}

// Without an entry window the text is dropped silently. SendRTTY gets a copy, which keeps the
// caller's text out of its reach.
void DigitalWindow::QTCSendText(const QString& text) {
    if (const int radioNr = QTCEntryRadioNr()) {
        QString sent = text;
        gDigitalEntryTargets->SendRTTY(radioNr, sent, QString(), 0);
    }
}

// Runs a button's work with the window's own radio made active where that applies. The body runs
// in either case; only the radio switch is optional. With twoWindowOnly set, a press in window 2
// outside two-window mode gives own as false, and the body then sends through radio 1's entry
// window with no switch.
void DigitalWindow::QTCSending(bool twoWindowOnly, const std::function<void()>& body) {
    // Window 2's group buttons outside two-window mode work for radio 1's entry window: the
    // radios stay as they are. Without its entry window the panel sends nothing at all.
    const bool own = QTCEntryRadioNr() != 0 && !(twoWindowOnly && m_twin.n == 2 && !gTwoWindow);
    // The starting flag lets the window make its own radio active even while another
    // transmission is on the air, as a message button does; it never outlives the press.
    struct Release {
        bool& flag;
        // False when this press did not set the starting flag; the flag is then left as it was
        // found.
        bool held;
        // A destructor clears the flag, so it is dropped even when the body throws.
        ~Release() {
            if (held) flag = false;
        }
    } release{StartingFlag(), own};
    if (own) {
        StartingFlag() = true;
        if (const auto radio = DIRadio()) radio->MakeActiveRadio();
    }
    // A return inside the body leaves only the body, and the flag stays set until the body is
    // finished.
    body();
}

// Clears texts only, the "." place holders included. Colours and the enabled state stay, so a
// caller that wants the marks gone resets them itself.
void DigitalWindow::QTCEmptyPanel() {
    for (int i = 0; i < 10; ++i)
        for (QLineEdit* box : {QTCLinesA[size_t(i)], QTCLinesB[size_t(i)], QTCLinesC[size_t(i)]}) box->clear();
    QTCHeader->clear();
}

// ================================================================ opening and hiding

void DigitalWindow::mnuRxQTC_Click(const std::shared_ptr<Contact>& contact) {
    try {
        // HideRQTC starts this timer again when the panel closes.
        if (m_twin.n == 1) Timer2->stop();
        m_qtcContact = contact;
        // Without its entry window the panel has nobody to receive for.
        if (!QTCEntryRadioNr()) return;
        if (contact && gStation && gStation->IsSameContinent(*contact)) {
            QTCStatus(QStringLiteral("Cant TX/RX QTC with same Continent"), true);
            // The refusal stays readable for a second before the mode steps on; the panel itself
            // is not shown in this case.
            QTimer::singleShot(kQtcRefusalMs, this, [this] {
                gQTCState = kQtcSQTC;
                QTCStepEntryMode();
            });
            return;
        }
        // Taken before the panel is shown, because HideRQTC gives the window this width back.
        m_qtcKeptWidth = width();
        QTCHeader->clear();
        // A press in a box pastes whatever the clipboard holds, so text copied earlier has to go
        // before the operator's first click.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
        const QColor grey = QtcSystemButtonColour();
        // The lines all start grey and disabled. Only those still free for this station are opened
        // further down, so at the limit the panel shows no usable line.
        for (int i = 0; i < 10; ++i) {
            for (QLineEdit* box : {QTCLinesA[size_t(i)], QTCLinesB[size_t(i)], QTCLinesC[size_t(i)]}) {
                box->clear();
                QtcSetFore(box, Qt::black);
                box->setEnabled(false);
                QtcSetBack(box, grey);
            }
            QtcButtonColour(QTCAgn[size_t(i)], QColor());
        }
        QTCCaptions(true);
        ShowQTCPanel(true);
        const int exchanged = DBInterface::CountQTCsWithCall(gDigitalEntryTargets->CallSignText(QTCEntryRadioNr()));
        if (exchanged >= kQTCsPerStation) {
            QTCStatus(QStringLiteral("QTC Limit Reached"), true);
            // The mode steps once the entry window's own step that opened the panel is done.
            QTimer::singleShot(0, this, [this] {
                gQTCState = kQtcSQTC;
                QTCStepEntryMode();
            });
            return;
        }
        // Opens the lines still allowed, from the top. With a limit of ten and three already
        // exchanged, the first seven accept input.
        for (int i = 0; i < kQTCsPerStation - exchanged; ++i)
            for (QLineEdit* box : {QTCLinesA[size_t(i)], QTCLinesB[size_t(i)], QTCLinesC[size_t(i)]}) {
                box->setEnabled(true);
                QtcSetBack(box, Qt::white);
            }
        QTCStatus(gQTCState + QStringLiteral(" Mode"), false);
    } catch (...) {
        // Only window 1 reports the failure with a message box; window 2 ends the opening quietly.
        if (m_twin.n == 1) MsgBox(QStringLiteral("Error!!!!"));
    }
}

// Prepares the look of the send form and leaves the line texts alone; those are the work of
// FillSendQTCLines.
void DigitalWindow::mnuSndQTC_Click() {
    CommonWithVemb::Guard(this, "mnuSndQTC_Click", [&] {
        for (int i = 0; i < 10; ++i) {
            for (QLineEdit* box : {QTCLinesA[size_t(i)], QTCLinesB[size_t(i)], QTCLinesC[size_t(i)]}) QtcSetFore(box, Qt::black);
            QtcButtonColour(QTCAgn[size_t(i)], QColor());
        }
        QTCCaptions(false);
        m_qtcKeptWidth = width();
        ShowQTCPanel(true);
        // A new group counts as unsent until Send All has gone out, and cmdSaveQTC_Click asks
        // before saving an unsent one.
        QTCSent = false;
        if (gQTCState == kQtcSQTC || gQTCState == kQtcRQTC) {
            const auto contact = gStation ? gStation->CurrentContact(std::max(QTCEntryRadioNr(), 1)) : nullptr;
            if (contact) DBInterface::CountQTCsWithCall(contact->CallSign());
        }
        QTCStatus(gQTCState + QStringLiteral(" Mode"), false);
    });
}

// Undoes the opening in either form: the panel goes, the width kept at the opening returns and the
// window is laid out again. A kept width of 0 leaves the present width alone.
void DigitalWindow::HideRQTC() {
    CommonWithVemb::Guard(this, "HideRQTC", [&] {
        frQTC->hide();
        if (m_qtcKeptWidth > 0) resize(m_qtcKeptWidth, height());
        Form_Resize();
        if (m_twin.n == 1) Timer2->start();
    });
}

void DigitalWindow::addSQTCHeader(Contact& contact, const QString& header, const QString& call) {
    (void)contact;
    // The header is kept without the call because it is used twice more: AllAgn_Click puts it in
    // place of {QTC}, and SaveQTCs cuts off its first five characters, "QTC: ", to log the group.
    // A different prefix would break that cut.
    SendQTCHeader = header;
    QTCPanelCall = call;
    QTCHeader->setText(header + QStringLiteral(" - ") + call);
}

// ================================================================ received lines

void DigitalWindow::AddRXQTC(const QString& received) {
    // A line that is no QTC is skipped, whatever it holds.
    try {
        // Turns one received line into panel content. A line with "QTC" sets the header; another
        // line is split into time, call and serial, brought to the panel's form and placed in a
        // free line. Whatever cannot be split that way returns without touching the boxes.
        const QString text = received.trimmed();
        if (!QtcIsPlainLine(text)) return;
        if (text.contains(QLatin1String("QTC"))) {
            QString header = text;
            // Colon and dash go first so that they do not end up in the group: "QTC:12/10" becomes
            // "QTC12/10", and the header box then shows "QTC: 12/10".
            header.remove(QLatin1Char(':'));
            header.remove(QLatin1Char('-'));
            QTCHeader->setText(QStringLiteral("QTC: ") + QtcGroupAfterHeader(header));
            return;
        }
        const QString partner = m_qtcContact ? m_qtcContact->CallSign() : QString();
        const int exchanged = DBInterface::CountQTCsWithCall(partner);
        if (exchanged > 9) return;

        // The order of the tests matters. A dashed line may also have blanks, and a call may
        // itself contain a slash, so the slash is taken as separator only when neither of the
        // others occurs.
        QChar separator;
        if (text.contains(QLatin1Char('-')))
            separator = QLatin1Char('-');
        else if (text.contains(QLatin1Char(' ')))
            separator = QLatin1Char(' ');
        else if (text.contains(QLatin1Char('/')))
            separator = QLatin1Char('/');
        else
            return;
        QString line = text;
        // A time written as 12:34 becomes 1234.
        line.remove(QLatin1Char(':'));
        const qsizetype first = line.indexOf(separator);
        const qsizetype last = line.lastIndexOf(separator);
        // A time, a call and a serial: two separators at least.
        if (first <= 0 || last <= first) return;
        QString time = line.left(first);
        // Noise before the time is dropped up to the first digit: "R930" becomes "930" and then
        // "0930". A part without a digit ends the attempt.
        const qsizetype firstDigit = std::find_if(time.begin(), time.end(), [](QChar c) { return c.isDigit(); }) - time.begin();
        if (firstDigit >= time.size()) return;
        time = QTCNumberText(time.mid(firstDigit).trimmed(), 4);
        QString serial = line.mid(last + 1);
        // Cuts what follows the last digit: "45K" becomes "45" and is then filled up to "045".
        qsizetype end = serial.size();
        while (end > 0 && !serial[end - 1].isDigit()) --end;
        if (end == 0) return;
        serial = QTCNumberText(serial.left(end).trimmed(), 3);
        // The call is what stands between the outer separators. In a dashed line with extra parts
        // only the first of them counts: "1234-N0CALL-X-045" gives N0CALL.
        QString call = line.mid(first + 1, last - first - 1);
        if (separator == QLatin1Char('-')) call = call.section(QLatin1Char('-'), 0, 0);
        call = call.trimmed().toUpper();
        if (call.isEmpty()) return;

        const int lastUsable = 9 - exchanged;
        // The comparison uses the normalised values, so a line received or clicked twice is found
        // again even if it was written with a colon or fewer zeros.
        auto same = [&](int i) {
            return QTCLinesA[size_t(i)]->text() == time && QTCLinesB[size_t(i)]->text() == call &&
                   QTCLinesC[size_t(i)]->text() == serial;
        };
        // A "." in the time box holds a place to be filled.
        auto empty = [&](int i) {
            const QString t = QTCLinesA[size_t(i)]->text();
            return (t.isEmpty() || t == QLatin1String(".")) && QTCLinesB[size_t(i)]->text().isEmpty() &&
                   QTCLinesC[size_t(i)]->text().isEmpty();
        };
        // The texts have to be set before the focus moves. setFocus leads to QTCBoxGotFocus, which
        // clears a time of at most one character; the time set here has at least four and
        // survives. QTCLineNum returns to -1 at the end, so a line picked by the operator serves
        // for one received QTC only.
        auto take = [&](int i) {
            QTCLinesA[size_t(i)]->setText(time);
            QTCLinesB[size_t(i)]->setText(call);
            QTCLinesC[size_t(i)]->setText(serial);
            const bool valid = QtcIsCall(call);
            QtcSetFore(QTCLinesB[size_t(i)], valid ? QColor(Qt::black) : QColor(Qt::red));
            if (!valid) QTCLinesB[size_t(i)]->setFocus();
            CheckQTCLine(i);
            QTCLineNum = -1;
        };
        for (int i = 0; i <= lastUsable; ++i)
            if (same(i)) return;
        // With no line picked, the first empty one takes the QTC. A picked line is used only while
        // it is empty; otherwise the received text is not placed at all.
        if (QTCLineNum < 0 || QTCLineNum > lastUsable) {
            for (int i = 0; i <= lastUsable; ++i)
                if (empty(i)) {
                    take(i);
                    break;
                }
        } else if (empty(QTCLineNum)) {
            // Kept in a variable because take resets QTCLineNum, and the loop below still needs
            // the number.
            const int chosen = QTCLineNum;
            take(chosen);
            for (int i = 0; i < chosen; ++i)
                if (QTCLinesA[size_t(i)]->text().isEmpty() && empty(i)) {
                    QTCLinesA[size_t(i)]->setText(QStringLiteral("."));
                    QtcSetBack(QTCLinesA[size_t(i)], Qt::white);
                }
        }
        // While a place is still held open the group is not complete, so the limit message waits
        // even if the last line is filled.
        for (int i = 0; i <= lastUsable; ++i)
            if (QTCLinesA[size_t(i)]->text() == QLatin1String(".")) return;
        if (lastUsable >= 0 && QTCLinesA[size_t(lastUsable)]->text().size() > 1)
            QTCStatus(QStringLiteral("QTC Limit Reached"), true);
    } catch (...) {
    }
}

// Takes the line under the cursor of one of the main receive boxes, selects it so that the
// operator sees what was used, and passes it to AddRXQTC. The index counts over both windows'
// boxes, so the base of this window is subtracted and a number outside its range is ignored.
void DigitalWindow::SelectRXLineAsQTC(int rxIndex) {
    try {
        const int local = rxIndex - m_twin.mainBase;
        if (local < 0 || local >= int(rtfRX.size()) || !rtfRX[size_t(local)]) return;
        RxBox* box = rtfRX[size_t(local)];
        QTextCursor cursor = box->textCursor();
        const int at = cursor.selectionEnd();
        const QTextBlock block = box->document()->findBlock(at);
        if (!block.isValid()) return;
        int start = block.position();
        // A block's length counts its closing paragraph separator, which is not part of the text.
        int length = block.length() - 1;
        // The line as the box shows it, where a long paragraph wraps.
        if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
            // The layout counts from the start of the block and the cursor from the start of the
            // document; the block's position converts between the two.
            const QTextLine shown = layout->lineForTextPosition(at - block.position());
            if (shown.isValid()) {
                start = block.position() + shown.textStart();
                length = shown.textLength();
            }
        }
        // Taking the focus from a panel box runs QTCBoxLostFocus, which leaves QTCLineNum alone,
        // so a line picked there still receives this text.
        box->setFocus();
        cursor.setPosition(start);
        // KeepAnchor turns the move into a selection from start to end; a negative length is taken
        // as 0.
        cursor.setPosition(start + std::max(length, 0), QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        AddRXQTC(cursor.selectedText());
    } catch (...) {
    }
}

// ================================================================ typing and pasting

void DigitalWindow::CheckQTCLine(int i) {
    if (i < 0 || i > 9) return;
    QLineEdit* time = QTCLinesA[size_t(i)];
    QLineEdit* call = QTCLinesB[size_t(i)];
    QLineEdit* serial = QTCLinesC[size_t(i)];
    for (QLineEdit* box : {time, call, serial}) QtcSetFore(box, Qt::black);
    QtcButtonColour(QTCAgn[size_t(i)], QColor());
    if (time->text().size() < 4 || !IsQTCNumber(time->text())) QtcSetFore(time, Qt::red);
    if (call->text().isEmpty() || !QtcIsCall(call->text())) {
        call->setText(call->text().toUpper());
        QtcSetFore(call, Qt::red);
    }
    if (serial->text().isEmpty() || !IsQTCNumber(serial->text())) QtcSetFore(serial, Qt::red);
    if (QtcIsRed(time) || QtcIsRed(call) || QtcIsRed(serial)) QtcButtonColour(QTCAgn[size_t(i)], Qt::red);
}

// The first press replaces the header with the clipboard's text and empties the clipboard, so a
// further press only places the cursor.
void DigitalWindow::QTCHeaderMouseDown() {
    const QString pasted = QtcTakeClipboard();
    if (!pasted.isEmpty()) QTCHeader->setText(pasted);
}

void DigitalWindow::QTCHeaderLostFocus() {
    // Gives a typed group the form the save expects: "12/10" becomes "QTC: 12/10". The test is
    // case-sensitive, so a small "qtc" gets the prefix as well.
    if (!QTCHeader->text().contains(QLatin1String("QTC"))) QTCHeader->setText(QStringLiteral("QTC: ") + QTCHeader->text());
}

void DigitalWindow::QTCBoxGotFocus(int column, int i) {
    (void)column;
    // Entering a line picks it as the target of the next received QTC, but only while receiving
    // and only if its time is empty or a single character such as the "." holder. A line with a
    // longer time keeps its content and is not picked.
    if (gQTCState != kQtcRQTC || QTCLinesA[size_t(i)]->text().size() > 1) return;
    QTCLineNum = i;
    QTCLinesA[size_t(i)]->clear();
    QtcSetFore(QTCLinesA[size_t(i)], Qt::black);
}

// Pastes the clipboard into the pressed box. A pasted time empties the clipboard; a call or serial
// leaves it in place.
void DigitalWindow::QTCBoxMouseDown(int column, int i) {
    QLineEdit* box = (column == 0 ? QTCLinesA : column == 1 ? QTCLinesB : QTCLinesC)[size_t(i)];
    QtcSetFore(box, Qt::black);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString held = clipboard ? clipboard->text() : QString();
    if (held.isEmpty()) return;
    if (column == 0) {
        clipboard->clear();
        QString time = held;
        time.remove(QLatin1Char(':'));
        time = time.trimmed();
        box->setText(time);
        // The time is not filled up here: a pasted "930" has three digits and turns red, until
        // QTCBoxLostFocus makes it "0930" and black.
        if (time.size() < 4 || !IsQTCNumber(time)) QtcSetFore(box, Qt::red);
    } else if (column == 1) {
        box->setText(held.trimmed());
    } else {
        const QString serial = QTCNumberText(held.trimmed(), 3);
        box->setText(serial);
        if (!IsQTCNumber(serial)) QtcSetFore(box, Qt::red);
    }
}

// Tidies and judges the box being left: times are filled up to four digits, calls put in capitals.
// A serial is only judged here and gets its leading zeros when it is sent.
void DigitalWindow::QTCBoxLostFocus(int column, int i) {
    QLineEdit* box = (column == 0 ? QTCLinesA : column == 1 ? QTCLinesB : QTCLinesC)[size_t(i)];
    if (column == 0) {
        QtcSetFore(box, Qt::black);
        QString time = box->text();
        time.remove(QLatin1Char(':'));
        time = QTCNumberText(time.trimmed(), 4);
        box->setText(time);
        if (time.size() < 4 || !IsQTCNumber(time)) QtcSetFore(box, Qt::red);
    } else if (column == 1) {
        // Blanks are trimmed only from a valid call; an invalid one keeps them, so the operator
        // sees what was typed.
        const QString upper = box->text().toUpper();
        const bool valid = QtcIsCall(upper.trimmed());
        box->setText(valid ? upper.trimmed() : upper);
        QtcSetFore(box, valid ? QColor(Qt::black) : QColor(Qt::red));
    } else {
        QtcSetFore(box, IsQTCNumber(box->text().trimmed()) ? QColor(Qt::black) : QColor(Qt::red));
    }
    // While a line is picked and being filled, the whole-line check is held back; it would mark
    // the boxes not yet reached as wrong.
    if (QTCLineNum == -1) CheckQTCLine(i);
}

// ================================================================ the panel's buttons

void DigitalWindow::RXReady_Click() {
    CommonWithVemb::Guard(this, "RXReady_Click", [&] {
        // The receiving station announces that it is ready, the sending one asks whether the other
        // is. In a different state nothing is sent.
        QTCSending(false, [&] {
            if (gQTCState == kQtcRQTC)
                QTCSendText(QStringLiteral("{TX}") + WAEText(QStringLiteral("WAERXReadyText")) + QStringLiteral("{RX}"));
            else if (gQTCState == kQtcSQTC)
                QTCSendText(QStringLiteral("{TX}") + WAEText(QStringLiteral("WAERUQRVText")) + QStringLiteral("{RX}"));
        });
    });
}

void DigitalWindow::AllAgn_Click() {
    CommonWithVemb::Guard(this, "AllAgn_Click", [&] {
        // The true argument makes this a group button, which in window 2 outside two-window mode
        // leaves the radios as they are.
        QTCSending(true, [&] {
            if (gQTCState == kQtcRQTC) {
                QTCSendText(QStringLiteral("{TX}") + WAEText(QStringLiteral("WAEAllAgnText")) + QStringLiteral("{RX}"));
            } else if (gQTCState == kQtcSQTC) {
                const QString spacing = WAEText(QStringLiteral("WAESQTCSpacing"));
                QString text = WAEText(QStringLiteral("WAESendAllHeadingText"));
                text.replace(QStringLiteral("{QTC}"), SendQTCHeader, Qt::CaseSensitive);
                // QTCLastLine is the index of the last prepared line, set by FillSendQTCLines, and
                // is held to the ten boxes. The text comes from the boxes, so corrections typed
                // there are sent. A line goes out in the form "1234-N0CALL-045".
                for (int i = 0; i <= std::min(QTCLastLine, 9); ++i) {
                    if (QTCLinesA[size_t(i)]->text().isEmpty()) continue;
                    text += spacing + QTCLinesA[size_t(i)]->text() + QLatin1Char('-') + QTCLinesB[size_t(i)]->text() +
                            QLatin1Char('-') + QTCNumberText(QTCLinesC[size_t(i)]->text(), 3);
                }
                text += spacing + WAEText(QStringLiteral("WAESendAllEndingText"));
                QTCSendText(QStringLiteral("{TX}") + text + QStringLiteral("{RX}") + QLatin1Char('\r'));
                // Only sending the whole group sets this, and it spares the operator the question
                // when saving.
                QTCSent = true;
            }
        });
    });
}

// Works on one line in either direction: when sending it transmits that line again, when receiving
// it asks the other station for a repeat and makes room for the answer.
void DigitalWindow::QTCAgn_Click(int i) {
    CommonWithVemb::Guard(this, "QTCAgn_Click", [&] {
        if (i < 0 || i > 9) return;
        QTCSending(false, [&] {
            QLineEdit* time = QTCLinesA[size_t(i)];
            QLineEdit* call = QTCLinesB[size_t(i)];
            QLineEdit* serial = QTCLinesC[size_t(i)];
            const QString spacing = WAEText(QStringLiteral("WAESQTCSpacing"));
            if (gQTCState == kQtcSQTC) {
                if (time->text().isEmpty()) return;
                // Yellow marks the line for as long as the send call runs; white returns right
                // after it.
                for (QLineEdit* box : {time, call, serial}) QtcSetBack(box, Qt::yellow);
                QTCSendText(QStringLiteral("{TX}{ENTER}") + time->text() + QLatin1Char('-') + call->text() + QLatin1Char('-') +
                            QTCNumberText(serial->text(), 3) + spacing + QStringLiteral("{RX}"));
                for (QLineEdit* box : {time, call, serial}) QtcSetBack(box, Qt::white);
                QtcButtonColour(QTCAgn[size_t(i)], QColor());
            } else if (gQTCState == kQtcRQTC) {
                if (time->text() == QLatin1String(".")) {
                    time->clear();
                    QtcSetFore(time, Qt::black);
                }
                QString text = WAEText(QStringLiteral("WAEAGNText"));
                // The "$" in the request text stands for the line number: for the third line, i of
                // 2, "AGN$" becomes "AGN 3".
                text.replace(QLatin1Char('$'), QLatin1Char(' ') + QString::number(i + 1));
                QTCSendText(QStringLiteral("{TX}") + text + spacing + QStringLiteral("{RX}"));
                // The setting decides what the request erases: 0 empties the three boxes, 1 only
                // those marked red, and a different value keeps the texts.
                const int action = CommonWithVemb::GetSetting(QStringLiteral("WAERequestAction"), 0).toInt();
                for (QLineEdit* box : {time, call, serial}) {
                    if (action == 0 || (action == 1 && QtcIsRed(box))) {
                        box->clear();
                        QtcSetFore(box, Qt::black);
                    }
                    QtcSetBack(box, Qt::white);
                }
                QtcButtonColour(QTCAgn[size_t(i)], QColor());
            }
        });
    });
}

// Saves the group in the way gQTCState asks for. Both branches keep one order: SaveQTCs first,
// since it reads the boxes, then the emptying, then the step of the entry window's mode.
void DigitalWindow::cmdSaveQTC_Click(bool ctrlHeld) {
    CommonWithVemb::Guard(this, "cmdSaveQTC_Click", [&] {
        QTCSending(false, [&] {
            if (ctrlHeld) QTCSaveOverride = true;
            const int radioNr = QTCEntryRadioNr();
            if (!radioNr) return;
            const auto current = gStation ? gStation->CurrentContact(radioNr) : nullptr;
            if (gQTCState == kQtcRQTC) {
                // The contact the panel was opened for comes first; the entry window may have
                // moved on to another one since.
                const auto contact = m_qtcContact ? m_qtcContact : current;
                if (!contact) return;
                // The confirmation goes out once per group. If saving throws, the flag stays set
                // and a second press saves without transmitting again.
                if (!msgsent) {
                    QTCSendText(QStringLiteral("{TX}") + WAEText(QStringLiteral("WAESaveQTCText")) + QStringLiteral("{RX}"));
                    msgsent = true;
                }
                SaveQTCs(*contact, QTCPanelCall, *this);
                QTCEmptyPanel();
                // Received: the station in hand may now take QTCs in return.
                QTCStepEntryMode();
                msgsent = false;
                QTCLineNum = -1;
            } else if (gQTCState == kQtcSQTC) {
                if (!current) return;
                // Answering no keeps the panel filled and drops the override, so the next attempt
                // starts with the normal checks.
                if (!QTCSent && MsgBox(QStringLiteral("QTC NOT SENT! Do you want to Save?"), vbYesNo) != vbYes) {
                    QTCSaveOverride = false;
                    return;
                }
                SaveQTCs(*current, QTCPanelCall, *this);
                QTCEmptyPanel();
                gQTCState = kQtcSQTC;
                QTCSendText(QStringLiteral("{TX}") + WAEText(QStringLiteral("WAESSaveQTCText")) + QStringLiteral("{RX}"));
                QTCStepEntryMode();
            }
            QTCSaveOverride = false;
        });
    });
}

// Leaves the panel's texts as they are and steps the entry mode. FillSendQTCLines also calls this
// when the station has no QTC left to take.
void DigitalWindow::cmdCancel_Click() {
    CommonWithVemb::Guard(this, "cmdCancel_Click", [&] {
        if (!QTCEntryRadioNr()) return;
        gQTCState = kQtcSQTC;
        QTCStepEntryMode();
        QTCStatus(gQTCState + QStringLiteral(" Mode"), false);
    });
}

void DigitalWindow::ClearQTC_Click() {
    CommonWithVemb::Guard(this, "ClearQTC_Click", [&] {
        QTCEmptyPanel();
        for (QPushButton* b : QTCAgn) QtcButtonColour(b, QColor());
        // With no line picked, the next received QTC goes into the first empty line.
        QTCLineNum = -1;
        QTCStatus(QStringLiteral(" "), false);
    });
}

// ================================================================ the group as log rows

namespace DigitalMMTYIo {

// Prepares a group for sending: header first, then the unsent QTCs from the log in both the boxes
// and the arrays that SaveQTCs logs from. A call shorter than three characters ends it at once.
void FillSendQTCLines(Contact& contact, int& count, DigitalWindow& window) {
    const QString call = contact.CallSign();
    if (call.size() < 3) return;
    const int exchanged = DBInterface::CountQTCsWithCall(call);
    // count is changed for the caller too. With a limit of ten, seven exchanged and five wanted,
    // it drops to three; with nothing left the QTC mode is cancelled.
    if (exchanged + count > kQTCsPerStation) {
        count = kQTCsPerStation - exchanged;
        if (count <= 0) {
            window.cmdCancel_Click();
            return;
        }
    }
    // A setting of 0, or one that is no number, still gives a group of one.
    const int toSend = std::max(1, CommonWithVemb::GetSetting(QStringLiteral("WAEQTCtoSend"), QStringLiteral("10")).toInt());
    const int group = gDigitalEntryTargets ? gDigitalEntryTargets->LastSentQTCNr(contact) + 1 : 1;
    window.addSQTCHeader(contact, QStringLiteral("QTC: ") + QString::number(group) + QLatin1Char('/') +
                                      QString::number(std::min(toSend, count)),
                         call);
    DBInterface::Recordset rs = DBInterface::GetUnsentQTCs(contact);
    // Both ends at once mean an empty result: the header is already set, but the boxes and
    // QTCLastLine stay untouched.
    if (rs.Bof() && rs.Eof()) return;
    // An index, so one less than the number of lines: count 8 with a group size of 10 gives 7.
    QTCLastLine = std::min(count - 1, toSend - 1);
    const QColor grey = QtcSystemButtonColour();
    for (int i = 0; i < 10; ++i)
        for (QLineEdit* box : {window.QTCLinesA[size_t(i)], window.QTCLinesB[size_t(i)], window.QTCLinesC[size_t(i)]}) {
            box->clear();
            QtcSetFore(box, Qt::black);
            box->setEnabled(false);
            QtcSetBack(box, grey);
        }
    // Stops at the last prepared line, at the tenth box or when the records run out, whichever
    // comes first. Lines beyond that stay grey and disabled.
    for (int i = 0; i <= std::min(QTCLastLine, 9) && !rs.Eof(); ++i, rs.MoveNext()) {
        QTCTime[size_t(i)] = DBInterface::SqlToDateTime(rs.Field(QStringLiteral("TS"))).toString(QStringLiteral("HHmm"));
        QTCCall[size_t(i)] = rs.Field(QStringLiteral("Call")).toString();
        QTCNr[size_t(i)] = rs.Field(QStringLiteral("NR")).toInt();
        QTCSentNr[size_t(i)] = rs.Field(QStringLiteral("SentNR")).toString();
        // The serial is stored as a number and shown with three digits: 45 appears as "045".
        const QString shown[3] = {QTCTime[size_t(i)], QTCCall[size_t(i)], QTCNumberText(QString::number(QTCNr[size_t(i)]), 3)};
        QLineEdit* boxes[3] = {window.QTCLinesA[size_t(i)], window.QTCLinesB[size_t(i)], window.QTCLinesC[size_t(i)]};
        for (int c = 0; c < 3; ++c) {
            boxes[c]->setEnabled(true);
            QtcSetBack(boxes[c], Qt::white);
            boxes[c]->setText(shown[c]);
        }
    }
}

// Leaves its verdict in QTCFormatError. It does not look at the values again but trusts the red
// marks set while the boxes were filled. An empty header is an error, a wholly empty line is not,
// and the save override lets everything through.
void CheckQTCFormat(DigitalWindow& window) {
    QTCFormatError = false;
    if (window.QTCHeader->text().isEmpty() && !QTCSaveOverride) {
        QTCFormatError = true;
        return;
    }
    if (QTCSaveOverride) return;
    for (int i = 0; i < 10; ++i) {
        QLineEdit* boxes[3] = {window.QTCLinesA[size_t(i)], window.QTCLinesB[size_t(i)], window.QTCLinesC[size_t(i)]};
        if (std::all_of(std::begin(boxes), std::end(boxes), [](QLineEdit* b) { return b->text().isEmpty(); })) {
            for (QLineEdit* b : boxes) QtcSetFore(b, Qt::black);
            continue;
        }
        if (std::any_of(std::begin(boxes), std::end(boxes), QtcIsRed)) QTCFormatError = true;
    }
}

// Moves the panel's content into the arrays. "QTC: 12/10" in the header becomes "QTC 12/10", and
// "12/10" goes into the contact's MiscText.
void ReadReceivedQTCs(Contact& contact, const QString& call, DigitalWindow& window) {
    (void)call;
    QString header = window.QTCHeader->text();
    header.remove(QLatin1Char(':'));
    header.remove(QLatin1Char('-'));
    window.QTCHeader->setText(header);
    contact.SetMiscText(QtcGroupAfterHeader(header));
    // Emptied first, because the same arrays also serve for sending and may still hold that group.
    for (int i = 0; i < 10; ++i) {
        QTCTime[size_t(i)].clear();
        QTCCall[size_t(i)].clear();
        QTCNr[size_t(i)] = 0;
        QTCSentNr[size_t(i)] = QStringLiteral("0");
    }
    CheckQTCFormat(window);
    if (QTCFormatError)
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("QTC Format Error!!"), true, true,
                                           std::max(window.QTCEntryRadioNr(), 1));
    for (int i = 0; i < 10; ++i) {
        const QString time = window.QTCLinesA[size_t(i)]->text();
        const QString qtcCall = window.QTCLinesB[size_t(i)]->text();
        const QString serial = window.QTCLinesC[size_t(i)]->text();
        // A line with a missing part is left out, and its array entries stay empty.
        if (time.isEmpty() || qtcCall.isEmpty() || serial.isEmpty()) continue;
        QTCTime[size_t(i)] = QTCNumberText(time, 4);
        QTCCall[size_t(i)] = qtcCall;
        QTCNr[size_t(i)] = QTCNumberText(serial, 3).toInt();
    }
}

// Writes one log row per complete line. The one contact object is refilled for each row, so its
// fields change while this runs. Without an entry window nothing is logged.
void SaveQTCs(Contact& contact, const QString& call, DigitalWindow& window) {
    QTCPartnerCall = contact.CallSign();
    const int radioNr = window.QTCEntryRadioNr();
    if (!radioNr) return;
    const QDateTime now = CW::UtcNow();
    auto logLine = [&](int i, const QString& rowCall) {
        contact.SetTimestamp(now.addSecs(i));
        contact.SetCallSign(rowCall);
        if (gDigitalEntryTargets->LogQTC(radioNr, contact)) DBInterface::CountQTCsWithCall(rowCall);
    };
    if (gQTCState != kQtcRQTC) {
        for (int i = 0; i < 10; ++i) {
            // The boxes are only asked whether they are filled; the values logged below come from
            // the arrays that FillSendQTCLines set.
            if (window.QTCLinesA[size_t(i)]->text().isEmpty() || window.QTCLinesB[size_t(i)]->text().isEmpty() ||
                window.QTCLinesC[size_t(i)]->text().isEmpty())
                continue;
            contact.SetExchange1(kQtcSQTC);
            // Skips the five characters of "QTC: ", so "QTC: 5/10" is logged as "5/10".
            contact.SetMiscText(SendQTCHeader.mid(5));
            contact.SetSNT(QTCTime[size_t(i)]);
            contact.SetRCV(QTCCall[size_t(i)]);
            contact.SetSentNR(QTCNr[size_t(i)]);
            contact.SetNR(QTCSentNr[size_t(i)].trimmed().toInt());
            gDigitalEntryTargets->SetCallSignText(radioNr, call);
            logLine(i, call);
        }
        DBInterface::CountQTCsWithCall(call);
        gDigitalEntryTargets->SetUpForQTCsOrNot(radioNr, contact);
        return;
    }
    const QString partner = contact.CallSign();
    ReadReceivedQTCs(contact, partner, window);
    if (QTCFormatError) TovoLoggerCommon::StatusBarMessage(QStringLiteral("QTC Format Error!!"), true, true, radioNr);
    // Counted once before the loop, so that the rows logged in it do not lower its end.
    const int exchanged = DBInterface::CountQTCsWithCall(partner);
    // Logged whether or not the format check failed: the operator was told, nothing is lost.
    for (int i = 0; i <= 9 - exchanged; ++i) {
        if (window.QTCLinesA[size_t(i)]->text().isEmpty() || window.QTCLinesB[size_t(i)]->text().isEmpty() ||
            window.QTCLinesC[size_t(i)]->text().isEmpty())
            continue;
        // The received serial goes into SentNR, as in a sent row; NR becomes 0, since
        // ReadReceivedQTCs sets QTCSentNr to "0".
        contact.SetExchange1(kQtcRQTC);
        contact.SetSNT(QTCNumberText(QTCTime[size_t(i)], 4));
        contact.SetRCV(QTCCall[size_t(i)]);
        contact.SetSentNR(QTCNr[size_t(i)]);
        contact.SetNR(QTCSentNr[size_t(i)].trimmed().toInt());
        logLine(i, partner);
    }
    // The contact lives on after the save, so the fields of the last QTC are cleared to keep them
    // out of its later use.
    contact.SetSNT(QString());
    contact.SetRCV(QString());
    contact.SetSentNR(0);
    contact.SetNR(0);
    QTCSaveOverride = false;
}

}  // namespace DigitalMMTYIo
