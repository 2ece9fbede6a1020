#pragma once
// The 1000-byte block shared by the logger and the keying program: the 40-character control
// record (own call, call to send, speed, serial number, stop and prevent-stop flags, lock
// character), the text already sent at 256 and the text still to send at 512.
//
// Every access, texts included, holds one cross-process lock for its whole read-modify-write,
// so neither side ever sees half a record or loses the other side's change. The stop flag at
// 38 is written "N" (sending) only by the keying program; the logger asks for a stop by writing
// "Y" and counting a stop request at 42, which a running send notices even if it wrote "N" after.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace CW {

inline constexpr int kBlockSize = 1000;
inline constexpr int kRecordLength = 40;
inline constexpr int kCallWidth = 15;
inline constexpr int kSentTextOffset = 256;
inline constexpr int kSentTextMax = 255;
inline constexpr int kSendTextOffset = 512;
inline constexpr int kSendTextMax = 487;
inline constexpr int kStopRequestOffset = 42;

// Which program this is: it decides who may write "sending" into the stop flag.
enum class BlockSide { Logger, KeyingProgram };
void SetBlockSide(BlockSide side);
BlockSide CurrentBlockSide();

// The name of the block ("Tovo"); tests and a second station on one machine use others.
void SetSharedMemoryName(const QString& name);
QString SharedMemoryName();
// The block name of the station whose data folder that is: two stations on one computer key
// apart, and whoever knows the folder can find what a run on it left behind.
QString StationBlockName(const QString& dataFolder);

// Creates or opens the block and maps it. On failure shows the failure message and returns
// false; every later operation then works on nothing (reads give empty values).
bool OpenSharedMemory();
void CloseSharedMemory();
bool IsSharedMemoryOpen();
// Gets rid of a block left behind by a crashed run (the logger calls this before opening).
void RemoveStaleSharedMemory();
// Removes the named block with its lock and key files when no process is attached to it any
// more, as a killed run leaves it. False, with nothing touched, while a process still uses it.
bool RemoveAbandonedBlock(const QString& name);

// The control record as fields.
struct ControlRecord {
    QString myCall;
    QString callToSend;
    int speed = 0;
    int number = 0;
    bool stop = false;         // "Y"
    bool preventStop = false;  // "Y"
    bool locked = false;       // lock character "1"
    quint32 stopRequests = 0;  // the logger's stop requests so far (not part of the record text)
};
ControlRecord ParseRecord(const QByteArray& record);
// The 40-character record text (without the lock character); calls are cut to 15 characters.
QByteArray BuildRecord(const QString& myCall, const QString& callToSend, int speed, int number, bool stop,
                       bool preventStop);

void SetCWControlString(const QString& myCall, const QString& callToSend, int speed, int number,
                        std::optional<bool> stop = std::nullopt, std::optional<bool> preventStop = std::nullopt);
void SetRecordSpeed(int speed);
// Atomically changes the record: the function sees the current fields and changes them.
void UpdateRecord(const std::function<void(ControlRecord&)>& change);
// The record text (up to its first zero byte), read under the lock.
QByteArray ReadRecord();
ControlRecord Record();
// Stop requests counted by the logger so far.
quint32 StopRequests();

bool IsSending();
bool IsRecordSending();
bool IsPreventStop();
// The logger's Tune carrier counts as sending.
inline bool gTuneOn = false;

void PutSendText(const QString& text);
QString GetSendText();
void PutSentText(const QString& text);
QString GetSentText();

// Appends "<UTC date-time> - text" to ErrorLog.txt in the current folder; errors ignored.
void LogError(const QString& text);

}  // namespace CW
