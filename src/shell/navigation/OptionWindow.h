#pragma once

#include <QList>
#include <QString>

#include "shell/common/WindowRegistry.h"

class QRadioButton;

namespace zelvora {

// One of the four option windows (opera3, opera5, OPERA1, opera2): a column of options and an
// advance button that opens the window of the selected option.
class OptionWindow : public FormWindow {
    Q_OBJECT
  public:
    struct Option {
        const char* control;  // Option1, Option11, ...
        const char* caption;  // "01> CADASTRO DE FUNCIONÁRIOS"
        const char* label;    // the permission it needs, nullptr when unguarded
        const char* window;   // the window it opens
        int left;
        int top;
    };
    struct Layout {
        const char* name;
        const char* caption;
        int width, height;
        QList<Option> options;
        int advanceLeft, advanceTop;
        int backLeft, backTop;
        bool modal;  // options open modal, without a permission scan
    };

    // The four option windows' layouts: registers, service, finance, operational.
    static QList<Layout> menus();

    explicit OptionWindow(const Layout& layout);
    void load() override;

    // The advance button: opens the window of the selected option.
    void advance();

  private:
    Layout layout_;
    QList<QRadioButton*> options_;
};

}  // namespace zelvora
