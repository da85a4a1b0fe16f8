#pragma once

/// Gives the system back the whole pages that freed memory holds, in the heap of every thread. A thread that
/// has ended leaves its heap to the next one, and what it freed stays resident until then.
void returnFreedMemory();
