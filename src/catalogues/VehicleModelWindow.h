#pragma once

#include "shell/common/WindowRegistry.h"

class QComboBox;
class QPushButton;

namespace zelvora {

// The vehicle-model list "CDFUN": adds and deletes model names and keeps the gate desk's model
// list in step.
class VehicleModelWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "CDFUN";

    explicit VehicleModelWindow(QWidget* parent = nullptr);
    void load() override;

  private:
    void lookUp();
    void add();
    void clearBox();
    void remove();

    QComboBox* modelCombo_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
};

}  // namespace zelvora
