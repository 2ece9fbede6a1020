#pragma once
// CQ repeat: the repeat timer's tick, the CQ-repeat and repeat-time menus and the red dot are
// EntryWindow members (cq_repeat.cpp).

namespace CqRepeat {

// Gives the CQ-repeat and repeat-time menu items their commands.
void Install();

}  // namespace CqRepeat
