/*
 * Holds the one Session, created on first use, and the rules for font size text.
 */
#include "shell/common/Session.h"

namespace zelvora {

Session& Session::current() {
    static Session session;
    return session;
}

// Assigns over the same object, so references from current() stay valid.
void Session::reset() {
    *this = Session();
}

QString Session::phoneLine(const QString& phone) {
    return "Tel: " + phone;
}

QString Session::systemPrinterFontSize() {
    fontSize_ = filledFontSize(fontSize_);
    return fontSize_;
}

QString filledFontSize(const QString& fontSize) {
    return fontSize.trimmed().isEmpty() ? QString("9") : fontSize;
}

int printFontPoints(const QString& fontSize) {
    bool ok = false;
    const double points = fontSize.trimmed().toDouble(&ok);
    // "10.7" gives 10; "10,5" does not parse and gives 9.
    return ok && points >= 1 && points <= 72 ? int(points) : 9;
}

}  // namespace zelvora
