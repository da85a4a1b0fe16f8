#pragma once

#include "platform/system/bytes.h"

#include <optional>

/// The messages of one transmission, built beforehand, and how far the sending has come.
class SendQueue {
public:
    struct Progress {
        int percent = 0;
        int section = 0;
    };

    void append(std::vector<Bytes> messages);
    /// What was appended since the last section ended becomes a section.
    void endSection() { m_sectionEnds.push_back(m_messages.size()); }
    void forgetSections() { m_sectionEnds.clear(); }
    int sectionCount() const { return static_cast<int>(m_sectionEnds.size()); }

    void rewind() { m_sent = 0; }
    std::optional<Bytes> next();
    /// Below 100 percent; nothing when only the end is left to report.
    std::optional<Progress> progress() const;

private:
    std::vector<Bytes> m_messages;
    std::vector<std::size_t> m_sectionEnds;
    std::size_t m_sent = 0;
};
