// What an operator sees first, in the real program on a fresh data folder: every window and
// dialog the menus reach is pictured into a folder the walk prints, and measured: wholly on the
// screen, not below its smallest usable size, no control cut by its edge, not over another
// window's menu bar, no exchange caption over a box it does not name, no tool window over an
// entry window's call box, exchange boxes, function keys or status line, no two windows on one
// place. The exchange captions of
// contests with several boxes, the Log window's first opening and a warning that must reach the
// status line are walked on their own. A contest's windows opened together, at three screen
// sizes, are walked with a filled log and a dupe typed, on a private X server with a real window
// manager (frames and title bars count): there every text must also fit its control and stand
// out from its background.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "tests/support/peer_skip.h"
#include "tests/support/program_walk.h"
#include "tests/support/road_table_runner.h"
#include "tests/support/text_contrast.h"
#include "tests/support/window_manager_display.h"

namespace {

using EndToEnd::ProgramDriver;
using EndToEnd::ProgramWalk;

QRect RectOf(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

QString Text(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The sent exchange box of File > New given the operator's own value.
void GiveSentExchange(EndToEnd::ProgramDriver& program, const QString& text) {
    program.Click(QStringLiteral("SentExchange"));
    program.Key(QStringLiteral("Ctrl+A"));
    program.Type(text);
}

// A window's name ("Log"), its class when it has none ("QMessageBox"), with the radio it
// belongs to ("EntryWindow#2").
QString NameOf(const QJsonObject& w) {
    QString name = w.value(QStringLiteral("name")).toString();
    if (name.isEmpty()) name = w.value(QStringLiteral("class")).toString();
    const QJsonValue radio = w.value(QStringLiteral("RadioNr"));
    if (radio.isDouble() && radio.toInt() > 0) name += QLatin1Char('#') + QString::number(radio.toInt());
    return name;
}

QJsonObject WindowNamed(const QJsonArray& windows, const QString& name) {
    for (const auto& v : windows)
        if (NameOf(v.toObject()) == name) return v.toObject();
    return {};
}

// Two windows whose top-left corners stand within a title bar's height of each other look like
// one: the one behind shows neither its title nor its corner.
bool OnOneCorner(const QPoint& a, const QPoint& b) { return std::abs(a.x() - b.x()) < 40 && std::abs(a.y() - b.y()) < 40; }

// What is wrong with how a window stands among the others; nothing when it stands well.
// A window opened last stands in front: only its own place can hide another window's menu bar.
QStringList Faults(const QJsonObject& w, const QJsonArray& all, bool inFront) {
    QStringList faults;
    const QRect frame = RectOf(w.value(QStringLiteral("frame")));
    const QRect geometry = RectOf(w.value(QStringLiteral("geometry")));
    const QRect screen = RectOf(w.value(QStringLiteral("screen")));
    if (!screen.contains(frame)) faults << QStringLiteral("not wholly on the screen: ") + Text(frame) + QStringLiteral(" on ") + Text(screen);
    const QJsonArray least = w.value(QStringLiteral("minimumSizeHint")).toArray();
    if (least.size() == 2 && (geometry.width() < least[0].toInt() || geometry.height() < least[1].toInt()))
        faults << QStringLiteral("smaller than its smallest usable size: %1x%2 < %3x%4")
                      .arg(geometry.width()).arg(geometry.height()).arg(least[0].toInt()).arg(least[1].toInt());
    // A dialog opens as large as its content asks, as far as the screen allows.
    const QJsonArray hint = w.value(QStringLiteral("sizeHint")).toArray();
    if (w.value(QStringLiteral("dialog")).toBool() && hint.size() == 2 && hint[0].toInt() > 0) {
        const QSize room = screen.size() - (frame.size() - geometry.size());
        const QSize wanted = QSize(hint[0].toInt(), hint[1].toInt()).boundedTo(room);
        if (geometry.width() < wanted.width() || geometry.height() < wanted.height())
            faults << QStringLiteral("smaller than its size hint: %1x%2 < %3x%4")
                          .arg(geometry.width()).arg(geometry.height()).arg(wanted.width()).arg(wanted.height());
    }
    for (const auto& cut : w.value(QStringLiteral("cut")).toArray()) faults << QStringLiteral("cut by its edge: ") + cut.toString();
    // A tool window covers part of an entry window (its other rows) only where it found no
    // other place even at its smallest usable size. A window that tells no such size keeps its own.
    const bool smallest = least.size() != 2 || least[0].toInt() <= 0 ||
                          (geometry.width() <= least[0].toInt() && geometry.height() <= least[1].toInt());
    if (!w.value(QStringLiteral("dialog")).toBool() && !NameOf(w).startsWith(QLatin1String("EntryWindow")) && !smallest)
        for (const auto& v : all)
            if (NameOf(v.toObject()).startsWith(QLatin1String("EntryWindow")) &&
                frame.intersects(RectOf(v.toObject().value(QStringLiteral("frame")))))
                faults << QStringLiteral("over %1 while it could open smaller: %2").arg(NameOf(v.toObject()), Text(frame));
    // No tool window covers what an operator types into or reads during a contact: an entry
    // window's call box, exchange boxes, function keys and status line, whatever size it could
    // or could not open at.
    const bool isTool = !w.value(QStringLiteral("dialog")).toBool() && !NameOf(w).startsWith(QLatin1String("EntryWindow"));
    if (isTool)
        for (const auto& v : all)
            if (NameOf(v.toObject()).startsWith(QLatin1String("EntryWindow")))
                for (const auto& area : v.toObject().value(QStringLiteral("keepClear")).toArray())
                    if (frame.intersects(RectOf(area))) {
                        faults << QStringLiteral("over the boxes, keys or status line of %1 at %2: %3")
                                      .arg(NameOf(v.toObject()), Text(RectOf(area)), Text(frame));
                        break;
                    }
    for (const auto& v : all) {
        const QJsonObject other = v.toObject();
        // Of two windows opened by one command, the one shown later stands in front.
        // A dialog is on top and closes again: where it must, it stands over a menu bar.
        if (!inFront || w.value(QStringLiteral("dialog")).toBool() || NameOf(other) == NameOf(w) ||
            other.value(QStringLiteral("shown")).toDouble() > w.value(QStringLiteral("shown")).toDouble())
            continue;
        const QRect bar = RectOf(other.value(QStringLiteral("menuBar")));
        if (!bar.isEmpty() && frame.intersects(bar)) faults << QStringLiteral("over the menu bar of ") + NameOf(other);
    }
    // A box to be answered first may stand over the call box; no other window does, nor on
    // another window's place. Two entry windows are the operator's own layout.
    const bool isEntry = NameOf(w).startsWith(QLatin1String("EntryWindow"));
    // Nothing covering them proves nothing unless they are there to be covered: the call box,
    // the exchange boxes, twelve function keys and the status line.
    if (isEntry && w.value(QStringLiteral("keepClear")).toArray().size() < 15)
        faults << QStringLiteral("tells only %1 areas to keep clear, not its boxes, function keys and status line")
                      .arg(w.value(QStringLiteral("keepClear")).toArray().size());
    for (const auto& v : all) {
        const QJsonObject other = v.toObject();
        if (NameOf(other) == NameOf(w)) continue;
        const bool otherIsEntry = NameOf(other).startsWith(QLatin1String("EntryWindow"));
        if (!w.value(QStringLiteral("modal")).toBool() && !(isEntry && otherIsEntry) && !(isTool && otherIsEntry))
            for (const auto& area : other.value(QStringLiteral("keepClear")).toArray())
                if (frame.intersects(RectOf(area))) {
                    faults << QStringLiteral("over the boxes, keys or status line of ") + NameOf(other) + QStringLiteral(" at ") + Text(frame);
                    break;
                }
        // A box to be answered that nearly fills the screen has nowhere else to go; it closes again.
        const bool eitherModal = w.value(QStringLiteral("modal")).toBool() || other.value(QStringLiteral("modal")).toBool();
        if (!eitherModal && OnOneCorner(RectOf(other.value(QStringLiteral("frame"))).topLeft(), frame.topLeft()) &&
            NameOf(w) < NameOf(other))
            faults << QStringLiteral("on the corner of ") + NameOf(other) + QStringLiteral(": ") + Text(frame) + QStringLiteral(" and ") +
                          Text(RectOf(other.value(QStringLiteral("frame"))));
    }
    // A screen reader names each control an operator types into or reads during a contest by
    // words, each box of a window by its own.
    static const QStringList kNamedWindows = {"EntryWindow", "InfoWindow", "CWWindow", "Configurer"};
    const bool named = std::any_of(kNamedWindows.begin(), kNamedWindows.end(), [&](const QString& n) { return NameOf(w).startsWith(n); });
    QSet<QString> names;
    for (const auto& v : named ? w.value(QStringLiteral("names")).toArray() : QJsonArray()) {
        const QString name = v.toObject().value(QStringLiteral("name")).toString().simplified();
        const QString control = v.toObject().value(QStringLiteral("control")).toString();
        // Of the configuration pages, the port grid's ticks carry no words of their own.
        if (NameOf(w) == QLatin1String("Configurer") && !control.startsWith(QLatin1String("QCheckBox:"))) continue;
        if (!std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); }))
            faults << QStringLiteral("no name a screen reader can say: %1 \"%2\"").arg(control, name);
        else if (names.contains(name))
            faults << QStringLiteral("a name another control has: %1 \"%2\"").arg(control, name);
        names.insert(name);
    }
    for (const auto& v : w.value(QStringLiteral("captions")).toArray()) {
        const QJsonObject caption = v.toObject();
        const QJsonArray over = caption.value(QStringLiteral("over")).toArray();
        const QString named = caption.value(QStringLiteral("for")).toString();
        if (over.size() != 1 || over[0].toString() != named)
            faults << QStringLiteral("caption \"%1\" of %2 stands over %3")
                          .arg(caption.value(QStringLiteral("text")).toString(), named,
                               over.toVariantList().isEmpty() ? QStringLiteral("no box") : over.toVariantList().last().toString());
    }
    return faults;
}

