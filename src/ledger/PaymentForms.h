#pragma once

#include <QString>
#include <QStringList>

namespace zelvora {

// The payment forms offered wherever money is taken (C7.Mdb, table A1, one name per row).
// Names compare without regard to letter case. Every call throws DbError on a file failure.
class PaymentForms {
  public:
    static constexpr const char* kFile = "C7.Mdb";

    // Every name, in ascending order (letter case ignored).
    static QStringList names();
    // True when a stored name equals `name`, letter case ignored.
    static bool contains(const QString& name);
    // Stores the name exactly as given.
    static void add(const QString& name);
    // Deletes every row holding the name (letter case ignored); gives the number deleted.
    static int remove(const QString& name);
};

}  // namespace zelvora
