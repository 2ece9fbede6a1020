/*
 * Lets the user edit the two Prosistel C settings in a modal dialog. The constructor fills the
 * widgets from the shared RotorModule values, and OK copies them back, writes both to the settings
 * file and closes the dialog. Rotor reads the same values when it builds a turn and when it
 * converts a reply.
 */
#include "rotor-program/pro_c_config.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "rotor-program/rotor_module.h"

using namespace RotorModule;

namespace {

// The delay box takes a decimal comma, so the delay is shown and stored with one.
QString CommaText(double value) { return FormatNumber(value).replace('.', ','); }

}  // namespace

proCconfig::proCconfig(QWidget* parent) : QDialog(parent) {
    setObjectName("proCconfig");
    setWindowTitle("Prosistel C config");
    setModal(true);

    auto* hardware = new QGroupBox("Hardware Config");
    optNorth = new QRadioButton("North Stop");
    optSouth = new QRadioButton("South Stop");
    auto* h = new QVBoxLayout(hardware);
    h->addWidget(optNorth);
    h->addWidget(optSouth);

    auto* delay = new QGroupBox("Characters delay");
    txtDelay = new QLineEdit("0,2");
    txtDelay->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9,]*"), txtDelay));
    auto* d = new QHBoxLayout(delay);
    d->addWidget(txtDelay);
    d->addWidget(new QLabel("seconds"));

    auto* buttons = RotorModule::OkCancelRow(this, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &proCconfig::cmdOk_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hardware);
    layout->addWidget(delay);
    layout->addLayout(buttons);

    // Replaces the "0,2" set above with the current delay. Any stop value other than "N" selects
    // South.
    txtDelay->setText(CommaText(ProsistelCDelay));
    (ProsistelCStop == "N" ? optNorth : optSouth)->setChecked(true);
}

void proCconfig::cmdOk_Click() {
    ProsistelCDelay = Val(txtDelay->text());
    // Radio buttons in one group box exclude each other, so testing South alone settles the
    // choice.
    ProsistelCStop = optSouth->isChecked() ? "S" : "N";
    WriteIni("ProsisCconfig", "reTard", CommaText(ProsistelCDelay));
    WriteIni("ProsisCconfig", "Ns", ProsistelCStop);
    accept();
}
