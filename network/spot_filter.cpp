/*
 * Decides whether an incoming spot is kept, using switches that init reads from the settings and
 * SaveSettings writes back. IsUseableSpot is a chain of tests in which the first decisive one
 * returns, with the costlier country lookup last. The blacklists are not held in the filter but in
 * the Lookup table of the log database, under the types BADSPOTS and BADSPOTTR, so a new row
 * counts from the next spot on. Description puts the same switches into words for the user and
 * also asks the cluster for its own filter settings.
 */
#include "network/spot_filter.h"
#include "network/packet_window.h"
#include "network/telnet_interface.h"

#include <QAction>
#include <QWidget>

#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "core/window_persistence.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/cw_timing.h"

namespace {

// Only "true" in any mix of cases counts as on; any other text, also an empty one, is off.
bool Flag(const QString& key, const char* fallback) {
    return CommonWithVemb::GetSetting(key, QString::fromLatin1(fallback)).toUpper() == QLatin1String("TRUE");
}

// Empty without a contest instance. The mode test in IsUseableSpot then matches no category and
// lets the spot through.
QString ModeCategory() {
    const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
    return instance ? instance->ModeCategory().toUpper() : QString();
}

QString SpotFilterMyCall() { return gStation ? gStation->MyCall() : QString(); }

}  // namespace

// Reduces a spotter field to the bare call for the blacklist: text up to an opening bracket is
// dropped, then the first word is taken and cut at its first dash. Both "CALL-2" and "X [CALL-2]"
// give "CALL".
QString SpotFilter::SpotterBaseCall(const QString& spotter) {
    QString text = spotter;
    const qsizetype bracket = text.indexOf(QLatin1Char('['));
    if (bracket >= 0) text = text.mid(bracket + 1);
    text = text.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return text.section(QLatin1Char('-'), 0, 0);
}

bool SpotFilter::IsUseableSpot(const QString& call, double f, double qsx, const QString& spotter,
                               const QString& /*comment*/) const {
    // This pseudo call passes ahead of every test, the blacklists included.
    if (call.toUpper() == QLatin1String("CQ-FREQUENCY")) return true;
    // A non-empty lookup result means the spotter is listed. Both blacklists come before the
    // exemption for own spots, so they apply to those as well.
    if (m_BlacklistSpotters && !DBInterface::ValidateInLookup(QStringLiteral("BADSPOTTR"), SpotterBaseCall(spotter)).isEmpty())
        return false;
    if (m_BlacklistSpots && !DBInterface::ValidateInLookup(QStringLiteral("BADSPOTS"), call).isEmpty()) return false;
    // The station's own spots skip the band, mode and area tests below. The comparison is exact,
    // so case and any suffix matter.
    if (!spotter.isEmpty() && spotter == SpotFilterMyCall()) return true;
    // Frequencies are in kHz, so this is everything above 30 MHz.
    if (!m_AllowVHF && f > 30000) return false;
    // The band is narrowed to float to match the literals below. 1.8 has no exact binary form, and
    // as a double it would not equal 1.8f. A band in neither list passes both tests.
    const float band = float(TovoLoggerCommon::BandFromFreq(f));
    if (!m_AllowHF && (band == 1.8f || band == 3.5f || band == 7.0f || band == 14.0f || band == 21.0f || band == 28.0f))
        return false;
    if (!m_AllowWARC && (band == 10.0f || band == 18.0f || band == 24.0f)) return false;
    if (m_ContestModesOnly) {
        // For a split spot the listening frequency decides the mode: 7005 with a qsx of 7010 is
        // tested as 7010, and with a qsx of 0 as 7005.
        const double k = qsx != 0 ? qsx : f;
        const QString category = ModeCategory();
        if (category == QLatin1String("CW")) {
            if (!TovoLoggerCommon::IsInCWSubBand(k)) return false;
        } else if (category == QLatin1String("SSB")) {
            if (!TovoLoggerCommon::IsInSSBSubBand(k)) return false;
        } else if (category == QLatin1String("RTTY") || category == QLatin1String("DIGITAL") ||
                   category == QLatin1String("PSK")) {
            if (!TovoLoggerCommon::IsInDigitalSubBand(k)) return false;
        } else if (category == QLatin1String("MIXED")) {
            // A mixed contest rejects only the digital segments. A category that none of the
            // branches names is not filtered at all.
            if (TovoLoggerCommon::IsInDigitalSubBand(k)) return false;
        }
    }
    // Leaving here spares the country lookup when no location filter is on.
    if (!m_MyContinentOnly && !m_MyCountryOnly && !m_CallAreaListOnly) return true;

    Country spotterCountry;
    const QString spotterCall = spotter.section(QLatin1Char('-'), 0, 0);
    spotterCountry.FindCountry(TovoLoggerCommon::NormalizedCall(spotterCall));
    const auto mine = gStation ? gStation->MyCountry() : nullptr;
    // The location tests judge where the spotter is, not the station that was spotted. Without a
    // home country the comparison is with an empty text, so a spotter with a known continent or
    // prefix is rejected.
    if (m_MyContinentOnly && spotterCountry.Continent() != (mine ? mine->Continent() : QString())) return false;
    if (m_MyCountryOnly && spotterCountry.CountryPrefix() != (mine ? mine->CountryPrefix() : QString())) return false;
    if (!m_CallAreaListOnly) return true;

    const QString prefix = spotterCountry.CountryPrefix();
    // The area is the country prefix with a call-area digit. A prefix that already ends in a digit
    // stays as it is; otherwise the last character of the WPX prefix is added, so prefix "K" with
    // WPX prefix "W3" gives "K3".
    QString area = prefix;
    if (prefix.isEmpty() || !prefix.back().isDigit()) {
        const QString wpx = TovoLoggerCommon::WPXPrefix(spotterCall);
        if (!wpx.isEmpty()) area += wpx.back();
    }
    // Whole words are compared: "K1" in the list admits area "K1" but not "K12". The words are
    // separated by spaces only, so a comma would become part of a word.
    const QStringList words = m_CallAreaList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.contains(area.toUpper());
}

