// The file dialogs' filters. The highlighters give them as "Description|*.a;*.b|..."; the
// dialog wants one entry per filter, "Description (*.a *.b)", whose trailing patterns it
// reads and does not show.
#pragma once

#include <QStringList>
#include <string>

// One entry per description and pattern pair, in order. "*.*" means every file, as it does
// on Windows: elsewhere it becomes "*", which also matches names without a dot.
QStringList DialogFilterEntries(const std::string& filter);
