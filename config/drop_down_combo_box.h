#pragma once
// A drop-down list that tells its owner when it is about to open, so the owner can fill it
// with what is offered at that moment.

#include <QComboBox>

class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        emit DropDown();
        QComboBox::showPopup();
    }

signals:
    void DropDown();
};
