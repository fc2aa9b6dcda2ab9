#include "shell/common/Session.h"

namespace zelvora {

Session& Session::current() {
    static Session session;
    return session;
}

void Session::reset() {
    *this = Session();
}

QString Session::phoneLine(const QString& phone) {
    return "Tel: " + phone;
}

QString Session::systemPrinterFontSize() {
    if (fontSize_.trimmed().isEmpty()) fontSize_ = "9";
    return fontSize_;
}

int printFontPoints(const QString& fontSize) {
    bool ok = false;
    const double points = fontSize.trimmed().toDouble(&ok);
    return ok && points >= 1 && points <= 72 ? int(points) : 9;
}

}  // namespace zelvora
