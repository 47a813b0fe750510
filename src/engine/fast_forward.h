// Starting the show part-way, at a music order: the music is moved on through
// the orders before it (rendered and dropped, never heard), one picture's worth
// of sound at a time, and the stage tree is told every position it would have
// seen at those instants without drawing anything, so phase machines, triggers
// and the values stages keep across frames stand as they would have.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/frame_rate.h"

class Stage;

// Moves the playing music `music` (just started) along the grid of `rate` up to
// the first picture whose music position lies in order `order` or later, calling
// `visit`(picture index, music position) for every picture before it. Returns
// the index of that first picture (where the music ended, when it ends first)
// and sets `*reached`, when given, to the music position there.
int64_t SkipToOrder(uint32_t music, int order, const FrameRate& rate,
                    const std::function<void(int64_t index, int32_t position)>& visit,
                    int32_t* reached = nullptr);

// SkipToOrder with every skipped picture given to the Update (not the Render)
// of `root`, the root of the stage tree. The music is paused (no output plays
// it) or a guide cued for the purpose. Returns the index of the first picture to draw.
int64_t UpdateAlong(Stage& root, uint32_t music, int order, const FrameRate& rate, int32_t* reached = nullptr);

// UpdateAlong on the playing music, paused meanwhile.
int64_t FastForward(Stage& root, uint32_t music, int order, const FrameRate& rate);
