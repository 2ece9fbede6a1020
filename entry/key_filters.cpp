// The character filters of the entry fields: what each field lets through, upper-cases,
// turns into digits or takes as "next field".

#include <QCheckBox>
#include <QLineEdit>

#include "contest/contest.h"
#include "core/call_checks.h"
#include "core/digital_window_active.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"

using TovoLoggerCommon::IsPunctuation;
using TovoLoggerCommon::IsPunctuationNotSign;

namespace {

// The punctuation tests take text, so the key code is wrapped into a string of one character.
QString Char(int ascii) { return QString(QChar(ascii)); }

// Goes through QChar, so accented letters are raised too; digits and control codes come back
// unchanged.
int Upper(int ascii) { return QChar(ascii).toUpper().unicode(); }

bool IsDigit(int ascii) { return ascii >= '0' && ascii <= '9'; }

// Looks at the mode of the contact being entered, not at the radio. "CW-R" counts as well, and a
// window without a contact counts as not CW.
bool IsCWContact(EntryWindow& w) { return w.contact() && w.contact()->Mode().contains(QStringLiteral("CW")); }

QString KeyFiltersContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

QString DefaultRSTFor(EntryWindow& w) {
    return TovoLoggerCommon::DefaultRST(gMode ? gMode->ContactMode(w.RadioNr(), -1) : QString());
}

// CW number boxes: cut-number letters become digits; only digits and control codes pass.
void CutNumbersOnly(int& ascii) {
    // The letter table knows capitals only, so callers raise the key first.
    ascii = EntryWindow::CutNumberToDigit(ascii);
    // Codes up to 10 pass, which keeps backspace (8) working. 'N' has become '9' and stays, while
    // 'B' (66) is neither a digit nor a low code and is dropped.
    if (!IsDigit(ascii) && ascii > 10) ascii = 0;
}

}  // namespace

// Digits and unknown keys come back as they are, so the call is harmless on a number typed
// normally: "5NN" becomes "599". No letter stands for 4 or 6.
int EntryWindow::CutNumberToDigit(int keyCode) {
    switch (keyCode) {
    case 'A': return '1';
    case 'U': return '2';
    case 'W': return '3';
    case 'E':
    case 'S': return '5';
    case 'G': return '7';
    case 'D': return '8';
    case 'N': return '9';
    case 'T':
    case 'O': return '0';
    default: return keyCode;
    }
}

