/*
 * Reads a board's voice names from a template into maps by MSB and LSB. readBoardVoices() takes an
 * MSB and a section name from each line of "qvn_list", and readSection() follows that section
 * down, through Ranges sections to the Names sections whose lines readName() stores. All of this
 * draws on one MemoryBudget.
 */
#include "model/boards/board_voices.h"

#include "model/templates/memory_budget.h"
#include "model/templates/template_section.h"

namespace {

constexpr int ProgramCount = 128;
/// Sections that name each other in a circle end here.
constexpr int DeepestNesting = 32;

enum class SectionType : int { Ranges = 0, Names = 2 };

struct ProgramRange {
    int first = 0;
    int last = ProgramCount - 1;

    bool holds(int program) const { return program >= first && program <= last; }
};

void readName(Tokens line, ProgramRange range, PLUG_VOICE_MSB& banks, MemoryBudget& budget)
{
    const int program = line.integer();
    const auto [bank, isNew] = banks.try_emplace(line.integer(), ProgramCount, QStringLiteral("Silence"));
    if (isNew)
        budget.spend(ProgramCount, sizeof(QString));
    // The range comes from the template and may exceed the array, so the program is also held to 0
    // to 127: with a range of 0 to 200, program 150 passes the first test and fails the second.
    if (range.holds(program) && ProgramRange().holds(program))
        bank->second.SetAt(program, line.GetNextTokenString());
}

void readSection(const TemplateSection& section, ProgramRange range, int depth, PLUG_VOICE_MSB& banks,
                 MemoryBudget& budget)
{
    const auto type = static_cast<SectionType>(section.integer("type"));
    requireInTemplate(type == SectionType::Ranges || type == SectionType::Names,
                      "unknown type of voice section");
    requireInTemplate(depth < DeepestNesting, "a voice section leads back to itself");
    budget.spend(section.count(), sizeof(Tokens));

    for (Tokens line : section.lines()) {
        if (type == SectionType::Names) {
            readName(line, range, banks, budget);
        } else {
            // Braces evaluate left to right, so the line's first number is `first`. The inner
            // range replaces the outer one rather than narrowing it.
            const ProgramRange inner{line.integer(), line.integer()};
            readSection(TemplateSection(section.reader(), line.text()), inner, depth + 1, banks, budget);
        }
    }
}

} // namespace

BoardVoices readBoardVoices(const QString& voiceFilePath)
{
    const CIniFileJob file(voiceFilePath);
    MemoryBudget budget;
    BoardVoices voices;
    for (Tokens line : TemplateSection(file, "qvn_list").lines()) {
        PLUG_VOICE_MSB& banks = voices[line.integer()];
        readSection(TemplateSection(file, line.text()), {}, 0, banks, budget);
    }
    return voices;
}
