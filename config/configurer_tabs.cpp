// The tabs of the configuration dialog that edit plain settings (files, function keys, other
// options, digital modes, Winkey, antennas): their controls, what each shows at load and
// what OK stores and hands on.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "config/configuration_targets.h"
#include "config/configurer.h"
#include "config/globals.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/number_utils.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "platform/key_codes.h"
#include "radio/tovo_port_manager.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

// Upper-casing first lets "True", "true" and "TRUE" all count as set. Any other stored text, "1"
// or "Yes" included, reads as false.
bool Flag(const QString& key, const QVariant& fallback) {
    return GetSetting(key, fallback).toUpper() == QLatin1String("TRUE");
}

// Writes "True" or "False" by the box and sets the program-wide copy to the same.
void SaveCheckSetting(const QCheckBox* box, bool& global, const QString& key) {
    global = box->isChecked();
    SaveSetting(key, global ? QStringLiteral("True") : QStringLiteral("False"));
}

// For settings whose program-wide copy is set elsewhere or kept by the targets object. The
// throwaway flag only satisfies the three-argument version, so both write the same "True"/"False"
// spelling that Flag reads back.
void SaveCheckSetting(const QCheckBox* box, const QString& key) {
    bool ignored = false;
    SaveCheckSetting(box, ignored, key);
}

// A stored list position that the list does not have leaves the list without a selection.
void SelectPosition(QComboBox* list, int position) {
    // Both ends are checked because the position comes from the settings: in a list of 12 keys, 0
    // to 11 select an entry, while 12 or -3 clear the selection.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// findText gives -1 for a text the list does not hold, which clears the selection, and currentText
// is then empty. The match is exact and minds upper and lower case.
void SelectListText(QComboBox* list, const QString& text) { list->setCurrentIndex(list->findText(text)); }

// The parent widget owns the new list. Adding items to an empty combo box selects the first one,
// so a list built here starts at position 0 until a load method sets it.
QComboBox* List(QWidget* parent, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    return list;
}

// Position in the list is what gets stored for a function-key role, so position 0 is F1 and
// position 11 is F12. "Disabled" comes last, at position 12, and so leaves the numbers of the real
// keys unchanged.
QStringList FunctionKeys(bool withDisabled) {
    QStringList keys;
    for (int i = 1; i <= 12; ++i) keys << QStringLiteral("F%1").arg(i);
    if (withDisabled) keys << QStringLiteral("Disabled");
    return keys;
}

// The number of a checked box (validation has made sure it is one).
double Number(const QLineEdit* box) { return SharedCode::LocaleVal(box->text().trimmed()); }

// The folder as the program keeps it: "/" between names and at the end; "./" and an empty
// box (where emptyIsDataFolder) the data folder.
QString NormalizedFolder(QString path, bool dataFolderForEmpty) {
    // Trimming and the change of slashes come before the tests below, so " C:\Logs " becomes
    // "C:/Logs" and then "C:/Logs/", and a box holding only blanks counts as empty.
    path = path.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString dataFolder = Platform::DataFolder() + QLatin1Char('/');
    // An empty box has to be settled before the closing slash is added, or it would turn into "/",
    // the root folder.
    if (path.isEmpty()) return dataFolderForEmpty ? dataFolder : QStringLiteral("./");
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    // Tested after the slash has been added, so both "." and "./" end up as the data folder. With
    // the flag off, "./" is kept as it is.
    if (dataFolderForEmpty && path == QLatin1String("./")) return dataFolder;
    return path;
}

constexpr const char* kNotSet = "Not Set";

}  // namespace

// ---------------------------------------------------------------- building the tabs

QWidget* Configurer::BuildFilesTab() {
    // The page is made without a parent, as in the other builders, so the caller has to put it
    // into a widget that takes ownership. The controls are children of the page and go when it
    // goes; the members only point at them.
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    CallDatabasePathText = new QLineEdit(page);
    WavFilePathText = new QLineEdit(page);
    LettersFilePathText = new QLineEdit(page);
    form->addRow(QStringLiteral("Callsign database path"), CallDatabasePathText);
    form->addRow(QStringLiteral("Record QSO wav file path"), WavFilePathText);
    form->addRow(QStringLiteral("Letters file path"), LettersFilePathText);
    return page;
}

QWidget* Configurer::BuildFunctionKeysTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(
        QStringLiteral("Make sure that the key mappings defined below match the contents of the keys as defined in "
                       "Config/Change CW buttons, Config/Change SSB Buttons and Config/Change Digital Buttons. "),
        page);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* roles = new QGridLayout;
    struct Role {
        QComboBox** box;
        const char* caption;
        bool withDisabled;
    };
    // Each row holds the address of a member pointer, not the pointer itself, because the lists do
    // not exist yet: the loop below creates them and stores them through it. Only the last three
    // roles can be switched off, so only they offer "Disabled".
    const Role rows[] = {{&CQKeyBox, "CQ Key", false},          {&ExchangeKeyBox, "Exchange  Key", false},
                         {&EndofQSOKeyBox, "End of QSO Key", false}, {&MyCallKeyBox, "My Call Key", false},
                         {&HisCallKeyBox, "His Call Key", false},    {&QSOB4KeyBox, "QSO B4 Key", true},
                         {&AgainKeyBox, "Again  Key", true},         {&NextCallKeyBox, "Next Call Key", true}};
    int i = 0;
    for (const Role& r : rows) {
        *r.box = List(page, FunctionKeys(r.withDisabled));
        // Four roles go side by side, with each caption in the row above its list. For i = 5 (QSO
        // B4), 5 / 4 * 2 gives row 2 for the caption, row 3 for the list, and 5 % 4 gives column
        // 1. The integer division must come before the doubling.
        roles->addWidget(new QLabel(QString::fromLatin1(r.caption), page), i / 4 * 2, i % 4);
        roles->addWidget(*r.box, i / 4 * 2 + 1, i % 4);
        ++i;
    }
    layout->addLayout(roles);
    auto* form = new QFormLayout;
    InsKeycodeText = new QLineEdit(page);
    TULogKeycodeText = new QLineEdit(page);
    CallExchSeparatorText = new QLineEdit(page);
    // These two boxes hold a key code rather than typed text, so their key events go to the dialog
    // first, where eventFilterKeyCodeBox turns a key press into its number.
    InsKeycodeText->installEventFilter(this);
    TULogKeycodeText->installEventFilter(this);
    form->addRow(QStringLiteral("Keycode of Ins Key Substitute"), InsKeycodeText);
    form->addRow(QStringLiteral("Keycode of TU/Log Key Substitute"), TULogKeycodeText);
    form->addRow(QStringLiteral("String to use on cw between his call key and exchange key (default is one space)"),
                 CallExchSeparatorText);
    layout->addLayout(form);
    SendCorrectedCallCheckBox = new QCheckBox(QStringLiteral("Send corrected call before end of QSO"), page);
    SendPartialCalls = new QCheckBox(QStringLiteral("Send partial calls "), page);
    SendLeadingZeros = new QCheckBox(QStringLiteral("Send leading zeros in serial numbers"), page);
    StopSendingCQ = new QCheckBox(QStringLiteral("Stop sending CQ when callsign is changed"), page);
    // In a check box caption a single "&" marks a shortcut letter, so the doubled one is needed to
    // show "S&P".
    FillExchange = new QCheckBox(QStringLiteral("ESM sends your call once in S&&P, then ready to copy received exchange"), page);
    WorkDupes = new QCheckBox(QStringLiteral("Work dupes when running"), page);
    ContestSpacing = new QCheckBox(QStringLiteral("Use CW contest word spacing"), page);
    CutNumbers = new QCheckBox(QStringLiteral("Send cut numbers"), page);
    for (QCheckBox* box : {SendCorrectedCallCheckBox, SendPartialCalls, SendLeadingZeros, StopSendingCQ, FillExchange,
                           WorkDupes, ContestSpacing, CutNumbers})
        layout->addWidget(box);
    // The position is what is stored and what the keyer's number is derived from (position plus
    // one), so the order of these entries is part of the settings format. New styles belong at the
    // end.
    CutNumberStyle = List(page, {"T1234567890 (leading T)", "O1234567890 (leading O)", "T123456789T (all T)",
                                 "O123456789O (all O)", "T12345678NT (TN)", "O12345678NO (ON)", "TA2345678NT (TAN)",
                                 "TA234E678NT (TAEN)", "TAU34E67DNT"});
    auto* style = new QFormLayout;
    style->addRow(QStringLiteral("Cut Number Style (if enabled)"), CutNumberStyle);
    layout->addLayout(style);
    layout->addStretch();
    return page;
}

