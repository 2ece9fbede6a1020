/*
 * Builds and runs the dialog in which an operator sets up one serial or parallel port: framing,
 * DTR and RTS use, PTT method, foot switch, addresses and device. The constructor creates the
 * controls, Form_Load fills in defaults, and only then are the signals connected. Initialize needs
 * port to be set; it copies the port's settings into the controls, whose change handlers then keep
 * conflicting choices apart and call UpdateControls to show what suits the port. FitToTexts sizes
 * the layout to the font and the advice note. On OK, the entries are checked and then written to
 * the port; Cancel just rejects the dialog.
 */
#include "config/configurer_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>

#include "config/globals.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/number_utils.h"
#include "core/vb_compat.h"
#include "platform/comm_port.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_codes.h"
#include "radio/tovo_port.h"

namespace {

constexpr int kTwips = 15;  // twips per pixel

// These texts double as list entries and as the values compared in the rules and in cmdOk_Click. A
// changed spelling here must be matched in the DTR, RTS and TwoRadioProtocolCombo lists, or the
// comparisons stop matching without any error.
const QString kPTT = QStringLiteral("PTT");
const QString kHandshake = QStringLiteral("Handshake");
const QString kNone = QStringLiteral("None");
const QString kPttTip = QStringLiteral("Turn on PTT via command to the radio (if supported by the radio).");
const QString kPullDownTip = QStringLiteral("Use the pull-down menu for the selections.");

// The place a control is designed at (twips), kept for FitToTexts.
const char* const kDesignedPlace = "designedPlace";
// The dialog's own size in twips: 5205 / 15 = 347 pixels by 5160 / 15 = 344. FitToTexts scales
// both with the same factors as the controls.
constexpr int kDesignedWidth = 5205, kDesignedHeight = 5160;

// Records the twip rectangle as a property as well as applying it, so that FitToTexts can start
// from the design each time instead of from an already scaled position. The pixel values are cut
// to whole numbers: a width of 1300 becomes 86.
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setProperty(kDesignedPlace, QRect(left, top, width, height));
    w->setGeometry(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

// The parent owns the new list, so nothing here deletes it. Adding entries to an empty list makes
// the first one current, which is why an untouched list already has a selection.
QComboBox* List(QWidget* parent, const char* name, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    return list;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Selects by exact, case-sensitive text and leaves the current entry alone when there is no match.
// A stored value that the list lacks, such as a speed of 14400, therefore leaves the earlier
// selection standing and raises no error.
void SelectText(QComboBox* list, const QString& text) {
    const int i = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) list->setCurrentIndex(i);
}

// A hexadecimal box's value when it is a number from 0 to the limit ("" is 0); nothing for
// any other text, which the box's name then refuses.
std::optional<int> HexIn(const QLineEdit* box, int limit) {
    const QString text = box->text().trimmed();
    // The star lets empty text through, so a blank box gives 0 instead of a refusal. A sign, a
    // prefix such as 0x or a space between digits fails the match.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    if (!hex.match(text).hasMatch()) return std::nullopt;
    try {
        const qint32 value = SharedCode::HexToLong(text);
        // The limit itself is accepted: with 0x7FFF, the text 7FFF gives 32767 and 8000 gives
        // nothing.
        if (value > limit) return std::nullopt;
        return value;
    } catch (const OverflowError&) {
        // Text with too many digits for the conversion ends in the same refusal as text that is
        // not hexadecimal, so the caller has one failure case to handle.
        return std::nullopt;
    }
}

// The serial devices of this computer, by-id names first.
QStringList SerialDevices() {
    QStringList devices;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    // A missing directory simply yields no names, so a computer without by-id links needs no test
    // of its own. These names are listed first because they stay with a device when it is plugged
    // in again, while ttyUSB and ttyACM numbers can change.
    for (const QString& name : byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        devices << byId.filePath(name);
    const QDir dev(QStringLiteral("/dev"));
    // The System filter is what lets device nodes through, as they are neither regular files nor
    // directories. A device with a by-id link can appear a second time here under its tty name.
    for (const char* pattern : {"ttyUSB*", "ttyACM*", "ttyS*"})
        for (const QString& name : dev.entryList({QString::fromLatin1(pattern)}, QDir::System, QDir::Name))
            devices << dev.filePath(name);
    return devices;
}

}  // namespace

ConfigurerDialog::ConfigurerDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConfigurerDialog"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Room below the framing rows for the device box.
    setFixedSize(kDesignedWidth / kTwips, kDesignedHeight / kTwips);

    SpeedLabel = Label(this, "SpeedLabel", QStringLiteral("Speed"));
    ParityLabel = Label(this, "ParityLabel", QStringLiteral("Parity"));
    DatabitsLabel = Label(this, "DatabitsLabel", QStringLiteral("DataBits"));
    StopBitsLabel = Label(this, "StopBitsLabel", QStringLiteral("Stop Bits"));
    BaudRate = List(this, "BaudRate",
                    {"110", "300", "1200", "2400", "4800", "9600", "19200", "38400", "56000", "57600", "128000", "256000"});
    Parity = List(this, "Parity", {"E", "M", "N", "O", "S"});
    DataBits = List(this, "DataBits", {"4", "5", "6", "7", "8"});
    StopBits = List(this, "StopBits", {"1", "1.5", "2"});
    Place(SpeedLabel, 120, 90, 1300, 240);
    Place(ParityLabel, 1540, 90, 1300, 240);
    Place(DatabitsLabel, 2950, 90, 1000, 240);
    Place(StopBitsLabel, 4020, 90, 1100, 240);
    Place(BaudRate, 120, 330, 1300, 315);
    Place(Parity, 1540, 330, 1300, 315);
    Place(DataBits, 2950, 330, 1000, 315);
    Place(StopBits, 4020, 330, 1100, 315);

    DTRLabel = Label(this, "DTRLabel", QStringLiteral("DTR (pin 4)"));
    RTSLabel = Label(this, "RTSLabel", QStringLiteral("RTS (pin 7)"));
    IcomLabel = Label(this, "IcomLabel", QStringLiteral("Icom Code (hex)"));
    Label9 = Label(this, "Label9", QStringLiteral("Radio/VFO Nr"));
    DTR = List(this, "DTR", {"PTT", "CW", "Always On", "Always Off", "Handshake"});
    RTS = List(this, "RTS", {"PTT", "Always On", "Always Off", "Handshake"});
    IcomCode = new QLineEdit(this);
    IcomCode->setObjectName(QStringLiteral("IcomCode"));
    // The number stored with an entry is the radio number the port uses, with 0 for both radios.
    // UpdateControls rewrites the texts of the second and third entries, so code that needs the
    // choice must read the data, not the text.
    RadioNr = new QComboBox(this);
    RadioNr->setObjectName(QStringLiteral("RadioNr"));
    RadioNr->addItem(QStringLiteral("1"), 1);
    RadioNr->addItem(QStringLiteral("2"), 2);
    RadioNr->addItem(QStringLiteral("Both"), 0);
    Place(DTRLabel, 120, 780, 1400, 240);
    Place(RTSLabel, 1540, 780, 1400, 240);
    Place(IcomLabel, 2950, 780, 1050, 240);
    Place(Label9, 4020, 780, 1150, 240);
    Place(DTR, 120, 1000, 1300, 315);
    Place(RTS, 1540, 1000, 1300, 315);
    Place(IcomCode, 2950, 1000, 900, 315);
    Place(RadioNr, 4020, 1000, 1100, 315);

    PTTLabel = Label(this, "PTTLabel", QStringLiteral("PTT Delay  (msec)"));
    PTTDelay = new QLineEdit(this);
    PTTDelay->setObjectName(QStringLiteral("PTTDelay"));
    PTTDelay->setMaxLength(4);
    Place(PTTLabel, 120, 1400, 1800, 240);
    Place(PTTDelay, 120, 1640, 800, 315);

    DigWndNrLabel = Label(this, "DigWndNrLabel", QStringLiteral("Dig Wnd Nr"));
    DigWndNrInfo = Label(this, "DigWndNrInfo", QStringLiteral("0=None"));
    DigitalWndNr = List(this, "DigitalWndNr", {"0", "1", "2"});
    Place(DigWndNrLabel, 4090, 1530, 1100, 240);
    Place(DigWndNrInfo, 3480, 1800, 600, 240);
    Place(DigitalWndNr, 4080, 1770, 1000, 315);

    ExternalInterrupts = Check(this, "ExternalInterrupts", QStringLiteral("Allow ext interrupts"));
    Winkey = Check(this, "Winkey", QStringLiteral("WinKey"));
    DVK = Check(this, "DVK", QStringLiteral("DVK"));
    Place(ExternalInterrupts, 150, 2160, 1850, 240);
    Place(Winkey, 150, 2385, 900, 240);
    Place(DVK, 1080, 2400, 900, 240);

    TwoRadioLabel = Label(this, "TwoRadioLabel", QStringLiteral("Two Radio Protocol"));
    FSLabel = Label(this, "FSLabel", QStringLiteral("FootSwitch (pin 6)"));
    PortAddressLabel = Label(this, "PortAddressLabel", QStringLiteral("CW/PTT Port Addr"));
    TwoRadioProtocolCombo = List(this, "TwoRadioProtocolCombo", {"None", "OTRSP", "MK2R"});
    FootSwitch = List(this, "FootSwitch",
                      {"None", "ESM Enter", "Typing Focus", "Switch Radios", "Normal", "F1", "F2", "F3", "F4", "F11",
                       "F12", "Band Lockout"});
    PortAddress = new QLineEdit(this);
    PortAddress->setObjectName(QStringLiteral("PortAddress"));
    PortAddress->setMaxLength(4);
    Place(TwoRadioLabel, 120, 2640, 1650, 240);
    Place(FSLabel, 1800, 2640, 1600, 240);
    Place(PortAddressLabel, 3430, 2640, 1700, 240);
    Place(TwoRadioProtocolCombo, 120, 2880, 1500, 315);
    Place(FootSwitch, 1800, 2880, 1500, 315);
    Place(PortAddress, 3430, 2880, 800, 315);

    // The doubled ampersand shows as a single one; a lone ampersand in a check box or button
    // caption would mark a shortcut letter, as it does in the Help button.
    HdwAndSoftPtt = Check(this, "HdwAndSoftPtt", QStringLiteral("Enable Both Hardware && Software PTT"));
    DigitalAccPtt = Check(this, "DigitalAccPtt", QStringLiteral("Dig Modes Acc Jack Radio Cmd PTT"));
    RadioDigitalPTT = Check(this, "RadioDigitalPTT", QStringLiteral("PTT via Radio Command Digital Mode"));
    RadioSsbPTT = Check(this, "RadioSsbPTT", QStringLiteral("PTT via Radio Command SSB Mode"));
    RadioCwPTT = Check(this, "RadioCwPTT", QStringLiteral("PTT via Radio Command CW Mode"));

    DeviceLabel = Label(this, "DeviceLabel", QStringLiteral("Device"));
    PortDevice = new QComboBox(this);
    PortDevice->setObjectName(QStringLiteral("PortDevice"));
    // Editable, so that a device not found by SerialDevices can be typed in. FitToTexts also uses
    // this property to tell the box from the fixed lists.
    PortDevice->setEditable(true);
    PortDevice->addItem(QString());
    PortDevice->addItems(SerialDevices());
    PortDevice->setToolTip(QStringLiteral("The serial device of this port; empty for the port's standard device."));
    Place(DeviceLabel, 120, 3270, 700, 240);
    Place(PortDevice, 840, 3240, 4200, 315);

    Label1 = Label(this, "Label1", QString());
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(Label1, 0, 3660, 5175, 975);

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // Keeps Help from becoming the button that Enter presses when it gets the focus.
    HelpBtn->setAutoDefault(false);
    Place(HelpBtn, 4320, 2880, 780, 315);
    Place(cmdOk, 3480, 4770, 780, 315);
    Place(cmdCancel, 4320, 4770, 780, 315);

    for (QCheckBox* box : {HdwAndSoftPtt, DigitalAccPtt, RadioDigitalPTT, RadioSsbPTT, RadioCwPTT})
        box->setToolTip(kPttTip);
    // The list type is written out because combo boxes and labels are different pointer types,
    // from which the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{DTR, RTS, TwoRadioProtocolCombo, FootSwitch})
        w->setToolTip(kPullDownTip);
    for (QWidget* w : std::initializer_list<QWidget*>{BaudRate, SpeedLabel})
        w->setToolTip(QStringLiteral("Transmission speed.  Generally 4800 for non-Icoms, 1200 for Icom radios."));
    for (QWidget* w : std::initializer_list<QWidget*>{Parity, ParityLabel})
        w->setToolTip(QStringLiteral("Parity - generally none (N) for most radios."));
    for (QWidget* w : std::initializer_list<QWidget*>{DataBits, DatabitsLabel})
        w->setToolTip(QStringLiteral("Data bits. Generally 8 for most radios."));
    for (QWidget* w : std::initializer_list<QWidget*>{StopBits, StopBitsLabel})
        w->setToolTip(QStringLiteral("Stop bits. Generally 2 for non-Icom radios."));
    IcomCode->setToolTip(QStringLiteral("Icom radio code. Validated when Configurer OK is clicked."));
    IcomLabel->setToolTip(
        QStringLiteral("Icom code in hex.  Codes for unlisted models. Make sure the unlisted model has the same code set "
                       "as the selected model. The IC-775 and IC-756 series are different from the others."));
    for (QWidget* w : std::initializer_list<QWidget*>{RadioNr, Label9})
        w->setToolTip(QStringLiteral("Radio 1 is the first radio or vfo.  Radio 2 is the second radio or vfo.  This "
                                     "determines the radio that the cw or ptt will be associated with."));
    for (QWidget* w : std::initializer_list<QWidget*>{PTTDelay, PTTLabel})
        w->setToolTip(
            QStringLiteral("Specify how long to delay before sending CW or wav file for the associated radio."));
    DigitalWndNr->setToolTip(
        QStringLiteral("Selects the Digital Window that will be associated with this Com Port (0= Not Used)"));
    ExternalInterrupts->setToolTip(QStringLiteral("Check when using RigBlaster on this port."));
    DVK->setToolTip(QStringLiteral("Check if you are using an external DVK on this port."));
    Winkey->setToolTip(QStringLiteral("Check if you have a Winkey keyer installed on this com port."));
    for (QWidget* w : std::initializer_list<QWidget*>{PortAddress, PortAddressLabel})
        w->setToolTip(QStringLiteral("Address of this port on your computer (hex)."));
    FSLabel->setToolTip(QStringLiteral("Pull-up resistor required, see manual for connections."));
    HelpBtn->setToolTip(QStringLiteral("Display help for the configurer."));

    // Must come before the connections below: the defaults it selects would otherwise set off the
    // change rules. It must also come after all controls exist, since it places the PTT boxes and
    // measures the other controls.
    Form_Load();

    // The rules: each runs when its control's value changes, by the operator or by the code.
    connect(DTR, &QComboBox::currentIndexChanged, this, [this] { DTR_Change(); });
    connect(RTS, &QComboBox::currentIndexChanged, this, [this] { RTS_Change(); });
    connect(Winkey, &QCheckBox::toggled, this, [this] { Winkey_Click(); });
    connect(TwoRadioProtocolCombo, &QComboBox::currentIndexChanged, this, [this] { TwoRadioProtocolCombo_Click(); });
    connect(DigitalAccPtt, &QCheckBox::toggled, this, [this] { DigitalAccPtt_Click(); });
    connect(RadioDigitalPTT, &QCheckBox::toggled, this, [this] { RadioDigitalPTT_Click(); });
    connect(RadioSsbPTT, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(RadioCwPTT, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(FootSwitch, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(cmdOk, &QPushButton::clicked, this, &ConfigurerDialog::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ConfigurerDialog::cmdCancel_Click);
    connect(HelpBtn, &QPushButton::clicked, this, &ConfigurerDialog::HelpBtn_Click);
}

void ConfigurerDialog::Form_Load() {
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        if (QWidget* owner = parentWidget()) {
            const QRect o = owner->geometry();
            // Centres the dialog over its owner. With an owner 800 pixels wide whose left edge is
            // at 100 and a dialog 347 wide, the left edge becomes 100 + 453 / 2 = 326.
            move(o.left() + (o.width() - width()) / 2, o.top() + (o.height() - height()) / 2);
        }
        RadioNr->setCurrentIndex(0);
        DigitalWndNr->setCurrentIndex(0);
        SelectText(BaudRate, QStringLiteral("4800"));
        SelectText(Parity, QStringLiteral("N"));
        SelectText(DataBits, QStringLiteral("8"));
        SelectText(StopBits, QStringLiteral("2"));
        // Both lines start as Handshake because cmdOk_Click refuses a port on which only one of
        // them is.
        SelectText(RTS, kHandshake);
        SelectText(DTR, kHandshake);
        // Chosen by position, so inserting or removing an entry before F12 in the constructor's
        // list means changing this number too.
        FootSwitch->setCurrentIndex(10);  // "F12"
        IcomCode->clear();
        PortAddress->clear();
        PTTDelay->setText(QStringLiteral("30"));
        for (QCheckBox* box : {DigitalAccPtt, RadioDigitalPTT, RadioSsbPTT, RadioCwPTT}) box->setChecked(false);
        // The five PTT boxes stand in one column.
        int top = 1380;
        for (QCheckBox* box : {HdwAndSoftPtt, DigitalAccPtt, RadioDigitalPTT, RadioSsbPTT, RadioCwPTT}) {
            // These boxes get their designed place only here, 250 twips apart at 1380, 1630, 1880,
            // 2130 and 2380. FitToTexts skips controls without a designed place, so it has to run
            // after this loop.
            Place(box, 2020, top, 3150, 240);
            top += 250;
        }
        FitToTexts();
    });
}

// The design's places assume the narrow system font of its day; here a caption, a list's
// longest entry or the model note may need more. The whole design grows by one factor across
// and one down, so that nothing is cut and the controls keep their order and gaps; the note
// takes the lines it has, and OK and Cancel stand below it.
void ConfigurerDialog::FitToTexts() {
    // Starting from 1 means the design can grow but never shrink. Both factors are worked out from
    // the designed rectangles, so repeated calls, from Form_Load and again from Initialize, do not
    // add up.
    double across = 1, down = 1;
    // Only direct children are wanted, since combo boxes have inner widgets of their own. Hidden
    // controls are measured as well, so the size does not depend on what UpdateControls happens to
    // show.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect designed = w->property(kDesignedPlace).toRect();
        // A widget without the property gives an empty rectangle. Skipping it here also prevents a
        // division by zero below.
        if (designed.isEmpty()) continue;
        const auto* list = qobject_cast<QComboBox*>(w);
        // A device name is as long as the system makes it; its box scrolls.
        const bool showsText = qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                               qobject_cast<QPushButton*>(w) || (list && !list->isEditable());
        const QSize need = w->sizeHint();
        // The neediest text sets the factor for the whole width. A caption designed at 1300 twips
        // that needs 104 pixels gives 104 * 15 / 1300 = 1.2, and every column then widens by a
        // fifth.
        if (showsText) across = std::max(across, need.width() * double(kTwips) / designed.width());
        // The note is left out because its height depends on its number of lines; a long note
        // would otherwise stretch all the rows. Its extra height is dealt with further down.
        if (w != Label1) down = std::max(down, need.height() * double(kTwips) / designed.height());
    }
    const auto scaled = [&](const QRect& r) {
        // Positions are cut down and sizes rounded up to whole pixels, so rounding never makes a
        // control smaller than its scaled size.
        return QRect(int(r.left() * across / kTwips), int(r.top() * down / kTwips),
                     int(std::ceil(r.width() * across / kTwips)), int(std::ceil(r.height() * down / kTwips)));
    };
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect designed = w->property(kDesignedPlace).toRect();
        if (!designed.isEmpty()) w->setGeometry(scaled(designed));
    }
    const int width = int(std::ceil(kDesignedWidth * across / kTwips));
    // The note gets the full dialog width and at least its scaled height, more if its lines need
    // it. This must precede the button placement, which reads the note's bottom edge.
    Label1->resize(width, std::max(Label1->height(), Label1->sizeHint().height()));
    const int gap = 6;
    // At a factor of 1 the note starts at 244 and is 65 pixels high, so its bottom is 308 and the
    // buttons keep their designed 318. If the note needs 90 pixels, its bottom is 333 and the
    // buttons move to 339.
    const int buttonsTop = std::max(cmdOk->y(), Label1->geometry().bottom() + gap);
    for (QPushButton* b : {cmdOk, cmdCancel}) b->move(b->x(), buttonsTop);
    // The buttons decide the height once they have been pushed down far enough: at 339, with a
    // button height of 21 and the gap of 6, the dialog becomes 366 high instead of 344.
    const int height = std::max(int(std::ceil(kDesignedHeight * down / kTwips)), buttonsTop + cmdOk->height() + gap);
    setFixedSize(width, height);
}

