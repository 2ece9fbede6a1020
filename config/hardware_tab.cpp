// The configuration dialog's "Hardware" tab: the station's eleven ports as a grid in which the
// operator gives each port its roles (a radio by model, a digital interface, the packet TNC,
// CW and other lines) and opens the per-port dialog, the telnet-cluster node list, and the
// station mode with the SO2R radio assignment. Every edit goes to the dialog's working copy of
// the port manager; only the dialog's OK hands it to the running station.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/configurer.h"
#include "config/configurer_dialog.h"
#include "config/drop_down_combo_box.h"
#include "config/globals.h"
#include "config/radio_models.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "logdb/database.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/globals.h"
#include "radio/cw/cw_timing.h"
#include "radio/tovo_port_manager.h"

namespace {

// "TS-590 - COM3": a radio port as the SO2R menu names it.
QString RadioPortLabel(const TovoPort& port) {
    // PortNumber() counts from 0, so the port numbered 2 is shown as COM3.
    return port.RadioName() + QStringLiteral(" - COM") + QString::number(port.PortNumber() + 1);
}

// What a screen reader says for a port's "Set" button: the port's settings, and what the port
// serves ("Com3 settings, TS-590 radio"), as the button's caption alone says nothing.
QString PortSettingsName(const QString& portName, const TovoPort* port) {
    // The first role that matches wins, so a port with several roles is announced by one of them.
    // A radio port without a model name falls through to the later tests, and a null port ends as
    // "unused".
    QString use;
    if (port && port->IsRadioPort() && !port->RadioName().isEmpty())
        use = port->RadioName() + QStringLiteral(" radio");
    else if (port && port->IsDigitalPort())
        use = QStringLiteral("digital interface");
    else if (port && port->IsPacketPort())
        use = QStringLiteral("packet");
    else if (port && port->IsOtherPort())
        use = QStringLiteral("CW/other");
    else
        use = QStringLiteral("unused");
    return portName + QStringLiteral(" settings, ") + use;
}

}  // namespace

