// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/host_window.h"

// The browser host. The program hands it its game's maker from main(); the page then starts the
// game (krellix_start) once its fonts are in, and from there on calls the host's krellix_*
// functions for every event, frame and wake-up.
void HostInPage(MakeHostWindow makeGame);
