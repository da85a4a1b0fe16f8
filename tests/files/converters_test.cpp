/*
 * Checks byte by byte what FindConverter does with voice and multi images: it takes a source and a
 * target buffer and picks the conversion by their sizes and the old headers. Targets start out
 * filled with Untouched, so a test can tell what a converter wrote from what it left alone. For
 * V2Q and V6Q, one test compares ranges that move unchanged, through expectCopies, and another
 * patches chosen bytes and states the result, through expectRules. Both count bytes from a Record,
 * the place of one voice, element or key before and after.
 */
#include "files/converters/file_converter.h"
#include "tests/files/sample_files.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The target's size selects the format to convert to, so these have to be exact: a target of
// V7QSize - 1 is refused.
constexpr int V7QSize = 522624;
constexpr int V9QSize = 551424;
constexpr int N3QSize = 553476;
// Differs from 0 and 127, which the converters write as defaults, so that leftover filler stands
// out from them.
constexpr std::uint8_t Untouched = 0xEE;

// A failed conversion is reported but does not stop the test: the target is returned as it is, and
// the caller's comparisons still run.
Bytes convert(const Bytes& source, int targetSize)
{
    Bytes target(targetSize, Untouched);
    EXPECT_TRUE(FindConverter(source, target));
    return target;
}

/// Where one record lies before and after the conversion.
struct Record {
    int source;
    int target;
};

/// The target's bytes `first` to `last` are the source's from `from` on.
struct Copy {
    // Both ends count: {22, 30, 21} covers nine bytes, which come from source bytes 21 to 29.
    int first;
    int last;
    int from;
};

// The offset counts from the start of the rule's record, in the source for `given` and in the
// target for `expected`. The same value therefore often has two different offsets.
struct Patch {
    int offset;
    Bytes bytes;
};

/// What a record must hold after the conversion, if it held `given` before.
struct Rule {
    const char* name;
    Record record;
    std::vector<Patch> given;
    std::vector<Patch> expected;
};

// Applies the whole list of copies to each record, so kinds of voices that start alike can share
// one list. It compares two finished images and converts nothing itself.
void expectCopies(const Bytes& source, const Bytes& target, const std::vector<Record>& records,
                  const std::vector<Copy>& copies)
{
    for (const Record& record : records) {
        for (const Copy& copy : copies) {
            const int size = copy.last - copy.first + 1;
            EXPECT_EQ(slice(target, record.target + copy.first, size),
                      slice(source, record.source + copy.from, size))
                << "record at " << record.target << ", byte " << copy.first;
        }
    }
}

void expectRules(const Bytes& file, int targetSize, const std::vector<Rule>& rules)
{
    for (const Rule& rule : rules) {
        // A new copy for each rule keeps the patches of one rule out of the next.
        Bytes source = file;
        // All patches are in place before the conversion, since some results depend on several
        // bytes at once.
        for (const auto& [offset, bytes] : rule.given)
            put(source, rule.record.source + offset, bytes);
        const Bytes target = convert(source, targetSize);
        for (const auto& [offset, bytes] : rule.expected)
            EXPECT_EQ(slice(target, rule.record.target + offset, bytes.size()), bytes)
                << rule.name << ", byte " << offset;
    }
}

Bytes untouched(int size)
{
    return Bytes(size, Untouched);
}

// Builds an effect block: two bytes for the type, then each parameter as two 7-bit digits, the
// high one first. 7400 becomes 57, 104, since 57 * 128 + 104 = 7400. Ten parameters make a block
// of 22 bytes, sixteen make one of 34.
Bytes effect(int type, const std::vector<int>& parameters)
{
    Bytes block = IntToBigEndian(type, 2);
    for (const int value : parameters)
        block.insert(block.end(), {std::uint8_t(value / 128), std::uint8_t(value % 128)});
    return block;
}

/// A block whose parameters are 1, 2, 3 and so on.
Bytes countingEffect(int type, int count)
{
    // Distinct values show where each parameter ends up: a 6 in eleventh place means that the
    // sixth one has moved there.
    std::vector<int> parameters;
    for (int value = 1; value <= count; ++value)
        parameters.push_back(value);
    return effect(type, parameters);
}

// With both starts at 0, a rule's offsets count from the beginning of the file.
constexpr Record WholeFile = {0, 0};

