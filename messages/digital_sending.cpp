// The small rules of digital messages that the entry window's digital sending
// (entry/digital_transmit.cpp) applies.

#include "messages/digital_sending.h"

#include <QStringList>

#include "contest/contest.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_interface.h"

namespace DigitalSending {

int BaudHundredths(const QString& rate) {
    if (rate == QLatin1String("45")) return 4545;
    // The leading number of the rate, in whole baud; what does not read as one is 0.
    int digits = 0;
    while (digits < rate.size() && digits < 6 && rate.at(digits).isDigit()) ++digits;
    return rate.left(digits).toInt() * 100;
}

bool IsCtrlFHandOver(const QString& text) {
    if (!text.startsWith(QLatin1String("{CTRLF"), Qt::CaseInsensitive)) return false;
    const int close = text.indexOf(QLatin1Char('}'));
    return close == 7 || close == 8;
}

}  // namespace DigitalSending