QWidget* Configurer::BuildOtherTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    struct Box {
        QLineEdit** box;
        const char* caption;
    };
    // As on the function-key tab, the table carries addresses of the members so that the loop can
    // create each box and assign it. The order here is only the order on screen; the load and save
    // methods use the members by name.
    const Box boxes[] = {{&PacketTimeoutText, "Packet Spot Timeout (min)"},
                         {&SSBTuningToleranceText, "SSB Tuning Tolerance (Hz)"},
                         {&CWTuningToleranceText, "CW Tuning Tolerance (Hz)"},
                         {&RTTYTuningToleranceText, "RTTY Tuning Tolerance (Hz)"},
                         {&DefaultNrSpotsText, "Default # Spots in SH/DX/#"},
                         {&RepeatTimeText, "Repeat time in millisecs"},
                         {&CWWeightText, "CW Weight"},
                         {&SSBUpDownIncrementText, "SSB Up/Down Arrow Incr (kHz)"},
                         {&CWUpDownIncrementText, "CW Up/Down Arrow Incr (kHz)"},
                         {&PgUpPgDnIncrementText, "PgUp/PgDn Incr (kHz)"},
                         {&CwSpeedKeyIncrement, "Primary CW Speed Step"},
                         {&CwSpeedKeyIncrement2, "Secondary CW Speed Step"}};
    int row = 0;
    for (const Box& b : boxes) {
        *b.box = new QLineEdit(page);
        grid->addWidget(new QLabel(QString::fromLatin1(b.caption), page), row, 0);
        grid->addWidget(*b.box, row, 1);
        ++row;
    }
    AutoCompletionMode = new QCheckBox(QStringLiteral("Auto-Completion Mode"), page);
    DXSpider = new QCheckBox(QStringLiteral("Format for DXSpider Cluster"), page);
    RevCWModeRadio1 = new QCheckBox(QStringLiteral("Use Reverse CW Radio 1"), page);
    RevCWModeRadio2 = new QCheckBox(QStringLiteral("Use Reverse CW Radio 2"), page);
    IsKeepTransactionLogCheckbox = new QCheckBox(QStringLiteral("Keep log of all QSOs to facilitate recovery of log"), page);
    MuteMic = new QCheckBox(QStringLiteral("Mute mic on supported radios"), page);
    IsStartReportingApp = new QCheckBox(QStringLiteral("Start Contest Reporting Application"), page);
    ScoreSumTotalsOnly = new QCheckBox(QStringLiteral("Exclude band breakdown"), page);
    ClearPopulatedExch = new QCheckBox(QStringLiteral("Clear automatically populated exchange on callsign change"), page);
    // The check boxes start again from the top row in a third column, beside the captions and
    // boxes already placed.
    row = 0;
    for (QCheckBox* box : {AutoCompletionMode, DXSpider, RevCWModeRadio1, RevCWModeRadio2, IsKeepTransactionLogCheckbox,
                           MuteMic, IsStartReportingApp, ScoreSumTotalsOnly, ClearPopulatedExch})
        grid->addWidget(box, row++, 2);
    // The toggled signal also comes when code changes the box, but not when it is set to the state
    // it already has. GetOtherSettings therefore calls the same method itself after loading.
    connect(IsStartReportingApp, &QCheckBox::toggled, this, &Configurer::IsStartReportingApp_Click);
    return page;
}

QWidget* Configurer::BuildDigitalModesTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(QStringLiteral("Note: Any Changes made in this section will require the digital window's to "
                                           "be closed and re-opened before changes take effect."),
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* columns = new QHBoxLayout;
    const QString fskTip = QStringLiteral(
        "Choose ComFSK to use a True FSK Port. Choose EXTFSK if you are using a USB Adapter for FSK Keying. (Note "
        "EXTFSK only supports 45 baud). Both Keyers will handle PTT for other modes.");
    const QString mmvariTip = QStringLiteral(
        "This section is for configuring MMVARI's RTTY Mode Keying Type. All Other modes will use AFSK Keying.");
    // Both interfaces are built by the same code: n is 0 or 1 and indexes Digital, while captions
    // and setting names use n + 1.
    for (int n = 0; n < 2; ++n) {
        DigitalInterfaceControls& d = Digital[n];
        auto* column = new QVBoxLayout;
        auto* frame = new QGroupBox(QStringLiteral("Digital Interface %1").arg(n + 1), page);
        auto* form = new QFormLayout(frame);
        d.TuType = List(frame, {"None", "Soundcard", "Other", "Dxp38"});
        d.BaudRate = List(frame, {"110", "300", "1200", "2400", "4800", "9600", "19200", "38400", "56000", "128000", "256000"});
        d.Parity = List(frame, {"E", "M", "N", "O", "S"});
        d.DataBits = List(frame, {"4", "5", "6", "7", "8"});
        d.StopBits = List(frame, {"1", "1.5", "2"});
        d.FlowCtrl = List(frame, {"None", "Xon/Xoff", "RTS", "Xon/RTS"});
        // Until a hardware unit is chosen the serial lists show the usual settings.
        SelectListText(d.BaudRate, QStringLiteral("9600"));
        // These texts must match list entries exactly, since SelectListText clears the selection
        // otherwise. GetDigitalSettings replaces them only for the types "Other" and "Dxp38", so
        // with another type these are the values on show and the ones OK stores.
        SelectListText(d.Parity, QStringLiteral("N"));
        SelectListText(d.DataBits, QStringLiteral("8"));
        SelectListText(d.StopBits, QStringLiteral("1"));
        SelectListText(d.FlowCtrl, QStringLiteral("None"));
        form->addRow(QStringLiteral("TU Type"), d.TuType);
        form->addRow(QStringLiteral("Speed"), d.BaudRate);
        form->addRow(QStringLiteral("Parity"), d.Parity);
        form->addRow(QStringLiteral("Data Bits"), d.DataBits);
        form->addRow(QStringLiteral("Stop Bits"), d.StopBits);
        form->addRow(QStringLiteral("Flow Control"), d.FlowCtrl);
        column->addWidget(frame);

        d.MMTTYFrame = new QGroupBox(QStringLiteral("DI-%1 MMTTY Setup (If used)").arg(n + 1), page);
        auto* mmtty = new QGridLayout(d.MMTTYFrame);
        d.MMTTYModeLabel = new QLabel(QStringLiteral("MMTTY Mode:"), d.MMTTYFrame);
        d.MMTTYMode[0] = new QRadioButton(QStringLiteral("AFSK"), d.MMTTYFrame);
        d.MMTTYMode[1] = new QRadioButton(QStringLiteral("FSK"), d.MMTTYFrame);
        d.MMTTYPathLabel = new QLabel(QStringLiteral("MMTTY Path:"), d.MMTTYFrame);
        d.txtMmttyPath = new QLineEdit(d.MMTTYFrame);
        d.MMTTYSelect = new QPushButton(QStringLiteral("Select"), d.MMTTYFrame);
        mmtty->addWidget(d.MMTTYModeLabel, 0, 0);
        mmtty->addWidget(d.MMTTYMode[0], 0, 1);
        mmtty->addWidget(d.MMTTYMode[1], 0, 2);
        mmtty->addWidget(d.MMTTYPathLabel, 1, 0);
        mmtty->addWidget(d.txtMmttyPath, 1, 1);
        mmtty->addWidget(d.MMTTYSelect, 1, 2);
        column->addWidget(d.MMTTYFrame);

        d.MMVARIFrame = new QGroupBox(QStringLiteral("DI-%1 MMVARI Setup").arg(n + 1), page);
        d.MMVARIFrame->setToolTip(mmvariTip);
        auto* mmvari = new QGridLayout(d.MMVARIFrame);
        d.MMVARIMode[0] = new QRadioButton(QStringLiteral("AFSK"), d.MMVARIFrame);
        d.MMVARIMode[1] = new QRadioButton(QStringLiteral("FSK"), d.MMVARIFrame);
        d.FSKPortLabel = new QLabel(QStringLiteral("FSKPort"), d.MMVARIFrame);
        d.cmbMMVARIFSKPortType = List(d.MMVARIFrame, {"FSK8250", "EXTFSK"});
        // The box can be typed into, so a keyer the list does not offer, such as the ComFSK named
        // in the tip, can be entered. SaveDigitalSettings takes the text, not a position.
        d.cmbMMVARIFSKPortType->setEditable(true);
        d.cmbMMVARIFSKPortType->setToolTip(fskTip);
        mmvari->addWidget(new QLabel(QStringLiteral("MMVARI RTTY Mode:"), d.MMVARIFrame), 0, 0);
        mmvari->addWidget(d.MMVARIMode[0], 0, 1);
        mmvari->addWidget(d.MMVARIMode[1], 0, 2);
        mmvari->addWidget(d.FSKPortLabel, 1, 0);
        mmvari->addWidget(d.cmbMMVARIFSKPortType, 1, 1);
        column->addWidget(d.MMVARIFrame);

        d.FldigiFrame = new QGroupBox(n == 0 ? QStringLiteral("DI-1 Fldigi Setup (If used)")
                                             : QStringLiteral("DI2 Fldigi Setup (If used)"),
                                      page);
        auto* fldigi = new QHBoxLayout(d.FldigiFrame);
        d.FldigiPathLabel = new QLabel(QStringLiteral("Fldigi Path:"), d.FldigiFrame);
        d.txtFldigiPath = new QLineEdit(d.FldigiFrame);
        d.FldigiSelect = new QPushButton(QStringLiteral("Select"), d.FldigiFrame);
        fldigi->addWidget(d.FldigiPathLabel);
        fldigi->addWidget(d.txtFldigiPath);
        fldigi->addWidget(d.FldigiSelect);
        column->addWidget(d.FldigiFrame);
        columns->addLayout(column);

        // The four Select buttons share one array: 0 and 1 are the MMTTY buttons of interfaces 1
        // and 2, and 2 and 3 their fldigi buttons. cbMMTTY1Path_Click undoes this numbering, so
        // the two must change together.
        cbMMTTY1Path[n] = d.MMTTYSelect;
        cbMMTTY1Path[n + 2] = d.FldigiSelect;
        // Connected only now, after the lists are filled and the frames of this interface exist.
        // Filling a list changes its position, and RttyTuType_Click would then touch controls that
        // had not been created. n is captured by value because the lambda outlives the loop.
        connect(d.TuType, &QComboBox::currentIndexChanged, this, [this, n] { RttyTuType_Click(n); });
        for (int option = 0; option < 2; ++option) {
            // The clicked signal comes from the operator only, while toggled would also fire on
            // setChecked. That way loading the buttons does not write the mode globals, and the
            // click methods can set both buttons without calling themselves again.
            connect(d.MMTTYMode[option], &QRadioButton::clicked, this, [this, n, option] { MMTTYMode_Click(n, option); });
            connect(d.MMVARIMode[option], &QRadioButton::clicked, this, [this, n, option] { MMVARIMode_Click(n, option); });
        }
    }
    // This loop has to wait until both interfaces are built, because each pass above fills two
    // places that are not next to each other: 0 and 2 first, then 1 and 3.
    for (int i = 0; i < 4; ++i) connect(cbMMTTY1Path[i], &QPushButton::clicked, this, [this, i] { cbMMTTY1Path_Click(i); });
    layout->addLayout(columns);
    return page;
}

