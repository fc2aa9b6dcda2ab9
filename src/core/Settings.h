#pragma once

#include <QString>
#include <QVariant>

namespace zelvora {

// The settings that replace built-in values, kept in zelvora.ini in the program folder.
// Every key has its default here; a key missing from the file reads as its default.
class Settings {
  public:
    static constexpr const char* kFileName = "zelvora.ini";

    // Key names.
    static constexpr const char* kScramblerKey = "Company/ScramblerKey";
    static constexpr const char* kOperatorsFilePassword = "Operators/FilePassword";
    static constexpr const char* kAdminName = "Operators/AdminName";
    static constexpr const char* kDeletionPasswordHash = "Security/DeletionPasswordHash";
    static constexpr const char* kLinkVideoLessons = "Links/VideoLessons";
    static constexpr const char* kLinkSite = "Links/Site";
    static constexpr const char* kLpt1Target = "Printing/Lpt1Target";
    static constexpr const char* kLpt1CodePage = "Printing/Lpt1CodePage";
    static constexpr const char* kPageTarget = "Printing/PageTarget";
    static constexpr const char* kPrinterPortTarget = "Printing/PrinterPortTarget";
    static constexpr const char* kPrinterPortCodePage = "Printing/PrinterPortCodePage";

    static QString value(const QString& key);
    static void setValue(const QString& key, const QString& value);
    static QString defaultValue(const QString& key);
    // Every key with a default, in the order the installation writes them.
    static QStringList keys();

    // Typed readers of the common settings.
    static QString scramblerKey() { return value(kScramblerKey); }
    // True when typed equals the deletion password (exact, letter case counts; "" never passes).
    static bool checkDeletionPassword(const QString& typed);
};

}  // namespace zelvora