// Creates the widgets and connects them but puts no port data in them: FillRadioLists supplies the
// models and LoadPortControls the state of the ports. The row index captured by each connection is
// what the click handlers later turn into a port with item(row + 1).
QWidget* Configurer::BuildHardwareTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    auto* header = new QLabel(
        QStringLiteral("  Port              Radio                Digital    Packet  CW/Other Details"), page);
    grid->addWidget(header, 0, 0, 1, 7);
    for (int i = 0; i < kRows; ++i) {
        const int row = i + 1;
        // With i - 7, row 8 becomes LPT1 and row 10 LPT3. EnableControls builds the same names
        // from k - kComRows + 1, and the two agree only while kComRows is 8.
        const QString name = i < kComRows ? QStringLiteral("Com%1").arg(i + 1) : QStringLiteral("LPT%1").arg(i - 7);
        auto* portLabel = new QLabel(name, page);
        portLabel->setObjectName(QStringLiteral("PortLabel_%1").arg(i));
        grid->addWidget(portLabel, row, 0);
        // LPT rows get no radio list, digital box or packet box, so code that walks all rows has
        // to check the row against kComRows before it touches one of these.
        if (i < kComRows) {
            RadioCombo[i] = new QComboBox(page);
            RadioCombo[i]->setObjectName(QStringLiteral("RadioCombo_%1").arg(i));
            RadioCombo[i]->setMaxVisibleItems(20);
            DigitalPort[i] = new QCheckBox(page);
            DigitalPort[i]->setObjectName(QStringLiteral("Digital_%1").arg(i));
            Packet[i] = new QCheckBox(page);
            Packet[i]->setObjectName(QStringLiteral("Packet_%1").arg(i));
            // A screen reader names each box by its port and its column's heading.
            RadioCombo[i]->setAccessibleName(name + QStringLiteral(" radio"));
            DigitalPort[i]->setAccessibleName(name + QStringLiteral(" digital"));
            Packet[i]->setAccessibleName(name + QStringLiteral(" packet"));
            // A list's own name is what it shows ("None" on every unused port): a screen reader
            // names it by the label it belongs to, the port's, which says what is picked there.
            portLabel->setBuddy(RadioCombo[i]);
            portLabel->setAccessibleName(name + QStringLiteral(" radio model"));
            grid->addWidget(RadioCombo[i], row, 1);
            grid->addWidget(DigitalPort[i], row, 2);
            grid->addWidget(Packet[i], row, 3);
            // This signal also fires when code changes the selection, and RadioCombo_Click does
            // not test m_isLoading, so a selection made by LoadPortControls runs the handler too.
            connect(RadioCombo[i], &QComboBox::currentIndexChanged, this, [this, i] { RadioCombo_Click(i); });
            // toggled is emitted for setChecked() as well as for the operator's click, which is
            // why the check box handlers return early while m_isLoading is set.
            connect(DigitalPort[i], &QCheckBox::toggled, this, [this, i] { Digital_Click(i); });
            connect(Packet[i], &QCheckBox::toggled, this, [this, i] { Packet_Click(i); });
        }
        Other[i] = new QCheckBox(page);
        Other[i]->setObjectName(QStringLiteral("Other_%1").arg(i));
        Other[i]->setAccessibleName(name + QStringLiteral(" CW/other"));
        Adv[i] = new QPushButton(QStringLiteral("Set"), page);
        Adv[i]->setObjectName(QStringLiteral("Adv_%1").arg(i));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // open a port's settings.
        Adv[i]->setAutoDefault(false);
        // No port is known yet, so the name starts as "Com1 settings, unused"; EnableControls
        // replaces it once there is a working copy.
        Adv[i]->setAccessibleName(PortSettingsName(name, nullptr));
        Description[i] = new QLabel(page);
        Description[i]->setObjectName(QStringLiteral("Description_%1").arg(i));
        grid->addWidget(Other[i], row, 4);
        grid->addWidget(Adv[i], row, 5);
        grid->addWidget(Description[i], row, 6);
        connect(Other[i], &QCheckBox::toggled, this, [this, i] { Other_Click(i); });
        connect(Adv[i], &QPushButton::clicked, this, [this, i] { Adv_Click(i); });
    }
    grid->setColumnStretch(6, 1);
    layout->addLayout(grid);

    auto* lower = new QHBoxLayout;
    auto* cluster = new QGroupBox(QStringLiteral("Telnet Cluster"), page);
    auto* clusterRow = new QHBoxLayout(cluster);
    TelnetCombo = new QComboBox(cluster);
    TelnetCombo->setObjectName(QStringLiteral("TelnetCombo"));
    EditTelnetList = new QPushButton(QStringLiteral("Edit"), cluster);
    EditTelnetList->setObjectName(QStringLiteral("EditTelnetList"));
    EditTelnetList->setAutoDefault(false);
    clusterRow->addWidget(TelnetCombo, 1);
    clusterRow->addWidget(EditTelnetList);
    connect(EditTelnetList, &QPushButton::clicked, this, &Configurer::EditTelnetList_Click);
    lower->addWidget(cluster, 1);

    auto* mode = new QGroupBox(QStringLiteral("Station Mode"), page);
    auto* modeRow = new QHBoxLayout(mode);
    const char* captions[] = {"SO2V", "SO2R", "SO1V"};
    for (int i = 0; i < 3; ++i) {
        so2r[i] = new QRadioButton(QString::fromLatin1(captions[i]), mode);
        so2r[i]->setObjectName(QStringLiteral("so2r_%1").arg(i));
        so2r[i]->installEventFilter(this);
        modeRow->addWidget(so2r[i]);
        // Changing the mode toggles two buttons, the one left and the one chosen, so this runs
        // twice; that is harmless because EnableControls only recomputes state. During loading it
        // is skipped, as LoadPortControls makes that call itself at the end.
        connect(so2r[i], &QRadioButton::toggled, this, [this] {
            if (!m_isLoading) EnableControls();
        });
    }
    so2r[0]->setToolTip(QStringLiteral("Choose SO2V (Single op, 2 vfos) if you do not have a second radio set up for SO2R."));
    so2r[1]->setToolTip(QStringLiteral("Choose SO2R (Single op, 2 radio) if you have a second computer-controlled or "
                                       "manual radio and are set up for SO2R operation."));
    lower->addWidget(mode);
    layout->addLayout(lower);
    layout->addStretch();

    mnu_SO2R = new QMenu(QStringLiteral("SO2R"), this);
    mnu_SO2R->setObjectName(QStringLiteral("mnu_SO2R"));
    // triggered is emitted when the operator picks an entry but not by setChecked(), so
    // mnu_SO2R_Click can set the check marks without calling itself again.
    auto item = [this](const char* name, const char* caption) {
        QAction* a = mnu_SO2R->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { mnu_SO2R_Click(a); });
        return a;
    };
    mnu_SO2RManualManual = item("mnu_SO2RManualManual", "SO2R - Left Manual, Right Manual");
    mnu_SO2R->addSeparator();
    // The radio makes in these four captions are only initial text; SetUpSO2RMenu puts in the
    // model and COM number as soon as there is a radio port.
    mnu_SO2RLeftManualRightAuto = item("mnu_SO2RLeftManualRightAuto", "SO2R - Left Manual, Right Kenwood");
    mnu_SO2RLeftAutoRightManual = item("mnu_SO2RLeftAutoRightManual", "SO2R - Left Kenwood, Right Manual");
    mnu_SO2R->addSeparator();
    mnu_SO2RLeftAuto1RightAuto2 = item("mnu_SO2RLeftAuto1RightAuto2", "SO2R - Left Kenwood, Right Yaesu");
    mnu_SO2RLeftAuto2RightAuto1 = item("mnu_SO2RLeftAuto2RightAuto1", "SO2R - Left Yaesu, Right Kenwood");
    return page;
}

