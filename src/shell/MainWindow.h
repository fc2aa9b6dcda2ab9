#pragma once

#include <QMainWindow>
#include <QStringList>

#include "shell/common/WindowRegistry.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QMenu;
class QAction;

namespace zelvora {

// The main window "ini": company header, login box, menus and picture buttons. It lives as long as
// the program; its load puts the company header in the session and its login the operator, which
// the other windows read there. The rights list (Grid1) is read by the navigation.
class MainWindow : public QMainWindow, public Loadable {
    Q_OBJECT
  public:
    static constexpr const char* kName = "ini";

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    void load() override;

    // The loaded main window, or nullptr.
    static MainWindow* instance();

    // Company header and current operator, as the window shows them.
    QString companyName() const;
    QString companyPhoneLine() const;  // "Tel: " and the phone
    QString companyCnpj() const;
    QString companyAddress() const;
    QString operatorName() const;
    QTableWidget* rightsList() const { return rightsGrid_; }

    // Menu items by their caption path, for the navigation ("Acesso     |", "Lava Car").
    QAction* menuAction(const QString& menu, const QString& item = {}) const;

    // The login of the password box: replaces the operator and the rights list by those of the
    // typed password, or leaves nobody logged in and says "Senha não cadastrada.".
    void login();
    // The labels of the rights list, in order.
    QStringList grantedLabels() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildPictureButtons();
    void hotKey(int key);

    QLabel* headerBand_;
    QLabel* footerBand_;
    QLabel* companyNameLabel_;
    QLabel* companyPhoneLabel_;
    QLabel* companyCnpjLabel_;
    QLabel* companyAddressLabel_;
    QLabel* operatorNameLabel_;
    QLineEdit* passwordBox_;
    QPushButton* loginButton_;
    QTableWidget* rightsGrid_;
    QObject* hotKeys_;
};

}  // namespace zelvora
