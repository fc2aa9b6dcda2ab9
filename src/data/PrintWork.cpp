/*
 * Runs the layout script on a private database first, then moves that database into the shared
 * PrintWork.
 */
#include "data/PrintWork.h"

#include "data/InstalledLayout.h"

namespace zelvora {

std::shared_ptr<PrintWork> PrintWork::create(const QString& layoutFile) {
    Database db = Database::openPrivate();
    db.executeScript(InstalledLayout::script(layoutFile));
    return std::shared_ptr<PrintWork>(new PrintWork(std::move(db)));
}

}  // namespace zelvora