// ---------------------------------------------------------------- grid

void Configurer::FillRadioLists() {
    for (QComboBox* list : RadioCombo) {
        // Clearing the list and adding its first item both change the current index. Without the
        // blocker RadioCombo_Click would run and write the first model into the working copy's
        // port.
        const QSignalBlocker quiet(list);
        list->clear();
        // The model's code travels as item data beside its name: LoadPortControls searches by the
        // code, and RadioCombo_Click stores both in the port.
        for (const RadioModel& model : RadioModels()) list->addItem(QString::fromLatin1(model.name), model.code);
        // Qt selects the first item added to an empty list. Going back to -1 leaves nothing
        // chosen, so a later selection of any entry, even entry 0, counts as a change and emits
        // the signal.
        list->setCurrentIndex(-1);
    }
}

// Shows the manager's ports in the grid, the first port in row 0 and so on. The click handlers
// find their port with item(row + 1), so the order of iteration has to match that numbering.
// m_isLoading is set first because the check box handlers flip the port's flags and would
// otherwise undo the roles being shown.
void Configurer::LoadPortControls(TovoPortManager& manager) {
    m_isLoading = true;
    int k = 0;
    for (const auto& port : manager) {
        if (k >= kRows) break;
        if (port->IsComport() && k < kComRows) {
            // The last entry of the port's model; a model not in the table leaves the list as it is.
            int found = -1;
            for (int e = 0; e < RadioCombo[k]->count(); ++e)
                if (RadioCombo[k]->itemData(e).toInt() == port->RadioType()) found = e;
            // If this changes the index, RadioCombo_Click runs at once despite m_isLoading: it
            // writes the code and the table's name to the working copy's port and, for any entry
            // but 0, clears its Winkey and SO2R controller marks.
            if (found >= 0) RadioCombo[k]->setCurrentIndex(found);
            DigitalPort[k]->setChecked(port->IsDigitalPort());
            Packet[k]->setChecked(port->IsPacketPort());
        }
        Other[k]->setChecked(port->IsOtherPort());
        ++k;
    }
    // Exactly one of the three conditions is true, with gSO1V taking precedence: if both flags are
    // set, the values are false, false, true. The buttons exclude each other, so checking the
    // right one also releases the former one.
    so2r[0]->setChecked(!gSO2R && !gSO1V);
    so2r[1]->setChecked(gSO2R && !gSO1V);
    so2r[2]->setChecked(gSO1V);
    for (QRadioButton* b : so2r) b->setEnabled(true);
    EnableControls();
    m_isLoading = false;
}

