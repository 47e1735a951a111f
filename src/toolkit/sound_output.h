#pragma once

#include "toolkit/sound.h"

// The part of the sound layer that reaches the audio device. Qt Multimedia, with the audio
// libraries it brings, lives in a module of its own (blackjack_sound, beside the program) so that
// none of it is loaded before the window's first frame has had its chance on the screen.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts the samples and returns; sounds may overlap.
    virtual void play(const Wave& wave) = 0;
};

// The module's one entry point, makeSoundOutput(). The caller owns the output and uses it, and
// deletes it, on one thread with an event loop.
using MakeSoundOutput = SoundOutput*();
