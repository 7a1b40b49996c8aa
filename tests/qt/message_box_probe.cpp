// SPDX-License-Identifier: MIT
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "runtime/qt/message_box.h"

// Shows one message box titled "Probe", Yes/No with `yesno`, else OK, and prints its answer.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool yesNo = argc > 1 && std::strcmp(argv[1], "yesno") == 0;
    const int answer =
        ShowMessageBox(nullptr, "Go on?", yesNo ? MsgBoxButtons::YesNo : MsgBoxButtons::OkOnly,
                       std::string("Probe"));
    std::printf("%d\n", answer);
    return 0;
}
