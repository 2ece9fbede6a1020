/*
 * A modal form that copies one contact into boxes, filters what is typed, and copies the boxes
 * back through the contact's setters and, when the contact came from a recordset, into its row.
 * The constructor builds the widgets and showing the window loads the fields, so the contact must
 * be set before that. A save from Update, Exit or a step passes the same two checks, CheckFields
 * and then FieldLengthError, before SaveFields. m_changed decides whether leaving a contact asks
 * first, and m_oldTimestamp keeps the time the row is known by until a save moves it. Unload marks
 * the form as finished, and closeEvent lets a close through after that.
 */
#include "logdb/edit_contact.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

#include "core/band_plan.h"
#include "core/call_checks.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/help_pages.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/log_tool_services.h"
#include "logdb/recordset.h"
#include "logdb/globals.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"

namespace {

const QString kErrorTitle = QStringLiteral("Error Updating Contact Information");

// The number in a frequency box; a decimal comma reads as a point.
double FrequencyOf(const QString& text) {
    // The comma must go first: Val takes a point as the decimal sign and stops at the first
    // character it cannot use, so "14025,5" gives 14025.5 where the raw text would give 14025.
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return VB::Val(t);
}

// SaveFields tells an untouched time stamp by comparing the box with the text made here, so
// loading and saving must both use this one format.
QString TimestampText(const QDateTime& ts) {
    return ts.toString(TovoLoggerCommon::ShortDateFormat() + QStringLiteral(" HH:mm:ss"));
}

QString NumberText(double value) { return VB::NumberText(value); }

// The contact as the station's listeners take it.
std::shared_ptr<Contact> Shared(Contact& contact) {
    // A contact already held by a shared_ptr hands out a share of that ownership, so a listener
    // may keep it alive.
    if (auto self = contact.weak_from_this().lock()) return self;
    // Otherwise the pointer has an empty owner: it points at the contact but neither counts nor
    // deletes it. It is good for as long as the caller's contact lives, so a listener must not
    // keep it.
    return std::shared_ptr<Contact>(std::shared_ptr<Contact>(), &contact);
}

}  // namespace

