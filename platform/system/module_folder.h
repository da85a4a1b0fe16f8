#pragma once

#include <QString>

/// The environment variable that names another folder for GetModuleFolder(). Tests give themselves an
/// installation of their own with it.
inline constexpr char InstallationVariable[] = "VARUK_INSTALLATION";

/// The absolute path of the library or program that makes the call, with links resolved.
QString GetModuleFileName();

/// The installation: the folder of the library or program that makes the call, without a final slash.
QString GetModuleFolder();
