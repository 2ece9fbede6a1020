#pragma once
// "Select Contest": lists the logs of a log database file (which need not be the open one),
// shows the contact count of the selected log and reports the chosen log's number through the
// station's SelectedContestNR event. The goals import picks its log with it.

#include <QDialog>
#include <QString>
#include <QVector>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

class ChooseContest : public QDialog {
    Q_OBJECT
public:
    explicit ChooseContest(QWidget* parent = nullptr);
    ~ChooseContest() override;

    // The database file whose logs are listed; set before the dialog is shown.
    QString dbname;

    // Reads the logs of dbname into the grid and selects the first log of the current contest
    // (the first row when there is none). Runs when the dialog is shown.
    void Form_Activate();
    void ContestGrid_RowColChange();
    void cmdOk_Click();
    void cmdCancel_Click();
    // The log number of the grid's current row; none without rows.
    std::optional<int> CurrentContestNr() const;

    QTableWidget* ContestGrid = nullptr;
    QLabel* NumberOfContacts = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QVector<int> m_contestNrs;
    bool m_filling = false;
    bool m_saved = false;
};

namespace DialogCommands {

// Lets the operator choose a log of the database file; the chosen log's number (also raised
// as Station::SelectedContestNR), none when cancelled.
std::optional<int> ChooseContest(const QString& dbname, QWidget* parent = nullptr);

}  // namespace DialogCommands
