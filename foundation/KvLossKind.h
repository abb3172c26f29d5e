#pragma once

// The kinds under which the end-of-conversion line counts what a conversion lost: every layer that
// writes an error line about a loss names one of these (or a kind of its own words), so the counts
// read the same whichever part of the road noticed the loss.
//
// A kind converts to its name, so it goes wherever a kind name (const char*) is taken. A note is
// no loss: a repair that keeps every value; notes are written and counted apart from the failures.
struct KvLossKind {
    const char* name;
    bool note = false;

    constexpr operator const char*() const { return name; }
};

namespace KvLoss {

// --- Failures: something of the drawing is missing or changed in the result -------------------------
inline constexpr KvLossKind kObjectsSkipped { "objects skipped" };
inline constexpr KvLossKind kCheckValuesFailed { "check values failed" };
inline constexpr KvLossKind kReferencesDropped { "references dropped" };
inline constexpr KvLossKind kEntriesDropped { "entries dropped" };
inline constexpr KvLossKind kLoopsDropped { "loops dropped" };
inline constexpr KvLossKind kValuesDropped { "values dropped" };
inline constexpr KvLossKind kValuesReplaced { "values replaced" };
inline constexpr KvLossKind kExtendedDataDropped { "extended data dropped" };
inline constexpr KvLossKind kStylesReplaced { "styles replaced" };
inline constexpr KvLossKind kLinetypesReplaced { "linetypes replaced" };
inline constexpr KvLossKind kFontsReplaced { "fonts replaced" };
inline constexpr KvLossKind kImagesNotFound { "images not found" };
inline constexpr KvLossKind kPatternsNotFound { "patterns not found" };
inline constexpr KvLossKind kGraphicsCutShort { "graphics cut short" };
inline constexpr KvLossKind kHandleClashes { "handle clashes" };
inline constexpr KvLossKind kOwnersLost { "owners lost" };
inline constexpr KvLossKind kRecordsLeftOut { "records left out" };
inline constexpr KvLossKind kEntitiesLeftOut { "entities left out" };
inline constexpr KvLossKind kKindsChanged { "kinds changed" };
// Dimension texts laid out without extents, their size unmeasured.
inline constexpr KvLossKind kTextsNotMeasured { "texts not measured" };
// Curves a transformation failed on, left where they were.
inline constexpr KvLossKind kCurvesNotTransformed { "curves not transformed" };
// The lines that tell why an operation failed as a whole.
inline constexpr KvLossKind kFailureMessages { "failure messages" };
// Lines of the kit, and error lines of the engine, that name no kind of their own.
inline constexpr KvLossKind kKitWarnings { "kit warnings" };
inline constexpr KvLossKind kOtherErrors { "other errors" };

// --- Notes: repairs that keep every value -------------------------------------------------------
inline constexpr KvLossKind kDamageCorrected { "damaged bytes corrected", true };
inline constexpr KvLossKind kFlawsRepaired { "flaws repaired", true };
inline constexpr KvLossKind kTrailingDataIgnored { "trailing data ignored", true };
inline constexpr KvLossKind kRecordsKeptAsRead { "records kept as read", true };

// Whether the kind of that name is a note (a name of no kind above is a failure).
bool isNote(const char* name);

} // namespace KvLoss