// Texts cut by their control, and texts too faint on their background: typed text at 4.5:1,
// every other text at 3:1.
QStringList TextFaults(const QJsonObject& w) {
    QStringList faults;
    for (const auto& v : w.value(QStringLiteral("texts")).toArray()) {
        const QJsonObject t = v.toObject();
        const QString what = QStringLiteral("%1 \"%2\"").arg(t.value(QStringLiteral("control")).toString(),
                                                             t.value(QStringLiteral("text")).toString().left(40));
        const int room = t.value(QStringLiteral("room")).toInt();
        if (room >= 0 && t.value(QStringLiteral("needed")).toInt() > room)
            faults << QStringLiteral("text cut: %1 needs %2 px, has %3").arg(what).arg(t.value(QStringLiteral("needed")).toInt()).arg(room);
        const QColor fore(t.value(QStringLiteral("color")).toString()), face(t.value(QStringLiteral("face")).toString());
        const double least = t.value(QStringLiteral("typed")).toBool() ? TextContrast::kTyped : TextContrast::kMark;
        const double ratio = TextContrast::Ratio(fore, face);
        if (ratio < least)
            faults << QStringLiteral("text too faint: %1 %2 on %3 (%4:1)").arg(what, fore.name(), face.name()).arg(ratio, 0, 'f', 1);
    }
    return faults;
}

// The window manager held still while it lives.
class HeldWindowManager {
public:
    explicit HeldWindowManager(TestSupport::WindowManagerDisplay* desktop) : m_desktop(desktop) {
        if (m_desktop) m_desktop->SetWindowManagerHeld(true);
    }
    ~HeldWindowManager() {
        if (m_desktop) m_desktop->SetWindowManagerHeld(false);
    }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

private:
    TestSupport::WindowManagerDisplay* m_desktop;
};

class ScreenWalk : public ProgramWalk {
protected:
    void SetUp() override {
        ProgramWalk::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = QDir(QStringLiteral("screens")).absoluteFilePath(QString::fromLatin1(test->name()));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::cout << "Pictures of the windows: " << folder.toStdString() << std::endl;
    }

