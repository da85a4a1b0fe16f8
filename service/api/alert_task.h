#pragma once

#include "model/map/change_listeners.h"
#include "platform/memapi/mem_task.h"

class VarukIMemAPI;

/// The thread that tells observers of the addresses that the maps have marked as changed, whoever changed
/// them. Owned by the service.
class VarukMemAPITask final : public MemAPITask, public ChangeAlert {
public:
    explicit VarukMemAPITask(VarukIMemAPI& service);
    ~VarukMemAPITask() override { stop(); }

    void run() override;
    void alertBlock(int block) override;
    void alert() override { MemAPITask::alert(); }

    /// Alerts the observers of an address, and those of the single switches that it holds.
    void alertObservers(MidiAddress address);

private:
    VarukIMemAPI& m_service;
};