// Port numbers count from 0, and those from 8 up are the parallel ports. Without a port the answer
// is false.
bool ConfigurerDialog::IsParallelPort() const { return port && port->PortNumber() > 7; }

QString ConfigurerDialog::PortName() const {
    if (!port) return {};
    // Serial numbers are shown one higher than stored, so port 0 is Com1. Parallel ones start
    // again from 1, so port 8 is LPT1.
    return port->IsComport() ? QStringLiteral("Com%1").arg(port->PortNumber() + 1)
                             : QStringLiteral("LPT%1").arg(port->PortNumber() - 7);
}

// Loads the port into the controls. It runs with the change rules connected, so the order of
// loading matters: a later value can alter one set earlier. Some defaults and cleared flags are
// also written to the port right here, before OK is pressed.
void ConfigurerDialog::Initialize() {
    if (!port) return;
    // 1, 2.
    const int radio = RadioNr->findData(port->AssociatedRadioNr());
    if (radio >= 0) RadioNr->setCurrentIndex(radio);
    SelectText(BaudRate, port->PortSpeed());
    SelectText(Parity, port->PortParity());
    SelectText(DataBits, port->PortDataBits());
    SelectText(StopBits, port->PortStopBits());
    SelectText(RTS, port->RTSFunction());
    // With RTS already loaded, a port that holds PTT for both lines ends up with PTT on DTR only,
    // because DTR_Change then moves RTS to Always Off.
    SelectText(DTR, port->DTRFunction());
    SelectText(FootSwitch, port->FSFunction());
    // 3. In SO1V the one digital window is window 1.
    SelectText(DigitalWndNr, QString::number(port->AssociatedDigWndNr()));
    if (gSO1V) SelectText(DigitalWndNr, QStringLiteral("1"));
    // 4, 5. A port without its own addresses gets the standard ones.
    if (port->IcomCode() == 0) port->SetIcomCode(RadioCodes::DefaultIcomAddress(port->RadioType()));
    // If there is no standard address for this port number, the value stays 0 and the box below is
    // left blank.
    if (port->PortAddress() == 0) port->SetPortAddress(CW::PortBaseAddress(port->PortNumber() + 1).value_or(0));
    IcomCode->setText(port->IcomCode() == 0 ? QString() : QString::number(port->IcomCode() & 0xFFFF, 16).toUpper());
    // The mask undoes the signed storage used by cmdOk_Click: 8000 hex is kept as -32768, and
    // -32768 & 0xFFFF gives 8000 again.
    PortAddress->setText(port->PortAddress() == 0 ? QString()
                                                  : QString::number(port->PortAddress() & 0xFFFF, 16).toUpper());
    PTTDelay->setText(QString::number(port->PTTDelay()));
    // 6. What this kind of port cannot have.
    if (IsParallelPort()) {
        port->SetIsPTTviaRadioDigital(false);
        port->SetIsPTTviaRadioSsb(false);
        port->SetIsPTTviaRadioCw(false);
        port->SetIsWinKey(false);
        port->SetIsDigitalAccPtt(false);
        port->SetIsHdwAndSoftPtt(false);
    } else if (!port->IsMK2RPort()) {
        port->SetIsDVK(false);
    }
    // 7-9.
    RadioDigitalPTT->setChecked(SharedCode::BoolToCheck(port->IsPTTviaRadioDigital()));
    RadioSsbPTT->setChecked(SharedCode::BoolToCheck(port->IsPTTviaRadioSsb()));
    RadioCwPTT->setChecked(SharedCode::BoolToCheck(port->IsPTTviaRadioCw()));
    // Ticked after RadioDigitalPTT, so if the port has both flags set, DigitalAccPtt_Click clears
    // the radio command one. For a radio type without this option, UpdateControls removes this
    // tick first and the other one stays.
    DigitalAccPtt->setChecked(SharedCode::BoolToCheck(port->IsDigitalAccPtt()));
    HdwAndSoftPtt->setChecked(SharedCode::BoolToCheck(port->IsHdwAndSoftPtt()));
    // Turning this tick on runs Winkey_Click, which replaces the DTR and RTS choices loaded above
    // with Always On and Always Off.
    Winkey->setChecked(SharedCode::BoolToCheck(port->IsWinKey()));
    // Comes after the speed and Winkey, so a change to OTRSP here puts the speed at 9600 and
    // clears Winkey. DVK is loaded afterwards, and so the port's own DVK flag has the last word
    // over the protocol's rule.
    SelectText(TwoRadioProtocolCombo, port->TwoRadioProtocol());
    ExternalInterrupts->setChecked(port->IsAllowExtInterrupts());
    DVK->setChecked(port->IsDVK());
    // A stored device that is not plugged in at the moment still gets an entry, so it can be
    // chosen again after trying another. The search keeps a repeated load from adding it twice.
    if (port->IsComport() && PortDevice->findText(port->PortDevice()) < 0) PortDevice->addItem(port->PortDevice());
    PortDevice->setCurrentText(port->PortDevice());
    // 10-12.
    UpdateControls();
    setWindowTitle(PortName());
    Label1->setText(AdviceText(port->RadioType(), IsParallelPort()));
    // Has to follow the calls above, since the captions and the note have only now received the
    // texts to be measured.
    FitToTexts();
}

