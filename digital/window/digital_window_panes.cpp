// The digital window's attached panes: up to four small receive boxes inside the container
// under the letters/figures strip, one per open additional receive window of this window, so
// that the operator reads those signals without the extra windows on the desktop. The panes
// sit in a two-column grid; the arrangement chosen in the menu decides their rows, their
// height in text lines and whether long lines wrap.

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/window_persistence.h"
#include "digital/engines/digital_multi_rx_window.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"

namespace {

// Design sizes in twips of the pause label.
constexpr int kPanesLabelWidth = 255;
constexpr int kPanesLabelHeight = 300;
// Pixels between rows and at the container's top and bottom edge.
constexpr int kPanesRowGap = 2;

enum class PanesArrangement { SingleOver, DoubleOver, DualSidebySide, Unknown };

PanesArrangement PanesArrangementOf(const QString& value) {
    if (value == QLatin1String("SingleOver")) return PanesArrangement::SingleOver;
    if (value == QLatin1String("DoubleOver")) return PanesArrangement::DoubleOver;
    if (value == QLatin1String("DualSidebySide")) return PanesArrangement::DualSidebySide;
    return PanesArrangement::Unknown;
}

// The height of a pane's box that shows exactly the given number of text lines: scrolled to
// its end it shows them whole, with no part of an older line above them.
int PanesBoxHeightFor(const RxBox* box, int lines) {
    QTextDocument sample;
    sample.setDefaultFont(box->font());
    sample.setDocumentMargin(box->document()->documentMargin());
    QStringList text;
    for (int i = 0; i < lines; ++i) text << QStringLiteral("Xy");
    sample.setPlainText(text.join(QLatin1Char('\n')));
    return int(std::ceil(sample.size().height())) + 2 * box->frameWidth();
}

}  // namespace

void DigitalWindow::BuildAttachedPanes() {
    m_paneGrid = new QGridLayout(Fracontainer);
    m_paneGrid->setContentsMargins(0, kPanesRowGap / 2, 0, kPanesRowGap / 2);
    m_paneGrid->setHorizontalSpacing(kPanesRowGap);
    m_paneGrid->setVerticalSpacing(kPanesRowGap);
    m_paneGrid->setColumnStretch(0, 1);
    m_paneGrid->setColumnStretch(1, 1);
    for (int k = 1; k <= 4; ++k) {
        const int index = m_twin.attachedBase + k - 1;
        auto* frame = new QFrame(Fracontainer);
        frame->setObjectName(QStringLiteral("FraRX%1").arg(k));
        frame->setFrameShape(QFrame::NoFrame);
        auto* label = new QLabel(frame);
        label->setObjectName(QStringLiteral("Channelpause%1").arg(index));
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, QColor(0, 0xFF, 0));
        label->setPalette(p);
        auto* box = new RxBox(index, RxBox::kAttachedLimit, frame);
        box->setObjectName(QStringLiteral("rtfRX%1").arg(index));
        // A pane is too low for scroll bars: it always shows the newest text.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->document()->setDocumentMargin(1);
        box->setMinimumSize(20, 1);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(box, 1);
        frame->hide();
        FraRX[size_t(k - 1)] = frame;
        ChannelpausePane[size_t(k - 1)] = label;
        rtfRXPane[size_t(k - 1)] = box;
    }
}

RxBox* DigitalWindow::AttachedRxBox(int index) const {
    const int k = index - m_twin.attachedBase;
    return k >= 0 && k < 4 ? rtfRXPane[size_t(k)] : nullptr;
}

void DigitalWindow::SetupRXWindowcontrols() {
    const PanesArrangement arrangement = PanesArrangementOf(gIntRxLayout);
    if (arrangement == PanesArrangement::Unknown || !m_paneGrid) return;
    const bool oneLine = arrangement == PanesArrangement::SingleOver;

    // The open set, in pane order; the flags are what the additional windows' loads and
    // unloads keep, so panes and rows always agree.
    std::vector<int> open;
    const auto& flags = DigitalMultiRx::OpenFlags(m_twin.n);
    for (int k = 1; k <= 4; ++k)
        if (flags[size_t(k - 1)] == 1) open.push_back(k);
    const int n = int(open.size());

    // Every pane alike: its lines, its wrapping and a height that shows them whole.
    const QFont font = rtfRX[4]->font();
    int frameHeight = 0;
    for (RxBox* box : rtfRXPane) {
        box->setFont(font);
        // One line never wraps: the newest text stays in view at the right end.
        box->setLineWrapMode(oneLine ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        frameHeight = std::max(frameHeight, PanesBoxHeightFor(box, oneLine ? 1 : 2));
    }

    for (QFrame* frame : FraRX) m_paneGrid->removeWidget(frame);
    int rows = 0;
    for (int i = 0; i < n; ++i) {
        const int k = open[size_t(i)];
        QFrame* frame = FraRX[size_t(k - 1)];
        QLabel* label = ChannelpausePane[size_t(k - 1)];
        RxBox* box = rtfRXPane[size_t(k - 1)];
        label->setText(QString::number(k));
        const QFontMetrics metrics(label->font());
        label->setFixedSize(std::max(SharedCode::TwipsToPixels(kPanesLabelWidth), metrics.horizontalAdvance(label->text()) + 4),
                            std::min(frameHeight, std::max(SharedCode::TwipsToPixels(kPanesLabelHeight), metrics.height())));
        // Window 2's fourth pane has a fallback of its own.
        const QString fallback = m_twin.n == 2 && k == 4 ? QStringLiteral("16309924") : QStringLiteral("16309914");
        box->SetBackColour(ColourSetting(QStringLiteral("DigiRXBackcolor"), fallback));
        frame->setFixedHeight(frameHeight);
        int row = i;
        int column = 0;
        int span = 2;
        if (arrangement == PanesArrangement::DualSidebySide) {
            // Two per row in pane order; one left alone on its row takes the full width,
            // except pane 2 alone, which keeps the left half.
            row = i / 2;
            column = i % 2;
            const bool alone = column == 0 && i == n - 1;
            span = alone && !(n == 1 && k == 2) ? 2 : 1;
        }
        m_paneGrid->addWidget(frame, row, column, 1, span);
        rows = std::max(rows, row + 1);
    }
    // Exactly the open panes show.
    for (int k = 1; k <= 4; ++k)
        FraRX[size_t(k - 1)]->setVisible(std::find(open.begin(), open.end(), k) != open.end());
    // Set last: one row per pane over each other, two panes per row side by side.
    if (n >= 1 && n <= 4) Fracontainer->setFixedHeight(rows * (frameHeight + kPanesRowGap));
}