QWidget* Configurer::BuildWinkeyTab() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* winkey = new QGroupBox(QStringLiteral("Winkey"), page);
    auto* form = new QFormLayout(winkey);
    // The four lists of this group are stored by position, not by text. SaveKeyerAndOtherGlobals
    // also maps the keying-mode position through a table, so reordering the entries would change
    // the meaning of settings already stored.
    WinkeyKeyingMode = List(winkey, {"Iambic A", "Iambic B", "Utimatic", "Semi-Automatic"});
    // The keyer is given the position plus one: "3759" at position 0 goes out as "1" and "375" at
    // position 9 as "10".
    WinkeyToneFrequency = List(winkey, {"3759", "1879", "1252", "940", "752", "625", "535", "469", "417", "375"});
    WinkeyPin5Function = List(winkey, {"PTT", "Sidetone", "2nd CW", "None"});
    WinkeyPin5Function->setToolTip(QStringLiteral("For two radio contesting, you probably want to choose 2nd CW"));
    HangTime = List(winkey, {"1.00", "1.33", "1.66", "2.00"});
    WinkeyLeadTimeText = new QLineEdit(winkey);
    WinkeyTailTimeText = new QLineEdit(winkey);
    WinkeyCharExtensionText = new QLineEdit(winkey);
    WinkeyKeyComp = new QLineEdit(winkey);
    form->addRow(QStringLiteral("Keying Mode"), WinkeyKeyingMode);
    form->addRow(QStringLiteral("Sidetone Frequency"), WinkeyToneFrequency);
    form->addRow(QStringLiteral("Pin 5 Function"), WinkeyPin5Function);
    form->addRow(QStringLiteral("Hang Time"), HangTime);
    // By its caption this box and the next count in steps of 10 msec, so 5 means 50 msec, while
    // the two after them count single milliseconds. All four are limited to 0-250 when OK stores
    // them.
    form->addRow(QStringLiteral("Lead Time (0-250) x 10 msec"), WinkeyLeadTimeText);
    form->addRow(QStringLiteral("Tail Time (0-250) x 10 msec"), WinkeyTailTimeText);
    form->addRow(QStringLiteral("First Character Extension (0-250) in msec"), WinkeyCharExtensionText);
    form->addRow(QStringLiteral("Keying Compensation (0-250) in msec"), WinkeyKeyComp);
    layout->addWidget(winkey);
    auto* winkey2 = new QGroupBox(QStringLiteral("Winkey 2"), page);
    auto* boxes = new QVBoxLayout(winkey2);
    WinkeySidetone = new QCheckBox(QStringLiteral("Sidetone"), winkey2);
    WinkeyPaddleOnlySidetone = new QCheckBox(QStringLiteral("Paddle only sidetone"), winkey2);
    WinkeyPaddleOnlySidetone->setToolTip(QStringLiteral("If checked, Winkey doesn't emit sidetone when computer is sending."));
    WinkeyUse2ndOutput = new QCheckBox(QStringLiteral("Use 2nd Output"), winkey2);
    WinkeyAutospace = new QCheckBox(QStringLiteral("Autospace"), winkey2);
    WinkeyAutospace->setToolTip(QStringLiteral("Force full spaces between words."));
    Winkey2PinPot = new QCheckBox(QStringLiteral("Pot is wired with two leads"), winkey2);
    Winkey2PinPot->setToolTip(QStringLiteral("Check this if you have a version 1 pcb board (rare)."));
    ReversePaddles = new QCheckBox(QStringLiteral("Reverse Paddles"), winkey2);
    IgnoreSpeedPot = new QCheckBox(QStringLiteral("Ignore Winkey Speed Pot"), winkey2);
    for (QCheckBox* box : {WinkeySidetone, WinkeyPaddleOnlySidetone, WinkeyUse2ndOutput, WinkeyAutospace, Winkey2PinPot,
                           ReversePaddles, IgnoreSpeedPot})
        boxes->addWidget(box);
    layout->addWidget(winkey2);
    auto* lite = new QGroupBox(QStringLiteral("Winkey Lite"), page);
    auto* liteLayout = new QVBoxLayout(lite);
    liteLayout->addWidget(new QLabel(QStringLiteral("For WKLite, J1 tip is set to CW, ring is set to PTT"), lite));
    layout->addWidget(lite);
    return page;
}