// Decides from the port's kind and the current choices what is visible, enabled and captioned.
// Some lines also change values, whose signals can lead back into this method; that ends by itself
// because setting a value that is already set emits nothing.
void ConfigurerDialog::UpdateControls() {
    if (!port) return;
    const bool radio = port->IsRadioPort();
    const bool com = port->IsComport();
    const bool other = port->IsOtherPort();
    // 1-4.
    for (QWidget* w : std::initializer_list<QWidget*>{BaudRate, Parity, DataBits, StopBits, SpeedLabel, ParityLabel,
                                                      DatabitsLabel, StopBitsLabel})
        w->setVisible(radio || port->IsPacketPort());
    IcomCode->setVisible(radio && port->RadioType() >= 300);
    IcomLabel->setVisible(radio && port->RadioType() >= 300);
    for (QWidget* w : std::initializer_list<QWidget*>{DigitalWndNr, DigWndNrLabel, DigWndNrInfo})
        w->setVisible(port->IsDigitalPort());
    PortAddress->setVisible(other);
    PortAddressLabel->setVisible(other);
    // 5, 6.
    for (QCheckBox* box : {RadioDigitalPTT, RadioSsbPTT, RadioCwPTT, HdwAndSoftPtt}) box->setVisible(radio);
    if (radio && SupportsAccPtt(port->RadioType())) {
        DigitalAccPtt->setVisible(true);
    } else {
        DigitalAccPtt->setVisible(false);
        // Hiding is not enough: cmdOk_Click saves ticks whether or not their box is visible, so
        // the tick has to go as well.
        DigitalAccPtt->setChecked(false);
    }
    // 7-11.
    RTS->setEnabled(com);
    DTR->setEnabled(com);
    Winkey->setVisible(com && other && !radio);
    DVK->setVisible(!com);
    TwoRadioProtocolCombo->setVisible(com && other);
    TwoRadioLabel->setVisible(com && other);
    // The selection is reset along with the hiding, so OK stores None for a port that cannot have
    // a protocol. A real change here also runs TwoRadioProtocolCombo_Click, which hides DVK.
    if (!(com && other)) TwoRadioProtocolCombo->setCurrentIndex(0);
    // Placed after the lines above because both the serial port rule and a reset of the protocol
    // can hide DVK.
    if (port->IsMK2RPort()) DVK->setVisible(true);
    // The device box: serial ports only.
    PortDevice->setVisible(com);
    DeviceLabel->setVisible(com);
    // 12.
    const bool pttDelay = DTR->currentText() == kPTT || RTS->currentText() == kPTT || Winkey->isChecked() ||
                          RadioSsbPTT->isChecked() || RadioCwPTT->isChecked() || (radio && RadioDigitalPTT->isChecked());
    PTTDelay->setVisible(pttDelay);
    PTTLabel->setVisible(pttDelay);
    // 13.
    if (com) {
        DTRLabel->setText(QStringLiteral("DTR (pin 4)"));
        DTRLabel->setToolTip(QStringLiteral("Serial 9 pin: DTR is pin 4, Serial 25 pin: DTR is pin 20"));
        RTSLabel->setText(QStringLiteral("RTS (pin 7)"));
        RTSLabel->setToolTip(QStringLiteral("Serial 9 pin: RTS is pin 7, Serial 25 pin: RTS is pin 4"));
        FSLabel->setText(QStringLiteral("FootSwitch (pin 6)"));
    } else {
        DTRLabel->setText(QStringLiteral("Pin 17"));
        DTRLabel->setToolTip(QStringLiteral("CW only, can not be changed."));
        RTSLabel->setText(QStringLiteral("Pin 16"));
        RTSLabel->setToolTip(QStringLiteral("PTT only, can not be changed."));
        FSLabel->setText(QStringLiteral("FootSwitch (pin 15)"));
    }
    // 14. A radio port serves its own radio; only SO2R has a second one.
    QString second = QStringLiteral("2");
    QString third = QStringLiteral("Both");
    QString tip = QStringLiteral("Identifies the radio association for CW or PTT. Select Both for SO1V/SO2V.");
    QString label = QStringLiteral("Radio Nr");
    if (radio && gConfigSO2R) {
        third = QStringLiteral("Not Used");
        label = QStringLiteral("  Radio Nr");
        tip = QStringLiteral(
            "Associates the Com port to the radio Nr for communications. Select radio 1 or radio 2 for SO2R.");
    } else if (radio) {
        // Without SO2R, a radio port is held to radio 1 even if radio 2 was loaded from the port.
        // RadioNr has no change handler, so this does not start another round of rules.
        RadioNr->setCurrentIndex(0);
        second = third = QStringLiteral("Not Used");
        label = QStringLiteral("  Radio Nr");
        tip = QStringLiteral("Associates the Com port to the radio Nr for communications. Select 1 for SO1V/SO2V.");
    }
    RadioNr->setItemText(1, second);
    RadioNr->setItemText(2, third);
    Label9->setText(label);
    Label9->setToolTip(tip);
    RadioNr->setToolTip(tip);
}

