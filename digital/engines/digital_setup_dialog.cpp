/*
 * Builds the tabbed setup dialog for the digital-mode engines, fills it from the settings store
 * and writes the operator's choices back. Tables of setting keys drive the building, loading and
 * saving, and the same keys find the controls in the lookup maps. Some controls store as soon as
 * they are clicked and others wait for Save, but the writes here go through KeptSaveSetting, which
 * notes the earlier value in a journal. Closing without Save plays that journal back. The opening
 * functions learn the outcome from the global gDigitalSetupCancelled, not from the dialog's
 * result. Button messages go straight to the log database and are outside the journal.
 */
#include "digital/engines/digital_setup_dialog.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "contest/contest.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmvari_control.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/message_files.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "station/station.h"

using CommonWithVemb::GetSetting;
using DigitalSetup::KeptSaveSetting;

namespace {

// When a check reaches the settings store. BuildGeneralTab gives a storing click handler to
// whatever is not Save, and cmdSave_Click writes whatever is not AtOnce, so Both is written on the
// click and again by Save.
enum class DsetupWritten { Save, AtOnce, Both };

// One row of the check table. The key serves twice: it is the name in the settings store and the
// index into m_checks, so changing it loses the stored choice and breaks the lookups that spell it
// out.
struct DsetupCheck {
    const char* key;
    const char* caption;
    DsetupWritten written;
    // "True" or "False" as text; LoadSettings turns it into a bool before using it as the default.
    const char* fallback;
};

// The plain checks of the General/MMTTY tab (the paired and grouped ones are built apart).
const DsetupCheck kDsetupChecks[] = {
    {"RXWindowaddtoGrab", "RX Windows add to Grab window", DsetupWritten::AtOnce, "True"},
    {"ClearGrabOnCQ", "Clear Grab Window On CQ", DsetupWritten::Save, "False"},
    {"ClearGrabWindowonQSYALWAYS", "QSY will clear Grab Window", DsetupWritten::AtOnce, "False"},
    {"ClearGrabWindowonQSY", "If QSY Wipes call is checked Clear Grab Window on QSY", DsetupWritten::AtOnce,
     "False"},
    {"DigitalStripLinefeeds", "Remove Excess Linefeeds from RX Window", DsetupWritten::Save, "False"},
    {"DigitalGrabnoDupes", "Do Not add Dupes to Grab Window", DsetupWritten::Save, "False"},
    {"DigitalSendSpaceonGrab", "Send Space on Using Grab", DsetupWritten::Save, "False"},
    {"DigitalSendSpaceonCallClick", "Send Space on Callsign Mouse Click", DsetupWritten::Save, "False"},
    {"MMTTYSendHamDefault", "(MMTTY)Send HamDefault on Run to S&&P Change", DsetupWritten::Save, "False"},
    {"MMTTYTurnAFCoffWithSP", "(MMTTY - MMVARI)Turn AFC On/Off on Run Change", DsetupWritten::Save, "False"},
    {"SendAltOwithAltG", "Add Callsign to Bandmap on Alt-G", DsetupWritten::Save, "False"},
    {"DigitalSFCEnabled1", "Enabled", DsetupWritten::Save, "False"},
    {"DigitalSFCEnabled2", "Enabled", DsetupWritten::Save, "False"},
    {"MMTTY On Top", "MMTTY Always on Top", DsetupWritten::Both, "True"},
    {"MMVARI On Top", "MMVARI Always on Top", DsetupWritten::AtOnce, "False"},
    {"FLDIGI On Top", "FLDIGI Always on Top", DsetupWritten::AtOnce, "False"},
    {"GiveMMTTYHelp", "Give MMTTY Help Starting", DsetupWritten::AtOnce, "False"},
    {"FindCallsinGarbage", "Use Search routine to find Master.dta calls in Garbage Text", DsetupWritten::Save,
     "False"},
};

// A text box known by its settings key. LoadSettings passes the fallback of the alignment boxes on
// as an integer, but that of the DXP-38 boxes as text.
struct DsetupBox {
    const char* key;
    const char* fallback;
    bool number;
};

// Text boxes written by Save.
const DsetupBox kDsetupSaveBoxes[] = {
    {"DigitalMMTTYAlignFreq", "2125", true},       {"DigitalMMVARIAlignFreqRTTY", "1500", true},
    {"DigitalMMVARIAlignFreqOther", "1500", true}, {"DigitalFLDIGIAlignFreqRTTY", "1500", true},
    {"DigitalFLDIGIAlignFreqOther", "1500", true},
};

// A colour with its button. The fallback is a packed number with red in the lowest byte, as
// ColorFromValue reads it: 65535 is 0x00FFFF, so red 255, green 255, blue 0, which is yellow.
struct DsetupColor {
    const char* key;
    const char* caption;
    qint64 fallback;
    // Decides two things: the button goes into the callsign validity group instead of the colours
    // group, and a chosen colour is stored straight away instead of by Save.
    bool atOnce;
};

const DsetupColor kDsetupColors[] = {
    {kMasterDtaHighlightColorKey, "Highlight Color for non-Master.dta calls", 65535, true},
    {"DigiRXBackcolor", "Rx Window Background", kDigiRXBackColourDefault, false},
    {"DigiTXBackcolor", "Tx Window Background", 16777215, false},
    {"DigiRXTextcolor", "Rx Text  Color", kDigiRXTextColourDefault, false},
    {"DigiMyCallTextColor", "My Callsign Color", kDigiMyCallColourDefault, false},
};

// One message text of the WAE tab. These are read and written only when a WAE contest was current
// as the dialog loaded.
struct DsetupWaeText {
    const char* key;
    const char* caption;
    const char* fallback;
};

// The order here is the row order on the tab. BuildWaeTab pins its side notes to rows 0, 5 and 8,
// so an entry put in the middle would leave the {QTC} note beside the wrong box.
const DsetupWaeText kDsetupWaeTexts[] = {
    {"WAERXReadyText", "RX Ready", "{ENTERLF}I AM QRV BK"},
    {"WAEAllAgnText", "All Agn", "{ENTERLF}ALL AGN ALL AGN BK"},
    {"WAEAGNText", "AGN", "{ENTERLF}AGN QTC: $ $ $ "},
    {"WAESaveQTCText", "Save QTC", "{ENTERLF}R R R ALL OK BK"},
    {"WAERUQRVText", "RU QRV", "{ENTERLF}R U QRV BK"},
    {"WAESendAllHeadingText", "Send All Heading", "{ENTERLF}{QTC} {QTC}"},
    {"WAESendAllEndingText", "Send All Ending", "{ENTERLF}QSL?? BK DE {MyCall} K"},
    {"WAESSaveQTCText", "Save QTC", "{ENTERLF}GL DE {MYCALL}"},
    {"WAESQTCSpacing", "OTC Spacing", "{ENTERLF}"},
};

// A drop-down whose choices are split at '|'. The stored value is the position, not the text: "2"
// for the filter width means "Wide 100hz". Reordering the entries would therefore change the
// meaning of settings already stored.
struct DsetupList {
    const char* key;
    const char* caption;
    const char* fallback;
    const char* entries;
};

// The DXP-38 lists: each stores its list index when clicked.
const DsetupList kDsetupDxp38Lists[] = {
    {"DXP38BaudRate", "Baud Rate", "0", "45|50|57|75|100|110"},
    {"DXP38USOS", "USOS", "0", "On|Off"},
    {"DXP38RFGain", "RX Gain", "0", "0|+6 dB|+12 dB"},
    {"DXP38FilterWidth", "Filter Width", "2", "Narrow 55hz|Mid 75hz|Wide 100hz"},
    {"DXP38FSKPolarity", "FSK Polarity", "0", "Normal|Reverse"},
    {"DXP38Echo", "Echo", "0", "On|Off"},
    {"DXP38TuningInd", "Tuning Ind.", "1", "On|Off"},
};

// The modem keeps each of these in two decimal digits.
const DsetupBox kDsetupDxp38Limited[] = {
    {"DXP38PTTDelay", "1", true},
    {"DXP38PTToffDelay", "1", true},
    {"DXP38SquelchLevel", "20", true},
};

// The stored names of the four window sizes, in the same order as the captions in BuildGeneralTab.
// The check captioned "Control Menu's" is index 1 and so stores "Medium1".
const char* const kDsetupWindowSizes[] = {"Normal", "Medium1", "Medium2", "Small"};

// Ties each entry of the message set list to its rows in the Lookup table, its set name, its
// message file kind and its number of buttons. The set with 27 rows is the one that also uses the
// TX, RX and ESC buttons; Macrotype_Click and SaveButton recognise it by that number.
const DigitalSetup::MacroSet kDsetupMacroSets[] = {
    {"MMVARI", "PSKBUTTON", "SoundcardPSK", TovoLoggerCommon::kPSKButtons, 24},
    {"MMTTY,Fldigi", "RTTY1BTN", "SoundcardRTTY", TovoLoggerCommon::kRTTY1Buttons, 24},
    {"Other", "RTTY2BTN", "Other", TovoLoggerCommon::kRTTY2Buttons, 27},
    {"Dxp38", "RTTY3BTN", "Dxp38", TovoLoggerCommon::kRTTY3Buttons, 24},
};

// Ignores case and surrounding blanks. Anything other than "true" counts as false, including empty
// text and "1".
bool DsetupIsTrue(const QString& text) { return text.trimmed().toUpper() == QLatin1String("TRUE"); }

// These two spellings are also the option keys under "UseMasterDTAFile" in m_options, so OptionFor
// depends on them.
QString DsetupBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Without a station or a current contest the answer is simply false.
bool DsetupIsWaeContest() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest && contest->name().startsWith(QLatin1String("WAE"));
}

// One button row of a set as the editor sees it.
struct DsetupRow {
    // Gives the button order and identifies the one row that SaveButton updates.
    qint64 autoNr;
    QString abbreviation;
    QString key;
};

// Reads the rows of one set in AutoNR order, which is the order of the buttons. Separator rows are
// included, so callers must skip them before counting buttons. Throws when no log database is open
// or the query fails, so an empty list really means that the set has no rows.
QList<DsetupRow> DsetupRows(const QString& type) {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    QSqlQuery q(DBInterface::gLogDatabase->Connection());
    // The rows are read once from front to back, so the query need not keep earlier ones for
    // stepping back.
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT AutoNR, Abbreviation, Key FROM Lookup where type = ? order by AutoNR")))
        throw DatabaseError(q.lastError().text());
    q.addBindValue(type);
    if (!q.exec()) throw DatabaseError(q.lastError().text());
    QList<DsetupRow> rows;
    while (q.next()) rows << DsetupRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
    return rows;
}

