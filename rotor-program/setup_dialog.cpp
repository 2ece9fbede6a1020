/*
 * Lets the operator choose a controller type and description for each of sixteen ports and puts
 * the choice into effect. The constructor fills the rows from the rotor manager, and nothing
 * changes there until Ok. Ok first checks every row, then reopens the ports, saves the rotors and
 * closes the dialog. Row i of the arrays belongs to Com i+1 and to the manager's Item(i+1).
 */
#include "rotor-program/setup_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/msg_box.h"
#include "rotor-program/rotor.h"
#include "rotor-program/rotor_form.h"
#include "rotor-program/rotor_manager.h"
#include "rotor-program/rotor_module.h"

using namespace RotorModule;

Setup::Setup(QWidget* parent) : QDialog(parent) {
    setObjectName("Setup");
    setWindowTitle("Rotor Setup");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        const size_t k = static_cast<size_t>(i);
        ComLabel[k] = new QLabel(QString("Com%1").arg(i + 1));
        // A label has no click signal, so eventFilter watches for the mouse release.
        ComLabel[k]->installEventFilter(this);
        RotorType[k] = new QComboBox;
        Description[k] = new QLineEdit;
        // Two blocks of eight rows, three columns each: i = 10, Com11, lands in row 2 from column
        // 3.
        const int row = i % 8;
        const int col = (i / 8) * 3;
        grid->addWidget(ComLabel[k], row, col);
        grid->addWidget(RotorType[k], row, col + 1);
        grid->addWidget(Description[k], row, col + 2);
    }
    auto* buttons = RotorModule::OkCancelRow(this, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &Setup::cmdOk_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FillRotorTypeLists();
    if (gRotorManager) {
        for (int i = 0; i < 16; ++i) {
            Rotor* rotor = gRotorManager->Item(i + 1);
            if (!rotor) continue;
            const size_t k = static_cast<size_t>(i);
            // The lists must be filled before this. findData gives -1 for an unknown type, and the
            // first entry is then selected instead of a blank one.
            RotorType[k]->setCurrentIndex(std::max(0, RotorType[k]->findData(rotor->RotorType())));
            Description[k]->setText(rotor->Description());
        }
    }
}

void Setup::FillRotorTypeLists() {
    for (QComboBox* list : RotorType) {
        list->clear();
        // The type code is stored with the entry, so the other methods find types by code and
        // don't depend on list order.
        for (int code = 0; code < kRotorTypeCount; ++code) list->addItem(RotorTypeName(code), code);
    }
}

bool Setup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 16; ++i)
            if (watched == ComLabel[static_cast<size_t>(i)]) {
                ComLabel_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// Clears the row on screen only; the rotor keeps its setup until Ok.
void Setup::ComLabel_Click(int index) {
    const size_t k = static_cast<size_t>(index);
    RotorType[k]->setCurrentIndex(RotorType[k]->findData(kRotorNone));
    Description[k]->clear();
}

void Setup::cmdOk_Click() {
    // All rows are checked before any is applied, so a refused row leaves every rotor untouched
    // and the dialog open.
    for (int i = 0; i < 16; ++i) {
        const size_t k = static_cast<size_t>(i);
        const QString description = Description[k]->text();
        if (RotorType[k]->currentData().toInt() != kRotorNone && description.isEmpty()) {
            MsgBox(QString("Com %1 must have a description").arg(i + 1), vbCritical, "Error in Setup", this);
            return;
        }
        if (description.contains('>') || description.contains('<') || description.contains('&')) {
            MsgBox("Rotor description has illegal character >, < or &", vbCritical, "Error in Setup", this);
            return;
        }
    }
    if (gRotorManager) {
        gRotorManager->SetStartPort(kCommandPort);
        gRotorManager->WriteStartPort(kCommandPort);
    }
    ApplyRotorSetup();
    accept();
}

void Setup::ApplyRotorSetup() {
    if (!gRotorManager) return;
    // The command socket stays closed while ports are reopened, and only the bind at the end
    // restores it, so the loop must not return early.
    if (gRotorForm) gRotorForm->CloseCommandSocket();
    for (int i = 0; i < 16; ++i) {
        const size_t k = static_cast<size_t>(i);
        Rotor* rotor = gRotorManager->Item(i + 1);
        if (!rotor) continue;
        const int type = RotorType[k]->currentData().toInt();
        if (type == kRotorNone) {
            rotor->SetRotorType(kRotorNone);
            rotor->SetDescription(QString());
            rotor->ClosePort();
        } else {
            rotor->SetRotorType(type);
            rotor->SetDescription(Description[k]->text());
            // The port is closed first so that OpenPort starts afresh with the type just set, even
            // when the type is unchanged.
            rotor->ClosePort();
            rotor->OpenPort();
        }
        // Unused ports are saved as well, so that their cleared setup replaces the earlier one.
        rotor->SaveINI();
    }
    if (gRotorForm) gRotorForm->BindCommandSocket();
}
