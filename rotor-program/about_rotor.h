/*
 * A dialog that leaves its version label open to other code.
 */
#pragma once
// "About Tovo Rotor".

#include <QDialog>

class QLabel;

class AboutRotor : public QDialog {
    Q_OBJECT
public:
    explicit AboutRotor(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;
};
