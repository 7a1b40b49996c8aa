// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <QApplication>

// The main of the tests that drive real widgets: one application for all their tests. A test
// program that must prepare something before Qt starts defines its own main instead.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
