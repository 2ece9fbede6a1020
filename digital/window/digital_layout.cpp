// The digital window's layout. Top to bottom: the letters/figures strip, the attached receive
// panes, the RX box or the MMVARI channel boxes (they take every height the rest leaves), the
// tuning indicator, the TX box with the grab list beside it, the button line and the three
// rows of message buttons; the QTC panel is a column at the right over the full height. Qt's
// layouts keep the places; the resize handler sets what is shown and the smallest size.

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/error_handler.h"
#include "core/window_persistence.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"
#include "platform/window_placement.h"

namespace {

// The smallest window in twips: any engine, the RTTY engines with their extra buttons, and
// with the QTC panel shown.
constexpr int kDigitalLayoutMinWidth = 6000;
constexpr int kDigitalLayoutMinWidthRtty = 6255;
constexpr int kDigitalLayoutMinHeight = 3400;
constexpr int kDigitalLayoutMinWidthQtc = 9395;
constexpr int kDigitalLayoutMinHeightQtc = 5100;
// The RX area keeps at least this many pixels.
constexpr int kDigitalLayoutMinRxHeight = 41;

int DigitalLayoutPixels(int twips) { return (twips + SharedCode::kTwipsPerPixel - 1) / SharedCode::kTwipsPerPixel; }

}  // namespace

void DigitalWindow::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setMenuBar(MenuBar);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    outer->addLayout(body, 1);
    m_leftColumn = new QVBoxLayout;
    m_leftColumn->setContentsMargins(0, 0, 0, 0);
    m_leftColumn->setSpacing(1);
    body->addLayout(m_leftColumn, 1);
    body->addWidget(frQTC);

    // The strip: captions over their value fields, the left half letters/figures, the right
    // half the call under the mouse.
    auto* strip = new QGridLayout(Figstxt);
    strip->setContentsMargins(2, 1, 2, 1);
    strip->setHorizontalSpacing(4);
    strip->setVerticalSpacing(1);
    strip->addWidget(lblfigs, 0, 0, Qt::AlignHCenter);
    strip->addWidget(lblmo, 0, 1, Qt::AlignHCenter);
    strip->addWidget(letfigs, 1, 0);
    strip->addWidget(MouseOver, 1, 1);
    strip->setColumnStretch(0, 1);
    strip->setColumnStretch(1, 1);
    Figstxt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_leftColumn->addWidget(Figstxt);
    m_leftColumn->addWidget(Fracontainer);
    BuildAttachedPanes();

    m_rxArea = new QVBoxLayout;
    m_rxArea->setContentsMargins(0, 0, 0, 0);
    m_rxArea->setSpacing(1);
    for (int i = 0; i < 5; ++i) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(Channelpause[i]);
        row->addWidget(rtfRX[i], 1);
        m_rxArea->addLayout(row, 1);
    }
    auto* rxHolder = new QWidget(this);
    rxHolder->setObjectName(QStringLiteral("RxArea"));
    rxHolder->setLayout(m_rxArea);
    m_leftColumn->addWidget(rxHolder, 1);
    m_leftColumn->addWidget(Tuningind);

    // The TX box, the button line and the message rows, with the grab list and its two
    // buttons as a column at their right.
    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(1);
    auto* lowerLeft = new QVBoxLayout;
    lowerLeft->setContentsMargins(0, 0, 0, 0);
    lowerLeft->setSpacing(1);
    lowerLeft->addWidget(rtfTx);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(3);
    buttons->addWidget(ClearRx);
    buttons->addWidget(Alignbtn);
    auto* txrx = new QHBoxLayout(TXRXFrame);
    txrx->setContentsMargins(0, 0, 0, 0);
    txrx->setSpacing(1);
    for (QPushButton* b : {cmdTx, cmdAbort, Macro[24], Macro[25], FldigiLockCtrl, FldigiRevCtrl, Macro[26]}) txrx->addWidget(b);
    buttons->addWidget(TXRXFrame);
    buttons->addStretch(1);
    lowerLeft->addLayout(buttons);
    for (QFrame* row : MacroFrame) lowerLeft->addWidget(row);
    lower->addLayout(lowerLeft, 1);
    auto* lowerRight = new QVBoxLayout;
    lowerRight->setContentsMargins(0, 0, 0, 0);
    lowerRight->setSpacing(1);
    lowerRight->addWidget(Calltext);
    auto* grab = new QHBoxLayout;
    grab->setContentsMargins(0, 0, 0, 0);
    grab->setSpacing(1);
    grab->addWidget(Callsend);
    grab->addWidget(cmdCLR);
    lowerRight->addLayout(grab);
    lowerRight->addStretch(1);
    lower->addLayout(lowerRight);
    m_leftColumn->addLayout(lower);
    Callsend->setFixedWidth(std::max(Callsend->minimumWidth(), Calltext->width() / 2));
    cmdCLR->setFixedWidth(std::max(cmdCLR->minimumWidth(), Calltext->width() / 2));
}

