/*
 * Builds a small dialog once, in its constructor: a line about the program, the version text and
 * an OK button that accepts and so closes it.
 */
#include "rotor-program/about_rotor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "rotor-program/rotor_common.h"

AboutRotor::AboutRotor(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutRotor");
    setWindowTitle("About Tovo Rotor");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Tovo Rotor turns antenna rotators for Tovo Logger."));
    lblVersion = new QLabel("Version " + CommonWithVemb::RunTimeVersionDescription());
    // Lets the user select the version with the mouse to copy it.
    lblVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblVersion);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
