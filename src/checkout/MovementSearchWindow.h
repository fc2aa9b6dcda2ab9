#pragma once

#include "shell/common/WindowRegistry.h"

class QLineEdit;
class QTableView;

namespace zelvora {

class MovementListModel;

// "Pesquisa Movimento" (pesqui): the ticket rows found by number or by plate, or all of them,
// newest first. It only reads.
class MovementSearchWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "pesqui";

    explicit MovementSearchWindow(QWidget* parent = nullptr);
    void load() override;

    void searchNumber();  // Command1
    void searchPlate();   // Command2
    void showAll();       // Command3

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLineEdit* controlBox_ = nullptr;
    QLineEdit* plateBox_ = nullptr;
    QTableView* grid_ = nullptr;
    MovementListModel* model_ = nullptr;
};

}  // namespace zelvora
