#pragma once
// How a rewarded ad ended, as the two ad adapters report it to their delegate: watched to
// the end (getReward), closed early (incompleteReward), or none could be loaded (noReward).
// Optional operations; the reports arrive on the main thread.

class RewardedAdDelegate {
public:
    virtual void getReward() {}
    virtual void incompleteReward() {}
    virtual void noReward() {}

protected:
    ~RewardedAdDelegate() = default;
};

/// The banner network adapter's name for the protocol.
using AdmobAdapterDegelate = RewardedAdDelegate;
/// The full-screen network adapter's name for the protocol.
using ChartboostAdapterDelegate = RewardedAdDelegate;
