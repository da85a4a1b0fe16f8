/*
 * Turns the libraries of a folder into add-on objects and fetches their command records. A library
 * counts as an add-on if it exports the factory function and that returns an object.
 */
#include "hostbridge/add_ons.h"

#include "platform/utilities/utilities.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

bool isLibrary(const QString& path)
{
    return path.endsWith(".dll", Qt::CaseInsensitive) || path.endsWith(".so", Qt::CaseInsensitive);
}

/// An add-on's library stays mapped after its object is released: the toolkit's timers and font and picture
/// caches go on pointing into its code and constant texts.
ComPtr<IGenericEditorPluginInterface> loadAddOn(const QString& path)
{
    QLibrary library(path);
    // Resolving loads the library first; a failure there and a missing symbol both give null, and
    // so no add-on.
    const auto factory = reinterpret_cast<decltype(&varuk_kzq_factory)>(library.resolve(AddOnFactoryName));
    auto addOn = ComPtr<IGenericEditorPluginInterface>::adopt(factory ? factory() : nullptr);
    if (!addOn)
        library.unload();
    return addOn;
}

} // namespace

std::vector<TAddOnDescriptor> discoverAddOns(const QString& folder)
{
    QStringList paths;
    NS_Utilities::enumDirectory(QDir(folder, {}, QDir::Name | QDir::IgnoreCase), paths, true);

    std::vector<TAddOnDescriptor> addOns;
    for (const QString& path : paths) {
        if (!isLibrary(path))
            continue;
        // The folder kept is the library's own, which need not be the one searched.
        if (auto addOn = loadAddOn(path))
            addOns.push_back({QUuid(), std::move(addOn), QFileInfo(path).dir()});
    }
    return addOns;
}

CommandRecord describeCommand(IGenericEditorPluginInterface& addOn, int index, Description kind)
{
    COMMAND_DESC* record = kind == Description::Extended ? addOn.GetCommandDescriptionEx(index, nullptr)
                                                         : addOn.GetCommandDescription(index, nullptr);
    // The deleter keeps the add-on's bare address, so a record must go before its add-on does. A
    // null record is never handed back.
    return {record, {&addOn}};
}