// Brings the enabled states, descriptions and spoken names into line with the working copy. It
// reads the roles from the ports, not from the boxes, so handlers must change the port first and
// call this afterwards. It changes neither a port nor a selection, so it can be called repeatedly.
void Configurer::EnableControls() {
    // The second radio's reverse-CW box means something only with two radios.
    RevCWModeRadio2->setVisible(so2r[1]->isChecked());
    // With one VFO there is no radio 2 to put in a mode.
    RadioModeCombo3->setEnabled(!so2r[2]->isChecked());
    RadioModeCombo4->setEnabled(!so2r[2]->isChecked());
    if (!m_working) return;
    // The limits below depend on totals over all ports, so these are taken before the first row is
    // handled.
    const int radios = m_working->RadioCount();
    const int digitals = m_working->DigitalCount();
    const int packets = m_working->PacketCount();
    int k = 0;
    for (const auto& port : *m_working) {
        if (k >= kRows) break;
        if (port->IsComport() && k < kComRows) {
            const bool radio = port->IsRadioPort();
            const bool digital = port->IsDigitalPort();
            const bool packet = port->IsPacketPort();
            // Two radios, two digital interfaces (one in SO1V) and one packet port at most.
            RadioCombo[k]->setEnabled(!(digital || packet) && !(radios > 1 && !radio));
            // A port that already has the role stays enabled so that it can be given up. With two
            // digital ports, both keep their boxes enabled and a third port's is disabled; with
            // gSO1V set, one digital port is enough to disable the others.
            DigitalPort[k]->setEnabled(!(radio || packet) && !((digitals > 1 || (digitals == 1 && gSO1V)) && !digital));
            Packet[k]->setEnabled(!(radio || digital) && !(packets > 0 && !packet));
            Adv[k]->setToolTip(port->Description());
        }
        Adv[k]->setAccessibleName(PortSettingsName(k < kComRows ? QStringLiteral("Com%1").arg(k + 1)
                                                                : QStringLiteral("LPT%1").arg(k - kComRows + 1),
                                                   port.get()));
        Description[k]->setText(port->ShortDescription());
        // A port without an active role has nothing to set, so its button stays disabled until a
        // role is given.
        Adv[k]->setEnabled(port->IsActivePort());
        ++k;
    }
}

// Without a working copy the answer is true, the same as for a station with no radio port.
bool Configurer::NoRadioPorts() const {
    if (!m_working) return true;
    for (const auto& port : *m_working)
        if (port->IsRadioPort()) return false;
    return true;
}

// Association number 0 counts as no digital window. One such digital port is enough for true;
// without a working copy the answer is false.
bool Configurer::HasUnassignedDigitalPort() const {
    if (!m_working) return false;
    for (const auto& port : *m_working)
        if (port->IsDigitalPort() && port->AssociatedDigWndNr() == 0) return true;
    return false;
}

void Configurer::RadioCombo_Click(int row) {
    TovoPort* port = m_working ? m_working->item(row + 1) : nullptr;
    const int entry = RadioCombo[row]->currentIndex();
    // The index is -1 when nothing is selected, and there is then no item to read a code or name
    // from.
    if (!port || entry < 0) return;
    port->SetRadioType(RadioCombo[row]->itemData(entry).toInt());
    port->SetRadioName(RadioCombo[row]->itemText(entry));
    // Entry 0 is treated as no radio and leaves the Winkey and controller marks alone, so the
    // table's first model has to remain the one that means none.
    if (entry != 0) {
        // A radio port is neither a Winkey nor an SO2R controller port.
        port->SetIsWinKey(false);
        port->SetIsMK2RPort(false);
    }
    EnableControls();
}

void Configurer::Digital_Click(int row) {
    TovoPort* port = m_working ? m_working->item(row + 1) : nullptr;
    if (m_isLoading || !port) return;
    // The flag is flipped, not copied from the box. That works because toggled comes once per
    // change and LoadPortControls started box and flag from the same value; a change of the flag
    // elsewhere must keep the box in step.
    port->SetIsDigitalPort(!port->IsDigitalPort());
    if (port->IsDigitalPort()) {
        port->SetIsWinKey(false);
        port->SetIsMK2RPort(false);
    }
    EnableControls();
}

void Configurer::Packet_Click(int row) {
    TovoPort* port = m_working ? m_working->item(row + 1) : nullptr;
    if (m_isLoading || !port) return;
    // Flipped in the same way as the digital flag, and so equally dependent on the box and the
    // port starting out equal.
    port->SetIsPacketPort(!port->IsPacketPort());
    EnableControls();
}

