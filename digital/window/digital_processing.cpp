/*
 * Shows text received from a digital engine and picks out the calls in it. RxComData takes each
 * piece: a paused index only stores it; otherwise PrintToRxWindow cleans and shows it, CallBuffer
 * adds it to the current word, and a blank or line end has that word tested, coloured and listed.
 * With the garbage search on, CallBuffer also looks for known calls inside an unbroken run. Pause
 * and word buffers are kept per index, but the garbage match, the word colour and the line-end
 * flag are shared by all indices. InitHostForm has to come first, as RxComData drops text without
 * a host.
 */
#include "digital/window/digital_processing.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>

#include "core/call_checks.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/window/rx_box.h"
#include "logdb/call_matcher.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace {

bool DigitalProcessingSettingOn(const char* key) {
    return CommonWithVemb::GetSetting(QString::fromLatin1(key), QStringLiteral("False"))
               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Every CR not already followed by LF becomes CR LF: a CR LF from the engine stays one line end.
void DigitalProcessingCrToCrLf(QString& text) {
    if (!text.contains(QLatin1Char('\r'))) return;
    QString out;
    // The worst case is a text of nothing but CRs, which doubles in length.
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        // The end of the text is tested first, so at(i + 1) never reads past it. "A\rB" becomes
        // "A\r\nB", and a CR that ends the piece gets its LF too.
        if (text.at(i) == QLatin1Char('\r') && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    text = out;
}

bool DigitalProcessingIsLineEnd(const QString& text) {
    // Only a piece that is one line end and nothing else counts: "AB\r" does not.
    return text == QLatin1String("\r") || text == QLatin1String("\n") || text == QLatin1String("\r\n");
}

bool DigitalProcessingIsValidCall(const QString& text) {
    QString copy = text;
    return TovoLoggerCommon::IsValidCall(copy);
}

// The two look-ups of a two-character key or call in the partial-call file, merged; empty
// when the file gave nothing or could not be searched.
QStringList DigitalProcessingMasterCalls(const QString& key, int lengthCap) {
    // Each look-up replaces the shared matcher, so nothing may rely on its contents across a call
    // of this function.
    gCallMatcher = std::make_shared<CallMatcher>();
    gCallMatcher->SetCopiedCall(key.toUpper());
    const QString lastPair = DBInterface::ReadMasterDTA(key, true, lengthCap);
    const QString firstPair = DBInterface::ReadMasterDTA(key, false, lengthCap);
    if (firstPair.isEmpty() || firstPair == QLatin1String("N/A")) return {};
    const auto split = [](const QString& text) {
        return text.isEmpty() || text == QLatin1String("N/A") ? QStringList() : text.split(QStringLiteral("\r\n"));
    };
    return DBInterface::MergeCallLists(split(lastPair), split(firstPair));
}

}  // namespace

void DigitalProcessing::ReadSettings() {
    Options.stripLinefeeds = DigitalProcessingSettingOn("DigitalStripLinefeeds");
    Options.findCallsInGarbage = DigitalProcessingSettingOn("FindCallsinGarbage");
    // RxComData knows "Foreground" and "Background". Any other text leaves a finished call
    // uncoloured, but it is still shown and listed.
    Options.highlighting =
        CommonWithVemb::GetSetting(QStringLiteral("DigitalTextHighlighting"), QStringLiteral("Foreground"));
}

void DigitalProcessing::InitHostForm(DigitalProcessingHost* theHostForm, int iInterface, int parent) {
    (void)iInterface;
    m_host = theHostForm;
    m_parentIndex = parent;
}

int DigitalProcessing::RadioOfIndex(int index) { return (index >= 5 && index <= 9) || (index >= 21 && index <= 24) ? 2 : 1; }

bool DigitalProcessing::RxPaused(int index) const { return index >= 0 && index < kRxIndexCount && m_paused[size_t(index)]; }

QString DigitalProcessing::PauseBuffer(int index) const { return ValidIndex(index) ? m_pauseBuffer[size_t(index)] : QString(); }
QString DigitalProcessing::WordBuffer(int index) const { return ValidIndex(index) ? m_wordBuffer[size_t(index)] : QString(); }

void DigitalProcessing::pausertn(const QString& sMsg, int index) {
    if (!ValidIndex(index)) return;
    QString& held = m_pauseBuffer[size_t(index)];
    held += sMsg;
    // The box would trim anything beyond its limit anyway: hold no more than it can show.
    RxBox* box = m_host ? m_host->RxBoxFor(index) : nullptr;
    const int limit = box ? box->MaxLength() : RxBox::kMainAreaLimit;
    // The newest text is kept: with a limit of 1000, 990 characters held and 30 more arriving, the
    // oldest 20 go.
    if (held.size() > limit) held = held.right(limit);
}

void DigitalProcessing::pausevar(bool pause1, int index) {
    if (!ValidIndex(index)) return;
    const bool was = m_paused[size_t(index)];
    m_paused[size_t(index)] = pause1;
    // The held text shows when the pause ends, not only when the next text arrives.
    if (was && !pause1 && !m_pauseBuffer[size_t(index)].isEmpty()) {
        QString held = m_pauseBuffer[size_t(index)];
        // Emptied before printing, or RxComData would put the same text in front of the next piece
        // again.
        m_pauseBuffer[size_t(index)].clear();
        PrintToRxWindow(held, index);
        CallBuffer(held, index);
    }
}

void DigitalProcessing::RxComData(QString& text, int index) {
    if (!ValidIndex(index) || !m_host) return;
    if (RxPaused(index)) {
        pausertn(text, index);
        return;
    }
    QString& held = m_pauseBuffer[size_t(index)];
    if (!held.isEmpty()) {
        // The caller's string is changed: it takes the held text in front, then the cleaning done
        // by PrintToRxWindow.
        text = held + text;
        held.clear();
    }
    // The order matters, because the steps below work on the cleaned text. A lone "\r" reaches
    // them as "\r\n", and a repeated line end that was stripped to nothing no longer ends a word.
    PrintToRxWindow(text, index);
    CallBuffer(text, index);

    // A word ends only when the blank or line end comes as a piece of its own; "CQ " is just added
    // to the buffer.
    if (text != QLatin1String(" ") && !DigitalProcessingIsLineEnd(text)) return;
    QString word = m_wordBuffer[size_t(index)].trimmed().toUpper();
    // Reset before the checks, so that each early return below still starts the next word empty.
    ResetWord(index, QString());
    if (!DigitalProcessingIsValidCall(word)) return;
    word = TrimCallSuffix(word);
    if (word.isEmpty()) return;
    bool countryKnown = false;
    m_wordColor = m_host->CallStatusColor(word, RadioOfIndex(index), countryKnown);
    if (!countryKnown) return;
    const QString& how = Options.highlighting;
    RxBox* box = m_host->RxBoxFor(index);
    if (how == QLatin1String("Foreground"))
        HighlightWords(box, word, m_wordColor, 20);
    else if (how == QLatin1String("Background"))
        HighLightBackgroundWord(box, word, m_wordColor);
    // With background highlighting m_wordColor may have been replaced by its paler shade, and the
    // host then gets that one.
    m_host->ShowFoundCall(word, index, m_wordColor);
    // Tested again because TrimCallSuffix may have shortened the word since the first test.
    if (DigitalProcessingIsValidCall(word)) CalltextList(word);
}

// Keeps at most three characters after the last digit: in "AB1CDEFG" the digit is at 2, so the
// first 6 characters, "AB1CDE", remain. Words with a slash or of up to six characters pass whole.
// A longer word without a digit gives an empty string, which RxComData drops.
QString DigitalProcessing::TrimCallSuffix(const QString& text) {
    if (text.contains(QLatin1Char('/')) || text.size() <= 6) return text;
    for (qsizetype p = text.size() - 1; p >= 0; --p)
        if (text.at(p).isDigit()) return text.left(p + 4);
    return QString();
}

void DigitalProcessing::PrintToRxWindow(QString& text, int index) {
    if (!m_host) return;
    if (Options.stripLinefeeds) {
        // The first line end of a run passes and the following ones are emptied, until a piece
        // that is not just a line end clears the flag.
        if (DigitalProcessingIsLineEnd(text)) {
            if (!m_lastWasLineEnd)
                m_lastWasLineEnd = true;
            else
                text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        } else {
            m_lastWasLineEnd = false;
        }
    }
    text.remove(QChar(129)).remove(QChar(4));
    DigitalProcessingCrToCrLf(text);

    RxBox* box = m_host->RxBoxFor(index);
    // Only a piece that is a single backspace takes a character back. The text is emptied so that
    // the caller adds nothing to the word buffer.
    if (text == QString(QChar(8))) {
        text.clear();
        // An empty box has nothing to take back.
        if (box && box->Length() > 0) {
            QTextCursor cursor(box->document());
            cursor.movePosition(QTextCursor::End);
            cursor.deletePreviousChar();
        }
        return;
    }
    // Done before the test for a box, so these indices write their text output even without one,
    // with CR LF line ends.
    if (index == 0 || index == 4 || index == 5 || index == 9) m_host->WriteTextOutput(text, index);
    if (!box || text.isEmpty()) return;

    // Cuts up to 500 characters at a time, so that not every piece needs a trim near the limit.
    // Repainting is off meanwhile and then returns to its former state.
    if (box->IsNearLimit()) {
        const bool updates = box->updatesEnabled();
        box->setUpdatesEnabled(false);
        QTextCursor cursor(box->document());
        cursor.setPosition(0);
        cursor.setPosition(std::min(500, box->Length()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        box->setUpdatesEnabled(updates);
    }
    // The box shows a CR LF as one line end.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextCharFormat format;
    format.setForeground(m_host->RxTextColour());
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown, format);
    // A piece longer than the room left (a long pause, a burst without line ends) must not
    // carry the box past its limit: the oldest text goes.
    if (box->Length() > box->MaxLength()) {
        QTextCursor front(box->document());
        front.setPosition(0);
        front.setPosition(box->Length() - box->MaxLength(), QTextCursor::KeepAnchor);
        front.removeSelectedText();
    }
    box->ScrollToEnd();
}

void DigitalProcessing::ResetWord(int index, const QString& to) {
    // The index is not checked here; callers must have done so. Forgetting the garbage call keeps
    // a match in the next word from being taken as a replacement for it.
    m_wordBuffer[size_t(index)] = to;
    m_garbageMatchCount = 0;
    m_garbageCall.clear();
}

void DigitalProcessing::CallBuffer(const QString& text, int index) {
    if (!ValidIndex(index)) return;
    QString& word = m_wordBuffer[size_t(index)];
    QString piece = text;
    piece.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    word += piece;
    // Looked for before anything else, and the word is reset so that the same prompt is not
    // reported again with the next piece.
    if ((index == 4 || index == 9) && word.contains(QLatin1String("cmd:"))) {
        if (m_host) m_host->TNCCmdPromptFound();
        ResetWord(index, QStringLiteral(" "));
        return;
    }
    // Without the garbage search, or once the word is a valid call, only its length is limited,
    // from 13 characters on. Three kept characters are enough for a prompt, since all four of
    // "cmd:" would have been found above.
    if (!Options.findCallsInGarbage || DigitalProcessingIsValidCall(word)) {
        // A TNC's prompt may follow its echo without a blank: the cut keeps what could be the
        // prompt's start, so that its rest still completes it.
        if (word.size() >= 13) ResetWord(index, index == 4 || index == 9 ? word.right(3) : QStringLiteral(" "));
        return;
    }
    // No call is longer than the kept tail, and a blank-free stream stays cheap per character.
    if (word.size() > kGarbageWordKeep) word = word.right(kGarbageWordKeep);
    if (DBInterface::MasterDTAPath().isEmpty()) {
        MsgBox(DBInterface::MasterDTAName() + QStringLiteral(" not found in ") + Platform::DataFolder() +
                   QStringLiteral(" -- download from the internet and try again.\r\nFinding calls in Garbage has been disabled!"),
               vbCritical, QStringLiteral("MASTER.DTA Error"));
        // Switched off in memory and in the stored settings; otherwise the message would return
        // with further pieces and after the next ReadSettings.
        Options.findCallsInGarbage = false;
        CommonWithVemb::SaveSetting(QStringLiteral("FindCallsinGarbage"), QStringLiteral("False"));
        return;
    }
    // The newest two characters are the key; the matches are then narrowed to calls the whole word
    // contains.
    MasterMatchinGarbage(word, word.right(2).toUpper(), index, false);
}

// With mouseOver nothing is coloured or listed: the last merged call found in aString is returned,
// or aString itself when there is none. Otherwise each match is coloured and listed, and the
// result is empty.
QString DigitalProcessing::MasterMatchinGarbage(const QString& aString, const QString& bString, int index, bool mouseOver) {
    QString result;
    const QStringList merged = DigitalProcessingMasterCalls(bString, 32000);
    const QString run = aString.trimmed().toUpper();
    RxBox* box = m_host ? m_host->RxBoxFor(index) : nullptr;
    for (const QString& e : merged) {
        // An empty entry has to stop here, because contains() is true for an empty string and
        // would count it as a match.
        if (e.isEmpty()) break;
        if (!run.contains(e)) continue;
        if (mouseOver) {
            result = e;
            continue;
        }
        ++m_garbageMatchCount;
        if (!m_host) continue;
        // A later match in the same word replaces the earlier one. When a word grows from "XXAB1C"
        // to "XXAB1CD" and both calls match, the first returns to the normal text colour and
        // leaves the list before the second is coloured.
        if (m_garbageMatchCount >= 2 && !m_garbageCall.isEmpty()) {
            HighlightWords(box, m_garbageCall, m_host->RxTextColour(), int(e.size()) + 10);
            m_host->RemoveCallfromList(m_garbageCall);
        }
        const int radio = index == 9 && m_host->HostName() == QLatin1String("DigitalIo2") ? 2 : 1;
        bool countryKnown = false;
        m_wordColor = m_host->CallStatusColor(e, radio, countryKnown);
        HighlightWords(box, e, m_wordColor, int(e.size()) + 10);
        m_garbageCall = e;
        if (DigitalProcessingIsValidCall(e)) CalltextList(e);
    }
    if (mouseOver && result.isEmpty()) return aString;
    return result;
}

void DigitalProcessing::HighlightWords(RxBox* rtb, const QString& sFindString, const QColor& lColor, int slength) {
    // An empty search string would be found at the same place forever, as the loop moves on by its
    // length.
    if (!rtb || sFindString.isEmpty()) return;
    const QString all = rtb->toPlainText();
    // Only the last slength characters are searched, so older copies further up keep their colour:
    // with 100 characters and a slength of 20 the search starts at 80. The bounds keep the start
    // inside the text.
    qsizetype from = all.size() - std::min<qsizetype>(all.size(), std::max(0, slength));
    for (qsizetype p = all.indexOf(sFindString, from, Qt::CaseInsensitive); p >= 0;
         p = all.indexOf(sFindString, from, Qt::CaseInsensitive)) {
        rtb->SetSelectionColour(int(p), int(sFindString.size()), lColor);
        from = p + sFindString.size();
    }
}

void DigitalProcessing::HighLightBackgroundWord(RxBox* mRTF, const QString& mWord, QColor& mHighLightColor) {
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    if (mHighLightColor == grey || mHighLightColor == gColorGrayText)
        mHighLightColor = QColor(0xC2, 0xBF, 0xA5);
    else if (mHighLightColor == QColor(0xFF, 0x00, 0x00))
        mHighLightColor = QColor(0xFF, 0x3E, 0x3E);
    else if (mHighLightColor == QColor(0x10, 0xC0, 0x10))
        mHighLightColor = QColor(0x83, 0xFF, 0x00);
    else if (mHighLightColor == QColor(0x00, 0x00, 0xFF))
        mHighLightColor = QColor(0x66, 0xB3, 0xFF);
    // Tested after the colour change, so the caller's colour is adjusted even when there is
    // nothing to mark.
    if (!mRTF || mWord.isEmpty()) return;
    const QString all = mRTF->toPlainText();
    // The extra character covers the blank or line end printed after the word: for a call of five
    // characters the last six are searched.
    const qsizetype from = all.size() - std::min<qsizetype>(all.size(), mWord.size() + 1);
    const qsizetype p = all.indexOf(mWord, from, Qt::CaseInsensitive);
    // A call that is the very first text of the box is coloured too.
    if (p >= 0) mRTF->SetSelectionColour(int(p), int(mWord.size()), mHighLightColor, true);
}

QString DigitalProcessing::ScrubSelectedData(QString& sBuf) {
    // The caller's string loses its line ends as well, but keeps its blanks and case; text from
    // two lines is joined without a gap.
    sBuf.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return sBuf.trimmed().toUpper();
}

void DigitalProcessing::CalltextList(const QString& call) {
    if (m_host) m_host->CalltextList(call);
}

void DigitalProcessing::RemoveCallfromList(const QString& sCall) {
    if (m_host) m_host->RemoveCallfromList(sCall);
}

namespace DigitalMMTYIo {

bool FindInMasterDTA(const QString& call) {
    gFoundInMasterDTA = false;
    const QStringList merged = DigitalProcessingMasterCalls(call, 12000);
    // Whole entries are compared, so a call that is only part of a longer entry does not count.
    gFoundInMasterDTA = merged.contains(call);
    return gFoundInMasterDTA;
}

}  // namespace DigitalMMTYIo
