/*
 * Recolours widgets with palettes from one list: the widget's present palette and the wanted
 * colours are looked up together, and a palette is made only if that pair is new.
 */
#include "widgets/common/shared_palette.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

struct MadePalette {
    QPalette base;
    std::vector<RoleColour> colours;
    QPalette palette;
};

/// One for each set of colours over each palette that widgets had before: a handful.
std::vector<MadePalette> madePalettes;

bool sameColours(std::span<const RoleColour> some, std::span<const RoleColour> others)
{
    // The order counts: the same colours listed differently make another palette.
    return std::ranges::equal(some, others, [](const RoleColour& one, const RoleColour& other) {
        return one.role == other.role && one.colour == other.colour;
    });
}

/// Resolving such a palette against a parent's takes nothing from it, and so copies none of its brushes.
QPalette withEveryRoleSet(QPalette palette)
{
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourGroup = QPalette::ColorGroup(group);
            const auto colourRole = QPalette::ColorRole(role);
            const QBrush brush = palette.brush(colourGroup, colourRole);
            // Setting a brush marks its role as set, even though the brush stays the same.
            palette.setBrush(colourGroup, colourRole, brush);
        }
    }
    return palette;
}

// The reference holds only until the next palette is added, which may move the list's elements, so
// it has to be used at once.
const QPalette& sharedPalette(const QPalette& base, std::span<const RoleColour> colours)
{
    const auto same = [&](const MadePalette& made) {
        return sameColours(made.colours, colours) && made.base == base;
    };
    if (const auto made = std::ranges::find_if(madePalettes, same); made != madePalettes.end())
        return made->palette;
    QPalette palette = base;
    for (const auto& [role, colour] : colours)
        palette.setColor(role, colour);
    return madePalettes
        .emplace_back(
            MadePalette{base, std::vector(colours.begin(), colours.end()), withEveryRoleSet(palette)})
        .palette;
}

} // namespace

void setSharedColours(QWidget& widget, std::span<const RoleColour> colours)
{
    // A second call builds on the first one's palette, so its colours go over those.
    widget.setPalette(sharedPalette(widget.palette(), colours));
}