    void TearDown() override {
        std::cout << "Pictured:\n  " << pictured.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    }

    // Every window now shown: pictured at first sight, measured each time.
    QJsonArray Look(ProgramDriver& program, const QString& step, const QSet<QString>& behind = {}, bool texts = false) {
        program.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("pending")).toInt() == 0; }, 5000);
        // On a desktop a window is measured once the window manager has framed it and the
        // program has looked at it in its frame (a window it put a border's width off the screen
        // is moved in then).
        if (desktop)
            program.WaitFor([&](const QJsonObject&) {
                const QJsonArray shown = program.Windows();
                return std::all_of(shown.begin(), shown.end(), [](const QJsonValue& v) {
                    const QJsonObject w = v.toObject();
                    return w.value(QStringLiteral("frame")) != w.value(QStringLiteral("geometry")) &&
                           RectOf(w.value(QStringLiteral("screen"))).contains(RectOf(w.value(QStringLiteral("frame"))));
                });
            }, 3000);
        const QJsonArray windows = program.Windows();
        for (const auto& v : windows) {
            const QJsonObject w = v.toObject();
            const QString name = NameOf(w);
            const QString title = w.value(QStringLiteral("title")).toString();
            if (!seen.contains(name + QLatin1Char('|') + title)) {
                seen.insert(name + QLatin1Char('|') + title);
                const QString file = QDir(folder).filePath(QStringLiteral("%1-%2.png")
                                                                .arg(seen.size(), 2, 10, QLatin1Char('0'))
                                                                .arg(QString(name).replace(QLatin1Char('#'), QLatin1Char('-'))));
                EXPECT_TRUE(program.Grab(name, file)) << name.toStdString();
                pictured << QStringLiteral("%1  %2 \"%3\" (%4)").arg(QFileInfo(file).fileName(), name, title, step);
            }
            QStringList faults = Faults(w, windows, !behind.contains(name));
            if (texts) faults << TextFaults(w);
            for (const QString& fault : faults) {
                if (reported.contains(name + fault)) continue;
                reported.insert(name + fault);
                ADD_FAILURE() << step.toStdString() << ": " << name.toStdString() << " \"" << title.toStdString()
                              << "\" " << fault.toStdString();
            }
        }
        return windows;
    }

    static QSet<QString> Shown(ProgramDriver& program) {
        QSet<QString> names;
        for (const auto& v : program.Windows()) names.insert(NameOf(v.toObject()));
        return names;
    }

    // A menu command (menu, item, and the item of a submenu): what it opens is looked at and
    // closed again, box after box.
    void Open(ProgramDriver& program, const QStringList& path) {
        const QString step = path.join(QStringLiteral(" > "));
        const QSet<QString> before = Shown(program);
        program.Click(path[0]);
        for (qsizetype i = 1; i < path.size(); ++i) {
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
                return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
            }, 5000)) << step.toStdString();
            program.Click(path[i]);
            if (i + 1 < path.size())
                program.WaitFor([&](const QJsonObject& s) {
                    return s.value(QStringLiteral("popup")).toObject().value(QStringLiteral("name")).toString() == path[i];
                }, 5000);
        }
        const bool opened = program.WaitFor([&](const QJsonObject& s) {
            return !ProgramDriver::ModalClass(s).isEmpty() || Shown(program) != before;
        }, 8000);
        EXPECT_TRUE(opened) << step.toStdString() << " opened nothing";
        if (!opened) program.Key(QStringLiteral("Escape"));
        Look(program, step, before);
        if (picturesOfTheScreen) PictureDesktop(program, QStringLiteral("screen-") + path.last());
        CloseNew(program, before, step);
    }

    void CloseNew(ProgramDriver& program, const QSet<QString>& before, const QString& step) {
        for (int round = 0; round < 12; ++round) {
            const QJsonObject s = program.State();
            if (!ProgramDriver::ModalClass(s).isEmpty()) {
                Look(program, step, before);
                const QString was = ProgramDriver::ModalClass(s) + ProgramDriver::ModalText(s);
                const auto gone = [&](const QJsonObject& now) {
                    return ProgramDriver::ModalClass(now) + ProgramDriver::ModalText(now) != was;
                };
                program.Key(QStringLiteral("Escape"));
                if (!program.WaitFor(gone, 3000)) {
                    program.Key(QStringLiteral("Return"));
                    program.WaitFor(gone, 3000);
                }
                continue;
            }
            QStringList extra;
            for (const QString& name : Shown(program))
                if (!before.contains(name)) extra << name;
            // A command may ask its questions one box after another, with a moment between.
            if (extra.isEmpty() &&
                !program.WaitFor([](const QJsonObject& now) { return !ProgramDriver::ModalClass(now).isEmpty(); }, 1000))
                return;
            if (extra.isEmpty()) continue;
            for (const QString& name : extra) program.Close(name);
            program.WaitFor([&](const QJsonObject& now) {
                return now.value(QStringLiteral("pending")).toInt() == 0 &&
                       (!ProgramDriver::ModalClass(now).isEmpty() || Shown(program).subtract(before).isEmpty());
            }, 5000);
        }
        ADD_FAILURE() << step.toStdString() << ": windows stay open";
    }

    // The dialogs and reports an operator opens during the contest open whole among the
    // contest's windows, one after another, each pictured on the whole screen. Without the
    // reports and the CW window: the dialogs alone.
    void OpenTheDialogs(ProgramDriver& program, bool reports = true) {
        const QList<QStringList> dialogs = {
            {"mnu_Config#1", "mnu_ToolsButtons", "mnu_EditSendButtons"},
            {"mnu_Config#1", "mnu_ToolsChangeStation"},
            {"mnu_Config#1", "mnu_ToolsConfigure"},
            {"mnu_File#1", "mnu_FileExportCabrillo"},
        };
        const QList<QStringList> all = {
            {"mnu_Config#1", "mnu_ToolsButtons", "mnu_EditSendButtons"},
            {"mnu_View#1", "mnu_Statistics"},
            {"mnu_View#1", "mnu_ViewMaxRates"},
            {"mnu_Config#1", "mnu_ToolsChangeStation"},
            {"mnu_Config#1", "mnu_ToolsConfigure"},
            {"mnu_File#1", "mnu_FileExportCabrillo"},
            {"mnu_Window#1", "mnu_WindowCWKey"},
        };
        picturesOfTheScreen = true;
        for (const QStringList& command : reports ? all : dialogs) {
            Open(program, command);
            ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady, 5000)) << command.join(" > ").toStdString();
        }
    }

    // The contest's windows opened one after another from the Window menu, in the order an
    // operator opens them as the contest begins, and kept open.
    void OpenTogether(ProgramDriver& program) {
        const QStringList items = {"mnu_WindowBandmap", "mnu_WindowAvailableMultsAndQs", "mnu_WindowCheck",
                                   "mnu_WindowInfo",    "mnu_WindowLog",                 "mnu_ViewMultsByBand",
                                   "mnu_WindowPacket",  "mnu_ViewScoreSummary",          "mnu_VisibleDupesheet"};
        for (const QString& item : items) {
            const QSet<QString> before = Shown(program);
            {
                // On a desktop the window manager is held still while the window opens, as a busy
                // machine may keep it from its turn: the window is placed and shown before it is
                // framed, and framed once the window manager goes on.
                const HeldWindowManager held(desktop.get());
                Menu(program, QStringLiteral("mnu_Window#1"), item);
                EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program) != before; }, 8000)) << item.toStdString();
            }
            Look(program, item, before);
            // A key pressed in a tool window goes on to the entry window (most take the keyboard
            // back with it); the next command comes from the entry window's menu bar anyway.
            program.Key(QStringLiteral("Shift"));
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
                return ProgramDriver::ModalClass(s).isEmpty() && s.value(QStringLiteral("popup")).toObject().isEmpty() &&
                       s.value(QStringLiteral("pending")).toInt() == 0;
            }, 5000)) << item.toStdString() << ": " << ProgramDriver::ModalClass(program.LastState()).toStdString();
        }
    }

    // Where each window stands and which others it meets, for the note on the pictures.
    static void PrintPlaces(const QJsonArray& all, const QString& where) {
        QStringList places;
        for (const auto& v : all) {
            const QJsonObject w = v.toObject();
            const QRect frame = RectOf(w.value(QStringLiteral("frame")));
            QStringList meets;
            for (const auto& o : all)
                if (NameOf(o.toObject()) != NameOf(w) && frame.intersects(RectOf(o.toObject().value(QStringLiteral("frame")))))
                    meets << NameOf(o.toObject());
            places << QStringLiteral("%1 at %2 (inside %3), meets %4")
                          .arg(NameOf(w), Text(frame), Text(RectOf(w.value(QStringLiteral("geometry")))),
                               meets.isEmpty() ? QStringLiteral("none") : meets.join(QStringLiteral(", ")));
        }
        places.sort();
        std::cout << "Windows " << where.toStdString() << ":\n  " << places.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    }

    // A station already worked on this band typed again a little later: "Dupe!" shows while it
    // stays in the call box.
    void TypeDupe(ProgramDriver& program, const QString& call) {
        ASSERT_TRUE(program.MoveClock(QStringLiteral("+10")));
        program.Click(QStringLiteral("CallSign"));
        program.Type(call);
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) { return ProgramDriver::FocusText(s) == call; }));
        ASSERT_TRUE(Shows(program, QStringLiteral("lbl_Dupe"), QStringLiteral("Dupe!")))
            << Sqlite(QStringLiteral("SELECT Call, Band FROM ZUZOR")).toStdString();
    }

    // A contact typed and logged: the call, its exchange into the box that takes it, Enter.
    static void LogContact(ProgramDriver& program, const QString& call, const QString& box, const QString& exchange) {
        program.Click(QStringLiteral("CallSign"));
        program.Type(call);
        program.Click(box);
        program.Type(exchange);
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::FocusName(s) == QLatin1String("CallSign") &&
                   ProgramDriver::FocusText(s).isEmpty();
        })) << call.toStdString();
    }

    // The programs started from now on show their windows on a desktop of that size with a real
    // window manager: frames and title bars count, and the window manager has its say in where
    // a window stands. False (the test skipped) where Xvfb or openbox is missing.
    bool OnDesktop(ProgramDriver& program, const QSize& size) {
        if (!desktop) desktop = std::make_unique<TestSupport::WindowManagerDisplay>(size);
        if (!desktop->Missing().isEmpty()) return false;
        EXPECT_TRUE(desktop->IsUp()) << desktop->Error().toStdString();
        program.SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.SetEnvironment(QStringLiteral("DISPLAY"), desktop->Display());
        return desktop->IsUp();
    }

    // The whole screen as the window manager shows it, into the walk's folder.
    void PictureDesktop(ProgramDriver& program, const QString& name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(program.Grab(QStringLiteral(":screen"), file)) << file.toStdString();
        pictured << QFileInfo(file).fileName() + QStringLiteral("  the whole screen");
    }

    QString folder;
    QSet<QString> seen, reported;
    QStringList pictured;
    std::unique_ptr<TestSupport::WindowManagerDisplay> desktop;
    // Each command Open carries out is pictured on the whole screen too.
    bool picturesOfTheScreen = false;
};

