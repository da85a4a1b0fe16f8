/*
 * Describes two commands for each part and builds the window that either one opens. describe fills
 * in a command's menu entry, flags and editor, and createEditor makes the scrolling window with
 * its panel; both reduce the command index to a part number with partNumberOf.
 */
#include "addons/common/add_on_base.h"
#include "addons/common/panel/panel_window.h"
#include "addons/partdetail/part_detail.h"
#include "interfaces/editor_windows.h"

namespace {

constexpr int CommandCount = 2 * PartCount;

// Folds the second half of the commands onto the first: 16 stays 16, 17 becomes 1 and 32 becomes
// 16.
int partNumberOf(int index)
{
    return index > PartCount ? index - PartCount : index;
}

/// Commands 1 to 16 open a part's window. Commands 17 to 32, for the front panel, open the same windows
/// after closing the others.
class PartDetailAddOn final : public AddOn {
public:
    PartDetailAddOn()
        : AddOn(WindowGuid::PartDetail, CommandCount)
    {
    }

private:
    bool describe(int index, COMMAND_DESC& record) const override
    {
        if (index < 1 || index > CommandCount)
            return false;
        const QString number = QString::number(partNumberOf(index));
        record.caption = translated("Part Detail ") + number;
        record.flags |= CommandFlag::KeepOnClose;
        if (index <= PartCount) {
            const QStringList path{translated("&Windows"), translated("Part Detail "),
                                   translated("Part ") + number};
            record.menuPath = path.join(MenuPathSeparator);
            record.menuSortKey = 100;
            record.itemSortKey = index + 3;
        } else {
            record.menuSortKey = record.itemSortKey = 0;
            record.flags |= CommandFlag::CloseSiblings;
            // Points to the window of the ordinary command, so command 20 shares the editor of
            // command 4.
            record.editorIndex = partNumberOf(index);
        }
        return true;
    }

    QWidget* createEditor(int index) override
    {
        auto* window = new TVarukScrollView("PartDetail");
        auto* panel = new PartDetailIEditorExtensions(this, services(), window->viewport());
        window->setPanel(panel);
        window->setWindowTitle(translated("Part Detail ") + QString::number(partNumberOf(index)));
        // Commands count parts from 1, the panel from 0.
        panel->setLayerNumber(partNumberOf(index) - 1);
        return window;
    }
};

} // namespace

IGenericEditorPluginInterface* varuk_kzq_factory()
{
    // Yields null instead of throwing if there is no memory for the object.
    return new (std::nothrow) PartDetailAddOn;
}
