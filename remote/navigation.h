#pragma once

#include "remote/description/description.h"

class SurfaceDisplay;
class SurfaceKeys;
struct SurfaceContext;

/// Which window the front panel shows, and the three ways to another: jumps, paging, and the choice of a
/// channel. Every move is announced to the editor.
class SurfaceNavigation {
public:
    SurfaceNavigation(const SurfaceContext& context, SurfaceKeys& keys, SurfaceDisplay& display);

    /// Null while the route leads to none.
    const WINDOW_INFO* window() const { return GetWindowOfRoute(m_route); }
    void ResetRoute();
    void RedrawWindow();
    void SendEnterMsgs(const WINDOW_INFO* window);

    void KeyOnJump(int key);
    /// -1 is left, +1 right. Past the end of a group of pages it goes on in the next, and round.
    void StepPage(int direction);
    /// Moves to the tree that serves the channel in the present state of the mode key.
    void ChangeLcdPage(int channel);

private:
    std::size_t GetRouteDepth() const { return m_route.size(); }
    const TOP_WINDOW_TREE* treeOf(const Route& route) const;
    const windowTreeStruct* nodeOf(const Route& route) const;
    const WINDOW_INFO* GetWindowOfRoute(const Route& route) const;
    /// -1 where the route names no node.
    int GetChildCountOfRoute(const Route& route) const;
    std::optional<int> GetDispShiftNumOfRoute(const Route& route) const;

    Route neighbourPage(int direction) const;
    bool serves(const TOP_WINDOW_TREE& tree, int channel) const;
    void jump(const TOP_WINDOW_TREE& from, const Route& target);
    void rememberRoute(const TOP_WINDOW_TREE& tree);
    void SendLeaveMsgs(const WINDOW_INFO* window);
    void enterWindow(const TOP_WINDOW_TREE* from);
    void SetCurrentDisp(const TOP_WINDOW_TREE* from) const;

    const SurfaceContext& m_context;
    SurfaceKeys& m_keys;
    SurfaceDisplay& m_display;
    Route m_route;
    /// Where each group of trees was left.
    std::vector<Route> m_groupRoutes;
};
