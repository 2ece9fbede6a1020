#pragma once
// "Spot Comment Dialog": the comment template of the station's own spots, a free text of up
// to 20 characters and chosen fields of the last logged contact written as macros, filled in
// when a spot goes out. The six field choices are remembered for the whole run.

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class ContactFields;

class SpotCommentDialog : public QDialog {
    Q_OBJECT
public:
    // spotCommentText: the cluster window's template; OK writes the new one, Cancel empties it.
    explicit SpotCommentDialog(QString& spotCommentText, QWidget* parent = nullptr);

    static inline const QString kPlaceholder = QStringLiteral("Enter Spot Comment Here");

    QLineEdit* Text1 = nullptr;
    std::array<QCheckBox*, 6> Check{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    // Forgets the remembered choices (a new run).
    static void ResetRemembered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RemovePlaceholder();
    QString& m_text;
};

namespace TovoLoggerCommon {
// The template with the first of each macro (any case) replaced by the contact's field:
// {GRID}, {SECT}, {MODE}, {ZONE} (as a number), {EXCH}, {MISC}, in that order.
QString ExpandSpotComment(const QString& spotTemplate, const ContactFields& contact);
}  // namespace TovoLoggerCommon
