#pragma once
// Helpers shared by the Log window's files.

#include <QString>
#include <memory>

class Contest;

namespace LogWindow {

// Gives the keyboard focus back to the focus entry window.
void Refocus();
// An entry window is quick-editing a logged contact.
bool IsQuickEditing();
std::shared_ptr<Contest> CurrentContest();
// The contest's filter of the current log; throws when there is no contest.
QString ContestFilter();

}  // namespace LogWindow