// The last of each kind, so that a wrong stride shows.
constexpr Record V2QNormal = {26400 + 880 * 127, 39712 + 960 * 127};
// An element starts 713 bytes into the old voice and 789 into the new one. As a record of its own,
// it lets the rules use offsets within the element.
constexpr Record V2QElement = {V2QNormal.source + 713, V2QNormal.target + 789};
constexpr Record V2QDrum = {139584 + 5024 * 15, 286528 + 5072 * 15};
// A key takes 50 bytes before and after, and number 72 is the last of 73: 265 + 50 * 73 = 3915,
// where the unwritten tail of the new drum record begins.
constexpr Record V2QKey = {V2QDrum.source + 213 + 50 * 72, V2QDrum.target + 265 + 50 * 72};
constexpr Record V2QPlugin = {265056 + 304 * 63, 500064 + 352 * 63};

// The last normal voice of V6Q lies in the second bank of 128, hence a target at 162592 and not at
// 39712 as for V2Q.
constexpr Record V6QNormal = {123136 + 918 * 127, 162592 + 960 * 127};
constexpr Record V6QElement = {V6QNormal.source + 763, V6QNormal.target + 789};
constexpr Record V6QDrum = {240640 + 3903 * 31, 286528 + 5072 * 31};
constexpr Record V6QKey = {V6QDrum.source + 253 + 50 * 72, V6QDrum.target + 265 + 50 * 72};
constexpr Record V6QPlugin = {387104 + 337 * 63, 477536 + 352 * 63};

// The sources equal the V6Q targets above, as both describe a V7Q image. A normal voice gains four
// bytes and yet shrinks from 960 to 952, because 948 bytes of the old record are in use: 948 + 4 =
// 952.
constexpr Record V7QNormal = {162592 + 960 * 127, 130048 + 952 * 127};
constexpr Record V7QDrum = {286528 + 5072 * 31, 373760 + 4138 * 31};
constexpr Record V7QPlugin = {477536 + 352 * 63, 528768 + 353 * 63};

// The start that the kinds of voices share, in V2Q and V6Q alike. Target bytes left out here, such
// as 19 to 21 and 31 to 33, are computed or fixed, and the value tests cover them.
const std::vector<Copy> VoiceStart = {{0, 18, 0}, {22, 30, 21}, {34, 37, 30}, {40, 41, 34}, {52, 85, 36}};

// A refusal has to come before the first write. This holds for the chain too: V2Q reaches V9Q by
// way of V7Q, and a bad header must leave the final target as it was.
TEST(Converters, RefuseOtherSizesAndHeadersAndLeaveTheTargetAlone)
{
    const struct {
        const char* name;
        Bytes source;
        int targetSize;
    } cases[] = {
        {"nothing", {}, V9QSize},
        {"last byte of the v2q header", damaged(v2qFile(), 127), V7QSize},
        {"the same through the chain", damaged(v2qFile(), 127), V9QSize},
        {"zero of the v6q header", damaged(v6qFile(), 15), V7QSize},
        {"cut v2q", resized(v2qFile(), 284543), V7QSize},
        {"long v6q", resized(v6qFile(), 409089), V7QSize},
        {"unknown target", v2qFile(), V7QSize - 1},
        {"v7q to itself", Bytes(V7QSize), V7QSize},
        {"n2q with one more byte", Bytes(524673), N3QSize},
        {"n2q to a voice image", Bytes(524672), V9QSize},
    };
    for (const auto& c : cases) {
        // Filled anew for each case, at the size that the case asks for.
        Bytes target = untouched(c.targetSize);
        EXPECT_FALSE(FindConverter(c.source, target)) << c.name;
        EXPECT_TRUE(target == untouched(c.targetSize)) << c.name;
    }
}