void Configurer::Other_Click(int row) {
    TovoPort* port = m_working ? m_working->item(row + 1) : nullptr;
    if (m_isLoading || !port) return;
    port->SetIsOtherPort(!port->IsOtherPort());
    // Taking the role on loads its defaults, while giving it up also drops the Winkey and SO2R
    // controller marks, which belong to this role.
    if (port->IsOtherPort()) {
        port->SetOtherDefaults();
    } else {
        port->SetIsWinKey(false);
        port->SetIsMK2RPort(false);
    }
    EnableControls();
    // Port numbers above 7 are the LPT rows. An address already set is kept; only 0 is replaced.
    // Port 8 asks for the base address of port 9, counted from 1, and the address stays 0 if none
    // is found.
    if (port->PortNumber() > 7 && port->IsOtherPort() && port->PortAddress() == 0)
        port->SetPortAddress(CW::PortBaseAddress(port->PortNumber() + 1).value_or(0));
}

// Opens the per-port dialog on the working copy's own port, not on a copy of it. The port, the
// manager and gConfigSO2R are set before Initialize() so that they are in place when the dialog
// prepares itself.
void Configurer::Adv_Click(int row) {
    TovoPort* port = m_working ? m_working->item(row + 1) : nullptr;
    if (!port) return;
    ConfigurerDialog dialog(this);
    dialog.port = port;
    dialog.Ports = m_working;
    gConfigSO2R = so2r[1]->isChecked();
    dialog.Initialize();
    dialog.exec();
    // Runs however the dialog was closed, as the result of exec() is not looked at. EnableControls
    // comes after it so that the row shows the port as cleaned up.
    m_working->CleanUp(*port);
    EnableControls();
}

// ---------------------------------------------------------------- telnet cluster list

void Configurer::FillTelnetList() {
    // The list is rebuilt on each call. Without a log database it stays empty, and the search
    // below then selects nothing.
    TelnetCombo->clear();
    if (DBInterface::gLogDatabase) {
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select Abbreviation from Lookup where Type = 'NODE' order by Abbreviation"));
        for (; !rs.Eof(); rs.MoveNext()) TelnetCombo->addItem(rs.Field(0).toString());
    }
    // The stored node is found among the list's own rows, never by a query made of it.
    const QString node = CommonWithVemb::GetSetting(QStringLiteral("Telnet Port"), QStringLiteral("Local node"));
    // MatchFixedString ignores case. A node that is no longer in the list gives -1, which leaves
    // the list without a selection.
    TelnetCombo->setCurrentIndex(TelnetCombo->findText(node, Qt::MatchFixedString));
}

void Configurer::GetTelnetSettings() { FillTelnetList(); }

void Configurer::EditTelnetList_Click() {
    TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Change Telnet Cluster List"), QStringLiteral("NODE"),
                                          QStringLiteral("Display Name"), QStringLiteral("IP Address or DNS Name"),
                                          QString(), false, this);
    // The edit may have added, renamed or removed nodes. The refill selects the stored node again,
    // so a choice made in the list but not yet stored is not kept.
    FillTelnetList();
    if (gStation) gStation->RaiseLookupChanged();
}

// ---------------------------------------------------------------- station mode

