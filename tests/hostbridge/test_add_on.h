#pragma once

#include "interfaces/add_on_interface.h"

#include <atomic>

inline constexpr QUuid TestAddOnGuid{0x7e57add0, 0x0001, 0x4000, 0x80, 1, 2, 3, 4, 5, 6, 7};

/// The commands of the test add-on.
namespace TestCommand {
/// A scroll area of fixed size that opens at start and is kept when closed.
inline constexpr int Main = 1;
/// Resizable, deleted when closed, and with private data.
inline constexpr int Notes = 2;
/// A new window each time.
inline constexpr int Scratch = 3;
inline constexpr int Run = 4;
/// Runs a modal message box that lives on the stack.
inline constexpr int Ask = 5;
/// Notes, after the other windows are closed.
inline constexpr int NotesAlone = 6;
/// Like Run, but handed to a caller that wants it.
inline constexpr int Lend = 7;
/// A child of the page's window, opened with the menus.
inline constexpr int Toolbar = 8;
/// A tool window.
inline constexpr int Palette = 9;
} // namespace TestCommand

/// An editor's property "openedIndex" is its command's index, plus this if the extended record was used.
inline constexpr int ExtendedIndexOffset = 100;

/// What the host bridge has done with the add-on.
struct TestAddOnLog {
    std::atomic<IMemAPI*> memory = nullptr;
    std::atomic<IClientServices*> services = nullptr;
    std::atomic<int> initialisations = 0;
    std::atomic<int> liveAddOns = 0;
    std::atomic<int> liveRecords = 0;
    std::atomic<int> liveEditors = 0;
    std::atomic<int> executions = 0;
    std::atomic<int> reopenings = 0;
    std::atomic<int> removals = 0;
};

/// Starts afresh whenever an add-on is made while none is alive.
VARUK_EXPORT TestAddOnLog& testAddOnLog();