TEST(Converters, CountTheVoicesTheyCarryOver)
{
    using Counts = std::array<int, 8>; // memory types -1 to 6
    // Rows follow the registry, columns the target's memory types; -1 and 6 are out of range and
    // give 0. The third row is V2Q, with 16 drums and nothing for type 1, the fourth V6Q, with
    // nothing for type 5. The first two have their 32 drums at type 3, because V9Q has one more
    // bank of normal voices at type 2, which stays empty.
    const Counts expected[] = {{0, 128, 128, 0, 32, 64, 64, 0},
                               {0, 128, 128, 0, 32, 64, 64, 0},
                               {0, 128, 0, 16, 64, 64, 64, 0},
                               {0, 128, 128, 32, 64, 64, 0, 0}};
    // Has to stop the test on a mismatch, since the loop uses the row's number as an index into
    // the registry.
    ASSERT_EQ(ConverterRegistry().size(), std::size(expected));
    for (std::size_t converter = 0; converter < std::size(expected); ++converter) {
        for (int type = -1; type <= 6; ++type)
            EXPECT_EQ(ConverterRegistry()[converter]->VoiceCount(type), expected[converter][type + 1]);
    }
}

TEST(Converters, V2QBytesMoveToTheirNewPlaces)
{
    const Bytes source = v2qFile();
    const Bytes target = convert(source, V7QSize);

    // The two bare pairs are the first voices of further banks. Each bank has 64 voices of 304
    // bytes: 245600 + 304 * 64 = 265056, where the bank of V2QPlugin begins.
    expectCopies(source, target, {V2QNormal, V2QDrum, V2QPlugin, {226144, 455008}, {245600, 477536}},
                 VoiceStart);
    expectCopies(
        source, target, {V2QNormal},
        {{87, 96, 71}, {99, 102, 81}, {137, 138, 107}, {173, 175, 131}, {272, 273, 218}, {274, 310, 220}});
    expectCopies(source, target, {V2QElement},
                 {{0, 1, 0},
                  {5, 16, 5},
                  {19, 27, 19},
                  {29, 32, 28},
                  {34, 37, 33},
                  {39, 58, 38},
                  {60, 87, 59},
                  {92, 93, 90},
                  {95, 148, 93},
                  {150, 153, 148}});
    expectCopies(source, target, {V2QDrum},
                 {{52, 93, 36}, {128, 129, 100}, {164, 166, 124}, {263, 264, 211}});
    expectCopies(source, target, {V2QKey}, {{0, 5, 0}, {10, 30, 10}, {32, 37, 32}, {39, 49, 39}});
    expectCopies(source, target, {V2QPlugin},
                 {{52, 94, 36}, {129, 130, 101}, {165, 167, 125}, {246, 348, 194}});
    // The first ten bytes of a voice also go into a list of 32-byte entries near the start of the
    // target. The plug-in voice has entry 191, as three banks of 64 share that list: 64 + 64 + 63.
    expectCopies(source, target,
                 {{V2QNormal.source, 608 + 32 * 127},
                  {V2QDrum.source, 8832 + 32 * 15},
                  {V2QPlugin.source, 9888 + 32 * 191}},
                 {{0, 9, 0}});
}