void Configurer::SetUpSO2RMenu() {
    // Offers only the arrangements that suit the number of radio ports: manual on both sides for
    // none, one side manual for one, both sides automatic for two. Each branch ends in
    // mnu_SO2R_Click, so preparing the menu also writes radio numbers to the ports.
    QAction* items[] = {mnu_SO2RManualManual, mnu_SO2RLeftManualRightAuto, mnu_SO2RLeftAutoRightManual,
                        mnu_SO2RLeftAuto1RightAuto2, mnu_SO2RLeftAuto2RightAuto1};
    for (QAction* a : items) a->setEnabled(false);
    TovoPort* first = m_working ? m_working->RadioPortNumber(1) : nullptr;
    TovoPort* second = m_working ? m_working->RadioPortNumber(2) : nullptr;
    if (!first) {
        mnu_SO2RManualManual->setEnabled(true);
        mnu_SO2R_Click(mnu_SO2RManualManual);
        return;
    }
    const QString p1 = RadioPortLabel(*first);
    if (!second) {
        mnu_SO2RManualManual->setChecked(false);
        mnu_SO2RLeftManualRightAuto->setEnabled(true);
        mnu_SO2RLeftAutoRightManual->setEnabled(true);
        mnu_SO2RLeftManualRightAuto->setText(QStringLiteral("SO2R - Left Manual, Right ") + p1);
        mnu_SO2RLeftAutoRightManual->setText(QStringLiteral("SO2R - Left ") + p1 + QStringLiteral(", Right Manual"));
        mnu_SO2RLeftAuto1RightAuto2->setText(QStringLiteral("SO2R - Left ") + p1 + QStringLiteral(", Right N/A"));
        mnu_SO2RLeftAuto2RightAuto1->setText(QStringLiteral("SO2R - Left N/A, Right ") + p1);
        // Only number 1 puts the radio on the left. Any other value, such as 0 on a port not yet
        // assigned, selects the right side, and the click then stores 2 in the port.
        mnu_SO2R_Click(first->AssociatedRadioNr() == 1 ? mnu_SO2RLeftAutoRightManual : mnu_SO2RLeftManualRightAuto);
        mnu_SO2RLeftAuto1RightAuto2->setChecked(false);
        mnu_SO2RLeftAuto2RightAuto1->setChecked(false);
        return;
    }
    const QString p2 = RadioPortLabel(*second);
    mnu_SO2RLeftAuto1RightAuto2->setEnabled(true);
    mnu_SO2RLeftAuto2RightAuto1->setEnabled(true);
    mnu_SO2RLeftManualRightAuto->setText(QStringLiteral("SO2R - Left Manual, Right ") + p1);
    mnu_SO2RLeftAutoRightManual->setText(QStringLiteral("SO2R - Left ") + p1 + QStringLiteral(", Right Manual"));
    mnu_SO2RLeftAuto1RightAuto2->setText(QStringLiteral("SO2R - Left ") + p1 + QStringLiteral(", Right ") + p2);
    mnu_SO2RLeftAuto2RightAuto1->setText(QStringLiteral("SO2R - Left ") + p2 + QStringLiteral(", Right ") + p1);
    for (QAction* a : {mnu_SO2RManualManual, mnu_SO2RLeftManualRightAuto, mnu_SO2RLeftAutoRightManual})
        a->setChecked(false);
    // The first port alone decides. If it is a TS-590 on COM3 with radio number 2, the entry
    // ending in "Right TS-590 - COM3" is chosen, and the second port is given number 1 whatever it
    // had before.
    mnu_SO2R_Click(first->AssociatedRadioNr() == 1 ? mnu_SO2RLeftAuto1RightAuto2 : mnu_SO2RLeftAuto2RightAuto1);
}

// Radio number 1 is the left radio and 2 the right. The entry with both sides manual matches no
// branch, so it moves the check mark but leaves the ports' numbers unchanged.
void Configurer::mnu_SO2R_Click(QAction* item) {
    TovoPort* first = m_working ? m_working->RadioPortNumber(1) : nullptr;
    TovoPort* second = m_working ? m_working->RadioPortNumber(2) : nullptr;
    auto assign = [](TovoPort* port, int radioNr) {
        if (port) port->SetAssociatedRadioNr(radioNr);
    };
    if (item == mnu_SO2RLeftManualRightAuto) {
        assign(first, 2);
    } else if (item == mnu_SO2RLeftAutoRightManual) {
        assign(first, 1);
    } else if (item == mnu_SO2RLeftAuto1RightAuto2) {
        assign(first, 1);
        assign(second, 2);
    } else if (item == mnu_SO2RLeftAuto2RightAuto1) {
        assign(first, 2);
        assign(second, 1);
    }
    // The actions are in no exclusive group, so this loop keeps a single one checked. It also
    // restores the mark when the operator picks the checked entry again, which Qt has just
    // switched off. Separators are not checkable and are passed over.
    for (QAction* a : mnu_SO2R->actions())
        if (a->isCheckable()) a->setChecked(a == item);
    EnableControls();
}

// The menu is set up first for every mode, since that refreshes its captions and enabled entries
// from the present ports.
void Configurer::so2r_MouseDown(int index) {
    SetUpSO2RMenu();
    if (index == 1) {
        // popup() returns at once, so the rest of this method runs while the menu is still open;
        // the operator's choice arrives later through mnu_SO2R_Click.
        if (so2r[1]->isEnabled()) mnu_SO2R->popup(QCursor::pos());
    } else {
        // Outside SO2R the first radio port is radio 1. This has to follow SetUpSO2RMenu, which
        // may just have given a single radio port number 2 and checked an entry.
        if (TovoPort* first = m_working ? m_working->RadioPortNumber(1) : nullptr) first->SetAssociatedRadioNr(1);
        for (QAction* a : mnu_SO2R->actions()) a->setChecked(false);
    }
    EnableControls();
}
