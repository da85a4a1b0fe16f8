/*
 * Keeps the current position as a route: its first level picks a tree, and the further ones pick
 * children down to a window. Jumps, paging and channel choice each send the old window's leave
 * messages while m_route still leads to it, then change the route, draw the new window and tell
 * the editor. Each group of trees has a remembered route, which is stored before a jump or a
 * channel choice and used again when a channel leads back to the group.
 */
#include "remote/navigation.h"

#include "remote/display.h"
#include "remote/keys.h"
#include "remote/surface_context.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(surfaceLog, "varuk.surface", QtWarningMsg)

constexpr int None = -1;

Route withoutLastLevel(Route route)
{
    // The route must not be empty.
    route.pop_back();
    return route;
}

Route cutTo(Route route, std::size_t depth)
{
    // This shortens a route but never extends it.
    route.resize(std::min(route.size(), depth));
    return route;
}

/// The first leaf on the way counts, even if the route goes on.
std::optional<int> WalkWindowTree(const windowTreeStruct& node, std::span<const int> levels)
{
    if (node.window || levels.empty())
        return node.window;
    const windowTreeStruct* child = elementAt(node.children, levels.front());
    return child ? WalkWindowTree(*child, levels.subspan(1)) : std::nullopt;
}

} // namespace

SurfaceNavigation::SurfaceNavigation(const SurfaceContext& context, SurfaceKeys& keys,
                                     SurfaceDisplay& display)
    : m_context(context)
    , m_keys(keys)
    , m_display(display)
    , m_groupRoutes(context.description.formats.size(), Route(DeepestRoute))
{
}

const TOP_WINDOW_TREE* SurfaceNavigation::treeOf(const Route& route) const
{
    return route.empty() ? nullptr : elementAt(m_context.description.trees, route.front());
}

const windowTreeStruct* SurfaceNavigation::nodeOf(const Route& route) const
{
    const TOP_WINDOW_TREE* tree = treeOf(route);
    const windowTreeStruct* node = tree ? &tree->root : nullptr;
    // Level 0 has already chosen the tree, so the walk through the children begins at 1.
    for (std::size_t level = 1; node && level < route.size(); ++level)
        node = elementAt(node->children, route[level]);
    return node;
}

const WINDOW_INFO* SurfaceNavigation::GetWindowOfRoute(const Route& route) const
{
    const TOP_WINDOW_TREE* tree = treeOf(route);
    // The tree is tested first because an empty route has none, and subspan(1) needs at least one
    // level.
    const auto window = tree ? WalkWindowTree(tree->root, std::span(route).subspan(1)) : std::nullopt;
    return window ? elementAt(m_context.description.windows, *window) : nullptr;
}

int SurfaceNavigation::GetChildCountOfRoute(const Route& route) const
{
    const windowTreeStruct* node = nodeOf(route);
    // A leaf also answers -1, so that it is not mistaken for a node with pages.
    return node && !node->window ? static_cast<int>(node->children.size()) : None;
}

std::optional<int> SurfaceNavigation::GetDispShiftNumOfRoute(const Route& route) const
{
    const windowTreeStruct* node = nodeOf(route);
    return node ? node->dispShiftNum : std::nullopt;
}

void SurfaceNavigation::ResetRoute()
{
    // Sets the route and nothing else: drawing, messages and the editor are left to the caller.
    m_route = m_context.description.initialRoute;
}

void SurfaceNavigation::RedrawWindow()
{
    m_display.DrawWindow(window());
}

void SurfaceNavigation::SendEnterMsgs(const WINDOW_INFO* window)
{
    if (window)
        m_keys.SendInitItems(window->enterMessages);
}

void SurfaceNavigation::SendLeaveMsgs(const WINDOW_INFO* window)
{
    if (window)
        m_keys.SendInitItems(window->leaveMessages);
}

void SurfaceNavigation::rememberRoute(const TOP_WINDOW_TREE& tree)
{
    if (Route* remembered = elementAt(m_groupRoutes, tree.group))
        *remembered = m_route;
}

void SurfaceNavigation::enterWindow(const TOP_WINDOW_TREE* from)
{
    const WINDOW_INFO* entered = window();
    // If the new route leads to no window, the panel and the editor are left as they are, though
    // the route has already changed.
    if (!entered)
        return;
    SendEnterMsgs(entered);
    m_display.DrawWindow(entered);
    SetCurrentDisp(from);
}

/// The editor closes the window of the tree `from`, unless the "all" key is held.
void SurfaceNavigation::SetCurrentDisp(const TOP_WINDOW_TREE* from) const
{
    const TOP_WINDOW_TREE* tree = treeOf(m_route);
    const int selector = tree ? tree->selector : 0;
    const int page = copyOfElement(m_route, 1).value_or(None);
    if (from && from->selector != selector && !m_keys.isHeld(KeyFunction::All)) {
        m_context.openGuiWindow(selector, page, from->selector);
        qCDebug(surfaceLog, "SetCurrentDisp: %d %d (%d)\n", selector, page, from->selector);
    } else {
        m_context.openGuiWindow(selector, page, None);
        qCDebug(surfaceLog, "SetCurrentDisp: %d %d\n", selector, page);
    }
}

