#pragma once

#include <vector>

class SurfaceKeys;
struct SurfaceContext;

/// The two rows of keys under the faders: which channel is selected, and the parts' mutes or solos.
class SurfaceStrips {
public:
    SurfaceStrips(SurfaceContext& context, SurfaceKeys& keys);

    /// A part, or SurfaceContext::masterChannel().
    int selectedChannel() const { return m_selectedChannel; }
    /// By one of the nine select keys.
    void select(int key);
    void RefreshSelectLight();

    void OnStripKey(int strip);
    void OnAllKey();
    /// The "all" key has been let go.
    void disarm() { m_allKeyArmed = false; }
    void ToggleSoloMode();
    void SetSoloLed(int part, bool soloed) { setLight(Row::Solo, part, soloed); }
    void SetMuteLed(int part, bool muted) { setLight(Row::On, part, !muted); }
    void RefreshStripLights();

    /// Back to the first bank, the first part and the mutes, as the memory has them.
    void ResetPartStates();

private:
    /// What the strip keys show and switch.
    enum class Row { On, Solo };

    struct PART_INFO {
        bool on = true;
        bool solo = false;

        bool& light(Row row) { return row == Row::Solo ? solo : on; }
    };

    void ClearSelectLights();
    void setLight(Row row, int part, bool lit);
    void switchPart(int part, bool lit);
    void sendStripLights();

    SurfaceContext& m_context;
    SurfaceKeys& m_keys;
    std::vector<PART_INFO> m_parts;
    Row m_row = Row::On;
    int m_selectedChannel = 0;
    /// A strip key has been pressed since the "all" key went down.
    bool m_allKeyArmed = false;
};
