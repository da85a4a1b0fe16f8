/*
 * Converts one effect block of a v2q voice to v7q. The slot and the old type select a row, which
 * says where each old parameter goes, which values pass through a delay table and which new
 * parameters get defaults. The finished block then goes through the rules shared with other
 * converters, which rename or rearrange some types. The same rows also tell a controller's
 * destination where its parameter went, so a change to a row affects both.
 */
#include "files/converters/v2q_effects.h"

#include "files/converters/byte_map.h"

#include <array>

namespace {

// A type missing here is converted to type 0 and its parameters are not read. One that is listed
// here but in no row keeps its number and uses the slot's fallback row.
constexpr int KnownTypes[] = {
    0x000, 0x100, 0x101, 0x102, 0x108, 0x109, 0x110, 0x111, 0x112, 0x113, 0x118, 0x119, 0x120, 0x121, 0x130,
    0x131, 0x138, 0x140, 0x141, 0x142, 0x143, 0x200, 0x210, 0x218, 0x220, 0x230, 0x240, 0x248, 0x250, 0x258,
    0x260, 0x300, 0x301, 0x310, 0x320, 0x400, 0x401, 0x402, 0x500, 0x501, 0x502, 0x508, 0x509, 0x510, 0x511,
    0x512, 0x518, 0x520, 0x530, 0x600, 0x601, 0x608, 0x610, 0x620, 0x621, 0x622, 0x650, 0x660, 0x700, 0x708,
    0x720, 0x721, 0x722, 0x750, 0x760, 0x800, 0x810, 0x811, 0x850, 0x851, 0x852, 0x853, 0x860, 0x861, 0x862,
    0x863, 0x870, 0x871, 0x872, 0x900, 0x901, 0x910, 0x920, 0x930, 0x931, 0x940, 0x941, 0xA00, 0xA08, 0xA20,
    0xA40, 0xA41, 0xA50, 0xA51, 0xB00, 0xB01, 0xC00, 0xC01, 0xC02, 0xC10, 0xC11, 0xC12, 0xC18, 0xC20, 0xC30,
    0xC40, 0xC41, 0xD00, 0xD10, 0xD20, 0xD30, 0xD50, 0xE00, 0xE10, 0xE20, 0xE30, 0xE40, 0xE50, 0xF00, 0xF01,
    0xF10, 0xF18, 0xF20, 0xF30, 0xF40, 0xF50, 0xF70, 0xF71, 0xF78,
};

using DelayTable = std::array<int, 128>;

/// Goes on from the entry before it, in equal steps, up to `last`.
struct Ramp {
    int step;
    int last;
};

// The first three values are not evenly spaced and are given outright. A ramp {5, 20} then adds
// 10, 15 and 20 at indices 3 to 5, and {10, 200} goes on with 30 at index 6. `last` must be
// reachable in whole steps, or the ramp overshoots it.
constexpr DelayTable delayTable(std::initializer_list<Ramp> ramps)
{
    DelayTable table = {1, 2, 5};
    std::size_t next = 3;
    for (const Ramp& ramp : ramps) {
        for (; table[next - 1] < ramp.last; ++next)
            table[next] = table[next - 1] + ramp.step;
    }
    return table;
}

constexpr DelayTable ShortDelays =
    delayTable({{5, 20}, {10, 200}, {20, 400}, {50, 3000}, {100, 7000}, {200, 7400}});
constexpr DelayTable LongDelays =
    delayTable({{5, 20}, {10, 100}, {20, 300}, {50, 600}, {100, 6000}, {200, 14800}});
// Ramps that are too short would leave zeros at the end. Ramps that are too long would index past
// the array, which a constant expression does not allow.
static_assert(ShortDelays.back() == 7400 && LongDelays.back() == 14800);

/// Where an old parameter goes, and the table that its value is an index into, if it is.
struct Move {
    // Not explicit, so that the rows can give a plain number for a parameter whose value is taken
    // over as it is.
    constexpr Move(int position, const DelayTable* values = nullptr)
        : position(position)
        , values(values)
    {
    }

