#pragma once

/// Marks what a shared library offers to others, and interfaces that are cast across libraries.
#define VARUK_EXPORT __attribute__((visibility("default")))
