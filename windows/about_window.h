#pragma once
// The About window: the program's version block, the own call, the station description and
// the dates of the two data files that matter most (the contest's partial-call file and the
// country file). Shown modally from Help > About.

#include <QDialog>
#include <array>

class QLabel;
class QPaintEvent;
class QPushButton;

class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    // Heights of the window in twips: with the Log window loaded, and without it (the lower
    // part, terms and OK button, is cut off).
    static constexpr int kFullHeightTwips = 7320;
    static constexpr int kShortenedByTwips = 2600;

    std::array<QPushButton*, 1> Command1{};  // "&OK"
    std::array<QLabel*, 3> Label1{};         // 1: version block, 2: copyright line (0 unused)
    QLabel* Label2 = nullptr;                // station description and data-file lines
    QLabel* Label3 = nullptr;                // terms of use
    QLabel* Label4 = nullptr;                // own call

    void Form_Load();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void Command1_Click();
};
