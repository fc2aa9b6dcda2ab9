#pragma once

#include <QString>
#include <stdexcept>

namespace zelvora {

// A failed database operation. The description is what a screen shows when it reports the failure.
class DbError : public std::runtime_error {
  public:
    // Damaged: the engine found the file's pages broken (cut short, overwritten); the repair can
    // save what it still holds. Open: the file cannot be opened or is no data file at all.
    enum class Kind { Open, Busy, Constraint, Damaged, Other };

    DbError(Kind kind, const QString& description, const QString& file = {})
        : std::runtime_error(description.toStdString()),
          kind_(kind),
          description_(description),
          file_(file) {}

    Kind kind() const { return kind_; }
    const QString& description() const { return description_; }
    // The data file's name ("Caixa.Mdb") when the failure is known to be that file's; "" else.
    const QString& file() const { return file_; }
    bool isBusy() const { return kind_ == Kind::Busy; }
    bool isConstraint() const { return kind_ == Kind::Constraint; }
    bool isDamaged() const { return kind_ == Kind::Damaged; }

  private:
    Kind kind_;
    QString description_;
    QString file_;
};

}  // namespace zelvora
