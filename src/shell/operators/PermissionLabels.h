#pragma once

#include <QStringList>

namespace zelvora {

// The thirteen permission labels, exactly as stored in a5us.Mdb (column p4) and scanned by the
// navigation. Two of them are crossed with the screens they open: "Cadastro de tabelas" opens the
// agreements register and "Cadastro de convênios" the price tables.
namespace permission {
inline constexpr const char* kOperators = "Cadastro de funcionários";
inline constexpr const char* kMonthlyCustomers = "Cadastro de mensalistas";
inline constexpr const char* kAgreements = "Cadastro de tabelas";  // opens the agreements register
inline constexpr const char* kPriceTables = "Cadastro de convênios";  // opens the price tables
inline constexpr const char* kSuppliers = "Cadastro de fornecedores";
inline constexpr const char* kGate = "Entrada e saída";
inline constexpr const char* kCarWash = "Lava car";
inline constexpr const char* kReceipt = "Recibo";
inline constexpr const char* kCashBook = "Caixa";
inline constexpr const char* kDayMovement = "Movimento";
inline constexpr const char* kBills = "Conta a pagar";
inline constexpr const char* kDueDates = "Vencimento de mensalistas";
inline constexpr const char* kOperational = "Operacional";

// "Sim" grants a label, "Não" refuses it (letter case counts).
inline constexpr const char* kGranted = "Sim";
inline constexpr const char* kRefused = "Não";

// The thirteen labels in the order the operators screen offers them and writes a new operator.
QStringList all();
}  // namespace permission

}  // namespace zelvora
