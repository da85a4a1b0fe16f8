#pragma once

#include <QtGlobal>

/// How much a test of endurance does: a few seconds' worth, or with VARUK_SOAK=1 many minutes'. The long
/// forms outlast CTest's limit, so run them as build/<preset>/bin/system_tests.
template <class Amount>
Amount soakAmount(Amount shortForm, Amount longForm)
{
    return qEnvironmentVariableIntValue("VARUK_SOAK") != 0 ? longForm : shortForm;
}
