/*
 * Reads the two handle limits from the registry once, then compares them with the counts in use on
 * each call.
 */
#include "hostbridge/ui/handle_quota.h"

#include "platform/system/system_registry.h"
#include "platform/utilities/gui_resources.h"

namespace {

constexpr char QuotaKey[] = R"(Software\Windows NT\CurrentVersion\Windows)";
constexpr std::uint32_t DefaultQuota = 5000;
constexpr std::uint32_t GdiMargin = 2500;
constexpr std::uint32_t UserMargin = 1000;

std::uint32_t readQuota(const QString& name)
{
    bool isNumber = false;
    const std::uint32_t quota = Registry(RegistryRoot::LocalMachine).value(QuotaKey, name).toUInt(&isNumber);
    return isNumber ? quota : DefaultQuota;
}

} // namespace

HandleQuota::HandleQuota()
    : m_gdiQuota(readQuota("GDIProcessHandleQuota"))
    , m_userQuota(readQuota("USERProcessHandleQuota"))
{
}

bool HandleQuota::allowsAnotherWindow() const
{
    // With a quota of 5000, 2499 GDI objects still pass (4999 < 5000) and 2500 do not; both kinds
    // of handle must pass.
    return GetGuiResources(GuiResource::GdiObjects) + GdiMargin < m_gdiQuota
           && GetGuiResources(GuiResource::UserObjects) + UserMargin < m_userQuota;
}
