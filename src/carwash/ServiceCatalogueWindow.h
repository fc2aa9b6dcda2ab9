#pragma once

#include "shell/common/WindowRegistry.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zelvora {

// "Cadastro de Serviços para Lavacar" (SERVI): adds car-wash services under the next code, lists
// them and deletes one on a double-click, leaving its description and price in the boxes.
class ServiceCatalogueWindow : public FormWindow {
    Q_OBJECT
  public:
    explicit ServiceCatalogueWindow(QWidget* parent = nullptr);
    void load() override;

    void add();
    void deleteCurrent();

  private:
    QLineEdit* descriptionBox_ = nullptr;
    QLineEdit* priceBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QTableWidget* serviceGrid_ = nullptr;
};

}  // namespace zelvora