// The keys must stay identical to those in SaveSettings, or a saved choice would not be found
// again. The second argument is the value for a setting not stored yet: the three band groups
// start allowed and every restriction starts off.
void SpotFilter::init() {
    m_MyContinentOnly = Flag(QStringLiteral("My Continent Only"), "False");
    m_MyCountryOnly = Flag(QStringLiteral("My Country Only"), "False");
    m_CallAreaListOnly = Flag(QStringLiteral("Callarea List Only"), "False");
    m_AllowHF = Flag(QStringLiteral("Allow HF"), "True");
    m_AllowVHF = Flag(QStringLiteral("Allow VHF"), "True");
    m_AllowWARC = Flag(QStringLiteral("Allow WARC"), "true");
    m_ContestModesOnly = Flag(QStringLiteral("Contest Modes Only"), "False");
    // This switch has no stored setting: it is set to true on each call and SaveSettings does not
    // write it.
    m_ShowSkimmerSPCalls = true;
    m_BlacklistSpotters = Flag(QStringLiteral("Blacklist Spotters"), "False");
    m_BlacklistSpots = Flag(QStringLiteral("Blacklist Spots"), "False");
    // The list is held in upper case because IsUseableSpot compares it with an upper-case area.
    m_CallAreaList = CommonWithVemb::GetSetting(QStringLiteral("Call Area List"), QString()).toUpper();
}

void SpotFilter::SaveSettings() const {
    CommonWithVemb::SaveSetting(QStringLiteral("My Continent Only"), m_MyContinentOnly);
    CommonWithVemb::SaveSetting(QStringLiteral("My Country Only"), m_MyCountryOnly);
    CommonWithVemb::SaveSetting(QStringLiteral("Callarea List Only"), m_CallAreaListOnly);
    CommonWithVemb::SaveSetting(QStringLiteral("Allow HF"), m_AllowHF);
    CommonWithVemb::SaveSetting(QStringLiteral("Allow VHF"), m_AllowVHF);
    CommonWithVemb::SaveSetting(QStringLiteral("Allow WARC"), m_AllowWARC);
    CommonWithVemb::SaveSetting(QStringLiteral("Contest Modes Only"), m_ContestModesOnly);
    CommonWithVemb::SaveSetting(QStringLiteral("Blacklist Spotters"), m_BlacklistSpotters);
    CommonWithVemb::SaveSetting(QStringLiteral("Blacklist Spots"), m_BlacklistSpots);
    CommonWithVemb::SaveSetting(QStringLiteral("Call Area List"), m_CallAreaList);
}

