#pragma once
// How an album page lies in its window: the book of ZELapp and ZELCab, or Pocketreel's compact
// book (narrower edges, a lower header).

enum class PageLayout { Book, Compact };