// A caption starting with '#' marks a row that belongs to no button. Because of such rows a button
// number is not the same as a position in the list from DsetupRows.
bool DsetupIsSeparator(const DsetupRow& row) { return row.abbreviation.startsWith(QLatin1Char('#')); }

// Uses the database pointer without a test of its own. SaveButton calls DsetupRows first, which
// throws when no database is open; a new caller must keep to that order.
void DsetupInsertRow(const QString& type, const QString& key, const QString& abbreviation) {
    DBInterface::gLogDatabase->ExecuteStrict(
        QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values (?, ?, ?)"), {type, key, abbreviation});
}

}  // namespace

// ====================================================================== helpers

namespace DigitalSetup {

// Gives the stored form of a shift offset: "+170" becomes "B170" and "-170" becomes "A170", while
// a number without a sign stays as it is. Text already encoded passes through unchanged, which
// matters because cmdSave_Click puts the encoded text back into the box and may run again.
QString EncodeShiftOffset(QString text) {
    if (text.startsWith(QLatin1Char('+'))) text.replace(QLatin1Char('+'), QLatin1Char('B'));
    if (text.startsWith(QLatin1Char('-'))) text.replace(QLatin1Char('-'), QLatin1Char('A'));
    return text;
}

// The inverse of EncodeShiftOffset, used when the boxes are filled: "A170" shows as "-170". Text
// without a leading letter A or B is returned unchanged.
QString DecodeShiftOffset(QString text) {
    if (text.startsWith(QLatin1Char('B'))) text.replace(QLatin1Char('B'), QLatin1Char('+'));
    if (text.startsWith(QLatin1Char('A'))) text.replace(QLatin1Char('A'), QLatin1Char('-'));
    return text;
}

// Asks Qt which family it would really use for the name. If the answer differs, apart from case,
// Qt has put another font in its place, so the name counts as not installed. An empty name ends
// the same way.
QString WindowFontName(const QString& stored) {
    QString name = stored.trimmed();
    if (name == QLatin1String("8") || name == QLatin1String("10") || name == QLatin1String("12"))
        name = QStringLiteral("MS Sans Serif");
    // A family this desktop lacks (the long-time default "MS Sans Serif" is on no Linux desktop)
    // becomes the desktop's general font, which the operator then sees and can change.
    const bool installed =
        !name.isEmpty() && QFontInfo(QFont(name)).family().compare(name, Qt::CaseInsensitive) == 0;
    // A default-built QFont carries the application's font, and QFontInfo gives the family it
    // resolves to, so the name returned is one that can be drawn.
    if (!installed) return QFontInfo(QFont()).family();
    return name;
}

// Puts the font together from three separate settings, with 10 point bold as the default. The
// family goes through WindowFontName, so the result matches what the dialog shows in its font box.
QFont WindowFont() {
    QFont font(WindowFontName(CommonWithVemb::GetSetting(QStringLiteral("Digiwindowfont"), QStringLiteral("MS Sans Serif"))));
    font.setPointSizeF(CommonWithVemb::GetSetting(QStringLiteral("Digiwindowfontsize"), 10).toDouble());
    font.setBold(CommonWithVemb::GetSetting(QStringLiteral("Digiwindowfontbold"), QStringLiteral("True"))
                     .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    return font;
}

// Unpacks red from the lowest byte, green from the next and blue from the third; higher bits are
// ignored. This is the reverse of the usual RRGGBB order, so the number must not be handed to
// QColor directly. For example 255 is pure red, not blue.
QColor ColorFromValue(qint64 value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Packs a colour the way ColorFromValue reads it and drops any transparency. White gives 255 +
// 65280 + 16711680 = 16777215.
qint64 ValueFromColor(const QColor& color) {
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

// Finds a set by the text shown in the message set list, matching exactly and with case. The
// result points into the static table, so nobody frees it, and it is null when nothing is
// selected.
const MacroSet* MacroSetByEntry(const QString& entry) {
    for (const MacroSet& set : kDsetupMacroSets)
        if (entry == QLatin1String(set.entry)) return &set;
    return nullptr;
}

// Finds a set by the name the host window uses for it. Form_Activate needs this to preselect the
// set when the dialog opens at the messages.
const MacroSet* MacroSetByName(const QString& setName) {
    for (const MacroSet& set : kDsetupMacroSets)
        if (setName == QLatin1String(set.setName)) return &set;
    return nullptr;
}

// The entries offered beside the message editor. Combo1_DblClick inserts them as literal text, so
// the xxxx and # in some of them are left for the operator to replace. The regular families are
// generated after the fixed ones.
QStringList MacroList() {
    QStringList list = {
        "{TX}",          "{RX}",          "{STOPTX}",       "{MYCALL}",       "{CALL}",           "{EXCH}",
        "{ENTER}",       "{ENTERLF}",     "{ESC}",          "{GRAB}",         "{DELALL}",         "{DELTOP}",
        "{DELSEL}",      "{LOG}",         "{SCQ}",          "{CLRRX}",        "{FILE:xxxx}",      "!",
        "#",             "*",             "{END}",          "{DATE}",         "{DATE1}",          "{DAYTIME}",
        "{DATEGMT}",     "{TIME}",        "{TIME1}",        "{TIME2}",        "{TIMEGMT}",        "{TIMESTAMP}",
        "{GRID}",        "{GRIDSQUARE}",  "{KMGRIDDISTANCE}", "{GRIDBEARING}", "{REVGRIDBEARING}", "{OPERATOR}",
        "{ALIGN}",       "{LRMHZ}",       "{RRMHZ}",        "{LDIGFQ}",       "{RDIGFQ}",         "{FREQ}",
        "{OTHERFREQ}",   "{OTHERFREQCUT}", "{OTHERBAND}",   "{OTHERMHZ}",     "{JUMPRX}",         "{JUMPRXTX}",
        "{PGDELAY}",     "{PGUP}",        "{PGDN}",         "{RUN}",          "{S&P}",            "{COMMENT}",
        "{ADVSO2RON}",   "{ADVSO2ROFF}",  "{CLEARRIT}",     "{WIPE}",         "{SENTRST}",        "{SENTNR}",
        "{PREVNR}",      "{PREVTIME}",    "{LASTCALL}",     "{LASTEXCH}",     "{CLUSTER}",        "{NAME}",
        "{CHNAME}",      "{NAMEANDSPACE}", "{BEEP}",        "{LOGTHENPOP}",   "{LOGTHENGRAB}",    "{STACKANOTHER}",
        "{SOCALLSTACK}", "{ALT-T}",       "{ALT-Q}",        "{ANTRX1TOGGLE}", "{ANTRX2TOGGLE}",   "{ANTRX3TOGGLE}",
        "{ANTRX4TOGGLE}", "{CAT1HEX xxxx}", "{CAT2HEX xxxx}", "{CAT1ASC xxxx}", "{CAT2ASC xxxx}", "{CATA1HEX xxxx}",
        "{CATA2HEX xxxx}", "{CATA1ASC xxxx}", "{CATA2ASC xxxx}", "{CATI1HEX xxxx}", "{CATI2HEX xxxx}",
        "{CATI1ASC xxxx}", "{CATI2ASC xxxx}", "{CATDELAY #}",
    };
    for (int n = 0; n <= 8; ++n) list << QStringLiteral("{PROFILE%1}").arg(n);
    // Each pass gives two entries, so {PASS 0} is followed by {PASSMSG 0}, up to 15. The band
    // numbers below come instead as one block of PASS and then one of PASSMSG.
    for (int n = 0; n <= 15; ++n) list << QStringLiteral("{PASS %1}").arg(n) << QStringLiteral("{PASSMSG %1}").arg(n);
    static const int kBands[] = {1800, 3500, 7000, 14000, 21000, 28000};
    for (int band : kBands) list << QStringLiteral("{PASS %1}").arg(band);
    for (int band : kBands) list << QStringLiteral("{PASSMSG %1}").arg(band);
    for (int n = 1; n <= 24; ++n) list << QStringLiteral("{DI%1}").arg(n);
    for (char c = 'A'; c <= 'Z'; ++c) list << QStringLiteral("{CTRL-%1}").arg(QLatin1Char(c));
    for (int n = 1; n <= 12; ++n) list << QStringLiteral("{F%1}").arg(n);
    return list;
}

// Tells whether the engine can be used by window n on this station. MMVARI does not depend on the
// window, while the others look at that window's own settings. An unknown engine name gives false.
bool EngineRunsHere(int n, const QString& engine) {
    if (engine == QLatin1String("MMVARI")) return gMmvariEngines && gMmvariEngines->IsAvailable();
    if (engine == QLatin1String("MMTTY"))
        return gMmttyEngines && gMmttyEngines->IsAvailable() &&
               GetSetting(n == 2 ? QStringLiteral("MMTTY2 Path") : QStringLiteral("MMTTY1 Path"), QStringLiteral("Not Set")) !=
                   QLatin1String("Not Set");
    // Case is ignored here because the interface options spell this engine "FLDIGI".
    if (engine.compare(QLatin1String("Fldigi"), Qt::CaseInsensitive) == 0) return !FldigiEngine::ProgramFor(n).isEmpty();
    // Neither of these has a program to look for, so the window counts as able when its configured
    // type is exactly this one. Any n other than 2 reads the settings of window 1.
    if (engine == QLatin1String("Other") || engine == QLatin1String("Dxp38"))
        return GetSetting(QStringLiteral("Digital %1 Type").arg(n == 2 ? 2 : 1), QStringLiteral("None")) == engine;
    return false;
}

// Stores a setting so that Cancel can take it back. While a dialog is open, the value found before
// the first write goes into its journal, and later writes of the same key leave that note alone:
// after A, B, C the journal still holds A. With no dialog open it is a plain write.
void KeptSaveSetting(const QString& key, const QVariant& value) {
    // The old value has to be read before SaveSetting below overwrites it.
    if (DigitalInterfaceSetup* open = DigitalInterfaceSetup::Open(); open && !open->Journal().contains(key))
        open->Journal().insert(key, CommonWithVemb::GetSetting(key, QString()));
    CommonWithVemb::SaveSetting(key, value);
}

namespace {
// Shows the dialog modally; the dialog sets gDigitalSetupCancelled unless saved.
bool DsetupShowModal(QWidget* parent) {
    // The dialog lives only for this call. Its constructor registers it as the open one and its
    // destructor takes that back, so KeptSaveSetting journals just for this span.
    DigitalInterfaceSetup dialog(parent);
    dialog.exec();
    // cmdSave_Click clears the flag and done() sets it on any other way out, so exec()'s own
    // result is not needed.
    return !gDigitalSetupCancelled;
}
}  // namespace

// Shows the dialog for one digital window and restarts the digital windows after a save, so that
// they pick up the new settings. Returns false when the operator cancelled, and then nothing is
// restarted.
bool OpenFromSettingsMenu(DigitalSetupHost& host, int windowNr, QWidget* parent) {
    // Comes before the dialog is built, because the constructor reads the settings store and would
    // not see anything stored later.
    host.SaveEngineSettings(windowNr);
    // Form_Activate reads this name during exec(), so it must be set first.
    gMacroSetName2 = host.MacroSetName(windowNr);
    const bool saved = DsetupShowModal(parent);
    // A cancelled right-click opening would otherwise leave the next "Settings" at the messages.
    gDigitalSetupAtMessages = false;
    // Resets the flag after a cancel, so that it does not stay set once this opening has been
    // dealt with.
    if (!saved) {
        gDigitalSetupCancelled = false;
        return false;
    }
    host.RestartDigitalWindows();
    return true;
}

// The flag makes Form_Activate start on the message tab with the window's own set chosen.
// OpenFromSettingsMenu clears it again on both ways out.
bool OpenAtMessages(DigitalSetupHost& host, int windowNr, QWidget* parent) {
    gDigitalSetupAtMessages = true;
    return OpenFromSettingsMenu(host, windowNr, parent);
}

// Shows the dialog with the DXP-38 tab alone. Here a save sets up the modem of the one window
// again and leaves the digital windows running.
bool OpenForTnc(DigitalSetupHost& host, int windowNr, QWidget* parent) {
    gTNCSetupMode = true;
    const bool saved = DsetupShowModal(parent);
    // Cleared before the outcome is looked at, so that both a save and a cancel leave the next
    // opening with its normal tabs.
    gTNCSetupMode = false;
    if (!saved) {
        gDigitalSetupCancelled = false;
        return false;
    }
    host.ReinitialiseDxp38(windowNr);
    return true;
}

}  // namespace DigitalSetup

// ====================================================================== the dialog

DigitalInterfaceSetup::DigitalInterfaceSetup(QWidget* parent) : QDialog(parent) {
    // Comes first because Form_Load may already store corrected values through KeptSaveSetting.
    // With the dialog registered, these go into its journal and a cancel undoes them too.
    s_open = this;
    setObjectName(QStringLiteral("DigitalInterfaceSetup"));
    setWindowTitle(QStringLiteral("Digital Setup"));
    setMinimumSize(659, 446);
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    layout->addWidget(Tabs);
    static const char* const kCaptions[] = {"&General/MMTTY Setup",   "MMVARI Setup",
                                            "Message Setup",          "WAE RTTY Configuration",
                                            "Graphical RX Clock Adjustment", "DXP-38 Setup"};
    // Two layers for each tab: pages holds the inner widgets that scroll, and tabLayouts the outer
    // layouts, which take the scroll area and, further down, the Save button.
    QWidget* pages[6];
    QVBoxLayout* tabLayouts[6];
    for (int i = 0; i < 6; ++i) {
        // Each page keeps the room its controls need; a screen too small for it scrolls the
        // page rather than drawing the options over each other. The page's Save stays in
        // sight below it.
        pages[i] = new QWidget;
        auto* scroll = new QScrollArea;
        // Lets the page grow with the dialog, while scroll bars appear once it would fall below
        // its minimum size.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(pages[i]);
        auto* tab = new QWidget;
        tabLayouts[i] = new QVBoxLayout(tab);
        tabLayouts[i]->setContentsMargins(0, 0, 0, 0);
        tabLayouts[i]->addWidget(scroll, 1);
        Tabs->addTab(tab, QString::fromLatin1(kCaptions[i]));
    }
    BuildGeneralTab(pages[0]);
    // The MMVARI controls get a widget of their own inside the page, so that the Save button can
    // be placed below them whatever layout BuildMmvariTab uses.
    auto* mmvariPage = new QWidget;
    BuildMmvariTab(mmvariPage);
    auto* mmvariLayout = new QVBoxLayout(pages[1]);
    mmvariLayout->addWidget(mmvariPage);
    // The number given to MakeSaveButton is the button's place in cmdSave, not the tab number: the
    // DXP-38 page is tab 5 but has button 4. The loop below therefore finds the page of each
    // button by ancestry.
    mmvariLayout->addWidget(MakeSaveButton(1, pages[1]));
    BuildClockTab(pages[4]);
    BuildMessageTab(pages[2]);
    BuildWaeTab(pages[3]);
    BuildDxp38Tab(pages[5]);
    for (int i = 0; i < 6; ++i)
        for (QPushButton* save : cmdSave) {
            if (!save || !pages[i]->isAncestorOf(save)) continue;
            // A button may sit in a nested layout, like the bottom row of the message tab, so each
            // layout in the page is asked to let go of it. Where the button is not present,
            // removeWidget does nothing.
            for (QLayout* l : pages[i]->findChildren<QLayout*>()) l->removeWidget(save);
            if (pages[i]->layout()) pages[i]->layout()->removeWidget(save);
            // Makes the button a child of the outer tab widget. It is then outside the scrolled
            // page and stays put when the page moves.
            save->setParent(tabLayouts[i]->parentWidget());
            tabLayouts[i]->addWidget(save, 0, Qt::AlignRight);
        }
    // The way out that keeps nothing; Escape does the same.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Dialog buttons are otherwise candidates for the Enter key; this keeps Enter in a text box
    // from cancelling the dialog.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // Needs the controls of all the tabs, so it runs after the last Build call.
    Form_Load();
    // As large as the pages want, as far as the screen allows.
    QSize want = minimumSize();
    // Takes the largest width and the largest height found among the pages, with 40 by 80 pixels
    // added for what surrounds a page. The next step caps this: an available area of 1024 by 768
    // allows at most 1004 by 708.
    for (QWidget* page : pages) want = want.expandedTo(page->sizeHint() + QSize(40, 80));
    if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size() - QSize(20, 60));
    resize(want);
}

// Another dialog may have registered itself since; its entry is left alone.
DigitalInterfaceSetup::~DigitalInterfaceSetup() {
    if (s_open == this) s_open = nullptr;
}

// Whichever page the button is on, it runs the same cmdSave_Click, which stores the choices of the
// whole dialog and closes it. The page is only a first parent, since the constructor moves the
// button out of the scrolled part.
QPushButton* DigitalInterfaceSetup::MakeSaveButton(int index, QWidget* page) {
    auto* button = new QPushButton(QStringLiteral("Save Configuration"), page);
    cmdSave[index] = button;
    button->setObjectName(QStringLiteral("cmdSave%1").arg(index));
    connect(button, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    return button;
}

// First creates a check box for each row of the table, then hands them out: the general ones to
// the left column, the rest to the group boxes. Each control is filed under its settings key,
// which is how LoadSettings and cmdSave_Click reach it later.
void DigitalInterfaceSetup::BuildGeneralTab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* loose = new QVBoxLayout;
    grid->addLayout(loose, 0, 0, 2, 1);
    for (const DsetupCheck& c : kDsetupChecks) {
        auto* box = new QCheckBox(QString::fromUtf8(c.caption), page);
        m_checks[QString::fromLatin1(c.key)] = box;
        const QString key = QString::fromLatin1(c.key);
        // The handlers hang on clicked, which fires for the operator but not for setChecked.
        // Filling the boxes in LoadSettings therefore writes nothing back.
        if (c.written != DsetupWritten::Save)
            connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
                CommonWithVemb::Guard(this, "chkSetting_Click", [&] {
                    KeptSaveSetting(key, on);
                    if (key == QLatin1String("RXWindowaddtoGrab")) gRXWindowAddToGrab = on;
                    // The two QSY checks exclude each other: when one is on, the other is greyed.
                    if (key == QLatin1String("ClearGrabWindowonQSYALWAYS")) Qsy_Click(true);
                    if (key == QLatin1String("ClearGrabWindowonQSY")) Qsy_Click(false);
                });
            });
        // The setting itself waits for Save, but the program's copy follows the click at once.
        // After a cancel, done() sets the copy back from the store.
        if (key == QLatin1String("MMTTYSendHamDefault"))
            connect(box, &QCheckBox::clicked, this, [](bool on) { gMMTTYSendHamDefault = on; });
    }
    m_checks["ClearGrabWindowonQSYALWAYS"]->setToolTip(QStringLiteral(
        "Tuning the radio more than the RTTY Tuning Tolerance will cause the Grab Window to be cleared."));
    // The checks that stand in the left column. A new row in the table must be named here or be
    // placed in one of the groups below, or its box belongs to no layout and lies loose in the
    // corner of the page.
    for (const char* key : {"RXWindowaddtoGrab", "ClearGrabOnCQ", "ClearGrabWindowonQSYALWAYS", "ClearGrabWindowonQSY",
                            "DigitalStripLinefeeds", "DigitalGrabnoDupes", "DigitalSendSpaceonGrab",
                            "DigitalSendSpaceonCallClick", "MMTTYSendHamDefault", "MMTTYTurnAFCoffWithSP",
                            "SendAltOwithAltG"})
        loose->addWidget(m_checks[key]);
    // Never shown. Its stored value is carried in m_squelchTail from load to save, so saving does
    // not alter it.
    auto* squelch = new QCheckBox(QStringLiteral("(MMVARI)Do Not send Squelch Tail"), page);
    squelch->setEnabled(false);
    squelch->setVisible(false);
    m_checks["PSKUseShortSquelchTail"] = squelch;
    // Built outside the table because it stores "Radio" or "Exact" and not a true or false value.
    auto* caption = new QCheckBox(QStringLiteral("Display Radio Freq and not Exact Freq in DI Caption"), page);
    m_checks["DisplayCaptionFreq"] = caption;
    loose->addWidget(caption);

