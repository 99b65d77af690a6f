/*
 * Turns a walk failure (the step that failed and its errno) into the cause text shown for a file,
 * and picks out failures that came from a want of room. CauseText starts from the step's text,
 * then adds either the attribute-room text or the system's reason for the errno, checked in that
 * order.
 */
#include "protector/WalkFailure.h"

#include <cerrno>

#include "core/files/MessageFormat.h"
#include "core/files/ResString.h"
#include "core/files/SystemReason.h"
#include "protector/ProtectorStrings.h"

namespace {

// Maps each step to its text id; a step value outside the listed ones falls through to the
// not-written text.
uint32_t StepTextId(WalkStep step) {
    switch (step) {
        case WalkStep::Read:
            return IDS_PROTECTOR_CAUSE_UNREADABLE;
        case WalkStep::Write:
            return IDS_PROTECTOR_CAUSE_NOT_WRITTEN;
        case WalkStep::Keepings:
            return IDS_PROTECTOR_CAUSE_KEEPINGS;
        case WalkStep::Flush:
            return IDS_PROTECTOR_CAUSE_NOT_FLUSHED;
        case WalkStep::Name:
            return IDS_PROTECTOR_CAUSE_NOT_NAMED;
        case WalkStep::RemoveOldForm:
            return IDS_PROTECTOR_CAUSE_NOT_REMOVED;
        case WalkStep::NameTooLong:
            return IDS_PROTECTOR_CAUSE_NAME_TOO_LONG;
        case WalkStep::AlreadyEnciphered:
            return IDS_PROTECTOR_CAUSE_ALREADY_ENCIPHERED;
        case WalkStep::OtherAccount:
            return IDS_PROTECTOR_CAUSE_OTHER_ACCOUNT;
        case WalkStep::Damaged:
            return IDS_PROTECTOR_CAUSE_DAMAGED;
        case WalkStep::CopyKeepings:
            return IDS_PROTECTOR_CAUSE_COPY_KEEPINGS;
    }
    return IDS_PROTECTOR_CAUSE_NOT_WRITTEN;
}

}  // namespace

// Only writing, flushing and naming the new form count here; a full attribute room also shows as
// ENOSPC, but under Keepings or CopyKeepings, which this leaves out.
bool IsWantOfRoom(const WalkFailure& failure) {
    const bool writing = failure.step == WalkStep::Write || failure.step == WalkStep::Flush ||
                         failure.step == WalkStep::Name;
    return writing && IsWantOfRoom(failure.error);
}

// An attribute that did not fit: the room a file system keeps for one file's attributes is full,
// which the system words as if the disk were.
bool IsWantOfAttributeRoom(const WalkFailure& failure) {
    const bool attributes = failure.step == WalkStep::Keepings || failure.step == WalkStep::CopyKeepings;
    // E2BIG counts too: a Keepings failure with E2BIG gets the attribute-room text instead of the
    // system's reason.
    return attributes && (failure.error == ENOSPC || failure.error == E2BIG);
}

std::string CauseText(const WalkFailure& failure) {
    const std::string step = LoadResString(StepTextId(failure.step));
    if (IsWantOfAttributeRoom(failure))
        return step + "\n    " + LoadResString(IDS_PROTECTOR_CAUSE_ATTRIBUTE_ROOM);
    // An errno of 0 has no system reason to add, so only the step's text is given.
    if (failure.error == 0)
        return step;
    return step + "\n    " + FillPlaceholders(LoadResString(IDS_PROTECTOR_SYSTEM_SAYS), {SystemReasonText(failure.error)});
}
