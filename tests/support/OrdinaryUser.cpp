/*
 * Switches the calling thread's file-system user and group to an unprivileged id and back, and can
 * open up a folder's permissions so that the modes a test sets afterwards decide what is refused.
 */
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
#endif

namespace zelvora::test {

namespace {
#ifdef __linux__
constexpr unsigned kNobody = 65534;
#endif
}  // namespace

OrdinaryUser::OrdinaryUser() {
#ifdef __linux__
    if (geteuid() != 0) {
        available_ = true;
        return;
    }
    setfsgid(kNobody);
    setfsuid(kNobody);
    // setfsuid gives the identity before the call; asked again, the one now in force.
    switched_ = setfsuid(kNobody) == int(kNobody);
    available_ = switched_;
    if (!switched_) {
        setfsuid(0);
        setfsgid(0);
    }
#endif
}

OrdinaryUser::~OrdinaryUser() {
#ifdef __linux__
    if (switched_) {
        // Only the file-system identity was changed; the effective user is still root, which
        // permits going back to 0.
        setfsuid(0);
        setfsgid(0);
    }
#endif
}

void OrdinaryUser::openToAll(const QString& folder) {
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ReadOther | QFile::WriteOther;
    const auto reach = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The folder needs the execute bits to be entered; its direct files get read and write only,
    // and subfolders keep their modes.
    QFile::setPermissions(folder, all | reach);
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::setPermissions(info.filePath(), all);
}

}  // namespace zelvora::test