QWidget* Configurer::BuildAntennasTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Stays null when no log database is open; the grid is then an empty table without a model.
    // Code that uses AntennaTable has to test it first.
    AntennaTable = nullptr;
    AntennaGrid = new QTableView(page);
    if (DBInterface::gLogDatabase) {
        // The model belongs to the dialog, not to the page, and works on the open log's own
        // connection. What the operator edits in the grid is written to the log database row by
        // row, apart from the settings that OK stores.
        AntennaTable = new QSqlTableModel(this, DBInterface::gLogDatabase->Connection());
        // The table is named first because setTable clears the model, including its sort order.
        // Neither this nor setSort reads any rows; they come when select() is called on the model.
        AntennaTable->setTable(QStringLiteral("Antennas"));
        AntennaTable->setSort(0, Qt::AscendingOrder);
        // A row is written as the operator leaves it.
        AntennaTable->setEditStrategy(QSqlTableModel::OnRowChange);
        AntennaGrid->setModel(AntennaTable);
    }
    layout->addWidget(AntennaGrid);
    DisplayMyRotors = new QCheckBox(QStringLiteral("Display Rotors Used By This Station"), page);
    DisplayNetworkRotors = new QCheckBox(QStringLiteral("Display Rotors Responding From Network"), page);
    StartRotorProgram = new QCheckBox(QStringLiteral("Start Tovo Rotor Program"), page);
    layout->addWidget(DisplayMyRotors);
    layout->addWidget(DisplayNetworkRotors);
    layout->addWidget(StartRotorProgram);
    return page;
}

// ---------------------------------------------------------------- load

void Configurer::GetFilesSettings() {
    CallDatabasePathText->setText(TovoLoggerCommon::CallDatabasePath());
    WavFilePathText->setText(gWavFilePath);
    LettersFilePathText->setText(gLettersFilePath);
}

void Configurer::GetFunctionKeySettings() {
    // Each role has its setting name and the list position used when nothing is stored. Positions
    // count from 0, so the default 7 for "AgainButton" shows F8, and 12 for "NextCallButton" shows
    // "Disabled". SaveKeyerAndOtherGlobals writes the same names, and the two tables must agree.
    const std::pair<QComboBox*, std::pair<const char*, int>> roles[] = {
        {CQKeyBox, {"CQButton", 0}},     {ExchangeKeyBox, {"ExchangeButton", 1}}, {EndofQSOKeyBox, {"TUButton", 2}},
        {MyCallKeyBox, {"MyCallButton", 3}}, {HisCallKeyBox, {"HisCallButton", 4}}, {QSOB4KeyBox, {"DupeButton", 5}},
        {AgainKeyBox, {"AgainButton", 7}},   {NextCallKeyBox, {"NextCallButton", 12}}};
    for (const auto& [box, key] : roles)
        SelectPosition(box, VB::ValInt(GetSetting(QString::fromLatin1(key.first), key.second)));
    // Shown exactly as stored. Pressing a key in the box later replaces the number with that key's
    // code, and 0 means that there is no substitute.
    InsKeycodeText->setText(GetSetting(QStringLiteral("InsKeycode"), 186));
    TULogKeycodeText->setText(GetSetting(QStringLiteral("TULogKeycode"), 222));
    CallExchSeparatorText->setText(GetSetting(QStringLiteral("CallExchSeparator"), QStringLiteral(" ")));
    // This option and the next are read from the settings again, and their program-wide copies are
    // refreshed on the way. The check boxes after them simply show the copies the program already
    // holds.
    gSendCorrectedCall = Flag(QStringLiteral("Send Corrected Call"), QStringLiteral("True"));
    SendCorrectedCallCheckBox->setChecked(gSendCorrectedCall);
    gSendPartialCalls = Flag(QStringLiteral("Send Partial Calls"), QStringLiteral("True"));
    SendPartialCalls->setChecked(gSendPartialCalls);
    SendLeadingZeros->setChecked(gLeadingZeroFilled);
    StopSendingCQ->setChecked(gStopSendingCQ);
    FillExchange->setChecked(gFillExchange);
    WorkDupes->setChecked(gWorkDupes);
    ContestSpacing->setChecked(gContestWordSpacing);
    CutNumbers->setChecked(gCutNumbers);
    SelectPosition(CutNumberStyle, gCutNumberStyle);
}

void Configurer::GetOtherSettings() {
    PacketTimeoutText->setText(GetSetting(QStringLiteral("Packet Timeout"), QStringLiteral("60")));
    // Tolerances are held in kHz but shown in Hz: 0.3 shows as 300. Rounding removes the tiny
    // remainders that the multiplication can leave in a double.
    auto hertz = [](double kHz) { return VB::NumberText(VB::Round(kHz * 1000)); };
    SSBTuningToleranceText->setText(hertz(gSSBTuningTolerance));
    CWTuningToleranceText->setText(hertz(gCWTuningTolerance));
    RTTYTuningToleranceText->setText(hertz(gRTTYTuningTolerance));
    // Kept as text, unlike the repeat time and the CW weight below, which are turned into numbers
    // for their program-wide copies.
    gDefaultNRSpots = GetSetting(QStringLiteral("Default NR Spots"), 30);
    DefaultNrSpotsText->setText(gDefaultNRSpots);
    RepeatTimeText->setText(GetSetting(QStringLiteral("Repeat Time"), 1800));
    gRepeatTime = VB::ValInt(RepeatTimeText->text());
    CWWeightText->setText(GetSetting(QStringLiteral("CW Weight"), 50));
    gCWWeight = VB::ValInt(CWWeightText->text());
    // The increments are shown with the user's own decimal mark, so 0.1 appears as "0,10" where a
    // comma is used. The test for an empty mark comes first because taking the first character of
    // an empty string is not allowed.
    const QString mark = SharedCode::DecimalSeparator();
    const QChar decimal = mark.isEmpty() ? QLatin1Char('.') : mark.at(0);
    SSBUpDownIncrementText->setText(VB::FormatFixed(gSSBUpDownIncrement, 2, decimal));
    CWUpDownIncrementText->setText(VB::FormatFixed(gCWUpDownIncrement, 2, decimal));
    PgUpPgDnIncrementText->setText(VB::FormatFixed(gPageUpPageDnIncrement, 2, decimal));
    CwSpeedKeyIncrement->setText(GetSetting(QStringLiteral("CW PgUpDn Keybd Incr"), QStringLiteral("2")));
    // The speed step is a whole number without a sign: "2.7" gives 2 and "-3" gives 3. The box
    // itself keeps showing the stored text.
    gCWPgUpDnKeybdIncr = int(std::trunc(std::fabs(VB::Val(CwSpeedKeyIncrement->text()))));
    CwSpeedKeyIncrement2->setText(GetSetting(QStringLiteral("CW PgUpDn Keybd Incr2"), QStringLiteral("4")));
    gCWPgUpDnKeybdIncr2 = int(std::trunc(std::fabs(VB::Val(CwSpeedKeyIncrement2->text()))));
    AutoCompletionMode->setChecked(gAutoCompletionMode);
    DXSpider->setChecked(gDXSpider);
    // The array is indexed by radio number, so radio 1 uses element 1, not element 0.
    RevCWModeRadio1->setChecked(gReverseCWMode[1]);
    RevCWModeRadio2->setChecked(gReverseCWMode[2]);
    IsKeepTransactionLogCheckbox->setChecked(gIsKeepTransactionLog);
    MuteMic->setChecked(gIsMuteMic);
    // Without a stored setting the box follows what the targets object currently says, so opening
    // the dialog does not by itself change whether scores are reported.
    IsStartReportingApp->setChecked(Flag(QStringLiteral("IsBroadcastScore"), Targets().IsBroadcastScore()));
    // Called directly because setChecked sends no signal when the box already has that state. On a
    // fresh, unchecked box with reporting off, ScoreSumTotalsOnly would otherwise stay enabled.
    IsStartReportingApp_Click();
    ScoreSumTotalsOnly->setChecked(gIsScoreSumTotalsOnly);
    ClearPopulatedExch->setChecked(gClearPopulatedExch);
}

void Configurer::GetWinkeySettings() {
    // The four lists take positions from the globals. A value outside a list clears its selection,
    // and SaveKeyerAndOtherGlobals has to cope with the -1 that results.
    SelectPosition(WinkeyKeyingMode, gWinkeyKeyingMode);
    SelectPosition(WinkeyToneFrequency, gWinkeyToneFrequency);
    SelectPosition(WinkeyPin5Function, gWinkeyPin5Function);
    SelectPosition(HangTime, gWinkeyHangTime);
    WinkeyLeadTimeText->setText(QString::number(gWinkeyLeadTime));
    WinkeyTailTimeText->setText(QString::number(gWinkeyTailTime));
    WinkeyCharExtensionText->setText(QString::number(gWinkeyCharExtension));
    WinkeyKeyComp->setText(QString::number(gWinkeyKeyingCompensation));
    WinkeySidetone->setChecked(gWinkeySideTone);
    WinkeyPaddleOnlySidetone->setChecked(gWinkeyPaddleOnlySideTone);
    WinkeyUse2ndOutput->setChecked(gWinkeyUse2ndOutput);
    WinkeyAutospace->setChecked(gWinkeyAutospace);
    Winkey2PinPot->setChecked(gWinkeyTwoLeadPot);
    ReversePaddles->setChecked(gReversePaddles);
    IgnoreSpeedPot->setChecked(gWinkeyIgnorePot);
}

