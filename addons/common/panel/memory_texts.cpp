/*
 * Fetches the texts that the memory has for parameter values and fills selectors with them. All
 * queries go through memoryText; currentText adds the present value, and valueList runs through
 * the whole range. fillLists applies that to the bound pop-ups and menus of a widget tree, and
 * leaves a notifier on each that builds its list again.
 */
#include "addons/common/panel/memory_texts.h"

#include "platform/memapi/simple_notifier.h"
#include "widgets/popup.h"
#include "widgets/pull_down_menu.h"

namespace {

std::pair<int, int> valueRange(TMemProxy& proxy)
{
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    bool valid = false;
    proxy.getInformation(value, minimum, maximum, valid);
    return {minimum, maximum};
}

// With a range of 0 to 2 and the texts "Off", "" and "A;B", the list is "Off;1;A,B;".
QString valueList(TMemProxy& proxy)
{
    QString list;
    const auto [minimum, maximum] = valueRange(proxy);
    for (int value = minimum; value <= maximum; ++value) {
        // An entry's position is its value, so none may vanish or fall in two.
        QString text = memoryText(*proxy.memAPI(), proxy.address(), TextKind::Value, value).replace(';', ',');
        list += (text.isEmpty() ? QString::number(value) : text) + ';';
    }
    return list;
}

// The setter is a parameter because the two selector classes name theirs differently; Selector is
// deduced from it.
template <class Selector>
void keepFilled(const QWidget& root, void (Selector::*setList)(const QString&))
{
    for (Selector* selector : root.findChildren<Selector*>()) {
        if (!selector->memAPIReady())
            continue;
        const auto fill = [selector, setList] {
            (selector->*setList)(valueList(*selector));
            // Comes after the new list, so that the selector is refreshed with the entries it now
            // has.
            selector->refresh();
        };
        fill();
        CSimpleNotifier::Create(*selector->memAPI(), selector, selector->namedAddress(),
                                selector->address().middle, fill,
                                selector->template findChild<CSimpleNotifier*>())
            ->setAlwaysUpdate(true);
    }
}

} // namespace

// The value is passed in, not read, so texts can be had for values that the parameter does not
// hold at present.
QString memoryText(IMemAPI& memory, const NAMED_ADRS_ITEM& address, int kind, int value)
{
    QString text;
    memory.MAPI_valueText(address.middle, kind, &text, nullptr, value, 0, address.high, address.low);
    return text;
}

QString currentText(const TMemProxy& proxy, int kind)
{
    return proxy.memAPIReady() ? memoryText(*proxy.memAPI(), proxy.address(), kind, proxy.memoryValue())
                               : QString();
}

int valueSpan(TMemProxy& proxy)
{
    const auto [minimum, maximum] = valueRange(proxy);
    return maximum - minimum;
}

void fillLists(const QWidget& root)
{
    keepFilled(root, &CPullDownMenu::setMenuItemList);
    keepFilled(root, &CPopup::setLabels);
}
