#pragma once

#include "platform/system/export.h"

/// Constructing one makes a library that uses no control still load the controls library.
class VARUK_EXPORT CDummy {
public:
    CDummy();

private:
    [[maybe_unused]] int m_value;
};
