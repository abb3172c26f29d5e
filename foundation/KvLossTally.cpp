#include "foundation/KvLossTally.h"

#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvNewLog.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Lines of one shape merged at most; beyond that many shapes lines are written as they come.
constexpr std::size_t kMaxShapes = 10000;
// The numbers of that many repeats are named in the merged line.
constexpr std::size_t kSamples = 3;

// The line of count losses: a line standing for several begins with their number in brackets.
std::string weighted(const std::string& text, std::size_t count)
{
    return count <= 1 ? text : "[" + std::to_string(count) + "] " + text;
}

void write(const std::string& text, bool note)
{
    KvNewLog::getInstance()->pushWrite(text, note ? Kv::kLogAlways : Kv::kLogError);
}

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The text with every number (a word of hexadecimal digits holding a decimal digit: handles,
// offsets, line numbers, counts) replaced by "#", and those numbers.
void shapeOf(const std::string& text, std::string& shape, std::string& numbers)
{
    shape.clear();
    numbers.clear();
    shape.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!isWordChar(text[i])) {
            shape += text[i++];
            continue;
        }
        std::size_t end = i;
        bool hex = true;
        bool digit = false;
        for (; end < text.size() && isWordChar(text[end]); ++end) {
            hex = hex && std::isxdigit(static_cast<unsigned char>(text[end])) != 0;
            digit = digit || std::isdigit(static_cast<unsigned char>(text[end])) != 0;
        }
        if (hex && digit) {
            shape += '#';
            if (!numbers.empty())
                numbers += ' ';
            numbers.append(text, i, end - i);
        } else {
            shape.append(text, i, end - i);
        }
        i = end;
    }
}

// Lines that tell a sequence (why an operation failed, engine lines of no kind) keep their order.
bool merges(const char* kind)
{
    return std::strcmp(kind, KvLoss::kOtherErrors.name) != 0 && std::strcmp(kind, KvLoss::kFailureMessages.name) != 0;
}

} // namespace

struct KvLossTally::State {
    struct Repeat {
        std::string shape;
        bool note = false;
        std::size_t count = 0;
        std::vector<std::string> samples;
    };

    // Worker threads may count into the tally of the thread that started them (Share).
    std::recursive_mutex mutex;
    std::string reason;
    std::map<std::string, std::size_t> failures;
    std::map<std::string, std::size_t> notes;
    std::unordered_map<std::string, std::size_t> shapes; // kind, a separator and shape: index of its repeat
    std::vector<Repeat> repeats; // in the order their first lines came
};

namespace {

thread_local KvLossTally::State* t_running = nullptr;

} // namespace

KvLossTally::KvLossTally()
{
    if (t_running != nullptr)
        return;
    m_state = std::make_unique<State>();
    t_running = m_state.get();
    m_outer = true;
}

KvLossTally::~KvLossTally()
{
    if (!m_outer)
        return;
    WriteRepeats();
    t_running = nullptr;
}

bool KvLossTally::Running()
{
    return t_running != nullptr;
}

KvLossTally::State* KvLossTally::Current()
{
    return t_running;
}

KvLossTally::Share::Share(State* state)
    : m_previous(t_running)
{
    t_running = state;
}

KvLossTally::Share::~Share()
{
    t_running = m_previous;
}

void KvLossTally::Line(const char* kind, const std::string& text, std::size_t count)
{
    if (kind == nullptr)
        kind = KvLoss::kOtherErrors.name;
    const bool note = KvLoss::isNote(kind);
    State* state = t_running;
    if (state == nullptr || count == 0) {
        write(weighted(text, count), note);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(state->mutex);
    (note ? state->notes : state->failures)[kind] += count;
    if (!merges(kind)) {
        write(weighted(text, count), note);
        return;
    }
    std::string shape;
    std::string numbers;
    shapeOf(text, shape, numbers);
    const std::string key = std::string(kind) + '\x1f' + shape;
    const auto found = state->shapes.find(key);
    if (found == state->shapes.end()) {
        if (state->shapes.size() < kMaxShapes) {
            state->shapes.emplace(key, state->repeats.size());
            state->repeats.push_back({ shape, note, 0, {} });
        }
        write(weighted(text, count), note);
        return;
    }
    State::Repeat& repeat = state->repeats[found->second];
    repeat.count += count;
    if (repeat.samples.size() < kSamples)
        repeat.samples.push_back(numbers);
}

void KvLossTally::Reason(const std::string& reason)
{
    Line(KvLoss::kFailureMessages, reason);
    if (t_running == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(t_running->mutex);
    if (t_running->reason.empty())
        t_running->reason = reason;
}

std::string KvLossTally::FailureReason()
{
    if (t_running == nullptr)
        return std::string();
    std::lock_guard<std::recursive_mutex> lock(t_running->mutex);
    return t_running->reason;
}

void KvLossTally::WriteRepeats()
{
    State* state = t_running;
    if (state == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(state->mutex);
    for (State::Repeat& repeat : state->repeats) {
        if (repeat.count == 0)
            continue;
        std::string line = "[" + std::to_string(repeat.count) + " more] " + repeat.shape;
        std::string named;
        for (const std::string& sample : repeat.samples) {
            if (sample.empty())
                continue;
            if (!named.empty())
                named += "; ";
            named += sample;
        }
        if (!named.empty())
            line += " (" + named + (repeat.count > repeat.samples.size() ? "; ...)" : ")");
        write(line, repeat.note);
        repeat.count = 0;
        repeat.samples.clear();
    }
}

std::size_t KvLossTally::Count(const char* kind)
{
    if (t_running == nullptr || kind == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(t_running->mutex);
    const auto& counts = KvLoss::isNote(kind) ? t_running->notes : t_running->failures;
    const auto found = counts.find(kind);
    return found != counts.end() ? found->second : 0;
}

std::size_t KvLossTally::Total()
{
    std::size_t total = 0;
    for (const auto& entry : Failures())
        total += entry.second;
    return total;
}

std::map<std::string, std::size_t> KvLossTally::Failures()
{
    std::map<std::string, std::size_t> failures;
    if (t_running != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(t_running->mutex);
        failures = t_running->failures;
        failures.erase(KvLoss::kFailureMessages.name);
    }
    return failures;
}

std::map<std::string, std::size_t> KvLossTally::Notes()
{
    if (t_running == nullptr)
        return {};
    std::lock_guard<std::recursive_mutex> lock(t_running->mutex);
    return t_running->notes;
}
