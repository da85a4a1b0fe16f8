#pragma once

/// Follows a transfer. It is called on the thread that moves the transfer on, with the interface mutex held,
/// and may start or stop transfers from there.
class BulkObserver {
public:
    virtual void onRcvProgressChanged(int percent) = 0;
    /// `code` is a BulkError.
    virtual void OnRcvErrorOccured(int code) = 0;
    /// The instrument has answered with a dump.
    virtual void onRcvBulk() = 0;
    /// `step` counts the banks of a multiple bulk.
    virtual void onSendProgressChanged(int percent, int step) = 0;
    virtual void onRcvIdentityReply() = 0;

protected:
    ~BulkObserver() = default;
};
