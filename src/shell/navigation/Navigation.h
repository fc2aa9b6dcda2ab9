#pragma once

#include <QString>

namespace zelvora {

// Opening the working windows by name through the window registry, guarded by the logged
// operator's rights list (the main window's Grid1). A window that is not built opens nothing.
namespace navigation {

// Window names of the entries.
inline constexpr const char* kOperators = "funci";
inline constexpr const char* kMonthlyCustomers = "CADASTRO";
inline constexpr const char* kPriceTables = "conve";
inline constexpr const char* kAgreements = "convenio";
inline constexpr const char* kSuppliers = "FORNE";
inline constexpr const char* kEntryOnly = "entra";
inline constexpr const char* kGate = "ACESSO";
inline constexpr const char* kCarWashOrders = "servico";
inline constexpr const char* kCarWashServices = "SERVI";
inline constexpr const char* kReceipt = "RECIBO";
inline constexpr const char* kCashBook = "CAIXA";
inline constexpr const char* kDayMovement = "FECHAMENTO";
inline constexpr const char* kBills = "Contas";
inline constexpr const char* kDueDates = "mensapes";
inline constexpr const char* kCompanyRecord = "CADEMPE";
inline constexpr const char* kBackup = "AUTO";
inline constexpr const char* kContract = "CONTRA1";
inline constexpr const char* kRepair = "REPARA";
// The four option windows.
inline constexpr const char* kRegistersMenu = "opera3";
inline constexpr const char* kServiceMenu = "opera5";
inline constexpr const char* kFinanceMenu = "OPERA1";
inline constexpr const char* kOperationalMenu = "opera2";

// The permission scan: true when the session's rights hold exactly this label (letter case
// counts). Nobody logged in holds nothing.
bool isGranted(const QString& label);

// Opens a window modeless, or brings it to the front when it is open.
void openModeless(const QString& window);
// Opens a window modal; returns when it closes.
void openModal(const QString& window);
// Opens a window modeless when the label is granted; otherwise nothing happens, without a message.
void openGuarded(const QString& label, const QString& window);

// Opens the web address kept under the settings key through the desktop, when it is an http or
// https address; anything else, and any failure, is ignored.
void openLink(const QString& settingsKey);

}  // namespace navigation

}  // namespace zelvora
