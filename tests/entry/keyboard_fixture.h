#pragma once
// A started program whose first entry window is typed into with QTest, with every key
// command's target recording what it was asked to do.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include "contest/contest.h"
#include "contest/contest_plugin_api.h"
#include "contest/contest_rules_base.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "core/settings_store.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "platform/ini_file.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/support/program_state_fixture.h"

namespace KeyboardTesting {

// Keeps the window's LastControl on the entry field that last got the focus, as the fields'
// own focus handlers do.
class FocusFollower : public QObject {
public:
    explicit FocusFollower(EntryWindow* w) : QObject(w), m_w(w) {
        for (QLineEdit* f : w->findChildren<QLineEdit*>()) f->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) m_w->LastControl = static_cast<QWidget*>(o);
        return false;
    }

private:
    EntryWindow* m_w;
};

// Contest rules whose acceptance of a contact the test decides.
class RulesWithError : public ContestRulesBase {
public:
    QString error;
    QString QsoErrorString(Contact&) override { return error; }
};

class KeyboardTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        Platform::MsgBoxRecorder::Clear();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
    }
    void TearDown() override {
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        gTwoWindow = false;
        gMultiOpMode = false;
        gQTCState = QStringLiteral("QSO");
        gQuickEditRadioNr = 0;
        gSentOnOtherWindow = gNoCQRepeat = false;
        gIsCallHistoryLookup = false;
        Platform::MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    void SetIni(const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write(section, key, value);
    }

    // Starts the program and records every key command of its windows in `actions`.
    EntryWindow* Start() {
        EXPECT_TRUE(SharedCode::Main());
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        EXPECT_NE(w, nullptr);
        Record();
        if (w) {
            // What the call field's change does: a new call has had no exchange or TU sent.
            QObject::connect(w->CallSign, &QLineEdit::textChanged, w,
                             [this] { w->IsExchangeAlreadySent = w->IsTUAlreadySent = false; });
            w->activateWindow();
            QApplication::setActiveWindow(w);
            w->CallSign->setFocus();
        }
        return w;
    }

    static QString Tag(EntryWindow& window) { return window.RadioNr() == 2 ? QStringLiteral("w2 ") : QString(); }

    void Record() {
        auto& t = gEntryKeyTargets;
        t.SendInfo = [this](EntryWindow& win, int index, const QString& text) {
            actions << Tag(win) + QStringLiteral("send %1").arg(index) + (text.isEmpty() ? QString() : " " + text);
            win.NoteMessageSent(index);
        };
        t.RecDVKPulse = [this](EntryWindow&, int nr) { actions << QStringLiteral("dvk %1").arg(nr); };
        t.StopClick = [this](EntryWindow&) { actions << QStringLiteral("stop"); };
        t.IsCWWindowLoaded = [this] { return cwWindow; };
        t.IsCWWindowVisible = [this] { return cwWindow; };
        t.Unhandled = [this](EntryWindow& win, const QString& chord, int&, int) { actions << Tag(win) + chord; };
        gEntryWindowHooks.LogContact = [this](EntryWindow& win, bool resetRX, bool force) {
            actions << Tag(win) + (force ? QStringLiteral("log forced") : QStringLiteral("log"));
            EXPECT_TRUE(resetRX);
            if (!logAccepts) return false;
            // What an accepted contact leaves behind: an empty window for the next call.
            win.CallSign->clear();
            win.IsExchangeAlreadySent = win.IsTUAlreadySent = false;
            return true;
        };
    }

    // Types into the focused field of the window as an operator would. Plain characters are
    // typed as they stand; {Key} and {Mod+Mod+Key} press a named key ("Enter", "F3", "Space",
    // "Ctrl+Alt+D", "Num+").
    void Type(const QString& keys, EntryWindow* into = nullptr) {
        EntryWindow* target = into ? into : w;
        static const QRegularExpression token(QStringLiteral("\\{([^}]+)\\}|(.)"));
        auto it = token.globalMatch(keys);
        while (it.hasNext()) {
            const auto m = it.next();
            QWidget* focus = target->focusWidget() ? target->focusWidget() : target;
            if (m.captured(2).size()) {
                // Symbols typed with Shift on a US keyboard are typed with it held.
                const char ch = m.captured(2).at(0).toLatin1();
                const bool shifted = QByteArray("~!@#$%^&*()_+{}|:\"<>?").contains(ch);
                QTest::keyClick(focus, ch, shifted ? Qt::ShiftModifier : Qt::NoModifier);
                continue;
            }
            QStringList parts = m.captured(1).split(QLatin1Char('+'));
            QString name = parts.takeLast();
            if (name.isEmpty()) name = QStringLiteral("+");  // "Num+"
            Qt::KeyboardModifiers mods;
            for (const QString& p : parts) {
                if (p == QLatin1String("Ctrl")) mods |= Qt::ControlModifier;
                if (p == QLatin1String("Alt")) mods |= Qt::AltModifier;
                if (p == QLatin1String("Shift")) mods |= Qt::ShiftModifier;
                if (p == QLatin1String("Num")) mods |= Qt::KeypadModifier;
            }
            QTest::keyClick(focus, KeyOf(name), mods);
        }
    }

    static Qt::Key KeyOf(const QString& name) {
        static const QHash<QString, Qt::Key> keys = {
            {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},     {"Space", Qt::Key_Space},
            {"Tab", Qt::Key_Tab},      {"Insert", Qt::Key_Insert},  {"Home", Qt::Key_Home},
            {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},      {"Left", Qt::Key_Left},
            {"Right", Qt::Key_Right},  {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
            {"Pause", Qt::Key_Pause},  {"Win", Qt::Key_Super_L},    {"Backspace", Qt::Key_Backspace},
            {"+", Qt::Key_Plus},       {"=", Qt::Key_Equal},        {"'", Qt::Key_Apostrophe},
            {";", Qt::Key_Semicolon},  {"`", Qt::Key_QuoteLeft},   {"\\", Qt::Key_Backslash},
            {"-", Qt::Key_Minus},
        };
        if (keys.contains(name)) return keys[name];
        if (name.size() > 1 && name.startsWith('F')) return Qt::Key(Qt::Key_F1 + name.mid(1).toInt() - 1);
        const QChar c = name.at(0).toUpper();
        if (c.isDigit()) return Qt::Key(Qt::Key_0 + (c.unicode() - '0'));
        return Qt::Key(c.unicode());  // a letter's key code is its upper-case code
    }

    // Installs contest rules whose error text the test sets.
    std::shared_ptr<RulesWithError> InstallRules() {
        auto rules = std::make_shared<RulesWithError>();
        gStation->CurrentContest()->Setcontestobj(rules);
        return rules;
    }

    EntryWindow* w = nullptr;
    QStringList actions;
    bool cwWindow = false;
    bool logAccepts = true;
};

}  // namespace KeyboardTesting