    auto* psk = new QGroupBox(QStringLiteral("Preferred PSK Interface"), page);
    auto* pskLayout = new QVBoxLayout(psk);
    auto* rtty = new QGroupBox(QStringLiteral("Preferred RTTY Interface"), page);
    auto* rttyLayout = new QVBoxLayout(rtty);
    // Pairs of caption and stored value. They differ for two of the RTTY options: "TNC" stores
    // "Other" and "DXP-38" stores "Dxp38".
    const std::pair<const char*, const char*> pskOptions[] = {{"MMVARI", "MMVARI"}, {"FLDIGI", "FLDIGI"}};
    const std::pair<const char*, const char*> rttyOptions[] = {
        {"MMTTY", "MMTTY"}, {"MMVARI", "MMVARI"}, {"TNC", "Other"}, {"FLDIGI", "FLDIGI"}, {"DXP-38", "Dxp38"}};
    auto addOptions = [this](QWidget* frame, QVBoxLayout* l, const QString& key, const auto& options) {
        for (const auto& [text, value] : options) {
            auto* option = new QRadioButton(QString::fromLatin1(text), frame);
            // An engine neither window can run here is shown, so the operator knows of it, but
            // cannot be chosen: the windows would pass it over without a word.
            const QString engine = QString::fromLatin1(value);
            // One able window is enough to keep the option open. The counter counts greyed
            // options, not engines, so MMVARI missing here adds two, one for each group; only
            // whether it is above zero matters.
            if (!DigitalSetup::EngineRunsHere(1, engine) && !DigitalSetup::EngineRunsHere(2, engine)) {
                option->setEnabled(false);
                option->setToolTip(QStringLiteral("Cannot run on this station"));
                ++m_enginesNotHere;
            }
            l->addWidget(option);
            m_options[key][QString::fromLatin1(value)] = option;
            const QString stored = QString::fromLatin1(value);
            connect(option, &QRadioButton::clicked, this, [this, key, stored] {
                CommonWithVemb::Guard(this, "optInterface_Click", [&] { KeptSaveSetting(key, stored); });
            });
        }
    };
    addOptions(psk, pskLayout, QStringLiteral("PreferredPSKInterface"), pskOptions);
    addOptions(rtty, rttyLayout, QStringLiteral("PreferredRTTYInterface"), rttyOptions);
    // Placed after both groups are built, because the counter covers the two together.
    if (m_enginesNotHere > 0) {
        auto* note = new QLabel(QStringLiteral("Greyed engines cannot run on this station."), rtty);
        note->setObjectName(QStringLiteral("lblEnginesNotHere"));
        note->setWordWrap(true);
        rttyLayout->addWidget(note);
    }
    grid->addWidget(psk, 0, 1);
    grid->addWidget(rtty, 1, 1);

