#pragma once

#include <QString>
#include <stdexcept>

namespace zelvora {

// A failed database operation. The description is what a screen shows when it reports the failure.
class DbError : public std::runtime_error {
  public:
    enum class Kind { Open, Busy, Constraint, Other };

    DbError(Kind kind, const QString& description)
        : std::runtime_error(description.toStdString()), kind_(kind), description_(description) {}

    Kind kind() const { return kind_; }
    const QString& description() const { return description_; }
    bool isBusy() const { return kind_ == Kind::Busy; }
    bool isConstraint() const { return kind_ == Kind::Constraint; }

  private:
    Kind kind_;
    QString description_;
};

}  // namespace zelvora