// Each caption word stands over its own box, and each box has its word.
TEST_F(ScreenWalk, ExchangeCaptionsStandOverTheirBoxes) {
    ProgramDriver program(home.path());
    OnLaptopScreen(program);
    StartAndFillStation(program);
    for (const char* contest : {"CQWWCW", "RUSSIANDX", "RAC", "VHFREG1", "BARTGSRTTY", "SSCW"}) {
        const QString name = QString::fromLatin1(contest);
        SCOPED_TRACE(contest);
        // Sweepstakes proposes a check placeholder, which no log sends: the operator gives his.
        // The VHF contest scores from the own square, which this station's data lacks: the
        // operator sends it after the serial.
        NewLog(program, name, [&] {
            if (name == QLatin1String("SSCW")) GiveSentExchange(program, QStringLiteral("A 72 DX"));
            if (name == QLatin1String("VHFREG1")) GiveSentExchange(program, QStringLiteral("001 JN58TD"));
        });
        ASSERT_FALSE(HasFailure());
        program.Grab(QStringLiteral("EntryWindow#1"), QDir(folder).filePath(name + QStringLiteral(".png")));
        const QJsonObject entry = WindowNamed(program.Windows(), QStringLiteral("EntryWindow#1"));
        const QJsonArray captions = entry.value(QStringLiteral("captions")).toArray();
        ASSERT_FALSE(captions.isEmpty());
        QSet<QString> named;
        for (const auto& v : captions) {
            const QJsonObject caption = v.toObject();
            const QString box = caption.value(QStringLiteral("for")).toString();
            named.insert(box);
            EXPECT_EQ(caption.value(QStringLiteral("over")).toArray(), QJsonArray{box})
                << "\"" << caption.value(QStringLiteral("text")).toString().toStdString() << "\" of " << box.toStdString();
        }
        const QJsonObject boxes = captions[0].toObject().value(QStringLiteral("boxes")).toObject();
        for (const QString& box : boxes.keys()) EXPECT_TRUE(named.contains(box)) << box.toStdString() << " has no caption";
        EXPECT_EQ(named.size(), boxes.size());
    }
}