// Rules with an empty first list check fixed values; the others patch what a result depends on,
// often on both sides of a table's end: wave 10, 29 is 1309 and becomes 13, 45, while 1310 becomes
// 0. User arpeggio 130 turns into 65, 2, which is 8192 + 130. In the pair rules, bytes 88 and 89
// gain a quarter or half of byte 151, as byte 147 chooses: 8 adds 2 or 4. The sum carries, 127 + 1
// giving 1, 0, and stops at 255, written 1, 127.
TEST(Converters, V2QValuesAreTranslated)
{
    // clang-format off
    expectRules(v2qFile(), V7QSize, {
        {"fixed values", V2QNormal, {},
         {{19, {0}}, {31, {0, 2, 0}}, {38, {1, 0}}, {42, Bytes(10, 127)}, {98, {0}}, {311, {0}}, {948, untouched(12)}}},
        {"fixed values of an element", V2QElement, {},
         {{2, {3}}, {18, {0}}, {28, {11}}, {38, {127}}, {88, {64}}, {155, {0, 127, 127, 127}}}},
        {"what the format lacks", WholeFile, {},
         {{0, untouched(608)}, {618, Bytes(4)}, {622, untouched(18)}, {162592, untouched(123936)},
          {286528 + 3915, untouched(1157)}, {286528 + 5072 * 16, untouched(5072 * 16)}}},
        {"user arpeggio",           V2QNormal, {{19, {2, 130}}}, {{20, {65, 2}}}},
        {"preset arpeggio",         V2QDrum,   {{19, {1, 0}}},   {{20, {3, 34}}}},
        {"last preset arpeggio",    V2QPlugin, {{19, {1, 127}}}, {{20, {11, 68}}}},
        {"arpeggio beyond a table", V2QNormal, {{19, {1, 128}}}, {{20, {0, 0}}}},
        {"category 12",  V2QNormal, {{70, {12}}}, {{86, {1}}, {97, {11}}}},
        {"category 13",  V2QNormal, {{70, {13}}}, {{86, {2}}, {97, {9}}}},
        {"category 24",  V2QNormal, {{70, {24}}}, {{86, {2}}, {97, {8}}}},
        {"category 25",  V2QNormal, {{70, {25}}}, {{86, {3}}, {97, {0}}}},
        {"no category",  V2QNormal, {{70, {32}}}, {{86, {0}}, {97, {0}}}},
        {"shifted wave", V2QElement, {{1, {0}}, {3, {0, 80}}, {58, {64}}},  {{3, {0, 90}}, {59, {76}}}},
        {"shift limit",  V2QKey,     {{1, {0}}, {6, {4, 82}}, {31, {100}}}, {{31, {112}}}},
        {"wave 154",     V2QKey,     {{1, {0}}, {6, {1, 26}}, {31, {3}}},   {{6, {1, 47}}, {31, {16}}}},
        {"last wave",    V2QElement, {{1, {0}}, {3, {10, 29}}},             {{3, {13, 45}}}},
        {"no such wave", V2QElement, {{1, {0}}, {3, {10, 30}}},             {{3, {0, 0}}}},
        {"user wave",    V2QElement, {{1, {1}}, {3, {0, 80}}, {58, {3}}},   {{3, {0, 80}}, {59, {3}}}},
        {"curves", V2QElement, {{17, {120}}, {87, {18}}, {92, {60}}, {147, {55}}},
         {{17, {125}}, {89, {21}}, {94, {128}}, {149, {8}}, {154, {8}}}},
        {"beyond the curves", V2QElement, {{17, {200}}, {87, {22}}, {147, {255}}},
         {{17, {127}}, {89, {21}}, {149, {100}}}},
        {"scaled down",    V2QElement, {{32, {64}}, {36, {8}}},   {{33, {57}}}},
        {"scaled up",      V2QElement, {{32, {64}}, {36, {0}}},   {{33, {71}}}},
        {"off the scales", V2QElement, {{32, {127}}, {36, {0}}},  {{33, {127}}}},
        {"factor 0",       V2QElement, {{32, {64}}, {36, {126}}}, {{33, {64}}}},
        {"pair by quarters", V2QElement, {{88, {0, 0}}, {147, {0}}, {151, {8}}},   {{90, {0, 2}}}},
        {"pair by halves",   V2QElement, {{88, {0, 0}}, {147, {1}}, {151, {8}}},   {{90, {0, 4}}}},
        {"pair carries",     V2QElement, {{88, {2, 127}}, {147, {0}}, {151, {4}}}, {{90, {1, 0}}}},
        {"pair at the top",  V2QElement, {{88, {1, 126}}, {151, {127}}},           {{90, {1, 127}}}},
        {"key 1", V2QKey, {{9, {1}}, {38, {127}}}, {{8, {63, 16}}, {38, {6}}}},
        {"key 7", V2QKey, {{9, {7}}}, {{8, {0, 6}}}},
        {"key 8", V2QKey, {{9, {8}}}, {{8, {0, 8}}}},
        {"key 9", V2QKey, {{9, {9}}}, {{8, {0, 8}}}},
    });
    // clang-format on
}

