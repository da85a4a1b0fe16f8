#include "platform/system/module_folder.h"

#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace {

QString findOwnFile()
{
    static const char anchor = 0;
    Dl_info info{};
    link_map* module = nullptr;
    const bool found = dladdr1(&anchor, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) != 0;
    if (found && *module->l_name)
        return QFileInfo(QFile::decodeName(module->l_name)).canonicalFilePath();
    return QFileInfo("/proc/self/exe").symLinkTarget();
}

} // namespace

QString GetModuleFileName()
{
    // Looked up once: the loader's name may be relative, and opening a document changes the current folder.
    static const QString path = findOwnFile();
    return path;
}

QString GetModuleFolder()
{
    const QString chosen = qEnvironmentVariable(InstallationVariable);
    return chosen.isEmpty() ? QFileInfo(GetModuleFileName()).path() : chosen;
}