    int position;
    const DelayTable* values;
};

// Marks an old parameter that has no place in the new block.
constexpr int Gone = -1;

struct Default {
    int position;
    int value;
};

// The index in `moves` is the old parameter, the position in it the new one. That is the reverse
// of the `sources` in the table of retired choruses.
struct Row {
    std::vector<int> types;
    std::vector<Move> moves;            ///< one for each old parameter
    std::vector<Default> defaults = {}; ///< new parameters that are not named anywhere are 0
};

// The first row of a list is also the fallback for types that are not listed, except in the second
// insertion, so its place matters. The array at the end must follow the order of EffectSlot.
const std::vector<Row>& rowsOf(EffectSlot slot)
{
    // clang-format off
    static const std::vector<Row> reverb = {
        {{0x100, 0x101, 0x110, 0x111, 0x112, 0x120, 0x121, 0x130}, {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}},
        {{0x140, 0x141}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, {{11, 4}, {12, 64}, {13, 7}, {14, 64}}},
        {{0x142}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, {{11, 4}, {12, 64}, {13, 8}, {14, 64}}},
        {{0x143}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, {{11, 4}, {12, 64}, {13, 4}, {14, 64}}},
    };
    // For 0x520, old parameter 3 goes to 5 and old 7 to 9 are dropped; new 10 to 12 get 40, 64 and
    // 10, and new 3 and 4 become 0.
    static const std::vector<Row> chorus = {
        {{0x500, 0x501, 0x502, 0x509, 0x510, 0x511, 0x512},
         {0, 1, 2, 3, 5, 6, 7, 8, Gone, Gone},
         {{10, 46}, {11, 64}, {12, 10}}},
        {{0x508, 0x518}, {0, 1, 2, 3, 5, 6, 7, 8, Gone, Gone}, {{10, 46}, {11, 64}, {12, 10}, {14, 1}}},
        {{0x600, 0x601, 0x608}, {0, 1, 2, 3, 13, 5, 6, 7, 8, Gone}, {{10, 40}, {11, 64}, {12, 10}}},
        {{0x520}, {0, 1, 2, 5, 6, 7, 8, Gone, Gone, Gone}, {{10, 40}, {11, 64}, {12, 10}}},
        {{0x700}, {0, 1, 2, 3, 10, 11, 5, 6, 7, 8}},
        {{0x530},
         {0, 1, 2, Gone, Gone, Gone, Gone, Gone, Gone, Gone},
         {{10, 28}, {11, 64}, {12, 46}, {13, 64}}},
        {{0x210, 0x218},
         {{0, &ShortDelays}, {1, &ShortDelays}, {2, &ShortDelays}, {3, &ShortDelays}, 4, 5, 12, 13, 14, 15}},
        {{0x240}, {{0, &LongDelays}, 1, 2, 3, 4, 10, 5, 6, 7, 8}},
        {{0x248}, {{0, &ShortDelays}, 1, 2, 3, 4, 10, 5, 6, 7, 8}},
        {{0x250, 0x258}, {0, 1, 2, 3, 4, 12, 13, 14, 15, Gone}},
        {{0x260}, {0, 1, 2, 4, 3, 5, 12, 13, 14, 15}},
        {{0x650}, {0, 1, 2, 3, 4, 13, 5, 6, 7, 8}, {{10, 40}, {11, 64}, {12, 10}}},
        {{0x750}, {0, 1, 2, 3, 10, 4, 5, 6, 7, 8}, {{12, 64}}},
        {{0x230}, {{0, &ShortDelays}, {1, &ShortDelays}, 2, 3, 4, 12, 13, 14, 15, Gone}},
        {{0x220},
         {{0, &ShortDelays}, 1, {2, &ShortDelays}, 3, 4, 12, 13, 14, 15, Gone},
         {{5, 1700}, {6, 1780}}},
    };
    // Ten moves to a row, as for reverb and chorus. convertV2QEffect reads one pair from the
    // source for each move, so an extra one would read bytes behind the old parameters.
    static const std::vector<Row> insertionA = {
        {{0x500, 0x501, 0x502, 0x508, 0x509, 0x510, 0x511, 0x512, 0x518},
         {0, 1, 2, 3, 5, 6, 7, 8, 14, 9},
         {{10, 46}, {11, 64}, {12, 10}}},
        {{0x600, 0x601, 0x608}, {0, 1, 2, 3, 5, 6, 7, 8, 13, 9}, {{10, 40}, {11, 64}, {12, 10}}},
        {{0x800}, {0, 1, 2, 13, 5, 6, 7, 8, 14, Gone}, {{10, 40}, {11, 64}, {12, 10}}},
        {{0x810}, {0, 1, 2, 3, 5, 6, 7, 8, Gone, Gone}, {{10, 40}, {11, 64}, {12, 10}}},
        {{0x900, 0x920}, {0, 1, 2, 6, 7, 8, 3, 10, 4, 9}},
        {{0x930}, {0, 1, 2, 10, 3, 9, Gone, Gone, Gone, Gone}},
        {{0xF10, 0xF18}, {0, 1, 2, Gone, Gone, Gone, Gone, Gone, Gone, Gone}},
        {{0xA00, 0xA08}, {0, 1, 2, 3, 4, Gone, Gone, Gone, Gone, Gone}},
        {{0xA20}, {0, 1, 2, 3, Gone, Gone, Gone, Gone, Gone, Gone}},
        {{0xC00}, {0, 1, 2, 3, 5, 6, 7, 8, 9, Gone}},
        {{0xC10}, {0, 1, 2, 5, 6, 7, 8, 9, Gone, Gone}},
        {{0x700}, {0, 1, 2, 3, 10, 5, 6, 7, 8, 9}},
        {{0xF01}, {0, 1, 2, 3, Gone, Gone, Gone, Gone, Gone, Gone}},
        {{0xF00}, {5, 0, 1, 2, 3, 6, 4, 14, Gone, Gone}},
        {{0x931}, {0, 1, 2, 3, 9, Gone, Gone, Gone, Gone, Gone}},
    };
    // Sixteen moves to a row here. Gone also holds the place of a dropped parameter, so that those
    // after it keep their index.
    static const std::vector<Row> insertionB = {
        {{0x250}, {0, Gone, 1, 2, 3, 4, Gone, Gone, Gone, 9, Gone, Gone, 12, 13, 14, 15}},
        {{0x258}, {0, Gone, 1, 2, 3, 4, Gone, Gone, Gone, 9, Gone, Gone, 12, 13, 14, 15}},
        {{0x260}, {0, 1, Gone, 2, 4, 3, Gone, 5, Gone, 9, Gone, Gone, 12, 13, 14, 15}},
        {{0x520}, {0, 1, Gone, 2, Gone, 5, 6, 7, 8, 9, 10, 11, 12, Gone, Gone, Gone}},
        {{0x610}, {0, 1, 2, 3, 13, 5, 6, 7, 8, 9, 10, 11, 12, 4, 14, 15}},
        {{0x811}, {0, 4, 1, 2, 3, 5, 6, 7, 8, Gone, 10, 11, 12, Gone, Gone, Gone}, {{14, 1}}},
        {{0x860}, {0, 1, 2, 3, 11, 5, 6, 7, 8, Gone, 10, Gone, Gone, Gone, Gone, Gone}},
        {{0xD50}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 10, Gone, Gone, Gone, Gone, Gone}},
        {{0xE00}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, Gone, Gone, Gone, Gone, Gone}},
        {{0xD20}, {4, 0, 1, 2, 5, 6, 3, 7, 8, 10, 11, 12, 9, Gone, Gone, Gone}},
        {{0xD30}, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 8, 9}},
        {{0xE10}, {0, 1, 2, 3, 5, 4, 9, 6, 7, 10, 11, 8, 12, 13, 14, 15}},
        {{0xE20}, {0, 1, 4, 2, 5, 6, 3, 7, 8, 10, 11, 12, 13, 9, Gone, Gone}},
        {{0xE30}, {0, 1, 2, 3, 4, 5, 7, 6, 9, Gone, Gone, Gone, Gone, Gone, Gone, Gone}},
        {{0xD10}, {0, 1, 2, 3, 4, 5, 9, Gone, Gone, Gone, Gone, Gone, Gone, Gone, Gone, Gone}},
    };
    // clang-format on
    return *std::array{&reverb, &chorus, &insertionA, &insertionB}[slot];
}

