#include "payables/BillStore.h"

#include "core/PtBr.h"
#include "data/Database.h"
#include "data/Numbering.h"
#include "ledger/CashBook.h"
#include "shell/common/Guard.h"
#include "shell/common/Routines.h"

namespace zelvora {

namespace {

const char* const kColumns =
    "CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, BX, VP, DVP, G1, G2, G3, PG";
// Bills sharing a due date come in control-number order.
const char* const kDueOrder = "ORDER BY D3, CAST(CODIGO AS INTEGER)";

// A screen date as stored (ISO), or NULL when the text is not a date.
QVariant storedDate(const QString& shown) {
    const QDate date = ptbr::parseDate(shown);
    return date.isValid() ? QVariant(ptbr::isoDate(date)) : QVariant();
}

// Every date a write stores must be a real day: the issue and due dates, and the payment date of
// a settlement. The refusal names the box that shows the date.
void checkDates(const BillRecord& bill, bool settling) {
    const std::pair<const QString*, const char*> dates[] = {
        {&bill.issueDate, "D2"}, {&bill.dueDate, "D3"}, {&bill.paymentDate, "PG"}};
    for (const auto& [text, box] : dates) {
        if (!settling && text == &bill.paymentDate) continue;
        if (!ptbr::parseDate(*text).isValid()) throw Refused(kInvalidDateMessage, box);
    }
}

QString shownDate(const QString& stored) {
    const QDate date = ptbr::fromIso(stored);
    return date.isValid() ? ptbr::formatDate(date) : stored;
}

// An optional text: NULL when empty (the fields no screen fills keep "no value").
QVariant valueOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

BillRecord billOf(const Row& row) {
    BillRecord b;
    b.code = row["CODIGO"];
    b.operation = row["D1"];
    b.issueDate = shownDate(row["D2"]);
    b.dueDate = shownDate(row["D3"]);
    b.document = row["D4"];
    b.amount = row["D5"];
    b.description = row["D6"];
    b.documentType = row["D7"];
    b.accountPlan = row["D8"];
    b.supplier = row["D9"];
    b.status = row["BX"];
    b.paid = row["VP"];
    b.paidWith = row["DVP"];
    b.daysLate = row["G1"];
    b.interestPercent = row["G2"];
    b.interest = row["G3"];
    b.paymentDate = shownDate(row["PG"]);
    return b;
}

// The bill's own fields D1 to D9, in order.
Params ownFields(const BillRecord& b) {
    return {b.operation, storedDate(b.issueDate), storedDate(b.dueDate), b.document,
            b.amount,    b.description,           b.documentType,        valueOrNull(b.accountPlan),
            b.supplier};
}

void walk(const QString& where, const Params& params,
          const std::function<bool(const BillRecord&)>& visit) {
    Database db = Database::open(BillStore::kFile);
    db.forEach(QString("SELECT %1 FROM CADA %2").arg(kColumns, where), params,
               [&](const Row& row) { return visit(billOf(row)); });
}

// The settlement's row in the cash book (attached as "caixa"), through the cash-book writer.
void postCashRow(Database& db, const BillRecord& bill, const QString& operation,
                 const QDate& today) {
    std::optional<QString> plan;
    if (!bill.accountPlan.isEmpty()) plan = bill.accountPlan;
    CashBook::append(db,
                     CashBook::entry({.kind = operation,
                                      .document = bill.document,
                                      .form = bill.documentType,
                                      .amount = Money::parseOrZero(bill.paid),
                                      .history = bill.description + " (*) ",
                                      .plan = plan,
                                      .date = today,
                                      .companyName = std::nullopt}),
                     "caixa");
}

}  // namespace

QString BillStore::add(const BillRecord& bill) {
    checkDates(bill, false);
    Database db = Database::open(kFile);
    return Numbering::insertNext(db, "CADA", "CODIGO", kCodeWidth, [&](const QString& code) {
        db.execute(
            "INSERT INTO CADA (CODIGO, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, BX) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)",
            Params{code} + ownFields(bill) + Params{kBillOpen});
    });
}

QString BillStore::recordName(const QString& code) {
    return "A conta " + code;
}

std::optional<BillStore::Opened> BillStore::open(const QString& code) {
    Database db = Database::open(kFile);
    // The read first: a write of another station between the two reads then shows on screen and
    // fails the check, where the other order would let the screen's older values overwrite it.
    RecordRead read(recordName(code));
    read.read(db, kFile, "CADA", "CODIGO = ?", {code});
    const auto row =
        db.first(QString("SELECT %1 FROM CADA WHERE CODIGO = ?").arg(kColumns), {code});
    if (!row) return std::nullopt;
    return Opened{billOf(*row), std::move(read)};
}

std::optional<BillRecord> BillStore::find(const QString& code) {
    Database db = Database::open(kFile);
    const auto row =
        db.first(QString("SELECT %1 FROM CADA WHERE CODIGO = ?").arg(kColumns), {code});
    if (!row) return std::nullopt;
    return billOf(*row);
}

void BillStore::forEachOpen(const QDate& from, const QDate& to, const QString& operation,
                            const std::optional<QString>& supplier,
                            const std::function<bool(const BillRecord&)>& visit) {
    Params params{kBillOpen, operation, ptbr::isoDate(from), ptbr::isoDate(to)};
    QString where = "WHERE BX = ? AND D1 = ? AND D3 >= ? AND D3 <= ?";
    if (supplier) {
        where += " AND D9 = ?";
        params << *supplier;
    }
    walk(where + " " + kDueOrder, params, visit);
}

void BillStore::forEachBill(const std::function<bool(const BillRecord&)>& visit) {
    walk("ORDER BY CAST(CODIGO AS INTEGER)", {}, visit);
}

void BillStore::forEachOpenWithDocument(const QString& document,
                                        const std::function<bool(const BillRecord&)>& visit) {
    walk(QString("WHERE D4 = ? AND BX = ? ") + kDueOrder, {document, kBillOpen}, visit);
}

void BillStore::forEachForRefresh(const QDate& from, const QDate& to, const QString& operation,
                                  const std::function<bool(const BillRecord&)>& visit) {
    const QVariant low = from.isValid() ? QVariant(ptbr::isoDate(from)) : QVariant();
    const QVariant high = to.isValid() ? QVariant(ptbr::isoDate(to)) : QVariant();
    walk(QString("WHERE BX = ? AND D1 = ? "
                 "AND (? IS NULL OR D3 IS NULL OR D3 = '' OR D3 >= ?) "
                 "AND (? IS NULL OR D3 IS NULL OR D3 = '' OR D3 <= ?) ") +
             kDueOrder,
         {kBillOpen, operation, low, low, high, high}, visit);
}

namespace {
// Inside the transaction that writes: the bill is still as the window read it, and it was there
// when read (a window that found no bill writes none).
void checkShown(Database& db, const RecordRead& shown, const QString& code) {
    shown.check(db, BillStore::kFile, "main");
    if (!shown.found()) throw ChangedElsewhere(BillStore::recordName(code), true);
}
}  // namespace

void BillStore::change(const BillRecord& bill, const RecordRead& shown) {
    checkDates(bill, false);
    Database db = Database::open(kFile);
    Transaction transaction(db);
    checkShown(db, shown, bill.code);
    db.execute(
        "UPDATE CADA SET D1 = ?, D2 = ?, D3 = ?, D4 = ?, D5 = ?, D6 = ?, D7 = ?, D8 = ?, "
        "D9 = ?, D10 = NULL WHERE CODIGO = ?",
        ownFields(bill) + Params{bill.code});
    transaction.commit();
}

void BillStore::remove(const QString& code, const RecordRead& shown) {
    Database db = Database::open(kFile);
    Transaction transaction(db);
    checkShown(db, shown, code);
    db.execute("DELETE FROM CADA WHERE CODIGO = ?", {code});
    transaction.commit();
}

BillStore::Settlement BillStore::settle(const BillRecord& bill, const RecordRead& shown,
                                        const QDate& today) {
    checkDates(bill, true);
    // The bills before the cash book: the lock order every writer of both files keeps.
    Database db = Database::open(kFile);
    db.attach(CashBook::kFile, "caixa");
    Transaction transaction(db);
    checkShown(db, shown, bill.code);
    const auto stored = db.first("SELECT BX FROM CADA WHERE CODIGO = ?", {bill.code});
    if (!stored) throw ChangedElsewhere(recordName(bill.code), true);
    if (stored->value("BX") == kBillSettled) return Settlement::AlreadySettled;
    db.execute(
        "UPDATE CADA SET D1 = ?, D2 = ?, D3 = ?, D4 = ?, D5 = ?, D6 = ?, D7 = ?, D8 = ?, D9 = ?, "
        "D10 = NULL, BX = ?, VP = ?, DVP = ?, G1 = ?, G2 = ?, G3 = ?, PG = ? WHERE CODIGO = ?",
        ownFields(bill) + Params{kBillSettled, bill.paid, bill.paidWith, bill.daysLate,
                                 bill.interestPercent, bill.interest, storedDate(bill.paymentDate),
                                 bill.code});
    if (bill.operation == kOperationPay)
        postCashRow(db, bill, CashBook::kDebit, today);
    else if (bill.operation == kOperationReceive)
        postCashRow(db, bill, CashBook::kCredit, today);
    transaction.commit();
    return Settlement::Settled;
}

}  // namespace zelvora
