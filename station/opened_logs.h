#pragma once
// How many times the station has opened another log than the one before (File > New, File >
// Open of another log, a log of another database): each opening starts the radios' contacts
// afresh, and the windows compare the count with the one they last saw to start their own
// per-contact state afresh as well. Reloading the same log (a rescore, new station data)
// keeps the contact in progress.

namespace StationLogs {

int OpenedLogCount();

}  // namespace StationLogs
