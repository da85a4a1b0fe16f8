/*
 * Keeps one atomic counter for each kind, which starts at zero and holds whatever was last set, so
 * threads can read and set it without a lock.
 */
#include "platform/utilities/gui_resources.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t>& countOf(GuiResource kind)
{
    static std::atomic<std::uint32_t> gdiObjects;
    static std::atomic<std::uint32_t> userObjects;
    return kind == GuiResource::GdiObjects ? gdiObjects : userObjects;
}

} // namespace

std::uint32_t GetGuiResources(GuiResource kind)
{
    return countOf(kind);
}

void setGuiResources(GuiResource kind, std::uint32_t count)
{
    countOf(kind) = count;
}