// Sweepstakes on the smallest screen: its exchange row is the widest, and "Dupe!" beside it
// still shows whole inside the entry window.
TEST_F(ScreenWalk, SweepstakesDupeShowsWholeOnASmallScreen) {
    ProgramDriver program(home.path());
    OnScreen(program, QSize(1024, 768));
    program.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), QStringLiteral("2026-11-07 22:00:00"));
    StartAndFillStation(program);
    NewLog(program, QStringLiteral("SSCW"),
           [&] { GiveSentExchange(program, QStringLiteral("A 72 DX")); });
    ASSERT_TRUE(EndToEnd::IsEntryWindowReady(program.State()));
    EnterCommand(program, QStringLiteral("14025"));
    LogContact(program, QStringLiteral("K1ABC"), QStringLiteral("SSExchange"), QStringLiteral("1 A 72 CT"));
    ASSERT_FALSE(HasFailure());
    TypeDupe(program, QStringLiteral("K1ABC"));
    ASSERT_FALSE(HasFatalFailure());
    const QJsonObject entry = WindowNamed(Look(program, QStringLiteral("a dupe typed in Sweepstakes"), {}, true), QStringLiteral("EntryWindow#1"));
    ASSERT_FALSE(entry.isEmpty());
    bool measured = false;
    for (const auto& v : entry.value(QStringLiteral("texts")).toArray())
        measured |= v.toObject().value(QStringLiteral("control")).toString().endsWith(QLatin1String(":lbl_Dupe"));
    EXPECT_TRUE(measured) << "Dupe! not shown";
}

// Ctrl+L on a fresh data folder: the Log window opens usable, on the screen, clear of the entry
// window's menu bar.
TEST_F(ScreenWalk, LogWindowOpensUsableTheFirstTime) {
    ProgramDriver program(home.path());
    OnLaptopScreen(program);
    StartAndFillStation(program);
    NewLog(program, QStringLiteral("CQWWCW"));
    program.Key(QStringLiteral("Ctrl+L"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return !WindowNamed(program.Windows(), QStringLiteral("Log")).isEmpty(); }));
    const QJsonArray windows = Look(program, QStringLiteral("Ctrl+L"));
    const QJsonObject log = WindowNamed(windows, QStringLiteral("Log"));
    const QRect frame = RectOf(log.value(QStringLiteral("frame")));
    EXPECT_TRUE(RectOf(log.value(QStringLiteral("screen"))).contains(frame)) << Text(frame).toStdString();
    const QJsonArray least = log.value(QStringLiteral("minimumSizeHint")).toArray();
    EXPECT_GE(frame.width(), least[0].toInt());
    EXPECT_GE(frame.height(), least[1].toInt());
    EXPECT_FALSE(frame.intersects(RectOf(WindowNamed(windows, QStringLiteral("EntryWindow#1")).value(QStringLiteral("menuBar")))));
}

// A warning about a contact that is logged anyway stays in the status line after the wipe.
TEST_F(ScreenWalk, WagWarningReachesTheStatusLine) {
    ProgramDriver program(home.path());
    OnLaptopScreen(program);
    StartAndFillStation(program);
    NewLog(program, QStringLiteral("WAG"), [&] { GiveSentExchange(program, QStringLiteral("B01")); });
    EnterCommand(program, QStringLiteral("14025"));
    LogContact(program, QStringLiteral("DL3DEF"), QStringLiteral("Exchange1Text"), QStringLiteral("7"));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("DL station sending a number, not a DOK")))
        << TextOf(program, QStringLiteral("StatusPanel1")).toStdString() << " / "
        << TextOf(program, QStringLiteral("StatusPanel1#2")).toStdString();
    EXPECT_EQ(Sqlite(QStringLiteral("SELECT Call, Exchange1 FROM ZUZOR")), QStringLiteral("DL3DEF|7"));
    // It stays until the next contact's text replaces it.
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("G3A"));
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return !TextOf(program, QStringLiteral("StatusPanel1")).contains(QLatin1String("DOK"));
    })) << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();
}

