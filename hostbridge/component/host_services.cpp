#include "hostbridge/component/host_services.h"

#include "hostbridge/component/component.h"
#include "hostbridge/identity.h"
#include "hostbridge/ui/user_interface_server.h"
#include "platform/appserver/gui_thread.h"
#include "platform/memapi/mem_api.h"
#include "platform/system/files.h"
#include "platform/system/module_folder.h"
#include "platform/utilities/utilities.h"

#include <QUrl>

namespace {

void storeTextIfWanted(OLECHAR** out, const QString& text)
{
    if (out)
        *out = CreateOLEString(text);
}

QString installedFileUrl(const QString& name)
{
    return QUrl::fromLocalFile(matchPathCase(GetModuleFolder() + '/' + name)).toString(QUrl::FullyEncoded);
}

} // namespace

CompISpecifyPropertyPages::CompISpecifyPropertyPages(CompIVDInitialise& owner)
    : ComObject(owner.unknown())
{
}

HRESULT CompISpecifyPropertyPages::GetPages(CAUUID* pages)
{
    GUID* ids = pages ? allocateTaskArray<GUID>(1) : nullptr;
    if (!ids)
        return E_OUTOFMEMORY;
    ids[0] = PageClassId;
    *pages = {1, ids};
    return S_OK;
}

CompIVDServices::CompIVDServices(CompIVDInitialise& owner)
    : ComObject(owner.unknown())
    , m_owner(owner)
{
}

HRESULT CompIVDServices::BeginRecall(bool upload, IRecallProgressSink* sink, std::uint32_t features)
{
    IMemAPI* memory = m_owner.memory();
    return memory ? memory->MAPI_startRecall(0, upload, features, sink, 0) : E_UNEXPECTED;
}

HRESULT CompIVDServices::FormatNumber(std::int32_t number, OLECHAR** text)
{
    storeTextIfWanted(text, QString::number(number));
    return text ? S_OK : E_UNEXPECTED;
}

HRESULT CompIVDServices::CancelRecall()
{
    if (IMemAPI* memory = m_owner.memory())
        memory->MAPI_cancelRecall();
    return E_ABORT;
}

HRESULT CompIVDServices::GetStatusImages(OLECHAR** offUrl, OLECHAR** onUrl)
{
    storeTextIfWanted(offUrl, installedFileUrl("image_off.png"));
    storeTextIfWanted(onUrl, installedFileUrl("image_on.png"));
    return S_OK;
}

HRESULT CompIVDServices::GetRecallFeatures(int* preselected, OLECHAR** names, int* reserved, int* offline,
                                           int* options)
{
    IMemAPI* memory = m_owner.memory();
    if (memory) {
        const HRESULT result = memory->MAPI_recallFeatureList(preselected, names, reserved, offline, options);
        if (SUCCEEDED(result))
            return result;
    }
    storeIfWanted(preselected, 1);
    storeTextIfWanted(names, "All;Current");
    storeIfWanted(reserved, 0);
    storeIfWanted(offline, memory && !memory->MAPI_online());
    storeIfWanted(options, 0);
    return S_OK;
}

CompIVDNotificationSink::CompIVDNotificationSink(CompIVDInitialise& owner)
    : ComObject(owner.unknown())
    , m_owner(owner)
{
}

HRESULT CompIVDNotificationSink::Notify(const GUID* id)
{
    if (!id)
        return S_FALSE;
    if (*id != HostNotification::PortsChanged) {
        IMemAPI* memory = m_owner.memory();
        return memory ? memory->MAPI_hostNotify(id) : S_FALSE;
    }
    if (NS_Utilities::mainThreadRunning())
        return m_owner.reconnectPorts() ? S_OK : S_FALSE;
    postToGuiThread(m_owner.server(), [this] { m_owner.reconnectPorts(); });
    return S_FALSE;
}