// Makes all the boxes first and then places them in two groups; the order of the g and c calls is
// the order on the screen. Nothing is read from a contact here, since m_contact is still null.
EditContact::EditContact(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditContact"));
    setWindowTitle(QStringLiteral("Edit Contact"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setModal(true);

    auto* general = new QGroupBox(QStringLiteral("General Contact Information"), this);
    auto* contest = new QGroupBox(QStringLiteral("Contest Information"), this);
    auto* generalGrid = new QGridLayout(general);
    auto* contestGrid = new QGridLayout(contest);
    int generalCount = 0;
    int contestCount = 0;
    // Puts pairs of heading and box two to a row. The count of pairs so far picks the cell: the
    // fourth pair has count 3, so it goes to row 1 with its heading in column 2 and its box in
    // column 3. An empty heading leaves its column free.
    auto place = [&](QGridLayout* grid, int& count, const QString& heading, QWidget* box) {
        const int row = count / 2;
        const int column = (count % 2) * 2;
        ++count;
        if (!heading.isEmpty()) grid->addWidget(new QLabel(heading, box->parentWidget()), row, column);
        grid->addWidget(box, row, column + 1);
    };
    auto g = [&](const QString& heading, QLineEdit* box) { place(generalGrid, generalCount, heading, box); };
    auto c = [&](const QString& heading, QWidget* box) { place(contestGrid, contestCount, heading, box); };

    CallSign = AddBox("CallSign", Keys::Call, 15);
    Timestamp = AddBox("Timestamp", Keys::Any, 0);
    Freq = AddBox("Freq", Keys::Frequency, 0);
    QSXFreq = AddBox("QSXFreq", Keys::Frequency, 0);
    Mode = AddBox("Mode", Keys::Upper, 6);
    ContestName = AddBox("ContestName", Keys::Upper, 10);
    SNT = AddBox("SNT", Keys::Upper, 10);
    RCV = AddBox("RCV", Keys::Upper, 10);
    CountryPrefix = AddBox("CountryPrefix", Keys::Upper, 0);
    StationPrefix = AddBox("StationPrefix", Keys::Upper, 15);
    NameBox = AddBox("NameBox", Keys::Any, 20);
    QTH = AddBox("QTH", Keys::Any, 25);
    Comment = AddBox("Comment", Keys::Any, 60);
    NR = AddBox("NR", Keys::Digits, 0);
    SentNR = AddBox("SentNR", Keys::Digits, 0);
    Points = AddBox("Points", Keys::Digits, 5);
    Power = AddBox("Power", Keys::Upper, 0);
    ZN = AddBox("ZN", Keys::Digits, 2);
    Sect = AddBox("Sect", Keys::Upper, 8);
    Band = AddBox("Band", Keys::Any, 0);
    CK = AddBox("CK", Keys::Digits, 2);
    Prec = AddBox("Prec", Keys::Precedence, 1);
    WPXPrefix = AddBox("WPXPrefix", Keys::Upper, 0);
    Exchange1 = AddBox("Exchange1", Keys::Upper, 0);
    Run1Run2 = AddBox("Run1Run2", Keys::Any, 1);
    RadioNR = AddBox("RadioNR", Keys::Digits, 2);
    GridSquare = AddBox("GridSquare", Keys::Upper, 6);
    Operator = AddBox("Operator", Keys::Upper, 20);
    Misc = AddBox("Misc", Keys::Upper, 20);
    RoverLocation = AddBox("RoverLocation", Keys::Upper, 10, false);
    RadioInterfaced = AddBox("RadioInterfaced", Keys::Any, 10, false);
    // Hidden and placed in neither group, yet it carries the contact's value from LoadFields to
    // SaveFields, so it has to stay among the boxes.
    RadioInterfaced->hide();
    // These three are for reading. Contest name and country prefix are still written back by a
    // save; the band box is not.
    ContestName->setEnabled(false);
    CountryPrefix->setEnabled(false);
    Band->setEnabled(false);

    g(QStringLiteral("Call"), CallSign);
    g(QStringLiteral("Timestamp"), Timestamp);
    g(QStringLiteral("Rx Frequency"), Freq);
    g(QStringLiteral("Tx Frequency"), QSXFreq);
    g(QStringLiteral("Mode"), Mode);
    g(QStringLiteral("Contest Name"), ContestName);
    g(QStringLiteral("RST Sent"), SNT);
    g(QStringLiteral("RST Received"), RCV);
    g(QStringLiteral("Country Prefix"), CountryPrefix);
    g(QStringLiteral("Station Call"), StationPrefix);
    g(QStringLiteral("Name"), NameBox);
    g(QStringLiteral("QTH"), QTH);
    g(QStringLiteral("Comment"), Comment);
    c(QStringLiteral("Nr Received"), NR);
    c(QStringLiteral("Nr Sent"), SentNR);
    c(QStringLiteral("Points"), Points);
    c(QStringLiteral("Power"), Power);
    c(QStringLiteral("Zone"), ZN);
    c(QStringLiteral("Section"), Sect);
    c(QStringLiteral("Band"), Band);
    c(QStringLiteral("Check"), CK);
    c(QStringLiteral("Precedence"), Prec);
    c(QStringLiteral("WPX "), WPXPrefix);
    c(QStringLiteral("Exchange"), Exchange1);
    c(QStringLiteral("Run1/2"), Run1Run2);
    c(QStringLiteral("Radio #"), RadioNR);
    c(QStringLiteral("Grid Square"), GridSquare);
    c(QStringLiteral("Op"), Operator);
    c(QStringLiteral("Misc"), Misc);
    c(QStringLiteral("Rover QTH"), RoverLocation);

    auto check = [&](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, contest);
        box->setObjectName(QLatin1String(name));
        box->setEnabled(false);
        // clicked comes from a click and not from setChecked, so loading the fields does not mark
        // the form.
        connect(box, &QCheckBox::clicked, this, [this] { m_changed = true; });
        c(QString(), box);
        return box;
    };
    IsMultiplier1 = check("IsMultiplier1", QStringLiteral("Mult 1"));
    IsMultiplier2 = check("IsMultiplier2", QStringLiteral("Mult 2"));
    IsMultiplier3 = check("IsMultiplier3", QStringLiteral("Mult3"));

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // An auto-default button takes over Enter while it has the focus; with this off, Enter
        // stays with Update.
        b->setAutoDefault(false);
        // Filtered like the boxes, so that the arrow and page keys step through the log while a
        // button has the focus too.
        b->installEventFilter(this);
        return b;
    };
    PreviousBtn = button("PreviousBtn", QStringLiteral("\u2190"));
    PreviousBtn->setToolTip(QStringLiteral("Previous contact."));
    NextBtn = button("NextBtn", QStringLiteral("\u2192"));
    NextBtn->setToolTip(QStringLiteral("Next Contact"));
    UpdateBtn = button("UpdateBtn", QStringLiteral("&Update"));
    UpdateBtn->setDefault(true);
    DeleteBtn = button("DeleteBtn", QStringLiteral("&Delete"));
    HelpBtn = button("HelpBtn", QStringLiteral("Help"));
    ExitBtn = button("ExitBtn", QStringLiteral("E&xit"));
    connect(UpdateBtn, &QPushButton::clicked, this, [this] { UpdateBtn_Click(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtn_Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtn_Click(); });
    connect(PreviousBtn, &QPushButton::clicked, this, [this] { PreviousBtn_Click(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtn_Click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PreviousBtn, NextBtn, UpdateBtn, DeleteBtn, HelpBtn, ExitBtn}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(contest);
    layout->addLayout(buttons);
    // Holds the window at the size its layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Covers a dialog that goes away without one of its buttons having unloaded it.
EditContact::~EditContact() { Unload(); }

// Makes one box that eventFilter watches. A maxLength of 0 sets no limit on typing, though
// FieldLengthError may still hold the box to one. With marks false a change of text leaves
// m_changed alone, so leaving the contact does not ask on account of that box, while a save writes
// it like the others.
QLineEdit* EditContact::AddBox(const char* name, Keys keys, int maxLength, bool marks) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->installEventFilter(this);
    if (marks) connect(box, &QLineEdit::textChanged, this, [this] { m_changed = true; });
    m_keys.append({box, keys});
    return box;
}

// Made on the first call and shared after that. BPSK and bpsk are separate entries because case
// counts in the search.
const QStringList& EditContact::ModeList() {
    static const QStringList modes = {
        QStringLiteral("CW"),      QStringLiteral("CW-R"),    QStringLiteral("LSB"),     QStringLiteral("USB"),
        QStringLiteral("RTTY"),    QStringLiteral("rtty-L"),  QStringLiteral("rtty-U"),  QStringLiteral("RTTY-R"),
        QStringLiteral("AM"),      QStringLiteral("FM"),      QStringLiteral("PKT"),     QStringLiteral("PAC2"),
        QStringLiteral("GTOR"),    QStringLiteral("FSK31"),   QStringLiteral("PSK31"),   QStringLiteral("PSK63"),
        QStringLiteral("PSK125"),  QStringLiteral("PSK250"),  QStringLiteral("MT63"),    QStringLiteral("DIGI"),
        QStringLiteral("BPSK"),    QStringLiteral("bpsk"),    QStringLiteral("SSTV"),    QStringLiteral("QPSK31"),
        QStringLiteral("QPSK63"),  QStringLiteral("QPSK125"), QStringLiteral("QPSK250"), QStringLiteral("mfsk-L"),
        QStringLiteral("mfsk-U"),  QStringLiteral("MFSK"),    QStringLiteral("MFSK8"),   QStringLiteral("MFSK16"),
        QStringLiteral("HFSK"),    QStringLiteral("MTTY"),    QStringLiteral("THRB"),    QStringLiteral("ASCI"),
        QStringLiteral("HELL"),    QStringLiteral("Q15"),     QStringLiteral("PCW")};
    return modes;
}

// ------------------------------------------------------------------------------ keys

bool EditContact::eventFilter(QObject* watched, QEvent* event) {
    // Sees the events of every box and button. Returning true uses the key up; otherwise the base
    // class lets the widget have it. Pasted text does not come as single printable keys, so it is
    // not filtered here, and the checks before a save must not take it for granted that a number
    // box holds digits.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*key);
    // Key preview: the arrows and page keys step through the log.
    if (k.KeyCode == Platform::VK::Prior || k.KeyCode == Platform::VK::Up) {
        // The key is used up even when the step is refused or there is no further row, so it does
        // not move the focus as well.
        PreviousBtn_Click();
        return true;
    }
    if (k.KeyCode == Platform::VK::Next || k.KeyCode == Platform::VK::Down) {
        NextBtn_Click();
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    const QString text = key->text();
    // Backspace, Enter, Ctrl combinations and the like carry no single printable character and go
    // on untouched, as do keys pressed on a button, for which box is null.
    if (!box || text.size() != 1 || !text.at(0).isPrint()) return QDialog::eventFilter(watched, event);
    Keys keys = Keys::Any;
    for (const auto& [b, kind] : m_keys)
        if (b == box) keys = kind;
    const QChar ch = text.at(0);
    bool accept = true;
    bool upper = false;
    switch (keys) {
    case Keys::Any:
        break;
    case Keys::Upper:
        upper = true;
        break;
    case Keys::Digits:
        // isDigit also accepts the digits of other scripts; the second test narrows it to 0 to 9.
        accept = ch.isDigit() && ch.unicode() < 128;
        break;
    case Keys::Frequency:
        // Both signs may be typed, since FrequencyOf reads a comma as a point.
        accept = (ch.isDigit() && ch.unicode() < 128) || ch == QLatin1Char('.') || ch == QLatin1Char(',');
        break;
    case Keys::Call:
        accept = ch != QLatin1Char(' ') && !TovoLoggerCommon::IsPunctuationNotSign(QString(ch));
        upper = true;
        break;
    case Keys::Precedence:
        // Compared as a capital, so a typed q is accepted and goes in as Q.
        accept = QStringLiteral("QABUMS").contains(ch.toUpper());
        upper = true;
        break;
    }
    // A refused key is swallowed without a message.
    if (!accept) return true;
    // The event keeps its own letter, so the capital is inserted in its place: insert works at the
    // caret, replaces a selection and respects the box's length, and the typed key is then
    // dropped. A character that is its own capital takes the normal way.
    if (upper && ch.toUpper() != ch) {
        box->insert(QString(ch.toUpper()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------ fields

void EditContact::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, for instance when a window is restored.
    // Loading again at that point would overwrite what the operator has typed.
    if (!event->spontaneous()) {
        SharedCode::RestoreWindowPosition(this);
        LoadFields();
    }
    QDialog::showEvent(event);
}

// Fills the boxes at the first show and after each step. Without a contact the boxes stay as they
// are and stepping is switched off.
void EditContact::LoadFields() {
    if (!m_contact) {
        PreviousBtn->setEnabled(false);
        NextBtn->setEnabled(false);
        return;
    }
    ::Contact& c = *m_contact;
    // Stepping needs the recordset the contact was read from; a contact edited alone has none.
    const bool stepping = c.rs() != nullptr;
    PreviousBtn->setEnabled(stepping);
    NextBtn->setEnabled(stepping);
    CallSign->setText(c.CallSign());
    m_loadedTimestampText = TimestampText(c.Timestamp());
    Timestamp->setText(m_loadedTimestampText);
    Freq->setText(NumberText(c.Freq()));
    QSXFreq->setText(NumberText(c.XmitFrequency()));
    Mode->setText(c.Mode());
    ContestName->setText(c.ContestName());
    SNT->setText(c.SNT());
    RCV->setText(c.RCV());
    CountryPrefix->setText(c.CountryPrefix());
    StationPrefix->setText(c.StationPrefix());
    NameBox->setText(c.name());
    QTH->setText(c.QTH());
    Comment->setText(c.Comment());
    NR->setText(QString::number(c.NR()));
    SentNR->setText(QString::number(c.SentNR()));
    Points->setText(QString::number(c.Points()));
    Power->setText(c.Power());
    ZN->setText(QString::number(c.ZN()));
    Sect->setText(c.Sect());
    Band->setText(NumberText(c.Band()));
    CK->setText(QString::number(c.CK()));
    Prec->setText(c.Prec());
    WPXPrefix->setText(c.WPXPrefix());
    Exchange1->setText(c.Exchange1());
    Run1Run2->setText(QString::number(c.Run1Run2()));
    RadioNR->setText(NumberText(c.RadioNr()));
    GridSquare->setText(c.GridSquare());
    Operator->setText(c.Operator());
    Misc->setText(c.MiscText());
    RoverLocation->setText(c.RoverLocation());
    RadioInterfaced->setText(QString::number(c.RadioInterfaced()));
    // The contact's number becomes a tick when it is above 0, and a save turns the tick back into
    // 1 or 0.
    IsMultiplier1->setChecked(c.IsMultiplier1() > 0);
    IsMultiplier2->setChecked(c.IsMultiplier2() > 0);
    IsMultiplier3->setChecked(c.IsMultiplier3() > 0);
    // Kept as a date beside its text: SaveFields needs the full value to see whether the contact
    // has moved and to find its old recording.
    m_oldTimestamp = c.Timestamp();
    // Must stay last. The setText calls above fire textChanged, which sets the mark, and an
    // untouched contact would otherwise ask to be saved.
    m_changed = false;
}

// Gives the name of the first listed box whose text is too long, or an empty string when they all
// fit. It is needed beside the limits set in AddBox because some boxes have none there: nine
// characters can be typed into Power, and the limit of 8 refuses them here.
QString EditContact::FieldLengthError() const {
    const struct {
        QLineEdit* box;
        int longest;
        const char* name;
    } limits[] = {
        {CallSign, 15, "Callsign"},     {Mode, 6, "Mode"},         {ContestName, 10, "Contest Name"},
        {SNT, 10, "SentText"},          {RCV, 15, "RcvText"},      {CountryPrefix, 8, "Country Prefix"},
        {StationPrefix, 15, "Station Prefix"}, {QTH, 25, "QTH"},   {NameBox, 20, "Name"},
        {Comment, 60, "Comment"},       {Sect, 8, "Section/State"}, {Prec, 1, "Precedence"},
        {Power, 8, "Power"},            {WPXPrefix, 8, "WPX Prefix"}, {Exchange1, 20, "Exchange"},
        {Operator, 20, "Operator"},     {GridSquare, 6, "Grid Square"}, {Misc, 20, "Misc"},
        {RoverLocation, 10, "Rover QTH"},
    };
    for (const auto& l : limits)
        if (l.box->text().size() > l.longest) return QLatin1String(l.name);
    return QString();
}

void EditContact::ShowInvalid(const QString& what) {
    MsgBox(QStringLiteral("Invalid ") + what + QStringLiteral(" chosen.  Reenter"), vbCritical,
           QStringLiteral("Edit Contact Error"), this);
}

// Stops at the first field it refuses, shows the message and moves the focus there. It changes
// neither the contact nor the text in the boxes, so it can run again after each correction.
bool EditContact::CheckFields() {
    auto refuse = [this](const QString& what, QLineEdit* box) {
        ShowInvalid(what);
        box->setFocus();
        return false;
    };
    // A band of 0 means that the frequency belongs to no band.
    if (TovoLoggerCommon::BandFromFreq(FrequencyOf(Freq->text())) == 0) return refuse(QStringLiteral("frequency"), Freq);
    const double qsx = FrequencyOf(QSXFreq->text());
    // A transmit frequency of 0, which an empty box gives too, is allowed; another value must lie
    // in a band.
    if (qsx != 0 && TovoLoggerCommon::BandFromFreq(qsx) == 0) return refuse(QStringLiteral("QSX frequency"), QSXFreq);
    if (!ModeList().contains(Mode->text())) return refuse(QStringLiteral("mode"), Mode);
    const QString grid = GridSquare->text();
    // The grid is optional. When given it must have four or six characters, so five are refused by
    // the length test before GridSquareError is asked.
    if (!grid.isEmpty() && ((grid.size() != 4 && grid.size() != 6) ||
                            !TovoLoggerCommon::GridSquareError(grid, int(grid.size())).isEmpty()))
        return refuse(QStringLiteral("Grid"), GridSquare);
    // The number column's range either way: a number beyond it is refused, never wrapped.
    const double nr = VB::Val(NR->text());
    // So 32767 passes and 32768 is refused. The test is made on the double, before SaveFields
    // converts it to the narrower type.
    if (nr > 32767 || nr < -32768) return refuse(QStringLiteral("Nr Received"), NR);
    // The sent number is a 32-bit value and may go far beyond the received one.
    if (VB::Val(SentNR->text()) > 2147483647.0) return refuse(QStringLiteral("Sent Nr Received"), SentNR);
    return true;
}

// Puts the boxes into the contact and then into its row. Apart from the network rule it does not
// check the fields, so CheckFields and FieldLengthError must have passed. m_changed and
// m_oldTimestamp move on at the very end, so a save that throws still counts as not saved.
bool EditContact::SaveFields() {
    if (!m_contact) return false;
    ::Contact& c = *m_contact;
    if (gMultiOpMode) {
        const int station = int(c.ContactNetworkedCompNr());
        // A contact of this computer may be edited at any time; one of another station needs that
        // station to be working on the network. Without a manager to ask, it is refused.
        const bool working = station == gMyNetworkedNr || (gMultiOpManager && gMultiOpManager->IsStationWorking(station));
        if (!working) {
            MsgBox(QStringLiteral("You may not edit other stations contacts! (Station ") + QString::number(station) +
                       QStringLiteral(" is not on the network)"),
                   vbCritical, QStringLiteral("Edit not permitted!"), this);
            return false;
        }
    }

    // An unedited time stamp keeps its value: the short date may not carry the century.
    QDateTime timestamp =
        Timestamp->text() == m_loadedTimestampText ? m_oldTimestamp : VB::CDate(Timestamp->text());
    // A moved contact takes a second its computer holds no other row at (the computers know a
    // row by the two).
    if (timestamp != m_oldTimestamp)
        timestamp = DBInterface::FirstFreeSecond(timestamp, int(c.ContactNetworkedCompNr()));
    // Held apart from the contact, whose call is still the old one for the renaming below.
    const QString call = CallSign->text();

    // A recording's file name is made from time stamp and call, so the file has to follow when
    // either changes. This must come before the setters, while c.CallSign() still gives the old
    // call. An empty name or a file that does not exist is passed over.
    try {
        const QString oldFile = LogTools().ContactWavName(m_oldTimestamp, c.CallSign());
        if (!oldFile.isEmpty() && QFile::exists(oldFile))
            QFile::rename(oldFile, LogTools().ContactWavName(timestamp, call));
    } catch (...) {
        // The recording keeps its name.
    }

    // From here on the contact object itself holds the edited values, whether or not it has a row.
    c.SetCallSign(call);
    c.SetTimestamp(timestamp);
    c.SetFreq(FrequencyOf(Freq->text()));
    c.SetXmitFrequency(FrequencyOf(QSXFreq->text()));
    c.SetMode(Mode->text());
    c.SetContestName(ContestName->text());
    c.SetSNT(SNT->text());
    c.SetRCV(RCV->text());
    c.SetCountryPrefix(CountryPrefix->text());
    c.SetStationPrefix(StationPrefix->text());
    c.Setname(NameBox->text());
    c.SetQTH(QTH->text());
    c.SetComment(Comment->text());
    // Val gives 0 for an empty text, so a number box that was cleared stores 0.
    c.SetNR(VB::CInt(VB::Val(NR->text())));
    c.SetSentNR(VB::CLng(VB::Val(SentNR->text())));
    c.SetPoints(VB::CLng(VB::Val(Points->text())));
    c.SetPower(Power->text());
    c.SetZN(VB::CInt(VB::Val(ZN->text())));
    c.SetSect(Sect->text());
    c.SetCK(VB::CInt(VB::Val(CK->text())));
    c.SetPrec(Prec->text());
    c.SetWPXPrefix(WPXPrefix->text());
    c.SetExchange1(Exchange1->text());
    c.SetRun1Run2(VB::CInt(VB::Val(Run1Run2->text())));
    c.SetRadioNr(VB::Val(RadioNR->text()));
    c.SetGridSquare(GridSquare->text());
    c.SetOperator(Operator->text());
    c.SetMiscText(Misc->text());
    c.SetRoverLocation(RoverLocation->text());
    c.SetRadioInterfaced(VB::CInt(VB::Val(RadioInterfaced->text())));
    c.SetIsMultiplier1(IsMultiplier1->isChecked() ? 1 : 0);
    c.SetIsMultiplier2(IsMultiplier2->isChecked() ? 1 : 0);
    c.SetIsMultiplier3(IsMultiplier3->isChecked() ? 1 : 0);

    // A contact without a recordset is finished here: the caller finds the new values in the
    // object.
    if (DBInterface::Recordset* rs = c.rs()) {
        c.Edit();
        // A refused row (its time stamp and call are logged already) is no saved edit.
        if (!c.ToRow(rs, true, false, true))
            throw TovoError(3022, QStringLiteral("The contact was not saved: the log already holds a contact with "
                                                 "this time stamp and call."));
        // The other computers learn of every saved edit when it is saved.
        if (gMultiOpMode && m_saveContact && gLogQsAtAllStations && !c.CallSign().isEmpty() && gMultiOpManager)
            gMultiOpManager->SendReEditQSO(c, -1, m_oldTimestamp);
    }
    // Must come after the message to the other computers, which carries the time stamp from before
    // the edit. With the new time stamp taken over, a second save compares with what the contact
    // holds now.
    m_oldTimestamp = c.Timestamp();
    m_loadedTimestampText = TimestampText(m_oldTimestamp);
    m_changed = false;
    return true;
}

// ------------------------------------------------------------------------------ buttons

void EditContact::UpdateBtn_Click() {
    // Both checks come before the first change, so a refused field leaves the contact as it was.
    if (!CheckFields()) return;
    const QString tooLong = FieldLengthError();
    if (!tooLong.isEmpty()) {
        ShowInvalid(tooLong);
        return;
    }
    if (!m_contact) return;
    try {
        // The save comes first because the calls after it hand on the contact with its new values.
        SaveFields();
        m_contact->SpotContact(true);
        if (gSpotManager) gSpotManager->StationWorked(*m_contact);
        if (gStation) emit gStation->ContactChanged(Shared(*m_contact));
        // Unload has to come before accept: closeEvent turns a close away while m_unloaded is
        // false.
        Unload();
        accept();
    } catch (...) {
        // The dialog stays open after an error, with the operator's text still in the boxes.
        const ErrorInfo info = DescribeError(std::current_exception());
        MsgBox(QString::number(info.number) + QStringLiteral(" - ") + info.description, vbCritical, kErrorTitle, this);
    }
}

// Asked before the form leaves a contact. vbNo means go on, as nothing was changed or the edits
// are dropped; vbYes means go on, as SaveFields ran without an error; vbCancel means stay, because
// the operator cancelled, a field was refused or the save threw. The callers test for vbCancel
// alone.
int EditContact::AskToSave() {
    if (!m_changed) return vbNo;
    const int answer = MsgBox(QStringLiteral("Contact data has been changed.  Do you want to save this contact?"),
                              vbYesNoCancel, QStringLiteral("Save?"), this);
    if (answer == vbNo) {
        // Dropped edits are not asked about a second time.
        m_changed = false;
        return vbNo;
    }
    // Cancel keeps the edits and their mark: the next Exit asks again.
    if (answer != vbYes) return vbCancel;
    // A save from here passes the same checks as Update.
    if (!CheckFields()) return vbCancel;
    const QString tooLong = FieldLengthError();
    if (!tooLong.isEmpty()) {
        MsgBox(QStringLiteral("This contact cannot be updated because the ") + tooLong +
                   QStringLiteral(" field contains an error. "),
               vbCritical, QStringLiteral("Contact Data Error"), this);
        return vbCancel;
    }
    try {
        if (SaveFields() && m_contact) m_contact->SpotContact(true);
        return vbYes;
    } catch (...) {
        const ErrorInfo info = DescribeError(std::current_exception());
        MsgBox(QString::number(info.number) + QStringLiteral(" - ") + info.description, vbCritical, kErrorTitle, this);
        return vbCancel;
    }
}

void EditContact::ExitBtn_Click() {
    if (AskToSave() == vbCancel) return;
    Unload();
    // done and not reject, because reject is overridden to call this method and would lead
    // straight back here.
    done(QDialog::Rejected);
}

void EditContact::reject() { ExitBtn_Click(); }

void EditContact::closeEvent(QCloseEvent* event) {
    // After Unload the close is the dialog's own and goes through. Before it, closing the window
    // counts as Exit, which may ask about changes and leave the window open.
    if (m_unloaded) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    ExitBtn_Click();
}

void EditContact::PreviousBtn_Click() {
    CommonWithVemb::Guard(this, "PreviousBtn_Click", [&] { Step(-1); });
}
void EditContact::NextBtn_Click() {
    CommonWithVemb::Guard(this, "NextBtn_Click", [&] { Step(1); });
}

// Moves the recordset by one row, back for a direction below 0 and forward otherwise, and refills
// the same contact object from it. The question comes first because FromRow replaces the contact's
// values and LoadFields the text in the boxes.
void EditContact::Step(int direction) {
    if (AskToSave() == vbCancel) return;
    if (!m_contact || !m_contact->rs()) return;
    DBInterface::Recordset& rs = *m_contact->rs();
    if (direction < 0) {
        // Going back from the first row ends before it, at Bof, and MoveFirst returns to it, so
        // the form shows the same row again. Eof and MoveLast do the same at the other end.
        rs.MovePrevious();
        if (rs.Bof()) rs.MoveFirst();
    } else {
        rs.MoveNext();
        if (rs.Eof()) rs.MoveLast();
    }
    m_contact->FromRow(rs, true);
    LoadFields();
}

void EditContact::DeleteBtn_Click() {
    if (!m_contact) return;
    // Stays false when DeleteContact fails or declines, and the dialog then stays open.
    bool deleted = false;
    CommonWithVemb::Guard(this, "DeleteBtn_Click", [&] { deleted = m_contact->DeleteContact(); });
    if (!deleted) return;
    // An emptied call keeps the deleted contact from being placed or sent anywhere.
    m_contact->SetCallSign(QString());
    Unload();
    accept();
}

void EditContact::HelpBtn_Click() { TovoLoggerCommon::ShowHelpPage(-1); }

void EditContact::Unload() {
    // The buttons and the destructor may both come here for one dialog; the first call does the
    // work.
    if (m_unloaded) return;
    m_unloaded = true;
    SharedCode::SaveWindowPosition(this);
}

void ShowEditContact(Contact& contact, bool save) {
    // The dialog keeps a plain pointer to the contact, which must live until exec returns. Contact
    // and save flag are set before exec because showing the window already loads the fields.
    EditContact dialog(QApplication::activeWindow());
    dialog.SetContact(&contact);
    dialog.SetSaveContact(save);
    dialog.exec();
}
