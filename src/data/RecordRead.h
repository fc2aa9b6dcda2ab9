#pragma once

#include <QString>
#include <QVariant>
#include <stdexcept>
#include <vector>

#include "data/Database.h"

namespace zelvora {

// A record a window showed was changed or deleted by another station after the window read it:
// nothing was written. The message names the record and says what happened to it; the window
// then shows the record as it now is.
class ChangedElsewhere : public std::runtime_error {
  public:
    // record: the record as the operator knows it, with its article ("A conta 000002",
    // "O fornecedor 000001"), which the message's participle agrees with; deleted: it is gone,
    // else it holds other values.
    ChangedElsewhere(const QString& record, bool deleted);
    const QString& message() const { return message_; }
    bool deleted() const { return deleted_; }

  private:
    QString message_;
    bool deleted_;
};

// The stored rows of one record as a window read them, table by table (a customer: its row, its
// plates and its installments), and the one check that every save, settle or delete of that
// record makes inside the transaction that writes: the rows are still exactly those read (the same
// rowids holding the same values, letter case included, none added, none gone). A window keeps the
// RecordRead of what it shows and hands it to the write.
class RecordRead {
  public:
    // Nothing read: a record the window is making (its save checks nothing).
    RecordRead() = default;
    // record: how messages name it ("A conta 000002").
    explicit RecordRead(QString record) : record_(std::move(record)) {}

    // Reads the rows of table `table` (of the file `file`, on a connection where it is the schema
    // `schema`: "main" or an attached alias) that `where` selects, as part of this record.
    void read(Database& db, const QString& file, const QString& table, const QString& where,
              const Params& params, const QString& schema = "main");

    // Throws ChangedElsewhere unless the rows are still as read. schemaOf gives, for each file
    // read, the schema it is on the writing connection ("main" when not given).
    void check(Database& db,
               const std::function<QString(const QString& file)>& schemaOf = {}) const;
    // The same, with every file read on the main schema of db, or `schema` for one file attached.
    void check(Database& db, const QString& file, const QString& schema) const;

    // Whether a part read found rows: false for a new record, or one gone when it was read.
    bool found() const;
    // Whether anything was read at all (false: a new record, no check is made).
    bool isRead() const { return !parts_.empty(); }
    const QString& record() const { return record_; }
    void setRecord(const QString& record) { record_ = record; }

  private:
    struct Part {
        QString file;
        QString table;
        QString where;
        Params params;
        std::vector<QVariantList> rows;  // rowid first, in rowid order
    };
    static std::vector<QVariantList> rowsOf(Database& db, const Part& part, const QString& schema);

    QString record_;
    std::vector<Part> parts_;
};

// One moment of reading: while it lives, every file of the connection is read as it stood when
// the first was read (a read transaction), so that what a window shows and the RecordRead its save
// checks are the same rows, whatever another station commits in between.
class ReadMoment {
  public:
    explicit ReadMoment(Database& db);
    ~ReadMoment();
    ReadMoment(const ReadMoment&) = delete;
    ReadMoment& operator=(const ReadMoment&) = delete;

  private:
    Database& db_;
};

}  // namespace zelvora
