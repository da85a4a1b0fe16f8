/*
 * Keeps two numbers per entry of the description's key list, the velocity it is held with and the
 * state of its light, both indexed by position in that list. Key notes are turned into positions
 * by keyOfNote(). Lights change through sendLight() or inside ready-made messages, and both ways
 * are recorded, so that RefreshAllKeyLights() can send the record again.
 */
#include "remote/keys.h"

#include "remote/surface_context.h"

SurfaceKeys::SurfaceKeys(const SurfaceContext& context)
    : m_context(context)
    , m_keys(context.description.keyNotes.size())
{
}

std::optional<int> SurfaceKeys::keyOfNote(int note) const
{
    return indexOfElement(m_context.description.keyNotes, note);
}

std::optional<int> SurfaceKeys::SetKeyHeld(int note, int velocity)
{
    const auto key = keyOfNote(note);
    if (key)
        m_keys[*key].held = velocity;
    return key;
}

void SurfaceKeys::releaseAll()
{
    for (KEY_INFO& key : m_keys)
        key.held = 0;
}

bool SurfaceKeys::isHeld(int key) const
{
    return hasElement(m_keys, key) && m_keys[key].held != 0;
}

bool SurfaceKeys::isPressed(int key) const
{
    // Stricter than isHeld(): a key that is down at velocity 64 is held but not pressed.
    return hasElement(m_keys, key) && m_keys[key].held == On;
}

bool SurfaceKeys::IsModeKeyUnlit() const
{
    return !hasElement(m_keys, KeyFunction::Mode) || m_keys[KeyFunction::Mode].light != On;
}

void SurfaceKeys::RefreshAllKeyLights()
{
    for (int key = 0; key < std::ssize(m_keys); ++key) {
        if (!KeyFunction::isInstrumentMode(key))
            sendLight(key, m_keys[key].light);
    }
}

void SurfaceKeys::SendInitItems(const std::vector<Bytes>& messages)
{
    for (const Bytes& message : messages)
        SendInitItem(message);
}

void SurfaceKeys::SendInitItem(const Bytes& message)
{
    m_context.SendLongMsg(message);
    // Three bytes with the key status are a note and its light. Other messages go out without a
    // trace here.
    if (message.size() == 3 && message[0] == SurfaceStatus::Key)
        SetKeyLightState(message[1], message[2]);
}

void SurfaceKeys::SetKeyLightState(int note, int light)
{
    if (const auto key = keyOfNote(note))
        m_keys[*key].light = light;
}

void SurfaceKeys::sendLight(int key, int light)
{
    if (!hasElement(m_keys, key))
        return;
    m_context.SendShortMsg(SurfaceStatus::Key, m_context.description.keyNotes[key], light);
    m_keys[key].light = light;
}
