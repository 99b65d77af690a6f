/*
 * Moves through the album's ring of pages: front cover, photo pages 0 to count-1, back cover, then
 * the front cover again. Not-open and stray negative indexes go to the front cover on a forward
 * step.
 */
#include "albumview/PageSequence.h"

int NextPageIndex(int index, int count) {
    if (index == kPageNotOpen || index == kPageBackCover || index < kPageFrontCover)
        return kPageFrontCover;
    if (index + 1 < count)
        return index + 1;
    return kPageBackCover;
}

int PreviousPageIndex(int index, int count) {
    // From the back cover the step goes to the last photo; with count 0 that is -1, which is the
    // front cover.
    const int previous = index == kPageBackCover ? count - 1 : index - 1;
    if (previous >= 0 && previous < count)
        return previous;
    if (previous == kPageFrontCover)
        return kPageFrontCover;
    return kPageBackCover;
}

PageKind PageKindOf(int index, int count) {
    if (index >= 0 && index < count)
        return PageKind::Photo;
    return index == kPageFrontCover ? PageKind::FrontCover : PageKind::BackCover;
}

int OpeningIndex(int startPage) {
    return startPage == kPageNotOpen ? kPageNotOpen : startPage - 1;
}
