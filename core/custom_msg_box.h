#pragma once
// Message boxes with three buttons of the program's own wording: a networked computer's
// station role is chosen with them. The buttons answer as Abort, Retry and Ignore do: 3 for
// the first, 4 for the second, 5 for the third.

namespace CustomMsgBox {

// "Run 1", "Run 2", "Last Used" under "Multi-Two Station Assignment".
int AskRun1OrRun2();
// "Run", "Mult", "Last Used" under "Multi-Single Station Assignment".
int AskRunOrMult();
// Shows the box with the texts the two above stored, owned by the first entry window, the
// third button the default.
int ShowRelabelledBox();

}  // namespace CustomMsgBox
