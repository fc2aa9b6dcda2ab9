#pragma once

#include <QAction>
#include <QFont>
#include <QMenuBar>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "shell/common/ButtonPictures.h"

class QWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QComboBox;
class QTableWidget;
class QTableView;
class QListWidget;
class QFrame;
class QMenuBar;
class QCheckBox;
class QRadioButton;
class QTextEdit;
class QTabWidget;
class QGroupBox;

namespace zelvora {

// Window geometry is given in twips; 15 twips make one pixel.
namespace twips {
constexpr int px(int value) {
    return value / 15;
}
inline QRect rect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
}  // namespace twips

// Builds a window's controls at their twips positions, each with its control name as objectName.
// The controls go on the window's client area, below the menu bar when the window has one. Each
// control placed shows its whole text at the font in use (TextFit): the position given is where
// it is drawn, its width the least it gets.
class FormBuilder {
  public:
    // form: the window; width and height: its client area in twips, as the window's description
    // gives its size (the title bar, the borders and the menu bar come on top of it).
    FormBuilder(QWidget* form, int width, int height, const QString& caption);

    // The menu bar at the top of the window (created on first use).
    QMenuBar* menuBar();
    // A command of the window's menu bar, named for tests and users' habits; the handler runs
    // when it is chosen.
    template <typename Handler>
    QAction* menuCommand(const QString& name, const QString& caption, Handler handler) {
        QAction* action = menuBar()->addAction(caption);
        action->setObjectName(name);
        QObject::connect(action, &QAction::triggered, form_, std::move(handler));
        return action;
    }
    // The widget the controls are placed on.
    QWidget* client() const { return client_; }

    // A control of type W on parent (the client area when null), with its name and twips box.
    template <typename W>
    W* add(const QString& name, int left, int top, int width, int height,
           QWidget* parent = nullptr) {
        W* widget = new W(parent ? parent : client_);
        place(widget, name, left, top, width, height);
        return widget;
    }

    QLabel* label(const QString& name, const QString& text, int left, int top, int width,
                  int height, QWidget* parent = nullptr);
    QLineEdit* lineEdit(const QString& name, int left, int top, int width, int height,
                        QWidget* parent = nullptr);
    // The caption over a box, named "lbl" and the box's name.
    QLabel* caption(const QString& box, const QString& text, int left, int top, int width,
                    int height, QWidget* parent = nullptr);
    // The same in the small print of a band of boxes (Arial 6.75).
    QLabel* smallCaption(const QString& box, const QString& text, int left, int top, int width,
                         int height, QWidget* parent = nullptr);
    // A masked box ("##/##/####" and the like: # is a digit, other characters are literals).
    QLineEdit* maskedEdit(const QString& name, const QString& mask, int left, int top, int width,
                          int height, QWidget* parent = nullptr);
    // A button captioned "Volta" ("&Volta", "F5 - VOLTA") is marked as its window's closing
    // command (markClosingCommand).
    QPushButton* button(const QString& name, const QString& caption, int left, int top, int width,
                        int height, QWidget* parent = nullptr);
    // A square toolbar button showing a command's picture, with the command as its tip; the
    // handler runs when it is clicked.
    QPushButton* pictureButton(const QString& name, int left, int top, int size, const QString& tip,
                               ButtonPicture shown, std::function<void()> handler,
                               QWidget* parent = nullptr);
    // The toolbar of a register window: "Grava", "Novo", "Exclui" and "Volta" (Command16, Command8,
    // Command11, Command7) side by side at the top left, out of the tab order; a click still takes
    // the focus, so the box left runs its work first.
    QList<QPushButton*> recordToolbar(std::function<void()> save, std::function<void()> clear,
                                      std::function<void()> remove, std::function<void()> back);
    // An editable combo keeps what is typed: no Qt completer, no new items inserted. The box keeps
    // the width the window gives it whatever its items (TextFit widens it only for the choices
    // given with TextFit::addChoices) and scrolls a long text; its drop-down list is as wide as
    // its longest item needs.
    QComboBox* combo(const QString& name, int left, int top, int width, int height,
                     bool editable = true, QWidget* parent = nullptr);
    // A list grid: one header row with the given captions, whole rows selected, read-only cells.
    // A caption shows trimmed; its blanks widen its column, as in a grid format string.
    QTableWidget* grid(const QString& name, const QStringList& headers, int left, int top,
                       int width, int height, QWidget* parent = nullptr);
    QFrame* frame(const QString& name, int left, int top, int width, int height,
                  QWidget* parent = nullptr);
    // A tab control with one empty page per (page name, tab caption); the pages are
    // tabs->widget(i), in the order given.
    QTabWidget* tabControl(const QString& name, int left, int top, int width, int height,
                           const QList<std::pair<QString, QString>>& pages,
                           QWidget* parent = nullptr);

    // Font of a control: family, size in points, bold.
    static void setFont(QWidget* widget, const QString& family, double points, bool bold = false);
    // One column of a grid format string such as "Controle   | Placa  |>Valor": the caption is
    // the text trimmed, the measure is the text with its blanks (the column is as wide as it),
    // a leading "<", "^" or ">" aligns the column left, centre or right.
    struct GridColumn {
        QString caption;
        QString measure;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    static QList<GridColumn> gridColumns(const QString& format);
    // A list grid (as grid()) whose headers and widths come from a format string.
    QTableWidget* formattedGrid(const QString& name, const QString& format, int left, int top,
                                int width, int height, QWidget* parent = nullptr);
    // Sets a grid's header captions and column widths from a format string, each column as wide
    // as its text with its blanks in the grid's font (a grid narrower than its columns scrolls).
    static void applyGridFormat(QTableWidget* grid, const QString& format);

    // Column widths of a grid, in twips (never narrower than the heading needs).
    static void setColumnWidths(QTableWidget* grid, const QList<int>& widths);
    // Widens every column of a grid that is narrower than its heading needs to show whole, and
    // makes the widths the grid's designed widths: from then on each fill of the list widens a
    // column to the widest text it shows, never below its designed width, and an emptied list is
    // back at its designed widths. Every grid the builder makes goes through it.
    static void fitHeadings(QTableView* grid);
    // A list box whose lines, however long, show whole: wrapped within its width, a word wider
    // than the box scrolled into view.
    QListWidget* listBox(const QString& name, int left, int top, int width, int height,
                         QWidget* parent = nullptr);
    // Turns a masked-box mask of the forms ("##/##/####", "###-####") into a Qt input mask.
    static QString inputMask(const QString& mask);
    // Makes a one-line box refuse typed or pasted text holding a control character (every box
    // the builder makes does so unless it has a validator of its own).
    static void refuseControlCharacters(QLineEdit* box);

  private:
    void place(QWidget* widget, const QString& name, int left, int top, int width, int height);

    QWidget* form_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    int width_;
    int height_;
};

}  // namespace zelvora
