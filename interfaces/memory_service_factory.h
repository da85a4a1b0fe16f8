#pragma once

#include "platform/com/unknown.h"

/// The one export of rq_kzq21_console: its factory, with a reference added. Each query of the factory for
/// IMemAPI makes a new service.
extern "C" VARUK_EXPORT IUnknown* MemAPI_Factory();
