// SPDX-License-Identifier: MIT
#pragma once

class KrellixVorn;

// Plays like a player who never misses, for benchmarks that need the game to go on: the blocker
// stays under the ball, and the lives never run out (a game over would wait in a message box).
// Called after each tick.
void FollowTheBall(KrellixVorn& game);
