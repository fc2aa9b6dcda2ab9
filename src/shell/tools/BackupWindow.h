#pragma once

#include "shell/common/WindowRegistry.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvora {

// "AUTO" (Backup): copies the program folder's files into the day's backup folder, counts them on
// the screen as it goes, and offers to open the folder.
class BackupWindow : public FormWindow {
    Q_OBJECT
  public:
    static constexpr const char* kName = "AUTO";

    explicit BackupWindow(QWidget* parent = nullptr);
    void load() override;

    // Command1 "Realiza BACKUP ".
    void backup();

  private:
    QLineEdit* dateBox_ = nullptr;
    QLineEdit* timeBox_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    int counted_ = 0;  // files counted since the window opened
};

}  // namespace zelvora
