/*
 * Keeps the On and Solo state of each part and shows one of these two rows on the strip keys of
 * the current bank. A key press does not change the state itself: it asks the map, whose answer
 * stores it and sets the light. The selected channel is kept as a part, not as a strip, so it
 * survives a change of bank.
 */
#include "remote/strips.h"

#include "remote/keys.h"
#include "remote/surface_context.h"

#include <utility>

SurfaceStrips::SurfaceStrips(SurfaceContext& context, SurfaceKeys& keys)
    : m_context(context)
    , m_keys(keys)
    , m_parts(context.partCount())
{
}

void SurfaceStrips::select(int key)
{
    ClearSelectLights();
    m_keys.SetKeyLight(key, true);
    m_selectedChannel = key == KeyFunction::SelectMaster ? m_context.masterChannel()
                                                         : m_context.partOf(key - KeyFunction::FirstSelect);
}

// A selected part outside the current bank has no strip, so no select light stays on.
void SurfaceStrips::RefreshSelectLight()
{
    if (m_selectedChannel == m_context.masterChannel())
        m_keys.SetKeyLight(KeyFunction::SelectMaster, true);
    else if (const auto strip = m_context.stripOf(m_selectedChannel))
        m_keys.SetKeyLight(KeyFunction::FirstSelect + *strip, true);
    else
        ClearSelectLights();
}

void SurfaceStrips::ClearSelectLights()
{
    for (int key = KeyFunction::FirstSelect; key <= KeyFunction::SelectMaster; ++key)
        m_keys.SetKeyLight(key, false);
}

void SurfaceStrips::OnStripKey(int strip)
{
    const int part = m_context.partOf(strip);
    if (!hasElement(m_parts, part))
        return;

    // Read before the loop, as the map's answers change it. With the All key held on a lit part,
    // the first press lights every part, and the second darkens them all.
    const bool lit = m_parts[part].light(m_row);
    if (m_keys.isHeld(KeyFunction::All)) {
        // The first press spreads the part's state as it is; further ones turn it over.
        const bool spread = std::exchange(m_allKeyArmed, true) ? !lit : lit;
        for (int each = 0; each < std::ssize(m_parts); ++each)
            switchPart(each, spread);
        m_keys.SetKeyLight(KeyFunction::AllIndicator, true);
    } else {
        switchPart(part, !lit);
    }
    m_context.markModified();
}

/// The map answers with SetSoloLed() or SetMuteLed().
void SurfaceStrips::switchPart(int part, bool lit)
{
    // A light in the On row means that the part is not muted, hence the reversed value.
    if (m_row == Row::Solo)
        m_context.map.SetPartSolo(part, lit, true);
    else
        m_context.map.SetPartMute(part, !lit, true);
}

void SurfaceStrips::OnAllKey()
{
    if (!m_keys.isHeld(KeyFunction::All))
        m_keys.SetKeyLight(KeyFunction::AllIndicator, true);
}

void SurfaceStrips::ToggleSoloMode()
{
    m_row = m_row == Row::Solo ? Row::On : Row::Solo;
    m_keys.SetKeyLight(KeyFunction::SoloMode, m_row == Row::Solo);
    RefreshStripLights();
}

void SurfaceStrips::setLight(Row row, int part, bool lit)
{
    if (!hasElement(m_parts, part))
        return;
    m_parts[part].light(row) = lit;
    // The state is stored in any case, but sent only for the row and bank on display; the rest is
    // lit from memory later.
    if (const auto strip = m_context.stripOf(part); strip && row == m_row)
        m_keys.SetKeyLight(KeyFunction::FirstStrip + *strip, lit);
}

void SurfaceStrips::RefreshStripLights()
{
    if (m_parts.empty())
        return;
    sendStripLights();
    m_keys.SetKeyLight(KeyFunction::AllIndicator, true);
}

void SurfaceStrips::sendStripLights()
{
    for (int strip = 0; strip < StripCount; ++strip) {
        if (PART_INFO* part = elementAt(m_parts, m_context.partOf(strip)))
            m_keys.SetKeyLight(KeyFunction::FirstStrip + strip, part->light(m_row));
    }
}

void SurfaceStrips::ResetPartStates()
{
    // Bank 0 must be set before the lights are sent and the first strip is selected, since both
    // find their parts through the context.
    m_context.bank = 0;
    m_row = Row::On;
    m_keys.SetKeyLight(KeyFunction::SoloMode, false);
    for (int part = 0; part < std::ssize(m_parts); ++part)
        m_parts[part] = {.on = !m_context.map.IsPartMute(part), .solo = m_context.map.IsPartSolo(part)};
    sendStripLights();
    select(KeyFunction::FirstSelect);
}
