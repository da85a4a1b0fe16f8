/*
 * Runs the add-on base class and the scrolling panel window directly, without a host program. A
 * minimal add-on wraps a plain dialog, and the tests follow it from creation through the lookup of
 * its extensions to its run. The window tests put real buttons in a panel, send keys and closes,
 * and look at where the focus or the window ends up.
 */
#include "addons/common/add_on_base.h"
#include "addons/common/dialog_extensions.h"
#include "addons/common/panel/panel_window.h"
#include "tests/support/waiting.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Here memAPI() gives null, so a pointer recorded by execute() must come from an override in the
// wrapper class.
class Form : public QDialog {
public:
    using QDialog::QDialog;

    virtual IMemAPI* memAPI() const { return nullptr; }
    void execute() { memoryWhileRunning = memAPI(); }

    IMemAPI* memoryWhileRunning = nullptr;
};

class OneDialog : public AddOn {
public:
    OneDialog()
        : AddOn(QUuid::createUuid(), 1)
    {
    }

private:
    bool describe(int index, COMMAND_DESC&) const override { return index == 1; }
    QWidget* createEditor(int) override
    {
        return new DialogsIEditorExtensions<Form>(this, services(), nullptr, "Box");
    }
};

TEST(AddOnFramework, AFormBecomesAModalEditorOfItsOwnAddOnOnly)
{
    OneDialog addOn;
    OneDialog another;
    // Starts at 1, so that the 0 expected below proves that CreateEditor wrote to it.
    int reserved = 1;
    const std::unique_ptr<QWidget> dialog(addOn.CreateEditor(1, &reserved));
    EXPECT_EQ(reserved, 0);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->objectName(), "Box");

    QWidget stranger;
    EXPECT_FALSE(addOn.GetEditorExtensions(&stranger, nullptr));
    EXPECT_FALSE(addOn.GetEditorExtensions(nullptr, nullptr));
    // The same class but another object, so the lookup must tell instances apart, not types.
    EXPECT_FALSE(another.GetEditorExtensions(dialog.get(), nullptr));
    IEditorExtensions* extensions = addOn.GetEditorExtensions(dialog.get(), nullptr);
    ASSERT_TRUE(extensions);
    EXPECT_EQ(extensions->EX_getAddOn(nullptr), E_FAIL);

    // Only handed on, never called.
    auto* memory = reinterpret_cast<IMemAPI*>(&stranger);
    extensions->EX_setMemAPI(memory);
    EXPECT_EQ(extensions->EX_execute(), S_OK);
    EXPECT_EQ(static_cast<Form&>(*dialog).memoryWhileRunning, memory);
}

TEST(AddOnFramework, RefusesUnknownCommandsAndNullRecords)
{
    OneDialog addOn;
    // Starts as the opposite of the expected result; the E_FAIL left here serves the S_OK check
    // below in the same way.
    HRESULT status = S_OK;
    EXPECT_FALSE(addOn.GetCommandDescriptionEx(2, &status));
    EXPECT_EQ(status, E_FAIL);
    EXPECT_EQ(addOn.FreeCommandDescription(addOn.GetCommandDescription(1, &status)), S_OK);
    EXPECT_EQ(status, S_OK);
    EXPECT_EQ(addOn.FreeCommandDescription(nullptr), E_FAIL);
}

TEST(PanelWindow, TabCyclesThroughThePanelsUsableControlsOnly)
{
    // Declared before its stack children, which therefore go first and leave it nothing to delete.
    QWidget page;
    QPushButton outside(&page);
    auto* panel = new QWidget;
    panel->setFixedSize(100, 100);
    QPushButton* buttons[5];
    for (QPushButton*& button : buttons)
        button = new QPushButton(panel);
    buttons[1]->hide();
    buttons[2]->setEnabled(false);
    buttons[4]->setFocusPolicy(Qt::ClickFocus);
    TVarukScrollView window;
    window.setPanel(panel);
    window.setParent(&page);
    page.show();
    buttons[0]->setFocus();

    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        // Buttons 0 and 3 are the two stops left, so from 0 either key goes to 3 and then wraps to
        // 0, past the button outside.
        for (const int expected : {3, 0}) {
            QTest::keyClick(page.focusWidget(), key);
            EXPECT_EQ(page.focusWidget(), buttons[expected]);
        }
    }
}

TEST(PanelWindow, OneThatIsNotClosableIsOnlyHiddenUnlessDeletionIsAskedFor)
{
    const QPointer window(new TVarukScrollView);
    window->setClosable(false);
    window->show();
    EXPECT_TRUE(window->close(false));
    // A deletion left to the event loop gets its chance here, before the pointer is checked.
    deliverEvents();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isHidden());

    EXPECT_TRUE(window->close(true));
    deliverEvents();
    EXPECT_FALSE(window);
}

} // namespace