    auto* sfc = new QGroupBox(QStringLiteral("Shift Frequency Compensation"), page);
    sfc->setToolTip(QStringLiteral("This setting is used with radios that use SHIFT Frequency instead of MARK Frequency "
                                   "to shift the bandmap frequency to align with other signals in bandmap properly"));
    auto* sfcGrid = new QGridLayout(sfc);
    sfcGrid->addWidget(new QLabel(QStringLiteral("Enabled"), sfc), 0, 1);
    sfcGrid->addWidget(new QLabel(QStringLiteral("Offset Frequency"), sfc), 0, 2);
    for (int i = 1; i <= 2; ++i) {
        sfcGrid->addWidget(new QLabel(QStringLiteral("DI%1").arg(i), sfc), i, 0);
        // This box was made with the page as its parent in the table loop, so it is moved into the
        // group instead of being created again. The On Top, MMTTY help and garbage search checks
        // are moved the same way.
        QCheckBox* enabled = m_checks[QStringLiteral("DigitalSFCEnabled%1").arg(i)];
        enabled->setParent(sfc);
        sfcGrid->addWidget(enabled, i, 1);
        auto* offset = new QLineEdit(sfc);
        offset->setToolTip(QStringLiteral("This is usually set to 170 or -170"));
        m_boxes[QStringLiteral("DigitalSFCFrequency%1").arg(i)] = offset;
        sfcGrid->addWidget(offset, i, 2);
    }
    sfcGrid->setRowStretch(3, 1);
    // Beneath the check boxes, so that the callsign group can take two columns and the page
    // keeps within a 1024-pixel screen.
    grid->addWidget(sfc, 2, 0);

    auto* onTop = new QGroupBox(QStringLiteral("On Top Settings"), page);
    auto* onTopLayout = new QVBoxLayout(onTop);
    for (const char* key : {"MMTTY On Top", "MMVARI On Top", "FLDIGI On Top"}) {
        m_checks[key]->setParent(onTop);
        onTopLayout->addWidget(m_checks[key]);
    }
    grid->addWidget(onTop, 0, 2);

    auto* size = new QGroupBox(QStringLiteral("MMTTY Window Settings"), page);
    auto* sizeLayout = new QVBoxLayout(size);
    static const char* const kSizeCaptions[] = {"Normal", "Control Menu's", "Control Button's", "Small"};
    static const char* const kSizeTips[] = {
        "Full MMTTY Window is Shown",
        "FFT spectrum, Waterfall, and XY scope And Control Menus are displayed but not Control Buttons.",
        "FFT spectrum, Waterfall, and XY scope and Control Buttons are displayed but not Control Menus.",
        "FFT spectrum, Waterfall, and XY scope are displayed."};
    // Check boxes and not radio buttons, so Qt does not keep them exclusive; WindowSize_Click does
    // that.
    for (int i = 0; i < 4; ++i) {
        chkWindowSize[i] = new QCheckBox(QString::fromLatin1(kSizeCaptions[i]), size);
        chkWindowSize[i]->setToolTip(QString::fromLatin1(kSizeTips[i]));
        sizeLayout->addWidget(chkWindowSize[i]);
        connect(chkWindowSize[i], &QCheckBox::clicked, this, [this, i] { WindowSize_Click(i); });
    }
    m_checks["GiveMMTTYHelp"]->setParent(size);
    sizeLayout->addWidget(m_checks["GiveMMTTYHelp"]);
    grid->addWidget(size, 1, 2);

    auto* validity = new QGroupBox(QStringLiteral("Callsign Validity and Highlight Routines"), page);
    auto* validityLayout = new QVBoxLayout(validity);
    auto* generic = new QRadioButton(QStringLiteral("Use Generic Routines"), validity);
    auto* master = new QRadioButton(QStringLiteral("Use Master.dta File "), validity);
    m_options["UseMasterDTAFile"]["False"] = generic;
    m_options["UseMasterDTAFile"]["True"] = master;
    connect(generic, &QRadioButton::clicked, this, [this] { UseMasterDta_Click(false); });
    connect(master, &QRadioButton::clicked, this, [this] { UseMasterDta_Click(true); });
    validityLayout->addWidget(generic);
    validityLayout->addWidget(master);
    m_checks["FindCallsinGarbage"]->setParent(validity);
    validityLayout->addWidget(m_checks["FindCallsinGarbage"]);
    auto* validityNote = new QLabel(QStringLiteral("Generic Routines will highlight anything that passes the check "
                                                   "routines  Master.dta will highlight only calls in the "
                                                   "Master.dta file"),
                                    validity);
    validityNote->setWordWrap(true);
    validityLayout->addWidget(validityNote);
    // Index 0 is foreground and 1 is background. Highlight_Click relies on there being exactly
    // two, reaching the other one as 1 - index.
    chkHighlight[0] = new QCheckBox(QStringLiteral("Highlight Foreground Text"), validity);
    chkHighlight[1] = new QCheckBox(QStringLiteral("Highlight Background of Text"), validity);
    for (int i = 0; i < 2; ++i) {
        validityLayout->addWidget(chkHighlight[i]);
        connect(chkHighlight[i], &QCheckBox::clicked, this, [this, i] { Highlight_Click(i); });
    }
    grid->addWidget(validity, 2, 1, 1, 2);

    auto* align = new QGroupBox(QStringLiteral("Alignment Frequency"), page);
    auto* alignGrid = new QGridLayout(align);
    alignGrid->addWidget(new QLabel(QStringLiteral("MMTTY"), align), 0, 1);
    alignGrid->addWidget(new QLabel(QStringLiteral("MMVARI"), align), 0, 2);
    alignGrid->addWidget(new QLabel(QStringLiteral("FLDIGI"), align), 0, 3);
    alignGrid->addWidget(new QLabel(QStringLiteral("RTTY"), align), 1, 0);
    alignGrid->addWidget(new QLabel(QStringLiteral("Other"), align), 2, 0);
    // Key, row and column of each box. MMTTY has a box in the RTTY row only, so the place in row
    // 2, column 1 stays empty.
    const std::tuple<const char*, int, int> alignPlaces[] = {{"DigitalMMTTYAlignFreq", 1, 1},
                                                             {"DigitalMMVARIAlignFreqRTTY", 1, 2},
                                                             {"DigitalMMVARIAlignFreqOther", 2, 2},
                                                             {"DigitalFLDIGIAlignFreqRTTY", 1, 3},
                                                             {"DigitalFLDIGIAlignFreqOther", 2, 3}};
    for (const auto& [key, row, column] : alignPlaces) {
        auto* box = new QLineEdit(align);
        m_boxes[key] = box;
        alignGrid->addWidget(box, row, column);
    }
    m_boxes["DigitalMMVARIAlignFreqRTTY"]->setToolTip(
        QStringLiteral("Add 85 to place Mark Freq on desired frequency. Ex. On 2000 enter 2085"));
    m_boxes["DigitalMMVARIAlignFreqOther"]->setToolTip(
        QStringLiteral("This indicates Center Freq of All Other MMVARI Modes"));
    // The note wraps rather than widening the page past a 1024-pixel screen.
    auto* alignNote = new QLabel(QStringLiteral("MMTTY,FLDIGI = Mark Freq    MMVARI = Center Freq"), align);
    alignNote->setWordWrap(true);
    alignGrid->addWidget(alignNote, 3, 0, 1, 4);
    grid->addWidget(align, 3, 1);