// Every window and dialog the menus reach, and the companion programs' main windows.
TEST_F(ScreenWalk, EveryWindowAndDialogStandsWell) {
    ProgramDriver program(home.path());
    OnLaptopScreen(program);
    StartAndFillStation(program, [&] { Look(program, QStringLiteral("station dialog")); });
    Look(program, QStringLiteral("first start"));
    NewLog(program, QStringLiteral("CQWWCW"), [&] { Look(program, QStringLiteral("File > New")); });
    ASSERT_TRUE(EndToEnd::IsEntryWindowReady(program.State()));
    EnterCommand(program, QStringLiteral("14025"));
    LogContact(program, QStringLiteral("K1ABC"), QStringLiteral("CQZoneText"), QStringLiteral("5"));
    Look(program, QStringLiteral("a contact logged"));

    const QList<QStringList> commands = {
        {"mnu_File#1", "mnuSetLogType"},
        {"mnu_File#1", "mnu_FileExportCabrillo"},
        {"mnu_Edit#1", "mnu_EditLastContact"},
        {"mnu_View#1", "mnu_ViewMaxRates"},
        {"mnu_View#1", "mnu_Statistics"},
        {"mnu_Tools#1", "mnu_ToolsRescoreLastNHours"},
        {"mnu_Config#1", "mnu_ToolsConfigure"},
        {"mnu_Config#1", "mnu_ToolsChangeStation"},
        {"mnu_Config#1", "mnu_ConfigRepeatTime"},
        {"mnu_Config#1", "mnu_ConfigAutoSendThreshold"},
        {"mnu_Config#1", "mnu_ToolsButtons", "mnu_EditSendButtons"},
        {"mnu_Config#1", "mnu_EditStationIPAddresses"},
        {"mnu_Config#1", "mnu_ConfigOperator"},
        {"mnu_Config#1", "mnu_ToolsAbbreviations", "mnu_ToolsChangeSection"},
        {"mnu_Window#1", "mnu_WindowAvailableMultsAndQs"},
        {"mnu_Window#1", "mnu_WindowBandmap"},
        {"mnu_Window#1", "mnu_WindowCheck"},
        {"mnu_Window#1", "mnu_WindowCWKey"},
        {"mnu_Window#1", "mnu_WindowGrayLine"},
        {"mnu_Window#1", "mnu_WindowInfo"},
        {"mnu_Window#1", "mnu_WindowLog"},
        {"mnu_Window#1", "mnu_ViewMultsByBand"},
        {"mnu_Window#1", "mnu_WindowPacket"},
        {"mnu_Window#1", "mnu_ViewScoreSummary"},
        {"mnu_Window#1", "mnu_VisibleDupesheet"},
        {"mnu_Help#1", "mnu_HelpEmailProblemReport"},
        {"mnu_Help#1", "mnu_HelpAbout"},
    };
    for (const QStringList& command : commands) {
        Open(program, command);
        ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady, 5000))
            << command.join(" > ").toStdString() << ": " << QJsonDocument(program.LastState()).toJson().toStdString();
    }

    // The digital window, and its settings dialog from its own Setup menu.
    SetSetting(QStringLiteral("Radio"), QStringLiteral("Digital 1 Type"), QStringLiteral("Soundcard"));
    WithoutMachineDigitalEngines();
    const QSet<QString> before = Shown(program);
    Menu(program, QStringLiteral("mnu_Window#1"), QStringLiteral("mnu_WindowDigitalInterface1"));
    const auto digitalShown = [&](const QJsonObject&) {
        const QSet<QString> shown = Shown(program);
        return std::any_of(shown.begin(), shown.end(), [](const QString& n) { return n.startsWith(QLatin1String("DigitalInterface")); });
    };
    ASSERT_TRUE(program.WaitFor(digitalShown))
        << QJsonDocument(program.LastState()).toJson().toStdString();
    Look(program, QStringLiteral("Window > Digital Interface"), before);
    // The settings dialog stays open: the logger's part of the walk ends here.
    Menu(program, QStringLiteral("mnusetup"), QStringLiteral("mnusettings"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("modal")).toObject().value(QStringLiteral("name")).toString() ==
               QLatin1String("DigitalInterfaceSetup");
    })) << ProgramDriver::ModalClass(program.LastState()).toStdString();
    Look(program, QStringLiteral("Digital Interface > Setup > Settings"), Shown(program).subtract({QStringLiteral("DigitalInterfaceSetup")}));

    // The companion programs' main windows, each on its own.
    for (const char* companion : {"tovorotor", "tallyfeeder", "rulesmith"}) {
        ProgramDriver other(home.path());
        other.SetProgram(QString::fromLatin1(companion));
        OnLaptopScreen(other);
        ASSERT_TRUE(other.Start()) << companion << ": " << other.Error().toStdString();
        ASSERT_TRUE(other.WaitFor([&](const QJsonObject&) { return !other.Windows().isEmpty(); })) << companion;
        Look(other, QString::fromLatin1(companion));
        // A box it opens at its start (the rules editor's file choice) is declined: its window shows.
        if (!ProgramDriver::ModalClass(other.State()).isEmpty()) {
            other.Key(QStringLiteral("Escape"));
            other.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }, 5000);
            Look(other, QString::fromLatin1(companion));
        }
        PrintPlaces(other.Windows(), QStringLiteral("of ") + QString::fromLatin1(companion));
        // The logger beside it keeps its call and exchange boxes in sight.
        for (const auto& mine : other.Windows())
            for (const auto& loggers : program.Windows())
                for (const auto& area : loggers.toObject().value(QStringLiteral("keepClear")).toArray())
                    EXPECT_FALSE(RectOf(mine.toObject().value(QStringLiteral("frame"))).intersects(RectOf(area)))
                        << companion << " " << Text(RectOf(mine.toObject().value(QStringLiteral("frame")))).toStdString()
                        << " over the boxes of " << NameOf(loggers.toObject()).toStdString() << " at "
                        << Text(RectOf(area)).toStdString();
    }
}

// A contest as an operator runs it: contacts on several bands, the contest's windows opened one
// after another and kept open, a dupe typed. At each screen size every window opens clear of
// the entry windows' call and exchange boxes and of each other's places, and every text fits
// its control and can be read. Where each window opened is printed for the pictures.
class ContestScreens : public ScreenWalk, public ::testing::WithParamInterface<QSize> {};

