// The offline capture: the whole show rendered as fast as the machine can, with
// no window on screen, no audio device and no setup dialog, into a video file,
// a folder of pictures and sound, or nothing (to measure it).
//
// One clock drives everything: picture i is taken at i / fps seconds of demo
// time, and the music is rendered offline up to that same instant before the
// picture is drawn, so the stages see the music position of that instant and
// pictures and sound are in step whatever the speed of the machine. The run ends
// with the music. During a capture the millisecond clock reads the capture's
// clock too, so the same data and options give the same bytes on every run.
//
// The sound comes first, in a pass of its own over the same grid: it is written
// whole before any picture (the video encoder reads it as a file), and it tells
// how many pictures will follow.
#pragma once

#include "capture/capture_settings.h"
#include "capture/capture_output.h"

// Captures the show as `settings` say into `output`, with the progress and the
// final line on standard error. The video system must not have been started
// with another driver than the offscreen one. Returns the exit code: 0, or 1
// after a failure (told in one line on standard error).
int CaptureShow(const CaptureSettings& settings, CaptureOutput& output);

// `-capture`: the output the name asks for, then CaptureShow. Exit code 2 for a
// name that is neither a folder nor a video file.
int RunCaptureCommand(const CaptureSettings& settings);