void Configurer::GetRotorDisplaySettings() {
    DisplayMyRotors->setChecked(gDisplayMyRotors);
    DisplayNetworkRotors->setChecked(gDisplayAllRotors);
}

void Configurer::GetDigitalSettings() {
    for (int n = 0; n < 2; ++n) {
        DigitalInterfaceControls& d = Digital[n];
        // The trailing space belongs to the setting name: for n = 0 the type is read from "Digital
        // 1 Type".
        const QString prefix = QStringLiteral("Digital %1 ").arg(n + 1);
        QString type = GetSetting(prefix + QStringLiteral("Type"), QStringLiteral("None"));
        // Older settings name the sound-card engines.
        if (type == (n == 0 ? QLatin1String("MMTTY/PSK") : QLatin1String("MMTTY"))) type = QStringLiteral("Soundcard");
        // When this changes the list's position, currentIndexChanged runs RttyTuType_Click at
        // once, so the serial lists and the MMTTY controls are switched on or off before the
        // stored serial values are filled in below.
        SelectListText(d.TuType, type);
        // Only hardware units have their serial values read back. With the other types the lists
        // keep the values given by BuildDigitalModesTab.
        if (type == QLatin1String("Other") || type == QLatin1String("Dxp38")) {
            SelectListText(d.BaudRate, GetSetting(prefix + QStringLiteral("Baud Rate"), QStringLiteral("9600")));
            SelectListText(d.Parity, GetSetting(prefix + QStringLiteral("Parity"), QStringLiteral("N")));
            SelectListText(d.DataBits, GetSetting(prefix + QStringLiteral("DataBits"), 8));
            SelectListText(d.StopBits, GetSetting(prefix + QStringLiteral("StopBits"), 1));
            SelectListText(d.FlowCtrl, GetSetting(prefix + QStringLiteral("Flowcontrol"), QStringLiteral("None")));
            for (QWidget* c : std::initializer_list<QWidget*>{d.MMTTYFrame, d.txtMmttyPath, d.MMTTYModeLabel,
                                                              d.MMTTYPathLabel, d.MMTTYMode[0], d.MMTTYMode[1],
                                                              d.MMTTYSelect})
                c->setEnabled(false);
        }
    }
    Digital[1].TuType->setVisible(true);
    // The four mode globals are read from the settings on each load. MMTTYMode_Click and
    // MMVARIMode_Click change them before OK is pressed, so this brings back the stored choice
    // when the dialog loads again.
    gMMTTYType1 = GetSetting(QStringLiteral("MMTTY1Type"), QStringLiteral("AFSK"));
    gMMTTYType2 = GetSetting(QStringLiteral("MMTTY2Type"), QStringLiteral("AFSK"));
    gMMVARIType1 = GetSetting(QStringLiteral("MMVARI1Type"), QStringLiteral("AFSK"));
    gMMVARIType2 = GetSetting(QStringLiteral("MMVARI2Type"), QStringLiteral("AFSK"));
    // Pointers to the globals let one loop serve both interfaces: element n belongs to Digital[n].
    const QString* mmtty[] = {&gMMTTYType1, &gMMTTYType2};
    const QString* mmvari[] = {&gMMVARIType1, &gMMVARIType2};
    for (int n = 0; n < 2; ++n) {
        DigitalInterfaceControls& d = Digital[n];
        // Radio buttons with the same parent normally exclude each other, and Qt then does not let
        // the checked one be cleared by code. With that off, a stored type that is neither "AFSK"
        // nor "FSK" can leave both clear. The price is that the click methods must clear the other
        // button themselves.
        for (QRadioButton* b : {d.MMTTYMode[0], d.MMTTYMode[1], d.MMVARIMode[0], d.MMVARIMode[1]}) b->setAutoExclusive(false);
        d.MMTTYMode[0]->setChecked(*mmtty[n] == QLatin1String("AFSK"));
        d.MMTTYMode[1]->setChecked(*mmtty[n] == QLatin1String("FSK"));
        d.MMVARIMode[0]->setChecked(*mmvari[n] == QLatin1String("AFSK"));
        d.MMVARIMode[1]->setChecked(*mmvari[n] == QLatin1String("FSK"));
        // A type that is neither of the two leaves the FSK port list and its label as they are.
        // The port matters only for FSK, so AFSK disables both.
        if (*mmvari[n] == QLatin1String("AFSK") || *mmvari[n] == QLatin1String("FSK")) {
            const bool fsk = *mmvari[n] == QLatin1String("FSK");
            d.cmbMMVARIFSKPortType->setEnabled(fsk);
            d.FSKPortLabel->setEnabled(fsk);
        }
        const QString number = QString::number(n + 1);
        // setEditText is used instead of choosing an entry, because the stored name may be one the
        // operator typed, and "Select" is not in the list either.
        d.cmbMMVARIFSKPortType->setEditText(GetSetting(QStringLiteral("MMVARI") + number + QStringLiteral("FSKPortType"),
                                                       QStringLiteral("Select")));
        // The MMTTY path setting has a space in its name ("MMTTY1 Path") and the fldigi one has
        // not ("Fldigi1Path"). SaveDigitalSettings writes the same spellings; changing only one
        // side would lose the stored path.
        d.txtMmttyPath->setText(GetSetting(QStringLiteral("MMTTY") + number + QStringLiteral(" Path"), QString::fromLatin1(kNotSet)));
        d.txtFldigiPath->setText(GetSetting(QStringLiteral("Fldigi") + number + QStringLiteral("Path"), QString::fromLatin1(kNotSet)));
    }
}

// ---------------------------------------------------------------- rules of the controls

void Configurer::IsStartReportingApp_Click() { ScoreSumTotalsOnly->setEnabled(IsStartReportingApp->isChecked()); }

// Runs whenever the TU type changes, by the operator or by the load. "Soundcard" enables the MMTTY
// controls and disables the serial lists, "Other" and "Dxp38" do the reverse, and "None" disables
// both.
void Configurer::RttyTuType_Click(int n) {
    DigitalInterfaceControls& d = Digital[n];
    const QString type = d.TuType->currentText();
    const bool soundcard = type == QLatin1String("Soundcard");
    const bool serial = !soundcard && type != QLatin1String("None");
    for (QComboBox* list : {d.BaudRate, d.Parity, d.DataBits, d.StopBits, d.FlowCtrl}) list->setEnabled(serial);
    const std::initializer_list<QWidget*> mmtty{d.MMTTYFrame,     d.txtMmttyPath, d.MMTTYModeLabel, d.MMTTYPathLabel,
                                                d.MMTTYMode[0], d.MMTTYMode[1], d.MMTTYSelect};
    for (QWidget* c : mmtty) c->setEnabled(soundcard);
    // The fldigi controls are only ever switched on here. Going from "Soundcard" to another type
    // leaves them as they were, unlike the MMTTY controls above.
    if (soundcard)
        for (QWidget* c : std::initializer_list<QWidget*>{d.FldigiFrame, d.txtFldigiPath, d.FldigiPathLabel, d.FldigiSelect})
            c->setEnabled(true);
}

// The global changes at the click, before OK; the setting itself is written by
// SaveDigitalSettings. n is the interface, 0 or 1, and option is 0 for AFSK and 1 for FSK.
void Configurer::MMTTYMode_Click(int n, int option) {
    DigitalInterfaceControls& d = Digital[n];
    // The buttons no longer exclude each other, so a click on the one already checked would
    // uncheck it. Checking it again here keeps it on, and 1 - option picks the other button to
    // clear.
    d.MMTTYMode[option]->setChecked(true);
    d.MMTTYMode[1 - option]->setChecked(false);
    (n == 0 ? gMMTTYType1 : gMMTTYType2) = option == 0 ? QStringLiteral("AFSK") : QStringLiteral("FSK");
}