// ---------------------------------------------------------------- rules

void ConfigurerDialog::DTR_Change() {
    UpdateControls();
    if (DTR->currentText() == kPTT) Winkey->setChecked(false);
    if (DTR->currentText() == kPTT && RTS->currentText() == kPTT) SelectText(RTS, QStringLiteral("Always Off"));
}

// The mirror image of DTR_Change: choosing PTT here takes it away from DTR. Both also drop Winkey,
// because its rule needs the two lines at Always On and Always Off.
void ConfigurerDialog::RTS_Change() {
    UpdateControls();
    if (RTS->currentText() == kPTT) Winkey->setChecked(false);
    if (DTR->currentText() == kPTT && RTS->currentText() == kPTT) SelectText(DTR, QStringLiteral("Always Off"));
}

void ConfigurerDialog::Winkey_Click() {
    if (Winkey->isChecked()) {
        // Neither value is PTT, so the handlers that these two selections set off do not clear the
        // Winkey tick again.
        SelectText(DTR, QStringLiteral("Always On"));
        SelectText(RTS, QStringLiteral("Always Off"));
        TwoRadioProtocolCombo->setCurrentIndex(0);
    }
    UpdateControls();
}

void ConfigurerDialog::TwoRadioProtocolCombo_Click() {
    const QString protocol = TwoRadioProtocolCombo->currentText();
    if (protocol == kNone) {
        DVK->setVisible(false);
    } else if (protocol == QLatin1String("MK2R")) {
        Winkey->setChecked(false);
        // DVK is shown only after Winkey has been cleared, since clearing a set tick leads to
        // UpdateControls, which hides DVK on a serial port that is not an MK2R port.
        DVK->setVisible(true);
    } else if (protocol == QLatin1String("OTRSP")) {
        // Picked by position, so it depends on the order of the speeds in the constructor's list.
        BaudRate->setCurrentIndex(5);  // "9600"
        Winkey->setChecked(false);
        DVK->setChecked(false);
        // Hidden last for the same reason of order: clearing Winkey can run UpdateControls, and
        // this line settles the result.
        DVK->setVisible(false);
    }
}

