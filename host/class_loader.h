#pragma once

#include "platform/com/com_ptr.h"

#include <QString>

#include <stdexcept>

/// Why the editor cannot be started, in words for the user.
class HostError : public std::runtime_error {
public:
    explicit HostError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

/// The class of the editor that is installed beside the host. It is registered first if the registry does not
/// know it, or knows it in another place. Throws HostError.
GUID findEditorClass();

/// Makes an object of a registered class. Its library stays loaded, since it counts as in use for as long as
/// the application object lives. Throws HostError.
void* createInstance(const GUID& classId, const GUID& iid);

template <class Interface>
ComPtr<Interface> createInstance(const GUID& classId)
{
    return ComPtr<Interface>::adopt(static_cast<Interface*>(createInstance(classId, Interface::Iid)));
}