TEST_P(ContestScreens, WindowsOpenedTogetherLeaveTheBoxesFreeAndTheirTextsReadable) {
    ProgramDriver program(home.path());
    if (!OnDesktop(program, GetParam())) {
        if (!desktop->Missing().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << desktop->Missing().toStdString();
        return;
    }
    program.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), QStringLiteral("2026-11-28 12:00:00"));
    StartAndFillStation(program);
    NewLog(program, QStringLiteral("CQWWCW"));
    ASSERT_TRUE(EndToEnd::IsEntryWindowReady(program.State()));
    const struct {
        const char* kHz;
        const char* call;
        const char* zone;
    } contacts[] = {{"14025", "K1ABC", "5"}, {"7025", "DL1AAA", "14"}, {"21025", "JA1ABC", "25"}, {"3525", "K1ABC", "5"}};
    for (const auto& c : contacts) {
        EnterCommand(program, QString::fromLatin1(c.kHz));
        LogContact(program, QString::fromLatin1(c.call), QStringLiteral("CQZoneText"), QString::fromLatin1(c.zone));
    }
    ASSERT_FALSE(HasFailure());
    // The station last worked, typed again on its band.
    TypeDupe(program, QStringLiteral("K1ABC"));
    ASSERT_FALSE(HasFatalFailure());
    OpenTogether(program);
    ASSERT_FALSE(HasFatalFailure());
    const QJsonArray together = Look(program, QStringLiteral("a dupe typed"), {}, true);
    PrintPlaces(together, QStringLiteral("on %1x%2").arg(GetParam().width()).arg(GetParam().height()));
    PictureDesktop(program, QStringLiteral("screen"));
    // Every tool window opens where it leaves the entry windows whole, keys and status line
    // included: smaller, or over other tool windows, where the screen is full.
    for (const auto& v : together) {
        const QString name = NameOf(v.toObject());
        if (name.startsWith(QLatin1String("EntryWindow"))) continue;
        const QRect frame = RectOf(v.toObject().value(QStringLiteral("frame")));
        for (const char* entry : {"EntryWindow#1", "EntryWindow#2"})
            EXPECT_FALSE(frame.intersects(RectOf(WindowNamed(together, QString::fromLatin1(entry)).value(QStringLiteral("frame")))))
                << name.toStdString() << " at " << Text(frame).toStdString() << " over " << entry;
    }

    // A dupesheet made smaller where the screen is full is made narrower before it is squeezed
    // to its smallest height, its head row alone.
    for (const char* sheet : {"VisibleDupesheet#1", "VisibleDupesheet#2"}) {
        const QJsonObject w = WindowNamed(together, QString::fromLatin1(sheet));
        const QRect inside = RectOf(w.value(QStringLiteral("geometry")));
        EXPECT_GT(inside.height(), w.value(QStringLiteral("minimumSizeHint")).toArray().at(1).toInt()) << sheet << " at " << Text(inside).toStdString();
    }

    // The band map shows the station just worked as worked, in a grey that can be read on
    // its white, and never as new: also once the log is rescored.
    const auto workedLabel = [&] {
        for (const auto& v : program.Text(QStringLiteral("GraphicalBandMap#1")).value(QStringLiteral("SpotLabels")).toArray())
            if (v.toString().startsWith(QLatin1String("K1ABC"))) return v.toString();
        return QString();
    };
    for (const char* step : {"logged", "rescored"}) {
        if (QLatin1String(step) == QLatin1String("rescored")) {
            ASSERT_TRUE(program.MoveClock(QStringLiteral("+30")));
            Menu(program, QStringLiteral("mnu_Tools#1"), QStringLiteral("mnu_ToolsRescoreContest"));
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::InputsDone(s); }));
        }
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return !workedLabel().isEmpty(); })) << step;
        const QStringList label = workedLabel().split(QLatin1Char('|'));
        EXPECT_FALSE(label[0].contains(QLatin1String("NEW"))) << step << ": " << label[0].toStdString();
        EXPECT_GE(TextContrast::Ratio(QColor(label.value(1)), Qt::white), TextContrast::kMark) << step << ": " << label.value(1).toStdString();
    }

    // The rotor program started beside them opens off every window's corner, clear of the
    // call and exchange boxes.
    {
        ProgramDriver rotor(home.path());
        rotor.SetProgram(QStringLiteral("tovorotor"));
        OnDesktop(rotor, GetParam());
        ASSERT_TRUE(rotor.Start()) << rotor.Error().toStdString();
        ASSERT_TRUE(rotor.WaitFor([&](const QJsonObject&) { return !rotor.Windows().isEmpty(); }));
        Look(rotor, QStringLiteral("tovorotor beside the contest's windows"));
        const QJsonArray loggers = program.Windows();
        for (const auto& mine : rotor.Windows()) {
            const QRect frame = RectOf(mine.toObject().value(QStringLiteral("frame")));
            for (const auto& v : loggers) {
                const QJsonObject other = v.toObject();
                EXPECT_FALSE(OnOneCorner(frame.topLeft(), RectOf(other.value(QStringLiteral("frame"))).topLeft()))
                    << "tovorotor at " << Text(frame).toStdString() << " on the corner of " << NameOf(other).toStdString() << " at "
                    << Text(RectOf(other.value(QStringLiteral("frame")))).toStdString();
                for (const auto& area : other.value(QStringLiteral("keepClear")).toArray())
                    EXPECT_FALSE(frame.intersects(RectOf(area))) << "tovorotor over the boxes of " << NameOf(other).toStdString();
            }
        }
        PrintPlaces(rotor.Windows(), QStringLiteral("of tovorotor"));
    }

    OpenTheDialogs(program);
}

// From the smallest screen up: at 1024 the digital window's smallest width is all that two
// entry windows leave, flush with the screen's right edge.
class DigitalScreens : public ContestScreens {};

