// The search tab of the order window: the searches by period and by client, and the report.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "carwash/OrderReport.h"
#include "carwash/OrderSearch.h"
#include "carwash/ServiceOrderWindow.h"
#include "data/PrintWork.h"
#include "shell/common/Dialogs.h"
#include "shell/common/Routines.h"
#include "shell/common/ScreenHelpers.h"

namespace zelvora {

namespace {
const char* const kNoClient = "Selecione o cliente.";
}  // namespace

void ServiceOrderWindow::searchByDate() {
    search(false);
}

void ServiceOrderWindow::searchByClient() {
    // An empty name is stopped here, as it would otherwise be passed on as a client to search for.
    if (searchClientCombo_->currentText().isEmpty()) {
        showMessage(kNoClient);
        return;
    }
    search(true);
}

// Both searches share this path and differ only in the client filter; the period applies to both.
void ServiceOrderWindow::search(bool byClient) {
    // List and total are emptied first, so a search that fails does not leave the previous result
    // under the new period.
    orderGrid_->setRowCount(0);
    totalLabel_->setText("0");
    const QDate from = DateInBoxOrToday(fromDateBox_);
    const QDate to = DateInBoxOrToday(toDateBox_);
    // Kept apart from the boxes, so the report names the period that was searched even if the
    // dates are edited afterwards.
    listedFrom_ = from;
    listedTo_ = to;
    catalogues::guarded([&] {
        const OrderSearch::Result found = OrderSearch::search(
            from, to,
            byClient ? std::optional<QString>(searchClientCombo_->currentText()) : std::nullopt);
        for (const OrderListRow& row : found.rows) catalogues::appendRow(orderGrid_, row.cells());
        // Without rows the total stays at the plain "0" set above.
        if (!found.rows.empty()) totalLabel_->setText(found.total.format());
    });
}

// Works from the rows in the grid and does not search again, so it matches the list on screen.
void ServiceOrderWindow::report() {
    std::vector<OrderListRow> rows;
    for (int r = 0; r < orderGrid_->rowCount(); ++r) {
        auto cell = [&](int c) {
            const QTableWidgetItem* item = orderGrid_->item(r, c);
            // A cell without an item becomes empty text.
            return item ? item->text() : QString();
        };
        rows.push_back(OrderListRow{cell(0), cell(1), cell(2), cell(3), cell(4), cell(5)});
    }
    catalogues::guarded([&] {
        OrderReport::show(
            *OrderSearch::writeReportLines(rows),
            {companyNameBox_->text(), companyPhoneBox_->text(), companyCnpjBox_->text()},
            listedFrom_, listedTo_);
    });
}

}  // namespace zelvora
