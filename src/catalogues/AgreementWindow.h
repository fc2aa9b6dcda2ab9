#pragma once

#include "shell/common/WindowRegistry.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QTextEdit;

namespace zelvora {

struct AgreementRecord;

// The agreements register "convenio": partner businesses by name, each tied to a named special
// price table; saved by name, found, cleared and deleted.
class AgreementWindow : public FormWindow {
    Q_OBJECT
  public:
    explicit AgreementWindow(QWidget* parent = nullptr);
    void load() override;

    // The commands of the menu and of the picture buttons.
    void save();
    void clearScreen();
    void remove();

  private:
    void build();
    void fillNameList();
    void fillSearchList();
    void lookUp();
    void display(const AgreementRecord& record);
    AgreementRecord fromScreen() const;

    QTabWidget* tabs_ = nullptr;
    QComboBox* a1_ = nullptr;
    QComboBox* x1_ = nullptr;
    QLineEdit* a12_ = nullptr;
    QLineEdit* a2_ = nullptr;
    QLineEdit* a3_ = nullptr;
    QLineEdit* a4_ = nullptr;
    QLineEdit* a5_ = nullptr;
    QLineEdit* a6_ = nullptr;
    QLineEdit* a8_ = nullptr;
    QLineEdit* a9_ = nullptr;
    QLineEdit* a10_ = nullptr;
    QLineEdit* a11_ = nullptr;
    QLineEdit* a17_ = nullptr;
    QTextEdit* a13_ = nullptr;
    QTableWidget* grid2_ = nullptr;
};

}  // namespace zelvora
