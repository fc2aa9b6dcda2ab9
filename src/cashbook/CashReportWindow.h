#pragma once

#include <QDate>

#include "cashbook/CashReport.h"
#include "printing/PrinterChooser.h"
#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;

namespace zelvora {

// The cash reports "Impressão": a period and an option; the print fills the work table and shows
// the A4 report, or prints the cash coupon.
class CashReportWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "Impecx";
    static constexpr const char* kPrintFailed = "Operação não realizada. Verifique a impressora.";
    static constexpr const char* kBookKeptChanging =
        "O caixa foi alterado muitas vezes durante a cópia. Imprima de novo.";

    explicit CashReportWindow(QWidget* parent = nullptr);
    void load() override;

    void print();
    // "&Seleciona": the printer chosen serves this window's prints until it closes.
    void choosePrinter();

  private:
    void build();
    void printCoupon(const std::vector<CashReportLineRecord>& lines);
    void showReport(const CashReportFill& filled, CashReportOption option, const QDate& from,
                    const QDate& to);

    QLineEdit* fromDateBox_ = nullptr;
    QLineEdit* toDateBox_ = nullptr;
    QComboBox* optionCombo_ = nullptr;
    PrinterChoice printer_;  // an empty printer: the default one
    bool printing_ = false;  // a print is copying the period
};

}  // namespace zelvora
