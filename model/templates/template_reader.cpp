#include "model/templates/template_reader.h"

#include "platform/system/files.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

/// The values of a key, in the order of its lines. Most keys have one, which takes no allocation of its own.
struct Occurrences {
    explicit Occurrences(std::string_view value)
        : first(value)
    {
    }

    std::string_view first;
    std::vector<std::string_view> later;

    int size() const { return 1 + static_cast<int>(later.size()); }
    std::string_view operator[](int index) const { return index == 0 ? first : later[index - 1]; }
};

struct IniSection {
    int startLine = 0;
    /// The line of the next header, or the file's last. It orders the sections.
    int endLine = 0;
    std::unordered_map<std::string_view, Occurrences> values;
};

/// A parsed file. All its names and values are views into `contents`.
struct CIniFileData {
    Bytes contents;
    std::unordered_map<std::string_view, std::vector<IniSection>> sections;
    /// In ascending order. They are ignored like any other line that is not understood.
    std::vector<int> damagedHeaders;
};

namespace {

constexpr std::size_t LongestLine = 511;
constexpr std::size_t Nowhere = std::string_view::npos;

/// Where the characters that give a line its meaning first stand in it, `Nowhere` where they do not.
struct LineMarks {
    std::size_t open = Nowhere;
    std::size_t close = Nowhere;
    std::size_t semicolon = Nowhere;
    std::size_t equals = Nowhere;
    /// A tab, a semicolon or a carriage return, which end a value.
    std::size_t stop = Nowhere;
};

void note(std::size_t& mark, std::size_t position)
{
    if (mark == Nowhere)
        mark = position;
}

/// With its line feed. A longer line goes on as the next one. Its marks are found in the same pass, since a
/// template has many thousand lines.
std::string_view takeLine(std::string_view& text, LineMarks& marks)
{
    marks = {};
    const std::size_t limit = std::min(text.size(), LongestLine);
    const std::size_t end = text.substr(0, limit).find('\n');
    const std::size_t length = end == Nowhere ? limit : end + 1;
    for (std::size_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case '[': note(marks.open, i); break;
        case ']': note(marks.close, i); break;
        case ';':
            note(marks.semicolon, i);
            note(marks.stop, i);
            break;
        case '=': note(marks.equals, i); break;
        case '\t':
        case '\r': note(marks.stop, i); break;
        default: break;
        }
    }
    const std::string_view line = text.substr(0, length);
    text.remove_prefix(length);
    return line;
}

std::optional<std::string_view> headerName(std::string_view line, const LineMarks& marks)
{
    const std::size_t open = marks.open;
    const std::size_t close = marks.close;
    if (open == Nowhere || close == Nowhere || marks.semicolon < close)
        return std::nullopt;
    // Brackets the wrong way round still begin a section, under a name that no proper one can have.
    return open < close ? line.substr(open + 1, close - open - 1) : "]";
}

/// Neither a header nor a key line, nor a comment, but with a bracket: most likely a header that was damaged.
bool looksLikeHeader(const LineMarks& marks)
{
    return std::min(marks.open, marks.close) < marks.semicolon && !(marks.equals < marks.semicolon);
}

void addKeyLine(IniSection& section, std::string_view line, const LineMarks& marks)
{
    const std::size_t equals = marks.equals;
    if (equals == Nowhere || marks.semicolon < equals)
        return;
    const std::string_view upToStop = marks.stop > equals ? line.substr(0, marks.stop) : line;
    const std::string_view value = upToStop.substr(equals + 1);
    if (const auto [entry, added] = section.values.try_emplace(line.substr(0, equals), value); !added)
        entry->second.later.push_back(value);
}

std::shared_ptr<const CIniFileData> parse(const QString& path)
{
    auto contents = readFile(matchPathCase(path));
    if (!contents)
        return nullptr;

    auto file = std::make_shared<CIniFileData>();
    file->contents = std::move(*contents);
    std::string_view text(reinterpret_cast<const char*>(file->contents.data()), file->contents.size());
    IniSection* section = nullptr;
    LineMarks marks;
    for (int number = 1; !text.empty(); ++number) {
        const std::string_view line = takeLine(text, marks);
        if (section)
            section->endLine = number;
        if (const auto name = headerName(line, marks)) {
            section = &file->sections[*name].emplace_back();
            section->startLine = section->endLine = number;
        } else if (looksLikeHeader(marks)) {
            file->damagedHeaders.push_back(number);
        } else if (section) {
            addKeyLine(*section, line, marks);
        }
    }
    return file;
}

