#pragma once

#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace zelvora {

// The price-table screen "conve": the general per-minute table, the named special tables and the
// daily rate, filled by ranges of minutes, listed and deleted.
class PriceTableWindow : public FormWindow {
    Q_OBJECT
  public:
    explicit PriceTableWindow(QWidget* parent = nullptr);
    void load() override;

  private:
    void build();
    void wire();

    void fillNormal();
    void fillSpecial();
    void deleteNormalMinute();
    void deleteSpecialRow();
    void deleteNormalTable();
    void deleteSpecialTable();
    void listSpecial(const QString& name);
    void listNormal();
    void saveDailyRate();
    // Checks the price box on leaving: empty becomes "0,00", an amount is shown formatted, any
    // other text is refused with a message and the focus goes back to the box.
    void checkPriceBox(QLineEdit* box);

    QTabWidget* tabs_ = nullptr;
    QLineEdit* g1_ = nullptr;
    QLineEdit* g2_ = nullptr;
    QLineEdit* g3_ = nullptr;
    QLineEdit* a2_ = nullptr;
    QLineEdit* ddd_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QTableWidget* grid1_ = nullptr;
    QComboBox* nn1_ = nullptr;
    QLineEdit* nn2_ = nullptr;
    QLineEdit* nn3_ = nullptr;
    QLineEdit* nn4_ = nullptr;
    QLineEdit* nn5_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command1_ = nullptr;
    QTableWidget* grid2_ = nullptr;
    QTableWidget* grid3_ = nullptr;
    QString shownTable_;
};

}  // namespace zelvora
