#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "checkout/CheckoutHandover.h"

namespace zelvora {

class GateDesk;

// The gate desk's exit fields the hand-over reads, once the lookup has loaded a stay.
struct DeskExit {
    QString ticket;      // nr
    QString plate;       // A1, the plate as stored
    QString model;       // A10
    QString colour;      // A9
    QString entryTime;   // A2
    QString exitTime;    // A4
    QString stayDate;    // DDX, the entry date
    QString stayKey;     // TTM, the same-day length of stay
    QString tablePrice;  // vte, after a "0" was replaced by the daily rate
    QString dailyRate;   // ddd
    QString entryFee;    // D5
    ExitPrintContext print;
};

// A monthly customer's plate (PLACA.MDB): the customer and the model registered with the plate.
struct MonthlyPlate {
    QString customer;
    QString model;
};

// "F2 Grava Saída" of the gate desk: checks that an open stay is loaded, settles its price, asks
// for the exit and hands the stay to a fresh checkout dialog shown modal.
class ExitHandover {
  public:
    static constexpr const char* kNoNumber = "Primeiro busque o veículo.";
    static constexpr const char* kNoStay = "Selecione o número do veículo antes.";
    static constexpr const char* kQuestion = "Deseja registrar a saída do veículo agora?";
    static constexpr const char* kMonthlyNotice = "Aviso: Placa do mensalista: ";
    static constexpr const char* kMonthly = "MENSALISTA";

    // The desk's F2.
    static void run(GateDesk& desk);

    // The stay as the checkout dialog receives it: days from the entry date to today, the price
    // (table price or daily rate up to one change of date, days times the daily rate from two on,
    // the fixed entry fee when one is charged, nothing for a monthly customer's plate) and the
    // length of stay (total hours and minutes when the stay spans days).
    static CheckoutHandover build(const DeskExit& desk, const QDate& today,
                                  const std::optional<MonthlyPlate>& monthly);

    // The monthly customer whose plate this is, when there is one.
    static std::optional<MonthlyPlate> monthlyPlate(const QString& plate);
    // The daily rate of ddd.MDB formatted "###,##0.00", empty when it cannot be read.
    static QString dailyRate();
};

}  // namespace zelvora
