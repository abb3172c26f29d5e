#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

// The count, by kind, of what one operation lost, whatever layer wrote the lines. While a tally
// runs on a thread, every error line written on that thread is counted: a line given with its kind
// under that kind, any other error line (Kv::writeLog at the error level) under "other errors".
// Notes (repairs that keep every value, see KvLossKind) are written at the always level and
// counted apart.
//
// One line may stand for several losses of a kind; it then begins with their number in brackets:
// "[33] DWG AC1015: SCALE records left out: ...". Lines that repeat (the same kind and the same
// words but for their numbers: handles, offsets, line numbers) are merged: the first is written as
// it comes, the others are counted and written as one line when the tally ends, with their number
// and the numbers of the first few of them:
// "[165 more] object # refers to handle #, ...; the reference is dropped (812 813; 820 821; ...)".
//
// Tallies nest like the operations that start them: a tally started while another runs on the same
// thread joins it, and only the outer one ends the counting.
class KvLossTally {
public:
    KvLossTally();
    ~KvLossTally();
    KvLossTally(const KvLossTally&) = delete;
    KvLossTally& operator=(const KvLossTally&) = delete;

    // Whether this object started the running tally (false when it joined an outer one).
    bool isOuter() const { return m_outer; }
    // Whether a tally runs on this thread.
    static bool Running();

    // An error line of count losses of kind (a failure, or a note when the kind's name is one,
    // KvLoss::isNote). Without a running tally the line is written all the same and counted nowhere.
    static void Line(const char* kind, const std::string& text, std::size_t count = 1);

    // Why the operation fails as a whole: the line "<reason>" among the failure messages, and the
    // reason the operation's end line gives (the first one given stays).
    static void Reason(const std::string& reason);
    static std::string FailureReason();

    // The counts of the running tally (0, or empty, without one).
    static std::size_t Count(const char* kind);
    // The failures gone on from, by kind, and their sum: neither the notes nor the failure messages
    // (the lines that tell why the operation failed as a whole, which Count gives).
    static std::size_t Total();
    static std::map<std::string, std::size_t> Failures();
    static std::map<std::string, std::size_t> Notes();

    // Writes the merged lines of the repeats counted so far (the outer tally does at its end).
    static void WriteRepeats();

    // What a running tally holds (see the source).
    struct State;

    // The tally running on this thread (null without one), for a worker thread to count into.
    static State* Current();
    // Makes a worker thread count into the tally of the thread that started it, for its life; the
    // tally must outlive it (the worker is joined before the operation ends).
    class Share {
    public:
        explicit Share(State* state);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

    private:
        State* m_previous;
    };

private:
    std::unique_ptr<State> m_state;
    bool m_outer = false;
};
