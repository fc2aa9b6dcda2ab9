/*
 * Lists, totals and deletes rows of the cash book's table Cada. Both listings pass each row they
 * keep through add, so the sums cover exactly the rows listed. The balances come from CashBook's
 * totals instead, without loading a listing.
 */
#include "cashbook/CashLedger.h"

#include "cashbook/CashBook.h"
#include "data/Database.h"
#include "shell/common/PtBr.h"

namespace zelvora {

namespace {

// A row whose operation is neither debit nor credit is still listed but changes neither sum. The
// amount is read before the row is moved into the list.
void add(CashListing& listing, CashEntryRecord row) {
    if (CashBook::isDebit(row.operation)) listing.debit += row.amount;
    if (CashBook::isCredit(row.operation)) listing.credit += row.amount;
    listing.rows.push_back(std::move(row));
}

}  // namespace

CashListing CashLedger::day(const QDate& day) {
    CashListing listing;
    Database db = Database::open(CashBook::kFile);
    // Compared as integers, number 10 follows 9; compared as text it would come before it.
    db.forEach("SELECT * FROM Cada WHERE A1 = ? ORDER BY CAST(codigo AS INTEGER)",
               {ptbr::isoDate(day)}, [&](const Row& row) {
                   add(listing, CashBook::fromRow(row));
                   return true;
               });
    return listing;
}

CashListing CashLedger::plate(const QString& plate) {
    CashListing listing;
    Database db = Database::open(CashBook::kFile);
    // The index finds the history ignoring letter case; the exact comparison is made here.
    db.forEach("SELECT * FROM Cada WHERE A6 = ? ORDER BY CAST(codigo AS INTEGER)", {plate},
               [&](const Row& row) {
                   // A row that differs only in letter case is dropped before add, so it stays out
                   // of the sums too.
                   if (!row.isNull("A6") && row.value("A6") == plate)
                       add(listing, CashBook::fromRow(row));
                   return true;
               });
    return listing;
}

Money CashLedger::balanceOf(const QDate& day) {
    Database db = Database::open(CashBook::kFile);
    return CashBook::totals(db, day, day).balance();
}

Money CashLedger::balanceUpTo(const QDate& day) {
    Database db = Database::open(CashBook::kFile);
    return CashBook::totalsUpTo(db, day).balance();
}

bool CashLedger::remove(const QString& number) {
    Database db = Database::open(CashBook::kFile);
    Transaction tx(db);
    // The subselect limits the deletion to one row even if several share the number. With no match
    // it yields NULL, which equals no rowid, so nothing is deleted and the result is false.
    const int deleted = db.execute(
        "DELETE FROM Cada WHERE rowid = (SELECT rowid FROM Cada WHERE codigo = ? LIMIT 1)",
        {number});
    tx.commit();
    return deleted > 0;
}

QString CashLedger::dateCell(const CashEntryRecord& row) {
    return ptbr::formatDate(row.date);
}

QString CashLedger::amountCell(const CashEntryRecord& row) {
    return row.amount.formatGrid();
}

}  // namespace zelvora
