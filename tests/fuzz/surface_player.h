#pragma once

#include "tests/fuzz/harness.h"

class CSynthMemory;

/// Plays the front panel as the shipped description lays it out.
class SurfacePlayer {
public:
    explicit SurfacePlayer(CSynthMemory& model)
        : m_model(model)
    {
    }

    /// Pages through the windows of the mixer, the common part and the first part, and uses every knob.
    void tour();
    /// Uses one key, knob or fader, or sends any bytes.
    void improvise(Choices& choices);

private:
    void send(int status, int data1, int data2);
    void hold(int key, bool down);
    void press(int key);
    void turn(int encoder, int steps);
    void tourWindows(int count);

    CSynthMemory& m_model;
};
