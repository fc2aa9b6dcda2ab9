#include "app/Wiring.h"

#include "carwash/ServiceCatalogueWindow.h"
#include "carwash/ServiceOrderWindow.h"
#include "cashbook/CashReportWindow.h"
#include "cashbook/CashScreen.h"
#include "cashbook/CashSearchWindow.h"
#include "catalogues/AgreementWindow.h"
#include "catalogues/PriceTableWindow.h"
#include "catalogues/VehicleModelWindow.h"
#include "checkout/CheckoutDialog.h"
#include "checkout/DayMovementWindow.h"
#include "checkout/ExitHandover.h"
#include "checkout/MovementSearchWindow.h"
#include "checkout/OneOffReceiptWindow.h"
#include "gate/EntryCommands.h"
#include "gate/EntryOnlyWindow.h"
#include "gate/EntryTicketDesk.h"
#include "gate/GateDesk.h"
#include "gate/PlateCheck.h"
#include "gate/YardReport.h"
#include "monthly/DueDateListWindow.h"
#include "monthly/FeeReceiptWindow.h"
#include "monthly/MonthlyRegisterWindow.h"
#include "payables/BillDialog.h"
#include "payables/BillEntryWindow.h"
#include "payables/BillSearchWindow.h"
#include "payables/SupplierWindow.h"
#include "shell/MainWindow.h"
#include "shell/calendar/CalendarWindow.h"
#include "shell/common/WindowRegistry.h"
#include "shell/company/CompanyScreen.h"
#include "shell/navigation/Navigation.h"
#include "shell/navigation/OptionWindow.h"
#include "shell/operators/OperatorsWindow.h"
#include "shell/tools/BackupWindow.h"
#include "shell/tools/ContractWindow.h"
#include "shell/tools/RepairWindow.h"

namespace zelvora {

namespace {

template <typename Window>
void add(WindowRegistry& registry, const QString& name) {
    registry.registerWindow(name, [] { return new Window; });
}

// Every window of the program by the name the others ask for it.
void registerWindows(WindowRegistry& registry) {
    // The main window, its option windows and the tools of the operational menu.
    add<MainWindow>(registry, MainWindow::kName);
    for (const OptionWindow::Layout& layout : OptionWindow::menus())
        registry.registerWindow(layout.name, [layout] { return new OptionWindow(layout); });
    add<OperatorsWindow>(registry, OperatorsWindow::kName);
    add<CompanyScreen>(registry, CompanyScreen::kName);
    add<BackupWindow>(registry, BackupWindow::kName);
    add<ContractWindow>(registry, ContractWindow::kName);
    add<RepairWindow>(registry, RepairWindow::kName);
    add<CalendarWindow>(registry, CalendarWindow::kName);

    // The gate and the checkout.
    add<GateDesk>(registry, GateDesk::kName);
    add<EntryOnlyWindow>(registry, EntryOnlyWindow::kName);
    add<CheckoutDialog>(registry, CheckoutDialog::kName);
    add<MovementSearchWindow>(registry, MovementSearchWindow::kName);
    add<OneOffReceiptWindow>(registry, OneOffReceiptWindow::kName);
    add<DayMovementWindow>(registry, DayMovementWindow::kName);

    // The catalogues.
    add<PriceTableWindow>(registry, navigation::kPriceTables);
    add<AgreementWindow>(registry, navigation::kAgreements);
    add<VehicleModelWindow>(registry, VehicleModelWindow::kName);

    // The car wash.
    add<ServiceCatalogueWindow>(registry, navigation::kCarWashServices);
    add<ServiceOrderWindow>(registry, navigation::kCarWashOrders);

    // The cash book.
    add<CashScreen>(registry, CashScreen::kName);
    add<CashSearchWindow>(registry, CashSearchWindow::kName);
    add<CashReportWindow>(registry, CashReportWindow::kName);

    // The monthly customers.
    add<MonthlyRegisterWindow>(registry, MonthlyRegisterWindow::kName);
    add<FeeReceiptWindow>(registry, FeeReceiptWindow::kName);
    add<DueDateListWindow>(registry, navigation::kDueDates);

    // The bills and suppliers.
    add<SupplierWindow>(registry, SupplierWindow::kName);
    add<BillEntryWindow>(registry, BillEntryWindow::kName);
    add<BillSearchWindow>(registry, BillSearchWindow::kName);
    add<BillDialog>(registry, BillDialog::kName);
}

// The gate desk: F6 writes the entry, F2 hands the stay to the checkout dialog, the plate check
// runs when the entry plate box is left, the tickets and the yard report print from the menu and
// buttons.
void wireGateDesk() {
    GateDeskActions gate;
    gate.recordEntry = &EntryCommands::recordEntry;
    gate.recordExit = &ExitHandover::run;
    gate.carWash = &EntryCommands::carWash;
    gate.waitingTicket = &EntryTicketDesk::waitingTicket;
    gate.reprintEntry = &EntryTicketDesk::printEntry;
    gate.reprintExit = &EntryTicketDesk::printExitReprint;
    gate.yardReport = [](GateDesk& desk) {
        YardReport::run(desk.printContext(), YardReport::Screen::GateDesk);
    };
    gate.entryPlateLeft = &PlateCheck::checkPlate;
    gate.build.push_back(&PlateCheck::buildPanel);
    GateDesk::wire(gate);
}

}  // namespace

void wireWindows() {
    registerWindows(WindowRegistry::instance());
    wireGateDesk();
}

}  // namespace zelvora
