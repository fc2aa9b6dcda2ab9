#pragma once

#include <QString>
#include <QStringList>

namespace zelvora {

// How the operator puts data files back from a backup ("Backup dd.mm.aaaa"), by hand: the program
// has no restore of its own. One sentence, added to every message that sends the operator to a
// backup: every station closed first, the backup's files copied over the program folder's, and
// the "-journal" file of each file restored deleted: a station that stopped mid-write leaves its
// journal beside the file, and the next start would play it into the restored copy and damage it.
// `files` names the data files to restore.
QString restoreSteps(const QStringList& files);

}  // namespace zelvora
