/*
 * Reads and writes the ini file in the program folder, falling back to a table of defaults. The
 * file is opened anew on each call, so the folder must be set through ProgramFolder before
 * settings are used, and a later folder change applies to the next call.
 */
#include "core/Settings.h"

#include <QSettings>

#include "core/ProgramFolder.h"
#include "core/PasswordHash.h"

namespace zelvora {

namespace {
struct Default {
    const char* key;
    const char* value;
};

constexpr Default kDefaults[] = {
    {Settings::kScramblerKey, "ZUL"},
    {Settings::kOperatorsFilePassword, "trilhoverdeux"},
    {Settings::kAdminName, "ADMINISTRADOR"},
    {Settings::kDeletionPasswordHash, ""},
    {Settings::kLinkVideoLessons, "https://www.zelvora.com.br/videoaulas"},
    {Settings::kLinkSite, "https://www.zelvora.com.br"},
    {Settings::kLpt1Target, "/dev/usb/lp0"},
    {Settings::kLpt1CodePage, "Windows-1252"},
    {Settings::kPageTarget, ""},
    {Settings::kPrinterPortTarget, ""},
    {Settings::kPrinterPortCodePage, "Windows-1252"},
};

QSettings open() {
    return QSettings(ProgramFolder::file(Settings::kFileName), QSettings::IniFormat);
}
}  // namespace

QString Settings::defaultValue(const QString& key) {
    // A linear search with exact, case-sensitive key comparison; an unknown key gives empty text
    // rather than an error.
    for (const auto& d : kDefaults)
        if (key == QLatin1String(d.key)) return QString::fromUtf8(d.value);
    return QString("");
}

QStringList Settings::keys() {
    QStringList list;
    for (const auto& d : kDefaults) list << QString::fromUtf8(d.key);
    return list;
}

QString Settings::value(const QString& key) {
    QSettings settings = open();
    return settings.value(key, defaultValue(key)).toString();
}

void Settings::setValue(const QString& key, const QString& value) {
    QSettings settings = open();
    settings.setValue(key, value);
    // Writes the change out now instead of leaving it to the destructor.
    settings.sync();
}

bool Settings::checkDeletionPassword(const QString& typed) {
    // Empty input is refused before the stored hash is even read, so it cannot pass whatever that
    // hash holds.
    if (typed.isEmpty()) return false;
    return PasswordHash::verify(value(kDeletionPasswordHash), typed);
}

}  // namespace zelvora
