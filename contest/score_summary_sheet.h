#pragma once
// The score summary sheet: the paper form many sponsors ask for beside the log (contest,
// categories, station and address, the score breakdown, room for rig, antennas and soapbox,
// the declaration and the signature line), written as a text file the operator names.

#include <QDate>
#include <QString>

class Score;

namespace DBInterface {

// The sheet's text for the current contest, log and station with that score table, dated
// today; every line ends with CR LF.
QString ScoreSummarySheet(const Score& table, const QDate& today);

// File > Export > "Print Score Summary to File..." and the score window's "Print to file":
// asks for the file, rebuilds the running score from the log and writes the sheet. Nothing
// is written on Cancel or a refused overwrite; a file that cannot be written completely is
// left as it was and the operator is told.
void PrintScoreSummary();

}  // namespace DBInterface