// With RadioDigitalPTT_Click, keeps at most one of the two digital PTT methods ticked. Clearing
// the other box calls its handler, which finds it unticked and stops there. UpdateControls comes
// first because it may remove this tick, and then the other method must be left alone.
void ConfigurerDialog::DigitalAccPtt_Click() {
    UpdateControls();
    if (DigitalAccPtt->isChecked()) RadioDigitalPTT->setChecked(false);
}

void ConfigurerDialog::RadioDigitalPTT_Click() {
    UpdateControls();
    if (RadioDigitalPTT->isChecked()) DigitalAccPtt->setChecked(false);
}

// ---------------------------------------------------------------- OK, Cancel, Help

void ConfigurerDialog::cmdOk_Click() {
    CommonWithVemb::Guard(this, "cmd_Ok_Click", [&] {
        if (!port) return;
        const auto refuse = [this](const QString& text, int icon, const QString& title) {
            MsgBox(text, icon, title, this);
        };
        // Everything is checked before the port takes any of it: a refused OK leaves the port
        // as it was, so that Cancel cannot keep half an edit.
        const std::optional<int> icom = HexIn(IcomCode, 0x7FFF);
        if (!icom) {
            // The focus is moved before the message is shown, so the operator is back in the box
            // to correct once it closes.
            IcomCode->setFocus();
            return refuse(QStringLiteral("Icom Code (hex) must be a hexadecimal number from 0 to 7FFF."), vbCritical,
                          QStringLiteral("Error"));
        }
        const std::optional<int> address = HexIn(PortAddress, 0xFFFF);
        if (!address) {
            PortAddress->setFocus();
            return refuse(QStringLiteral("CW/PTT Port Addr must be a hexadecimal number from 0 to FFFF."), vbCritical,
                          QStringLiteral("Error"));
        }
        const QString rts = RTS->currentText();
        const QString dtr = DTR->currentText();
        if (rts == kPTT && dtr == kPTT)
            return refuse(QStringLiteral("RTS & DTR are both set to PTT. This is not a valid configuration."),
                          vbCritical, QStringLiteral("Error"));
        // Compares two yes-or-no answers, so both lines on Handshake pass and neither on Handshake
        // passes. Handshake with Always On is refused.
        if ((rts == kHandshake) != (dtr == kHandshake))
            return refuse(QStringLiteral("If either RTS or DTR are Handshake, both must be Handshake"), vbCritical,
                          QStringLiteral("Error"));
        if ((rts == kPTT || dtr == kPTT) && DigitalAccPtt->isChecked())
            return refuse(QStringLiteral("Selected hardware PTT and digital command PTT. This is not a valid configuration."),
                          vbInformation, QStringLiteral("Multiple PTT Selection"));

        // 1-7.
        port->SetAssociatedRadioNr(!gSO2R && DVK->isChecked() ? 0 : RadioNr->currentData().toInt());
        port->SetPortSpeed(BaudRate->currentText());
        port->SetPortParity(Parity->currentText());
        port->SetPortDataBits(DataBits->currentText());
        port->SetPortStopBits(StopBits->currentText());
        port->SetRTSFunction(rts);
        port->SetDTRFunction(dtr);
        port->SetFSFunction(FootSwitch->currentText());
        port->SetIcomCode(*icom);
        // Addresses from 8000 hex on are kept as the 16-bit signed number with the same bits.
        port->SetPortAddress(static_cast<qint16>(static_cast<quint16>(*address)));
        port->SetPTTDelay(VB::ValInt(PTTDelay->text()));
        port->SetIsPTTviaRadioDigital(RadioDigitalPTT->isChecked());
        port->SetIsPTTviaRadioSsb(RadioSsbPTT->isChecked());
        port->SetIsPTTviaRadioCw(RadioCwPTT->isChecked());
        port->SetIsDigitalAccPtt(DigitalAccPtt->isChecked());
        port->SetIsHdwAndSoftPtt(HdwAndSoftPtt->isChecked());
        port->SetIsAllowExtInterrupts(ExternalInterrupts->isChecked());
        port->SetIsWinKey(Winkey->isChecked());
        port->SetIsDVK(DVK->isChecked());
        port->SetTwoRadioProtocol(TwoRadioProtocolCombo->currentText());
        // On other ports the device box is hidden, and the name they hold is left untouched.
        if (port->IsComport()) port->SetPortDevice(PortDevice->currentText());
        // 9.
        port->SetAssociatedDigWndNr(DigitalWndNr->currentText().toInt());
        // Reached only when no check has refused; a refusal returns earlier and leaves the dialog
        // open with the entries as typed.
        accept();
    });
}

