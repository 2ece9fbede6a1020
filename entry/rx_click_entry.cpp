/*
 * Lets the windows of received text read and operate an entry window through the RxClickEntry
 * interface, without knowing the window's class. EntryFor turns a radio number into a window and
 * returns the adapter kept for it, making a new one when another window has taken that number. The
 * adapter holds no text or state of its own: its calls go straight to the fields, key handling and
 * menu actions of the window.
 */
#include "entry/rx_click_entry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "entry/entry_window.h"
#include "logdb/globals.h"

namespace {

// One entry window behind the interface; it follows the window's lifetime through a guarded
// pointer, so a window closed meanwhile is simply absent.
class EntryRxClick : public RxClickEntry {
public:
    explicit EntryRxClick(EntryWindow* w) : m_w(w) {}
    QString CallText() const override { return m_w->CallSign->text(); }
    void SetCallText(const QString& text) override { m_w->CallSign->setText(text); }
    void FocusCall() override { m_w->CallSign->setFocus(); }
    QString CallFrameCaption() const override { return m_w->CallFrame->title(); }
    void ClearCallFrameCaption() override { m_w->CallFrame->setTitle(QString()); }
    bool IsRunChecked() const override { return m_w->RunBox->checkState() == Qt::Checked; }
    bool IsCallsStacked() const override { return m_w->CallsStacked; }
    bool IsExchangeAlreadySent() const override { return m_w->IsExchangeAlreadySent; }
    // Asks for the field's own hidden state, so a field that belongs to the layout counts as shown
    // even while the whole window is not visible.
    bool IsGridSquareShown() const override { return !m_w->GridSquareText->isHidden(); }
    QString SentExchangeText() const override { return m_w->SNTText->text(); }
    void DigitalCallStack(const QString& call) override { m_w->DigitalCallStack(call); }
    // Field_KeyPress may change the key through its reference; that result is dropped here,
    // whereas HandleKey returns it.
    void CallSignKeyPress(int keyAscii) override {
        int key = keyAscii;
        m_w->Field_KeyPress(m_w->CallSign, key);
    }
    void NextDigitalElementReceived(const QString& text) override { m_w->stn_NextDigitalElementReceived(text); }
    // Writes only into the call field or a digital element field, and into the CQ zone field only
    // if the caller allows it. False means nothing was written, also when the last control is not
    // a text field.
    bool SetLastControlText(const QString& text, bool withCQZone) override {
        auto* box = qobject_cast<QLineEdit*>(m_w->LastControl);
        if (!box || (box == m_w->CQZoneText && !withCQZone)) return false;
        if (box != m_w->CallSign && !m_w->IsDigitalElementBox(box)) return false;
        box->setText(text);
        return true;
    }
    int HandleKey(int keyCode, int shift, bool handleAll) override {
        int key = keyCode;
        bool all = handleAll;
        m_w->HandleKey(key, shift, all);
        return key;
    }
    void EditWipe() override { m_w->mnu_EditWipe_Click(); }
    void WAEQTCModeClick() override { m_w->mnu_WAEQTCMode_Click(); }
    void WindowCWKeyClick() override { m_w->mnu_WindowCWKey_Click(); }

private:
    EntryWindow* m_w;
};

}  // namespace

EntryRxClickEntries& EntryRxClickEntries::Instance() {
    static EntryRxClickEntries entries;
    return entries;
}

// The create flag matters for radio 2 alone, whose window can be opened on demand. The result is
// null when there is no such window or it has no call field yet.
RxClickEntry* EntryRxClickEntries::EntryFor(int radioNr, bool create) {
    EntryWindow* w = nullptr;
    if (radioNr == 1)
        w = dynamic_cast<EntryWindow*>(gEntryWindow1);
    else if (radioNr == 2)
        w = create ? TovoLoggerCommon::SecondEntryWindow() : dynamic_cast<EntryWindow*>(gEntryWindow2);
    // Other radio numbers leave the window null and end here, so only 1 and 2 reach the arrays
    // below; slot 0 stays empty.
    if (!w || !w->CallSign) return nullptr;
    // One adapter per window, made when first asked for and gone with the window.
    static EntryRxClick* adapters[3] = {nullptr, nullptr, nullptr};
    static EntryWindow* owners[3] = {nullptr, nullptr, nullptr};
    if (owners[radioNr] != w) {
        // The adapters belong to this function. A pointer handed out earlier ends here once
        // another window takes the number, so callers should ask again rather than keep it.
        delete adapters[radioNr];
        adapters[radioNr] = new EntryRxClick(w);
        owners[radioNr] = w;
    }
    return adapters[radioNr];
}