struct Cache {
    std::mutex mutex;
    /// A file stays parsed while a reader holds it: templates are read in bursts, at a start or a reload.
    std::map<QString, std::weak_ptr<const CIniFileData>> files;
    std::set<QString> failed;
    /// Counts the calls of forget(), so that a parse that one overtook is not kept.
    std::uint64_t forgotten = 0;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

std::shared_ptr<const CIniFileData> cachedFile(const QString& path)
{
    std::uint64_t forgottenBefore = 0;
    {
        const std::lock_guard lock(cache().mutex);
        if (cache().failed.contains(path))
            return nullptr;
        if (auto file = cache().files[path].lock())
            return file;
        forgottenBefore = cache().forgotten;
    }

    // Without the lock, so that the maps' templates can be parsed at the same time. Readers that open the
    // same file at the same moment may each parse it; the first parse to arrive is the one they share.
    auto file = parse(path);
    const std::lock_guard lock(cache().mutex);
    if (cache().forgotten != forgottenBefore)
        return file;
    std::erase_if(cache().files, [](const auto& known) { return known.second.expired(); });
    std::weak_ptr<const CIniFileData>& cached = cache().files[path];
    if (auto earlier = cached.lock())
        return earlier;
    if (file)
        cached = file;
    else
        cache().failed.insert(path);
    return file;
}

const IniSection* firstSection(const CIniFileData& file, std::string_view name, int endingFromLine = 0)
{
    const auto named = file.sections.find(name);
    if (named == file.sections.end())
        return nullptr;
    for (const IniSection& section : named->second) {
        if (section.endLine >= endingFromLine)
            return &section;
    }
    return nullptr;
}

/// The line of the first header of one of `names` after the line `start`; past the file's end if there is
/// none.
int firstStartAfter(const CIniFileData& file, int start, std::span<const std::string_view> names)
{
    int first = std::numeric_limits<int>::max();
    for (const std::string_view name : names) {
        const auto named = file.sections.find(name);
        if (named == file.sections.end())
            continue;
        const auto later = std::ranges::find_if(
            named->second, [&](const IniSection& section) { return section.startLine > start; });
        if (later != named->second.end())
            first = std::min(first, later->startLine);
    }
    return first;
}

/// True if `wanted` holds for a section that starts after the first section `after` and before the first
/// section of `bounds` that follows that one.
template <typename Wanted>
bool anySectionBefore(const CIniFileData& file, std::string_view after,
                      std::span<const std::string_view> bounds, Wanted wanted)
{
    const IniSection* earlier = firstSection(file, after);
    if (!earlier)
        return false;
    const int bound = firstStartAfter(file, earlier->startLine, bounds);
    for (const auto& [name, sections] : file.sections) {
        for (const IniSection& section : sections) {
            if (section.startLine > earlier->startLine && section.startLine < bound && wanted(name, section))
                return true;
        }
    }
    return false;
}

} // namespace

CIniFileJob::CIniFileJob(const QString& path)
    : m_file(cachedFile(path))
{
}

void CIniFileJob::forget(const QString& path)
{
    const auto same = [&](const QString& known) { return known.compare(path, Qt::CaseInsensitive) == 0; };
    const std::lock_guard lock(cache().mutex);
    ++cache().forgotten;
    std::erase_if(cache().files, [&](const auto& file) { return same(file.first); });
    std::erase_if(cache().failed, same);
}

bool CIniFileJob::SelectSection(std::string_view name, std::string_view after)
{
    m_section = nullptr;
    if (!m_file)
        return false;
    if (after.empty())
        m_section = firstSection(*m_file, name);
    else if (const IniSection* earlier = firstSection(*m_file, after))
        m_section = firstSection(*m_file, name, earlier->endLine);
    return m_section != nullptr;
}

bool CIniFileJob::IsDamagedBefore(std::string_view name, std::string_view after) const
{
    const IniSection* earlier = m_file ? firstSection(*m_file, after) : nullptr;
    if (!earlier)
        return false;
    const IniSection* wanted = firstSection(*m_file, name, earlier->endLine);
    const auto& damaged = m_file->damagedHeaders;
    const auto next = std::upper_bound(damaged.begin(), damaged.end(), earlier->startLine);
    return next != damaged.end() && (!wanted || *next < wanted->startLine);
}

bool CIniFileJob::HasSectionLikeBefore(std::span<const std::string_view> names, std::string_view after,
                                       std::span<const std::string_view> bounds) const
{
    const auto isLike = [](std::string_view name, std::string_view other) {
        return std::ranges::equal(
            name, other, [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    return m_file && anySectionBefore(*m_file, after, bounds, [&](std::string_view name, const IniSection&) {
               return std::ranges::any_of(names, [&](std::string_view like) { return isLike(name, like); });
           });
}

bool CIniFileJob::HasSectionHoldingBefore(std::span<const std::string_view> keys, std::string_view after,
                                          std::span<const std::string_view> bounds) const
{
    return m_file
           && anySectionBefore(*m_file, after, bounds, [&](std::string_view, const IniSection& section) {
                  return std::ranges::any_of(
                      keys, [&](std::string_view key) { return section.values.contains(key); });
              });
}

bool CIniFileJob::SelectSectionBefore(std::string_view name, std::string_view after,
                                      std::span<const std::string_view> bounds)
{
    if (!SelectSection(name, after))
        return false;
    if (m_section->startLine > firstStartAfter(*m_file, firstSection(*m_file, after)->startLine, bounds))
        m_section = nullptr;
    return m_section != nullptr;
}

std::optional<std::string_view> CIniFileJob::ReadString(const TemplateKey& key, int index) const
{
    if (!m_section)
        return std::nullopt;
    const auto entry = m_section->values.find(key.text());
    if (entry == m_section->values.end())
        return std::nullopt;
    const auto& occurrences = entry->second;
    return occurrences[std::clamp(index, 0, occurrences.size() - 1)];
}

std::optional<int> CIniFileJob::ReadInt(const TemplateKey& key, int index) const
{
    const auto value = ReadString(key, index);
    if (!value)
        return std::nullopt;
    return QByteArray(value->data(), std::ssize(*value)).toInt();
}

std::optional<Tokens> CIniFileJob::readTokens(const TemplateKey& key, int index) const
{
    const auto value = ReadString(key, index);
    if (!value)
        return std::nullopt;
    return Tokens(*value);
}

int CIniFileJob::occurrences(const TemplateKey& key) const
{
    if (!m_section)
        return 0;
    const auto entry = m_section->values.find(key.text());
    return entry == m_section->values.end() ? 0 : entry->second.size();
}

int CIniFileJob::keyCount() const
{
    return m_section ? static_cast<int>(m_section->values.size()) : 0;
}
