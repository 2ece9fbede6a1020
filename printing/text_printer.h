#pragma once
// Printing text the old way: a page measured in twips, a current position, print zones and
// lines. Qt's print support stays inside this library, so the rest of the program keeps the
// common set of Qt modules.
//
// Under test (message boxes recorded) no printer dialog is shown: a queued answer says how
// many copies to print and which PDF file stands in for the printer, or that the operator
// cancelled.

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace Printing {

// The operator's choice in the printer dialog.
struct PrinterChoice {
    int copies = 1;
    QString outputFile;  // a file chosen in the dialog ("Print to file"); empty for a printer
};

class TextPrinter {
public:
    TextPrinter();
    ~TextPrinter();
    TextPrinter(const TextPrinter&) = delete;
    TextPrinter& operator=(const TextPrinter&) = delete;

    // Shows the printer dialog; nothing when cancelled.
    std::optional<PrinterChoice> ShowPrinterDialog(QWidget* parent = nullptr);

    void SetFont(const QFont& font);

    // The printable width of the page and the printed width of a text, in twips.
    int ScaleWidth() const;
    int TextWidth(const QString& text) const;

    int CurrentX() const { return m_x; }
    void SetCurrentX(int twips) { m_x = twips; }

    // Prints at the current position on the current line and moves past the text.
    void Print(const QString& text);
    // Moves to the start of the next print zone of the line (zones of 14 characters).
    void NextZone();
    // Ends the line; a line below the page's end starts a new page.
    void NewLine();

    // Finishes the job; false (with Error()) when the printer refused it.
    bool EndDoc();
    // Drops the job: nothing is printed.
    void KillDoc();
    QString Error() const { return m_error; }

private:
    bool EnsureStarted();
    double DevicePerTwip() const;

    struct Device;
    std::unique_ptr<Device> m_device;
    QFont m_font;
    int m_x = 0;
    int m_y = 0;
    bool m_started = false;
    QString m_error;
};

// Test side: the next printer dialog is answered with copies printed into pdfPath, or
// cancelled when copies is 0.
void QueuePrinterAnswer(int copies, const QString& pdfPath = {});
void ClearPrinterAnswers();

}  // namespace Printing
