/*
 * Lets the operator edit the station's own data: the call, address, position, section and contest
 * details kept in the global station object, plus two mail settings kept in the settings store.
 * Opening fills the boxes from those sources, and while the operator types, the grid square and
 * the latitude/longitude boxes keep each other in step, with one flag telling which side leads. OK
 * runs a chain of checks, each of which can stop with a message and leave the dialog open, then
 * writes the station, its country and the packet data. Every way of closing passes through one
 * last check of the stored call. The functions at the end open the dialog for the entry window and
 * announce the change to the station afterwards.
 */
#include "config/station_dialog.h"

#include "core/call_checks.h"
#include "core/help_pages.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/new_log_dialog.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/version.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/typed_text_filter.h"
#include "core/vb_compat.h"
#include "entry/entry_window.h"
#include "logdb/country.h"
#include "logdb/lookup_table.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kCrStation = QStringLiteral("\r");
const QString kSectionListAddress = QStringLiteral("https://www.arrl.org/section-abbreviations");
const QString kHelpPage = CommonWithVemb::kProgramWebSite + QStringLiteral("help?page=Edit+Station+Information");

// Sections that split a state, and sections that are a whole state.
const QStringList kSplitSections = {"EMA", "WMA", "ENY", "NLI", "NNY", "WNY", "EPA", "WPA", "EWA", "WWA",
                                    "MDC", "NFL", "SFL", "WCF", "NNJ", "SNJ", "NTX", "STX", "WTX", "EB",
                                    "LAX", "ORG", "SB",  "SCV", "SDG", "SF",  "SJV", "SV"};
// AK stands here because it is a whole state, but OKBtn_Click takes it out again when it tests
// prefix K, since AK goes with prefix KL.
const QStringList kStateSections = {"CT", "ME", "NH", "RI", "VT", "DE", "AL", "GA", "KY", "NC", "SC", "TN", "VA", "AR",
                                    "LA", "MS", "NM", "OK", "AZ", "ID", "MT", "NV", "OR", "UT", "WY", "AK", "MI", "OH",
                                    "WV", "IL", "IN", "WI", "CO", "IA", "KS", "MN", "MO", "NE", "ND", "SD"};
// Each of these belongs to particular prefixes in OKBtn_Click: PAC to KH6 and KH2, VI to KP2, PR
// to KP4.
const QStringList kIslandSections = {"PAC", "VI", "PR"};
// States that are split into sections or belong to another section: no section of their own.
const QStringList kNoSection = {"MA", "NY", "PA", "WA", "DC", "FL", "NJ", "TX", "CA", "HI"};
// CheckSection accepts these with the country prefix VE alone.
const QStringList kCanadianSections = {"MAR", "NL", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "GTA", "ONE", "ONN", "ONS"};
// These are compared with the country prefix that the lookup returns for a call, not with the
// call's first letters. A prefix that is neither listed here nor VE gets through CheckSection only
// with the section DX.
const QStringList kUSPrefixes = {"K", "KP2", "KP4", "KH6", "KL", "KH2"};

const QString kPrefixMismatch = QStringLiteral(
    "Your Callsign prefix and ARRL Section do not agree. Correct your Callsign and/or ARRL Section.");
const QString kInvalidCallOrSection = QStringLiteral("Invalid Callsign or ARRL Section");

// A number typed with "," or "." as the decimal mark.
double BoxNumber(const QLineEdit* box) {
    // Works on a copy, so the box keeps what was typed: "47,5" is read as 47.5 but still shows the
    // comma.
    QString t = box->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return VB::Val(t);
}

// Makes the same comma change as BoxNumber, so the text that is judged is the text that is later
// read. OKBtn_Click calls it before it stores a position; the two must change together.
bool IsBoxNumeric(const QLineEdit* box) {
    QString t = box->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return VB::IsNumeric(t);
}

// The parent owns the box, so nobody deletes it by hand. The length limit also cuts text set by
// code, so a limit lower than a stored value would shorten that value on loading and, after OK, in
// the station too.
QLineEdit* NewBox(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    return box;
}