void ConfigurerDialog::cmdCancel_Click() { reject(); }

void ConfigurerDialog::HelpBtn_Click() { TovoLoggerCommon::ShowHelpPage(kHelpContext); }

void ConfigurerDialog::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke key = Platform::KeyStrokeFromEvent(*event);
    // Alt+H opens the help from anywhere in the dialog. Other keys must go on to QDialog, which
    // handles Enter and Escape.
    if (key.KeyCode == 'H' && (key.Shift & Platform::kAltMask)) {
        TovoLoggerCommon::ShowHelpPage(kHelpContext);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- advice

QString ConfigurerDialog::AdviceText(int t, bool parallelPort) {
    QStringList lines;
    bool closingBreak = false;
    const QString yaesuPowered = QStringLiteral("DTR and / or RTS should be Always On with a COM port");
    const QString icomSpecific = QStringLiteral("See the Supported Radio section of the Tovo manual for limitations.");
    if (t == 100) {
        lines = {"Suggested Kenwood Settings:", "4800, N, 8, 2, Handshake, Handshake", "",
                 "Use the TS-940 radio option for:", "       TS-50, TS-140, TS-440, TS-680, TS-711, TS-811"};
    } else if (t == 101) {
        lines = {"Suggested Kenwood Settings:", "4800, N, 8, 2, Handshake, Handshake",
                 "This selection is for the Kenwood rigs with the old",
                 "version EPROM. Use this only if radio control doesn't", "function with the Kenwood selection."};
    } else if (t == 118 || t == 120 || t == 145) {
        // The three types share one text and differ only in the model name; the last name covers
        // 145, the only type left at that point.
        const char* model = t == 118 ? "TS-480" : t == 120 ? "TS-590" : "TS-990";
        lines = {QStringLiteral("Suggested %1 Kenwood Settings:").arg(QLatin1String(model)),
                 "38400, N, 8, 1, Handshake, Handshake", "", "The radio can not be in Memory or Call mode."};
    } else if (t == 130) {
        lines = {"Suggested TS-2000 Kenwood Settings:", "38400, N, 8, 2, Handshake, Handshake", "",
                 "The radio can not be in Memory or Call mode."};
    } else if (t == 140) {
        lines = {"Suggested TS-940 Settings:", "4800, N, 8, 2, Handshake, Handshake",
                 "This radio selection also works with:", "       TS-50, TS-140, TS-440, TS-680, TS-711, TS-811"};
    } else if (t == 180) {
        lines = {"Suggested Elecraft K2 Settings:", "4800, N, 8, 1, Always On, Always On", "",
                 "Do not use 2 stop bits.", "DTR && RTS lines can also be set to Always Off."};
    } else if (t == 181 || t == 182) {
        lines = {"Suggested Elecraft K3 Settings:", "19200 - 38400, N, 8, 1, Always Off, Always Off"};
    } else if (t == 204 || t == 280) {
        lines = {"Suggested Yaesu Settings:", "4800, N, 8, 2, Always Off, Always Off", "", yaesuPowered,
                 "  powered interface."};
    } else if (t == 225 || t == 233) {
        lines = {"Suggested Yaesu Settings:", "9600, N, 8, 2, Always Off, Always Off",
                 "DTR or RTS should be Always On with a COM port powered interface.",
                 "Try faster or slower baud rate (computer && interface dependent).",
                 "The FT-847 should also work with this selection, it lacks split && RIT."};
    } else if (t == 281 || t == 283 || t == 285 || t == 290) {
        lines = {"Suggested Yaesu Settings:", "19200 - 38400, N, 8, 2, Always Off, Always Off", yaesuPowered,
                 "  powered interface."};
    } else if (t >= 200 && t <= 299) {
        lines = {"Suggested Yaesu Settings:", "4800, N, 8, 2, Always Off, Always Off", yaesuPowered,
                 "  powered interface."};
    } else if (t == 320) {
        lines = {"IC-735 specific information:", "9600,  N,  8,  1,  Always On, Always On,  Icom Hex Code 04",
                 "Set radio DIP Switch # 1 to: ", "       9600 baud & CI-V Transceive to OFF", icomSpecific};
        closingBreak = true;
    } else if (t == 350 || t == 376) {
        // Both entries are chosen by the same test, so the heading and the code agree: 350 gives
        // IC-751 with 1C, and 376 gives IC-761 with 1E.
        lines = {t == 350 ? "IC-751 specific information:" : "IC-761 specific information:",
                 t == 350 ? "9600,  N,  8,  1,  Always On, Always On,  Icom Hex Code 1C"
                          : "9600,  N,  8,  1,  Always On, Always On,  Icom Hex Code 1E",
                 "Set radio DIP Switch # 1 to: 9600 baud, non-IC-735 mode, and", "     CI-V Transceive to OFF",
                 icomSpecific};
        closingBreak = true;
    } else if (t >= 300 && t <= 398) {
        lines = {"Suggested Icom Settings:", "9600 - 19200,  N,  8,  1,  Always Off, Always Off,  Icom Hex Code",
                 "DTR & RTS should be Always On with a COM port powered interface.",
                 "Set the radio to the same speed or auto-baud.", "Set the radio CI-V Transceive option to OFF."};
    } else if (t == 399) {
        lines = {"Suggested OmniVI Settings:", "1200, N, 8, 1, Always On, Always On, Hex Code"};
        closingBreak = true;
    } else if (t == 510) {
        lines = {"Suggested Ten-Tec Eagle Settings:", "", "38400, N, 8, 1, Handshake, Handshake"};
    } else if (t >= 500 && t <= 599) {
        lines = {"Suggested TenTec Settings:", "Orion: 57600, N, 8, 1, Handshake, Handshake"};
        closingBreak = true;
    } else if (t == 600) {
        lines = {"Suggested Alinco DX-77 Settings:", "", "9600, N, 8, 2, Handshake, Handshake"};
    } else if (t >= 610 && t <= 625) {
        lines = {"Suggested Flex Settings:", "", "38400, N, 8, 1, Always Off, Always Off"};
    } else if (parallelPort) {
        lines = {" Note: When DVK is checked,  Pin 16 PTT is disabled for", "            the selected Radio(s)."};
    }
    QString text = lines.join(QStringLiteral("\r\n"));
    // The join puts breaks only between lines, so notes that are to end with a break get it here.
    if (closingBreak) text += QStringLiteral("\r\n");
    return text;
}