void DigitalWindow::ApplyMinimumSize() {
    const bool rtty = InterfaceType == QLatin1String("Fldigi") || InterfaceType == QLatin1String("MMTTY");
    int w = DigitalLayoutPixels(rtty ? kDigitalLayoutMinWidthRtty : kDigitalLayoutMinWidth);
    int h = DigitalLayoutPixels(kDigitalLayoutMinHeight);
    if (!frQTC->isHidden()) {
        w = std::max(w, DigitalLayoutPixels(kDigitalLayoutMinWidthQtc));
        h = std::max(h, DigitalLayoutPixels(kDigitalLayoutMinHeightQtc));
    }
    // Never below what the shown controls need: nothing is cut off at the smallest size.
    if (layout()) {
        // Every layout forgets its cached sizes first: controls just shown or hidden count now.
        for (QLayout* inner : findChildren<QLayout*>()) inner->invalidate();
        layout()->invalidate();
        const QSize need = layout()->totalMinimumSize();
        w = std::max(w, need.width());
        h = std::max(h, need.height());
    }
    setMinimumSize(w, h);
    if (width() < w || height() < h) {
        resize(std::max(width(), w), std::max(height(), h));
        // Grown where it stands, it may now reach over another window's menu bar or an entry
        // window's boxes: it then goes where it stands well at its new size.
        if (isVisible() && Platform::StandsBadly(this, true)) Platform::PlaceAnew(this, size(), pos());
    }
}

void DigitalWindow::PlaceChannelBoxes() {
    // The MMVARI channel boxes share the RX area equally; the RTTY engines use box b+4 alone.
    // Together the shown boxes keep the RX area's smallest height.
    int shown = 0;
    for (RxBox* box : rtfRX) shown += box->isHidden() ? 0 : 1;
    const int each = std::max(20, (kDigitalLayoutMinRxHeight + std::max(shown, 1) - 1) / std::max(shown, 1));
    for (int i = 0; i < 5; ++i) {
        m_rxArea->setStretch(i, rtfRX[i]->isHidden() ? 0 : 1);
        rtfRX[i]->setMinimumHeight(each);
    }
}

void DigitalWindow::Form_Resize() {
    if (isMinimized()) return;
    const bool mmvari = InterfaceType == QLatin1String("MMVARI");
    const bool single = InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Fldigi") ||
                        InterfaceType == QLatin1String("Other") || InterfaceType == QLatin1String("Dxp38");
    if (!mmvari && !single) return;  // no engine: nothing is laid out
    // The attached panes are shown only while additional RX windows are open and attached.
    const bool attached = RxWindowCount() > 0 && mnuEnableAttachedRXWins->isChecked();
    Fracontainer->setVisible(attached);
    if (!attached)
        Fracontainer->setFixedHeight(0);
    else
        SetupRXWindowcontrols();
    if (mmvari && m_channels >= 1 && m_channels <= 5) {
        // Five channels are shown as one; any other count moves no channel box.
        const int shown = m_channels == 5 ? 1 : m_channels;
        for (int i = 0; i < 4; ++i) {
            rtfRX[i]->setVisible(i < shown);
            Channelpause[i]->setVisible(i < shown);
        }
        rtfRX[4]->hide();
        Channelpause[4]->hide();
    }
    PlaceChannelBoxes();
    ApplyMinimumSize();
    if (single && frQTC->isHidden() && isVisible() && !m_isLoading) CommonWithVemb::RefocusEntryWindow();
}
