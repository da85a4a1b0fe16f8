#include "service/transfers/recall_features.h"

#include "service/memory/synth_memory.h"

#include <utility>

recall_multi::recall_multi()
    : recall_feature(Name)
{
}

bool recall_multi::run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval)
{
    return upload ? memory.SendMultiBulk(observer) : memory.RequestMultiBulk(observer, interval);
}

recall_current_voice::recall_current_voice()
    : recall_feature(Name)
{
}

bool recall_current_voice::run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval)
{
    return upload ? memory.SendCurrentVoice(observer) : memory.RequestCurrentVoiceBulk(observer, interval);
}

recall_voice_bank::recall_voice_bank(const QString& name, int entry)
    : recall_feature(name)
    , m_entry(entry)
{
}

bool recall_voice_bank::run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval)
{
    return upload ? memory.SendUserVoiceBulk(m_entry, observer)
                  : memory.RequestUserVoiceBulk(m_entry, observer, interval);
}

recall_header::recall_header()
    : recall_feature("multiple_header")
{
}

bool recall_header::run(CSynthMemory& memory, bool upload, BulkObserver&, int)
{
    return upload && memory.SendBulkHeader();
}

recall_footer::recall_footer()
    : recall_feature("multiple_footer")
{
}

bool recall_footer::run(CSynthMemory& memory, bool upload, BulkObserver& observer, int)
{
    return upload && memory.SendBulkFooter(observer);
}

recall_includefeature::recall_includefeature()
    : recall_feature("multiple_includefeature")
{
}

void recall_includefeature::setIncluded(std::vector<recall_feature*> features)
{
    m_included = std::move(features);
    m_step = 0;
}

bool recall_includefeature::run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval)
{
    if (!upload || m_included.empty())
        return false;
    m_header.run(memory, upload, observer, interval);
    for (recall_feature* feature : m_included)
        feature->run(memory, upload, observer, interval);
    return m_footer.run(memory, upload, observer, interval);
}

QString recall_includefeature::name() const
{
    return m_step >= 0 && hasMoreSteps() ? m_included[m_step]->name() : QString();
}

bool recall_includefeature::setStep(int step)
{
    return std::exchange(m_step, step) != step;
}
