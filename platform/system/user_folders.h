#pragma once

#include <QString>

/// The names under which the editor keeps what belongs to its user, whichever program has loaded it.
inline constexpr char EditorOrganisation[] = "halvex.example";
inline constexpr char EditorProduct[] = "RQ_KZQ Varuk Editor";

/// Where the editor keeps the data that it gathers for its user. The installation is no such place: its user
/// may not be allowed to write there, and it may serve others. The folder may not exist yet. No final slash.
QString userDataFolder();
