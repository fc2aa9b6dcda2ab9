#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <vector>

#include "core/Money.h"
#include "data/Database.h"
#include "ledger/CashEntryRecord.h"

namespace zelvora {

// The stored row a window read, as it read it: a window changes or deletes that row later only
// while it still holds every value read, so that another station's correction, its deletion, or a
// new entry that took the number and place of a deleted one is never overwritten or deleted.
struct CashRowRef {
    qint64 rowid = 0;
    QVariant chave;       // the row's key; NULL on rows written before keys were given
    QVariantList stored;  // the stored values as read
};

// One listed cash row and the stored row it was read from.
struct CashListedRow {
    CashEntryRecord entry;
    CashRowRef ref;
};

// Cash rows as the cash screen lists them, with the debits and credits of the listed rows.
struct CashListing {
    std::vector<CashListedRow> rows;  // in order of number
    Money debit;
    Money credit;
};

// A condition of a query on Cada and the values bound to its placeholders.
struct CashRowFilter {
    QString sql;
    Params params;
};

// What the cash screen reads from, writes to and deletes in the cash book. Every call opens
// Caixa.Mdb for itself and throws DbError when the file cannot be read or written.
class CashLedger {
  public:
    // Makes a book of the earlier layout give keys, inside the caller's transaction on a
    // connection opened on Caixa.Mdb (a step of the start-up upgrade; a book already keyed is
    // left as it is): every new row gets a key `chave` that is never given again, also after the
    // newest row was deleted and its number and rowid reused. Rows written before keep no key
    // (NULL); their rowid, never shared with a keyed row, tells them apart. A new installation
    // gives keys from the start.
    static void prepareKeys(Database& db);
    // Makes a book of the earlier layout record its changes, inside the caller's transaction on a
    // connection opened on Caixa.Mdb (a step of the start-up upgrade; a book that records them
    // already is left as it is): every change or deletion of a row counts in CadaMudanca and
    // leaves the row's number and rowid, as they were, in CadaMudou (the last 1000 kept), so that
    // a reading done a piece at a time finds what moved between two of its pieces.
    static void prepareChangeLog(Database& db);
    // The stored row a query read; the query selects `rowid` and every column of Cada.
    static CashRowRef refOf(const Row& row);
    // The same stored row, whatever it holds now (gone: no row matches).
    static CashRowFilter sameRow(const CashRowRef& ref);
    // The same stored row, only while it holds every value read, letter case included.
    static CashRowFilter unchanged(const CashRowRef& ref);

    // Appends the entry (CashBook::append) and reads it back as written.
    static CashListedRow append(const CashEntryRecord& entry);
    // The rows dated `day`, in order of number.
    static CashListing day(const QDate& day);
    // The rows whose history is the plate `plate`, however either was typed (blanks, dash,
    // letter case: Plate::normalise), every date, in order of number.
    static CashListing plate(const QString& plate);
    // The index the plate search reads; a book of the earlier layout gets it at start-up.
    static QString plateIndex();
    // Credits minus debits of the rows dated `day`.
    static Money balanceOf(const QDate& day);
    // Credits minus debits of every row dated `day` or earlier.
    static Money balanceUpTo(const QDate& day);
    // Deletes the stored row read, only while it holds what was read; false when it is gone or
    // changed (nothing is then deleted).
    static bool remove(const CashRowRef& row);
    // Writes the entry's date, operation, document, form, amount, history and plan over the stored
    // row read, only while it holds what was read, inside the caller's transaction on a connection
    // opened on Caixa.Mdb. Gives the number of rows changed (0: gone or changed meanwhile).
    static int correct(Database& db, const CashRowRef& row, const CashEntryRecord& entry);
    // Erases the entries the book holds when it is called ("Apaga tudo", once the operator has
    // confirmed), in one short commit that never visits them one by one: on a book of a million
    // entries it holds the book a fraction of a second, where deleting them one by one held it a
    // minute and refused every other station's write meanwhile. Entries another station posts
    // while this waits for the book are kept (they hold keys given after the call). The day and
    // month sums are then those of the entries kept, and the record of changes says that more
    // changed than it keeps, so a reading done a piece at a time meanwhile (the cash report's
    // copy) starts over. Gives the number of entries erased.
    static int eraseAll();

    // The list's date and amount cells: "dd/mm/yyyy" and "###,###.00".
    static QString dateCell(const CashEntryRecord& row);
    static QString amountCell(const CashEntryRecord& row);
};

}  // namespace zelvora

Q_DECLARE_METATYPE(zelvora::CashRowRef)