// Blocks of ten parameters grow to sixteen, so parameters move and the gaps get 0 or a default. A
// type can be replaced: 0x240 turns into 0x210, and its first parameter, 30, into four times 700.
// An unknown type becomes type 0 with fixed parameters in a normal voice but keeps its number in a
// plug-in voice. The fourth block has sixteen parameters before and after. Controller sets take
// five bytes, the source first and the destination third; destination 15 becomes 24 in one rule
// and 21 in the other, where voice kind and effect types differ.
TEST(Converters, V2QEffectsAreRearrangedAndTheirControllersFollow)
{
    // clang-format off
    expectRules(v2qFile(), V7QSize, {
        {"reverb with defaults", V2QNormal, {{85, countingEffect(0x142, 10)}},
         {{103, effect(0x142, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 4, 64, 8, 64, 0})}}},
        {"known type without a row", V2QDrum, {{78, countingEffect(0x102, 10)}},
         {{94, effect(0x102, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 7, 8, 9, 10, 0})}}},
        {"moved chorus", V2QDrum, {{102, effect(0x210, {0, 24, 127, 128, 5, 6, 7, 8, 9, 10})}},
         {{130, effect(0x218, {1, 220, 7400, 7400, 5, 6, 0, 0, 0, 0, 0, 0, 7, 8, 9, 10})}}},
        {"retired chorus", V2QPlugin, {{103, effect(0x240, {30, 2, 3, 4, 5, 6, 7, 8, 9, 10})}},
         {{131, effect(0x210, {700, 700, 700, 700, 3, 4, 0, 0, 0, 0, 0, 0, 7, 8, 9, 10})}}},
        {"other retired chorus", V2QNormal, {{109, countingEffect(0x248, 10)}},
         {{139, effect(0x220, {2, 3, 2, 3, 4, 129, 129, 0, 0, 0, 0, 0, 7, 8, 9, 10})}}},
        {"variant", V2QDrum, {{127, countingEffect(0xA08, 10)}},
         {{167, effect(0xA00, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}}},
        {"unknown type", V2QNormal, {{134, countingEffect(0x7F7F, 10)}},
         {{176, effect(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 46, 64, 10, 0, 0, 0})}}},
        {"unknown type of a plug-in voice", V2QPlugin, {{128, countingEffect(0x7F7F, 10)}, {150, {0x7F}}},
         {{168, effect(0x7F7F, {0, 0, 0, 0})}, {202, Bytes(34)}}},
        {"fourth block", V2QDrum, {{149, countingEffect(0x811, 16)}},
         {{201, effect(0x811, {1, 3, 4, 5, 2, 6, 7, 8, 9, 0, 11, 12, 13, 0, 1, 0})}}},
        {"fourth block without a row", V2QPlugin, {{150, countingEffect(0xE50, 16)}},
         {{202, effect(0xE50, {8, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})}}},
        {"controllers", V2QNormal,
         {{134, {0x0F, 0x00}}, {156, {0x08, 0x11}},
          {190, {6, 1, 62, 2, 3,  4, 0, 4, 0, 0,  9, 0, 12, 0, 0,  0, 0, 15, 0, 0,  0, 0, 23, 0, 0,  0, 0, 33, 0, 0}}},
         {{244, {4, 1, 39, 2, 3, 12, 0, 9, 0, 0,  9, 0, 0, 0, 0,   0, 0, 24, 0, 0,  0, 0, 0, 0, 0,   0, 0, 40, 0, 0}}}},
        {"controllers without a row", V2QPlugin, {{150, {0x0E, 0x50}}, {184, {20, 0, 15, 0, 0, 0, 0, 63}}},
         {{236, {20, 0, 21, 0, 0, 0, 0, 0}}}},
    });
    // clang-format on
}

// The ranges are longer than for V2Q, because V6Q already has effect blocks of sixteen parameters:
// in a drum voice, bytes 36 to 218 move by 16 in one run.
TEST(Converters, V6QBytesMoveToTheirNewPlaces)
{
    const Bytes source = v6qFile();
    const Bytes target = convert(source, V7QSize);

    // The bare pairs are first voices of the banks before: 5632 + 918 * 128 = 123136, where the
    // bank of V6QNormal begins.
    expectCopies(source, target, {V6QNormal, V6QDrum, V6QPlugin, {5632, 39712}, {365536, 455008}},
                 VoiceStart);
    expectCopies(source, target, {V6QNormal},
                 {{87, 96, 71}, {99, 243, 81}, {245, 248, 227}, {274, 311, 256}});
    expectCopies(source, target, {V6QElement},
                 {{0, 2, 0},
                  {5, 16, 5},
                  {18, 32, 18},
                  {34, 37, 34},
                  {39, 58, 39},
                  {60, 88, 60},
                  {92, 148, 92},
                  {150, 153, 150}});
    expectCopies(source, target, {V6QDrum}, {{52, 234, 36}, {261, 264, 245}});
    expectCopies(source, target, {V6QKey}, {{1, 5, 1}, {10, 30, 10}, {32, 49, 32}});
    expectCopies(source, target, {V6QPlugin}, {{52, 235, 36}, {242, 245, 226}, {246, 348, 234}});
    expectCopies(source, target,
                 {{V6QNormal.source, 608 + 32 * 255},
                  {V6QDrum.source, 8832 + 32 * 31},
                  {V6QPlugin.source, 9888 + 32 * 127}},
                 {{0, 9, 0}});
}

