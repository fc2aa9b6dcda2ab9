#pragma once

#include "shell/common/WindowRegistry.h"
#include "repair/DataFileRepair.h"

class QListWidget;
class QPushButton;

namespace zelvora {

// "REPARA" (Manutenção): lists the data files of the program folder and repairs and compacts them,
// all at once (but the operators' file and NATU.MDB) after a question, or the one double-clicked.
// Each treated file is listed with its real outcome.
class RepairWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "REPARA";

    explicit RepairWindow(QWidget* parent = nullptr);
    void load() override;

    // Command3 / menu "Repara".
    void treatAll();
    // Double click on File1: the selected file.
    void treatChosen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QListWidget* dataFileList_ = nullptr;
    QListWidget* treatedList_ = nullptr;
    QPushButton* repairButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
};

}  // namespace zelvora
