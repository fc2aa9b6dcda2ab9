#include <gtest/gtest.h>

#include <QApplication>

#include "data/Database.h"
#include "core/PasswordHash.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    zelvora::PasswordHash::setFastForTests(true);
    // A file held busy by another connection is reported at once instead of after seconds.
    zelvora::Database::setBusyTimeoutMs(50);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