void Configurer::MMVARIMode_Click(int n, int option) {
    DigitalInterfaceControls& d = Digital[n];
    d.MMVARIMode[option]->setChecked(true);
    d.MMVARIMode[1 - option]->setChecked(false);
    (n == 0 ? gMMVARIType1 : gMMVARIType2) = option == 0 ? QStringLiteral("AFSK") : QStringLiteral("FSK");
    // The port list serves FSK keying only, so it follows the mode just as it does after loading.
    d.cmbMMVARIFSKPortType->setEnabled(option == 1);
    d.FSKPortLabel->setEnabled(option == 1);
}

// Shows the file dialog and gives back the chosen path. The callers take an empty result as
// "nothing chosen" and then leave their box alone.
QString Configurer::SelectProgram(const QString& fileName, const QString& filter) {
    Platform::FileDialogRequest request;
    request.title = QStringLiteral("Open Files");
    request.fileName = fileName;
    request.filter = filter;
    const QString chosen = Platform::ShowFileDialog(request, this);
    // The dialog may have moved the current folder; the program works in its data folder.
    QDir::setCurrent(Platform::DataFolder());
    return chosen;
}

// Undoes the numbering made in BuildDigitalModesTab. Button 1 sets the MMTTY path of Digital[1];
// button 3 becomes 3 - 2 = 1 and sets the fldigi path of the same interface.
void Configurer::cbMMTTY1Path_Click(int index) {
    if (index < 2) {
        const QString path =
            SelectProgram(QStringLiteral("MMTTY.exe"), QStringLiteral("(*.exe)|mmtty.exe|All files (*.*)|*.*"));
        // Only the box changes. The path reaches the settings with SaveDigitalSettings, so leaving
        // the dialog without OK keeps the old one.
        if (!path.isEmpty()) Digital[index].txtMmttyPath->setText(path);
    } else {
        // fldigi is a program of this system: the dialog starts where the system keeps it.
        const QString path = SelectProgram(QStringLiteral("/usr/bin/fldigi"), QStringLiteral("fldigi|fldigi|All files|*"));
        if (!path.isEmpty()) Digital[index - 2].txtFldigiPath->setText(path);
    }
}

// Returns true when the event is used up here and false when the box should handle it as usual.
// The test for the two boxes comes first because the cast to QLineEdit further down is valid only
// for them.
bool Configurer::eventFilterKeyCodeBox(QObject* watched, QEvent* event) {
    if (watched != InsKeycodeText && watched != TULogKeycodeText) return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Focus moves on as usual.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    // Qt asks with ShortcutOverride before it lets a key trigger a shortcut. Accepting it makes
    // the key arrive as an ordinary KeyPress, which is handled below, so a key that is also a
    // shortcut can still be recorded.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // A key with code 186 puts "186" into the box, replacing what was there. The "0" key is tested
    // by its character before its code is looked at, so it gives "0" and not its own key code. A
    // stroke with no code leaves the box unchanged.
    const Platform::KeyStroke stroke = Platform::KeyStrokeFromEvent(*key);
    auto* box = static_cast<QLineEdit*>(watched);
    // The box shows the code of the last key pressed; a typed "0" switches the substitute off.
    if (stroke.KeyAscii == '0')
        box->setText(QStringLiteral("0"));
    else if (stroke.KeyCode != 0)
        box->setText(QString::number(stroke.KeyCode));
    // The press ends here whether or not the text changed, so the line edit never adds the typed
    // character to the number.
    return true;
}

// ---------------------------------------------------------------- OK

void Configurer::SaveCurrentSettings() {
    // This step also sets program-wide copies such as gLeadingZeroFilled, gContestWordSpacing and
    // gCutNumbers, which SaveKeyerAndOtherGlobals hands to the keyer. It has to run before that
    // method, or the keyer would get the old values.
    SaveFunctionKeyAndOtherSettings();
    SaveDigitalSettings();
    SaveSetting(QStringLiteral("Telnet Port"), TelnetCombo->currentText());
}

// Stores the settings and sets the copies that belong to check boxes. Most numeric copies, such as
// the tolerances and the repeat time, are set later by SaveKeyerAndOtherGlobals from the same
// boxes, so both methods must run for settings and memory to agree.
void Configurer::SaveFunctionKeyAndOtherSettings() {
    // The sign is dropped instead of being refused: "-1800" is stored as 1800. The CW weight below
    // is treated the same way.
    SaveSetting(QStringLiteral("Repeat Time"), VB::NumberText(std::fabs(Number(RepeatTimeText))));
    SaveSetting(QStringLiteral("Default NR Spots"), DefaultNrSpotsText->text());
    SaveSetting(QStringLiteral("CW Weight"), VB::NumberText(std::fabs(Number(CWWeightText))));
    // Kept exactly as typed, including the usual single space. The stored form differs:
    // SaveKeyerAndOtherGlobals writes a lone space as an empty text.
    gCallExchSeparator = CallExchSeparatorText->text();
    // (The entry windows take the key codes up with the function-key roles.)
    SaveSetting(QStringLiteral("InsKeycode"), VB::ValInt(InsKeycodeText->text()));
    SaveSetting(QStringLiteral("TULogKeycode"), VB::ValInt(TULogKeycodeText->text()));
    // A box that already holds its number the user's way keeps its text ("0.10" stays the
    // default); a negative one is stored as its size.
    auto size = [](const QLineEdit* box) {
        // Worked through: "0,10" with a comma locale is not negative, so its text is stored
        // unchanged, while "-0,5" is stored as the number text of 0.5.
        const double value = Number(box);
        return value >= 0 ? box->text().trimmed() : VB::NumberText(std::fabs(value));
    };
    // The stored tolerances are in Hz, as typed, while their program-wide copies are in kHz: "300"
    // is written here and 0.3 is kept in SaveKeyerAndOtherGlobals. Code that reads the setting
    // directly has to divide by 1000.
    SaveSetting(QStringLiteral("SSB Tuning Tolerance"), size(SSBTuningToleranceText));
    SaveSetting(QStringLiteral("CW Tuning Tolerance"), size(CWTuningToleranceText));
    SaveSetting(QStringLiteral("RTTY Tuning Tolerance"), size(RTTYTuningToleranceText));
    SaveSetting(QStringLiteral("SSB Up Down Increment"), size(SSBUpDownIncrementText));
    gSSBUpDownIncrement = std::fabs(Number(SSBUpDownIncrementText));
    SaveSetting(QStringLiteral("CW Up Down Increment"), size(CWUpDownIncrementText));
    SaveSetting(QStringLiteral("PageUp PageDn Increment"), size(PgUpPgDnIncrementText));
    SaveSetting(QStringLiteral("CW PgUpDn Keybd Incr"), CwSpeedKeyIncrement->text());
    SaveSetting(QStringLiteral("CW PgUpDn Keybd Incr2"), CwSpeedKeyIncrement2->text());
    SaveSetting(QStringLiteral("Packet Timeout"), PacketTimeoutText->text());
    SaveCheckSetting(SendCorrectedCallCheckBox, gSendCorrectedCall, QStringLiteral("Send Corrected Call"));
    SaveCheckSetting(SendPartialCalls, gSendPartialCalls, QStringLiteral("Send Partial Calls"));
    SaveCheckSetting(AutoCompletionMode, gAutoCompletionMode, QStringLiteral("Auto Completion Mode"));
    SaveCheckSetting(RevCWModeRadio1, gReverseCWMode[1], QStringLiteral("ReverseCWModeRadio1"));
    // Written for radio 2 even when the station has one radio. SaveKeyerAndOtherGlobals then
    // overwrites both the copy and the setting with radio 1's choice, which works only if it runs
    // after this.
    SaveCheckSetting(RevCWModeRadio2, gReverseCWMode[2], QStringLiteral("ReverseCWModeRadio2"));
    SaveCheckSetting(DXSpider, gDXSpider, QStringLiteral("DXSpider"));
    SaveCheckSetting(MuteMic, gIsMuteMic, QStringLiteral("IsMuteMic"));
    SaveCheckSetting(ClearPopulatedExch, gClearPopulatedExch, QStringLiteral("ClearPopulatedExch"));
    SaveCheckSetting(IsKeepTransactionLogCheckbox, gIsKeepTransactionLog, QStringLiteral("IsKeepTransactionLog"));
    // The running state of score reporting is held by the targets object, not by a global, so it
    // is set there and the two-argument SaveCheckSetting writes the setting.
    Targets().SetIsBroadcastScore(IsStartReportingApp->isChecked());
    SaveCheckSetting(IsStartReportingApp, QStringLiteral("IsBroadcastScore"));
    SaveCheckSetting(ScoreSumTotalsOnly, gIsScoreSumTotalsOnly, QStringLiteral("IsScoreSumTotalsOnly"));
    SaveCheckSetting(SendLeadingZeros, gLeadingZeroFilled, QStringLiteral("Leading Zero Filled"));
    SaveCheckSetting(StopSendingCQ, gStopSendingCQ, QStringLiteral("Stop Sending CQ"));
    SaveCheckSetting(FillExchange, gFillExchange, QStringLiteral("Fill Exchange"));
    SaveCheckSetting(WorkDupes, gWorkDupes, QStringLiteral("Work Dupes"));
    SaveCheckSetting(ContestSpacing, gContestWordSpacing, QStringLiteral("Contest Word Spacing"));
    SaveCheckSetting(CutNumbers, gCutNumbers, QStringLiteral("Cut Numbers"));
}

