#pragma once

#include "shell/common/WindowRegistry.h"

class QListWidget;

namespace zelvora {

// "CONTRA1" (Contrato): shows the licence-of-use agreement, read-only. It closes only through its
// close button SSCommand5: neither Esc nor the title bar closes it.
class ContractWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "CONTRA1";

    explicit ContractWindow(QWidget* parent = nullptr);
    void load() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QListWidget* contractList_ = nullptr;
    bool closingByButton_ = false;
};

}  // namespace zelvora