QString SpotFilter::ListAbbreviations(const QString& type) {
    QString text;
    if (DBInterface::gLogDatabase) {
        // The type is bound as a parameter, not pasted into the SQL, and the calls come back in
        // alphabetical order.
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select abbreviation from Lookup where type = ? order by abbreviation"),
            DBInterface::RecordsetKind::Snapshot, {type});
        for (; !rs.Eof(); rs.MoveNext()) text += rs.Field(0).toString() + kCrLf;
    }
    // "No calls" also stands for a database that is not open. Either way the result ends in a line
    // break, so the caller's next text starts on a new line.
    return text.isEmpty() ? QStringLiteral("No calls") + kCrLf : text;
}

// Not a plain getter although it is const: it can bring the packet window back on screen, and at
// the end it may send a command to the cluster. Call it only when the user asks for the
// description.
QString SpotFilter::Description() const {
    if (QWidget* w = SharedCode::FindLoadedForm(QStringLiteral("PacketWindow"), QString())) {
        if (w->isMinimized() || w->isHidden()) w->showNormal();
    }
    const QString n = kCrLf;
    // The heading ends in two bare carriage returns while the other breaks use kCrLf. Whoever
    // displays the text has to handle both, as ShowSpotFilterDescription does.
    QString t = QStringLiteral("Telnet/Packet Spot Information:") + QStringLiteral("\r\r") +
                QStringLiteral("In addition to filters set at the cluster node, Tovo Logger provides two primary tiers of "
                               "filters. They are selectable from the Packet/Telnet right-click menu.") +
                n + n +
                QStringLiteral("In order to see any spots at all, you must first select at least one of the Allow HF, "
                               "Allow WARC, or Allow VHF options.") +
                n + n +
                QStringLiteral("After spots pass through the first filter layer, additional optional filters may be "
                               "applied to pass only spots from your own continent or country, from selected call "
                               "areas, or certain contest mode(s). ") +
                n + n +
                QStringLiteral("The use of the Digital mode filter requires that Digital sub-band frequencies be added "
                               "with the ") +
                n + QStringLiteral("Config > Change Digital Sub-bands window. ") + n + n +
                QStringLiteral("Regardless of the filtering selections, the Bandmap frequency bar displays the three "
                               "mode frequency ranges in different colors on every band. CW is blue color, Digital is "
                               "magenta, and SSB is black.") +
                n + n +
                QStringLiteral("Verify the contest Mode Category in the Contest Configuration and the time at the top "
                               "of the Log window which is in GMT.") +
                n + n;
    // The warning matters only while the mode filter is on, because only then is a spot tested
    // against the digital sub-bands.
    if (m_ContestModesOnly && TovoLoggerCommon::IsDigitalContest() && TovoLoggerCommon::IsDigitalSubBandMissing())
        t += QStringLiteral("The Mode Category includes Digital mode and some Digital HF contest Sub-Band frequencies "
                            "are set to zero. No Digital spots will appear in the Bandmap or Available windows on these "
                            "band(s) until this is corrected.") +
             n + n;
    t += QStringLiteral("The current user selections are:") + n;
    t += QStringLiteral("Spots are removed when older than ") + QString::number(gPacketTimeout) +
         QStringLiteral(" minutes.") + n;
    // The choice is read from the menu item of the entry window itself. If the window or the item
    // is not found it counts as off, and the note below is added.
    bool spotAllQs = false;
    if (QWidget* entry = SharedCode::FindLoadedForm(QStringLiteral("EntryWindow"), QString()))
        if (auto* item = entry->findChild<QAction*>(QStringLiteral("mnu_ConfigSpotAllQs"))) spotAllQs = item->isChecked();
    if (!spotAllQs)
        t += QStringLiteral("You are NOT self-spotting calls when QSYing in S&P mode. (Enabled in Entry Window Config "
                            "menu).") +
             n;
    if (!gShowNonWorkableSpots)
        t += QStringLiteral("You are NOT self-spotting unworkable calls, including worked stations. (Enabled in Entry "
                            "Window Config menu).") +
             n;
    // Without a home country the parentheses in the two lines below stay empty.
    const auto mine = gStation ? gStation->MyCountry() : nullptr;
    if (m_MyCountryOnly)
        t += QStringLiteral("Spots allowed from my country only  ( ") + (mine ? mine->CountryPrefix() : QString()) +
             QStringLiteral(" ).") + n;
    if (m_MyContinentOnly)
        t += QStringLiteral("Spots allowed from my continent only  ( ") + (mine ? mine->Continent() : QString()) +
             QStringLiteral(" ).") + n;
    if (!m_AllowHF) t += QStringLiteral("Allow HF is not checked, No HF spots allowed.") + n;
    if (!m_AllowVHF) t += QStringLiteral("Allow VHF is not checked, No VHF spots allowed.") + n;
    if (!m_AllowWARC) t += QStringLiteral("Allow WARC is not checked, No WARC spots allowed.") + n;
    // With all three band groups off the separate lines have already been added; this notice
    // follows them and sums up their effect.
    if (!m_AllowHF && !m_AllowVHF && !m_AllowWARC)
        t += QStringLiteral("*** Notice the three prior lines. No spots will be displayed in the bandmap! *** ") + n + n;
    if (m_ContestModesOnly)
        t += QStringLiteral("Filter selected to display only ") + ModeCategory() + QStringLiteral(" mode spots.") + n;
    if (m_CallAreaListOnly) t += QStringLiteral("Spots allowed from these call areas: ") + m_CallAreaList + n;
    if (m_BlacklistSpots)
        t += QStringLiteral("Filtering (removing) blacklisted spots is enabled for: ") + n +
             ListAbbreviations(QStringLiteral("BADSPOTS"));
    if (m_BlacklistSpotters)
        t += QStringLiteral("Filtering (removing) blacklisted spotters is enabled for:") + n +
             ListAbbreviations(QStringLiteral("BADSPOTTR"));
    // The tests run from window to telnet object to state, so each pointer is checked before it is
    // used. The text is returned without waiting for the cluster, whose answer appears in the
    // Telnet window and not here.
    PacketWindow* packet = PacketWindow::LoadedInstance();
    if (packet && packet->Telnet() && packet->Telnet()->State() == 7) {
        t += n + QStringLiteral("Sending a telnet command to the cluster now. See the Telnet window for your cluster "
                                "filter settings.");
        packet->Output(QStringLiteral("sh/filter"), true);
    } else {
        t += n + QStringLiteral("Unable to display Telnet filter settings. Connect to the cluster and repeat this spot "
                                "check.");
    }
    return t;
}

