#pragma once

#include <QString>

class QWidget;

namespace zelvora {

// Message and input boxes. Production shows Qt dialogs; tests script the answers and read every
// text shown.
class Dialogs {
  public:
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Answer { Ok, Yes, No, Cancel };

    // Caption of a box shown without one of its own.
    static constexpr const char* kDefaultCaption = "Zelvora";

    virtual ~Dialogs() = default;
    virtual Answer message(const QString& text, Buttons buttons, Icon icon,
                           const QString& caption) = 0;
    // An input box; Cancel gives "". masked hides the typed characters (passwords).
    virtual QString input(const QString& prompt, const QString& title, const QString& initial,
                          bool masked) = 0;

    static Dialogs& current();
    // Installs dialogs (not owned); nullptr restores the Qt ones.
    static void install(Dialogs* dialogs);
};

// Shortcuts for the common boxes.
// What the program says when a data file or a printer could not do what was asked.
inline constexpr const char* kNotDoneMessage = "Operação não realizada.";

void showMessage(const QString& text, const QString& caption = {},
                 Dialogs::Icon icon = Dialogs::Icon::None);
// A Yes/No question with the question icon; true when the answer is Yes.
bool askYesNo(const QString& text, const QString& caption = {});
QString askInput(const QString& prompt, const QString& title = {}, const QString& initial = {});
QString askPassword(const QString& prompt, const QString& title = {});

}  // namespace zelvora
