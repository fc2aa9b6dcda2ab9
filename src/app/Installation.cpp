#include "app/Installation.h"

#include <sqlite3.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "carwash/ServiceOrders.h"
#include "cashbook/CashSearchModel.h"
#include "core/PasswordHash.h"
#include "core/ProgramFolder.h"
#include "core/Settings.h"
#include "core/SystemReason.h"
#include "core/WorkBeside.h"
#include "data/DataFileCheck.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/FreePages.h"
#include "data/InstalledLayout.h"
#include "gate/TicketStore.h"
#include "ledger/CashLedger.h"
#include "shell/common/ScrambleText.h"
#include "shell/operators/OperatorStore.h"
#include "shell/tools/DamagedFileOffer.h"

namespace zelvora {

namespace {

// The pause between two pieces of an upgrade, longer than the longest sleep of the busy handler
// of a station waiting for the file (100 ms).
constexpr int kPauseBetweenPiecesMs = 150;

QString g_scramblerKey;

// The work files that every folder keeps but nothing reads any more (each print has a work
// database of its own): one missing holds nothing, and is installed again, empty, without a word.
const QStringList kUnreadFiles = {"TMP6.MDB", "Rela2.MDB", "gestor12.Mdb"};

// scramble(text): the company record's scrambler in its scramble mode, for the rows that ship.
void scrambleFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const QString text = QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    const QByteArray out = ScrambleText(g_scramblerKey, text, 1).toUtf8();
    sqlite3_result_text(context, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// The work the installation does on a new file after its schema ran. Wired here, at the
// top of the program: the lower layers know nothing of the installation.
void complete(const QString& fileName, Database& db, const InstallOptions& options) {
    if (fileName == QLatin1String(OperatorStore::kFile))
        OperatorStore::insertFirstOperator(db, options.adminPassword);
}

// Puts a new file under its name, never over anything that took the name meanwhile: "" when it
// is in place, else why not.
QString placeFile(const QString& work, const QString& target) {
#ifdef __linux__
    const QByteArray from = QFile::encodeName(work);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return QString();
    const int error = errno;
    // A file system that cannot rename without replacing goes the portable way.
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return systemReason(error);
#endif
    QFile file(work);
    return file.rename(target) ? QString() : file.errorString();
}

QString workName(const QString& target) {
    return target + ".installing";
}

// Why a file of the installation (named as the folder knows it, never by its work name) could not
// be made, as the operator reads it.
std::runtime_error notCreated(const QString& fileName, const QString& why) {
    return std::runtime_error(
        QString("o arquivo %1 não pôde ser criado (%2)").arg(fileName, why).toStdString());
}

// Makes an empty file under a work name, so that a folder the system does not let the program
// write is told by the system's own refusal; "" when it is there.
QString makeEmpty(const QString& work) {
    QFile::remove(work);
#ifdef _WIN32
    QFile file(work);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? QString() : file.errorString();
#else
    const int fd = ::open(QFile::encodeName(work).constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (fd < 0) return systemReason(errno);
    ::close(fd);
    return QString();
#endif
}

// The new zelvora.ini, written beside its final name.
void writeSettings(const QString& work, const InstallOptions& options) {
    const QString fileName = Settings::kFileName;
    if (const QString why = makeEmpty(work); !why.isEmpty()) throw notCreated(fileName, why);
    QSettings ini(work, QSettings::IniFormat);
    for (const QString& key : Settings::keys()) ini.setValue(key, Settings::defaultValue(key));
    if (!options.deletionPassword.isEmpty())
        ini.setValue(Settings::kDeletionPasswordHash, PasswordHash::hash(options.deletionPassword));
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw notCreated(fileName, ini.status() == QSettings::AccessError
                                       ? QString("o sistema não permitiu gravá-lo")
                                       : QString("erro de leitura ou gravação no disco"));
}

// A new data file, complete, under its work name. A failure names the data file and says the
// system's reason.
void createFile(const QString& work, const QString& fileName, const QString& schema,
                const InstallOptions& options) {
    if (const QString why = makeEmpty(work); !why.isEmpty()) throw notCreated(fileName, why);
    std::optional<Database> db;
    try {
        db.emplace(Database::create(work));
        sqlite3_create_function(db->handle(), "scramble", 1, SQLITE_UTF8, nullptr, scrambleFunction,
                                nullptr, nullptr);
        db->execute("PRAGMA journal_mode=DELETE");
        Transaction transaction(*db);
        db->executeScript(schema);
        complete(fileName, *db, options);
        transaction.commit();
    } catch (const DbError& e) {
        const int error = db ? sqlite3_system_errno(db->handle()) : 0;
        if (error != 0) throw notCreated(fileName, systemReason(error));
        if (e.isNotPermitted()) throw notCreated(fileName, systemReason(EACCES));
        throw notCreated(fileName, e.description());
    }
}

// One step from a file's layout version to the next, done in pieces, each in a commit of its own
// on a connection of its own. The connection is opened on `via` with the file attached as "sv"
// when the step reads another file in the same commit (the files taken in the order every writer
// takes them), else on the file itself ("main"). Each piece does nothing when it was done
// already; the last piece's commit records the new version.
struct UpgradeStep {
    const char* file;
    int from;
    const char* via;  // nullptr: the file itself
    // The tables a step lays out, which a file of an earlier layout lacks until it is upgraded,
    // are listed with the installed layout (InstalledLayout::tablesAddedFrom), where the repair
    // finds them too.
    std::vector<std::function<void(Database&)>> pieces;
};

std::function<void(Database&)> script(const QString& sql) {
    return [sql](Database& db) { db.executeScript(sql); };
}

const std::vector<UpgradeStep>& upgrades() {
    static const std::vector<UpgradeStep> steps = [] {
        std::vector<UpgradeStep> list;
        // The car-wash orders keep whether they have been paid. The earlier version counted an
        // order as paid when it was stored "FECHADA" or, once closed, a car-wash row carried its
        // number; an order it left "ABERTA" was still charged at the vehicle's exit, so it was not
        // paid, whatever row an earlier order of the same number left behind.
        list.push_back(
            {"servi.Mdb",
             1,
             "Caixa.Mdb",
             {script("ALTER TABLE sv.servi ADD COLUMN CAIXA TEXT;"
                     "UPDATE sv.servi SET CAIXA = '-' WHERE R10 = 'FECHADA';"
                     "UPDATE sv.servi SET CAIXA = (SELECT MAX(c.codigo) FROM main.Cada c WHERE "
                     "c.A3 = sv.servi.CODIGO AND c.PLANO IN ('O.S.', 'Receita O.S.')) "
                     "WHERE CAIXA IS NULL AND R10 IS NOT 'ABERTA';")}});
        // The cash book gives keys to its rows, indexed, and has an index for each sort of the
        // search window. On a long book each index takes about a second: one per commit.
        UpgradeStep cash{"Caixa.Mdb", 1, nullptr, {}};
        cash.pieces.push_back([](Database& db) { CashLedger::prepareKeys(db); });
        cash.pieces.push_back(script("CREATE INDEX IF NOT EXISTS Cada_por_chave ON Cada (chave)"));
        for (const QString& index : CashSearchModel::sortIndexes())
            cash.pieces.push_back(script(index));
        list.push_back(std::move(cash));
        // The cash book records its changes, for the readings done a piece at a time.
        list.push_back(
            {"Caixa.Mdb", 2, nullptr, {[](Database& db) { CashLedger::prepareChangeLog(db); }}});
        // A plate is found however it was typed: the car-wash orders by their plate, the cash
        // book's short histories by theirs.
        list.push_back({"servi.Mdb", 2, nullptr, {script(ServiceOrders::kPlateIndex)}});
        list.push_back({"Caixa.Mdb", 3, nullptr, {script(CashLedger::plateIndex())}});
        list.push_back({"CADA.mdb", 1, nullptr, {script(TicketStore::kReceiptPlatesInPlateForm)}});
        return list;
    }();
    return steps;
}

// Runs one read or piece of the upgrade beside the caller (runBeside: the caller told, again and
// again, that it is at work) and again, from the start, each time it finds a data file another
// station holds past the busy timeout: that station's own upgrade of the file at work, a piece of
// it longer than the timeout, a backup. The caller is told each time, on its own thread. Every
// other failure goes to the caller.
template <typename Work>
auto whenFree(const Installation::Working& working, const Installation::Waiting& waiting,
              const QString& file, Work work) {
    for (;;) {
        try {
            return runBeside(working, work);
        } catch (const DbError& e) {
            if (!e.isBusy()) throw;
        }
        if (waiting) waiting(file);
    }
}

// A damaged data file, named, for its repair to be offered.
DbError damaged(const QString& file) {
    return DbError(DbError::Kind::Damaged, DamagedFileOffer::stopText(file), file);
}

// What the start reads of a data file before it writes anything.
struct StoredFile {
    int version = -1;      // the layout version it records; -1: missing
    bool cleared = true;   // its free pages hold nothing an earlier version deleted
    qint64 freePages = 0;  // the pages it keeps free
    qint64 pageSize = 0;
};

// What a data file records: its layout version (-1 for a missing file), and whether its free pages
// were cleared (FreePages). The file is opened as every data
// file is (Database::openPath): a hot journal that a write cut short left beside it (a station's
// crash, an interrupted upgrade) is rolled back first, so the version read is the one the file's
// last commit recorded. A file another station holds busy past the busy timeout throws DbError
// (Busy). A file the engine finds damaged, cut short in the middle of a page, empty (0 bytes) or
// lacking a table its layout version has throws DbError (Damaged) naming it, so that its repair
// can be offered; any other file that cannot be read throws DbError naming it, with the reason in
// the operator's words (the system's refusal; no data file, another program's database among
// them). Nothing is written to the file, and none is passed over.
StoredFile storedFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    const QString file = QFileInfo(path).fileName();
    try {
        Database db = DataFileCheck::open(path);
        StoredFile stored;
        stored.version = db.scalar("PRAGMA user_version").toInt();
        // A later version lays its files out in its own way: its message says so.
        if (stored.version <= Installation::layoutVersion(file))
            DataFileCheck::requireTables(db, InstalledLayout::tablesAt(file, stored.version));
        stored.cleared = FreePages::cleared(db);
        stored.freePages = db.scalar("PRAGMA freelist_count").toLongLong();
        stored.pageSize = db.scalar("PRAGMA page_size").toLongLong();
        return stored;
    } catch (const DbError& e) {
        if (e.isBusy()) throw;
        if (e.isDamaged()) throw damaged(file);
        throw DbError(e.kind(), DataFileCheck::unreadableText(file, e.kind()), file);
    }
}

// What every data file of the folder records, each read beside the caller and read again while
// another station holds it.
std::map<QString, StoredFile> storedFiles(const QString& folder,
                                          const Installation::Working& working,
                                          const Installation::Waiting& waiting) {
    std::map<QString, StoredFile> files;
    for (const QString& file : Installation::dataFiles()) {
        const QString path = QDir(folder).filePath(file);
        files[file] = whenFree(working, waiting, file, [path] { return storedFile(path); });
    }
    return files;
}

// The steps still to do on a file at `version`, in order: from its version on, one after the other.
std::vector<const UpgradeStep*> pendingSteps(const QString& file, int version) {
    std::vector<const UpgradeStep*> pending;
    if (version < 0) return pending;
    for (bool found = true; found;) {
        found = false;
        for (const UpgradeStep& step : upgrades()) {
            if (file.compare(QLatin1String(step.file), Qt::CaseInsensitive) != 0 ||
                step.from != version)
                continue;
            pending.push_back(&step);
            ++version;
            found = true;
        }
    }
    return pending;
}

// The files of `stored` newer than this program knows, in the order of the data files.
QList<NewerFile> newerOf(const std::map<QString, StoredFile>& stored) {
    QList<NewerFile> newer;
    for (const QString& file : Installation::dataFiles()) {
        const int version = stored.at(file).version;
        const int known = Installation::layoutVersion(file);
        if (version > known) newer << NewerFile{file, version, known};
    }
    return newer;
}

// What one run of a piece found.
enum class PieceRun { Done, DoneElsewhere };

// A piece of the upgrade of `file` that failed, as the start says it: held by another station as
// it came (the piece is tried again); a damaged file named, so that its repair is offered (a piece
// over two files names the one whose pages fail, not the connection's own); any other failure in
// the operator's words, without SQLite's own. Nothing of the piece was kept.
DbError pieceFailure(const DbError& e, const QString& file) {
    if (e.isBusy()) return e;
    if (e.isDamaged()) {
        const QString named = DataFileCheck::damagedFileOf(e);
        return damaged(named.isEmpty() ? file : named);
    }
    return DbError(e.kind(),
                   QString("O arquivo %1 não pôde ser atualizado para esta versão do programa "
                           "(%2). O que ele guarda não foi alterado; a atualização continua "
                           "quando o programa abrir de novo.")
                       .arg(file, e.isDiskFailure() ? e.description()
                                                    : QString("o sistema não permitiu gravá-lo")));
}

// Runs one piece of a step in a commit of its own. The file's version, read inside that commit,
// says whether the step is still to do: another station that started with this one may have done
// the whole step meanwhile (DoneElsewhere, nothing is done), or a later version of the program
// upgraded the file further (NewerFile's message). A piece that another station's upgrade did
// already does nothing.
PieceRun runPiece(const QDir& dir, const UpgradeStep& step, size_t piece, bool last) {
    const QString schema = step.via ? "sv" : "main";
    Database db = Database::openPath(dir.filePath(step.via ? step.via : step.file));
    if (step.via) db.execute("ATTACH DATABASE ? AS sv", {dir.filePath(step.file)});
    // The piece gets its turn between the short writes of a station posting entry after entry.
    db.tryOftenWhenBusy();
    // An index is sorted by several threads in a larger cache: the other stations wait less.
    db.execute("PRAGMA threads = 4");
    db.execute("PRAGMA cache_size = -65536");
    Transaction transaction(db);
    const int version = db.scalar(QString("PRAGMA %1.user_version").arg(schema)).toInt();
    const int known = Installation::layoutVersion(step.file);
    if (version > known)
        throw std::runtime_error(NewerFile{step.file, version, known}.message().toStdString());
    if (version != step.from) return PieceRun::DoneElsewhere;
    try {
        step.pieces[piece](db);
        if (last) db.execute(QString("PRAGMA %1.user_version = %2").arg(schema).arg(step.from + 1));
        transaction.commit();
    } catch (const DbError& e) {
        throw pieceFailure(e, step.file);
    }
    return PieceRun::Done;
}

// The pages a piece of the clearing of free pages takes or frees: a few megabytes, written in a
// fraction of a second.
constexpr qint64 kClearingBytesPerPiece = 4 * 1024 * 1024;

qint64 clearingPages(qint64 pageSize) {
    return std::max<qint64>(1, kClearingBytesPerPiece / std::max<qint64>(512, pageSize));
}

// Runs one piece of the clearing of a file's free pages (FreePages) in a commit of its own; where
// the clearing stands moves on only when the piece was committed. A file another station cleared
// meanwhile is Done with nothing written.
FreePages::Piece runClearing(const QDir& dir, const QString& file, FreePages::Clearing& clearing) {
    Database db = Database::openPath(dir.filePath(file));
    db.tryOftenWhenBusy();
    Transaction transaction(db);
    FreePages::Clearing next = clearing;
    try {
        const qint64 pages = clearingPages(db.scalar("PRAGMA page_size").toLongLong());
        const FreePages::Piece piece = FreePages::clearPiece(db, next, pages);
        transaction.commit();
        clearing = next;
        return piece;
    } catch (const DbError& e) {
        throw pieceFailure(e, file);
    }
}

}  // namespace

QString NewerFile::message() const {
    return QString(
               "O arquivo %1 está na versão %2 dos dados, mais nova que a versão %3 que este "
               "programa conhece. O programa não vai abrir esta pasta e nada foi gravado: "
               "todas as estações da pasta devem usar a mesma versão do programa, a mais nova.")
        .arg(file)
        .arg(version)
        .arg(known);
}

int Installation::layoutVersion(const QString& fileName) {
    // Read once for every data file, before any caller's thread reads it: pieces of two upgrades
    // run on threads of their own and ask at once.
    static const std::map<QString, int> versions = [] {
        static const QRegularExpression pragma("PRAGMA\\s+user_version\\s*=\\s*(\\d+)",
                                               QRegularExpression::CaseInsensitiveOption);
        std::map<QString, int> all;
        for (const QString& file : dataFiles()) {
            const QRegularExpressionMatch match = pragma.match(InstalledLayout::script(file));
            all[file] = match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return all;
    }();
    const auto known = versions.find(fileName);
    if (known == versions.end())
        throw std::runtime_error(("esquema ausente: " + fileName).toStdString());
    return known->second;
}

QList<NewerFile> Installation::newerFiles(const QString& folder, const Working& working,
                                          const Waiting& waiting) {
    return newerOf(storedFiles(folder, working, waiting));
}

void Installation::upgrade(const QString& folder, const Progress& progress, const Working& working,
                           const Waiting& waiting) {
    const std::map<QString, StoredFile> stored = storedFiles(folder, working, waiting);
    const QList<NewerFile> newer = newerOf(stored);
    if (!newer.isEmpty()) throw std::runtime_error(newer.first().message().toStdString());
    // Each file's steps, then the clearing of its free pages when an earlier version left them.
    struct FileWork {
        QString file;
        std::vector<const UpgradeStep*> steps;
        int clearingPieces = 0;  // 0: its free pages are cleared already
    };
    std::vector<FileWork> work;
    int total = 0;
    const QDir dir(folder);
    for (const QString& file : dataFiles()) {
        const StoredFile& state = stored.at(file);
        FileWork next{file, pendingSteps(file, state.version), 0};
        for (const UpgradeStep* step : next.steps) total += int(step->pieces.size());
        if (state.version >= 0 && !state.cleared)
            next.clearingPieces =
                FreePages::piecesFor(state.freePages, clearingPages(state.pageSize));
        total += next.clearingPieces;
        if (!next.steps.empty() || next.clearingPieces > 0) work.push_back(std::move(next));
    }
    if (total == 0) return;
    int done = 0;
    if (progress) progress(done, total, work.front().file);
    QElapsedTimer sincePause;
    // A station that waited long for the pieces (or this station, for another station's piece)
    // retries its write every 100 ms: once the pieces since the last pause took longer than that
    // (one long piece, or several short ones in a row), the next piece waits longer than that, so
    // the station's write goes in first instead of waiting for piece after piece.
    const auto pause = [&] {
        if (sincePause.isValid() && sincePause.elapsed() <= kPauseBetweenPiecesMs) return;
        if (sincePause.isValid())
            runBeside(working, [] { QThread::msleep(kPauseBetweenPiecesMs); });
        sincePause.start();
    };
    for (const FileWork& each : work) {
        const QString& file = each.file;
        for (const UpgradeStep* step : each.steps) {
            for (size_t i = 0; i < step->pieces.size(); ++i) {
                const bool last = i + 1 == step->pieces.size();
                pause();
                const PieceRun run =
                    whenFree(working, waiting, file, [&] { return runPiece(dir, *step, i, last); });
                if (run == PieceRun::DoneElsewhere) {
                    // Another station finished the step: its pieces left here count as done.
                    done += int(step->pieces.size() - i);
                    if (progress) progress(done, total, file);
                    break;
                }
                if (progress) progress(++done, total, file);
            }
        }
        if (each.clearingPieces == 0) continue;
        // The pieces counted beforehand are about those the clearing takes; pages another station
        // frees meanwhile may take more.
        const int end = done + each.clearingPieces;
        FreePages::Clearing clearing;
        for (FreePages::Piece piece = FreePages::Piece::More; piece == FreePages::Piece::More;) {
            pause();
            piece =
                whenFree(working, waiting, file, [&] { return runClearing(dir, file, clearing); });
            ++done;
            if (piece == FreePages::Piece::Done) done = std::max(done, end);
            total = std::max(total, done + (piece == FreePages::Piece::More ? 1 : 0));
            if (progress) progress(done, total, file);
        }
    }
}

QStringList Installation::dataFiles() {
    return InstalledLayout::files();
}

QStringList Installation::missing(const QString& folder) {
    QStringList result;
    const QDir dir(folder);
    for (const QString& file : dataFiles())
        if (!QFileInfo(dir.filePath(file)).isFile()) result << file;
    if (!QFileInfo(dir.filePath(Settings::kFileName)).isFile()) result << Settings::kFileName;
    return result;
}

bool InstallPlan::needsAdminPassword() const {
    return newFiles.contains(QLatin1String(OperatorStore::kFile));
}

QString InstallPlan::problem() const {
    QStringList problems;
    if (!blocked.isEmpty())
        problems
            << (blocked.size() == 1
                    ? QString("%1 existe na pasta, mas não é um arquivo").arg(blocked.first())
                    : QString("%1 existem na pasta, mas não são arquivos").arg(blocked.join(", ")));
    for (const QString& link : brokenLinks)
        problems << QString("%1 é um link para um arquivo que não existe").arg(link);
    for (const NewerFile& file : newer) problems << file.message();
    return problems.join("\n");
}

InstallPlan Installation::plan(const QString& folder, const Working& working,
                               const Waiting& waiting) {
    InstallPlan plan;
    const QDir dir(folder);
    bool holdsDataFiles = false;
    for (const QString& file : dataFiles()) {
        const QFileInfo info(dir.filePath(file));
        if (info.isSymLink() && !info.exists())
            plan.brokenLinks << file;
        else if (!info.exists())
            plan.newFiles << file;
        else if (!info.isFile())
            plan.blocked << file;
        else
            holdsDataFiles = true;
    }
    if (holdsDataFiles)
        for (const QString& file : plan.newFiles)
            if (!kUnreadFiles.contains(file, Qt::CaseInsensitive)) plan.lost << file;
    const QFileInfo ini(dir.filePath(Settings::kFileName));
    plan.newer = newerFiles(folder, working, waiting);
    plan.newSettings = !ini.exists() && !ini.isSymLink();
    if (ini.exists() && !ini.isFile()) plan.blocked << Settings::kFileName;
    if (ini.isSymLink() && !ini.exists()) plan.brokenLinks << Settings::kFileName;
    plan.lacksDeletionPassword =
        plan.newSettings || (ini.isFile() && QSettings(ini.filePath(), QSettings::IniFormat)
                                                 .value(Settings::kDeletionPasswordHash)
                                                 .toString()
                                                 .isEmpty());
    return plan;
}

void Installation::install(const QString& folder, const InstallOptions& options) {
    // Every input is checked before the first file is written.
    const InstallPlan plan = Installation::plan(folder);
    if (!plan.problem().isEmpty()) throw std::invalid_argument(plan.problem().toStdString());
    if (plan.needsAdminPassword() && options.adminPassword.isEmpty())
        throw std::invalid_argument("a senha do primeiro operador não foi informada");
    std::map<QString, QString> schemas;
    for (const QString& file : plan.newFiles) schemas[file] = InstalledLayout::script(file);
    const bool storesDeletionPassword =
        !plan.newSettings && plan.lacksDeletionPassword && !options.deletionPassword.isEmpty();
    if (!plan.createsSomething() && !storesDeletionPassword) return;

    const bool newFolder = !QFileInfo::exists(folder);
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), made);
    if (made || !QFileInfo(folder).isDir())
        throw std::runtime_error(
            QString("não foi possível criar a pasta %1: %2")
                .arg(QDir::toNativeSeparators(folder),
                     made ? systemReason(made.value()) : QString("há um arquivo com esse nome"))
                .toStdString());
    const QDir dir(folder);
    const QString previous = ProgramFolder::path();
    ProgramFolder::set(folder);
    QStringList works;   // written, not yet in place
    QStringList placed;  // new files already under their names
    try {
        g_scramblerKey = Settings::scramblerKey();
        QStringList targets;
        for (const QString& file : plan.newFiles) {
            const QString target = dir.filePath(file);
            works << workName(target);
            targets << target;
            createFile(works.last(), file, schemas[file], options);
        }
        if (plan.newSettings) {
            const QString target = dir.filePath(Settings::kFileName);
            works << workName(target);
            targets << target;
            writeSettings(works.last(), options);
        }
        // The set is complete: put every file in place.
        for (int i = 0; i < works.size(); ++i) {
            if (const QString why = placeFile(works[i], targets[i]); !why.isEmpty())
                throw notCreated(QFileInfo(targets[i]).fileName(), why);
            placed << targets[i];
        }
        works.clear();
        if (storesDeletionPassword) {
            QSettings ini(dir.filePath(Settings::kFileName), QSettings::IniFormat);
            ini.setValue(Settings::kDeletionPasswordHash,
                         PasswordHash::hash(options.deletionPassword));
            ini.sync();
            if (ini.status() != QSettings::NoError)
                throw std::runtime_error(
                    QString("a senha das exclusões não pôde ser gravada no arquivo %1 (%2)")
                        .arg(Settings::kFileName,
                             ini.status() == QSettings::AccessError
                                 ? QString("o sistema não permitiu gravá-lo")
                                 : QString("erro de leitura ou gravação no disco"))
                        .toStdString());
        }
    } catch (...) {
        for (const QString& file : works + placed) QFile::remove(file);
        for (const QString& file : works + placed) QFile::remove(file + "-journal");
        if (newFolder) QDir().rmdir(folder);
        ProgramFolder::set(previous);
        throw;
    }
    ProgramFolder::set(previous);
}

}  // namespace zelvora