/// A type that no row lists takes the first. The second insertion already had 16 parameters, which then stay.
const Row& rowOf(EffectSlot slot, int type)
{
    static const Row unchanged = {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    for (const Row& row : rowsOf(slot)) {
        if (std::ranges::count(row.types, type) > 0)
            return row;
    }
    return slot == InsertionB ? unchanged : rowsOf(slot).front();
}

using Parameters = std::array<int, EffectParameterCount>;

// Parameters start at 0, then take the defaults, then the moved values. An index of 6 into
// ShortDelays becomes 30; one of 200 is beyond the table and gets its last value, 7400.
Parameters rearranged(const Parameters& old, const Row& row)
{
    Parameters parameters = {};
    for (const auto& [position, value] : row.defaults)
        parameters[position] = value;
    for (std::size_t index = 0; index < row.moves.size(); ++index) {
        const auto& [position, values] = row.moves[index];
        if (position != Gone)
            parameters[position] = values ? lookUpClamped(*values, old[index]) : old[index];
    }
    return parameters;
}

// One chorus has moved: in v7q its old number means another.
constexpr int OldChorusType = 0x210;
constexpr int MovedChorusType = 0x218;

constexpr int FirstInsertionADestination = 4;
// Insertion A's sixteen new parameters take destinations 4 to 19, so the two ranges meet without
// overlapping.
constexpr int FirstInsertionBDestination = 20;

} // namespace