namespace TovoLoggerCommon {

// Deleting before inserting leaves one row per type and call however often a call is added, and
// gives it a fresh key. In the reverse order the delete would remove the new row as well.
void AddBlacklistRow(const QString& call, const QString& type) {
    if (!DBInterface::gLogDatabase) return;
    DBInterface::gLogDatabase->ExecuteStrict(
        QStringLiteral("delete from Lookup where Type = ? and Abbreviation = ?"), {type, call});
    // The key column records who added the call and the UTC date, separated by a space.
    DBInterface::gLogDatabase->ExecuteStrict(
        QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values (?, ?, ?)"),
        {type, call, OperatorCall() + QStringLiteral(" ") + FormatDate(CW::UtcNow())});
}

void BlacklistSpot(const PacketSpot& spot) {
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "BlacklistSpot", [&] {
        // Without a log database nothing happens at all: the other computers are not told and the
        // spot stays in the store.
        if (!DBInterface::gLogDatabase) return;
        const QString call = spot.CallSign();
        AddBlacklistRow(call);
        if (gMultiOpManager) gMultiOpManager->SendBlacklist(call);
        // The new row affects only spots that are tested later, and only while that blacklist is
        // switched on, so the spot in hand is removed from the store separately.
        if (auto* store = PacketSpotManager::Current()) store->DeleteExactSpot(call, spot.Freq());
    });
}

}  // namespace TovoLoggerCommon
