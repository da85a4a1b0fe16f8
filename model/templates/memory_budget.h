#pragma once

#include "model/templates/template_error.h"

#include <cstdint>

/// What one template reader may allocate in all. Counts that are each plausible can multiply to an absurd
/// whole, since a list may name the same large section again and again.
class MemoryBudget {
public:
    /// Before allocating. Throws TemplateError.
    void spend(std::int64_t count, std::size_t bytesEach = 1)
    {
        m_left -= count * static_cast<std::int64_t>(bytesEach);
        requireInTemplate(m_left >= 0, "the template asks for an absurd amount of memory");
    }

private:
    std::int64_t m_left = 64 * 1024 * 1024;
};