bool isKnownEffectType(int type)
{
    return std::ranges::count(KnownTypes, type) > 0;
}

void convertV2QEffect(EffectSlot slot, ByteView source, MutableByteView target)
{
    const int type = effectType(source);
    const bool known = isKnownEffectType(type);
    const Row& row = rowOf(slot, type);

    // For an unknown type these stay 0, but the defaults of the fallback row still apply: an
    // unknown chorus ends as type 0 with 46, 64 and 10 in parameters 10 to 12.
    Parameters old = {};
    for (int index = 0; known && index < std::ssize(row.moves); ++index)
        old[index] = readPair(source, effectParameterOffset(index));
    const Parameters parameters = rearranged(old, row);

    setEffectType(target, known ? type : 0);
    // All sixteen pairs are written, so nothing that the target held in them survives.
    for (int index = 0; index < EffectParameterCount; ++index)
        writePair(target, effectParameterOffset(index), parameters[index]);

    // Tests the old type, not the target's: replaceRetiredChorus turns 0x240 into 0x210, which is
    // then meant as v7q's own and must stay.
    if (slot == Chorus && type == OldChorusType)
        setEffectType(target, MovedChorusType);
    // Needs the parameters in place, since it rearranges them again: old parameter 2 of a 0x240 is
    // first put at 2, then ends at 4 of the 0x210.
    if (slot == Chorus)
        replaceRetiredChorus(target);
    if (slot == InsertionA || slot == InsertionB)
        mergeInsertionVariant(target);
    // Also works on the finished block: a first parameter of 0 under type 0xE50 becomes 11.
    if (slot == InsertionB)
        translateInsertionPreset(target);
}

// Takes the types as they were in the old file, since the rows are listed by those. With 0x930 in
// insertion A, destination 7 is old parameter 3, which moved to 10, so the result is 14.
int followV2QEffectParameter(int destination, int insertionAType, int insertionBType)
{
    const bool inA = destination < FirstInsertionBDestination;
    const int first = inA ? FirstInsertionADestination : FirstInsertionBDestination;
    const Row& row = inA ? rowOf(InsertionA, insertionAType) : rowOf(InsertionB, insertionBType);
    // Destinations below 4, and those past the row's last move, such as 14 to 19 in insertion A,
    // belong to no old parameter and stay.
    if (!fitsInside(destination - first, 1, row.moves.size()))
        return destination;
    const int position = row.moves[destination - first].position;
    // A dropped parameter leaves destination 0.
    return position == Gone ? 0 : first + position;
}