void Configurer::SaveDigitalSettings() {
    for (int n = 0; n < 2; ++n) {
        const DigitalInterfaceControls& d = Digital[n];
        const QString prefix = QStringLiteral("Digital %1 ").arg(n + 1);
        SaveSetting(prefix + QStringLiteral("Type"), d.TuType->currentText());
        // The port comes from the working port manager that the port dialogs edit, so a digital
        // window assigned in this session is already taken into account. The manager counts
        // digital windows from 1, hence n + 1.
        const TovoPort* port = m_working->DigitalPortFor(n + 1);
        // Port numbers count from 0 and COM names from 1, so PortNumber() 2 is stored as "COM3". A
        // digital window that no port serves gives a null pointer and is stored as "None".
        SaveSetting(prefix + QStringLiteral("Port"),
                    port ? QStringLiteral("COM%1").arg(port->PortNumber() + 1) : QStringLiteral("None"));
        // The serial values are stored for all TU types, including those that do not use them;
        // what the lists show at that moment is what is written.
        SaveSetting(prefix + QStringLiteral("Baud Rate"), d.BaudRate->currentText());
        SaveSetting(prefix + QStringLiteral("Parity"), d.Parity->currentText());
        SaveSetting(prefix + QStringLiteral("DataBits"), d.DataBits->currentText());
        SaveSetting(prefix + QStringLiteral("StopBits"), d.StopBits->currentText());
        SaveSetting(prefix + QStringLiteral("FlowControl"), d.FlowCtrl->currentText());
    }
    SaveSetting(QStringLiteral("MMTTY1 Path"), Digital[0].txtMmttyPath->text());
    SaveSetting(QStringLiteral("MMTTY2 Path"), Digital[1].txtMmttyPath->text());
    // The mode types come from the globals, which the radio-button clicks keep up to date, and not
    // from the buttons. A stored type that matched neither button is therefore written back
    // unchanged if the operator did not click.
    SaveSetting(QStringLiteral("MMTTY1Type"), gMMTTYType1);
    SaveSetting(QStringLiteral("MMTTY2Type"), gMMTTYType2);
    SaveSetting(QStringLiteral("MMVARI1Type"), gMMVARIType1);
    SaveSetting(QStringLiteral("MMVARI2Type"), gMMVARIType2);
    SaveSetting(QStringLiteral("MMVARI1FSKPortType"), Digital[0].cmbMMVARIFSKPortType->currentText());
    SaveSetting(QStringLiteral("MMVARI2FSKPortType"), Digital[1].cmbMMVARIFSKPortType->currentText());
    SaveSetting(QStringLiteral("Fldigi1Path"), Digital[0].txtFldigiPath->text());
    SaveSetting(QStringLiteral("Fldigi2Path"), Digital[1].txtFldigiPath->text());
}

void Configurer::SaveStationMode() {
    // The buttons decide between three station modes: so2r[1] gives SO2R, so2r[2] gives SO1V, and
    // with neither of them checked the last line of this method makes it SO2V. Exactly one of the
    // three globals is true afterwards, as the buttons exclude each other.
    gSO2R = so2r[1]->isChecked();
    if (!gSO2R) m_working->CheckSo2v1vRadioNr();
    const bool so1v = so2r[2]->isChecked();
    // The two stored settings are enough to tell the modes apart: SO2V is the case where both are
    // false, so it has no setting of its own.
    SaveSetting(QStringLiteral("SO2R"), gSO2R);
    SaveSetting(QStringLiteral("IsNeverShow2ndWindow"), so1v);
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Setting up com ports"), false, false, 0);
    gSO1V = so1v;
    gIsNeverShow2ndWindow = so1v;
    gSO2V = !gSO2R && !gSO1V;
}

// The paths are brought to one form first and that form is stored, so code that joins a file name
// to them can rely on the closing "/".
void Configurer::SaveFilePaths() {
    // The only folder that keeps "./" for an empty box. The two below pass true and store the data
    // folder's full path instead.
    SaveSetting(QStringLiteral("Call Database Path"), NormalizedFolder(CallDatabasePathText->text(), false));
    gWavFilePath = NormalizedFolder(WavFilePathText->text(), true);
    SaveSetting(QStringLiteral("Wav File Path"), gWavFilePath);
    // The folder for recordings is created now if needed. This has to follow the line that sets
    // gWavFilePath, because it uses the cleaned path and not the text in the box.
    SharedCode::MakeDirectory(gWavFilePath);
    gLettersFilePath = NormalizedFolder(LettersFilePathText->text(), true);
    SaveSetting(QStringLiteral("Letters File Path"), gLettersFilePath);
}