// Many results match those for V2Q, from inputs at other offsets: wave 0, 80 again gives 0, 90.
// Effects depend on the kind of voice: 0x240 becomes 0x210 in a normal voice but stays in a
// plug-in voice, and 0xA08 becomes 0xA00 in a normal voice but stays in a drum voice. Of a
// controller set, just the source changes: 6, 1, 62 becomes 4, 1, 62, where V2Q's 62 became 39. A
// key with wave 0 gets 0 in byte 0, unless its byte 1 is 2.
TEST(Converters, V6QValuesAreTranslated)
{
    // clang-format off
    expectRules(v6qFile(), V7QSize, {
        {"what the format lacks", WholeFile, {}, {{9888 + 32 * 128, untouched(2048)}, {500064, untouched(22560)}}},
        {"start of the voice", V6QNormal, {{19, {1, 0}}, {70, {13}}}, {{19, {0, 3, 34}}, {86, {2}}, {97, {9, 0}}}},
        {"element", V6QElement,
         {{1, {0}}, {3, {0, 80}}, {17, {9}}, {33, {64}}, {37, {8, 0}}, {59, {64}}, {89, {9, 0, 0}}, {149, {1}},
          {153, {8, 127}}},
         {{3, {0, 90}}, {17, {2}}, {33, {57}}, {38, {127}}, {59, {76}}, {89, {21, 0, 4}}, {149, {1}},
          {154, {100, 0, 127, 127, 127}}}},
        {"element byte 38 stays", V6QElement, {{38, {5}}}, {{38, {5}}}},
        {"controller sources only", V6QDrum, {{244, {6, 1, 62}}}, {{260, {4, 1, 62}}}},
        {"normal effects", V6QNormal,
         {{121, countingEffect(0x240, 16)}, {158, {0x0A, 0x08}}, {192, {0x0E, 0x50, 0, 0}}},
         {{139, effect(0x210, {1, 1, 1, 1, 3, 4, 0, 0, 0, 10, 0, 0, 6, 7, 8, 9})}, {176, {0x0A, 0}},
          {210, {0x0E, 0x50, 0, 11}}}},
        {"plug-in effects", V6QPlugin, {{115, {2, 0x40}}, {186, {0x0F, 0x18}}}, {{131, {2, 0x40}}, {202, {0x0F, 0x10}}}},
        {"drum effects", V6QDrum, {{151, {0x0A, 0x08}}, {185, {0x0E, 0x50, 0, 2}}},
         {{167, {0x0A, 0x08}}, {201, {0x0E, 0x50, 0, 5}}}},
        {"key without a wave", V6QKey, {{0, {1, 0}}, {6, {0, 0, 0, 0}}}, {{0, {0}}, {6, {0, 1, 63, 16}}}},
        {"key with a wave",    V6QKey, {{0, {1, 0}}, {6, {0, 1, 0, 5}}}, {{0, {1}}, {6, {0, 5, 0, 5}}}},
        {"key with a sample",  V6QKey, {{0, {1, 2}}, {6, {0, 0}}},       {{0, {1}}, {6, {0, 0}}}},
    });
    // clang-format on
}

