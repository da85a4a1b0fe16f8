#pragma once

#include "interfaces/voice_data.h"
#include "service/memory/instrument_layout.h"

#include <optional>

class VarukIMemAPI;
class VarukIMemAPIQObject;

/// The voice that is being edited: loading, storing and comparing it, and what the dialogs remember about it.
/// For the GUI thread.
class EditBuffer {
public:
    struct Origin {
        short bank = 0;
        short voice = 0;
        bool derived = true; ///< the bank is a guess from the voice's kind, or nothing is known
    };

    /// The voice that was last chosen to be heard.
    struct MonitorVoice {
        static constexpr int NoBank = -2;

        int bank = NoBank;
        int voice = -1;
        ImportFileHandle file = nullptr;

        bool operator==(const MonitorVoice&) const = default;
    };

    EditBuffer(VarukIMemAPI& service, VarukIMemAPIQObject& owner)
        : m_service(service)
        , m_owner(owner)
    {
    }

    bool load(short bank, short voice, bool openVoiceEditor);
    bool store(short bank, short voice);
    Origin origin() const;
    VoiceKind kind() const;
    /// Gives the equalizers of the elements and of the current drum key the traits of their types.
    void flush(bool send);

    void setCompareMode(bool on);
    /// True while setCompareMode() exchanges the voices.
    bool isSwitching() const { return m_switching; }

    int drumKey() const { return m_drumKey; }
    void setDrumKey(int key);

    const MonitorVoice& monitorVoice() const { return m_monitorVoice; }
    /// True if there is a voice to send: a new one, or any with `force`.
    bool setMonitorVoice(const MonitorVoice& voice, bool force);

    void selectPluginBoard(int board, bool check);
    void initPluginBoardData();
    void setPluginBoardCheck(bool check);

private:
    /// Runs `action` on the voice map, if there is one, with the memory locked.
    template <class Action>
    void withVoiceMap(Action action) const;
    void enterCompareMode();
    void leaveCompareMode();
    void CloseUnwantedEditorWindows();

    VarukIMemAPI& m_service;
    VarukIMemAPIQObject& m_owner;
    std::optional<int> m_kindOfOpenWindows;
    MonitorVoice m_monitorVoice;
    int m_drumKey = 0;
    bool m_switching = false;
};
