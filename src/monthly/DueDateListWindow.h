#pragma once

#include <QList>
#include <functional>

#include "monthly/DueDateList.h"
#include "shell/common/WindowRegistry.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zelvora {

// "Vencimento de Mensalistas" (mensapes): the customers due today, in the last four days or all of
// them, and the open installments of a range of due dates; the list printed as a coupon; a double
// click deletes the row's customer behind the deletion password.
class DueDateListWindow : public FormWindow {
    Q_OBJECT
  public:
    // The header of the list: its captions and column widths.
    static constexpr const char* kListFormat =
        "Mensalista                                                                 | Placa        "
        "     |  Dia  - Data           |  Valor             ";

    explicit DueDateListWindow(QWidget* parent = nullptr);
    void load() override;

  private:
    void showRows(const QList<DueDateRow>& rows);
    // Fills the list from a reader; a file that cannot be read leaves it empty and says so.
    void fillFrom(const std::function<QList<DueDateRow>()>& read);
    void listDueToday();
    void listAll();
    void listLastFourDays();
    void listOverdue();
    void print();
    void deleteCustomerOf(int row);

    QTableWidget* grid_ = nullptr;
    QLineEdit* fromDateBox_ = nullptr;
    QLineEdit* toDateBox_ = nullptr;
    QLineEdit* chosenNameBox_ = nullptr;
    QLineEdit* chosenDayBox_ = nullptr;
    QLineEdit* chosenAmountBox_ = nullptr;
    QList<DueDateRow> shown_;
};

}  // namespace zelvora
