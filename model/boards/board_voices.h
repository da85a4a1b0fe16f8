#pragma once

#include "model/templates/string_array.h"

#include <map>

/// The names of a bank's 128 programs.
using PLUG_VOICE_LSB = CStrArray;
/// The banks that share a bank-select MSB, by LSB.
using PLUG_VOICE_MSB = std::map<int, PLUG_VOICE_LSB>;
/// The voices of a plug-in board, by MSB.
using BoardVoices = std::map<int, PLUG_VOICE_MSB>;

/// Throws TemplateError.
BoardVoices readBoardVoices(const QString& voiceFilePath);
