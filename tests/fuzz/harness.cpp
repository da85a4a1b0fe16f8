// What libFuzzer calls.

#include "tests/fuzz/harness.h"

#include "platform/system/export.h"
#include "tests/support/sandbox.h"
#include "tests/support/temporary_installation.h"
#include "tests/support/waiting.h"

#include <QApplication>

#include <algorithm>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

/// The command line can override them. Leaks are still reported, once, at the end.
constexpr const char* DefaultOptions[] = {"-max_len=256", "-timeout=60", "-detect_leaks=0",
                                          "-print_final_stats=1", "-print_funcs=0"};

} // namespace

int Choices::below(std::size_t count)
{
    if (count <= 1)
        return 0;
    const std::size_t width = count <= 0x100 ? 1 : count <= 0x10000 ? 2 : 3;
    return static_cast<int>(BigEndianToInt(take(width)) % count);
}

Bytes Choices::bytes(std::size_t limit)
{
    return toBytes(take(below(limit + 1)));
}

ByteView Choices::take(std::size_t count)
{
    const ByteView taken = m_rest.first(std::min(count, m_rest.size()));
    m_rest = m_rest.subspan(taken.size());
    return taken;
}

const TemporaryInstallation& installation()
{
    static const TemporaryInstallation shipped;
    return shipped;
}

void require(bool condition, const char* promise)
{
    if (!condition)
        qFatal("Broken promise: %s", promise);
}

/// Allocation is most of the work. For a finding's history, run it with ASAN_OPTIONS=malloc_context_size=30.
extern "C" VARUK_EXPORT const char* __asan_default_options()
{
    return "malloc_context_size=2:quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int programNameOnly = 1;
    static const Sandbox sandbox;
    // Never destroyed: libFuzzer leaves through exit(), when parts of Qt are already gone.
    [[maybe_unused]] static const auto* const application = new QApplication(programNameOnly, *argv);
    installation();

    static std::vector<const char*> arguments(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, std::begin(DefaultOptions), std::end(DefaultOptions));
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = const_cast<char**>(arguments.data());
    return 0;
}

/// Any bytes make sense as decisions, so deciding afresh from some point on is as good as a small change.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed)
{
    std::mt19937 random(seed);
    if (random() % 3 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const std::size_t kept = random() % 2 ? 0 : random() % (std::min(size, maxSize) + 1);
    const std::size_t newSize = kept + random() % (maxSize - kept + 1);
    std::generate(data + kept, data + newSize, random);
    return newSize;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Choices choices({data, size});
    fuzz(choices);
    deliverEvents();
    return 0;
}
