#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace zelvora {

// What the desk shows when an entry is written.
struct EntryDraft {
    QString plate;         // A1, as typed (the ticket keeps it in capitals)
    QString model;         // A10
    QString colour;        // A9
    QString entryTime;     // A2, "hh:mm"
    QDate date;            // D
    QString entryFee;      // D5, the company's fixed entry fee as it holds it
    QString customerType;  // X1
    QString operatorName;
    QString document;  // Text1: document number of the fee's cash row
};

// What one entry wrote.
struct EntryWritten {
    QString ticketNumber;
    bool monthly = false;  // a monthly customer's plate: entry counted, type code "2"
    QString cashNumber;    // the fee's cash-book row, empty when no fee was posted
};

// How the entry order ended.
enum class EntryOutcome {
    MissingPlate,  // no plate: the operator was asked for the vehicle's data
    WaitingModel,  // the boxes still hold a waiting ticket: nothing happens
    ExitLookup,    // the desk still shows a ticket looked up for exit: nothing written
    Declined,      // the operator answered No: nothing written
    Failed,        // a write failed: nothing written, the operator was told
    Written,
};

// What the desk shows while the entry order runs: the entry time, set before the fee notice and
// the question, and the new ticket's number, shown before the print question.
struct EntryShown {
    std::function<void(const QString& entryTime)> entryTime;
    std::function<void(const EntryWritten& written)> written;
};

struct EntryRun {
    EntryOutcome outcome = EntryOutcome::Declined;
    QString entryTime;  // the time the desk shows as the entry time (set before the question)
    EntryWritten written;
};

// The data work of the gate's entry: the monthly customer's counted entry (mensa.MDB), the fixed
// entry fee posted to the cash book (Caixa.Mdb), the ticket row (CADA.mdb) and the plate memory
// (PLACAx.MDB), written in one transaction across the files: all of them or none.
class EntryOrder {
  public:
    static constexpr const char* kWaitingModel = "SENHA";
    static constexpr const char* kWaitingPlate = "AAA-0000";
    static constexpr const char* kTicketHourly = "0";
    static constexpr const char* kTicketMonthly = "2";

    // "Pagamento na entrada R$ :  " and the fee.
    static QString feeNotice(const QString& entryFee);
    // Whether the plate is a monthly customer's, read now from the customers' plates. Throws
    // DbError when that file cannot be read: an entry is never written as hourly on a guess.
    static bool isMonthlyPlate(const QString& plate);

    // The entry order of "F6 Grava Entrada" with its notice and questions. exitLookupShown: the
    // desk still holds a ticket looked up for exit, which must not be written again as a new,
    // already closed ticket. printTicket runs when the operator asks for the entry ticket; shown
    // puts the entry time and the new number on the desk as the order reaches them.
    static EntryRun order(EntryDraft draft, bool exitLookupShown,
                          const std::function<void(const EntryWritten&)>& printTicket,
                          const EntryShown& shown = {});

    // A vehicle's entry. The monthly flag is taken from the plate being written, never from an
    // earlier lookup; a waiting ticket's model is never a monthly customer's. Throws DbError and
    // leaves every file as it was when any write fails.
    static EntryWritten writeEntry(const EntryDraft& draft);
    // An entry written as hourly whatever the plate (type "0", no monthly entry counted): the fee
    // row, the ticket and the plate memory in one transaction, as writeEntry. Throws DbError and
    // leaves every file as it was when any write fails.
    static EntryWritten writeHourly(const EntryDraft& draft);
    // A numbered waiting ticket: plate "AAA-0000", model "SENHA", no colour, no cash row and no
    // monthly count.
    static EntryWritten writeWaiting(const EntryDraft& draft);

  private:
    static EntryWritten write(const EntryDraft& draft, bool monthly, bool postFee);
};

}  // namespace zelvora
