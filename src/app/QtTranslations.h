#pragma once

class QTranslator;

namespace zelvora {

// Loads Qt's own texts (the file and print dialogs, their standard buttons) in Brazilian Portuguese
// into translator, whatever the machine's language: from Qt's translations folder (Debian package
// qt6-translations-l10n), else from a "translations" folder beside the program. False when they
// are in neither place.
bool loadQtPortuguese(QTranslator& translator);

}  // namespace zelvora
