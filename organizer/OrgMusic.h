#pragma once
// The organizer's background music: one player at a time, repeating its file without end.

#include "organizer/OrgView.h"

struct COrgView::Music {};
