/*
 * Builds a fixed-size dialog from positions given in twips and fills it from the program's
 * globals. The constructor creates the controls first and calls Form_Load last, because Form_Load
 * writes into the labels and may shorten the window. A missing station, contest or log database is
 * replaced by empty or fallback text, so the window can also open early in the program's start.
 * The background is painted from the current size and therefore fits both heights.
 */
#include "windows/about_window.h"
#include "core/text_utils.h"

#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>

#include "contest/contest.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "core/version.h"
#include "core/window_persistence.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "platform/data_folder.h"

namespace {

// Positions and sizes pass through here, so the layout can be written in twips throughout.
int AboutPx(int twips) { return SharedCode::TwipsToPixels(twips); }

QLabel* NewLabel(QWidget* parent, const char* name, int left, int top, int width, int height, Qt::Alignment align) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(AboutPx(left), AboutPx(top), AboutPx(width), AboutPx(height));
    label->setAlignment(align);
    // Wrapping lets long texts, such as the terms, run over several lines within the label's fixed
    // rectangle.
    label->setWordWrap(true);
    return label;
}

// The partial-call file's line: its date, time and length, or that it is missing.
QString DataFileLine(const QString& name) {
    const QFileInfo file(Platform::DataPath(name));
    if (!file.exists()) return name + QStringLiteral(" is missing.");
    return name + QStringLiteral(": ") + VB::FormatGeneralDate(file.lastModified()) + QStringLiteral("- ") +
           QString::number(file.size()) + QStringLiteral(" Bytes");
}

}  // namespace

About::About(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    // Fixed single border: no minimise or maximise button, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    constexpr int kWidth = 7200;
    // Leaves a margin of 240 on each side: 7200 - 480 = 6720.
    constexpr int kInner = kWidth - 480;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    Label1[1] = NewLabel(this, "Label1", 240, 240, kInner, 960, centred);
    // Two labels share the object name Label1; the Index property tells them apart and matches
    // their place in the array.
    Label1[1]->setProperty("Index", 1);
    Label4 = NewLabel(this, "Label4", 240, 1260, kInner, 600, centred);
    QFont big = Label4->font();
    big.setPointSizeF(21.75);
    Label4->setFont(big);
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label4->setPalette(blue);
    Label2 = NewLabel(this, "Label2", 240, 1920, kInner, 2700, Qt::AlignLeft | Qt::AlignTop);
    Label1[2] = NewLabel(this, "Label1", 240, 4740, kInner, 360, centred);
    Label1[2]->setProperty("Index", 2);
    Label3 = NewLabel(this, "Label3", 240, 5160, kInner, 1500, Qt::AlignLeft | Qt::AlignTop);
    Command1[0] = new QPushButton(QStringLiteral("&OK"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1"));
    Command1[0]->setProperty("Index", 0);
    // Centred: (7200 - 1200) / 2 = 3000. The button ends at 6780 + 375 = 7155, inside the full
    // height of 7320.
    Command1[0]->setGeometry(AboutPx((kWidth - 1200) / 2), AboutPx(6780), AboutPx(1200), AboutPx(375));
    Command1[0]->setDefault(true);
    connect(Command1[0], &QPushButton::clicked, this, &About::Command1_Click);
    setFixedSize(AboutPx(kWidth), AboutPx(kFullHeightTwips));
    Form_Load();
}

void About::Form_Load() {
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        setWindowTitle(QStringLiteral("About ") + CommonWithVemb::kProgramTitle);
        if (!SharedCode::IsFormLoaded(QStringLiteral("Log")))
            setFixedHeight(AboutPx(kFullHeightTwips - kShortenedByTwips));
        Label4->setText(gStation ? gStation->MyCall() : QString());
        Label1[1]->setText(CommonWithVemb::RunTimeVersionDescription() + kCrLf +
                           QStringLiteral("Picture drawn for the program by its authors"));
        const std::shared_ptr<Contest> contest = gStation ? gStation->CurrentContest() : nullptr;
        // Without a current contest the line reports on the default partial-call file.
        const QString partialCallFile = contest ? contest->MasterDTA() : QStringLiteral("Master.DTA");
        QString text = (gStation ? gStation->StationDescription() : QString()) + kCrLf;
        text += DataFileLine(partialCallFile);
        // Without an open log database (the very start) the country file's date is not known.
        QString dated = DBInterface::gLogDatabaseRef ? DBInterface::GetLookupKey(QStringLiteral("CTYDAT")) : QString();
        // Covers both a database that is not open and a key that holds no date.
        if (dated.isEmpty()) dated = QStringLiteral("Unknown - use Tools/Reload CTY.DAT to set");
        Label2->setText(text + kCrLf + QStringLiteral("Using CTYDAT dated: ") + dated);
        Label1[2]->setText(QStringLiteral("Copyright the authors of ") + CommonWithVemb::kProgramTitle);
        Label3->setText(
            QStringLiteral("+ This program is offered as it is, without any warranty; you use it at your own risk.") +
            kCrLf +
            QStringLiteral("+ Keep your log backed up: export it often and keep a copy of the log database.") + kCrLf +
            QStringLiteral("+ Contest rules change: check the sponsor's current rules before you submit a log."));
    });
}

void About::Command1_Click() { close(); }

void About::paintEvent(QPaintEvent* event) {
    // The background picture: a sky fading into the horizon, with a mast and its radiated waves.
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(214, 230, 250));
    sky.setColorAt(1.0, QColor(248, 248, 240));
    p.fillRect(rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    // The mast stands 32 pixels from the right edge, which leaves 8 pixels beside the widest arc,
    // whose radius is 24.
    const QPointF top(width() - 32, 40);
    p.setPen(QPen(QColor(170, 180, 200), 2));
    p.drawLine(top, QPointF(top.x(), top.y() + 60));
    for (int i = 1; i <= 3; ++i) {
        const double r = 8.0 * i;
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. Starting
        // at 30 and spanning 120 ends at 150, so each wave is centred straight above the mast.
        p.drawArc(QRectF(top.x() - r, top.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
    // The labels and the button are child widgets and paint themselves after this, so they lie
    // over the picture.
    QDialog::paintEvent(event);
}
