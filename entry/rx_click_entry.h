#pragma once
// The entry windows as the windows of received text reach them (word clicks, keys).

#include <QStringList>

#include "digital/engines/rx_word_click.h"

class EntryRxClickEntries : public RxClickEntries {
public:
    static EntryRxClickEntries& Instance();
    RxClickEntry* EntryFor(int radioNr, bool create) override;
};
