#pragma once
// Which page of the album book is on show and how the page commands move through it. The pages
// form a ring: front cover, one page per photo, back cover, and from there the front cover again.

// Page indexes besides the photo pages 0 .. n-1.
constexpr int kPageNotOpen = -999;
constexpr int kPageFrontCover = -1;
constexpr int kPageBackCover = -998;

enum class PageKind { FrontCover, Photo, BackCover };

// The page after `index` in an album of `count` photos. An index that names no page (a stale
// start page below the front cover) opens the front cover, so no photo page is ever built for a
// negative index.
int NextPageIndex(int index, int count);
// The page before `index`; anything that is neither a photo page nor the front cover becomes the
// back cover.
int PreviousPageIndex(int index, int count);
// What the page at a valid index of the two functions above shows.
PageKind PageKindOf(int index, int count);
// The index an album opens from, before the first step forward: just before the start page,
// or not open (so the step shows the front cover) when no start page is set.
int OpeningIndex(int startPage);