    auto* colors = new QGroupBox(QStringLiteral("Digital Interface Window Colors"), page);
    auto* colorsLayout = new QVBoxLayout(colors);
    for (const DsetupColor& c : kDsetupColors) {
        const QString key = QString::fromLatin1(c.key);
        auto* button = new QPushButton(QString::fromLatin1(c.caption), c.atOnce ? static_cast<QWidget*>(validity) : colors);
        m_colorButtons[key] = button;
        connect(button, &QPushButton::clicked, this, [this, key] { ColorButton_Click(key); });
        if (c.atOnce) {
            // Reached once, for the single colour marked atOnce. The table has to keep exactly one
            // such row: with none the label pointer used in LoadSettings would not be set, and
            // with two the first label would no longer be reachable.
            lblHighlightColor = new QLabel(QStringLiteral("Highlight Color"), validity);
            validityLayout->addWidget(lblHighlightColor);
            validityLayout->addWidget(button);
        } else {
            colorsLayout->addWidget(button);
        }
    }
    grid->addWidget(colors, 3, 2);

    auto* font = new QGroupBox(QStringLiteral("Digital Interface RX Window Font Selection"), page);
    auto* fontLayout = new QHBoxLayout(font);
    // The family and size may be typed here and are then stored by Save, while the Set Font button
    // stores its choice straight away.
    txtFontName = new QLineEdit(font);
    txtFontSize = new QLineEdit(font);
    cmdSetFont = new QPushButton(QStringLiteral("Set Font"), font);
    fontLayout->addWidget(txtFontName);
    fontLayout->addWidget(txtFontSize);
    fontLayout->addWidget(cmdSetFont);
    auto* fontNote = new QLabel(QStringLiteral("You must close Digital Window and reopen to take effect"), font);
    fontNote->setWordWrap(true);
    fontLayout->addWidget(fontNote, 1);
    connect(cmdSetFont, &QPushButton::clicked, this, [this] { SetFont_Click(); });
    grid->addWidget(font, 4, 0, 1, 3);
    grid->addWidget(MakeSaveButton(0, page), 5, 2);
    // Spare room goes below the options, not into them.
    loose->addStretch(1);
    grid->setRowStretch(6, 1);
}

void DigitalInterfaceSetup::BuildMessageTab(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Digital Message Set"), page));
    Macrotype = new QComboBox(page);
    for (const auto& set : kDsetupMacroSets) Macrotype->addItem(QString::fromLatin1(set.entry));
    Macrotype->setPlaceholderText(QStringLiteral("Select"));
    // Starts with no set chosen. Until one is, Macro_Click ignores the message buttons.
    Macrotype->setCurrentIndex(-1);
    top->addWidget(Macrotype);
    top->addWidget(new QLabel(QStringLiteral("Select Interface type begin"), page));
    top->addWidget(new QLabel(QStringLiteral("# of Message Btns"), page));
    Combo2 = new QComboBox(page);
    Combo2->addItems({"0", "8", "16", "24"});
    top->addWidget(Combo2);
    layout->addLayout(top);
    // The activated signal comes only from the operator's own choice. Code that changes these
    // lists must call the handler itself, as Form_Activate and Form_Load do.
    connect(Macrotype, &QComboBox::activated, this, [this](int) { Macrotype_Click(Macrotype->currentText()); });
    connect(Combo2, &QComboBox::activated, this, [this](int) { Combo2_Click(Combo2->currentText()); });

    auto* buttons = new QGridLayout;
    // The first 24 buttons stand in three rows of eight, so button 10 is in row 1, column 2. The
    // last three go in a fourth row.
    for (int i = 0; i < 27; ++i) {
        Macro[i] = new QPushButton(page);
        if (i < 24)
            buttons->addWidget(Macro[i], i / 8, i % 8);
        else
            buttons->addWidget(Macro[i], 3, i - 24);
        connect(Macro[i], &QPushButton::clicked, this, [this, i] { Macro_Click(i); });
    }
    // Starting captions of the last three buttons. ClearButtons leaves them in place, and loading
    // the 27-button set replaces them with the stored ones.
    Macro[24]->setText(QStringLiteral("TX"));
    Macro[25]->setText(QStringLiteral("RX"));
    Macro[26]->setText(QStringLiteral("ESC"));
    layout->addLayout(buttons);

    auto* frame = new QGroupBox(QStringLiteral("Message Setup"), page);
    fraMessageSetup = frame;
    auto* frameGrid = new QGridLayout(frame);
    frameGrid->addWidget(new QLabel(QStringLiteral("Message Caption"), frame), 0, 0);
    MacroCaption = new QLineEdit(frame);
    frameGrid->addWidget(MacroCaption, 0, 1);
    frameGrid->addWidget(new QLabel(QStringLiteral("Message Text"), frame), 1, 0);
    Macrotext = new QPlainTextEdit(frame);
    frameGrid->addWidget(Macrotext, 1, 1);
    Macrosave = new QPushButton(QStringLiteral("Save Message"), frame);
    frameGrid->addWidget(Macrosave, 2, 1);
    frameGrid->addWidget(new QLabel(QStringLiteral("Available Macros"), frame), 0, 2);
    Combo1 = new QListWidget(frame);
    frameGrid->addWidget(Combo1, 1, 2, 2, 1);
    connect(Macrosave, &QPushButton::clicked, this, [this] { Macrosave_Click(); });
    connect(Combo1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Combo1_DblClick(item->text()); });
    layout->addWidget(frame);
    layout->addWidget(new QLabel(QStringLiteral("Note: All Macro Substitutions are allowable in the above Button Setups"),
                                 page));

    auto* bottom = new QHBoxLayout;
    cmbIOMacros[0] = new QPushButton(QStringLiteral("Load Messages"), page);
    cmbIOMacros[1] = new QPushButton(QStringLiteral("Save Messages"), page);
    for (int i = 0; i < 2; ++i) {
        bottom->addWidget(cmbIOMacros[i]);
        connect(cmbIOMacros[i], &QPushButton::clicked, this, [this, i] { cmbIOMacros_Click(i); });
    }
    bottom->addStretch();
    bottom->addWidget(MakeSaveButton(2, page));
    layout->addLayout(bottom);
}

// Fills the grid from the table and then goes on with the same row counter, so further table rows
// push the controls below down by themselves. The side notes have fixed rows and do not move
// along.
void DigitalInterfaceSetup::BuildWaeTab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (const DsetupWaeText& t : kDsetupWaeTexts) {
        grid->addWidget(new QLabel(QString::fromLatin1(t.caption), page), row, 0);
        auto* box = new QLineEdit(page);
        m_boxes[t.key] = box;
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Use $ for location of Number"), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("<--Use {QTC} for location of QTC Numbers"), page), 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("Use {ENTER} or {ENTERLF}"), page), 8, 2);
    grid->addWidget(new QLabel(QStringLiteral("Defaul Number of QTC to Send"), page), row, 0);
    auto* count = new QComboBox(page);
    for (int n = 1; n <= 10; ++n) count->addItem(QString::number(n));
    m_lists["WAEQTCtoSend"] = count;
    grid->addWidget(count, row++, 1);
    auto* action = new QGroupBox(QStringLiteral("When sending request for single QTC do What?"), page);
    auto* actionLayout = new QVBoxLayout(action);
    static const char* const kActions[] = {"Clear all data for that QTC", "Clear only Bad Data",
                                           "Do nothing just send request"};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(kActions[i]), action);
        actionLayout->addWidget(option);
        m_options["WAERequestAction"][QString::number(i)] = option;
        // Stored on the click, unlike the text boxes and the QTC count, which SaveQTCTexts writes.
        connect(option, &QRadioButton::clicked, this, [this, i] {
            CommonWithVemb::Guard(this, "optRequestAction_Click", [&] { KeptSaveSetting("WAERequestAction", i); });
        });
    }
    grid->addWidget(action, row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Note: All Macro Substitutions are allowable in the above Button Setups"),
                               page),
                    row++, 0, 1, 3);
    grid->addWidget(MakeSaveButton(3, page), row, 2);
}

// The controls of this tab store as they are used, and cmdSave_Click does not write them again.
// Leaving with Save just keeps what is stored; leaving without it lets done() put the old values
// back from the journal.
void DigitalInterfaceSetup::BuildDxp38Tab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (const DsetupList& l : kDsetupDxp38Lists) {
        grid->addWidget(new QLabel(QString::fromLatin1(l.caption), page), row, 0);
        auto* list = new QComboBox(page);
        list->addItems(QString::fromLatin1(l.entries).split(QLatin1Char('|')));
        m_lists[l.key] = list;
        grid->addWidget(list, row++, 1);
        const QString key = QString::fromLatin1(l.key);
        connect(list, &QComboBox::activated, this, [this, key](int index) {
            CommonWithVemb::Guard(this, "cboDxp38_Click", [&] { KeptSaveSetting(key, index); });
        });
    }
    grid->addWidget(new QLabel(QStringLiteral("Tuning Ind. Center"), page), row, 0);
    auto* center = new QComboBox(page);
    // Unlike the lists above, this one stores its text: choosing "0" stores 0, although it is
    // entry 35 of the list.
    for (int n = -35; n <= 35; ++n) center->addItem(QString::number(n));
    m_lists["DXP38TuningIndCenter"] = center;
    grid->addWidget(center, row++, 1);
    connect(center, &QComboBox::activated, this, [this, center](int) {
        CommonWithVemb::Guard(this, "cboTuningIndCenter_Click",
                              [&] { KeptSaveSetting("DXP38TuningIndCenter", center->currentText()); });
    });

    auto* tones = new QGroupBox(QStringLiteral("Tone Freqs"), page);
    auto* tonesGrid = new QGridLayout(tones);
    const char* const freqKeys[] = {"DXP38MarkFreq", "DXP38Shift", "DXP38SpaceFreq"};
    const char* const freqCaptions[] = {"Mark Freq", "Shift", "Space Freq"};
    for (int i = 0; i < 3; ++i) {
        tonesGrid->addWidget(new QLabel(QString::fromLatin1(freqCaptions[i]), tones), i, 0);
        auto* box = new QLineEdit(tones);
        m_boxes[freqKeys[i]] = box;
        tonesGrid->addWidget(box, i, 1);
    }
    // Calculated from mark and shift by Dxp38Frequencies_Change, so the operator cannot type here.
    m_boxes["DXP38SpaceFreq"]->setReadOnly(true);
    // textEdited fires for typing but not for setText, so LoadSettings can fill the boxes one by
    // one and do the sum once at the end.
    connect(m_boxes["DXP38MarkFreq"], &QLineEdit::textEdited, this, [this] {
        CommonWithVemb::Guard(this, "txtMarkFreq_Change", [&] { Dxp38Frequencies_Change(); });
    });
    connect(m_boxes["DXP38Shift"], &QLineEdit::textEdited, this, [this](const QString& text) {
        CommonWithVemb::Guard(this, "txtShift_Change", [&] {
            // The shift is stored here on each edit. Dxp38Frequencies_Change stores the mark and
            // the space, and only when their sum is within its range.
            KeptSaveSetting("DXP38Shift", text);
            Dxp38Frequencies_Change();
        });
    });
    auto* normal = new QRadioButton(QStringLiteral("Normal"), tones);
    auto* reverse = new QRadioButton(QStringLiteral("Reverse"), tones);
    // The option keys "0" and "1" match the numbers stored by the loop below, so LoadSettings can
    // find the button from the stored value.
    m_options["DXP38NorInvTones"]["0"] = normal;
    m_options["DXP38NorInvTones"]["1"] = reverse;
    tonesGrid->addWidget(normal, 3, 0);
    tonesGrid->addWidget(reverse, 3, 1);
    for (int i = 0; i < 2; ++i)
        connect(i == 0 ? normal : reverse, &QRadioButton::clicked, this, [this, i] {
            CommonWithVemb::Guard(this, "optTones_Click", [&] { KeptSaveSetting("DXP38NorInvTones", i); });
        });
    grid->addWidget(tones, 0, 2, 4, 1);

    const char* const limitedCaptions[] = {"PTT Delay", "PTT Off Delay", "Squelch Level"};
    const char* const limitedNotes[] = {"(*100ms)  0-99", "(*100ms)  0-99", "0-99  (0=Off)"};
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(kDsetupDxp38Limited[i].key);
        grid->addWidget(new QLabel(QString::fromLatin1(limitedCaptions[i]), page), row, 0);
        auto* box = new QLineEdit(page);
        // The modem takes these as two decimal digits: anything else would reach it garbled.
        box->setValidator(new QIntValidator(0, 99, box));
        box->setMaxLength(2);
        m_boxes[key] = box;
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(limitedNotes[i]), page), row++, 2);
        connect(box, &QLineEdit::textEdited, this, [this, key, box](const QString& text) {
            CommonWithVemb::Guard(this, "txtDxp38Limit_Change", [&] {
                // An empty box is not acceptable input, so clearing it to type a new number leaves
                // the last stored one in place. Going through toInt drops a leading zero: "05" is
                // stored as 5.
                if (box->hasAcceptableInput()) KeptSaveSetting(key, QString::number(text.toInt()));
            });
        });
    }
    grid->addWidget(MakeSaveButton(4, page), row, 2);
}

