#pragma once
// Recording voice messages and whole contacts to WAV files through the audio control, and the
// names of those files. The entry window's recording commands are EntryWindow members
// (RecordMessage, StartRecording, StopRecording, mnu_RecordQSOs_Click ...), defined in
// entry/voice_recording_commands.cpp with the helpers here.

#include <QDateTime>
#include <QString>
#include <functional>

class Contact;
namespace TovoV5WAVELib {
class TovoV5Wave;
}

namespace SharedCode {

// The current contest's recording folder: "Wav File Path" (given a final "/" once, which is
// kept), the contest's name and "/".
QString ContestWavFolder();
// The file of a recorded contact: the contest's recording folder, the call made safe for a
// file name, a blank, the time stamp as "hh mm ss - mm-dd-yy", ".wav".
QString ContactWavName(const QDateTime& timestamp, const QString& call);
// The MP3 file of a logged contact that the log window plays: "Wav File Path" as it stands,
// "<contest>_<year>/<call with - for />_de_<own call>_<contest>_<mode>_<yyyyMMdd_hhmmss>Z_
// <band>MHz.mp3". "" when it cannot be made.
QString ContactMP3Name(const Contact& contact);

}  // namespace SharedCode

namespace VoiceRecording {

// Fewer free bytes than this in the recording's folder refuse a recording.
inline constexpr qint64 kMinimumFreeBytes = 40'000'000;

// The free bytes of a folder; tests replace it (an empty function restores the disk's figure).
void SetFreeBytesSource(std::function<qint64(const QString& folder)> source);
// The free bytes of the folder, or of its nearest existing parent, as the source above tells.
qint64 FreeBytes(const QString& folder);

// The status texts of the control's start and stop codes; other codes give "".
QString RecordResultText(int code);

// The control reports a recording it could not write: "FileSaveError: " and the file name on
// the focus window's status line and in the error log. Connects once per control; every
// recording start makes sure of it.
void ReportFileSaveErrors(TovoV5WAVELib::TovoV5Wave* control);

// Puts the recording names where the log window and the edit dialog reach them (start-up).
void Install();

}  // namespace VoiceRecording
