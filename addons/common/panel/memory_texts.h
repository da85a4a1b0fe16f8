#pragma once

#include "platform/memapi/mem_proxy.h"

/// A text of the memory for the parameter at `address`; `kind` is a TextKind.
QString memoryText(IMemAPI& memory, const NAMED_ADRS_ITEM& address, int kind, int value = 0);

/// The text for the value that the proxy's parameter has now. Empty while the proxy is not bound.
QString currentText(const TMemProxy& proxy, int kind);

/// The number of values that the proxy's parameter can take, less one.
int valueSpan(TMemProxy& proxy);

/// Gives every bound pop-up and pull-down menu under `root` the texts of its parameter's values, now and
/// whenever the parameter is refreshed. Nothing is written to the memory.
void fillLists(const QWidget& root);
