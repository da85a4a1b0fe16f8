#pragma once

#include <QString>

#include <vector>

class BulkObserver;
class CSynthMemory;

/// One thing that a recall can transfer.
struct recall_feature {
    explicit recall_feature(const QString& name)
        : m_name(name)
    {
    }
    virtual ~recall_feature() = default;

    /// Starts the transfer, if there is one in that direction. `interval` is for the requests.
    virtual bool run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval) = 0;
    virtual QString name() const { return m_name; }
    /// True if it can be uploaded as a section of a multiple bulk.
    virtual bool isIncludable() const { return true; }
    /// True if that moved the feature on to another of its steps.
    virtual bool setStep(int) { return false; }
    virtual bool hasMoreSteps() const { return false; }
    virtual bool isMultiStep() const { return false; }

private:
    QString m_name;
};

struct recall_multi final : recall_feature {
    static constexpr char Name[] = "Multi";

    recall_multi();
    bool run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval) override;
    bool isIncludable() const override { return false; }
};

/// The voice in the edit buffer.
struct recall_current_voice final : recall_feature {
    static constexpr char Name[] = "Current";

    recall_current_voice();
    bool run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval) override;
    bool isIncludable() const override { return false; }
};

/// An entry of the voice map's lists of transmissions and requests.
struct recall_voice_bank final : recall_feature {
    recall_voice_bank(const QString& name, int entry);
    bool run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval) override;

private:
    int m_entry;
};

struct recall_header final : recall_feature {
    recall_header();
    bool run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval) override;
};

struct recall_footer final : recall_feature {
    recall_footer();
    bool run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval) override;
};

/// Uploads several features as one multiple bulk. Each is a step, and lends it its name meanwhile.
struct recall_includefeature final : recall_feature {
    recall_includefeature();

    void setIncluded(std::vector<recall_feature*> features);

    bool run(CSynthMemory& memory, bool upload, BulkObserver& observer, int interval) override;
    /// Empty after the last step.
    QString name() const override;
    bool setStep(int step) override;
    bool hasMoreSteps() const override { return m_step < static_cast<int>(m_included.size()); }
    bool isMultiStep() const override { return true; }

private:
    recall_header m_header;
    recall_footer m_footer;
    std::vector<recall_feature*> m_included;
    int m_step = 0;
};
