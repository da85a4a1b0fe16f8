/*
 * Finds out which parameter, and which instance of it, an address means. A BLKADRINFO bounds every
 * address byte and tells which bytes repeat; normalising sets the repeating ones to their low
 * value, so that instances share one key. TestBlockAddress() yields that normalised address, and
 * BlockPlace::paramAt() looks up its key and works out the instance from the full address. BLKPRM
 * holds common traits plus a list of the instances that differ.
 */
#include "model/memory/block.h"

#include "model/templates/tokens.h"

#include <algorithm>

namespace {

// Both ends count, so 0 to 15 gives 16; a last below the first gives 0, not a negative count.
int repeatCount(const BLKADRINFO& range, std::size_t byte)
{
    return std::max(range.repeatLast[byte] - range.repeatFirst[byte] + 1, 0);
}

} // namespace

BLKADRINFO BLKADRINFO::read(Tokens fields, int addressLength)
{
    const auto address = [&] { return fields.address(addressLength); };
    // The braces matter: they guarantee evaluation from left to right, so the fields are read in
    // the order in which they stand.
    return {address(), address(), address(), address(), fields.integer()};
}

// Each byte is checked against its own limits, not the address as one number. With 10 00 00 to 10
// 0F 20, the address 10 01 30 is outside because its last byte is too high.
bool BLKADRINFO::holds(MidiAddress address) const
{
    if (address.empty() || address.size() != adrsLow.size())
        return false;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] < adrsLow[i] || address[i] > adrsHigh[i])
            return false;
    }
    return true;
}

MidiAddress BLKADRINFO::normalised(MidiAddress address) const
{
    return inInstanceOf(address, adrsLow);
}

// Takes just the repeating bytes from `other`, which must be at least as long as the address. If
// only the middle byte repeats, 10 00 05 in the instance of 10 03 00 becomes 10 03 05.
MidiAddress BLKADRINFO::inInstanceOf(MidiAddress address, MidiAddress other) const
{
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (repeatFirst[i] != repeatLast[i])
            address[i] = other[i];
    }
    return address;
}

// A byte that does not repeat counts as 1, so a range without repeats has one instance; 16 by 8
// repeats make 128.
std::int64_t BLKADRINFO::instanceCount() const
{
    std::int64_t count = 1;
    for (std::size_t i = 0; i < repeatFirst.size(); ++i)
        count *= repeatCount(*this, i);
    return count;
}

// Each byte's distance from the low address is weighted by the repeat count of the byte after it;
// the last byte adds nothing itself. From low 10 00 00 with just the middle byte repeating, 10 03
// 05 gives 3 * 1 = 3.
int BLKADRINFO::GetInstanceIndex(MidiAddress address) const
{
    int index = 0;
    for (std::size_t i = 0; i + 1 < address.size(); ++i)
        index += (address[i] - adrsLow[i]) * static_cast<std::uint8_t>(repeatCount(*this, i + 1));
    return index;
}

std::vector<MidiAddress> BLKADRINFO::instanceAddresses(MidiAddress normalised) const
{
    std::vector<MidiAddress> addresses{normalised};
    for (std::size_t byte = normalised.size(); byte-- > 0;) {
        // Fixed before the list grows, so each pass copies just the addresses from the passes
        // before. Two repeats in the last byte and three in the middle give 2, then 6 addresses,
        // with the last byte changing fastest.
        const std::size_t known = addresses.size();
        for (int step = 1; step < repeatCount(*this, byte); ++step) {
            for (std::size_t i = 0; i < known; ++i) {
                MidiAddress next = addresses[i];
                next[byte] += step;
                addresses.push_back(next);
            }
        }
    }
    return addresses;
}

// The first range that holds the address decides, so the order of adrsInfo matters where ranges
// overlap.
std::optional<MidiAddress> BLK::TestBlockAddress(MidiAddress address) const
{
    for (const BLKADRINFO& range : adrsInfo) {
        if (range.holds(address))
            return range.normalised(address);
    }
    return std::nullopt;
}

std::optional<ParamPlace> BlockPlace::paramAt(MidiAddress address) const
{
    const std::uint64_t key = normalised.key();
    // The search needs prmPositions sorted by key. It stops at the first key not below the wanted
    // one, hence the test for equality after it.
    const auto position =
        std::ranges::lower_bound(block->prmPositions, key, {}, &std::pair<std::uint64_t, int>::first);
    if (position == block->prmPositions.end() || position->first != key)
        return std::nullopt;

    // A range may also span bytes that number no instance; those must not count.
    BLKPRM& param = block->prms[position->second];
    const BLKADRINFO& range = block->rangeOf(param);
    const int instance = range.GetInstanceIndex(address) - range.GetInstanceIndex(param.address);
    if (instance < 0 || instance >= param.instanceCount)
        return std::nullopt;
    // The place points into the block, so it must not outlive the block or a change to its list of
    // parameters.
    return ParamPlace{block, &param, instance};
}

namespace {

template <class Changed>
auto changeOf(Changed& changedTraits, int instance)
{
    // Relies on changedTraits being sorted by instance. The result is either the instance's entry
    // or the spot where one belongs.
    return std::ranges::lower_bound(changedTraits, instance, {}, &std::pair<int, ParamTraits>::first);
}

} // namespace

// The reference may point into changedTraits, so don't hold it across a call of setTraits().
const ParamTraits& BLKPRM::traitsOf(int instance) const
{
    const auto changed = changeOf(changedTraits, instance);
    return changed != changedTraits.end() && changed->first == instance ? changed->second : traits;
}

void BLKPRM::setTraits(int instance, ParamTraits instanceTraits)
{
    const auto changed = changeOf(changedTraits, instance);
    const bool wasChanged = changed != changedTraits.end() && changed->first == instance;
    // Traits equal to the common ones need no entry; dropping it lets the instance fall back to
    // `traits`.
    if (instanceTraits == traits) {
        if (wasChanged)
            changedTraits.erase(changed);
    } else if (wasChanged) {
        changed->second = std::move(instanceTraits);
    } else {
        // Inserting at the found spot keeps the list sorted for the next search.
        changedTraits.emplace(changed, instance, std::move(instanceTraits));
    }
}