// ---------------------------------------------------------------------- load and activation

void DigitalInterfaceSetup::Form_Load() {
    // Stays set while the controls are being filled and is cleared only when the whole load has
    // succeeded.
    m_loading = true;
    try {
        LoadSettings();
        LoadMmvariSettings();
        // LoadSettings must have run, as it reads m_numberOfMacros. Setting the text does not fire
        // activated, so Combo2_Click is called by hand to show the right number of buttons.
        Combo2->setCurrentText(m_numberOfMacros);
        Combo2_Click(m_numberOfMacros);
        // A first state only: Form_Activate decides which tabs are visible each time the dialog is
        // shown.
        Tabs->setTabVisible(3, false);
        Tabs->setTabVisible(4, false);
        LoadMacroList();
        for (int i = 24; i < 27; ++i) Macro[i]->setVisible(false);
        // Loading, saving and editing messages need a chosen set. Macrotype_Click opens the two
        // file buttons, and Macro_Click the editor.
        cmbIOMacros[0]->setEnabled(false);
        cmbIOMacros[1]->setEnabled(false);
        fraMessageSetup->setEnabled(false);
    } catch (...) {
        CommonWithVemb::ErrorHandler(this, QStringLiteral("Form_Load"));
        return;
    }
    m_loading = false;
}

void DigitalInterfaceSetup::LoadSettings() {
    for (const DsetupCheck& c : kDsetupChecks)
        m_checks[c.key]->setChecked(DsetupIsTrue(GetSetting(c.key, DsetupIsTrue(c.fallback))));
    // The program's copies of these two checks are brought into line with the store as well as the
    // boxes.
    gRXWindowAddToGrab = m_checks["RXWindowaddtoGrab"]->isChecked();
    gMMTTYSendHamDefault = m_checks["MMTTYSendHamDefault"]->isChecked();
    m_squelchTail = GetSetting("PSKUseShortSquelchTail", false);
    m_checks["PSKUseShortSquelchTail"]->setChecked(DsetupIsTrue(m_squelchTail));
    m_checks["DisplayCaptionFreq"]->setChecked(GetSetting("DisplayCaptionFreq", "Exact") == QLatin1String("Radio"));
    // Called for both checks so that the greying matches the loaded state, since setChecked does
    // not run the click handlers.
    Qsy_Click(true);
    Qsy_Click(false);

    // A stored value that matches no button is passed over and the group keeps its state. An
    // option greyed as unable to run here can still be selected this way, so the operator sees
    // what is stored.
    auto chooseOption = [this](const QString& key, const QString& value) {
        if (QRadioButton* option = OptionFor(key, value)) option->setChecked(true);
    };
    chooseOption("PreferredPSKInterface", GetSetting("PreferredPSKInterface", "MMVARI"));
    chooseOption("PreferredRTTYInterface", GetSetting("PreferredRTTYInterface", "MMVARI"));

    for (int i = 1; i <= 2; ++i)
        m_boxes[QStringLiteral("DigitalSFCFrequency%1").arg(i)]->setText(
            DigitalSetup::DecodeShiftOffset(GetSetting(QStringLiteral("DigitalSFCFrequency%1").arg(i), "0")));

    const QString size = GetSetting("MMTTY Window Size", "Normal");
    // An unknown stored size falls back to index 0, "Normal".
    int sizeIndex = 0;
    for (int i = 0; i < 4; ++i)
        if (size == QLatin1String(kDsetupWindowSizes[i])) sizeIndex = i;
    m_windowSizeHeld = QString::fromLatin1(kDsetupWindowSizes[sizeIndex]);
    for (int i = 0; i < 4; ++i) chkWindowSize[i]->setChecked(i == sizeIndex);
    // Replaces an unknown size in the store at once. The write is journalled, so a cancel brings
    // the old text back.
    if (size != m_windowSizeHeld) KeptSaveSetting("MMTTY Window Size", m_windowSizeHeld);

    const bool useMaster = DsetupIsTrue(GetSetting("UseMasterDTAFile", false));
    chooseOption("UseMasterDTAFile", DsetupBool(useMaster));
    m_colorButtons[kMasterDtaHighlightColorKey]->setEnabled(useMaster);
    lblHighlightColor->setEnabled(useMaster);
    // Only the exact word "Background" selects the second box; any other value counts as
    // foreground, so exactly one of the two is ticked after loading.
    const bool background = GetSetting("DigitalTextHighlighting", "Foreground") == QLatin1String("Background");
    chkHighlight[0]->setChecked(!background);
    chkHighlight[1]->setChecked(background);

    for (const DsetupBox& b : kDsetupSaveBoxes) m_boxes[b.key]->setText(GetSetting(b.key, QString(b.fallback).toInt()));
    for (const DsetupColor& c : kDsetupColors) SetColorButton(c.key, GetSetting(c.key, c.fallback).toLongLong());

    txtFontName->setText(DigitalSetup::WindowFontName(GetSetting("Digiwindowfont", "MS Sans Serif")));
    txtFontSize->setText(GetSetting("Digiwindowfontsize", 10));

    // Remembered from load to save. The WAE boxes are filled only in such a contest, and saving
    // them in any other case would put empty text over the operator's messages.
    m_isWae = DsetupIsWaeContest();
    if (m_isWae) {
        for (const DsetupWaeText& t : kDsetupWaeTexts) m_boxes[t.key]->setText(GetSetting(t.key, t.fallback));
        m_lists["WAEQTCtoSend"]->setCurrentText(GetSetting("WAEQTCtoSend", "10"));
        chooseOption("WAERequestAction", GetSetting("WAERequestAction", 0));
    }

    for (const DsetupList& l : kDsetupDxp38Lists) {
        const int index = GetSetting(l.key, l.fallback).toInt();
        QComboBox* list = m_lists[l.key];
        // A stored index outside the list shows as no selection. The baud rates have entries 0 to
        // 5, so a stored 6 leaves that list blank, and nothing is written until the operator
        // chooses.
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
    m_lists["DXP38TuningIndCenter"]->setCurrentText(GetSetting("DXP38TuningIndCenter", "0"));
    m_boxes["DXP38MarkFreq"]->setText(GetSetting("DXP38MarkFreq", "2125"));
    m_boxes["DXP38Shift"]->setText(GetSetting("DXP38Shift", "170"));
    m_boxes["DXP38SpaceFreq"]->setText(GetSetting("DXP38SpaceFreq", "2295"));
    chooseOption("DXP38NorInvTones", GetSetting("DXP38NorInvTones", "0"));
    for (const DsetupBox& b : kDsetupDxp38Limited) m_boxes[b.key]->setText(GetSetting(b.key, b.fallback));
    // Works out the space frequency from the mark and shift just filled in, so it replaces the
    // stored one shown above. With the defaults, 2125 + 170 gives 2295.
    Dxp38Frequencies_Change();

    m_numberOfMacros = GetSetting("NumberofMacros", "24");
}

void DigitalInterfaceSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // returns. Skipping it keeps the operator on the current tab instead of jumping back to the
    // first.
    if (!event->spontaneous()) CommonWithVemb::Guard(this, "Form_Activate", [&] { Form_Activate(); });
}

// Chooses the tabs and the starting page from the globals that the opening functions set before
// exec(). Tabs 0 to 4 are first made visible again, because Form_Load hid two of them.
void DigitalInterfaceSetup::Form_Activate() {
    for (int i = 0; i <= 4; ++i) Tabs->setTabVisible(i, true);
    if (gTNCSetupMode) {
        for (int i = 0; i <= 4; ++i) Tabs->setTabVisible(i, false);
        Tabs->setTabVisible(5, true);
        Tabs->setCurrentIndex(5);
        return;
    }
    if (gDigitalSetupAtMessages) {
        Tabs->setCurrentIndex(2);
        // If the host's set name is not known, the list keeps its state and the message tab opens
        // without loading any buttons.
        if (const DigitalSetup::MacroSet* set = DigitalSetup::MacroSetByName(gMacroSetName2)) {
            Macrotype->setCurrentText(QString::fromLatin1(set->entry));
            Macrotype_Click(Macrotype->currentText());
        }
    } else {
        Tabs->setCurrentIndex(0);
        Macrotype->setCurrentIndex(-1);
    }
    // Asks for the current contest afresh, while loading and saving the texts follow m_isWae from
    // load time.
    Tabs->setTabVisible(3, DsetupIsWaeContest());
    // The two digital windows are numbered 1 and 2 in this array. One of them using the modem is
    // enough to show its tab.
    Tabs->setTabVisible(5, gDigitalPortType[1] == QLatin1String("Dxp38") ||
                               gDigitalPortType[2] == QLatin1String("Dxp38"));
}

