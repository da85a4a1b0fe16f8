#pragma once

#include "platform/system/export.h"

#include <functional>

class QObject;

/// The one way for work to reach the GUI thread. Runs `call` there later, in posting order, unless `context`
/// has been destroyed by then. May be called from any thread, the GUI thread too, while `context` lives; it
/// never waits. A null context never expires.
VARUK_EXPORT void postToGuiThread(QObject* context, std::function<void()> call);

/// Runs `call` at once on the GUI thread, and posts it from any other.
VARUK_EXPORT void runOnGuiThread(QObject* context, std::function<void()> call);

/// Hands an object that was just made, with its children and timers, to the GUI thread.
VARUK_EXPORT void moveToGuiThread(QObject& object);

/// Frees the waiting calls whose context is gone. Due before the library that holds their code is unloaded.
VARUK_EXPORT void dropOrphanedGuiCalls();
