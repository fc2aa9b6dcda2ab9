#pragma once

#include <QString>

namespace zelvora {

// The operators' file left without any operator (its repair could keep none, its rows were lost):
// nobody could log in, nor reach "Manutenção". The program meets it as a missing operators' file
// and sets up its first operator again, holding every right, with a password asked for then.
namespace FirstOperator {

// The operators' file at `path` holds no operator.
bool lacking(const QString& path);
// Sets up the first operator (OperatorStore::insertFirstOperator, named after the settings of
// `folder`) in the folder's operators' file, unless some operator is there by now.
void setUp(const QString& folder, const QString& password);

// The line added to what the repair of the operators' file says when it kept no operator.
QString repairedNote();
// What the start says when it finds the operators' file without any operator.
QString foundText();
// The password box's prompt.
QString passwordPrompt();
// Why the program does not open when no password was given for the first operator.
QString stopText();

}  // namespace FirstOperator

}  // namespace zelvora