// Accepting, Cancel, Escape and closing the window all pass through here, which makes it the one
// place where the journal is settled. Any result other than Accepted writes the earlier values
// back. Messages already saved to the log database are not in the journal and stay changed.
void DigitalInterfaceSetup::done(int result) {
    if (result != QDialog::Accepted) {
        gDigitalSetupCancelled = true;
        // Writes directly and not through KeptSaveSetting, because this undoes the journal instead
        // of adding to it.
        for (auto it = m_journal.cbegin(); it != m_journal.cend(); ++it) CommonWithVemb::SaveSetting(it.key(), it.value());
        // The program's copies of two of them follow.
        gMMTTYSendHamDefault = DsetupIsTrue(GetSetting("MMTTYSendHamDefault", false));
        // Must follow the loop above, so that the values read are the restored ones.
        gRXWindowAddToGrab = DsetupIsTrue(GetSetting("RXWindowaddtoGrab", true));
    }
    // After a save this is what makes the changes final, as nothing is left to put back.
    m_journal.clear();
    QDialog::done(result);
}

// ---------------------------------------------------------------------- General/MMTTY handlers

void DigitalInterfaceSetup::Qsy_Click(bool always) {
    // Greys the other check while this one is on and frees it when this one is off. Its tick is
    // left as it was.
    QCheckBox* self = m_checks[always ? "ClearGrabWindowonQSYALWAYS" : "ClearGrabWindowonQSY"];
    QCheckBox* other = m_checks[always ? "ClearGrabWindowonQSY" : "ClearGrabWindowonQSYALWAYS"];
    other->setEnabled(!self->isChecked());
}

// Keeps at most one size ticked. Unticking the current one does not change m_windowSizeHeld: tick
// "Small" and untick it again, and "Small" is still what is stored, although no box shows it.
void DigitalInterfaceSetup::WindowSize_Click(int index) {
    CommonWithVemb::Guard(this, "chkWindowSize_Click", [&] {
        if (chkWindowSize[index]->isChecked()) {
            // setChecked does not fire clicked, so clearing the others does not come back into
            // this handler.
            for (int i = 0; i < 4; ++i)
                if (i != index) chkWindowSize[i]->setChecked(false);
            m_windowSizeHeld = QString::fromLatin1(kDsetupWindowSizes[index]);
        }
        KeptSaveSetting("MMTTY Window Size", m_windowSizeHeld);
    });
}

QString DigitalInterfaceSetup::WindowSizeValue() const { return m_windowSizeHeld; }

void DigitalInterfaceSetup::Highlight_Click(int index) {
    CommonWithVemb::Guard(this, "chkHighlight_Click", [&] {
        // Unticking a box stores nothing, so the last choice stays in force until the other box is
        // ticked.
        if (!chkHighlight[index]->isChecked()) return;
        chkHighlight[1 - index]->setChecked(false);
        KeptSaveSetting("DigitalTextHighlighting", index == 0 ? "Foreground" : "Background");
    });
}

// Switches between the two callsign routines. The highlight colour button and its label can be
// used only with Master.dta, as LoadSettings also arranges.
void DigitalInterfaceSetup::UseMasterDta_Click(bool useMaster) {
    CommonWithVemb::Guard(this, "optMasterDta_Click", [&] {
        OptionFor("UseMasterDTAFile", DsetupBool(!useMaster))->setChecked(false);
        m_colorButtons[kMasterDtaHighlightColorKey]->setEnabled(useMaster);
        lblHighlightColor->setEnabled(useMaster);
        KeptSaveSetting("UseMasterDTAFile", useMaster);
    });
}

// The number in m_colors is the real value, which cmdSave_Click and ColorButton_Click store. The
// style sheet merely shows it, so a colour must be changed through here to keep the two together.
void DigitalInterfaceSetup::SetColorButton(const QString& key, qint64 value) {
    m_colors[key] = value;
    const QColor color = DigitalSetup::ColorFromValue(value);
    // The caption stays readable on any colour chosen: black on light colours, white on dark.
    const QColor caption = color.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    m_colorButtons[key]->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2").arg(color.name(), caption.name()));
}

void DigitalInterfaceSetup::ColorButton_Click(const QString& key) {
    CommonWithVemb::Guard(this, "cmdColor_Click", [&] {
        const QColor start = DigitalSetup::ColorFromValue(m_colors[key]);
        // A cancelled colour dialog gives no value, and the starting colour is used again, so
        // nothing changes.
        const QColor chosen = Platform::ShowColorDialog(start, this).value_or(start);
        SetColorButton(key, DigitalSetup::ValueFromColor(chosen));
        if (key == QLatin1String(kMasterDtaHighlightColorKey)) KeptSaveSetting(key, m_colors[key]);
    });
}

// Starts the font dialog from the family in the box and the stored size and weight. A cancelled
// dialog falls back to these same starting values, which are then stored.
void DigitalInterfaceSetup::SetFont_Click() {
    CommonWithVemb::Guard(this, "cmdSetFont_Click", [&] {
        QFont given(txtFontName->text());
        given.setPointSize(GetSetting("Digiwindowfontsize", 10).toInt());
        given.setBold(DsetupIsTrue(GetSetting("Digiwindowfontbold", true)));
        const QFont chosen = Platform::ShowFontDialog(given, this).value_or(given);
        txtFontName->setText(chosen.family());
        txtFontSize->setText(QString::number(chosen.pointSize()));
        KeptSaveSetting("Digiwindowfontsize", chosen.pointSize());
        KeptSaveSetting("Digiwindowfont", chosen.family());
        // Bold has no control of its own on the page, and cmdSave_Click does not write it, so this
        // is where it gets stored.
        KeptSaveSetting("Digiwindowfontbold", chosen.bold());
    });
}

// Space is mark plus shift: 2125 + 170 = 2295, and a shift of -170 gives 1955. Text that is no
// number counts as 0. A sum outside 300 to 3000 clears the space box and stores nothing, as 2900 +
// 170 = 3070 would.
void DigitalInterfaceSetup::Dxp38Frequencies_Change() {
    QLineEdit* space = m_boxes["DXP38SpaceFreq"];
    const QString mark = m_boxes["DXP38MarkFreq"]->text();
    const int spaceFreq = mark.trimmed().toInt() + m_boxes["DXP38Shift"]->text().trimmed().toInt();
    if (spaceFreq < 300 || spaceFreq > 3000) {
        space->clear();
        return;
    }
    space->setText(QString::number(spaceFreq));
    // Runs on every keystroke, so partly typed numbers can be stored for a moment: on the way to
    // 2125 comes 212, and 212 + 170 = 382 is within the range. The next key puts it right.
    KeptSaveSetting("DXP38MarkFreq", mark);
    KeptSaveSetting("DXP38SpaceFreq", spaceFreq);
}

// ---------------------------------------------------------------------- Save

void DigitalInterfaceSetup::cmdSave_Click() {
    // Writes what was left waiting for Save, then closes the dialog. Acceptance comes last: if a
    // step throws, the dialog is not accepted, the journal is kept, and a later Cancel still
    // undoes the part already written.
    CommonWithVemb::Guard(this, "cmdSave_Click", [&] {
        for (const DsetupCheck& c : kDsetupChecks)
            if (c.written != DsetupWritten::AtOnce) KeptSaveSetting(c.key, m_checks[c.key]->isChecked());
        KeptSaveSetting("PSKUseShortSquelchTail", m_squelchTail);
        KeptSaveSetting("DisplayCaptionFreq", m_checks["DisplayCaptionFreq"]->isChecked() ? "Radio" : "Exact");
        for (int i = 1; i <= 2; ++i) {
            QLineEdit* box = m_boxes[QStringLiteral("DigitalSFCFrequency%1").arg(i)];
            // The box itself takes the encoded text, so "-170" turns into "A170" there. Should the
            // dialog stay open, a second Save encodes it again without harm.
            box->setText(DigitalSetup::EncodeShiftOffset(box->text()));
            KeptSaveSetting(QStringLiteral("DigitalSFCFrequency%1").arg(i), box->text());
        }
        KeptSaveSetting("UseMasterDTAFile", OptionFor("UseMasterDTAFile", "True")->isChecked());
        for (const DsetupBox& b : kDsetupSaveBoxes) KeptSaveSetting(b.key, m_boxes[b.key]->text());
        // A colour marked atOnce was already stored when it was picked.
        for (const DsetupColor& c : kDsetupColors)
            if (!c.atOnce) KeptSaveSetting(c.key, m_colors[c.key]);
        KeptSaveSetting("Digiwindowfont", txtFontName->text());
        KeptSaveSetting("Digiwindowfontsize", txtFontSize->text());
        KeptSaveSetting("NumberofMacros", m_numberOfMacros);
        KeptSaveSetting("MMTTY Window Size", WindowSizeValue());
        KeptSaveSetting("MMTTY On Top", m_checks["MMTTY On Top"]->isChecked());
        gDigitalSetupAtMessages = false;
        if (m_isWae) SaveQTCTexts();
        SaveMmvariSettings();
        // Has to be set before accept(), because the opening functions read this flag and not the
        // dialog's result.
        gDigitalSetupCancelled = false;
        accept();
    });
}

// Called only when m_isWae is set. The request action is missing here because its buttons store on
// the click.
void DigitalInterfaceSetup::SaveQTCTexts() {
    for (const DsetupWaeText& t : kDsetupWaeTexts) KeptSaveSetting(t.key, m_boxes[t.key]->text());
    KeptSaveSetting("WAEQTCtoSend", m_lists["WAEQTCtoSend"]->currentText());
}

// ---------------------------------------------------------------------- Message Setup

void DigitalInterfaceSetup::LoadMacroList() {
    Combo1->clear();
    Combo1->addItems(DigitalSetup::MacroList());
}

