#pragma once
// The Edit Contact dialog: every field of one logged contact in a box, checked and written
// back to its row. Opened modally on a row of the log (the dialog can then step to the rows
// before and after it) or on a contact alone. A saved edit is sent to the other computers
// at once, so that every edit saved while stepping reaches them.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class Contact;
class QCheckBox;
class QLineEdit;
class QPushButton;

class EditContact : public QDialog {
    Q_OBJECT
public:
    explicit EditContact(QWidget* parent = nullptr);
    ~EditContact() override;

    // The contact being edited (its rs() is the recordset it came from, when any).
    ::Contact* Contact() const { return m_contact; }
    void SetContact(::Contact* contact) { m_contact = contact; }
    // Saved edits go to the other computers.
    bool SaveContact() const { return m_saveContact; }
    void SetSaveContact(bool save) { m_saveContact = save; }
    // A box was changed since the fields were loaded.
    bool IsChanged() const { return m_changed; }

    // The only modes Update accepts (compared with case).
    static const QStringList& ModeList();

    // ---- controls (design names) ----
    QLineEdit* CallSign = nullptr;
    QLineEdit* Timestamp = nullptr;
    QLineEdit* Freq = nullptr;
    QLineEdit* QSXFreq = nullptr;
    QLineEdit* Mode = nullptr;
    QLineEdit* ContestName = nullptr;
    QLineEdit* SNT = nullptr;
    QLineEdit* RCV = nullptr;
    QLineEdit* CountryPrefix = nullptr;
    QLineEdit* StationPrefix = nullptr;
    QLineEdit* NameBox = nullptr;
    QLineEdit* QTH = nullptr;
    QLineEdit* Comment = nullptr;
    QLineEdit* NR = nullptr;
    QLineEdit* SentNR = nullptr;
    QLineEdit* Points = nullptr;
    QLineEdit* Power = nullptr;
    QLineEdit* ZN = nullptr;
    QLineEdit* Sect = nullptr;
    QLineEdit* Band = nullptr;
    QLineEdit* CK = nullptr;
    QLineEdit* Prec = nullptr;
    QLineEdit* WPXPrefix = nullptr;
    QLineEdit* Exchange1 = nullptr;
    QLineEdit* Run1Run2 = nullptr;
    QLineEdit* RadioNR = nullptr;
    QLineEdit* GridSquare = nullptr;
    QLineEdit* Operator = nullptr;
    QLineEdit* Misc = nullptr;
    QLineEdit* RoverLocation = nullptr;
    QLineEdit* RadioInterfaced = nullptr;
    QCheckBox* IsMultiplier1 = nullptr;
    QCheckBox* IsMultiplier2 = nullptr;
    QCheckBox* IsMultiplier3 = nullptr;
    QPushButton* UpdateBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* PreviousBtn = nullptr;
    QPushButton* NextBtn = nullptr;

    void UpdateBtn_Click();
    void ExitBtn_Click();
    void PreviousBtn_Click();
    void NextBtn_Click();
    void DeleteBtn_Click();
    void HelpBtn_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is Exit.
    void reject() override;

private:
    enum class Keys { Any, Upper, Digits, Frequency, Call, Precedence };
    QLineEdit* AddBox(const char* name, Keys keys, int maxLength, bool marks = true);
    void LoadFields();
    // False when nothing was saved (the networked refusal). Throws on errors.
    bool SaveFields();
    int AskToSave();
    // Update's checks of frequency, mode, grid and numbers; false after the message.
    bool CheckFields();
    QString FieldLengthError() const;
    void ShowInvalid(const QString& what);
    void Step(int direction);
    void Unload();

    ::Contact* m_contact = nullptr;
    bool m_saveContact = false;
    bool m_changed = false;
    bool m_unloaded = false;
    QDateTime m_oldTimestamp;
    QString m_loadedTimestampText;
    QVector<QPair<QLineEdit*, Keys>> m_keys;
};

// Opens the dialog modally on the contact and returns when it closes. save: a saved edit
// goes to the other computers.
void ShowEditContact(Contact& contact, bool save);
