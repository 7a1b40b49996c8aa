// SPDX-License-Identifier: MIT
#include "playfield/krellix_vorn.h"
#include "runtime/caption_number.h"

// Score, lives and level live only in their captions: read, add, write back as text.
void KrellixVorn::AddToCaption(Label& label, double amount) {
    label.Caption = NumberToCaption(CaptionToNumber(label.Caption) + amount);
}