// Typed call signs: no punctuation but "+" and "-", no blank, upper case.
QString CallTyped(const QString& typed) {
    QString t = typed;
    t.remove(QLatin1Char(' '));
    return TovoLoggerCommon::NoPunctuationUpperCaseTyped(t);
}

}  // namespace

namespace StationData {
// Tests only that the file exists in the data folder; its content is not read. Both OKBtn_Click
// and Form_Unload ask this before they accept the placeholder call.
bool IsPlaceholderValidated() { return QFileInfo::exists(Platform::DataPath(QStringLiteral("I am QQ0QQQ.txt"))); }
}  // namespace StationData

// The controls must exist, with their signals connected, before Form_Load runs: it writes into the
// boxes and relies on the change handlers to work out the grid square.
StationDialog::StationDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StationDialog"));
    TovoLoggerCommon::SetHelpContext(this, 12);
    setWindowTitle(QStringLiteral("Edit Station Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    CreateControls();
    Form_Load();
}

StationDialog::~StationDialog() = default;

// Builds the form from one table. A row names the member that receives the new box, so a further
// field needs a row here, a line in Form_Load and one in OKBtn_Click.
void StationDialog::CreateControls() {
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    struct Row {
        QLineEdit** box;
        const char* name;
        const char* label;
        int maxLength;
        const char* tip;
    };
    // The order of the rows sets both the place on the form and, as the boxes are created in this
    // order, the default tab order. The call box takes 20 characters although the log takes 15, so
    // OKBtn_Click checks the length itself.
    const Row rows[] = {
        {&CallSign, "CallSign", "Call", 20, nullptr},
        {&NameText, "NameText", "Name", 50, nullptr},
        {&Street1, "Street1", "Address", 50, nullptr},
        {&Street2, "Street2", "Address", 50, nullptr},
        {&City, "City", "City", 30, nullptr},
        {&State, "State", "State", 8, nullptr},
        {&Zip, "Zip", "Zip", 25, nullptr},
        {&Country, "Country", "Country", 30, nullptr},
        {&GridSquare, "GridSquare", "Grid Square", 8, nullptr},
        {&CQZone, "CQZone", "CQ Zone", 2, nullptr},
        {&IARUZone, "IARUZone", "ITU Zone", 2, nullptr},
        {&LicenseClass, "LicenseClass", "License Class", 10, nullptr},
        {&Latitude, "Latitude", "Latitude", 12, "Enter S, E as negative numbers"},
        {&Longitude, "Longitude", "Longitude", 12, "Enter S, E as negative numbers"},
        {&StationTXRX, "StationTXRX", "Station TX/RX", 30, nullptr},
        {&Power, "Power", "Power", 20, nullptr},
        {&Antenna, "Antenna", "Antenna", 30, nullptr},
        {&AntennaHight, "AntennaHight", "Ant. height o.g.", 20, "Antenna height over ground"},
        {&AntennaHeightASL, "AntennaHeightASL", "a.s.l.", 20, "antenna height above sea level"},
        {&ARRLSection, "ARRLSection", "ARRL Section", 4,
         "e.g. STX or SDG; DX for stations outside the United States and Canada"},
        {&PacketNode, "PacketNode", "Packet Node Call", 10, nullptr},
        {&RoverQTH, "RoverQTH", "Rover QTH", 10, nullptr},
        {&Club, "Club", "Club", 50, nullptr},
        {&emailaddress, "emailaddress", "email address", 50, nullptr},
        {&smtpAddress, "smtpAddress", "SMTP Server addr", 50, nullptr},
    };
    int i = 0;
    for (const Row& r : rows) {
        *r.box = NewBox(this, r.name, r.maxLength);
        auto* label = new QLabel(QString::fromLatin1(r.label), this);
        if (r.tip) (*r.box)->setToolTip(QString::fromLatin1(r.tip));
        // Two fields share a grid row, each using a label column and a box column. State has index
        // 5, so its label goes to row 2, column 2 and its box to row 2, column 3.
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(*r.box, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* note = new QLabel(
        QStringLiteral("Tip: You need to fill out this form or the program will not perform properly... Also, make "
                       "sure your computer date and time are set to the LOCAL date and time zone for your location."),
        this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: blue"));
    top->addWidget(note);
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("Ok"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Without this, Cancel would become the default button when it has the focus, and Enter would
    // press it instead of Ok. The same holds for Help below.
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    top->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });

    using TovoLoggerCommon::FilterTypedText;
    FilterTypedText(CallSign, CallTyped);
    FilterTypedText(ARRLSection, TovoLoggerCommon::NoPunctuationUpperCaseTyped);
    FilterTypedText(State, TovoLoggerCommon::NoPunctuationUpperCaseTyped);
    // Besides cleaning the text, this filter marks the grid square as the side being typed.
    // GridSquare_Change acts only with that mark set, and LatLong_Change only without it.
    FilterTypedText(GridSquare, [this](const QString& typed) {
        IsGridTyped = true;
        return TovoLoggerCommon::NoPunctuationUpperCaseTyped(typed);
    });
    FilterTypedText(PacketNode, TovoLoggerCommon::UpperCaseTyped);
    FilterTypedText(RoverQTH, TovoLoggerCommon::UpperCaseTyped);
    connect(GridSquare, &QLineEdit::textChanged, this, [this] { GridSquare_Change(); });
    connect(Latitude, &QLineEdit::textChanged, this, [this] { LatLong_Change(); });
    connect(Longitude, &QLineEdit::textChanged, this, [this] { LatLong_Change(); });
}

// Copies the station into the boxes. Without a station object the boxes stay empty, and
// OKBtn_Click then does nothing either.
void StationDialog::Form_Load() {
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        if (!gStation) return;
        const Station& s = *gStation;
        // Must be cleared before the position is filled in, or LatLong_Change would ignore the
        // stored latitude and longitude.
        IsGridTyped = false;
        CallSign->setText(s.MyCall());
        NameText->setText(s.name());
        Street1->setText(s.Street1());
        Street2->setText(s.Street2());
        City->setText(s.City());
        State->setText(s.State());
        Zip->setText(s.Zip());
        Country->setText(s.Country());
        GridSquare->setText(s.GridSquare());
        CQZone->setText(QString::number(s.CQZone()));
        IARUZone->setText(QString::number(s.IARUZone()));
        LicenseClass->setText(s.LicenseClass());
        // Through the change handlers: the grid box follows the stored position.
        Latitude->setText(VB::NumberText(s.Latitude()));
        // While the latitude was being set, the longitude box was still empty, so the grid square
        // worked out then was provisional. This line triggers the calculation again with both
        // values and replaces it.
        Longitude->setText(VB::NumberText(s.Longitude()));
        StationTXRX->setText(s.STXEq());
        Power->setText(s.SPowe());
        Antenna->setText(s.SAnte());
        AntennaHight->setText(s.SAntH1());
        AntennaHeightASL->setText(s.SAntH2());
        ARRLSection->setText(s.ARRLSection().trimmed());
        PacketNode->setText(s.PacketNode());
        RoverQTH->setText(s.RoverQTH());
        // The trim hides the single blank that OKBtn_Click stores for an empty club.
        Club->setText(s.Club().trimmed());
        // The mail address and server are program settings, not station data, so they are read
        // from the settings store, and OKBtn_Click saves them there.
        emailaddress->setText(CommonWithVemb::GetSetting(QStringLiteral("emailAddress"), QString()));
        smtpAddress->setText(CommonWithVemb::GetSetting(QStringLiteral("smtpAddress"), QString()));
    });
}

// Turns a typed grid square into a position. It waits for at least four characters, so "JN5"
// changes nothing and "JN58" fills both boxes. It also ignores grid squares that LatLong_Change or
// Form_Load put in the box.
void StationDialog::GridSquare_Change() {
    if (GridSquare->text().size() <= 3 || !IsGridTyped) return;
    const QString grid = GridSquare->text();
    Latitude->setText(VB::NumberText(TovoLoggerCommon::LatFromGridSquare(grid)));
    Longitude->setText(VB::NumberText(TovoLoggerCommon::LongFromGridSquare(grid)));
    // The flag has to stay set until both boxes are written. Cleared earlier, LatLong_Change would
    // answer the new latitude while the old longitude was still there and overwrite the grid
    // square being typed. Cleared now, later edits of the position update the grid square again.
    IsGridTyped = false;
}

// The opposite direction: works out the grid square from the position. It stands back while
// IsGridTyped is set, because the position is then itself being derived from the grid square.
void StationDialog::LatLong_Change() {
    if (IsGridTyped) return;
    // A position never entered (0 N 0 E, the boxes' start) is no grid square: the grid
    // contests would send and score from the sea off Africa.
    if (BoxNumber(Latitude) == 0 && BoxNumber(Longitude) == 0) {
        // Both values must be 0 for this; a station on the equator at longitude 10 still gets its
        // grid square.
        GridSquare->clear();
        return;
    }
    // Setting the text calls GridSquare_Change, which returns at once because IsGridTyped is false
    // here. That is what stops the two handlers from calling each other in a circle.
    GridSquare->setText(TovoLoggerCommon::GridFromLatLong(BoxNumber(Latitude), BoxNumber(Longitude)).toUpper());
}

// Information only: it returns no answer, and OKBtn_Click goes on storing after it.
void StationDialog::ShowPrefixMismatchInfo() {
    MsgBox(QStringLiteral("This is an Information Message, not an Error Message.") + kCrStation + kCrStation +
               QStringLiteral("Your Callsign prefix and ARRL Section do not agree. Make sure that your 'operating' "
                              "location is entered in the ARRL Section box. ") +
               kCrStation + kCrStation +
               QStringLiteral("If you have contest logging issues, include in your report that your callsign prefix "
                              "does not match your ARRL Section."),
           vbInformation, QStringLiteral("Call Prefix Inconsistency Detected"), this);
}

// Decides whether a section can go with the call's country prefix and shows the message itself, so
// the caller just stops on false. The test is coarse: any listed US prefix passes with any US
// section, so K with PAC returns true here and only leads to the information message in
// OKBtn_Click. The section must arrive trimmed and in upper case, since the lists are compared
// exactly.
bool StationDialog::CheckSection(const QString& s, const QString& prefix) {
    if (kSplitSections.contains(s) || kStateSections.contains(s) || kIslandSections.contains(s)) {
        if (kUSPrefixes.contains(prefix)) return true;
        MsgBox(kPrefixMismatch, vbCritical, kInvalidCallOrSection, this);
        return false;
    }
    if (kNoSection.contains(s)) {
        MsgBox(QStringLiteral("The ARRL Section is not valid. See: ") + kSectionListAddress, vbCritical,
               QStringLiteral("Invalid ARRL Section"), this);
        return false;
    }
    if (kCanadianSections.contains(s)) {
        if (prefix == QLatin1String("VE")) return true;
        MsgBox(kPrefixMismatch, vbCritical, kInvalidCallOrSection, this);
        return false;
    }
    if (s == QLatin1String("DX")) {
        // An empty prefix, from a call whose country was not found, also passes with DX, but with
        // no other section.
        if (prefix != QLatin1String("VE") && !kUSPrefixes.contains(prefix)) return true;
        MsgBox(QStringLiteral("Your Callsign prefix and 'DX' for the ARRL Section do not agree. Correct your Callsign "
                              "and/or ARRL Section."),
               vbCritical, kInvalidCallOrSection, this);
        return false;
    }
    MsgBox(QStringLiteral("A valid US or VE ARRL Section abbreviation or 'DX' was not entered. See: ") +
               kSectionListAddress,
           vbCritical, QStringLiteral("Invalid ARRL Section Entry"), this);
    return false;
}

// Checks the entries, then stores them. Each return inside leaves only the guarded lambda; the
// dialog closes only when the accept() at the end is reached, so after a message the operator can
// correct the entry and press Ok again.
void StationDialog::OKBtn_Click() {
    CommonWithVemb::Guard(this, "OKBtn_Click", [&] {
        if (!gStation) return;
        Station& stn = *gStation;
        const QString errorTitle = QStringLiteral("An error occurred.");
        if (!IsBoxNumeric(Latitude)) {
            MsgBox(QStringLiteral("Invalid Latitude - reenter"), vbCritical, errorTitle, this);
            return;
        }
        if (!IsBoxNumeric(Longitude)) {
            MsgBox(QStringLiteral("Invalid Longitude - reenter"), vbCritical, errorTitle, this);
            return;
        }
        const QString call = CallSign->text().trimmed();
        if (call == StationData::kPlaceholderCall && !StationData::IsPlaceholderValidated()) {
            MsgBox(QStringLiteral("You have not been validated as Tovo.") + kLineBreak + kLineBreak +
                       QStringLiteral("The callsign and ARRL Section fields will be cleared so you can enter the "
                                      "correct information."),
                   vbCritical, QStringLiteral("Incorrect User/Callsign"), this);
            CallSign->clear();
            ARRLSection->clear();
            return;
        }
        if (call.isEmpty()) {
            MsgBox(QStringLiteral("The Callsign is blank, enter your callsign."), vbCritical,
                   QStringLiteral("Missing Callsign"), this);
            return;
        }
        // The own call goes into every contact's call columns and Cabrillo lines, which hold a
        // call of at most 15 characters, as the entry window's call box does: a longer own call
        // would leave every contact of some contests unloggable.
        constexpr int kLongestOwnCall = 15;
        // The example in the message, VP2V/DL1XYZ/QRP, has exactly 15 characters and passes; a
        // call of 16 is refused, though the box has room for it.
        if (call.size() > kLongestOwnCall) {
            MsgBox(QStringLiteral("The callsign ") + call + QStringLiteral(" has ") + QString::number(call.size()) +
                       QStringLiteral(" characters; the log takes calls of at most ") +
                       QString::number(kLongestOwnCall) + QStringLiteral(" characters (e.g. VP2V/DL1XYZ/QRP)."),
                   vbCritical, QStringLiteral("Callsign Too Long"), this);
            CallSign->setFocus();
            return;
        }
        // Has to be read before SetMyCall below replaces it; the end of this method uses it to see
        // whether the placeholder call was in use.
        const QString oldCall = stn.MyCall();
        const QString sectionText = ARRLSection->text();
        if (sectionText.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("ARRL Section is blank. Enter your ARRL Section or DX."), vbCritical,
                   QStringLiteral("Missing ARRL Section"), this);
            return;
        }
        // Looks at the untrimmed text, so a blank before or after the section is refused as well
        // as one inside it. A box holding nothing but blanks was already caught above.
        if (sectionText.contains(QLatin1Char(' '))) {
            MsgBox(QStringLiteral("The ARRL Section contains a space. Enter your ARRL Section or DX."), vbCritical,
                   QStringLiteral("Missing ARRL Section"), this);
            return;
        }
        const QString section = sectionText.trimmed().toUpper();

        // The new call's country; the station keeps its own until the data is stored.
        ::Country newCountry;
        // The type is written ::Country above because plain Country means the dialog's text box
        // inside this class.
        newCountry.FindCountry(call);
        const QString prefix = newCountry.CountryPrefix();
        if (!CheckSection(section, prefix)) return;

        // Sections that fit prefix K without a remark. AK is taken out, so a K call with AK gets
        // the information message, while a KL call with AK does not.
        QStringList contiguous = kSplitSections + kStateSections;
        contiguous.removeAll(QStringLiteral("AK"));
        // A finer test than CheckSection, which let all these pairs through. VE and other prefixes
        // appear in none of the conditions, so they never lead to the message.
        const bool mismatch = (prefix == QLatin1String("K") && !contiguous.contains(section)) ||
                              (prefix == QLatin1String("KP2") && section != QLatin1String("VI")) ||
                              (prefix == QLatin1String("KP4") && section != QLatin1String("PR")) ||
                              ((prefix == QLatin1String("KH6") || prefix == QLatin1String("KH2")) &&
                               section != QLatin1String("PAC")) ||
                              (prefix == QLatin1String("KL") && section != QLatin1String("AK"));
        if (mismatch) ShowPrefixMismatchInfo();

        // A longitude of the wrong sign for the call's country; only for a country whose position
        // is known, and never for a station at sea or in the air, which is not in its home country.
        const double countryLongitude = newCountry.Longitude();
        if (!prefix.isEmpty() && countryLongitude != 360.0 && !TovoLoggerCommon::IsMobileOffLand(call)) {
            // West is positive here. With a country longitude of 100 and an entry of -97.5 the
            // question is asked, and Yes puts 97.5 in the box. An entry of 0 has no sign to
            // correct and raises no question.
            const double entered = BoxNumber(Longitude);
            QString question;
            if (countryLongitude < 0 && entered > 0)
                question = QStringLiteral("East longitude needs to be entered as a Negative number!");
            else if (countryLongitude > 0 && entered < 0)
                question = QStringLiteral("West longitude needs to be entered as a Positive number!");
            if (!question.isEmpty() &&
                MsgBox(question + kLineBreak + kLineBreak + QStringLiteral("Fix?"), vbYesNo, QStringLiteral("Warning"),
                       this) == vbYes)
                Longitude->setText(VB::NumberText(-entered));
        }

        stn.SetMyCall(call);
        stn.Setname(NameText->text());
        stn.SetStreet1(Street1->text());
        stn.SetStreet2(Street2->text());
        stn.SetCity(City->text());
        stn.SetState(State->text());
        stn.SetZip(Zip->text());
        stn.SetCountry(Country->text());
        stn.SetGridSquare(GridSquare->text().trimmed());
        stn.SetLicenseClass(LicenseClass->text());
        // Read from the boxes again, so that a longitude whose sign was just turned is stored with
        // its new sign.
        stn.SetLatitude(BoxNumber(Latitude));
        stn.SetLongitude(BoxNumber(Longitude));
        stn.SetPacketNode(PacketNode->text());
        // Stores the trimmed upper-case section that CheckSection accepted, not the raw text of
        // the box.
        stn.SetARRLSection(section);

        const QString rover = RoverQTH->text().trimmed();
        // Any slash, backslash, comma or inner blank counts as a second place, so "ABC/DEF" is
        // refused. Blanks at the ends were trimmed off before and do no harm.
        static const QRegularExpression severalPlaces(QStringLiteral("[/\\\\, ]"));
        if (rover.contains(severalPlaces)) {
            MsgBox(QStringLiteral("RoverQTH can not contain multiple location identifiers.") + kCrStation + kCrStation +
                       QStringLiteral("Rover mode is valid for operation from a 'single' location") + kCrStation + kCrStation +
                       QStringLiteral("Correct the 'RoverQTH' entry.") + kCrStation,
                   vbExclamation, QStringLiteral("RoverQTH Input Error"), this);
            RoverQTH->clear();
            return;
        }
        const auto contest = stn.CurrentContest();
        const auto log = stn.CurrentContestInstance();
        // The county matters only in a QSOPARTY contest with rover mode on. The two pointers are
        // tested first, because there may be no current contest or log; an empty lookup result
        // means the county is not known for the log's subtype.
        if (contest && log && contest->name() == QLatin1String("QSOPARTY") && log->IsRoverMode() &&
            DBInterface::ValidateInLookup(QStringLiteral("QSOPARTY"), rover, log->SubType()).isEmpty()) {
            MsgBox(QStringLiteral("Rover mode enabled. An invalid county abbreviation was entered, correct the "
                                  "'RoverQTH' entry.") +
                       kCrStation,
                   vbExclamation, QStringLiteral("RoverQTH - Invalid County Abbreviation"), this);
            RoverQTH->clear();
            return;
        }

        stn.SetRoverQTH(rover.toUpper());
        stn.SetSAnte(Antenna->text().trimmed());
        stn.SetSAntH1(AntennaHight->text().trimmed());
        stn.SetSAntH2(AntennaHeightASL->text().trimmed());
        stn.SetSPowe(Power->text().trimmed());
        stn.SetSTXEq(StationTXRX->text().trimmed());
        // An empty club is stored as one blank; Form_Load trims it, so the box shows empty again
        // next time.
        stn.SetClub(Club->text().isEmpty() ? QStringLiteral(" ") : Club->text());
        stn.SetIARUZone(VB::ClampInt16(VB::Val(IARUZone->text())));
        stn.SetCQZone(VB::ClampInt16(VB::Val(CQZone->text())));

        // Must follow SetMyCall, because the lookup uses the station's new call. A country object
        // that already exists is looked up anew rather than replaced.
        if (stn.MyCountry())
            stn.MyCountry()->FindCountry(stn.MyCall());
        else
            stn.InitCountry();
        // Comes after the last setter, so that the row takes up all the new values together.
        stn.ToRow();
        DBInterface::SetPacketMyCall(stn.MyCall());
        DBInterface::SetPacketConnectNode(stn.PacketNode());
        CommonWithVemb::SaveSetting(QStringLiteral("emailAddress"), emailaddress->text());
        CommonWithVemb::SaveSetting(QStringLiteral("smtpAddress"), smtpAddress->text());
        // The operator is set to the station's call only when the placeholder call is being
        // replaced. With any other old call, the operator in use stays as it is.
        if (oldCall == StationData::kPlaceholderCall) {
            gOperator = stn.MyCall();
            CommonWithVemb::SaveSetting(QStringLiteral("Operator"), gOperator);
        }
        accept();
    });
}