void Configurer::SaveKeyerAndOtherGlobals() {
    // 1-3.
    KeyerIgnoringErrors(QStringLiteral("IsLeadingZeroFilled"), gLeadingZeroFilled);
    // Same names as in GetFunctionKeySettings, without the defaults. The list is stored further
    // down, after the first keyer settings, just before the entry windows read the roles.
    const std::pair<QComboBox*, const char*> roles[] = {
        {CQKeyBox, "CQButton"},         {ExchangeKeyBox, "ExchangeButton"}, {EndofQSOKeyBox, "TUButton"},
        {MyCallKeyBox, "MyCallButton"}, {HisCallKeyBox, "HisCallButton"},   {QSOB4KeyBox, "DupeButton"},
        {AgainKeyBox, "AgainButton"},   {NextCallKeyBox, "NextCallButton"}};
    Keyer(QStringLiteral("ContestWordSpacing"), gContestWordSpacing ? 6 : 7);
    // 4, 5.
    gWinkeyKeyingMode = WinkeyKeyingMode->currentIndex();
    // Kept even when cut numbers are off, so the chosen style is still there when they are
    // switched on again.
    gCutNumberStyle = CutNumberStyle->currentIndex();
    // 0 tells the keyer to send no cut numbers, and the styles follow from 1: the third entry, at
    // position 2, goes out as 3. A list without a selection gives -1 + 1 = 0 and so also counts as
    // off.
    Keyer(QStringLiteral("CutNumberStyle"), gCutNumbers ? gCutNumberStyle + 1 : 0);
    // The list order and the keyer's codes differ, so a table joins them: "Iambic A" at position 0
    // sends 16 and "Iambic B" at position 1 sends 0. A new keying mode needs an entry in the list,
    // here and in the limit below.
    static const int kKeyingModeCodes[] = {16, 0, 32, 48};
    // A list without a selection has position -1, which would read in front of the table. In that
    // case the keyer is told nothing and keeps its mode.
    if (gWinkeyKeyingMode >= 0 && gWinkeyKeyingMode < 4)
        Keyer(QStringLiteral("WinkeyKeyingMode"), kKeyingModeCodes[gWinkeyKeyingMode]);
    gWinkeyTwoLeadPot = Winkey2PinPot->isChecked();
    Keyer(QStringLiteral("IsWinkeyTwoLeadPot"), gWinkeyTwoLeadPot);
    gWinkeyAutospace = WinkeyAutospace->isChecked();
    Keyer(QStringLiteral("IsWinkeyAutospace"), gWinkeyAutospace);
    gWinkeyPin5Function = WinkeyPin5Function->currentIndex();
    Keyer(QStringLiteral("WinkeyPin5Func"), QString::number(gWinkeyPin5Function));
    gWinkeyIgnorePot = IgnoreSpeedPot->isChecked();
    Keyer(QStringLiteral("IgnoreWinkeyPot"), gWinkeyIgnorePot);
    gWinkeyToneFrequency = WinkeyToneFrequency->currentIndex();
    // The keyer counts the tones from 1 while the global and the setting keep the list position,
    // so position 5 ("625") is sent as "6". Storing the shifted number would move the choice by
    // one at each load and save.
    Keyer(QStringLiteral("WinkeyToneFreq"), QString::number(gWinkeyToneFrequency + 1));
    // 6: the function-key roles, stored and taken up by the entry windows.
    for (const auto& [box, key] : roles) SaveSetting(QString::fromLatin1(key), box->currentIndex());
    // A single space, the usual separator, is written as an empty text; any other separator is
    // stored as typed. This comes before the entry windows are told to load, so they find the new
    // value.
    SaveSetting(QStringLiteral("CallExchSeparator"), CallExchSeparatorText->text() == QLatin1String(" ")
                                                         ? QString()
                                                         : CallExchSeparatorText->text());
    // The roles and key codes must already be stored here, because the windows are given no values
    // of their own. The cast gives null both for a window that does not exist and for one of
    // another class, and either is passed over.
    for (EntryWindowServices* s : {gEntryWindow1, gEntryWindow2})
        if (auto* w = dynamic_cast<EntryWindow*>(s)) w->LoadEsmSettings();
    // 7, 8.
    gReversePaddles = ReversePaddles->isChecked();
    Keyer(QStringLiteral("ReversePaddles"), gReversePaddles);
    gWinkeySideTone = WinkeySidetone->isChecked();
    gWinkeyPaddleOnlySideTone = WinkeyPaddleOnlySidetone->isChecked();
    // Paddle-only sidetone is a form of sidetone, so the keyer's sidetone is on when either box is
    // checked. The two settings below still store the boxes separately, so they come back as the
    // operator left them.
    Keyer(QStringLiteral("IsWinkeySidetone"), gWinkeySideTone || gWinkeyPaddleOnlySideTone);
    Keyer(QStringLiteral("IsWinkeyPaddelOnlySidetone"), gWinkeyPaddleOnlySideTone);
    gWinkeyUse2ndOutput = WinkeyUse2ndOutput->isChecked();
    Keyer(QStringLiteral("IsWinkeyUse2ndOutput"), gWinkeyUse2ndOutput);
    // 9. The times are not checked: a keyer takes 0-250, and no number counts as 0.
    struct Time {
        QLineEdit* box;
        int* global;
        const char* key;
        const char* member;
    };
    // One table drives the clamping, the copies, the settings and the keyer calls. The first name
    // is the setting, the second the keyer's property, and a further time would need only a row
    // here.
    const Time times[] = {{WinkeyLeadTimeText, &gWinkeyLeadTime, "Winkey LeadTime", "LeadTime"},
                          {WinkeyTailTimeText, &gWinkeyTailTime, "Winkey TailTime", "TailTime"},
                          {WinkeyCharExtensionText, &gWinkeyCharExtension, "Winkey CharExtension", "CharExtension"},
                          {WinkeyKeyComp, &gWinkeyKeyingCompensation, "Winkey KeyingCompensation", "KeyComp"}};
    for (const Time& t : times) {
        *t.global = std::clamp(VB::ValLong(t.box->text()), 0, 250);
        // What is stored is the limited number, not the text: "300" becomes 250 and "-5" becomes
        // 0, so settings, program and keyer hold the same value.
        SaveSetting(QString::fromLatin1(t.key), *t.global);
        Keyer(QString::fromLatin1(t.member), *t.global);
    }
    // 10, 11.
    gWinkeyHangTime = std::max(HangTime->currentIndex(), 0);
    // A list without a selection was turned from -1 into 0 just above, so the keyer gets the first
    // hang time, "1.00", instead of a negative number.
    Keyer(QStringLiteral("HangTime"), gWinkeyHangTime);
    // From here on the choices already sent to the keyer are stored. Lists are stored by position,
    // the form GetWinkeySettings expects in the globals when it passes them to SelectPosition.
    SaveSetting(QStringLiteral("Winkey Keying Mode"), WinkeyKeyingMode->currentIndex());
    SaveSetting(QStringLiteral("Cut Number Style"), CutNumberStyle->currentIndex());
    SaveCheckSetting(Winkey2PinPot, QStringLiteral("Winkey Two Lead Pot"));
    SaveCheckSetting(WinkeyAutospace, QStringLiteral("Winkey Autospace"));
    SaveSetting(QStringLiteral("Winkey Pin 5 Function"), WinkeyPin5Function->currentIndex());
    SaveSetting(QStringLiteral("Winkey Tone Frequency"), WinkeyToneFrequency->currentIndex());
    SaveCheckSetting(ReversePaddles, QStringLiteral("ReversePaddles"));
    SaveCheckSetting(WinkeySidetone, QStringLiteral("Winkey SideTone"));
    SaveCheckSetting(WinkeyUse2ndOutput, QStringLiteral("Winkey Use2ndOutput"));
    SaveCheckSetting(WinkeyPaddleOnlySidetone, QStringLiteral("Winkey PaddleOnlySideTone"));
    SaveCheckSetting(IgnoreSpeedPot, QStringLiteral("Winkey IgnorePot"));
    for (const Time& t : times) SaveSetting(QString::fromLatin1(t.key), *t.global);
    SaveSetting(QStringLiteral("Winkey HangTime"), HangTime->currentIndex());

    // The "Other" tab's values into their program-wide copies.
    gRepeatTime = VB::CInt(std::fabs(Number(RepeatTimeText)));
    gDefaultNRSpots = DefaultNrSpotsText->text();
    // 12.
    gCWWeight = VB::CInt(std::fabs(Number(CWWeightText)));
    // The weight is entered in percent and the keyer takes a fraction: 50 goes out as 0.5.
    // Dividing by 100.0 matters, since with a plain 100 the whole-number division would give 0.
    KeyerIgnoringErrors(QStringLiteral("weight"), gCWWeight / 100.0);
    // Back from the Hz of the box to the kHz the program works with: 300 becomes 0.3, the reverse
    // of the conversion in GetOtherSettings. The increments further down are in kHz on both sides
    // and are not divided.
    gSSBTuningTolerance = std::fabs(Number(SSBTuningToleranceText)) / 1000.0;
    gCWTuningTolerance = std::fabs(Number(CWTuningToleranceText)) / 1000.0;
    gRTTYTuningTolerance = std::fabs(Number(RTTYTuningToleranceText)) / 1000.0;
    gCWUpDownIncrement = std::fabs(Number(CWUpDownIncrementText));
    gSSBUpDownIncrement = std::fabs(Number(SSBUpDownIncrementText));
    gPageUpPageDnIncrement = std::fabs(Number(PgUpPgDnIncrementText));
    // Cut down to a whole number, not rounded, as in GetOtherSettings, so "2.7" gives a step of 2
    // both now and after the next load.
    gCWPgUpDnKeybdIncr = int(std::trunc(std::fabs(Number(CwSpeedKeyIncrement))));
    gCWPgUpDnKeybdIncr2 = int(std::trunc(std::fabs(Number(CwSpeedKeyIncrement2))));
    gPacketTimeout = VB::CLng(Number(PacketTimeoutText));
    // With one radio there is one reverse-CW choice: radio 1's.
    if (!gSO2R) {
        // Depends on gSO2R, which SaveStationMode sets, so a station mode changed in this session
        // counts only if that method has run before. The setting is rewritten too, because the
        // value stored earlier came from radio 2's own box.
        gReverseCWMode[2] = gReverseCWMode[1];
        SaveSetting(QStringLiteral("ReverseCWModeRadio2"), gReverseCWMode[1] ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// Both options are written to the settings and to the program-wide copies that
// GetRotorDisplaySettings shows the next time.
void Configurer::SaveRotorDisplayOptions() {
    SaveCheckSetting(DisplayMyRotors, gDisplayMyRotors, QStringLiteral("Display My Rotors"));
    SaveCheckSetting(DisplayNetworkRotors, gDisplayAllRotors, QStringLiteral("Display All Rotors"));
}
