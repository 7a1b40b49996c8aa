// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "runtime/services.h"

class QWidget;

// A modal box without icon. A Yes/No question closes only through Yes or No: Escape and the
// title bar's close button do nothing. A box whose window is destroyed from outside answers with
// its default button (OK, or Yes). Returns vbOK, vbYes or vbNo.
int ShowMessageBox(QWidget* parent, const std::string& prompt, MsgBoxButtons buttons,
                   const std::optional<std::string>& title);