void DigitalInterfaceSetup::Macrotype_Click(const QString& text) {
    CommonWithVemb::Guard(this, "Macrotype_Click", [&] {
        // Text that names no set empties the buttons and goes no further, so the file buttons keep
        // their state.
        const DigitalSetup::MacroSet* set = DigitalSetup::MacroSetByEntry(text);
        if (!set) {
            ClearButtons();
            return;
        }
        const bool other = set->rows == 27;
        for (int i = 24; i < 27; ++i) Macro[i]->setVisible(other);
        cmbIOMacros[0]->setEnabled(true);
        cmbIOMacros[1]->setEnabled(true);
        // Needed before loading, because LoadButtonSet touches only as many buttons as there are
        // rows. A shorter set would otherwise leave captions of the previous one standing.
        ClearButtons();
        LoadButtonSet(text);
    });
}

void DigitalInterfaceSetup::ClearButtons() {
    // Stops at 24 so that TX, RX and ESC keep their captions. The buffers below are cleared for
    // all 27, and Macro_Click then takes a missing caption from the button itself.
    for (int i = 0; i < 24; ++i) {
        Macro[i]->setText(QString());
        Macro[i]->setToolTip(QString());
    }
    for (int i = 0; i < 27; ++i) {
        m_captionBuf[i].clear();
        m_textBuf[i].clear();
    }
    MacroCaption->clear();
    Macrotext->clear();
}

void DigitalInterfaceSetup::LoadButtonSet(const QString& entry) {
    if (entry.isEmpty()) return;
    // Remembered so that saving a message and the file buttons work on the set last loaded.
    m_chosenSet = entry;
    const DigitalSetup::MacroSet* set = DigitalSetup::MacroSetByEntry(entry);
    if (!set) return;
    // Counts buttons, not rows. If the rows are "#Run", "CQ" and "TU", then CQ becomes button 0
    // and TU button 1. Rows beyond the size of the set are ignored.
    int n = 0;
    for (const DsetupRow& row : DsetupRows(QString::fromLatin1(set->type))) {
        if (DsetupIsSeparator(row)) continue;
        if (n >= set->rows) break;
        m_captionBuf[n] = row.abbreviation;
        m_textBuf[n] = row.key;
        Macro[n]->setText(row.abbreviation);
        // A dash or a single space is how an empty message is stored, as the Lookup row is kept.
        // The editor shows it as blank, and Macrosave_Click turns blank back into a dash.
        if (row.key == QLatin1String("-") || row.key == QLatin1String(" ")) {
            m_textBuf[n].clear();
            Macro[n]->setToolTip(QStringLiteral("Empty"));
        } else {
            Macro[n]->setToolTip(row.key);
        }
        ++n;
    }
}

void DigitalInterfaceSetup::Macro_Click(int index) {
    if (!DigitalSetup::MacroSetByEntry(Macrotype->currentText())) return;
    fraMessageSetup->setEnabled(true);
    Macrotext->setPlainText(m_textBuf[index] == QLatin1String("-") ? QString() : m_textBuf[index]);
    // A button without a stored caption, such as TX before its rows exist, offers the text on its
    // face for editing.
    if (m_captionBuf[index].isEmpty()) m_captionBuf[index] = Macro[index]->text();
    MacroCaption->setText(m_captionBuf[index]);
    // Macrosave_Click has no button number of its own and saves to this one.
    m_chosenButton = index;
}

void DigitalInterfaceSetup::Macrosave_Click() {
    CommonWithVemb::Guard(this, "Macrosave_Click", [&] {
        QString text = Macrotext->toPlainText();
        // The box gives its line breaks as line feeds; the stored message is one line.
        text.remove(QStringLiteral("\r\n")).remove(QLatin1Char('\n'));
        // The dash stands for an empty message; LoadButtonSet reads it back as blank.
        if (text.isEmpty()) text = QStringLiteral("-");
        m_textBuf[m_chosenButton] = text;
        // Captions are cut to nine characters: "CALLSIGN73" is stored as "CALLSIGN7". An empty one
        // becomes a single space.
        QString caption = MacroCaption->text().left(9);
        if (caption.isEmpty()) caption = QStringLiteral(" ");
        m_captionBuf[m_chosenButton] = caption;
        // Takes the text and caption from the buffers, so both must be filled before this call.
        SaveButton(m_chosenButton, m_chosenSet);
        // Reads the set again from the database, so the buttons show what was really stored.
        LoadButtonSet(m_chosenSet);
    });
}

// Writes one button's message into the Lookup table, first making sure that its row exists. A set
// with no rows is created whole, and a short one is filled up. Throws when no known set is chosen.
void DigitalInterfaceSetup::SaveButton(int index, const QString& entry) {
    const DigitalSetup::MacroSet* set = DigitalSetup::MacroSetByEntry(entry);
    if (!set) throw InvalidCallError();
    const QString type = QString::fromLatin1(set->type);
    QList<DsetupRow> rows = DsetupRows(type);
    if (rows.isEmpty()) {
        // Creates all the rows at once, because a button is found by its position among them. In
        // the 27-row set, rows 24, 25 and 26 get the captions TX, RX and ESC.
        for (int r = 0; r < set->rows; ++r) {
            static const char* const kTail[] = {"TX", "RX", "ESC"};
            DsetupInsertRow(type, QStringLiteral("*"), r >= 24 ? QString::fromLatin1(kTail[r - 24]) : QStringLiteral(" "));
        }
        rows = DsetupRows(type);
    }
    // Holds rows by reference, so each call sees the list as last read from the database.
    auto buttons = [&rows] {
        QList<DsetupRow> out;
        for (const DsetupRow& row : rows)
            if (!DsetupIsSeparator(row)) out << row;
        return out;
    };
    // Completes a set of 26 buttons that lacks its final ESC row. The check of the last caption
    // keeps a second ESC from being added.
    if (set->rows == 27 && buttons().size() == 26 && rows.last().abbreviation != QLatin1String("ESC")) {
        DsetupInsertRow(type, QStringLiteral("*"), QStringLiteral("ESC"));
        rows = DsetupRows(type);
    }
    // A set shortened outside the editor gets blank rows up to the chosen button, so the
    // message is never dropped.
    while (buttons().size() <= index) {
        DsetupInsertRow(type, QStringLiteral("*"), QStringLiteral(" "));
        // The list must be read again, or its size would not grow and the loop would not end. With
        // 10 buttons and index 12 it adds three rows, making 13.
        rows = DsetupRows(type);
    }
    // The position counts without separators, just as in LoadButtonSet, so the row found is the
    // one shown on that button. The update then goes by AutoNR and touches this row alone.
    const DsetupRow row = buttons().at(index);
    DBInterface::gLogDatabase->ExecuteStrict(QStringLiteral("update Lookup set Key = ?, Abbreviation = ? where AutoNR = ?"),
                                             {m_textBuf[index], m_captionBuf[index], row.autoNr});
}

void DigitalInterfaceSetup::Combo1_DblClick(const QString& macro) {
    // The macro goes to the end of the message, wherever the cursor stood.
    Macrotext->moveCursor(QTextCursor::End);
    Macrotext->insertPlainText(macro);
}

void DigitalInterfaceSetup::Combo2_Click(const QString& text) {
    static const QStringList kCounts = {"0", "8", "16", "24"};
    // A stored number outside these four choices leaves the buttons and the remembered number as
    // they are.
    if (!kCounts.contains(text)) return;
    const int count = text.toInt();
    // Hides buttons without touching their messages: with 16, buttons 0 to 15 are shown. The TX,
    // RX and ESC buttons do not follow this number. The choice itself is stored by Save.
    for (int i = 0; i < 24; ++i) Macro[i]->setVisible(i < count);
    m_numberOfMacros = text;
}

// Index 0 loads messages from a file and 1 saves them to one, both for the set last chosen in the
// list.
void DigitalInterfaceSetup::cmbIOMacros_Click(int index) {
    CommonWithVemb::Guard(this, "cmbIOMacros_Click", [&] {
        const DigitalSetup::MacroSet* set = DigitalSetup::MacroSetByEntry(m_chosenSet);
        if (!set) return;
        if (index == 0) {
            // With the number of buttons at 0 there is nowhere to show loaded messages, so the
            // operator is told and nothing is read.
            if (m_numberOfMacros.toInt() < 8) {
                MsgBox(QStringLiteral(" You need to enable some macro buttons before your able to load macro's from a file."),
                       vbOKOnly);
                return;
            }
            TovoLoggerCommon::LoadMacrosFromFile(set->kind, QString());
        } else {
            TovoLoggerCommon::SaveMacrosToFile(set->kind, QString());
        }
        // Rebuilds the buttons from the database, since loading a file may have changed the rows.
        // The editor boxes are emptied by this as well.
        ClearButtons();
        LoadButtonSet(m_chosenSet);
    });
}

// ---------------------------------------------------------------------- lookups by key

QCheckBox* DigitalInterfaceSetup::CheckFor(const QString& key) const {
    // Looks the key up with find because indexing the map would add an empty entry for an unknown
    // key. Callers get null for a key that has no control; the other lookups below work the same
    // way.
    const auto it = m_checks.find(key);
    return it == m_checks.end() ? nullptr : it->second;
}

QLineEdit* DigitalInterfaceSetup::BoxFor(const QString& key) const {
    const auto it = m_boxes.find(key);
    return it == m_boxes.end() ? nullptr : it->second;
}

QComboBox* DigitalInterfaceSetup::ListFor(const QString& key) const {
    const auto it = m_lists.find(key);
    return it == m_lists.end() ? nullptr : it->second;
}

QPushButton* DigitalInterfaceSetup::ColorButtonFor(const QString& key) const {
    const auto it = m_colorButtons.find(key);
    return it == m_colorButtons.end() ? nullptr : it->second;
}

qint64 DigitalInterfaceSetup::ColorValue(const QString& key) const {
    const auto it = m_colors.find(key);
    // Packed colours from ValueFromColor run from 0 to 16777215, so -1 cannot be mistaken for a
    // picked one.
    return it == m_colors.end() ? -1 : it->second;
}

// Options are filed first by settings key and then by stored value. Null means that the group or
// the value is unknown, which LoadSettings counts on when the store holds an unexpected value.
QRadioButton* DigitalInterfaceSetup::OptionFor(const QString& key, const QString& value) const {
    const auto it = m_options.find(key);
    if (it == m_options.end()) return nullptr;
    const auto option = it->second.find(value);
    return option == it->second.end() ? nullptr : option->second;
}