// An RTTY contest's windows opened together and then its digital window, on a real window
// manager: the digital window, like every tool window, covers neither entry window's call box,
// exchange boxes, function keys nor status line, and the settings dialog opens whole over them.
TEST_P(DigitalScreens, TheDigitalWindowOfAnRttyContestLeavesTheEntryWindowsWhole) {
    ProgramDriver program(home.path());
    if (!OnDesktop(program, GetParam())) {
        if (!desktop->Missing().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << desktop->Missing().toStdString();
        return;
    }
    program.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), QStringLiteral("2026-09-26 12:00:00"));
    StartAndFillStation(program);
    NewLog(program, QStringLiteral("CQWWRTTY"));
    ASSERT_TRUE(EndToEnd::IsEntryWindowReady(program.State()));
    OpenTogether(program);
    ASSERT_FALSE(HasFatalFailure());
    SetSetting(QStringLiteral("Radio"), QStringLiteral("Digital 1 Type"), QStringLiteral("Soundcard"));
    WithoutMachineDigitalEngines();
    const QSet<QString> before = Shown(program);
    Menu(program, QStringLiteral("mnu_Window#1"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) {
        const QSet<QString> shown = Shown(program);
        return std::any_of(shown.begin(), shown.end(), [](const QString& n) { return n.startsWith(QLatin1String("DigitalInterface")); });
    })) << QJsonDocument(program.LastState()).toJson().toStdString();
    const QJsonArray together = Look(program, QStringLiteral("Window > Digital Interface"), before);
    PrintPlaces(together, QStringLiteral("of an RTTY contest on %1x%2").arg(GetParam().width()).arg(GetParam().height()));
    PictureDesktop(program, QStringLiteral("screen-digital"));
    for (const auto& v : together) {
        if (!NameOf(v.toObject()).startsWith(QLatin1String("DigitalInterface"))) continue;
        const QRect frame = RectOf(v.toObject().value(QStringLiteral("frame")));
        for (const char* entry : {"EntryWindow#1", "EntryWindow#2"})
            for (const auto& area : WindowNamed(together, QString::fromLatin1(entry)).value(QStringLiteral("keepClear")).toArray())
                EXPECT_FALSE(frame.intersects(RectOf(area)))
                    << "the digital window at " << Text(frame).toStdString() << " over " << entry << " at " << Text(RectOf(area)).toStdString();
    }
    Menu(program, QStringLiteral("mnusetup"), QStringLiteral("mnusettings"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("modal")).toObject().value(QStringLiteral("name")).toString() == QLatin1String("DigitalInterfaceSetup");
    })) << ProgramDriver::ModalClass(program.LastState()).toStdString();
    Look(program, QStringLiteral("Digital Interface > Setup > Settings"), Shown(program).subtract({QStringLiteral("DigitalInterfaceSetup")}));
    PictureDesktop(program, QStringLiteral("screen-digital-settings"));
    program.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }));
    // The dialogs open as well among an RTTY log's windows, the digital window with them (the
    // station dialog over the function keys of an RTTY log's entry window was seen once).
    OpenTheDialogs(program, false);
}

// A VHF log on two bands and a WAE log with QTCs sent, their windows open together on a laptop.
TEST_F(ScreenWalk, VhfAndWaeLogsShowTheirWindowsWell) {
    // Each log on a folder of its own, from a first start with its station dialog.
    QTemporaryDir vhfHome, waeHome;
    TestSupport::RoadTableRunner vhf(vhfHome.path()), wae(waeHome.path());
    for (TestSupport::RoadTableRunner* road : {&vhf, &wae})
        road->SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), ScreenPlatform(QSize(1366, 768)));
    vhf.Run(QStringLiteral(R"(
clock 2026-06-06 14:00:00
me DL1ABC cq=14 itu=28 grid=JN58TD
contest VHFREG1
qso 144300 | USB | DL2AA | RcvNrText=1 GridSquareText=JN49AA | 281 | 000 |
qso 144300 | USB | DL3CC | RcvNrText=2 GridSquareText=JN58TD | 1 | 000 |
qso 432200 | USB | DL2AA | RcvNrText=3 GridSquareText=JN49AA | - | - |
)"));
    ASSERT_FALSE(HasFailure());
    // Twelve contacts from outside Europe, then five QTCs sent to the last station.
    wae.Run(QStringLiteral(R"(
clock 2026-08-08 12:00:00
me W1ABC cq=5 itu=8 section=CT state=CT
contest WAECW
qso 14025 | CW | DL1ABC | RcvNrText=1  | - | - |
qso 14025 | CW | DL2ABC | RcvNrText=2  | - | - |
qso 14025 | CW | F5ABC  | RcvNrText=3  | - | - |
qso 14025 | CW | G4ABC  | RcvNrText=4  | - | - |
qso 14025 | CW | I2ABC  | RcvNrText=5  | - | - |
qso 14025 | CW | OH2ABC | RcvNrText=6  | - | - |
qso 14025 | CW | SM5ABC | RcvNrText=7  | - | - |
qso 14025 | CW | UA3ABC | RcvNrText=8  | - | - |
qso 14025 | CW | ON4ABC | RcvNrText=9  | - | - |
qso 14025 | CW | PA3ABC | RcvNrText=10 | - | - |
qso 7025  | CW | DL1ABC | RcvNrText=11 | - | - |
qso 14025 | CW | DL9ABC | RcvNrText=12 | - | - |
answer 5
key Ctrl+Z
field CallSign DL9ABC
key Return
wait 10s
key Return
wait 10s
key Return
wait 10s
key Return
wait 10s
key Return
wait 10s
key Ctrl+Z
)"));
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(wae.Sql(QStringLiteral("select count(*) from ZUZOR where Exchange1 = 'SQTC'")), QStringLiteral("5"));

    OpenTogether(vhf.Program());
    ASSERT_FALSE(HasFatalFailure());
    PrintPlaces(Look(vhf.Program(), QStringLiteral("VHFREG1"), {}, true), QStringLiteral("of a VHF log"));
    OpenTogether(wae.Program());
    ASSERT_FALSE(HasFatalFailure());
    PrintPlaces(Look(wae.Program(), QStringLiteral("WAECW with QTCs"), {}, true), QStringLiteral("of a WAE log"));
}

INSTANTIATE_TEST_SUITE_P(Screens, DigitalScreens, ::testing::Values(QSize(1024, 768), QSize(1366, 768), QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Screens, ContestScreens,
                         ::testing::Values(QSize(1024, 768), QSize(1366, 768), QSize(1600, 1000), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
