#include "support/HotJournal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "data/Database.h"

namespace zelvora::test {

namespace {

// The child's whole life: writes without committing (through the program's own connection, with
// its collations and functions), says so on `ready` ('W', or 'E' and the reason), and then waits on
// `hold`, which is never written, until it is killed.
[[noreturn]] void writeAndWait(const QString& path, const QString& sql, int ready, int hold) {
    QByteArray said = "W";
    try {
        Database db = Database::openPath(path);
        db.executeScript("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 10; BEGIN IMMEDIATE;");
        db.executeScript(sql);
        if (write(ready, said.constData(), size_t(said.size())) != said.size()) _exit(2);
        char nothing = 0;
        while (read(hold, &nothing, 1) != 0) {
        }
        _exit(1);  // never reached: the parent kills first, and the connection is never closed
    } catch (const DbError& e) {
        said = "E" + e.description().toUtf8();
        if (write(ready, said.constData(), size_t(said.size())) != said.size()) _exit(2);
    }
    _exit(1);
}

}  // namespace

void leaveHotJournal(const QString& path, const QString& sql) {
    int ready[2];
    int hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(hold[1]);
        writeAndWait(path, sql, ready[1], hold[0]);
    }
    close(ready[1]);
    close(hold[0]);
    char said[512] = {};
    const ssize_t got = read(ready[0], said, sizeof said - 1);
    // The write is done and not committed: the station crashes.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(hold[1]);
    ASSERT_GT(got, 0);
    ASSERT_EQ(said[0], 'W') << "the child could not write: " << said + 1;
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(QFileInfo(path + "-journal").size(), 0)
        << "no journal left beside " << path.toStdString();
}

}  // namespace zelvora::test
