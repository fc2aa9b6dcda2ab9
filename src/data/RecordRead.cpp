#include "data/RecordRead.h"

namespace zelvora {

namespace {
// The participle agrees with the record's article: "A conta 000002 foi alterada", "O fornecedor
// 000001 foi excluído".
QString happened(const QString& record, bool deleted) {
    const bool feminine = record.startsWith("A ");
    if (deleted) return feminine ? "excluída" : "excluído";
    return feminine ? "alterada" : "alterado";
}
}  // namespace

ChangedElsewhere::ChangedElsewhere(const QString& record, bool deleted)
    : std::runtime_error(record.toStdString()),
      message_(QString("%1 foi %2 em outra estação; nada foi gravado.")
                   .arg(record, happened(record, deleted))),
      deleted_(deleted) {}

std::vector<QVariantList> RecordRead::rowsOf(Database& db, const Part& part,
                                             const QString& schema) {
    std::vector<QVariantList> rows;
    const QString sql =
        QString("SELECT rowid AS rowid, * FROM %1.%2 WHERE %3 ORDER BY rowid")
            .arg(Database::quoted(schema), Database::quoted(part.table), part.where);
    db.forEach(sql, part.params, [&](const Row& row) {
        QVariantList values;
        for (const QString& column : row.columns()) values << row.raw(column);
        rows.push_back(values);
        return true;
    });
    return rows;
}

void RecordRead::read(Database& db, const QString& file, const QString& table, const QString& where,
                      const Params& params, const QString& schema) {
    Part part{file, table, where, params, {}};
    part.rows = rowsOf(db, part, schema);
    parts_.push_back(std::move(part));
}

namespace {
// Two stored values are the same when they have the same kind and the same bytes: "abc" is not
// "ABC", the text "1" is not the number 1.
bool sameStored(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (a.metaType() != b.metaType()) return false;
    return a == b;
}

bool sameRows(const std::vector<QVariantList>& a, const std::vector<QVariantList>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (qsizetype c = 0; c < a[i].size(); ++c)
            if (!sameStored(a[i][c], b[i][c])) return false;
    }
    return true;
}
}  // namespace

void RecordRead::check(Database& db,
                       const std::function<QString(const QString& file)>& schemaOf) const {
    for (const Part& part : parts_) {
        const QString schema = schemaOf ? schemaOf(part.file) : QString("main");
        const std::vector<QVariantList> now = rowsOf(db, part, schema.isEmpty() ? "main" : schema);
        if (sameRows(part.rows, now)) continue;
        // The record is gone when its first part (its own row) held rows and holds none now.
        const bool deleted = &part == &parts_.front() && !part.rows.empty() && now.empty();
        throw ChangedElsewhere(record_, deleted);
    }
}

void RecordRead::check(Database& db, const QString& file, const QString& schema) const {
    check(db, [&](const QString& partFile) {
        return partFile.compare(file, Qt::CaseInsensitive) == 0 ? schema : QString("main");
    });
}

bool RecordRead::found() const {
    for (const Part& part : parts_)
        if (!part.rows.empty()) return true;
    return false;
}

ReadMoment::ReadMoment(Database& db) : db_(db) {
    db_.execute("BEGIN");
}

ReadMoment::~ReadMoment() {
    try {
        db_.rollback();  // nothing was written: the read ends
    } catch (...) {
    }
}

}  // namespace zelvora
