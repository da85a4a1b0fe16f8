#pragma once

class QObject;
class StdIMemAPI;
class TMemProxy;

// For the GUI thread. No lock is held while a proxy runs.

/// Binds the proxy to the address that its name has for this index.
void bindProxy(StdIMemAPI& service, TMemProxy& proxy, int index);

/// Binds every proxy under `root` in silence, then has each show and signal its value once.
void bindWidgetTree(StdIMemAPI& service, QObject& root, int index);