void StationDialog::CancelBtn_Click() { reject(); }

void StationDialog::HelpBtn_Click() { LogDialogs::OpenWebPage(kHelpPage); }

// Ok, Cancel, Escape and the window's close button all end here, since accept() and reject() both
// call done(). That makes it the one place for the closing check.
void StationDialog::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

// Judges the call in the station, not the text in the box, so the warning also appears after
// Cancel. It cannot keep the dialog open; done() closes it in either case.
void StationDialog::Form_Unload() {
    if (m_unloaded || !gStation) return;
    // Set before a message box opens, so that a second call of done() does not repeat the warning.
    m_unloaded = true;
    if (gStation->MyCall().isEmpty()) {
        MsgBox(QStringLiteral("The Station Callsign is blank. The program will not function correctly.") + kLineBreak +
                   kLineBreak + QStringLiteral("Open the Station Information window and insert your callsign."),
               vbCritical, QStringLiteral("Missing User Callsign"), this);
    } else if (gStation->MyCall() == StationData::kPlaceholderCall && !StationData::IsPlaceholderValidated()) {
        MsgBox(QStringLiteral("You have not been validated as QQ0QQQ.") + kLineBreak + kLineBreak +
                   QStringLiteral("The callsign field will be cleared. Open the Station Information window and insert "
                                  "your callsign."),
               vbCritical, QStringLiteral("Incorrect User/Callsign"), this);
        gStation->SetMyCall(QString());
    }
}

namespace DialogCommands {

void ChangeStation(QWidget* parent) {
    gSuspendRadioTimeout = true;
    {
        // The inner block destroys the dialog before the station announces the change below. The
        // result of exec() is not looked at, so ContestChanged is called after Cancel too.
        StationDialog dialog(parent);
        dialog.exec();
    }
    if (!gStation) return;
    // There may be no current log; ContestChanged is then given 0 as the contest number.
    const auto log = gStation->CurrentContestInstance();
    CommonWithVemb::Guard("EntryWindow", "mnu_ConfigChangeStation_Click",
                          [&] { gStation->ContestChanged(gContestType, log ? log->ContestNR() : 0); });
}

// Fills the entry window's hook only if it is still empty, so a handler set earlier stays and a
// repeated call changes nothing.
void InstallStationDialogHook() {
    if (!gEntryWindowHooks.ChangeStation)
        gEntryWindowHooks.ChangeStation = [](EntryWindow& window) { ChangeStation(&window); };
}

}  // namespace DialogCommands
