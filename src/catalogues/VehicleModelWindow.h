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

    QComboBox* a1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
};

}  // namespace zelvora
