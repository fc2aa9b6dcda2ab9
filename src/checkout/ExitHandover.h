#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "checkout/CheckoutHandover.h"
#include "gate/GateDeskState.h"
#include "gate/PlateLookup.h"

namespace zelvora {

class GateDesk;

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

    // The stay as the checkout dialog receives it: days from the entry date to today, the length
    // of stay (total hours and minutes when the stay spans days) and its price by the one pricing
    // of a stay (the fee when it was taken at the entry, nothing for a monthly customer's plate).
    static CheckoutHandover build(const DeskExit& desk, const QDate& today,
                                  const std::optional<MonthlyPlate>& monthly);
};

}  // namespace zelvora