// KeyAscii is both input and answer: the caller's key is changed in place, and 0 means that
// nothing is to be typed. A field without a branch here gets its key unchanged.
void EntryWindow::Field_KeyPress(QLineEdit* field, int& KeyAscii) {
    const bool space = KeyAscii == ' ';
    // The key is cleared along with the move, so the space that means "next field" lands in
    // neither field.
    auto next = [&] {
        KeyAscii = 0;
        NextTab(field, false);
    };
    if (field == CallSign) {
        IsSelectCallOnFocus = false;
        const QString call = CallSign->text();
        // Punctuation is let in only after a number, so that a frequency can be typed: after
        // "14025" a point passes, after "K1ABC" it is dropped. A lone "0" has the value 0 and
        // needs its own test. The text compared is the one before this key.
        if (IsPunctuationNotSign(Char(KeyAscii)) && VB::Val(call) == 0 && call != QStringLiteral("0")) {
            KeyAscii = 0;
            return;
        }
        if (space) {
            const bool digital = TovoLoggerCommon::IsDigitalWindowLoaded();
            // When running with ESM and no digital window, space after a call marks the exchange
            // as sent. The flag is set ahead of SpacePressed so that it is already in force there.
            if (RunBox->checkState() == Qt::Checked && !call.isEmpty() && IsESM() && !digital)
                IsExchangeAlreadySent = true;
            KeyAscii = 0;
            SpacePressed();
            return;
        }
        // Needed although punctuation was tested above, since that test lets it through once the
        // field starts with a number.
        if (KeyAscii == '\'') {
            KeyAscii = 0;
            return;
        }
        KeyAscii = Upper(KeyAscii);
        return;
    }
    if (field == SNTText) {
        KeyAscii = Upper(KeyAscii);
        if (!space) return;
        KeyAscii = 0;
        // Outside receiving QTCs, space fills in the default report for the mode, but only in
        // boxes still empty, so a report already typed is kept.
        if (gQTCState != QStringLiteral("RQTC")) {
            const QString rst = DefaultRSTFor(*this);
            if (SNTText->text().isEmpty()) SNTText->setText(rst);
            if (RCVText->text().isEmpty()) RCVText->setText(rst);
        } else {
            SpacePressed();
            // Only a text of four characters is taken as a time: "1234" is remembered, while a
            // shorter entry leaves the earlier time in place. The text is read after SpacePressed,
            // which may have changed it.
            if (SNTText->text().size() == 4) LastQTCTime = SNTText->text();
        }
        NextTab(SNTText, false);
        return;
    }
    if (field == RCVText) {
        KeyAscii = Upper(KeyAscii);
        if (space) next();
        return;
    }
    // In the "QSO" state the sent number is not to be edited, so keys other than space are
    // swallowed, backspace included.
    if (field == SntNrText) {
        if (space)
            next();
        else if (gQTCState == QStringLiteral("QSO"))
            KeyAscii = 0;
        return;
    }
    // Raising the key comes first because the cut-number table holds capitals: on CW "t" becomes
    // "T" and then "0". In other modes letters stay letters.
    if (field == RcvNrText) {
        KeyAscii = Upper(KeyAscii);
        if (space)
            next();
        else if (IsCWContact(*this))
            CutNumbersOnly(KeyAscii);
        return;
    }
    if (field == Exchange1Text || field == SectionText || field == GridSquareText) {
        KeyAscii = Upper(KeyAscii);
        // With no call entered, a key in the grid box refreshes the dupe table. This happens
        // before the key reaches the field.
        if (field == GridSquareText && CallSign->text().isEmpty() && gEntryKeyTargets.RefreshDupeTable)
            gEntryKeyTargets.RefreshDupeTable(QString());
        if (space)
            next();
        else if (IsPunctuation(Char(KeyAscii)))
            KeyAscii = 0;
        else
            ExchangeTyped = true;
        return;
    }
    // Space is an ordinary character here, as the whole exchange is typed into this one field.
    if (field == SSExchange) {
        KeyAscii = Upper(KeyAscii);
        if (!space && IsPunctuation(Char(KeyAscii))) KeyAscii = 0;
        ExchangeTyped = true;
        return;
    }
    if (field == NameText) {
        const auto contest = gStation ? gStation->CurrentContest() : nullptr;
        const bool dx = contest && contest->IsDX();
        if (!dx) KeyAscii = Upper(KeyAscii);
        if (space) {
            // In a DX contest a name may hold several words, so space is typed once there is text.
            // In an empty box, or with text selected that the space would replace, it still means
            // "next field".
            if (dx && !NameText->text().isEmpty() && !NameText->hasSelectedText()) {
                ExchangeTyped = true;
                return;
            }
            next();
            return;
        }
        ExchangeTyped = true;
        return;
    }
    if (field == CQZoneText) {
        KeyAscii = Upper(KeyAscii);
        if (space)
            next();
        else if (KeyAscii == 8)
            ;
        else if (IsDigit(KeyAscii))
            ExchangeTyped = true;
        else
            KeyAscii = 0;
        return;
    }
    if (field == PowerText) {
        // The raw key is kept because KeyAscii may be zeroed before the sign test below.
        const int typed = KeyAscii;
        // The decimal point stays: "1.5K" without it is read as fifteen kilowatts.
        if (typed != '.' && IsPunctuationNotSign(Char(KeyAscii))) {
            KeyAscii = 0;
        } else if (space) {
            next();
            // Leaving the box empty takes the power from the current dupe-list row, provided that
            // row is for the call being entered.
            if (gEntryKeyTargets.DupeListCurrentRow) {
                const auto row = gEntryKeyTargets.DupeListCurrentRow();
                if (row && row->first == CallSign->text() && PowerText->text().isEmpty())
                    PowerText->setText(row->second);
            }
        }
        KeyAscii = Upper(KeyAscii);
        // Signs pass the punctuation test above, so they are refused here.
        if (typed == '+' || typed == '-')
            KeyAscii = 0;
        else
            ExchangeTyped = true;
        return;
    }
    // Comments keep their case and their spaces; space moves on only while nothing but blanks has
    // been entered.
    if (field == CommentText) {
        if (space && CommentText->text().trimmed().isEmpty()) next();
        return;
    }
    if (field == MiscText) {
        KeyAscii = Upper(KeyAscii);
        if (space) {
            next();
            return;
        }
        if (IsPunctuation(Char(KeyAscii))) {
            KeyAscii = 0;
            return;
        }
        const QString name = KeyFiltersContestName();
        // These two contests take a number in this box, so on CW the cut letters are turned into
        // digits here too.
        if ((name == QStringLiteral("LZOPEN") || name == QStringLiteral("LZFIELD60")) && IsCWContact(*this))
            CutNumbersOnly(KeyAscii);
        // A key refused by the cut-number filter must not count as typed exchange.
        if (KeyAscii != 0) ExchangeTyped = true;
        return;
    }
}
