/*
 * Turns text placed in twips into painter calls on one QPrinter job. The position is kept in twips
 * and scaled to device pixels only when drawing, so callers need not know the printer's
 * resolution. The job opens at the first Print, NewLine or EndDoc, so the dialog has to be
 * answered before any of these. One started flag covers the object's whole life: after a failed
 * start, EndDoc or KillDoc, further printing does nothing.
 */
#include "printing/text_printer.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <deque>
#include <utility>

#include "platform/active_window.h"
#include "platform/msg_box.h"

namespace Printing {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kPrintZoneColumns = 14;

std::deque<std::pair<int, QString>>& Answers() {
    static std::deque<std::pair<int, QString>> answers;
    return answers;
}

}  // namespace

// The painter is declared after the printer so that it is destroyed first, while the device it
// paints on still exists.
struct TextPrinter::Device {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
};

TextPrinter::TextPrinter() : m_device(std::make_unique<Device>()) {}

TextPrinter::~TextPrinter() {
    // A job neither ended nor killed is finished here, not dropped: what was drawn so far goes
    // out.
    if (m_device->painter.isActive()) m_device->painter.end();
}

std::optional<PrinterChoice> TextPrinter::ShowPrinterDialog(QWidget* parent) {
    QPrinter& printer = m_device->printer;
    if (Platform::MsgBoxRecorder::IsRecording()) {
        if (Answers().empty()) return std::nullopt;
        auto [copies, path] = Answers().front();
        Answers().pop_front();
        if (copies <= 0) return std::nullopt;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The printer itself makes a single copy; the number asked for is only handed back, for
        // the caller to repeat the text.
        printer.setCopyCount(1);
        return PrinterChoice{copies, path};
    }
    const Platform::KeepActiveWindow keep;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The copies are printed one after the other into the one job.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    return PrinterChoice{copies, printer.outputFileName()};
}

void TextPrinter::SetFont(const QFont& font) {
    m_font = font;
    if (m_device->painter.isActive()) m_device->painter.setFont(m_font);
}

double TextPrinter::DevicePerTwip() const {
    // At 600 dots per inch this is 600 / 1440, about 0.417 device pixels per twip.
    return double(m_device->printer.resolution()) / kTwipsPerInch;
}

int TextPrinter::ScaleWidth() const {
    return int(m_device->printer.pageLayout().paintRectPixels(m_device->printer.resolution()).width() /
               DevicePerTwip());
}

int TextPrinter::TextWidth(const QString& text) const {
    // Measured against the printer, not the screen, so the width matches what Print draws.
    const QFontMetricsF metrics(m_font, &m_device->printer);
    return int(metrics.horizontalAdvance(text) / DevicePerTwip() + 0.5);
}

bool TextPrinter::EnsureStarted() {
    // On later calls an inactive painter means the start failed or the job is over; it is not
    // begun again.
    if (m_started) return m_device->painter.isActive();
    m_started = true;
    if (!m_device->painter.begin(&m_device->printer)) {
        const QString file = m_device->printer.outputFileName();
        m_error = file.isEmpty() ? QStringLiteral("The printer could not be opened.")
                                 : QStringLiteral("The print file ") + file + QStringLiteral(" could not be written.");
        return false;
    }
    m_device->painter.setFont(m_font);
    m_y = 0;
    return true;
}

void TextPrinter::Print(const QString& text) {
    if (!EnsureStarted()) return;
    QPainter& p = m_device->painter;
    const QFontMetricsF metrics(m_font, &m_device->printer);
    const double scale = DevicePerTwip();
    // drawText takes the baseline, so the ascent is added to make m_y the top of the line.
    p.drawText(QPointF(m_x * scale, m_y * scale + metrics.ascent()), text);
    m_x += TextWidth(text);
}

void TextPrinter::NextZone() {
    const QFontMetricsF metrics(m_font, &m_device->printer);
    const int zone = std::max(1, int(metrics.averageCharWidth() * kPrintZoneColumns / DevicePerTwip() + 0.5));
    // A position already on a zone's start moves a full zone on: with zones of 1400 twips, 1399
    // goes to 1400 but 1400 goes to 2800.
    m_x = (m_x / zone + 1) * zone;
}

void TextPrinter::NewLine() {
    if (!EnsureStarted()) return;
    const QFontMetricsF metrics(m_font, &m_device->printer);
    const double scale = DevicePerTwip();
    m_x = 0;
    m_y += int(metrics.lineSpacing() / scale + 0.5);
    const double pageHeight = m_device->printer.pageLayout().paintRectPixels(m_device->printer.resolution()).height();
    // The whole height of the coming line must fit, not just its top.
    if ((m_y * scale + metrics.lineSpacing()) > pageHeight) {
        m_device->printer.newPage();
        m_y = 0;
    }
}

bool TextPrinter::EndDoc() {
    // With nothing printed yet this still opens the job, so an empty document is produced.
    if (!EnsureStarted()) return false;
    if (!m_device->painter.end()) {
        m_error = QStringLiteral("The print job could not be finished.");
        return false;
    }
    return true;
}

void TextPrinter::KillDoc() {
    if (m_device->painter.isActive()) {
        m_device->printer.abort();
        m_device->painter.end();
        // A PDF engine cannot abort: the file it wrote is no print.
        if (const QString file = m_device->printer.outputFileName(); !file.isEmpty()) QFile::remove(file);
    }
    // Set even when no job was open, so that later calls cannot start one.
    m_started = true;
}

void QueuePrinterAnswer(int copies, const QString& pdfPath) { Answers().emplace_back(copies, pdfPath); }

void ClearPrinterAnswers() { Answers().clear(); }

}  // namespace Printing
