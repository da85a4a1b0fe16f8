/*
 * Holds the templates and the state that transmissions and requests share. Clear() and Stop() go
 * through enter(), which ends what the previous state had under way. Work on the state holds
 * m_lock, which must be recursive because Load() calls Clear() with it held. The look-ups in the
 * templates take no lock.
 */
#include "model/bulk/bulk_engine.h"

#include "model/map/memory_map.h"
#include "model/templates/element_at.h"

CBulk::CBulk(CPrmCtrl& map)
    : m_map(map)
{
}

bool CBulk::Load(const QString& templatePath)
{
    const Lock lock(m_lock);
    // Comes before the reading, so a failed load leaves the engine empty and not with the former
    // templates.
    Clear();
    auto templates = readBulkTemplates(templatePath, m_map.formats(), m_map.GetBankCount());
    if (templates)
        m_templates = std::move(*templates);
    return templates.has_value();
}

void CBulk::Clear()
{
    const Lock lock(m_lock);
    enter(State::Idle);
    m_templates = {};
    m_editBuffer = {};
    m_sendProgress = 0;
    m_requestMidiType = ParameterMidiType;
    m_errorStop = false;
}

int CBulk::GetBulkReqCount() const
{
    return static_cast<int>(m_templates.requests.entries.size());
}

int CBulk::GetBulkOutCount() const
{
    return static_cast<int>(m_templates.outList.size());
}

QString CBulk::GetBulkOutName(int entry) const
{
    const BULKOUT* out = elementAt(m_templates.outList, entry);
    return out ? out->name : QString();
}

const BULKOUTITEM* CBulk::GetCurrentItem(int kind) const
{
    // Points into m_templates, so Load() and Clear() make the result stale.
    return elementAt(m_templates.currentList, kind);
}

std::optional<FramePattern> CBulk::GetMultiHeader(int entry) const
{
    const BULKOUT* out = elementAt(m_templates.outList, entry);
    return out ? out->multiHeader : std::nullopt;
}

std::optional<FramePattern> CBulk::GetMultiFooter(int entry) const
{
    const BULKOUT* out = elementAt(m_templates.outList, entry);
    return out ? out->multiFooter : std::nullopt;
}

void CBulk::Stop()
{
    const Lock lock(m_lock);
    enter(State::Idle);
    disconnect();
}

CBulk::State CBulk::state() const
{
    const Lock lock(m_lock);
    return m_state;
}

EditBufferVoice CBulk::editBufferVoice() const
{
    const Lock lock(m_lock);
    return m_editBuffer;
}

void CBulk::setEditBufferVoice(int bank, int voice)
{
    const Lock lock(m_lock);
    const QVNMEM_INFO* category = m_map.GetCategory(bank);
    m_editBuffer = category ? EditBufferVoice{category->bank.kind, bank, voice} : EditBufferVoice();
}

/// Drops what belonged to the state before. Only a transmission inherits the queue.
void CBulk::enter(State state)
{
    // Set first, because isSending() below judges the new state: entering Sending keeps the queued
    // messages, entering Idle or a request drops them. Without m_receiver, ReceiveMidi() still
    // announces a dump but no longer stores it.
    m_state = state;
    m_receiver.reset();
    m_assemblingMultiple = false;
    if (!isSending())
        ClearQueue();
}
