#pragma once

#include "files/library_file.h"

// The images of both maps in the host's project. Reading checks both and changes nothing; the multi map's
// CLibraryFile::ApplyToModel() applies the result once the rest of the host's record has proved sound too.

/// The voice map's image, the multi map's image and its trailer, each as a counted byte array.
[[nodiscard]] bool writeHostImages(CPrmCtrl& multiMap, QDataStream& stream);
std::optional<LibraryContents> readHostImages(CPrmCtrl& multiMap, QDataStream& stream);

/// Older projects hold the two images back to back, uncounted and without a trailer.
std::size_t bareHostImagesSize(CPrmCtrl& multiMap);
std::optional<LibraryContents> readBareHostImages(CPrmCtrl& multiMap, ByteView bytes);