void SurfaceNavigation::KeyOnJump(int key)
{
    // Read once before the loop, because a jump can switch the mode light. Otherwise an entry for
    // the other state could match during the same press.
    const int modeKey = !m_keys.IsModeKeyUnlit();
    for (const KEY_ON_JUMP_INFO& entry : m_context.description.jumps) {
        const bool applies = entry.key == key && (entry.modeKey == Any || entry.modeKey == modeKey)
                             && (entry.heldKey == Any || m_keys.isPressed(entry.heldKey));
        // The tree is looked up again for every entry, since several entries may apply to one key
        // and each jump starts from where the one before it ended.
        if (const TOP_WINDOW_TREE* from = treeOf(m_route); applies && from)
            jump(*from, entry.route);
    }
}

void SurfaceNavigation::jump(const TOP_WINDOW_TREE& from, const Route& target)
{
    rememberRoute(from);
    SendLeaveMsgs(window());
    SendEnterMsgs(GetWindowOfRoute(target));
    m_display.DrawWindow(GetWindowOfRoute(target));
    // The messages and the drawing use the whole target, but the stored route gets no deeper than
    // the present one: at depth 3, a target of four levels loses its last. A shorter target makes
    // the route shorter.
    m_route = cutTo(target, GetRouteDepth());
    SetCurrentDisp(&from);
    if (const TOP_WINDOW_TREE* tree = treeOf(m_route))
        m_keys.SetKeyLight(KeyFunction::Mode, tree->modeKey != 0);
}

void SurfaceNavigation::StepPage(int direction)
{
    if (GetRouteDepth() < 2)
        return;
    SendLeaveMsgs(window());
    // Must follow the leave messages, as window() reads m_route.
    m_route = neighbourPage(direction);
    enterWindow(nullptr);
}

Route SurfaceNavigation::neighbourPage(int direction) const
{
    const bool right = direction > 0;
    Route route = withoutLastLevel(m_route);
    const int page = m_route.back();
    // With the shift key held, paging goes to the page that the group names as its stop. Without
    // the key, or without a stop in the group, it moves by single pages.
    const auto stop = m_keys.isHeld(KeyFunction::PageShift) ? GetDispShiftNumOfRoute(route) : std::nullopt;

    // With stop 4, a step right from page 1 lands on 4. From page 4 or 5 the stop is no longer
    // ahead, so the step goes on to the next group.
    if (stop && (right ? page < *stop : page > *stop)) {
        route.push_back(*stop);
    } else if (!stop && (right ? page < GetChildCountOfRoute(route) - 1 : page > 0)) {
        route.push_back(page + direction);
    } else {
        // The group is the level above the page. With three groups, right from the last page of
        // group 2 leads to page 0 of group 0, and left from there leads back to the last page of
        // group 2.
        const int lastGroup = GetChildCountOfRoute(withoutLastLevel(route)) - 1;
        int& group = route.back();
        if (right)
            group = group < lastGroup ? group + 1 : 0;
        else
            group = group > 0 ? group - 1 : lastGroup;
        // Counted after the group has changed, because the route now names the new group, which
        // may have another number of pages.
        const int nearestPage = right ? 0 : GetChildCountOfRoute(route) - 1;
        route.push_back(stop ? GetDispShiftNumOfRoute(route).value_or(nearestPage) : nearestPage);
    }
    return route;
}

bool SurfaceNavigation::serves(const TOP_WINDOW_TREE& tree, int channel) const
{
    if (tree.modeKey != int{!m_keys.IsModeKeyUnlit()})
        return false;
    if (tree.bank == Any)
        return tree.strip == Any || (tree.strip == StripCount && channel == m_context.masterChannel());
    // With eight strips to a bank, strip 3 of bank 2 serves channel 3 + 8 * 2 = 19. The 64-bit
    // product cannot overflow, whatever the description holds.
    return tree.bank >= 0 && tree.strip + std::int64_t{StripCount} * tree.bank == channel;
}

void SurfaceNavigation::ChangeLcdPage(int channel)
{
    const auto& trees = m_context.description.trees;
    // The first tree that serves the channel wins, so their order in the description decides.
    const auto chosen = std::ranges::find_if(trees, [&](const auto& tree) { return serves(tree, channel); });
    const TOP_WINDOW_TREE* from = treeOf(m_route);
    if (chosen == trees.end() || !from)
        return;
    if (!hasElement(trees, from->selector)) {
        ResetRoute();
        return;
    }

    // Stored before the chosen group's route is read. If both trees are in the same group, the
    // route read back is the present one, and the page stays the same while the tree changes.
    rememberRoute(*from);
    SendLeaveMsgs(window());
    if (const Route* remembered = elementAt(m_groupRoutes, chosen->group))
        m_route = cutTo(*remembered, GetRouteDepth());
    // The remembered route may come from another tree of the group, so its first level is replaced
    // by the chosen tree.
    m_route.front() = static_cast<int>(chosen - trees.begin());
    enterWindow(from);
}
