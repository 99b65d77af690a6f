#pragma once
// Operating-system version queries, answered as the NT family, version 5 or later.

namespace platform {

bool IsNtFamily();
int MajorVersion();

}  // namespace platform
