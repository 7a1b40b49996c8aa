// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/host_window.h"
#include "runtime/recorder.h"

// The browser host. The program hands it its game's maker from main(), and how the driver's
// `state` line reads the game it made; the page then starts the game (krellix_start) once its
// fonts are in, and from there on calls the host's krellix_* functions for every event, frame
// and wake-up. The game is recorded from the start, so that the player can save it at any
// moment as a script the driver plays again.
void HostInPage(MakeHostWindow makeGame, Recorder::StateLine stateLine);
