#pragma once

#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

class QAbstractButton;

namespace zelvora {

// What a picture button does. Every button that does the same thing shows the same picture, in
// every window.
enum class ButtonPicture {
    Save,           // "Grava"
    New,            // "Novo"
    Delete,         // "Exclui", "Apaga": one record
    Purge,          // empties a whole file (a red cross)
    Search,         // "Pesquisa", "< Busca", load by name
    Reports,        // "Relatórios"
    Print,          // "Imprimir", "&Imprime"
    ChoosePrinter,  // "&Seleciona": the printer choice
    Calendar,       // the calendar date picker
    Back,           // "Volta": closes the window (an exit door)
    AddModel,       // "Clique aqui para cadastrar novos veículos."
    PaymentForms,   // adds or removes a payment form
    Confirm,        // "&Confirma"
    Change,         // "&Altera"
    Repair,         // "Repara e Compacta."
    First,          // "Primeiro"
    Previous,       // "Volta" among the record steps
    Next,           // "Avança"
    Last,           // "Último"
};

namespace ButtonPictures {

// Every picture, in declaration order.
QList<ButtonPicture> all();

// Where a picture came from: the program's icon set (GNOME's Adwaita theme, Debian package
// adwaita-icon-theme, drawn through the Qt SVG icon engine, package libqt6svg6), or the sign
// drawn in its place when the set or its engine is missing.
enum class Source { IconSet, Drawn };
Source source(ButtonPicture what);

// The picture of a command; never empty.
QIcon picture(ButtonPicture what);

// Puts the picture of a command on a button and sizes it to the button. A button with a caption
// shows the picture above the caption; the caption, its shortcut letter and the tool tip stay as
// they are. A button showing the exit picture (Back) is marked as its window's closing command
// (markClosingCommand).
void show(QAbstractButton* button, ButtonPicture what);
// The command whose picture a button shows, if show() gave it one.
std::optional<ButtonPicture> shownOn(const QAbstractButton* button);
// The box in a button where its caption is drawn: under its picture when the picture stands above
// it, nothing when the button is not drawn so.
QRect captionBox(const QAbstractButton* button);

// The folder of the icon set's scalable pictures; empty takes the installed one. Lets tests run
// the program as on a machine without the set.
void setIconSetFolder(const QString& folder);

}  // namespace ButtonPictures

}  // namespace zelvora
