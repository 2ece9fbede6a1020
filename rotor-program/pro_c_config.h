#pragma once
// "Prosistel C config": where the controller's stop is and the pause after each digit.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class proCconfig : public QDialog {
    Q_OBJECT
public:
    explicit proCconfig(QWidget* parent = nullptr);

    QRadioButton* optNorth = nullptr;
    QRadioButton* optSouth = nullptr;
    QLineEdit* txtDelay = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOk_Click();
};