// Four new bytes, 0, 0, 64, 64, go in before the elements or keys, at 312 in a normal voice and
// 265 in a drum voice, and push the rest back. Arpeggio 13, 122, or 1786, stays, while 1787
// becomes 0 at byte 20; at bytes 42 and 50, a lost one becomes 127, 127. A lost wave is cleared
// together with the byte that selects its kind. Gaps are filled with zeros, among them 952 * 128 =
// 121856 bytes for the bank that V7Q has no voices for.
TEST(Converters, V7QVoicesGrowByFourBytesAndLoseWhatV9QLacks)
{
    // Noise is accepted as it is, so this conversion goes by size and does not ask for a header.
    const Bytes source = noise(V7QSize, 7);
    const Bytes target = convert(source, V9QSize);
    expectCopies(source, target, {V7QNormal, {39712, 8192}}, {{22, 41, 22}, {52, 311, 52}, {798, 951, 794}});
    expectCopies(source, target, {V7QDrum}, {{52, 264, 52}, {3879, 4137, 3875}});
    expectCopies(source, target, {V7QPlugin, {455008, 506176}}, {{52, 245, 52}, {250, 352, 246}});
    // Entries in the V9Q lists have 14 bytes: the second bank's list starts at 128 + 14 * 128 =
    // 1920, and its last name at 1920 + 14 * 127 = 3698.
    expectCopies(source, target,
                 {{39712, 128},
                  {V7QNormal.source, 3698},
                  {V7QDrum.source, 5938},
                  {455008, 5952},
                  {V7QPlugin.source, 7730}},
                 {{0, 13, 0}});

    // clang-format off
    expectRules(source, V9QSize, {
        {"gaps", WholeFile, {},
         {{0, Bytes(128)}, {3712, Bytes(1792)}, {7744, Bytes(448)}, {251904, Bytes(121856)}, {551360, Bytes(64)}}},
        {"last arpeggio", V7QPlugin, {{20, {13, 122}}, {50, {13, 122}}},
         {{20, {13, 122}}, {50, {13, 122}}, {246, {0, 0, 64, 64}}}},
        {"lost arpeggio", V7QNormal, {{20, {13, 123}}, {42, {14, 1}}, {50, {14, 1}}},
         {{20, {0, 0}}, {42, {127, 127}}, {50, {127, 127}}, {312, {0, 0, 64, 64}}}},
        {"elements", V7QNormal, {{631, {2, 9, 9, 9}}, {790, {1, 9, 9, 9}}}, {{635, {2, 9, 9, 9}}, {794, {0, 9, 0, 0}}}},
        {"keys", V7QDrum, {{266, {1}}, {271, {9, 9, 63, 17}}, {3866, {2}}, {3871, {9, 9, 63, 16}}},
         {{265, {0, 0, 64, 64}}, {270, {1}}, {275, {9, 9, 63, 17}}, {3870, {0}}, {3875, {0, 0, 0, 0}}}},
    });
    // clang-format on
}

TEST(Converters, OldVoiceFilesReachV9QThroughTheChainWhateverTheirBytes)
{
    for (Bytes file : {v2qFile(), v6qFile()}) {
        // With the top bit, most values lie outside their tables.
        for (std::size_t index = 128; index < file.size(); ++index)
            file[index] |= file[index - 1] << 7;
        Bytes v7q(V7QSize);
        ASSERT_TRUE(FindConverter(file, v7q));
        // One call through the chain has to equal the two steps made separately.
        EXPECT_TRUE(convert(file, V9QSize) == convert(v7q, V9QSize));
    }
}

TEST(Converters, N2QKeepsItsVoicesAndMostOfItsMulti)
{
    constexpr Record Multi = {V7QSize, V9QSize};
    // The voices are followed by a multi of 2048 bytes, 522624 + 2048 = 524672, and then by
    // nothing, 4 or 78 further bytes. All three sizes are accepted.
    for (const int size : {524672, 524676, 524750}) {
        const Bytes source = noise(size, 3);
        const Bytes target = convert(source, N3QSize);
        EXPECT_TRUE(slice(target, 0, V9QSize) == convert(slice(source, 0, V7QSize), V9QSize));
        // Source bytes 686 to 753 and 809 to 876 have no place in the new multi. What follows
        // moves towards the start, by 68 bytes after the first run and by 136 after the second.
        expectCopies(
            source, target, {Multi},
            {{512, 531, 512}, {609, 685, 609}, {686, 740, 754}, {741, 1668, 877}, {1669, 1728, 1805}});
    }
    // The zeros from 1729 on reach the end of the target: 1729 + 323 = 2052, four bytes more than
    // the old multi has. Arpeggios follow the same limit as in the voices.
    expectRules(noise(524672, 3), N3QSize,
                {{"corrections",
                  Multi,
                  {{532, {14, 0}}, {554, {13, 122}}, {562, {14, 0}}, {608, {0xFF}}},
                  {{0, Bytes(512)},
                   {532, {0, 0}},
                   {554, {13, 122}},
                   {562, {127, 127}},
                   {608, {0xF4}},
                   {1729, Bytes(323)}}}});
}

} // namespace
