#pragma once
// "Rotor Setup": the controller type and description of the rotor on each port.

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Setup : public QDialog {
    Q_OBJECT
public:
    explicit Setup(QWidget* parent = nullptr);

    std::array<QLabel*, 16> ComLabel{};
    std::array<QComboBox*, 16> RotorType{};
    std::array<QLineEdit*, 16> Description{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOk_Click();
    void ComLabel_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRotorTypeLists();
    void ApplyRotorSetup();
};
