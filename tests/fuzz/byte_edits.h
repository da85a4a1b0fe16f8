#pragma once

#include "tests/fuzz/harness.h"

/// Damages the bytes in a few places, mostly without changing their number. Half of the places lie just
/// behind one of the `landmarks`, which are where the lengths, offsets and marks of a large file are.
void editBytes(Bytes& bytes, Choices& choices, const std::vector<std::size_t>& landmarks = {});

/// The start of a document, of each of its chunks, and of the multi and the trailer at its end.
std::vector<std::size_t> landmarksOfDocument(ByteView document);
